#pragma once
// The main window: one multiple-document window that hosts the document windows.

#include "platform/commondialog.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QStatusBar;

class frmMDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDIMain(QWidget* parent = nullptr);
    ~frmMDIMain() override;

    // The program's one main window, or nullptr before it is made.
    static frmMDIMain* Instance();

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The status bar with its two panels; the text lives in StatusBar1().
    QStatusBar* StatusBarWidget() const { return m_statusBar; }
    QString PanelLabelText(int panel) const;

    // The shared common dialog object.
    CommonDialog dlgCommonDialog;

    // The command line as the program was given it.
    QString CommandLine;

    void MDIForm_Load();

private:
    QMdiArea* m_mdiArea = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[2] = {nullptr, nullptr};
};
