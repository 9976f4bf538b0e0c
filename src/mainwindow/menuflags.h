#pragma once
// The Enabled flag of a menu item or toolbar button, kept apart from its
// Visible flag. Qt reports a hidden action as disabled whatever it was set to;
// the program's rules treat the two flags as independent, so every state
// change goes through SetEnabledFlag and every reading through EnabledFlag.

#include <QAction>

inline void SetEnabledFlag(QAction* action, bool enabled)
{
    action->setProperty("Enabled", enabled);
    action->setEnabled(enabled);
}

inline bool EnabledFlag(const QAction* action)
{
    if (action->isVisible())
        return action->isEnabled();
    const QVariant v = action->property("Enabled");
    return v.isValid() ? v.toBool() : true;
}
