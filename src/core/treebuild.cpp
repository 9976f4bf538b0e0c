#include "core/treebuild.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/xmldom.h"
#include "core/nodenumber.h"
#include "core/settings.h"
#include "core/viewcodes.h"
#include "core/xmlparse.h"
#include "platform/error.h"
#include "platform/text.h"
#include "platform/textpane.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

const QString kXsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// One batch of tree changes; the view takes it as one reset.
class TreeBatch {
public:
    explicit TreeBatch(TreeStore& tree) : m_tree(tree) { m_tree.BeginUpdate(); }
    ~TreeBatch() { m_tree.EndUpdate(); }
    TreeBatch(const TreeBatch&) = delete;
    TreeBatch& operator=(const TreeBatch&) = delete;

private:
    TreeStore& m_tree;
};

// Whether the pane is missing or holds blanks only.
bool PaneBlank(const TextPane* pane) { return !pane || pane->IsBlank(); }

// The parser hands line breaks inside values over as LF; the document's text
// has CR LF, so a value keeps the breaks the text view shows and writes. A CR
// already before an LF (a reference "&#13;" in the text) makes no second break.
QString WithCrLf(const QString& value)
{
    if (!value.contains(QLatin1Char('\n')))
        return value;
    QString out;
    out.reserve(value.size() + value.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\n') && (i == 0 || value[i - 1] != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += value[i];
    }
    return out;
}


// The Tag of a non-element node, as both loaders give it, from its value. A
// document type keeps its declaration, so that the text written from the
// tree has it.
QString ValueTag(XmlNodeType type, const QString& value)
{
    if (type == NODE_DOCUMENT_TYPE) {
        // The internal subset's lines end as the rest of the text's do.
        QString declaration = value;
        declaration.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        declaration.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return declaration;
    }
    if (type == NODE_NOTATION)
        return {};
    return WithCrLf(value);
}

// The name of a global element declaration that the schema loader marks as a
// possible root element when nothing refers to it; "" for any other node.
QString RootElementCandidate(const QString& nodeName, bool schemaChild, const QString& nameValue,
                             const QString& substitutionGroup)
{
    if (LocalPart(nodeName).toLower() != QStringLiteral("element"))
        return {};
    if (!schemaChild)
        return {};
    if (nameValue.isEmpty())
        return {};
    if (!substitutionGroup.isEmpty())
        return {};
    return nameValue;
}

// A parsed node as the loaders read it: from a document's tree or from a
// streamed parse.
struct LoadedNode {
    LoadedNode(XmlNodeType nodeType, const QString& nodeName) : type(nodeType), name(nodeName) {}
    XmlNodeType type;
    const QString& name;
    const XmlStreamValue* value = nullptr;                 // a streamed node's value
    const XmlNode* node = nullptr;                         // the document tree's node
    std::span<const XmlStreamAttribute> attributes;        // a streamed element's attributes

    // Its value, a document type's declaration.
    QString Value() const
    {
        if (!node)
            return value ? value->Text() : QString();
        if (type == NODE_DOCUMENT_TYPE)
            return node->DocumentTypeDeclaration();
        return type == NODE_NOTATION ? QString() : node->NodeValue();
    }
    // Its attribute string, written into `out`.
    void WriteAttributeString(QString& out) const
    {
        if (node)
            out = GenerateAttributeString(*node);
        else
            ::WriteAttributeString(attributes, out);
    }
    // A text's Tag (TextTag), written into `out`.
    void WriteTextTag(QString& out) const
    {
        if (node)
            WriteTagEscaped(out, 0, node->NodeValue(), TagEscape::Text);
        else
            WriteTagEscaped(out, 0, value ? QStringView(value->Text()) : QStringView(), TagEscape::Text);
    }
    QString Attribute(const QString& qualifiedName) const
    {
        if (node)
            return node->GetAttribute(qualifiedName);
        for (const XmlStreamAttribute& a : attributes)
            if (a.name == qualifiedName)
                return XmlValueText(a.parts);
        return {};
    }
};

// A text's Tag (TextTag) from its UTF-8 bytes when they are ASCII (nothing
// when they are not): the bytes themselves when nothing in them is escaped,
// else written escaped into `room`. The escapes are ASCII too, and no text
// is made of the bytes.
std::optional<QLatin1StringView> AsciiTextTag(QByteArrayView utf8, std::string& room)
{
    constexpr uint64_t kEscaped = 1ULL << '\n' | 1ULL << '\r' | 1ULL << '"' | 1ULL << '&' | 1ULL << '\'' |
                                  1ULL << '<' | 1ULL << '>';
    const auto escapeOf = [](char c) -> std::string_view {
        switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&apos;";
        case '\r': return "&#13;";
        case '\n': return "\r\n";
        default: return {};
        }
    };
    std::size_t size = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            return std::nullopt;
        size += b < 64 && (kEscaped >> b & 1) ? escapeOf(c).size() : 1;
    }
    if (size == std::size_t(utf8.size()))
        return QLatin1StringView(utf8.data(), utf8.size());
    room.resize(size);
    char* d = room.data();
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 64 && (kEscaped >> b & 1)) {
            const std::string_view e = escapeOf(c);
            std::memcpy(d, e.data(), e.size());
            d += e.size();
        } else {
            *d++ = c;
        }
    }
    return QLatin1StringView(room.data(), qsizetype(room.size()));
}

// The rules by which both loaders add parsed nodes to a tree, written once
// for nodes from a document's tree and from a streamed parse: one Level for
// the children of each parsed node, Add for each child in document order.
class TreeLoader {
public:
    TreeLoader(TreeStore& tree, bool schema) : m_tree(tree), m_schema(schema) {}

    struct Level {
        TreeNode parent;
        QString parentName;  // the parsed parent's node name
        bool parentIsRoot = false;
        bool underKey = false;
        bool elementSeen = false;
        bool prefixTaken = false;
        bool ended = false;  // no further child is added
    };
    Level Open(TreeNode parent, const QString& parentName, bool underKey) const
    {
        Level level;
        level.parent = parent;
        level.parentName = parentName;
        level.parentIsRoot = IsTreeRoot(parent);
        level.underKey = underKey;
        return level;
    }
    // The level of an element the loader has just added at `from`: a node of
    // a key of its own, so a root (IsTreeRoot) only when it went to the top
    // level.
    static Level OpenAdded(TreeNode added, const QString& name, const Level& from)
    {
        Level level;
        level.parent = added;
        level.parentName = name;
        level.parentIsRoot = from.parent.IsNull();
        level.underKey = true;
        return level;
    }
    // A level whose children are not added.
    static Level Closed()
    {
        Level level;
        level.ended = true;
        return level;
    }

    // Adds one child; returns its node when its children are to follow.
    TreeNode Add(Level& level, const LoadedNode& c) { return m_schema ? AddToSchema(level, c) : AddToXml(level, c); }

    // Gives the global element declarations that no "ref" names (by its
    // whole value or its local part) the root element images.
    bool HasCandidates() const { return !m_candidates.empty(); }
    void MarkRootElements(const QSet<QString>& referenced)
    {
        for (auto& [node, name] : m_candidates) {
            try {
                if (!referenced.contains(name)) {
                    node.SetImage(QStringLiteral("xmlrootelement"));
                    node.SetSelectedImage(QStringLiteral("openxmlrootelement"));
                }
            } catch (...) {
                Report();
            }
        }
        m_candidates.clear();
    }

private:
    void Report() const
    {
        ReportCurrentError(m_schema ? QStringLiteral("m_tvXML.SXMLChildNodesToTree")
                                    : QStringLiteral("m_tvXML.XMLChildNodesToTree"));
    }

    // The tree node of a parsed child (its key, name and type images) with
    // its Tag, `narrow` when it has one, else `wide`, made in one step (a
    // text's caption from the Tag when `textFromTag` >= 0): nothing is added
    // when it fails.
    TreeNode AddChildNode(TreeNode parent, const LoadedNode& c, std::optional<QLatin1StringView> narrow,
                          QStringView wide, int textFromTag)
    {
        const int32_t serial = NewNodeKeySerial();
        const auto [image, selected] = ImagesOf(c.type);
        const TreeStore::CaptionId caption = textFromTag >= 0 ? 0 : m_tree.Caption(c.name);
        const auto type = int16_t(c.type);
        if (narrow)
            return m_tree.AppendKeyed(parent, type, serial, caption, image, selected, *narrow, textFromTag);
        return m_tree.AppendKeyed(parent, type, serial, caption, image, selected, wide, textFromTag);
    }

    // The Tag of a child that is no element: Latin-1 when the parser's
    // bytes stand for it as they are or escaped (ASCII: no text is made of
    // them), else written into m_tag.
    std::optional<QLatin1StringView> WriteLeafTag(const LoadedNode& c)
    {
        const XmlNodeType type = c.type;
        if (c.value && c.value->HasUtf8()) {
            const QByteArrayView bytes = c.value->Utf8();
            if (type == NODE_TEXT) {
                if (const std::optional<QLatin1StringView> tag = AsciiTextTag(bytes, m_latin1))
                    return tag;
            } else if (type != NODE_DOCUMENT_TYPE && type != NODE_NOTATION &&
                       std::all_of(bytes.begin(), bytes.end(), [](char b) { return b != '\n' && b > 0; })) {
                // ValueTag of ASCII without a line feed: the value itself.
                return QLatin1StringView(bytes.data(), bytes.size());
            }
        }
        if (type == NODE_TEXT)
            c.WriteTextTag(m_tag);
        else
            m_tag = ValueTag(type, c.Value());
        return std::nullopt;
    }

    // The image keys of a node kind, looked up once.
    std::pair<int, int> ImagesOf(XmlNodeType kind)
    {
        const int type = int(kind);
        if (type >= 0 && type < 13 && m_images[type][0] >= 0)
            return {m_images[type][0], m_images[type][1]};
        const QString typeName = XmlNodeTypeName(kind);
        const int image = m_tree.ImageKeyIndex(typeName);
        const int selected = m_tree.ImageKeyIndex(QStringLiteral("open") + typeName);
        if (type >= 0 && type < 13) {
            m_images[type][0] = image;
            m_images[type][1] = selected;
        }
        return {image, selected};
    }

    // The same without the Tag, which the caller sets.
    TreeNode AddChildNode(TreeNode parent, const LoadedNode& c)
    {
        const int32_t serial = NewNodeKeySerial();
        const auto [image, selected] = ImagesOf(c.type);
        return m_tree.AppendKeyed(parent, int16_t(c.type), serial, m_tree.Caption(c.name), image, selected);
    }

    TreeNode AddToXml(Level& level, const LoadedNode& c)
    {
        const XmlNodeType type = c.type;
        try {
            if (level.parentIsRoot && !level.elementSeen) {
                DocForm* form = ActiveForm();
                if (!form)
                    throw AppError::FromNumber(ErrNo::ObjectNotSet);
                if (form->HaveElementNodeAtXMLRootLevel()) {
                    level.elementSeen = true;
                    if (type == NODE_ELEMENT || type == NODE_TEXT) {
                        NewNodeKeySerial();  // a key is made for the child the loader stops at
                        level.ended = true;
                        return {};
                    }
                }
            }
        } catch (...) {
            Report();
        }
        // The node is made with its Tag (a text's caption made from it) in
        // one step: a document's every node comes this way.
        const bool textFromTag = type == NODE_TEXT && giTreeNodeTextShowLength >= 0;
        TreeNode added;
        try {
            std::optional<QLatin1StringView> narrow;
            if (type == NODE_ELEMENT)
                c.WriteAttributeString(m_tag);
            else
                narrow = WriteLeafTag(c);
            added = AddChildNode(level.parent, c, narrow, m_tag,
                                 textFromTag ? giTreeNodeTextShowLength : TreeStore::kCaptionText);
        } catch (...) {
            Report();
            return {};  // nothing else of this child is added
        }
        if (type == NODE_TEXT && !textFromTag) {
            try {
                SetNodeTextFromTag(added);
            } catch (...) {
                Report();
            }
        }
        return type == NODE_ELEMENT ? added : TreeNode();
    }

    TreeNode AddToSchema(Level& level, const LoadedNode& c)
    {
        const XmlNodeType type = c.type;
        try {
            // The root is asked about for every child (its answer changes as
            // the children come).
            if (level.parentIsRoot) {
                DocForm* form = ActiveForm();
                if (!form)
                    throw AppError::FromNumber(ErrNo::ObjectNotSet);
                if (form->HaveElementNodeAtXMLRootLevel() && (type == NODE_ELEMENT || type == NODE_TEXT)) {
                    NewNodeKeySerial();
                    level.ended = true;
                    return {};
                }
            }
        } catch (...) {
            Report();
        }
        TreeNode added;
        try {
            added = AddChildNode(level.parent, c);
        } catch (...) {
            Report();
            return {};
        }
        try {
            if (type == NODE_ELEMENT && level.underKey) {
                const QString name = RootElementCandidate(c.name, IsSchemaElementName(level.parentName),
                                                          c.Attribute(QStringLiteral("name")),
                                                          c.Attribute(QStringLiteral("substitutionGroup")));
                if (!name.isEmpty())
                    m_candidates.emplace_back(added, name);
            }
        } catch (...) {
            Report();
        }
        try {
            if (type == NODE_ELEMENT) {
                if (!level.prefixTaken) {
                    level.prefixTaken = true;
                    QString prefix;
                    GetPureName(c.name, prefix);
                    DocForm* form = ActiveForm();
                    if (!form)
                        throw AppError::FromNumber(ErrNo::ObjectNotSet);
                    // A window without the schema's members ends the load
                    // here, the element added so far kept.
                    SchemaForm* schema = form->SchemaMembers();
                    if (!schema) {
                        level.ended = true;
                        return {};
                    }
                    schema->SetmsPrefix(prefix);
                }
                c.WriteAttributeString(m_tag);
                added.SetTag(m_tag);
                return added;
            }
            if (type == NODE_TEXT) {
                c.WriteTextTag(m_tag);
                added.SetTag(m_tag);
                added.SetTextFromTag();
            } else {
                added.SetTag(ValueTag(type, c.Value()));
            }
        } catch (...) {
            Report();
        }
        return {};
    }

    TreeStore& m_tree;
    bool m_schema;
    QString m_tag;         // the Tag being written (its room kept from node to node)
    std::string m_latin1;  // the same as Latin-1, written from the parser's bytes (its room kept)
    int m_images[13][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                           {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    std::vector<std::pair<TreeNode, QString>> m_candidates;
};

// The children of a document tree's node, and theirs, through the loader.
void AddChildrenOf(const XmlNode& node, TreeLoader& loader, TreeLoader::Level& level)
{
    for (XmlNode c = node.FirstChild(); c; c = c.NextSibling()) {
        const QString name = c.NodeName();
        LoadedNode loaded(c.NodeType(), name);
        loaded.node = &c;
        const TreeNode added = loader.Add(level, loaded);
        if (level.ended)
            return;
        if (added && c.HasChildNodes()) {
            TreeLoader::Level inner = TreeLoader::OpenAdded(added, loaded.name, level);
            AddChildrenOf(c, loader, inner);
        }
    }
}

// A "ref" names a declaration by its whole value or by its local part.
void NoteReference(QSet<QString>& names, const QString& ref)
{
    names.insert(ref);
    names.insert(LocalPart(ref));
}

// What every "ref" attribute of the document names.
QSet<QString> ReferencedNames(const XmlNode& anyNode)
{
    QSet<QString> names;
    const XmlDocument doc = anyNode.OwnerDocument();
    for (const XmlNode& n : doc.SelectNodes(QStringLiteral("//*[@ref]")))
        NoteReference(names, n.GetAttribute(QStringLiteral("ref")));
    return names;
}

// The name a window's root takes: the window's own, since other windows'
// focus handlers may have changed gsCurrentFile while this one was being
// made; the document in hand only for a window not named yet.
const QString& DocumentName(const DocForm& form) { return form.Tag.isEmpty() ? gsCurrentFile : form.Tag; }

void AddRootNode(DocForm& form)
{
    RemoveAllNodes(form.tvXML);
    const QString& name = DocumentName(form);
    form.tvXML.Add(TreeNode(), tvwLast, name, name, QStringLiteral("xmlroot"), QStringLiteral("openxmlroot"));
}

TreeNode AddDefaultNode(TreeStore& tree, XmlNodeType type, const QString& text, const QString& image,
                        const QString& selectedImage, const QString& tag)
{
    TreeNode n = tree.AddKeyed(tree.Root(), tvwChild, int16_t(type), NewNodeKeySerial(), text, image, selectedImage);
    n.SetTag(tag);
    return n;
}

TreeNode AddDeclarationAndCredit(DocForm& form, bool schemaWindow)
{
    AddDefaultNode(form.tvXML, NODE_PROCESSING_INSTRUCTION, QStringLiteral("xml"),
                   QStringLiteral("processinginstruction"), QStringLiteral("processinginstruction"),
                   QStringLiteral("version=\"1.0\" encoding=\"") + gsEncoding + QLatin1Char('"'));
    return AddDefaultNode(form.tvXML, NODE_COMMENT, QStringLiteral("#comment"), QStringLiteral("comment"),
                          QStringLiteral("comment"), CreditComment(schemaWindow));
}

// What both loaders do after a failed parse, once the tree is as it stays.
void ShowParseFailure(const DocumentText& text, DocForm& form, const XmlDocument& doc)
{
    TreeNode root = form.tvXML.Root();
    if (root && root.Text() != DocumentName(form))
        root.SetText(DocumentName(form));
    if (PaneBlank(form.rtxtXML) && form.rtxtXML) {
        form.bControlChange = true;
        const QString shown = text.ToString();
        form.rtxtXML->SetText(shown);
        if (form.rtxtXML2)
            form.rtxtXML2->SetText(shown);
        form.SetTreeXMLColor();
        form.bControlChange = false;
    }
    form.SelectTab(TabKey::kText);
    if (!doc.IsLoaded() && doc.ParseError().errorCode != 0) {
        PointToErrorPos(doc.ParseError());
        // A document that does not parse as it is opened: the keyboard focus
        // goes to the pane with the caret at the error, so the fix typed
        // lands there.
        if (TextPane* pane = form.brtxtXML2Focus() ? form.rtxtXML2 : form.rtxtXML; pane && !form.bLoaded)
            pane->SetFocus();
    }
}

void SelectByNumber(DocForm& form, int32_t nodeNumber)
{
    TreeNode n = GetNodeByNumber(nodeNumber, form.tvXML.Root());
    if (n) {
        n.SetSelected(true);
        n.SetExpanded(true);
    }
}

DocumentRoad g_road = DocumentRoad::AsParsed;

// Whether a whole document can be loaded into the window as it is parsed,
// with everything the loaders do kept exactly. Not when its tree has a second
// top-level node (the new root would go after it, and it would stay), nor for
// a schema when the active window's prefix cannot be read back (it could not
// be put back after a parse that fails).
bool LoadsAsParsed(DocForm& form, bool schema)
{
    if (g_road == DocumentRoad::ThroughDocumentTree || form.tvXML.ChildCount(TreeNode()) > 1)
        return false;
    if (schema) {
        if (DocForm* active = ActiveForm(); active && !active->SchemaMembers())
            return false;
    }
    return true;
}

// A whole document loaded into a window's tree as it is parsed, with no
// document tree in between. The new tree is built in the window's store, so
// that whatever the loader asks of the window sees it as a build from a
// document tree would; the old tree waits aside, and the window's view is
// not told until the parse is known to be good. A parse that fails puts
// everything back as it was: the old tree, the key serial, the active
// window's prefix, and no error of the build is reported.
class StreamedTreeLoad final : public XmlStreamSink {
public:
    StreamedTreeLoad(DocForm& form, bool schema, qsizetype textLength)
        : m_form(form), m_schema(schema), m_serial(lNodeKeySerial), m_loader(form.tvXML, schema)
    {
        if (schema) {
            m_prefixForm = ActiveForm() ? ActiveForm()->SchemaMembers() : nullptr;
            if (m_prefixForm)
                m_prefix = m_prefixForm->GetmsPrefix();
        }
        // Rooms for the nodes of the text (a node takes some tens of
        // characters): only what is used is ever touched.
        m_kept.Reserve(std::size_t(textLength / 8));
        m_observer = form.tvXML.Observer();
        form.tvXML.SetObserver(nullptr);
        form.tvXML.SwapContents(m_kept);
        if (schema)
            AddTreeRootS(form, false);
        else
            AddTreeRoot(form, false);
        try {
            const TreeNode root = form.tvXML.Item(DocumentName(form));
            m_levels.push_back(m_loader.Open(root, QStringLiteral("#document"), true));
        } catch (...) {
            ReportCurrentError(schema ? QStringLiteral("m_tvXML.SXMLChildNodesToTree")
                                      : QStringLiteral("m_tvXML.XMLChildNodesToTree"));
            m_levels.push_back(TreeLoader::Closed());
        }
    }
    ~StreamedTreeLoad() override { Failed(); }

    void Leaf(XmlNodeType nodeType, const QString& name, const XmlStreamValue& value) override
    {
        TreeLoader::Level& level = m_levels.back();
        if (level.ended)
            return;
        LoadedNode c(nodeType, name);
        c.value = &value;
        m_loader.Add(level, c);
    }

    void StartElement(const QString& name, std::span<const XmlStreamAttribute> attributes) override
    {
        if (m_schema) {
            // Every "ref" of the document counts, added or not.
            for (const XmlStreamAttribute& a : attributes)
                if (a.name == QLatin1String("ref")) {
                    NoteReference(m_referenced, XmlValueText(a.parts));
                    break;
                }
        }
        TreeNode added;
        TreeLoader::Level& level = m_levels.back();
        if (!level.ended) {
            LoadedNode c(NODE_ELEMENT, name);
            c.attributes = attributes;
            added = m_loader.Add(level, c);
        }
        m_levels.push_back(added ? TreeLoader::OpenAdded(added, name, level) : TreeLoader::Closed());
    }

    void EndElement() override
    {
        if (m_levels.size() > 1)
            m_levels.pop_back();
    }

    void Failed() override
    {
        if (m_done)
            return;
        m_done = true;
        m_form.tvXML.SwapContents(m_kept);
        m_form.tvXML.SetObserver(m_observer);
        lNodeKeySerial = m_serial;
        if (m_prefixForm) {
            try {
                m_prefixForm->SetmsPrefix(m_prefix);
            } catch (...) {
            }
        }
        m_reports.Drop();
    }

    // The new tree goes into the window; its view takes it as one reset, as
    // a build in one batch gives it.
    void Commit()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_schema)
            m_loader.MarkRootElements(m_referenced);
        TreeStore& tree = m_form.tvXML;
        tree.ReleaseUnused();
        tree.SwapContents(m_kept);
        tree.SetObserver(m_observer);
        tree.BeginUpdate();
        tree.SwapContents(m_kept);
        tree.EndUpdate();
        m_kept.Clear();
        m_reports.Release();
    }

private:
    DocForm& m_form;
    bool m_schema;
    HeldReports m_reports;
    int32_t m_serial;
    SchemaForm* m_prefixForm = nullptr;
    QString m_prefix;
    TreeStore m_kept;  // the tree as it was
    TreeStoreObserver* m_observer = nullptr;
    TreeLoader m_loader;
    std::vector<TreeLoader::Level> m_levels;  // the document's, then one per open element
    QSet<QString> m_referenced;
    bool m_done = false;
};

// Parses a whole document's text and, when it parses, builds the window's
// tree anew from it, by the road that keeps every rule (quietly while the
// window replays an undo or redo). A text that does not parse leaves the tree
// as it was.
bool ParseIntoTree(const DocumentText& text, DocForm& form, bool schema, XmlDocument& doc)
{
    // Long work that reads a document shows how far the parse has read.
    const XmlParseProgress progress(QStringLiteral("Loading the document ..."));
    if (LoadsAsParsed(form, schema)) {
        StreamedTreeLoad load(form, schema, text.isUtf8 ? text.utf8.size() : text.text.size());
        if (LoadXMLDocStreamed(text, doc, load, form.mbUndoRedo)) {
            load.Commit();
            return true;
        }
        // White space that the stream dropped turned out to be content: the
        // document's tree gives the document (the old tree is back).
        if (!doc.StreamNeedsTree())
            return false;
    }
    if (!LoadXMLDocFromString(text.ToString(), doc, form.mbUndoRedo))
        return false;
    TreeBatch batch(form.tvXML);
    if (schema) {
        AddTreeRootS(form, false);
        SXMLChildNodesToTree(doc.DocumentNode(), DocumentName(form), form.tvXML);
    } else {
        AddTreeRoot(form, false);
        XMLChildNodesToTree(doc.DocumentNode(), DocumentName(form), form.tvXML);
    }
    return true;
}

}  // namespace

QString TextTag(const QString& value)
{
    QString text;
    AppendTagEscaped(text, value, TagEscape::Text);
    return text;
}

void SetDocumentRoad(DocumentRoad road) { g_road = road; }

DocumentRoad DocumentRoadFor(DocForm& form, bool schema)
{
    return LoadsAsParsed(form, schema) ? DocumentRoad::AsParsed : DocumentRoad::ThroughDocumentTree;
}

QString CreditComment(bool schemaWindow)
{
    QString text = QStringLiteral("edited with Quillnode v2.0 by Tallowick (") + WebAddress() + QLatin1Char(')');
    if (schemaWindow)
        text += QLatin1Char(' ');
    return text;
}

void RemoveAllNodes(TreeStore& tree)
{
    try {
        if (tree.Count() >= 1)
            tree.Remove(tree.Root());
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit@RemoveAllNodes"));
    }
}

void AddTreeRoot(DocForm& form, bool addDefaults)
{
    try {
        AddRootNode(form);
        if (addDefaults)
            AddDeclarationAndCredit(form, false).SetSelected(true);
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXmlEdit.AddTreeRoot"));
    }
}

void AddTreeRootS(DocForm& form, bool addDefaults)
{
    try {
        AddRootNode(form);
        if (addDefaults) {
            AddDeclarationAndCredit(form, true);
            AddDefaultNode(form.tvXML, NODE_ELEMENT, QStringLiteral("schema"), QStringLiteral("element"),
                           QStringLiteral("openelement"),
                           QStringLiteral("xmlns=\"") + kXsdNamespace + QLatin1Char('"'));
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXmlEdit.AddTreeRootS"));
    }
}

XmlNode XMLToTree(const QString& text, DocForm& form, int32_t nodeNumber)
{
    return XMLToTree(DocumentText(text), form, nodeNumber);
}

XmlNode XMLToTree(const DocumentText& text, DocForm& form, int32_t nodeNumber)
{
    XmlNode result;
    try {
        if (text.IsBlank()) {
            // The document's root alone, selected: the views show it.
            AddTreeRoot(form, false);
            if (form.tvXML.Count() == 1)
                form.tvXML.Root().SetSelected(true);
            return {};
        }
        XmlDocument doc;
        if (ParseIntoTree(text, form, false, doc)) {
            result = doc.DocumentElement();
            doc.Release();
            if (PaneBlank(form.rtxtXML) && form.SelectedTabKey() == TabKey::kText)
                form.TreeChangeTextView();
            SelectByNumber(form, nodeNumber);
        } else {
            if (form.tvXML.Count() <= 1)
                AddTreeRoot(form, true);
            ShowParseFailure(text, form, doc);
        }
    } catch (...) {
        form.mbUndoRedo = false;
        ReportCurrentError(QStringLiteral("mXMLEdit.XMLToTree"));
        return result;
    }
    form.mbUndoRedo = false;
    return result;
}

void SXMLToTree(const QString& text, DocForm& form, int32_t nodeNumber)
{
    try {
        if (Trim(text).isEmpty()) {
            AddTreeRootS(form, false);
            if (form.tvXML.Count() == 1)
                form.tvXML.Root().SetSelected(true);
            return;
        }
        XmlDocument doc;
        if (ParseIntoTree(DocumentText(text), form, true, doc)) {
            const QStringList namespaces = doc.Namespaces();
            doc.Release();
            // An undo or redo leaves the panes with its step's own text: that
            // text written again from the tree would be a step of its own,
            // which would drop the steps to redo, and the next undo would only
            // take back that rewriting, never the edit before it.
            if (form.SelectedTabKey() == TabKey::kText && !form.mbUndoRedo)
                form.TreeChangeTextView();
            SelectByNumber(form, nodeNumber);
            form.SaveXMLFile(false);
            const TreeNode root = form.tvXML.Root();
            if (SchemaForm* schema = form.SchemaMembers(); schema && !schema->CompileFollowsSave())
                schema->ValidateSchema(root ? root.Text() : QString(), namespaces);
        } else {
            if (form.tvXML.Count() <= 1) {
                AddTreeRootS(form, false);
                if (form.tvXML.Count() == 1)
                    form.tvXML.Root().SetSelected(true);
            }
            ShowParseFailure(DocumentText(text), form, doc);
        }
    } catch (...) {
        form.mbUndoRedo = false;
        ReportCurrentError(QStringLiteral("mXMLEdit.SXMLToTree"));
        return;
    }
    form.mbUndoRedo = false;
}

void XMLChildNodesToTree(const XmlNode& node, const QString& parentKey, TreeStore& tree)
{
    try {
        if (node.IsNull())
            return;
        const TreeNode parent = parentKey.isEmpty() ? TreeNode() : tree.Item(parentKey);
        TreeLoader loader(tree, false);
        TreeLoader::Level level = loader.Open(parent, node.NodeName(), !parentKey.isEmpty());
        AddChildrenOf(node, loader, level);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.XMLChildNodesToTree"));
    }
}

void SXMLChildNodesToTree(const XmlNode& node, const QString& parentKey, TreeStore& tree)
{
    try {
        if (node.IsNull())
            return;
        const TreeNode parent = parentKey.isEmpty() ? TreeNode() : tree.Item(parentKey);
        TreeLoader loader(tree, true);
        TreeLoader::Level level = loader.Open(parent, node.NodeName(), !parentKey.isEmpty());
        AddChildrenOf(node, loader, level);
        if (loader.HasCandidates()) {
            QSet<QString> referenced;
            try {
                referenced = ReferencedNames(node);
            } catch (...) {
                ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
            }
            loader.MarkRootElements(referenced);
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.SXMLChildNodesToTree"));
    }
}

void RenewRootElementMarks(TreeStore& tree)
{
    try {
        const TreeNode root = tree.Root();
        if (!root)
            return;
        // One walk: the candidates under the schema element, and every name
        // a "ref" gives anywhere.
        std::vector<std::pair<TreeNode, QString>> candidates;
        QSet<QString> referenced;
        std::vector<TreeNode> pending{root};
        while (!pending.empty()) {
            const TreeNode node = pending.back();
            pending.pop_back();
            for (TreeNode c = node.Child(); c; c = c.Next()) {
                if (GetKeyType(c) != NODE_ELEMENT)
                    continue;
                const QString tag = c.Tag();
                if (tag.contains(QStringLiteral("ref")))
                    if (const QString ref = GetAttributeValue(tag, QStringLiteral("ref")); !ref.isEmpty())
                        NoteReference(referenced, ref);
                if (GetKeyType(node) == NODE_ELEMENT) {
                    const QString name = RootElementCandidate(c.Text(), IsSchemaElementName(node.Text()),
                                                              GetAttributeValue(tag, QStringLiteral("name")),
                                                              GetAttributeValue(tag, QStringLiteral("substitutionGroup")));
                    if (!name.isEmpty())
                        candidates.emplace_back(c, name);
                    else if (c.Image() == QStringLiteral("xmlrootelement") ||
                             c.Image() == QStringLiteral("openxmlrootelement"))
                        candidates.emplace_back(c, QString());  // no longer one: its mark goes
                }
                pending.push_back(c);
            }
        }
        for (auto& [node, name] : candidates) {
            const bool rootElement = !name.isEmpty() && !referenced.contains(name);
            const QString image = rootElement ? QStringLiteral("xmlrootelement") : QStringLiteral("element");
            if (node.Image() == image)
                continue;
            node.SetImage(image);
            node.SetSelectedImage(rootElement ? QStringLiteral("openxmlrootelement") : QStringLiteral("openelement"));
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.RenewRootElementMarks"));
    }
}

bool IsElementRootNode(const XmlNode& node)
{
    try {
        if (node.IsNull())
            return false;
        const QString name = RootElementCandidate(node.NodeName(), IsSchemaChild(node),
                                                  node.GetAttribute(QStringLiteral("name")),
                                                  node.GetAttribute(QStringLiteral("substitutionGroup")));
        // A ref that names it exactly, or by its local part, refers to it.
        return !name.isEmpty() && !ReferencedNames(node).contains(name);
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML.IsElementRootNode"));
    }
    return false;
}

QString GetXmlNodeAllNodeText(const XmlNode& node)
{
    QString result;
    try {
        if (node.IsNull())
            return result;
        for (XmlNode c = node.FirstChild(); c; c = c.NextSibling()) {
            if (c.NodeType() == NODE_TEXT)
                result += c.NodeValue();
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetXmlNodeAllNodeText"));
        return QString();
    }
    return result;
}
