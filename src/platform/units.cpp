#include "platform/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double LogicalDpi(bool x)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen()) {
            const double dpi = x ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
            if (dpi > 0)
                return dpi;
        }
    }
    return 96.0;
}
}  // namespace

double TwipsPerPixelX() { return 1440.0 / LogicalDpi(true); }
double TwipsPerPixelY() { return 1440.0 / LogicalDpi(false); }
int TwipsToPixelsX(double twips) { return int(std::lround(twips / TwipsPerPixelX())); }
int TwipsToPixelsY(double twips) { return int(std::lround(twips / TwipsPerPixelY())); }
double PixelsToTwipsX(int pixels) { return pixels * TwipsPerPixelX(); }
double PixelsToTwipsY(int pixels) { return pixels * TwipsPerPixelY(); }

QRect TwipsToPixels(const TwipsRect& r)
{
    const int left = TwipsToPixelsX(r.Left);
    const int top = TwipsToPixelsY(r.Top);
    // The far edges are rounded, so that neighbours meet without a gap.
    return QRect(left, top, TwipsToPixelsX(r.Left + r.Width) - left, TwipsToPixelsY(r.Top + r.Height) - top);
}
