#pragma once
// Keys, modifiers and mouse buttons as the program's event handlers number
// them, and the delivery that lets a handler follow an event's effect.

#include <QEvent>
#include <Qt>
#include <cstdint>

class QKeyEvent;
class QObject;

// The program's key number: 9 Tab (Shift+Tab too), 13 Enter, 35 End, 36 Home,
// 37-40 the arrows (left, up, right, down), 45 Insert, 46 Delete, 65-90 the
// letters, 48-57 the digits; 0 for other keys.
int16_t KeyCodeOf(const QKeyEvent* e);
// Bit sets: 1 Shift, 2 Ctrl, 4 Alt; 1 left, 2 right, 4 middle button.
int16_t ShiftOf(Qt::KeyboardModifiers m);
int16_t ButtonsOf(Qt::MouseButtons b);

// Lets an event filter run its handler after the watched object has handled
// an event: Deliver sends the event on at once, through the other filters
// and the object itself; meanwhile Passing tells the filter to let it by.
class EventRelay {
public:
    bool Passing(const QEvent* event) const { return event == m_event; }
    void Deliver(QObject* receiver, QEvent* event);

private:
    const QEvent* m_event = nullptr;
};
