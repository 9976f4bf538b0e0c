#pragma once
// The XML facade: a document object model over libxml2, shaped as the rest of
// the program expects it.
//
// - Node types are the DOM numbers (XmlNodeType) with the DOM names ("#text",
//   "#comment", "#cdata-section", "#document") and the type names of
//   NodeTypeString ("element", "text", "cdatasection", ...).
// - The XML declaration is the document's first child: a processing
//   instruction with the target "xml" whose value is the declaration's text
//   after the target (‘version="1.0" encoding="UTF-8"’).
// - Text nodes that hold only white space (blank, tab, CR, LF) are not nodes,
//   except inside xml:space="preserve" and in mixed content: in an element
//   that also holds other text, a CDATA section or an entity reference, the
//   white space between its nodes is content and stays.
// - An element's attributes, namespace declarations (xmlns, xmlns:p)
//   included, come in the order they were written.
// - CDATA sections, comments, processing instructions, entity references and
//   the document type are kept. Entity references are never expanded, in
//   content or in attribute values: an entity reference node has a name and
//   no children. CDATA sections stay apart as written.
// - The document type's declaration is kept as written (its internal subset
//   with comments and parameter-entity references).
// - Only what breaks well-formedness (namespace well-formedness included)
//   fails a parse: validity errors and warnings do not. An entity that is
//   not declared where an external DTD (never read) may declare it stays a
//   reference.
// - A failed parse leaves an XmlParseError with the error code, file position,
//   line, line position, reason, source text and URL. A prefix that is not
//   declared fails the parse.
// - XPath selects one node or many, with prefixes from SetSelectionNamespaces.
//
// Every parse of outside text goes through here, with the safe settings: no
// network, no external DTD, no default attributes from a DTD, no XInclude, no
// entity substitution, no "huge" limits, and an external entity loader that
// refuses everything.
//
// The tree lives in libxml2; XmlDocument and XmlNode are light handles that
// share ownership of it, so the document is freed when the last handle goes.
//
// A whole document can also be read without keeping its tree
// (XmlDocument::StreamXml): the same parse, with the same settings and the
// same errors, hands the nodes this model shows to an XmlStreamSink in
// document order, as they are read. Which file writes what: at the end.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>

// The kinds of nodes, numbered as the DOM numbers them. A tree node's key
// and a node list's row carry the kind of the node they stand for
// (GetKeyType in core/nodekeys.h, ListItem::SmallIcon); a window's tree root,
// keyed by the document's name, is of no kind (NODE_INVALID). The kinds are
// their own type: where a kind is meant, a bare number does not compile.
enum class XmlNodeType : int {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};
using enum XmlNodeType;

// The error of a failed parse. After a success errorCode is 0 and the rest
// empty. Positions count UTF-16 units of the parsed text, from 1; filePos is
// the position of the character where the parser stopped.
struct XmlParseError {
    int errorCode = 0;
    long filePos = 0;
    long line = 0;
    long linePos = 0;
    QString reason;   // libxml2's own wording, without a trailing line break
    QString srcText;  // the text of the line where the error is
    QString url;      // empty for a parse of a string
};

namespace xmldetail {
struct DocData;
struct ParseText;
}

class XmlDocument;

// One piece of an attribute's value as the parser read it: text (references
// to characters and to the predefined entities already replaced), or a
// reference to an entity that the document declares, kept as a reference.
struct XmlValuePart {
    bool entityReference = false;
    QString text;  // the text, or the entity's name
    bool operator==(const XmlValuePart& o) const = default;
};

// The most elements nested in one another that a parse reads (the parser's
// limit without its "huge" option); one more level fails the parse.
constexpr int kXmlDepthLimit = 257;

// The type name of a node kind, as NodeTypeString gives it.
QString XmlNodeTypeName(XmlNodeType nodeType);
// A value's pieces joined, each entity reference as "&name;" (an
// attribute's NodeValue).
QString XmlValueText(const QList<XmlValuePart>& parts);

// An attribute (a namespace declaration included) as a streamed parse hands
// it over: its name and its value's pieces, as Attributes() would give
// NodeName() and ValueParts().
struct XmlStreamAttribute {
    QString name;
    QList<XmlValuePart> parts;
};

// A streamed node's value: the parser's UTF-8 bytes, with the text made of
// them only when asked (once, into room the parse keeps), or a text. A
// loader that can use the bytes as they are (ASCII) makes no text at all.
class XmlStreamValue {
public:
    // `room` takes the text when it is asked for (nothing: a string of its own).
    XmlStreamValue(QByteArrayView utf8, QString* room) : m_utf8(utf8), m_room(room), m_hasBytes(true) {}
    explicit XmlStreamValue(const QString& text) : m_own(text), m_room(&m_own), m_decoded(true) {}
    XmlStreamValue(const XmlStreamValue&) = delete;
    XmlStreamValue& operator=(const XmlStreamValue&) = delete;

    // Whether the value came as the parser's bytes, and they.
    bool HasUtf8() const { return m_hasBytes; }
    QByteArrayView Utf8() const { return m_utf8; }
    // The value as NodeValue gives it (a U+FEFF at its start is kept).
    const QString& Text() const;

private:
    QByteArrayView m_utf8;
    mutable QString m_own;
    QString* m_room;
    bool m_hasBytes = false;
    mutable bool m_decoded = false;
};

// What a streamed parse hands over, in document order: for each node of the
// document that XmlDocument::DocumentNode() would show, a Leaf, or for an
// element a StartElement, its content and an EndElement. The XML declaration
// comes first (a processing instruction "xml"); text comes whole, as a text
// node holds it, and white space alone only where it would be a node.
class XmlStreamSink {
public:
    virtual ~XmlStreamSink() = default;
    // Any node but an element. `name` and `value` are its NodeName and
    // NodeValue; for the document type, its DocumentTypeDeclaration. The
    // value is lent for the call.
    virtual void Leaf(XmlNodeType nodeType, const QString& name, const XmlStreamValue& value) = 0;
    // `attributes` in the order Attributes() gives them; they are lent for
    // the call (the parse writes the next element's into the same room).
    virtual void StartElement(const QString& name, std::span<const XmlStreamAttribute> attributes) = 0;
    virtual void EndElement() = 0;
    // The parse failed: what was handed over is no document. Called before
    // the parse returns, after the last node it handed over.
    virtual void Failed() {}
};

class XmlNode {
public:
    XmlNode() = default;
    bool IsNull() const { return m_ptr == nullptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const XmlNode& o) const { return m_ptr == o.m_ptr && m_kind == o.m_kind; }

    XmlNodeType NodeType() const;
    // "element", "attribute", "text", "cdatasection", "entityreference",
    // "processinginstruction", "comment", "document", "documenttype".
    QString NodeTypeString() const;
    // The qualified name as written; "#text", "#comment", "#cdata-section",
    // "#document"; a processing instruction's target; an entity's name; the
    // document type's name.
    QString NodeName() const;
    QString Prefix() const;
    QString BaseName() const;      // the local part of the name
    QString NamespaceURI() const;
    // Text, CDATA, comment: the content; processing instruction: what follows
    // the target; attribute: the value (decoded; a reference to an entity
    // stands in it as "&name;", never expanded). Empty for other kinds.
    QString NodeValue() const;
    // An attribute's value in its pieces, in order: the value without
    // entity references is one text piece (none when it is empty). Other
    // nodes: their NodeValue as one text piece.
    QList<XmlValuePart> ValueParts() const;
    // The text of the node and everything below it.
    QString Text() const;

    XmlNode ParentNode() const;
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    XmlNode PreviousSibling() const;
    QList<XmlNode> ChildNodes() const;
    bool HasChildNodes() const { return !FirstChild().IsNull(); }

    // Attributes in the order written, namespace declarations included.
    QList<XmlNode> Attributes() const;
    // The value of the attribute with this qualified name ("" when none).
    QString GetAttribute(const QString& qualifiedName) const;

    // XPath from this node, with the document's selection namespaces. An
    // expression that does not compile raises error 5 with libxml2's reason.
    XmlNode SelectSingleNode(const QString& xpath) const;
    QList<XmlNode> SelectNodes(const QString& xpath) const;

    XmlDocument OwnerDocument() const;
    // A document type node: its declaration between "<!DOCTYPE " and the
    // closing ">" (name, external identifier, internal subset); "" for any
    // other node.
    QString DocumentTypeDeclaration() const;

private:
    friend class XmlDocument;
    friend struct xmldetail::DocData;
    enum class Kind : unsigned char { Node, NsDecl, Declaration };
    XmlNode(std::shared_ptr<xmldetail::DocData> doc, void* ptr, Kind kind, void* owner = nullptr)
        : m_doc(std::move(doc)), m_ptr(ptr), m_owner(owner), m_kind(kind) {}
    std::shared_ptr<xmldetail::DocData> m_doc;
    void* m_ptr = nullptr;    // xmlNode*, xmlNs* or the DocData (declaration)
    void* m_owner = nullptr;  // the element that declares an xmlNs
    Kind m_kind = Kind::Node;
};

class XmlDocument {
public:
    XmlDocument() = default;

    // Parses the text (already decoded: a declared encoding is not looked
    // at). Returns true on success; on failure ParseError() tells why and
    // the document is empty.
    bool LoadXml(const QString& text);
    // The same parse of the same text, its nodes handed to `sink` as they are
    // read instead of kept (nothing more is handed over once the parse has
    // met its error). After a success the document holds the document type
    // and the document element with its attributes and namespace
    // declarations, without its content; Namespaces() gives those of the
    // whole document.
    // A stream stops, as a failed parse without an error, when white space
    // that it did not hand over turns out to be content (an element's blank
    // text before its first character data): only the document's tree can
    // give that document (StreamNeedsTree()).
    bool StreamXml(const QString& text, XmlStreamSink& sink);
    // The same parse of a text given as its UTF-8 bytes (valid UTF-8): the
    // parser reads them where they are.
    bool StreamXmlUtf8(const QByteArray& utf8, XmlStreamSink& sink);
    // The same parse of the same text, to know whether it succeeds: nothing
    // is handed over or kept (the document is empty after it), and a failure
    // leaves its ParseError() as LoadXml would.
    bool CheckXml(const QString& text);
    bool StreamNeedsTree() const;
    bool IsLoaded() const;

    const XmlParseError& ParseError() const;
    // The document node (type 9): its children are the declaration, the
    // document type, comments, processing instructions and the root element.
    XmlNode DocumentNode() const;
    XmlNode DocumentElement() const;
    QList<XmlNode> ChildNodes() const { return DocumentNode().ChildNodes(); }

    // Prefixes for XPath, written as attributes: "xmlns:xs='http://...' xmlns:a='urn:a'".
    void SetSelectionNamespaces(const QString& declarations);
    XmlNode SelectSingleNode(const QString& xpath) const { return DocumentNode().SelectSingleNode(xpath); }
    QList<XmlNode> SelectNodes(const QString& xpath) const { return DocumentNode().SelectNodes(xpath); }

    // The namespace URIs the document declares, each once, in document order.
    QStringList Namespaces() const;

    // The document's text as libxml2 writes a tree (a document read whole by
    // LoadXml): the XML declaration as it was written, then each top-level
    // node, elements indented by two blanks a level where they hold no text,
    // line breaks CR LF. Empty for a document that holds no tree.
    QString Xml() const;

    // Lets go of the tree; it is freed once no node handle holds it either.
    void Release() { m_d.reset(); }

private:
    friend class XmlNode;
    explicit XmlDocument(std::shared_ptr<xmldetail::DocData> d) : m_d(std::move(d)) {}
    bool Stream(const xmldetail::ParseText& source, XmlStreamSink& sink);
    std::shared_ptr<xmldetail::DocData> m_d;
};

// While one lives, the parses of whole texts (not one begun while another is
// under way) report how far they have read as a part of the running long
// work, under `label` (WorkStage, WorkStep): a cancel there ends the parse
// and is thrown on from it.
class XmlParseProgress {
public:
    explicit XmlParseProgress(const QString& label);
    ~XmlParseProgress();
    XmlParseProgress(const XmlParseProgress&) = delete;
    XmlParseProgress& operator=(const XmlParseProgress&) = delete;

private:
    QString m_outer;
};

// What a compile of a schema file found.
struct SchemaCompileResult {
    bool compiled = false;
    // Why it did not compile: the first error's text with its line ("Line 7:
    // ..."; an error in an included or imported file names that file too),
    // led by the import it follows from when the error names a namespace
    // whose import was not read, and followed by the addresses on the
    // network that were not fetched.
    QString description;
    // The declaration it concerns in the compiled file: its line, its steps
    // from the document element ("/schema/element[2]": local names, each
    // counted among its element siblings of that name), and its place as
    // element children (the nth element child at each step, the document
    // element first). For an error in another file, the include, import or
    // redefine of the compiled file that reads it, when one does. None when
    // the error names no node, or the file could not be read.
    long line = 0;
    QString path;
    QList<int> elementPlaces;
    // The file was read and is well-formed XML (else nothing was compiled).
    bool read = false;
};

// Compiles the XML schema in the local file `path`. Its includes and imports
// may read local files, nothing from the network: an address on the network
// is refused unread (and an import of it skipped, as libxml2 skips an import
// it cannot read).
SchemaCompileResult CompileSchema(const QString& path);
// The same of a schema's text, its includes and imports found from
// `location` (the file it stands for; "" for none).
SchemaCompileResult CompileSchemaText(const QString& text, const QString& location);
// The same, the description alone.
bool CompileSchemaFile(const QString& path, QString& error);

// How many times a parse asked for an outside resource (a DTD or an external
// entity) and was refused; for tests and diagnostics.
int XmlRefusedExternalLoads();

// The facade is written in xmldom.cpp (set-up, the tree's XmlDocument and
// XmlNode with XPath), xmlparser.cpp (the one parse of a text, LoadXml),
// xmlstream.cpp (StreamXml, CheckXml) and xmlschema.cpp (CompileSchema);
// xmldetail.h holds what those share and is theirs alone.
