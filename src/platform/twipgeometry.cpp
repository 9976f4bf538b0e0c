#include "platform/twipgeometry.h"

#include "platform/error.h"
#include "platform/units.h"

#include <QWidget>

namespace {

void RefuseNegative(double size)
{
    if (size < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
}

}  // namespace

double TwLeft(const QWidget* w) { return PixelsToTwipsX(w->x()); }
double TwTop(const QWidget* w) { return PixelsToTwipsY(w->y()); }
double TwWidth(const QWidget* w) { return PixelsToTwipsX(w->width()); }
double TwHeight(const QWidget* w) { return PixelsToTwipsY(w->height()); }

void SetTwLeft(QWidget* w, double left) { w->move(TwipsToPixelsX(left), w->y()); }
void SetTwTop(QWidget* w, double top) { w->move(w->x(), TwipsToPixelsY(top)); }

void SetTwWidth(QWidget* w, double width)
{
    RefuseNegative(width);
    w->resize(TwipsToPixelsX(width), w->height());
}

void SetTwHeight(QWidget* w, double height)
{
    RefuseNegative(height);
    w->resize(w->width(), TwipsToPixelsY(height));
}

void SetTwGeometry(QWidget* w, double left, double top, double width, double height)
{
    RefuseNegative(width);
    RefuseNegative(height);
    w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}
