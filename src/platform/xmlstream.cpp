// The streamed parse (XmlDocument::StreamXml, StreamXmlUtf8) and the check of
// a text (XmlDocument::CheckXml): the one parse of xmlparser.cpp with the
// stream's callbacks.
//
// The document's own nodes do not become a tree: each goes to the sink as the
// parser reads it, in the form the tree would have given it. Everything the
// parser itself reads back (the document type with its entities, the content
// of entities, which it parses apart, and the document element, which the
// caller gets back) is made by libxml2's own tree builder as in any parse.
// A check hands nothing over and makes nothing.

#include "platform/xmldom.h"

#include "platform/xmldetail.h"

#include <QSet>
#include <QStringDecoder>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace xmldetail;

namespace xmldetail {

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

}  // namespace xmldetail

namespace {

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
    AddValueParts(list, parts);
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

}  // namespace

void xmldetail::SetStreamHandlers(xmlSAXHandler* sax)
{
    sax->startElementNs = OnStreamStartElementNs;
    sax->endElementNs = OnStreamEndElementNs;
    sax->externalSubset = OnStreamExternalSubset;
    sax->cdataBlock = OnStreamCdataBlock;
    // White space goes where other characters go, as in a parse that
    // keeps the tree (libxml2 asks the tree about blanks otherwise).
    sax->characters = OnStreamCharacters;
    sax->ignorableWhitespace = OnStreamCharacters;
    sax->reference = OnStreamReference;
    sax->comment = OnStreamComment;
    sax->processingInstruction = OnStreamProcessingInstruction;
}

void xmldetail::StreamDeclaration(const QString& declaration)
{
    ToSink([&](XmlStreamSink& s) {
        s.Leaf(NODE_PROCESSING_INSTRUCTION, QStringLiteral("xml"), XmlStreamValue(declaration));
    });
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
