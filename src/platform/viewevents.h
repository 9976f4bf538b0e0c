#pragma once
// What an item-view control (the list control, listcontrol.h; the tree
// control, treecontrol.h) tells its owner of keys, focus and the mouse, in
// the system's terms: key numbers and bit sets as inputcodes.h gives them,
// points in twips in the control's coordinates. And the one routine that
// hands a view's key and focus events to its owner.

#include <cstdint>

class EventRelay;
class QAbstractItemView;
class QEvent;

class ViewControlEvents {
public:
    virtual ~ViewControlEvents() = default;
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
    virtual void MouseDown(int16_t /*Button*/, int16_t /*Shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseUp(int16_t /*Button*/, int16_t /*Shift*/, float /*x*/, float /*y*/) {}
    // The control's own key table: the keys with Ctrl, and Tab, that its
    // handlers act on; the rule of platform/keyrouting.h keeps them from the
    // menus' shortcuts and from the view's own handling.
    virtual bool KeepsKey(int16_t /*KeyCode*/, int16_t /*Shift*/) { return false; }
};

// A key or focus event of the view (the control's view that its filter
// watches) handed to the owner; true when the event was taken. A press goes
// through the view's own handling first (the selection moves), but for a key
// the owner keeps, which is its alone, and then reaches KeyDown; a release,
// not a repeat, reaches KeyUp before the view; the focus coming and going,
// not for a pop-up menu, GotFocus and LostFocus, the label edit's box inside
// the view counting as the view (a box shown modally taking the activation
// is no loss of the focus).
bool ViewKeyOrFocusEvent(QAbstractItemView* view, QEvent* event, ViewControlEvents& events, EventRelay& relay);
