/*
 * Translates Qt's keys, modifiers and mouse buttons into the program's own numbers and bits, and
 * relays an event to its receiver while marking it as passing.
 */
#include "platform/inputcodes.h"

#include <QCoreApplication>
#include <QKeyEvent>

int16_t KeyCodeOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Delete:
        return kKeyDelete;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab as Qt names it
        return kKeyTab;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_End:
        return kKeyEnd;
    case Qt::Key_Insert:
        return kKeyInsert;
    default:
        break;
    }
    const int key = e->key();
    // Qt numbers these letters and digits by their upper-case ASCII codes, so the value passes
    // unchanged: A gives 65 whether or not Shift is held.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return int16_t(key);
    return 0;
}

int16_t ShiftOf(Qt::KeyboardModifiers m)
{
    int16_t shift = 0;
    if (m & Qt::ShiftModifier)
        shift |= kShiftBit;
    if (m & Qt::ControlModifier)
        shift |= kCtrlBit;
    if (m & Qt::AltModifier)
        shift |= kAltBit;
    return shift;
}

int16_t ButtonsOf(Qt::MouseButtons b)
{
    int16_t button = 0;
    if (b & Qt::LeftButton)
        button |= kLeftButton;
    if (b & Qt::RightButton)
        button |= kRightButton;
    if (b & Qt::MiddleButton)
        button |= kMiddleButton;
    return button;
}

void EventRelay::Deliver(QObject* receiver, QEvent* event)
{
    // Handling one event may deliver another through the same relay. Saving and restoring the
    // outer one keeps it marked as passing after the inner delivery, and the last restore leaves
    // null, so a later event at a reused address is not mistaken for it.
    const QEvent* outer = m_event;
    m_event = event;
    QCoreApplication::sendEvent(receiver, event);
    m_event = outer;
}
