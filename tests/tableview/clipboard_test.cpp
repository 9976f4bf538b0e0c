// The table's clipboard: Select All, the copy of cells and rows as XML and as
// an HTML table, the paste into an open editor, as new elements and into
// cells by column name, and the positional internal string.

#include "tableview/tablehelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "docwindow/treeclipboard.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "tableview/tableview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// A window on the document with the first "a" selected, the text as the
// tree writes it.
DocWindow* OpenOnA(const QString& xml, bool schema = false, const QString& element = QStringLiteral("a"))
{
    DocWindow* w = OpenTableWindow(schema, xml);
    Select(*w, Node(*w, element));
    w->TreeChangeTextView();
    w->miTableViewIndex = 0;
    return w;
}

std::string Copied(DocWindow& w, int row, int col, int rowSel, int colSel)
{
    SelectCells(w.tableView->hfgrdTableView(0), row, col, rowSel, colSel);
    Clipboard()->setText(QStringLiteral("before"));
    w.CopyAtTableView();
    return Clipboard()->text().toStdString();
}

// Pastes `text` over the selection; the undo steps it took.
int Paste(DocWindow& w, const QString& text, int row, int col, int rowSel, int colSel)
{
    SelectCells(w.tableView->hfgrdTableView(0), row, col, rowSel, colSel);
    Clipboard()->setText(text);
    const int32_t steps = w.iUndoPointer;
    w.PasteAtTableView();
    return w.iUndoPointer - steps;
}

}  // namespace

TEST(TableCopy, CellsAndRowsAsXml)
{
    MainWindowHolder holder;
    // Columns: key, label, x 2, y 3, Node Text 4; rows: header, two
    // elements (the second shows its 007 as 7), the calculation row 3.
    DocWindow* w = OpenOnA(
        QStringLiteral("<r><a x=\"1\" y=\"a&amp;b\">one<k/></a><a x=\"007\"/><b/></r>"));
    ASSERT_EQ(w->tableView->hfgrdTableView(0).DisplayText(2, 2), QStringLiteral("7"));
    const struct {
        const char* name;
        int row, col, rowSel, colSel;
        const char* text;
    } cases[] = {
        {"one attribute cell", 1, 2, 1, 2, R"(<a x="1" />)"},
        {"cells with the text column, values as stored", 1, 2, 2, 4,
         R"(<a x="1" y="a&amp;b" >one</a><a x="007" y="" />)"},
        {"cells short of the text column", 1, 3, 1, 3, R"(<a y="a&amp;b" />)"},
        {"the text column alone", 1, 4, 2, 4, R"(<a >one</a><a />)"},
        {"the label column alone", 1, 1, 2, 1, ""},
        {"from the label column to an attribute", 1, 1, 1, 2, R"(<a x="1" />)"},
        {"a whole column takes the calculation row", 1, 2, 3, 2, R"(<a x="1" /><a x="007" /><a x="" />)"},
        {"a selection made upwards", 2, 2, 1, 3, ""},
        {"whole rows, the calculation row adding nothing", 1, 0, 3, 4,
         "\t<a x=\"1\" y=\"a&amp;b\">one<k></k></a>\r\n\t<a x=\"007\"></a>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        giClipKind = 1;
        EXPECT_EQ(Copied(*w, c.row, c.col, c.rowSel, c.colSel), c.text);
        EXPECT_EQ(giClipKind, 3);
        // The selection is as it was.
        EXPECT_EQ(Selection(w->tableView->hfgrdTableView(0)),
                  QStringLiteral("%1,%2-%3,%4").arg(c.row).arg(c.col).arg(c.rowSel).arg(c.colSel).toStdString());
    }
    // Select All is whole rows.
    w->SelectAllAtTableView();
    EXPECT_EQ(Selection(w->tableView->hfgrdTableView(0)), "1,0-3,4");
    w->CopyAtTableView();
    EXPECT_EQ(Clipboard()->text().toStdString(), cases[8].text);
    // An open editor gives its whole text and leaves the kind as it was.
    for (bool header : {false, true}) {
        SCOPED_TRACE(header);
        FlexGrid& g = w->tableView->hfgrdTableView(0);
        g.SetRow(1);
        g.SetCol(3);
        header ? w->GridEditHeader(0, 32) : w->GridEdit(0, 32);
        QLineEdit* e = header ? w->tableView->txtTViewHeader : w->tableView->txtTView;
        e->setSelection(0, 1);
        giClipKind = 2;
        w->CopyAtTableView();
        EXPECT_EQ(Clipboard()->text(), header ? QStringLiteral("y") : QStringLiteral("a&amp;b"));
        EXPECT_EQ(giClipKind, 2);
        // Cut empties the editor, and the tree waits for its commit.
        const std::string before = Flat(*w);
        w->CutAtTableView();
        EXPECT_EQ(e->text(), QString());
        EXPECT_EQ(Flat(*w), before);
        // Its own text back, the commit writes nothing.
        e->setText(header ? QStringLiteral("y") : QStringLiteral("a&amp;b"));
        header ? w->tableView->txtTViewHeader_LostFocus() : w->tableView->txtTView_LostFocus();
        EXPECT_EQ(Flat(*w), before);
    }
    CloseQuietly(*w);
}

TEST(TableCopy, TheHtmlTable)
{
    MainWindowHolder holder;
    DocWindow* w = OpenOnA(QStringLiteral("<r><a x=\"1\" y=\"  \">t</a><a x=\"\" y=\"b&lt;c\"/></r>"));
    const QString open = QStringLiteral("<table cellSpacing=\"0\" cellPadding=\"0\" border=\"1\">");
    const struct {
        const char* name;
        int row, col, rowSel, colSel;
        const char* html;
    } cases[] = {
        {"two rows, two attribute columns, blank cells", 1, 2, 2, 3,
         "<thead><tr><td>x</td><td>y</td></thead><tr><td>1</td><td>&nbsp;</td></tr>"
         "<tr><td>&nbsp;</td><td>b&lt;c</td></tr>"},
        {"whole rows: the calculation row too", 1, 1, 3, 4,
         "<thead><tr><td>x</td><td>y</td><td>Node Text</td></thead>"
         "<tr><td>1</td><td>&nbsp;</td><td>t</td></tr><tr><td>&nbsp;</td><td>b&lt;c</td><td>&nbsp;</td></tr>"
         "<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>"},
        {"the label column alone", 1, 1, 2, 1, "<thead><tr></thead><tr></tr><tr></tr>"},
        {"a selection made upwards", 2, 2, 1, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectCells(w->tableView->hfgrdTableView(0), c.row, c.col, c.rowSel, c.colSel);
        EXPECT_EQ(w->CopyTableAsHTML(), open + QString::fromUtf8(c.html) + QStringLiteral("</table>"));
    }
    CloseQuietly(*w);
}

TEST(TablePaste, ValuesComeBackAsTheyWereCopied)
{
    MainWindowHolder holder;
    giTreeNodeTextShowLength = 4;
    // The first row's values hold what the internal string could not carry.
    const QString xml = QStringLiteral("<r><a x=\"a&amp;b\" y=\"it's\" z=\"1&lt;2\">t&amp;'&lt;x</a>"
                                       "<a x=\"0\" y=\"0\" z=\"0\">old</a><a z=\"9\"/></r>");
    DocWindow* w = OpenOnA(xml);
    const std::string copied = Copied(*w, 1, 2, 1, 5);
    EXPECT_EQ(copied, R"(<a x="a&amp;b" y="it&apos;s" z="1&lt;2" >t&amp;&apos;&lt;x</a>)");
    EXPECT_EQ(Paste(*w, QString::fromStdString(copied), 2, 2, 3, 5), 1);
    // One record: the third row is left alone.
    EXPECT_EQ(Flat(*w), R"(<r><a x="a&amp;b" y="it&apos;s" z="1&lt;2">t&amp;&apos;&lt;x</a>)"
                        R"(<a x="a&amp;b" y="it&apos;s" z="1&lt;2">t&amp;&apos;&lt;x</a><a z="9"></a></r>)");
    XmlDocument doc;
    EXPECT_TRUE(LoadXMLDocFromString(w->rtxtXML->Text(), doc, true));
    EXPECT_EQ(Grid(w->tableView->hfgrdTableView(0)),
              "<a>|x|y|z|Node Text / [1]-|a&amp;b|it&apos;s|1&lt;2|t&amp;&apos;&lt;x / "
              "[2]-|a&amp;b|it&apos;s|1&lt;2|t&amp;&apos;&lt;x / [3]-|||9| / (Calc)||||");
    // The changed text shows its cut caption.
    EXPECT_EQ(Node(*w, QStringLiteral("a"), 2).Child().Text(), QStringLiteral("t&am..."));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    CloseQuietly(*w);
}

TEST(TablePaste, CellsTakeTheirOwnColumnsValuesRowByRow)
{
    MainWindowHolder holder;
    // The second row's element lacks y.
    const QString xml = QStringLiteral("<r><a x=\"1\" y=\"2\">t1</a><a x=\"3\"/><a x=\"5\" y=\"6\">t3</a></r>");
    const struct {
        const char* name;
        const char* clip;
        int row, col, rowSel, colSel;
        const char* doc;  // "" when nothing changes
    } cases[] = {
        {"other attribute sets fill their own columns; no column is added", R"(<a y="Y1"/><a q="Q" x="X2">n2</a>)", 1,
         2, 2, 3, R"(<r><a x="1" y="Y1">t1</a><a x="X2"></a><a x="5" y="6">t3</a></r>)"},
        {"fewer records than rows", R"(<a x="A"/>)", 1, 2, 3, 2,
         R"(<r><a x="A" y="2">t1</a><a x="3"></a><a x="5" y="6">t3</a></r>)"},
        {"more records than rows", R"(<a x="A"/><a x="B"/><a x="C"/>)", 2, 2, 3, 2,
         R"(<r><a x="1" y="2">t1</a><a x="A"></a><a x="B" y="6">t3</a></r>)"},
        {"a node that is no element takes its row and changes nothing", R"(<!--c-->text<a x="C"/>)", 1, 2, 3, 2,
         R"(<r><a x="1" y="2">t1</a><a x="3"></a><a x="C" y="6">t3</a></r>)"},
        {"Node Text changed, added and deleted", R"(<a>new1</a><a>new2</a><a/>)", 1, 4, 3, 4,
         R"(<r><a x="1" y="2">new1</a><a x="3">new2</a><a x="5" y="6"></a></r>)"},
        {"an element that lacks a column's attribute gains it", R"(<a z="1" y="7"/>)", 2, 2, 2, 3,
         R"(<r><a x="1" y="2">t1</a><a x="3" y="7"></a><a x="5" y="6">t3</a></r>)"},
        {"a selection from the header row starts below it; the names stay", R"(<a x="A" y="B"/><a x="C"/>)", 0, 2, 2,
         3, R"(<r><a x="A" y="B">t1</a><a x="C"></a><a x="5" y="6">t3</a></r>)"},
        {"plain text pastes nothing", "just text", 1, 2, 3, 4, ""},
        {"a selection made upwards pastes nothing", R"(<a x="A"/>)", 2, 2, 1, 3, ""},
        {"the same values write nothing", R"(<a x="1" y="2">t1</a>)", 1, 2, 1, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenOnA(xml);
        const std::string before = Flat(*w);
        const bool changed = *c.doc != 0;
        EXPECT_EQ(Paste(*w, QString::fromUtf8(c.clip), c.row, c.col, c.rowSel, c.colSel), changed ? 1 : 0);
        EXPECT_EQ(Flat(*w), changed ? c.doc : before);
        EXPECT_EQ(Selection(w->tableView->hfgrdTableView(0)),
                  QStringLiteral("%1,%2-%3,%4").arg(c.row).arg(c.col).arg(c.rowSel).arg(c.colSel).toStdString());
        EXPECT_EQ(Grid(w->tableView->hfgrdTableView(0)).substr(0, 17), "<a>|x|y|Node Text");
        EXPECT_TRUE(Responder().prompts.isEmpty());
        // The tree's selection stays on the first row's element.
        EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("a")));
        CloseQuietly(*w);
    }
    // The cells show what was written, without a rebuild.
    DocWindow* w = OpenOnA(xml);
    Paste(*w, QStringLiteral(R"(<a y="Y1"/><a x="X2">n2</a>)"), 1, 2, 2, 4);
    EXPECT_EQ(Grid(w->tableView->hfgrdTableView(0)),
              "<a>|x|y|Node Text / [1]-|1|Y1| / [2]-|X2||n2 / [3]-|5|6|t3 / (Calc)|||");
    CloseQuietly(*w);
}

TEST(TablePaste, RowsAsNewElementsEditorsAndTextThatDoesNotParse)
{
    MainWindowHolder holder;
    const QString xml = QStringLiteral("<r><a x=\"1\">t</a><a x=\"2\"/><b/></r>");
    {
        // Select All, Copy, Paste: the rows' elements again, after the last
        // child of their parent, as one step; the grids are built again.
        DocWindow* w = OpenOnA(xml);
        w->SelectAllAtTableView();
        w->CopyAtTableView();
        const int32_t steps = w->iUndoPointer;
        w->PasteAtTableView();
        EXPECT_EQ(Flat(*w), R"(<r><a x="1">t</a><a x="2"></a><b></b><a x="1">t</a><a x="2"></a></r>)");
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_EQ(w->tableView->hfgrdTableView(0).Rows(), 6);
        // With no cell selected the nodes go to the tree as well.
        EXPECT_EQ(Paste(*w, QStringLiteral("<c/>"), 0, 1, 0, 1), 1);
        EXPECT_EQ(Flat(*w), R"(<r><a x="1">t</a><a x="2"></a><b></b><a x="1">t</a><a x="2"></a><c></c></r>)");
        // The root selected: nothing is added.
        w->tvXML.SetSelectedItem(w->tvXML.Root());
        EXPECT_EQ(Paste(*w, QStringLiteral("<c/>"), 1, 0, 2, 3), 0);
        CloseQuietly(*w);
    }
    {
        // An open editor takes the whole text, selected; the tree waits.
        DocWindow* w = OpenOnA(xml);
        const std::string before = Flat(*w);
        for (bool header : {false, true}) {
            SCOPED_TRACE(header);
            FlexGrid& g = w->tableView->hfgrdTableView(0);
            g.SetRow(1);
            g.SetCol(2);
            header ? w->GridEditHeader(0, 32) : w->GridEdit(0, 32);
            QLineEdit* e = header ? w->tableView->txtTViewHeader : w->tableView->txtTView;
            Clipboard()->setText(QStringLiteral("pasted"));
            w->PasteAtTableView();
            EXPECT_EQ(e->text(), QStringLiteral("pasted"));
            EXPECT_EQ(e->selectedText(), QStringLiteral("pasted"));
            EXPECT_EQ(Flat(*w), before);
            e->setText(header ? QStringLiteral("x") : QStringLiteral("1"));
            header ? w->tableView->txtTViewHeader_LostFocus() : w->tableView->txtTView_LostFocus();
        }
        // An empty clipboard: nothing at all.
        Clipboard()->clear();
        const int32_t steps = w->iUndoPointer;
        w->PasteAtTableView();
        EXPECT_EQ(w->iUndoPointer, steps);
        // Text that does not parse in the wrapper: the parser's box, nothing written.
        for (const char* clip : {R"(<a x="1">)", R"(<?xml version="1.0"?><a x="1"/>)"}) {
            SCOPED_TRACE(clip);
            Responder().prompts.clear();
            EXPECT_EQ(Paste(*w, QString::fromUtf8(clip), 1, 2, 2, 2), 0);
            EXPECT_EQ(Flat(*w), before);
            ASSERT_EQ(Responder().prompts.size(), 1);
            EXPECT_EQ(Responder().prompts[0].title, QStringLiteral("This is not valid XML"));
        }
        Responder().prompts.clear();
        CloseQuietly(*w);
    }
}

// Ctrl+V with the document element's row selected pastes beside it, at the
// document's top level, which holds one element and no character data: a
// text, a CDATA section or a second element is refused (the status bar
// says why, the text and the undo steps stay); a comment goes.
TEST(TablePaste, NothingButMarkupGoesBesideTheDocumentElement)
{
    struct Case {
        const char* clip;
        const char* text;  // the text afterwards, on one line; nullptr: as it was
    };
    const Case cases[] = {
        {"<![CDATA[x]]>", nullptr},
        {"t", nullptr},
        {"<p/>", nullptr},
        {"<!--k--><p/>", nullptr},
        {"<!--k-->", R"(<?xml version="1.0"?><r><a></a></r><!--k-->)"},
    };
    MainWindowHolder holder;
    const QString doc = QStringLiteral("<?xml version=\"1.0\"?><r><a/></r>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        DocWindow* w = OpenTableWindow(false, doc);
        ClickTreeNode(w, Node(*w, QStringLiteral("r")));
        ClickGridCell(w, 0, 1, 1);
        FlexGridView* grid = w->tableView->GridView(0);
        grid->setFocus();
        Clipboard()->setText(QString::fromUtf8(c.clip));
        StatusBar1().SetPanelText(1, QString());
        const int steps = w->iUndoPointer;
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        RunPending();
        if (c.text) {
            EXPECT_EQ(Flat(*w), c.text);
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        } else {
            EXPECT_EQ(w->rtxtXML->Text(), doc);
            EXPECT_EQ(w->iUndoPointer, steps);
            EXPECT_EQ(StatusBar1().PanelText(1),
                      QStringLiteral("Nothing was pasted: the document's top level holds one element and no text."));
        }
        CloseQuietly(*w);
    }
}

TEST(TablePaste, ASchemaWindowsPrefixedCellsComeBack)
{
    MainWindowHolder holder;
    const QString xsd = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" type=\"xs:string\"/>"
        "<xs:element name=\"b\" type=\"xs:int\"/></xs:schema>");
    DocWindow* w = OpenOnA(xsd, true, QStringLiteral("xs:element"));
    const std::string copied = Copied(*w, 1, 2, 1, 3);
    EXPECT_EQ(copied, R"(<xs:element name="a" type="xs:string" />)");
    EXPECT_EQ(Paste(*w, QString::fromStdString(copied), 2, 2, 2, 3), 1);
    EXPECT_EQ(Node(*w, QStringLiteral("xs:element"), 2).Tag(), QStringLiteral(R"(name="a" type="xs:string")"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    CloseQuietly(*w);
}

TEST(TablePaste, TheInternalNodeString)
{
    MainWindowHolder holder;
    DocWindow* w = OpenOnA(QStringLiteral("<r><a/></r>"));
    const struct {
        const char* fragment;
        const char* text;
        const char* names;  // joined by "|"
    } cases[] = {
        {R"(<a a="1" b="2">t</a>)", "1'2't", "a|b|Node Text"},
        {R"(<a a="x&amp;y">t<i>deep</i>u</a><b>v</b>)", "x&y'tu<v", "a|Node Text"},
        {R"(<a a="1"/><b b="2" c="3"/>)", "1'<2'3'", "b|c|Node Text"},
        {R"(<a a="1" b="2"/><b/>)", "1'2'<", "a|b|Node Text"},
        {"text<!--c--><b/>", "<<", "Node Text"},
        {"<!--c-->", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(QStringLiteral("<temp>") + QString::fromUtf8(c.fragment) + QStringLiteral("</temp>")));
        QStringList names{QString()};
        EXPECT_EQ(w->tableView->ConvertXMLNodesToInternalString(doc.DocumentElement().ChildNodes(), names).toStdString(),
                  c.text);
        EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), c.names);
    }
    const QStringList names{QStringLiteral("x"), QStringLiteral("Node Text"), QStringLiteral("x")};
    EXPECT_EQ(TableView::GetPropIndex(names, QStringLiteral("x")), 0);
    EXPECT_EQ(TableView::GetPropIndex(names, QStringLiteral("Node Text")), 1);
    EXPECT_EQ(TableView::GetPropIndex(names, QStringLiteral("X")), -1);
    CloseQuietly(*w);
}

// Select All from the Edit menu after the grids were built again with fewer
// of them than the grid clicked last, and on a table left empty by a
// document that did not open, selects what there is and says nothing (the
// internal error boxes of debug mode included).
TEST(TableSelectAll, AfterTheGridsChangedAndOnAnEmptyTable)
{
    MainWindowHolder holder;
    gbDebug = true;
    frmMDIMain& main = holder.main();
    {
        // "a" and "b" make two grids; a click in the second, then the tree's
        // "r" shows its level: one grid.
        DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\"/><b y=\"2\"/></r>"));
        ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("a"))));
        ASSERT_EQ(w->tableView->GridCount(), 2);
        FlexGridView* second = w->tableView->GridView(1);
        ClickItem(second, second->Grid().index(1, 2));
        ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("r"))));
        ASSERT_EQ(w->tableView->GridCount(), 1);
        // The table has the command again as its tab is chosen.
        ClickTab(w, QStringLiteral("listview"));
        ClickTab(w, QStringLiteral("tableview"));
        Responder().prompts.clear();
        main.MenuItem(QStringLiteral("mnuSelectAll"))->trigger();
        RunPending();
        EXPECT_EQ(Responder().MessageTexts().join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(Selection(w->tableView->hfgrdTableView(0)), "1,0-2,2");  // r, the calculation row; key to text
        CloseQuietly(*w);
    }
    {
        const QString path = TestDir() + QStringLiteral("/broken.xml");
        WriteFile(path, "<r><a></r>");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_NE(w, nullptr);
        ClickTab(w, QStringLiteral("tableview"));
        ASSERT_EQ(w->SelectedTabKey(), QStringLiteral("tableview"));
        Responder().prompts.clear();
        main.MenuItem(QStringLiteral("mnuSelectAll"))->trigger();
        RunPending();
        EXPECT_EQ(Responder().MessageTexts().join(QLatin1Char('\n')).toStdString(), "");
        CloseQuietly(*w);
    }
}
