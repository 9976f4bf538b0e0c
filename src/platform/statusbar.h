#pragma once
// The main window's status bar as a model: numbered panels whose text any part
// of the program may write. The main window shows it; tests read it.

#include <QObject>
#include <QString>
#include <QVector>

class StatusBarModel : public QObject {
    Q_OBJECT
public:
    explicit StatusBarModel(int panels = 2, QObject* parent = nullptr);

    // Panels count from 1. An index out of range raises error 380.
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    // Empties every panel.
    void Clear();

signals:
    void PanelChanged(int panel, const QString& text);

private:
    QVector<QString> m_text;
};

// The program's status bar (the main window's StatusBar1).
StatusBarModel& StatusBar1();
