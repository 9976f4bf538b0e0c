#pragma once
// "New Data Source": makes a user data source (the user's odbc.ini) for the
// database dialogs' "New DSN". The user picks an installed driver (SQLite3
// first: it needs no server), names the source and gives a database file or,
// for a server's driver, the server, port, database and user name. No
// password is asked or stored: the server's client reads it from its own
// password file.
//
// OK checks the name before anything is written (a name ODBC refuses would
// still leave a stray section behind), asks before replacing a source of the
// same name, and writes the source; a refusal keeps the dialog open.

#include "exchange/exchangedialog.h"
#include "platform/odbc.h"

#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmNewDSN : public ExchangeDialog {
    Q_OBJECT
public:
    explicit frmNewDSN(QWidget* parent = nullptr);

    QComboBox* cmbDriver = nullptr;
    QLineEdit* txtName = nullptr;
    // The file row (a file-based driver's) or the server rows (any other's)
    // are shown.
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtUser = nullptr;

    // Fills the driver list, SQLite3 first.
    void Form_Load();
    void cmbDriver_Click();
    void cmdBrowse_Click();
    void OKButton_Click() override;

    // The driver chosen; null when the list is empty.
    const OdbcDriver* Driver() const;
    // The attributes the source is written with, for the chosen driver.
    std::vector<std::pair<QString, QString>> Attributes() const;

private:
    std::vector<OdbcDriver> m_drivers;
    class QFormLayout* m_form = nullptr;
};
