/*
 * Watches the whole application for progress dialogs being shown and follows their bars, acting
 * once when the chosen label and value are reached. The filter only observes, so the dialogs still
 * get their events. The work timing is process-wide and goes back to its defaults on destruction.
 */
#include "support/progressdriver.h"

#include "platform/longwork.h"
#include "support/windowhelper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

ProgressDriver::ProgressDriver()
{
    SetWorkTiming(0, 0);
    qApp->installEventFilter(this);
}

ProgressDriver::~ProgressDriver()
{
    qApp->removeEventFilter(this);
    SetWorkTiming(-1, -1);
}

void ProgressDriver::CancelAt(const QString& label, int at, int units)
{
    m_label = label;
    m_at = at;
    // Without `units` the one threshold serves both kinds of bar: CancelAt(label, 500) waits for
    // the value 500 either way.
    m_units = units < 0 ? at : units;
    m_action = nullptr;
}

void ProgressDriver::At(const QString& label, int at, std::function<void()> action)
{
    CancelAt(label, at);
    // Set after CancelAt, which clears the action.
    m_action = std::move(action);
}

bool ProgressDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (!dialog)
        return false;
    ++m_shown;
    if (auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("barProgress"))) {
        QPointer<QProgressDialog> guard(dialog);
        connect(bar, &QProgressBar::valueChanged, this, [this, guard](int value) {
            if (guard)
                Look(guard, value);
        });
    }
    return false;
}

void ProgressDriver::Look(QProgressDialog* dialog, int value)
{
    const auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("barProgress"));
    // A bar whose maximum is 0 has no known size, so its value is measured against the units.
    const int needed = bar && bar->maximum() == 0 ? m_units : m_at;
    if (m_pressed || m_label.isEmpty() || !dialog->isVisible() || value < needed ||
        !dialog->labelText().startsWith(m_label))
        return;
    if (m_action) {
        // Set before the action runs, so that a value change during it cannot start it a second
        // time.
        m_pressed = true;
        m_action();
        return;
    }
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"));
    if (!cancel)
        return;
    m_pressed = true;
    SendClick(cancel, cancel->rect().center());
}
