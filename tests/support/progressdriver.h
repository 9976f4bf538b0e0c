#pragma once
// Long work driven as the user drives it. While a ProgressDriver lives, the
// progress dialog shows at the work's first step and every step lets the
// events through (SetWorkTiming(0, 0)), so that small inputs show it. With
// CancelAt, the dialog's Cancel button is pressed with the mouse once the
// part of the work whose label begins with `label` has come `at` far
// (thousandths of a part of known size, else `units` done); At runs another
// action there instead (what the user may do while the dialog shows).

#include <QObject>
#include <QString>
#include <functional>

class QProgressDialog;

class ProgressDriver : public QObject {
public:
    ProgressDriver();
    ~ProgressDriver() override;

    void CancelAt(const QString& label, int at, int units = -1);
    void At(const QString& label, int at, std::function<void()> action);
    // Whether Cancel was pressed (or the action run).
    bool Pressed() const { return m_pressed; }
    // How many times a progress dialog showed.
    int Shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Look(QProgressDialog* dialog, int value);
    QString m_label;
    int m_at = 0;
    int m_units = 0;
    std::function<void()> m_action;
    bool m_pressed = false;
    int m_shown = 0;
};
