// The text panes and the tree kept in step: a changed text parsed back into
// the tree when its pane loses the focus, the caret's node selected in the
// tree, and the caret's line and column in status panel 2.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodenumber.h"
#include "core/xmlparse.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "textview/caret.h"
#include "textview/textview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The pane's text replaced as the user's own edit: the change handlers mark
// it, as typing does.
void Type(TextPane* pane, const QString& text, int caret)
{
    pane->SetText(text);
    pane->SetSelStart(caret);
}

QString Selected(DocWindow& w)
{
    const TreeNode n = w.tvXML.SelectedItem();
    return n ? n.Text() : QString();
}

}  // namespace

TEST(PaneSync, LineAndColumnCountTheLineBreakAsTwoCharacters)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("lc.xml"), QStringLiteral("<a/>"));
    const struct {
        const char* text;
        int offset;
        int line;
        int column;
    } cases[] = {
        {"ab\ncd", 0, 1, 1},    {"ab\ncd", 2, 1, 3},  // before the CR
        {"ab\ncd", 4, 2, 1},    {"ab\ncd", 5, 2, 2},  // between c and d
        {"ab\ncd\n", 8, 3, 1},                        // after a final line break
        {"\tx\n\t\ty", 1, 1, 2},                      // a tab is one column
        {"\tx\n\t\ty", 7, 2, 4},
        {"a\xF0\x9F\x98\x80" "b", 4, 1, 4},  // an emoji is one column
        {"\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 9, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.offset));
        w->bControlChange = true;
        w->rtxtXML->SetText(Crlf(c.text));
        w->bControlChange = false;
        w->rtxtXML->SetSelStart(c.offset);
        ShowCursorPosition(w->rtxtXML, w->mlCursorLine, w->mlCursorColumn);
        EXPECT_EQ(w->mlCursorLine, c.line);
        EXPECT_EQ(w->mlCursorColumn, c.column);
        EXPECT_EQ(S(StatusBar1().PanelText(2)),
                  "Ln " + std::to_string(c.line) + " , Col " + std::to_string(c.column));
    }
    w->mbTextChange = false;
    CloseQuietly(*w);
}

// The table the caret's lookups use answers as the count over the text does,
// before and inside every kind of opening and closing; so does the table made
// from the text's UTF-8 bytes, whose positions are still the characters'
// (characters of two, three and four bytes before and between openings).
TEST(PaneSync, NodeNumberTableMatchesTheCount)
{
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [<!ENTITY e \"x>y\"><!-- <x> -->]>\r\n<a><!-- <c> --><b x=\"1\"/>"
        "<![CDATA[<d>]]></a>");
    const QString wide = QStringLiteral("<a>\u00e9\u20ac<b>\U0001F600</b><!-- \U0001F600<c> --><c/>\u00fc</a>");
    NodeNumberIndex index;
    NodeNumberIndex fromBytes;
    for (const QString& t : {text, wide, QStringLiteral("<r></r>"), QStringLiteral("  ")}) {
        SCOPED_TRACE(t.toStdString());
        index.InvalidateText();
        fromBytes.InvalidateText();
        for (int p = 0; p <= t.size() + 2; ++p) {
            const int32_t count = GetNodeNumByTextPosition(t, p);
            EXPECT_EQ(index.NodeNumAt(t, p), count) << p;
            EXPECT_EQ(fromBytes.NodeNumAtUtf8(t.size(), [&] { return t.toUtf8(); }, p), count) << p;
        }
        for (int n = 0; n <= 9; ++n)
            EXPECT_EQ(fromBytes.TextPositionOfUtf8(t.size(), [&] { return t.toUtf8(); }, n),
                      GetTextPositionByNodeNum(t, n))
                << n;
        // The bytes' table is made only as far as each lookup needs: lookups
        // that jump ahead and back, a node's place first, take it on right.
        NodeNumberIndex jumping;
        EXPECT_EQ(jumping.TextPositionOfUtf8(t.size(), [&] { return t.toUtf8(); }, 2), GetTextPositionByNodeNum(t, 2));
        const int span = int(t.size()) + 3;
        for (int k = 0; k < span; ++k) {
            const int p = (k * 7) % span;
            EXPECT_EQ(jumping.NodeNumAtUtf8(t.size(), [&] { return t.toUtf8(); }, p), GetNodeNumByTextPosition(t, p))
                << p;
            if (k % 5 == 0) {
                EXPECT_EQ(jumping.TextPositionOfUtf8(t.size(), [&] { return t.toUtf8(); }, k % 9),
                          GetTextPositionByNodeNum(t, k % 9))
                    << k % 9;
            }
        }
    }
}

class PaneFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = OpenTestWindow(false, QStringLiteral("focus.xml"), QStringLiteral("<a><c/></a>"));
        w->SelectTab(QStringLiteral("textview"));
        w->textView->rtxtXML_GotFocus();
        w->miPopupContext = 4;
    }
    void TearDown() override
    {
        w->mbTextChange = false;
        CloseQuietly(*w);
    }
    MainWindowHolder holder;
    DocWindow* w = nullptr;
};

TEST_F(PaneFocus, AnEditParsedOnLeavingSelectsTheNodeAtTheCaret)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\"?><a><b/></a>");
    const int caret = int(text.indexOf(QStringLiteral("<b")) + 2);
    Type(w->rtxtXML, text, caret);
    ASSERT_TRUE(w->mbTextChange);
    w->textView->rtxtXML_LostFocus();
    EXPECT_FALSE(w->brtxtXMLFocus);
    EXPECT_EQ(Selected(*w), QStringLiteral("b"));  // node 3: the declaration, a, b
    EXPECT_FALSE(w->mbTextChange);
    EXPECT_EQ(w->textView->ParsedText(), text);
    EXPECT_EQ(w->rtxtXML->SelStart(), caret);  // the selections given back
    EXPECT_EQ(w->rtxtXML2->Text(), text);
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // Leaving again without a change parses nothing: the keys stay.
    const QString key = w->tvXML.SelectedItem().Key();
    w->textView->rtxtXML_GotFocus();
    w->textView->rtxtXML_LostFocus();
    EXPECT_EQ(w->tvXML.SelectedItem().Key(), key);
}

TEST_F(PaneFocus, AFailedParseKeepsTheTreeAndShowsItOnce)
{
    const QString tree = DumpTree(w->tvXML);
    const QString bad = QStringLiteral("<a><b></a>");
    Type(w->rtxtXML, bad, 2);
    w->mbSplitMoving = true;
    Responder().prompts.clear();
    w->textView->rtxtXML_LostFocus();
    ASSERT_EQ(Responder().Messages().size(), 1);
    EXPECT_EQ(Responder().Messages()[0].title, QStringLiteral("This is not valid XML"));
    EXPECT_EQ(DumpTree(w->tvXML), tree);
    EXPECT_TRUE(goParseError);
    EXPECT_FALSE(w->mbSplitMoving);  // the drag state cleared
    EXPECT_NE(w->rtxtXML->SelStart(), 2);  // the caret on the error, not given back
    EXPECT_EQ(S(StatusBar1().PanelText(2)).substr(0, 10), "Ln 1 , Col");
    EXPECT_FALSE(w->mbTextChange);
    // Leaving again without a change says nothing more.
    w->textView->rtxtXML_GotFocus();
    w->textView->rtxtXML_LostFocus();
    EXPECT_EQ(Responder().Messages().size(), 1);
    goParseError.reset();
}

// Deleting the whole text leaves the root alone; the text typed in again is
// parsed again, so that the tree (and the next save) has it.
TEST_F(PaneFocus, AnEmptiedTextIsABaselineToo)
{
    const QString old = w->rtxtXML->Text();
    Type(w->rtxtXML, QString(), 0);
    w->textView->rtxtXML_LostFocus();
    EXPECT_EQ(w->tvXML.Count(), 1);
    EXPECT_EQ(w->textView->ParsedText(), QString());
    w->textView->rtxtXML_GotFocus();
    Type(w->rtxtXML, old, 0);
    w->textView->rtxtXML_LostFocus();
    EXPECT_TRUE(Node(*w, QStringLiteral("c")));
}

// A tree command while the pane keeps the focus (as after a dialog) first
// takes the edited text into the tree: the edit is not written over.
TEST_F(PaneFocus, ATreeCommandTakesTheEditedTextFirst)
{
    const QString text = QStringLiteral("<a><b/><c/><d/></a>");
    Type(w->rtxtXML, text, int(text.indexOf(QStringLiteral("<c")) + 2));
    Node(*w, QStringLiteral("c")).SetSelected(true);
    w->miPopupContext = 1;
    holder.main().mnuDeleteP_Click();
    const QString now = w->rtxtXML->Text();
    EXPECT_TRUE(now.contains(QStringLiteral("<b")) && now.contains(QStringLiteral("<d"))) << S(now);
    EXPECT_FALSE(now.contains(QStringLiteral("<c"))) << S(now);
}

// The focus going from one pane to the other takes the edit along without a
// parse; leaving the panes parses it.
TEST_F(PaneFocus, TheOtherPaneGoesOnWithTheText)
{
    holder.main().mnuSplitEditor_Click();
    w->rtxtXML->SetFocus();
    RunPending();
    const QString key = Node(*w, QStringLiteral("c")).Key();
    w->rtxtXML->SetSelStart(int(w->rtxtXML->Text().indexOf(QStringLiteral("</a>"))));
    for (const QChar c : QStringLiteral("<d/>")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w->rtxtXML, &press);
    }
    ASSERT_TRUE(w->rtxtXML2->Text().contains(QStringLiteral("<d/>")));
    w->rtxtXML2->SetFocus();
    RunPending();
    EXPECT_TRUE(w->brtxtXML2Focus());
    EXPECT_FALSE(w->brtxtXMLFocus);
    EXPECT_TRUE(w->mbTextChange);
    EXPECT_FALSE(Node(*w, QStringLiteral("d")));
    EXPECT_EQ(Node(*w, QStringLiteral("c")).Key(), key);
    w->tvXMLView->setFocus();
    RunPending();
    EXPECT_FALSE(w->brtxtXML2Focus());
    EXPECT_TRUE(Node(*w, QStringLiteral("d")));
    EXPECT_FALSE(w->mbTextChange);
}

// A dialog taking the focus leaves the pane's edit alone; the focus coming
// back to the window on the tree (given it while the dialog was up) is the
// pane's loss, and the edit is parsed.
TEST_F(PaneFocus, BackFromADialogOnTheTreeParsesTheEdit)
{
    QWidget* top = w->window();
    top->activateWindow();
    w->rtxtXML->SetFocus();
    RunPending();
    ASSERT_TRUE(w->rtxtXML->hasFocus());
    w->rtxtXML->SetSelStart(int(w->rtxtXML->Text().indexOf(QStringLiteral("</a>"))));
    for (const QChar c : QStringLiteral("<d/>")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w->rtxtXML, &press);
    }
    {
        QWidget dialog;
        auto* edit = new QLineEdit(&dialog);
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        RunPending();
        EXPECT_FALSE(Node(*w, QStringLiteral("d")));  // not parsed while away
        w->tvXMLView->setFocus();
    }
    top->activateWindow();
    QApplication::setActiveWindow(top);
    RunPending();
    ASSERT_TRUE(w->tvXMLView->hasFocus());
    EXPECT_TRUE(Node(*w, QStringLiteral("d")));
    EXPECT_FALSE(w->brtxtXMLFocus);
}

// Clicks and arrow keys select the caret's node without the refresh hub; with
// Shift held only mlSelStart follows.
TEST_F(PaneFocus, ClicksAndArrowsSelectTheNodeAtTheCaret)
{
    const QString text = w->rtxtXML->Text();
    const int atC = int(text.indexOf(QStringLiteral("<c")));
    w->rtxtXML->SetSelStart(atC + 1);
    w->textView->rtxtXML_Click();
    EXPECT_EQ(Selected(*w), QStringLiteral("c"));
    EXPECT_EQ(StatusBar1().PanelText(2), QStringLiteral("Ln 1 , Col ") + QString::number(atC + 2));
    EXPECT_EQ(w->miPopupContext, 4);

    // Left across the "<" of c: the node before it.
    w->mlSelStart = atC + 1;
    w->rtxtXML->SetSelStart(atC);
    const int32_t column = w->mlCursorColumn;
    w->textView->rtxtXML_KeyUp(37, 0);
    EXPECT_EQ(Selected(*w), QStringLiteral("a"));
    EXPECT_EQ(w->mlCursorColumn, column - 1);
    EXPECT_EQ(w->mlSelStart, atC);
    // With Shift held: no node and no panel change.
    StatusBar1().SetPanelText(2, QStringLiteral("x"));
    w->rtxtXML->SetSelStart(atC + 1);
    w->textView->rtxtXML_KeyUp(39, 1);
    EXPECT_EQ(Selected(*w), QStringLiteral("a"));
    EXPECT_EQ(StatusBar1().PanelText(2), QStringLiteral("x"));
    EXPECT_EQ(w->mlSelStart, atC + 1);
    // Typing moves the shown column one step; Enter a line.
    w->textView->rtxtXML_KeyPress('x');
    EXPECT_EQ(w->mlCursorColumn, column);
    w->textView->rtxtXML_KeyPress(13);
    EXPECT_EQ(w->mlCursorColumn, 1);
}

// The schema window's parse saves, and the save parses a changed text first:
// the text is parsed once, and the compile error shows once.
TEST(PaneFocusSchema, ParseAndSaveDoNotGoRound)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/loop.xsd");
    const QString good = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" type=\"xs:string\"/>"
        "</xs:schema>");
    WriteFile(path, good.toUtf8());
    DocWindow* w = OpenTestWindow(true, path, good);
    w->SelectTab(QStringLiteral("textview"));
    w->textView->rtxtXML_GotFocus();
    QString broken = w->rtxtXML->Text();
    broken.replace(QStringLiteral("xs:string"), QStringLiteral("nothere"));
    Type(w->rtxtXML, broken, int(broken.indexOf(QStringLiteral("<xs:element")) + 3));
    w->miPopupContext = 4;
    Responder().prompts.clear();
    // The rebuilt tree's expand notices would give the view code to the tree,
    // and the save would then not look at the text at all: without them the
    // view code stays the text's, and the save asks for the text to be parsed
    // while it is being parsed.
    w->tvXMLView->blockSignals(true);
    w->textView->rtxtXML_LostFocus();
    w->tvXMLView->blockSignals(false);
    EXPECT_EQ(w->miPopupContext, 4);
    EXPECT_EQ(Responder().Messages().size(), 1);
    EXPECT_TRUE(ReadFile(path).contains("nothere"));
    EXPECT_FALSE(w->mbTextChange);
    EXPECT_EQ(w->textView->ParsedText(), w->rtxtXML->Text());
    CloseQuietly(*w);
}

// The caret just inside a start tag selects that element, and the tree's
// element puts the caret on that "<", whatever markup stands before it.
TEST(PaneSync, CaretAndTreeMeetInEveryKindOfMarkup)
{
    MainWindowHolder holder;
    const char* docs[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n<!ELEMENT a ANY>\n<!ENTITY e \"x>y\"><!-- <x> -->\n]>\n<a><b/>&e;<c/></a>",
        "<!DOCTYPE d [<!-- ] > ' --><?pi it's?><!ATTLIST a x CDATA \"]>\">]><a><b/><c/></a>",
        "<a><![CDATA[<x>]]><b/><!-- <y> --><?pi <z> ?><c x=\"1>2\" y=\"-->\"/></a>",
        "<a>\n\t<b>t</b>\n\t<c/>\n</a>\n<!-- after -->\n",
        "<a><b>&lt;<![CDATA[]]></b><c/></a>",
    };
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("kinds.xml"), Crlf(doc));
        w->SelectTab(QStringLiteral("textview"));
        const QString text = w->rtxtXML->Text();
        for (const char* letter : {"a", "b", "c"}) {
            const QString name = QString::fromLatin1(letter);
            SCOPED_TRACE(S(name));
            const QString open = QLatin1Char('<') + name;
            qsizetype at = text.indexOf(open + QLatin1Char('>'));
            if (at < 0)
                at = text.indexOf(open + QLatin1Char('/'));
            if (at < 0)
                at = text.indexOf(open + QLatin1Char(' '));
            ASSERT_GE(at, 0);
            w->rtxtXML->SetSelStart(int(at + 1));
            w->textView->SelectTreeNodeAtCaret();
            EXPECT_EQ(Selected(*w), name);
            Node(*w, QStringLiteral("c")).SetSelected(true);
            Node(*w, name).SetSelected(true);
            w->NavToNodeRelatedText();
            EXPECT_EQ(w->rtxtXML->SelStart(), at);
        }
        w->mbTextChange = false;
        CloseQuietly(*w);
    }
}

// The focus moving into a pane, by the keyboard or the mouse, makes the text
// the view in use: Edit > Delete then deletes the selected text, not the
// tree's node clicked before.
TEST(PaneFocusView, FocusMovingIntoAPaneMakesTheTextTheViewInUse)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("v.xml"), Crlf("<a>\n\t<b>keep</b>\n</a>"));
    w->SelectTab(QStringLiteral("textview"));
    w->tvXMLView->expandAll();
    const TreeNode b = Node(*w, QStringLiteral("b"));
    // The press of a click gives the tree the focus.
    w->tvXMLView->setFocus(Qt::MouseFocusReason);
    SendClick(w->tvXMLView->viewport(), w->tvXMLView->visualRect(w->tvXMLModel->IndexOf(b)).center());
    RunPending();
    ASSERT_EQ(w->miPopupContext, 1);
    ASSERT_EQ(w->tvXML.SelectedItem(), b);
    w->rtxtXML->setFocus(Qt::TabFocusReason);
    RunPending();
    EXPECT_EQ(w->miPopupContext, 4);
    const int at = int(w->rtxtXML->Text().indexOf(QStringLiteral("keep")));
    w->rtxtXML->SetSelStart(at);
    w->rtxtXML->SetSelLength(4);
    holder.main().mnuDelete_Click();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(Crlf("<a>\n\t<b></b>\n</a>")));
    EXPECT_TRUE(Node(*w, QStringLiteral("b")));
}
