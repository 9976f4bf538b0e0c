#pragma once
// What the two database dialogs ("Import Database Data" and "Create Database
// Schema") share: the "Data source" frame and its handlers, Preview and OK.
// The user picks an ODBC data source from the list, makes a new one ("New
// DSN"), opens an Access file, or types a source name or file path and
// presses Enter; the choice becomes `msConnection` in one of the two forms of
// platform/odbc.h. A choice counts only once the dialog has been shown
// (`mbActivated`), so the list's automatic first entry at load connects to
// nothing.
//
// A source name ODBC forbids, or a path holding ";", is refused with a
// message and leaves the connection as it was. A connection that fails tells
// "Operation was canceled. Please check DSN and try again.", then names the
// data source or file and gives the driver's own message (platform/odbc.h);
// so does a database that stays locked by another program while it is
// waited for under the progress dialog.
//
// Preview shows the dialog's result (its document or schema) in a locked
// pane; OK opens it as a new unnamed document and closes the dialog, or,
// with no result, leaves the dialog open and shows nothing. Each Preview and
// each OK connects anew and makes the result afresh.

#include "exchange/exchangedialog.h"
#include "platform/error.h"

#include <QString>
#include <memory>

class OdbcConnection;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TextPane;

// The message of a connection or catalog that could not be opened.
inline const QString kConnectionCanceled = QStringLiteral("Operation was canceled. Please check DSN and try again.");

// A table of the catalog counts unless its type text is exactly "VIEW" or
// "SYSTEM TABLE".
bool CountsAsTable(const QString& typeText);

class DatabaseDialog : public ExchangeDialog {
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
    QCheckBox* chkAttr = nullptr;
    QPushButton* cmdPre = nullptr;
    TextPane* txtSample = nullptr;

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
    // Preview: txtSample shows the result. A preview cancelled leaves the one
    // shown before.
    void cmdPre_Click();
    // Cancelled while the result is made, the dialog stays; once it is made,
    // the dialog closes, and a cancel while it is read into its window makes
    // no window.
    void OKButton_Click() override;

protected:
    // `className` names the dialog in error reports; `cancelledFileChoosesNothing`
    // is the import's rule for a cancelled "Open file" (the schema dialog
    // takes the empty path as its source).
    DatabaseDialog(const QString& className, const QString& caption, bool cancelledFileChoosesNothing,
                   QWidget* parent);
    // The check box "Attributes by default", made where it stands in the tab
    // order.
    void AddAttributesBox();
    // The Preview button and its pane, made where they stand in the tab order.
    void AddPreview();
    // At load: fills the list of sources while the dialog counts as not yet
    // shown, so that the list's first entry connects to nothing.
    void LoadSources();
    // The dialog's result (GetResXML, GetResXMLSchema): "" when there is none.
    virtual QString Result() = 0;
    // Opens the result in a new unnamed document window of its kind.
    virtual void OpenResult(const QString& text) = 0;
    // A source was chosen (the import lists its tables).
    virtual void SourceChosen() {}
    // Opens `msConnection`; nothing when no source is chosen, and nothing,
    // after telling why (ReadFromSource), when it cannot be opened.
    std::unique_ptr<OdbcConnection> OpenConnection();
    // Runs `read` on the source (its catalog, its identifier quote); a read
    // that fails tells "Operation was canceled ..." with the driver's reason
    // under it and gives false.
    template <class Read>
    bool ReadFromSource(Read&& read)
    {
        try {
            read();
            return true;
        } catch (const AppError& e) {
            TellConnectionFailed(e.Description());
        }
        return false;
    }
    // Selects the option; when it was not selected its click handler runs,
    // as a click on it would.
    void SelectOption(QRadioButton* option);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TellConnectionFailed(const QString& reason);

    bool m_cancelledFileChoosesNothing;
    bool m_enterPressed = false;
};
