// New nodes from the list: where each command puts its node by the selected
// row, the editor it opens on the node, and the text written once for the
// command.

#include "listtest.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"

#include <QTreeView>
#include <gtest/gtest.h>
#include <vector>

namespace {

const char* const kDoc = "<r><a x=\"1\"><b/>t<c/></a><e/><f y=\"2\"/></r>";

// The tree's label edit of the new element, ended with the name and Enter.
bool NameInTheTree(DocWindow* w, const QString& name)
{
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : w->tvXMLView->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    if (!editor)
        return false;
    editor->setText(name);
    SendKey(editor, Qt::Key_Return);
    RunPending();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Types `text` into the list's open editor and commits it.
bool TypeInEditor(DocWindow* w, const QString& text)
{
    NodeListView& lv = *w->listView;
    if (lv.txtListView->isHidden())
        return false;
    TypeOver(lv.txtListView, text);
    lv.txtListView_LostFocus();
    return true;
}

}  // namespace

TEST(ListNewNode, EachCommandPlacesItsNodeByTheSelectedRow)
{
    enum Command { NewNode, NewComment, NewText };
    struct Case {
        const char* name;
        Command command;
        const char* row;       // selected in a's list; nullptr none
        const char* expected;  // the document afterwards, the new node named or typed
    };
    const Case cases[] = {
        {"a node after an element", NewNode, "b", "<r><a x=\"1\"><b/><n/>t<c/></a><e/><f y=\"2\"/></r>"},
        {"a node before a text", NewNode, "Node Text", "<r><a x=\"1\"><b/><n/>t<c/></a><e/><f y=\"2\"/></r>"},
        {"a node after the last child", NewNode, "c", "<r><a x=\"1\"><b/>t<c/><n/></a><e/><f y=\"2\"/></r>"},
        {"a node from an attribute", NewNode, "x", "<r><a x=\"1\"><b/>t<c/><n/></a><e/><f y=\"2\"/></r>"},
        {"a node from no row: the first", NewNode, nullptr, "<r><a x=\"1\"><b/><n/>t<c/></a><e/><f y=\"2\"/></r>"},
        {"a comment after an element", NewComment, "b", "<r><a x=\"1\"><b/><!--k-->t<c/></a><e/><f y=\"2\"/></r>"},
        {"a comment from an attribute", NewComment, "x", "<r><a x=\"1\"><b/>t<c/><!--k--></a><e/><f y=\"2\"/></r>"},
        {"a text after an element", NewText, "b", "<r><a x=\"1\"><b/>kt<c/></a><e/><f y=\"2\"/></r>"},
        {"a text from an attribute", NewText, "x", "<r><a x=\"1\"><b/>t<c/>k</a><e/><f y=\"2\"/></r>"},
    };
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(schema ? "schema window: " : "XML window: ") + c.name);
            const QString expected = Written(schema, c.expected);
            DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                          QString::fromUtf8(kDoc));
            NodeListView& lv = *w->listView;
            w->TreeChangeTextView();
            ShowInList(w, QStringLiteral("a"));
            const QString a = Node(*w, QStringLiteral("a")).Key();
            lv.ListView1->ClearSelection();
            if (c.row)
                lv.ListView1->SetSelectedItem(RowNamed(w, QString::fromLatin1(c.row)));
            const int steps = w->iUndoPointer;
            w->miPopupContext = 2;

            switch (c.command) {
            case NewNode:
                w->AddNewListViewNode();
                break;
            case NewComment:
                w->AddNewListViewCommentNode();
                break;
            case NewText:
                w->AddNewListViewNodeText();
                break;
            }

            // A new element or text and the name or text typed into its
            // editor make one step between them; a new comment is a step
            // at once, and its value one of its own.
            const int made = c.command == NewComment ? 1 : 0;
            EXPECT_EQ(w->iUndoPointer, steps + made);
            // The list shows a again, the new node's row selected in its editor.
            EXPECT_EQ(w->tvXML.SelectedItem().Key(), a);
            EXPECT_EQ(lv.ListView1->Tag, a);
            const ListItem row = lv.ListView1->SelectedItem();
            ASSERT_TRUE(row);
            EXPECT_EQ(row.SmallIcon(), c.command == NewNode ? 1 : c.command == NewComment ? 8 : 3);
            if (c.command == NewNode) {
                EXPECT_EQ(row.Text(), QString());
                EXPECT_TRUE(EndLabelEdit(w, QStringLiteral("n")));
            } else {
                EXPECT_EQ(lv.moEditItem, row);
                EXPECT_TRUE(TypeInEditor(w, QStringLiteral("k")));
            }
            EXPECT_EQ(S(w->rtxtXML->Text()), S(expected));
            EXPECT_EQ(w->iUndoPointer, steps + made + 1);
            EXPECT_TRUE(Responder().prompts.isEmpty());
            CloseQuietly(*w);
        }
    }
}

TEST(ListNewNode, AnEmptyListTakesTheNodeInsideOrBeside)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QString::fromUtf8(kDoc));
    NodeListView& lv = *w->listView;
    w->TreeChangeTextView();

    // A text goes into the empty element, typed in its row.
    ShowInList(w, QStringLiteral("e"));
    w->AddNewListViewNodeText();
    ASSERT_TRUE(TypeInEditor(w, QStringLiteral("k")));
    EXPECT_EQ(w->rtxtXML->Text(), Written(false, "<r><a x=\"1\"><b/>t<c/></a><e>k</e><f y=\"2\"/></r>"));

    // A comment goes after it; the tree and the list move to the comment.
    ShowInList(w, QStringLiteral("c"));
    w->AddNewListViewCommentNode();
    EXPECT_EQ(w->tvXML.SelectedItem().Text(), QStringLiteral("#comment"));
    EXPECT_EQ(lv.ListView1->Tag, w->tvXML.SelectedItem().Key());
    ASSERT_TRUE(TypeInEditor(w, QStringLiteral("m")));
    EXPECT_EQ(w->rtxtXML->Text(), Written(false, "<r><a x=\"1\"><b/>t<c/><!--m--></a><e>k</e><f y=\"2\"/></r>"));

    // An element with attributes only takes its only child.
    ShowInList(w, QStringLiteral("f"));
    lv.ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("y")));
    w->AddNewListViewNode();
    ASSERT_TRUE(EndLabelEdit(w, QStringLiteral("n")));
    EXPECT_EQ(w->rtxtXML->Text(),
              Written(false, "<r><a x=\"1\"><b/>t<c/><!--m--></a><e>k</e><f y=\"2\"><n/></f></r>"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(ListNewNode, TheDocumentsTopLevelAsksTheSingleRootQuestion)
{
    const QString question = QStringLiteral("You already have one root node! Do you want to create a child node?");
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<?xml version=\"1.0\"?><r><a/></r>"));
    w->TreeChangeTextView();
    const QString before = w->rtxtXML->Text();
    ShowInList(w, QString());
    w->listView->ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("r")));

    // Cancel: nothing.
    Responder().Button(vbCancel);
    w->AddNewListViewNode();
    EXPECT_EQ(Responder().MessageTexts(), QStringList{question});
    EXPECT_EQ(w->rtxtXML->Text(), before);
    EXPECT_EQ(w->tvXML.Count(), 4);

    // OK: the document element's last child, named in the tree before the
    // text is written.
    Responder().prompts.clear();
    Responder().Button(vbOK);
    w->listView->ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("r")));
    w->AddNewListViewNode();
    EXPECT_EQ(Responder().MessageTexts(), QStringList{question});
    EXPECT_EQ(w->tvXML.SelectedItem().Parent().Text(), QStringLiteral("r"));
    EXPECT_EQ(w->rtxtXML->Text(), before);
    ASSERT_TRUE(NameInTheTree(w, QStringLiteral("n")));
    w->DoTree();
    EXPECT_EQ(w->rtxtXML->Text(), Written(false, "<?xml version=\"1.0\"?><r><a/><n/></r>"));

    // An empty document's element is named in the tree too.
    DocWindow* empty = OpenTestWindow(false, QStringLiteral("e.xml"), QString());
    ShowInList(empty, QString());
    empty->AddNewListViewNode();
    ASSERT_TRUE(NameInTheTree(empty, QStringLiteral("top")));
    empty->DoTree();
    EXPECT_TRUE(empty->rtxtXML->Text().contains(QStringLiteral("<top></top>"))) << S(empty->rtxtXML->Text());
}

TEST(ListNewNode, ANewElementIsNeverLeftWithoutAName)
{
    MainWindowHolder holder;
    for (const bool schema : {false, true}) {
        SCOPED_TRACE(schema ? "schema window" : "XML window");
        const QString expected =
            Written(schema, "<r><a x=\"1\"><b/><Unnamed/>t<c/><Unnamed/></a><e/><f y=\"2\"/></r>");
        DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"),
                                      QString::fromUtf8(kDoc));
        w->TreeChangeTextView();
        ShowInList(w, QStringLiteral("a"));
        const int steps = w->iUndoPointer;
        // Esc on the label edit, and a name refused, both leave "Unnamed".
        w->listView->ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("c")));
        w->AddNewListViewNode();
        ASSERT_TRUE(EndLabelEdit(w, QString()));
        w->listView->ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("b")));
        w->AddNewListViewNode();
        ASSERT_TRUE(EndLabelEdit(w, QStringLiteral("1n")));

        EXPECT_EQ(Responder().Messages().size(), 1);
        EXPECT_EQ(w->rtxtXML->Text(), expected);
        EXPECT_EQ(RowNamed(w, QStringLiteral("Unnamed")).SmallIcon(), 1);
        // Each command, with its naming, is one step.
        EXPECT_EQ(w->iUndoPointer, steps + 2);
        Responder().prompts.clear();
        CloseQuietly(*w);
    }
}

TEST(ListNewNode, ANewChildNodeIsNamedInTheTree)
{
    MainWindowHolder holder;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"),
                                  QStringLiteral("<r><a x=\"1\"><b/>t<?p q?></a></r>"));
    w->TreeChangeTextView();
    const QString before = w->rtxtXML->Text();
    ShowInList(w, QStringLiteral("a"));
    // Nothing from a row that is no element's, nor a text after an instruction.
    for (const char* row : {"x", "Node Text"}) {
        w->listView->ListView1->SetSelectedItem(RowNamed(w, QString::fromLatin1(row)));
        w->AddNewListViewChildNode();
    }
    w->listView->ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("p")));
    w->AddNewListViewNodeText();
    EXPECT_EQ(w->tvXML.Count(), 6);
    EXPECT_EQ(w->rtxtXML->Text(), before);

    w->listView->ListView1->SetSelectedItem(RowNamed(w, QStringLiteral("b")));
    w->AddNewListViewChildNode();
    EXPECT_EQ(w->tvXML.SelectedItem().Parent().Text(), QStringLiteral("b"));
    ASSERT_TRUE(NameInTheTree(w, QStringLiteral("d")));
    w->DoTree();
    EXPECT_EQ(w->rtxtXML->Text(), Written(false, "<r><a x=\"1\"><b><d/></b>t<?p q?></a></r>"));

    // The schema window's, given no name, is named in the tree too.
    DocWindow* s = OpenTestWindow(true, QStringLiteral("t.xsd"), QStringLiteral("<r><a/></r>"));
    ShowInList(s, QStringLiteral("r"));
    s->listView->ListView1->SetSelectedItem(RowNamed(s, QStringLiteral("a")));
    s->AddNewListViewChildNode();
    ASSERT_TRUE(NameInTheTree(s, QStringLiteral("d")));
    s->DoTree();
    EXPECT_TRUE(s->rtxtXML->Text().contains(QStringLiteral("<d></d>"))) << S(s->rtxtXML->Text());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// A document whose whole text was deleted in the text pane, the tree's root
// clicked and the pane typed into and left again (so that the empty text is
// parsed back), then New Node from the list, as the user chooses them: the
// root is the tree's selection, so the new element goes under it and its name
// is typed in the tree; no internal error box (debug mode on). Both kinds of
// window; the schema window on a copy of Debian's xenc-schema.xsd.
TEST(ListNewNode, NewNodeInADocumentWhoseTextWasDeletedAddsTheDocumentsElement)
{
    const QByteArray xenc = ReadFile(QStringLiteral("/usr/share/xml/xmltooling/xenc-schema.xsd"));
    ASSERT_FALSE(xenc.isEmpty()) << "/usr/share/xml/xmltooling/xenc-schema.xsd was not found: install "
                                    "xmltooling-schemas";
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"doc.xml", "<r><a x=\"1\"/><a x=\"2\"/></r>"},
        {"xenc-schema.xsd", xenc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        gbDebug = true;
        const QString path = TestDir() + QLatin1Char('/') + QString::fromLatin1(c.file);
        WriteFile(path, c.bytes);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("textview"));
        w->rtxtXML->setFocus();
        Stroke(Qt::Key_A, Qt::ControlModifier);
        Stroke(Qt::Key_Delete);
        ASSERT_TRUE(w->rtxtXML->Text().isEmpty());
        ClickTreeNode(w, w->tvXML.Root());
        w->rtxtXML->setFocus();
        Stroke(Qt::Key_Space);
        Stroke(Qt::Key_Backspace);
        ClickTab(w, QStringLiteral("listview"));
        EXPECT_EQ(w->tvXML.SelectedItem(), w->tvXML.Root());
        Responder().prompts.clear();
        ChooseMenuItem(main, "mnuNewNode");
        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(" / "));
        const TreeNode added = w->tvXML.SelectedItem();
        ASSERT_TRUE(added);
        EXPECT_EQ(added.Parent(), w->tvXML.Root());
        ASSERT_TRUE(NameInTheTree(w, QStringLiteral("doc")));
        ClickTreeNode(w, w->tvXML.Root());
        ClickTab(w, QStringLiteral("textview"));
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<doc"))) << S(w->rtxtXML->Text());
        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(" / "));
        CloseQuietly(*w);
    }
}

// New Comment chosen from the Edit menu with a row of the list selected, as
// the user does it, and its value typed into the box it opens, Tab
// committing it: the comment is written at once, one undo step, and the
// value is a step of its own; Undo takes them back one after the other and
// Redo gives them again. New Node Text and its value are one step: the text
// waits for its value while the box is open, also where the new text changes
// how the element's children are written. New Comment in either window
// kind; the schema window's menus offer no New Node Text in a schema.
TEST(ListNewNode, ANewCommentAndItsValueAreTwoStepsANewTextAndItsValueOne)
{
    struct Case {
        const char* name;
        const char* doc;
        const char* shown;  // the node the list shows
        const char* row;    // the row selected, after which the node goes
        std::vector<const char*> commands;
    } cases[] = {
        {"n.xml", "<r><a><b/><c/></a></r>", "a", "b", {"mnuNewComment", "mnuNewNodeText"}},
        {"n.xsd",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"/>"
         "<xs:element name=\"b\"/></xs:schema>",
         "xs:schema", "xs:element", {"mnuNewComment"}},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const Case& c : cases) {
        for (const char* command : c.commands) {
            const bool comment = QByteArray(command) == "mnuNewComment";
            SCOPED_TRACE(std::string(c.name) + ", " + command);
            const QString path = TestDir() + QLatin1Char('/') + QString::fromLatin1(c.name);
            WriteFile(path, c.doc);
            DocWindow* w = OpenFileWindow(path);
            ASSERT_TRUE(w);
            ClickTab(w, QStringLiteral("listview"));
            ClickTreeNode(w, Node(*w, QString::fromLatin1(c.shown)));
            ClickCell(w, QString::fromLatin1(c.row), 0);
            const QString before = w->rtxtXML->Text();
            const int steps = w->iUndoPointer;

            ChooseMenuItem(main, command);
            ASSERT_FALSE(w->listView->txtListView->isHidden()) << command << " opens its value box";
            const QString added = w->rtxtXML->Text();
            if (comment) {
                EXPECT_TRUE(added.contains(QStringLiteral("<!---->"))) << S(added);
                EXPECT_EQ(w->iUndoPointer, steps + 1);
            } else {
                EXPECT_EQ(S(added), S(before));
                EXPECT_EQ(w->iUndoPointer, steps);
            }
            TypeAtEndAndTab(w, QStringLiteral("note"));
            const QString typed = w->rtxtXML->Text();
            EXPECT_TRUE(typed.contains(comment ? QStringLiteral("<!--note-->") : QStringLiteral(">note<"))) << S(typed);
            EXPECT_EQ(w->iUndoPointer, steps + (comment ? 2 : 1));

            ChooseMenuItem(main, "mnuEditUndo");
            if (comment) {
                EXPECT_EQ(S(w->rtxtXML->Text()), S(added));
                ChooseMenuItem(main, "mnuEditUndo");
            }
            EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
            EXPECT_EQ(w->iUndoPointer, steps);
            ChooseMenuItem(main, "mnuRedo");
            if (comment) {
                EXPECT_EQ(S(w->rtxtXML->Text()), S(added));
                ChooseMenuItem(main, "mnuRedo");
            }
            EXPECT_EQ(S(w->rtxtXML->Text()), S(typed));
            EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('|')));
            CloseQuietly(*w);
        }
    }
}
