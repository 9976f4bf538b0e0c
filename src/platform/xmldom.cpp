#include "platform/xmldom.h"

#include "platform/error.h"
#include "platform/longwork.h"
#include "platform/textcodec.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QVector>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlsave.h>
#include <libxml/uri.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <utility>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <mutex>

namespace xmldetail {

struct DocData {
    ~DocData()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
    xmlDocPtr doc = nullptr;
    XmlParseError error;
    bool hasDeclaration = false;
    QString declaration;
    // The document type declaration as written, between "<!DOCTYPE " and
    // its closing ">"; a null string when it could not be taken.
    QString doctype;
    // Elements whose namespace declarations stand among their attributes: the
    // qualified names in the order written. libxml2 keeps declarations apart.
    QHash<const xmlNode*, QVector<QByteArray>> attributeOrder;
    QString selectionNamespaces;
    // A streamed parse: the namespace names of the whole document, which
    // the tree kept (the document element alone) cannot tell.
    bool streamed = false;
    bool streamNeedsTree = false;  // a stream that stopped: see StreamNeedsTree
    QStringList streamedNamespaces;
    // Qualified names of elements and attributes by their prefix and local
    // name pointers (libxml2 keeps one copy of each name per document), so
    // that every node of a name hands out the same shared string.
    QHash<std::pair<const void*, const void*>, QString> names;
    // The names last handed out, by their pointers' hash: a document repeats
    // a few names over and over.
    struct RecentName {
        const void* prefix = nullptr;
        const void* name = nullptr;
        QString qualified;
    };
    std::array<RecentName, 32> recentNames;
};

// The text of a parse: the string, or its UTF-8 bytes (valid UTF-8), or
// both; the other form is made only where it is needed (the string for the
// place of an error).
struct ParseText {
    const QString* text = nullptr;
    const QByteArray* utf8 = nullptr;
    mutable QString decoded;
    const QString& Text() const;
};

}  // namespace xmldetail

using xmldetail::DocData;
using xmldetail::ParseText;

namespace {

int g_refusedLoads = 0;

xmlParserInputPtr RefuseExternalLoad(const char*, const char*, xmlParserCtxtPtr)
{
    ++g_refusedLoads;
    return nullptr;
}

void IgnoreGenericError(void*, const char*, ...) {}

void SetUpLibxml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalLoad);
        xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
        xmlSubstituteEntitiesDefault(0);
        xmlLoadExtDtdDefaultValue = 0;
    });
}

// UTF-8 to text. A U+FEFF at the start is a character of the value here;
// QString::fromUtf8 would drop it as a byte-order mark.
QString Utf8Text(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

}  // namespace

const QString& xmldetail::ParseText::Text() const
{
    if (text)
        return *text;
    if (decoded.isNull() && utf8)
        decoded = Utf8Text(*utf8);
    return decoded;
}

namespace {

QString FromXml(const xmlChar* s) { return s ? Utf8Text(reinterpret_cast<const char*>(s)) : QString(); }

QString FromXmlOwned(xmlChar* s)
{
    QString r = FromXml(s);
    if (s)
        xmlFree(s);
    return r;
}

QString Qualified(const xmlChar* prefix, const xmlChar* name)
{
    if (prefix && *prefix)
        return FromXml(prefix) + QLatin1Char(':') + FromXml(name);
    return FromXml(name);
}

// A value as libxml2 hands it to the start-tag callback when it does not
// substitute entities: "&" is written "&#38;" and a reference to a declared
// entity stays "&name;". Namespace names come this way.
QList<XmlValuePart> RawValueParts(const xmlChar* raw)
{
    QList<XmlValuePart> parts;
    if (!raw)
        return parts;
    const QByteArray value(reinterpret_cast<const char*>(raw));
    QByteArray text;
    auto flush = [&] {
        if (!text.isEmpty())
            parts << XmlValuePart{false, Utf8Text(text)};
        text.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '&') {
            text += value[i];
            continue;
        }
        const qsizetype end = value.indexOf(';', i);
        if (end < 0) {
            text += value.mid(i);
            break;
        }
        const QByteArray ref = value.mid(i + 1, end - i - 1);
        if (ref == "#38") {
            text += '&';
        } else {
            flush();
            parts << XmlValuePart{true, QString::fromUtf8(ref)};
        }
        i = end;
    }
    flush();
    return parts;
}

}  // namespace

QString XmlValueText(const QList<XmlValuePart>& parts)
{
    if (parts.size() == 1 && !parts[0].entityReference)
        return parts[0].text;
    QString out;
    for (const XmlValuePart& p : parts)
        out += p.entityReference ? QLatin1Char('&') + p.text + QLatin1Char(';') : p.text;
    return out;
}

namespace {

QString NamespaceName(const xmlChar* href) { return XmlValueText(RawValueParts(href)); }

bool IsXmlBlank(xmlChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// ------------------------------------------------------------ one parse

struct ParseState {
    DocData* data = nullptr;
    xmlParserCtxtPtr ctxt = nullptr;
    bool failed = false;
    int code = 0;
    long byteOffset = -1;
    QString reason;
    long doctypeEnd = -1;  // just after the document type declaration's ">"
    xmlDocPtr placeholders = nullptr;  // holds the entities of OnGetEntity
    const QByteArray* utf8 = nullptr;  // the bytes parsed (the parser reads them where they are)
    struct StreamState* stream = nullptr;  // a streamed parse
    QString streamedDoctype;  // a streamed parse: the declaration as written (null: not taken)
};

ParseState* g_parse = nullptr;  // the parse in progress (one thread, no nesting)

long InputOffset(xmlParserCtxtPtr ctxt)
{
    if (!ctxt || ctxt->inputNr < 1 || !ctxt->inputTab[0])
        return -1;
    xmlParserInputPtr in = ctxt->inputTab[0];
    if (!in->base || !in->cur)
        return -1;
    return long(in->consumed) + long(in->cur - in->base);
}

// Whether an error of libxml2 breaks well-formedness, namespace
// well-formedness included. libxml2 reports validity errors and some
// warnings at its error level too; those leave a document well-formed.
bool BreaksWellFormedness(const xmlError* err)
{
    if (err->level == XML_ERR_FATAL)
        return true;
    if (err->level != XML_ERR_ERROR)
        return false;
    // A namespace name that is no URI reference is not one of them.
    if (err->domain == XML_FROM_NAMESPACE)
        return err->code != XML_WAR_NS_URI;
    // Something the parser did not expect is not taken for well-formed.
    return err->code == XML_ERR_INTERNAL_ERROR;
}

void OnStructuredError(void*, xmlErrorPtr err)
{
    if (!g_parse || !err || g_parse->failed || !BreaksWellFormedness(err))
        return;
    g_parse->failed = true;
    g_parse->code = err->code;
    g_parse->reason = QString::fromUtf8(err->message ? err->message : "").trimmed();
    g_parse->byteOffset = InputOffset(g_parse->ctxt);
}

// The qualified names of the attributes of the start tag the parser has just
// read, in the order written. The tag is in the input buffer right before the
// current position (a literal "<" cannot occur inside it, so the nearest one
// back is its start).
bool WrittenAttributeNames(xmlParserCtxtPtr ctxt, QVector<QByteArray>& names)
{
    xmlParserInputPtr in = ctxt->input;
    if (!in || !in->cur || !in->base)
        return false;
    const xmlChar* p = in->cur;
    while (p > in->base && *p != '<')
        --p;
    if (*p != '<')
        return false;
    const xmlChar* end = in->cur;
    ++p;
    while (p < end && !IsXmlBlank(*p) && *p != '/' && *p != '>')
        ++p;
    for (;;) {
        while (p < end && IsXmlBlank(*p))
            ++p;
        if (p >= end || *p == '/' || *p == '>')
            break;
        const xmlChar* nameStart = p;
        while (p < end && !IsXmlBlank(*p) && *p != '=')
            ++p;
        names << QByteArray(reinterpret_cast<const char*>(nameStart), int(p - nameStart));
        while (p < end && IsXmlBlank(*p))
            ++p;
        if (p >= end || *p != '=')
            return false;
        ++p;
        while (p < end && IsXmlBlank(*p))
            ++p;
        if (p >= end || (*p != '"' && *p != '\''))
            return false;
        const xmlChar quote = *p++;
        while (p < end && *p != quote)
            ++p;
        if (p >= end)
            return false;
        ++p;
    }
    return true;
}

// Records the written order of an element's attributes when namespace
// declarations stand among them. libxml2 keeps declarations apart.
void RecordAttributeOrder(xmlParserCtxtPtr ctxt, xmlNodePtr element)
{
    QVector<QByteArray> names;
    if (element && WrittenAttributeNames(ctxt, names))
        g_parse->data->attributeOrder.insert(element, names);
}

// Puts attributes in the order written: each where its name stands in
// `order`, those it does not name last, in the order they had.
template <typename Attributes, typename NameOf>
void OrderAsWritten(Attributes& attributes, const QVector<QByteArray>& order, NameOf nameOf)
{
    using T = std::remove_cvref_t<decltype(attributes[0])>;
    QHash<QByteArray, int> placeOf;
    placeOf.reserve(order.size());
    for (int i = 0; i < int(order.size()); ++i)
        placeOf.insert(order[i], i);
    QList<std::pair<int, T>> placed;
    placed.reserve(attributes.size());
    for (const T& a : attributes)
        placed.append({placeOf.value(nameOf(a).toUtf8(), int(order.size())), a});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < placed.size(); ++i)
        attributes[std::size_t(i)] = placed[i].second;
}

// The parser reports the external subset right after the document type
// declaration's closing ">": where the declaration ends in the text.
void OnExternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId)
{
    xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
    if (g_parse && g_parse->doctypeEnd < 0)
        g_parse->doctypeEnd = InputOffset(static_cast<xmlParserCtxtPtr>(ctx));
}

// A reference to a parameter entity: from here on an entity that is not
// declared may be declared where the parser does not read (XML makes that a
// validity error, not a well-formedness error). libxml2 takes note of such a
// reference only once it has read the entity, which it never does for an
// external one here. A reference has just been read when the input stands
// after its ";" (libxml2 also looks a parameter entity up right after its
// declaration, which is no reference).
xmlEntityPtr OnGetParameterEntity(void* ctx, const xmlChar* name)
{
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    const xmlParserInputPtr in = ctxt->input;
    if (in && in->base && in->cur && in->cur > in->base && in->cur[-1] == ';')
        ctxt->hasPErefs = 1;
    return xmlSAX2GetParameterEntity(ctx, name);
}

// An entity the document does not declare, where XML lets the external DTD
// or a parameter entity (never read here) declare it: an empty stand-in, so
// that the reference is kept as a reference in attribute values too (libxml2
// drops an undeclared one there). The stand-ins live apart from the document
// and go with the parse.
xmlEntityPtr OnGetEntity(void* ctx, const xmlChar* name)
{
    xmlEntityPtr found = xmlSAX2GetEntity(ctx, name);
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (found || !g_parse || ctxt->inSubset != 0 || ctxt->standalone == 1 ||
        (!ctxt->hasExternalSubset && !ctxt->hasPErefs))
        return found;
    if (!g_parse->placeholders) {
        g_parse->placeholders = xmlNewDoc(BAD_CAST "1.0");
        if (!g_parse->placeholders || !xmlCreateIntSubset(g_parse->placeholders, BAD_CAST "x", nullptr, nullptr))
            return nullptr;
    }
    xmlEntityPtr standIn = xmlGetDocEntity(g_parse->placeholders, name);
    if (!standIn)
        standIn = xmlAddDocEntity(g_parse->placeholders, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr,
                                  BAD_CAST "");
    return standIn;
}

// libxml2 joins a CDATA section to one that ends right before it; here the
// sections stay apart, as written.
void OnCdataBlock(void* ctx, const xmlChar* value, int len)
{
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlNodePtr parent = ctxt->node;
    if (parent && parent->last && parent->last->type == XML_CDATA_SECTION_NODE) {
        xmlNodePtr section = xmlNewCDataBlock(ctxt->myDoc, value, len);
        if (section && !xmlAddChild(parent, section))
            xmlFreeNode(section);
        return;
    }
    xmlSAX2CDataBlock(ctx, value, len);
}

// Two attributes of one element whose namespace names are equal once the
// entity references written in them are expanded have the same name, which
// breaks namespace well-formedness; libxml2 compares the names unexpanded.
// The expansion is libxml2's, with its limits.
void CheckExpandedAttributeNames(xmlParserCtxtPtr ctxt, int nbAttributes, const xmlChar** attributes)
{
    bool referenced = false;
    for (int i = 0; i < nbAttributes && !referenced; ++i)
        referenced = attributes[i * 5 + 2] && xmlStrchr(attributes[i * 5 + 2], '&');
    if (!referenced || nbAttributes < 2 || !g_parse || g_parse->failed)
        return;
    QSet<std::pair<QByteArray, QByteArray>> seen;
    for (int i = 0; i < nbAttributes; ++i) {
        const xmlChar* local = attributes[i * 5];
        const xmlChar* uri = attributes[i * 5 + 2];
        if (!uri)
            continue;
        QByteArray name(reinterpret_cast<const char*>(uri));
        if (name.contains('&')) {
            xmlChar* expanded = xmlStringDecodeEntities(ctxt, uri, XML_SUBSTITUTE_REF, 0, 0, 0);
            if (!expanded)
                return;
            name = QByteArray(reinterpret_cast<const char*>(expanded));
            xmlFree(expanded);
        }
        const auto key = std::make_pair(QByteArray(reinterpret_cast<const char*>(local)), name);
        if (seen.contains(key)) {
            g_parse->failed = true;
            g_parse->code = XML_NS_ERR_ATTRIBUTE_REDEFINED;
            g_parse->reason = QStringLiteral("Namespaced Attribute %1 in '%2' redefined")
                                  .arg(QString::fromUtf8(key.first), QString::fromUtf8(key.second));
            g_parse->byteOffset = InputOffset(ctxt);
            return;
        }
        seen.insert(key);
    }
}

void OnStartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                      int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                      const xmlChar** attributes)
{
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                          attributes);
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (g_parse && nbNamespaces > 0 && nbAttributes > 0 && ctxt->node)
        RecordAttributeOrder(ctxt, ctxt->node);
    CheckExpandedAttributeNames(ctxt, nbAttributes, attributes);
}

// What an element's xml:space says, given its parent's. The value is read as
// written (a default from the DTD does not count): one that refers to an
// entity is neither "preserve" nor "default".
bool InPreserve(xmlNodePtr element, bool inherited)
{
    if (!element->properties)
        return inherited;
    const xmlAttrPtr space = xmlHasNsProp(element, BAD_CAST "space", XML_XML_NAMESPACE);
    if (!space || space->type != XML_ATTRIBUTE_NODE || !space->children || space->children->next ||
        space->children->type != XML_TEXT_NODE)
        return inherited;
    const xmlChar* v = space->children->content;
    if (xmlStrEqual(v, BAD_CAST "preserve"))
        return true;
    if (xmlStrEqual(v, BAD_CAST "default"))
        return false;
    return inherited;
}

bool BlankContent(const xmlChar* c)
{
    while (c && *c && IsXmlBlank(*c))
        ++c;
    return !c || !*c;
}

// Mixed content: an element that holds text other than white space, a CDATA
// section or an entity reference.
bool HoldsCharacterData(xmlNodePtr element)
{
    for (xmlNodePtr c = element->children; c; c = c->next) {
        if (c->type == XML_CDATA_SECTION_NODE || c->type == XML_ENTITY_REF_NODE)
            return true;
        if (c->type == XML_TEXT_NODE && !BlankContent(c->content))
            return true;
    }
    return false;
}

// Takes out the text nodes that hold only white space, except where it is
// content: under xml:space="preserve" and in mixed content (the depth of a
// parsed tree is bounded by the parser, so recursion is safe here).
void StripBlankText(xmlNodePtr parent, bool preserve)
{
    const bool keep = preserve || (parent->type == XML_ELEMENT_NODE && HoldsCharacterData(parent));
    xmlNodePtr n = parent->children;
    while (n) {
        xmlNodePtr next = n->next;
        if (n->type == XML_TEXT_NODE && !keep) {
            const xmlChar* c = n->content;
            while (c && *c && IsXmlBlank(*c))
                ++c;
            if (!c || !*c) {
                xmlUnlinkNode(n);
                xmlFreeNode(n);
            }
        } else if (n->type == XML_ELEMENT_NODE) {
            StripBlankText(n, InPreserve(n, preserve));
        }
        n = next;
    }
}

// Byte offset in UTF-8 -> UTF-16 offset in the text.
long Utf16Offset(const QString& text, const QByteArray& utf8, long byteOffset)
{
    if (byteOffset <= 0)
        return 0;
    if (byteOffset >= utf8.size())
        return text.size();
    return Utf8Text(QByteArrayView(utf8.constData(), byteOffset)).size();
}

// Lines end at CR LF, LF or a CR alone, as XML reads them (and as the text
// panes show them).
void FillErrorPosition(XmlParseError& e, const QString& text, long offset)
{
    offset = qBound(0L, offset, long(text.size()));
    const QChar* c = text.constData();
    long line = 1;
    long lineStart = 0;
    for (long i = 0; i < offset; ++i) {
        if (c[i] == u'\r' || (c[i] == u'\n' && (i == 0 || c[i - 1] != u'\r')))
            ++line;
        if (c[i] == u'\r' || c[i] == u'\n')
            lineStart = i + 1;
    }
    e.line = line;
    e.linePos = offset - lineStart + 1;
    e.filePos = offset + 1;
    long lineEnd = lineStart;
    while (lineEnd < text.size() && c[lineEnd] != u'\r' && c[lineEnd] != u'\n')
        ++lineEnd;
    e.srcText = text.mid(int(lineStart), int(lineEnd - lineStart));
}

// The XML declaration as written at the start of the text (its text after
// the target), when there is one.
bool FindDeclaration(const QString& text, QString& out)
{
    int start = 0;
    if (text.startsWith(QChar(0xFEFF)))
        start = 1;
    if (text.mid(start, 5) != QLatin1String("<?xml") || text.size() <= start + 5)
        return false;
    const QChar c = text[start + 5];
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
        return false;
    const int close = text.indexOf(QLatin1String("?>"), start + 5);
    if (close < 0)
        return false;
    out = text.mid(start + 5, close - start - 5).trimmed();
    // Line breaks as the parser hands them over everywhere else.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return true;
}

// libxml2 checks the form of a declared encoding name even when it is told
// to ignore the encoding, and the program's own encoding list offers the
// code-page names "8859-1", "8859-2", "850", "1252" and "1255", which start
// with a digit. A document that declares one of those (as the program writes
// it) is parsed as if its name started with a letter, every position kept;
// the declaration node keeps the name as written (it is read from the text
// itself). Any other name goes to the parser as it is, so a name that breaks
// the form of an encoding name is still an error.
QString WithParsableEncodingName(const QString& text)
{
    const int start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    if (text.mid(start, 5) != QLatin1String("<?xml"))
        return text;
    const int close = text.indexOf(QLatin1String("?>"), start + 5);
    if (close < 0)
        return text;
    static const QRegularExpression name(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch m = name.match(text.left(close), start + 5);
    if (!m.hasMatch())
        return text;
    static const QStringList codePages = {QStringLiteral("8859-1"), QStringLiteral("8859-2"), QStringLiteral("850"),
                                          QStringLiteral("1252"), QStringLiteral("1255")};
    if (!codePages.contains(m.captured(2)))
        return text;
    QString out = text;
    out[m.capturedStart(2)] = QLatin1Char('X');
    return out;
}

// The document type declaration as written (its text between "<!DOCTYPE"
// and the closing ">", white space at its start left out), found from where
// the parser said it ends. Before it the prolog holds only the XML
// declaration, comments, processing instructions and white space.
QString WrittenDoctype(const QByteArray& utf8, long end)
{
    if (end <= 0 || end > utf8.size() || utf8.at(qsizetype(end - 1)) != char('>'))
        return {};
    const QByteArrayView text(utf8.constData(), end);
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (i < end && IsXmlBlank(xmlChar(text[i])))
            ++i;
        const QByteArrayView rest = text.sliced(i);
        qsizetype close = -1;
        if (rest.startsWith("<!--")) {
            close = text.indexOf("-->", i + 4);
            close = close < 0 ? -1 : close + 3;
        } else if (rest.startsWith("<?")) {
            close = text.indexOf("?>", i + 2);
            close = close < 0 ? -1 : close + 2;
        } else if (rest.startsWith("<!DOCTYPE")) {
            break;
        }
        if (close < 0)
            return {};
        i = close;
    }
    i += 9;
    while (i < end - 1 && IsXmlBlank(xmlChar(text[i])))
        ++i;
    QString declaration = Utf8Text(text.sliced(i, end - 1 - i));
    declaration.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    declaration.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return declaration;
}

// The document type declaration as libxml2 writes it, between "<!DOCTYPE "
// and the closing ">".
QString DumpedDoctype(xmlNodePtr dtd)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        throw AppError::FromNumber(7);
    xmlNodeDump(buffer, dtd->doc, dtd, 0, 0);
    QString text = FromXml(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    const QString open = QStringLiteral("<!DOCTYPE ");
    if (text.startsWith(open))
        text.remove(0, open.size());
    if (text.endsWith(QLatin1Char('>')))
        text.chop(1);
    return text;
}

// ------------------------------------------------------------ a streamed parse
//
// The document's own nodes do not become a tree: each goes to the sink as the
// parser reads it, in the form the tree would have given it. Everything the
// parser itself reads back (the document type with its entities, the content
// of entities, which it parses apart, and the document element, which the
// caller gets back) is made by libxml2's own tree builder as in any parse.

struct StreamState {
    XmlStreamSink* sink = nullptr;  // none: a check, which hands over and makes nothing
    int depth = 0;                  // elements open
    std::string bytes;              // characters read and not yet handed over, as UTF-8 (its room kept)
    QString text;                   // the same decoded, when handed over (its room kept)
    std::vector<bool> preserve{false};  // xml:space="preserve" in force, per open element
    // Per open element: what its content has shown so far.
    enum Content : uint8_t { Nothing, BlankHeld, CharacterData };
    std::vector<Content> content{Nothing};
    bool needsTree = false;  // blank text not handed over turned out to be content
    QSet<QString> namespaceNames;
    std::exception_ptr error;       // what the sink raised
    // The attributes of the element being handed over: the first `used`
    // (their strings' and lists' room kept from one element to the next).
    std::vector<XmlStreamAttribute> attributes;
};

// (XmlStreamValue::Text, below.)
void DecodeInto(QString& out, QByteArrayView utf8);

}  // namespace

const QString& XmlStreamValue::Text() const
{
    if (!m_decoded) {
        DecodeInto(*m_room, m_utf8);
        m_decoded = true;
    }
    return *m_room;
}

namespace {

// UTF-8 of the parser (whole characters) into a string whose room is kept
// from one value to the next; a U+FEFF at the start stays, as Utf8Text keeps it.
void DecodeInto(QString& out, QByteArrayView utf8)
{
    static QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const qsizetype n = utf8.size();
    out.resize(n);
    // ASCII, most of a document, is widened as it stands; the decoder takes
    // the rest from the first character that is not.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype i = 0;
    while (i < n && s[i] < 0x80) {
        d[i] = s[i];
        ++i;
    }
    if (i == n)
        return;
    decoder.resetState();
    const QChar* end = decoder.appendToBuffer(out.data() + i, utf8.sliced(i));
    out.resize(end - out.constData());
}

// The sink while the parse holds: nothing more after the parse's error or
// after the sink has failed.
XmlStreamSink* Sink()
{
    StreamState* st = g_parse->stream;
    return g_parse->failed || st->error || st->needsTree ? nullptr : st->sink;
}

// Character data (text other than white space, a CDATA section, an entity
// reference) in the open element: its white space is content from here on.
// White space dropped before it would have been content too: the stream
// cannot give this document, and stops.
void CharacterDataFollows()
{
    StreamState* st = g_parse->stream;
    StreamState::Content& c = st->content.back();
    if (c == StreamState::BlankHeld && !st->needsTree) {
        st->needsTree = true;
        xmlStopParser(g_parse->ctxt);
    }
    c = StreamState::CharacterData;
}

template <typename F>
void ToSink(F&& f)
{
    if (!Sink())
        return;
    try {
        f(*g_parse->stream->sink);
    } catch (...) {
        g_parse->stream->error = std::current_exception();
        // Nothing more is handed over: the rest need not be read.
        xmlStopParser(g_parse->ctxt);
    }
}

// An event of the document itself (not of an entity's content, which the
// parser reads with a context of its own, nor of the document type).
bool OfTheDocument(void* ctx)
{
    return g_parse && g_parse->stream && ctx == g_parse->ctxt && g_parse->ctxt->inSubset == 0;
}

// Hands over the text read since the last node: a text node as the tree
// would keep it (joined, and white space alone dropped where it is no
// content: xml:space does not say "preserve" and no character data came
// before it in its element).
void FlushText()
{
    StreamState* st = g_parse->stream;
    if (st->bytes.empty())
        return;
    bool blank = true;
    for (const char c : std::as_const(st->bytes))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            blank = false;
            break;
        }
    if (!blank)
        CharacterDataFollows();
    if (!blank || st->preserve.back() || st->content.back() == StreamState::CharacterData) {
        // The pieces are whole characters: decoded at once they give what
        // each would give (a U+FEFF at the start kept, as Utf8Text keeps it).
        const XmlStreamValue text(QByteArrayView(st->bytes.data(), qsizetype(st->bytes.size())), &st->text);
        ToSink([&](XmlStreamSink& s) { s.Leaf(NODE_TEXT, QStringLiteral("#text"), text); });
    } else {
        st->content.back() = StreamState::BlankHeld;
    }
    st->bytes.clear();
}

void OnStreamCharacters(void* ctx, const xmlChar* ch, int len)
{
    if (!OfTheDocument(ctx)) {
        xmlSAX2Characters(ctx, ch, len);
        return;
    }
    // The characters come whole (the parser never parts a character's bytes)
    // and in many small pieces (a reference to "&amp;" is one): they are
    // gathered as they are and decoded once the text is handed over.
    StreamState* st = g_parse->stream;
    if (st->depth > 0 && len > 0 && st->sink && !st->needsTree)
        st->bytes.append(reinterpret_cast<const char*>(ch), std::size_t(len));
}

// An attribute's value in its pieces, as the tree's attribute node would
// hold them, written into `parts` (the room of its strings kept): libxml2's
// own reading of the value (which also makes the entity's content that a
// later reference finds). Returns the value's bytes when it is one piece of
// text ("" when it is an empty value), else nothing; they stand in the
// parser's input or in `copy`. Only the bytes from `value` up to `end` are read: the
// parser hands a value over where it stands in its input, or as a copy of
// its own where it has replaced character references, normalised white
// space or kept entity references (a character reference to "&" then
// stands as "&#38;"), so a value holds a reference exactly when an "&"
// stands in it.
std::optional<QByteArrayView> StreamValueParts(xmlParserCtxtPtr ctxt, const xmlChar* value, const xmlChar* end,
                                               QList<XmlValuePart>& parts, QByteArray& copy)
{
    const int length = int(end - value);
    if (!std::memchr(value, '&', std::size_t(length))) {
        const QByteArrayView text(reinterpret_cast<const char*>(value), length);
        if (text.isEmpty()) {
            parts.clear();
        } else {
            parts.resize(1);
            XmlValuePart& part = parts.first();
            part.entityReference = false;
            DecodeInto(part.text, text);
        }
        return text;
    }
    parts.clear();
    std::optional<QByteArrayView> result;
    xmlNodePtr list = xmlStringLenGetNodeList(ctxt->myDoc, value, length);
    if (list && !list->next && list->type == XML_TEXT_NODE) {
        copy = QByteArray(list->content ? reinterpret_cast<const char*>(list->content) : "");
        result = QByteArrayView(copy);
    }
    for (xmlNodePtr c = list; c; c = c->next) {
        if (c->type == XML_ENTITY_REF_NODE) {
            parts << XmlValuePart{true, FromXml(c->name)};
        } else if (c->type == XML_TEXT_NODE && c->content && *c->content) {
            if (!parts.isEmpty() && !parts.last().entityReference)
                parts.last().text += FromXml(c->content);
            else
                parts << XmlValuePart{false, FromXml(c->content)};
        }
    }
    xmlFreeNodeList(list);
    return result;
}

QString StreamName(const xmlChar* prefix, const xmlChar* name)
{
    DocData& data = *g_parse->data;
    const auto slot = ((reinterpret_cast<uintptr_t>(name) ^ reinterpret_cast<uintptr_t>(prefix) * 31) >> 3) %
                      data.recentNames.size();
    DocData::RecentName& recent = data.recentNames[slot];
    if (recent.name == name && recent.prefix == prefix && !recent.qualified.isNull())
        return recent.qualified;
    const auto key = std::make_pair(static_cast<const void*>(prefix), static_cast<const void*>(name));
    auto it = data.names.constFind(key);
    if (it == data.names.constEnd())
        it = data.names.insert(key, Qualified(prefix, name));
    recent = {prefix, name, it.value()};
    return it.value();
}

void OnStreamStartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                            int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                            const xmlChar** attributes)
{
    if (!OfTheDocument(ctx)) {
        OnStartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                         attributes);
        return;
    }
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    StreamState* st = g_parse->stream;
    FlushText();
    // The text handed over has stopped the parse (the stream cannot give
    // this document): the parser has freed its input, and the attributes'
    // values may point into it. Nothing of the element is read, nor handed
    // to libxml2's own tree builder, which reads the byte after each value.
    if (st->needsTree)
        return;
    const bool root = st->depth == 0;
    ++st->depth;
    if (!st->sink) {
        // A check: the parser's own checks, and the expanded names'.
        st->preserve.push_back(st->preserve.back());
        st->content.push_back(StreamState::Nothing);
        if (root)
            OnStartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                             attributes);
        else
            CheckExpandedAttributeNames(ctxt, nbAttributes, attributes);
        return;
    }

    // The element's attributes go into the kept room, the first `used`.
    std::vector<XmlStreamAttribute>& room = st->attributes;
    std::size_t used = 0;
    const auto next = [&]() -> XmlStreamAttribute& {
        if (used == room.size())
            room.emplace_back();
        return room[used++];
    };
    // Namespace declarations first, as the element keeps them (the xml
    // prefix bound to its own name is no declaration there).
    for (int i = 0; i < nbNamespaces; ++i) {
        const xmlChar* p = namespaces[2 * i];
        const xmlChar* href = namespaces[2 * i + 1];
        if (p && xmlStrEqual(p, BAD_CAST "xml") && xmlStrEqual(href, XML_XML_NAMESPACE))
            continue;
        XmlStreamAttribute& a = next();
        a.name = p ? QStringLiteral("xmlns:") + FromXml(p) : QStringLiteral("xmlns");
        a.parts = RawValueParts(href);
        const QString namespaceName = XmlValueText(a.parts);
        if (!st->namespaceNames.contains(namespaceName)) {
            st->namespaceNames.insert(namespaceName);
            g_parse->data->streamedNamespaces << namespaceName;
        }
    }
    // Attributes defaulted by the document type are not the element's.
    const int written = (ctxt->loadsubset & XML_COMPLETE_ATTRS) ? nbAttributes : nbAttributes - nbDefaulted;
    bool preserve = st->preserve.back();
    for (int i = 0; i < written; ++i) {
        const xmlChar* local = attributes[5 * i];
        const xmlChar* p = attributes[5 * i + 1];
        const xmlChar* ns = attributes[5 * i + 2];
        XmlStreamAttribute& a = next();
        a.name = StreamName(p, local);
        QByteArray copy;
        const std::optional<QByteArrayView> single =
            StreamValueParts(ctxt, attributes[5 * i + 3], attributes[5 * i + 4], a.parts, copy);
        if (ns && single && xmlStrEqual(local, BAD_CAST "space") && xmlStrEqual(ns, XML_XML_NAMESPACE)) {
            if (*single == "preserve")
                preserve = true;
            else if (*single == "default")
                preserve = false;
        }
    }
    st->preserve.push_back(preserve);
    st->content.push_back(StreamState::Nothing);
    if (root) {
        // The document element is kept, with its attributes, for the caller.
        OnStartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                         attributes);
    } else {
        CheckExpandedAttributeNames(ctxt, nbAttributes, attributes);
    }
    const std::span<XmlStreamAttribute> list(room.data(), used);
    if (nbNamespaces > 0 && nbAttributes > 0) {
        QVector<QByteArray> order;
        if (WrittenAttributeNames(ctxt, order))
            OrderAsWritten(list, order, [](const XmlStreamAttribute& a) { return a.name; });
    }
    const QString name = prefix && !uri ? StreamName(nullptr, xmlDictQLookup(ctxt->dict, prefix, localname))
                                        : StreamName(prefix, localname);
    ToSink([&](XmlStreamSink& s) { s.StartElement(name, list); });
}

void OnStreamEndElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri)
{
    if (!OfTheDocument(ctx)) {
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
        return;
    }
    StreamState* st = g_parse->stream;
    if (st->depth == 0)
        return;
    FlushText();
    ToSink([](XmlStreamSink& s) { s.EndElement(); });
    --st->depth;
    if (st->preserve.size() > 1)
        st->preserve.pop_back();
    if (st->content.size() > 1)
        st->content.pop_back();
    if (st->depth == 0)
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

void OnStreamReference(void* ctx, const xmlChar* name)
{
    if (!OfTheDocument(ctx)) {
        xmlSAX2Reference(ctx, name);
        return;
    }
    if (g_parse->stream->depth == 0)
        return;
    FlushText();
    CharacterDataFollows();
    ToSink([&](XmlStreamSink& s) { s.Leaf(NODE_ENTITY_REFERENCE, FromXml(name), XmlStreamValue(QString())); });
}

void OnStreamComment(void* ctx, const xmlChar* value)
{
    if (!OfTheDocument(ctx)) {
        xmlSAX2Comment(ctx, value);
        return;
    }
    FlushText();
    ToSink([&](XmlStreamSink& s) {
        s.Leaf(NODE_COMMENT, QStringLiteral("#comment"),
               XmlStreamValue(QByteArrayView(value ? reinterpret_cast<const char*>(value) : ""), &g_parse->stream->text));
    });
}

void OnStreamProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data)
{
    if (!OfTheDocument(ctx)) {
        xmlSAX2ProcessingInstruction(ctx, target, data);
        return;
    }
    FlushText();
    ToSink([&](XmlStreamSink& s) {
        s.Leaf(NODE_PROCESSING_INSTRUCTION, FromXml(target),
               XmlStreamValue(QByteArrayView(data ? reinterpret_cast<const char*>(data) : ""), &g_parse->stream->text));
    });
}

void OnStreamCdataBlock(void* ctx, const xmlChar* value, int len)
{
    if (!OfTheDocument(ctx)) {
        OnCdataBlock(ctx, value, len);
        return;
    }
    if (g_parse->stream->depth == 0)
        return;
    FlushText();
    CharacterDataFollows();
    // Read only while the parse holds: a stop has freed the parser's input.
    // As a section's node holds it: up to a NUL, as a C string.
    ToSink([&](XmlStreamSink& s) {
        const auto* chars = reinterpret_cast<const char*>(value);
        const XmlStreamValue text(QByteArrayView(chars, qsizetype(::strnlen(chars, std::size_t(len)))),
                                  &g_parse->stream->text);
        s.Leaf(NODE_CDATA_SECTION, QStringLiteral("#cdata-section"), text);
    });
}

// The document type is complete when the parser reports the external subset.
void OnStreamExternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId)
{
    OnExternalSubset(ctx, name, externalId, systemId);
    if (!g_parse || !g_parse->stream || ctx != g_parse->ctxt)
        return;
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    xmlDtdPtr dtd = ctxt->myDoc ? ctxt->myDoc->intSubset : nullptr;
    if (!dtd || !Sink())
        return;
    g_parse->streamedDoctype = WrittenDoctype(*g_parse->utf8, g_parse->doctypeEnd);
    ToSink([&](XmlStreamSink& s) {
        QString declaration = g_parse->streamedDoctype;
        if (declaration.isNull())
            declaration = DumpedDoctype(reinterpret_cast<xmlNodePtr>(dtd));
        s.Leaf(NODE_DOCUMENT_TYPE, FromXml(dtd->name), XmlStreamValue(declaration));
    });
}

// ------------------------------------------------------------ node helpers

xmlNodePtr AsNode(void* p) { return static_cast<xmlNodePtr>(p); }

// Children that this model shows: an entity reference and the document type
// show none.
bool ShowsChildren(xmlNodePtr n)
{
    return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE;
}

bool Shown(xmlNodePtr n)
{
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE:
        return true;
    default:
        return false;
    }
}

xmlNodePtr NextShown(xmlNodePtr n)
{
    while (n && !Shown(n))
        n = n->next;
    return n;
}

xmlNodePtr PrevShown(xmlNodePtr n)
{
    while (n && !Shown(n))
        n = n->prev;
    return n;
}

void CollectText(xmlNodePtr n, QString& out)
{
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            out += FromXml(c->content);
        else if (c->type == XML_ELEMENT_NODE)
            CollectText(c, out);
    }
}

}  // namespace

int XmlRefusedExternalLoads() { return g_refusedLoads; }

namespace {
// The label of the parses that report their reading (XmlParseProgress).
QString g_progressLabel;
}  // namespace

XmlParseProgress::XmlParseProgress(const QString& label) : m_outer(std::exchange(g_progressLabel, label)) {}

XmlParseProgress::~XmlParseProgress() { g_progressLabel = m_outer; }

// ------------------------------------------------------------ XmlDocument

namespace {


// The parsable form of the bytes (see WithParsableEncodingName): the same
// bytes, or a copy with the encoding name's first character changed.
QByteArray WithParsableEncodingName(const QByteArray& utf8)
{
    const qsizetype start = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!QByteArrayView(utf8).sliced(start).startsWith("<?xml"))
        return utf8;
    const qsizetype close = utf8.indexOf("?>", start + 5);
    if (close < 0)
        return utf8;
    // The declaration is ASCII up to its end where it names a code page.
    const QString head = QString::fromLatin1(utf8.constData(), close);
    const QString parsable = WithParsableEncodingName(head);
    if (parsable == head)
        return utf8;
    QByteArray out = utf8;
    for (qsizetype i = 0; i < close; ++i)
        if (parsable[i] != head[i])
            out[i] = char(parsable[i].unicode());
    return out;
}

// The parser reads the bytes through a callback, a piece at a time, as it
// goes: it keeps no copy of the whole text (xmlCtxtReadMemory copies the
// bytes, and then converts them once more into a second buffer).
// With progress, each piece read is reported to the running work; its
// cancel ends the input (the parse fails) and is kept to be thrown on.
struct BytesReader {
    const char* data = nullptr;
    qsizetype size = 0;
    qsizetype at = 0;
    bool progress = false;
    std::exception_ptr error;
    static int Read(void* context, char* buffer, int length)
    {
        auto* r = static_cast<BytesReader*>(context);
        if (r->progress) {
            try {
                WorkStep(r->at);
            } catch (...) {
                r->error = std::current_exception();
                r->progress = false;
                r->at = r->size;  // nothing more to read
                return -1;
            }
        }
        const qsizetype n = std::min<qsizetype>(length, r->size - r->at);
        std::memcpy(buffer, r->data + r->at, std::size_t(n));
        r->at += n;
        return int(n);
    }
};

// Where the first U+FFFF stands (the bytes that could not be read in the
// document's encoding), as a UTF-16 offset; -1 when none does.
qsizetype UndecodableAt(const ParseText& source)
{
    if (source.text)
        return source.text->indexOf(QChar(kUndecodableMark));
    // Its bytes, EF BF BF, looked for by their first (a whole document is
    // read here: memchr passes over the rest many bytes at a time).
    const char* s = source.utf8->constData();
    const char* const end = s + source.utf8->size();
    for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xEF', std::size_t(end - p)))); ++p)
        if (end - p >= 3 && p[1] == '\xBF' && p[2] == '\xBF')
            return source.Text().indexOf(QChar(kUndecodableMark));
    return -1;
}

// The XML declaration at the start of the text, from the bytes: only its
// own characters are read.
bool FindDeclaration(const ParseText& source, QString& out)
{
    if (source.text)
        return FindDeclaration(*source.text, out);
    const qsizetype close = source.utf8->indexOf("?>");
    const qsizetype end = close < 0 ? std::min<qsizetype>(source.utf8->size(), 64) : close + 2;
    return FindDeclaration(Utf8Text(QByteArrayView(*source.utf8).first(end)), out);
}

// One parse of the text into `data`: its document, or its error. With a
// stream, the document's nodes go to its sink instead of the tree.
bool ParseInto(DocData& data, const ParseText& source, StreamState* stream)
{
    // Bytes that could not be read in the document's encoding: the parse
    // fails where the first of them stands.
    const qsizetype undecodable = UndecodableAt(source);
    if (undecodable >= 0) {
        XmlParseError& e = data.error;
        e.errorCode = XML_ERR_INVALID_CHAR;
        e.reason = QStringLiteral("Bytes that are not valid in the document's encoding (or a byte-order mark that "
                                  "contradicts its declaration) stand here");
        FillErrorPosition(e, source.Text(), long(undecodable));
        return false;
    }
    const QByteArray utf8 =
        source.utf8 ? WithParsableEncodingName(*source.utf8) : Utf8Exact(WithParsableEncodingName(*source.text));

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw AppError::FromNumber(7);
    ctxt->sax->serror = OnStructuredError;
    ctxt->sax->startElementNs = OnStartElementNs;
    ctxt->sax->externalSubset = OnExternalSubset;
    ctxt->sax->cdataBlock = OnCdataBlock;
    ctxt->sax->getParameterEntity = OnGetParameterEntity;
    ctxt->sax->getEntity = OnGetEntity;
    if (stream) {
        ctxt->sax->startElementNs = OnStreamStartElementNs;
        ctxt->sax->endElementNs = OnStreamEndElementNs;
        ctxt->sax->externalSubset = OnStreamExternalSubset;
        ctxt->sax->cdataBlock = OnStreamCdataBlock;
        // White space goes where other characters go, as in a parse that
        // keeps the tree (libxml2 asks the tree about blanks otherwise).
        ctxt->sax->characters = OnStreamCharacters;
        ctxt->sax->ignorableWhitespace = OnStreamCharacters;
        ctxt->sax->reference = OnStreamReference;
        ctxt->sax->comment = OnStreamComment;
        ctxt->sax->processingInstruction = OnStreamProcessingInstruction;
    }

    ParseState state;
    state.data = &data;
    state.ctxt = ctxt;
    state.utf8 = &utf8;
    state.stream = stream;
    ParseState* outer = g_parse;
    g_parse = &state;
    if (stream) {
        QString declaration;
        if (FindDeclaration(source, declaration))
            ToSink([&](XmlStreamSink& s) {
                s.Leaf(NODE_PROCESSING_INSTRUCTION, QStringLiteral("xml"), XmlStreamValue(declaration));
            });
    }
    // Safe settings: no network, nothing loaded from outside, entities kept
    // as references, the parser's default limits.
    // Recovery lets the parse go on after an error that libxml2 counts as
    // fatal to well-formedness although XML does not (an undeclared entity
    // where an external subset may declare it, a system identifier that is
    // no URI); the errors that do break it are caught above.
    const int options = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT | XML_PARSE_RECOVER;
    BytesReader reader;
    reader.data = utf8.constData();
    reader.size = utf8.size();
    reader.progress = !outer && !g_progressLabel.isEmpty() && WorkRunning();
    if (reader.progress)
        WorkStage(g_progressLabel, utf8.size());
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, &BytesReader::Read, nullptr, &reader, nullptr, "UTF-8", options);
    g_parse = outer;
    if (state.placeholders)
        xmlFreeDoc(state.placeholders);
    if (reader.error) {
        if (doc)
            xmlFreeDoc(doc);
        data.attributeOrder.clear();
        xmlFreeParserCtxt(ctxt);
        std::rethrow_exception(reader.error);
    }

    const bool ok = doc && !state.failed;
    if (!ok) {
        XmlParseError& e = data.error;
        e.errorCode = state.code ? state.code : (doc ? XML_ERR_INTERNAL_ERROR : XML_ERR_DOCUMENT_EMPTY);
        e.reason = state.reason.isEmpty() ? QStringLiteral("Document is empty") : state.reason;
        const long byteOffset = state.byteOffset >= 0 ? state.byteOffset : long(utf8.size());
        const QString& text = source.Text();
        FillErrorPosition(e, text, Utf16Offset(text, utf8, byteOffset));
        if (doc)
            xmlFreeDoc(doc);
        data.attributeOrder.clear();
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    data.doc = doc;
    StripBlankText(reinterpret_cast<xmlNodePtr>(doc), false);
    data.hasDeclaration = FindDeclaration(source, data.declaration);
    if (doc->intSubset)
        data.doctype = stream ? state.streamedDoctype : WrittenDoctype(utf8, state.doctypeEnd);
    data.streamed = stream != nullptr;
    return true;
}

}  // namespace

bool XmlDocument::LoadXml(const QString& text)
{
    SetUpLibxml();
    m_d = std::make_shared<DocData>();
    ParseText source;
    source.text = &text;
    return ParseInto(*m_d, source, nullptr);
}

bool XmlDocument::StreamXml(const QString& text, XmlStreamSink& sink)
{
    ParseText source;
    source.text = &text;
    return Stream(source, sink);
}

bool XmlDocument::StreamXmlUtf8(const QByteArray& utf8, XmlStreamSink& sink)
{
    ParseText source;
    source.utf8 = &utf8;
    return Stream(source, sink);
}

bool XmlDocument::Stream(const xmldetail::ParseText& source, XmlStreamSink& sink)
{
    SetUpLibxml();
    m_d = std::make_shared<DocData>();
    StreamState stream;
    stream.sink = &sink;
    bool ok = false;
    try {
        ok = ParseInto(*m_d, source, &stream);
    } catch (...) {
        sink.Failed();
        throw;
    }
    if (stream.error) {
        // What the sink raised ends the parse as a failure of its own.
        m_d = std::make_shared<DocData>();
        sink.Failed();
        std::rethrow_exception(stream.error);
    }
    if (stream.needsTree) {
        // Not the document's failure: no error.
        m_d = std::make_shared<DocData>();
        m_d->streamNeedsTree = true;
        ok = false;
    }
    if (!ok)
        sink.Failed();
    return ok;
}

bool XmlDocument::CheckXml(const QString& text)
{
    SetUpLibxml();
    m_d = std::make_shared<DocData>();
    StreamState stream;
    ParseText source;
    source.text = &text;
    const bool ok = ParseInto(*m_d, source, &stream);
    if (ok)
        m_d = std::make_shared<DocData>();
    return ok;
}

bool XmlDocument::StreamNeedsTree() const { return m_d && m_d->streamNeedsTree; }

bool XmlDocument::IsLoaded() const { return m_d && m_d->doc; }

const XmlParseError& XmlDocument::ParseError() const
{
    static const XmlParseError none;
    return m_d ? m_d->error : none;
}

XmlNode XmlDocument::DocumentNode() const
{
    if (!IsLoaded())
        return {};
    return XmlNode(m_d, m_d->doc, XmlNode::Kind::Node);
}

XmlNode XmlDocument::DocumentElement() const
{
    if (!IsLoaded())
        return {};
    xmlNodePtr root = xmlDocGetRootElement(m_d->doc);
    return root ? XmlNode(m_d, root, XmlNode::Kind::Node) : XmlNode();
}

void XmlDocument::SetSelectionNamespaces(const QString& declarations)
{
    if (!m_d)
        m_d = std::make_shared<DocData>();
    m_d->selectionNamespaces = declarations;
}

QString XmlDocument::SelectionNamespaces() const { return m_d ? m_d->selectionNamespaces : QString(); }

namespace {

// The serialiser's output, decoded as libxml2 hands it over, every line feed
// written CR LF: one string, with no copy of the whole text in between.
struct CrLfText {
    QString out;
    QStringDecoder decoder{QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom};

    void Add(QStringView text)
    {
        qsizetype from = 0;
        for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', from)) {
            out += text.mid(from, at - from);
            out += QStringLiteral("\r\n");
            from = at + 1;
        }
        out += text.mid(from);
    }

    static int Write(void* context, const char* buffer, int length)
    {
        auto* self = static_cast<CrLfText*>(context);
        const QString part = self->decoder.decode(QByteArrayView(buffer, length));
        self->Add(part);
        return length;
    }
};

}  // namespace

QString XmlDocument::Xml() const
{
    if (!IsLoaded() || m_d->streamed)
        return QString();
    CrLfText text;
    if (m_d->hasDeclaration)
        text.Add(QString(QStringLiteral("<?xml ") + m_d->declaration + QStringLiteral("?>\n")));
    xmlSaveCtxtPtr save = xmlSaveToIO(&CrLfText::Write, nullptr, &text, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL);
    if (!save)
        throw AppError::FromNumber(7);
    for (xmlNodePtr n = m_d->doc->children; n; n = n->next) {
        if (n->type == XML_DTD_NODE) {
            xmlSaveFlush(save);
            QString doctype = m_d->doctype.isNull() ? FromXml(n->name) : m_d->doctype;
            doctype.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.Add(QString(QStringLiteral("<!DOCTYPE ") + doctype + QStringLiteral(">\n")));
            continue;
        }
        if (!Shown(n))
            continue;
        xmlSaveTree(save, n);
        xmlSaveFlush(save);
        text.Add(u"\n");
    }
    xmlSaveClose(save);
    return text.out;
}

QStringList XmlDocument::Namespaces() const
{
    QStringList out;
    if (!IsLoaded())
        return out;
    if (m_d->streamed)
        return m_d->streamedNamespaces;
    // Iterative walk over the elements in document order.
    xmlNodePtr n = xmlDocGetRootElement(m_d->doc);
    while (n) {
        if (n->type == XML_ELEMENT_NODE)
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
                const QString uri = NamespaceName(ns->href);
                if (!out.contains(uri))
                    out << uri;
            }
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n && !n->next) {
            n = n->parent;
            if (n && n->type != XML_ELEMENT_NODE)
                n = nullptr;
        }
        if (n)
            n = n->next;
    }
    return out;
}

// ------------------------------------------------------------ XmlNode

int XmlNode::NodeType() const
{
    if (!m_ptr)
        return NODE_INVALID;
    if (m_kind == Kind::NsDecl)
        return NODE_ATTRIBUTE;
    if (m_kind == Kind::Declaration)
        return NODE_PROCESSING_INSTRUCTION;
    switch (AsNode(m_ptr)->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
    }
}

QString XmlNodeTypeName(int nodeType)
{
    switch (nodeType) {
    case NODE_ELEMENT: return QStringLiteral("element");
    case NODE_ATTRIBUTE: return QStringLiteral("attribute");
    case NODE_TEXT: return QStringLiteral("text");
    case NODE_CDATA_SECTION: return QStringLiteral("cdatasection");
    case NODE_ENTITY_REFERENCE: return QStringLiteral("entityreference");
    case NODE_ENTITY: return QStringLiteral("entity");
    case NODE_PROCESSING_INSTRUCTION: return QStringLiteral("processinginstruction");
    case NODE_COMMENT: return QStringLiteral("comment");
    case NODE_DOCUMENT: return QStringLiteral("document");
    case NODE_DOCUMENT_TYPE: return QStringLiteral("documenttype");
    case NODE_DOCUMENT_FRAGMENT: return QStringLiteral("documentfragment");
    case NODE_NOTATION: return QStringLiteral("notation");
    default: return {};
    }
}

QString XmlNode::NodeTypeString() const { return XmlNodeTypeName(NodeType()); }

QString XmlNode::NodeName() const
{
    if (!m_ptr)
        return {};
    if (m_kind == Kind::Declaration)
        return QStringLiteral("xml");
    if (m_kind == Kind::NsDecl) {
        auto ns = static_cast<xmlNsPtr>(m_ptr);
        return ns->prefix ? QStringLiteral("xmlns:") + FromXml(ns->prefix) : QStringLiteral("xmlns");
    }
    xmlNodePtr n = AsNode(m_ptr);
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        const xmlChar* prefix = n->ns ? n->ns->prefix : nullptr;
        const auto key = std::make_pair(static_cast<const void*>(prefix), static_cast<const void*>(n->name));
        auto it = m_doc->names.constFind(key);
        if (it == m_doc->names.constEnd())
            it = m_doc->names.insert(key, Qualified(prefix, n->name));
        return it.value();
    }
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("#document-fragment");
    default: return FromXml(n->name);
    }
}

QString XmlNode::Prefix() const
{
    if (!m_ptr || m_kind == Kind::Declaration)
        return {};
    if (m_kind == Kind::NsDecl)
        return static_cast<xmlNsPtr>(m_ptr)->prefix ? QStringLiteral("xmlns") : QString();
    xmlNodePtr n = AsNode(m_ptr);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns)
        return FromXml(n->ns->prefix);
    return {};
}

QString XmlNode::BaseName() const
{
    if (m_kind == Kind::NsDecl) {
        auto ns = static_cast<xmlNsPtr>(m_ptr);
        return ns->prefix ? FromXml(ns->prefix) : QStringLiteral("xmlns");
    }
    if (m_ptr && m_kind == Kind::Node &&
        (AsNode(m_ptr)->type == XML_ELEMENT_NODE || AsNode(m_ptr)->type == XML_ATTRIBUTE_NODE))
        return FromXml(AsNode(m_ptr)->name);
    return NodeName();
}

QString XmlNode::NamespaceURI() const
{
    if (!m_ptr || m_kind == Kind::Declaration)
        return {};
    if (m_kind == Kind::NsDecl)
        return QStringLiteral("http://www.w3.org/2000/xmlns/");
    xmlNodePtr n = AsNode(m_ptr);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns)
        return NamespaceName(n->ns->href);
    return {};
}

QString XmlNode::NodeValue() const
{
    if (!m_ptr)
        return {};
    if (m_kind == Kind::Declaration)
        return m_doc->declaration;
    if (m_kind == Kind::NsDecl)
        return NamespaceName(static_cast<xmlNsPtr>(m_ptr)->href);
    xmlNodePtr n = AsNode(m_ptr);
    switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return FromXml(n->content);
    case XML_ATTRIBUTE_NODE: return XmlValueText(ValueParts());
    default: return {};
    }
}

QList<XmlValuePart> XmlNode::ValueParts() const
{
    if (!m_ptr)
        return {};
    if (m_kind == Kind::NsDecl)
        return RawValueParts(static_cast<xmlNsPtr>(m_ptr)->href);
    xmlNodePtr n = AsNode(m_ptr);
    if (m_kind != Kind::Node || n->type != XML_ATTRIBUTE_NODE) {
        const QString value = NodeValue();
        return value.isEmpty() ? QList<XmlValuePart>() : QList<XmlValuePart>{XmlValuePart{false, value}};
    }
    // The attribute's children as the parser made them: text and entity
    // references (whose replacement is never read here).
    QList<XmlValuePart> parts;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ENTITY_REF_NODE) {
            parts << XmlValuePart{true, FromXml(c->name)};
        } else if (c->type == XML_TEXT_NODE && c->content && *c->content) {
            if (!parts.isEmpty() && !parts.last().entityReference)
                parts.last().text += FromXml(c->content);
            else
                parts << XmlValuePart{false, FromXml(c->content)};
        }
    }
    return parts;
}

QString XmlNode::Text() const
{
    if (!m_ptr)
        return {};
    if (m_kind != Kind::Node)
        return NodeValue();
    xmlNodePtr n = AsNode(m_ptr);
    if (n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE) {
        QString out;
        CollectText(n, out);
        return out;
    }
    return NodeValue();
}

XmlNode XmlNode::ParentNode() const
{
    if (!m_ptr || m_kind == Kind::NsDecl)
        return {};
    if (m_kind == Kind::Declaration)
        return XmlNode(m_doc, m_doc->doc, Kind::Node);
    xmlNodePtr n = AsNode(m_ptr);
    if (n->type == XML_ATTRIBUTE_NODE || !n->parent)
        return {};
    return XmlNode(m_doc, n->parent, Kind::Node);
}

XmlNode XmlNode::FirstChild() const
{
    if (!m_ptr || m_kind != Kind::Node)
        return {};
    xmlNodePtr n = AsNode(m_ptr);
    if (n->type == XML_DOCUMENT_NODE && m_doc->hasDeclaration)
        return XmlNode(m_doc, m_doc.get(), Kind::Declaration);
    if (!ShowsChildren(n))
        return {};
    xmlNodePtr c = NextShown(n->children);
    return c ? XmlNode(m_doc, c, Kind::Node) : XmlNode();
}

XmlNode XmlNode::LastChild() const
{
    if (!m_ptr || m_kind != Kind::Node)
        return {};
    xmlNodePtr n = AsNode(m_ptr);
    if (!ShowsChildren(n))
        return {};
    xmlNodePtr c = PrevShown(n->last);
    if (c)
        return XmlNode(m_doc, c, Kind::Node);
    if (n->type == XML_DOCUMENT_NODE && m_doc->hasDeclaration)
        return XmlNode(m_doc, m_doc.get(), Kind::Declaration);
    return {};
}

XmlNode XmlNode::NextSibling() const
{
    if (!m_ptr || m_kind == Kind::NsDecl)
        return {};
    if (m_kind == Kind::Declaration) {
        xmlNodePtr c = NextShown(m_doc->doc->children);
        return c ? XmlNode(m_doc, c, Kind::Node) : XmlNode();
    }
    xmlNodePtr n = AsNode(m_ptr);
    if (n->type == XML_ATTRIBUTE_NODE || !n->parent)
        return {};
    xmlNodePtr c = NextShown(n->next);
    return c ? XmlNode(m_doc, c, Kind::Node) : XmlNode();
}

XmlNode XmlNode::PreviousSibling() const
{
    if (!m_ptr || m_kind != Kind::Node)
        return {};
    xmlNodePtr n = AsNode(m_ptr);
    if (n->type == XML_ATTRIBUTE_NODE || !n->parent)
        return {};
    xmlNodePtr c = PrevShown(n->prev);
    if (c)
        return XmlNode(m_doc, c, Kind::Node);
    if (n->parent->type == XML_DOCUMENT_NODE && m_doc->hasDeclaration)
        return XmlNode(m_doc, m_doc.get(), Kind::Declaration);
    return {};
}

QList<XmlNode> XmlNode::ChildNodes() const
{
    QList<XmlNode> out;
    for (XmlNode c = FirstChild(); c; c = c.NextSibling())
        out << c;
    return out;
}

QList<XmlNode> XmlNode::Attributes() const
{
    QList<XmlNode> out;
    if (!m_ptr || m_kind != Kind::Node || AsNode(m_ptr)->type != XML_ELEMENT_NODE)
        return out;
    xmlNodePtr n = AsNode(m_ptr);
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
        out << XmlNode(m_doc, ns, Kind::NsDecl, n);
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        out << XmlNode(m_doc, a, Kind::Node);
    auto it = m_doc->attributeOrder.constFind(n);
    if (it != m_doc->attributeOrder.constEnd())
        OrderAsWritten(out, it.value(), [](const XmlNode& a) { return a.NodeName(); });
    return out;
}

QString XmlNode::GetAttribute(const QString& qualifiedName) const
{
    for (const XmlNode& a : Attributes())
        if (a.NodeName() == qualifiedName)
            return a.NodeValue();
    return {};
}

XmlDocument XmlNode::OwnerDocument() const { return XmlDocument(m_doc); }

namespace {

QList<XmlNode> Evaluate(const std::shared_ptr<DocData>& doc, xmlNodePtr context, const QString& xpath, bool single,
                        const std::function<XmlNode(xmlNodePtr)>& wrap)
{
    QList<XmlNode> out;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc->doc);
    if (!ctx)
        throw AppError::FromNumber(7);
    ctx->node = context;
    static const QRegularExpression decl(QStringLiteral("xmlns:([^\\s=]+)\\s*=\\s*(['\"])(.*?)\\2"));
    auto it = decl.globalMatch(doc->selectionNamespaces);
    while (it.hasNext()) {
        const auto m = it.next();
        xmlXPathRegisterNs(ctx, BAD_CAST m.captured(1).toUtf8().constData(),
                           BAD_CAST m.captured(3).toUtf8().constData());
    }
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST xpath.toUtf8().constData(), ctx);
    if (!result) {
        const xmlError* err = xmlGetLastError();
        const QString reason = err && err->message ? QString::fromUtf8(err->message).trimmed()
                                                   : QStringLiteral("Invalid XPath expression");
        xmlXPathFreeContext(ctx);
        throw AppError(ErrNo::InvalidProcedureCall, reason);
    }
    if (result->type == XPATH_NODESET && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = result->nodesetval->nodeTab[i];
            if (!n || (n->type != XML_ATTRIBUTE_NODE && !Shown(n)) || n->type == XML_NAMESPACE_DECL)
                continue;
            out << wrap(n);
            if (single)
                break;
        }
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    return out;
}

}  // namespace

XmlNode XmlNode::SelectSingleNode(const QString& xpath) const
{
    if (!m_ptr || m_kind != Kind::Node)
        return {};
    auto wrap = [this](xmlNodePtr n) { return XmlNode(m_doc, n, Kind::Node); };
    QList<XmlNode> r = Evaluate(m_doc, AsNode(m_ptr), xpath, true, wrap);
    return r.isEmpty() ? XmlNode() : r.first();
}

QList<XmlNode> XmlNode::SelectNodes(const QString& xpath) const
{
    if (!m_ptr || m_kind != Kind::Node)
        return {};
    auto wrap = [this](xmlNodePtr n) { return XmlNode(m_doc, n, Kind::Node); };
    return Evaluate(m_doc, AsNode(m_ptr), xpath, false, wrap);
}

QString XmlNode::DocumentTypeDeclaration() const
{
    if (!m_ptr || m_kind != Kind::Node)
        return {};
    xmlNodePtr n = AsNode(m_ptr);
    if (n->type != XML_DTD_NODE)
        return {};
    if (n == reinterpret_cast<xmlNodePtr>(m_doc->doc->intSubset) && !m_doc->doctype.isNull())
        return m_doc->doctype;
    return DumpedDoctype(n);
}

namespace {

// The network addresses that the compile under way was refused.
QStringList* g_refusedAddresses = nullptr;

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
    const QByteArray local = path.toUtf8();
    Q_UNUSED(id);
    return xmlNewInputFromFile(ctxt, local.constData());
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

}  // namespace

SchemaCompileResult CompileSchema(const QString& path)
{
    const QByteArray local = path.toUtf8();
    return CompileSchemaDocument(path, [&] { return xmlReadFile(local.constData(), nullptr, XML_PARSE_NONET); });
}

SchemaCompileResult CompileSchemaText(const QString& text, const QString& location)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray url = location.toUtf8();
    // The text is UTF-8 now, whatever its declaration says.
    return CompileSchemaDocument(location, [&] {
        return xmlReadMemory(utf8.constData(), int(utf8.size()), location.isEmpty() ? nullptr : url.constData(),
                             "UTF-8", XML_PARSE_NONET);
    });
}

bool CompileSchemaFile(const QString& path, QString& error)
{
    const SchemaCompileResult r = CompileSchema(path);
    error = r.description;
    return r.compiled;
}
