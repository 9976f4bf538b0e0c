// The list's in-place editor: where it opens, how its keys move it from cell
// to cell, how it follows the list's scrolling, the "..." button, and the
// tree's new text and comment typed in the list.

#include "listtest.h"

#include "support/testsupport.h"

#include "docwindow/frmeditnodes.h"
#include "listview/listplacement.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/twipgeometry.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Three element rows, each with an attribute list and a text.
const char* const kRows = "<a><b k=\"v1\">one</b><c k=\"value2\">two</c><d k=\"v3\">three</d></a>";

// Where the editor is: "row/column", or "closed".
std::string Where(DocWindow* w)
{
    NodeListView& lv = *w->listView;
    if (lv.txtListView->isHidden())
        return "closed";
    const ListItem row = lv.ListView1->SelectedItem();
    return S((row ? row.Text() : QStringLiteral("?")) + QLatin1Char('/') + lv.txtListView->Tag);
}

}  // namespace

TEST(ListEditor, KeysMoveTheEditorFromCellToCell)
{
    struct Case {
        const char* name;
        const char* row;
        int column;
        int caret;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* lands;  // "row/column" or "closed"
        int caretAfter;     // -1: not looked at
    };
    const Case cases[] = {
        {"Up in the first row", "b", 1, 1, Qt::Key_Up, Qt::NoModifier, "b/1", -1},
        {"Down in the last row", "d", 2, 2, Qt::Key_Down, Qt::NoModifier, "d/2", -1},
        {"Down keeps the caret", "b", 1, 3, Qt::Key_Down, Qt::NoModifier, "c/1", 3},
        {"Down to a shorter text: its end", "c", 1, 9, Qt::Key_Down, Qt::NoModifier, "d/1", 6},
        {"Up from the text cell", "c", 2, 0, Qt::Key_Up, Qt::NoModifier, "b/2", 0},
        {"Right inside the text", "b", 1, 2, Qt::Key_Right, Qt::NoModifier, "b/1", 3},
        {"Right at the end", "b", 1, 6, Qt::Key_Right, Qt::NoModifier, "b/2", -1},
        {"Ctrl+Right inside the text", "b", 1, 0, Qt::Key_Right, Qt::ControlModifier, "b/2", -1},
        {"Ctrl alone", "c", 1, 0, Qt::Key_Control, Qt::ControlModifier, "c/2", -1},
        {"Tab at the end", "d", 1, 6, Qt::Key_Tab, Qt::NoModifier, "d/2", -1},
        {"Tab inside the text leaves the editor", "d", 1, 0, Qt::Key_Tab, Qt::NoModifier, "closed", -1},
        {"Right in the text cell", "c", 2, 3, Qt::Key_Right, Qt::NoModifier, "c/2", -1},
        {"Left at 0 in the text cell", "c", 2, 0, Qt::Key_Left, Qt::NoModifier, "c/1", -1},
        {"Left inside the text cell", "c", 2, 1, Qt::Key_Left, Qt::NoModifier, "c/2", 0},
        {"Left at 0 in the value cell", "c", 1, 0, Qt::Key_Left, Qt::NoModifier, "c/1", 0},
    };
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      QString::fromLatin1(kRows));
        NodeListView& lv = *w->listView;
        ShowInList(w, QStringLiteral("a"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window: " : "XML window: ") + c.name);
            OpenCell(w, QString::fromLatin1(c.row), c.column);
            ASSERT_EQ(Where(w), S(QString::fromLatin1(c.row) + QLatin1Char('/') + QString::number(c.column)));
            lv.txtListView->SetSelStart(c.caret);
            SendKey(lv.txtListView, c.key, c.modifiers);
            EXPECT_EQ(Where(w), c.lands);
            // The schema window leaves the caret where the opening puts it.
            if (c.caretAfter >= 0) {
                const bool moved = QByteArray(c.lands) != QByteArray(c.row) + '/' + QByteArray::number(c.column);
                EXPECT_EQ(lv.txtListView->SelStart(), schema && moved ? 0 : c.caretAfter);
            }
            EXPECT_EQ(w->miPopupContext, 2);
            lv.txtListView_LostFocus();
        }
        // Ctrl held for a shortcut is no Ctrl alone: the editor stays.
        OpenCell(w, QStringLiteral("c"), 1);
        QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(lv.txtListView, &ctrlDown);
        SendKey(lv.txtListView, Qt::Key_A, Qt::ControlModifier);
        QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(lv.txtListView, &ctrlUp);
        EXPECT_EQ(Where(w), "c/1");
        EXPECT_EQ(lv.txtListView->textCursor().selectedText(), QStringLiteral("k=\"value2\""));
        lv.txtListView_LostFocus();
        EXPECT_TRUE(Responder().prompts.isEmpty());
        CloseQuietly(*w);
    }
}

TEST(ListEditor, AMoveCommitsTheCellItLeavesAndFollowsTheListDown)
{
    MainWindowHolder holder;
    QString doc = QStringLiteral("<a>");
    for (int i = 1; i <= 60; ++i)
        doc += QStringLiteral("<i n=\"%1\">t%1</i>").arg(i);
    doc += QStringLiteral("</a>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), doc);
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    ListControl& list = *lv.ListView1;
    OpenCell(w, QStringLiteral("i"), 2);  // the first row's text
    TypeOver(lv.txtListView, QStringLiteral("first"));
    SendKey(lv.txtListView, Qt::Key_Down);
    EXPECT_EQ(w->tvXML.Root().Child().Child().Child().Tag(), QStringLiteral("first"));
    EXPECT_EQ(list.Item(1).SubItem(ListColumn::Text), QStringLiteral("first"));
    EXPECT_EQ(list.SelectedItem().Index(), 2);
    // Down past the last row in sight scrolls the list and goes on.
    const int shown = list.ReportView()->viewport()->height() / std::max(1, list.ReportView()->sizeHintForRow(0));
    for (int i = 2; i < shown + 3; ++i)
        SendKey(lv.txtListView, Qt::Key_Down);
    EXPECT_EQ(list.SelectedItem().Index(), shown + 3);
    EXPECT_FALSE(lv.txtListView->isHidden());
    EXPECT_EQ(lv.txtListView->Text(), QStringLiteral("t%1").arg(shown + 3));
    EXPECT_GT(list.GetFirstVisible().Index(), 1);
}

TEST(ListEditor, TheEditorStandsOverItsCellByTheColumnsRules)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<a x=\"1\"><b k=\"v\">t</b><!--c--><?p i?></a>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    ListControl& list = *lv.ListView1;
    ListTextBox& box = *lv.txtListView;
    QWidget& button = *lv.cmdPop;
    const ListItem b = RowNamed(w, QStringLiteral("b"));
    const float y = float(b.Top() + 10);
    const double left1 = list.ColumnLeft(ListColumn::Value);
    const double left2 = list.ColumnLeft(ListColumn::Text);
    int16_t offset = kLeftInset;
    bool hide = false;

    // Column 1's edges are in it; the box stands 85 right of the column,
    // as wide as the column less 130 and the button, 30 below the row's top.
    EXPECT_TRUE(SetLisviewText(list, box, float(left1), y, button, offset, hide));
    EXPECT_EQ(offset, 85);
    EXPECT_EQ(box.Tag, QStringLiteral("1"));
    EXPECT_EQ(box.Text(), QStringLiteral("k=\"v\""));
    EXPECT_NEAR(EditorLeft(box), left1 + 85, 15);
    EXPECT_NEAR(TwWidth(&box), list.ColumnWidth(ListColumn::Value) - 130 - TwWidth(&button), 15);
    const ListRect label = GetItemRect(list, b.Index() - 1, lvirLabel);
    EXPECT_NEAR(TwTop(&box), 30 + 15 * label.Top, 15);
    EXPECT_NEAR(TwHeight(&box), 15 * (label.Bottom - label.Top), 15);
    EXPECT_NEAR(EditorLeft(button), EditorLeft(box) + TwWidth(&box), 15);
    EXPECT_FALSE(button.isHidden());
    EXPECT_TRUE(SetLisviewText(list, box, float(left2 - 1), y, button, offset, hide));
    EXPECT_EQ(box.Tag, QStringLiteral("1"));
    // The text cell: an element's opens, with the row's text.
    EXPECT_TRUE(SetLisviewText(list, box, float(left2 + 1), y, button, offset, hide));
    EXPECT_EQ(box.Tag, QStringLiteral("2"));
    EXPECT_EQ(box.Text(), QStringLiteral("t"));
    EXPECT_NEAR(TwWidth(&box), list.ColumnWidth(ListColumn::Text) - TwWidth(&button), 15);

    // Another offset gains 85, and the caller's variable holds the sum.
    offset = 300;
    EXPECT_TRUE(SetLisviewText(list, box, float(left1 + 10), y, button, offset, hide));
    EXPECT_EQ(offset, 385);
    EXPECT_NEAR(EditorLeft(box), left1 + 385, 15);
    // The compact view's list hides the button.
    offset = kLeftInset;
    hide = true;
    EXPECT_TRUE(SetLisviewText(list, box, float(left1 + 10), y, button, offset, hide));
    EXPECT_TRUE(button.isHidden());
    hide = false;

    // A value column narrower than the margins and the button: the width is
    // refused, the box keeps its last one and still opens. (The header keeps
    // a column a few pixels wide at least: the button is made wider.)
    const double width = TwWidth(&box);
    const double buttonWidth = TwWidth(&button);
    list.SetColumnWidth(ListColumn::Value, 100);
    SetTwWidth(&button, std::fabs(list.ColumnWidth(ListColumn::Value) - 130) + 15);
    EXPECT_TRUE(SetLisviewText(list, box, float(list.ColumnLeft(ListColumn::Value) + 10), y, button, offset, hide));
    EXPECT_EQ(TwWidth(&box), width);
    EXPECT_FALSE(box.isHidden());
    EXPECT_EQ(box.Tag, QStringLiteral("1"));
    list.SetColumnWidth(ListColumn::Value, 6000);
    SetTwWidth(&button, buttonWidth);

    // Column 0, right of the last column, a text cell that is not edited
    // here, and below the last row: nothing opens.
    box.hide();
    EXPECT_FALSE(SetLisviewText(list, box, 100, y, button, offset, hide));
    EXPECT_TRUE(b.Selected());  // the row is selected all the same
    EXPECT_FALSE(SetLisviewText(list, box,
                                float(list.ColumnLeft(ListColumn::Text) + list.ColumnWidth(ListColumn::Text) + 30), y,
                                button, offset, hide));
    box.show();
    for (const char* name : {"#comment", "p", "x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SetLisviewText(list, box, float(left2 + 10), float(RowNamed(w, QString::fromLatin1(name)).Top() + 10),
                                    button, offset, hide));
        EXPECT_TRUE(box.isHidden());
        box.show();
    }
    box.hide();
    const float below = float(list.Item(list.Count()).Top() + 3 * list.Item(1).Height());
    EXPECT_FALSE(SetLisviewText(list, box, float(left1 + 10), below, button, offset, hide));

    // The window's opening: the XML window keeps its item under edit when
    // nothing opens, and a click below the rows leaves none selected.
    lv.ShowListViewTextBox(float(left1 + 10), y);
    ASSERT_FALSE(box.isHidden());
    EXPECT_EQ(lv.moEditItem, b);
    lv.txtListView_LostFocus();
    const ListItem comment = RowNamed(w, QStringLiteral("#comment"));
    lv.ShowListViewTextBox(10, float(comment.Top() + 10));
    EXPECT_EQ(lv.moEditItem, b);
    EXPECT_TRUE(comment.Selected());
    lv.ShowListViewTextBox(float(left1 + 10), below);
    EXPECT_FALSE(list.SelectedItem());
    // Outside the report view a click opens nothing.
    lv.SetListViewStyle(lvwList);
    lv.ShowListViewTextBox(float(left1 + 10), y);
    EXPECT_TRUE(box.isHidden());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ListEditor, TheOpenEditorFollowsTheListsScrolling)
{
    MainWindowHolder holder;
    QString doc = QStringLiteral("<a>");
    for (int i = 1; i <= 80; ++i)
        doc += QStringLiteral("<i n=\"%1\"/>").arg(i);
    doc += QStringLiteral("</a>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), doc);
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    ListControl& list = *lv.ListView1;
    list.SetColumnWidth(ListColumn::Text, 40000);  // wider than the list: it scrolls sideways too
    QTreeView* view = list.ReportView();
    const ListItem third = list.Item(3);
    lv.ShowListViewTextBox(float(list.ColumnLeft(ListColumn::Value) + 10), float(third.Top() + 10));
    ASSERT_FALSE(lv.txtListView->isHidden());
    lv.txtListView_GotFocus();
    ASSERT_TRUE(lv.EditorOpen());
    ASSERT_EQ(lv.miFirstVisibleIndex, 1);
    const double left = EditorLeft(*lv.txtListView);
    const double top = TwTop(lv.txtListView);
    const double row = std::lround(list.Item(1).Height());

    // One row down: the editor one row up.
    view->verticalScrollBar()->setValue(1);
    lv.tmList_Timer();
    EXPECT_EQ(lv.miFirstVisibleIndex, 2);
    EXPECT_NEAR(TwTop(lv.txtListView), top - row, 1);
    EXPECT_EQ(EditorLeft(*lv.txtListView), left);
    // Its row above the first visible one: parked, the button with it.
    view->verticalScrollBar()->setValue(5);
    lv.tmList_Timer();
    EXPECT_EQ(EditorLeft(*lv.txtListView), kParkedLeft);
    EXPECT_EQ(EditorLeft(*lv.cmdPop), kParkedLeft);
    EXPECT_NEAR(lv.miLSTextboxLeft, left, 1);
    // Sideways while parked: it comes back where its column has gone.
    view->horizontalScrollBar()->setValue(20);
    const double sideways = std::lround(list.GetFirstVisible().Left()) - lv.mlFirstVisibleLeft;
    lv.tmList_Timer();
    EXPECT_EQ(EditorLeft(*lv.txtListView), kParkedLeft);
    view->verticalScrollBar()->setValue(0);
    lv.tmList_Timer();
    EXPECT_NEAR(EditorLeft(*lv.txtListView), left + sideways, 1);
    EXPECT_NEAR(TwTop(lv.txtListView), top, 1);
    EXPECT_NEAR(EditorLeft(*lv.cmdPop), EditorLeft(*lv.txtListView) + TwWidth(lv.txtListView), 15);
    // Sideways back: the editor and the button move with the rows.
    view->horizontalScrollBar()->setValue(0);
    lv.tmList_Timer();
    EXPECT_NEAR(EditorLeft(*lv.txtListView), left, 1);
    EXPECT_NEAR(EditorLeft(*lv.cmdPop), left + TwWidth(lv.txtListView), 15);
    // A tick with no change moves nothing.
    lv.tmList_Timer();
    EXPECT_NEAR(EditorLeft(*lv.txtListView), left, 1);
    EXPECT_NEAR(TwTop(lv.txtListView), top, 1);
    // The timer runs while the editor is open, and stops with the commit.
    EXPECT_EQ(lv.tmList->interval(), 100);
    lv.txtListView_LostFocus();
    EXPECT_FALSE(lv.EditorOpen());
    EXPECT_EQ(lv.tmList->interval(), 0);
}

TEST(ListEditor, ThePointTestsAreStrict)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromLatin1(kRows));
    ShowInList(w, QStringLiteral("a"));
    ListControl& list = *w->listView->ListView1;
    ListItem b = list.Item(1);
    ListItem c = list.Item(2);
    const float x = float(b.Left() + 20);
    EXPECT_TRUE(IsPointInItem(b, x, float(b.Top() + 1)));
    EXPECT_FALSE(IsPointInItem(b, x, float(b.Top())));  // on the border
    EXPECT_FALSE(IsPointInItem(b, float(b.Left()), float(b.Top() + 1)));
    EXPECT_FALSE(GetSelectedItemAtPoint(list, x, float(b.Top() + 1)));  // not selected
    b.SetSelected(true);
    c.SetSelected(true);
    EXPECT_EQ(GetSelectedItemAtPoint(list, x, float(c.Top() + 1)), c);
    EXPECT_EQ(GetSelectedItemAtPoint(list, x, float(b.Top() + 1)), b);
    ClearListViewSelected(list);
    EXPECT_TRUE(list.SelectedItems().isEmpty());
    // An index out of range: the kind in Left, zeros elsewhere.
    EXPECT_EQ(GetItemRect(list, 99, lvirLabel), (ListRect{lvirLabel, 0, 0, 0}));
    EXPECT_GT(GetItemRect(list, 0, lvirSelectBounds).Right, GetItemRect(list, 0, lvirLabel).Right);
}

TEST(ListEditor, ThePopButtonCommitsAndOpensTheNodeEditorOnce)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromLatin1(kRows));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("a"));
    OpenCell(w, QStringLiteral("c"), 1);
    RunPending();
    ASSERT_TRUE(lv.txtListView->hasFocus());
    TypeOver(lv.txtListView, QStringLiteral("k=\"new\""));
    QString shownName;
    QString shownAttributes;
    Responder().Form([&](QDialog& dialog) {
        auto& form = static_cast<frmEditNodes&>(dialog);
        shownName = form.msNodeName;
        shownAttributes = form.msNodeAttrs;
        return 0;
    });
    SendClick(lv.cmdPop, lv.cmdPop->rect().center());
    RunPending();
    // One editor, on the edited row as the commit left it.
    EXPECT_EQ(Responder().prompts.size(), 1);
    EXPECT_EQ(shownName, QStringLiteral("c"));
    EXPECT_EQ(shownAttributes, QStringLiteral("k=\"new\""));
    EXPECT_EQ(Node(*w, QStringLiteral("c")).Tag(), QStringLiteral("k=\"new\""));
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_TRUE(lv.cmdPop->isHidden());
}

TEST(ListEditor, TheTreesNewTextAndCommentAreTypedInTheList)
{
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      QString::fromLatin1(kRows));
        NodeListView& lv = *w->listView;
        ShowInList(w, QStringLiteral("c"));
        // A text after c: the list shows a, the new text's row under edit.
        const QString key = w->AddNewTreeNodeText();
        ASSERT_FALSE(key.isEmpty());
        EXPECT_EQ(lv.ListView1->Tag, Node(*w, QStringLiteral("a")).Key());
        ASSERT_FALSE(lv.txtListView->isHidden());
        EXPECT_EQ(lv.moEditItem.Key(), key);
        EXPECT_EQ(lv.txtListView->Tag, QStringLiteral("1"));
        TypeOver(lv.txtListView, QStringLiteral("between"));
        lv.txtListView_LostFocus();
        EXPECT_EQ(w->tvXML.Item(key).Tag(), QStringLiteral("between"));
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("</c>between<d")));

        // A comment after d: the list shows the comment's own row.
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("d")));
        const QString comment = w->AddNewTreeCommentNode();
        EXPECT_EQ(lv.ListView1->Tag, comment);
        ASSERT_FALSE(lv.txtListView->isHidden());
        EXPECT_EQ(lv.moEditItem.Key(), comment);
        TypeOver(lv.txtListView, QStringLiteral("note"));
        lv.txtListView_LostFocus();
        EXPECT_EQ(w->tvXML.Item(comment).Tag(), QStringLiteral("note"));
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<!--note-->")));

        // On another tab no editor opens.
        w->SelectTab(QStringLiteral("textview"));
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
        w->AddNewTreeCommentNode();
        EXPECT_TRUE(lv.txtListView->isHidden());
        EXPECT_TRUE(Responder().prompts.isEmpty());
        CloseQuietly(*w);
    }
}

// Enter in the value editor, pressed and let go as on a keyboard, breaks the
// line in every cell (an attribute's value, an element's attributes, a
// text); the editor stays open until the user leaves it. A line break or a
// tab typed or pasted into a value is written as its character reference,
// which a parser reads back unchanged; between two attributes it stays.
TEST(ListEditor, EnterBreaksTheLineInEveryCell)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<r><e name=\"Albania\" code=\"AL\">t</e></r>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("e"));
    const auto written = [&] {
        // The element's line as the text holds it.
        const QString text = w->rtxtXML->Text();
        const qsizetype at = text.indexOf(QStringLiteral("<e "));
        return S(text.mid(at, text.indexOf(QStringLiteral("</e>")) + 4 - at));
    };
    // A click on the tree's node e: the editor is left, and commits.
    const auto clickElsewhere = [&] {
        const QRect node = w->tvXMLView->visualRect(w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("e"))));
        QTest::mouseClick(w->tvXMLView->viewport(), Qt::LeftButton, Qt::NoModifier, node.center());
        RunPending();
    };

    const std::string before = written();
    int steps = w->iUndoPointer;
    ClickCell(w, QStringLiteral("name"), 1);
    ASSERT_EQ(QApplication::focusWidget(), lv.txtListView);
    Stroke(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Republic"));
    Stroke(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("of"));
    EXPECT_FALSE(lv.txtListView->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), lv.txtListView);
    EXPECT_EQ(S(lv.txtListView->Text()), "Albania Republic\r\nof");
    EXPECT_EQ(written(), before);
    EXPECT_EQ(w->iUndoPointer, steps);
    clickElsewhere();
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_EQ(written(), "<e  name=\"Albania Republic&#13;&#10;of\" code=\"AL\">t</e>");
    EXPECT_EQ(S(RowNamed(w, QStringLiteral("name")).SubItem(ListColumn::Value)), "Albania Republic&#13;&#10;of");
    EXPECT_EQ(w->iUndoPointer, steps + 1);

    // A tab and a line break pasted into a value.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\nz"));
    ClickCell(w, QStringLiteral("code"), 1);
    ASSERT_EQ(QApplication::focusWidget(), lv.txtListView);
    Stroke(Qt::Key_A, Qt::ControlModifier);
    Stroke(Qt::Key_V, Qt::ControlModifier);
    Stroke(Qt::Key_Return);
    EXPECT_FALSE(lv.txtListView->isHidden());
    clickElsewhere();
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_EQ(written(), "<e  name=\"Albania Republic&#13;&#10;of\" code=\"x&#9;y&#13;&#10;z&#13;&#10;\">t</e>");

    // In a text.
    ClickCell(w, QStringLiteral("Node Text"), 1);
    ASSERT_EQ(QApplication::focusWidget(), lv.txtListView);
    Stroke(Qt::Key_End);
    Stroke(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("u"));
    EXPECT_FALSE(lv.txtListView->isHidden());
    clickElsewhere();
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_EQ(written(), "<e  name=\"Albania Republic&#13;&#10;of\" code=\"x&#9;y&#13;&#10;z&#13;&#10;\">t\r\nu</e>");

    // In an element's attributes, from its parent's list: between two
    // attributes the line break stays.
    ShowInList(w, QStringLiteral("r"));
    steps = w->iUndoPointer;
    ClickCell(w, QStringLiteral("e"), 1);
    ASSERT_EQ(QApplication::focusWidget(), lv.txtListView);
    Stroke(Qt::Key_End, Qt::ControlModifier);
    Stroke(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k=\"1\""));
    EXPECT_FALSE(lv.txtListView->isHidden());
    clickElsewhere();
    EXPECT_TRUE(lv.txtListView->isHidden());
    EXPECT_EQ(S(Node(*w, QStringLiteral("e")).Tag()),
              " name=\"Albania Republic&#13;&#10;of\" code=\"x&#9;y&#13;&#10;z&#13;&#10;\"\r\nk=\"1\"");
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_TRUE(Responder().prompts.isEmpty());
    CloseQuietly(*w);
}

// A click on a cell of a maximised window opens the editor over it whatever
// the cell holds. Status panel 1 then shows the cell's text: Japanese or
// Chinese drawn with a fallback font of taller lines, or a text of two
// lines, leaves the status bar as high as it was, so the window is not
// resized (which would give the focus to the tree and commit the editor).
TEST(ListEditor, ACellOfAMaximisedWindowOpensWhateverItsTextIs)
{
    const QString japanese = QStringLiteral("東京・大阪、価格は１０００円");
    const QString chinese = QStringLiteral("XML 文件");
    {
        MainWindowHolder holder;
        const QFontMetrics metrics(holder.main().PanelLabel(1)->font());
        ASSERT_GT(metrics.boundingRect(QRect(), Qt::AlignLeft, japanese).height(), metrics.height())
            << "no font on this machine draws Japanese on lines taller than the interface font's, as the "
               "fonts-noto-cjk package does (scripts/setup.sh installs it)";
    }
    struct Case {
        const char* row;
        ListColumn column;
        QString text;
        QString panel;  // what status panel 1 shows of it
    };
    const Case cases[] = {
        {"description", ListColumn::Text, japanese, japanese},
        {"#comment", ListColumn::Value, chinese, chinese},
        {"item", ListColumn::Text, QStringLiteral("line one\r\nline two"), QStringLiteral("line one line two")},
    };
    const QString path = TestDir() + QStringLiteral("/feed.xml");
    WriteFile(path, (QStringLiteral("<rss><channel><description>") + japanese + QStringLiteral("</description><!--") +
                     chinese + QStringLiteral("--><item>line one\r\nline two</item></channel></rss>"))
                        .toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MainWindowHolder holder;
        QApplication::setActiveWindow(&holder.main());
        DocWindow* w = OpenFileWindow(path);
        ASSERT_NE(w, nullptr);
        w->SubWindow()->showMaximized();
        RunPending();
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, Node(*w, QStringLiteral("channel")));
        const QSize size = w->size();
        ClickCell(w, QString::fromLatin1(c.row), 0);
        ClickCell(w, QString::fromLatin1(c.row), int(c.column));
        NodeListView& lv = *w->listView;
        EXPECT_EQ(Where(w), std::string(c.row) + "/" + S(ColumnTag(c.column)));
        EXPECT_EQ(QApplication::focusWidget(), lv.txtListView);
        EXPECT_EQ(S(lv.txtListView->Text()), S(c.text));
        EXPECT_EQ(S(holder.main().PanelLabelText(1)), S(c.panel));
        EXPECT_EQ(w->size(), size);
        EXPECT_TRUE(Responder().prompts.isEmpty());
    }
}
