// The list's keys, mouse and drops: the shortcut table of a key's release,
// the pop-up menu's items by the row under a right click, the drag of the
// selected rows and what a drop of tree nodes or list rows copies where.

#include "listtest.h"

#include "support/testsupport.h"

#include "core/treetext.h"
#include "docwindow/dragdata.h"
#include "docwindow/treeclipboard.h"
#include "mainwindow/menuflags.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/units.h"
#include "textview/textview.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

DocWindow* Open(bool schema, const char* name, const QString& xml)
{
    DocWindow* w = OpenTestWindow(schema, QString::fromLatin1(name), xml);
    w->TreeChangeTextView();
    return w;
}

// The first row of a kind (its small icon).
ListItem RowOfKind(DocWindow* w, int kind)
{
    ListControl& list = *w->listView->ListView1;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i).SmallIcon() == XmlNodeType(kind))
            return list.Item(i);
    return {};
}

// A point inside the row (twips, the list's coordinates).
void RowPoint(DocWindow* w, const ListItem& row, float& x, float& y)
{
    CellPoint(w, row, 0, x, y);
}

// The drag and drop events of the list's viewport at a row, or below the
// rows when none is given.
bool Drop(DocWindow* w, QMimeData* data, const ListItem& row)
{
    std::unique_ptr<QMimeData> owned(data);
    ListControl& list = *w->listView->ListView1;
    QWidget* viewport = list.ReportView()->viewport();
    const QPoint at = row ? list.ReportView()->visualRect(list.IndexOf(row)).center()
                          : QPoint(5, viewport->height() - 3);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier, QEvent::DragEnter);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return true;
}

QMimeData* TreeDrag(DocWindow* w, const QString& caption)
{
    return NewWindowDragData(kTreeNodeFormat, *w, QStringLiteral("tvXML"), {Node(*w, caption).Key()});
}

QMimeData* RowsDrag(DocWindow* w, const QStringList& names)
{
    QStringList keys;
    for (const QString& name : names)
        keys << RowNamed(w, name).Key();
    return NewWindowDragData(kListItemsFormat, *w, QStringLiteral("ListView1"), keys);
}

}  // namespace

// Each key pressed and released on the list as a keyboard does.
TEST(ListKeys, TheReleaseOfAKeyRunsTheListsTable)
{
    const QString doc = QStringLiteral("<r><a k=\"1\"/><b/><c/></r>");
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(DocWindow*)> check;
    };
    const auto rows = [](DocWindow* w) { return w->listView->ItemCount(); };
    const auto mode = [](DocWindow* w) {
        EXPECT_TRUE(w->listView->ListView1->CurrentView()->hasFocus());
        return w->listView->ListViewStyle();
    };
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"Ctrl+C", Qt::Key_C, ctrl, [](DocWindow* w) { EXPECT_EQ(giClipKind, 2); EXPECT_EQ(goClipSource.data(), w); }},
        {"Ctrl+Shift+C as Ctrl+C", Qt::Key_C, ctrl | Qt::ShiftModifier,
         [](DocWindow* w) { EXPECT_EQ(goClipSource.data(), w); }},
        {"C alone copies nothing", Qt::Key_C, none, [](DocWindow*) { EXPECT_EQ(giClipKind, 0); }},
        {"Ctrl+X", Qt::Key_X, ctrl, [&](DocWindow* w) { EXPECT_EQ(giClipKind, 2); EXPECT_EQ(rows(w), 2); }},
        {"Delete", Qt::Key_Delete, none, [&](DocWindow* w) { EXPECT_EQ(rows(w), 2); }},
        {"Ctrl+Delete", Qt::Key_Delete, ctrl, [&](DocWindow* w) { EXPECT_EQ(rows(w), 2); }},
        {"Shift+Alt+Delete", Qt::Key_Delete, Qt::ShiftModifier | Qt::AltModifier,
         [&](DocWindow* w) { EXPECT_EQ(rows(w), 2); }},
        {"Ctrl+A", Qt::Key_A, ctrl, [](DocWindow* w) { EXPECT_EQ(w->listView->ListView1->SelectedItems().size(), 3); }},
        // The view modes: the list keeps the focus in the view it shows.
        {"Ctrl+W", Qt::Key_W, ctrl, [&](DocWindow* w) { EXPECT_EQ(mode(w), 0); }},
        {"Ctrl+R", Qt::Key_R, ctrl, [&](DocWindow* w) { EXPECT_EQ(mode(w), 1); }},
        {"Ctrl+E", Qt::Key_E, ctrl, [&](DocWindow* w) { EXPECT_EQ(mode(w), 2); }},
        {"Ctrl+Q after Ctrl+E", Qt::Key_Q, ctrl, [&](DocWindow* w) { EXPECT_EQ(mode(w), 3); }},
        {"Right opens the editor on the value", Qt::Key_Right, none,
         [](DocWindow* w) { EXPECT_FALSE(w->listView->txtListView->isHidden()); }},
        // Tab stays in the list for its release.
        {"Tab too", Qt::Key_Tab, none, [](DocWindow* w) {
             EXPECT_EQ(S(w->listView->txtListView->Tag), "1");
             EXPECT_TRUE(w->listView->txtListView->hasFocus());
         }},
        {"Shift+Tab too", Qt::Key_Backtab, Qt::ShiftModifier, [](DocWindow* w) {
             EXPECT_EQ(S(w->listView->txtListView->Tag), "1");
             EXPECT_TRUE(w->listView->txtListView->hasFocus());
         }},
        {"Enter gives the tree the focus", Qt::Key_Return, none, [](DocWindow* w) {
             EXPECT_TRUE(w->tvXMLView->hasFocus());
             EXPECT_EQ(S(w->listView->ListView1->SelectedItem().Text()), "b");
         }},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetClipboardGlobals();
        DocWindow* w = Open(false, "t.xml", doc);
        ShowInList(w, QStringLiteral("r"));
        if (QString::fromLatin1(c.name) == QStringLiteral("Ctrl+Q after Ctrl+E"))
            w->listView->SetListViewStyle(2);
        w->listView->ListView1->CurrentView()->setFocus();
        SelectRows(w, {QStringLiteral("b")});
        w->miPopupContext = 1;
        Stroke(c.key, c.modifiers);
        EXPECT_EQ(w->miPopupContext, 2);
        c.check(w);
        w->listView->CommitOpenEditors();
        CloseQuietly(*w);
    }

    // In the other view modes Right and Tab open nothing, and the list keeps
    // the focus.
    DocWindow* w = Open(false, "t.xml", doc);
    ShowInList(w, QStringLiteral("r"));
    w->listView->SetListViewStyle(2);
    w->listView->ListView1->CurrentView()->setFocus();
    SelectRows(w, {QStringLiteral("b")});
    for (int key : {Qt::Key_Right, Qt::Key_Tab}) {
        Stroke(key);
        EXPECT_TRUE(w->listView->txtListView->isHidden());
        EXPECT_TRUE(w->listView->ListView1->CurrentView()->hasFocus());
    }
    // Ctrl let go before the letter still counts, and the view makes no
    // copy of its own.
    ResetClipboardGlobals();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ShowInList(w, QStringLiteral("r"));
    SelectRows(w, {QStringLiteral("b")});
    QWidget* view = w->listView->ListView1->CurrentView();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "before");
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(view, &ctrlUp);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    EXPECT_EQ(giClipKind, 2);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), S(GetTreeNodesXML(Node(*w, QStringLiteral("b")), QStringLiteral("\t"))));
    // The Ctrl keys of the table are the list's own, not the menus'
    // shortcuts: they would run twice. Others stay the menus'.
    for (const auto& [key, kept] : {std::pair{Qt::Key_V, true}, std::pair{Qt::Key_C, true},
                                    std::pair{Qt::Key_S, false}, std::pair{Qt::Key_O, false}}) {
        QKeyEvent over(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        over.ignore();
        QApplication::sendEvent(w->listView->ListView1->CurrentView(), &over);
        EXPECT_EQ(over.isAccepted(), kept) << key;
    }
    CloseQuietly(*w);
}

TEST(ListMouse, ARightClickSetsThePopupMenuByTheRow)
{
    const QString doc =
        QStringLiteral("<!DOCTYPE doc [<!ENTITY e \"x\">]><!--top--><r><![CDATA[z]]><!--c--><a k=\"1\"/>t<?p q?></r>");
    struct Case {
        const char* name;
        QString shown;   // the node the list shows ("" the root)
        int rowKind;     // the selected row's kind; 0 none
        QStringList disabled;
    };
    const QString cnode = QStringLiteral("mnuNewCNodeP"), node = QStringLiteral("mnuNewNodeP"),
                  attr = QStringLiteral("mnuNewAttrP"), text = QStringLiteral("mnuNewNodeTextP"),
                  comment = QStringLiteral("mnuNewCommentP"), cut = QStringLiteral("mnuCutP"),
                  copy = QStringLiteral("mnuCopyP"), del = QStringLiteral("mnuDeleteP"),
                  rename = QStringLiteral("mnuEditP"), value = QStringLiteral("mnuEditAttrP");
    const Case cases[] = {
        {"an attribute row", QStringLiteral("a"), 2, {cnode}},
        {"an element row", QStringLiteral("r"), 1, {}},
        {"an element row of the root's list", QString(), 1, {node, attr, text}},
        {"a comment row", QStringLiteral("r"), 8, {cnode, rename, text}},
        {"a text row", QStringLiteral("r"), 3, {cnode, rename, text}},
        {"an instruction row", QStringLiteral("r"), 7, {cnode, rename, text}},
        {"a comment row of the root's list", QString(), 8, {cnode, rename, text, node, attr}},
        {"a CDATA row, as a comment row", QStringLiteral("r"), 4, {cnode, rename, text}},
        {"the document type row, as a comment row", QString(), 10, {cnode, rename, text, node, attr}},
        {"no row in an element's list", QStringLiteral("r"), 0, {rename, value}},
        {"no row in a comment's list", QStringLiteral("#comment"), 0, {cnode, node, attr, text, comment, rename}},
        {"no row in the root's list: what the tree's root offers", QString(), 0,
         {cnode, node, attr, text, cut, copy, del, rename, value}},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = Open(false, "t.xml", doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowInList(w, c.shown);
        w->listView->ListView1->ClearSelection();
        if (c.rowKind) {
            const ListItem row = RowOfKind(w, c.rowKind);
            ASSERT_TRUE(row);
            w->listView->ListView1->SetSelectedItem(row);
        }
        main.EnableAllMenuItem();
        w->listView->ListView1_MouseUp(2, 0, 100, 100);
        EXPECT_TRUE(main.mnuPopup->isVisible());
        main.mnuPopup->hide();
        for (const QString& item : {cnode, node, attr, text, comment, cut, copy, QStringLiteral("mnuPasteP"), del,
                                    rename, value}) {
            EXPECT_EQ(EnabledFlag(main.MenuItem(item)), !c.disabled.contains(item)) << S(item);
        }
        EXPECT_TRUE(w->listView->txtListView->isHidden());
    }
    // The twins in the main menus go with the pop-up's items.
    EXPECT_FALSE(EnabledFlag(main.MenuItem(QStringLiteral("mnuNewCNode"))));
    EXPECT_FALSE(EnabledFlag(main.MenuItem(QStringLiteral("mnuEditName"))));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    CloseQuietly(*w);

    // The schema window shows its Schema Design menu, whatever is selected.
    DocWindow* s = Open(true, "t.xsd", QStringLiteral("<r><a/></r>"));
    ShowInList(s, QStringLiteral("r"));
    s->listView->ListView1_MouseUp(2, 0, 100, 100);
    EXPECT_TRUE(main.mnuXSD->isVisible());
    EXPECT_FALSE(main.mnuPopup->isVisible());
    main.mnuXSD->hide();
    CloseQuietly(*s);
}

TEST(ListMouse, ADragOfTheSelectedRowsAndTheReleasesAroundIt)
{
    MainWindowHolder holder;
    DocWindow* w = Open(false, "t.xml", QStringLiteral("<r><a k=\"1\"/><b/><?p q?></r>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("r"));
    const float far = float(PixelsToTwipsY(QApplication::startDragDistance() + 2));
    const float near = float(PixelsToTwipsY(QApplication::startDragDistance() - 1));
    float x = 0;
    float y = 0;

    // A press that moves less than the drag distance is a click: the
    // release opens the editor at the pointer.
    SelectRows(w, {QStringLiteral("b")});
    RowPoint(w, RowNamed(w, QStringLiteral("b")), x, y);
    lv.ListView1_MouseDown(1, 0, x, y);
    lv.ListView1_MouseMove(1, 0, x, y + near);
    EXPECT_FALSE(w->mbDragging);
    lv.ListView1_MouseUp(1, 0, x + float(lv.ListView1->ColumnLeft(ListColumn::Value)), y);
    EXPECT_FALSE(lv.txtListView->isHidden());
    lv.CommitOpenEditors();

    // With Shift or Ctrl held the release is a selection click.
    for (const int16_t shift : {int16_t(1), int16_t(2)}) {
        lv.ListView1_MouseDown(1, shift, x, y);
        lv.ListView1_MouseUp(1, shift, x + float(lv.ListView1->ColumnLeft(ListColumn::Value)), y);
        EXPECT_TRUE(lv.txtListView->isHidden()) << shift;
    }

    // An instruction row is never dragged; nor is a press outside the
    // selected rows.
    SelectRows(w, {QStringLiteral("p")});
    RowPoint(w, RowNamed(w, QStringLiteral("p")), x, y);
    lv.ListView1_MouseDown(1, 0, x, y);
    lv.ListView1_MouseMove(1, 0, x, y + far);
    EXPECT_FALSE(w->mbDragging);
    EXPECT_FALSE(lv.HasDragIcon());
    RowPoint(w, RowNamed(w, QStringLiteral("a")), x, y);
    lv.ListView1_MouseDown(1, 0, x, y);
    lv.ListView1_MouseMove(1, 0, x, y + far);
    EXPECT_FALSE(w->mbDragging);

    // Past the distance from a selected row, with the left button alone:
    // the drag begins. The first release after it only clears its icon: no
    // editor, no pop-up menu.
    SelectRows(w, {QStringLiteral("a"), QStringLiteral("b")});
    for (const int16_t button : {int16_t(2), int16_t(1)}) {
        SCOPED_TRACE(button);
        lv.ListView1_MouseDown(1, 0, x, y);
        lv.ListView1_MouseMove(2, 0, x, y + far);
        EXPECT_FALSE(w->mbDragging);
        lv.ListView1_MouseMove(1, 0, x, y + far);
        EXPECT_TRUE(w->mbDragging);
        EXPECT_TRUE(lv.HasDragIcon());
        lv.ListView1_MouseDown(button, 0, x, y);
        EXPECT_FALSE(w->mbDragging);
        lv.ListView1_MouseUp(button, 0, x + float(lv.ListView1->ColumnLeft(ListColumn::Value)), y);
        EXPECT_FALSE(lv.HasDragIcon());
        EXPECT_TRUE(lv.txtListView->isHidden());
        EXPECT_FALSE(holder.main().mnuPopup->isVisible());
    }
    // The next release opens the editor.
    SelectRows(w, {QStringLiteral("a")});
    lv.ListView1_MouseUp(1, 0, x + float(lv.ListView1->ColumnLeft(ListColumn::Value)), y);
    EXPECT_FALSE(lv.txtListView->isHidden());
    lv.CommitOpenEditors();
    CloseQuietly(*w);
}

TEST(ListDrop, RowsAndTreeNodesDroppedOnTheList)
{
    MainWindowHolder holder;
    const QString doc = QStringLiteral("<!--top--><r k=\"1\" m=\"2\"><b/>t<!--c--></r>");
    const QString withAttributes = Written(false, QStringLiteral("<!--top--><r k=\"1\" m=\"2\"><b k=\"1\" m=\"2\"/>t<!--c--></r>"))
                                       .replace(QStringLiteral("<b "), QStringLiteral("<b  "));
    const QString withNodes = Written(false, QStringLiteral("<!--top--><r k=\"1\" m=\"2\"><b k=\"1\" m=\"2\"><n x=\"y\"/></b>t<!--c-->"
                                                            "<n x=\"y\"/><n x=\"y\"/></r>"))
                                  .replace(QStringLiteral("<b "), QStringLiteral("<b  "));
    DocWindow* w = Open(false, "t.xml", doc);
    DocWindow* other = Open(false, "o.xml", QStringLiteral("<o><n x=\"y\"/></o>"));
    const QString original = w->rtxtXML->Text();
    const auto text = [w] { return S(w->rtxtXML->Text()); };

    // Rows dropped on one of themselves change nothing, and the drop ends
    // the drag.
    ShowInList(w, QStringLiteral("r"));
    SelectRows(w, {QStringLiteral("k"), QStringLiteral("m")});
    w->mbDragging = true;
    EXPECT_TRUE(Drop(w, RowsDrag(w, {QStringLiteral("k"), QStringLiteral("m")}), RowNamed(w, QStringLiteral("m"))));
    EXPECT_EQ(text(), S(original));
    EXPECT_FALSE(w->mbDragging);
    // Two attribute rows dragged onto an element row go into that element,
    // and the list then shows it.
    EXPECT_TRUE(Drop(w, RowsDrag(w, {QStringLiteral("k"), QStringLiteral("m")}), RowNamed(w, QStringLiteral("b"))));
    EXPECT_EQ(text(), S(withAttributes));
    EXPECT_EQ(S(w->listView->ListView1->Tag), S(Node(*w, QStringLiteral("b")).Key()));
    EXPECT_FALSE(w->listView->ListView1->DropHighlight());
    // A drop is no copy: the program's copy stays as it was.
    EXPECT_EQ(giClipKind, 0);

    // A node dragged out of another window's tree: that node goes in, onto
    // an element row into the element, onto another row or below the rows
    // into the node the list shows.
    ShowInList(w, QStringLiteral("r"));
    other->tvXML.SetSelectedItem(Node(*other, QStringLiteral("o")));
    EXPECT_TRUE(Drop(w, TreeDrag(other, QStringLiteral("n")), RowNamed(w, QStringLiteral("b"))));
    EXPECT_TRUE(Drop(w, TreeDrag(other, QStringLiteral("n")), RowNamed(w, QStringLiteral("Node Text"))));
    EXPECT_TRUE(Drop(w, TreeDrag(other, QStringLiteral("n")), ListItem()));
    EXPECT_EQ(text(), S(withNodes));
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // The node the list shows dropped on it, or a node dropped on a row of
    // the root's list that is no element: nothing.
    const QString before = w->rtxtXML->Text();
    EXPECT_TRUE(Drop(w, TreeDrag(w, QStringLiteral("r")), ListItem()));
    EXPECT_TRUE(Drop(w, TreeDrag(w, QStringLiteral("r")), RowNamed(w, QStringLiteral("b"))));
    ShowInList(w, QString());
    EXPECT_TRUE(Drop(w, TreeDrag(other, QStringLiteral("n")), RowNamed(w, QStringLiteral("#comment"))));
    EXPECT_EQ(text(), S(before));

    // Other drags are not the list's; nor is one whose window has closed.
    QMimeData* plain = new QMimeData;
    plain->setText(QStringLiteral("<z/>"));
    EXPECT_FALSE(Drop(w, plain, RowNamed(w, QStringLiteral("r"))));
    QMimeData* gone = TreeDrag(other, QStringLiteral("n"));
    CloseQuietly(*other);
    EXPECT_FALSE(Drop(w, gone, RowNamed(w, QStringLiteral("r"))));
    CloseQuietly(*w);
}

TEST(ListDrop, RowsDroppedOnTheTreeAndOnAPane)
{
    MainWindowHolder holder;
    const QString doc = QStringLiteral("<r><a k=\"1\">x</a><!--c--><b/></r>");
    const QString expected =
        Written(false, QStringLiteral("<r><a k=\"1\">x</a><!--c--><b><a k=\"1\">x</a><!--c--></b></r>"));
    DocWindow* w = Open(false, "t.xml", doc);
    ShowInList(w, QStringLiteral("r"));
    SelectRows(w, {QStringLiteral("a"), QStringLiteral("#comment")});
    const QString rowsXml = GetTreeNodesXML(Node(*w, QStringLiteral("a")), QStringLiteral("\t")) +
                            GetTreeNodesXML(Node(*w, QStringLiteral("#comment")), QStringLiteral("\t"));

    // On a pane: the XML of the dragged rows at the caret, not the node the
    // list shows.
    w->SelectTab(QStringLiteral("textview"));
    TextPane* pane = w->rtxtXML;
    const QString text = pane->Text();
    pane->SetSelStart(0);
    w->mbDragging = true;
    {
        std::unique_ptr<QMimeData> data(RowsDrag(w, {QStringLiteral("a"), QStringLiteral("#comment")}));
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(w->textView->PaneDragEvent(pane, &drop));
    }
    EXPECT_FALSE(w->mbDragging);
    EXPECT_EQ(S(pane->Text()), S(rowsXml + text));
    w->bControlChange = true;
    pane->SetText(text);
    w->rtxtXML2->SetText(text);
    w->bControlChange = false;
    w->mbTextChange = false;

    // On the tree's element b: the rows go in as a list paste puts them.
    ShowInList(w, QStringLiteral("r"));
    SelectRows(w, {QStringLiteral("a"), QStringLiteral("#comment")});
    w->tvXMLView->expandAll();
    const QPoint at = w->tvXMLView->visualRect(w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("b")))).center();
    const float x = float(PixelsToTwipsX(at.x()));
    const float y = float(PixelsToTwipsY(at.y()));
    w->mbDragging = true;
    w->tvXML_DragOver(w->listView->ListView1, x, y, 2);
    w->tvXML_DragDrop(w->listView->ListView1, x, y);
    EXPECT_EQ(S(w->rtxtXML->Text()), S(expected));
    EXPECT_FALSE(w->mbDragging);
    CloseQuietly(*w);
}
