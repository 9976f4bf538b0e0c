/*
 * Turns Qt's press, move and release events into calls of the owner's three handlers, by way of
 * Deliver, which converts pixels to twips.
 */
#include "platform/splitbar.h"

#include "platform/inputcodes.h"
#include "platform/units.h"

#include <QMouseEvent>
#include <cmath>

SplitBar::SplitBar(bool vertical, QWidget* parent) : QWidget(parent)
{
    setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);  // the west-east or north-south sizing pointer
    setAutoFillBackground(true);
}

void SplitBar::Deliver(const MouseHandler& handler, QMouseEvent* event, bool pressedButtonOnly)
{
    // Accepted even with no handler set, so that the event does not go on to the parent widget.
    event->accept();
    if (!handler)
        return;
    const QPointF p = event->position();
    const float x = float(PixelsToTwipsX(int(std::lround(p.x()))));
    const float y = float(PixelsToTwipsY(int(std::lround(p.y()))));
    // A move names no single button, so it takes the held set; a release is already missing from
    // that set, so it takes the event's own button.
    const int16_t button = ButtonsOf(pressedButtonOnly ? Qt::MouseButtons(event->button()) : event->buttons());
    handler(button, ShiftOf(event->modifiers()), x, y);
}

void SplitBar::mousePressEvent(QMouseEvent* event) { Deliver(MouseDown, event, true); }
void SplitBar::mouseMoveEvent(QMouseEvent* event) { Deliver(MouseMove, event, false); }
void SplitBar::mouseReleaseEvent(QMouseEvent* event) { Deliver(MouseUp, event, true); }
