// Undo and redo of the text view: the comparison that makes a typing step,
// typing and its undo in a real pane, whole-text steps from the tree, the
// limit on steps, the menu states, and where the text stands after a tree
// edit.

#include "support/windowhelper.h"

#include "support/testsupport.h"
#include "support/treeroads.h"

#include "core/globals.h"
#include "core/treetext.h"
#include "core/viewcodes.h"
#include "docwindow/openfile.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "textview/textview.h"
#include "textview/undo.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// Keys as the user types them into a pane.
void Type(TextPane* pane, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pane, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pane, &release);
    }
}

void Press(TextPane* pane, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(pane, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(pane, &release);
}

// What a pane shows: its text, selection and colours.
struct Shown {
    QString text;
    int selStart = 0;
    int selLength = 0;
    std::vector<ColourRun> runs;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(TextPane* pane) { return Shown{pane->Text(), pane->SelStart(), pane->SelLength(), pane->ColourRuns()}; }

bool Enabled(frmMDIMain& main, const char* item) { return EnabledFlag(main.MenuItem(QString::fromLatin1(item))); }
bool ButtonEnabled(frmMDIMain& main, const char* key)
{
    return EnabledFlag(main.ToolButton(main.tbCommonEdit, QString::fromLatin1(key)));
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override { giUndoSteps = 16; }

    // A window on the text tab with its first pane in use.
    DocWindow* OpenOnText(bool schema, const QString& text)
    {
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("u.xsd") : QStringLiteral("u.xml"), text);
        w->SelectTab(QStringLiteral("textview"));
        w->brtxtXMLFocus = true;
        w->SetbrtxtXML2Focus(false);
        RunPending();
        return w;
    }

    MainWindowHolder holder;
};

}  // namespace

// The rules of the comparison, one case each, with the text before an edit
// and after it. Where the lengths tell of more removed than the rule's own
// (a word deleted at once, typing over a character), the step takes it all.
TEST(RichTextChange, MakesTheStepOfEachKindOfEdit)
{
    const struct {
        const char* name;
        const char* newText;
        int newSel;
        const char* newSelText;
        const char* oldText;
        int oldSel;
        const char* oldSelText;
        int oldPos;
        const char* oldPart;
        int newPos;
        const char* newPart;
    } cases[] = {
        {"typing", "01234a56789", 6, "", "0123456789", 5, "", 5, "", 5, "a"},
        {"a paste", "01234abc56789", 8, "", "0123456789", 5, "", 5, "", 5, "abc"},
        {"a selection typed over", "01234z89", 6, "", "01234abc89", 5, "abc", 5, "abc", 5, "z"},
        {"a selection deleted", "0123489", 5, "", "01234abc89", 5, "abc", 5, "abc", 5, ""},
        {"Delete", "012346789", 5, "", "0123456789", 5, "", 5, "5", 5, ""},
        {"Delete at the end: no step", "abc", 3, "", "abc", 3, "", 3, "", 3, ""},
        {"Backspace", "012356789", 4, "", "0123456789", 5, "", 4, "4", 5, ""},
        {"a word deleted backwards", "one ", 4, "", "one two", 7, "", 4, "two", 7, ""},
        {"a word deleted forwards", "one ", 4, "", "one two", 4, "", 4, "two", 4, ""},
        {"typed over", "axc", 2, "", "abc", 1, "", 1, "b", 1, "x"},
        {"one selection for another (a drag)", "cdabx", 0, "cd", "abxcd", 3, "cd", 3, "cd", 0, "cd"},
        {"no rule: a selection made by the edit", "abc", 1, "b", "abc", 1, "", 0, "", 0, ""},
    };
    for (const auto& c : cases) {
        UndoRecord r;
        RichTextChange(r, QString::fromUtf8(c.newText), c.newSel, QString::fromUtf8(c.newSelText),
                       QString::fromUtf8(c.oldText), c.oldSel, QString::fromUtf8(c.oldSelText));
        EXPECT_EQ(r.OldPos, c.oldPos) << c.name;
        EXPECT_EQ(S(r.OldText), c.oldPart) << c.name;
        EXPECT_EQ(r.NewPos, c.newPos) << c.name;
        EXPECT_EQ(S(r.NewText), c.newPart) << c.name;
        EXPECT_FALSE(r.WholeText) << c.name;

        // The same step from the text after the edit and the one stretch the
        // edit replaced, as a pane's journal tells it; any part of the text
        // before comes out as it was.
        const QString before = QString::fromUtf8(c.oldText);
        const QString after = QString::fromUtf8(c.newText);
        const qsizetype shorter = std::min(before.size(), after.size());
        qsizetype head = 0;
        while (head < shorter && before[head] == after[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        const QString removed = before.mid(head, before.size() - head - tail);
        const TextBefore told(after, head, removed, after.size() - head - tail);
        ASSERT_EQ(told.size(), before.size()) << c.name;
        for (qsizetype a = -1; a <= before.size() + 1; ++a) {
            for (qsizetype b = a; b <= before.size() + 2; ++b) {
                const qsizetype from = std::clamp<qsizetype>(a, 0, before.size());
                const qsizetype to = std::clamp<qsizetype>(b, from, before.size());
                ASSERT_EQ(told.Part(a, b), before.mid(from, to - from)) << c.name << " " << a << ".." << b;
            }
        }
        UndoRecord j;
        RichTextChange(j, after, c.newSel, QString::fromUtf8(c.newSelText), told, c.oldSel,
                       QString::fromUtf8(c.oldSelText));
        EXPECT_EQ(j.OldPos, r.OldPos) << c.name;
        EXPECT_EQ(j.OldText, r.OldText) << c.name;
        EXPECT_EQ(j.NewPos, r.NewPos) << c.name;
        EXPECT_EQ(j.NewText, r.NewText) << c.name;
        EXPECT_TRUE(told.Gives(j)) << c.name;
    }
    std::vector<UndoRecord> stack(3);
    stack[0].NewText = QStringLiteral("a");
    stack[1].NewText = QStringLiteral("b");
    ArrangeUndoStack(stack);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].NewText, QStringLiteral("b"));
}

// Typing in a pane makes one step per edit, copied into the other pane at
// once; undo takes each back exactly (Backspace and Delete included) and
// redo does them again.
TEST_F(Undo, TypingStepsUndoAndRedo)
{
    DocWindow* w = OpenOnText(false, QStringLiteral("<a>one two</a>"));
    TextPane* p = w->rtxtXML;
    const struct {
        const char* what;
        std::function<void()> edit;
        const char* text;
    } edits[] = {
        {"typing", [&] { p->SetSelStart(6), Type(p, QStringLiteral("X")); }, "<a>oneX two</a>"},
        {"Backspace", [&] { Press(p, Qt::Key_Backspace); }, "<a>one two</a>"},
        {"Backspace again", [&] { Press(p, Qt::Key_Backspace); }, "<a>on two</a>"},
        {"Delete", [&] { Press(p, Qt::Key_Delete); }, "<a>ontwo</a>"},
        {"a selection typed over", [&] { p->SetSelStart(3), p->SetSelLength(2), Type(p, QStringLiteral("Z")); },
         "<a>Ztwo</a>"},
        // (Control with a key is the window's command or nothing in a pane.)
        {"a selected word deleted", [&] { p->SetSelStart(4), p->SetSelLength(3), Press(p, Qt::Key_Delete); },
         "<a>Z</a>"},
    };
    QStringList texts{p->Text()};
    for (const auto& e : edits) {
        e.edit();
        EXPECT_EQ(S(p->Text()), e.text) << e.what;
        EXPECT_EQ(w->rtxtXML2->Text(), p->Text()) << e.what;
        EXPECT_EQ(w->iUndoPointer, int(texts.size())) << e.what;
        texts << p->Text();
    }
    for (int i = int(texts.size()) - 2; i >= 0; --i) {
        // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
        EXPECT_EQ(S(p->Text()), S(texts[i])) << i;
        EXPECT_EQ(w->rtxtXML2->Text(), p->Text()) << i;
    }
    EXPECT_EQ(w->iUndoPointer, 0);
    for (int i = 1; i < int(texts.size()); ++i) {
        w->rRedo();
        EXPECT_EQ(S(p->Text()), S(texts[i])) << i;
        EXPECT_EQ(w->rtxtXML2->Text(), p->Text()) << i;
    }
    // The tree follows the text of each undo and redo.
    EXPECT_EQ(Node(*w, QStringLiteral("a")).Child().Tag(), QStringLiteral("Z"));
}

// With 16 steps allowed, 40 typing steps and then one whole-text step leave
// 16 to undo: the whole-text step and the 15 newest typing steps. A limit
// below 1 (a hand-edited setting) counts as 1.
TEST_F(Undo, TheLimitOnStepsHoldsAfterAWholeTextStep)
{
    DocWindow* w = OpenOnText(false, QStringLiteral("<a>x</a>"));
    TextPane* p = w->rtxtXML;
    p->SetSelStart(4);
    for (int i = 0; i < 40; ++i)
        Type(p, QString(QChar(u'a' + i % 26)));
    ASSERT_EQ(w->iUndoPointer, 40);
    const QString typed = p->Text();
    w->ChangeText(QStringLiteral("<b/>"));
    EXPECT_EQ(w->iUndoPointer, 16);
    EXPECT_EQ(w->textView->UndoStack().size(), 16u);
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(p->Text(), typed);
    for (int i = 0; i < 15; ++i)
        // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(w->iUndoPointer, 0);
    EXPECT_EQ(p->Text(), typed.left(typed.size() - 4 - 15) + QStringLiteral("</a>"));
    w->rUndo();  // nothing more
    EXPECT_EQ(w->iUndoPointer, 0);

    for (const int16_t limit : {int16_t(0), int16_t(-5)}) {
        giUndoSteps = limit;
        for (int i = 0; i < 3; ++i)
            w->ChangeText(QStringLiteral("<c n=\"%1\"/>").arg(i));
        EXPECT_EQ(w->iUndoPointer, 1) << limit;
        EXPECT_EQ(w->textView->UndoStack().size(), 1u) << limit;
    }
}

// A regeneration from the tree is one whole-text step; undo brings back the
// text and colours as they were, with the caret where it was before the
// undo; redo brings back the text after it, exactly.
TEST_F(Undo, UndoAndRedoOfATreeEditRestoreTextCaretAndColours)
{
    DocWindow* w = OpenOnText(false, Crlf("<?xml version=\"1.0\"?>\n<r>\n\t<b k=\"1\">t</b>\n\t<c></c>\n</r>"));
    TextPane* p = w->rtxtXML;
    w->TreeChangeTextView();  // the text as the tree writes it
    // A colour of the user's own on top of the syntax colours.
    p->SetSelStart(1);
    p->SetSelLength(1);
    p->SetSelColor(0x00FF00);
    p->SetSelStart(5);
    const Shown before = ShownBy(p);
    ASSERT_FALSE(before.runs.empty());
    const int pointer = w->iUndoPointer;
    // A node below the document element selected: the rebuilt tree expands
    // its way down to it again after the undo.
    Node(*w, QStringLiteral("c")).SetSelected(true);
    Node(*w, QStringLiteral("b")).SetText(QStringLiteral("bee"));
    w->mbTreeChanged = true;
    w->DoTree();
    ASSERT_EQ(w->txtXPath->text(), QStringLiteral("/r[1]/c[1]"));
    ASSERT_EQ(w->iUndoPointer, pointer + 1);
    ASSERT_TRUE(w->textView->UndoStack().back().WholeText);
    // The text in use (a key pressed in it): the tree's selection after the
    // undo does not move the caret.
    p->SetFocus();
    Press(p, Qt::Key_Right);
    ASSERT_EQ(w->miPopupContext, 4);
    p->SetSelStart(9);
    p->SetSelLength(3);
    const Shown after = ShownBy(p);
    EXPECT_TRUE(after.text.contains(QStringLiteral("<bee k=\"1\">t</bee>")));

    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    Shown undone = ShownBy(p);
    EXPECT_EQ(S(undone.text), S(before.text));
    EXPECT_TRUE(undone.runs == before.runs);
    EXPECT_EQ(undone.selStart, 9);
    EXPECT_EQ(undone.selLength, 3);
    EXPECT_EQ(w->rtxtXML2->Text(), before.text);
    EXPECT_EQ(Node(*w, QStringLiteral("bee")).IsNull(), true);  // the tree is parsed again

    w->rRedo();
    EXPECT_TRUE(ShownBy(p) == after);
    EXPECT_EQ(w->rtxtXML2->Text(), after.text);
    EXPECT_TRUE(w->rtxtXML2->ColourRuns() == after.runs);
}

// A large text (beyond colouring) keeps only the stretch that changed in a
// whole-text step, and still comes back exactly.
TEST_F(Undo, AStepOfALargeTextKeepsOnlyTheStretch)
{
    QString doc = QStringLiteral("<r>\r\n");
    for (int i = 0; i < 12000; ++i)
        doc += QStringLiteral("\t<item n=\"%1\">some text of item %1</item>\r\n").arg(i);
    doc += QStringLiteral("</r>");
    DocWindow* w = OpenOnText(false, doc);
    TextPane* p = w->rtxtXML;
    ASSERT_EQ(w->miTextSizeLevel, 3);
    Node(*w, QStringLiteral("item"), 6000).SetText(QStringLiteral("entry"));
    w->mbTreeChanged = true;
    w->DoTree();
    const QString edited = p->Text();
    ASSERT_NE(edited, doc);
    const UndoRecord& step = w->textView->UndoStack().back();
    ASSERT_TRUE(step.WholeText);
    EXPECT_FALSE(step.Whole->beforeWhole);
    EXPECT_LE(step.Whole->before.text.size() + step.Whole->after.text.size(), 200);  // from one tag to the other
    EXPECT_TRUE(step.Whole->before.runs.empty());
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(p->Text(), doc);
    w->rRedo();
    EXPECT_EQ(p->Text(), edited);
}

// Text put into the panes without a step (a reload) leaves the steps right:
// undo brings back the text before the last step.
TEST_F(Undo, TextPutInWithoutAStepLeavesTheStepsRight)
{
    DocWindow* w = OpenOnText(false, QStringLiteral("<a>one</a>"));
    TextPane* p = w->rtxtXML;
    p->SetSelStart(6);
    Type(p, QStringLiteral("s"));
    w->ChangeText(QStringLiteral("<a>ones!</a>"));
    ASSERT_EQ(w->iUndoPointer, 2);
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    ASSERT_EQ(S(p->Text()), "<a>ones</a>");
    w->SetRichText(QStringLiteral("<z>another document</z>"));
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(S(p->Text()), "<a>one</a>");
    w->rRedo();
    EXPECT_EQ(S(p->Text()), "<a>ones</a>");
    w->rRedo();
    EXPECT_EQ(S(p->Text()), "<a>ones!</a>");
}

// The root alone writes an empty text, a step on every call; a new child
// still without a name holds the regeneration back.
TEST_F(Undo, TheRootAloneAndAnUnnamedChild)
{
    DocWindow* w = OpenOnText(false, QStringLiteral("<a><b/></a>"));
    TextPane* p = w->rtxtXML;
    TreeNode b = Node(*w, QStringLiteral("b"));
    b.SetSelected(true);
    w->tvXML.AddKeyed(b, tvwChild, 1, 9999, QString());
    w->mbTreeChanged = true;
    const QString before = p->Text();
    EXPECT_FALSE(w->TreeChangeTextView());
    EXPECT_TRUE(w->mbTreeChanged);
    EXPECT_EQ(p->Text(), before);
    w->tvXML.Find(1, 9999).SetText(QStringLiteral("c"));
    EXPECT_TRUE(w->TreeChangeTextView());
    EXPECT_FALSE(w->mbTreeChanged);
    EXPECT_TRUE(p->Text().contains(QStringLiteral("<b>\r\n\t\t<c></c>\r\n\t</b>")));

    const TreeNode root = w->tvXML.Root();
    while (root.Child())
        w->tvXML.Remove(root.Child());
    for (int i = 1; i <= 3; ++i) {
        const int pointer = w->iUndoPointer;
        w->TreeChangeTextView();
        EXPECT_EQ(p->Text(), QString()) << i;
        EXPECT_EQ(w->iUndoPointer, pointer + 1) << i;
    }
}

// The Undo and Redo items and buttons follow the stack; a new step takes
// away what could be redone. Redo in an XML window with nothing to redo does
// not even refresh; a schema window refreshes first.
TEST_F(Undo, MenuStatesAndRedoWithNothingToRedo)
{
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenOnText(false, QStringLiteral("<a>x</a>"));
    w->SetUndoRedoMenuToolBar();
    auto states = [&] {
        return std::vector<bool>{Enabled(main, "mnuEditUndo"), ButtonEnabled(main, "undo"), Enabled(main, "mnuRedo"),
                                 ButtonEnabled(main, "redo")};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));
    w->rtxtXML->SetSelStart(4);
    Type(w->rtxtXML, QStringLiteral("y"));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, false}));
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true, true}));
    Type(w->rtxtXML, QStringLiteral("z"));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(w->textView->CanRedo());

    // Nothing to redo: the XML window leaves a pending tree edit alone.
    Node(*w, QStringLiteral("a")).SetText(QStringLiteral("b"));
    w->mbTreeChanged = true;
    const int pointer = w->iUndoPointer;
    w->rRedo();
    EXPECT_TRUE(w->mbTreeChanged);
    EXPECT_EQ(w->iUndoPointer, pointer);

    DocWindow* s = OpenOnText(true, QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    TreeNode schema = Node(*s, QStringLiteral("xs:schema"));
    schema.SetTag(schema.Tag() + QStringLiteral(" version=\"2\""));
    s->mbTreeChanged = true;
    const int schemaPointer = s->iUndoPointer;
    s->rRedo();
    EXPECT_EQ(s->iUndoPointer, schemaPointer + 1);  // the refresh stored its regeneration
    EXPECT_TRUE(s->rtxtXML->Text().contains(QStringLiteral("version=\"2\"")));
}

// Undo right after a tree edit whose regeneration was pending stores that
// regeneration first and takes it back: the text and the tree are as they
// were before the edit.
TEST_F(Undo, UndoAfterAPendingTreeEdit)
{
    DocWindow* w = OpenOnText(false, QStringLiteral("<a><b/></a>"));
    w->TreeChangeTextView();
    const QString before = w->rtxtXML->Text();
    Node(*w, QStringLiteral("b")).SetText(QStringLiteral("c"));
    w->mbTreeChanged = true;
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(w->rtxtXML->Text(), before);
    EXPECT_FALSE(Node(*w, QStringLiteral("b")).IsNull());
    EXPECT_TRUE(Node(*w, QStringLiteral("c")).IsNull());
    EXPECT_TRUE(w->textView->CanRedo());
}

// After a rename or a new node in the tree, the pane stays where it was
// scrolled, with the caret on the edited node's "<"; a node off the screen
// comes in at the top.
TEST_F(Undo, ATreeEditLeavesTheTextWhereItWasWithTheCaretOnTheNode)
{
    QString doc = QStringLiteral("<r>\r\n");
    for (int i = 0; i < 300; ++i)
        doc += QStringLiteral("\t<item n=\"%1\">text %1</item>\r\n").arg(i);
    doc += QStringLiteral("</r>");
    DocWindow* w = OpenOnText(false, doc);
    TextPane* p = w->rtxtXML;
    w->TreeChangeTextView();
    ASSERT_GT(p->LinesOnScreen(), 10);
    p->SetViewAt(TextPane::View{140, 0});
    RunPending();
    auto rename = [&](TreeNode node, const QString& name) {
        node.SetSelected(true);
        w->miPopupContext = 1;
        node.SetText(name);
        w->mbTreeChanged = true;
        int16_t enter = 13;
        w->tvXML_KeyUp(enter, 0);
    };
    auto caretOn = [&](const QString& opening) {
        const int at = p->Text().indexOf(opening);
        EXPECT_EQ(p->SelStart(), at) << S(opening);
        EXPECT_EQ(p->SelLength(), 1);
        return p->GetLineFromChar(at);
    };
    rename(Node(*w, QStringLiteral("item"), 146), QStringLiteral("renamed"));
    EXPECT_EQ(p->ViewAt().firstLine, 140);
    EXPECT_EQ(caretOn(QStringLiteral("<renamed n=\"145\">")), 146);

    // A new element after the renamed one, named in the tree.
    w->AddNewTreeNode(true);
    w->tvXML.SelectedItem().SetText(QStringLiteral("added"));
    w->mbTreeChanged = true;
    int16_t enter = 13;
    w->tvXML_KeyUp(enter, 0);
    EXPECT_EQ(p->ViewAt().firstLine, 140);
    EXPECT_EQ(caretOn(QStringLiteral("<added>")), 147);

    // Far from the screen: the node's line comes in at the top.
    rename(Node(*w, QStringLiteral("item"), 20), QStringLiteral("far"));
    EXPECT_EQ(p->ViewAt().firstLine, caretOn(QStringLiteral("<far n=\"19\">")));
}

// While a new node is being named in the tree's editor, the tree keeps the
// focus as far as the text is concerned: nothing is written, nor checked,
// until the node has its name.
TEST_F(Undo, ANewNodeIsWrittenOnceNamed)
{
    DocWindow* w = OpenOnText(false, QStringLiteral("<a><b/></a>"));
    w->TreeChangeTextView();
    const QString before = w->rtxtXML->Text();
    const int pointer = w->iUndoPointer;
    w->tvXMLView->setFocus();
    Node(*w, QStringLiteral("b")).SetSelected(true);
    RunPending();
    StatusBar1().SetPanelText(1, QString());
    w->AddNewTreeNode();
    RunPending();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(w->rtxtXML->Text(), before);
    EXPECT_EQ(w->iUndoPointer, pointer);
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
    editor->setText(QStringLiteral("n"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    RunPending();  // the editor commits from the event loop; the key comes up on the tree
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->tvXMLView, &release);
    RunPending();
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<b></b>\r\n\t<n></n>"))) << S(w->rtxtXML->Text());
    EXPECT_EQ(w->iUndoPointer, pointer + 1);
    EXPECT_EQ(StatusBar1().PanelText(1), QString());
}

// A schema window writes its text again from the tree at every parse. An undo
// or redo keeps the text of its own step: Undo goes back past the text
// written at the parse to the typing before it, Redo brings both back, and
// the file saved at each parse is the text shown.
TEST_F(Undo, SchemaWindowUndoesPastTheTextWrittenAtItsParse)
{
    const QString path = TestDir() + QStringLiteral("/po.xsd");
    WriteFile(path, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                    "  <xs:element name=\"shipTo\"/>\r\n</xs:schema>");
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_NE(w, nullptr);
    w->SelectTab(QStringLiteral("textview"));
    TextPane* p = w->rtxtXML;
    p->SetFocus();
    RunPending();
    const QString opened = p->Text();
    p->SetSelStart(int(opened.indexOf(QStringLiteral("shipTo"))) + 4);
    Type(p, QStringLiteral("X"));
    const QString typed = p->Text();
    // Leaving the pane parses the text, which is then written again.
    w->tvXMLView->setFocus();
    RunPending();
    const QString written = p->Text();
    ASSERT_NE(S(written), S(typed));
    ASSERT_TRUE(written.contains(QStringLiteral("shipXTo")));
    ASSERT_EQ(w->iUndoPointer, 2);
    p->SetFocus();
    RunPending();
    const struct {
        int key;
        const QString& text;
        int pointer;
        bool canRedo;
    } steps[] = {
        {Qt::Key_Z, typed, 1, true},
        {Qt::Key_Z, opened, 0, true},
        {Qt::Key_Y, typed, 1, true},
        {Qt::Key_Y, written, 2, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(S(step.text));
        Press(p, step.key, Qt::ControlModifier);
        EXPECT_EQ(S(p->Text()), S(step.text));
        EXPECT_EQ(S(w->rtxtXML2->Text()), S(step.text));
        EXPECT_EQ(w->iUndoPointer, step.pointer);
        EXPECT_EQ(Enabled(holder.main(), "mnuRedo"), step.canRedo);
        EXPECT_EQ(ButtonEnabled(holder.main(), "redo"), step.canRedo);
        EXPECT_EQ(S(QString::fromUtf8(ReadFile(path))), S(step.text + QStringLiteral("\r\n")));  // the save ends the last line
    }
}

// The focus going to the other pane without moving its caret (a click where
// its caret stands) and typing there: the step is the one typed in that pane,
// so the first pane takes the same edit and undo takes it back.
TEST_F(Undo, TypingAfterTheFocusGoesToTheOtherPane)
{
    const QString doc = QStringLiteral("<a>one two three four</a>");
    DocWindow* w = OpenOnText(false, doc);
    holder.main().mnuSplitEditor_Click();
    TextPane* first = w->rtxtXML;
    TextPane* second = w->rtxtXML2;
    first->SetFocus();
    RunPending();
    second->SetSelStart(3);
    first->SetSelStart(20);
    second->SetFocus();
    RunPending();
    ASSERT_TRUE(w->brtxtXML2Focus());
    Type(second, QStringLiteral("x"));
    EXPECT_EQ(S(second->Text()), "<a>xone two three four</a>");
    EXPECT_EQ(S(first->Text()), S(second->Text()));
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    EXPECT_EQ(S(first->Text()), S(doc));
    EXPECT_EQ(S(second->Text()), S(doc));
}

// Random edits in both panes of a split view (characters, Backspace, Delete,
// Enter, characters beyond ASCII, selections typed over), whole-text
// steps, undos and redos, against a model of the texts each step leaves:
// every undo and redo gives back exactly the text of its step, in both panes.
TEST_F(Undo, RandomEditsUndoAndRedoExactly)
{
    for (const uint32_t start : {1u, 7u, 19u}) {
        SCOPED_TRACE(start);
        DocWindow* w = OpenOnText(false, QStringLiteral("<a>one two\r\nthree four</a>"));
        holder.main().mnuSplitEditor_Click();
        TextPane* p = w->rtxtXML;
        p->SetFocus();
        RunPending();
        uint32_t seed = start;
        auto rnd = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % uint32_t(n));
        };
        std::vector<QString> texts{p->Text()};  // the text after each step
        int at = 0;
        auto both = [&](const QString& text) {
            return S(w->rtxtXML->Text()) == S(text) && S(w->rtxtXML2->Text()) == S(text);
        };
        for (int i = 0; i < 400; ++i) {
            const int length = p->TextLength();
            const int kind = rnd(14);
            bool whole = false;
            if (kind <= 2) {
                Type(p, QString(QChar(u'a' + rnd(26))));
            } else if (kind == 3) {
                Press(p, Qt::Key_Backspace);
            } else if (kind == 4) {
                Press(p, Qt::Key_Delete);
            } else if (kind == 5) {
                Press(p, Qt::Key_Return);
            } else if (kind == 6) {
                const int from = rnd(length + 1);
                p->SetSelStart(from);
                p->SetSelLength(rnd(length - from + 1) % 6);
            } else if (kind == 7) {
                Press(p, rnd(2) ? Qt::Key_Left : Qt::Key_Right);
            } else if (kind == 8) {
                QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier,
                            rnd(2) ? QStringLiteral("\u00e9xy") : QStringLiteral("\u20ac"));
                QApplication::sendEvent(p, &e);
            } else if (kind == 9) {
                p = p == w->rtxtXML ? w->rtxtXML2 : w->rtxtXML;
                p->SetFocus();
                RunPending();
            } else if (kind == 10 || kind == 11) {
                if (kind == 10) {
                    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
                    at = std::max(0, at - 1);
                } else {
                    w->rRedo();
                    at = std::min(at + 1, int(texts.size()) - 1);
                }
                ASSERT_EQ(w->iUndoPointer, at) << i;
                ASSERT_TRUE(both(texts[std::size_t(at)])) << i;
                p->SetFocus();
                RunPending();
                continue;
            } else {
                whole = true;
                QString t = p->Text();
                t.insert(rnd(int(t.size()) + 1), QStringLiteral("<w/>"));
                w->ChangeText(t);
            }
            ASSERT_EQ(S(w->rtxtXML2->Text()), S(w->rtxtXML->Text())) << i;
            if (whole || w->iUndoPointer != at) {
                if (whole && at >= giUndoSteps) {
                    const int drop = at - (giUndoSteps - 1);
                    texts.erase(texts.begin(), texts.begin() + drop);
                    at -= drop;
                }
                texts.resize(std::size_t(at + 1));
                texts.push_back(w->rtxtXML->Text());
                ++at;
            }
            ASSERT_EQ(w->iUndoPointer, at) << i;
            ASSERT_TRUE(both(texts[std::size_t(at)])) << i;
        }
        while (at > 0) {
            // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
            ASSERT_TRUE(both(texts[std::size_t(--at)])) << at;
        }
        while (at + 1 < int(texts.size())) {
            w->rRedo();
            ASSERT_TRUE(both(texts[std::size_t(++at)])) << at;
        }
    }
}


// Text dropped from elsewhere away from the caret, over a selection and
// beside it: the other pane takes the same text and undo takes the drop back
// exactly.
TEST_F(Undo, TextDroppedAwayFromTheCaret)
{
    const QString doc = QStringLiteral("<a>one two three</a>");
    const struct {
        int selStart;
        int selLength;
        int dropAt;
    } cases[] = {{1, 0, 10}, {14, 0, 4}, {3, 3, 12}, {8, 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropAt);
        DocWindow* w = OpenOnText(false, doc);
        TextPane* p = w->rtxtXML;
        p->SetFocus();
        RunPending();
        p->SetSelStart(c.selStart);
        p->SetSelLength(c.selLength);
        QMimeData dropped;
        dropped.setText(QStringLiteral("<b/>"));
        const QPoint at(int(p->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(c.dropAt))) + 1,
                        int(p->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(c.dropAt))) + 3);
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p->viewport(), &drop);
        RunPending();
        QString expected = doc;
        expected.insert(c.dropAt, QStringLiteral("<b/>"));
        ASSERT_EQ(S(p->Text()), S(expected));
        EXPECT_EQ(S(w->rtxtXML2->Text()), S(expected));
        ASSERT_EQ(w->iUndoPointer, 1);
        // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
        EXPECT_EQ(S(p->Text()), S(doc));
        EXPECT_EQ(S(w->rtxtXML2->Text()), S(doc));
        w->rRedo();
        EXPECT_EQ(S(p->Text()), S(expected));
        EXPECT_EQ(S(w->rtxtXML2->Text()), S(expected));
    }
}

// Ctrl+Z and Ctrl+Y on a key typed far along a line wider than the pane: the
// character goes and comes back without being selected on the way (which
// would offer it to other programs as the primary selection and redraw the
// pane), and the pane stays scrolled where it was.
TEST_F(Undo, TypingUndoneAndRedoneSelectsNothingAndKeepsTheView)
{
    const QString line = QStringLiteral("word ").repeated(400);
    const QString doc = QStringLiteral("<a>") + line + QStringLiteral("</a>");
    DocWindow* w = OpenOnText(false, doc);
    TextPane* p = w->rtxtXML;
    p->SetFocus();
    RunPending();
    p->SetSelStart(1500);
    RunPending();
    Type(p, QStringLiteral("Q"));
    RunPending();
    const TextPane::View view = p->ViewAt();
    ASSERT_GT(view.xOffset, 0);
    QString typed = doc;
    typed.insert(1500, QLatin1Char('Q'));
    ASSERT_EQ(S(p->Text()), S(typed));
    QStringList selections;
    QObject::connect(p, &TextPane::SelChange, [&] {
        if (p->SelLength() > 0)
            selections << p->SelText();
    });
    Press(p, Qt::Key_Z, Qt::ControlModifier);
    RunPending();
    EXPECT_EQ(S(p->Text()), S(doc));
    EXPECT_TRUE(selections.isEmpty()) << S(selections.join(QLatin1Char('|')));
    EXPECT_EQ(p->ViewAt().xOffset, view.xOffset);
    EXPECT_EQ(p->ViewAt().firstLine, view.firstLine);
    Press(p, Qt::Key_Y, Qt::ControlModifier);
    RunPending();
    EXPECT_EQ(S(p->Text()), S(typed));
    EXPECT_EQ(S(w->rtxtXML2->Text()), S(typed));
    EXPECT_EQ(p->ViewAt().xOffset, view.xOffset);
}

// An undo in a schema window whose schema does not compile: the compile's
// error brings the text to the front to show where, and the commands that
// follow act on the text, not on the list left behind with the keys of the
// tree the undo replaced.
TEST_F(Undo, AnUndoWhoseSchemaDoesNotCompileLeavesTheCommandsToTheText)
{
    const QString path = TestDir() + QStringLiteral("/nc.xsd");
    WriteFile(path, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
                    "  <xs:element name=\"a\" type=\"nosuch\"/>\r\n  <xs:element name=\"b\"/>\r\n</xs:schema>");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_NE(w, nullptr);
    ClickTab(w, QStringLiteral("textview"));
    TextPane* p = w->rtxtXML;
    p->SetFocus();
    p->SetSelStart(int(p->Text().indexOf(QStringLiteral("\"b\""))) + 2);
    Type(p, QStringLiteral("c"));
    ClickTab(w, QStringLiteral("listview"));
    ClickTreeNode(w, Node(*w, QStringLiteral("xs:element")));
    ClickTab(w, QStringLiteral("listview"));
    ListControl& list = *w->listView->ListView1;
    ASSERT_GT(list.Count(), 0);
    list.ReportView()->setFocus(Qt::MouseFocusReason);
    list.SetSelectedItem(list.Item(1));
    const int messages = int(Responder().MessageTexts().size());
    // Undo as the tool button gives it: no key or focus event around it.
    w->rUndo();
    ASSERT_EQ(S(w->SelectedTabKey()), "textview") << "the compile's error shows the text";
    EXPECT_EQ(w->miPopupContext, PopupContext::kText);
    const QString text = p->Text();
    ChooseMenuItem(holder.main(), "mnuMoveDown");
    for (const QString& said : Responder().MessageTexts().mid(messages))
        EXPECT_FALSE(said.contains(QStringLiteral("Module name"))) << S(said);
    EXPECT_EQ(S(p->Text()), S(text));
}

// A text the tree was once built from and has since changed (a node deleted
// from the tree, that deletion undone and redone), pasted back into the pane:
// leaving the pane builds the tree from it, which then holds what the text
// says. Nothing of it is written over by the tree's next command.
TEST_F(Undo, ATextPastedBackAfterTheTreeChangedIsParsed)
{
    const QString text = QStringLiteral("<r>\r\n\t<a>t</a>\r\n\t<b>u</b>\r\n</r>");
    const struct {
        const char* name;
        bool undoRedo;
    } cases[] = {{"the deletion", false}, {"the deletion undone and redone", true}};
    for (const bool schema : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window, " : "XML window, ") + c.name);
            const QString path = TestDir() + (schema ? QStringLiteral("/pasted.xsd") : QStringLiteral("/pasted.xml"));
            WriteFile(path, text.toUtf8());
            DocWindow* w = OpenFileWindow(path);
            ASSERT_TRUE(w);
            ClickTab(w, QStringLiteral("textview"));
            TextPane* pane = w->rtxtXML;
            SendClick(pane->viewport(), QPoint(5, 5));
            RunPending();
            ASSERT_EQ(S(pane->Text()), S(text));
            w->tvXMLView->expandAll();
            ClickTreeNode(w, Node(*w, QStringLiteral("b")));
            ChooseMenuItem(holder.main(), "mnuDelete");
            ASSERT_FALSE(pane->Text().contains(QStringLiteral("<b>")));
            if (c.undoRedo) {
                ChooseMenuItem(holder.main(), "mnuEditUndo");
                ChooseMenuItem(holder.main(), "mnuRedo");
                ASSERT_FALSE(pane->Text().contains(QStringLiteral("<b>")));
            }
            QGuiApplication::clipboard()->setText(text);
            SendClick(pane->viewport(), QPoint(5, 5));
            RunPending();
            Stroke(Qt::Key_A, Qt::ControlModifier);
            Stroke(Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(S(pane->Text()), S(text));
            ClickTreeNode(w, Node(*w, QStringLiteral("a")));
            EXPECT_TRUE(Node(*w, QStringLiteral("b"))) << "the pasted text is not in the tree";
            TreeStore fresh;
            ASSERT_TRUE(LoadTreeWithoutWindow(pane->Text(), schema, fresh));
            EXPECT_EQ(S(GetTreeNodesXML(w->tvXML.Root(), QStringLiteral("\t"))),
                      S(GetTreeNodesXML(fresh.Root(), QStringLiteral("\t"))));
            CloseQuietly(*w);
        }
    }
}
