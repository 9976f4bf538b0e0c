// The list's clipboard: what a copy of rows puts on the system clipboard and
// in the program's records, and what a paste of them does in a window of
// either kind, wherever its list stands.

#include "listtest.h"

#include "support/testsupport.h"

#include "core/treetext.h"
#include "docwindow/treeclipboard.h"
#include "platform/textpane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString ClipText() { return QGuiApplication::clipboard()->text(); }

// The XML of the nodes with these captions, one after another, as the
// source window holds them.
QString NodesXml(DocWindow* w, const QStringList& captions)
{
    QString text;
    for (const QString& caption : captions)
        text += GetTreeNodesXML(Node(*w, caption), QStringLiteral("\t"));
    return text;
}

DocWindow* Open(bool schema, const char* name, const QString& xml)
{
    DocWindow* w = OpenTestWindow(schema, QString::fromLatin1(name), xml);
    w->TreeChangeTextView();
    return w;
}

}  // namespace

TEST(ListClipboard, RowsCopiedInOneWindowPasteInAnother)
{
    const QString source = QStringLiteral("<r><a k=\"1\">x</a><!--c--><b/>tail<?p q?></r>");
    struct Case {
        const char* name;
        bool sourceSchema;
        bool targetSchema;
        QStringList rows;         // selected in the source's list of r
        QStringList clipNodes;    // the nodes whose XML the clipboard holds
        QString target;           // the target's document
        QString shown;            // the target's list shows this node ("" the root)
        QString expected;         // the target's document after the paste
        QStringList messages;
        std::function<void(DocWindow* from, DocWindow* to)> between = nullptr;
    };
    const QString sameName = QStringLiteral("Can not set same attribute name at XML attribute list!");
    const QString cannot = QStringLiteral("This type of data can not paste!");
    const Case cases[] = {
        {"elements, a comment and a text", false, false,
         {QStringLiteral("a"), QStringLiteral("#comment"), QStringLiteral("b"), QStringLiteral("Node Text")},
         {QStringLiteral("a"), QStringLiteral("#comment"), QStringLiteral("b"), QStringLiteral("tail")},
         QStringLiteral("<t><u/></t>"), QStringLiteral("t"),
         QStringLiteral("<t><u/><a k=\"1\">x</a><!--c--><b/>tail</t>"), {}},
        {"an instruction: no text, and a box at the paste", false, false, {QStringLiteral("p")}, {},
         QStringLiteral("<t/>"), QStringLiteral("t"), QStringLiteral("<t/>"), {cannot}},
        {"the root of a document with its element takes none", false, false,
         {QStringLiteral("a"), QStringLiteral("#comment")}, {QStringLiteral("a"), QStringLiteral("#comment")},
         QStringLiteral("<t/>"), QString(), QStringLiteral("<t/>"), {}},
        {"a node edited after the copy goes in as it is now", false, false, {QStringLiteral("b")},
         {QStringLiteral("b")}, QStringLiteral("<t/>"), QStringLiteral("t"), QStringLiteral("<t><b z=\"9\"/></t>"),
         {},
         [](DocWindow* from, DocWindow*) { Node(*from, QStringLiteral("b")).SetTag(QStringLiteral("z=\"9\"")); }},
        {"a tree copy in between: its text under the selected node", false, false, {QStringLiteral("a")},
         {QStringLiteral("a")}, QStringLiteral("<t/>"), QStringLiteral("t"), QStringLiteral("<t><b/></t>"), {},
         [](DocWindow* from, DocWindow*) {
             from->tvXML.SetSelectedItem(Node(*from, QStringLiteral("b")));
             from->CopyTreeNode();
         }},
        {"XML rows into a schema window", false, true, {QStringLiteral("a"), QStringLiteral("#comment")},
         {QStringLiteral("a"), QStringLiteral("#comment")}, QStringLiteral("<t/>"), QStringLiteral("t"),
         QStringLiteral("<t><a k=\"1\">x</a><!--c--></t>"), {}},
        {"schema rows into an XML window", true, false, {QStringLiteral("a"), QStringLiteral("b")},
         {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("<t/>"), QStringLiteral("t"),
         QStringLiteral("<t><a k=\"1\">x</a><b/></t>"), {}},
    };
    MainWindowHolder holder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Responder().prompts.clear();
        DocWindow* from = Open(c.sourceSchema, c.sourceSchema ? "s.xsd" : "s.xml", source);
        DocWindow* to = Open(c.targetSchema, c.targetSchema ? "t.xsd" : "t.xml", c.target);
        ShowInList(from, QStringLiteral("r"));
        SelectRows(from, c.rows);
        from->miPopupContext = 2;
        from->CopyListViewItems();
        EXPECT_EQ(S(ClipText()), S(NodesXml(from, c.clipNodes)));
        EXPECT_EQ(giClipKind, 2);
        EXPECT_EQ(goClipSource.data(), from);
        EXPECT_EQ(int(gtListClip.size()), c.rows.size() + 1);
        if (c.between)
            c.between(from, to);
        ShowInList(to, c.shown);
        const int steps = to->iUndoPointer;
        to->PasteListViewItems();
        EXPECT_EQ(S(to->rtxtXML->Text()), S(Written(c.targetSchema, c.expected)));
        EXPECT_EQ(Responder().MessageTexts(), c.messages);
        // A paste that changed the text is one step of its undo.
        if (c.expected != c.target) {
            EXPECT_EQ(to->iUndoPointer, steps + 1);
        }
        CloseQuietly(*to);
        CloseQuietly(*from);
    }
}

TEST(ListClipboard, AttributeRowsGiveNoTextAndGoInUnlessTheElementHasThem)
{
    MainWindowHolder holder;
    DocWindow* from = Open(false, "s.xml", QStringLiteral("<r><a k=\"1\" m=\"&amp;\"/><b/></r>"));
    DocWindow* to = Open(false, "t.xml", QStringLiteral("<t><u k=\"0\"/></t>"));
    ShowInList(from, QStringLiteral("a"));
    SelectRows(from, {QStringLiteral("k"), QStringLiteral("m")});
    from->CopyListViewItems();
    EXPECT_EQ(S(ClipText()), "");
    ASSERT_EQ(gtListClip.size(), 3u);
    EXPECT_EQ(S(gtListClip[2].value), "&amp;");  // as the element stores it

    // k is refused with its box and keeps its value; m goes in, written back
    // as the list writes an element's attributes.
    ShowInList(to, QStringLiteral("u"));
    to->PasteListViewItems();
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{QStringLiteral("Can not set same attribute name at XML attribute list!")});
    EXPECT_EQ(S(Node(*to, QStringLiteral("u")).Tag()), " k=\"0\" m=\"&amp;\"");
    EXPECT_TRUE(to->rtxtXML->Text().contains(QStringLiteral("<u  k=\"0\" m=\"&amp;\"></u>")));
    // The root of a document takes no attribute.
    Responder().prompts.clear();
    const QString before = to->rtxtXML->Text();
    ShowInList(to, QString());
    to->PasteListViewItems();
    EXPECT_EQ(S(to->rtxtXML->Text()), S(before));
    EXPECT_TRUE(Responder().prompts.isEmpty());

    // A copy with no row selected leaves no records and an empty text, and
    // a paste then does nothing.
    from->listView->ListView1->ClearSelection();
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    from->CopyListViewItems();
    EXPECT_EQ(S(ClipText()), "");
    EXPECT_EQ(gtListClip.size(), 1u);
    EXPECT_EQ(giClipKind, 2);
    ShowInList(to, QStringLiteral("t"));
    to->PasteListViewItems();
    EXPECT_EQ(S(to->rtxtXML->Text()), S(before));
    CloseQuietly(*to);
    CloseQuietly(*from);
}

TEST(ListClipboard, TheRootOfADocumentWithoutItsElementTakesOneElement)
{
    MainWindowHolder holder;
    DocWindow* from = Open(false, "s.xml", QStringLiteral("<r><a/>x<b/></r>"));
    DocWindow* to = Open(false, "t.xml", QString());
    ShowInList(from, QStringLiteral("r"));
    SelectRows(from, {QStringLiteral("a"), QStringLiteral("Node Text"), QStringLiteral("b")});
    from->CopyListViewItems();
    ShowInList(to, QString());
    ASSERT_FALSE(to->HaveElementNodeAtXMLRootLevel());
    // The empty root's list: the copy's text holds the elements only, for a
    // text never stands outside the document's element.
    EXPECT_EQ(S(to->GetCopiedListViewItemsXML()), S(NodesXml(from, {QStringLiteral("a"), QStringLiteral("b")})));
    to->PasteListViewItems();
    // The first element becomes the document's element; the text and the
    // second element are passed over without a word.
    EXPECT_TRUE(Node(*to, QStringLiteral("a")));
    EXPECT_FALSE(Node(*to, QStringLiteral("b")));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    EXPECT_TRUE(to->rtxtXML->Text().contains(QStringLiteral("<a></a>")));
    EXPECT_FALSE(to->rtxtXML->Text().contains(QLatin1Char('x')));
    CloseQuietly(*to);
    CloseQuietly(*from);
}

TEST(ListClipboard, APasteIntoTheCopiedElementsOwnSubtreeEnds)
{
    MainWindowHolder holder;
    DocWindow* w = Open(false, "s.xml", QStringLiteral("<r><a><b/></a></r>"));
    ShowInList(w, QStringLiteral("r"));
    SelectRows(w, {QStringLiteral("a")});
    w->CopyListViewItems();
    // The list shows b, inside a: a goes in once, as it was before.
    ShowInList(w, QStringLiteral("b"));
    w->PasteListViewItems();
    // The new child is the list's selected row.
    const ListItem selected = w->listView->ListView1->SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(S(selected.Text()), "a");
    EXPECT_EQ(S(w->listView->ListView1->Tag), S(Node(*w, QStringLiteral("b")).Key()));
    EXPECT_EQ(S(w->rtxtXML->Text()), S(Written(false, QStringLiteral("<r><a><b><a><b/></a></b></a></r>"))));
    // Into an element's own list nothing of itself goes.
    const QString before = w->rtxtXML->Text();
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("a")));
    w->DoTree();
    w->PasteListViewItems();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(before));
    // Nothing goes into a list that shows a comment or a CDATA section
    // (nor a text or instruction): they hold no other nodes.
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("r")));
    w->DoTree();
    w->AddNewTreeCommentSubNode(QStringLiteral("c"));
    const QString withComment = w->rtxtXML->Text();
    ShowInList(w, QStringLiteral("#comment"));
    EXPECT_EQ(S(w->GetCopiedListViewItemsXML()), "");
    w->PasteListViewItems();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(withComment));
    CloseQuietly(*w);
    w = Open(false, "c.xml", QStringLiteral("<r><![CDATA[z]]></r>"));
    const QString cdata = w->rtxtXML->Text();
    ShowInList(w, QStringLiteral("#cdata-section"));
    ASSERT_EQ(S(w->listView->ListView1->Tag), S(Node(*w, QStringLiteral("#cdata-section")).Key()));
    w->PasteListViewItems();
    EXPECT_EQ(S(w->rtxtXML->Text()), S(cdata));
    CloseQuietly(*w);
}

TEST(ListClipboard, AnOpenEditorCopiesAndPastesItsTextOnly)
{
    MainWindowHolder holder;
    DocWindow* w = Open(false, "s.xml", QStringLiteral("<r><a k=\"one\"/><b/></r>"));
    NodeListView& lv = *w->listView;
    ShowInList(w, QStringLiteral("r"));
    SelectRows(w, {QStringLiteral("b")});
    w->CopyListViewItems();
    const std::size_t records = gtListClip.size();

    ShowInList(w, QStringLiteral("a"));
    OpenCell(w, QStringLiteral("k"), 1);
    ASSERT_TRUE(lv.EditorOpen());
    w->CopyListViewItems();
    EXPECT_EQ(S(ClipText()), "one");
    EXPECT_EQ(gtListClip.size(), records);
    EXPECT_EQ(giClipKind, 2);
    // A paste puts the clipboard's text over the editor's selection.
    QGuiApplication::clipboard()->setText(QStringLiteral("two"));
    lv.txtListView->selectAll();
    w->PasteListViewItems();
    EXPECT_EQ(S(lv.txtListView->Text()), "two");
    lv.txtListView_LostFocus();
    EXPECT_EQ(S(Node(*w, QStringLiteral("a")).Tag()), " k=\"two\"");
    // The older records are still the paste's once the editor is closed.
    ShowInList(w, QStringLiteral("a"));
    w->PasteListViewItems();
    EXPECT_TRUE(Node(*w, QStringLiteral("b"), 2));
    CloseQuietly(*w);
}

TEST(ListClipboard, APasteLeavesTheLastPastedRowAloneSelected)
{
    // A Delete right after the paste takes what was pasted last, never the
    // row that was selected before it as well.
    MainWindowHolder holder;
    DocWindow* from = Open(false, "s.xml", QStringLiteral("<r><a/><b/></r>"));
    DocWindow* to = Open(false, "t.xml", QStringLiteral("<t><u/></t>"));
    ShowInList(from, QStringLiteral("r"));
    SelectRows(from, {QStringLiteral("a"), QStringLiteral("b")});
    from->miPopupContext = 2;
    from->CopyListViewItems();
    ShowInList(to, QStringLiteral("t"));
    SelectRows(to, {QStringLiteral("u")});
    to->PasteListViewItems();
    QStringList selected;
    for (const ListItem& row : to->listView->ListView1->SelectedItems())
        selected << row.Text();
    EXPECT_EQ(S(selected.join(QLatin1Char(' '))), "b");
    CloseQuietly(*to);
    CloseQuietly(*from);
}
