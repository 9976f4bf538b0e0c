// The one parse of a text, which LoadXml, the streamed parse and CheckXml all
// make (ParseInto): libxml2's parser context with the safe settings, owned by
// a RunningParse for the parse's scope; the callbacks that keep what libxml2
// would lose (attribute order against namespace declarations, the document
// type as written, CDATA sections apart, undeclared entities that XML allows
// kept as references); the decision of what fails a parse (among it a
// declared encoding that the text could not be saved in and read back,
// EncodingRefusal) and the error's place in the text; the blank text taken
// out of the tree after the parse; and the progress of a long parse
// (XmlParseProgress).

#include "platform/xmldom.h"

#include "platform/error.h"
#include "platform/longwork.h"
#include "platform/textcodec.h"
#include "platform/xmldetail.h"

#include <QRegularExpression>
#include <QSet>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

using namespace xmldetail;

namespace {

// ------------------------------------------------------------ callbacks of the parse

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

// Records the written order of an element's attributes when namespace
// declarations stand among them. libxml2 keeps declarations apart.
void RecordAttributeOrder(xmlParserCtxtPtr ctxt, xmlNodePtr element)
{
    QVector<QByteArray> names;
    if (element && WrittenAttributeNames(ctxt, names))
        g_parse->data->attributeOrder.insert(element, names);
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

}  // namespace

namespace xmldetail {

// ------------------------------------------------------------ callbacks the stream's fall back on

ParseState* g_parse = nullptr;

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

// The parser reports the external subset right after the document type
// declaration's closing ">": where the declaration ends in the text.
void OnExternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId)
{
    xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
    if (g_parse && g_parse->doctypeEnd < 0)
        g_parse->doctypeEnd = InputOffset(static_cast<xmlParserCtxtPtr>(ctx));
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

}  // namespace xmldetail

namespace {

// ------------------------------------------------------------ the text read, an error's place, the tree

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
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(text);
    if (!declaration.Found())
        return false;
    out = text.mid(declaration.InnerStart(), declaration.InnerLength()).trimmed();
    // Line breaks as the parser hands them over everywhere else.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return true;
}

// The encoding name that the XML declaration names, as written, and where it
// starts in `head` (the text up to the declaration's end at least); at -1
// when the declaration names none.
struct DeclaredName {
    qsizetype at = -1;
    QString name;
};

DeclaredName EncodingNameAt(QStringView head, const XmlDeclarationSpan& declaration)
{
    static const QRegularExpression name(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch m = name.match(head.first(declaration.end - 2), declaration.InnerStart());
    if (!m.hasMatch())
        return {};
    return {m.capturedStart(2), m.captured(2)};
}

// libxml2 checks the form of a declared encoding name even when it is told
// to ignore the encoding, and the program's own encoding list offers the
// code-page names "8859-1", "8859-2", "850", "1252" and "1255", which start
// with a digit. A document that declares one of those (as the program writes
// it) is parsed as if its name started with a letter, every position kept;
// the declaration node keeps the name as written (it is read from the text
// itself). Any other name goes to the parser as it is, so a name that breaks
// the form of an encoding name is still an error.
bool IsCodePageName(const QString& name)
{
    static const QStringList codePages = {QStringLiteral("8859-1"), QStringLiteral("8859-2"), QStringLiteral("850"),
                                          QStringLiteral("1252"), QStringLiteral("1255")};
    return codePages.contains(name);
}

// Where the code-page name that the declaration names starts in `head`, or -1.
qsizetype CodePageNameAt(const QString& head, const XmlDeclarationSpan& declaration)
{
    const DeclaredName declared = EncodingNameAt(head, declaration);
    return declared.at >= 0 && IsCodePageName(declared.name) ? declared.at : -1;
}

// The parse takes the text as it stands and is told to ignore the encoding
// that the declaration names; the program's read of the file the text is
// saved to decodes it by that name. So the parse refuses an encoding in
// which the program's own open would not read back what its Save writes
// (EncodingReadsBack): a name no converter of the program knows (the text
// would be written in UTF-8 under another encoding's name), or one written
// in a form whose declaration the open does not find (EBCDIC, or UTF-16 and
// UTF-32 without a byte-order mark). UTF-32 and UCS-4, written with their
// mark, and the code-page names of the program's encoding list pass, though
// libxml2's own file reader knows neither: every document the program hands
// libxml2 is read by the program first (the schemas a compile includes or
// imports too, xmlschema.cpp). The refusal is in the words libxml2 reads a
// file with: "Unsupported encoding" and the name. A name that breaks the form
// of an encoding name is left to the parse, which refuses it in its own
// words.
QString EncodingRefusal(const QString& name)
{
    static const QRegularExpression encName(QStringLiteral("^[A-Za-z][A-Za-z0-9._-]*$"));
    if (!IsCodePageName(name) && !encName.match(name).hasMatch())
        return {};
    return EncodingReadsBack(name) ? QString() : QStringLiteral("Unsupported encoding ") + name;
}

QString WithParsableEncodingName(const QString& text)
{
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(text);
    const qsizetype at = declaration.Found() ? CodePageNameAt(text, declaration) : -1;
    if (at < 0)
        return text;
    QString out = text;
    out[at] = QLatin1Char('X');
    return out;
}

// The label of the parses that report their reading (XmlParseProgress).
QString g_progressLabel;

// The parsable form of the bytes (see WithParsableEncodingName): the same
// bytes, or a copy with the encoding name's first character changed.
QByteArray WithParsableEncodingName(const QByteArray& utf8)
{
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(QByteArrayView(utf8));
    if (!declaration.Found())
        return utf8;
    // The declaration read as ASCII: a byte is a character, at the same place.
    const qsizetype at = CodePageNameAt(QString::fromLatin1(utf8.constData(), declaration.end), declaration);
    if (at < 0)
        return utf8;
    QByteArray out = utf8;
    out[at] = 'X';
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

// Where the first stand-in stands (a byte that could not be read in the
// document's encoding, or the clash of its bytes with its declaration), as
// a UTF-16 offset; -1 when none does.
qsizetype UndecodableAt(const ParseText& source)
{
    if (source.text)
        return FirstStandIn(*source.text);
    // Looked for in the bytes first (memchr passes over them many at a time).
    if (FirstStandIn(QByteArrayView(*source.utf8)) < 0)
        return -1;
    return FirstStandIn(source.Text());
}

// The XML declaration at the start of the text, from the bytes: only its
// own characters are read.
bool FindDeclaration(const ParseText& source, QString& out)
{
    if (source.text)
        return FindDeclaration(*source.text, out);
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(QByteArrayView(*source.utf8));
    if (!declaration.Found())
        return false;
    return FindDeclaration(Utf8Text(QByteArrayView(*source.utf8).first(declaration.end)), out);
}

// The declared encoding that the parse refuses (EncodingRefusal), with the
// place of its name in the text as a UTF-16 offset; no reason when the text
// declares none or one that passes.
struct EncodingFault {
    long at = -1;
    QString reason;
};

EncodingFault DeclaredEncodingFault(const ParseText& source)
{
    if (source.text) {
        const XmlDeclarationSpan declaration = XmlDeclarationAtStart(*source.text);
        const DeclaredName declared =
            declaration.Found() ? EncodingNameAt(*source.text, declaration) : DeclaredName();
        if (declared.at < 0)
            return {};
        return {long(declared.at), EncodingRefusal(declared.name)};
    }
    const XmlDeclarationSpan declaration = XmlDeclarationAtStart(QByteArrayView(*source.utf8));
    if (!declaration.Found())
        return {};
    // The declaration read as ASCII: a byte is a character, at the same place.
    const DeclaredName declared =
        EncodingNameAt(QString::fromLatin1(source.utf8->constData(), declaration.end), declaration);
    if (declared.at < 0)
        return {};
    const QString reason = EncodingRefusal(declared.name);
    if (reason.isEmpty())
        return {};
    return {Utf16Offset(source.Text(), *source.utf8, long(declared.at)), reason};
}

// One parse under way, for the scope that holds it: it owns libxml2's parser
// context with this facade's callbacks (the stream's too for a streamed
// parse), frees it once however the scope is left, and names `state` the
// running parse (g_parse) while it lives, putting back the one it found.
// The stand-in entities of the parse go with it.
class RunningParse {
public:
    RunningParse(ParseState& state, bool streamed) : m_state(state), m_ctxt(xmlNewParserCtxt())
    {
        if (!m_ctxt)
            throw AppError::FromNumber(7);
        m_ctxt->sax->serror = OnStructuredError;
        m_ctxt->sax->startElementNs = OnStartElementNs;
        m_ctxt->sax->externalSubset = OnExternalSubset;
        m_ctxt->sax->cdataBlock = OnCdataBlock;
        m_ctxt->sax->getParameterEntity = OnGetParameterEntity;
        m_ctxt->sax->getEntity = OnGetEntity;
        if (streamed)
            SetStreamHandlers(m_ctxt->sax);
        state.ctxt = m_ctxt.get();
        m_outer = std::exchange(g_parse, &state);
    }
    ~RunningParse()
    {
        g_parse = m_outer;
        if (m_state.placeholders)
            xmlFreeDoc(m_state.placeholders);
        m_state.placeholders = nullptr;
    }
    RunningParse(const RunningParse&) = delete;
    RunningParse& operator=(const RunningParse&) = delete;

    xmlParserCtxtPtr Context() const { return m_ctxt.get(); }
    // Begun while another parse was under way (see g_parse).
    bool Nested() const { return m_outer != nullptr; }

private:
    struct FreeContext {
        void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
    };
    ParseState& m_state;
    std::unique_ptr<xmlParserCtxt, FreeContext> m_ctxt;
    ParseState* m_outer = nullptr;
};

struct FreeDoc {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

}  // namespace

QByteArray xmldetail::ParserBytes(const ParseText& source)
{
    QByteArray utf8 =
        source.utf8 ? WithParsableEncodingName(*source.utf8) : Utf8Exact(WithParsableEncodingName(*source.text));
    // A stand-in of a byte not read is a character libxml2 would take: each
    // goes as U+FFFF, which no document holds, so that libxml2 stops there.
    qsizetype at = FirstStandIn(QByteArrayView(utf8));
    if (at < 0)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size());
    qsizetype from = 0;
    while (at >= 0) {
        out.append(QByteArrayView(utf8).sliced(from, at - from)).append("\xEF\xBF\xBF");
        from = at + 4;
        const qsizetype next = FirstStandIn(QByteArrayView(utf8).sliced(from));
        at = next < 0 ? -1 : from + next;
    }
    return out.append(QByteArrayView(utf8).sliced(from));
}

QString xmldetail::DeclaredEncodingRefusal(const ParseText& source) { return DeclaredEncodingFault(source).reason; }

bool xmldetail::ParseInto(DocData& data, const ParseText& source, StreamState* stream)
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
    // An encoding the text cannot be saved in and read back: refused where
    // its name stands, before the parse, as a read of the file refuses it.
    if (const EncodingFault fault = DeclaredEncodingFault(source); !fault.reason.isEmpty()) {
        XmlParseError& e = data.error;
        e.errorCode = XML_ERR_UNSUPPORTED_ENCODING;
        e.reason = fault.reason;
        FillErrorPosition(e, source.Text(), fault.at);
        return false;
    }
    const QByteArray utf8 = ParserBytes(source);
    ParseState state;
    state.data = &data;
    state.utf8 = &utf8;
    state.stream = stream;
    BytesReader reader;
    reader.data = utf8.constData();
    reader.size = utf8.size();
    std::unique_ptr<xmlDoc, FreeDoc> doc;
    {
        RunningParse parse(state, stream != nullptr);
        if (stream) {
            QString declaration;
            if (FindDeclaration(source, declaration))
                StreamDeclaration(declaration);
        }
        // Safe settings: no network, nothing loaded from outside, entities kept
        // as references, the parser's default limits.
        // Recovery lets the parse go on after an error that libxml2 counts as
        // fatal to well-formedness although XML does not (an undeclared entity
        // where an external subset may declare it, a system identifier that is
        // no URI); the errors that do break it are caught by OnStructuredError.
        const int options = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT | XML_PARSE_RECOVER;
        reader.progress = !parse.Nested() && !g_progressLabel.isEmpty() && WorkRunning();
        if (reader.progress)
            WorkStage(g_progressLabel, utf8.size());
        doc.reset(xmlCtxtReadIO(parse.Context(), &BytesReader::Read, nullptr, &reader, nullptr, "UTF-8", options));
    }
    if (reader.error) {
        data.attributeOrder.clear();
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
        data.attributeOrder.clear();
        return false;
    }
    data.doc = doc.release();
    StripBlankText(reinterpret_cast<xmlNodePtr>(data.doc), false);
    data.hasDeclaration = FindDeclaration(source, data.declaration);
    if (data.doc->intSubset)
        data.doctype = stream ? state.streamedDoctype : WrittenDoctype(utf8, state.doctypeEnd);
    data.streamed = stream != nullptr;
    return true;
}

XmlParseProgress::XmlParseProgress(const QString& label) : m_outer(std::exchange(g_progressLabel, label)) {}

XmlParseProgress::~XmlParseProgress() { g_progressLabel = m_outer; }

bool XmlDocument::LoadXml(const QString& text)
{
    SetUpLibxml();
    m_d = std::make_shared<DocData>();
    ParseText source;
    source.text = &text;
    return ParseInto(*m_d, source, nullptr);
}
