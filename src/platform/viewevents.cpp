#include "platform/viewevents.h"

#include "platform/inputcodes.h"
#include "platform/keyrouting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

bool ViewKeyOrFocusEvent(QAbstractItemView* view, QEvent* event, ViewControlEvents& events, EventRelay& relay)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        int16_t key = KeyCodeOf(e);
        const int16_t shift = ShiftOf(e->modifiers());
        // A key the owner keeps is its own alone (the view would copy,
        // select or move the focus on its own).
        if (!KeyRouting::Claims(view, e))
            relay.Deliver(view, event);
        events.KeyDown(key, shift);
        return true;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->isAutoRepeat())
            return false;
        int16_t key = KeyCodeOf(e);
        events.KeyUp(key, ShiftOf(e->modifiers()));
        return false;
    }
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            events.GotFocus();
        return false;
    case QEvent::FocusOut: {
        // A pop-up menu, or a box the program shows modally (a message box,
        // a modal form) taking the activation while it is up, leaves the
        // focus here as far as the program is concerned: the focus comes
        // back to the view as it closes.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool modalBox = reason == Qt::ActiveWindowFocusReason && QApplication::activeModalWidget();
        if (reason != Qt::PopupFocusReason && !modalBox && !view->isAncestorOf(QApplication::focusWidget()))
            events.LostFocus();
        return false;
    }
    default:
        return false;
    }
}
