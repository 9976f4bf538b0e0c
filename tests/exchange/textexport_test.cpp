// "Export Text": the text built from the table grids level by level for each
// option (delimiters, names, modes, depths, the start node), values written
// as the document holds them and quoted where they must be, what OK writes
// and where, the dialog without an XML window, and a round trip through the
// text import.

#include "support/testsupport.h"
#include "support/windowhelper.h"

#include "core/docform.h"
#include "core/nodekeys.h"
#include "exchange/frmexporttxt.h"
#include "exchange/frmimporttxt.h"
#include "exchange/textexport.h"
#include "platform/flexgrid.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "tableview/tableview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Items with attributes (the second lacks the first), a note, and parts
// inside the first item after its text.
const char* kShop =
    "<shop><item id=\"1\" kind=\"a\">Apple<part n=\"x\"/><part n=\"y\">Y</part></item>"
    "<item kind=\"b\">Pear</item><note>n1</note></shop>";

// The dialog's options, set as the user sets them.
struct Options {
    int delimiter = 0;  // optChoose index
    const char* other = "";
    bool names = false;
    bool attributes = true;
    const char* levels = nullptr;  // nullptr: all levels
    bool selectedOnly = false;
};

class ExportText : public ::testing::Test {
protected:
    MainWindowHolder holder;

    frmXMLEdit* Open(const char* xml, const QString& name = QStringLiteral("doc.xml"))
    {
        return static_cast<frmXMLEdit*>(OpenTestWindow(false, name, QString::fromUtf8(xml)));
    }
    static void Set(frmExportTxt& form, const Options& o)
    {
        form.optChoose[o.delimiter]->click();
        form.txtOther->setText(QString::fromUtf8(o.other));
        form.chkFirst->setChecked(o.names);
        form.chkUseAttr->setChecked(o.attributes);
        if (o.levels) {
            form.txtLs->setText(QString::fromUtf8(o.levels));
            form.optLimitLs->click();
        } else {
            form.optAll->click();
        }
        form.chkOnlySelected->setChecked(o.selectedOnly);
    }
    QString Export(const Options& o)
    {
        frmExportTxt form(&holder.main());
        Set(form, o);
        return form.GetResXML();
    }
    QString Path(const QString& name) const { return TestDir() + QLatin1Char('/') + name; }
};

QString Lines(const char* text) { return Crlf(text); }

}  // namespace

TEST_F(ExportText, TheToolMenuOpensTheDialogAsDesigned)
{
    Open(kShop);
    bool looked = false;
    Responder().Form([&looked](QDialog& d) {
        auto* f = dynamic_cast<frmExportTxt*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        looked = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Export Text"));
        QStringList shown;
        for (QRadioButton* o : f->optChoose)
            shown << o->text() + (o->isChecked() ? QStringLiteral("*") : QString());
        shown << f->optAll->text() + (f->optAll->isChecked() ? QStringLiteral("*") : QString());
        shown << f->optLimitLs->text() + (f->optLimitLs->isChecked() ? QStringLiteral("*") : QString());
        EXPECT_EQ(shown, QStringList({"Tab*", "Semicolon (;)", "Comma (,)", "Space", "Other:", "All sub-levels nodes*",
                                      "Limited to:           sub-levels "}));
        EXPECT_EQ(f->txtLs->text(), QStringLiteral("1"));
        EXPECT_EQ(f->txtOther->maxLength(), 1);
        EXPECT_FALSE(f->chkFirst->isChecked());
        EXPECT_TRUE(f->chkUseAttr->isChecked());
        EXPECT_FALSE(f->chkOnlySelected->isChecked());
        EXPECT_TRUE(f->txtSample->Locked());
        // Entering the level box chooses the limited depth; "Other:" hands
        // the focus to its box.
        f->show();
        f->txtLs->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(f->optLimitLs->isChecked());
        f->optChoose[4]->click();
        QApplication::processEvents();
        EXPECT_TRUE(f->txtOther->hasFocus());
        f->CancelButton->click();
        return f->result();
    });
    holder.main().MenuItem(QStringLiteral("mnuTExpToText"))->trigger();
    EXPECT_TRUE(looked);
}

TEST_F(ExportText, LevelsModesDelimitersAndNames)
{
    struct Case {
        const char* what;
        const char* xml;
        Options options;
        const char* text;
    };
    const Case cases[] = {
        {"the default options: each level's blocks, an empty line after each child grid", kShop, {},
         "shop\n\nitem\n1\ta\tApple\n\tb\tPear\n\nnote\nn1\n\npart\nx\t\ny\tY\n\n"},
        {"names first in attribute mode", kShop, {.names = true},
         "shop\nNode Text\n\nitem\nid\tkind\tNode Text\n1\ta\tApple\n\tb\tPear\n\nnote\nNode Text\nn1\n\n"
         "part\nn\tNode Text\nx\t\ny\tY\n\n"},
        {"one level: the start's grid alone", kShop, {.levels = "1"}, "shop\n\n"},
        {"two levels", kShop, {.delimiter = 1, .levels = "2"}, "shop\n\nitem\n1;a;Apple\n;b;Pear\n\nnote\nn1\n\n"},
        {"no levels", kShop, {.levels = "0"}, ""},
        {"a level text without a number", kShop, {.levels = "many"}, ""},
        {"a negative level count as one", kShop, {.levels = "-3"}, "shop\n\n"},
        {"Other: with nothing typed", kShop, {.delimiter = 4, .levels = "2"},
         "shop\n\nitem\n1aApple\nbPear\n\nnote\nn1\n\n"},
        {"Other: a bar", kShop, {.delimiter = 4, .other = "|", .levels = "2"},
         "shop\n\nitem\n1|a|Apple\n|b|Pear\n\nnote\nn1\n\n"},
        {"Space", kShop, {.delimiter = 3, .levels = "2"}, "shop\n\nitem\n1 a Apple\n b Pear\n\nnote\nn1\n\n"},
        {"element mode on a record list, names: the last record's names, a line of values a record",
         "<list><rec><a>1</a><b>2</b></rec><rec><a>3</a><c>4</c></rec></list>",
         {.delimiter = 2, .names = true, .attributes = false}, "\nrec\n\na,c\n1,2\n3,4"},
        {"element mode without names", "<list><rec><a>1</a><b>2</b></rec><rec><a>3</a><c>4</c></rec></list>",
         {.delimiter = 2, .attributes = false}, "\n1,2\n3,4"},
        {"a start whose first child is a comment has no child levels", "<r><!--c--><x/></r>", {}, "r\n\n"},
        {"the selected node starts", kShop, {.names = true, .levels = "1", .selectedOnly = true},
         "item\nid\tkind\tNode Text\n1\ta\tApple\n\tb\tPear\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmXMLEdit* w = Open(c.xml);
        if (c.options.selectedOnly)
            w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("item")));
        EXPECT_EQ(Export(c.options), Lines(c.text));
        CloseQuietly(*w);
    }
}

TEST_F(ExportText, AnEmptyDocumentAndWhatComesBeforeTheDocumentElement)
{
    frmXMLEdit* w = Open("");
    EXPECT_EQ(Export({}), QString());
    CloseQuietly(*w);
    // What comes before the document element leaves the whole document's
    // export as it is without it, in both modes.
    const QString attributes = Lines("shop\n\nitem\n1\ta\tApple\n\tb\tPear\n\nnote\nn1\n\npart\nx\t\ny\tY\n\n");
    w = Open(kShop);
    const QString elements = Export({.delimiter = 2, .names = true, .attributes = false});
    EXPECT_FALSE(elements.isEmpty());
    CloseQuietly(*w);
    for (const char* before : {"<?xml version=\"1.0\"?>", "<!--c-->", "<?pi x?>", "<?xml version=\"1.0\"?><!DOCTYPE shop>"}) {
        SCOPED_TRACE(before);
        w = Open((std::string(before) + kShop).c_str());
        EXPECT_EQ(Export({}), attributes);
        EXPECT_EQ(w->tvXML.SelectedItem().Text(), QStringLiteral("shop"));
        EXPECT_EQ(Export({.delimiter = 2, .names = true, .attributes = false}), elements);
        CloseQuietly(*w);
    }

    // "Export selected node only" on the declaration: the table shows the
    // document element for it, whose grid is the start's; the declaration
    // has no levels below.
    w = Open("<?xml version=\"1.0\"?><a x=\"1\"><b/></a>");
    w->tvXML.SetSelectedItem(w->tvXML.Root().Child());
    EXPECT_EQ(Export({.selectedOnly = true}), Lines("a\n1\t\n"));
    EXPECT_EQ(GetKeyType(w->tvXML.SelectedItem()), NODE_ELEMENT);
}

TEST_F(ExportText, ValuesAsTheDocumentHoldsThemQuotedWhereTheyMustBe)
{
    // The grid shows "a&amp;b" and, from its second row on, 007 as 7; the
    // file gets the values themselves. A value holding the delimiter, a
    // quote or a line break is quoted, its quotes doubled.
    frmXMLEdit* w = Open("<t><v a=\"a&amp;b\" n=\"007\">x &lt; y</v>"
                         "<v a=\"p;q\" n=\"007\">say \"hi\"</v>"
                         "<v a=\"&#x41;&#10;\" n=\"1.50\">l1\nl2&#13;</v></t>");
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("v")));
    EXPECT_EQ(w->tableView->GridCount(), 1);
    EXPECT_EQ(Export({.delimiter = 1, .levels = "1", .selectedOnly = true}),
              QStringLiteral("v\r\na&b;007;x < y\r\n\"p;q\";007;\"say \"\"hi\"\"\"\r\n\"A\n\";1.50;\"l1\nl2\r\"\r\n"));
    FlexGrid& grid = w->tableView->hfgrdTableView(0);
    EXPECT_EQ(grid.DisplayText(2, 3), QStringLiteral("7"));

    QString scratch;
    EXPECT_EQ(PlainCellText(u"&amp;lt; &#38;&#x26; &custom; & &#0; &#xD800; &#1114112;", scratch),
              QStringLiteral("&lt; && &custom; & &#0; &#xD800; &#1114112;"));
}

TEST_F(ExportText, OkWritesTheTextAndOneLineEndUnderTheNameChosen)
{
    Open(kShop);
    const QString expected = Lines("shop\n\n");
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case& c : {Case{"out", "out.txt"}, Case{"out.csv", "out.csv"}}) {
        SCOPED_TRACE(c.typed);
        frmExportTxt form(&holder.main());
        Set(form, {.levels = "1"});
        Responder().File(Path(QString::fromLatin1(c.typed)));
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Responder().prompts.last().title, QStringLiteral("Save As"));
        EXPECT_EQ(Responder().prompts.last().filter, QStringLiteral("Text file (*.txt)|*.txt|All Files (*.*)|*.*"));
        EXPECT_EQ(ReadFile(Path(QString::fromLatin1(c.written))), (expected + QStringLiteral("\r\n")).toUtf8());
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out"))));

    // Cancel writes nothing and keeps the dialog open; an existing file is
    // replaced only when the user says so, also the one ".txt" was added for.
    frmExportTxt form(&holder.main());
    form.show();
    Responder().Cancel();
    form.OKButton->click();
    EXPECT_TRUE(form.isVisible());
    WriteFile(Path(QStringLiteral("out.txt")), "keep");
    Responder().File(Path(QStringLiteral("out"))).Button(vbNo);
    form.OKButton->click();
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{Path(QStringLiteral("out.txt")) + QStringLiteral(" already exists. Do you want to replace it?")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadFile(Path(QStringLiteral("out.txt"))), QByteArray("keep"));
    Responder().File(Path(QStringLiteral("out"))).Button(vbYes);
    form.OKButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(ReadFile(Path(QStringLiteral("out.txt"))).startsWith("shop\r\n"));
}

TEST_F(ExportText, WithoutAnXmlWindowNothingIsExportedAndTheUserIsTold)
{
    const QString told = QStringLiteral(
        "There is no XML document to export: the text comes from the table view of the XML document window in front. "
        "Open one, or bring it to the front, and export again.");
    // No window at all, then a schema window in front.
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema);
        DocWindow* w = schema ? OpenTestWindow(true, QStringLiteral("s.xsd"),
                                               QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"))
                              : nullptr;
        frmExportTxt form(&holder.main());
        form.show();
        form.cmdPreview->click();
        form.OKButton->click();
        EXPECT_EQ(Responder().MessageTexts(), QStringList({told, told}));
        EXPECT_TRUE(form.txtSample->Text().isEmpty());
        EXPECT_TRUE(form.isVisible());
        Responder().prompts.clear();
        if (w)
            CloseQuietly(*w);
    }
    EXPECT_TRUE(QDir(TestDir()).entryList({QStringLiteral("*.txt")}).isEmpty());
}

TEST_F(ExportText, ThePreviewShowsTheTableAndLeavesTheStartSelected)
{
    frmXMLEdit* w = Open(kShop);
    const TreeNode pear = Node(*w, QStringLiteral("Pear"));
    w->tvXML.SetSelectedItem(pear);
    w->SelectTab(QStringLiteral("listview"));
    frmExportTxt form(&holder.main());
    Set(form, {.levels = "2", .selectedOnly = true});
    form.cmdPreview->click();
    // A text stands for its element: the second item's grid, the level
    // below it holding no element.
    EXPECT_EQ(form.txtSample->Text(), Lines("item\n1\ta\tApple\n\tb\tPear\n"));
    EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("tableview"));
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("item"), 2));
    EXPECT_EQ(w->tableView->hfgrdTableView(0).Row(), 2);
}

TEST_F(ExportText, ValuesComeBackUnchangedThroughTheTextImport)
{
    // Records whose values hold "&", the delimiter, quotes, line breaks
    // (one of them a carriage return) and markup characters.
    const char* xml =
        "<list><rec a=\"x &amp; y\" b=\"1,2\">say \"hi\", twice</rec>"
        "<rec a=\"&quot;q&quot;\" b=\"l1&#10;l2\">one\ntwo&#13;three</rec>"
        "<rec a=\"&lt;tag&gt;\" b=\"\">,</rec></list>";
    frmXMLEdit* w = Open(xml);
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("rec")));
    {
        frmExportTxt form(&holder.main());
        Set(form, {.delimiter = 2, .names = true, .levels = "1", .selectedOnly = true});
        Responder().File(Path(QStringLiteral("records.csv")));
        form.OKButton->click();
    }

    frmImportTxt import(&holder.main());
    import.Form_Load();
    Responder().File(Path(QStringLiteral("records.csv")));
    import.cmdOpenFile->click();
    import.optChoose[2]->click();
    import.chkUseAttr->setChecked(true);
    import.OKButton->click();
    DocForm* imported = ActiveForm();
    ASSERT_NE(imported, static_cast<DocForm*>(w));

    // The values as a parser reads them, in the source and in the import's
    // document (its records: the grid's name, the names line, then a row an element).
    const auto values = [](const QString& text, bool source) {
        XmlDocument doc;
        EXPECT_TRUE(doc.LoadXml(text)) << text.toStdString();
        QList<QStringList> rows;
        for (XmlNode row = doc.DocumentElement().FirstChild(); !row.IsNull(); row = row.NextSibling()) {
            QStringList fields;
            for (const XmlNode& a : row.Attributes())
                fields << a.NodeValue();
            if (source)
                fields << row.Text();
            rows << fields;
        }
        return rows;
    };
    QList<QStringList> back = values(imported->rtxtXML->Text(), false);
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[0], QStringList({"rec", "", ""}));
    EXPECT_EQ(back[1], QStringList({"a", "b", "Node Text"}));
    EXPECT_EQ(back.mid(2), values(QString::fromUtf8(xml), true));
}
