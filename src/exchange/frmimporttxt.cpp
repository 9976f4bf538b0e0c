/*
 * Turns a delimited text file into a preview grid and the preview into an XML document. Opening a
 * file or picking an encoding goes through ReadFileIn, which decodes the bytes into msFileText and
 * has LoadTextToThisForm split them into grdSampleModel. Changing the delimiter or the field-name
 * box splits the kept text again without touching the file. Form_Load has to run before a file is
 * opened, because it fills the encoding list and sets m_chosenEncoding. OK takes names and values
 * from the model, so the document follows the last split that reached the preview.
 */
#include "exchange/frmimporttxt.h"

#include "exchange/delimiterframe.h"

#include "core/encoding.h"
#include "core/sources.h"
#include "mainwindow/frmmdimain.h"
#include "platform/interaction.h"
#include "platform/longwork.h"
#include "platform/units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTextFilter =
    QStringLiteral("Text Files (*.txt;*.csv;*.tab;*.asc)|*.txt;*.csv;*.tab;*.asc");

// The encoding each use starts with, the common export of spreadsheets; a
// choice of the user's lasts for that use only.
const QString kDefaultEncoding = QStringLiteral("1252");

}  // namespace

frmImportTxt::frmImportTxt(QWidget* parent)
    : ExchangeDialog(QStringLiteral("frmImportTxt"), QStringLiteral("Import Text"), parent)
{
    resize(TwipsToPixelsX(12000), TwipsToPixelsY(8400));

    cmdOpenFile = NewButton(QStringLiteral("Choose File"), QStringLiteral("cmdOpenFile"), this);

    lblEncoding = new QLabel(QStringLiteral("&Encoding:"), this);
    lblEncoding->setObjectName(QStringLiteral("lblEncoding"));
    cmbEncoding = new QComboBox(this);
    cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
    cmbEncoding->setMinimumWidth(TwipsToPixelsX(1500));
    lblEncoding->setBuddy(cmbEncoding);

    // The order is fixed by position: optChoose_Click takes index 4 for "Other:", so a caption
    // added in front of it would move the focus to the text box for the wrong button.
    static const char* const captions[5] = {"Tab", "Semicolon", "Comma", "Space", "Other:"};
    auto* group = BuildDelimiterFrame(this, captions, Frame1, optChoose, txtOther);

    Label1 = new QLabel(QStringLiteral("Text Qualifier:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbQualifier = new QComboBox(this);
    cmbQualifier->setObjectName(QStringLiteral("cmbQualifier"));
    cmbQualifier->setEditable(true);
    // A typed qualifier stays in the edit field and is not added to the list; GetQualifier reads
    // the current text, so it counts all the same.
    cmbQualifier->setInsertPolicy(QComboBox::NoInsert);
    cmbQualifier->setMinimumWidth(TwipsToPixelsX(900));
    Label1->setBuddy(cmbQualifier);
    chkFirst = new QCheckBox(QStringLiteral("First &Row As Field Names"), this);
    chkFirst->setObjectName(QStringLiteral("chkFirst"));
    chkUseAttr = new QCheckBox(QStringLiteral("Fill Data As Attribute Value"), this);
    chkUseAttr->setObjectName(QStringLiteral("chkUseAttr"));

    // A view does not own its model in Qt. The dialog is the parent here and deletes it.
    grdSampleModel = new DelimitedTextModel(this);
    grdSample = new QTableView(this);
    grdSample->setObjectName(QStringLiteral("grdSample"));
    grdSample->setModel(grdSampleModel);
    grdSample->verticalHeader()->setVisible(false);
    // Rows are one line of the grid's font plus 6 pixels: a font 15 pixels high gives rows of 21.
    grdSample->verticalHeader()->setDefaultSectionSize(grdSample->fontMetrics().height() + 6);
    // Hidden until a split is shown with chkFirst ticked; LoadTextToThisForm switches it each time
    // it fills the model.
    grdSample->horizontalHeader()->setVisible(false);
    grdSample->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSample->setWordWrap(false);

    lblQuoteNote = new QLabel(this);
    lblQuoteNote->setObjectName(QStringLiteral("lblQuoteNote"));
    lblQuoteNote->setWordWrap(true);

    AddOkCancel();

    auto* top = new QHBoxLayout;
    top->addWidget(cmdOpenFile);
    top->addSpacing(TwipsToPixelsX(300));
    top->addWidget(lblEncoding);
    top->addWidget(cmbEncoding);
    top->addStretch(1);
    auto* options = new QHBoxLayout;
    options->addWidget(Label1);
    options->addWidget(cmbQualifier);
    options->addSpacing(TwipsToPixelsX(300));
    options->addWidget(chkFirst);
    options->addSpacing(TwipsToPixelsX(300));
    options->addWidget(chkUseAttr);
    options->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1);
    layout->addLayout(options);
    // The one stretch in this column, so the preview gets the height gained when the dialog is
    // enlarged.
    layout->addWidget(grdSample, 1);
    layout->addWidget(lblQuoteNote);
    layout->addLayout(OkCancelRow());

    connect(cmdOpenFile, &QPushButton::clicked, this, &frmImportTxt::cmdOpenFile_Click);
    // Only the user's choice: the encoding a file's bytes choose is shown
    // without being taken for it.
    connect(cmbEncoding, &QComboBox::activated, this, &frmImportTxt::cmbEncoding_Click);
    connect(group, &QButtonGroup::idClicked, this, &frmImportTxt::optChoose_Click);
    // Fires on each keystroke and also when code sets the text, and each time the whole text is
    // split again.
    connect(txtOther, &QLineEdit::textChanged, this, &frmImportTxt::txtOther_Change);
    connect(chkFirst, &QCheckBox::clicked, this, &frmImportTxt::chkFirst_Click);
}

void frmImportTxt::Form_Load()
{
    cmbQualifier->clear();
    cmbQualifier->addItem(QStringLiteral("\""));
    cmbQualifier->addItem(QStringLiteral("'"));
    // The blank entry is how the user turns the choice off: LoadTextToThisForm skips a qualifier
    // of blanks and leaves the one DelimitedSyntax starts with.
    cmbQualifier->addItem(QStringLiteral(" "));
    cmbQualifier->setCurrentText(QStringLiteral("\""));

    cmbEncoding->clear();
    LoadEncoding(cmbEncoding);
    FindEncoding(kDefaultEncoding, cmbEncoding);
    // Filling the combo from code does not emit activated, so cmbEncoding_Click has not run and
    // the field is set by hand. It is taken from the combo, so it matches what the list shows.
    m_chosenEncoding = cmbEncoding->currentText();
}

void frmImportTxt::cmdOpenFile_Click()
{
    try {
        const QString path = frmMDIMain::Current().GetFileNameByFilter(kTextFilter);
        // Without a path the title, the text and the preview of the last file stay as they are.
        if (path.isEmpty())
            return;
        setWindowTitle(path);
        ReadTextFile(path);
    } catch (...) {
        ReportHere("cmdOpenFile_Click");
    }
}

// The empty encoding is the signal to ReadFileInWork to let the bytes decide.
bool frmImportTxt::ReadTextFile(const QString& path) { return ReadFileIn(path, QString()); }

void frmImportTxt::cmbEncoding_Click()
{
    try {
        // Kept even while no file is open: it is then the fallback for the first file whose bytes
        // choose no encoding.
        m_chosenEncoding = cmbEncoding->currentText();
        if (!m_path.isEmpty())
            ReadFileIn(m_path, m_chosenEncoding);
    } catch (...) {
        ReportHere("cmbEncoding_Click");
    }
}

// In `encoding`, or with none in the one the bytes choose. A reading
// cancelled leaves no text, as a file refused does.
bool frmImportTxt::ReadFileIn(const QString& path, const QString& encoding)
{
    try {
        const LongWork work;
        return ReadFileInWork(path, encoding);
    } catch (...) {
        // A failure other than a cancel passes on to the caller with the fields as they were at
        // that moment; only a cancel empties them here.
        if (!HandlingCancel())
            throw;
        msFileText = QString();
        // Without this, choosing another encoding after a cancel would start reading the cancelled
        // file again.
        m_path.clear();
        grdSampleModel->Clear();
        lblQuoteNote->clear();
        RethrowIfCancel();
    }
    return false;
}

bool frmImportTxt::ReadFileInWork(const QString& path, const QString& encoding)
{
    msFileText.clear();
    QByteArray bytes;
    QString problem;
    const bool read = GetFileBytes(path, bytes);
    // The path is kept even if decoding fails below, so that the user can pick another encoding
    // and have the same file read again. A file whose bytes could not be read leaves no path, and
    // a change of encoding then reads nothing.
    m_path = read ? path : QString();
    bool decoded = false;
    if (read) {
        const QString used = encoding.isEmpty() ? DelimitedEncodingOf(bytes, m_chosenEncoding) : encoding;
        // Changes the combo only, not m_chosenEncoding. With "1252" chosen, a UTF-8 file shows its
        // own encoding here, and a later file without a mark or UTF-8 bytes is still read in
        // "1252".
        ShowEncoding(used);
        decoded = DecodeDelimitedBytes(bytes, used, msFileText, problem);
    }
    if (!decoded) {
        // The caption names the refused file now: the preview of the one
        // before goes too, so that OK cannot write it under the new name.
        grdSampleModel->Clear();
        lblQuoteNote->clear();
        // The text in `problem` comes from decoding. When the bytes could not be read it is still
        // empty, so no box is shown from here.
        if (read)
            MsgBox(problem, vbExclamation);
        return false;
    }
    // The raw bytes are let go before the split, so that they are not held beside the decoded text
    // and the table of fields.
    bytes = QByteArray();
    // Needed although the split fills the model anew: LoadTextToThisForm returns early for a text
    // of blanks and would leave the rows of the file before under the new title.
    grdSampleModel->Clear();
    lblQuoteNote->clear();
    LoadTextToThisForm();
    return true;
}

// The encoding a file was read in; one the list lacks (UTF-32, by a file's
// mark) joins it.
void frmImportTxt::ShowEncoding(const QString& encoding)
{
    int i = cmbEncoding->findText(encoding);
    if (i < 0) {
        cmbEncoding->addItem(encoding);
        // addItem appends, so the new entry is the last: in a list of 10 it gets index 10, which
        // is the new count of 11 less one.
        i = cmbEncoding->count() - 1;
    }
    cmbEncoding->setCurrentIndex(i);
}

// Reads the controls afresh on each call and replaces the preview only at the end, once the split
// is complete. Callers therefore need no preparation beyond having msFileText set.
void frmImportTxt::LoadTextToThisForm()
{
    try {
        // A split cancelled leaves the preview as it was.
        const LongWork work;
        if (BlanksOnly(msFileText))
            return;
        DelimitedSyntax syntax;
        const QString delimiter = GetDelimiter();
        // Only the first character counts: "||" typed as the other delimiter splits at "|". With
        // none given, the delimiter DelimitedSyntax starts with stays.
        if (!delimiter.isEmpty())
            syntax.delimiter = delimiter.at(0);
        const QString qualifier = GetQualifier();
        if (!BlanksOnly(qualifier))
            syntax.qualifier = qualifier.at(0);
        DelimitedTable table = SplitDelimitedText(msFileText, syntax);
        // A text of blank lines only: the preview keeps what it showed.
        if (table.RecordCount() < 1)
            return;
        // Has to be read before the table is moved into the model below. A negative value means
        // that no quote is left open; otherwise it is a position in msFileText, which PlaceInText
        // turns into a line number.
        const qsizetype unclosed = table.UnclosedQuote();
        lblQuoteNote->setText(unclosed < 0 ? QString()
                                           : QStringLiteral("The quoted field that opens at line %1 is never closed: "
                                                            "it holds the rest of the file.")
                                                 .arg(PlaceInText(msFileText, unclosed).line));
        grdSampleModel->SetTable(std::move(table), chkFirst->isChecked());
        grdSample->horizontalHeader()->setVisible(chkFirst->isChecked());
    } catch (...) {
        ReportHere("LoadTextToThisForm");
    }
}

QString frmImportTxt::GetQualifier() const { return cmbQualifier->currentText(); }

QString frmImportTxt::GetDelimiter() const { return ChosenDelimiter(optChoose, txtOther); }

QStringList frmImportTxt::GetFieldName() const
{
    try {
        return grdSampleModel->FieldNames();
    } catch (...) {
        ReportHere("GetFieldName");
    }
    return {};
}

// Writes from the preview's model, not from msFileText: the field names go to the writer first,
// then each row's values between BeginRow and EndRow, and Finish hands back the text.
QString frmImportTxt::GetResXML(const QString& indent) const
{
    try {
        DataRowFormat format;
        format.form = chkUseAttr->isChecked() ? DataRowForm::Attributes : DataRowForm::Elements;
        format.indent = indent;
        DataRowWriter writer(GetFieldName(), format);
        const DelimitedTable& table = grdSampleModel->Table();
        writer.Expect(grdSampleModel->DataRowCount(), table.Text().size());
        DelimitedTextModel::Rows rows(*grdSampleModel);
        // One count for the whole table, so Field is called equally often for each row and the
        // values stay in step with the names.
        const int columns = table.ColumnCount();
        WorkStage(QStringLiteral("Writing the document ..."), grdSampleModel->DataRowCount());
        qint64 written = 0;
        while (rows.NextRow()) {
            // Told the number of rows already done: for three rows it gets 0, 1 and 2.
            WorkStep(written++);
            writer.BeginRow();
            for (int i = 0; i < columns; ++i)
                writer.Field(rows.Value(i));
            writer.EndRow();
        }
        return writer.Finish();
    } catch (...) {
        ReportHere("GetResXML");
    }
    return QString();
}

void frmImportTxt::OKButton_Click()
{
    try {
        // Cancelled while the document is written, the dialog stays; once
        // it is written, the dialog has let its text go and closed, and a
        // cancel while it is read into its window makes no window.
        const LongWork work;
        // Must come before the model is cleared, since the rows are read from it.
        const QString xml = GetResXML(QStringLiteral("\t"));
        // The dialog is done with before the new window opens: its copy of
        // the file and the places of its fields go first.
        grdSampleModel->Clear();
        msFileText = QString();
        accept();
        frmMDIMain::Current().NewXMLFile(xml, QString());
    } catch (...) {
        ReportHere("OKButton_Click");
    }
}

void frmImportTxt::chkFirst_Click()
{
    try {
        // No file is read: the same text is split again, and its first record moves between the
        // data and the names. Eleven records give ten rows with the box ticked.
        LoadTextToThisForm();
    } catch (...) {
        ReportHere("chkFirst_Click");
    }
}

void frmImportTxt::optChoose_Click(int index)
{
    try {
        // "Other:" needs a character, so the cursor goes to its box; the split below already uses
        // whatever the box holds.
        if (index == 4)
            txtOther->setFocus();
        LoadTextToThisForm();
    } catch (...) {
        ReportHere("optChoose_Click");
    }
}

void frmImportTxt::txtOther_Change()
{
    try {
        LoadTextToThisForm();
    } catch (...) {
        ReportHere("txtOther_Change");
    }
}
