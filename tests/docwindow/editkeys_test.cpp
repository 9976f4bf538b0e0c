// The panes' editing keys: Tab and Shift+Tab on texts and selections, the
// Control keys that reach the window's commands or stop at the pane, and the
// keys a pane takes ahead of the menus' shortcuts.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/docform.h"
#include "platform/textpane.h"
#include "textview/editkeys.h"
#include "textview/rtfcolor.h"
#include "textview/textview.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;

class EditKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = OpenTestWindow(false, QStringLiteral("keys.xml"), QStringLiteral("<a/>"));
        w->SelectTab(QStringLiteral("textview"));
    }
    // The texts typed here are no documents: nothing is parsed back at the close.
    void TearDown() override { w->mbTextChange = false; }
    MainWindowHolder holder;
    DocWindow* w = nullptr;
};

}  // namespace

TEST_F(EditKeys, TabAndShiftTabOnTextsAndSelections)
{
    const struct {
        const char* name;
        const char* before;
        int16_t shift;
        const char* after;
    } cases[] = {
        {"tab at the caret", "ab\nc|d", 0, "ab\nc\t|d"},
        {"from the middle of line 2 to the middle of line 4", "l1\nl[2\nl3\nl]4\nl5", 0,
         "l1\n[\tl2\n\tl3\n\tl4\n]l5"},
        {"lines 2 and 3 whole, with the break after line 3", "l1\n[l2\nl3\n]l4", 0, "l1\n[\tl2\n\tl3\n]l4"},
        {"on the first line", "a[b]c\nd", 0, "[\tab]c\nd"},
        {"an empty line in the block", "a\n[\nb]", 0, "a\n[\t\n\tb]"},
        {"outdent: no tab at the selection's start or after a break", "a\n\tb[c]\nd", kShift, "a\n\tb[c]\nd"},
        {"outdent three lines indented by two, one and none", "x\n[\t\ta\n\tb\nc]\ny", kShift,
         "x\n[\ta\nb\nc\n]y"},
        {"outdent the first line too", "[\ta\n\tb]", kShift, "[a\nb]"},
        {"outdent the caret's line", "a\n\t\tb|c\nd", kShift, "a\n\tbc|\nd"},
        {"outdent on the first line: nothing", "\ta|b\nc", kShift, "\ta|b\nc"},
        {"outdent a line without a tab: nothing", "a\nb|c", kShift, "a\nb|c"},
        {"outdent in an empty pane: nothing", "|", kShift, "|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutMarked(w->rtxtXML, c.before);
        int16_t key = 9;
        w->textView->rtxtXML_KeyDown(key, c.shift);
        EXPECT_EQ(Marked(w->rtxtXML), Crlf(c.after));
        EXPECT_EQ(key, 0);  // the key goes no further
        EXPECT_EQ(w->miPopupContext, 4);
    }
    // Control+Tab indents only; the second pane indents alike.
    PutMarked(w->rtxtXML2, "a\n[b]");
    int16_t key = 9;
    w->textView->rtxtXML2_KeyDown(key, kCtrl);
    EXPECT_EQ(Marked(w->rtxtXML2), Crlf("a\n[\tb]"));
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(w->brtxtXML2Focus());
    EXPECT_FALSE(w->brtxtXMLFocus);
}

// The lines put back take their colours again.
TEST_F(EditKeys, IndentedLinesKeepTheirColours)
{
    const auto colourAt = [this](int offset) {
        w->rtxtXML->SetSelStart(offset);
        w->rtxtXML->SetSelLength(1);
        return w->rtxtXML->SelColor();
    };
    for (int16_t shift : {int16_t(0), kShift}) {
        SCOPED_TRACE(shift);
        PutMarked(w->rtxtXML, shift ? "<a>\n[\t<b x=\"1\"/>]\n</a>" : "<a>\n[<b x=\"1\"/>]\n</a>");
        int16_t key = 9;
        w->textView->rtxtXML_KeyDown(key, shift);
        const int b = int(w->rtxtXML->Text().indexOf(QLatin1Char('b')));
        EXPECT_EQ(colourAt(b - 1), kAngleColour);  // "<"
        EXPECT_EQ(colourAt(b), 0);                 // "b"
        EXPECT_EQ(colourAt(b + 3), kEqualColour);  // "="
        EXPECT_EQ(colourAt(b + 4), kSlashColour);  // the quote
    }
}

TEST_F(EditKeys, ControlKeys)
{
    DocWindow* schema = OpenTestWindow(true, QStringLiteral("keys.xsd"),
                                       QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    schema->SelectTab(QStringLiteral("textview"));
    Responder().prompts.clear();
    const struct {
        const char* name;
        DocWindow* window;
        bool second;
        int16_t key;
        int16_t after;        // the key code the handler leaves
        const char* caret;    // the text and caret after
        bool nodeEditor;      // the node editor was opened
    } cases[] = {
        {"Control+Home, first pane", w, false, 36, 1, "|ab\ncd", false},
        {"Control+End, first pane", w, false, 35, 1, "ab\ncd|", false},
        {"Control+Home, second pane", w, true, 36, 0, "ab\nc|d", false},
        {"Control+End, second pane", w, true, 35, 0, "ab\nc|d", false},
        {"Control+Left", w, false, 37, 1, "ab\nc|d", false},
        {"Control+digit", w, true, 49, 0, "ab\nc|d", false},
        {"Control+Insert, XML window", w, false, 45, 1, "ab\nc|d", true},
        {"Control+Insert, XML window's second pane", w, true, 45, 0, "ab\nc|d", true},
        {"Control+Insert, schema window", schema, false, 45, 1, "ab\nc|d", false},
        {"Control+Home, schema window", schema, false, 36, 1, "|ab\ncd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nodeEditor)
            Responder().Cancel();
        SetActiveForm(c.window);  // the window the user types in is the active one
        TextPane* pane = c.second ? c.window->rtxtXML2 : c.window->rtxtXML;
        PutMarked(pane, "ab\nc|d");
        int16_t key = c.key;
        if (c.second)
            c.window->textView->rtxtXML2_KeyDown(key, kCtrl);
        else
            c.window->textView->rtxtXML_KeyDown(key, kCtrl);
        EXPECT_EQ(key, c.after);
        EXPECT_EQ(Marked(pane), Crlf(c.caret));
        EXPECT_EQ(!Responder().prompts.isEmpty() && Responder().prompts.last().kind == Prompt::Kind::Form,
                  c.nodeEditor);
        Responder().prompts.clear();
    }
    // Without Control, a key other than Tab is left to the pane.
    PutMarked(w->rtxtXML, "ab|");
    int16_t key = 36;
    w->textView->rtxtXML_KeyDown(key, kShift);
    EXPECT_EQ(key, 36);
    schema->mbTextChange = false;
}

// The keys as the user presses them: the handler goes first, and what it
// consumes never reaches the editing component.
TEST_F(EditKeys, KeyEventsThroughThePane)
{
    PutMarked(w->rtxtXML, "a\nb|c");
    SendKey(w->rtxtXML, Qt::Key_Tab);
    EXPECT_EQ(Marked(w->rtxtXML), Crlf("a\nb\t|c"));  // one tab, no second one typed
    SendKey(w->rtxtXML, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Marked(w->rtxtXML), Crlf("a\nb\t|c"));  // the line has no leading tab
    PutMarked(w->rtxtXML, "a\n\tb|c");
    SendKey(w->rtxtXML, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Marked(w->rtxtXML), Crlf("a\nbc|"));
    // The component's own Control keys (a word left, a line cut) do nothing.
    PutMarked(w->rtxtXML, "one two|");
    SendKey(w->rtxtXML, Qt::Key_Left, Qt::ControlModifier);
    SendKey(w->rtxtXML, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Marked(w->rtxtXML), QStringLiteral("one two|"));
    SendKey(w->rtxtXML, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Marked(w->rtxtXML), QStringLiteral("|one two"));
    // Other keys reach the pane.
    SendKey(w->rtxtXML, Qt::Key_End);
    EXPECT_EQ(Marked(w->rtxtXML), QStringLiteral("one two|"));
}

TEST_F(EditKeys, KeysThePaneTakesAheadOfTheMenus)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, true},       {Qt::Key_Backtab, Qt::ShiftModifier, true},
        {Qt::Key_Tab, Qt::ControlModifier, true},  {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_Z, Qt::ControlModifier, true},    {Qt::Key_Insert, Qt::ControlModifier, true},
        {Qt::Key_F, Qt::ControlModifier, true},    {Qt::Key_End, Qt::ControlModifier, true},
        // the File menu's shortcuts stay the menu's; no menu has the others,
        // which the pane's key-down makes nothing of
        {Qt::Key_S, Qt::ControlModifier, false},   {Qt::Key_O, Qt::ControlModifier, false},
        {Qt::Key_N, Qt::ControlModifier, false},   {Qt::Key_P, Qt::ControlModifier, false},
        {Qt::Key_L, Qt::ControlModifier, false},   {Qt::Key_F5, Qt::ControlModifier, false},
        {Qt::Key_F1, Qt::NoModifier, false},
        // a typed character is the pane's
        {Qt::Key_A, Qt::NoModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
        QKeyEvent e(QEvent::ShortcutOverride, c.key, c.modifiers);
        e.ignore();
        QApplication::sendEvent(w->rtxtXML, &e);
        EXPECT_EQ(e.isAccepted(), c.taken);
    }
}

TEST_F(EditKeys, LineQueries)
{
    PutMarked(w->rtxtXML, "ab\ncd\n\nef|");
    // GetLineStartEndPos: the break before the line and the line's own end.
    const int32_t ranges[][3] = {{0, -1, 2}, {2, -1, 2}, {4, 2, 6}, {6, 2, 6}, {8, 6, 8}, {10, 8, 12}, {12, 8, 12}};
    for (const auto& r : ranges) {
        int32_t start = 99;
        int32_t end = 99;
        GetLineStartEndPos(w->rtxtXML, start, end, r[0], QStringLiteral("\r\n"));
        EXPECT_EQ(start, r[1]) << r[0];
        EXPECT_EQ(end, r[2]) << r[0];
    }
    // GetLineStartPos: 1-based start of the last break within position + 1
    // characters; 0 at position 0 or with none.
    const int32_t starts[][2] = {{0, 0}, {2, 0}, {3, 3}, {5, 3}, {8, 7}, {11, 9}, {50, 9}};
    for (const auto& s : starts) {
        int32_t start = 99;
        GetLineStartPos(w->rtxtXML, start, s[0], QStringLiteral("\r\n"));
        EXPECT_EQ(start, s[1]) << s[0];
    }
}
