/*
 * Turns a user's choice of data source into msConnection and then calls SourceChosen, the hook for
 * derived dialogs. The list, the file button and Enter in the text box each arrive there by their
 * own handler, while SelectOption keeps the radio buttons in step. A derived dialog must call
 * LoadSources before it is shown, because showEvent sets mbActivated and list choices count from
 * then on. Preview and OK take their text from the derived Result, which can connect through
 * OpenConnection.
 */
#include "exchange/databasedialog.h"

#include "core/errorreporter.h"
#include "exchange/frmnewdsn.h"
#include "mainwindow/frmmdimain.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/odbc.h"
#include "platform/textpane.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kAccessFilter = QStringLiteral("Microsoft Access MDBs (*.mdb)|*.mdb");
}

// The comparison is case-sensitive, so "TABLE", "view" and even an empty type text count as
// tables.
bool CountsAsTable(const QString& typeText)
{
    return typeText != QLatin1String("VIEW") && typeText != QLatin1String("SYSTEM TABLE");
}

DatabaseDialog::DatabaseDialog(const QString& className, const QString& caption, bool cancelledFileChoosesNothing,
                               QWidget* parent)
    : ExchangeDialog(className, caption, parent), m_cancelledFileChoosesNothing(cancelledFileChoosesNothing)
{
    Frame1 = new QGroupBox(QStringLiteral("Data source"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optOdbc = new QRadioButton(QStringLiteral("ODBC DSN"), Frame1);
    optOdbc->setObjectName(QStringLiteral("optOdbc"));
    optOdbc->setChecked(true);
    cmbDSN = new QComboBox(Frame1);
    cmbDSN->setObjectName(QStringLiteral("cmbDSN"));
    cmbDSN->setMinimumWidth(TwipsToPixelsX(3600));
    cmdNewDSN = NewButton(QStringLiteral("New DSN"), QStringLiteral("cmdNewDSN"), Frame1);
    optAccess = new QRadioButton(QStringLiteral("Microsoft Access Database"), Frame1);
    optAccess->setObjectName(QStringLiteral("optAccess"));
    cmdAccess = NewButton(QStringLiteral("Open file"), QStringLiteral("cmdAccess"), Frame1);
    txtDS = new QLineEdit(Frame1);
    txtDS->setObjectName(QStringLiteral("txtDS"));

    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(optOdbc, 0, 0);
    grid->addWidget(cmbDSN, 0, 1);
    grid->addWidget(cmdNewDSN, 0, 2);
    grid->addWidget(optAccess, 1, 0);
    grid->addWidget(cmdAccess, 1, 2);
    grid->addWidget(txtDS, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(cmbDSN, &QComboBox::activated, this, [this] { cmbDSN_Click(); });
    connect(cmdNewDSN, &QPushButton::clicked, this, &DatabaseDialog::cmdNewDSN_Click);
    connect(cmdAccess, &QPushButton::clicked, this, &DatabaseDialog::cmdAccess_Click);
    connect(optOdbc, &QRadioButton::clicked, this, &DatabaseDialog::optOdbc_Click);
    connect(optAccess, &QRadioButton::clicked, this, [this] { optAccess_Click(); });
    connect(txtDS, &QLineEdit::textChanged, this, [this] { txtDS_Change(); });
    txtDS->installEventFilter(this);
}

void DatabaseDialog::AddAttributesBox()
{
    chkAttr = new QCheckBox(QStringLiteral("Attributes by default"), this);
    chkAttr->setObjectName(QStringLiteral("chkAttr"));
}

// cmdPre_Click and OKButton_Click use txtSample without a null test, so a derived dialog has to
// call this before either can run.
void DatabaseDialog::AddPreview()
{
    cmdPre = NewButton(QStringLiteral("Preview"), QStringLiteral("cmdPre"), this);
    txtSample = NewPreviewPane(this);
    connect(cmdPre, &QPushButton::clicked, this, &DatabaseDialog::cmdPre_Click);
}

void DatabaseDialog::LoadSources()
{
    mbActivated = false;
    GetDSNsAndDrivers();
}

void DatabaseDialog::GetDSNsAndDrivers()
{
    // Reports nothing: a machine without data sources gives an empty list.
    try {
        cmbDSN->clear();
        cmbDSN->addItems(OdbcDataSourceNames());
        if (cmbDSN->count() > 0) {
            cmbDSN->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, so the handler is called by hand. At load,
            // with optOdbc checked and mbActivated false, it changes nothing; on a rebuild after
            // "New DSN" it makes the first entry the source.
            cmbDSN_Click();
        }
    } catch (...) {
    }
}

void DatabaseDialog::cmbDSN_Click()
{
    try {
        SelectOption(optOdbc);
        if (mbActivated)
            cmbDSN_Change();
    } catch (...) {
        ReportHere("cmbDSN_Click");
    }
}

void DatabaseDialog::cmbDSN_Change()
{
    try {
        // If the text differs, setText runs txtDS_Change at once, while msConnection still holds
        // the previous source.
        txtDS->setText(cmbDSN->currentText());
        msConnection = kDsnPrefix + cmbDSN->currentText() + QLatin1Char(';');
        SourceChosen();
    } catch (...) {
        ReportHere("cmbDSN_Change");
    }
}

void DatabaseDialog::cmdAccess_Click()
{
    try {
        SelectOption(optAccess);
        const QString path = frmMDIMain::Current().GetFileNameByFilter(kAccessFilter);
        if (path.isEmpty() && m_cancelledFileChoosesNothing)
            return;
        const QString problem = AccessPathProblem(path);
        if (!problem.isEmpty()) {
            MsgBox(problem, vbExclamation);
            return;
        }
        msConnection = kAccessPrefix + path;
        txtDS->setText(path);
        SourceChosen();
    } catch (...) {
        ReportHere("cmdAccess_Click");
    }
}

void DatabaseDialog::cmdNewDSN_Click()
{
    try {
        NewDSN();
    } catch (...) {
        ReportHere("cmdNewDSN_Click");
    }
}

void DatabaseDialog::NewDSN()
{
    try {
        frmNewDSN form(this);
        form.Form_Load();
        ShowModalForm(form);
    } catch (...) {
        ReportHere("NewDSN");
    }
    // The list is made anew whatever the dialog did.
    GetDSNsAndDrivers();
}

// Copies the list's current entry into the text box but neither sets msConnection nor calls
// SourceChosen; picking an entry or pressing Enter does that.
void DatabaseDialog::optOdbc_Click()
{
    try {
        txtDS->setText(cmbDSN->currentText());
    } catch (...) {
        ReportHere("optOdbc_Click");
    }
}

// Enter on a non-empty text checks it by the rule of the selected option: with optOdbc and the
// text Sales, msConnection becomes kDsnPrefix, Sales and a semicolon. txtDS_Change runs for other
// keys too, so one typed character can reach an override twice, from textChanged and from here.
void DatabaseDialog::txtDS_KeyUp(int keyCode, int)
{
    try {
        if (keyCode == kKeyEnter && !txtDS->text().isEmpty()) {
            const QString text = txtDS->text();
            const bool access = optAccess->isChecked();
            const QString problem = access ? AccessPathProblem(text) : DataSourceNameProblem(text);
            if (!problem.isEmpty()) {
                MsgBox(problem, vbExclamation);
            } else {
                msConnection = access ? kAccessPrefix + text : kDsnPrefix + text + QLatin1Char(';');
                SourceChosen();
            }
        }
        txtDS_Change();
    } catch (...) {
        ReportHere("txtDS_KeyUp");
    }
}

void DatabaseDialog::Form_Activate() { mbActivated = true; }

void DatabaseDialog::cmdPre_Click()
{
    try {
        const LongWork work;
        // Result runs before SetText is entered, so if it throws, the pane keeps its earlier text.
        txtSample->SetText(Result());
    } catch (...) {
        ReportHere("cmdPre_Click");
    }
}

void DatabaseDialog::OKButton_Click()
{
    try {
        const LongWork work;
        const QString text = Result();
        if (BlanksOnly(text))
            return;
        txtSample->SetText(QString());
        // The dialog closes before the document is opened, so an error in OpenResult is reported
        // with the dialog already gone. The local text is unaffected by clearing the pane.
        accept();
        OpenResult(text);
    } catch (...) {
        ReportHere("OKButton_Click");
    }
}

// Returns null both for a blank msConnection and for a failed open, so callers must test the
// result. ReadFromSource handles AppError only; other exceptions pass to the caller.
std::unique_ptr<OdbcConnection> DatabaseDialog::OpenConnection()
{
    std::unique_ptr<OdbcConnection> connection;
    if (!BlanksOnly(msConnection))
        ReadFromSource([&] { connection = std::make_unique<OdbcConnection>(msConnection); });
    return connection;
}

void DatabaseDialog::TellConnectionFailed(const QString& reason)
{
    MsgBox(kConnectionCanceled + QStringLiteral("\r\n\r\n") + reason, vbOKOnly);
}

// setChecked does not emit clicked, so the click handler is called directly. The early return
// keeps optOdbc_Click from rewriting the text box when ODBC is already selected. Any button other
// than optOdbc is treated as the Access option.
void DatabaseDialog::SelectOption(QRadioButton* option)
{
    if (option->isChecked())
        return;
    option->setChecked(true);
    if (option == optOdbc)
        optOdbc_Click();
    else
        optAccess_Click();
}

void DatabaseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // is no new activation.
    if (!event->spontaneous())
        Form_Activate();
}

bool DatabaseDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDS && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (event->type() == QEvent::KeyPress) {
            if (enter) {
                // Enter chooses the typed source; it does not press OK.
                m_enterPressed = true;
                return true;
            }
            return false;
        }
        // A held key sends repeated releases; skipping them makes a held Enter act once, on its
        // final release.
        if (key->isAutoRepeat())
            return false;
        // The release of an Enter pressed elsewhere (one that closed a
        // message box) chooses nothing.
        if (enter && !std::exchange(m_enterPressed, false))
            return false;
        txtDS_KeyUp(KeyCodeOf(key), ShiftOf(key->modifiers()));
        return false;
    }
    return QDialog::eventFilter(watched, event);
}
