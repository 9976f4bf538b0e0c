#pragma once
// What the two database dialogs ("Import Database Data" and "Create Database
// Schema") share: the "Data source" frame and its handlers. The user picks an
// ODBC data source from the list, makes a new one ("New DSN"), opens an Access
// file, or types a source name or file path and presses Enter; the choice
// becomes `msConnection` in one of the two forms of platform/odbc.h. A choice
// counts only once the dialog has been shown (`mbActivated`), so the list's
// automatic first entry at load connects to nothing.
//
// A source name ODBC forbids, or a path holding ";", is refused with a
// message and leaves the connection as it was. A connection that fails tells
// "Operation was canceled. Please check DSN and try again." with the driver's
// own message after it.

#include <QDialog>
#include <QString>
#include <memory>

class OdbcConnection;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The message of a connection or catalog that could not be opened.
inline const QString kConnectionCanceled = QStringLiteral("Operation was canceled. Please check DSN and try again.");

// A table of the catalog counts unless its type text is exactly "VIEW" or
// "SYSTEM TABLE".
bool CountsAsTable(const QString& typeText);

class DatabaseDialog : public QDialog {
    Q_OBJECT
public:
    // The chosen source's connection string; empty until one is chosen.
    QString msConnection;
    // Set when the dialog is shown; a choice becomes the connection only then.
    bool mbActivated = false;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optOdbc = nullptr;
    QComboBox* cmbDSN = nullptr;
    QPushButton* cmdNewDSN = nullptr;
    QRadioButton* optAccess = nullptr;
    QPushButton* cmdAccess = nullptr;
    QLineEdit* txtDS = nullptr;

    // Fills the list with the data sources and chooses the first.
    void GetDSNsAndDrivers();
    void cmbDSN_Click();
    void cmbDSN_Change();
    void cmdAccess_Click();
    void cmdNewDSN_Click();
    // "New DSN": the new data source dialog, then the list anew.
    void NewDSN();
    void optOdbc_Click();
    virtual void optAccess_Click() {}
    void txtDS_KeyUp(int keyCode, int shift);
    virtual void txtDS_Change() {}
    virtual void Form_Activate();

protected:
    // `className` names the dialog in error reports; `cancelledFileChoosesNothing`
    // is the import's rule for a cancelled "Open file" (the schema dialog
    // takes the empty path as its source).
    DatabaseDialog(const QString& className, const QString& caption, bool cancelledFileChoosesNothing,
                   QWidget* parent);
    // A source was chosen (the import lists its tables).
    virtual void SourceChosen() {}
    // Opens `msConnection`; on failure tells why and gives nothing.
    std::unique_ptr<OdbcConnection> OpenConnection();
    // "Operation was canceled ..." with the reason under it.
    void TellConnectionFailed(const QString& reason);
    // Selects the option; when it was not selected its click handler runs,
    // as a click on it would.
    void SelectOption(QRadioButton* option);
    void ReportHere(const char* procedure) const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_className;

private:
    bool m_cancelledFileChoosesNothing;
    bool m_enterPressed = false;
};
