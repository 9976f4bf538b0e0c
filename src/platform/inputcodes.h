#pragma once
// Keys, modifiers and mouse buttons as the program's event handlers number
// them, and the delivery that lets a handler follow an event's effect.

#include <QEvent>
#include <Qt>
#include <cstdint>

class QKeyEvent;
class QObject;

// The program's key numbers, the one spelling every handler uses: 9 Tab
// (Shift+Tab too), 13 Enter, 35 End, 36 Home, 37-40 the arrows (left, up,
// right, down), 45 Insert, 46 Delete, 65-90 the letters (kKeyA + n), 48-57
// the digits; 0 for other keys. 17, Ctrl itself, is reported only by the
// list's value box on the key's release.
constexpr int16_t kKeyTab = 9;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyCtrl = 17;
constexpr int16_t kKeyEnd = 35;
constexpr int16_t kKeyHome = 36;
constexpr int16_t kKeyLeft = 37;
constexpr int16_t kKeyUp = 38;
constexpr int16_t kKeyRight = 39;
constexpr int16_t kKeyDown = 40;
constexpr int16_t kKeyInsert = 45;
constexpr int16_t kKeyDelete = 46;
constexpr int16_t kKeyA = 65;
constexpr int16_t kKeyC = 67;
constexpr int16_t kKeyE = 69;
constexpr int16_t kKeyF = 70;
constexpr int16_t kKeyQ = 81;
constexpr int16_t kKeyR = 82;
constexpr int16_t kKeyV = 86;
constexpr int16_t kKeyW = 87;
constexpr int16_t kKeyX = 88;
constexpr int16_t kKeyY = 89;
constexpr int16_t kKeyZ = 90;
int16_t KeyCodeOf(const QKeyEvent* e);
// A KeyAscii argument is the character a key typed, by its code: kKeyEnter
// for Enter, kAsciiSpace for the blank, the first printable character (the
// table's editors, which take no character, are opened with it).
constexpr int16_t kAsciiSpace = 32;

// The bits of a handler's Shift and Button arguments.
constexpr int16_t kShiftBit = 1;
constexpr int16_t kCtrlBit = 2;
constexpr int16_t kAltBit = 4;
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int16_t kMiddleButton = 4;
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
