#pragma once
// The program's message boxes as a desktop shows them (tests/desktop), for
// as long as a RealBoxes lives: no responder answers them; each box is
// answered by Enter pressed in it once the window manager has made it the
// active window (the hand lets the key go later, over whatever window is
// active then), and its title and text are kept.

#include <QPointer>
#include <QStringList>
#include <QTimer>

class QMessageBox;

class RealBoxes {
public:
    // With `enterHeld`, the Enter whose edit showed a box is still down as
    // the box comes: it is let go over the box first.
    explicit RealBoxes(bool enterHeld = false);
    ~RealBoxes();
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    QStringList titles;  // each box's title, in the order they showed
    QStringList texts;   // each box's text

private:
    void Answer();

    bool m_enterHeld;
    QTimer m_look;
    QPointer<QMessageBox> m_answered;
};
