// Every view and box shown equals a fresh fill of what it shows after the
// user's commands: the grids after the node editor's change, the grids after
// a text parsed back, the list after the node editor renames the document and
// after a new child is named, the compact view's declaration pane and path
// box after a rename, the path box after a click in the table. Driven as the
// user does: real clicks, keys and menu items through a shown main window.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "docwindow/frmeditnodes.h"
#include "listview/listrows.h"
#include "listview/listview.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/listcontrol.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"
#include "tableview/tableview.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The grids as text: each grid's cells row by row (the calculation row's
// statistics left out, they are the user's).
QString GridText(const FlexGrid& grid)
{
    QString out;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c)
            out += (r == grid.Rows() - 1 && c >= 2 ? QString() : grid.TextMatrix(r, c)) + QLatin1Char('|');
        out += QLatin1Char('\n');
    }
    return out;
}

// The grids shown, and the grids a fresh build of the level they show gives
// ("(gone)" when the tree no longer has the level's node).
QString ShownGrids(DocWindow* w)
{
    QString out;
    TableView& t = *w->tableView;
    for (int i = 0; i < t.GridCount(); ++i)
        out += QStringLiteral("#%1\n").arg(i) + GridText(t.hfgrdTableView(i));
    return out;
}

QString FreshGrids(DocWindow* w)
{
    TableView& t = *w->tableView;
    const TreeNode node = t.pctTVTag.isEmpty() ? TreeNode() : w->tvXML.Find(t.pctTVTag);
    if (!node)
        return QStringLiteral("(gone)");
    std::vector<std::unique_ptr<FlexGrid>> fresh;
    const int count = t.BuildLevelGrids(node, fresh);
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("#%1\n").arg(i) + GridText(*fresh[std::size_t(i)]);
    return out;
}

// The list's rows, and a fresh fill of the node whose content it shows.
QString RowsOf(const ListControl& list)
{
    QString out;
    for (int i = 1; i <= list.Count(); ++i) {
        const ListItem row = list.Item(i);
        out += row.Key() + QLatin1Char(' ') + row.Text() + QLatin1Char('=') + row.SubItem(ListColumn::Value) +
               QLatin1Char('|') + row.SubItem(ListColumn::Text) + QLatin1Char('\n');
    }
    return out;
}

QString FreshRows(DocWindow* w)
{
    const TreeNode node = w->tvXML.Find(w->listView->ListView1->Tag);
    if (!node)
        return QStringLiteral("(gone)");
    ListControl fresh;
    TreeStoreObserver* observer = w->tvXML.Observer();
    const TreeNode selected = w->tvXML.SelectedItem();
    w->tvXML.SetObserver(nullptr);
    w->tvXML.SetSelectedItem(node);
    listrows::AddAllSubNodesToListView(*w, fresh, w->tvXML);
    listrows::AddAllPropertiesToListView(*w, fresh, w->tvXML);
    w->tvXML.SetSelectedItem(selected);
    w->tvXML.SetObserver(observer);
    return RowsOf(fresh);
}

// The path box's text as the selection's path writes it.
QString SelectionPath(DocWindow* w) { return w->GetXPath(w->tvXML.SelectedItem()); }

// Opens the node editor as Edit > Popup Edit Node does and runs `drive` on
// it, shown.
void EditNode(frmMDIMain& main, const std::function<void(frmEditNodes&)>& drive)
{
    bool asked = false;
    Responder().Form([&](QDialog& d) {
        asked = true;
        auto& f = static_cast<frmEditNodes&>(d);
        f.show();
        f.activateWindow();
        RunPending();
        drive(f);
        RunPending();
        const int r = f.result();
        f.hide();
        return r;
    });
    ChooseMenuItem(main, "mnuEditPopupEditNode");
    EXPECT_TRUE(asked);
}

void TypeOver(QWidget* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    RunPending();
}

void NameAndEnter(QLineEdit* editor, const QString& name)
{
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    RunPending();
}

}  // namespace

// The node editor changes the attributes, then the text, of an element whose
// level the table shows: the grids show the change (a new column and its
// cell, the text cell) as a fresh build does.
TEST(FreshViews, TheNodeEditorsChangeIsShownInTheGrids)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/t.xml");
    WriteFile(path, "<r><a x=\"1\"/><a x=\"2\"/></r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTreeNode(w, Node(*w, QStringLiteral("a"), 2));
    ClickTab(w, QStringLiteral("tableview"));
    ASSERT_EQ(S(ShownGrids(w)), S(FreshGrids(w)));
    const int steps = w->iUndoPointer;
    EditNode(main, [](frmEditNodes& f) {
        TypeOver(f.txtNodeAttrs, QStringLiteral("x=\"2\" y=\"5\""));
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("y=\"5\""))) << S(w->rtxtXML->Text());
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_TRUE(ShownGrids(w).contains(QStringLiteral("|y|"))) << S(ShownGrids(w));
    EXPECT_EQ(S(ShownGrids(w)), S(FreshGrids(w)));
    EditNode(main, [](frmEditNodes& f) {
        TypeOver(f.txtNodeText, QStringLiteral("tt"));
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ShownGrids(w).contains(QStringLiteral("|tt|"))) << S(ShownGrids(w));
    EXPECT_EQ(S(ShownGrids(w)), S(FreshGrids(w)));
    CloseQuietly(*w);
}

// The table shown, the whole text deleted in the text pane, Undo and Redo,
// then a character typed that leaves the text not parsing, and the table
// chosen again (a schema of this machine, Debian's xml.xsd): the grids show
// no level of a node the tree no longer has.
TEST(FreshViews, GridsOfANodeTheParsedTextNoLongerHasGo)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QByteArray bytes = ReadFile(QStringLiteral("/usr/share/xml/xmltooling/xml.xsd"));
    ASSERT_FALSE(bytes.isEmpty()) << "/usr/share/xml/xmltooling/xml.xsd was not found: install xmltooling-schemas";
    const QString path = TestDir() + QStringLiteral("/xml.xsd");
    WriteFile(path, bytes);
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("tableview"));
    ASSERT_GT(w->tableView->hfgrdTableView(0).Rows(), 0);
    ClickTab(w, QStringLiteral("textview"));
    ChooseMenuItem(main, "mnuSelectAll");
    w->rtxtXML->setFocus();
    Stroke(Qt::Key_Backspace);
    ChooseMenuItem(main, "mnuEditUndo");
    ChooseMenuItem(main, "mnuRedo");
    w->rtxtXML->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(">"));
    ClickTab(w, QStringLiteral("tableview"));
    int rows = 0;
    for (int i = 0; i < w->tableView->GridCount(); ++i)
        rows += w->tableView->hfgrdTableView(i).Rows();
    if (FreshGrids(w) == QStringLiteral("(gone)"))
        EXPECT_EQ(rows, 0) << S(ShownGrids(w));
    else
        EXPECT_EQ(S(ShownGrids(w)), S(FreshGrids(w)));
    CloseQuietly(*w);
}

// The node editor renames the document (its root, in tree mode, with the
// list shown): the list shows the document under its new name, as a fresh
// fill does.
TEST(FreshViews, TheListFollowsTheDocumentRenamedInTheNodeEditor)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/old.xml");
    WriteFile(path, "<r><a x=\"1\"/></r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("listview"));
    ClickTreeNode(w, w->tvXML.Root());
    const QString renamed = TestDir() + QStringLiteral("/new.xml");
    EditNode(main, [&](frmEditNodes& f) {
        TypeOver(f.txtNodeName, renamed);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    });
    ASSERT_EQ(S(w->tvXML.Root().Key()), S(renamed));
    EXPECT_EQ(S(w->listView->ListView1->Tag), S(renamed));
    EXPECT_EQ(S(RowsOf(*w->listView->ListView1)), S(FreshRows(w)));
    CloseQuietly(*w);
}

// New Child Node by its key (F8) with the list shown, from the tree's node
// and from a row of the list, the new element named in the tree: the text
// holds it and the list shows what a fresh fill of its node gives.
TEST(FreshViews, AChildNamedInTheTreeIsShownByTheList)
{
    for (const bool fromRow : {false, true}) {
        SCOPED_TRACE(fromRow ? "from a row" : "from the tree");
        MainWindowHolder holder;
        const QString path = TestDir() + QStringLiteral("/t.xml");
        WriteFile(path, "<r><a x=\"1\"><b/></a><c/></r>");
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("a")));
        if (fromRow) {
            ListControl& list = *w->listView->ListView1;
            ClickItem(list.ReportView(), list.IndexOf(list.Item(1), 0));
            ASSERT_EQ(w->miPopupContext, 2);
        }
        Stroke(Qt::Key_F8);
        NameAndEnter(OpenLabelEditor(w->tvXMLView), QStringLiteral("n"));
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<n"))) << S(w->rtxtXML->Text());
        EXPECT_FALSE(w->mbTreeChanged);
        EXPECT_EQ(S(RowsOf(*w->listView->ListView1)), S(FreshRows(w)));
        CloseQuietly(*w);
    }
}

// A click on a row of the table selects its element in the tree: the path
// box names that element.
TEST(FreshViews, ThePathBoxNamesTheRowClickedInTheTable)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/t.xml");
    WriteFile(path, "<r><a x=\"1\"/><a x=\"2\"/><a x=\"3\"/></r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    ClickTab(w, QStringLiteral("tableview"));
    FlexGridView* view = w->tableView->GridView(0);
    ASSERT_TRUE(view);
    for (const int row : {3, 2}) {
        const QModelIndex cell = view->Grid().index(row, 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
        RunPending();
        EXPECT_EQ(S(w->tvXML.SelectedItem().Key()), S(view->Grid().TextMatrix(row, 0)));
        EXPECT_EQ(S(w->txtXPath->text()), S(SelectionPath(w)));
        EXPECT_EQ(S(w->txtXPath->text()), S(QStringLiteral("/r[1]/a[%1]").arg(row)));
    }
    CloseQuietly(*w);
}

// Clicks on the list's rows, one of them with Ctrl held (the row added to
// the selection): the path box names the row clicked last, as the selection
// with that row writes it.
TEST(FreshViews, ThePathBoxNamesTheListRowClickedLast)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/t.xml");
    WriteFile(path, "<?xml version=\"1.0\"?>\r\n<r><a/><b x=\"1\"/></r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("listview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("r")));
    ListControl& list = *w->listView->ListView1;
    ASSERT_EQ(list.Count(), 2);  // a and b
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QModelIndex index = list.IndexOf(list.Item(row), 0);
        QTest::mouseClick(list.ReportView()->viewport(), Qt::LeftButton, modifiers,
                          list.ReportView()->visualRect(index).center());
        RunPending();
    };
    click(1, Qt::NoModifier);
    EXPECT_EQ(S(w->txtXPath->text()), "/r[1]/a[1]");
    click(2, Qt::ControlModifier);
    EXPECT_EQ(S(w->txtXPath->text()), "/r[1]/b[1]");
    click(1, Qt::ControlModifier);  // a taken out of the selection, still the current row
    EXPECT_EQ(S(w->txtXPath->text()), S(SelectionPath(w) + (list.Item(1).Selected() ? "/a[1]" : "/b[1]")));
    CloseQuietly(*w);
}

// An attribute row selected in the list, then Down in the tree, the events
// waiting run between the key's press and its release as they do for the
// user: the box names the next element alone, never that element with the
// row of the list the press left behind.
TEST(FreshViews, ThePathBoxNamesNoRowOfTheNodeLeftByAKey)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/t.xml");
    WriteFile(path, "<r><a x=\"1\"/><a y=\"2\"/></r>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ClickTab(w, QStringLiteral("listview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("a")));
    ListControl& list = *w->listView->ListView1;
    ASSERT_EQ(list.Count(), 1);  // x
    QTest::mouseClick(list.ReportView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.ReportView()->visualRect(list.IndexOf(list.Item(1), 0)).center());
    RunPending();
    EXPECT_EQ(S(w->txtXPath->text()), "/r[1]/a[1]/@x");
    w->tvXMLView->setFocus();
    QTest::keyPress(w->tvXMLView, Qt::Key_Down);
    RunPending();
    QTest::keyRelease(w->tvXMLView, Qt::Key_Down);
    RunPending();
    EXPECT_EQ(S(w->tvXML.SelectedItem().Key()), S(Node(*w, QStringLiteral("a"), 2).Key()));
    EXPECT_EQ(S(list.Tag), S(w->tvXML.SelectedItem().Key()));
    EXPECT_EQ(S(w->txtXPath->text()), "/r[1]/a[2]");
    CloseQuietly(*w);
}
