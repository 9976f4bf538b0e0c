// Editing the grids in place: the writers into the tree, where the editors
// open, what a commit writes or refuses, and the editors' keys.

#include "tableview/tablehelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "tableview/tableview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The text pane's text on one line: what the tree wrote, breaks and indents dropped.
// Opens the cell editor on a cell as the grid's double click does.
QLineEdit* EditCell(DocWindow& w, int row, int col, int grid = 0)
{
    FlexGrid& g = w.tableView->hfgrdTableView(grid);
    g.SetRow(row);
    g.SetCol(col);
    w.GridEdit(int16_t(grid), 32);
    return w.tableView->txtTView;
}

QLineEdit* EditHeader(DocWindow& w, int col, int grid = 0)
{
    FlexGrid& g = w.tableView->hfgrdTableView(grid);
    g.SetRow(1);
    g.SetCol(col);
    w.GridEditHeader(int16_t(grid), 32);
    return w.tableView->txtTViewHeader;
}

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(widget, &press);
}

// Where the edit stands: "cell r,c", "header c", "calc r,c" (the statistics
// combo) or "none".
std::string Open(DocWindow& w)
{
    TableView& t = *w.tableView;
    if (!t.txtTView->isHidden())
        return QStringLiteral("cell %1,%2").arg(t.miEditRow).arg(t.miEditCol).toStdString();
    if (!t.txtTViewHeader->isHidden())
        return QStringLiteral("header %1").arg(t.miEditCol).toStdString();
    if (t.cmbSum && !t.cmbSum->isHidden()) {
        const FlexGrid& g = t.hfgrdTableView(t.miEditGridIndex);
        return QStringLiteral("calc %1,%2").arg(g.Row()).arg(g.Col()).toStdString();
    }
    return "none";
}

// The editor's rectangle and its cell's, both in the editor's parent.
QRect CellRect(TableView& t, QWidget* in, int row, int col)
{
    FlexGridView* view = t.GridView(0);
    const QRect r = view->visualRect(view->Grid().index(row, col));
    return QRect(view->viewport()->mapTo(in, r.topLeft()), r.size());
}

// Commits what is still open, then closes the window without its question.
void Close(DocWindow& w)
{
    w.tableView->txtTView_LostFocus();
    w.tableView->txtTViewHeader_LostFocus();
    CloseQuietly(w);
}

// The editor lies over the cell: from its corner, as wide and high as the
// cell with its grid line.
void ExpectOver(const QWidget* editor, const QRect& cell)
{
    EXPECT_EQ(editor->pos(), cell.topLeft());
    EXPECT_LE(std::abs(editor->width() - cell.width()), 1);
    EXPECT_LE(std::abs(editor->height() - cell.height()), 1);
}

}  // namespace

TEST(TableWriters, PairsAreFoundByTheirWholeNames)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a/></r>"));
    TableView& t = *w->tableView;
    TreeNode a = Node(*w, QStringLiteral("a"));
    enum Op { Set, Rename, Remove };
    const struct {
        const char* name;
        const char* tag;
        Op op;
        const char* attribute;
        const char* value;
        const char* after;
    } cases[] = {
        {"a value replaced between its quotes", R"(x="1" y="3")", Set, "x", "2", R"(x="2" y="3")"},
        {"appended to an empty element", "", Set, "x", "v", R"( x="v")"},
        {"appended after the others", R"(y="3")", Set, "x", "v", R"(y="3" x="v")"},
        {"id after xid", R"(xid="9" id="1")", Set, "id", "2", R"(xid="9" id="2")"},
        {"a value in single quotes", R"(x='1' y="3")", Set, "x", "it's", R"(x="it's" y="3")"},
        {"renamed where name and value match", R"(xid="1" id="1")", Rename, "id", "1", R"(xid="1" nid="1")"},
        {"not renamed for another value", R"(id="2")", Rename, "id", "1", R"(id="2")"},
        {"removed, its blanks kept", R"(x="1" id="1" y="3")", Remove, "id", "1", R"(x="1"  y="3")"},
        {"the end of a longer name is not removed", R"(xid="1")", Remove, "id", "1", R"(xid="1")"},
        {"not removed for another value", R"(id="1")", Remove, "id", "2", R"(id="1")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetTag(QString::fromUtf8(c.tag));
        w->TreeChangeTextView();
        const QString name = QString::fromUtf8(c.attribute);
        const QString value = QString::fromUtf8(c.value);
        switch (c.op) {
        case Set: t.SetTreeValueByKeyPropertyNameAndValue(a.Key(), name, value); break;
        case Rename: t.SetPropNameByKeyAtTree(a.Key(), name, QStringLiteral("nid"), value); break;
        case Remove: t.DeletePropNameValueByKeyAtTree(a.Key(), name, value); break;
        }
        EXPECT_EQ(a.Tag().toStdString(), c.after);
        // The text follows the tree.
        EXPECT_EQ(Flat(*w), "<r><a " + std::string(c.after) + "></a></r>");
    }
    // A key that names no node changes nothing and says nothing.
    const std::string before = Flat(*w);
    t.SetTreeValueByKeyPropertyNameAndValue(QStringLiteral("<1>999999"), QStringLiteral("x"), QStringLiteral("1"));
    t.SetPropNameByKeyAtTree(QStringLiteral("<1>999999"), QStringLiteral("x"), QStringLiteral("z"), QStringLiteral("1"));
    t.DeletePropNameValueByKeyAtTree(QStringLiteral("<1>999999"), QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(Flat(*w), before);
    EXPECT_TRUE(Responder().prompts.isEmpty());
    CloseQuietly(*w);
}

TEST(TableEditors, WhereEachEditorOpens)
{
    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema);
        DocWindow* w = OpenTableWindow(schema, QStringLiteral("<r><a x=\"1\">t</a><a x=\"2\"/></r>"));
        Select(*w, Node(*w, QStringLiteral("a")));
        TableView& t = *w->tableView;
        FlexGrid& g = t.hfgrdTableView(0);  // columns: key, label, x, text
        const int last = g.Rows() - 1;      // the calculation row in XML windows
        const struct {
            const char* name;
            int row, col;
            bool opens;
            const char* text;
        } cells[] = {
            {"the key column", 1, 0, false, ""},
            {"the label column", 1, 1, false, ""},
            {"the header row", 0, 2, false, ""},
            {"an attribute", 1, 2, true, "1"},
            {"a text", 1, 3, true, "t"},
            {"the last row", last, 2, schema, "2"},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.name);
            QLineEdit* e = EditCell(*w, c.row, c.col);
            EXPECT_EQ(!e->isHidden(), c.opens);
            if (!c.opens)
                continue;
            EXPECT_EQ(e->text().toStdString(), c.text);
            EXPECT_EQ(e->cursorPosition(), 0);
            EXPECT_FALSE(e->hasSelectedText());
            EXPECT_TRUE(e->hasFocus());
            ExpectOver(e, CellRect(t, t.pctTV, c.row, c.col));
            t.txtTView_LostFocus();
            EXPECT_TRUE(e->isHidden());
        }
        // Headers: the attribute columns' only, the name selected for a rename.
        for (int col : {1, 3})
            EXPECT_TRUE(EditHeader(*w, col)->isHidden());
        QLineEdit* h = EditHeader(*w, 2);
        ASSERT_FALSE(h->isHidden());
        EXPECT_EQ(h->text(), QStringLiteral("x"));
        EXPECT_EQ(h->selectedText(), QStringLiteral("x"));
        ExpectOver(h, CellRect(t, t.pctTableView, 0, 2));
        // Opening another editor commits the one open.
        h->setText(QStringLiteral("z"));
        EditCell(*w, 1, 2);
        EXPECT_EQ(Open(*w), "cell 1,2");
        EXPECT_EQ(Node(*w, QStringLiteral("a")).Tag(), QStringLiteral("z=\"1\""));
        t.txtTView_LostFocus();
        CloseQuietly(*w);
    }
}

TEST(TableEditors, TheMainWindowsRenameAndEditValue)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\" y=\"2\"/><b/><b/></r>"));
    Select(*w, Node(*w, QStringLiteral("b")));
    FlexGrid& g = w->tableView->hfgrdTableView(0);
    w->miPopupContext = 3;
    w->miTableViewIndex = 0;
    g.SetRow(1);
    g.SetCol(3);
    main.mnuEditName_Click();
    EXPECT_EQ(Open(*w), "header 3");
    w->tableView->txtTViewHeader_LostFocus();
    // Edit Value from the label column: the first attribute.
    g.SetCol(1);
    w->miPopupContext = 3;
    main.mnuEditValue_Click();
    EXPECT_EQ(Open(*w), "cell 1,2");
    w->tableView->txtTView_LostFocus();
    CloseQuietly(*w);
}

TEST(TableEditors, ACommitWritesTheTreeOrRefuses)
{
    MainWindowHolder holder;
    giTreeNodeTextShowLength = 5;
    const QString xml = QStringLiteral("<r><a x=\"1\" y=\"3\">one</a><a y=\"4\"/><a x=\"5\">two<k/>three</a></r>");
    // Columns: key, label, x, y, text; rows: header, three elements, the calculation row.
    const struct {
        const char* name;
        int row, col;
        const char* typed;
        const char* doc;     // "" when nothing is written
        const char* refusal; // the title of the box that refuses it
        const char* cell = nullptr;  // what the cell shows when it is not what was typed
    } cases[] = {
        {"a value changed in place", 1, 2, "2",
         R"(<r><a x="2" y="3">one</a><a y="4"></a><a x="5">two<k></k>three</a></r>)", ""},
        {"the same text", 1, 2, "1", "", ""},
        {"a value emptied stays", 1, 2, "",
         R"(<r><a x="" y="3">one</a><a y="4"></a><a x="5">two<k></k>three</a></r>)", ""},
        {"an entity as typed", 1, 3, "a&amp;b",
         R"(<r><a x="1" y="a&amp;b">one</a><a y="4"></a><a x="5">two<k></k>three</a></r>)", ""},
        {"an attribute the element lacks", 2, 2, "7",
         R"(<r><a x="1" y="3">one</a><a y="4" x="7"></a><a x="5">two<k></k>three</a></r>)", ""},
        {"a raw quote", 1, 2, "a\"b", "", "This is not a validate attribute value"},
        {"a bare <", 1, 2, "a<b", "", "This is not a validate attribute value"},
        {"a text changed", 1, 4, "uno dos",
         R"(<r><a x="1" y="3">uno dos</a><a y="4"></a><a x="5">two<k></k>three</a></r>)", ""},
        {"a text added as the last child", 2, 4, "new",
         R"(<r><a x="1" y="3">one</a><a y="4">new</a><a x="5">two<k></k>three</a></r>)", ""},
        {"a text emptied: the first text goes, the cell shows the next", 3, 4, "",
         R"(<r><a x="1" y="3">one</a><a y="4"></a><a x="5"><k></k>three</a></r>)", "", "three"},
        {"a text with a bare &", 1, 4, "a & b", "", "This is not a validate node text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(false, xml);
        Select(*w, Node(*w, QStringLiteral("k")));
        Select(*w, Node(*w, QStringLiteral("a")));
        w->TreeChangeTextView();  // the pane as the tree writes it
        const TreeNode selected = w->tvXML.SelectedItem();
        const std::string before = Flat(*w);
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        QLineEdit* e = EditCell(*w, c.row, c.col);
        ASSERT_FALSE(e->isHidden());
        const QString old = e->text();
        e->setText(QString::fromUtf8(c.typed));
        FlexGrid& grid = w->tableView->hfgrdTableView(0);
        grid.SetRow(3);
        grid.SetCol(1);
        grid.SetColSel(2);
        w->tableView->txtTView_LostFocus();
        EXPECT_TRUE(e->isHidden());
        EXPECT_EQ(w->miPopupContext, 3);
        const bool written = *c.doc != 0;
        EXPECT_EQ(Flat(*w), written ? c.doc : before);
        EXPECT_EQ(w->iUndoPointer, steps + (written ? 1 : 0));
        FlexGrid& g = w->tableView->hfgrdTableView(0);
        EXPECT_EQ(g.TextMatrix(c.row, c.col), c.cell ? QString::fromUtf8(c.cell) : written ? QString::fromUtf8(c.typed) : old);
        // A changed cell is drawn left and centred, numbers too; the
        // selection the click that ended the edit made stays.
        if (written) {
            EXPECT_EQ(g.data(g.index(c.row, c.col), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                      Qt::AlignLeft | Qt::AlignVCenter);
        }
        EXPECT_EQ(Selection(g), "3,1-3,2");
        EXPECT_EQ(w->tvXML.SelectedItem(), selected);
        if (*c.refusal) {
            ASSERT_EQ(Responder().prompts.size(), 1);
            EXPECT_EQ(Responder().prompts[0].title.toStdString(), c.refusal);
        } else {
            EXPECT_TRUE(Responder().prompts.isEmpty());
        }
        CloseQuietly(*w);
    }
    // A text node takes the caption cut as the tree shows texts.
    DocWindow* w = OpenTableWindow(false, xml);
    Select(*w, Node(*w, QStringLiteral("a")));
    EditCell(*w, 2, 4)->setText(QStringLiteral("seventeen"));
    w->tableView->txtTView_LostFocus();
    EditCell(*w, 1, 4)->setText(QStringLiteral("eleven"));
    w->tableView->txtTView_LostFocus();
    EXPECT_EQ(Node(*w, QStringLiteral("a"), 2).Child().Text(), QStringLiteral("seven..."));
    EXPECT_EQ(Node(*w, QStringLiteral("a")).Child().Text(), QStringLiteral("eleve..."));
    CloseQuietly(*w);
}

// A value pasted with a tab and line breaks into the cell editor, as the user
// does it: the double click opens the editor, Ctrl+V pastes, a click on
// another cell commits. The value keeps them as character references.
TEST(TableEditors, APastedValueKeepsItsBreaksAsReferences)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\">t</a><a x=\"2\">u</a></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& t = *w->tableView;
    FlexGridView* view = t.GridView(0);
    const auto cellPoint = [&](int row, int col) { return view->visualRect(view->Grid().index(row, col)).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 2));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 2));
    RunPending();
    ASSERT_EQ(Open(*w), "cell 1,2");
    ASSERT_EQ(QApplication::focusWidget(), t.txtTView);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
    Stroke(Qt::Key_A, Qt::ControlModifier);
    Stroke(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(2, 3));
    RunPending();
    EXPECT_EQ(Open(*w), "none");
    EXPECT_EQ(Flat(*w), R"(<r><a x="a&#9;b&#13;&#10;c">t</a><a x="2">u</a></r>)");
    EXPECT_EQ(t.hfgrdTableView(0).TextMatrix(1, 2), QStringLiteral("a&#9;b&#13;&#10;c"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    CloseQuietly(*w);
}

TEST(TableEditors, AHeaderRenameReachesEveryRowAsOneStep)
{
    MainWindowHolder holder;
    // The second row shows its 007 as 7, the third lacks x.
    DocWindow* w = OpenTableWindow(
        false, QStringLiteral("<r><a x=\"1\" y=\"3\"/><a x=\"007\"/><a y=\"5\"/><a x=\"2\" y=\"4\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& t = *w->tableView;
    ASSERT_EQ(t.hfgrdTableView(0).DisplayText(2, 2), QStringLiteral("7"));
    w->TreeChangeTextView();
    const std::string before = Flat(*w);
    const int32_t steps = w->iUndoPointer;
    // Refused, each with its box: nothing written.
    const struct {
        const char* typed;
        const char* title;
        const char* text;  // "": not compared (the parser's words)
    } refused[] = {
        {"", "This is not a validate attribute name", ""},
        {"1x", "This is not a validate attribute name", ""},
        {"y", "Quillnode", "There already have a same name attribute!"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        Responder().prompts.clear();
        EditHeader(*w, 2)->setText(QString::fromUtf8(r.typed));
        t.txtTViewHeader_LostFocus();
        ASSERT_EQ(Responder().prompts.size(), 1);
        EXPECT_EQ(Responder().prompts[0].title.toStdString(), r.title);
        if (*r.text) {
            EXPECT_EQ(Responder().prompts[0].text.toStdString(), r.text);
        }
        EXPECT_EQ(t.hfgrdTableView(0).TextMatrix(0, 2), QStringLiteral("x"));
        EXPECT_EQ(Flat(*w), before);
    }
    // The same name writes nothing.
    EditHeader(*w, 2)->setText(QStringLiteral("x"));
    t.txtTViewHeader_LostFocus();
    EXPECT_EQ(w->iUndoPointer, steps);

    EditHeader(*w, 2)->setText(QStringLiteral("z"));
    t.txtTViewHeader_LostFocus();
    EXPECT_EQ(Flat(*w), R"(<r><a z="1" y="3"></a><a z="007"></a><a y="5"></a><a z="2" y="4"></a></r>)");
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    // The grids were built again.
    EXPECT_EQ(Grid(t.hfgrdTableView(0)), "<a>|z|y|Node Text / [1]-|1|3| / [2]-|7|| / [3]-||5| / [4]-|2|4| / (Calc)|||");
    w->rUndo();
    EXPECT_EQ(Flat(*w), before);
    CloseQuietly(*w);

    // A pair whose value is not the one its row shows stays, and the grids
    // show it again in a column of its own.
    w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\"/><a x=\"2\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    Node(*w, QStringLiteral("a"), 2).SetTag(QStringLiteral("x=\"9\""));
    EditHeader(*w, 2)->setText(QStringLiteral("z"));
    w->tableView->txtTViewHeader_LostFocus();
    EXPECT_EQ(Flat(*w), R"(<r><a z="1"></a><a x="9"></a></r>)");
    EXPECT_EQ(Grid(w->tableView->hfgrdTableView(0)), "<a>|z|x|Node Text / [1]-|1|| / [2]-||9| / (Calc)|||");
    CloseQuietly(*w);
}

TEST(TableEditors, TheCellEditorsKeys)
{
    MainWindowHolder holder;
    const QString xml = QStringLiteral("<r><a x=\"1\" y=\"2\">t1</a><a x=\"3\" y=\"4\">t2</a></r>");
    // Columns: key, label, x 2, y 3, text 4; rows: header, 1, 2, the calculation row 3.
    const struct {
        const char* name;
        bool schema;
        int row, col;
        int caret;  // -1: at the end
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* after;
    } cases[] = {
        {"Left at the start", false, 1, 3, 0, Qt::Key_Left, Qt::NoModifier, "cell 1,2"},
        {"Left in the first attribute column", false, 1, 2, 0, Qt::Key_Left, Qt::NoModifier, "cell 1,2"},
        {"Left inside the text", false, 1, 3, 1, Qt::Key_Left, Qt::NoModifier, "cell 1,3"},
        {"Ctrl+Left anywhere", false, 1, 3, -1, Qt::Key_Left, Qt::ControlModifier, "cell 1,2"},
        {"Right at the end", false, 1, 2, -1, Qt::Key_Right, Qt::NoModifier, "cell 1,3"},
        {"Right inside the text", false, 1, 2, 0, Qt::Key_Right, Qt::NoModifier, "cell 1,2"},
        {"Tab anywhere", false, 1, 2, 0, Qt::Key_Tab, Qt::NoModifier, "cell 1,3"},
        {"Tab in the text column stays", false, 1, 4, 0, Qt::Key_Tab, Qt::NoModifier, "cell 1,4"},
        {"Up", false, 2, 3, 0, Qt::Key_Up, Qt::NoModifier, "cell 1,3"},
        {"Up from the first row to the header", false, 1, 3, 0, Qt::Key_Up, Qt::NoModifier, "header 3"},
        {"Up from the first row of the text column", false, 1, 4, 0, Qt::Key_Up, Qt::NoModifier, "none"},
        {"Down", false, 1, 2, 0, Qt::Key_Down, Qt::NoModifier, "cell 2,2"},
        {"Down onto the calculation row", false, 2, 2, 0, Qt::Key_Down, Qt::NoModifier, "calc 3,2"},
        {"Down in a schema window's last row", true, 2, 2, 0, Qt::Key_Down, Qt::NoModifier, "cell 2,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(c.schema, xml);
        Select(*w, Node(*w, QStringLiteral("a")));
        QLineEdit* e = EditCell(*w, c.row, c.col);
        ASSERT_FALSE(e->isHidden());
        // What was typed goes into the tree when the edit moves.
        e->setText(QStringLiteral("v"));
        e->setCursorPosition(c.caret < 0 ? 1 : c.caret);
        Press(e, c.key, c.mods);
        EXPECT_EQ(Open(*w), c.after);
        const bool moved = Open(*w) != QStringLiteral("cell %1,%2").arg(c.row).arg(c.col).toStdString();
        EXPECT_EQ(Flat(*w).find('v') != std::string::npos, moved);
        Close(*w);
    }
}

TEST(TableEditors, AKeyTypedOnACellStartsItsNewText)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\">t1</a><a x=\"3\">t2</a></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    FlexGrid& g = w->tableView->hfgrdTableView(0);
    FlexGridView* view = w->tableView->GridView(0);
    const struct {
        const char* name;
        int row, col;
        Qt::Key key;
        QString text;
        const char* editor;  // what the opened editor holds
    } cases[] = {
        {"a letter on a value", 1, 2, Qt::Key_Q, QStringLiteral("q"), "q"},
        {"a letter on a text", 2, 3, Qt::Key_Z, QStringLiteral("z"), "z"},
        {"a character beyond ASCII", 2, 2, Qt::Key_unknown, QStringLiteral("\u00e9"), "\u00e9"},
        {"Enter only opens", 1, 2, Qt::Key_Return, QStringLiteral("\r"), "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.SetRow(c.row);
        g.SetCol(c.col);
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(view, &key);
        ASSERT_FALSE(w->tableView->txtTView->isHidden());
        EXPECT_EQ(w->tableView->txtTView->text().toStdString(), c.editor);
        w->tableView->txtTView_LostFocus();
    }
    EXPECT_EQ(Flat(*w), "<r><a x=\"q\">t1</a><a x=\"\u00e9\">z</a></r>");
    Close(*w);
}

TEST(TableEditors, TheHeaderEditorsKeys)
{
    MainWindowHolder holder;
    const QString xml = QStringLiteral("<r><a x=\"1\" y=\"2\">t1</a><a x=\"3\" y=\"4\">t2</a></r>");
    const struct {
        const char* name;
        int col;
        bool selected;  // the name selected, as the editor opens
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"Left at the start", 3, false, Qt::Key_Left, "header 2"},
        {"Left with the name selected", 3, true, Qt::Key_Left, "header 3"},
        {"Left in the first attribute column", 2, false, Qt::Key_Left, "header 2"},
        {"Right with the name selected", 2, true, Qt::Key_Right, "header 2"},
        {"Tab", 2, true, Qt::Key_Tab, "header 3"},
        {"Tab from the last attribute opens nothing", 3, true, Qt::Key_Tab, "none"},
        {"Down to the grid's current row", 3, true, Qt::Key_Down, "cell 1,3"},
        {"no Up", 3, true, Qt::Key_Up, "header 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(false, xml);
        Select(*w, Node(*w, QStringLiteral("a")));
        QLineEdit* h = EditHeader(*w, c.col);
        if (!c.selected)
            h->setCursorPosition(0);
        Press(h, c.key);
        EXPECT_EQ(Open(*w), c.after);
        Close(*w);
    }
    // Right at the end moves on, committing the rename first.
    DocWindow* w = OpenTableWindow(false, xml);
    Select(*w, Node(*w, QStringLiteral("a")));
    QLineEdit* h = EditHeader(*w, 2);
    h->setText(QStringLiteral("xx"));
    Press(h, Qt::Key_Right);
    EXPECT_EQ(Open(*w), "header 3");
    EXPECT_EQ(Flat(*w), R"(<r><a xx="1" y="2">t1</a><a xx="3" y="4">t2</a></r>)");
    Close(*w);
}

TEST(TableEditors, TheEntityButtonsServeTheCellEditorADoubleClickOpened)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\"/><a x=\"2\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& t = *w->tableView;
    FlexGridView* view = t.GridView(0);
    // A real double click: press, release, the second press, its release
    // (whose menus come after the editor opened).
    const QPoint at = view->visualRect(view->Grid().index(2, 2)).center();
    const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    ASSERT_EQ(Open(*w), "cell 2,2");
    QAction* amp = main.ToolButton(main.tbTextEdit, QStringLiteral("amp"));
    ASSERT_TRUE(amp->isEnabled());
    t.txtTView->setCursorPosition(1);
    SendClick(main.tbTextEdit->widgetForAction(amp), QPoint(4, 4));
    EXPECT_EQ(t.txtTView->text(), QStringLiteral("2&amp;"));
    t.txtTView_LostFocus();
    EXPECT_EQ(Flat(*w), R"(<r><a x="1"></a><a x="2&amp;"></a></r>)");
    CloseQuietly(*w);
}

TEST(TableEditors, EditsGoOnAfterASaveFromTheTable)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/s.xml");
    WriteFile(path, "<r>\r\n\t<a x=\"1\"></a>\r\n\t<a x=\"2\"></a>\r\n</r>");
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_NE(w, nullptr);
    w->SelectTab(QStringLiteral("tableview"));
    Select(*w, Node(*w, QStringLiteral("a")));
    QLineEdit* e = EditCell(*w, 2, 2);
    e->setText(QStringLiteral("3"));
    w->tableView->txtTView_LostFocus();
    ASSERT_EQ(w->miPopupContext, 3);
    ASSERT_TRUE(w->SaveXMLFile(false));
    EXPECT_TRUE(ReadFile(path).contains("x=\"3\""));
    // The rows still name the tree's elements: the next edit is written.
    e = EditCell(*w, 1, 2);
    ASSERT_FALSE(e->isHidden());
    e->setText(QStringLiteral("4"));
    w->tableView->txtTView_LostFocus();
    EXPECT_EQ(Flat(*w), R"(<r><a x="4"></a><a x="3"></a></r>)");
    // A save with the cell editor open writes what it holds.
    EditCell(*w, 2, 2)->setText(QStringLiteral("5"));
    ASSERT_TRUE(w->SaveXMLFile(false));
    EXPECT_TRUE(w->tableView->txtTView->isHidden());
    EXPECT_TRUE(ReadFile(path).contains("x=\"5\""));
    // Grids left from a tree built anew open no editor; they are built again.
    w->LoadText(w->rtxtXML->Text(), 0);
    EXPECT_TRUE(EditCell(*w, 1, 2)->isHidden());
    EXPECT_FALSE(EditCell(*w, 1, 2)->isHidden());
    CloseQuietly(*w);
}

// A cell editor left open while a command builds the grids again with fewer
// of them: its keys commit it where it stands now, without an internal error
// (debug mode shows every one).
TEST(TableEditors, AnEditorsKeysAfterTheGridsWereBuiltAgain)
{
    MainWindowHolder holder;
    gbDebug = true;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a/><b/></r>"));
    ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("a"))));
    ASSERT_EQ(w->tableView->GridCount(), 2);
    // A double click on b's Node Text cell opens its editor.
    FlexGridView* b = w->tableView->GridView(1);
    const QPoint cell = b->visualRect(b->Grid().index(1, 2)).center();
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(b->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(b->viewport(), Qt::LeftButton, {}, cell);
    RunPending();
    ASSERT_TRUE(w->tableView->txtTView->isVisible());
    holder.main().MenuItem(QStringLiteral("mnuNewNodeText"))->trigger();
    RunPending();
    ASSERT_EQ(w->tableView->GridCount(), 1);
    QTest::keyClick(w->tableView->txtTView, Qt::Key_Tab);
    RunPending();
    EXPECT_EQ(Responder().MessageTexts().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_FALSE(w->tableView->txtTView->isVisible());
    Close(*w);
}

// A header renamed as the user does it (a double click on the header, the
// name typed, a click on a cell leaves the editor) to a name whose prefix is
// not declared where a row's element stands: the list's message, and nothing
// written (no text change, no undo step, the header as it was). A prefix
// declared around the rows is taken.
TEST(TableEditors, AHeaderRenameRefusesAPrefixNotDeclaredWhereARowStands)
{
    struct Case {
        const char* doc;
        const char* row;      // the tree node whose level the table shows
        const char* header;   // the column renamed
        const char* typed;
        const char* message;  // "": taken
        const char* after;    // the text after, on one line ("": unchanged)
    };
    const Case cases[] = {
        {"<r><a x=\"1\"/><a x=\"2\"/></r>", "a", "x", "p:q", "Namespace prefix p for q on a is not defined", ""},
        // The second row declares it, the first does not.
        {"<r><a x=\"1\" xmlns:p=\"u\"/><a x=\"2\"/></r>", "a", "x", "p:q",
         "Namespace prefix p for q on a is not defined", ""},
        // A declaration renamed that the row's own attribute uses, or an
        // element below it.
        {"<q><r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"s.xsd\"/></q>",
         "r", "xmlns:xsi", "xmlns:xsj", "Namespace prefix xsi for noNamespaceSchemaLocation on r is not defined", ""},
        {"<q><r xmlns:p=\"u\"><p:b/></r></q>", "r", "xmlns:p", "xmlns:s", "Namespace prefix p on b is not defined", ""},
        {"<q xmlns:p=\"u\"><a x=\"1\"/></q>", "a", "x", "p:q", "",
         R"(<q xmlns:p="u"><a p:q="1"></a></q>)"},
    };
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        DocWindow* w = OpenTableWindow(false, QString::fromUtf8(c.doc));
        ClickTreeNode(w, Node(*w, QString::fromUtf8(c.row)));
        RunPending();
        TableView& t = *w->tableView;
        FlexGridView* view = t.GridView(0);
        int col = -1;
        for (int i = 0; i < view->Grid().Cols(); ++i)
            if (view->Grid().TextMatrix(0, i) == QString::fromUtf8(c.header))
                col = i;
        ASSERT_GE(col, 2);
        const std::string before = Flat(*w);
        const std::string grid = Grid(view->Grid());
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        const auto cellPoint = [&](int row, int column) {
            return view->visualRect(view->Grid().index(row, column)).center();
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(0, col));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(0, col));
        RunPending();
        ASSERT_EQ(Open(*w), "header " + std::to_string(col));
        QTest::keyClicks(t.txtTViewHeader, QString::fromUtf8(c.typed));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 1));
        RunPending();
        EXPECT_EQ(Open(*w), "none");
        if (*c.message) {
            ASSERT_EQ(Responder().prompts.size(), 1);
            EXPECT_EQ(Responder().prompts[0].title.toStdString(), "This is not a validate attribute name");
            EXPECT_EQ(Responder().prompts[0].text.toStdString(), c.message);
            EXPECT_EQ(Flat(*w), before);
            EXPECT_EQ(Grid(t.GridView(0)->Grid()), grid);
            EXPECT_EQ(w->iUndoPointer, steps);
        } else {
            EXPECT_TRUE(Responder().prompts.isEmpty());
            EXPECT_EQ(Flat(*w), c.after);
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        CloseQuietly(*w);
    }
}

// A namespace declaration's cell given a new value as the user gives it: the
// cell editor (a double click, Ctrl+A, the value typed or deleted, a click on
// another cell) or Ctrl+V over the cells a click and a shift-click select. A value that leaves the text unparsable (a prefix bound to no
// namespace; a namespace that makes two attributes of an element one, on
// the element or below it) is refused with the parser's word under the
// attribute list's title, and nothing is written: no text change, no undo
// step, the grid as it was, also for the rows of a paste that would have
// passed. Any other new namespace is written, one step.
TEST(TableEditors, ANamespaceDeclarationsValueThatBreaksTheTextIsRefused)
{
    const char* const twoOnR = "<r xmlns:a=\"urn:x\" xmlns:b=\"urn:y\" a:k=\"1\" b:k=\"2\"/>";
    const char* const twoRows = "<r><a xmlns:p=\"urn:1\"/><a xmlns:q=\"urn:x\" xmlns:p=\"urn:y\" q:k=\"1\" p:k=\"2\"/></r>";
    const struct {
        const char* name;
        const char* doc;
        const char* select;   // the element whose level the table shows
        const char* column;   // the declaration's column
        int lastRow;          // the rows from 1 to this one take the value
        bool paste;           // Edit > Paste of `value`; else the cell editor
        const char* value;    // typed ("" deletes the old) or the clipboard
        const char* refusal;  // the message ("" when it is written)
        const char* after;    // the text afterwards, when it is written
    } cases[] = {
        {"a prefix in use emptied", "<r xmlns:p=\"urn:x\"><p:a/></r>", "r", "xmlns:p", 1, false, "",
         "xmlns:p: Empty XML namespace is not allowed", ""},
        {"two attributes of the element made one", twoOnR, "r", "xmlns:b", 1, false, "urn:x",
         "Namespaced Attribute k in 'urn:x' redefined", ""},
        {"two attributes below made one", "<r xmlns:a=\"urn:x\" xmlns:b=\"urn:y\"><c a:k=\"1\" b:k=\"2\"/></r>", "r",
         "xmlns:b", 1, false, "urn:x", "Namespaced Attribute k in 'urn:x' redefined", ""},
        {"the prefix the attributes use bound anew",
         "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"x.xsd\">"
         "<a xsi:nil=\"true\"/></r>",
         "r", "xmlns:xsi", 1, false, "urn:other", "",
         R"(<r xmlns:xsi="urn:other" xsi:noNamespaceSchemaLocation="x.xsd"><a xsi:nil="true"></a></r>)"},
        {"pasted: two attributes of the element made one", twoOnR, "r", "xmlns:b", 1, true, "<r xmlns:b=\"urn:x\"/>",
         "Namespaced Attribute k in 'urn:x' redefined", ""},
        {"pasted: the second row refused, the first not written", twoRows, "a", "xmlns:p", 2, true,
         "<a xmlns:p=\"urn:x\"/><a xmlns:p=\"urn:x\"/>", "Namespaced Attribute k in 'urn:x' redefined", ""},
        {"a value for a column the element lacks, its prefix declared beside it only",
         "<r><a/><a xmlns:p=\"urn:1\" p:k=\"1\"/></r>", "a", "p:k", 1, false, "2",
         "Namespace prefix p for k on a is not defined", ""},
        {"pasted: each row bound anew", twoRows, "a", "xmlns:p", 2, true,
         "<a xmlns:p=\"urn:2\"/><a xmlns:p=\"urn:3\"/>", "",
         R"(<r><a xmlns:p="urn:2"></a><a xmlns:q="urn:x" xmlns:p="urn:3" q:k="1" p:k="2"></a></r>)"},
    };
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(false, QString::fromUtf8(c.doc));
        ClickTreeNode(w, Node(*w, QString::fromUtf8(c.select)));
        RunPending();
        w->TreeChangeTextView();  // the pane as the tree writes it
        TableView& t = *w->tableView;
        FlexGridView* view = t.GridView(0);
        int col = -1;
        for (int i = 2; i < view->Grid().Cols() - 1; ++i)
            if (view->Grid().TextMatrix(0, i) == QString::fromUtf8(c.column))
                col = i;
        ASSERT_GE(col, 2) << Grid(view->Grid());
        const std::string before = Flat(*w);
        const std::string grid = Grid(view->Grid());
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        const auto cellPoint = [&](int row, int column) {
            return view->visualRect(view->Grid().index(row, column)).center();
        };
        // What is pasted was copied before the cells are chosen.
        if (c.paste)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.value));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, col));
        if (c.paste) {
            if (c.lastRow > 1)
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(c.lastRow, col));
            RunPending();
            Stroke(Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, col));
            RunPending();
            ASSERT_EQ(Open(*w), "cell 1," + std::to_string(col));
            QTest::keyClick(t.txtTView, Qt::Key_A, Qt::ControlModifier);
            if (*c.value)
                QTest::keyClicks(t.txtTView, QString::fromUtf8(c.value));
            else
                QTest::keyClick(t.txtTView, Qt::Key_Backspace);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 1));
        }
        RunPending();
        EXPECT_EQ(Open(*w), "none");
        const QList<Prompt> messages = Responder().Messages();
        if (*c.refusal) {
            EXPECT_EQ(messages.size(), 1);
            EXPECT_EQ(S(messages.value(0).title), "This is not valid attributes");
            EXPECT_EQ(S(messages.value(0).text), c.refusal);
            EXPECT_EQ(Flat(*w), before);
            EXPECT_EQ(Grid(t.GridView(0)->Grid()), grid);
            EXPECT_EQ(w->iUndoPointer, steps);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << S(messages.value(0).text);
            EXPECT_EQ(Flat(*w), c.after);
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true)) << S(w->rtxtXML->Text());
        CloseQuietly(*w);
    }
}

// An attribute string typed with a value between single quotes, as XML allows
// (`sku='A1' qty="2"` in the node list's value box), reads in the table as
// the pairs it holds: columns sku and qty. A Delete on the cell of 2 empties
// that value alone, and a value typed into a cell's editor replaces that
// value alone: the text stays well-formed, each pair written once.
TEST(TableEditors, AnAttributeStringInSingleQuotesReadsAsItsPairs)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    QApplication::setActiveWindow(&main);
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<order><item sku=\"A1\" qty=\"1\"/><item sku=\"B2\" qty=\"5\"/>"
                                                 "<note/></order>"));
    ClickTreeNode(w, Node(*w, QStringLiteral("order")));
    ClickTab(w, QStringLiteral("listview"));
    ClickListRow(w, QStringLiteral("item"));
    ChooseMenuItem(main, "mnuEditValue");
    RunPending();
    QWidget* box = w->listView->txtListView;
    ASSERT_TRUE(box->isVisible());
    Stroke(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("sku='A1' qty=\"2\""));
    ClickListRow(w, QStringLiteral("note"));
    ASSERT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<item sku='A1' qty=\"2\"")))
        << S(w->rtxtXML->Text());

    ClickTab(w, QStringLiteral("tableview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("item")));
    FlexGrid& g = w->tableView->hfgrdTableView(0);
    QStringList headers;
    for (int c = 2; c < g.Cols(); ++c)
        headers << g.TextMatrix(0, c);
    EXPECT_EQ(S(headers.join(QLatin1Char('|'))), "sku|qty|Node Text");
    ASSERT_EQ(S(g.TextMatrix(1, 3)), "2");
    EXPECT_EQ(S(g.TextMatrix(1, 2)), "A1");

    const int32_t steps = w->iUndoPointer;
    ClickGridCell(w, 0, 1, 3);
    Stroke(Qt::Key_Delete);
    RunPending();
    EXPECT_EQ(Flat(*w), R"(<order><item sku='A1' qty=""></item><item sku="B2" qty="5"></item><note></note></order>)");
    EXPECT_EQ(w->iUndoPointer, steps + 1);

    FlexGridView* view = w->tableView->GridView(0);
    const auto cellPoint = [&](int row, int col) { return view->visualRect(view->Grid().index(row, col)).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 2));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 2));
    RunPending();
    ASSERT_EQ(Open(*w), "cell 1,2");
    Stroke(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->tableView->txtTView, QStringLiteral("C3"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(2, 3));
    RunPending();
    EXPECT_EQ(Open(*w), "none");
    EXPECT_EQ(Flat(*w), R"(<order><item sku="C3" qty=""></item><item sku="B2" qty="5"></item><note></note></order>)");
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
    CloseQuietly(*w);
}
