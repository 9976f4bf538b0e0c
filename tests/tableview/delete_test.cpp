// The table's Delete and Cut: rows, attribute columns and cells taken out of
// the tree by the selection's shape, an open editor emptied, one undo step,
// and text that does not parse left alone.

#include "tableview/tablehelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/viewcodes.h"
#include "core/xmlparse.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

TEST(TableDelete, WhatTheSelectionsShapeTakesOut)
{
    MainWindowHolder holder;
    // The second row shows its 007 as 7; the second element has two texts.
    const QString xml =
        QStringLiteral("<r><a x=\"1\" y=\"5\">one</a><a x=\"007\">two<k/>three</a><a x=\"2\"/><b/></r>");
    // Columns: key, label, x 2, y 3, text 4; rows: header, three elements, the calculation row 4.
    const struct {
        const char* name;
        bool root;  // the tree's root selected
        int row, col, rowSel, colSel;
        const char* doc;  // "" when nothing changes
        const char* selected;
    } cases[] = {
        {"two whole rows", false, 1, 1, 2, 4, R"(<r><a x="2"></a><b></b></r>)", "a"},
        {"whole rows while the root is selected", true, 1, 1, 2, 4, "", ""},
        {"every row, the calculation row passed over", false, 1, 1, 4, 4, R"(<r><b></b></r>)", "b"},
        {"a whole column, the label column in it ignored", false, 1, 1, 4, 2,
         R"(<r><a  y="5">one</a><a>two<k></k>three</a><a></a><b></b></r>)", "a"},
        {"cells: values emptied, a missing one added empty", false, 1, 2, 3, 3,
         R"(<r><a x="" y="">one</a><a x="" y="">two<k></k>three</a><a x="" y=""></a><b></b></r>)", "a"},
        {"text cells: the first text only", false, 1, 4, 3, 4,
         R"(<r><a x="1" y="5"></a><a x="007"><k></k>three</a><a x="2"></a><b></b></r>)", "a"},
        {"the header row stays", false, 0, 2, 1, 2,
         R"(<r><a x="" y="5">one</a><a x="007">two<k></k>three</a><a x="2"></a><b></b></r>)", "a"},
        {"a selection made upwards", false, 3, 3, 1, 2, "", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(false, xml);
        Select(*w, Node(*w, QStringLiteral("a")));
        w->TreeChangeTextView();  // the pane as the tree writes it
        if (c.root)
            w->tvXML.SetSelectedItem(w->tvXML.Root());
        const std::string before = Flat(*w);
        const int32_t steps = w->iUndoPointer;
        FlexGrid& g = w->tableView->hfgrdTableView(0);
        ASSERT_EQ(g.DisplayText(2, 2), QStringLiteral("7"));
        SelectCells(g, c.row, c.col, c.rowSel, c.colSel);
        w->miTableViewIndex = 0;
        w->DeleteAtTableView();
        const bool changed = *c.doc != 0;
        EXPECT_EQ(Flat(*w), changed ? c.doc : before);
        EXPECT_EQ(w->iUndoPointer, steps + (changed ? 1 : 0));
        const TreeNode selected = w->tvXML.SelectedItem();
        EXPECT_EQ(IsTreeRoot(selected) ? std::string() : selected.Text().toStdString(), c.selected);
        EXPECT_TRUE(Responder().prompts.isEmpty());
        CloseQuietly(*w);
    }
}

TEST(TableDelete, RowsAndColumnsBuildTheGridsAgainCellsKeepThem)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\">one</a><a x=\"2\" y=\"3\"/><a/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& t = *w->tableView;
    w->miTableViewIndex = 0;
    SelectCells(t.hfgrdTableView(0), 1, 2, 2, 2);
    w->DeleteAtTableView();
    EXPECT_EQ(Grid(t.hfgrdTableView(0)), "<a>|x|y|Node Text / [1]-|||one / [2]-||3| / [3]-||| / (Calc)|||");
    FlexGrid& g = t.hfgrdTableView(0);
    SelectCells(g, 1, 2, g.Rows() - 1, 2);
    w->DeleteAtTableView();
    EXPECT_EQ(Grid(t.hfgrdTableView(0)), "<a>|y|Node Text / [1]-||one / [2]-|3| / [3]-|| / (Calc)||");
    SelectCells(t.hfgrdTableView(0), 2, 1, 2, 3);
    w->DeleteAtTableView();
    EXPECT_EQ(Grid(t.hfgrdTableView(0)), "<a>|Node Text / [1]-|one / [2]-| / (Calc)|");
    CloseQuietly(*w);
}

TEST(TableDelete, AnOpenEditorIsOnlyEmptied)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\" y=\"2\"/><a/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& t = *w->tableView;
    const std::string before = Flat(*w);
    for (bool header : {false, true}) {
        SCOPED_TRACE(header);
        FlexGrid& g = t.hfgrdTableView(0);
        g.SetRow(1);
        g.SetCol(2);
        header ? w->GridEditHeader(0, 32) : w->GridEdit(0, 32);
        QLineEdit* e = header ? t.txtTViewHeader : t.txtTView;
        SelectCells(g, 1, 1, 2, 3);  // whole rows, as the editor hides them
        w->miTableViewIndex = 0;
        w->DeleteAtTableView();
        EXPECT_FALSE(e->isHidden());
        EXPECT_EQ(e->text(), QString());
        EXPECT_EQ(Flat(*w), before);
        e->setText(header ? QStringLiteral("x") : QStringLiteral("1"));
        header ? t.txtTViewHeader_LostFocus() : t.txtTView_LostFocus();
    }
    // Committed empty, the value is emptied.
    FlexGrid& g = t.hfgrdTableView(0);
    g.SetRow(1);
    g.SetCol(2);
    w->GridEdit(0, 32);
    w->DeleteAtTableView();
    t.txtTView_LostFocus();
    EXPECT_EQ(Flat(*w), R"(<r><a x="" y="2"></a><a></a></r>)");
    CloseQuietly(*w);
}

TEST(TableDelete, TheGridsKeysCutAndDeleteAsOneStep)
{
    MainWindowHolder holder;
    // Enough rows to go to the tree as one batch, and a sibling between them.
    QString xml = QStringLiteral("<r>");
    for (int i = 0; i < 40; ++i)
        xml += QStringLiteral("<a n=\"%1\"/>").arg(i) + (i == 20 ? QStringLiteral("<b/>") : QString());
    xml += QStringLiteral("<c/></r>");
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_X}) {
        SCOPED_TRACE(key);
        DocWindow* w = OpenTableWindow(false, xml);
        Select(*w, Node(*w, QStringLiteral("a"), 3));
        w->TreeChangeTextView();
        const std::string before = Flat(*w);
        const int32_t steps = w->iUndoPointer;
        FlexGrid& g = w->tableView->hfgrdTableView(0);
        SelectCells(g, 2, 1, 40, g.Cols() - 1);
        FlexGridView* view = w->tableView->GridView(0);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(view, &release);
        EXPECT_EQ(Flat(*w), R"(<r><a n="0"></a><b></b><c></c></r>)");
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        // The tree's view follows; the first element of the level is selected.
        const QModelIndex r = w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("r")));
        EXPECT_EQ(w->tvXMLModel->rowCount(r), 3);
        EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("a")));
        EXPECT_EQ(w->tvXMLView->currentIndex(), w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("a"))));
        w->rUndo();
        EXPECT_EQ(Flat(*w), before);
        CloseQuietly(*w);
    }
}

TEST(TableDelete, TextThatDoesNotParseIsNotWrittenOver)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\"/><a x=\"2\"/></r>"));
    // Text typed that does not parse, the pane left: the parse fails.
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->rtxtXML->SetSelStart(w->rtxtXML->TextLength());
    w->rtxtXML->SetSelText(QStringLiteral("<broken>"));
    w->tvXMLView->setFocus();
    RunPending();
    const QString typed = w->rtxtXML->Text();
    w->SelectTab(QStringLiteral("tableview"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& t = *w->tableView;
    FlexGrid& g = t.hfgrdTableView(0);
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Responder().prompts.size(), 1);
        if (!Responder().prompts.isEmpty()) {
            EXPECT_TRUE(Responder().prompts[0].text.startsWith(QStringLiteral("The text has an error at")));
        }
        Responder().prompts.clear();
        EXPECT_TRUE(t.txtTView->isHidden());
        EXPECT_TRUE(t.txtTViewHeader->isHidden());
        EXPECT_EQ(w->rtxtXML->Text(), typed);
    };
    Responder().prompts.clear();
    g.SetRow(1);
    g.SetCol(2);
    w->GridEdit(0, 32);
    refused("the cell editor");
    w->GridEditHeader(0, 32);
    refused("the header editor");
    SelectCells(g, 1, 1, 2, g.Cols() - 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(t.GridView(0), &release);
    refused("Delete");
    CloseQuietly(*w);
}

TEST(TableDelete, ASchemaWindowsGridsToo)
{
    MainWindowHolder holder;
    // A schema window's grids end with their last element: no calculation row.
    DocWindow* w = OpenTableWindow(true, QStringLiteral("<r><a x=\"1\">one</a><a x=\"2\" y=\"3\"/><a y=\"4\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    w->TreeChangeTextView();
    TableView& t = *w->tableView;
    w->miTableViewIndex = 0;
    const int32_t steps = w->iUndoPointer;
    // The whole x column, then the last row.
    FlexGrid& g = t.hfgrdTableView(0);
    SelectCells(g, 1, 2, g.Rows() - 1, 2);
    w->DeleteAtTableView();
    EXPECT_EQ(Flat(*w), R"(<r><a>one</a><a  y="3"></a><a y="4"></a></r>)");
    EXPECT_EQ(Grid(t.hfgrdTableView(0)), "<a>|y|Node Text / [1]-||one / [2]-|3| / [3]-|4|");
    FlexGrid& again = t.hfgrdTableView(0);
    SelectCells(again, 3, 1, 3, again.Cols() - 1);
    w->DeleteAtTableView();
    EXPECT_EQ(Flat(*w), R"(<r><a>one</a><a  y="3"></a></r>)");
    EXPECT_EQ(w->iUndoPointer, steps + 2);
    EXPECT_FALSE(w->mbTreeChanged);
    CloseQuietly(*w);
}

// The table of a document without an element (a file of no bytes, or a text
// whose every character was deleted in the text pane) shows no cell: Cut,
// Delete and Edit Value chosen there, as the user chooses them, have nothing
// to do. No internal error box (debug mode on), no text change, no undo step.
TEST(TableDelete, TheCommandsOnATableWithoutACellDoNothing)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool deleteTheText;  // every character deleted in the text pane first
    } cases[] = {
        {"a file of no bytes", QByteArray(), false},
        {"a text deleted", QByteArray("<r><a x=\"1\"/><a x=\"2\"/></r>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        gbDebug = true;
        const QString path = TestDir() + QStringLiteral("/empty.xml");
        WriteFile(path, c.bytes);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        if (c.deleteTheText) {
            ClickTab(w, QStringLiteral("textview"));
            w->rtxtXML->setFocus();
            Stroke(Qt::Key_A, Qt::ControlModifier);
            Stroke(Qt::Key_Delete);
            ASSERT_TRUE(w->rtxtXML->Text().isEmpty());
        }
        ClickTab(w, QStringLiteral("tableview"));
        ASSERT_TRUE(TableView::HoldsNoCells(w->tableView->hfgrdTableView(0)));
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        Responder().prompts.clear();
        for (const char* item : {"mnuEditCut", "mnuDelete", "mnuEditValue"}) {
            SCOPED_TRACE(item);
            ChooseMenuItem(main, item);
            EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(" / "));
            Responder().prompts.clear();
            EXPECT_EQ(S(w->rtxtXML->Text()), S(text));
            EXPECT_EQ(w->iUndoPointer, steps);
            EXPECT_TRUE(w->tableView->txtTView->isHidden());
        }
        CloseQuietly(*w);
    }
}

// The table's Delete on a namespace declaration's cells, as the user makes
// it (a click on the cell, a shift-click to the end of its column, the
// Delete key): emptying a prefixed declaration ("xmlns:p" bound to no
// namespace) or deleting its column while a name uses the prefix is refused
// with the parser's word, and nothing is written (no text, no step, the
// cells as they were); the default namespace's value may be emptied.
TEST(TableDelete, ANamespaceDeclarationsCellsStayWhileTheDocumentNeedsThem)
{
    const struct {
        const char* name;
        const char* doc;
        const char* select;    // the element whose level the table shows
        const char* column;    // the declaration's column
        bool wholeColumn;      // down to the calculation row: the column's pairs go
        const char* refusal;   // the message ("" when the deletion goes)
        const char* after;     // the document written afterwards, when it goes
    } cases[] = {
        {"its value emptied, the element uses it",
         "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"x.xsd\"><a/></r>",
         "r", "xmlns:xsi", false, "xmlns:xsi: Empty XML namespace is not allowed", ""},
        {"its value emptied, nothing uses it", "<r xmlns:p=\"urn:p\"><a/></r>", "r", "xmlns:p", false,
         "xmlns:p: Empty XML namespace is not allowed", ""},
        {"its column deleted, a row's attribute uses it",
         "<r><a xmlns:p=\"urn:p\"/><a xmlns:p=\"urn:p\" p:x=\"1\"/></r>", "a", "xmlns:p", true,
         "Namespace prefix p for x on a is not defined", ""},
        {"the default namespace emptied", "<r xmlns=\"urn:d\"><a/></r>", "r", "xmlns", false, "",
         "<r xmlns=\"\"><a></a></r>"},
        {"its column deleted, nothing uses it", "<r><a xmlns:p=\"urn:p\"/><a xmlns:p=\"urn:p\"/></r>", "a",
         "xmlns:p", true, "", "<r><a></a><a></a></r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        const QString path = TestDir() + QStringLiteral("/ns.xml");
        WriteFile(path, c.doc);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        w->SubWindow()->resize(1000, 700);
        ClickTab(w, QStringLiteral("tableview"));
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.select)));
        FlexGrid& g = w->tableView->hfgrdTableView(0);
        int col = -1;
        for (int k = 2; k < g.Cols() - 1; ++k)
            if (g.TextMatrix(0, k) == QString::fromLatin1(c.column))
                col = k;
        ASSERT_GE(col, 2) << Grid(g);
        ClickGridCell(w, 0, 1, col);
        if (c.wholeColumn) {
            FlexGridView* view = w->tableView->GridView(0);
            const QModelIndex last = view->Grid().index(g.Rows() - 1, col);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, view->visualRect(last).center());
            RunPending();
        }
        const std::string grids = Grids(*w->tableView);
        const QString before = w->rtxtXML->Text();
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        Stroke(Qt::Key_Delete);
        const QList<Prompt> messages = Responder().Messages();
        if (*c.refusal) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(S(messages[0].title), "This is not valid attributes");
            EXPECT_EQ(S(messages[0].text), c.refusal);
            EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
            EXPECT_EQ(w->iUndoPointer, steps);
            EXPECT_EQ(Grids(*w->tableView), grids);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << S(messages.value(0).text);
            EXPECT_EQ(Flat(*w), c.after);
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true));
        CloseQuietly(*w);
    }
}

// The first text of an element emptied from the table while the element has
// another text after it: the cell then shows that text, as a fresh build of
// the grid does, by the cell editor (emptied with Edit > Delete and left with
// a click on another cell) and by the grid's Delete key alike.
TEST(TableDelete, AnEmptiedTextCellShowsTheElementsNextText)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    const QString xml = QStringLiteral("<r><a x=\"1\">one<?pi x?>two</a><a x=\"2\">three</a></r>");
    const std::string after = R"(<r><a x="1"><?pi x?>two</a><a x="2">three</a></r>)";
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "the cell editor emptied" : "the Delete key on the cell");
        DocWindow* w = OpenTableWindow(false, xml);
        Select(*w, Node(*w, QStringLiteral("a")));
        TableView& t = *w->tableView;
        FlexGridView* view = t.GridView(0);
        const auto cellPoint = [&](int row, int col) { return view->visualRect(view->Grid().index(row, col)).center(); };
        ASSERT_EQ(t.hfgrdTableView(0).TextMatrix(1, 3), QStringLiteral("one"));
        const int32_t steps = w->iUndoPointer;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 3));
        if (editor) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(1, 3));
            RunPending();
            ASSERT_EQ(QApplication::focusWidget(), t.txtTView);
            Stroke(Qt::Key_A, Qt::ControlModifier);
            ChooseMenuItem(holder.main(), "mnuDelete");
            ASSERT_EQ(t.txtTView->text(), QString());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(2, 2));
        } else {
            Stroke(Qt::Key_Delete);
        }
        RunPending();
        EXPECT_EQ(Flat(*w), after);
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        const std::string shown = Grid(t.hfgrdTableView(0));
        DocWindow* fresh = OpenTableWindow(false, QString::fromStdString(after));
        Select(*fresh, Node(*fresh, QStringLiteral("a")));
        EXPECT_EQ(shown, Grid(fresh->tableView->hfgrdTableView(0)));
        EXPECT_EQ(t.hfgrdTableView(0).TextMatrix(1, 3), QStringLiteral("two"));
        EXPECT_TRUE(Responder().prompts.isEmpty());
        CloseQuietly(*fresh);
        CloseQuietly(*w);
    }
}

// Delete given again and again on one cell, as the user gives it (a click on
// the cell, then the grid's Delete key or Edit > Delete, or one and then the
// other): each time the cell is emptied again, the cell alone stays selected
// and the table keeps the commands, the grid shows what a fresh build shows,
// and the row's element stays. A Delete that finds nothing left to empty
// makes no undo step.
TEST(TableDelete, DeleteAgainOnACellEmptiesItAgain)
{
    const struct {
        const char* name;
        const char* doc;
        bool text;  // the text cell, else the first attribute's
        const char* after[3];
        int steps[3];  // the undo steps made since the click, after each Delete
    } docs[] = {
        {"a text cell", "<r><a>one<!--c-->two</a><a>x</a></r>", true,
         {"<r><a><!--c-->two</a><a>x</a></r>", "<r><a><!--c--></a><a>x</a></r>", "<r><a><!--c--></a><a>x</a></r>"},
         {1, 2, 2}},
        // The text's deletion selects the child element for a moment, which
        // the tree's view opens its parent to show.
        {"a text cell of an element with a child element", "<r><a>one<b/>two</a><a>x</a></r>", true,
         {"<r><a><b></b>two</a><a>x</a></r>", "<r><a><b></b></a><a>x</a></r>", "<r><a><b></b></a><a>x</a></r>"},
         {1, 2, 2}},
        {"an attribute cell", "<r><a y=\"1\">one</a><a>x</a></r>", false,
         {"<r><a y=\"\">one</a><a>x</a></r>", "<r><a y=\"\">one</a><a>x</a></r>", "<r><a y=\"\">one</a><a>x</a></r>"},
         {1, 1, 1}},
    };
    const std::vector<std::vector<const char*>> roads = {
        {"Delete", "Delete", "Delete"}, {"mnuDelete", "mnuDelete", "mnuDelete"}, {"Delete", "mnuDelete", "Delete"}};
    for (const bool schema : {false, true}) {
        for (const auto& d : docs) {
            for (const std::vector<const char*>& road : roads) {
                SCOPED_TRACE(std::string(schema ? "schema window, " : "XML window, ") + d.name + ", " + road[0] + " " +
                             road[1] + " " + road[2]);
                MainWindowHolder holder;
                QApplication::setActiveWindow(&holder.main());
                DocWindow* w = OpenTableWindow(schema, QString::fromLatin1(d.doc));
                Select(*w, Node(*w, QStringLiteral("a")));
                w->TreeChangeTextView();  // the pane as the tree writes it
                const int col = d.text ? w->tableView->hfgrdTableView(0).Cols() - 1 : 2;
                ClickGridCell(w, 0, 1, col);
                const std::string cell = "1," + std::to_string(col) + "-1," + std::to_string(col);
                ASSERT_EQ(Selection(w->tableView->hfgrdTableView(0)), cell);
                const int32_t steps = w->iUndoPointer;
                std::vector<std::unique_ptr<FlexGrid>> fresh;
                for (int time = 0; time < 3; ++time) {
                    SCOPED_TRACE(time + 1);
                    TakeRoad(holder.main(), road[std::size_t(time)]);
                    EXPECT_EQ(Flat(*w), d.after[time]);
                    EXPECT_EQ(w->iUndoPointer - steps, d.steps[time]);
                    EXPECT_EQ(w->miPopupContext, PopupContext::kTable);
                    const FlexGrid& g = w->tableView->hfgrdTableView(0);
                    EXPECT_EQ(Selection(g), cell);
                    const int count = w->tableView->BuildLevelGrids(Node(*w, QStringLiteral("a")), fresh);
                    EXPECT_EQ(count, 1);
                    if (count == 1)
                        EXPECT_EQ(Grid(g), Grid(*fresh[0]));
                }
                EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(" / "));
                CloseQuietly(*w);
            }
        }
    }
}
