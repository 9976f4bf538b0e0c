#include "platform/inputcodes.h"

#include <QCoreApplication>
#include <QKeyEvent>

int16_t KeyCodeOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab as Qt names it
        return 9;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Insert:
        return 45;
    default:
        break;
    }
    const int key = e->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return int16_t(key);
    return 0;
}

int16_t ShiftOf(Qt::KeyboardModifiers m)
{
    int16_t shift = 0;
    if (m & Qt::ShiftModifier)
        shift |= 1;
    if (m & Qt::ControlModifier)
        shift |= 2;
    if (m & Qt::AltModifier)
        shift |= 4;
    return shift;
}

int16_t ButtonsOf(Qt::MouseButtons b)
{
    int16_t button = 0;
    if (b & Qt::LeftButton)
        button |= 1;
    if (b & Qt::RightButton)
        button |= 2;
    if (b & Qt::MiddleButton)
        button |= 4;
    return button;
}

void EventRelay::Deliver(QObject* receiver, QEvent* event)
{
    const QEvent* outer = m_event;
    m_event = event;
    QCoreApplication::sendEvent(receiver, event);
    m_event = outer;
}
