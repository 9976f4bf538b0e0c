// Compiling an XML schema with libxml2 (CompileSchema, CompileSchemaText,
// CompileSchemaFile): the schema document read as the program reads a
// document (a file decoded as an open decodes it) with the safe settings, its
// includes and imports from local files only, read the same way (an address
// on the network is refused unread and named in the description), and the
// first error turned into a description with the line and the place of the
// declaration it concerns.

#include "platform/xmldom.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "platform/xmldetail.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <optional>

using namespace xmldetail;

namespace {

// The network addresses that the compile under way was refused.
QStringList* g_refusedAddresses = nullptr;

// Bytes that libxml2 reads through a callback and frees when it closes the
// input.
struct OwnedBytes {
    QByteArray bytes;
    qsizetype at = 0;
    static int Read(void* context, char* buffer, int length)
    {
        auto* r = static_cast<OwnedBytes*>(context);
        const qsizetype n = std::min<qsizetype>(length, r->bytes.size() - r->at);
        std::memcpy(buffer, r->bytes.constData() + r->at, std::size_t(n));
        r->at += n;
        return int(n);
    }
    static int Close(void* context)
    {
        delete static_cast<OwnedBytes*>(context);
        return 0;
    }
};

// A local file that a compile reads (a schema that the compiled one
// includes, imports or redefines) read as the program opens a document
// (ReadDocumentText), and handed to libxml2 as the program's parse hands it
// a text (ParserBytes: UTF-8, the declared encoding ignored): a schema the
// program saved reads as the text it saved, also in UTF-32 or a code page of
// the program's encoding list, which libxml2's own reader does not read. A
// file that cannot be read is left to libxml2, which tells it as one it
// could not load (an import of it is skipped); a declared encoding that the
// program's parse refuses makes it a document that does not parse. A file
// asked for while a schema is being read (an external entity or DTD that an
// included schema declares; libxml2 reads includes with their entities
// expanded) is refused, as every parse of the program refuses it: the
// schema's own parse has inputs open, and an external entity's parse is a
// context of its own that takes the schema parse's `_private`, which marks it.
char g_schemaBeingRead;

xmlParserInputPtr ReadLocalFile(const QString& path, const QByteArray& local, xmlParserCtxtPtr ctxt)
{
    if (!ctxt)
        return xmlNewInputFromFile(ctxt, local.constData());
    if (ctxt->inputNr > 0 || ctxt->_private == &g_schemaBeingRead) {
        ++g_refusedLoads;
        return nullptr;
    }
    DocumentText text;
    try {
        text = ReadDocumentText(ReadWholeFile(path));
    } catch (const AppError&) {
        return xmlNewInputFromFile(ctxt, local.constData());
    }
    ParseText source;
    if (text.isUtf8)
        source.utf8 = &text.utf8;
    else
        source.text = &text.text;
    if (!DeclaredEncodingRefusal(source).isEmpty()) {
        xmlResetLastError();
        return nullptr;
    }
    auto* owned = new OwnedBytes{ParserBytes(source)};
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateIO(&OwnedBytes::Read, &OwnedBytes::Close, owned, XML_CHAR_ENCODING_UTF8);
    if (!buffer) {
        delete owned;
        return nullptr;
    }
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_UTF8);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // Named as libxml2 names a file it reads itself: the document's URL,
    // from which its own includes and imports are found.
    input->filename = reinterpret_cast<char*>(xmlCanonicPath(BAD_CAST local.constData()));
    if (!ctxt->directory)
        ctxt->directory = xmlParserGetDirectory(local.constData());
    // Read as UTF-8 whatever its first bytes or its declaration say, as the
    // parse of a text reads it (libxml2 would take a file that starts with
    // "<" and a zero byte for UTF-16, which the program's open does not).
    xmlFree(const_cast<xmlChar*>(ctxt->encoding));
    ctxt->encoding = xmlStrdup(BAD_CAST "UTF-8");
    ctxt->options |= XML_PARSE_IGNORE_ENC;
    ctxt->_private = &g_schemaBeingRead;
    return input;
}

// While a schema compiles: local files only, by path or file: URL.
xmlParserInputPtr LocalFilesOnly(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    if (!url) {
        ++g_refusedLoads;
        return nullptr;
    }
    QString path = QString::fromUtf8(url);
    if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        xmlChar* unescaped = reinterpret_cast<xmlChar*>(xmlURIUnescapeString(url + 5, 0, nullptr));
        path = FromXmlOwned(unescaped);
        while (path.startsWith(QStringLiteral("//")))
            path.remove(0, 1);
    } else if (path.contains(QStringLiteral("://"))) {
        ++g_refusedLoads;
        if (g_refusedAddresses && !g_refusedAddresses->contains(path))
            g_refusedAddresses->append(path);
        // Refused as a file that is not there: libxml2 then takes the
        // address for one it could not locate (an import of it is skipped)
        // rather than for a document that did not parse. The empty name
        // reaches no file and no network.
        return ctxt ? xmlNewInputFromFile(ctxt, "") : nullptr;
    }
    Q_UNUSED(id);
    return ReadLocalFile(path, path.toUtf8(), ctxt);
}

const xmlChar* const kXsdNamespace = BAD_CAST "http://www.w3.org/2001/XMLSchema";

bool SameNamespace(const xmlNode* a, const xmlNode* b)
{
    const xmlChar* x = a->ns ? a->ns->href : nullptr;
    const xmlChar* y = b->ns ? b->ns->href : nullptr;
    return xmlStrEqual(x, y) != 0;
}

// A problem of the compile, with the place of its node taken while the
// node lives (the documents of includes go with the parser).
struct CompileProblem {
    QString message;
    long line = 0;
    QString file;            // the document it stands in
    bool inMain = false;     // in the compiled document
    QString path;            // the declaration shown for it, in the compiled document
    QList<int> places;
    long placeLine = 0;
    // Its node, when that is an include, import or redefine of a schema:
    // which one, the location it reads and (an import) the namespace.
    QString reader;
    QString readerLocation;
    QString importNamespace;
};

// The steps of an element from its document's element down.
void PlaceOf(xmlNodePtr element, QString& path, QList<int>& places)
{
    QStringList steps;
    places.clear();
    for (xmlNodePtr e = element; e && e->type == XML_ELEMENT_NODE; e = e->parent) {
        int all = 1;
        int same = 1;
        for (xmlNodePtr s = e->prev; s; s = s->prev) {
            if (s->type != XML_ELEMENT_NODE)
                continue;
            ++all;
            if (xmlStrEqual(s->name, e->name) && SameNamespace(s, e))
                ++same;
        }
        places.prepend(all);
        const QString name = FromXml(e->name);
        const bool top = !e->parent || e->parent->type != XML_ELEMENT_NODE;
        steps.prepend(top ? name : name + QLatin1Char('[') + QString::number(same) + QLatin1Char(']'));
    }
    path = steps.isEmpty() ? QString() : QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

QString AttributeText(xmlNodePtr element, const char* name)
{
    return FromXmlOwned(xmlGetNoNsProp(element, BAD_CAST name));
}

// The include, import or redefine among the compiled document's top-level
// declarations that reads the document `other`.
xmlNodePtr ReaderOf(xmlDocPtr main, xmlDocPtr other)
{
    xmlNodePtr schema = xmlDocGetRootElement(main);
    if (!schema || !other || !other->URL)
        return nullptr;
    for (xmlNodePtr c = schema->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !c->ns || !xmlStrEqual(c->ns->href, kXsdNamespace))
            continue;
        if (!xmlStrEqual(c->name, BAD_CAST "include") && !xmlStrEqual(c->name, BAD_CAST "import") &&
            !xmlStrEqual(c->name, BAD_CAST "redefine"))
            continue;
        xmlChar* location = xmlGetNoNsProp(c, BAD_CAST "schemaLocation");
        if (!location)
            continue;
        xmlChar* absolute = xmlBuildURI(location, main->URL);
        const bool match = absolute && xmlStrEqual(absolute, other->URL);
        xmlFree(absolute);
        xmlFree(location);
        if (match)
            return c;
    }
    return nullptr;
}

struct CompileCollector {
    xmlDocPtr main = nullptr;
    std::optional<CompileProblem> firstError;
    QList<CompileProblem> skippedImports;
};

void CollectSchemaError(void* ctx, xmlErrorPtr err)
{
    auto* collector = static_cast<CompileCollector*>(ctx);
    if (!err)
        return;
    const bool error = err->level >= XML_ERR_ERROR;
    const bool skipped = err->code == XML_SCHEMAP_WARN_SKIP_SCHEMA || err->code == XML_SCHEMAP_WARN_UNLOCATED_SCHEMA;
    if ((error && collector->firstError) || (!error && !skipped))
        return;
    CompileProblem p;
    p.message = QString::fromUtf8(err->message ? err->message : "").trimmed();
    p.line = err->line;
    xmlNodePtr node = static_cast<xmlNodePtr>(err->node);
    while (node && node->type != XML_ELEMENT_NODE && node->type != XML_DOCUMENT_NODE)
        node = node->parent;
    if (node && node->type == XML_ELEMENT_NODE) {
        p.file = node->doc && node->doc->URL ? FromXml(node->doc->URL) : QString();
        p.inMain = node->doc == collector->main;
        if (p.line <= 0)
            p.line = xmlGetLineNo(node);
        xmlNodePtr shown = p.inMain ? node : ReaderOf(collector->main, node->doc);
        if (shown) {
            PlaceOf(shown, p.path, p.places);
            p.placeLine = xmlGetLineNo(shown);
        }
        if (node->ns && xmlStrEqual(node->ns->href, kXsdNamespace) &&
            (xmlStrEqual(node->name, BAD_CAST "include") || xmlStrEqual(node->name, BAD_CAST "import") ||
             xmlStrEqual(node->name, BAD_CAST "redefine"))) {
            p.reader = FromXml(node->name);
            p.readerLocation = AttributeText(node, "schemaLocation");
            p.importNamespace = AttributeText(node, "namespace");
        }
    } else if (err->file) {
        p.file = QString::fromUtf8(err->file);
    }
    if (error)
        collector->firstError = p;
    else
        collector->skippedImports << p;
}

QString LineMark(const CompileProblem& p, const QString& mainFile)
{
    QString mark = p.line > 0 ? QStringLiteral("Line ") + QString::number(p.line) : QString();
    if (!p.inMain && !p.file.isEmpty() && p.file != mainFile)
        mark = p.file + (mark.isEmpty() ? QString() : QStringLiteral(", l") + mark.mid(1));
    return mark.isEmpty() ? QString() : mark + QStringLiteral(": ");
}

// Compiles the schema document that `read` parses (with the safe settings),
// its includes and imports read from local files only.
template <typename Read>
SchemaCompileResult CompileSchemaDocument(const QString& path, Read&& read)
{
    SetUpLibxml();
    SchemaCompileResult result;
    xmlExternalEntityLoader before = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(LocalFilesOnly);
    QStringList refused;
    g_refusedAddresses = &refused;
    struct Restore {
        xmlExternalEntityLoader loader;
        ~Restore()
        {
            xmlSetExternalEntityLoader(loader);
            g_refusedAddresses = nullptr;
        }
    } restore{before};
    // The schema document itself is read with the safe settings.
    xmlResetLastError();
    xmlDocPtr doc = read();
    if (!doc) {
        const xmlError* err = xmlGetLastError();
        result.description = err && err->message ? QString::fromUtf8(err->message).trimmed()
                                                 : QStringLiteral("The schema file cannot be read");
        return result;
    }
    result.read = true;
    CompileCollector collector;
    collector.main = doc;
    xmlSchemaParserCtxtPtr ctxt = xmlSchemaNewDocParserCtxt(doc);
    xmlSchemaPtr schema = nullptr;
    if (ctxt) {
        xmlSchemaSetParserStructuredErrors(ctxt, CollectSchemaError, &collector);
        schema = xmlSchemaParse(ctxt);
        xmlSchemaFreeParserCtxt(ctxt);
    }
    result.compiled = schema != nullptr && !collector.firstError;
    if (schema)
        xmlSchemaFree(schema);
    const QString mainFile = doc->URL ? FromXml(doc->URL) : path;
    xmlFreeDoc(doc);
    if (result.compiled)
        return result;

    CompileProblem error;
    if (collector.firstError)
        error = *collector.firstError;
    else
        error.message = QStringLiteral("The schema does not compile");
    // An error that names a namespace whose import was not read follows from
    // that import: it leads, and it is the declaration shown.
    const CompileProblem* cause = nullptr;
    for (const CompileProblem& s : collector.skippedImports) {
        if (s.inMain && !s.importNamespace.isEmpty() &&
            error.message.contains(QLatin1Char('{') + s.importNamespace + QLatin1Char('}'))) {
            cause = &s;
            break;
        }
    }
    // A schema on the network is named as one not read, never fetched.
    auto notRead = [&](const CompileProblem& p) {
        if (!refused.contains(p.readerLocation))
            return p.message;
        refused.removeAll(p.readerLocation);
        return QStringLiteral("the ") + p.reader + QStringLiteral(" of '") + p.readerLocation +
               QStringLiteral("' was not read: schemas are read from local files only, never from the network.");
    };
    QStringList lines;
    if (cause)
        lines << LineMark(*cause, mainFile) + notRead(*cause);
    lines << LineMark(error, mainFile) + (error.reader.isEmpty() ? error.message : notRead(error));
    for (const QString& address : refused)
        lines << QStringLiteral("Not read (schemas are read from local files only): ") + address;
    result.description = lines.join(QStringLiteral("\r\n"));
    const CompileProblem& shown = cause ? *cause : error;
    result.line = shown.placeLine;
    result.path = shown.path;
    result.elementPlaces = shown.places;
    return result;
}

// The schema document's text as the program's parse reads it (ParserBytes):
// UTF-8 with the declared encoding ignored, so that a code-page name of the
// program's encoding list reads as the program writes it. Its includes and
// imports are found from `location`.
xmlDocPtr ReadSchemaText(const ParseText& source, const QString& location)
{
    const QByteArray utf8 = ParserBytes(source);
    const QByteArray url = location.toUtf8();
    return xmlReadMemory(utf8.constData(), int(utf8.size()), location.isEmpty() ? nullptr : url.constData(), "UTF-8",
                         XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
}

}  // namespace

SchemaCompileResult CompileSchema(const QString& path)
{
    // The file read as the program opens a document (ReadDocumentText), not
    // by libxml2's own reading of its encoding: a schema the program saved
    // compiles as the text it saved.
    return CompileSchemaDocument(path, [&]() -> xmlDocPtr {
        DocumentText text;
        try {
            text = ReadDocumentText(ReadWholeFile(path));
        } catch (const AppError&) {
            return nullptr;
        }
        ParseText source;
        if (text.isUtf8)
            source.utf8 = &text.utf8;
        else
            source.text = &text.text;
        return ReadSchemaText(source, path);
    });
}

SchemaCompileResult CompileSchemaText(const QString& text, const QString& location)
{
    ParseText source;
    source.text = &text;
    return CompileSchemaDocument(location, [&] { return ReadSchemaText(source, location); });
}

bool CompileSchemaFile(const QString& path, QString& error)
{
    const SchemaCompileResult r = CompileSchema(path);
    error = r.description;
    return r.compiled;
}
