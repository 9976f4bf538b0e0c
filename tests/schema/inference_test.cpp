// Schema inference from an XML window's tree: the declarations the walk
// writes, the schema document around them, and Generate Schema with its
// question.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/settings.h"
#include "core/xmlparse.h"
#include "mainwindow/frmmdimain.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "schema/inference.h"
#include "schema/schemaview.h"

#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

DocWindow* OpenXml(const QString& text) { return OpenTestWindow(false, QStringLiteral("/d/doc.xml"), text); }

QString Body(DocWindow* w) { return GetTreeNodesXMLAndConvertToSchemaLocal(w->tvXML.Root(), QStringLiteral("\t")); }

int WindowCount(frmMDIMain& main) { return int(main.MdiArea()->subWindowList().size()); }

// The bytes written to a file of the test folder and opened, the document
// node clicked and XML > Generate Schema chosen: the new schema's save
// declined, its compile's word on that taken, and No to the link. The schema
// window made, or nullptr; `opened` is the document's window.
DocWindow* GenerateSchemaOfFile(frmMDIMain& main, const QString& name, const QByteArray& bytes, DocWindow*& opened)
{
    const QString path = TestDir() + name;
    WriteFile(path, bytes);
    opened = OpenFileWindow(path);
    if (!opened)
        return nullptr;
    ClickTreeNode(opened, opened->tvXML.Root());
    Responder().prompts.clear();
    Responder().Cancel().Button(vbOK).Button(vbNo);
    ChooseMenuItem(main, "mnuGenSchema");
    DocWindow* schema = nullptr;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
        if (auto* s = qobject_cast<frmSXMLEdit*>(sub->widget()))
            schema = s;
    return schema;
}

const char* const kAttrX = "<xsd:attribute name=\"x\" type=\"xsd:string\" use=\"required\"/>";

}  // namespace

TEST(SchemaInference, TheDeclarationsOfSmallTrees)
{
    MainWindowHolder holder;
    const QString x = QString::fromLatin1(kAttrX);
    struct Case {
        const char* name;
        const char* document;
        QString body;
    } cases[] = {
        // A repeat takes nothing from its later occurrences: y and b are
        // nowhere; the sequence closes on a line of its own.
        {"repeats", "<r><a x=\"1\"/><a y=\"2\"><b/></a></r>",
         Crlf("<xsd:element name=\"r\">\n<xsd:complexType>\n<xsd:sequence>\n"
              "\t<xsd:element name=\"a\">\n\t\t<xsd:complexType>\n\t\t") +
             x + Crlf("\n</xsd:complexType>\n</xsd:element>\n\n</xsd:sequence>\n</xsd:complexType>\n</xsd:element>")},
        // The first child alone decides: text or a comment first, no sequence.
        {"text first", "<r>t<a/></r>", QStringLiteral("<xsd:element name=\"r\"/>")},
        {"comment first", "<r><!--c--><a/></r>", QStringLiteral("<xsd:element name=\"r\"/>")},
        // Text and attributes: the attributes, no content model.
        {"text and attributes", "<r x=\"1\">t</r>",
         Crlf("<xsd:element name=\"r\">\n\t<xsd:complexType>\n\t") + x +
             Crlf("\n</xsd:complexType>\n</xsd:element>")},
        // Namespace declarations and names beginning with xsi (xsize too)
        // are never declared; a prefixed name is written as it stands.
        {"namespace attributes only",
         "<p:r xmlns:p=\"urn:p\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"s.xsd\" xmlns=\"urn:d\" xsize=\"2\">t</p:r>",
         Crlf("<xsd:element name=\"p:r\">\n\t<xsd:complexType>\n</xsd:complexType>\n</xsd:element>")},
        // Attributes beside element content follow the sequence; a last
        // text child keeps the sequence's end on the last declaration's line.
        {"attributes and elements", "<r x=\"1\"><a/>tail</r>",
         Crlf("<xsd:element name=\"r\">\n<xsd:complexType>\n<xsd:sequence>\n\t<xsd:element name=\"a\"/></xsd:sequence>\n"
              "\t") +
             x + Crlf("\n\n</xsd:complexType>\n</xsd:element>")},
        // Comments before the root and among the elements are copied; a
        // processing instruction or a text named like a later element takes
        // nothing from it.
        {"comments", "<!--top--><r><b/><?a t?>a<!--in--><a/></r>",
         Crlf("<!--top-->\n<xsd:element name=\"r\">\n<xsd:complexType>\n<xsd:sequence>\n"
              "\t<xsd:element name=\"b\"/>\n<!--in-->\n\t<xsd:element name=\"a\"/>\n</xsd:sequence>\n"
              "</xsd:complexType>\n</xsd:element>")},
        // The XML declaration is copied, with either quote.
        {"declaration", "<?xml version='1.0' encoding='UTF-8'?><r/>",
         Crlf("<?xml version='1.0' encoding='UTF-8'?>\n<xsd:element name=\"r\"/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = OpenXml(QString::fromUtf8(c.document));
        EXPECT_EQ(Body(w), c.body);
        CloseQuietly(*w);
    }
    // Walked from a repeat itself: nothing.
    DocWindow* w = OpenXml(QStringLiteral("<r><a/><b/><a><c/></a></r>"));
    const TreeNode second = Node(*w, QStringLiteral("a"), 2);
    EXPECT_FALSE(HaveSameNameNodeBefore(Node(*w, QStringLiteral("a"))));
    EXPECT_FALSE(HaveSameNameNodeBefore(Node(*w, QStringLiteral("b"))));
    EXPECT_TRUE(HaveSameNameNodeBefore(second));
    EXPECT_EQ(GetTreeNodesXMLAndConvertToSchemaLocal(second, QStringLiteral("\t")), QString());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// A tree deeper than any parser hands over (a fragment pasted into its own
// innermost element again and again makes one) is walked without recursion.
TEST(SchemaInference, AVeryDeepTreeIsWalked)
{
    MainWindowHolder holder;
    DocWindow* w = OpenXml(QStringLiteral("<r/>"));
    TreeNode n = Node(*w, QStringLiteral("r"));
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        n = w->tvXML.Add(n, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("e"));
    w->tvXML.Add(n, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("e"));
    w->tvXML.Add(n, tvwChild, NewNodeKey(NODE_ELEMENT), QStringLiteral("e"));  // a repeat
    const QString body = GetTreeNodesXMLAndConvertToSchemaLocal(w->tvXML.Root(), QString());
    EXPECT_EQ(body.count(QLatin1String("<xsd:element name=\"e\">")), depth);
    EXPECT_EQ(body.count(QLatin1String("<xsd:element name=\"e\"/>")), 1);
    EXPECT_EQ(body.count(QLatin1String("</xsd:sequence>")), depth + 1);
    CloseQuietly(*w);
}

TEST(SchemaInference, TheSchemaDocumentAroundTheDeclarations)
{
    MainWindowHolder holder;
    // The document's own declaration stays first and no comment is added;
    // the result is the parser's writing of it.
    DocWindow* declared = OpenXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r><a/></r>"));
    EXPECT_EQ(InferredSchemaText(declared->tvXML.Root()),
              Crlf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                   "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                   "  <xsd:element name=\"r\">\n    <xsd:complexType>\n      <xsd:sequence>\n"
                   "        <xsd:element name=\"a\"/>\n      </xsd:sequence>\n    </xsd:complexType>\n"
                   "  </xsd:element>\n</xsd:schema>\n"));
    // Single quotes are the same declaration.
    DocWindow* quoted = OpenXml(QStringLiteral("<?xml version='1.0'?><r/>"));
    EXPECT_TRUE(InferredSchemaText(quoted->tvXML.Root())
                    .startsWith(Crlf("<?xml version='1.0'?>\n<xsd:schema xmlns:xsd=")));
    // Without one: version 1.0, the Encoding setting and the program's comment.
    gsEncoding = QStringLiteral("ISO-8859-2");
    DocWindow* plain = OpenXml(QStringLiteral("<r/>"));
    EXPECT_EQ(WrapInferredSchema(Body(plain)),
              Crlf("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<!-- Schema generated by Quillnode v2.0 by "
                   "Tallowick (") +
                  WebAddress() +
                  Crlf(") -->\n<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                       "<xsd:element name=\"r\"/>\n</xsd:schema>"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// What a document without prefixes gives compiles as a schema.
TEST(SchemaInference, TheSchemaOfADocumentWithoutPrefixesCompiles)
{
    MainWindowHolder holder;
    DocWindow* w = OpenXml(QStringLiteral(
        "<?xml version=\"1.0\"?>\r\n<!-- catalogue -->\r\n<catalog version=\"2\">"
        "<book id=\"1\" lang=\"en\"><title>T &amp; more</title><price>1.5</price><!-- r -->"
        "<desc>Some <b>mixed</b> text</desc><tags><tag/><tag k=\"v\"/></tags></book>"
        "<book id=\"2\"><title/></book><magazine><issue n=\"3\">x</issue></magazine></catalog>"));
    const QString path = TestDir() + QStringLiteral("/inferred.xsd");
    WriteFile(path, InferredSchemaText(w->tvXML.Root()).toUtf8());
    const SchemaCompileResult result = CompileSchema(path);
    EXPECT_TRUE(result.compiled) << result.description.toStdString();
}

TEST(GenerateSchema, NothingToInfer)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    // An empty tree after a good parse: said, and no window.
    DocWindow* empty = OpenXml(QString());
    const int windows = WindowCount(main);
    empty->XmlWindow()->GenerateSchema();
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("Schema is empty!")});
    EXPECT_EQ(WindowCount(main), windows);
    // After a failed parse with no element in the tree: nothing at all.
    Responder().prompts.clear();
    XmlDocument doc;
    LoadXMLDocFromString(QStringLiteral("<a"), doc, true);
    ASSERT_TRUE(goParseError);
    empty->XmlWindow()->GenerateSchema();
    EXPECT_TRUE(Responder().MessageTexts().isEmpty());
    EXPECT_EQ(WindowCount(main), windows);
}

// The new schema is unnamed; its save is declined, so its compile says it
// has no file; Yes writes its name into the document, whose schema view
// cannot read it, and the XML window takes the focus back.
TEST(GenerateSchema, AnUnnamedSchemaAndYesToTheLink)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenXml(QStringLiteral("<r a=\"1\"><c/></r>"));
    Responder().Cancel().Button(vbOK).Button(vbYes);
    w->XmlWindow()->GenerateSchema();
    RunPending();
    const QList<Prompt> prompts = Responder().prompts;
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0].kind, Prompt::Kind::SaveFile);
    EXPECT_EQ(prompts[1].title, QStringLiteral("Schema error!"));
    EXPECT_EQ(prompts[2].text, QStringLiteral("Do you want to assign schema to this XML file?"));
    EXPECT_EQ(prompts[2].style, vbYesNo);
    EXPECT_EQ(ActiveForm(), w);
    const TreeNode root = Node(*w, QStringLiteral("r"));
    EXPECT_EQ(root.Tag(), QStringLiteral("a=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                         "xsi:noNamespaceSchemaLocation=\"new1.xsd\""));
    EXPECT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("xsi:noNamespaceSchemaLocation=\"new1.xsd\"")));
    EXPECT_TRUE(w->XmlSchemaView()->txtSchema->Text().isEmpty());
    // The schema window holds the inferred schema.
    DocWindow* schema = nullptr;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
        if (auto* s = qobject_cast<frmSXMLEdit*>(sub->widget()))
            schema = s;
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->Tag, QStringLiteral("new1.xsd"));
    EXPECT_EQ(DeclName(Decl(*schema, QStringLiteral("attribute"), QStringLiteral("a"))), QStringLiteral("attribute:a"));
    EXPECT_TRUE(Decl(*schema, QStringLiteral("element"), QStringLiteral("c")));
}

// Saved under a name, the schema compiles; No leaves the document alone.
TEST(GenerateSchema, ASavedSchemaAndNo)
{
    MainWindowHolder holder;
    DocWindow* w = OpenXml(QStringLiteral("<r><c/></r>"));
    const QString path = TestDir() + QStringLiteral("/r.xsd");
    const QString before = w->rtxtXML->Text();
    Responder().File(path).Button(vbNo);
    w->XmlWindow()->GenerateSchema();
    RunPending();
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("Do you want to assign schema to this XML file?")});
    EXPECT_TRUE(QString::fromUtf8(ReadFile(path)).contains(QStringLiteral("<xsd:element name=\"c\"/>")));
    EXPECT_EQ(w->rtxtXML->Text(), before);
    EXPECT_EQ(Node(*w, QStringLiteral("r")).Tag(), QString());
}

// Generate Schema chosen from the XML menu on documents whose XML declaration
// takes another form XML allows (the W3C suite's declaration over several
// lines, blanks around "=", single quotes): the document's declaration comes
// first, the schema element holds the declarations, no comment of the
// program is added, and the schema parses and compiles.
TEST(GenerateSchema, TheDeclarationInEveryFormXmlAllowsStaysFirst)
{
    const QString suite = qEnvironmentVariable("QN_XMLCONF_DIR", QStringLiteral(QN_XMLCONF_DEFAULT_DIR));
    const QByteArray p24 = ReadFile(suite + QStringLiteral("/oasis/p24pass3.xml"));
    ASSERT_FALSE(p24.isEmpty()) << "the W3C suite's oasis/p24pass3.xml was not found under " << suite.toStdString()
                                << ": set QN_XMLCONF_DIR to the folder that holds xmlconf.xml";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* declaration;  // as the schema starts (as the tree holds it)
        const char* element;      // a declaration the schema holds
    } cases[] = {
        {"the suite's p24pass3.xml", p24, "<?xml version\r\n=\r\n'1.0'?>", "<xsd:element name=\"doc\"/>"},
        {"blanks around the equals signs", "<?xml version = \"1.0\" encoding = 'UTF-8' ?>\r\n<r a=\"1\"/>",
         "<?xml version = \"1.0\" encoding = 'UTF-8'?>",
         "<xsd:attribute name=\"a\" type=\"xsd:string\" use=\"required\"/>"},
        {"a tab and single quotes", "<?xml\tversion='1.0'\tstandalone='yes'?><r><c/></r>",
         "<?xml version='1.0'\tstandalone='yes'?>", "<xsd:element name=\"c\"/>"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = nullptr;
        DocWindow* schema = GenerateSchemaOfFile(main, QStringLiteral("/doc.xml"), c.bytes, w);
        ASSERT_TRUE(w && schema);
        const QString text = schema->rtxtXML->Text();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.declaration) +
                                    QStringLiteral("\r\n<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">")))
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("<?xml")), 1);
        EXPECT_FALSE(text.contains(QStringLiteral("Schema generated by")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.element))) << text.toStdString();
        EXPECT_EQ(LibxmlVerdict(text).toStdString(), "");
        // The schema window's tree holds the schema element at the top.
        EXPECT_TRUE(Node(*schema, QStringLiteral("xsd:schema")));
        CloseQuietly(*schema);
        CloseQuietly(*w);
    }
}

// Generate Schema chosen from the XML menu on a document whose comment holds
// the text of an XML declaration (a font configuration, its long comment
// given "<?xml version='1.0'?>"): only the declaration that opens the
// document is one. With it, the schema starts with that declaration and the
// schema element; without it, with the program's declaration and comment.
// Either way the comment keeps its text whole, the schema element stands
// outside it, and the schema parses.
TEST(GenerateSchema, ADeclarationInsideACommentIsTheCommentsText)
{
    const QByteArray config =
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\r\n"
        "<!-- /etc/fonts/fonts.conf file to configure system font access -->\r\n"
        "<fontconfig>\r\n\t<description>Default configuration file</description>\r\n"
        "<!--\r\n\tDO NOT EDIT THIS FILE.\r\n<?xml version='1.0'?>\r\n\tIT WILL BE REPLACED WHEN FONTCONFIG IS UPDATED.\r\n-->\r\n"
        "\t<dir>/usr/share/fonts</dir>\r\n\t<match target=\"pattern\">\r\n\t\t<test qual=\"any\" name=\"family\">"
        "<string>mono</string></test>\r\n\t</match>\r\n</fontconfig>";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* starts;  // how the schema starts
    } cases[] = {
        {"declared", "<?xml version=\"1.0\"?>\r\n" + config,
         "<?xml version=\"1.0\"?>\r\n<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"},
        {"not declared", config, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Schema generated by"},
    };
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    gsEncoding = QStringLiteral("UTF-8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocWindow* w = nullptr;
        DocWindow* schema = GenerateSchemaOfFile(main, QStringLiteral("/fonts.conf"), c.bytes, w);
        ASSERT_TRUE(w && schema);
        const QString text = schema->rtxtXML->Text();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.starts))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\tDO NOT EDIT THIS FILE.\r\n<?xml version='1.0'?>\r\n\tIT WILL BE "
                                                 "REPLACED WHEN FONTCONFIG IS UPDATED.\r\n-->")))
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("<xsd:schema")), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("<xsd:element name=\"dir\"/>"))) << text.toStdString();
        EXPECT_EQ(LibxmlVerdict(text).toStdString(), "");
        EXPECT_TRUE(Node(*schema, QStringLiteral("xsd:schema")));
        CloseQuietly(*schema);
        CloseQuietly(*w);
    }
}

// A document whose text does not parse as it was opened (a bare "&"): the
// tree does not hold it, so Generate Schema, as every command that works
// from the tree, is refused, and the refusal says where the text fails and
// that it failed as opened. Once something is typed into the text and it
// still fails, the refusal speaks of what was typed; the typing undone, of
// the text as opened again.
TEST(GenerateSchema, ATextThatDoesNotParseAsOpenedIsRefusedInItsOwnWords)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString path = TestDir() + QStringLiteral("/codes.xml");
    WriteFile(path, "<?xml version=\"1.0\"?>\r\n<codes>\r\n\t<code name=\"Enewetak & Ujelang\"/>\r\n</codes>\r\n");
    DocWindow* w = OpenFileWindow(path);
    ASSERT_TRUE(w);
    ASSERT_EQ(Responder().Messages().size(), 1);
    ASSERT_EQ(S(Responder().Messages()[0].title), "This is not valid XML");
    const int windows = WindowCount(main);
    const auto error = [](int column) {
        return QStringLiteral("The text has an error at line 3, column %1: xmlParseEntityRef: no name\r\n\r\n")
            .arg(column);
    };
    const QString asOpened = error(24) + QStringLiteral(
        "The document's text does not parse as it was opened, so the tree does not hold the document, and this "
        "command works from the tree. Correct the text and try again. Nothing was changed.");
    const QString typed = error(25) + QStringLiteral(
        "The tree does not hold the text as it stands, so this command would write the text anew from the tree and "
        "lose what was typed. Correct the text, or undo the edit, and try again. Nothing was changed.");
    // Apply Schema shares the refusal.
    for (const char* item : {"mnuGenSchema", "mnuApplySchema"}) {
        SCOPED_TRACE(item);
        Responder().prompts.clear();
        ChooseMenuItem(main, item);
        EXPECT_EQ(Responder().MessageTexts(), QStringList{asOpened});
    }
    EXPECT_EQ(WindowCount(main), windows);

    ClickTab(w, QStringLiteral("textview"));
    w->rtxtXML->SetFocus();
    RunPending();
    const QString opened = w->rtxtXML->Text();
    w->rtxtXML->SetSelStart(int(opened.indexOf(QStringLiteral("<code "))) + 5);
    QTest::keyClicks(w->rtxtXML, QStringLiteral("s"));
    ASSERT_TRUE(w->rtxtXML->Text().contains(QStringLiteral("<codes name=")));
    Responder().prompts.clear();
    ChooseMenuItem(main, "mnuGenSchema");
    // The typing is parsed first, which says it fails, then refused.
    ASSERT_EQ(Responder().Messages().size(), 2);
    EXPECT_EQ(S(Responder().Messages()[0].title), "This is not valid XML");
    EXPECT_EQ(S(Responder().MessageTexts()[1]), S(typed));

    ChooseMenuItem(main, "mnuEditUndo");
    ASSERT_EQ(w->rtxtXML->Text(), opened);
    Responder().prompts.clear();
    ChooseMenuItem(main, "mnuGenSchema");
    EXPECT_EQ(S(Responder().MessageTexts().value(0)), S(asOpened));
    EXPECT_EQ(WindowCount(main), windows);
    w->mbTextChange = false;
    CloseQuietly(*w);
}
