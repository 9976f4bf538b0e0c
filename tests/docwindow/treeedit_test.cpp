// Editing the tree through the main window's commands: new nodes, delete,
// moves, copy, cut and paste, and drops onto the tree. Each case starts from
// a small document, runs one command and compares the whole regenerated text.

#include "support/windowhelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/treeclipboard.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/listcontrol.h"
#include "platform/statusbar.h"
#include "platform/textpane.h"
#include "platform/treemodel.h"
#include "platform/units.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// Texts are compared as standard strings, which failures print readably.
std::string S(const QString& text) { return text.toStdString(); }
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(S(actual), S(expected))

// The XML document of most cases, written as the tree writes it.
const char* const kDoc = "<?xml version=\"1.0\"?>\n"
                         "<!--c-->\n"
                         "<a>\n"
                         "\t<b>t</b>\n"
                         "\t<c></c>\n"
                         "</a>";

// A document with a document type (named apart from its element).
const char* const kTyped = "<!--c-->\n"
                           "<!DOCTYPE d>\n"
                           "<a>\n"
                           "\t<b>t</b>\n"
                           "</a>";

const char* const kSchema = "<?xml version=\"1.0\"?>\n"
                            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                            "\t<xs:element name=\"e\"></xs:element>\n"
                            "</xs:schema>";

const QString kNoChildren = QStringLiteral("Nothing was added: only an element can hold other nodes.");
// A regenerated text that is not well-formed: the parser's error in panel 1.
const QString kNotWellFormed = QStringLiteral("(the parser's error)");
const QString kRootQuestion = QStringLiteral("You already have one root node! Do you want to create a child node?");
const QString kTopLevel =
    QStringLiteral("Nothing was pasted: the document's top level holds one element and no text.");

void PressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Types `name` into the in-place editor open on the selected node, as the
// user names a new element.
void NameNewElement(DocWindow& w, const QString& name)
{
    const QModelIndex index = w.tvXMLModel->IndexOf(w.tvXML.SelectedItem());
    auto* editor = qobject_cast<QLineEdit*>(w.tvXMLView->indexWidget(index));
    if (!editor)
        return;
    editor->setText(name);
    PressKey(editor, Qt::Key_Return);
    RunPending();
}

// A window with the document, the tree open, the node selected and the tree
// having the command.
DocWindow& Open(bool schema, const char* doc, const QString& select)
{
    DocWindow* w = OpenTestWindow(schema, schema ? QStringLiteral("t.xsd") : QStringLiteral("t.xml"), Crlf(doc));
    w->tvXMLView->expandAll();
    if (select == QStringLiteral("-"))
        w->tvXML.SetSelectedItem({});
    else
        w->tvXML.SetSelectedItem(Node(*w, select));
    w->miPopupContext = 1;
    StatusBar1().Clear();
    return *w;
}

using Command = std::function<void(frmMDIMain&, DocWindow&)>;

struct Case {
    const char* name;
    bool schema;
    const char* doc;
    const char* select;    // caption of the node selected first ("" the root, "-" none)
    Command command;
    int answer;            // the button that answers the one question (0: none asked)
    const char* expected;  // the whole text regenerated afterwards
    const char* selected;  // caption of the node selected afterwards ("" the root)
    QString status;        // status panel 1 afterwards
    QString message;       // the text or title of the one message box shown ("" none)
};

void RunCases(const std::vector<Case>& cases)
{
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(c.schema, c.doc, QString::fromUtf8(c.select));
        Responder().prompts.clear();
        if (c.answer != 0)
            Responder().Button(c.answer);
        c.command(holder.main(), w);
        NameNewElement(w, QStringLiteral("n"));
        // The status the command left (the regeneration below checks the
        // text again and says so there).
        const QString status = StatusBar1().PanelText(1);
        w.TreeChangeTextView();
        EXPECT_TEXT(w.rtxtXML->Text(), Crlf(c.expected));
        const TreeNode selected = w.tvXML.SelectedItem();
        EXPECT_EQ(!selected ? QStringLiteral("(none)") : IsTreeRoot(selected) ? QString() : selected.Text(),
                  QString::fromUtf8(c.selected));
        if (c.status == kNotWellFormed)
            EXPECT_TRUE(status.startsWith(QStringLiteral("ErrorCode:"))) << S(status);
        else
            EXPECT_TEXT(status, c.status);
        const QList<Prompt> messages = Responder().Messages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].text == c.message || messages[0].title == c.message)
                << messages[0].text.toStdString();
        }
        EXPECT_EQ(Responder().Pending(), 0u);
        CloseQuietly(w);
    }
}

Command Menu(void (frmMDIMain::*handler)())
{
    return [handler](frmMDIMain& main, DocWindow&) { (main.*handler)(); };
}

Command Clip(const QString& text, void (frmMDIMain::*handler)())
{
    return [text, handler](frmMDIMain& main, DocWindow&) {
        QGuiApplication::clipboard()->setText(text);
        (main.*handler)();
    };
}

}  // namespace

TEST(TreeEdit, NewElementsTextsAndComments)
{
    using M = frmMDIMain;
    const char* const underA = "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c></c>\n\t<n></n>\n</a>";
    RunCases({
        // The root redirect moves to the declaration; OK puts the element
        // under the document's element, never under the declaration.
        {"new node, root selected, OK", false, kDoc, "", Menu(&M::mnuNewNode_Click), vbOK, underA, "n", {},
         kRootQuestion},
        {"new node, root selected, Cancel", false, kDoc, "", Menu(&M::mnuNewNode_Click), vbCancel, kDoc, "xml", {},
         kRootQuestion},
        {"new node, top-level element selected, OK", false, kDoc, "a", Menu(&M::mnuNewNode_Click), vbOK, underA, "n",
         {}, kRootQuestion},
        {"new node below the top level", false, kDoc, "b", Menu(&M::mnuNewNode_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<n></n>\n\t<c></c>\n</a>", "n", {}, {}},
        {"new node before", false, kDoc, "c", [](M&, DocWindow& w) { w.AddNewTreeNode(false, true); }, 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<n></n>\n\t<c></c>\n</a>", "n", {}, {}},
        {"new node in an empty document", false, "", "", Menu(&M::mnuNewNode_Click), 0, "<n></n>", "n", {}, {}},
        {"new child, root with an element", false, kDoc, "", Menu(&M::mnuNewCNode_Click), 0, kDoc, "", {},
         "You already have one root node!"},
        {"new child of an element", false, kDoc, "b", Menu(&M::mnuNewCNode_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t<n></n></b>\n\t<c></c>\n</a>", "n", {}, {}},
        {"new child of a text", false, kDoc, "t", Menu(&M::mnuNewCNode_Click), 0, kDoc, "t", kNoChildren, {}},
        {"new child from the pop-up", false, kDoc, "c", Menu(&M::mnuNewCNodeP_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c>\n\t\t<n></n>\n\t</c>\n</a>", "n", {}, {}},
        {"new text, root selected: none at the top level", false, kDoc, "", Menu(&M::mnuNewNodeText_Click), 0, kDoc,
         "xml", {}, {}},
        {"new text on a top-level element", false, kDoc, "a",
         [](M&, DocWindow& w) { w.AddNewTreeNodeText(true, false, QStringLiteral("v")); }, 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a><b>t</b><c></c>v</a>", "a", {}, {}},
        {"new text after a node selects its parent", false, kDoc, "b",
         [](M&, DocWindow& w) { w.AddNewTreeNodeText(true, false, QStringLiteral("x &amp; <y>")); }, 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a><b>t</b>x &amp; <y><c></c></a>", "a", kNotWellFormed, {}},
        // An empty text waits for its value: the text is not regenerated.
        {"new text from the menu", false, kDoc, "c", Menu(&M::mnuNewNodeText_Click), 0, kDoc, "a", {}, {}},
        {"new text as a child of a text", false, kDoc, "t",
         [](M&, DocWindow& w) { w.AddNewTreeNodeText(true, true, QStringLiteral("v")); }, 0, kDoc, "t", kNoChildren,
         {}},
        {"new comment, root selected", false, kDoc, "", Menu(&M::mnuNewComment_Click), 0,
         "<?xml version=\"1.0\"?>\n<!---->\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c></c>\n</a>", "#comment", {}, {}},
        {"new comment after an element", false, kDoc, "b", Menu(&M::mnuNewComment_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n<!---->\n\t<c></c>\n</a>", "#comment", {}, {}},
        {"new comment at the top level, no question", false, kDoc, "a", Menu(&M::mnuNewCommentP_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c></c>\n</a>\n<!---->", "#comment", {}, {}},
        {"silent comment keeps the selection", false, kDoc, "b",
         [](M&, DocWindow& w) {
             w.AddNewTreeCommentNode(true, QStringLiteral("k"));
             EXPECT_TRUE(w.mbTreeChanged);
             EXPECT_TEXT(w.rtxtXML->Text(), Crlf(kDoc));
         },
         0, "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n<!--k-->\n\t<c></c>\n</a>", "b", {}, {}},
        {"child comment of a text", false, kDoc, "t",
         [](M&, DocWindow& w) { w.AddNewTreeCommentSubNode(QStringLiteral("k")); }, 0, kDoc, "t", kNoChildren, {}},
        {"nothing selected", false, kDoc, "-",
         [](M&, DocWindow& w) {
             EXPECT_EQ(w.AddNewTreeNode(), QString());
             EXPECT_EQ(w.AddNewTreeSubNode(), QString());
             EXPECT_EQ(w.AddNewTreeNodeText(), QString());
             EXPECT_EQ(w.AddNewTreeCommentNode(), QString());
         },
         0, kDoc, "(none)", {}, {}},
        // The schema window: names carry the prefix; no question with the
        // child flag; a new child with a name regenerates at once.
        {"schema: new element as a child", true, kSchema, "xs:schema",
         [](M&, DocWindow& w) { w.AddNewTreeNode(true, false, QStringLiteral("xs:element"), true); }, 0,
         "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
         "\t<xs:element name=\"e\"></xs:element>\n\t<xs:element></xs:element>\n</xs:schema>",
         "xs:element", {}, {}},
        {"schema: new child with a name and attributes", true, kSchema, "xs:schema",
         [](M&, DocWindow& w) {
             w.AddNewTreeSubNode(true, QStringLiteral("xs:element"), QStringLiteral("name=\"n\""));
             EXPECT_FALSE(w.mbTreeChanged);
         },
         0,
         "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
         "\t<xs:element name=\"e\"></xs:element>\n\t<xs:element name=\"n\"></xs:element>\n</xs:schema>",
         "xs:element", {}, {}},
        // The main window's New Node names its element in place, in a schema
        // window too: no element without a name.
        {"schema: New Node on the top element, OK", true, kSchema, "xs:schema", Menu(&M::mnuNewNode_Click), vbOK,
         "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
         "\t<xs:element name=\"e\"></xs:element>\n\t<n></n>\n</xs:schema>",
         "n", {}, kRootQuestion},
        // A name's prefix must be declared where the element stands; a rename
        // to one that is not leaves the element as it was.
        {"rename to a prefix declared nowhere", false, kDoc, "b",
         [](M&, DocWindow& w) {
             w.EditTreeNode();
             auto* editor =
                 qobject_cast<QLineEdit*>(w.tvXMLView->indexWidget(w.tvXMLModel->IndexOf(w.tvXML.SelectedItem())));
             ASSERT_NE(editor, nullptr);
             editor->setText(QStringLiteral("q:b"));
             PressKey(editor, Qt::Key_Return);
             RunPending();
         },
         0, kDoc, "b", {}, "This is not a valid node name"},
        {"schema: new node, root selected, OK", true, kSchema, "",
         [](M&, DocWindow& w) { w.AddNewTreeNode(true, false, QStringLiteral("xs:element")); }, vbOK,
         "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
         "\t<xs:element name=\"e\"></xs:element>\n\t<xs:element></xs:element>\n</xs:schema>",
         "xs:element", {}, kRootQuestion},
    });
}

// A new element whose naming ends without a name, by Esc, by Enter on the
// empty editor or by leaving it, is "Unnamed": an element without a name
// would make the text "<></>", which no parser reads.
TEST(TreeEdit, ANewElementLeftWithoutANameIsUnnamed)
{
    MainWindowHolder holder;
    const char* const unnamed = "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<Unnamed></Unnamed>\n\t<c></c>\n</a>";
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return), 0}) {
        SCOPED_TRACE(key);
        DocWindow& w = Open(false, kDoc, QStringLiteral("b"));
        Responder().prompts.clear();
        holder.main().mnuNewNode_Click();
        const TreeNode added = w.tvXML.SelectedItem();
        QWidget* editor = w.tvXMLView->indexWidget(w.tvXMLModel->IndexOf(added));
        ASSERT_NE(editor, nullptr);
        if (key != 0)
            PressKey(editor, key);
        else
            w.tvXMLView->setCurrentIndex(w.tvXMLModel->IndexOf(Node(w, QStringLiteral("c"))));
        RunPending();
        EXPECT_EQ(added.Text(), QStringLiteral("Unnamed"));
        EXPECT_TRUE(Responder().Messages().isEmpty());
        w.tvXML.SetSelectedItem(added);
        w.DoTree();
        EXPECT_TEXT(w.rtxtXML->Text(), Crlf(unnamed));
        CloseQuietly(w);
    }
}

TEST(TreeEdit, HaveElementNodeAtXMLRootLevel)
{
    MainWindowHolder holder;
    DocWindow& empty = Open(false, "", "");
    EXPECT_FALSE(empty.HaveElementNodeAtXMLRootLevel());
    DocWindow& noElement = Open(false, "<?xml version=\"1.0\"?>\n<!--c--><x/>", "");
    noElement.DeleteTreeNode(Node(noElement, QStringLiteral("x")));
    EXPECT_FALSE(noElement.HaveElementNodeAtXMLRootLevel());
    DocWindow& doc = Open(false, kDoc, "");
    EXPECT_TRUE(doc.HaveElementNodeAtXMLRootLevel());
}

TEST(TreeEdit, DeleteAndMove)
{
    using M = frmMDIMain;
    const char* const cb = "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<c></c>\n\t<b>t</b>\n</a>";
    const char* const commentLast = "<?xml version=\"1.0\"?>\n<a>\n\t<b>t</b>\n\t<c></c>\n</a>\n<!--c-->";
    RunCases({
        {"delete the root", false, kDoc, "", Menu(&M::mnuDelete_Click), 0, kDoc, "", {}, {}},
        {"delete with nothing selected", false, kDoc, "-", Menu(&M::mnuDeleteP_Click), 0, kDoc, "(none)", {}, {}},
        {"delete the last child", false, kDoc, "c", Menu(&M::mnuDelete_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n</a>", "b", {}, {}},
        {"delete the first child selects the first element left", false, kDoc, "b", Menu(&M::mnuDeleteP_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<c></c>\n</a>", "c", {}, {}},
        {"delete an only child selects its parent", false, kDoc, "t", Menu(&M::mnuDelete_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b></b>\n\t<c></c>\n</a>", "b", {}, {}},
        {"delete the only element among others", false, kDoc, "a", Menu(&M::mnuDelete_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->", "#comment", kNotWellFormed, {}},
        {"move up", false, kDoc, "c", Menu(&M::mnuMoveUP_Click), 0, cb, "c", {}, {}},
        {"move down", false, kDoc, "b", Menu(&M::mnuMoveDown_Click), 0, cb, "b", {}, {}},
        {"move the first child up", false, kDoc, "b", Menu(&M::mnuMoveUP_Click), 0, kDoc, "b", {}, {}},
        {"move the last child down", false, kDoc, "c", Menu(&M::mnuMoveDown_Click), 0, kDoc, "c", {}, {}},
        {"move up next to the declaration", false, kDoc, "#comment", Menu(&M::mnuMoveUP_Click), 0, kDoc,
         "#comment", {}, {}},
        {"move the declaration down", false, kDoc, "xml", Menu(&M::mnuMoveDown_Click), 0, kDoc, "xml", {}, {}},
        {"move a comment down", false, kDoc, "#comment", Menu(&M::mnuMoveDown_Click), 0, commentLast, "#comment",
         {}, ""},
        {"move the document element up", false, kDoc, "a", Menu(&M::mnuMoveUP_Click), 0, commentLast, "a", {}, {}},
        // The document type keeps its place as an instruction does.
        {"move up next to the document type", false, kTyped, "a", Menu(&M::mnuMoveUP_Click), 0, kTyped, "a", {}, {}},
        {"move the document type down", false, kTyped, "d", Menu(&M::mnuMoveDown_Click), 0, kTyped, "d", {}, {}},
        {"move the root", false, kDoc, "",
         [](M& main, DocWindow&) {
             main.mnuMoveUP_Click();
             main.mnuMoveDown_Click();
         },
         0, kDoc, "", {}, {}},
        // With another view having the command the tree is left alone.
        {"move with the table's view code", false, kDoc, "c",
         [](M& main, DocWindow& w) {
             w.miPopupContext = 3;
             main.mnuMoveUP_Click();
         },
         0, kDoc, "c", {}, {}},
    });
}

TEST(TreeEdit, AMovedNodeAndItsSubtreeGetNewKeys)
{
    MainWindowHolder holder;
    DocWindow& w = Open(false, kDoc, "b");
    const TreeNode b = Node(w, QStringLiteral("b"));
    const QString keys = b.Key() + Node(w, QStringLiteral("t")).Key();
    w.MoveDown();
    const TreeNode moved = w.tvXML.SelectedItem();
    EXPECT_EQ(moved.Text(), QStringLiteral("b"));
    EXPECT_EQ(moved.Previous().Text(), QStringLiteral("c"));
    EXPECT_NE(moved.Key() + moved.Child().Key(), keys);
    EXPECT_FALSE(moved.Expanded());
    EXPECT_EQ(w.miPopupContext, 1);
    EXPECT_FALSE(w.mbTreeChanged);
    // The rename starts on elements and the root, not on comments.
    w.EditTreeNode();
    EXPECT_NE(w.tvXMLView->indexWidget(w.tvXMLModel->IndexOf(moved)), nullptr);
    PressKey(w.tvXMLView->indexWidget(w.tvXMLModel->IndexOf(moved)), Qt::Key_Escape);
    const TreeNode comment = Node(w, QStringLiteral("#comment"));
    w.tvXML.SetSelectedItem(comment);
    w.EditTreeNode();
    EXPECT_EQ(w.tvXMLView->indexWidget(w.tvXMLModel->IndexOf(comment)), nullptr);
}

TEST(TreeEdit, CopyCutAndPaste)
{
    using M = frmMDIMain;
    const char* const bInC = "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c>\n\t\t<b>t</b>\n\t</c>\n</a>";
    const char* const aInB = "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t<a>\n\t\t\t<b>t</b>\n\t\t\t<c></c>\n"
                             "\t\t</a></b>\n\t<c></c>\n</a>";
    const auto copyThenPasteOn = [](const char* from, const char* to) {
        return [from, to](M& main, DocWindow& w) {
            w.tvXML.SetSelectedItem(Node(w, QString::fromUtf8(from)));
            main.mnuEditCopy_Click();
            w.tvXML.SetSelectedItem(Node(w, QString::fromUtf8(to)));
            main.mnuEditPaste_Click();
        };
    };
    RunCases({
        {"copy then paste", false, kDoc, "b", copyThenPasteOn("b", "c"), 0, bInC, "c", {}, {}},
        {"cut then paste", false, kDoc, "b",
         [](M& main, DocWindow& w) {
             main.mnuEditCut_Click();
             EXPECT_EQ(w.tvXML.SelectedItem().Text(), QStringLiteral("c"));
             main.mnuPasteP_Click();
         },
         0, "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<c>\n\t\t<b>t</b>\n\t</c>\n</a>", "c", {}, {}},
        {"paste a word", false, kDoc, "c", Clip(QStringLiteral("abc"), &M::mnuPasteP_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c>abc</c>\n</a>", "c", {}, {}},
        {"paste two elements", false, kDoc, "c", Clip(QStringLiteral("<p/><q>r</q>"), &M::mnuPasteP_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c>\n\t\t<p></p>\n\t\t<q>r</q>\n\t</c>\n</a>", "c",
         {}, ""},
        {"paste a text that is not XML", false, kDoc, "c", Clip(QStringLiteral("not <xml"), &M::mnuPasteP_Click), 0,
         kDoc, "c", {}, "This is not valid XML"},
        {"paste a declaration", false, kDoc, "c",
         Clip(QStringLiteral("<?xml version=\"1.0\"?><p/>"), &M::mnuPasteP_Click), 0, kDoc, "c", {},
         "This is not valid XML"},
        {"paste entities from outside", false, kDoc, "c",
         Clip(QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"),
              &M::mnuPasteP_Click),
         0, kDoc, "c", {}, "This is not valid XML"},
        {"paste under a text", false, kDoc, "t", Clip(QStringLiteral("<p/>"), &M::mnuPasteP_Click), 0, kDoc, "t",
         QStringLiteral("Nothing was pasted: only an element can hold other nodes."), {}},
        {"paste a comment onto the root", false, kDoc, "", Clip(QStringLiteral("<!--x-->"), &M::mnuPasteP_Click), 0,
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c></c>\n</a>\n<!--x-->", "", {}, {}},
        // The top level holds one element and no character data.
        {"paste an element onto the root: no second element", false, kDoc, "",
         Clip(QStringLiteral("<p/>"), &M::mnuPasteP_Click), 0, kDoc, "", kTopLevel, {}},
        {"paste a CDATA section onto the root", false, kDoc, "",
         Clip(QStringLiteral("<![CDATA[x]]>"), &M::mnuPasteP_Click), 0, kDoc, "", kTopLevel, {}},
        {"paste a comment and a text onto the root", false, kDoc, "",
         Clip(QStringLiteral("<!--x-->t"), &M::mnuPasteP_Click), 0, kDoc, "", kTopLevel, {}},
        {"paste an empty clipboard", false, kDoc, "c", Clip(QString(), &M::mnuPasteP_Click), 0, kDoc, "c", {}, {}},
        {"paste into its own descendant", false, kDoc, "a", copyThenPasteOn("a", "b"), 0, aInB, "b", {}, {}},
        {"paste a prefixed element in an XML window", false, kDoc, "c",
         Clip(QStringLiteral("<xs:element name=\"x\"/>"), &M::mnuPasteP_Click), 0, kDoc, "c", {},
         "This is not valid XML"},
        {"paste a prefixed element in a schema window", true, kSchema, "xs:schema",
         Clip(QStringLiteral("<xs:element name=\"x\"/>"), &M::mnuPasteP_Click), 0,
         "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
         "\t<xs:element name=\"e\"></xs:element>\n\t<xs:element name=\"x\"></xs:element>\n</xs:schema>",
         "xs:schema", {}, {}},
        // Beside a node: at the end of its parent's children; beside the root
        // nothing, though the text is still read and a fault in it shown.
        {"paste beside a top-level element", false, kDoc, "a",
         [](M&, DocWindow& w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("<!--x-->"));
             w.PasteXMLStringToTree(Node(w, QStringLiteral("a")), false);
         },
         0, "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c></c>\n</a>\n<!--x-->", "a", {}, {}},
        {"paste beside the root", false, kDoc, "",
         [](M&, DocWindow& w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("<!--x-->"));
             w.PasteXMLStringToTree(w.tvXML.Root(), false);
         },
         0, kDoc, "", {}, {}},
        {"paste a text that is not XML beside the root", false, kDoc, "",
         [](M&, DocWindow& w) {
             QGuiApplication::clipboard()->setText(QStringLiteral("not <xml"));
             w.PasteXMLStringToTree(w.tvXML.Root(), false);
         },
         0, kDoc, "", {}, "This is not valid XML"},
        // The deep copy into the source's own subtree copies the subtree as
        // it was, once.
        {"deep copy into its own descendant", false, kDoc, "b",
         [](M&, DocWindow& w) {
             EXPECT_FALSE(w.PasteNodetoNode(Node(w, QStringLiteral("a")), Node(w, QStringLiteral("b")), w.tvXML)
                              .isEmpty());
         },
         0, aInB, "b", {}, {}},
        {"deep copy onto itself", false, kDoc, "b",
         [](M&, DocWindow& w) {
             const TreeNode b = Node(w, QStringLiteral("b"));
             EXPECT_EQ(w.PasteNodetoNode(b, b, w.tvXML), QString());
         },
         0, kDoc, "b", {}, {}},
    });
}

// A paste reads the document's own entities; a paste that adds nothing (a
// text that does not parse, or elements nested deeper than a parse reads)
// leaves the text as it was, in its own layout, and makes no undo step.
TEST(TreeEdit, APasteReadsTheDocumentsEntitiesAndARefusedOneChangesNothing)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString opened = QStringLiteral("<!DOCTYPE a [<!ENTITY pub \"P\">]><a><b>&pub;</b><c/></a>");
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), opened);
    w->tvXMLView->expandAll();
    w->miPopupContext = 1;
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("c")));
    const int32_t pointer = w->iUndoPointer;
    const QString nested = [](int depth) {
        return QStringLiteral("<d>").repeated(depth) + QStringLiteral("</d>").repeated(depth);
    }(kXmlDepthLimit - 2 + 1);
    struct Refused {
        QString clip;
        QString message;  // the title of the one message box ("" none)
        QString status;   // the start of status panel 1
    };
    for (const Refused& r : {Refused{QStringLiteral("not <xml"), QStringLiteral("This is not valid XML"), {}},
                             Refused{QStringLiteral("&nope;"), QStringLiteral("This is not valid XML"), {}},
                             Refused{nested, {}, QStringLiteral("Nothing was pasted: its elements would be nested")}}) {
        SCOPED_TRACE(r.clip.left(20).toStdString());
        Responder().prompts.clear();
        StatusBar1().Clear();
        QGuiApplication::clipboard()->setText(r.clip);
        main.mnuPasteP_Click();
        EXPECT_TEXT(w->rtxtXML->Text(), opened);
        EXPECT_EQ(w->iUndoPointer, pointer);
        EXPECT_FALSE(w->mbTreeChanged);
        const QList<Prompt> messages = Responder().Messages();
        ASSERT_EQ(messages.size(), r.message.isEmpty() ? 0 : 1);
        if (!r.message.isEmpty()) {
            EXPECT_EQ(messages[0].title, r.message);
        }
        EXPECT_TRUE(StatusBar1().PanelText(1).startsWith(r.status)) << S(StatusBar1().PanelText(1));
    }

    // One level less nests as deep as a parse reads: it goes in.
    QGuiApplication::clipboard()->setText(QStringLiteral("<d>").repeated(kXmlDepthLimit - 2) +
                                          QStringLiteral("</d>").repeated(kXmlDepthLimit - 2));
    main.mnuPasteP_Click();
    EXPECT_EQ(w->iUndoPointer, pointer + 1);
    EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true));
    w->rUndo();

    // The copied element's reference to the document's entity goes in as it stands.
    Responder().prompts.clear();
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("b")));
    main.mnuCopyP_Click();
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("c")));
    main.mnuPasteP_Click();
    EXPECT_TRUE(Responder().Messages().isEmpty());
    EXPECT_TEXT(w->rtxtXML->Text(), Crlf("<!DOCTYPE a [<!ENTITY pub \"P\">]>\n<a>\n\t<b>&pub;</b>\n\t<c>\n\t\t<b>&pub;</b>\n"
                                        "\t</c>\n</a>"));
    CloseQuietly(*w);
}

// With no node selected there is nothing to copy, paste into or edit: the
// commands do nothing and, in debug mode too, say nothing.
TEST(TreeEdit, WithNothingSelectedTheTreesCommandsDoNothing)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow& w = Open(false, kDoc, "-");
    const QString text = w.rtxtXML->Text();
    gbDebug = true;
    QGuiApplication::clipboard()->setText(QStringLiteral("<p/>"));
    Responder().prompts.clear();
    main.mnuEditCopy_Click();
    main.mnuEditPaste_Click();
    main.mnuEditPopupEditNode_Click();
    EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().prompts.value(0).text);
    EXPECT_TEXT(QGuiApplication::clipboard()->text(), "<p/>");
    EXPECT_TEXT(w.rtxtXML->Text(), text);
    gbDebug = false;
    CloseQuietly(w);
}

TEST(TreeEdit, TheClipboardProtocol)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow& w = Open(false, kDoc, "b");
    EXPECT_EQ(gtListClip.size(), 1u);  // the main window's load
    EXPECT_FALSE(goClipSource);
    main.mnuCopyP_Click();
    EXPECT_TEXT(QGuiApplication::clipboard()->text(), QStringLiteral("\t<b>t</b>\r\n"));
    EXPECT_EQ(giClipKind, 1);
    EXPECT_EQ(goClipSource.data(), &w);
    EXPECT_EQ(w.moNodeClip.Node(), Node(w, QStringLiteral("b")));
    w.DoMenu();
    EXPECT_TRUE(EnabledFlag(main.MenuItem(QStringLiteral("mnuEditPaste"))));

    // A re-parse rebuilds the tree: the copied node is gone, no other node
    // stands for it, and Paste takes the clipboard's text.
    w.LoadText(w.rtxtXML->Text(), 0);
    w.tvXMLView->expandAll();
    EXPECT_TRUE(w.moNodeClip.IsSet());
    EXPECT_TRUE(w.moNodeClip.Node().IsNull());
    w.tvXML.SetSelectedItem(Node(w, QStringLiteral("c")));
    w.DoMenu();
    EXPECT_TRUE(EnabledFlag(main.MenuItem(QStringLiteral("mnuEditPaste"))));
    main.mnuPasteP_Click();
    EXPECT_TEXT(w.rtxtXML->Text(),
              Crlf("<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c>\n\t\t<b>t</b>\n\t</c>\n</a>"));

    // Other view codes leave the tree alone (the text's own commands act on
    // the pane; its edit is not parsed back here).
    w.miPopupContext = 4;
    main.mnuCutP_Click();
    main.mnuDeleteP_Click();
    EXPECT_EQ(Node(w, QStringLiteral("b")).IsNull(), false);
    w.mbTextChange = false;

    // Closing the window that made the copy ends the copy.
    CloseQuietly(w);
    EXPECT_FALSE(goClipSource);
}

TEST(TreeEdit, DragANodeOntoAnother)
{
    MainWindowHolder holder;
    DocWindow& w = Open(false, kDoc, "c");
    frmMDIMain& main = holder.main();
    main.MdiArea()->setActiveSubWindow(w.SubWindow());
    RunPending();
    w.tvXMLView->expandAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget* viewport = w.tvXMLView->viewport();
    const auto centre = [&](const QString& text) {
        return w.tvXMLView->visualRect(w.tvXMLModel->IndexOf(Node(w, text))).center();
    };
    const auto twipsX = [](const QPoint& p) { return float(PixelsToTwipsX(p.x())); };
    const auto twipsY = [](const QPoint& p) { return float(PixelsToTwipsY(p.y())); };

    // The press on c and a move of the held button begin the drag of c; the
    // selection does not follow the pointer.
    const QPoint from = centre(QStringLiteral("c"));
    const QPoint to = centre(QStringLiteral("b"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), viewport->mapToGlobal(QPointF(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(w.mbDragging);
    EXPECT_EQ(w.TreeDragNode(), Node(w, QStringLiteral("c")));
    EXPECT_EQ(w.tvXML.SelectedItem(), Node(w, QStringLiteral("c")));

    // Over b: b is highlighted; the drop copies c under b and leaves c.
    w.tvXML_DragOver(w.tvXMLView, twipsX(to), twipsY(to), 2);
    EXPECT_EQ(w.tvXMLModel->DropHighlight(), Node(w, QStringLiteral("b")));
    w.tvXML_DragDrop(w.tvXMLView, twipsX(to), twipsY(to));
    EXPECT_TEXT(w.rtxtXML->Text(),
              Crlf("<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t<c></c></b>\n\t<c></c>\n</a>"));
    EXPECT_FALSE(w.mbDragging);
    EXPECT_TRUE(w.tvXMLModel->DropHighlight().IsNull());
    // A drop is no copy: the clipboard and the program's copy stay as they were.
    EXPECT_EQ(goClipSource.data(), nullptr);
    EXPECT_TEXT(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // Onto itself, a text, a comment or empty space nothing is added; a
    // drag that is never dropped ends when the button is up.
    const QString before = w.rtxtXML->Text();
    struct Target {
        QString text;
        QString status;
    };
    const QString refused = QStringLiteral("Nothing was dropped: only an element can hold other nodes.");
    for (const Target& t : {Target{QStringLiteral("c"), {}}, Target{QStringLiteral("t"), refused},
                            Target{QStringLiteral("#comment"), refused}, Target{QString(), {}}}) {
        SCOPED_TRACE(t.text.toStdString());
        StatusBar1().Clear();
        w.tvXML.SetSelectedItem(Node(w, QStringLiteral("c")));
        w.tvXML_MouseDown(1, 0, 0, 0);
        w.tvXML_MouseMove(1, 0, 0, 1000);
        ASSERT_TRUE(w.mbDragging);
        const QPoint at = t.text.isEmpty() ? QPoint(5, viewport->height() - 2) : centre(t.text);
        w.tvXML_DragOver(w.tvXMLView, twipsX(at), twipsY(at), 2);
        w.tvXML_DragDrop(w.tvXMLView, twipsX(at), twipsY(at));
        EXPECT_TEXT(w.rtxtXML->Text(), before);
        EXPECT_TEXT(StatusBar1().PanelText(1), t.status);
        EXPECT_FALSE(w.mbDragging);
    }
    w.tvXML_MouseMove(1, 0, 0, 2000);
    EXPECT_TRUE(w.mbDragging);
    RunPending();
    EXPECT_FALSE(w.mbDragging);
    EXPECT_TRUE(w.TreeDragNode().IsNull());

    // Dropped onto its own descendant (the c inside b), the element is
    // copied there once.
    w.tvXML.SetSelectedItem(Node(w, QStringLiteral("a")));
    w.tvXML_MouseDown(1, 0, 0, 0);
    w.tvXML_MouseMove(1, 0, 0, 1000);
    const QPoint c = centre(QStringLiteral("c"));
    w.tvXML_DragOver(w.tvXMLView, twipsX(c), twipsY(c), 2);
    // A rebuild during the drag: the dragged node is gone and nothing is dropped.
    const QString text = w.rtxtXML->Text();
    w.LoadText(text, 0);
    w.tvXMLView->expandAll();
    const QPoint c2 = centre(QStringLiteral("c"));
    w.tvXML_DragOver(w.tvXMLView, twipsX(c2), twipsY(c2), 2);
    w.tvXML_DragDrop(w.tvXMLView, twipsX(c2), twipsY(c2));
    EXPECT_TEXT(w.rtxtXML->Text(), text);
    w.tvXML.SetSelectedItem(Node(w, QStringLiteral("a")));
    w.tvXML_MouseDown(1, 0, 0, 0);
    w.tvXML_MouseMove(1, 0, 0, 1000);
    const QPoint c3 = centre(QStringLiteral("c"));
    w.tvXML_DragOver(w.tvXMLView, twipsX(c3), twipsY(c3), 2);
    w.tvXML_DragDrop(w.tvXMLView, twipsX(c3), twipsY(c3));
    EXPECT_TEXT(w.rtxtXML->Text(), Crlf("<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t<c>\n\t\t\t<a>\n"
                                      "\t\t\t\t<b>t<c></c></b>\n\t\t\t\t<c></c>\n\t\t\t</a>\n\t\t</c></b>\n"
                                      "\t<c></c>\n</a>"));
    RunPending();
}

TEST(TreeEdit, DropTextOnTheTree)
{
    MainWindowHolder holder;
    DocWindow& w = Open(false, kDoc, "c");
    w.SelectTab(QStringLiteral("textview"));
    w.tvXMLView->expandAll();
    // A drop leaves the clipboard as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const auto drop = [&w](const QString& on, const QString& text, QObject* source) {
        StatusBar1().Clear();
        const QPoint p = w.tvXMLView->visualRect(w.tvXMLModel->IndexOf(Node(w, on))).center();
        const float x = float(PixelsToTwipsX(p.x()));
        const float y = float(PixelsToTwipsY(p.y()));
        w.tvXML_OLEDragOver(x, y, 2);
        QMimeData data;
        data.setText(text);
        w.tvXML_OLEDragDrop(&data, source, x, y);
    };

    struct Case {
        const char* name;
        QString on;
        QString text;
        const char* expected;
        QString status;  // status panel 1 afterwards; "*": not looked at
    };
    const Case cases[] = {
        {"two elements", QStringLiteral("c"), QStringLiteral("<p/><q/>"),
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b>t</b>\n\t<c>\n\t\t<p></p>\n\t\t<q></q>\n\t</c>\n</a>", {}},
        {"an attribute list", QStringLiteral("b"), QStringLiteral("x=\"1\" y='2'"),
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b  x=\"1\" y='2'>t</b>\n\t<c>\n\t\t<p></p>\n\t\t<q></q>\n\t</c>\n"
         "</a>",
         {}},
        {"an attribute the element has", QStringLiteral("b"), QStringLiteral("z=\"0\" y=\"3\""),
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b  x=\"1\" y='2'>t</b>\n\t<c>\n\t\t<p></p>\n\t\t<q></q>\n\t</c>\n"
         "</a>",
         QStringLiteral("Nothing was dropped: the element already has the attribute y.")},
        {"plain words", QStringLiteral("b"), QStringLiteral("two words"),
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b  x=\"1\" y='2'>t</b>\n\t<c>\n\t\t<p></p>\n\t\t<q></q>\n\t</c>\n"
         "</a>",
         QStringLiteral("*")},
        {"onto a comment", QStringLiteral("#comment"), QStringLiteral("<r/>"),
         "<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b  x=\"1\" y='2'>t</b>\n\t<c>\n\t\t<p></p>\n\t\t<q></q>\n\t</c>\n"
         "</a>",
         QStringLiteral("Nothing was dropped: only an element can hold other nodes.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop(c.on, c.text, nullptr);
        EXPECT_TEXT(w.rtxtXML->Text(), Crlf(c.expected));
        if (c.status != QStringLiteral("*")) {
            EXPECT_TEXT(StatusBar1().PanelText(1), c.status);
        }
    }

    // From this window's own pane the pane's selection is dropped, and the
    // pane keeps its text.
    const QString text = w.rtxtXML->Text();
    const int at = int(text.indexOf(QStringLiteral("<p></p>")));
    w.rtxtXML->SetSelStart(at);
    w.rtxtXML->SetSelLength(7);
    drop(QStringLiteral("b"), QStringLiteral("ignored"), w.rtxtXML);
    EXPECT_TEXT(w.rtxtXML->Text(),
              Crlf("<?xml version=\"1.0\"?>\n<!--c-->\n<a>\n\t<b  x=\"1\" y='2'>t<p></p></b>\n\t<c>\n\t\t<p></p>\n"
                   "\t\t<q></q>\n\t</c>\n</a>"));
    EXPECT_TEXT(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(w.tvXMLModel->DropHighlight().IsNull());
}

// One command is one undo step and one regeneration, whatever steps it is
// made of (a move is a deep copy and a deletion): one Undo gives the text as
// it was, one Redo the text after the command.
TEST(TreeEdit, EachCommandIsOneUndoStep)
{
    MainWindowHolder holder;
    const char* const doc = "<r>\n\t<y></y>\n\t<x>\n\t\t<p>1</p>\n\t\t<q>2</q>\n\t\t<s>\n\t\t\t<u>3</u>\n\t\t</s>\n"
                            "\t</x>\n</r>";
    const char* const xFirst = "<r>\n\t<x>\n\t\t<p>1</p>\n\t\t<q>2</q>\n\t\t<s>\n\t\t\t<u>3</u>\n\t\t</s>\n\t</x>\n"
                               "\t<y></y>\n</r>";
    const char* const xInY = "<r>\n\t<y>\n\t\t<x>\n\t\t\t<p>1</p>\n\t\t\t<q>2</q>\n\t\t\t<s>\n\t\t\t\t<u>3</u>\n\t\t\t</s>\n"
                             "\t\t</x>\n\t</y>\n\t<x>\n\t\t<p>1</p>\n\t\t<q>2</q>\n\t\t<s>\n\t\t\t<u>3</u>\n\t\t</s>\n"
                             "\t</x>\n</r>";
    struct Case {
        const char* name;
        const char* select;
        std::function<void(DocWindow&)> command;
        const char* after;
    };
    const Case cases[] = {
        {"move up", "x", [](DocWindow& w) { w.MoveUp(); }, xFirst},
        {"move down", "y", [](DocWindow& w) { w.MoveDown(); }, xFirst},
        {"deep copy", "x",
         [](DocWindow& w) {
             EXPECT_FALSE(w.PasteNodetoNode(Node(w, QStringLiteral("x")), Node(w, QStringLiteral("y")), w.tvXML)
                              .isEmpty());
         },
         xInY},
        {"drop", "x",
         [](DocWindow& w) {
             w.tvXMLModel->SetDropHighlight(Node(w, QStringLiteral("y")));
             w.tvXML_DragDrop(w.tvXMLView, 0, 0);
         },
         xInY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow& w = Open(false, doc, QString::fromUtf8(c.select));
        const QString before = w.rtxtXML->Text();
        const int32_t start = w.iUndoPointer;
        c.command(w);
        EXPECT_EQ(w.iUndoPointer - start, 1);
        EXPECT_TEXT(w.rtxtXML->Text(), Crlf(c.after));
        w.rUndo();
        EXPECT_TEXT(w.rtxtXML->Text(), before);
        w.rRedo();
        EXPECT_TEXT(w.rtxtXML->Text(), Crlf(c.after));
        CloseQuietly(w);
    }
}

// Cut in the tree refreshes the view beside it as Delete does: the list shows
// the node selected after the cut, not the rows of the node that went.
TEST(TreeEdit, TheListFollowsACutAsItFollowsADelete)
{
    MainWindowHolder holder;
    for (const char* item : {"mnuEditCut", "mnuDelete"}) {
        SCOPED_TRACE(item);
        DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a x=\"1\"/><b y=\"2\"/></r>"));
        ClickTab(w, QStringLiteral("listview"));
        ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("a"))));
        ASSERT_EQ(w->listView->ListView1->Count(), 1);
        EXPECT_TEXT(w->listView->ListView1->Item(1).Text(), QStringLiteral("x"));
        holder.main().MenuItem(QString::fromLatin1(item))->trigger();
        RunPending();
        EXPECT_TEXT(w->rtxtXML->Text(), Crlf("<r>\n\t<b y=\"2\"></b>\n</r>"));
        EXPECT_TEXT(w->tvXML.SelectedItem().Text(), QStringLiteral("b"));
        ListControl& list = *w->listView->ListView1;
        ASSERT_EQ(list.Count(), 1);
        EXPECT_TEXT(list.Item(1).Text(), QStringLiteral("y"));
        CloseQuietly(*w);
    }
}

// Edit > Cut while a new child is still being named (its editor open) takes
// the new node; the text written after it says nothing of a node that went
// while it was being named (debug mode shows every internal error).
TEST(TreeEdit, CutWhileANewNodeIsBeingNamed)
{
    MainWindowHolder holder;
    gbDebug = true;
    DocWindow* w = OpenTestWindow(false, QStringLiteral("t.xml"), QStringLiteral("<r><a x=\"1\"/></r>"));
    ClickTab(w, QStringLiteral("listview"));
    ClickItem(w->tvXMLView, w->tvXMLModel->IndexOf(Node(*w, QStringLiteral("a"))));
    QTest::keyClick(w->tvXMLView, Qt::Key_F8);  // New Child Node
    RunPending();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    holder.main().MenuItem(QStringLiteral("mnuEditCut"))->trigger();
    RunPending();
    EXPECT_EQ(S(Responder().MessageTexts().join(QLatin1Char('\n'))), "");
    EXPECT_TEXT(w->rtxtXML->Text(), Crlf("<r>\n\t<a x=\"1\"></a>\n</r>"));
    CloseQuietly(*w);
}

// New Node at the document's top level once its element is gone: the W3C
// suite's ibm77v10.xml (its XML declaration, then its document type) and a
// document with a comment between the two, their element deleted with Edit >
// Delete. New Node chosen from the XML menu, from the tree with the
// declaration or the document type selected, or from the list of the
// root with the comment's row selected, and the new element named: it stands
// after the document type, the text parses, and the command is one step.
TEST(TreeEdit, ANewTopLevelElementGoesAfterTheDocumentType)
{
    const QString suite = qEnvironmentVariable("QN_XMLCONF_DIR", QStringLiteral(QN_XMLCONF_DEFAULT_DIR));
    const QByteArray ibm = ReadFile(suite + QStringLiteral("/ibm/xml-1.1/valid/P77/ibm77v10.xml"));
    ASSERT_FALSE(ibm.isEmpty()) << "the W3C suite's ibm/xml-1.1/valid/P77/ibm77v10.xml was not found under "
                                << S(suite) << ": set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    const QByteArray commented = "<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<!DOCTYPE doc [\r\n<!ELEMENT doc EMPTY>\r\n]>\r\n"
                                 "<doc/>";
    const QString ibmHead = QString::fromUtf8(ibm.left(ibm.indexOf("]>") + 2)).replace(QStringLiteral("\r\n"),
                                                                                       QStringLiteral("\n"));
    const struct {
        const char* name;
        QByteArray bytes;
        bool list;            // the list's New Node, else the tree's
        int select;           // the nth child of the root selected (the tree), or the list's nth row
        QString expected;     // with "\n" for the document's line breaks
    } cases[] = {
        {"ibm77v10, the declaration", ibm, false, 1, ibmHead + QStringLiteral("\n<n></n>")},
        {"ibm77v10, the document type", ibm, false, 2, ibmHead + QStringLiteral("\n<n></n>")},
        {"a comment first, the list", commented, true, 2,
         QStringLiteral("<?xml version=\"1.0\"?>\n<!--c-->\n<!DOCTYPE doc [\n<!ELEMENT doc EMPTY>\n]>\n<n></n>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/top.xml");
        WriteFile(path, c.bytes);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("listview"));
        TreeNode element;
        ASSERT_TRUE(HaveElementNode(w->tvXML.Root().Child(), element));
        ClickTreeNode(w, element);
        ChooseMenuItem(main, "mnuDelete");
        ASSERT_FALSE(w->HaveElementNodeAtXMLRootLevel());
        TreeNode selected = w->tvXML.Root();
        for (int i = 0; i < (c.list ? 0 : c.select); ++i)
            selected = i == 0 ? selected.Child() : selected.Next();
        ClickTreeNode(w, selected);
        if (c.list) {
            ListControl& list = *w->listView->ListView1;
            ClickItem(list.ReportView(), list.IndexOf(list.Item(c.select), 0));
            RunPending();
        }
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        ChooseMenuItem(main, "mnuNewNode");
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, QStringLiteral("n"));
        QTest::keyClick(editor, Qt::Key_Return);
        RunPending();
        ClickTreeNode(w, Node(*w, QStringLiteral("n")));
        EXPECT_TEXT(w->rtxtXML->Text(), QString(c.expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true)) << S(StatusBar1().PanelText(1));
        EXPECT_EQ(w->iUndoPointer, steps + 1);
        EXPECT_TRUE(Responder().Messages().isEmpty());
        CloseQuietly(*w);
    }
}

// The document type deleted while the text still uses an entity it declares,
// by each road the user has (Edit > Delete, the tree's Delete key, Ctrl+X,
// Edit > Cut): the W3C suite's xmlconf.xml (its <!ENTITY jc SYSTEM
// "xmltest.xml">, its body &jc;) and a reference in an attribute value. The
// deletion is refused with the parser's word, and nothing changes: the text,
// the undo steps, the selection and the clipboard stay as they were. With no
// reference left that needs it, the document type goes in one step; moved up
// past a comment, its copy declares the entity and the move goes on.
TEST(TreeEdit, ADocumentTypeWhoseEntityTheTextUsesStays)
{
    const QString suite = qEnvironmentVariable("QN_XMLCONF_DIR", QStringLiteral(QN_XMLCONF_DEFAULT_DIR));
    const QByteArray xmlconf = ReadFile(suite + QStringLiteral("/xmltest/xmlconf.xml"));
    ASSERT_FALSE(xmlconf.isEmpty()) << "the W3C suite's xmltest/xmlconf.xml was not found under " << S(suite)
                                    << ": set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    const QByteArray inValue = "<!--c-->\r\n<!DOCTYPE d [<!ENTITY e \"x\">]>\r\n<d a=\"1&e;\"></d>";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* road;      // a menu item, "Delete" or "Ctrl+X"
        const char* refusal;   // the parser's word ("" when the command goes on)
        const char* after;     // the text afterwards, when it goes on ("\n" the document's line breaks)
    } cases[] = {
        {"xmlconf.xml, Edit > Delete", xmlconf, "mnuDelete", "Entity 'jc' not defined", ""},
        {"xmlconf.xml, the Delete key", xmlconf, "Delete", "Entity 'jc' not defined", ""},
        {"xmlconf.xml, Ctrl+X", xmlconf, "Ctrl+X", "Entity 'jc' not defined", ""},
        {"xmlconf.xml, Edit > Cut", xmlconf, "mnuEditCut", "Entity 'jc' not defined", ""},
        {"a reference in a value", inValue, "Delete", "Entity 'e' not defined", ""},
        {"no reference", "<!DOCTYPE d [<!ENTITY e \"x\">]>\r\n<d a=\"&amp;\">&#65;</d>", "mnuDelete", "",
         "<d a=\"&amp;\">A</d>"},
        {"moved up", inValue, "mnuMoveUP", "", "<!DOCTYPE d [<!ENTITY e \"x\">]>\n<!--c-->\n<d a=\"1&e;\"></d>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/typed.xml");
        WriteFile(path, c.bytes);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("textview"));
        TreeNode type = w->tvXML.Root().Child();
        while (type && GetKeyType(type) != NODE_DOCUMENT_TYPE)
            type = type.Next();
        ASSERT_TRUE(type);
        ClickTreeNode(w, type);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QString before = w->rtxtXML->Text();
        const int32_t steps = w->iUndoPointer;
        Responder().prompts.clear();
        TakeRoad(main, c.road);
        const QList<Prompt> messages = Responder().Messages();
        if (*c.refusal) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(S(messages[0].title), "The document type was not deleted");
            EXPECT_EQ(S(messages[0].text), c.refusal);
            EXPECT_TEXT(w->rtxtXML->Text(), before);
            EXPECT_EQ(w->iUndoPointer, steps);
            EXPECT_EQ(w->tvXML.SelectedItem(), type);
            EXPECT_TEXT(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        } else {
            EXPECT_TRUE(messages.isEmpty()) << S(messages.value(0).title) << ": " << S(messages.value(0).text);
            EXPECT_TEXT(w->rtxtXML->Text(), QString::fromUtf8(c.after).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
            EXPECT_EQ(w->iUndoPointer, steps + 1);
        }
        EXPECT_TRUE(ValidateXML(w->rtxtXML->Text(), true)) << S(StatusBar1().PanelText(1));
        CloseQuietly(*w);
    }
}

// A Cut that takes nothing: a file with a document type, laid out as the tree
// would not write it, shown in the list of the tree's top node; a click on
// the row of the document type or of the XML declaration, Return (the tree
// takes the focus, its top still selected), then Ctrl+X, or the Delete key.
// The top node is never taken: Ctrl+X only copies the whole document, and
// neither key writes the text, makes an undo step or leaves a change for
// the close to ask about. (The text was written anew in the tree's layout as
// one undo step, and the close asked to save it.)
TEST(TreeEdit, ACutOrDeleteOfTheTopNodeLeavesTheTextAsItWas)
{
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n  <!ENTITY e \"x\">\n]>\n"
                             "<d>\n  <b>&e;</b>\n  <c/>\n</d>\n";
    const struct {
        const char* name;
        XmlNodeType row;  // the kind of the row clicked
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"the document type's row, Ctrl+X", NODE_DOCUMENT_TYPE, Qt::Key_X, Qt::ControlModifier},
        {"the declaration's row, Ctrl+X", NODE_PROCESSING_INSTRUCTION, Qt::Key_X, Qt::ControlModifier},
        {"the document type's row, Delete", NODE_DOCUMENT_TYPE, Qt::Key_Delete, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHolder holder;
        frmMDIMain& main = holder.main();
        const QString path = TestDir() + QStringLiteral("/typed.xml");
        WriteFile(path, bytes);
        DocWindow* w = OpenFileWindow(path);
        ASSERT_TRUE(w);
        const QString opened = w->rtxtXML->Text();
        ClickTab(w, QStringLiteral("listview"));
        ClickTreeNode(w, w->tvXML.Root());
        ListControl& list = *w->listView->ListView1;
        ListItem row;
        for (int i = 1; i <= list.Count() && !row; ++i)
            if (GetKeyType(list.Item(i).Key()) == c.row)
                row = list.Item(i);
        ASSERT_TRUE(row);
        ClickItem(list.ReportView(), list.IndexOf(row, 0));
        RunPending();
        Stroke(Qt::Key_Return);
        ASSERT_TRUE(w->tvXMLView->hasFocus());
        ASSERT_TRUE(IsTreeRoot(w->tvXML.SelectedItem()));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Responder().prompts.clear();
        Stroke(c.key, c.modifiers);

        EXPECT_TEXT(w->rtxtXML->Text(), opened);
        EXPECT_EQ(w->iUndoPointer, 0);
        EXPECT_FALSE(main.MenuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
        EXPECT_FALSE(w->mbTreeChanged);
        EXPECT_TRUE(IsTreeRoot(w->tvXML.SelectedItem()));
        const QString clip = QGuiApplication::clipboard()->text();
        if (c.key == Qt::Key_X)
            EXPECT_TRUE(clip.contains(QStringLiteral("<!DOCTYPE d")) && clip.contains(QStringLiteral("<c></c>")))
                << S(clip);
        else
            EXPECT_TEXT(clip, QStringLiteral("before"));
        EXPECT_TRUE(Responder().prompts.isEmpty()) << S(Responder().MessageTexts().join(QLatin1Char('\n')));
        // The close asks nothing: the window goes at once.
        ChooseMenuItem(main, "mnuFileClose");
        EXPECT_EQ(S(Responder().MessageTexts().join(QLatin1Char('\n'))), "");
        EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
        if (!main.MdiArea()->subWindowList().isEmpty())
            CloseQuietly(*w);
        EXPECT_EQ(S(QString::fromUtf8(ReadFile(path))), S(QString::fromUtf8(bytes)));
    }
}
