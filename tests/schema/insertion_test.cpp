// Inserting schema constructs by name, and the Schema Design menu: its items
// by the view in use, the text written and saved after an insertion, and the
// items offered for each construct.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/nodekeys.h"
#include "docwindow/openfile.h"
#include "listview/listview.h"
#include "mainwindow/menuflags.h"
#include "platform/textpane.h"

#include <QAction>
#include <QMenu>
#include <QMdiArea>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Writes the text as UTF-8 under the test directory and opens it from there, so the window has a
// real file behind it. The result is whatever OpenFile put in w; it stays null if no window was
// made, so the caller checks it before use.
DocWindow* OpenSaved(const QString& fileName, const QString& text)
{
    const QString path = TestDir() + QLatin1Char('/') + fileName;
    WriteFile(path, text.toUtf8());
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    return w;
}

// The captions of the Schema Design menu's controls in sight, in menu
// order; a separator in sight shows as "-".
QStringList ShownItems(const frmMDIMain& main)
{
    QStringList out;
    for (const QAction* a : main.mnuXSD->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

TEST(SchemaInsertion, AConstructGoesInAsTheLastChildOfTheSelectionWithTheSchemasPrefix)
{
    MainWindowHolder holder;
    const struct {
        const char* prefix;
        const char* text;
    } cases[] = {
        {"xsd", "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:complexType name=\"T\">"
                "<xsd:attribute name=\"a\"/></xsd:complexType></xsd:schema>"},
        {"", "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\"><complexType name=\"T\">"
             "<attribute name=\"a\"/></complexType></schema>"},
    };
    // The two schemas differ only in how they bind the namespace: one through the prefix xsd, the
    // other as the default namespace with no prefix at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto* w = OpenSchema(QStringLiteral("new1.xsd"), QString::fromLatin1(c.text));
        ASSERT_EQ(w->msPrefix, QString::fromLatin1(c.prefix));
        // The colon belongs to the prefix, so p is "xsd:" in the first case and empty in the
        // second. That lets one expected outline below serve both.
        const QString p = w->msPrefix.isEmpty() ? QString() : w->msPrefix + QLatin1Char(':');
        TreeNode type = Decl(*w, QStringLiteral("complexType"), QStringLiteral("T"));
        type.SetSelected(true);
        // Taken before the first insertion, to show further down that none of the three insertions
        // touches the text pane.
        const QString text = w->rtxtXML->Text();

        // The return value is the key of the new node. The checks that follow look the node up by
        // that key, so they also prove the key is already registered in the tree.
        const QString sequenceKey = w->AddNewTreeElementByXSDName(QStringLiteral("sequence"));
        const TreeNode sequence = w->tvXML.Find(sequenceKey);
        ASSERT_TRUE(sequence);
        EXPECT_EQ(GetKeyType(sequenceKey), NODE_ELEMENT);
        EXPECT_TRUE(sequence.Selected());
        EXPECT_EQ(sequence.Image(), QStringLiteral("element"));
        EXPECT_EQ(sequence.SelectedImage(), QStringLiteral("openelement"));
        // Inserted again: below the construct just inserted, which is selected.
        EXPECT_TRUE(w->tvXML.Find(w->AddNewTreeElementByXSDName(QStringLiteral("element"))));
        // The earlier parent selected again: after what it holds.
        type.SetSelected(true);
        EXPECT_TRUE(w->tvXML.Find(w->AddNewTreeElementByXSDName(QStringLiteral("anyAttribute"))));
        // With the prefix xsd this reads xsd:complexType{name="T"}(xsd:attribute{name="a"}
        // xsd:sequence(xsd:element) xsd:anyAttribute). The element sits inside the sequence
        // because the sequence was selected at that moment, and anyAttribute comes last because
        // the type was selected again.
        EXPECT_EQ(Outline(type), p + "complexType{name=\"T\"}(" + p + "attribute{name=\"a\"} " + p + "sequence(" + p +
                                     "element) " + p + "anyAttribute)");
        // The text is written by the caller (the menu's handler).
        EXPECT_EQ(w->rtxtXML->Text(), text);

        // Nothing selected: nothing inserted.
        const int count = w->tvXML.Count();
        // A default-constructed TreeNode stands for no node, so this clears the selection.
        w->tvXML.SetSelectedItem(TreeNode());
        // An empty key is the sign that nothing was inserted. QString compares null and empty as
        // equal, so either would pass; the node count on the next line shows that the tree was
        // left alone.
        EXPECT_EQ(w->AddNewTreeElementByXSDName(QStringLiteral("element")), QString());
        EXPECT_EQ(w->tvXML.Count(), count);
        CloseQuietly(*w);
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(SchemaInsertion, TheMenuInsertsInTheTreeWritesTheTextAndTheSaveHoldsIt)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenSaved(QStringLiteral("menu.xsd"),
                             Xsd(QStringLiteral("<xs:element name=\"r\"><xs:annotation/></xs:element>")));
    ASSERT_NE(w, nullptr);
    // Tag holds the path the document was opened from. It is kept here to read the same file back
    // after the save.
    const QString path = w->Tag;
    const QString opened = w->rtxtXML->Text();

    // "appInfo" inserts the schema's appinfo.
    ClickNode(w, Node(*w, QStringLiteral("xs:annotation")));
    // The click must have made the tree the view in use, since the menu's handler goes by this
    // value when it decides where an insertion lands.
    ASSERT_EQ(w->miPopupContext, 1);
    const int steps = w->iUndoPointer;
    main.MenuItem(QStringLiteral("mnuNewSAppInfo"))->trigger();
    RunPending();
    EXPECT_EQ(Outline(w->tvXML.Root().Child()),
              "xs:schema{xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"}(xs:element{name=\"r\"}(xs:annotation("
              "xs:appinfo)))");
    // The text holds it at once, one step for Undo, and the menu offers what
    // the new construct may hold: nothing.
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<xs:appinfo></xs:appinfo>")));
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    EXPECT_EQ(ShownItems(main), QStringList{QStringLiteral("(none)")});
    // One undo has to restore the text exactly as opened. It also takes the appinfo out again, so
    // the second half of the test starts from the original document.
    w->rUndo();
    RunPending();
    EXPECT_EQ(w->rtxtXML->Text(), opened);

    // An insertion saved with Ctrl+S (the Save item's key) reaches the file.
    ClickNode(w, Node(*w, QStringLiteral("xs:element")));
    EXPECT_EQ(ShownItems(main), (QStringList{"complexType", "simpleType", "annotation", "key", "keyref", "unique",
                                             "(none)"}));
    main.MenuItem(QStringLiteral("mnuNewSComplexType"))->trigger();
    // No click comes between the two triggers. The sequence lands inside the complexType because
    // the first insertion leaves its new node selected, and the order of these two lines therefore
    // matters.
    main.MenuItem(QStringLiteral("mnuNewSSeq"))->trigger();
    QAction* save = main.MenuItem(QStringLiteral("mnuFileSave"));
    // The shortcut is compared and the action then triggered directly, which covers the key
    // without sending a key press that would depend on window focus.
    ASSERT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    RunPending();
    const QString saved = QString::fromUtf8(ReadFile(path));
    // The indentation is one tab for each level below the root: xs:element has one, xs:complexType
    // two and xs:sequence three, with CR LF line ends in the saved bytes.
    EXPECT_TRUE(saved.contains(QStringLiteral("<xs:complexType>\r\n\t\t\t<xs:sequence></xs:sequence>")))
        << saved.toStdString();
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(SchemaInsertion, OnlyTheTreeAndTheListTakeAnInsertionAndTextThatDoesNotParseIsKept)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* w = OpenSchema(QStringLiteral("new1.xsd"), Xsd(QStringLiteral("<xs:element name=\"r\"/>")));
    const QString tree = DumpTree(w->tvXML);
    // The table, the text, the schema view, the browser and the compact view
    // insert nothing.
    for (const int16_t code : {3, 4, 5, 6, 7}) {
        SCOPED_TRACE(code);
        // An element that can take a complexType is selected on every pass, so an unchanged tree
        // can be put down to the view code and not to a missing selection.
        w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("xs:element")));
        w->miPopupContext = code;
        main.NewSchemaStuff(QStringLiteral("complexType"));
        EXPECT_EQ(DumpTree(w->tvXML), tree);
    }
    // The list in use, showing no element first: the tree's selection takes it.
    w->SelectTab(QStringLiteral("listview"));
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("xs:element")));
    // Refreshes the list for the selected element. That element has no children, just its name
    // attribute, so the first item is not an element.
    w->DoTree();
    // Both checks are preconditions of this case: reading item 0 needs a list that is not empty,
    // and an element in first place would lead to the list's own selection being used instead.
    ASSERT_GE(w->listView->ItemCount(), 1);
    ASSERT_NE(w->listView->ItemSmallIcon(0), NODE_ELEMENT);
    w->miPopupContext = 2;
    main.NewSchemaStuff(QStringLiteral("complexType"));
    EXPECT_EQ(Outline(Node(*w, QStringLiteral("xs:element"))), "xs:element{name=\"r\"}(xs:complexType)");
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<xs:complexType></xs:complexType>")));

    // Typing that does not parse: the insertion is refused and the typing kept.
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    // The caret goes to the end, so the unclosed tag follows the root's end tag and the text as a
    // whole is no longer well-formed.
    w->rtxtXML->SetSelStart(w->rtxtXML->TextLength());
    w->rtxtXML->SetSelText(QStringLiteral("<broken>"));
    // Focus leaves the text pane before the snapshots below are taken, so they include whatever
    // leaving the pane brings about.
    w->tvXMLView->setFocus();
    RunPending();
    const QString typed = w->rtxtXML->Text();
    const QString before = DumpTree(w->tvXML);
    // Earlier messages are dropped so that the count below covers the insertion alone.
    Responder().prompts.clear();
    // The selection and the view code are both ones that would allow the insertion, which leaves
    // the text that does not parse as the reason for the refusal.
    w->tvXML.SetSelectedItem(Node(*w, QStringLiteral("xs:complexType")));
    w->miPopupContext = 1;
    main.NewSchemaStuff(QStringLiteral("sequence"));
    // Fatal if it fails, because the next line reads the first message.
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text has an error at line")));
    EXPECT_EQ(DumpTree(w->tvXML), before);
    EXPECT_EQ(w->rtxtXML->Text(), typed);
    CloseQuietly(*w);
}

TEST(SchemaInsertion, TheListTakesItBelowItsSelectedElementItemOnly)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    auto* w = OpenSchema(QStringLiteral("new1.xsd"),
                         Xsd(QStringLiteral("<xs:complexType name=\"T\"><xs:sequence/><xs:attribute name=\"a\"/>"
                                            "</xs:complexType>")));
    w->SelectTab(QStringLiteral("listview"));
    const struct {
        const char* item;
        const char* outline;  // of the complex type afterwards
    } cases[] = {
        {"xs:sequence", "xs:complexType{name=\"T\"}(xs:sequence(xs:element) xs:attribute{name=\"a\"})"},
        // An attribute item while the list shows element items first: nothing.
        {"name", "xs:complexType{name=\"T\"}(xs:sequence(xs:element) xs:attribute{name=\"a\"})"},
    };
    // Both cases run on the same document and in this order. The second starts with the xs:element
    // added by the first, so an identical outline afterwards means that nothing more was inserted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const TreeNode type = Node(*w, QStringLiteral("xs:complexType"));
        w->tvXML.SetSelectedItem(type);
        w->DoTree();
        // The type's child elements come before its own name attribute in the list. This is what
        // makes the second case a mismatch between the selected item and the first one.
        ASSERT_EQ(w->listView->ItemSmallIcon(0), NODE_ELEMENT);
        // Rows are found by caption, so the test does not depend on their exact positions; -1
        // remains if the caption is absent.
        int row = -1;
        for (int i = 0; i < w->listView->ItemCount(); ++i)
            if (w->listView->ItemText(i) == QLatin1String(c.item))
                row = i;
        ASSERT_GE(row, 0);
        w->listView->SelectRow(row);
        w->miPopupContext = 2;
        main.NewSchemaStuff(QStringLiteral("element"));
        EXPECT_EQ(Outline(type), QString::fromLatin1(c.outline));
        // The new element is at the third level, hence three tabs. In the second case the text is
        // the one left by the first and still matches.
        EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<xs:sequence>\r\n\t\t\t<xs:element></xs:element>")));
    }
    CloseQuietly(*w);
}

TEST(SchemaInsertion, TheRootTakesTheSchemaElementAtTheTopLevel)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // A document whose schema element was deleted keeps its comment.
    auto* w = OpenSchema(QStringLiteral("new1.xsd"), QStringLiteral("<!--kept-->") + Xsd(QString()));
    // The comment stands beside the schema element, not inside it, so it survives the deletion and
    // leaves a document without a root element.
    w->DeleteTreeNode(Node(*w, QStringLiteral("xs:schema")));
    ClickNode(w, w->tvXML.Root());
    ASSERT_EQ(ShownItems(main), (QStringList{"schema", "(none)"}));
    main.MenuItem(QStringLiteral("mnuNewSSchema"))->trigger();
    // The root's outline begins with the document's Tag, followed by its top-level nodes. The new
    // schema goes after the comment and still gets the prefix xs, although the element that
    // declared it is gone.
    EXPECT_EQ(Outline(w->tvXML.Root()), w->Tag + "(#comment{kept} xs:schema)");
    // The menu already follows the new schema node here, without another click.
    EXPECT_EQ(ShownItems(main), (QStringList{"element", "attribute", "attributeGroup", "group", "complexType",
                                             "simpleType", "annotation", "notation", "import", "include", "redefine",
                                             "(none)"}));
    CloseQuietly(*w);
}

TEST(SchemaDesignMenu, EachConstructOffersWhatItMayHold)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // Every construct of the content table, one more whose name differs only
    // in case, the XML declaration and a comment; a well-formed document, not
    // a valid schema.
    auto* w = OpenSchema(
        QStringLiteral("new1.xsd"),
        QStringLiteral(
            "<?xml version=\"1.0\"?><!--c--><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
            "<xs:include/><xs:import/><xs:redefine/><xs:notation/>"
            "<xs:annotation><xs:appinfo/><xs:documentation/></xs:annotation>"
            "<xs:element><xs:unique/><xs:key/><xs:keyref><xs:selector/><xs:field/></xs:keyref></xs:element>"
            "<xs:complexType><xs:sequence><xs:any/></xs:sequence><xs:choice/><xs:all/><xs:anyAttribute/>"
            "<xs:attributeGroup/><xs:group/><xs:simpleContent><xs:extension/></xs:simpleContent>"
            "<xs:complexContent/></xs:complexType>"
            "<xs:simpleType><xs:restriction><xs:enumeration/></xs:restriction><xs:list/><xs:union/></xs:simpleType>"
            "<xs:attribute/><xs:complexcontent/></xs:schema>"));
    // The constructs each may hold, as their items are captioned.
    const QStringList annotationOnly{"annotation"};
    // The items of a row may be listed in any order, since the loop below sorts them by the menu.
    // Each node name occurs once in the document, so a lookup by name is unambiguous.
    const struct {
        const char* node;
        QStringList items;
    } rows[] = {
        {"xs:schema", {"include", "import", "redefine", "annotation", "complexType", "simpleType", "group",
                       "attributeGroup", "element", "attribute", "notation"}},
        {"xs:element", {"annotation", "complexType", "simpleType", "unique", "key", "keyref"}},
        {"xs:complexType", {"annotation", "simpleContent", "complexContent", "group", "all", "choice", "sequence",
                            "attribute", "attributeGroup", "anyAttribute"}},
        {"xs:simpleType", {"annotation", "restriction", "list", "union"}},
        {"xs:attribute", {"annotation", "simpleType"}},
        {"xs:sequence", {"annotation", "element", "group", "all", "choice", "sequence", "any"}},
        {"xs:choice", {"annotation", "element", "group", "all", "choice", "sequence", "any"}},
        {"xs:all", {"annotation", "element"}},
        {"xs:restriction", {"annotation", "simpleType", "minExclusive", "minInclusive", "maxExclusive",
                            "maxInclusive", "totalDigits", "fractionDigits", "length", "minLength", "maxLength",
                            "enumeration", "whiteSpace", "pattern", "attribute", "attributeGroup", "anyAttribute",
                            "group", "all", "choice", "sequence"}},
        {"xs:extension", {"annotation", "group", "all", "choice", "sequence", "attribute", "attributeGroup",
                          "anyAttribute"}},
        {"xs:list", annotationOnly},
        {"xs:union", annotationOnly},
        {"xs:include", annotationOnly},
        {"xs:import", annotationOnly},
        {"xs:selector", annotationOnly},
        {"xs:field", annotationOnly},
        {"xs:anyAttribute", annotationOnly},
        {"xs:any", annotationOnly},
        {"xs:notation", annotationOnly},
        {"xs:redefine", {"annotation", "complexType", "simpleType", "group", "attributeGroup"}},
        {"xs:simpleContent", {"annotation", "restriction", "extension"}},
        {"xs:complexContent", {"annotation", "restriction", "extension"}},
        {"xs:attributeGroup", {"annotation", "attribute", "attributeGroup", "anyAttribute"}},
        {"xs:unique", {"annotation", "selector", "field"}},
        {"xs:key", {"annotation", "selector", "field"}},
        {"xs:keyref", {"annotation", "selector", "field"}},
        {"xs:group", {"annotation", "all", "choice", "sequence"}},
        {"xs:annotation", {"appInfo", "documentation"}},
        {"xs:appinfo", {}},
        {"xs:documentation", {}},
        {"xs:enumeration", {}},
        {"xs:complexcontent", {}},
        {"xml", {}},
        {"#comment", {}},
    };
    // Collected from every action, hidden ones included, because this is the full order against
    // which each row is arranged.
    QStringList menuOrder;
    for (const QAction* a : main.mnuXSD->actions())
        menuOrder << a->text();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.node);
        ClickNode(w, Node(*w, QString::fromLatin1(row.node)));
        RunPending();
        // Each item at its place in the menu; the separator stays hidden and
        // the disabled "(none)" in sight.
        QStringList expected;
        for (const QString& caption : menuOrder)
            if (row.items.contains(caption))
                expected << caption;
        // The append changes expected itself, so from here on it also counts "(none)".
        EXPECT_EQ(ShownItems(main), expected << QStringLiteral("(none)"));
        EXPECT_FALSE(EnabledFlag(main.MenuItem(QStringLiteral("mnuNewSNone"))));
        // Guards the table: a caption in a row that matches no menu item would be dropped silently
        // by the filter above. For xs:all, two items plus "(none)" must give 3; a row without
        // items must give 1.
        EXPECT_EQ(expected.size(), row.items.size() + 1);
    }
}
