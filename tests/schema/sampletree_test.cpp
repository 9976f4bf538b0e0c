// The sample instance tree tvRes: nodes, keys, sample texts, the location
// attributes on its root, and the limits on a build.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "schema/compactview.h"

#include <gtest/gtest.h>

namespace {

// The schema in a window named `path`, its sample tree built.
QString Build(const QString& body, const QString& path = QStringLiteral("new1.xsd"),
              const QString& schemaAttributes = QString())
{
    auto* w = OpenSchema(path, Xsd(body, schemaAttributes));
    w->SchemaCompactView()->TreeToCompactTree();
    const QString dump = SampleDump(*w);
    CloseQuietly(*w);
    return dump;
}

const char* const kLocation = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";

}  // namespace

TEST(SampleTree, NamedTypesRepeatedDeclarationsAndFacetKeyedTexts)
{
    MainWindowHolder holder;
    // The root's named type comes before its own content; two elements of one
    // type give the type's elements twice, the second time with keys of
    // their own; a text from a facet carries the facet's key.
    EXPECT_EQ(Build(QStringLiteral(
                  "<xs:element name=\"r\" type=\"T\"/>"
                  "<xs:complexType name=\"T\"><xs:sequence>"
                  "<xs:element name=\"a\" type=\"P\"/><xs:element name=\"b\" type=\"P\"/>"
                  "<xs:element name=\"c\" type=\"C\" minOccurs=\"0\" maxOccurs=\"5\"/>"
                  "</xs:sequence></xs:complexType>"
                  "<xs:complexType name=\"P\"><xs:sequence><xs:element name=\"s\" type=\"xs:string\"/>"
                  "<xs:element name=\"e\"><xs:simpleType><xs:restriction base=\"xs:int\">"
                  "<xs:maxExclusive value=\"10\"/></xs:restriction></xs:simpleType></xs:element>"
                  "</xs:sequence><xs:attribute name=\"id\" type=\"xs:int\"/></xs:complexType>"
                  "<xs:simpleType name=\"C\"><xs:restriction base=\"xs:string\"><xs:enumeration value=\"red\"/>"
                  "</xs:restriction></xs:simpleType>"),
                    QStringLiteral("new2.xsd")),
              QStringLiteral("element:r r\n"
                             " element:a a [id=\"2\" ]\n"
                             "  element:s s\n"
                             "   new3 #text [Abc]\n"
                             "  element:e e\n"
                             "   maxExclusive:10=new3 #text [ 9]\n"
                             " element:b b [id=\"2\" ]\n"
                             "  element:s=new1 s\n"
                             "   element:s=new3 #text [Abc]\n"
                             "  element:e=new1 e\n"
                             "   maxExclusive:10=new3 #text [ 9]\n"
                             " element:c c\n"
                             "  enumeration:red=new3 #text [red]\n"));
}

TEST(SampleTree, TheRootCarriesTheLocationAttributes)
{
    MainWindowHolder holder;
    const QString body = QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:attribute name=\"v\" "
                                        "type=\"xs:int\"/></xs:complexType></xs:element>");
    const QString path = TestDir() + QStringLiteral("/a&b.xsd");
    const QString stored = TestDir() + QStringLiteral("/a&amp;b.xsd");
    const struct {
        QString path;
        QString ns;
        QString tag;
    } cases[] = {
        {path, QStringLiteral("targetNamespace=\"urn:x\""),
         QStringLiteral("v=\"2\"  ") + kLocation + "xsi:schemaLocation=\"urn:x " + stored + "\""},
        {path, QString(), QStringLiteral("v=\"2\" ") + kLocation + "xsi:noNamespaceSchemaLocation=\"" + stored + "\""},
        {QStringLiteral("http://h/s.xsd"), QString(),
         QStringLiteral("v=\"2\" ") + kLocation + "xsi:noNamespaceSchemaLocation=\"http://h/s.xsd\""},
        {QStringLiteral("new3.xsd"), QStringLiteral("targetNamespace=\"urn:x\""), QStringLiteral("v=\"2\"  ")},
        {QStringLiteral("new3.xsd"), QString(), QStringLiteral("v=\"2\" ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(body, c.path, c.ns), QStringLiteral("element:r r [") + c.tag + QStringLiteral("]\n"))
            << c.path.toStdString() << " " << c.ns.toStdString();
}

TEST(SampleTree, ReferencesAndChoices)
{
    MainWindowHolder holder;
    // x is reached twice by reference; the choices pick an element before a
    // sequence, a group before a sequence; a simple-content element gets no text.
    EXPECT_EQ(Build(QStringLiteral(
                  "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                  "<xs:element ref=\"p:x\"/>"
                  "<xs:choice><xs:sequence><xs:element name=\"no1\"/></xs:sequence><xs:element ref=\"x\"/></xs:choice>"
                  "<xs:choice><xs:sequence><xs:element name=\"no2\"/></xs:sequence><xs:group ref=\"G\"/></xs:choice>"
                  "<xs:choice><xs:any/></xs:choice>"
                  "<xs:element name=\"sc\"><xs:complexType><xs:simpleContent><xs:extension base=\"xs:string\">"
                  "<xs:attribute name=\"u\" type=\"xs:token\"/></xs:extension></xs:simpleContent></xs:complexType>"
                  "</xs:element>"
                  "</xs:sequence></xs:complexType></xs:element>"
                  "<xs:element name=\"x\" type=\"xs:gYear\"/>"
                  "<xs:group name=\"G\"><xs:sequence><xs:element name=\"g1\" type=\"xs:date\"/>"
                  "<xs:element name=\"g2\"/></xs:sequence></xs:group>")),
              QStringLiteral("element:r r\n"
                             " element:x x\n"
                             "  new3 #text [1999]\n"
                             " element:x=new1 x\n"
                             "  element:x=new3 #text [1999]\n"
                             " element:g1 g1\n"
                             "  new3 #text [1999-05-31]\n"
                             " element:g2 g2\n"
                             " element:sc sc [u=\"Abc\" ]\n"));
}

TEST(SampleTree, CyclesStopWhereAKeyWouldBeOnThePathTwice)
{
    MainWindowHolder holder;
    const std::pair<const char*, const char*> cases[] = {
        // r holds a, a holds b, b holds a again: the second a is not built.
        {"<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:element ref=\"a\"/></xs:sequence>"
         "</xs:complexType></xs:element>"
         "<xs:element name=\"a\"><xs:complexType><xs:sequence><xs:element ref=\"b\"/></xs:sequence>"
         "</xs:complexType></xs:element>"
         "<xs:element name=\"b\"><xs:complexType><xs:sequence><xs:element ref=\"a\"/></xs:sequence>"
         "</xs:complexType></xs:element>",
         "element:r r\n"
         " element:a a\n"
         "  element:b b\n"},
        // A type that holds itself: the root's type is not on the path, so
        // its element n is built twice; an element x of that type gets N's
        // content only where N is not on the path already.
        {"<xs:element name=\"r\" type=\"N\"/>"
         "<xs:complexType name=\"N\"><xs:sequence><xs:element name=\"n\" type=\"N\"/><xs:element ref=\"x\"/>"
         "</xs:sequence></xs:complexType>"
         "<xs:element name=\"x\" type=\"N\"/>",
         "element:r r\n"
         " element:n n\n"
         "  element:n=new1 n\n"
         "  element:x x\n"
         " element:x=new1 x\n"
         "  element:n=new1 n\n"},
        // Groups that hold each other, and bases that extend each other.
        {"<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:group ref=\"G1\"/></xs:sequence>"
         "<xs:complexContent><xs:extension base=\"E\"/></xs:complexContent></xs:complexType></xs:element>"
         "<xs:group name=\"G1\"><xs:sequence><xs:element name=\"g1\"/><xs:group ref=\"G2\"/></xs:sequence></xs:group>"
         "<xs:group name=\"G2\"><xs:sequence><xs:element name=\"g2\"/><xs:group ref=\"G1\"/></xs:sequence></xs:group>"
         "<xs:complexType name=\"E\"><xs:complexContent><xs:extension base=\"F\"><xs:sequence>"
         "<xs:element name=\"e\"/></xs:sequence></xs:extension></xs:complexContent></xs:complexType>"
         "<xs:complexType name=\"F\"><xs:complexContent><xs:extension base=\"E\"><xs:sequence>"
         "<xs:element name=\"f\"/></xs:sequence></xs:extension></xs:complexContent></xs:complexType>",
         "element:r r\n"
         " element:g1 g1\n"
         " element:g2 g2\n"
         " element:e e\n"},
    };
    for (const auto& [body, dump] : cases)
        EXPECT_EQ(Build(QString::fromLatin1(body)), QString::fromLatin1(dump)) << body;
}

TEST(SampleTree, NamelessConstructsAndReferencesToNothing)
{
    MainWindowHolder holder;
    // A nameless element stands as itself with its content; one with a named
    // type, and a reference to nothing, add nothing.
    EXPECT_EQ(Build(QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                                   "<xs:element id=\"i\"><xs:complexType><xs:sequence><xs:element name=\"in\"/>"
                                   "</xs:sequence><xs:attribute name=\"at\" type=\"xs:int\"/></xs:complexType>"
                                   "</xs:element>"
                                   "<xs:element type=\"T\"/><xs:element ref=\"missing\"><xs:annotation/></xs:element>"
                                   "<xs:group ref=\"missing\"/>"
                                   "</xs:sequence></xs:complexType></xs:element>"
                                   "<xs:complexType name=\"T\"><xs:sequence><xs:element name=\"t\"/></xs:sequence>"
                                   "</xs:complexType>")),
              QStringLiteral("element:r r\n"
                             " element xs:element [at=\"2\" ]\n"
                             "  element:in in\n"));
    // A nameless element of a type that two elements have, met twice: the
    // second node has a key of its own, as a named element's has, and no
    // internal error's box shows (debug mode on).
    gbDebug = true;
    EXPECT_EQ(Build(QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                                   "<xs:element name=\"a\" type=\"T\"/><xs:element name=\"b\" type=\"T\"/>"
                                   "</xs:sequence></xs:complexType></xs:element>"
                                   "<xs:complexType name=\"T\"><xs:sequence><xs:element><xs:complexType><xs:sequence>"
                                   "<xs:element name=\"in\"/></xs:sequence></xs:complexType></xs:element>"
                                   "</xs:sequence></xs:complexType>")),
              QStringLiteral("element:r r\n"
                             " element:a a\n"
                             "  element xs:element\n"
                             "   element:in in\n"
                             " element:b b\n"
                             "  element=new1 xs:element\n"
                             "   element:in=new1 in\n"));
    gbDebug = false;
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(SampleTree, ABuildEndsSilentlyAfter1024Expansions)
{
    MainWindowHolder holder;
    QString elements;
    for (int i = 0; i < 2000; ++i)
        elements += QStringLiteral("<xs:element name=\"e%1\" type=\"xs:string\"/>").arg(i);
    auto* w = OpenSchema(QStringLiteral("new1.xsd"),
                         Xsd(QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence>") + elements +
                             QStringLiteral("</xs:sequence></xs:complexType></xs:element>")));
    gbDebug = true;  // nothing to report: no box even then
    w->SchemaCompactView()->TreeToCompactTree();
    gbDebug = false;
    // The complex type and the sequence take two of the calls.
    const TreeNode root = w->SchemaCompactView()->tvRes.Root();
    EXPECT_EQ(root.Children(), 1022);
    EXPECT_EQ(root.LastChild().Text(), QStringLiteral("e1021"));
    EXPECT_EQ(root.LastChild().Child().Tag(), QStringLiteral("Abc"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
    // A second build starts from nothing.
    w->SchemaCompactView()->TreeToCompactTree();
    EXPECT_EQ(w->SchemaCompactView()->tvRes.Root().Children(), 1022);
    EXPECT_EQ(w->SchemaCompactView()->tvRes.Count(), 1 + 2 * 1022);
}
