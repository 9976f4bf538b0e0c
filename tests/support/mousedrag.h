#pragma once
// A drag of the mouse as a user makes it, through the platform's own mouse
// events (the window system's road: the application's button state follows
// them, as the drags of the tree and the list ask of it). A drop needs the
// platform's drag, which the desktop tests' platform runs (tests/desktop);
// the offscreen platform's drag ends as soon as it begins.

#include <QPoint>

class QWidget;

// The left button pressed at `from` on `source`, moved past the drag
// distance and released at `to` on `target` (both widgets of one top-level
// window). A move that begins the program's drag starts the platform's drag
// loop; the moves onto the target and the release are made inside it, so the
// drop lands where the button goes up. True when a drag ran; without one the
// moves and the release are made all the same.
bool DragMouse(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to);
