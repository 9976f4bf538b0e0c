// Generate XML by Schema: the sample instance opened as a new, unnamed XML
// document, checked against its schema by libxml2's validator.

#include "schemahelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/textpane.h"
#include "schema/schemaview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {

int WindowCount(frmMDIMain& main) { return int(main.MdiArea()->subWindowList().size()); }

DocWindow* Active() { return dynamic_cast<DocWindow*>(ActiveForm()); }

// The schema saved in the test's folder and opened from there.
DocWindow* OpenSaved(const QString& fileName, const QString& text)
{
    const QString path = TestDir() + QLatin1Char('/') + fileName;
    WriteFile(path, text.toUtf8());
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    return w;
}

// The new window's text after the command, or "" when it made none.
QString Generate(frmMDIMain& main, DocWindow* schemaWindow)
{
    const int before = WindowCount(main);
    schemaWindow->GenXMLBySchema();
    RunPending();
    if (WindowCount(main) == before)
        return QString();
    DocWindow* made = Active();
    return made && made != schemaWindow ? made->rtxtXML->Text() : QString();
}

// libxml2's verdict on the document against the schema: "" when valid, else
// its messages.
QString Validate(const QString& schemaText, const QString& documentText)
{
    QString errors;
    auto collect = [](void* out, const xmlError* e) {
        *static_cast<QString*>(out) += QString::fromUtf8(e->message);
    };
    const QByteArray schemaBytes = schemaText.toUtf8();
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(schemaBytes.constData(), int(schemaBytes.size()));
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!schema)
        return QStringLiteral("the schema does not compile");
    const QByteArray docBytes = documentText.toUtf8();
    xmlDocPtr doc = xmlReadMemory(docBytes.constData(), int(docBytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!doc) {
        xmlSchemaFree(schema);
        return QStringLiteral("the document is not well-formed");
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(+collect), &errors);
    if (xmlSchemaValidateDoc(vc, doc) != 0 && errors.isEmpty())
        errors = QStringLiteral("invalid");
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return errors;
}

const char* const kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

}  // namespace

TEST(GenerateXml, ASampleThatValidatesAgainstItsSchema)
{
    MainWindowHolder holder;
    const QString schema = Xsd(QStringLiteral(
        "<xs:element name=\"order\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"date\" type=\"xs:date\"/>"
        "<xs:element name=\"count\" type=\"xs:positiveInteger\"/>"
        "<xs:element name=\"price\" type=\"xs:decimal\"/>"
        "<xs:element name=\"colour\"><xs:simpleType><xs:restriction base=\"xs:string\">"
        "<xs:enumeration value=\"red\"/><xs:enumeration value=\"green\"/></xs:restriction></xs:simpleType>"
        "</xs:element>"
        "<xs:element name=\"code\" type=\"Code\"/>"
        "</xs:sequence><xs:attribute name=\"id\" type=\"xs:int\" use=\"required\"/></xs:complexType></xs:element>"
        "<xs:simpleType name=\"Code\"><xs:restriction base=\"xs:string\"><xs:pattern value=\"\\d{3}\"/>"
        "</xs:restriction></xs:simpleType>"));
    DocWindow* w = OpenSaved(QStringLiteral("order.xsd"), schema);
    ASSERT_TRUE(w);
    const QString sample = Generate(holder.main(), w);
    const QString path = w->Tag;
    EXPECT_EQ(sample, QStringLiteral("<order id=\"2\"  ") + kXsi + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") +
                          path + QStringLiteral("\">\r\n<date>1999-05-31</date>\r\n<count>2</count>\r\n"
                                                "<price>1.1</price>\r\n<colour>red</colour>\r\n"
                                                "<code>111</code>\r\n</order>"));
    EXPECT_EQ(Validate(schema, sample), QString());
    EXPECT_TRUE(Active()->Tag.startsWith(QStringLiteral("new")));
    EXPECT_TRUE(Active()->msOpenText.isEmpty());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(GenerateXml, TheLocationByTargetNamespaceAndAnEmptyRoot)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSaved(QStringLiteral("ns.xsd"), Xsd(QStringLiteral("<xs:element name=\"r\"/>"),
                                                           QStringLiteral("targetNamespace=\"urn:n\"")));
    ASSERT_TRUE(w);
    EXPECT_EQ(Generate(holder.main(), w), QStringLiteral("<r   ") + kXsi + QStringLiteral(" xsi:schemaLocation=\"urn:n ") +
                                              w->Tag + QStringLiteral("\"></r>"));
    DocWindow* plain = OpenSaved(QStringLiteral("plain.xsd"), Xsd(QStringLiteral("<xs:element name=\"r\"/>")));
    EXPECT_EQ(Generate(holder.main(), plain), QStringLiteral("<r  ") + kXsi +
                                                  QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") + plain->Tag +
                                                  QStringLiteral("\"></r>"));
}

TEST(GenerateXml, AnUnnamedSchemaWithTheSaveCancelledGivesTheCurrentTreeWithoutLocation)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    Responder().Cancel();  // the save after the parse asks for a name
    main.NewSXMLFile(Xsd(QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                                        "<xs:element name=\"c\" type=\"xs:string\"/></xs:sequence></xs:complexType>"
                                        "</xs:element>")),
                     QString());
    RunPending();
    DocWindow* w = Active();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Tag, QStringLiteral("new1.xsd"));
    // An edit in the tree: the save asks again, and is cancelled.
    TreeNode c = Decl(*w, QStringLiteral("element"), QStringLiteral("c"));
    c.SetTag(QStringLiteral("name=\"c\" type=\"xs:int\""));
    w->mbTreeChanged = true;
    w->miPopupContext = 1;
    Responder().Cancel();
    EXPECT_EQ(Generate(main, w), QStringLiteral("<r>\r\n<c>2</c>\r\n</r>"));
    EXPECT_EQ(w->Tag, QStringLiteral("new1.xsd"));
    // The load's compile found no saved file, and said so.
    ASSERT_EQ(Responder().prompts.size(), 3);
    EXPECT_EQ(Responder().prompts.at(1).title, QStringLiteral("Schema error!"));
    EXPECT_EQ(Responder().prompts.at(1).text,
              QStringLiteral("The schema cannot be compiled: new1.xsd is not a saved file."));
    EXPECT_EQ(Responder().prompts.at(2).kind, Prompt::Kind::SaveFile);
}

TEST(GenerateXml, TwoRunsFromTheMenuGiveTwoWindows)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenSaved(QStringLiteral("two.xsd"), Xsd(QStringLiteral("<xs:element name=\"r\" type=\"xs:int\"/>")));
    ASSERT_TRUE(w);
    const int before = WindowCount(main);
    QStringList names;
    for (int run = 0; run < 2; ++run) {
        main.MdiArea()->setActiveSubWindow(w->SubWindow());
        RunPending();
        ASSERT_EQ(Active(), w);
        main.mnuSGenXML_Click();
        RunPending();
        names << Active()->Tag;
        EXPECT_EQ(Active()->rtxtXML->Text(), QStringLiteral("<r  ") + kXsi +
                                                 QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") + w->Tag +
                                                 QStringLiteral("\"></r>"));
    }
    EXPECT_EQ(WindowCount(main), before + 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("new1.xml"), QStringLiteral("new2.xml")}));
    // In an XML window the command does nothing.
    main.mnuSGenXML_Click();
    RunPending();
    EXPECT_EQ(WindowCount(main), before + 2);
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

TEST(GenerateXml, TheCompactViewShownGivesItsTreeAsItStands)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenSaved(QStringLiteral("shown.xsd"),
                             Xsd(QStringLiteral("<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:element "
                                                "name=\"v\" type=\"xs:int\"/></xs:sequence></xs:complexType>"
                                                "</xs:element>")));
    ASSERT_TRUE(w);
    TreeStore& tvRes = w->schemaView->tvRes;
    // Choosing the tab builds the sample; its edits since then are kept.
    w->SelectTab(QStringLiteral("compactview"));
    tvRes.Root().SetTag(QStringLiteral("edited=\"1\""));
    tvRes.Root().Child().Child().SetTag(QStringLiteral("7"));
    EXPECT_EQ(Generate(main, w), QStringLiteral("<r edited=\"1\">\r\n<v>7</v>\r\n</r>"));
    // A tree whose text is empty is said to be so; an empty tree gives nothing.
    tvRes.Clear();
    tvRes.Add(TreeNode(), tvwLast, QStringLiteral("<3>999"), QStringLiteral("#text"));
    EXPECT_EQ(Generate(main, w), QString());
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("XML is empty!")});
    tvRes.Clear();
    EXPECT_EQ(Generate(main, w), QString());
    EXPECT_EQ(Responder().MessageTexts().size(), 1);
}

TEST(GenerateXml, WithoutARootElementTheMessageComesOnceAndNoWindow)
{
    MainWindowHolder holder;
    DocWindow* w = OpenSaved(QStringLiteral("none.xsd"),
                             Xsd(QStringLiteral("<xs:element name=\"a\"><xs:complexType><xs:sequence><xs:element "
                                                "ref=\"a\"/></xs:sequence></xs:complexType></xs:element>")));
    ASSERT_TRUE(w);
    EXPECT_EQ(Generate(holder.main(), w), QString());
    EXPECT_EQ(Responder().MessageTexts(), QStringList{QStringLiteral("This schema does not have root element.")});
    EXPECT_EQ(w->schemaView->tvRes.Count(), 0);
    // No schema element: no message either.
    DocWindow* other = OpenSaved(QStringLiteral("other.xsd"), QStringLiteral("<a><element name=\"b\"/></a>"));
    ASSERT_TRUE(other);
    EXPECT_EQ(Generate(holder.main(), other), QString());
    EXPECT_EQ(Responder().MessageTexts().size(), 1);
}
