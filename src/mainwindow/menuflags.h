#pragma once
// The Enabled flag of a menu item or toolbar button, kept apart from its
// Visible flag. Qt reports a hidden action as disabled whatever it was set to;
// the program's rules treat the two flags as independent, so every state
// change goes through SetEnabledFlag and every reading through EnabledFlag.
//
// A state procedure starts from the whole reset and then sets its own
// column, so most items are switched off and on again. While a
// MenuStateBatch is open, SetEnabledFlag only notes the flag (EnabledFlag
// reads the noted one); when the outermost batch closes, each action noted
// takes its last flag once. An item that ends as it was is not touched, and
// the menu bar and the toolbar buttons redraw only what changed.

#include <QAction>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <vector>

class MenuStateBatch {
public:
    MenuStateBatch() { ++State().depth; }
    ~MenuStateBatch()
    {
        Pending& s = State();
        if (--s.depth > 0)
            return;
        // Taken first: an action's change handlers may run another state.
        std::vector<QPointer<QAction>> noted;
        noted.swap(s.noted);
        s.notedSet.clear();
        for (const QPointer<QAction>& a : noted) {
            if (a)
                a->setEnabled(a->property("Enabled").toBool());
        }
    }
    MenuStateBatch(const MenuStateBatch&) = delete;
    MenuStateBatch& operator=(const MenuStateBatch&) = delete;

    // Whether a batch is open; Note records an action whose flag it holds.
    static bool Open() { return State().depth > 0; }
    static void Note(QAction* action)
    {
        Pending& s = State();
        if (!s.notedSet.contains(action)) {
            s.notedSet.insert(action);
            s.noted.emplace_back(action);
        }
    }
    static bool Noted(const QAction* action)
    {
        const Pending& s = State();
        return s.depth > 0 && s.notedSet.contains(action);
    }

private:
    struct Pending {
        int depth = 0;
        std::vector<QPointer<QAction>> noted;
        QSet<const QAction*> notedSet;
    };
    static Pending& State()
    {
        static Pending pending;
        return pending;
    }
};

inline void SetEnabledFlag(QAction* action, bool enabled)
{
    action->setProperty("Enabled", enabled);
    if (MenuStateBatch::Open())
        MenuStateBatch::Note(action);
    else
        action->setEnabled(enabled);
}

inline bool EnabledFlag(const QAction* action)
{
    if (action->isVisible() && !MenuStateBatch::Noted(action))
        return action->isEnabled();
    const QVariant v = action->property("Enabled");
    return v.isValid() ? v.toBool() : true;
}
