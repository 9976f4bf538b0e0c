#pragma once
// The source-control login dialog of the Tool menu's "Open Project...": it
// offers the last login and hands the user name and password to its opener.
// The password box hides what is typed.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class frmVSSLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmVSSLogin(QWidget* parent = nullptr);

    // Empty until OK; they keep their values after the dialog closes, for the
    // opener to read.
    QString msUN;
    QString msPw;
    QString msDb;  // the Database box; no command uses it

    QLabel* lblLabels[3] = {nullptr, nullptr, nullptr};  // 1 to 3 as [0] to [2]
    QLineEdit* txtUN = nullptr;
    QLineEdit* txtPW = nullptr;
    QLineEdit* txtDb = nullptr;
    QPushButton* cmbBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmHelp = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmHelp_Click();
    void cmbBrowse_Click() {}

protected:
    // Esc belongs to "Browse...", which does nothing.
    void keyPressEvent(QKeyEvent* event) override;
};
