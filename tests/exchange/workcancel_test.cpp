// The imports and the export are long work: cancelled halfway in each of
// their parts they make no window and write no file, and the dialog or the
// document stays as it was; finished under the progress dialog they give what
// they gave without it.

#include "dbfixture.h"

#include "support/progressdriver.h"
#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/docform.h"
#include "core/globals.h"
#include "exchange/frmcreatedbschema.h"
#include "exchange/frmexporttxt.h"
#include "exchange/frmimportdb.h"
#include "exchange/frmimporttxt.h"
#include "mainwindow/startup.h"
#include "platform/textpane.h"
#include "tableview/tableview.h"
#include "textview/textview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The import tests start with no window open, so a count of 0 after a cancel means that no
// document window was made.
int WindowCount(frmMDIMain& main) { return int(main.MdiArea()->subWindowList().size()); }

// Folds three checks into one string: exactly one window is open, the active form is a DocWindow,
// and its tag and text are the expected ones. If either of the first two fails the result is
// empty, which cannot equal a "new1.xml|..." expectation.
QString NewText(frmMDIMain& main)
{
    auto* w = dynamic_cast<DocWindow*>(ActiveForm());
    return WindowCount(main) == 1 && w ? w->Tag + QLatin1Char('|') + w->rtxtXML->Text() : QString();
}

// Copies the grid's model by value, one string a row with its cells joined by "|", so that a
// preview taken before a cancelled split can be compared with the grid afterwards.
QStringList PreviewRows(const QTableView* grid)
{
    QStringList rows;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

}  // namespace

// The cancels follow the import's own order on one dialog: split, split again, write, load. Each
// leaves the state the next one starts from, so the blocks cannot be reordered; the last closes
// the dialog, and the whole import then needs a new one.
TEST(ImportTextCancelled, EachPartLeavesNoWindowAndTheWholeImportIsAsBefore)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QByteArray csv = "id,name\r\n";
    // The names line and the rows 0 to 399 make 401 lines.
    for (int i = 0; i < 400; ++i)
        csv += QByteArray::number(i) + ",name " + QByteArray::number(i) + "\r\n";
    const QString path = TestDir() + QStringLiteral("/rows.csv");
    WriteFile(path, csv);

    frmImportTxt form(&holder.main());
    form.Form_Load();
    form.show();
    {
        // The file's split cancelled: no text, as a file refused.
        ProgressDriver driver;
        // The cancel and the file's answer are both set up before the click, because the split
        // runs inside it: Pressed() is checked as soon as the click returns.
        driver.CancelAt(QStringLiteral("Splitting the text"), 500);
        Responder().File(path);
        form.cmdOpenFile->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_EQ(form.grdSample->model()->rowCount(), 0);
        EXPECT_EQ(form.GetResXML(QStringLiteral("\t")), QStringLiteral("<data>\r\n</data>"));
    }
    // The same dialog opens the same file again, now to the end, so a cancelled split must not
    // keep it from being used further.
    Responder().File(path);
    form.cmdOpenFile->click();
    form.optChoose[2]->click();
    form.chkFirst->click();
    const QStringList preview = PreviewRows(form.grdSample);
    // 401 lines less the names line that chkFirst takes out. Without this check, two empty
    // previews would compare equal further down.
    ASSERT_EQ(preview.size(), 400);
    // The reference for the rest of the test: the dialog must still give this text after a
    // cancelled write, and the finished import's window must hold it.
    const QString written = form.GetResXML(QStringLiteral("\t"));
    {
        // Another delimiter's split cancelled: the preview stays.
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Splitting the text"), 500);
        form.optChoose[1]->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_EQ(PreviewRows(form.grdSample), preview);
        // The click on index 1 moved the option although its split was cancelled. Going back to
        // index 2 puts option and preview in step again, which the later comparisons with the
        // reference text need.
        form.optChoose[2]->click();
    }
    {
        // The writing cancelled: no window, the dialog stays as it was.
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Writing the document"), 500);
        form.OKButton->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(WindowCount(main), 0);
        EXPECT_EQ(form.GetResXML(QStringLiteral("\t")), written);
    }
    {
        // The new document's reading cancelled: the dialog has closed and
        // no window is made.
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Loading the document"), 500);
        form.OKButton->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(WindowCount(main), 0);
        // A cancelled load uses up no number, so the finished import below still gets the name
        // new1.xml.
        EXPECT_EQ(giNewXMLCount, 0);
    }
    frmImportTxt again(&holder.main());
    again.Form_Load();
    Responder().File(path);
    again.cmdOpenFile->click();
    again.optChoose[2]->click();
    again.chkFirst->click();
    // With no CancelAt this driver lets the work run through; Shown() then proves that the result
    // came about under the progress dialog.
    ProgressDriver driver;
    again.OKButton->click();
    RunPending();
    EXPECT_GE(driver.Shown(), 1);
    EXPECT_EQ(NewText(main), QStringLiteral("new1.xml|") + written);
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// Takes a reference export first, puts the window back as it was, cancels an export and compares
// the window's state, then lets the same dialog finish and compares the file with the reference.
TEST(ExportTextCancelled, NoFileIsAskedForOrWrittenAndTheWindowIsAsItWas)
{
    MainWindowHolder holder;
    QString xml = QStringLiteral("<shop>");
    // arg() replaces each %1, so i = 3 gives item 3 with the parts a3 and b3. The document has
    // three levels: the shop, 30 items and 60 parts.
    for (int i = 0; i < 30; ++i)
        xml += QStringLiteral("<item id=\"%1\"><part n=\"a%1\"/><part n=\"b%1\"/></item>").arg(i);
    xml += QStringLiteral("</shop>");
    auto* w = static_cast<frmXMLEdit*>(OpenTestWindow(false, QStringLiteral("shop.xml"), xml));
    w->SelectTab(QStringLiteral("textview"));
    // The seventh part is a3, in the fourth item: far enough from the root that a selection reset
    // to the top would show.
    const TreeNode picked = Node(*w, QStringLiteral("part"), 7);
    w->tvXML.SetSelectedItem(picked);
    w->DoTree();
    RunPending();
    const QString text = w->rtxtXML->Text();
    const int32_t pointer = w->iUndoPointer;
    const std::size_t steps = w->textView->UndoStack().size();

    frmExportTxt form(&holder.main());
    form.show();
    form.optChoose[2]->click();
    const QString exported = form.GetResXML();
    // Building the text selects the export's start and brings the table view to the front, so
    // selection and tab are set again before the cancelled run is measured against them.
    w->tvXML.SetSelectedItem(picked);
    w->SelectTab(QStringLiteral("textview"));
    w->DoTree();
    {
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Exporting the levels"), 500);
        form.OKButton->click();  // no save dialog is scripted: none may be asked
        EXPECT_TRUE(driver.Pressed());
    }
    RunPending();
    EXPECT_TRUE(form.isVisible());
    // Hidden files are listed too, so a temporary file left behind would also fail here.
    EXPECT_EQ(QDir(TestDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(w->tvXML.SelectedItem(), picked);
    EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("textview"));
    EXPECT_EQ(w->rtxtXML->Text(), text);
    EXPECT_EQ(w->iUndoPointer, pointer);
    EXPECT_EQ(w->textView->UndoStack().size(), steps);

    ProgressDriver driver;
    const QString path = TestDir() + QStringLiteral("/shop.txt");
    Responder().File(path);
    form.OKButton->click();
    EXPECT_GE(driver.Shown(), 1);
    EXPECT_EQ(QString::fromUtf8(ReadFile(path)), exported + QStringLiteral("\r\n"));
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

namespace {

// Adds to the base fixture's source a table of 400 rows for the import and six small tables that
// give the schema's reading more to go through.
class DatabaseCancelled : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be asked for here before the source is used.
        if (HasFatalFailure())
            return;
        QStringList rows = {QStringLiteral("create table rows (id integer, name varchar(20))")};
        QStringList values;
        for (int i = 0; i < 400; ++i)
            values << QStringLiteral("(%1, 'name %1')").arg(i);
        rows << QStringLiteral("insert into rows values ") + values.join(QLatin1Char(','));
        for (int t = 0; t < 6; ++t)
            rows << QStringLiteral("create table t%1 (a integer)").arg(t);
        Exec(rows);
    }
    template <class Form>
    void ChooseSource(Form& form)
    {
        // findText gives -1 for a missing source; the ASSERT then leaves this helper before that
        // index is set.
        const int i = form.cmbDSN->findText(m_source);
        ASSERT_GE(i, 0);
        form.cmbDSN->setCurrentIndex(i);
        form.cmbDSN_Click();
    }
};

}  // namespace

TEST_P(DatabaseCancelled, ImportAndSchemaMakeNoWindowAndTheWholeImportIsAsBefore)
{
    ASSERT_FALSE(HasFatalFailure());
    frmMDIMain& main = holder.main();
    frmImportDB form(&main);
    form.Form_Load();
    form.Form_Activate();
    form.show();
    ChooseSource(form);
    form.cmbTable->setCurrentIndex(form.cmbTable->findText(QStringLiteral("rows")));
    form.cmbTable_Click();
    const QString written = form.GetResXML();
    // Row 399 is the last one inserted, so the reference is known to reach the end of the table.
    ASSERT_TRUE(written.contains(QStringLiteral("<name>name 399</name>")));
    {
        // Preview cancelled: the sample stays.
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Reading the rows"), 500, 200);
        form.cmdPre->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_EQ(form.txtSample->Text(), QString());
    }
    {
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Reading the rows"), 500, 200);
        form.OKButton->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(WindowCount(main), 0);
    }
    {
        ProgressDriver driver;
        driver.CancelAt(QStringLiteral("Loading the document"), 500);
        form.OKButton->click();
        EXPECT_TRUE(driver.Pressed());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(WindowCount(main), 0);
    }
    {
        frmImportDB again(&main);
        again.Form_Load();
        again.Form_Activate();
        ChooseSource(again);
        again.cmbTable->setCurrentIndex(again.cmbTable->findText(QStringLiteral("rows")));
        again.cmbTable_Click();
        ProgressDriver driver;
        again.OKButton->click();
        RunPending();
        EXPECT_GE(driver.Shown(), 1);
        EXPECT_EQ(NewText(main), QStringLiteral("new1.xml|") + written);
        // The window is closed so that the count of 0 after the cancelled schema below speaks for
        // the schema alone.
        if (auto* w = dynamic_cast<DocWindow*>(ActiveForm()))
            CloseQuietly(*w);
    }

    // Create Database Schema cancelled while its tables are read: no window,
    // and no name is asked for.
    frmCreateDBSchema schema(&main);
    schema.Form_Load();
    schema.Form_Activate();
    ChooseSource(schema);
    // Earlier prompts stay in the list, so the count is compared before and after instead of
    // expecting an empty list.
    const qsizetype prompts = Responder().prompts.size();
    ProgressDriver driver;
    driver.CancelAt(QStringLiteral("Reading the tables"), 500);
    schema.OKButton->click();
    EXPECT_TRUE(driver.Pressed());
    EXPECT_EQ(WindowCount(main), 0);
    EXPECT_EQ(Responder().prompts.size(), prompts);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseCancelled, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineName);
