#pragma once
// Which of the focused control and the main window's menu shortcuts runs a
// key. The views of a document window (the tree, the list, the grids, the
// text panes, the compact view's tree and list) and the in-place editors
// over them are routed here, so that every key acts once, by one rule:
//
// 1. A control's key table lists the keys its own handlers act on, on the
//    press or on the release as its handlers do. A key of the table that
//    the platform would otherwise take for itself (one with Ctrl held, Tab,
//    Shift+Tab) is the control's alone: the menus' shortcut for it does not
//    run, the control's built-in handling (a view's own copy, select-all or
//    move of the focus) does not see it, and the control's handler runs it
//    once. Its release counts only in the control that took its press (a
//    release whose press went elsewhere, such as to an editor inside the
//    control or to a control that routes no keys, where the menus' shortcut
//    ran it, does nothing there), and with the Ctrl it went down with, so
//    Ctrl let go before the key still counts.
// 2. Any other key with Ctrl held is the menus' shortcut, run once on its
//    press while its item is enabled; the control claims none for itself.
// 3. An in-place editor's table is Ctrl+A, C, X, V, Z and Y, run on their
//    press whatever the platform's key scheme holds, and nothing else runs
//    them (neither the menus' shortcuts nor the view under the editor).
//    Ctrl+A, Z and Y select all, undo and redo in the editor's text. Ctrl+C,
//    X and V run the editor's clipboard command when it has one (the list's
//    value box and the table's editors: what Edit > Copy, Cut and Paste run
//    while the editor is open), else they copy, cut and paste in its text.
//    Its other Ctrl keys go by rule 2.
// Other keys reach the control as they always do.

#include <cstdint>
#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace KeyRouting {

// A control's key table: whether its handlers act on the key, by the
// program's key number and shift bits (platform/inputcodes.h).
using KeyTable = std::function<bool(int16_t KeyCode, int16_t Shift)>;

// Routes the control's keys by the rule with its table. Its own key
// handling gives the press of a key it claims to its handler alone.
void Route(QWidget* control, KeyTable table);
// An editor's clipboard command, given the key number of Ctrl+C, X or V (67,
// 88, 86).
using ClipboardCommand = std::function<void(int16_t KeyCode)>;

// Routes an in-place editor's keys (rule 3): a line edit, a plain text box
// or a combo box (one that is not editable has no text to edit), with its
// clipboard command if it has one.
void RouteEditor(QWidget* editor, ClipboardCommand clipboard = {});
// The same for an editor that hands its own events here first, before it
// sees them itself; true when the rule took the event.
bool EditorEvent(QWidget* editor, QEvent* event, const ClipboardCommand& clipboard = {});

// Whether the routed control takes the key for itself (rule 1 or 3); false
// for a control that is not routed.
bool Claims(const QWidget* control, const QKeyEvent* event);

}  // namespace KeyRouting
