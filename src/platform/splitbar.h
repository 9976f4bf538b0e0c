#pragma once
// A splitter bar: a thin control that shows a sizing pointer and hands its
// mouse presses, moves and releases to its owner, with the button and shift
// state as bit sets (1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt) and
// the pointer's position in twips in the bar's own coordinates. While a
// button is held the bar keeps receiving the moves and the release, also
// beyond its edges.

#include <QWidget>
#include <cstdint>
#include <functional>

class SplitBar : public QWidget {
    Q_OBJECT
public:
    // `vertical`: a bar between side-by-side panes (the west-east pointer);
    // otherwise between panes one above the other (the north-south pointer).
    SplitBar(bool vertical, QWidget* parent);

    using MouseHandler = std::function<void(int16_t button, int16_t shift, float x, float y)>;
    MouseHandler MouseDown;
    MouseHandler MouseMove;
    MouseHandler MouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Deliver(const MouseHandler& handler, QMouseEvent* event, bool pressedButtonOnly);
};
