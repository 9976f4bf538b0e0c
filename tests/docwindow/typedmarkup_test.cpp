// Markup typed as an element's text into the list or the table (a child
// element, a comment, an instruction, a CDATA section, with text around
// them or not) is taken, and becomes the nodes it stands for: the tree holds
// what a reading of the text gives, the view shows what the tree then holds,
// and the edit is one undo step. Driven as the user does: a click or a
// double click opens the cell, keys type into it, a click on another tab
// leaves it.

#include "support/windowhelper.h"

#include "support/testsupport.h"
#include "support/treeroads.h"

#include "core/nodekeys.h"
#include "listview/listeditors.h"
#include "listview/listview.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "tableview/tableview.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The tree below its top node, one line a node: depth, kind, caption and
// what it holds (no keys: a fresh reading makes keys of its own).
QString Shape(const TreeStore& tree)
{
    QString out;
    const std::function<void(TreeNode, int)> walk = [&](TreeNode n, int depth) {
        for (; n; n = n.Next()) {
            out += QString(depth, QLatin1Char(' ')) + QString::number(int(GetKeyType(n))) + QLatin1Char(' ') +
                   n.Text() + QStringLiteral(" [") + n.Tag() + QStringLiteral("]\n");
            walk(n.Child(), depth + 1);
        }
    };
    walk(tree.Root().Child(), 0);
    return out;
}

ListItem ListRow(DocWindow* w, const QString& name)
{
    ListControl& list = *w->listView->ListView1;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).Text() == name)
            return list.Item(i);
    return {};
}

// A click on a cell of the list, which opens its value box.
void ClickListCell(DocWindow* w, const QString& name, int column)
{
    ListControl& list = *w->listView->ListView1;
    const ListItem row = ListRow(w, name);
    ASSERT_TRUE(row) << S(name);
    const QModelIndex index = list.IndexOf(row, column);
    list.ReportView()->scrollTo(index);
    list.ReportView()->setFocus(Qt::MouseFocusReason);
    SendClick(list.ReportView()->viewport(), list.ReportView()->visualRect(index).center());
    RunPending();
}

// A double click on a cell of the first grid, which opens its editor.
void DoubleClickGridCell(DocWindow* w, int row, int col)
{
    FlexGridView* view = w->tableView->GridView(0);
    ASSERT_TRUE(view);
    const QPoint at = view->visualRect(view->Grid().index(row, col)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunPending();
}

}  // namespace

TEST(TypedMarkup, BecomesTheNodesItStandsForInTheListAndTheTable)
{
    struct Case {
        const char* name;
        const char* shown;  // the node whose content the list shows, or the table's row element
        bool table;
        const char* row;    // the list's row
        int column;         // the list's column; the table's row
        const char* typed;
        const char* written;  // found in the text afterwards
    };
    const Case cases[] = {
        {"the list: a text row, an element of a prefix in scope", "a", false, "Node Text", 1, "x<p:b>y</p:b>z",
         "<a>x<p:b>y</p:b>z</a>"},
        {"the list: an element's text, where it has none", "r", false, "e", 2, "<!--k-->", "<!--k-->"},
        {"the list: an element's text, where it has one", "r", false, "a", 2, "<?pi d?>", "<?pi d?>"},
        {"the table: an element's text, where it has one", "a", true, nullptr, 1, "<![CDATA[c]]>v",
         "<![CDATA[c]]>v</a>"},
        {"the table: an element's text, where it has none", "a", true, nullptr, 2, "<x/>", "<x></x>"},
    };
    for (const bool schema : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window, " : "XML window, ") + c.name);
            MainWindowHolder holder;
            DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("m.xsd") : QStringLiteral("m.xml"),
                                          QStringLiteral("<r xmlns:p=\"urn:p\"><a>t</a><a/><e/></r>"));
            w->tvXMLView->expandAll();
            ClickTab(w, c.table ? QStringLiteral("tableview") : QStringLiteral("listview"));
            ClickTreeNode(w, Node(*w, QString::fromUtf8(c.shown)));
            QWidget* editor = nullptr;
            if (c.table) {
                const int last = w->tableView->hfgrdTableView(0).Cols() - 1;
                DoubleClickGridCell(w, c.column, last);
                editor = w->tableView->txtTView;
            } else {
                // The text column is reached from the row's first value cell by Tab.
                ClickListCell(w, QString::fromUtf8(c.row), 1);
                editor = w->listView->txtListView;
                if (c.column == 2) {
                    QTest::keyClick(editor, Qt::Key_Tab);
                    RunPending();
                }
                ASSERT_EQ(S(w->listView->txtListView->Tag), std::to_string(c.column));
            }
            ASSERT_TRUE(editor && editor->isVisible()) << "the cell's editor opens";
            const int steps = w->iUndoPointer;
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QString::fromUtf8(c.typed));
            ClickTab(w, QStringLiteral("textview"));

            const QString text = w->rtxtXML->Text();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.written))) << S(text);
            EXPECT_EQ(w->iUndoPointer, steps + 1);
            TreeStore fresh;
            ASSERT_TRUE(LoadTreeWithoutWindow(text, schema, fresh));
            EXPECT_EQ(S(Shape(w->tvXML)), S(Shape(fresh)));
            // The view left behind shows the tree as it now is.
            if (c.table) {
                const FlexGrid& g = w->tableView->hfgrdTableView(0);
                const TreeNode element = w->tvXML.Find(g.TextMatrix(c.column, 0));
                ASSERT_TRUE(element);
                const TreeNode first = FirstTextChild(element);
                EXPECT_EQ(S(g.TextMatrix(c.column, g.Cols() - 1)), S(first ? first.Tag() : QString()));
                // Its label tells whether it now holds elements.
                bool holds = false;
                for (TreeNode n = element.Child(); n; n = n.Next())
                    holds = holds || GetKeyType(n) == NODE_ELEMENT;
                EXPECT_EQ(S(g.TextMatrix(c.column, 1)),
                          S(QStringLiteral("[%1]").arg(c.column) + (holds ? QLatin1Char('+') : QLatin1Char('-'))));
            } else {
                ListControl& list = *w->listView->ListView1;
                for (int i = 1; i <= list.Count(); ++i)
                    if (list.Item(i).SmallIcon() != NODE_ATTRIBUTE) {
                        EXPECT_TRUE(w->tvXML.Find(list.Item(i).Key())) << S(list.Item(i).Text());
                    }
            }
            CloseQuietly(*w);
        }
    }
}
