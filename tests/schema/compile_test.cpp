// Compiling a schema window's saved schema: the error's declaration shown in
// the tree and the text, includes and imports read from local files only.

#include "schemahelper.h"

#include "support/httpserver.h"
#include "support/testsupport.h"

#include "docwindow/openfile.h"
#include "platform/textpane.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The schema written to the test's folder and opened from there (its
// compile runs as it loads).
DocWindow* OpenSavedSchema(const QString& fileName, const QString& text)
{
    const QString path = TestDir() + QLatin1Char('/') + fileName;
    WriteFile(path, text.toUtf8());
    DocWindow* w = nullptr;
    OpenFile(path, w);
    RunPending();
    return w;
}

}  // namespace

// The declaration the error names is selected in the tree and in the text,
// whether the XML Schema namespace has a prefix or is the default one; the
// message gives the path in the document's own prefix.
TEST(SchemaCompile, TheErrorsDeclarationIsSelected)
{
    MainWindowHolder holder;
    WriteFile(TestDir() + QStringLiteral("/part.xsd"),
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
              "<xs:element name=\"p\" type=\"missing\"/>\r\n</xs:schema>");
    struct Case {
        const char* file;
        QString text;
        QString construct;  // the declaration selected, as construct and name attribute
        QString name;
        QString attribute;
        QString messageStart;
        QString path;
    } cases[] = {
        {"prefixed.xsd",
         Crlf("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<xs:element name=\"a\" type=\"xs:string\"/>\n"
              "<xs:element name=\"b\" type=\"nosuch\"/>\n</xs:schema>"),
         QStringLiteral("element"), QStringLiteral("b"), QStringLiteral("name"), QStringLiteral("Line 3: "),
         QStringLiteral("#/xs:schema/xs:element[2]")},
        {"default.xsd",
         Crlf("<schema xmlns=\"http://www.w3.org/2001/XMLSchema\">\n<element name=\"a\" type=\"string\"/>\n"
              "<element name=\"b\" type=\"nosuch\"/>\n</schema>"),
         QStringLiteral("element"), QStringLiteral("b"), QStringLiteral("name"), QStringLiteral("Line 3: "),
         QStringLiteral("#/schema/element[2]")},
        // An error in an included file: the include that reads it.
        {"including.xsd",
         Crlf("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<xs:include schemaLocation=\"part.xsd\"/>\n"
              "<xs:element name=\"a\"/>\n</xs:schema>"),
         QStringLiteral("include"), QStringLiteral("part.xsd"), QStringLiteral("schemaLocation"),
         TestDir() + QStringLiteral("/part.xsd, line 2: "), QStringLiteral("#/xs:schema/xs:include[1]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Responder().prompts.clear();
        DocWindow* w = OpenSavedSchema(QString::fromUtf8(c.file), c.text);
        ASSERT_TRUE(w);
        ASSERT_EQ(Responder().Messages().size(), 1);
        const Prompt message = Responder().Messages().first();
        EXPECT_EQ(message.title, QStringLiteral("Schema error!"));
        EXPECT_EQ(message.style, vbOKOnly | vbCritical);
        EXPECT_TRUE(message.text.startsWith(c.messageStart)) << message.text.toStdString();
        EXPECT_TRUE(message.text.endsWith(QStringLiteral("\r\n") + c.path)) << message.text.toStdString();
        EXPECT_EQ(w->SelectedTabKey(), QStringLiteral("textview"));
        const TreeNode decl = Decl(*w, c.construct, c.name, c.attribute);
        ASSERT_TRUE(decl);
        EXPECT_EQ(w->tvXML.SelectedItem(), decl);
        const QString startTag = QLatin1Char('<') + decl.Text() + QLatin1Char(' ') + decl.Tag();
        EXPECT_EQ(w->rtxtXML->SelStart(), w->rtxtXML->Text().indexOf(startTag));
        EXPECT_EQ(QApplication::focusWidget(), w->rtxtXML);
        CloseQuietly(*w);
    }
}

// An import from the network is never fetched: it is named, as what the
// error follows from, and it is the declaration shown.
TEST(SchemaCompile, ARemoteImportIsNamedAndNotFetched)
{
    MainWindowHolder holder;
    TestHttpServer server;
    server.Serve("/r.xsd", TestHttpServer::Ok("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                              "targetNamespace=\"urn:r\"><xs:simpleType name=\"T\">"
                                              "<xs:restriction base=\"xs:string\"/></xs:simpleType></xs:schema>"));
    const QString url = server.Url(QStringLiteral("/r.xsd"));
    DocWindow* w = OpenSavedSchema(
        QStringLiteral("importing.xsd"),
        Crlf("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:r=\"urn:r\">\n"
             "<xs:import namespace=\"urn:r\" schemaLocation=\"") +
            url + Crlf("\"/>\n<xs:element name=\"e\" type=\"r:T\"/>\n</xs:schema>"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(server.Requests().isEmpty());
    ASSERT_EQ(Responder().Messages().size(), 1);
    const QStringList lines = Responder().Messages().first().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Line 2: the import of '") + url +
                            QStringLiteral("' was not read: schemas are read from local files only, never from the "
                                           "network."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Line 3: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("{urn:r}T"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("#/xs:schema/xs:import[1]"));
    EXPECT_EQ(w->tvXML.SelectedItem(), Node(*w, QStringLiteral("xs:import")));
}
