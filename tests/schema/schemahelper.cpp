/*
 * Builds schema texts, opens them in a schema window and turns tree nodes into short strings that
 * a test can compare. Declarations are found through a SchemaLookup made anew from the window at
 * each call. DeclName gives a node a readable name, and SampleDump uses it through KeyPart, so
 * that its output does not depend on the raw keys. LibxmlVerdict works without any window and
 * judges the texts with libxml2 alone, replacing the process-wide entity loader while it runs if a
 * path is given.
 */
#include "schemahelper.h"

#include "core/nodekeys.h"
#include "platform/treemodel.h"
#include "schema/compactview.h"

#include <QTreeView>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <functional>

QString Xsd(const QString& body, const QString& attributes)
{
    // Both arguments go in unescaped, so the caller must pass well-formed markup.
    return QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"") +
           (attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes) + QLatin1Char('>') + body +
           QStringLiteral("</xs:schema>");
}

frmSXMLEdit* OpenSchema(const QString& path, const QString& text)
{
    // The cast is unchecked and relies on the argument true, which asks for a schema window.
    return static_cast<frmSXMLEdit*>(OpenTestWindow(true, path, text));
}

SchemaLookup Lookup(DocWindow& w) { return SchemaLookup(w.tvXML, w.Tag); }

TreeNode Decl(DocWindow& w, const QString& construct, const QString& value, const QString& attr)
{
    // The value comes before the construct here, the reverse of this function's own parameters.
    // Both are strings, so a swap would still compile.
    return Lookup(w).GetAnyNodeByNNameAttrNameAttrValue(TreeNode(), value, construct, attr);
}

QString DeclName(TreeNode node)
{
    QString prefix;
    const QString local = GetPureName(node.Text(), prefix);
    // The first attribute that is not empty wins, in this order. A facet with value="" has none
    // and is named by its construct alone, such as "minInclusive".
    for (const char* attr : {"name", "ref", "value"}) {
        const QString v = GetAttributeValue(node.Tag(), QString::fromLatin1(attr));
        if (!v.isEmpty())
            return local + QLatin1Char(':') + v;
    }
    return local;
}

namespace {

QString KeyPart(DocWindow& w, const QString& part)
{
    if (TreeNode decl = w.tvXML.Find(part))
        return DeclName(decl);
    // Only the key's type is written, since the key itself means nothing to a reader of the dump.
    return QStringLiteral("new") + QString::number(GetKeyType(part));
}

}  // namespace

QString SampleDump(DocWindow& w)
{
    QString out;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(TreeNode, int)> dump = [&](TreeNode n, int depth) {
        QStringList parts;
        for (const QString& part : n.Key().split(QLatin1Char('=')))
            parts << KeyPart(w, part);
        out += QString(depth, QLatin1Char(' ')) + parts.join(QLatin1Char('=')) + QLatin1Char(' ') + n.Text();
        if (!n.Tag().isEmpty())
            out += QStringLiteral(" [") + n.Tag() + QLatin1Char(']');
        out += QLatin1Char('\n');
        for (TreeNode c = n.Child(); c; c = c.Next())
            dump(c, depth + 1);
    };
    for (TreeNode n = w.SchemaCompactView()->tvRes.Root(); n; n = n.Next())
        dump(n, 0);
    return out;
}

QString Outline(TreeNode node)
{
    QString out = node.Text();
    if (!node.Tag().isEmpty())
        out += QLatin1Char('{') + node.Tag() + QLatin1Char('}');
    if (node.Children() > 0) {
        QStringList children;
        for (TreeNode c = node.Child(); c; c = c.Next())
            children << Outline(c);
        out += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

void ClickNode(DocWindow* w, TreeNode node)
{
    // On failure this leaves only ClickNode; the calling test runs on.
    ASSERT_TRUE(node);
    // A node under a collapsed parent has no visible rectangle, so the tree is expanded and
    // scrolled before visualRect is asked for the point to click.
    w->tvXMLView->expandAll();
    const QModelIndex index = w->tvXMLModel->IndexOf(node);
    w->tvXMLView->scrollTo(index);
    SendClick(w->tvXMLView->viewport(), w->tvXMLView->visualRect(index).center());
}

QString LibxmlVerdict(const QString& schemaText, const QString& documentText, const QString& schemaPath)
{
    QString errors;
    // It captures nothing and gets the string through the context pointer, so the unary + below
    // can turn it into the plain function pointer libxml2 takes.
    auto collect = [](void* out, const xmlError* e) { *static_cast<QString*>(out) += QString::fromUtf8(e->message); };
    const QByteArray schemaBytes = schemaText.toUtf8();
    // Given its path, the schema's includes and imports are read from beside
    // it (local files only; the program's own loader refuses every load).
    struct Loader {
        xmlExternalEntityLoader before = xmlGetExternalEntityLoader();
        // The destructor puts the earlier loader back on every return path, the early ones
        // included.
        ~Loader() { xmlSetExternalEntityLoader(before); }
    } loader;
    xmlDocPtr schemaDoc = nullptr;
    if (!schemaPath.isEmpty()) {
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        schemaDoc = xmlReadMemory(schemaBytes.constData(), int(schemaBytes.size()), schemaPath.toUtf8().constData(),
                                  "UTF-8", XML_PARSE_NONET);
        if (!schemaDoc)
            return QStringLiteral("the schema is not well-formed");
    }
    xmlSchemaParserCtxtPtr pc = schemaDoc ? xmlSchemaNewDocParserCtxt(schemaDoc)
                                          : xmlSchemaNewMemParserCtxt(schemaBytes.constData(), int(schemaBytes.size()));
    // Set before the parse, so that its messages land in errors.
    xmlSchemaSetParserStructuredErrors(pc, reinterpret_cast<xmlStructuredErrorFunc>(+collect), &errors);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (schemaDoc)
        xmlFreeDoc(schemaDoc);
    // An empty result means success, so a failure without messages needs a text of its own.
    if (!schema)
        return errors.isEmpty() ? QStringLiteral("the schema does not compile") : errors;
    if (documentText.isEmpty()) {
        xmlSchemaFree(schema);
        return errors;
    }
    const QByteArray docBytes = documentText.toUtf8();
    xmlDocPtr doc = xmlReadMemory(docBytes.constData(), int(docBytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!doc) {
        xmlSchemaFree(schema);
        return QStringLiteral("the document is not well-formed");
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(+collect), &errors);
    // Zero means valid; any other result must not leave the verdict empty.
    if (xmlSchemaValidateDoc(vc, doc) != 0 && errors.isEmpty())
        errors = QStringLiteral("invalid");
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return errors;
}
