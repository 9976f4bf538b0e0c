// Declaration edits made on the sample tree: new elements and attributes
// declared in the schema, renames passed on to references, attributes
// deleted, and attribute strings compared name by name.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/textpane.h"
#include "schema/compactview.h"

#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Texts written with "~" where the construct's prefix goes ("xs:" or none).
QString WithPrefix(const char* text, const QString& prefix)
{
    return QString::fromLatin1(text).replace(QLatin1Char('~'), prefix.isEmpty() ? QString() : prefix + ':');
}

// A schema with the prefix, or none (the default namespace), around `body`.
QString PrefixedSchema(const QString& prefix, const char* body)
{
    const QString q = prefix.isEmpty() ? QString() : prefix + ':';
    return "<" + q + "schema xmlns" + (prefix.isEmpty() ? QString() : ':' + prefix) +
           "=\"http://www.w3.org/2001/XMLSchema\">" + WithPrefix(body, prefix) + "</" + q + "schema>";
}

// The root element r holds elements of each shape a new child meets.
const char* const kShapes =
    "<~element name=\"r\"><~complexType><~sequence>"
    "<~element name=\"bare\"/>"
    "<~element name=\"seq\"><~complexType><~sequence><~element name=\"s1\"/></~sequence></~complexType></~element>"
    "<~element name=\"attrs\"><~complexType><~attribute name=\"a1\"/></~complexType></~element>"
    "<~element name=\"typed\" type=\"~string\"/>"
    "<~element name=\"noted\"><~annotation><~documentation>d</~documentation></~annotation></~element>"
    "</~sequence></~complexType></~element>";

// Declarations and references sharing names: two local elements named item
// before the global one, element and attribute references, one with a prefix.
const char* const kNames =
    "<~element name=\"r\"><~complexType><~sequence>"
    "<~element name=\"item\" type=\"xs:string\"/>"
    "<~element name=\"sub\"><~complexType><~sequence><~element name=\"item\" type=\"xs:int\"/>"
    "<~element ref=\"item\"/></~sequence><~attribute name=\"b\"/><~attribute ref=\"b\"/></~complexType></~element>"
    "<~element ref=\"item\"/><~element ref=\"b:item\"/>"
    "</~sequence><~attribute name=\"a\"/><~attribute name=\"b\"/></~complexType></~element>"
    "<~element name=\"item\"/>";

// The schema open with its sample tree built, its text as the tree writes it
// (so that an edit that changes nothing leaves the text alone).
frmSXMLEdit* OpenWithSample(const QString& text)
{
    auto* w = OpenSchema(TestDir() + QStringLiteral("/s.xsd"), text);
    w->TreeChangeTextView();
    w->SchemaCompactView()->TreeToCompactTree();
    return w;
}

TreeNode Sample(DocWindow* w, const char* text) { return Node(w->SchemaCompactView()->tvRes, QString::fromLatin1(text)); }

// The Tags of every node of the construct (local name) below the schema element, in document order.
QStringList Tags(DocWindow& w, const QString& construct)
{
    QStringList out;
    std::function<void(TreeNode)> walk = [&](TreeNode n) {
        for (TreeNode c = n.Child(); c; c = c.Next()) {
            QString prefix;
            if (GetPureName(c.Text(), prefix) == construct)
                out << c.Tag();
            walk(c);
        }
    };
    walk(Lookup(w).GetSchemaNode());
    return out;
}

QStringList AttributeNames(DocWindow& w)
{
    QStringList out;
    for (const QString& tag : Tags(w, QStringLiteral("attribute")))
        out << GetAttributeValue(tag, QStringLiteral("name"));
    return out;
}

}  // namespace

TEST(DeclarationEdits, ANewChildElementIsDeclaredInTheParentsContent)
{
    MainWindowHolder holder;
    const struct {
        const char* sample;
        const char* declaration;  // afterwards
    } shapes[] = {
        {"bare", "~element{name=\"bare\"}(~complexType(~all(~element{name=\"n\"})))"},
        {"seq", "~element{name=\"seq\"}(~complexType(~sequence(~element{name=\"s1\"} ~element{name=\"n\"})))"},
        // The content before the attributes, as a complex type holds them.
        {"attrs", "~element{name=\"attrs\"}(~complexType(~all(~element{name=\"n\"}) ~attribute{name=\"a1\"}))"},
        // A simple type, or only an annotation: nothing is declared.
        {"typed", "~element{name=\"typed\" type=\"~string\"}"},
        {"noted", "~element{name=\"noted\"}(~annotation(~documentation(d{d})))"},
    };
    for (const QString& prefix : {QStringLiteral("xs"), QString()}) {
        for (const auto& c : shapes) {
            SCOPED_TRACE(prefix.toStdString() + " " + c.sample);
            auto* w = OpenWithSample(PrefixedSchema(prefix, kShapes));
            const TreeNode sample = Sample(w, c.sample);
            ASSERT_TRUE(sample);
            const QString declarationKey = GetRealKey(sample.Key());
            const QString text = w->rtxtXML->Text();
            const int steps = w->iUndoPointer;
            // The key of a later occurrence leads to the same declaration.
            const QString key = prefix.isEmpty() ? sample.Key() + '=' + NewNodeKey(NODE_ELEMENT) : sample.Key();
            w->SchemaCompactView()->AddNewElementAtMainTree(key, QStringLiteral("n"));
            const TreeNode declaration = w->tvXML.Find(declarationKey);
            EXPECT_EQ(Outline(declaration), WithPrefix(c.declaration, prefix));
            if (QLatin1String(c.sample) == QLatin1String("noted") || QLatin1String(c.sample) == QLatin1String("typed")) {
                EXPECT_EQ(w->rtxtXML->Text(), text);
                EXPECT_EQ(w->iUndoPointer, steps);
            } else {
                // The text written once, and Undo gives it back as it was.
                EXPECT_TRUE(w->rtxtXML->Text().contains(WithPrefix("<~element name=\"n\">", prefix)));
                EXPECT_EQ(w->iUndoPointer, steps + 1);
                w->rUndo();
                EXPECT_EQ(w->rtxtXML->Text(), text);
            }
            CloseQuietly(*w);
        }
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(DeclarationEdits, NamingASampleNodeDeclaresItsElement)
{
    MainWindowHolder holder;
    for (const QString& prefix : {QStringLiteral("xs"), QString()}) {
        SCOPED_TRACE(prefix.toStdString());
        // The only node of an empty sample: a global element, the root element.
        auto* w = OpenSchema(TestDir() + QStringLiteral("/s.xsd"), PrefixedSchema(prefix, "<~complexType name=\"T\"/>"));
        TreeStore& sample = w->SchemaCompactView()->tvRes;
        ASSERT_EQ(sample.Count(), 0);
        sample.Add(TreeNode(), tvwLast, NewNodeKey(NODE_ELEMENT), QStringLiteral("top")).SetSelected(true);
        const int steps = w->iUndoPointer;
        w->SchemaCompactView()->AddNewNodeToMainTreeFromCVTree(QStringLiteral("top"));
        const TreeNode added = Lookup(*w).GetSchemaNode().LastChild();
        EXPECT_EQ(Outline(added), WithPrefix("~element{name=\"top\"}", prefix));
        EXPECT_EQ(added.Image(), QStringLiteral("xmlrootelement"));
        EXPECT_EQ(added.SelectedImage(), QStringLiteral("openxmlrootelement"));
        EXPECT_TRUE(added.Selected());
        // The caller writes the text.
        EXPECT_EQ(w->iUndoPointer, steps);
        CloseQuietly(*w);

        // A node named below another: declared in its parent's content.
        w = OpenWithSample(PrefixedSchema(prefix, kShapes));
        w->SchemaCompactView()
            ->tvRes.Add(Sample(w, "r"), tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("kid"))
            .SetSelected(true);
        w->SchemaCompactView()->AddNewNodeToMainTreeFromCVTree(QStringLiteral("kid"));
        EXPECT_EQ(Tags(*w, QStringLiteral("element")).mid(5, 3),
                  (QStringList{"name=\"typed\" type=\"" + WithPrefix("~string", prefix) + "\"", "name=\"noted\"",
                               "name=\"kid\""}));
        CloseQuietly(*w);
    }
    // A document without a schema element.
    auto* w = OpenSchema(TestDir() + QStringLiteral("/s.xsd"), QStringLiteral("<other/>"));
    w->SchemaCompactView()
        ->tvRes.Add(TreeNode(), tvwLast, NewNodeKey(NODE_ELEMENT), QStringLiteral("top"))
        .SetSelected(true);
    const QString tree = DumpTree(w->tvXML);
    w->SchemaCompactView()->AddNewNodeToMainTreeFromCVTree(QStringLiteral("top"));
    EXPECT_EQ(Responder().MessageTexts(),
              QStringList{QStringLiteral("Can not find \"schema\" node. Please add it and try again.")});
    EXPECT_EQ(DumpTree(w->tvXML), tree);
}

TEST(DeclarationEdits, ANewAttributeIsDeclaredInTheElementsComplexType)
{
    MainWindowHolder holder;
    const struct {
        const char* sample;
        const char* declaration;  // afterwards
    } cases[] = {
        {"bare", "xs:element{name=\"bare\"}(xs:complexType(xs:attribute{name=\"x\"}))"},
        {"seq", "xs:element{name=\"seq\"}(xs:complexType(xs:sequence(xs:element{name=\"s1\"}) "
                "xs:attribute{name=\"x\"}))"},
        // No complex type: the sample takes it, the schema does not.
        {"noted", "xs:element{name=\"noted\"}(xs:annotation(xs:documentation(d{d})))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        auto* w = OpenWithSample(PrefixedSchema(QStringLiteral("xs"), kShapes));
        TreeNode sample = Sample(w, c.sample);
        sample.SetTag(QStringLiteral("y=\"1\""));
        const int steps = w->iUndoPointer;
        w->SchemaCompactView()->AddNewAttrAtMainTree(sample.Key(), QStringLiteral("x"));
        EXPECT_EQ(sample.Tag(), QStringLiteral("y=\"1\" x=\"\""));
        EXPECT_EQ(Outline(w->tvXML.Find(GetRealKey(sample.Key()))), QString::fromLatin1(c.declaration));
        const bool declared = QLatin1String(c.sample) != QLatin1String("noted");
        EXPECT_EQ(w->iUndoPointer, steps + (declared ? 1 : 0));
        EXPECT_EQ(w->rtxtXML->Text().contains(QStringLiteral("<xs:attribute name=\"x\">")), declared);
        CloseQuietly(*w);
    }
}

TEST(DeclarationEdits, RenamesReachTheFirstDeclarationAndEveryReference)
{
    MainWindowHolder holder;
    auto* w = OpenWithSample(PrefixedSchema(QStringLiteral("xs"), kNames));
    const QString rootKey = Sample(w, "r").Key();
    const QStringList elements = Tags(*w, QStringLiteral("element"));
    ASSERT_EQ(elements, (QStringList{"name=\"r\"", "name=\"item\" type=\"xs:string\"", "name=\"sub\"",
                                     "name=\"item\" type=\"xs:int\"", "ref=\"item\"", "ref=\"item\"",
                                     "ref=\"b:item\"", "name=\"item\""}));

    // An old name with a prefix finds the declaration by its local part but
    // rewrites no text that holds the bare name: nothing changes, and it ends.
    int steps = w->iUndoPointer;
    w->SchemaCompactView()->ChangeMainTreeElementByName(rootKey, QStringLiteral("thing"), QStringLiteral("b:item"));
    EXPECT_EQ(Tags(*w, QStringLiteral("element")), elements);
    EXPECT_EQ(w->iUndoPointer, steps);

    // The first declaration of the name is a local one: the references name
    // the global item, and keep naming it.
    w->SchemaCompactView()->ChangeMainTreeElementByName(rootKey, QStringLiteral("thing"), QStringLiteral("item"));
    EXPECT_EQ(Tags(*w, QStringLiteral("element")),
              (QStringList{"name=\"r\"", "name=\"thing\" type=\"xs:string\"", "name=\"sub\"",
                           "name=\"item\" type=\"xs:int\"", "ref=\"item\"", "ref=\"item\"", "ref=\"b:item\"",
                           "name=\"item\""}));
    EXPECT_EQ(w->iUndoPointer, steps + 1);

    // An attribute: the first declaration of the name in the schema (sub's,
    // not r's own), its references, and the sample's pair with its value emptied.
    TreeNode root = Sample(w, "r");
    root.SetTag(QStringLiteral("a=\"1\" b=\"2\" x=\"3\""));
    steps = w->iUndoPointer;
    w->SchemaCompactView()->ChangeMainTreeAttributeByAttrName(rootKey, QStringLiteral("c"), QStringLiteral("b"));
    EXPECT_EQ(root.Tag(), QStringLiteral("a=\"1\" c=\"\" x=\"3\""));
    EXPECT_EQ(Tags(*w, QStringLiteral("attribute")),
              (QStringList{"name=\"c\"", "ref=\"c\"", "name=\"a\"", "name=\"b\""}));
    EXPECT_EQ(w->iUndoPointer, steps);  // the caller writes the text

    // Deleted: the sample's pair (the blank before it stays) and the first
    // declaration of the name.
    root.SetTag(QStringLiteral("a=\"1\" b=\"2\" x=\"3\""));
    w->SchemaCompactView()->DeletePropNameValueByKeyAtCV(rootKey, QStringLiteral("a"));
    EXPECT_EQ(root.Tag(), QStringLiteral(" b=\"2\" x=\"3\""));
    w->SchemaCompactView()->DeletePropNameValueByKeyAtCV(rootKey, QStringLiteral("b"));
    EXPECT_EQ(root.Tag(), QStringLiteral("  x=\"3\""));
    EXPECT_EQ(Tags(*w, QStringLiteral("attribute")), (QStringList{"name=\"c\"", "ref=\"c\""}));
    EXPECT_EQ(w->iUndoPointer, steps + 2);
    EXPECT_FALSE(w->rtxtXML->Text().contains(QStringLiteral("name=\"b\"")));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(DeclarationEdits, AMissingDeclarationIsToldInDebugModeOnly)
{
    MainWindowHolder holder;
    auto* w = OpenWithSample(PrefixedSchema(QStringLiteral("xs"), kNames));
    const QString rootKey = Sample(w, "r").Key();
    const QString tree = DumpTree(w->tvXML);
    const QString none = QStringLiteral("nothing");
    const struct {
        const char* operation;
        std::function<void()> run;
    } cases[] = {
        {"AddNewElementAtMainTree",
         [&] { w->SchemaCompactView()->AddNewElementAtMainTree(NewNodeKey(NODE_ELEMENT), none); }},
        {"ChangeMainTreeElementByName",
         [&] { w->SchemaCompactView()->ChangeMainTreeElementByName(rootKey, none + '2', none); }},
        {"ChangeMainTreeAttributeByAttrName",
         [&] { w->SchemaCompactView()->ChangeMainTreeAttributeByAttrName(rootKey, none + '2', none); }},
        {"DeletePropNameValueByKeyAtCV", [&] { w->SchemaCompactView()->DeletePropNameValueByKeyAtCV(rootKey, none); }},
    };
    for (const bool debug : {true, false}) {
        gbDebug = debug;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + (debug ? " debug" : ""));
            Responder().prompts.clear();
            c.run();
            const QStringList told{QStringLiteral("frmSXMLEdit.") + c.operation + " System internal error"};
            EXPECT_EQ(Responder().MessageTexts(), debug ? told : QStringList());
            EXPECT_EQ(DumpTree(w->tvXML), tree);
        }
    }
}

TEST(DeclarationEdits, AnAttributeStringBecomesRenamesAdditionsAndDeletionsByName)
{
    MainWindowHolder holder;
    const struct {
        const char* before;
        const char* after;
        const char* declared;  // the attribute declarations afterwards
        int steps;             // for Undo: renames alone are written by the caller
    } cases[] = {
        {"", "", "", 0},
        {"a b", "a c", "a c", 0},
        {"a b", "a b c", "a b c", 1},
        {"a b c", "b c", "b c", 1},        // the last names agree: a goes
        {"a b c", "x c", "x c", 1},        // b renamed from the end, a removed
        {"a b", "z a b", "a b z", 1},      // the last names agree: z added
        {"a b", "a c b", "a b c", 1},      // both ends agree: b kept, c typed before it added
        {"a b", "x y z", "a b", 0},        // neither end agrees
        {"a b c", "x y", "a b c", 0},
        {"a b", "b a", "a b", 0},          // both kept: only their order changed
        {"a b", "", "", 1},                // emptied: every one removed
        {"", "a b", "a b", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const QStringList before = QString::fromLatin1(c.before).split(' ', Qt::SkipEmptyParts);
        const QStringList after = QString::fromLatin1(c.after).split(' ', Qt::SkipEmptyParts);
        QString declarations, oldString, newString;
        for (const QString& name : before) {
            declarations += "<xs:attribute name=\"" + name + "\"/>";
            oldString += ' ' + name + "=\"1\"";
        }
        for (const QString& name : after)
            newString += ' ' + name + "=\"2\"";
        auto* w = OpenWithSample(PrefixedSchema(
            QStringLiteral("xs"),
            ("<~element name=\"e\"><~complexType><~sequence/>" + declarations + "</~complexType></~element>")
                .toLatin1()
                .constData()));
        const QString key = Sample(w, "e").Key();
        const QString text = w->rtxtXML->Text();
        const int steps = w->iUndoPointer;
        w->SchemaCompactView()->ChangeMainTreeAttributesByAttrString(key, newString, oldString);
        EXPECT_EQ(AttributeNames(*w).join(' '), QString::fromLatin1(c.declared));
        EXPECT_EQ(w->iUndoPointer, steps + c.steps);
        if (c.steps) {
            w->rUndo();
            EXPECT_EQ(w->rtxtXML->Text(), text);
        }
        CloseQuietly(*w);
    }
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(DeclarationEdits, TextThatDoesNotParseStopsThem)
{
    MainWindowHolder holder;
    auto* w = OpenWithSample(PrefixedSchema(QStringLiteral("xs"), kShapes));
    TreeNode sample = Sample(w, "bare");
    w->SelectTab(QStringLiteral("textview"));
    w->rtxtXML->setFocus();
    RunPending();
    w->rtxtXML->SetSelStart(w->rtxtXML->TextLength());
    w->rtxtXML->SetSelText(QStringLiteral("<broken>"));
    w->tvXMLView->setFocus();
    RunPending();
    const QString typed = w->rtxtXML->Text();
    const QString tree = DumpTree(w->tvXML);
    Responder().prompts.clear();
    w->SchemaCompactView()->AddNewAttrAtMainTree(sample.Key(), QStringLiteral("x"));
    ASSERT_EQ(Responder().MessageTexts().size(), 1);
    EXPECT_TRUE(Responder().MessageTexts()[0].startsWith(QStringLiteral("The text has an error at line")));
    EXPECT_EQ(sample.Tag(), QString());
    EXPECT_EQ(DumpTree(w->tvXML), tree);
    EXPECT_EQ(w->rtxtXML->Text(), typed);
    CloseQuietly(*w);
}
