// Declaration lookups in a schema window's main tree, the key path's cycle
// guard and the main-tree key of a sample node's key.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "docwindow/openfile.h"
#include "schema/compactview.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Globals and locals that share names, with and without prefixes.
const QString kSchema = Xsd(QStringLiteral(
    "<xs:element name=\"order\">"
    "<xs:complexType><xs:sequence>"
    "<xs:element name=\"Address\"><xs:complexType name=\"Address\"/></xs:element>"
    "<xs:element name=\"item\" type=\"xs:string\"/>"
    "<xs:element ref=\"b:item\"/>"
    "</xs:sequence></xs:complexType>"
    "</xs:element>"
    "<xs:complexType name=\"Address\"><xs:sequence/></xs:complexType>"
    "<xs:complexType name=\"Address\"><xs:all/></xs:complexType>"
    "<xs:complexType name=\"lang\"/>"
    "<xs:attribute name=\"lang\" type=\"xs:language\"/>"
    "<xs:attributeGroup name=\"common\"/>"
    "<xs:simpleType name=\"code\"><xs:restriction base=\"xs:string\"/></xs:simpleType>"
    "<xs:element name=\"item\" type=\"xs:int\"/>"));

}  // namespace

TEST(SchemaLookup, GlobalDeclarationsByConstructAndLocalName)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSchema(QStringLiteral("lookup.xsd"), kSchema);
    const TreeNode schema = w->tvXML.Root().Child();
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "walked");
        const SchemaLookup look(w->tvXML, w->Tag, indexed);
        EXPECT_EQ(look.GetSchemaNode(), schema);
        // The first global of that construct and name; the prefix of the
        // sought name is dropped, and the local declarations are not seen.
        const TreeNode address = look.GetRefNode(QStringLiteral("tns:Address"), QStringLiteral("complexType"));
        ASSERT_TRUE(address);
        EXPECT_EQ(address.Parent(), schema);
        EXPECT_EQ(DeclName(address.Child()), QStringLiteral("sequence"));
        EXPECT_EQ(look.GetRefTypeNode(QStringLiteral("Address")), address);
        EXPECT_EQ(DeclName(look.GetRefNode(QStringLiteral("item"), QStringLiteral("element"))), QStringLiteral("element:item"));
        EXPECT_EQ(look.GetRefNode(QStringLiteral("item"), QStringLiteral("element")).Parent(), schema);
        // An attribute wins over a complex type of its name.
        EXPECT_EQ(DeclName(look.GetRefAttrNode(QStringLiteral("x:lang"))), QStringLiteral("attribute:lang"));
        EXPECT_EQ(DeclName(look.GetRefTypeNode(QStringLiteral("lang"))), QStringLiteral("complexType:lang"));
        EXPECT_EQ(DeclName(look.GetRefAttrNode(QStringLiteral("Address"))), QStringLiteral("complexType:Address"));
        EXPECT_EQ(DeclName(look.GetRefAttrGroupNode(QStringLiteral("common"))), QStringLiteral("attributeGroup:common"));
        EXPECT_EQ(DeclName(look.GetRefSimpleTypeNode(QStringLiteral("xs:code"))), QStringLiteral("simpleType:code"));
        // Names are exact: no other case, no other construct, no local.
        EXPECT_FALSE(look.GetRefTypeNode(QStringLiteral("address")));
        EXPECT_FALSE(look.GetRefSimpleTypeNode(QStringLiteral("Address")));
        EXPECT_FALSE(look.GetRefNode(QStringLiteral("order"), QStringLiteral("complexType")));
        EXPECT_FALSE(look.GetRefAttrGroupNode(QStringLiteral("nothing")));
    }
}

TEST(SchemaLookup, AnyDeclarationByAttributeValueIsTheFirstInDocumentOrderAtAnyDepth)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSchema(QStringLiteral("lookup.xsd"), kSchema);
    const SchemaLookup look = Lookup(*w);
    const TreeNode local = look.GetAnyNodeByNNameAttrNameAttrValue({}, QStringLiteral("b:item"), QStringLiteral("element"),
                                                                   QStringLiteral("name"));
    ASSERT_TRUE(local);
    EXPECT_EQ(GetAttributeValue(local.Tag(), QStringLiteral("type")), QStringLiteral("xs:string"));  // the local one
    // Only the sought value loses its prefix: ref="b:item" is not "item".
    EXPECT_FALSE(look.GetAnyNodeByNNameAttrNameAttrValue({}, QStringLiteral("item"), QStringLiteral("element"),
                                                         QStringLiteral("ref")));
    // Below a given start only.
    const TreeNode globalItem = look.GetRefNode(QStringLiteral("item"), QStringLiteral("element"));
    EXPECT_FALSE(look.GetAnyNodeByNNameAttrNameAttrValue(globalItem, QStringLiteral("item"), QStringLiteral("element"),
                                                         QStringLiteral("name")));
    EXPECT_EQ(look.GetAnyNodeByNNameAttrNameAttrValue(w->tvXML.Root().Child().Child(), QStringLiteral("Address"),
                                                      QStringLiteral("complexType"), QStringLiteral("name"))
                  .Parent()
                  .Text(),
              QStringLiteral("xs:element"));
}

TEST(SchemaLookup, SchemaElementWithAndWithoutPrefixAndMissing)
{
    MainWindowHolder holder;
    DocWindow* plain = OpenSchema(QStringLiteral("plain.xsd"),
                                  QStringLiteral("<schema xmlns=\"http://www.w3.org/2001/XMLSchema\">"
                                                 "<complexType name=\"T\"/></schema>"));
    EXPECT_EQ(DeclName(Lookup(*plain).GetRefTypeNode(QStringLiteral("T"))), QStringLiteral("complexType:T"));
    // A document that is no schema: nothing, and nothing is said.
    DocWindow* other = OpenSchema(QStringLiteral("other.xsd"), QStringLiteral("<a><complexType name=\"T\"/></a>"));
    EXPECT_FALSE(Lookup(*other).GetSchemaNode());
    EXPECT_FALSE(Lookup(*other).GetRefTypeNode(QStringLiteral("T")));
    EXPECT_FALSE(Lookup(*other).GetAnyNodeByNNameAttrNameAttrValue({}, QStringLiteral("T"), QStringLiteral("complexType"),
                                                                   QStringLiteral("name")));
    // A root key that the tree does not hold finds nothing either.
    EXPECT_FALSE(SchemaLookup(plain->tvXML, QStringLiteral("elsewhere.xsd")).GetSchemaNode());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(SchemaLookup, HaveTwoAppearsCountsWholeKeysOnly)
{
    struct Case {
        const char* path;
        const char* key;
        bool twice;
    } const cases[] = {
        {"<1>5;<1>57;", "<1>5", false},      // the start of a longer key
        {"<1>5;<1>9;<1>5;", "<1>5", true},
        {"<1>5;<1>5", "<1>5", true},          // the last one ends the path
        {"<1>15;<1>5;", "<1>5", false},
        {"<1>5;", "<1>5", false},
        {"", "<1>5", false},
        {"<1>57;<1>57;", "<1>5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HaveTwoAppears(QString::fromLatin1(c.path), QString::fromLatin1(c.key)), c.twice)
            << c.path << " " << c.key;
}

TEST(SchemaLookup, GetRealKeyIsThePartBeforeTheFirstEquals)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"   ", ""},           {"<1>57", "<1>57"},
        {"<1>57=<1>203", "<1>57"}, {"<1>88=<1>9=<3>204", "<1>88"}, {"=<3>4", ""},
    };
    for (const auto& [key, real] : cases)
        EXPECT_EQ(GetRealKey(QString::fromLatin1(key)), QString::fromLatin1(real)) << key;
}

TEST(SchemaLookup, RootElementIsTheFirstMarkedGlobal)
{
    MainWindowHolder holder;
    // b is referred to, so a is the first root element; c is one too.
    auto* w = OpenSchema(QStringLiteral("root.xsd"),
                         Xsd(QStringLiteral("<xs:element name=\"b\"/><xs:element name=\"a\"><xs:complexType>"
                                            "<xs:sequence><xs:element ref=\"b\"/></xs:sequence></xs:complexType>"
                                            "</xs:element><xs:element name=\"c\"/>")));
    EXPECT_EQ(DeclName(w->SchemaCompactView()->GetRootElementNode()), QStringLiteral("element:a"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(SchemaLookup, WithoutAMarkedRootTheSavedDocumentIsNotWrittenAgainAndTheMessageComesOnce)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/noroot.xsd");
    // Every global element is referred to: none is marked.
    const QByteArray text = Xsd(QStringLiteral("<xs:element name=\"a\"><xs:complexType><xs:sequence>"
                                               "<xs:element ref=\"a\"/></xs:sequence></xs:complexType></xs:element>"))
                                .toUtf8();
    WriteFile(path, text);
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_TRUE(w);
    const TreeNode rootBefore = w->tvXML.Root();
    EXPECT_FALSE(w->SchemaCompactView()->GetRootElementNode());
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("This schema does not have root element.")});
    EXPECT_EQ(ReadFile(path), text);
    EXPECT_EQ(w->tvXML.Root(), rootBefore);  // not read again
    // A schema element without children: nothing, and nothing said.
    DocWindow* empty = OpenSchema(QStringLiteral("empty.xsd"), Xsd(QString()));
    EXPECT_FALSE(empty->SchemaCompactView()->GetRootElementNode());
    EXPECT_EQ(Responder().MessageTexts().size(), 1);
}

// Without a marked root element, the marks are renewed for the tree as it
// stands: nothing is saved or read again (which would write the user's file
// in the middle of a command and make a second undo step of it).
TEST(SchemaLookup, WithoutAMarkTheRootMarksAreRenewedWhereTheTreeIs)
{
    MainWindowHolder holder;
    const QString path = TestDir() + QStringLiteral("/renew.xsd");
    WriteFile(path, Xsd(QStringLiteral("<xs:element name=\"a\"/>")).toUtf8());
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    ASSERT_TRUE(w);
    // The mark is gone from the tree and the document counts as changed.
    TreeNode a = Node(*w, QStringLiteral("xs:element"));
    const QString oldKey = a.Key();
    a.SetImage(QStringLiteral("element"));
    a.SetSelectedImage(QStringLiteral("openelement"));
    w->msOpenText.clear();
    QFile::remove(path);
    const int steps = w->iUndoPointer;
    const TreeNode found = static_cast<frmSXMLEdit*>(w)->compactView->GetRootElementNode();
    EXPECT_EQ(DeclName(found), QStringLiteral("element:a"));
    EXPECT_EQ(found.Key(), oldKey);  // the same tree
    EXPECT_EQ(found.Image(), QStringLiteral("xmlrootelement"));
    EXPECT_TRUE(Responder().MessageTexts().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(w->iUndoPointer, steps);
}

TEST(SchemaLookup, TheReferencesToADeclarationInItsSymbolSpace)
{
    MainWindowHolder holder;
    // Every kind of declaration named N, each referred to in the target
    // namespace (prefix t, or none where the default namespace is it), and
    // names that are not references to them: another namespace, another
    // local name.
    DocWindow* w = OpenSchema(
        QStringLiteral("refs.xsd"),
        QStringLiteral(
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:t=\"urn:t\" targetNamespace=\"urn:t\">"
            "<xs:simpleType name=\"N\"><xs:restriction base=\"xs:string\"/></xs:simpleType>"
            "<xs:simpleType name=\"L\"><xs:list itemType=\"t:N\"/></xs:simpleType>"
            "<xs:simpleType name=\"U\"><xs:union memberTypes=\"xs:N t:L&#10;t:N\"/></xs:simpleType>"
            "<xs:simpleType name=\"R\" xmlns=\"urn:t\"><xs:restriction base=\"N\"/></xs:simpleType>"
            "<xs:complexType name=\"C\"><xs:simpleContent><xs:extension base=\"t:N\">"
            "<xs:attribute ref=\"t:N\"/></xs:extension></xs:simpleContent></xs:complexType>"
            "<xs:attribute name=\"N\" type=\"t:N\"/>"
            "<xs:element name=\"N\" type=\"t:N\"/>"
            "<xs:element name=\"E\" type=\"t:NN\" substitutionGroup=\"t:N\"/>"
            "<xs:group name=\"N\"><xs:sequence><xs:element ref=\"t:N\"/><xs:element ref=\"xs:N\"/></xs:sequence>"
            "</xs:group>"
            "<xs:attributeGroup name=\"N\"><xs:attribute ref=\"t:N\"/></xs:attributeGroup>"
            "<xs:complexType name=\"D\"><xs:group ref=\"t:N\"/><xs:attributeGroup ref=\"t:N\"/></xs:complexType>"
            "</xs:schema>"));
    const TreeNode schema = Lookup(*w).GetSchemaNode();
    const auto found = [&](const char* construct) {
        const DeclarationAndReferences f =
            FindDeclarationAndReferences(schema, QString::fromLatin1(construct), QStringLiteral("N"));
        QStringList out{DeclName(f.declaration)};
        for (const DeclarationReference& r : f.references)
            out << DeclName(r.node.Parent()) + QLatin1Char('/') + DeclName(r.node) + QLatin1Char('@') + r.attribute;
        return out.join(QStringLiteral(", ")).toStdString();
    };
    EXPECT_EQ(found("simpleType"), "simpleType:N, simpleType:L/list@itemType, simpleType:U/union@memberTypes, "
                                   "simpleType:R/restriction@base, simpleContent/extension@base, "
                                   "schema/attribute:N@type, schema/element:N@type");
    EXPECT_EQ(found("element"), "element:N, schema/element:E@substitutionGroup, sequence/element:t:N@ref");
    EXPECT_EQ(found("attribute"), "attribute:N, extension/attribute:t:N@ref, attributeGroup:N/attribute:t:N@ref");
    EXPECT_EQ(found("group"), "group:N, complexType:D/group:t:N@ref");
    EXPECT_EQ(found("attributeGroup"), "attributeGroup:N, complexType:D/attributeGroup:t:N@ref");

    // A list keeps its other names and separators; the prefix stays.
    const TreeNode u = Decl(*w, QStringLiteral("union"), QString(), QStringLiteral("name"));
    ASSERT_TRUE(u);
    EXPECT_EQ(ReferenceRenamed(u, GetAttributeValue(u.Tag(), QStringLiteral("memberTypes")), QStringLiteral("N"),
                               QStringLiteral("M"), QStringLiteral("urn:t")),
              QStringLiteral("xs:N t:L&#10;t:M"));
}
