#include "platform/splitbar.h"

#include "platform/units.h"

#include <QMouseEvent>
#include <cmath>

int16_t MouseButtonBits(Qt::MouseButtons buttons)
{
    int16_t bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

int16_t ShiftBits(Qt::KeyboardModifiers modifiers)
{
    int16_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

SplitBar::SplitBar(bool vertical, QWidget* parent) : QWidget(parent), m_vertical(vertical)
{
    setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);  // the west-east or north-south sizing pointer
    setAutoFillBackground(true);
}

void SplitBar::Deliver(const MouseHandler& handler, QMouseEvent* event, bool pressedButtonOnly)
{
    event->accept();
    if (!handler)
        return;
    const QPointF p = event->position();
    const float x = float(PixelsToTwipsX(int(std::lround(p.x()))));
    const float y = float(PixelsToTwipsY(int(std::lround(p.y()))));
    const int16_t button = MouseButtonBits(pressedButtonOnly ? Qt::MouseButtons(event->button()) : event->buttons());
    handler(button, ShiftBits(event->modifiers()), x, y);
}

void SplitBar::mousePressEvent(QMouseEvent* event) { Deliver(MouseDown, event, true); }
void SplitBar::mouseMoveEvent(QMouseEvent* event) { Deliver(MouseMove, event, false); }
void SplitBar::mouseReleaseEvent(QMouseEvent* event) { Deliver(MouseUp, event, true); }
