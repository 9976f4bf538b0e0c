#pragma once
// What the files of the XML facade share, and nothing outside them includes:
// xmldom.cpp (libxml2's set-up, the text helpers, XmlDocument's tree and
// XmlNode with XPath), xmlparser.cpp (the one parse of a text, with its
// callbacks and errors, and LoadXml), xmlstream.cpp (the streamed parse and
// CheckXml) and xmlschema.cpp (compiling a schema). The public header is
// xmldom.h.

#include "platform/textcodec.h"
#include "platform/xmldom.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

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


// ------------------------------------------------------------ set-up and text (xmldom.cpp)

// Once per process before any use of libxml2: its parser initialised, every
// external entity refused (counted in g_refusedLoads), its generic error
// output silenced, entities kept as references, no external DTD loaded.
void SetUpLibxml();
// How many times a parse asked for an outside resource and was refused.
extern int g_refusedLoads;

QString FromXml(const xmlChar* s);
// The same, freeing `s`.
QString FromXmlOwned(xmlChar* s);
// "prefix:name", or the name alone without a prefix.
QString Qualified(const xmlChar* prefix, const xmlChar* name);
// A value as libxml2 hands it to the start-tag callback when it does not
// substitute entities: "&" is written "&#38;" and a reference to a declared
// entity stays "&name;". Namespace names come this way.
QList<XmlValuePart> RawValueParts(const xmlChar* raw);

// A value's pieces from its nodes as the parser made them, `first` and its
// next siblings (text joined, entity references kept, their replacement never
// read), added to `parts`.
void AddValueParts(xmlNodePtr first, QList<XmlValuePart>& parts);

inline bool IsXmlBlank(xmlChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The document type declaration as libxml2 writes it, between "<!DOCTYPE "
// and the closing ">".
QString DumpedDoctype(xmlNodePtr dtd);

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

// ------------------------------------------------------------ the parse (xmlparser.cpp)

struct StreamState;  // xmlstream.cpp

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
    StreamState* stream = nullptr;     // a streamed parse
    QString streamedDoctype;  // a streamed parse: the declaration as written (null: not taken)
};

// The parse whose callbacks libxml2 is calling, or none. Parses run on the
// program's one thread. A parse may begin while another is under way: from a
// callback of the outer one (a stream's sink that parses a text) or from the
// events let through while the outer one reports its progress. The parse's
// RunningParse (xmlparser.cpp) names it here for as long as libxml2 reads it
// and then puts back the one it found, so this always names the innermost
// parse: the outer one reads nothing until the inner one has returned. A
// parse begun inside another reports no progress of its own.
extern ParseState* g_parse;

// One parse of the text into `data`: its document, or its error. With a
// stream, the document's nodes go to its sink instead of the tree.
bool ParseInto(DocData& data, const ParseText& source, StreamState* stream);
// The bytes the parse hands libxml2 for the text: UTF-8, to be read with the
// declared encoding ignored (a code-page name of the program's encoding list
// given the form of an encoding name, every position kept), each stand-in of
// a byte not read as U+FFFF, which libxml2 refuses where it stands.
QByteArray ParserBytes(const ParseText& source);
// The refusal of the encoding that the text's declaration names, in the
// parse's words ("Unsupported encoding ..."), as the parse refuses it before
// it reads; empty when the parse takes it.
QString DeclaredEncodingRefusal(const ParseText& source);

// libxml2's tree-building callbacks as every parse sets them (the stream's
// fall back on them for what it does not hand over).
void OnStartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                      int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                      const xmlChar** attributes);
void OnExternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId);
void OnCdataBlock(void* ctx, const xmlChar* value, int len);
// Fails the parse when two attributes' namespace names are equal once their
// entity references are expanded (see xmlparser.cpp).
void CheckExpandedAttributeNames(xmlParserCtxtPtr ctxt, int nbAttributes, const xmlChar** attributes);
// The qualified names of the attributes of the start tag the parser has just
// read, in the order written.
bool WrittenAttributeNames(xmlParserCtxtPtr ctxt, QVector<QByteArray>& names);
// The document type declaration as written, from where the parser said it
// ends (a null string when it cannot be taken).
QString WrittenDoctype(const QByteArray& utf8, long end);

// ------------------------------------------------------------ the streamed parse (xmlstream.cpp)

// The stream's callbacks in place of the tree's.
void SetStreamHandlers(xmlSAXHandler* sax);
// Hands the XML declaration (its text after the target) to the running
// parse's sink, first of all.
void StreamDeclaration(const QString& declaration);

}  // namespace xmldetail
