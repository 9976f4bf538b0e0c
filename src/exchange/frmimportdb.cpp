/*
 * Runs a query against an ODBC source and turns the rows into an XML document. Choosing a source
 * fills the table list, a table writes a default query into txtSQL, and GetResXML runs whatever
 * that box then holds. Listing the tables and running the query use separate connections, each
 * closed when its method ends. What passes from the one step to the other is the query text, with
 * m_quote kept for quoting further table names.
 */
#include "exchange/frmimportdb.h"

#include "core/encoding.h"
#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/odbc.h"
#include "platform/textpane.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QString ResultDocument(OdbcResult& result, const DataRowFormat& format)
{
    // The field names are taken once, in the result's column order. Each row has to supply its
    // values in that same order, one Field call per column between BeginRow and EndRow.
    DataRowWriter writer(result.ColumnNames(), format);
    const int columns = result.ColumnCount();
    // The row count is asked for only while progress is being shown. ODBC drivers may answer -1
    // when they cannot tell; that is raised to 0.
    WorkStage(QStringLiteral("Reading the rows ..."), WorkRunning() ? std::max<qint64>(0, result.RowCount()) : 0);
    qint64 rows = 0;
    while (result.Fetch()) {
        WorkStep(rows++);
        writer.BeginRow();
        for (int i = 0; i < columns; ++i)
            writer.Field(result.Value(i));
        writer.EndRow();
    }
    // A result without rows skips the loop, and the writer still finishes its document.
    return writer.Finish();
}

frmImportDB::frmImportDB(QWidget* parent)
    : DatabaseDialog(QStringLiteral("frmImportDB"), QStringLiteral("Import Database Data"), true, parent)
{
    resize(TwipsToPixelsX(10200), TwipsToPixelsY(9000));

    Frame2 = new QGroupBox(QStringLiteral("SQL"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    cmbTable = new QComboBox(Frame2);
    cmbTable->setObjectName(QStringLiteral("cmbTable"));
    cmbTable->setMinimumWidth(TwipsToPixelsX(3600));
    txtSQL = new QPlainTextEdit(Frame2);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setTabChangesFocus(true);
    txtSQL->setFixedHeight(TwipsToPixelsY(1200));
    auto* sql = new QVBoxLayout(Frame2);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(cmbTable);
    tableRow->addStretch(1);
    sql->addLayout(tableRow);
    sql->addWidget(txtSQL);

    AddAttributesBox();
    Label1 = new QLabel(QStringLiteral("Encoding:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbEnc = new QComboBox(this);
    cmbEnc->setObjectName(QStringLiteral("cmbEnc"));
    Label1->setBuddy(cmbEnc);
    AddPreview();
    AddOkCancel();

    auto* options = new QHBoxLayout;
    options->addWidget(chkAttr);
    options->addSpacing(TwipsToPixelsX(300));
    options->addWidget(Label1);
    options->addWidget(cmbEnc);
    options->addStretch(1);
    options->addWidget(cmdPre);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(options);
    layout->addWidget(txtSample, 1);
    layout->addLayout(OkCancelRow());

    // The activated signal comes from the user's choice alone, not from setCurrentIndex, which is
    // why LoadTableAndDefaultSQL calls cmbTable_Click itself. The lambda drops the index that the
    // signal carries.
    connect(cmbTable, &QComboBox::activated, this, [this] { cmbTable_Click(); });
    connect(txtSQL, &QPlainTextEdit::textChanged, this, &frmImportDB::txtSQL_Change);
}

void frmImportDB::Form_Load()
{
    try {
        LoadEncoding(cmbEnc);
        // Clears the choice that filling the list may have made, so that the entry selected next
        // comes from gsEncoding. The list has to be loaded before it is searched.
        cmbEnc->setCurrentIndex(-1);
        FindEncoding(gsEncoding, cmbEnc);
        LoadSources();
    } catch (...) {
        ReportHere("Form_Load");
    }
}

void frmImportDB::Form_Activate()
{
    try {
        DatabaseDialog::Form_Activate();
        // Comes after the base class's handling, so that this state is the one that stays. A
        // change that leaves text in the query enables the button again.
        cmdPre->setEnabled(false);
    } catch (...) {
        ReportHere("Form_Activate");
    }
}

void frmImportDB::LoadTableAndDefaultSQL()
{
    try {
        // A locked database is waited for under the progress dialog, whose
        // Cancel leaves the list and the query as they were.
        const LongWork work;
        const std::unique_ptr<OdbcConnection> connection = OpenConnection();
        if (!connection)
            return;
        std::vector<OdbcTable> tables;
        QString quote;
        // Tables and quote are read into locals first. If either read fails, the list and m_quote
        // still belong together, both from the source listed before.
        const bool read = ReadFromSource([&] {
            tables = connection->Tables();
            quote = connection->IdentifierQuote();
        });
        if (!read)
            return;
        // Has to be set before cmbTable_Click below, which quotes the first table's name with it.
        m_quote = quote;
        cmbTable->clear();
        for (const OdbcTable& t : tables) {
            if (CountsAsTable(t.type))
                cmbTable->addItem(t.name);
        }
        if (cmbTable->count() > 0) {
            cmbTable->setCurrentIndex(0);
            cmbTable_Click();
        }
    } catch (...) {
        ReportHere("LoadTableAndDefaultSQL");
    }
}

void frmImportDB::cmbTable_Click()
{
    try {
        cmbTable_Change();
    } catch (...) {
        ReportHere("cmbTable_Click");
    }
}

void frmImportDB::cmbTable_Change()
{
    try {
        const QString table = cmbTable->currentText();
        if (BlanksOnly(table))
            return;
        // Quoted, so that the name is a name whatever it holds.
        QString name = table;
        // A quote character inside the name is doubled: with a double quote as m_quote, the table
        // a"b becomes "a""b". Without a quote the name goes in as it is.
        if (!m_quote.isEmpty())
            name = m_quote + name.replace(m_quote, m_quote + m_quote) + m_quote;
        // Replaces the whole query, also one edited by hand. The change of text runs
        // txtSQL_Change, which enables the preview.
        txtSQL->setPlainText(QStringLiteral("select * from ") + name);
    } catch (...) {
        ReportHere("cmbTable_Change");
    }
}

void frmImportDB::txtSQL_Change()
{
    try {
        // Blanks count as text here, so the button is enabled for them; GetResXML then finds no
        // query and returns "".
        cmdPre->setEnabled(!txtSQL->document()->isEmpty());
    } catch (...) {
        ReportHere("txtSQL_Change");
    }
}

QString frmImportDB::GetResXML()
{
    try {
        const std::unique_ptr<OdbcConnection> connection = OpenConnection();
        if (!connection)
            return QString();
        const QString sql = txtSQL->toPlainText();
        if (BlanksOnly(sql))
            return QString();
        // An AppError from the statement or from reading its rows is shown as a plain message,
        // since a mistyped query is an ordinary event. Other exceptions pass to the outer handler.
        // The result is declared inside, so it is released before the connection it came from.
        try {
            const std::unique_ptr<OdbcResult> result = connection->Execute(sql);
            // A statement such as an update has already run at this point; it has no columns and
            // so gives no document.
            if (result->ColumnCount() == 0)
                return QString();
            DataRowFormat format;
            format.form = chkAttr->isChecked() ? DataRowForm::Attributes : DataRowForm::Elements;
            format.indent = QStringLiteral("\t");
            // No entry chosen: a declaration without an encoding, which
            // still parses, in place of an empty encoding name.
            format.encoding = cmbEnc->currentText();
            format.declaration = true;
            return ResultDocument(*result, format);
        } catch (const AppError& e) {
            MsgBox(e.Description(), vbExclamation);
        }
    } catch (...) {
        ReportHere("GetResXML");
    }
    return QString();
}

void frmImportDB::OpenResult(const QString& text) { frmMDIMain::Current().NewXMLFile(text, QString()); }
