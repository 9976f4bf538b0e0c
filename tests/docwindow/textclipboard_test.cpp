// The text panes' clipboard (Cut, Copy, Paste, Delete, Select All on the
// pane used last, copied list items pasted as text) and a tree node dragged
// and dropped into a pane.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/treetext.h"
#include "docwindow/treeclipboard.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "textview/rtfcolor.h"
#include "textview/textview.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(S(actual), S(expected))

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// A window on the text tab whose first pane holds `text` and has the focus
// flag (or the second pane, with `second`).
class TextClipboard : public ::testing::Test {
protected:
    void Open(const QString& text, bool second = false)
    {
        w = OpenTestWindow(false, QStringLiteral("clip.xml"), QStringLiteral("<r><a>x</a><b/></r>"));
        w->SelectTab(QStringLiteral("textview"));
        w->bControlChange = true;
        w->rtxtXML->SetText(text);
        w->rtxtXML2->SetText(text);
        w->bControlChange = false;
        // The program's own change of the text raises the flag as an edit
        // does; the tests start with no edit waiting for the tree.
        w->mbTextChange = false;
        pane = second ? w->rtxtXML2 : w->rtxtXML;
        w->SetbrtxtXML2Focus(second);
        w->brtxtXMLFocus = !second;
        w->miPopupContext = 4;
    }
    // Closes without parsing the panes' text, which is no XML.
    void Close()
    {
        w->mbTextChange = false;
        CloseQuietly(*w);
        w = nullptr;
    }
    void TearDown() override
    {
        if (w)
            w->mbTextChange = false;
    }
    void Select(int start, int length)
    {
        pane->SetSelStart(start);
        pane->SetSelLength(length);
    }

    MainWindowHolder holder;
    DocWindow* w = nullptr;
    TextPane* pane = nullptr;
};

}  // namespace

TEST_F(TextClipboard, CommandsOnThePaneUsedLast)
{
    // Line breaks are CR LF in the panes and on the clipboard.
    const QString text = QStringLiteral("ab\r\nçd€f");
    using M = frmMDIMain;
    const struct {
        const char* name;
        bool second;
        int start, length;
        void (M::*command)();
        const char* clipboard;  // before the command
        const char* text;       // afterwards
        const char* clipAfter;
        int selStart, selLength;
    } cases[] = {
        {"copy a selection", false, 1, 4, &M::mnuEditCopy_Click, "old", "ab\r\nçd€f", "b\r\nç", 1, 4},
        {"copy in the second pane", true, 5, 2, &M::mnuEditCopy_Click, "old", "ab\r\nçd€f", "d€", 5, 2},
        {"copy nothing selected", false, 2, 0, &M::mnuEditCopy_Click, "old", "ab\r\nçd€f", "old", 2, 0},
        {"cut a selection", false, 1, 4, &M::mnuEditCut_Click, "old", "ad€f", "b\r\nç", 1, 0},
        {"cut nothing selected", false, 2, 0, &M::mnuEditCut_Click, "old", "ab\r\nçd€f", "old", 2, 0},
        {"delete a selection", false, 4, 2, &M::mnuDelete_Click, "old", "ab\r\n€f", "old", 4, 0},
        {"delete the character after the caret", false, 5, 0, &M::mnuDelete_Click, "", "ab\r\nç€f", "", 5, 0},
        {"delete a line break whole", false, 2, 0, &M::mnuDelete_Click, "", "abçd€f", "", 2, 0},
        {"delete at the end", false, 8, 0, &M::mnuDelete_Click, "", "ab\r\nçd€f", "", 8, 0},
        {"paste over a selection", false, 0, 2, &M::mnuEditPaste_Click, "é\r\nz", "é\r\nz\r\nçd€f", "é\r\nz", 4, 0},
        {"paste a lone line feed", false, 8, 0, &M::mnuEditPaste_Click, "1\n2", "ab\r\nçd€f1\r\n2", "1\n2", 12, 0},
        {"paste into the second pane", true, 4, 0, &M::mnuEditPaste_Click, "<x/>", "ab\r\n<x/>çd€f", "<x/>", 8, 0},
        {"paste an empty clipboard", false, 0, 2, &M::mnuEditPaste_Click, "", "ab\r\nçd€f", "", 0, 2},
        {"paste an empty clipboard, second pane", true, 0, 2, &M::mnuEditPaste_Click, "", "ab\r\nçd€f", "", 0, 2},
        {"select all", true, 3, 0, &M::mnuSelectAll_Click, "", "ab\r\nçd€f", "", 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(text, c.second);
        Select(c.start, c.length);
        if (*c.clipboard)
            Clipboard()->setText(QString::fromUtf8(c.clipboard));
        else
            Clipboard()->clear();
        (holder.main().*c.command)();
        EXPECT_TEXT(pane->Text(), QString::fromUtf8(c.text));
        EXPECT_TEXT(Clipboard()->text(), QString::fromUtf8(c.clipAfter));
        EXPECT_EQ(pane->SelStart(), c.selStart);
        EXPECT_EQ(pane->SelLength(), c.selLength);
        // An edit is one typing step, copied into the other pane.
        EXPECT_TEXT((c.second ? w->rtxtXML : w->rtxtXML2)->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(w->iUndoPointer, QString::fromUtf8(c.text) == text ? 0 : 1);
        // Undo gives both panes their text back exactly.
        w->rUndo();
        EXPECT_TEXT(w->rtxtXML->Text(), text);
        EXPECT_TEXT(w->rtxtXML2->Text(), text);
        Close();
    }
}

TEST_F(TextClipboard, CutAndPasteRoundTrip)
{
    const QString text = QStringLiteral("<a>\r\n\tÅngström 𝄞\r\n</a>");
    Open(text);
    Select(3, text.size() - 7);
    const QString cut = pane->SelText();
    w->Cut();
    EXPECT_TEXT(pane->Text(), QStringLiteral("<a></a>"));
    pane->SetSelStart(7);
    w->Paste();
    pane->SetSelStart(3);
    w->Paste();
    EXPECT_TEXT(pane->Text(), QStringLiteral("<a>") + cut + QStringLiteral("</a>") + cut);
    EXPECT_TRUE(w->mbTextChange);  // an edit as typing is, for the tree to take
}

TEST_F(TextClipboard, PasteFallsBackToCopiedListItemsInTheFirstPaneOnly)
{
    Open(QStringLiteral("[]"));
    const TreeNode a = Node(*w, QStringLiteral("a"));
    const TreeNode b = Node(*w, QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    const QString items = GetTreeNodesXML(a, QStringLiteral("\t")) + GetTreeNodesXML(b, QStringLiteral("\t"));
    const auto copyList = [&] {
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("r")));
        goClipSource = w;
        giClipKind = 2;
        gtListClip.assign(1, ListClipItem{});
        gtListClip.push_back({QStringLiteral("a"), NODE_ELEMENT, a.Key(), {}});
        gtListClip.push_back({QStringLiteral("id"), NODE_ATTRIBUTE, a.Key(), QStringLiteral("1")});  // no text
        gtListClip.push_back({QStringLiteral("b"), NODE_ELEMENT, b.Key(), {}});
    };
    const struct {
        const char* name;
        bool second;
        std::function<void()> copy;
        QString expected;
    } cases[] = {
        {"list items, first pane", false, copyList, QStringLiteral("[") + items + QStringLiteral("]")},
        {"list items, second pane", true, copyList, QStringLiteral("[]")},
        {"a tree copy", false, [&] { copyList(); giClipKind = 1; }, QStringLiteral("[]")},
        {"list items whose window is gone", false, [&] { copyList(); goClipSource = nullptr; }, QStringLiteral("[]")},
        // At the root of a document that has its element a list paste adds
        // none of them, and the text holds none either.
        {"list items at the root", false, [&] { copyList(); w->tvXML.SetSelectedItem(w->tvXML.Root()); },
         QStringLiteral("[]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane = c.second ? w->rtxtXML2 : w->rtxtXML;
        w->SetbrtxtXML2Focus(c.second);
        w->bControlChange = true;
        pane->SetText(QStringLiteral("[]"));
        w->bControlChange = false;
        // Each case starts with no edit waiting for the tree.
        w->mbTextChange = false;
        Select(1, 0);
        c.copy();
        Clipboard()->clear();
        w->Paste();
        EXPECT_TEXT(pane->Text(), c.expected);
    }
}

namespace {

// The colour of the character at an offset of the pane.
int ColourAt(TextPane* pane, int offset)
{
    pane->SetSelStart(offset);
    pane->SetSelLength(1);
    return pane->SelColor();
}

}  // namespace

TEST_F(TextClipboard, DroppedNodeGoesInAtTheCaretSelectedInBothPanes)
{
    Open(QStringLiteral("<r>\r\n</r>"));
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("a")));
    const QString node = GetTreeNodesXML(Node(*w, QStringLiteral("a")), QStringLiteral("\t"));
    Clipboard()->setText(QStringLiteral("before"));

    // A drop while no drag of the tree runs changes nothing.
    w->mbDragging = false;
    w->textView->rtxtXML_DragDrop(nullptr, 0, 0);
    EXPECT_TEXT(pane->Text(), QStringLiteral("<r>\r\n</r>"));
    EXPECT_TEXT(Clipboard()->text(), QStringLiteral("before"));

    // The drag moves the caret to the point, and the drop puts the node there.
    w->mbDragging = true;
    w->textView->rtxtXML_DragOver(nullptr, 0, 0, 2);
    EXPECT_EQ(pane->SelStart(), 0);
    EXPECT_TEXT(StatusBar1().PanelText(2), QStringLiteral("Ln 1 , Col 1"));
    pane->SetSelStart(5);
    w->textView->rtxtXML_DragDrop(nullptr, 0, 0);
    EXPECT_FALSE(w->mbDragging);
    EXPECT_TEXT(pane->Text(), QStringLiteral("<r>\r\n") + node + QStringLiteral("</r>"));
    EXPECT_TEXT(w->rtxtXML2->Text(), pane->Text());
    for (TextPane* p : {w->rtxtXML, w->rtxtXML2}) {
        EXPECT_EQ(p->SelStart(), 5);
        EXPECT_EQ(p->SelLength(), node.size());
    }
    // A drop is no copy: the clipboard and the program's copy stay as they were.
    EXPECT_TEXT(Clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(giClipKind, 0);
    EXPECT_EQ(goClipSource.data(), nullptr);
    EXPECT_EQ(ColourAt(pane, 5 + int(node.indexOf(QLatin1Char('<')))), kAngleColour);
    EXPECT_TRUE(w->mbTextChange);
}

TEST_F(TextClipboard, OnlyDropsOfUpTo512CharactersAreColoured)
{
    for (const int length : {512, 513}) {
        SCOPED_TRACE(length);
        Open(QStringLiteral(""));
        const TreeNode a = Node(*w, QStringLiteral("a"));
        const int frame = int(GetTreeNodesXML(a, QStringLiteral("\t")).size()) - 1;  // without its one text character
        TreeNode text = a.Child();
        text.SetText(QString(length - frame, QLatin1Char('y')));
        text.SetTag(text.Text());
        ASSERT_EQ(GetTreeNodesXML(a, QStringLiteral("\t")).size(), length);
        w->tvXML.SetSelectedItem(a);
        w->mbDragging = true;
        w->textView->rtxtXML_DragDrop(nullptr, 0, 0);
        ASSERT_EQ(pane->TextLength(), length);
        const int first = int(pane->Text().indexOf(QLatin1Char('<')));
        EXPECT_EQ(ColourAt(pane, first), length == 512 ? kAngleColour : 0);
        EXPECT_EQ(ColourAt(w->rtxtXML2, first), length == 512 ? kAngleColour : 0);
        Close();
    }
}

TEST_F(TextClipboard, PanesTakeTheTreesDragAndColourOutsideText)
{
    Open(QStringLiteral("<r>\r\n</r>"));
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
    const QPointF at(1, 1);

    // Without a drag of the tree the pane keeps its own handling of drags.
    QMimeData data;
    data.setData(QStringLiteral("application/x-quillnode-tree-node"), QByteArray("key"));
    {
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_FALSE(w->textView->PaneDragEvent(pane, &move));
        EXPECT_FALSE(w->textView->PaneDragEvent(pane, &drop));
    }
    // The tree's drag moves the caret and goes in as the tree's selected node.
    w->mbDragging = true;
    pane->SetSelStart(5);
    {
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(w->textView->PaneDragEvent(pane, &move));
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(pane->SelStart(), 0);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(w->textView->PaneDragEvent(pane, &drop));
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }
    EXPECT_FALSE(w->mbDragging);
    EXPECT_TEXT(pane->Text(), QStringLiteral("\t<b></b><r>\r\n</r>"));

    // Text the pane took from elsewhere is left selected and coloured.
    pane->SetSelStart(0);
    pane->SetSelText(QStringLiteral("<i>"));
    pane->SetSelStart(0);
    pane->SetSelLength(3);
    w->textView->ColourDroppedText(pane);
    EXPECT_EQ(ColourAt(pane, 0), kAngleColour);
    EXPECT_EQ(ColourAt(pane, 1), 0);
}
