// The XML facade's set-up and its model: libxml2 set up once with the safe
// settings (SetUpLibxml, the loader that refuses every outside resource),
// the text helpers the facade's files share, XmlDocument's tree (its
// accessors, Xml(), Namespaces()) and XmlNode with XPath. The parse itself is
// in xmlparser.cpp, the streamed parse in xmlstream.cpp, the schema compile
// in xmlschema.cpp; what they share is in xmldetail.h.

#include "platform/xmldom.h"

#include "platform/error.h"
#include "platform/xmldetail.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <functional>
#include <mutex>

using namespace xmldetail;

namespace {

xmlParserInputPtr RefuseExternalLoad(const char*, const char*, xmlParserCtxtPtr)
{
    ++g_refusedLoads;
    return nullptr;
}

void IgnoreGenericError(void*, const char*, ...) {}

}  // namespace

namespace xmldetail {

int g_refusedLoads = 0;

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

const QString& ParseText::Text() const
{
    if (text)
        return *text;
    if (decoded.isNull() && utf8)
        decoded = Utf8Text(*utf8);
    return decoded;
}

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

void AddValueParts(xmlNodePtr first, QList<XmlValuePart>& parts)
{
    for (xmlNodePtr c = first; c; c = c->next) {
        if (c->type == XML_ENTITY_REF_NODE) {
            parts << XmlValuePart{true, FromXml(c->name)};
        } else if (c->type == XML_TEXT_NODE && c->content && *c->content) {
            if (!parts.isEmpty() && !parts.last().entityReference)
                parts.last().text += FromXml(c->content);
            else
                parts << XmlValuePart{false, FromXml(c->content)};
        }
    }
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

}  // namespace xmldetail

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

XmlNodeType XmlNode::NodeType() const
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

QString XmlNodeTypeName(XmlNodeType nodeType)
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
    AddValueParts(n->children, parts);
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
