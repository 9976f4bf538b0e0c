// The grids built from the tree: their rows, columns, labels and texts, the
// selected node's row, when they are reused and when rebuilt, the lookups,
// and how they are stacked and scrolled.

#include "tableview/tablehelper.h"

#include "support/testsupport.h"

#include "core/treebuild.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

TreeNode Element(DocWindow& w, const char* name, int nth = 1) { return Node(w, QString::fromLatin1(name), nth); }

// The first node under the root's document element whose Tag is `tag`.
TreeNode ByTag(DocWindow& w, const QString& tag)
{
    std::function<TreeNode(TreeNode)> find = [&](TreeNode n) -> TreeNode {
        for (; n; n = n.Next()) {
            if (n.Tag() == tag && n != w.tvXML.Root())
                return n;
            if (TreeNode hit = find(n.Child()))
                return hit;
        }
        return {};
    };
    return find(w.tvXML.Root());
}

// Selects the node as a click in the tree does.
}  // namespace

TEST(TableBuild, GridsOfSameNamedSiblings)
{
    MainWindowHolder holder;
    struct Case {
        const char* name;
        bool schema;
        const char* xml;
        std::function<TreeNode(DocWindow&)> select;
        const char* grids;
        std::function<TreeNode(DocWindow&)> selected;  // the tree's selection after
        const char* rowSelection;                      // of the grid that holds it
    };
    const auto first = [](const char* name) { return [name](DocWindow& w) { return Element(w, name); }; };
    const Case cases[] = {
        {"two names with a comment between, in the order they first occur", false,
         "<r><a x=\"1\"/><!--c--><b/><a x=\"2\"/><c/><b/></r>", first("a"),
         "#0 <a>|x|Node Text / [1]-|1| / [2]-|2| / (Calc)||\n"
         "#1 <b>|Node Text / [1]-| / [2]-| / (Calc)|\n"
         "#2 <c>|Node Text / [1]-| / (Calc)|",
         first("a"), "1,1-1,3"},
        {"a column first met in a later row goes before the text", false,
         "<r><a x=\"1\">t</a><a y=\"2\" x=\"007\"/><a z=\"3\"/></r>", first("a"),
         "#0 <a>|x|y|z|Node Text / [1]-|1|||t / [2]-|7|2|| / [3]-|||3| / (Calc)||||", first("a"), "1,1-1,5"},
        {"a number as written in row 1 and in its general form below", false,
         "<r><a v=\"007\"/><a v=\"1.50\"/><a v=\"1e3\"/><a v=\" 5 \"/><a v=\"abc\"/><a v=\"x &amp; y\"/><a v=\"-0\"/></r>",
         first("a"),
         "#0 <a>|v|Node Text / [1]-|007| / [2]-|1.5| / [3]-|1000| / [4]-|5| / [5]-|abc| / [6]-|x &amp; y| / "
         "[7]-|0| / (Calc)||",
         first("a"), "1,1-1,3"},
        {"labels: element children make ]+, texts alone ]-; the first text only", false,
         "<r><a><b/></a><a>one<b/>two</a><a>only</a><a/></r>", first("a"),
         "#0 <a>|Node Text / [1]+| / [2]+|one / [3]-|only / [4]-| / (Calc)|", first("a"), "1,1-1,2"},
        {"the schema window has no calculation row", true, "<r><a x=\"1\"/><b/><a x=\"2\"/></r>",
         [](DocWindow& w) { return Element(w, "a", 2); },
         "#0 <a>|x|Node Text / [1]-|1| / [2]-|2|\n#1 <b>|Node Text / [1]-|",
         [](DocWindow& w) { return Element(w, "a", 2); }, "2,1-2,3"},
        {"a selected text stands for its element", false, "<r><a>t</a><a>u</a></r>",
         [](DocWindow& w) { return ByTag(w, QStringLiteral("u")); },
         "#0 <a>|Node Text / [1]-|t / [2]-|u / (Calc)|", [](DocWindow& w) { return Element(w, "a", 2); },
         "2,1-2,2"},
        {"a selected comment stands for the level's first element", false, "<r><!--c--><b/><a/></r>",
         [](DocWindow& w) { return ByTag(w, QStringLiteral("c")); },
         "#0 <b>|Node Text / [1]-| / (Calc)|\n#1 <a>|Node Text / [1]-| / (Calc)|", first("b"), "1,1-1,2"},
        {"the document element's level", false, "<?xml version=\"1.0\"?><r><a/></r>", first("r"),
         "#0 <r>|Node Text / [1]+| / (Calc)|", first("r"), "1,1-1,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(c.schema, QString::fromUtf8(c.xml));
        Select(*w, c.select(*w));
        TableView& table = *w->tableView;
        EXPECT_EQ(Grids(table), c.grids);
        const TreeNode selected = c.selected(*w);
        EXPECT_EQ(w->tvXML.SelectedItem(), selected);
        // The selected node's row is selected from its label to the text;
        // every other grid's selection is at row 0, column 0.
        for (int i = 0; i < table.GridCount(); ++i) {
            const FlexGrid& grid = table.hfgrdTableView(i);
            if (i == table.miFocusGridIndex) {
                EXPECT_EQ(Selection(grid), c.rowSelection);
                EXPECT_EQ(grid.TextMatrix(grid.Row(), 0), selected.Key());
            } else {
                EXPECT_EQ(Selection(grid), "0,0-0,0") << i;
            }
        }
        // Column 0 holds each row's key, hidden; the labels are dark blue and bold.
        const FlexGrid& grid = table.hfgrdTableView(0);
        EXPECT_TRUE(table.GridView(0)->isColumnHidden(0));
        for (int r = 1; r < grid.Rows() - (c.schema ? 0 : 1); ++r) {
            EXPECT_TRUE(w->tvXML.Find(grid.TextMatrix(r, 0))) << r;
            EXPECT_EQ(grid.data(grid.index(r, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 64));
            EXPECT_TRUE(grid.CellFont(r, 1).bold());
        }
        if (!c.schema) {
            const int calc = grid.Rows() - 1;
            EXPECT_EQ(grid.TextMatrix(calc, 0), QString());
            EXPECT_EQ(grid.data(grid.index(calc, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(64, 0, 0));
            EXPECT_TRUE(grid.CellFont(calc, 1).bold() && grid.CellFont(calc, 1).italic());
        }
        // The number's general form is what a cell shows; it keeps the text.
        if (grid.Cols() > 2 && grid.TextMatrix(0, 2) == QStringLiteral("v")) {
            EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("1.50"));
        }
        CloseQuietly(*w);
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(TableBuild, TheRootALevelWithoutElementsAndAnEmptyDocument)
{
    MainWindowHolder holder;
    for (bool schema : {false, true}) {
        SCOPED_TRACE(schema);
        DocWindow* w = OpenTableWindow(schema, QStringLiteral("<r><a><!--only a comment--></a><a/></r>"));
        Select(*w, Element(*w, "a"));
        const std::string shown = Grids(*w->tableView);
        // The root, and a level without elements, leave the grids as they are.
        Select(*w, w->tvXML.Root());
        EXPECT_EQ(Grids(*w->tableView), shown);
        Select(*w, ByTag(*w, QStringLiteral("only a comment")));
        EXPECT_EQ(Grids(*w->tableView), shown);
        // A tree of the root alone has no grids.
        w->tvXML.Clear();
        w->tvXML.Add(TreeNode(), tvwLast, QStringLiteral("t.xml"), QStringLiteral("t.xml"));
        Select(*w, w->tvXML.Root());
        EXPECT_EQ(w->tableView->GridCount(), 1);
        EXPECT_TRUE(w->tableView->GridView(0)->isHidden());
        EXPECT_EQ(w->tableView->hfgrdTableView(0).Rows(), 0);
        CloseQuietly(*w);
    }
}

TEST(TableBuild, TheSameLevelIsReusedAndAnEditedTreeRebuilt)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\"><k/></a><b/><a x=\"2\"/></r>"));
    TableView& table = *w->tableView;
    Select(*w, Element(*w, "a"));
    FlexGrid& grid = table.hfgrdTableView(0);
    const int calc = grid.Rows() - 1;
    grid.SetTextMatrix(calc, 2, QStringLiteral("mark"));  // a statistic, which a rebuild empties
    FlexGridView* second = table.GridView(1);

    // Another element of the level: the row moves, nothing is built.
    Select(*w, Element(*w, "a", 2));
    EXPECT_EQ(grid.TextMatrix(calc, 2), QStringLiteral("mark"));
    EXPECT_EQ(table.GridView(1), second);
    EXPECT_EQ(Selection(grid), "2,1-2,3");
    Select(*w, Element(*w, "b"));
    EXPECT_EQ(Selection(grid), "0,0-0,0");
    EXPECT_EQ(Selection(table.hfgrdTableView(1)), "1,1-1,2");
    EXPECT_EQ(table.miFocusGridIndex, 1);

    // A tree edit: the next showing builds the grids anew.
    Element(*w, "b").SetText(QStringLiteral("c"));
    w->mbTreeChanged = true;
    Select(*w, Element(*w, "c"));
    EXPECT_EQ(grid.TextMatrix(calc, 2), QString());
    EXPECT_EQ(Grids(table), "#0 <a>|x|Node Text / [1]+|1| / [2]-|2| / (Calc)||\n#1 <c>|Node Text / [1]-| / (Calc)|");
    // Another level: built for it.
    Select(*w, Element(*w, "k"));
    EXPECT_EQ(Grids(table), "#0 <k>|Node Text / [1]-| / (Calc)|");
    // The tree made again from the text, with new keys: built again.
    Select(*w, Element(*w, "a"));
    grid.SetTextMatrix(grid.Rows() - 1, 2, QStringLiteral("mark"));
    XMLToTree(w->rtxtXML->Text(), *w, 0);
    Select(*w, Element(*w, "a"));
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 2), QString());
    EXPECT_EQ(grid.TextMatrix(1, 0), Element(*w, "a").Key());
    CloseQuietly(*w);
}

TEST(TableBuild, CopyLast2ColumnAndTheLookupsLeaveTheSelection)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\" y=\"2\">t</a><a x=\"007\" y=\"4\">u</a></r>"));
    TableView& table = *w->tableView;
    Select(*w, Element(*w, "a", 2));
    FlexGrid& grid = table.hfgrdTableView(0);
    grid.SetRow(2);
    grid.SetCol(3);
    grid.SetRowSel(1);
    grid.SetColSel(2);
    // The lookups read their cell and leave the selection as it was.
    table.miEditRow = 1;
    table.miEditCol = 3;
    EXPECT_EQ(table.GetKeyByTableView(grid), Element(*w, "a").Key());
    EXPECT_EQ(table.GetTableViewLineKey(grid), Element(*w, "a", 2).Key());
    EXPECT_EQ(table.GetTableViewNodeName(grid), QStringLiteral("a"));
    EXPECT_EQ(table.GetPropNameByTableView(grid), QStringLiteral("y"));
    EXPECT_EQ(Selection(grid), "2,3-1,2");
    // Moving the text column one place right, the number mark with its text.
    grid.SetCols(grid.Cols() + 1);
    table.CopyLast2Column(grid);
    EXPECT_EQ(Grid(grid), "<a>|x|y||Node Text / [1]-|1|2||t / [2]-|7|4||u / (Calc)||||");
    EXPECT_EQ(Selection(grid), "2,3-1,2");
    grid.SetCols(grid.Cols() + 1);
    grid.SetTextMatrixShownAsNumber(2, grid.Cols() - 2, QStringLiteral("08"));
    table.CopyLast2Column(grid);
    EXPECT_EQ(grid.DisplayText(2, grid.Cols() - 1), QStringLiteral("8"));
    EXPECT_EQ(table.GetColumnIndex(QStringLiteral("y"), grid), 3);
    EXPECT_EQ(table.GetColumnIndex(QStringLiteral("Y"), grid), -1);
    // A header without its angle brackets is said twice; a grid too small is not read.
    grid.SetTextMatrix(0, 1, QStringLiteral(" b "));
    EXPECT_EQ(table.GetTableViewNodeName(grid), QStringLiteral("b"));
    EXPECT_EQ(Responder().MessageTexts(), QStringList({"Internal error!frmXMLEdit.GetTableViewNodeName",
                                                      "Internal error!frmXMLEdit.GetTableViewNodeName"}));
    grid.SetCols(2);
    EXPECT_EQ(table.GetTableViewNodeName(grid), QString());
    EXPECT_EQ(table.GetTableViewLineKey(grid), QString());
    CloseQuietly(*w);
}

namespace {

QString ManyRows(int first, int second)
{
    QString xml = QStringLiteral("<r>");
    for (int i = 0; i < first; ++i)
        xml += QStringLiteral("<a n=\"%1\"/>").arg(i);
    for (int i = 0; i < second; ++i)
        xml += QStringLiteral("<b/>");
    return xml + QStringLiteral("</r>");
}

// Where a grid's row stands in the viewport, and whether all of it shows.
bool RowInSight(TableView& table, int index, int row)
{
    FlexGridView* view = table.GridView(index);
    const double top = TwTop(table.pctTV) + TwTop(view) +
                       PixelsToTwipsY(view->viewport()->y() + view->rowViewportPosition(row));
    return top >= 0 && top + PixelsToTwipsY(view->rowHeight(row)) <= TwHeight(table.pctTableView) + 1;
}

}  // namespace

TEST(TableLayout, GridsStackAndEveryRowOfATallTableCanBeReached)
{
    MainWindowHolder holder;
    // Small grids fit: stacked without a gap, no scroll bar.
    DocWindow* small = OpenTableWindow(false, QStringLiteral("<r><a/><b/><b/><b/></r>"));
    Select(*small, Element(*small, "a"));
    TableView& s = *small->tableView;
    ASSERT_EQ(s.GridCount(), 2);
    const FlexGrid& b = s.hfgrdTableView(1);
    EXPECT_EQ(TwTop(s.GridView(0)), 0);
    EXPECT_EQ(TwTop(s.GridView(1)), TwTop(s.GridView(0)) + TwHeight(s.GridView(0)));
    EXPECT_NEAR(TwHeight(s.GridView(1)), b.RowHeight(0) + b.Rows() * b.RowHeight(1) + 250, 15);
    EXPECT_NEAR(TwHeight(s.pctTV), TwTop(s.GridView(1)) + TwHeight(s.GridView(1)) + 150, 15);
    EXPECT_TRUE(s.vsTableView->isHidden());
    EXPECT_EQ(s.GridView(0)->width(), s.pctTV->width());

    // Six thousand rows: the bar's range is finer than 1 to 100.
    DocWindow* w = OpenTableWindow(false, ManyRows(6000, 3));
    TableView& table = *w->tableView;
    Select(*w, Element(*w, "a"));
    QScrollBar* bar = table.vsTableView;
    EXPECT_FALSE(bar->isHidden());
    EXPECT_GT(bar->maximum(), 100);
    EXPECT_TRUE(RowInSight(table, 0, 1));
    // The bar's end shows the last row.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(RowInSight(table, 1, table.hfgrdTableView(1).Rows() - 1));
    // The wheel scrolls, over a grid.
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    QWidget* port = table.GridView(0)->viewport();
    QWheelEvent wheel(QPointF(20, 20), port->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &wheel);
    EXPECT_GT(bar->value(), before);
    // The keys bring the cell they move to into sight.
    FlexGridView* view = table.GridView(0);
    view->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(view, &end);
    EXPECT_EQ(table.hfgrdTableView(0).RowSel(), 6001);
    EXPECT_TRUE(RowInSight(table, 0, 6001));
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QApplication::sendEvent(view, &home);
    EXPECT_TRUE(RowInSight(table, 0, 1));
    // A selected node deep in the grid is brought into sight with its row.
    Select(*w, Element(*w, "a", 4000));
    EXPECT_TRUE(RowInSight(table, 0, 4000));
    CloseQuietly(*w);
    CloseQuietly(*small);
}

TEST(TableLayout, AScrollValueBeyondTheBarIsItsEndAndTheBarStillShows)
{
    MainWindowHolder holder;
    // A grid near the panel's very end: its place on the bar is past 100.
    DocWindow* w = OpenTableWindow(false, ManyRows(1500, 1));
    TableView& table = *w->tableView;
    Select(*w, Element(*w, "b"));
    QScrollBar* bar = table.vsTableView;
    ASSERT_EQ(bar->maximum(), 100);
    ASSERT_GT(TwTop(table.GridView(1)) / TwHeight(table.pctTV) * 100 + 1, 100.5);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(RowInSight(table, 1, 1));
    CloseQuietly(*w);
}
