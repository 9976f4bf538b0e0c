// Generate XML by Schema: the sample instance opened as a new, unnamed XML
// document, checked against its schema by libxml2's validator.

#include "compacthelper.h"

#include "support/testsupport.h"

#include "core/globals.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/textpane.h"
#include "schema/compactview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>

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
    schemaWindow->SchemaWindow()->GenXMLBySchema();
    RunPending();
    if (WindowCount(main) == before)
        return QString();
    DocWindow* made = Active();
    return made && made != schemaWindow ? made->rtxtXML->Text() : QString();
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
    EXPECT_EQ(LibxmlVerdict(schema, sample), QString());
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
    // The root declares the target namespace, here bound to a prefix.
    EXPECT_EQ(Generate(holder.main(), w), QStringLiteral("<tns:r xmlns:tns=\"urn:n\"   ") + kXsi +
                                              QStringLiteral(" xsi:schemaLocation=\"urn:n ") + w->Tag +
                                              QStringLiteral("\"></tns:r>"));
    DocWindow* plain = OpenSaved(QStringLiteral("plain.xsd"), Xsd(QStringLiteral("<xs:element name=\"r\"/>")));
    EXPECT_EQ(Generate(holder.main(), plain), QStringLiteral("<r  ") + kXsi +
                                                  QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") + plain->Tag +
                                                  QStringLiteral("\"></r>"));
}

TEST(GenerateXml, ASampleOfATargetNamespaceDeclaresItAndValidates)
{
    MainWindowHolder holder;
    // The lines without their indentation.
    const auto lines = [](QString text) { return text.replace(QRegularExpression(QStringLiteral("\r\n\t*")), QStringLiteral("\n")); };
    const QString xsi = QString::fromLatin1(kXsi);

    // Qualified local elements: the target namespace is the default
    // namespace, left by an element declared unqualified and entered again.
    const QString qualified = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:ds=\"urn:sig\" targetNamespace=\"urn:sig\" "
        "elementFormDefault=\"qualified\">"
        "<xs:element name=\"Signature\" type=\"ds:SignatureType\"/>"
        "<xs:complexType name=\"SignatureType\"><xs:sequence>"
        "<xs:element ref=\"ds:KeyName\"/>"
        "<xs:element name=\"Tokens\" type=\"xs:token\"/>"
        "<xs:element name=\"Local\" form=\"unqualified\"><xs:complexType><xs:sequence><xs:element ref=\"ds:KeyName\"/>"
        "</xs:sequence><xs:attribute name=\"Id\" type=\"xs:int\"/></xs:complexType></xs:element>"
        "</xs:sequence><xs:attribute name=\"Id\" type=\"xs:string\"/><xs:attribute name=\"Ref\" type=\"xs:int\"/>"
        "</xs:complexType>"
        "<xs:element name=\"KeyName\" type=\"xs:string\"/>"
        "</xs:schema>");
    DocWindow* w = OpenSaved(QStringLiteral("sig.xsd"), qualified);
    ASSERT_TRUE(w);
    QString sample = Generate(holder.main(), w);
    EXPECT_EQ(lines(sample), "<Signature xmlns=\"urn:sig\" Id=\"Abc\" Ref=\"2\"   " + xsi +
                                 " xsi:schemaLocation=\"urn:sig " + w->Tag + "\">\n"
                                 "<KeyName>Abc</KeyName>\n"
                                 "<Tokens>Abc</Tokens>\n"
                                 "<Local xmlns=\"\" Id=\"2\">\n"
                                 "<KeyName xmlns=\"urn:sig\">Abc</KeyName>\n"
                                 "</Local>\n"
                                 "</Signature>");
    EXPECT_EQ(LibxmlVerdict(qualified, sample), QString());
    // From the compact view shown, after the schema was read again (the main
    // tree's keys are new, the sample's are not): the same document.
    holder.main().MdiArea()->setActiveSubWindow(w->SubWindow());
    w->SelectTab(QStringLiteral("compactview"));
    RunPending();
    OpenFile(w->Tag, w);
    RunPending();
    EXPECT_EQ(lines(Generate(holder.main(), w)), lines(sample));

    // Unqualified local elements: the schema's prefix for the target
    // namespace, on the root and on the elements that are qualified (a
    // global one reached through a reference, one declared qualified).
    const QString unqualified = QStringLiteral(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:p=\"urn:u\" targetNamespace=\"urn:u\">"
        "<xs:element name=\"doc\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"name\" type=\"xs:string\"/>"
        "<xs:element ref=\"p:part\"/>"
        "<xs:element name=\"q\" type=\"xs:string\" form=\"qualified\"/>"
        "</xs:sequence><xs:attribute name=\"key\" type=\"xs:string\"/></xs:complexType></xs:element>"
        "<xs:element name=\"part\"><xs:complexType><xs:attribute name=\"of\" type=\"xs:int\"/>"
        "<xs:attribute name=\"key\" type=\"xs:string\"/></xs:complexType></xs:element>"
        "</xs:schema>");
    w = OpenSaved(QStringLiteral("u.xsd"), unqualified);
    ASSERT_TRUE(w);
    sample = Generate(holder.main(), w);
    EXPECT_EQ(lines(sample), "<p:doc xmlns:p=\"urn:u\" key=\"Abc\"   " + xsi + " xsi:schemaLocation=\"urn:u " + w->Tag +
                                 "\">\n"
                                 "<name>Abc</name>\n"
                                 "<p:part of=\"2\" key=\"Abc\"></p:part>\n"
                                 "<p:q>Abc</p:q>\n"
                                 "</p:doc>");
    EXPECT_EQ(LibxmlVerdict(unqualified, sample), QString());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}

// Generate XML by Schema chosen from the Schema menu: the built-in types
// that have no sample of their own (ID, IDREF, IDREFS, NCName, NMTOKEN,
// NMTOKENS, ENTITY, ENTITIES) give empty values, in attributes and in
// elements alike; the samples are approximations of their types.
TEST(GenerateXml, TheTypesWithoutASampleGiveEmptyValues)
{
    MainWindowHolder holder;
    const QString schema = Xsd(QStringLiteral(
        "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"n\" type=\"xs:NCName\"/><xs:element name=\"t\" type=\"xs:NMTOKEN\"/>"
        "<xs:element name=\"ts\" type=\"xs:NMTOKENS\"/><xs:element name=\"e\" type=\"xs:ENTITY\"/>"
        "<xs:element name=\"es\" type=\"xs:ENTITIES\"/><xs:element name=\"s\" type=\"xs:string\"/>"
        "</xs:sequence><xs:attribute name=\"id\" type=\"xs:ID\"/><xs:attribute name=\"to\" type=\"xs:IDREF\"/>"
        "<xs:attribute name=\"tos\" type=\"xs:IDREFS\"/><xs:attribute name=\"k\" type=\"xs:int\"/>"
        "</xs:complexType></xs:element>"));
    DocWindow* w = OpenSaved(QStringLiteral("types.xsd"), schema);
    ASSERT_TRUE(w);
    ASSERT_EQ(Active(), w);
    const int before = WindowCount(holder.main());
    ChooseMenuItem(holder.main(), "mnuSGenXML");
    ASSERT_EQ(WindowCount(holder.main()), before + 1);
    ASSERT_NE(Active(), w);
    EXPECT_EQ(Active()->rtxtXML->Text(),
              QStringLiteral("<r id=\"\" to=\"\" tos=\"\" k=\"2\"  ") + kXsi +
                  QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") + w->Tag +
                  QStringLiteral("\">\r\n<n></n>\r\n<t></t>\r\n<ts></ts>\r\n<e></e>\r\n<es></es>\r\n"
                                 "<s>Abc</s>\r\n</r>"));
    EXPECT_TRUE(Responder().prompts.isEmpty());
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
    TreeStore& tvRes = w->SchemaCompactView()->tvRes;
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
    EXPECT_EQ(w->SchemaCompactView()->tvRes.Count(), 0);
    // No schema element: no message either.
    DocWindow* other = OpenSaved(QStringLiteral("other.xsd"), QStringLiteral("<a><element name=\"b\"/></a>"));
    ASSERT_TRUE(other);
    EXPECT_EQ(Generate(holder.main(), other), QString());
    EXPECT_EQ(Responder().MessageTexts().size(), 1);
}

// A complex type that restricts another and declares the base's attributes
// again, as a restriction repeats what it narrows (a fixture made on the
// pattern of a SAML authentication context schema), with Generate XML by
// Schema chosen from the menu: each sample element carries a name once, the
// restriction's declaration and its sample in the base's place, and the
// document is well-formed and valid. The compact view's sample lists each
// name once.
TEST(GenerateXml, AnAttributeARestrictionDeclaresAgainIsWrittenOnce)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    DocWindow* w = OpenCopy(FixturePath(QStringLiteral("schemas/restrictions.xsd")));
    ASSERT_TRUE(w);
    const int before = WindowCount(main);
    ChooseMenuItem(main, "mnuSGenXML");
    ASSERT_EQ(WindowCount(main), before + 1);
    DocWindow* made = Active();
    ASSERT_TRUE(made && made != w);
    const QString sample = made->rtxtXML->Text();
    EXPECT_EQ(sample, QStringLiteral("<Password Verification=\"http://www.example.com/\"  ") + kXsi +
                          QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") + w->Tag +
                          QStringLiteral("\">\r\n<Length min=\"3\" max=\"2\"></Length>\r\n</Password>"));
    EXPECT_TRUE(ValidateXML(sample, true));
    EXPECT_EQ(LibxmlVerdict(QString::fromUtf8(ReadFile(w->Tag)), sample), QString());
    EXPECT_TRUE(Responder().prompts.isEmpty()) << Responder().MessageTexts().join(QLatin1Char('|')).toStdString();

    main.MdiArea()->setActiveSubWindow(w->SubWindow());
    RunPending();
    ClickTab(w, QStringLiteral("compactview"));
    ClickSample(w, Sample(w, QStringLiteral("Length")));
    EXPECT_EQ(Rows(w).remove(QLatin1Char('*')), QStringLiteral("A min=3\nA max=2\n"));
    ClickSample(w, w->SchemaCompactView()->tvRes.Root());
    EXPECT_EQ((QLatin1Char('\n') + Rows(w)).count(QStringLiteral("\nA Verification=")), 1) << Rows(w).toStdString();
}
