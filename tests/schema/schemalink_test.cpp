// The schema link of XML windows: the location attributes read from a root
// element and written by Apply Schema, the schema view loaded from them, and
// Goto Schema.

#include "schemahelper.h"

#include "support/httpserver.h"
#include "support/testsupport.h"

#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/openfile.h"
#include "mainwindow/frmmdimain.h"
#include "platform/textpane.h"
#include "platform/xmldom.h"
#include "schema/schemalocation.h"
#include "schema/schemaview.h"

#include <gtest/gtest.h>

namespace {

const QString kXsiDecl = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");

XmlNode ParsedRoot(const QString& attributes)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadXml(QStringLiteral("<r ") + kXsiDecl + QLatin1Char(' ') + attributes + QStringLiteral("/>")));
    return doc.DocumentElement();
}

QString RootTag(DocWindow& w) { return static_cast<frmXMLEdit&>(w).GetXMLRootNode().Tag(); }

}  // namespace

// A tree node prefers xsi:schemaLocation, a parsed element
// xsi:noNamespaceSchemaLocation; the namespace and the location are split at
// the first line feed, else at the first blank.
TEST(SchemaLink, TheLocationANodeOrAnElementNames)
{
    struct Case {
        const char* attributes;
        const char* fromTag;
        const char* fromElement;
    } cases[] = {
        {"xsi:noNamespaceSchemaLocation=\"n.xsd\" xsi:schemaLocation=\"urn:a s.xsd\"", "s.xsd", "n.xsd"},
        {"xsi:schemaLocation=\"urn:a&#10;my dir/s.xsd\"", "my dir/s.xsd", "my dir/s.xsd"},
        {"xsi:schemaLocation=\"s.xsd\"", "", "s.xsd"},
        {"xsi:noNamespaceSchemaLocation=\"a&amp;b &lt;1&gt;.xsd\"", "a&b <1>.xsd", "a&b <1>.xsd"},
        {"a=\"1\"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const XmlNode root = ParsedRoot(QString::fromUtf8(c.attributes));
        EXPECT_EQ(SchemaLocationOfTag(GenerateAttributeString(root)), QString::fromUtf8(c.fromTag));
        EXPECT_EQ(SchemaLocationOfElement(root), QString::fromUtf8(c.fromElement));
    }
}

TEST(SchemaLink, ApplySchemaByEachRule)
{
    const QString xsi = kXsiDecl;
    struct Case {
        const char* name;
        QString tag;
        bool yes;
        QString expected;
        bool asked;
    } cases[] = {
        {"no attributes", QString(), true, xsi + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"a&amp;b.xsd\""), false},
        {"attributes", QStringLiteral("id=\"1\""), true,
         QStringLiteral("id=\"1\" ") + xsi + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"a&amp;b.xsd\""), false},
        // Only the missing attribute where the prefix is declared already.
        {"xsi declared", xsi + QStringLiteral(" id=\"1\""), true,
         xsi + QStringLiteral(" id=\"1\" xsi:noNamespaceSchemaLocation=\"a&amp;b.xsd\""), false},
        // The namespace part stays; the same location elsewhere is left alone.
        {"schemaLocation, yes", xsi + QStringLiteral(" xsi:schemaLocation=\"urn:a old.xsd\" href=\"old.xsd\""), true,
         xsi + QStringLiteral(" xsi:schemaLocation=\"urn:a a&amp;b.xsd\" href=\"old.xsd\""), true},
        {"schemaLocation, no", xsi + QStringLiteral(" xsi:schemaLocation=\"urn:a old.xsd\""), false,
         xsi + QStringLiteral(" xsi:schemaLocation=\"urn:a old.xsd\""), true},
        {"split at the line feed", QStringLiteral("xsi:schemaLocation=\"urn:a&#10;my old.xsd\""), true,
         QStringLiteral("xsi:schemaLocation=\"urn:a&#10;a&amp;b.xsd\""), true},
        {"no separator", QStringLiteral("xsi:schemaLocation=\"old.xsd\""), true,
         QStringLiteral("xsi:schemaLocation=\"old.xsd\""), true},
        {"noNamespace, yes", xsi + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"o&amp;ld.xsd\""), true,
         xsi + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"a&amp;b.xsd\""), true},
        {"noNamespace, no", QStringLiteral("xsi:noNamespaceSchemaLocation=\"old.xsd\""), false,
         QStringLiteral("xsi:noNamespaceSchemaLocation=\"old.xsd\""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        EXPECT_EQ(TagWithSchemaLocation(c.tag, QStringLiteral("a&b.xsd"),
                                        [&] {
                                            asked = true;
                                            return c.yes;
                                        }),
                  c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(SchemaLink, ApplySchemaInTheWindow)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString schemaText = Xsd(QStringLiteral("<xs:element name=\"r\"/>"));
    const QString path = TestDir() + QStringLiteral("/a&b.xsd");
    WriteFile(path, schemaText.toUtf8());
    DocWindow* w = OpenTestWindow(false, QStringLiteral("/d/doc.xml"), QStringLiteral("<!--c--><r><c/></r>"));
    const QString before = w->rtxtXML->Text();
    const int32_t steps = w->iUndoPointer;

    // A cancelled file dialog changes and regenerates nothing.
    Responder().Cancel();
    main.mnuApplySchema_Click();
    EXPECT_EQ(RootTag(*w), QString());
    EXPECT_EQ(w->iUndoPointer, steps);
    EXPECT_EQ(Responder().prompts.at(0).kind, Prompt::Kind::OpenFile);
    EXPECT_EQ(Responder().prompts.at(0).filter, QStringLiteral("All Files (*.xsd)|*.xsd"));

    // A location with "&": the regenerated text parses and names it; the
    // schema view shows the file; one step for Undo.
    Responder().File(path);
    main.mnuApplySchema_Click();
    XmlDocument doc;
    ASSERT_TRUE(LoadXMLDocFromString(w->rtxtXML->Text(), doc, true));
    EXPECT_EQ(doc.DocumentElement().GetAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation")), path);
    EXPECT_EQ(w->XmlSchemaView()->txtSchema->Text(), schemaText);
    EXPECT_EQ(w->iUndoPointer, steps + 1);
    w->rUndo();
    EXPECT_EQ(w->rtxtXML->Text(), before);

    // Goto Schema: the schema view's tab; a typed character is discarded.
    main.mnuGotoSchema_Click();
    EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("schema"));
    SendKey(w->XmlSchemaView()->txtSchema, Qt::Key_A);
    EXPECT_EQ(w->XmlSchemaView()->txtSchema->Text(), schemaText);
    EXPECT_EQ(Responder().MessageTexts(), QStringList());
}

// Opened, a document's schema view shows the schema its root names: a local
// file, or a document served over HTTP; a name of any other kind is not read.
TEST(SchemaLink, TheSchemaViewOfAnOpenedDocument)
{
    MainWindowHolder holder;
    frmMDIMain& main = holder.main();
    const QString schemaText = Xsd(QStringLiteral("<xs:element name=\"r\"/>"));
    const QString schemaPath = TestDir() + QStringLiteral("/s.xsd");
    WriteFile(schemaPath, schemaText.toUtf8());
    const QString docPath = TestDir() + QStringLiteral("/doc.xml");
    WriteFile(docPath, (QStringLiteral("<r ") + kXsiDecl + QStringLiteral(" xsi:schemaLocation=\"urn:r\n") + schemaPath +
                        QStringLiteral("\"/>"))
                           .toUtf8());
    DocWindow* fromFile = nullptr;
    OpenFile(docPath, fromFile);
    RunPending();
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->XmlSchemaView()->txtSchema->Text(), schemaText);

    TestHttpServer server;
    server.Serve("/s.xsd", TestHttpServer::Ok(schemaText.toUtf8(), "application/xml"));
    main.NewXMLFile(QStringLiteral("<r ") + kXsiDecl + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"") +
                        server.Url(QStringLiteral("/s.xsd")) + QStringLiteral("\"/>"),
                    QString());
    RunPending();
    auto* fromWeb = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_TRUE(fromWeb);
    EXPECT_EQ(fromWeb->XmlSchemaView()->txtSchema->Text(), schemaText);

    main.NewXMLFile(QStringLiteral("<r ") + kXsiDecl + QStringLiteral(" xsi:noNamespaceSchemaLocation=\"s.xsd\"/>"),
                    QString());
    RunPending();
    auto* relative = dynamic_cast<DocWindow*>(ActiveForm());
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->XmlSchemaView()->txtSchema->Text(), QString());
    EXPECT_TRUE(Responder().prompts.isEmpty());
}
