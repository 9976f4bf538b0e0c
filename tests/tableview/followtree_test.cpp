// The grids follow the tree, however it changed: a tab chosen again or a
// window activated again shows the tree as it is now, whichever view or
// window changed it, and so does the table in front after an Undo or a
// delete of the rows it showed.

#include "tableview/tablehelper.h"

#include "listview/listtest.h"
#include "support/testsupport.h"

#include "core/globals.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/textpane.h"
#include "tableview/tableview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class FollowTree : public ::testing::Test {
protected:
    void SetUp() override { gbDebug = true; }  // an internal error would show its box
    MainWindowHolder holder;
};

// A statistic chosen for a cell of the calculation row of grid 0, as the
// user does it: the cell double-clicked, the combo's list dropped with a
// click on its arrow, the entry clicked.
void ChooseStatistic(DocWindow* w, int row, int col, const QString& entry)
{
    FlexGridView* view = w->tableView->GridView(0);
    const QPoint cell = view->visualRect(view->Grid().index(row, col)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    RunPending();
    QComboBox* combo = w->tableView->cmbSum;
    ASSERT_FALSE(combo->isHidden());
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(combo->width() - 4, combo->height() / 2));
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    const QPoint at = list->visualRect(found[0]).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
}

}  // namespace

// The table shown, then the list renames, deletes and changes attributes:
// the table tab chosen again shows them as the tree has them, and so does
// an Undo with the table in front.
TEST_F(FollowTree, ATabChosenAgainShowsTheTreeAsItIsNow)
{
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a x=\"1\" y=\"2\" z=\"3\"/><a x=\"4\"/></r>"));
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    ASSERT_EQ(Grids(*w->tableView), "#0 <a>|x|y|z|Node Text / [1]-|1|2|3| / [2]-|4||| / (Calc)||||");

    ClickTab(w, QStringLiteral("listview"));
    ClickCell(w, QStringLiteral("y"), 0);
    ChooseMenuItem(main, "mnuEditName");
    QLineEdit* label = LabelEditor(w);
    ASSERT_TRUE(label);
    label->setText(QStringLiteral("w"));
    QTest::keyClick(label, Qt::Key_Return);
    RunPending();
    ClickCell(w, QStringLiteral("z"), 0);
    ChooseMenuItem(main, "mnuDelete");
    ClickCell(w, QStringLiteral("x"), 1);
    TypeAtEndAndTab(w, QStringLiteral("0"));
    ASSERT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<a  x=\"10\" w=\"2\">"))) << S(w->rtxtXML->Text());

    ClickTab(w, QStringLiteral("tableview"));
    EXPECT_EQ(Grids(*w->tableView), "#0 <a>|x|w|Node Text / [1]-|10|2| / [2]-|4|| / (Calc)|||");
    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_EQ(Grids(*w->tableView), "#0 <a>|x|w|Node Text / [1]-|1|2| / [2]-|4|| / (Calc)|||");
    EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join('\n'));
}

// A cell's value given to a row that lacked the attribute: the grid in front
// shows it under its column, as built, and the table tab chosen again shows
// the same grids (no tree change but the table's own edits, which its cells
// show): the columns in the order built, each cell under its own header, the
// calculation row's result kept, and the row the user was on selected.
TEST_F(FollowTree, ATabChosenAgainAfterACellEditShowsTheGridsAsTheyAre)
{
    const struct {
        const char* name;
        bool schema;
        const char* text;
        const char* select;  // the caption of the node whose level the table shows, and which of them
        int nth;
        int col;             // the column of row 1 given `value`
        const char* value;
        const char* edited;
        const char* selected;  // in grid 0 when the tab is chosen again: row 2, the one clicked
    } cases[] = {
        {"XML window", false, "<r><a x=\"1\"/><a y=\"2\" z=\"3\"/><b/></r>", "a", 1, 4, "9",
         "#0 <a>|x|y|z|Node Text / [1]-|1||9| / [2]-||2|3| / (Calc)|1|||\n#1 <b>|Node Text / [1]-| / (Calc)|",
         "2,1-2,5"},
        {"schema window", true,
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"k\" type=\"xs:int\"/>"
         "<xs:complexType name=\"t\"><xs:sequence><xs:element ref=\"k\" minOccurs=\"0\"/>"
         "<xs:element name=\"n\" type=\"xs:string\" minOccurs=\"0\"/></xs:sequence></xs:complexType></xs:schema>",
         "xs:element", 2, 5, "xs:int",
         "#0 <xs:element>|ref|minOccurs|name|type|Node Text / [1]-|k|0||xs:int| / [2]-||0|n|xs:string|",
         "2,1-2,6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenTableWindow(c.schema, QString::fromLatin1(c.text));
        w->tvXMLView->expandAll();
        ClickTreeNode(w, Node(*w, QString::fromLatin1(c.select), c.nth));
        FlexGridView* view = w->tableView->GridView(0);
        FlexGrid& grid = view->Grid();
        // The XML window's calculation row: the Sum of column x.
        if (!c.schema)
            ChooseStatistic(w, grid.Rows() - 1, 2, QStringLiteral("Sum"));
        const QPoint cell = view->visualRect(grid.index(1, c.col)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        RunPending();
        ASSERT_FALSE(w->tableView->txtTView->isHidden());
        w->tableView->txtTView->setText(QString::fromLatin1(c.value));
        ClickGridCell(w, 0, 2, 2);  // a click on another cell commits
        EXPECT_EQ(Grids(*w->tableView), c.edited);
        ClickTab(w, QStringLiteral("listview"));
        ClickTab(w, QStringLiteral("tableview"));
        EXPECT_EQ(Grids(*w->tableView), c.edited);
        EXPECT_EQ(Selection(grid), c.selected);
        EXPECT_EQ(w->tableView->miFocusGridIndex, 0);
        EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join('\n'));
        CloseQuietly(*w);
    }
}

// Delete of the document element's row leaves no grid showing it.
TEST_F(FollowTree, DeletingTheDocumentElementsRowEmptiesTheTable)
{
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<?xml version=\"1.0\"?><r><a/></r>"));
    ClickTreeNode(w, Node(*w, QStringLiteral("r")));
    ASSERT_EQ(Grids(*w->tableView), "#0 <r>|Node Text / [1]+| / (Calc)|");
    ClickGridCell(w, 0, 1, 1);
    ChooseMenuItem(main, "mnuDelete");
    EXPECT_EQ(w->rtxtXML->Text(), QStringLiteral("<?xml version=\"1.0\"?>"));
    EXPECT_EQ(Grids(*w->tableView), "#0 ");
    EXPECT_TRUE(w->tableView->GridView(0)->isHidden());
}

// Generate Schema's Yes writes the schema's location into the document's
// root element while the new schema window is active: the document's
// window, active again, shows the new attributes in its table.
TEST_F(FollowTree, AWindowActivatedAgainShowsWhatAnotherWindowWroteIntoIt)
{
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r a=\"1\"><c/></r>"));
    ClickTreeNode(w, Node(*w, QStringLiteral("r")));
    ASSERT_EQ(Grids(*w->tableView), "#0 <r>|a|Node Text / [1]+|1| / (Calc)||");
    // The schema's save declined, its compile's message, Yes to the link.
    Responder().Cancel().Button(vbOK).Button(vbYes);
    ChooseMenuItem(main, "mnuGenSchema");
    ASSERT_EQ(ActiveForm(), w);
    EXPECT_EQ(Grids(*w->tableView), "#0 <r>|a|xmlns:xsi|xsi:noNamespaceSchemaLocation|Node Text / "
                                    "[1]+|1|http://www.w3.org/2001/XMLSchema-instance|new1.xsd| / (Calc)||||");
}

// Ctrl+X on a row of the table is one step: the text without the row's
// element, and Undo gives the text back as it was opened, layout and all.
TEST_F(FollowTree, CtrlXOnARowIsOneStepThatUndoTakesBackExactly)
{
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r>\n  <a x=\"1\"/>  <a x=\"2\"/>\n</r>"));
    const QString opened = w->rtxtXML->Text();
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    ASSERT_EQ(Grids(*w->tableView), "#0 <a>|x|Node Text / [1]-|1| / [2]-|2| / (Calc)||");
    const int steps = w->iUndoPointer;
    ClickGridCell(w, 0, 1, 1);
    ASSERT_EQ(QApplication::focusWidget(), w->tableView->GridView(0));
    Stroke(Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("x=\"1\""))) << S(w->rtxtXML->Text());
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("x=\"2\""))) << S(w->rtxtXML->Text());
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    ChooseMenuItem(main, "mnuEditUndo");
    EXPECT_EQ(S(w->rtxtXML->Text()), S(opened));
    EXPECT_EQ(w->iUndoPointer, steps);
    EXPECT_EQ(Grids(*w->tableView), "#0 <a>|x|Node Text / [1]-|1| / [2]-|2| / (Calc)||");
    EXPECT_TRUE(Responder().MessageTexts().isEmpty()) << S(Responder().MessageTexts().join('\n'));
}
