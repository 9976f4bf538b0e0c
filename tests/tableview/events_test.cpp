// The user's side of the grids: the selection's shape, the tree following a
// click, drilling down and up with the labels, what a double click and the
// keys open, the grid's shortcuts, and sorting.

#include "tableview/tablehelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "tableview/chart.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void SetSelection(FlexGrid& g, int row, int col, int rowSel, int colSel)
{
    g.SetRow(row);
    g.SetCol(col);
    g.SetRowSel(rowSel);
    g.SetColSel(colSel);
}

QPoint CellCentre(TableView& table, int index, int row, int col)
{
    FlexGridView* view = table.GridView(index);
    return view->visualRect(view->Grid().index(row, col)).center();
}

void Click(QWidget* port, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF global = port->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
}

}  // namespace

TEST(TableSelection, ShapesOfTheSelection)
{
    MainWindowHolder holder;
    // Rows: header, three elements, the calculation row; columns: key,
    // label, two attributes, text.
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\" y=\"2\"/><a/><a/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);
    ASSERT_EQ(g.Rows(), 5);
    ASSERT_EQ(g.Cols(), 5);
    const struct {
        const char* name;
        int row, col, rowSel, colSel;
        bool lines, cols, cells;
    } cases[] = {
        {"whole rows from the label", 1, 1, 2, 4, true, false, true},
        {"a whole row from the key column", 2, 0, 2, 4, true, false, true},
        {"rows short of the text column", 1, 1, 2, 3, false, false, true},
        {"whole attribute columns", 1, 2, 4, 3, false, true, true},
        {"an attribute column from the header", 0, 2, 4, 2, false, true, true},
        {"columns that reach the text column", 1, 2, 4, 4, false, false, true},
        {"columns from the second row", 2, 2, 4, 3, false, false, true},
        {"the label column alone", 1, 1, 3, 1, false, false, false},
        {"headers alone", 0, 2, 0, 3, false, false, false},
        {"made upwards from the text column", 3, 4, 1, 1, false, false, false},
        {"everything, the calculation row too", 1, 1, 4, 4, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSelection(g, c.row, c.col, c.rowSel, c.colSel);
        EXPECT_EQ(table.HaveLinesSelected(g), c.lines);
        EXPECT_EQ(table.HaveColsSelected(g), c.cols);
        EXPECT_EQ(table.HaveCellSelected(g), c.cells);
    }
    CloseQuietly(*w);
}

TEST(TableSelection, AClickSelectsTheRowsElementInTheTreeOnly)
{
    MainWindowHolder holder;
    auto* w = static_cast<frmXMLEdit*>(OpenTableWindow(false, QStringLiteral("<r><a x=\"1\"/><a x=\"2\"/><b/></r>")));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);
    g.SetTextMatrix(g.Rows() - 1, 2, QStringLiteral("mark"));
    const QString path = w->txtXPath->text();
    QWidget* port = table.GridView(0)->viewport();
    w->miPopupContext = 1;

    Click(port, CellCentre(table, 0, 2, 2));
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("a"), 2));
    // Without the refresh hub: the grids stay; the path box names the row's
    // element, the tree's selection.
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 2), QStringLiteral("mark"));
    EXPECT_NE(w->txtXPath->text(), path);
    EXPECT_EQ(w->txtXPath->text(), QStringLiteral("/r[1]/a[2]"));
    EXPECT_EQ(Selection(g), "2,2-2,2");
    EXPECT_EQ(w->miPopupContext, 3);
    // The release over a cell selection shows it in the chart.
    EXPECT_EQ(w->chtAna->Data().series, QStringList({"x"}));
    EXPECT_EQ(w->chtAna->Data().values, std::vector<std::vector<double>>({{2}}));

    // The calculation row names no element: the tree stays.
    Click(port, CellCentre(table, 0, g.Rows() - 1, 2));
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("a"), 2));
    // The second grid's click sets the grid in use.
    Click(table.GridView(1)->viewport(), CellCentre(table, 1, 1, 1));
    EXPECT_EQ(w->miTableViewIndex, 1);
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("b")));
    // The right button shows the pop-up menu.
    Click(port, CellCentre(table, 0, 1, 2), Qt::RightButton);
    QMenu* popup = frmMDIMain::Current().mnuPopup;
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    EXPECT_EQ(w->miTableViewIndex, 0);
    CloseQuietly(*w);
}

TEST(TableSelection, LabelsDrillDownAndUp)
{
    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema);
        DocWindow* w = OpenTableWindow(
            schema, QStringLiteral("<r><a><!--c--><k>1</k><k>2</k></a><a>text</a><b/></r>"));
        TableView& table = *w->tableView;
        Select(*w, Node(*w, QStringLiteral("a")));
        FlexGrid& g = table.hfgrdTableView(0);
        const auto dblclick = [&](int row, int col) {
            FlexGrid& grid = table.hfgrdTableView(0);
            grid.SetRow(row);
            grid.SetCol(col);
            w->hfgrdTableView_DblClick(0);
        };
        // "]+": down to the first element child (past the comment).
        ASSERT_EQ(g.TextMatrix(1, 1), QStringLiteral("[1]+"));
        dblclick(1, 1);
        EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("k")));
        EXPECT_EQ(Grids(table), schema ? "#0 <k>|Node Text / [1]-|1 / [2]-|2" : "#0 <k>|Node Text / [1]-|1 / [2]-|2 / (Calc)|");
        // "]-" with only a text below: up to the level above.
        dblclick(2, 1);
        EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("a")));
        EXPECT_EQ(table.hfgrdTableView(0).TextMatrix(0, 1), QStringLiteral("<a>"));
        ASSERT_EQ(table.hfgrdTableView(0).TextMatrix(2, 1), QStringLiteral("[2]-"));
        dblclick(2, 1);
        EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("r")));
        EXPECT_EQ(Grids(table), schema ? "#0 <r>|Node Text / [1]+|" : "#0 <r>|Node Text / [1]+| / (Calc)|");
        CloseQuietly(*w);
    }
}

// A label of the second grid double-clicked leads to a level of one grid:
// Copy and Paste then work on that grid, with no internal error.
TEST(TableSelection, ADrillFromALaterGridLeavesTheGridInUseOneThatIsShown)
{
    MainWindowHolder holder;
    gbDebug = true;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a><k/></a><b/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    ASSERT_EQ(w->tableView->GridCount(), 2);
    FlexGridView* view = w->tableView->GridView(1);
    const QPoint at = view->visualRect(view->Grid().index(1, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("r")));
    ASSERT_EQ(w->tableView->GridCount(), 1);
    EXPECT_EQ(w->miTableViewIndex, 0);
    w->miPopupContext = 3;
    holder.main().MenuItem(QStringLiteral("mnuEditCopy"))->trigger();
    RunPending();
    EXPECT_TRUE(Responder().MessageTexts().isEmpty())
        << Responder().MessageTexts().join(QLatin1Char('|')).toStdString();
    CloseQuietly(*w);
}

TEST(TableSelection, ADoubleClickOrAKeyOpensTheEditorOfItsCell)
{
    MainWindowHolder holder;
    auto* w = OpenXmlRecorder(QStringLiteral("<r><a x=\"1\"><k/></a><a x=\"2\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);  // columns: key, label, x, text; rows: header, 2, calc
    const int calc = g.Rows() - 1;
    struct Case {
        const char* name;
        int row, col, mouseRow;
        bool editValue;
        const char* call;  // "" when the double click opens none of the editors
    };
    const Case cases[] = {
        {"an attribute's header", 1, 2, 0, false, "GridEditHeader(0,32) at 1,2"},
        {"a data cell", 2, 2, 2, false, "GridEdit(0,32) at 2,2"},
        {"the text column's header opens the cell editor", 1, 3, 0, false, "GridEdit(0,32) at 1,3"},
        {"Edit Value on a label edits the first attribute", 2, 1, 2, true, "GridEdit(0,32) at 2,2"},
        {"Edit Value on the header row edits row 1", 0, 3, 0, true, "GridEdit(0,32) at 1,3"},
        {"the calculation label opens nothing", calc, 1, calc, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->calls.clear();
        g.SetRow(c.row);
        g.SetCol(c.col);
        g.SetMouseCell(c.mouseRow, c.col);
        w->mbIsEditValue = c.editValue;
        w->hfgrdTableView_DblClick(0);
        EXPECT_EQ(w->calls.join(QLatin1Char(';')).toStdString(), c.call);
        EXPECT_FALSE(w->mbIsEditValue);
        EXPECT_TRUE(table.cmbSum->isHidden());
    }
    // A calculation cell opens the statistics.
    g.SetRow(calc);
    g.SetCol(2);
    w->hfgrdTableView_DblClick(0);
    EXPECT_FALSE(table.cmbSum->isHidden());
    table.cmbSum_LostFocus();

    // A typed character opens the editor, or on the calculation row the
    // statistics.
    FlexGridView* view = table.GridView(0);
    const auto type = [&](int row, int col) {
        w->calls.clear();
        g.SetRow(row);
        g.SetCol(col);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QApplication::sendEvent(view, &key);
        return w->calls.join(QLatin1Char(';')).toStdString();
    };
    EXPECT_EQ(type(2, 2), "GridEdit(0,32) at 2,2");
    EXPECT_EQ(type(1, 1), "GridEdit(0,32) at 1,1");  // the editor itself opens nothing there
    EXPECT_EQ(type(calc, 1), "");
    EXPECT_TRUE(table.cmbSum->isHidden());
    EXPECT_EQ(type(calc, 3), "");
    EXPECT_FALSE(table.cmbSum->isHidden());
    table.cmbSum_LostFocus();

    // The schema window has no calculation row: its last row is edited.
    auto* s = OpenSchemaRecorder(QStringLiteral("<r><a x=\"1\"/><a x=\"2\"/></r>"));
    Select(*s, Node(*s, QStringLiteral("a")));
    FlexGrid& sg = s->tableView->hfgrdTableView(0);
    sg.SetRow(sg.Rows() - 1);
    sg.SetCol(2);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(s->tableView->GridView(0), &key);
    EXPECT_EQ(s->calls, QStringList({"GridEdit(0,32) at 2,2"}));
    CloseQuietly(*s);
    CloseQuietly(*w);
}

TEST(TableSelection, TheGridsShortcutsOnTheReleasedKey)
{
    MainWindowHolder holder;
    auto* w = OpenXmlRecorder(QStringLiteral("<r><a/><b/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    FlexGridView* view = w->tableView->GridView(1);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* call;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, "CopyAtTableView"},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "CopyAtTableView"},
        {Qt::Key_V, Qt::ControlModifier, "PasteAtTableView"},
        {Qt::Key_X, Qt::ControlModifier, "CutAtTableView"},
        {Qt::Key_A, Qt::ControlModifier, "SelectAllAtTableView"},
        {Qt::Key_Delete, Qt::NoModifier, "DeleteAtTableView"},
        {Qt::Key_Delete, Qt::ShiftModifier, "DeleteAtTableView"},
        {Qt::Key_Delete, Qt::ControlModifier, "DeleteAtTableView"},
        {Qt::Key_C, Qt::NoModifier, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        w->calls.clear();
        w->miTableViewIndex = 0;
        // Pressed and released as a keyboard gives the key.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods);
        QApplication::sendEvent(view, &release);
        EXPECT_EQ(w->calls.join(QLatin1Char(';')).toStdString(), c.call);
        EXPECT_EQ(w->miTableViewIndex, 1);
    }
    CloseQuietly(*w);
}

TEST(TableSelection, SortingReordersTheGridAloneUntilItIsBuiltAgain)
{
    MainWindowHolder holder;
    auto* w = static_cast<frmXMLEdit*>(OpenTableWindow(
        false, QStringLiteral("<r><a n=\"10\">ten</a><a n=\"9\">nine</a><a n=\"100\">hundred</a><b/></r>")));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);
    const QString tree = DumpTree(w->tvXML);
    const QString text = w->rtxtXML->Text();
    // The column n as a click on its header selects it: down to the calculation row.
    w->miTableViewIndex = 0;
    SetSelection(g, 1, 2, g.Rows() - 1, 2);
    g.SetTextMatrix(g.Rows() - 1, 2, QStringLiteral("0"));  // a statistic, which stays last
    w->Ascending();
    EXPECT_EQ(Grid(g), "<a>|n|Node Text / [2]-|9|nine / [1]-|10|ten / [3]-|100|hundred / (Calc)|0|");
    EXPECT_EQ(Selection(g), "1,2-4,2");
    w->Descending();
    EXPECT_EQ(Grid(g), "<a>|n|Node Text / [3]-|100|hundred / [1]-|10|ten / [2]-|9|nine / (Calc)|0|");
    // The tree and the text keep their order; a row still names its element.
    EXPECT_EQ(DumpTree(w->tvXML), tree);
    EXPECT_EQ(w->rtxtXML->Text(), text);
    Click(table.GridView(0)->viewport(), CellCentre(table, 0, 1, 2));
    EXPECT_EQ(w->tvXML.SelectedItem().Tag(), QStringLiteral("n=\"100\""));
    // The sort lasts until the grids are built again.
    Select(*w, Node(*w, QStringLiteral("hundred")));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("100"));
    w->mbTreeChanged = true;
    Select(*w, Node(*w, QStringLiteral("a")));
    EXPECT_EQ(Grid(g), "<a>|n|Node Text / [1]-|10|ten / [2]-|9|nine / [3]-|100|hundred / (Calc)||");
    CloseQuietly(*w);
}
