/*
 * Collects the settings of a new ODBC data source and has WriteUserDataSource store them.
 * Form_Load fills m_drivers and the combo in the same order, and Driver() depends on that to turn
 * the combo's index into an entry. The chosen driver decides which rows are shown, which filter
 * the file dialog gets and which keys Attributes() returns. OK checks driver, name and file in
 * that order, and the dialog closes only after the source is written.
 */
#include "exchange/frmnewdsn.h"

#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The name has to match exactly, while the library may be a full path, as only a part of it is
// looked for.
bool IsSqlite3(const OdbcDriver& d)
{
    return d.name == QLatin1String("SQLite3") || d.library.contains(QLatin1String("sqlite3odbc"));
}
// Either the name or the library is enough, because a driver's name in the ODBC configuration is
// free to choose. A match selects the Access file filter and the "DBQ" key.
bool IsMdbTools(const OdbcDriver& d)
{
    return d.name.contains(QLatin1String("MDBTools"), Qt::CaseInsensitive) ||
           d.library.contains(QLatin1String("mdbodbc"), Qt::CaseInsensitive);
}
bool IsPostgres(const OdbcDriver& d)
{
    return d.name.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) ||
           d.library.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
}

}  // namespace

frmNewDSN::frmNewDSN(QWidget* parent)
    : ExchangeDialog(QStringLiteral("frmNewDSN"), QStringLiteral("New Data Source"), parent)
{
    setMinimumWidth(TwipsToPixelsX(6600));

    cmbDriver = new QComboBox(this);
    cmbDriver->setObjectName(QStringLiteral("cmbDriver"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(32);

    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    cmdBrowse = NewButton(QStringLiteral("Browse..."), QStringLiteral("cmdBrowse"), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(cmdBrowse);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    txtServer = edit("txtServer");
    txtPort = edit("txtPort");
    txtDatabase = edit("txtDatabase");
    txtUser = edit("txtUser");

    AddOkCancel();

    m_form = new QFormLayout;
    // The order of these rows matters: cmbDriver_Click hides and shows them by number. The driver
    // is row 0, the name 1, the file 2, and server, port, database and user are 3 to 6.
    m_form->addRow(QStringLiteral("Driver:"), cmbDriver);
    m_form->addRow(QStringLiteral("Name:"), txtName);
    m_form->addRow(QStringLiteral("Database file:"), fileRow);
    m_form->addRow(QStringLiteral("Server:"), txtServer);
    m_form->addRow(QStringLiteral("Port:"), txtPort);
    m_form->addRow(QStringLiteral("Database:"), txtDatabase);
    m_form->addRow(QStringLiteral("User name:"), txtUser);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch(1);
    layout->addLayout(OkCancelRow());

    connect(cmbDriver, &QComboBox::currentIndexChanged, this, &frmNewDSN::cmbDriver_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmNewDSN::cmdBrowse_Click);
}

void frmNewDSN::Form_Load()
{
    try {
        m_drivers = OdbcDrivers();
        // Done before the combo is filled, so that both lists agree. The other drivers keep their
        // order: A, SQLite3, B becomes SQLite3, A, B.
        std::stable_partition(m_drivers.begin(), m_drivers.end(), IsSqlite3);
        cmbDriver->clear();
        for (const OdbcDriver& d : m_drivers)
            cmbDriver->addItem(d.name);
        if (cmbDriver->count() > 0)
            cmbDriver->setCurrentIndex(0);
        // With no driver installed the combo's index stays at -1 and no change is signalled, so
        // the rows are set by a direct call.
        cmbDriver_Click();
    } catch (...) {
        ReportHere("Form_Load");
    }
}

// The pointer leads into m_drivers and is good only until Form_Load fills that list again. The
// combo's index is -1 when nothing is selected, hence the test of both ends.
const OdbcDriver* frmNewDSN::Driver() const
{
    const int i = cmbDriver->currentIndex();
    return i >= 0 && i < int(m_drivers.size()) ? &m_drivers[size_t(i)] : nullptr;
}

void frmNewDSN::cmbDriver_Click()
{
    const OdbcDriver* d = Driver();
    // With no driver the file row is shown, as for a file-based one.
    const bool file = !d || d->fileBased;
    // Row 2 holds a layout, so this takes the path box and the Browse button together.
    m_form->setRowVisible(2, file);
    for (int row = 3; row <= 6; ++row)
        m_form->setRowVisible(row, !file);
}

void frmNewDSN::cmdBrowse_Click()
{
    try {
        const OdbcDriver* d = Driver();
        const QString filter = d && IsMdbTools(*d)
                                   ? QStringLiteral("Microsoft Access MDBs (*.mdb)|*.mdb")
                                   : QStringLiteral("SQLite Databases (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3");
        const QString path = frmMDIMain::Current().GetFileNameByFilter(filter);
        if (!path.isEmpty())
            txtFile->setText(path);
    } catch (...) {
        ReportHere("cmdBrowse_Click");
    }
}

// Reads only the boxes that belong to the driver's kind, so a server typed before switching to a
// file-based driver is not written.
std::vector<std::pair<QString, QString>> frmNewDSN::Attributes() const
{
    std::vector<std::pair<QString, QString>> out;
    const OdbcDriver* d = Driver();
    if (!d)
        return out;
    // Values are trimmed, and a blank one is left out instead of being written empty: " 5432 " for
    // the port gives "5432", and an empty box gives no entry.
    auto add = [&out](const char* key, const QLineEdit* box) {
        const QString value = Trim(box->text());
        if (!value.isEmpty())
            out.emplace_back(QLatin1String(key), value);
    };
    if (d->fileBased) {
        add(IsMdbTools(*d) ? "DBQ" : "Database", txtFile);
    } else if (IsPostgres(*d)) {
        // The PostgreSQL driver names its server and user keys differently from the general case
        // below, which is why it has a branch of its own.
        add("Servername", txtServer);
        add("Port", txtPort);
        add("Database", txtDatabase);
        add("Username", txtUser);
    } else {
        add("Server", txtServer);
        add("Port", txtPort);
        add("Database", txtDatabase);
        add("User", txtUser);
    }
    return out;
}

void frmNewDSN::OKButton_Click()
{
    try {
        const OdbcDriver* d = Driver();
        if (!d) {
            MsgBox(QStringLiteral("No ODBC driver is installed."), vbExclamation);
            return;
        }
        const QString name = Trim(txtName->text());
        const QString problem = NewDataSourceNameProblem(name);
        if (!problem.isEmpty()) {
            MsgBox(problem, vbExclamation);
            txtName->setFocus();
            return;
        }
        // Only the file is required. The server boxes may stay empty, and Attributes() then omits
        // them.
        if (d->fileBased && Trim(txtFile->text()).isEmpty()) {
            MsgBox(QStringLiteral("Choose the database file."), vbExclamation);
            txtFile->setFocus();
            return;
        }
        if (OdbcDataSourceNames().contains(name) &&
            MsgBox(QStringLiteral("A data source named \"%1\" already exists. Do you want to replace it?").arg(name),
                   vbYesNo | vbQuestion) != vbYes)
            return;
        // A refusal to write is shown as a plain message and leaves the dialog open with its
        // entries, so the user can correct them; other exceptions go to the outer handler.
        try {
            WriteUserDataSource(name, d->name, Attributes());
        } catch (const AppError& e) {
            MsgBox(e.Description(), vbExclamation);
            return;
        }
        accept();
    } catch (...) {
        ReportHere("OKButton_Click");
    }
}
