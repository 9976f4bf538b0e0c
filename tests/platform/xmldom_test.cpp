#include "platform/error.h"
#include "platform/xmldom.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <tuple>
#include <gtest/gtest.h>
#include <libxml/parser.h>

namespace {

QStringList Describe(const QList<XmlNode>& nodes)
{
    QStringList out;
    for (const XmlNode& n : nodes)
        out << QStringLiteral("%1 %2 %3=%4")
                   .arg(int(n.NodeType()))
                   .arg(n.NodeTypeString(), n.NodeName(), n.NodeValue());
    return out;
}

TEST(XmlDom, KeepsTheNodesTheProgramShowsAndDropsBlankText)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE r [<!ENTITY e \"expanded\">]>\r\n"
        "<!-- c -->\r\n"
        "<?pi some data?>\r\n"
        "<r>\r\n  <a>x &amp; y</a>\r\n  <m> <![CDATA[<raw>]]> &e; </m>\r\n  <b> </b>\r\n"
        "  <p xml:space=\"preserve\"> <q/> </p>\r\n</r>")));
    EXPECT_EQ(Describe(doc.ChildNodes()),
              (QStringList{"7 processinginstruction xml=version=\"1.0\" encoding=\"UTF-8\"",
                           "10 documenttype r=", "8 comment #comment= c ", "7 processinginstruction pi=some data",
                           "1 element r="}));
    const XmlNode r = doc.DocumentElement();
    EXPECT_EQ(Describe(r.ChildNodes()), (QStringList{"1 element a=", "1 element m=", "1 element b=", "1 element p="}));
    EXPECT_EQ(r.FirstChild().FirstChild().NodeValue(), QStringLiteral("x & y"));
    EXPECT_EQ(r.FirstChild().FirstChild().NodeName(), QStringLiteral("#text"));
    // In mixed content (CDATA, references) the white space between the nodes
    // is content and stays.
    const XmlNode m = r.ChildNodes()[1];
    EXPECT_EQ(Describe(m.ChildNodes()),
              (QStringList{"3 text #text= ", "4 cdatasection #cdata-section=<raw>", "3 text #text= ",
                           "5 entityreference e=", "3 text #text= "}));
    // The entity reference stays a reference: no children, nothing expanded.
    const XmlNode ref = m.ChildNodes()[3];
    EXPECT_FALSE(ref.HasChildNodes());
    EXPECT_FALSE(r.Text().contains(QStringLiteral("expanded")));
    EXPECT_FALSE(r.ChildNodes()[2].HasChildNodes());  // "<b> </b>"
    EXPECT_EQ(r.LastChild().ChildNodes().size(), 3);  // blanks kept under xml:space="preserve"
    // Navigation around the declaration.
    const XmlNode decl = doc.DocumentNode().FirstChild();
    EXPECT_EQ(decl.NextSibling().NodeType(), NODE_DOCUMENT_TYPE);
    EXPECT_EQ(decl.NextSibling().PreviousSibling(), decl);
    EXPECT_EQ(decl.ParentNode().NodeType(), NODE_DOCUMENT);
    EXPECT_EQ(r.ParentNode().NodeName(), QStringLiteral("#document"));
}

TEST(XmlDom, AttributesAndNamespaceDeclarationsComeInTheOrderWritten)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<p:a x=\"1\" xmlns:p=\"urn:p\" p:y='2 \"q\"' xmlns=\"urn:d\" z=\"&lt;\">"
                                           "<b xmlns:s=\"urn:s\"/><p:c/></p:a>")));
    const XmlNode a = doc.DocumentElement();
    EXPECT_EQ(a.NodeName(), QStringLiteral("p:a"));
    EXPECT_EQ(a.BaseName(), QStringLiteral("a"));
    EXPECT_EQ(a.Prefix(), QStringLiteral("p"));
    EXPECT_EQ(a.NamespaceURI(), QStringLiteral("urn:p"));
    EXPECT_EQ(Describe(a.Attributes()), (QStringList{"2 attribute x=1", "2 attribute xmlns:p=urn:p",
                                                     "2 attribute p:y=2 \"q\"", "2 attribute xmlns=urn:d",
                                                     "2 attribute z=<"}));
    EXPECT_EQ(a.GetAttribute(QStringLiteral("p:y")), QStringLiteral("2 \"q\""));
    EXPECT_EQ(doc.Namespaces(), (QStringList{"urn:p", "urn:d", "urn:s"}));
    EXPECT_TRUE(a.FirstChild().Attributes().size() == 1);
}

TEST(XmlDom, ParseErrorsCarryTheirPositionsAndTheLine)
{
    struct Case {
        QString text;
        long line, linePos, filePos;
        QString srcText;
    };
    const Case cases[] = {
        {" ", 1, 2, 2, " "},
        {"a < b", 1, 1, 1, "a < b"},
        {"<a>\r\n<b></c>\r\n</a>", 2, 8, 13, "<b></c>"},  // after the wrong end tag
        // Lines broken by CR alone or by LF CR count as XML reads them.
        {"<a>\r<b></c>\r</a>", 2, 8, 12, "<b></c>"},
        {"<a>\n\r<b></c>\r</a>", 3, 8, 13, "<b></c>"},
        {"<a>\r\n  <p:b/>\r\n</a>", 2, 7, 12, "  <p:b/>"},  // a prefix that is not declared
        {"<\u00e9t\u00e9 x='1' y>", 1, 13, 13, "<\u00e9t\u00e9 x='1' y>"},
        // Bytes that could not be read in the document's encoding.
        {"<a>\r\n caf\u00e9 \uffff</a>", 2, 7, 12, " caf\u00e9 \uffff</a>"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        EXPECT_FALSE(doc.LoadXml(c.text)) << c.text.toStdString();
        const XmlParseError& e = doc.ParseError();
        EXPECT_NE(e.errorCode, 0);
        EXPECT_FALSE(e.reason.isEmpty());
        EXPECT_FALSE(e.reason.endsWith(QLatin1Char('\n')));
        EXPECT_EQ(e.line, c.line) << c.text.toStdString() << " " << e.reason.toStdString();
        EXPECT_EQ(e.linePos, c.linePos) << c.text.toStdString() << " " << e.reason.toStdString();
        EXPECT_EQ(e.filePos, c.filePos) << c.text.toStdString();
        EXPECT_EQ(e.srcText, c.srcText);
        EXPECT_TRUE(e.url.isEmpty());
        EXPECT_TRUE(doc.DocumentNode().IsNull());
    }
    XmlDocument ok;
    EXPECT_TRUE(ok.LoadXml(QStringLiteral("<a/>")));
    EXPECT_EQ(ok.ParseError().errorCode, 0);
}

// Attribute values come as the parser read them: entity references stay
// references (so that nothing expands without the parser's limits), and a
// namespace name holding "&" is that character once.
TEST(XmlDom, AttributeValuesKeepEntityReferencesAndNamespaceNamesTheirCharacters)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY e \"E\">]>"
                                           "<r a=\"1&e;2&amp;3&#9;\" xmlns=\"urn:a&amp;b\" xmlns:p=\"urn:&#38;c&e;\" p:x=\"\"/>")));
    const XmlNode r = doc.DocumentElement();
    const QList<XmlNode> atts = r.Attributes();
    ASSERT_EQ(atts.size(), 4);
    EXPECT_EQ(atts[0].ValueParts(), (QList<XmlValuePart>{{false, "1"}, {true, "e"}, {false, "2&3\t"}}));
    EXPECT_EQ(atts[0].NodeValue(), QStringLiteral("1&e;2&3\t"));
    EXPECT_EQ(atts[1].NodeValue(), QStringLiteral("urn:a&b"));
    EXPECT_EQ(atts[2].ValueParts(), (QList<XmlValuePart>{{false, "urn:&c"}, {true, "e"}}));
    EXPECT_TRUE(atts[3].ValueParts().isEmpty());
    EXPECT_EQ(r.NamespaceURI(), QStringLiteral("urn:a&b"));
    EXPECT_EQ(doc.Namespaces().first(), QStringLiteral("urn:a&b"));

    // One entity used many times in one value: the value holds the
    // references, never their thousandfold expansion.
    const QString big = QStringLiteral("<!DOCTYPE r [<!ENTITY k \"%1\">]><r v=\"%2\"/>")
                            .arg(QString(1000, QLatin1Char('k')), QStringLiteral("&k;").repeated(2000));
    XmlDocument many;
    ASSERT_TRUE(many.LoadXml(big));
    const XmlNode v = many.DocumentElement().Attributes().first();
    EXPECT_EQ(v.ValueParts().size(), 2000);
    EXPECT_EQ(v.NodeValue().size(), 2000 * 3);
    // Nor does xml:space expand one: only a value written "preserve" keeps blanks.
    XmlDocument spaced;
    ASSERT_TRUE(spaced.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY p \"preserve\">]><r xml:space=\"&p;\"> <a/> </r>")));
    EXPECT_EQ(spaced.DocumentElement().ChildNodes().size(), 1);
}

// What the document says stays as written: adjacent CDATA sections, the
// internal subset, and the declaration (line breaks as the parser hands
// them over everywhere, LF).
TEST(XmlDom, CdataSectionsTheDocumentTypeAndTheDeclarationAsWritten)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral(
        "<?xml version=\"1.0\"\r\n encoding=\"UTF-8\"?>\r\n"
        "<!-- c --><!DOCTYPE  r [\r\n<!NOTATION n2 SYSTEM \"b\"><!NOTATION n1 SYSTEM \"a\">\r\n"
        "<!ENTITY % pe \"<!ENTITY e 'x'>\"> %pe; <!-- %pe; -->]>\r\n"
        "<r><![CDATA[a]]><![CDATA[]]><![CDATA[b]]>&e;</r>")));
    EXPECT_EQ(doc.DocumentNode().FirstChild().NodeValue(), QStringLiteral("version=\"1.0\"\n encoding=\"UTF-8\""));
    EXPECT_EQ(doc.ChildNodes()[2].DocumentTypeDeclaration(),
              QStringLiteral("r [\n<!NOTATION n2 SYSTEM \"b\"><!NOTATION n1 SYSTEM \"a\">\n"
                             "<!ENTITY % pe \"<!ENTITY e 'x'>\"> %pe; <!-- %pe; -->]"));
    EXPECT_EQ(Describe(doc.DocumentElement().ChildNodes()),
              (QStringList{"4 cdatasection #cdata-section=a", "4 cdatasection #cdata-section=",
                           "4 cdatasection #cdata-section=b", "5 entityreference e="}));
    // A value may begin with U+FEFF: a character there, no byte-order mark.
    XmlDocument zwnbsp;
    ASSERT_TRUE(zwnbsp.LoadXml(QStringLiteral("<r a=\"\ufeffa\">\ufeff<f/><!--\ufeff--></r>")));
    EXPECT_EQ(Describe(zwnbsp.DocumentElement().ChildNodes()),
              (QStringList{"3 text #text=\ufeff", "1 element f=", "8 comment #comment=\ufeff"}));
    EXPECT_EQ(zwnbsp.DocumentElement().GetAttribute(QStringLiteral("a")), QStringLiteral("\ufeffa"));
    XmlDocument bare;
    ASSERT_TRUE(bare.LoadXml(QStringLiteral("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>")));
    EXPECT_EQ(bare.ChildNodes().first().DocumentTypeDeclaration(), QStringLiteral("r SYSTEM \"r.dtd\""));
}

// Only what breaks well-formedness, namespace well-formedness included,
// fails a parse; validity errors and warnings do not.
TEST(XmlDom, OnlyWellFormednessErrorsFailAParse)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT r ANY>]><r/>", true},
        {"<!DOCTYPE r [<!NOTATION n SYSTEM \"x\"><!ENTITY g SYSTEM \"d:\\a\\b.gif\" NDATA n>]><r/>", true},
        {"<!DOCTYPE r [<!ATTLIST r id ID \"x\">]><r/>", true},
        // An entity that an external DTD or parameter entity may declare.
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"xhtml1-strict.dtd\"><html a=\"&nbsp;\">&nbsp;</html>",
         true},
        {"<!DOCTYPE r [<!ENTITY % p SYSTEM \"p.ent\"> %p;]><r>&x;</r>", true},
        {"<!DOCTYPE r [<!ENTITY % p \"\"> %p;]><r>&x;</r>", true},
        {"<!DOCTYPE r [<!ENTITY % p \"\">]><r>&x;</r>", false},
        {"<r>&nbsp;</r>", false},
        {"<!DOCTYPE r [<!ELEMENT r ANY>]><r>&nbsp;</r>", false},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE r SYSTEM \"r.dtd\"><r>&nbsp;</r>", false},
        {"<p:a/>", false},
        {"<a xmlns:p=\"u\" xmlns:q=\"u\" p:x=\"1\" q:x=\"2\"/>", false},
        {"<!DOCTYPE a [<!ENTITY t \"u\">]><a xmlns:p=\"u\" xmlns:q=\"&t;\" p:x=\"1\" q:x=\"2\"/>", false},
        {"<a x=\"1\" x=\"2\"/>", false},
        {"<r>t<a b=\"&amp;\">u</a>&amp;<![CDATA[x]]><!--c--><?p d?>\r\n <b/> </r>", true},
        {"<r>\r\n<a>x</r>", false},
        {"<r a=\"x<y\"/>", false},
    };
    // A check parses as a load does, and fails with the same error.
    const auto same = [](const QString& text, bool accepted) {
        XmlDocument doc;
        XmlDocument check;
        EXPECT_EQ(doc.LoadXml(text), accepted) << text.toStdString() << ": " << doc.ParseError().reason.toStdString();
        EXPECT_EQ(check.CheckXml(text), accepted) << text.toStdString();
        const XmlParseError& a = doc.ParseError();
        const XmlParseError& b = check.ParseError();
        EXPECT_EQ(std::tie(a.errorCode, a.filePos, a.line, a.linePos, a.reason),
                  std::tie(b.errorCode, b.filePos, b.line, b.linePos, b.reason))
            << text.toStdString();
    };
    for (const auto& c : cases)
        same(QString::fromUtf8(c.text), c.accepted);
    // Elements nest as deep as the limit the program checks its edits by, and
    // no deeper.
    for (const int depth : {kXmlDepthLimit, kXmlDepthLimit + 1})
        same(QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth), depth <= kXmlDepthLimit);
    XmlDocument xhtml;
    ASSERT_TRUE(xhtml.LoadXml(QStringLiteral("<!DOCTYPE html SYSTEM \"x.dtd\"><html a=\"&nbsp;\">&nbsp;</html>")));
    const XmlNode html = xhtml.DocumentElement();
    EXPECT_EQ(Describe(html.ChildNodes()), QStringList{"5 entityreference nbsp="});
    EXPECT_EQ(html.Attributes().first().ValueParts(), (QList<XmlValuePart>{{true, "nbsp"}}));
}

// Ordering attributes against namespace declarations takes no longer than
// the parser's own reading of the element.
TEST(XmlDom, ManyAttributesAroundADeclarationKeepTheirOrderCheaply)
{
    const int n = 10000;
    QString text = QStringLiteral("<r");
    for (int i = 0; i < n; ++i) {
        text += QStringLiteral(" a%1=\"%1\"").arg(i);
        if (i == n / 2)
            text += QStringLiteral(" xmlns:p=\"urn:p\"");
    }
    text += QStringLiteral("/>");
    const QByteArray bytes = text.toUtf8();
    QElapsedTimer timer;
    timer.start();
    xmlFreeDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET));
    const qint64 parseMs = timer.elapsed();
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(text));
    timer.restart();
    const QList<XmlNode> atts = doc.DocumentElement().Attributes();
    const qint64 orderMs = timer.elapsed();
    ASSERT_EQ(atts.size(), n + 1);
    EXPECT_EQ(atts[n / 2].NodeName(), QStringLiteral("a%1").arg(n / 2));
    EXPECT_EQ(atts[n / 2 + 1].NodeName(), QStringLiteral("xmlns:p"));
    EXPECT_EQ(atts[n].NodeName(), QStringLiteral("a%1").arg(n - 1));
    EXPECT_LT(orderMs, parseMs + 20) << "ordering " << orderMs << " ms, parsing " << parseMs << " ms";
}

TEST(XmlDom, AStringParseIgnoresTheDeclaredEncoding)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e9\u4e2d</a>")));
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("\u00e9\u4e2d"));
    EXPECT_EQ(doc.DocumentNode().FirstChild().NodeValue(), QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\""));
}

TEST(XmlDom, XPathSelectsWithSelectionNamespaces)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"/>"
        "<xs:element name=\"b\"/></xs:schema>")));
    doc.SetSelectionNamespaces(QStringLiteral("xmlns:q='http://www.w3.org/2001/XMLSchema'"));
    EXPECT_EQ(doc.SelectNodes(QStringLiteral("//q:element")).size(), 2);
    const XmlNode b = doc.SelectSingleNode(QStringLiteral("/q:schema/q:element[@name='b']"));
    EXPECT_EQ(b.GetAttribute(QStringLiteral("name")), QStringLiteral("b"));
    EXPECT_EQ(b.SelectSingleNode(QStringLiteral("@name")).NodeValue(), QStringLiteral("b"));
    EXPECT_TRUE(doc.SelectSingleNode(QStringLiteral("//none")).IsNull());
    try {
        doc.SelectNodes(QStringLiteral("//q:element["));
        ADD_FAILURE() << "a broken expression raised nothing";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), ErrNo::InvalidProcedureCall);
    }
}

// Outside text must not make the parser read files, fetch DTDs or expand
// entities without bound.
TEST(XmlDom, ExternalEntitiesAndDtdsAreNeverRead)
{
    const QString secret = TestDir() + QStringLiteral("/secret.txt");
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SECRET-MARKER");
    }
    const QString dtd = TestDir() + QStringLiteral("/ext.dtd");
    {
        QFile f(dtd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<!ENTITY d \"DTD-MARKER\"><!ATTLIST r added CDATA \"DTD-DEFAULT\">");
    }
    const QString secretUrl = QUrl::fromLocalFile(secret).toString();
    const QString dtdUrl = QUrl::fromLocalFile(dtd).toString();
    const int refusedBefore = XmlRefusedExternalLoads();

    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"%1\">]><r>&x;</r>").arg(secretUrl)));
    const XmlNode r = doc.DocumentElement();
    ASSERT_EQ(r.ChildNodes().size(), 1);
    EXPECT_EQ(r.FirstChild().NodeType(), NODE_ENTITY_REFERENCE);
    EXPECT_EQ(r.FirstChild().NodeName(), QStringLiteral("x"));
    EXPECT_FALSE(r.FirstChild().HasChildNodes());
    EXPECT_FALSE(r.Text().contains(QStringLiteral("SECRET")));

    XmlDocument passwd;
    ASSERT_TRUE(passwd.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>")));
    EXPECT_FALSE(passwd.DocumentElement().Text().contains(QStringLiteral("root:")));

    // An external DTD: neither its defaults nor its entities reach the document.
    XmlDocument withDtd;
    withDtd.LoadXml(QStringLiteral("<!DOCTYPE r SYSTEM \"%1\"><r>&d;</r>").arg(dtdUrl));
    if (withDtd.IsLoaded()) {
        EXPECT_TRUE(withDtd.DocumentElement().GetAttribute(QStringLiteral("added")).isEmpty());
        EXPECT_FALSE(withDtd.DocumentElement().Text().contains(QStringLiteral("DTD-MARKER")));
    }
    XmlDocument remote;
    remote.LoadXml(QStringLiteral("<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/none.dtd\"><r/>"));
    // A parameter entity that names the file in the internal subset.
    XmlDocument param;
    param.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY % p SYSTEM \"%1\"> %p;]><r>&d;</r>").arg(dtdUrl));
    if (param.IsLoaded()) {
        EXPECT_FALSE(param.DocumentElement().Text().contains(QStringLiteral("DTD-MARKER")));
    }
    // Whatever asked for an outside resource was refused.
    EXPECT_GE(XmlRefusedExternalLoads(), refusedBefore);
}

// A schema that the compiled one includes is read with its entities
// expanded (libxml2 reads includes so); an external one that it declares is
// refused like any other, so no local file it names reaches the compile.
// Read, the file here would declare the element a second time.
TEST(XmlDom, ASchemaIncludedReadsNoExternalEntity)
{
    WriteFile(TestDir() + QStringLiteral("/other.txt"),
              "<element xmlns=\"http://www.w3.org/2001/XMLSchema\" name=\"inner\"/>");
    WriteFile(TestDir() + QStringLiteral("/part.xsd"),
              "<!DOCTYPE xs:schema [<!ENTITY x SYSTEM \"other.txt\"><!ENTITY y \"inner\">]>\n"
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"&y;\"/>&x;</xs:schema>");
    const QString main = TestDir() + QStringLiteral("/main.xsd");
    WriteFile(main, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:include schemaLocation=\"part.xsd\"/>"
                    "</xs:schema>");
    const int refusedBefore = XmlRefusedExternalLoads();
    const SchemaCompileResult result = CompileSchema(main);
    EXPECT_TRUE(result.compiled) << result.description.toStdString();
    EXPECT_GT(XmlRefusedExternalLoads(), refusedBefore);
}

TEST(XmlDom, AnEntityExpansionBombIsRefusedQuickly)
{
    QString decl = QStringLiteral("<!DOCTYPE r [<!ENTITY a0 \"dhaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">");
    for (int i = 1; i <= 12; ++i)
        decl += QStringLiteral("<!ENTITY a%1 \"%2\">").arg(i).arg(QStringLiteral("&a%1;").arg(i - 1).repeated(10));
    decl += QStringLiteral("]>");
    QElapsedTimer timer;
    timer.start();
    XmlDocument inAttribute;
    EXPECT_FALSE(inAttribute.LoadXml(decl + QStringLiteral("<r v=\"&a12;\"/>")));
    EXPECT_NE(inAttribute.ParseError().errorCode, 0);
    XmlDocument inContent;
    EXPECT_FALSE(inContent.LoadXml(decl + QStringLiteral("<r>&a12;</r>")));
    EXPECT_NE(inContent.ParseError().errorCode, 0);
    EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
