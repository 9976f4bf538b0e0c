#include "core/treetext.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/nodenumber.h"
#include "platform/xmldom.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Character data stands inline: no line break or indent is added around it.
bool IsInline(XmlNodeType type)
{
    return type == NODE_TEXT || type == NODE_CDATA_SECTION || type == NODE_ENTITY_REFERENCE;
}

bool IsInlineNode(TreeNode node) { return node && IsInline(GetKeyType(node)); }

bool BlankTag(const QString& tag)
{
    for (const QChar c : tag)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

// Mixed content: an element that holds text other than white space, a CDATA
// section or an entity reference. White space between its nodes is content,
// so nothing is added there.
bool HoldsCharacterData(TreeNode element)
{
    for (TreeNode c = element.Child(); c; c = c.Next()) {
        const XmlNodeType type = GetKeyType(c);
        if (type == NODE_CDATA_SECTION || type == NODE_ENTITY_REFERENCE)
            return true;
        if (type == NODE_TEXT && !BlankTag(c.Tag()))
            return true;
    }
    return false;
}

// Whether white space is content inside an element with this attribute
// string, given what its parent says: xml:space="preserve" keeps it for the
// element and its descendants, "default" lets it go again.
bool PreservesSpace(const QString& attributes, bool inherited)
{
    const std::optional<AttributePairPlace> pair = FindAttributePair(attributes, u"xml:space");
    if (!pair)
        return inherited;
    const QStringView value = pair->Value(attributes);
    if (value == QLatin1String("preserve"))
        return true;
    if (value == QLatin1String("default"))
        return false;
    return inherited;
}

// "<", the name, a blank and the attribute string, the blanks at its end
// taken away again.
void OpenTag(QString& out, const QString& name, const QString& attributes)
{
    const qsizetype startOfTag = out.size();
    out += QLatin1Char('<');
    out += name;
    out += QLatin1Char(' ');
    out += attributes;
    qsizetype n = out.size();
    while (n > startOfTag && out.at(n - 1) == QLatin1Char(' '))
        --n;
    out.truncate(n);
}

// Whether the start tag `now` holds the very attributes of `old` in another
// order (names, quotes and values alike, blanks apart), its name being
// `nameLength` long: it is then well-formed when `old` was.
bool SameAttributesReordered(QStringView old, QStringView now, qsizetype nameLength)
{
    if (old.size() < nameLength + 2 || now.size() < nameLength + 2)
        return false;
    const auto read = [nameLength](QStringView tag, QList<AttributePair>& pairs, QString& attrs) {
        attrs = tag.mid(nameLength + 1, tag.size() - nameLength - 2).toString();
        pairs = ReadAttributePairs(attrs);
        qsizetype inPairs = 0;
        for (const AttributePair& p : pairs)
            inPairs += p.name.size() + p.value.size() + 3;
        qsizetype solid = 0;
        for (const QChar c : attrs)
            if (!c.isSpace())
                ++solid;
        return !pairs.isEmpty() && solid == inPairs;
    };
    QList<AttributePair> before;
    QList<AttributePair> after;
    QString oldAttrs;
    QString newAttrs;
    if (!read(old, before, oldAttrs) || !read(now, after, newAttrs))
        return false;
    // The new one is written one blank before each pair.
    if (!newAttrs.startsWith(QLatin1Char(' ')) || newAttrs.trimmed() != WriteAttributePairs(after).trimmed())
        return false;
    const auto order = [](const AttributePair& a, const AttributePair& b) {
        return std::tie(a.name, a.value) < std::tie(b.name, b.value) ||
               (a.name == b.name && a.value == b.value && a.quote < b.quote);
    };
    std::sort(before.begin(), before.end(), order);
    std::sort(after.begin(), after.end(), order);
    return before == after;
}

// What the ancestors of a node say about white space.
bool PreservedAbove(TreeNode node)
{
    QList<TreeNode> ancestors;
    for (TreeNode p = node.Parent(); p; p = p.Parent())
        ancestors.prepend(p);
    bool preserve = false;
    for (const TreeNode& a : ancestors)
        if (GetKeyType(a) == NODE_ELEMENT)
            preserve = PreservesSpace(a.Tag(), preserve);
    return preserve;
}

// Writes nodes into one text, and, when given the tables, notes each node's
// length and whether it is character data by its slot.
class Writer {
public:
    Writer(QString& out, const QString& indent, std::vector<int32_t>* lengths = nullptr,
           std::vector<uint8_t>* inlines = nullptr, std::vector<uint8_t>* flats = nullptr)
        : m_out(out), m_indent(indent), m_lengths(lengths), m_inlines(inlines), m_flats(flats)
    {
    }

    // The text of `node` (at `level`) and its subtree, with the line break
    // that follows it. Where white space is content (`flat`, from the
    // parent: xml:space="preserve" or mixed content), no line break or indent
    // is added around the node; `space` is the xml:space rule in force.
    void Node(TreeNode node, int level, bool flat, bool space);
    // What holds inside an element for its children.
    struct Inside {
        bool flat = false;   // nothing added around them
        bool space = false;  // xml:space="preserve" in force
    };
    static Inside InsideOf(TreeNode node, const QString& attributes, bool space);
    // An element's part before its first child (it has one).
    Inside Head(TreeNode node, const QString& name, const QString& attributes, int level, bool flat, bool space);
    // An element's part after its last child, with the line break that follows.
    void Foot(TreeNode node, const QString& name, int level, bool flat, bool flatInside);

private:
    void Indent(int level)
    {
        if (m_indent.isEmpty())
            return;
        for (int i = 1; i < level; ++i)
            m_out += m_indent;
    }
    // The line break after a node of that type, when a node of markup follows.
    void After(TreeNode node, XmlNodeType type, bool flat);
    void Note(TreeNode node, qsizetype length, bool isInline, bool flatInside);
    struct Open;
    Open Start(TreeNode node, int level, bool flat, bool space);
    void Finish(const Open& o, bool hadChildren);

    QString& m_out;
    const QString& m_indent;
    std::vector<int32_t>* m_lengths;
    std::vector<uint8_t>* m_inlines;
    std::vector<uint8_t>* m_flats;
};

Writer::Inside Writer::InsideOf(TreeNode node, const QString& attributes, bool space)
{
    Inside in;
    in.space = PreservesSpace(attributes, space);
    in.flat = in.space || HoldsCharacterData(node);
    return in;
}

Writer::Inside Writer::Head(TreeNode node, const QString& name, const QString& attributes, int level, bool flat,
                            bool space)
{
    if (!flat && !IsInlineNode(node.Previous()))
        Indent(level);
    OpenTag(m_out, name, attributes);
    const Inside in = InsideOf(node, attributes, space);
    m_out += QLatin1Char('>');
    if (!in.flat && !IsInlineNode(node.Child()))
        m_out += kCrLf;
    return in;
}

void Writer::Foot(TreeNode node, const QString& name, int level, bool flat, bool flatInside)
{
    if (!flatInside && !IsInlineNode(node.LastChild())) {
        m_out += kCrLf;
        Indent(level);
    }
    m_out += QLatin1String("</");
    m_out += name;
    m_out += QLatin1Char('>');
    After(node, NODE_ELEMENT, flat);
}

void Writer::After(TreeNode node, XmlNodeType type, bool flat)
{
    try {
        if (!flat && !IsInline(type)) {
            const TreeNode next = node.Next();
            if (next && !IsInlineNode(next))
                m_out += kCrLf;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTreeNodesXML"));
    }
}

void Writer::Note(TreeNode node, qsizetype length, bool isInline, bool flatInside)
{
    if (!m_lengths)
        return;
    const std::size_t id = node.Id();
    if (id >= m_lengths->size()) {
        const std::size_t size = id + id / 2 + 64;
        m_lengths->resize(size, 0);
        m_inlines->resize(size, 0);
        m_flats->resize(size, 0);
    }
    (*m_lengths)[id] = int32_t(length);
    (*m_inlines)[id] = isInline ? 1 : 0;
    (*m_flats)[id] = flatInside ? 1 : 0;
}

// A node being written: where its text starts and, for an element with
// children (or the top node), how its children are written and the next one.
struct Writer::Open {
    TreeNode node;
    qsizetype start = 0;
    XmlNodeType type = NODE_INVALID;
    int level = 0;
    bool flat = false;
    QString name;
    TreeNode child;
    int childLevel = 0;
    Inside inside;
};

// Walked with a stack of the elements open, not by recursion: a tree made by
// edits can be nested far deeper than the call stack would hold.
void Writer::Node(TreeNode node, int level, bool flat, bool space)
{
    std::vector<Open> open;
    TreeNode next = node;
    while (true) {
        if (next) {
            Open o = Start(next, level, flat, space);
            if (o.child)
                open.push_back(std::move(o));
            else
                Finish(o, false);
        }
        if (open.empty())
            return;
        Open& top = open.back();
        if (top.child) {
            next = top.child;
            level = top.childLevel;
            flat = top.inside.flat;
            space = top.inside.space;
            top.child = top.child.Next();
            continue;
        }
        Finish(top, true);
        open.pop_back();
        next = TreeNode();
    }
}

// A node's text up to its children: all of it for a node without any.
Writer::Open Writer::Start(TreeNode node, int level, bool flat, bool space)
{
    Open o;
    o.node = node;
    o.start = m_out.size();
    o.level = level;
    o.flat = flat;
    try {
        o.type = GetKeyType(node);
        switch (o.type) {
        case NODE_COMMENT:
            m_out += QLatin1String("<!--");
            m_out += node.Tag();
            m_out += QLatin1String("-->");
            break;
        case NODE_PROCESSING_INSTRUCTION:
            m_out += QLatin1String("<?");
            m_out += node.Text();
            m_out += QLatin1Char(' ');
            m_out += node.Tag();
            m_out += QLatin1String("?>");
            break;
        case NODE_TEXT:
            m_out += node.Tag();
            break;
        case NODE_CDATA_SECTION:
            m_out += QLatin1String("<![CDATA[");
            m_out += node.Tag();
            m_out += QLatin1String("]]>");
            break;
        case NODE_ENTITY_REFERENCE:
            m_out += QLatin1Char('&');
            m_out += node.Text();
            m_out += QLatin1Char(';');
            break;
        case NODE_DOCUMENT_TYPE: {
            const QString declaration = node.Tag();
            m_out += QLatin1String("<!DOCTYPE ");
            m_out += declaration.isEmpty() ? node.Text() : declaration;
            m_out += QLatin1Char('>');
            break;
        }
        case NODE_ELEMENT: {
            o.name = node.Text();
            const TreeNode first = node.Child();
            if (!first) {
                if (!flat && !IsInlineNode(node.Previous()))
                    Indent(level);
                OpenTag(m_out, o.name, node.Tag());
                m_out += QLatin1String("></");
                m_out += o.name;
                m_out += QLatin1Char('>');
                break;
            }
            o.inside = Head(node, o.name, node.Tag(), level, flat, space);
            // The levels are GetNodeLevel's: the children of a tree's top
            // node stand at its level, also when that node is an element
            // (the top of a sample tree).
            o.childLevel = node.Parent() ? level + 1 : level;
            o.child = first;
            break;
        }
        case NODE_INVALID:  // the top node: its children only, nothing between them
            o.childLevel = level;
            o.inside = Inside{flat, space};
            o.child = node.Child();
            break;
        default:
            break;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTreeNodesXML"));
        o.child = TreeNode();
    }
    return o;
}

// A node's text after its children, and its length noted.
void Writer::Finish(const Open& o, bool hadChildren)
{
    if (hadChildren && o.type == NODE_ELEMENT) {
        try {
            Foot(o.node, o.name, o.level, o.flat, o.inside.flat);
        } catch (...) {
            ReportCurrentError(QStringLiteral("m_tvXML@GetTreeNodesXML"));
        }
    } else {
        After(o.node, o.type, o.flat);
    }
    Note(o.node, m_out.size() - o.start, IsInline(o.type), o.inside.flat);
}

// The level and the white space rules a node is written with, from the top
// node: xml:space in force, and whether nothing is added around it.
struct Context {
    int level = 0;
    bool space = false;
    bool flat = false;
};

Context ContextOf(TreeNode node)
{
    Context c;
    c.level = GetNodeLevel(node);
    if (GetKeyType(node) == NODE_INVALID)
        return c;
    c.space = PreservedAbove(node);
    const TreeNode parent = node.Parent();
    c.flat = c.space || (parent && GetKeyType(parent) == NODE_ELEMENT && HoldsCharacterData(parent));
    return c;
}

bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

int Depth(TreeNode n)
{
    int d = 0;
    for (TreeNode p = n.Parent(); p; p = p.Parent())
        ++d;
    return d;
}

TreeNode LowestCommonAncestor(TreeNode a, TreeNode b)
{
    int da = Depth(a);
    int db = Depth(b);
    for (; da > db; --da)
        a = a.Parent();
    for (; db > da; --db)
        b = b.Parent();
    while (a && a != b) {
        a = a.Parent();
        b = b.Parent();
    }
    return a;
}

// The child of `ancestor` on the way down to `node`.
TreeNode ChildOnPath(TreeNode ancestor, TreeNode node)
{
    while (node && node.Parent() != ancestor)
        node = node.Parent();
    return node;
}

}  // namespace

int16_t GetNodeLevel(TreeNode node)
{
    int16_t level = 0;
    try {
        if (!node)
            return 0;
        level = 1;
        const TreeNode top = node.Root();
        for (TreeNode p = node.Parent(); p && p != top; p = p.Parent())
            ++level;
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetNodeLevel"));
    }
    return level;
}

QString GetTreeNodesXML(TreeNode node, const QString& indent)
{
    QString out;
    if (!node)
        return out;
    const Context c = ContextOf(node);
    Writer(out, indent).Node(node, c.level, c.flat, c.space);
    return out;
}

QString GetTreeNodesXML(const std::vector<TreeNode>& nodes, const QString& indent)
{
    QString out;
    // Where a node stands is its parent's: siblings share it, and it is
    // found once for them (finding it reads all of the parent's children).
    TreeNode parent;
    Context c;
    bool known = false;
    Writer writer(out, indent);
    for (const TreeNode& node : nodes) {
        if (!node)
            continue;
        if (!known || node.Parent() != parent || !parent) {
            c = ContextOf(node);
            parent = node.Parent();
            known = true;
        }
        writer.Node(node, c.level, c.flat, c.space);
    }
    return out;
}

// ---- the text kept

void TreeTextCache::Invalidate()
{
    m_valid = false;
    m_all = true;
    m_top = TreeNode();
    m_text.clear();
    m_region = Region();
    m_childrenBefore.clear();
    m_checkParent = TreeNode();
    m_checkPart.clear();
    m_checkTags.clear();
    m_retagged.clear();
    m_form = Form::Unknown;
    m_previousForm = Form::Unknown;
    m_onlyRemovals = true;
}

QString TreeTextCache::WriteWhole(TreeNode top, const QString& indent, qsizetype sizeHint)
{
    QString out;
    out.reserve(sizeHint + sizeHint / 16 + 256);
    const Context c = ContextOf(top);
    Writer(out, indent, &m_length, &m_inline, &m_flat).Node(top, c.level, c.flat, c.space);
    // Only the document's top node keeps its text: a part below another node
    // would be written at other levels than its own.
    if (top.Parent().IsNull() && GetKeyType(top) == NODE_INVALID) {
        m_valid = true;
        m_all = false;
        m_top = top;
        m_indent = indent;
        m_text = out;
    } else {
        Invalidate();
    }
    m_region = Region();
    m_childrenBefore.clear();
    m_retagged.clear();
    m_form = Form::Unknown;
    m_previousForm = Form::Unknown;
    return out;
}

qsizetype TreeTextCache::Length(TreeNode node) const
{
    const std::size_t id = node.Id();
    return id < m_length.size() ? m_length[id] : 0;
}

bool TreeTextCache::InsideTop(TreeNode node) const
{
    for (TreeNode n = node; n; n = n.Parent())
        if (n == m_top)
            return true;
    return false;
}

qsizetype TreeTextCache::StartOf(TreeNode node) const
{
    qsizetype pos = 0;
    for (TreeNode n = node; n && n != m_top; n = n.Parent()) {
        for (TreeNode p = n.Previous(); p; p = p.Previous())
            pos += Length(p);
        const TreeNode parent = n.Parent();
        if (parent && parent != m_top)
            pos += HeadLength(parent);
    }
    return pos;
}

bool TreeTextCache::RetagInPlace(TreeNode top, Stretch* changed)
{
    // Each element once, the shallower first: where an element starts rests
    // on the heads of the elements above it as the text kept has them, which
    // holds once those are known to have changed no more than attributes.
    std::vector<std::pair<int, TreeNode>> nodes;
    {
        QSet<uint32_t> seen;
        seen.reserve(qsizetype(m_retagged.size()));
        for (const TreeNode& n : m_retagged)
            if (!seen.contains(n.Id())) {
                seen.insert(n.Id());
                nodes.emplace_back(Depth(n), n);
            }
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // For the nodes met, by slot: where the part starts in the text kept, the
    // level it is written at and whether nothing is added around it (its
    // parent's children laid out flat, as last written), and an element's
    // part before its first child (-1 until known). Only the nodes on the way
    // down to those changed are met, however large the tree.
    struct Place {
        qsizetype start = 0;
        qsizetype head = -1;
        int level = 1;
        bool flat = false;
    };
    const std::size_t slotCount = std::min(m_length.size(), m_flat.size());
    QHash<uint32_t, Place> places;
    places.reserve(qsizetype(nodes.size()) * 4);
    // Parents of many children: the lengths of their children before each, and in all.
    QHash<uint32_t, std::vector<qsizetype>> sums;
    constexpr int kWalked = 16;
    const auto sumsOf = [&](TreeNode parent) -> const std::vector<qsizetype>& {
        auto it = sums.find(parent.Id());
        if (it == sums.end()) {
            std::vector<qsizetype> v;
            v.reserve(std::size_t(parent.Children()) + 1);
            qsizetype sum = 0;
            for (TreeNode c = parent.Child(); c; c = c.Next()) {
                v.push_back(sum);
                sum += Length(c);
            }
            v.push_back(sum);
            it = sums.insert(parent.Id(), std::move(v));
        }
        return *it;
    };
    const auto lengthBefore = [&](TreeNode node) {
        const TreeNode parent = node.Parent();
        if (parent.Children() > kWalked)
            return sumsOf(parent)[std::size_t(node.Row())];
        qsizetype sum = 0;
        for (TreeNode p = node.Previous(); p; p = p.Previous())
            sum += Length(p);
        return sum;
    };
    const auto childrenLength = [&](TreeNode element) {
        if (element.Children() > kWalked)
            return sumsOf(element).back();
        qsizetype sum = 0;
        for (TreeNode c = element.Child(); c; c = c.Next())
            sum += Length(c);
        return sum;
    };
    // The element's part after its last child, as the writer's Foot wrote it.
    const auto footLength = [&](TreeNode element, int level, bool flat) {
        qsizetype foot = element.Text().size() + 3;
        if (m_flat[element.Id()] == 0 && !IsInlineNode(element.LastChild()))
            foot += kCrLf.size() + qsizetype(std::max(0, level - 1)) * m_indent.size();
        if (!flat) {
            const TreeNode next = element.Next();
            if (next && !IsInlineNode(next))
                foot += kCrLf.size();
        }
        return foot;
    };
    const auto headOf = [&](TreeNode element) {
        Place& p = places[element.Id()];
        if (p.head < 0)
            p.head = Length(element) - childrenLength(element) - footLength(element, p.level, p.flat);
        return p.head;
    };
    // Places the node and the elements above it; false for a node beyond the
    // lengths kept.
    const auto place = [&](TreeNode node) {
        std::vector<TreeNode> chain;
        for (TreeNode n = node; n && n != top; n = n.Parent()) {
            if (n.Id() >= slotCount)
                return false;
            if (places.contains(n.Id()))
                break;
            chain.push_back(n);
        }
        for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
            const TreeNode parent = c->Parent();
            const uint32_t id = c->Id();
            Place p;
            if (parent == top) {
                p.start = lengthBefore(*c);
            } else {
                const uint32_t pid = parent.Id();
                const qsizetype head = headOf(parent);
                const Place& above = places[pid];
                p.start = above.start + head + lengthBefore(*c);
                p.level = above.level + 1;
                p.flat = m_flat[pid] != 0;
            }
            places.insert(id, p);
        }
        return true;
    };

    struct Edit {
        qsizetype at = 0;
        qsizetype oldLength = 0;
        QString tag;
        TreeNode node;
    };
    std::vector<Edit> edits;
    // Every start tag written again holds its attributes in another order.
    bool reordered = true;
    const QString crlf = kCrLf;
    for (const auto& [depth, node] : nodes) {
        if (GetKeyType(node) != NODE_ELEMENT || !InsideTop(node))
            return false;
        const QString name = node.Text();
        if (!place(node))
            return false;
        const qsizetype start = places.value(node.Id()).start;
        const qsizetype length = Length(node);
        if (start < 0 || length <= 0 || start + length > m_text.size())
            return false;
        const QStringView text(m_text);
        // Where its start tag ends: before its first child (and the line
        // break there), or before its end tag.
        qsizetype tagEnd = 0;
        if (node.Child()) {
            tagEnd = start + headOf(node);
            if (tagEnd - start >= 2 && text.mid(tagEnd - 2, 2) == crlf)
                tagEnd -= 2;
        } else {
            qsizetype end = start + length;
            if (end - start >= 2 && text.mid(end - 2, 2) == crlf)
                end -= 2;
            const QString closing = QLatin1String("</") + name + QLatin1Char('>');
            if (end - start < closing.size() || text.mid(end - closing.size(), closing.size()) != closing)
                return false;
            tagEnd = end - closing.size();
        }
        if (tagEnd <= start || tagEnd > start + length || text.at(tagEnd - 1) != QLatin1Char('>'))
            return false;
        qsizetype open = start;
        if (!m_indent.isEmpty())
            while (text.mid(open, m_indent.size()) == m_indent && open < tagEnd)
                open += m_indent.size();
        const QStringView old = text.mid(open, tagEnd - open);
        // Its name as it was: "<", the name, then a blank or the end.
        if (old.size() < name.size() + 2 || old.at(0) != QLatin1Char('<') || old.mid(1, name.size()) != name
            || (old.at(name.size() + 1) != QLatin1Char(' ') && old.at(name.size() + 1) != QLatin1Char('>')))
            return false;
        QString now;
        OpenTag(now, name, node.Tag());
        now += QLatin1Char('>');
        if (now == old)
            continue;
        // The white space rule decides the text around: not in place.
        if (old.contains(QLatin1String("xml:space")) || now.contains(QLatin1String("xml:space")))
            return false;
        reordered = reordered && SameAttributesReordered(old, now, name.size());
        edits.push_back(Edit{open, old.size(), now, node});
    }
    m_retagged.clear();
    if (edits.empty()) {
        if (changed)
            *changed = Stretch{0, 0, 0};
        return true;
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });

    qsizetype growth = 0;
    for (const Edit& e : edits)
        growth += e.tag.size() - e.oldLength;
    QString text;
    text.reserve(m_text.size() + std::max<qsizetype>(0, growth));
    qsizetype from = 0;
    for (const Edit& e : edits) {
        text.append(QStringView(m_text).mid(from, e.at - from));
        text.append(e.tag);
        from = e.at + e.oldLength;
    }
    text.append(QStringView(m_text).mid(from));
    for (const Edit& e : edits) {
        const qsizetype delta = e.tag.size() - e.oldLength;
        if (delta != 0)
            for (TreeNode a = e.node; a && a != top; a = a.Parent())
                m_length[a.Id()] += int32_t(delta);
    }
    if (top.Id() < m_length.size())
        m_length[top.Id()] = int32_t(text.size());

    // The check: the declaration and document type, then the elements down
    // to each one written again (those whose namespaces it may use), each
    // opened once, in document order.
    QString check;
    check.reserve(qsizetype(edits.size()) * 128 + 256);
    Writer w(check, m_indent);
    for (TreeNode c = top.Child(); c; c = c.Next()) {
        const XmlNodeType type = GetKeyType(c);
        if ((type == NODE_PROCESSING_INSTRUCTION && c == top.Child() && c.Text() == QLatin1String("xml"))
            || type == NODE_DOCUMENT_TYPE)
            w.Node(c, 1, true, false);
    }
    std::vector<TreeNode> opened;
    const auto close = [&] {
        check += QLatin1String("</");
        check += opened.back().Text();
        check += QLatin1Char('>');
        opened.pop_back();
    };
    for (const Edit& e : edits) {
        // What the elements above give a start tag is their namespaces: the
        // top one and those that declare some are written, the others not.
        std::vector<TreeNode> chain{e.node};
        for (TreeNode n = e.node.Parent(); n && n != top; n = n.Parent())
            if (n.Parent() == top || n.TagView().contains(u"xmlns"))
                chain.push_back(n);
        std::reverse(chain.begin(), chain.end());
        std::size_t same = 0;
        while (same < opened.size() && same < chain.size() && opened[same] == chain[same])
            ++same;
        while (opened.size() > same)
            close();
        for (std::size_t i = same; i < chain.size(); ++i) {
            OpenTag(check, chain[i].Text(), chain[i].Tag());
            check += QLatin1Char('>');
            opened.push_back(chain[i]);
        }
    }
    while (!opened.empty())
        close();

    const Edit& first = edits.front();
    const Edit& last = edits.back();
    if (changed)
        *changed = Stretch{first.at, last.at + last.oldLength - first.at, last.at + last.oldLength - first.at + growth};
    m_text = text;
    m_checkTags = check;
    m_previousForm = m_form;
    m_form = reordered && m_previousForm == Form::WellFormed ? Form::WellFormed : Form::Unknown;
    return true;
}

QString TreeTextCache::Text(TreeNode top, const QString& indent, const QString& shown, Stretch* changed,
                           bool shownWellFormed)
{
    m_checkParent = TreeNode();
    m_checkPart.clear();
    m_checkTags.clear();
    m_wroteWhole = false;
    const bool onlyRemovals = m_onlyRemovals;
    m_onlyRemovals = true;
    auto whole = [&] {
        const QString out = WriteWhole(top, indent, shown.size());
        m_wroteWhole = true;
        if (shownWellFormed && m_valid)
            FindPartToCheck(shown);
        if (changed)
            *changed = Stretch{0, shown.size(), out.size()};
        return out;
    };
    if (!m_valid || m_all || top != m_top || indent != m_indent || !SameText(shown, m_text))
        return whole();
    if (!m_retagged.empty()) {
        if (m_region.parent.IsNull() && RetagInPlace(top, changed))
            return m_text;
        TouchRetagged();
        if (m_all)
            return whole();
    }
    if (m_region.parent.IsNull()) {
        if (changed)
            *changed = Stretch{0, 0, 0};
        return m_text;
    }

    Region r = m_region;
    TreeNode parent = r.parent;
    if (!InsideTop(parent))
        return whole();
    // An element whose first or last child changed between character data and
    // markup (or that gained its first or lost its last child) writes its own
    // tags otherwise: it is written again as a whole.
    if (parent != top) {
        const auto was = m_childrenBefore.constFind(parent.Id());
        if (was != m_childrenBefore.constEnd()) {
            const TreeNode firstNow = parent.Child();
            const TreeNode lastNow = parent.LastChild();
            const bool touchesFirst = r.first.IsNull() || r.first == firstNow;
            const bool touchesLast = r.last.IsNull() || r.last == lastNow;
            const bool headChanges = touchesFirst && (!was->any || !firstNow || was->firstInline != IsInlineNode(firstNow));
            const bool footChanges = touchesLast && (!was->any || !lastNow || was->lastInline != IsInlineNode(lastNow));
            if (headChanges || footChanges) {
                r = Region{parent.Parent(), parent, parent};
                parent = r.parent;
            }
        }
    }
    // An element that came to hold character data, or ceased to, lays its
    // children out otherwise: it is written again as a whole.
    if (parent != top && parent.Id() < m_flat.size() &&
        (m_flat[parent.Id()] != 0) != Writer::InsideOf(parent, parent.Tag(), ContextOf(parent).space).flat) {
        r = Region{parent.Parent(), parent, parent};
        parent = r.parent;
    }
    const TreeNode first = r.first ? r.first : parent.Child();
    const TreeNode last = r.last ? r.last : parent.LastChild();
    if (!first || !last || first.Row() > last.Row())
        return whole();

    // Where the part starts, and how long it was: the parent's inside less its
    // other children, none of which changed.
    const qsizetype start = StartOf(first);
    qsizetype outside = 0;
    for (TreeNode c = first.Previous(); c; c = c.Previous())
        outside += Length(c);
    for (TreeNode c = last.Next(); c; c = c.Next())
        outside += Length(c);
    qsizetype inner = m_text.size();
    Writer::Inside inside;
    if (parent != top) {
        inside = Writer::InsideOf(parent, parent.Tag(), ContextOf(parent).space);
        inner = Length(parent) - HeadLength(parent) - FootLength(parent);
    }
    const qsizetype oldLength = inner - outside;
    if (oldLength < 0 || start < 0 || start + oldLength > m_text.size())
        return whole();

    QString part;
    const int level = GetNodeLevel(first);
    {
        Writer w(part, indent, &m_length, &m_inline, &m_flat);
        for (TreeNode n = first;; n = n.Next()) {
            if (!n)
                return whole();
            w.Node(n, level, inside.flat, inside.space);
            if (n == last)
                break;
        }
    }
    QString text;
    text.reserve(m_text.size() - oldLength + part.size());
    text.append(QStringView(m_text).left(start));
    text.append(part);
    text.append(QStringView(m_text).mid(start + oldLength));
    const qsizetype delta = part.size() - oldLength;
    for (TreeNode a = parent; a && a != top; a = a.Parent())
        m_length[a.Id()] += int32_t(delta);
    if (top.Id() < m_length.size())
        m_length[top.Id()] = int32_t(text.size());

    m_text = text;
    m_region = Region();
    m_childrenBefore.clear();
    m_previousForm = m_form;
    m_form = Form::Unknown;
    // Whole nodes taken out of element content leave a well-formed text so.
    if (onlyRemovals && m_previousForm == Form::WellFormed && (parent == top || !inside.flat))
        m_form = Form::WellFormed;
    if (parent != top) {
        // The check takes the character data beside the part too: two texts
        // side by side make one run (a reference or "]]>" across them).
        qsizetype checkStart = start;
        qsizetype checkEnd = start + part.size();
        for (TreeNode c = first.Previous(); IsInlineNode(c); c = c.Previous())
            checkStart -= Length(c);
        for (TreeNode c = last.Next(); IsInlineNode(c); c = c.Next())
            checkEnd += Length(c);
        m_checkParent = parent;
        m_checkPart = m_text.mid(checkStart, checkEnd - checkStart);
    }
    if (changed)
        *changed = Stretch{start, oldLength, part.size()};
    return m_text;
}

qsizetype TreeTextCache::HeadLength(TreeNode element) const
{
    const Context c = ContextOf(element);
    QString head;
    Writer(head, m_indent).Head(element, element.Text(), element.Tag(), c.level, c.flat, c.space);
    return head.size();
}

qsizetype TreeTextCache::FootLength(TreeNode element) const
{
    const Context c = ContextOf(element);
    QString foot;
    Writer(foot, m_indent)
        .Foot(element, element.Text(), c.level, c.flat, Writer::InsideOf(element, element.Tag(), c.space).flat);
    return foot.size();
}

// The text shown and the text written agree but for one stretch; the
// shown one is well-formed. Going down from the top, the element whose
// children's part holds the whole stretch, and those of its children that
// do (with character data next to them), are the part to check.
void TreeTextCache::FindPartToCheck(const QString& shown)
{
    const QString& text = m_text;
    const QChar* x = shown.constData();
    const QChar* y = text.constData();
    const qsizetype shorter = std::min(shown.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && x[head] == y[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && x[shown.size() - 1 - tail] == y[text.size() - 1 - tail])
        ++tail;
    if (head == shorter && shown.size() == text.size()) {
        m_form = Form::WellFormed;  // the same text
        return;
    }
    // A character more on either side, so that a change at a boundary takes
    // the nodes on both sides of it.
    const qsizetype a = std::max<qsizetype>(0, head - 1);
    const qsizetype b = std::min(text.size(), text.size() - tail + 1);
    TreeNode parent = m_top;
    qsizetype base = 0;
    TreeNode first;
    TreeNode last;
    qsizetype firstStart = 0;
    qsizetype lastEnd = 0;
    while (true) {
        first = TreeNode();
        last = TreeNode();
        qsizetype pos = base;
        for (TreeNode c = parent.Child(); c; c = c.Next()) {
            const qsizetype length = Length(c);
            if (!first && pos + length > a) {
                first = c;
                firstStart = pos;
            }
            if (pos < b) {
                last = c;
                lastEnd = pos + length;
            }
            pos += length;
        }
        if (!first || !last || first.Row() > last.Row())
            return;
        if (first != last || GetKeyType(first) != NODE_ELEMENT || !first.Child())
            break;
        const qsizetype innerStart = firstStart + HeadLength(first);
        const qsizetype innerEnd = lastEnd - FootLength(first);
        if (a < innerStart || b > innerEnd)
            break;
        parent = first;
        base = innerStart;
    }
    if (parent == m_top)
        return;
    while (IsInlineNode(first.Previous())) {
        first = first.Previous();
        firstStart -= Length(first);
    }
    while (IsInlineNode(last.Next())) {
        last = last.Next();
        lastEnd += Length(last);
    }
    if (firstStart < 0 || lastEnd > text.size() || firstStart > lastEnd)
        return;
    m_checkParent = parent;
    m_checkPart = text.mid(firstStart, lastEnd - firstStart);
    m_previousForm = Form::WellFormed;
}

QString TreeTextCache::CheckText() const
{
    if (!m_checkTags.isEmpty())
        return m_checkTags;
    if (m_checkParent.IsNull())
        return QString();
    QList<TreeNode> chain;
    for (TreeNode n = m_checkParent; n && n != m_top; n = n.Parent()) {
        if (GetKeyType(n) != NODE_ELEMENT)
            return QString();
        chain.prepend(n);
    }
    QString out;
    Writer w(out, m_indent);
    for (TreeNode c = m_top.Child(); c; c = c.Next()) {
        const XmlNodeType type = GetKeyType(c);
        if ((type == NODE_PROCESSING_INSTRUCTION && c == m_top.Child() && c.Text() == QLatin1String("xml"))
            || type == NODE_DOCUMENT_TYPE)
            w.Node(c, 1, true, false);
    }
    for (const TreeNode& a : chain) {
        OpenTag(out, a.Text(), a.Tag());
        out += QLatin1Char('>');
    }
    out += m_checkPart;
    for (auto a = chain.crbegin(); a != chain.crend(); ++a) {
        out += QLatin1String("</");
        out += a->Text();
        out += QLatin1Char('>');
    }
    return out;
}

int32_t TreeTextCache::OpeningPosition(TreeNode node, const QString& shown) const
{
    if (!m_valid || m_all || !m_region.parent.IsNull() || !m_retagged.empty() || !node || node == m_top
        || !InsideTop(node) || !SameText(shown, m_text))
        return 0;
    const XmlNodeType type = GetKeyType(node);
    if (IsUnnumberedType(type))
        return 0;
    qsizetype pos = StartOf(node);
    if (type == NODE_ELEMENT && !ContextOf(node).flat && !IsInlineNode(node.Previous()))
        pos += qsizetype(GetNodeLevel(node) - 1) * m_indent.size();
    if (pos < 0 || pos >= m_text.size() || m_text.at(pos) != QLatin1Char('<'))
        return 0;
    return int32_t(pos + 1);
}

// ---- following the tree

void TreeTextCache::Touch(TreeNode parent, TreeNode first, TreeNode last)
{
    if (!m_valid || m_all)
        return;
    if (m_region.parent.IsNull()) {
        m_region = Region{parent, first, last};
        return;
    }
    const TreeNode a = LowestCommonAncestor(m_region.parent, parent);
    if (!a) {
        m_all = true;
        return;
    }
    // Each region as a stretch of the common ancestor's children.
    auto under = [&](const Region& x, TreeNode& f, TreeNode& l) {
        if (x.parent == a) {
            f = x.first;
            l = x.last;
        } else {
            f = l = ChildOnPath(a, x.parent);
        }
    };
    TreeNode f1, l1, f2, l2;
    under(m_region, f1, l1);
    under(Region{parent, first, last}, f2, l2);
    const TreeStore& store = *a.Store();
    const TreeNode f = f1.IsNull() || f2.IsNull() ? TreeNode() : (store.NotAfter(f1, f2) ? f1 : f2);
    const TreeNode l = l1.IsNull() || l2.IsNull() ? TreeNode() : (store.NotAfter(l2, l1) ? l1 : l2);
    m_region = Region{a, f, l};
}

void TreeTextCache::KeepChildrenState(TreeNode parent)
{
    if (parent == m_top || m_childrenBefore.contains(parent.Id()))
        return;
    const TreeNode first = parent.Child();
    m_childrenBefore.insert(parent.Id(), ChildrenState{!first.IsNull(), IsInlineNode(first), IsInlineNode(parent.LastChild())});
}

bool TreeTextCache::Follows(TreeNode parent)
{
    if (!m_valid || m_all)
        return false;
    if (parent.IsNull()) {
        m_all = true;  // a node at the top level: all is written again
        return false;
    }
    return InsideTop(parent);
}

void TreeTextCache::TouchRetagged()
{
    std::vector<TreeNode> retagged;
    retagged.swap(m_retagged);
    // A node changed while it was being removed (a new element named
    // "Unnamed" as its editor closes with it) is gone: its removal is noted.
    for (const TreeNode& node : retagged)
        if (node.Store()->NodeById(node.Id()))
            Touch(node.Parent(), node, node);
}

void TreeTextCache::AboutToInsert(TreeNode parent, int row)
{
    if (!Follows(parent))
        return;
    m_onlyRemovals = false;
    TouchRetagged();
    KeepChildrenState(parent);
    TreeStore* store = parent.Store();
    const TreeNode before = row > 0 ? store->ChildAt(parent, row - 1) : TreeNode();
    const TreeNode after = store->ChildAt(parent, row);
    Touch(parent, before, after);
}

void TreeTextCache::AboutToRemove(TreeNode parent, int row)
{
    if (!Follows(parent))
        return;
    // While every node changed is still there to be found.
    TouchRetagged();
    const TreeNode gone = parent.Store()->ChildAt(parent, row);
    if (!gone) {
        m_all = true;
        return;
    }
    // Out of element content as last written, nothing runs together. At the
    // top the document element and the document type are no such nodes: the
    // text without them holds no document, or references to no declaration.
    const XmlNodeType type = GetKeyType(gone);
    if (parent == m_top ? type == NODE_ELEMENT || type == NODE_DOCUMENT_TYPE
                        : !(parent.Id() < m_flat.size() && m_flat[parent.Id()] == 0))
        m_onlyRemovals = false;
    KeepChildrenState(parent);
    Touch(parent, gone.Previous(), gone.Next());
}

void TreeTextCache::Changed(TreeNode node)
{
    if (!m_valid || m_all || node.IsNull() || node == m_top || !InsideTop(node))
        return;
    m_onlyRemovals = false;
    const TreeNode parent = node.Parent();
    const bool nowInline = IsInlineNode(node);
    const std::size_t id = node.Id();
    const bool wasInline = id < m_inline.size() && m_inline[id] != 0;
    if (nowInline == wasInline) {
        // An element's change may be one of its attributes alone.
        if (GetKeyType(node) == NODE_ELEMENT)
            m_retagged.push_back(node);
        else
            Touch(parent, node, node);
        return;
    }
    // A change of kind: the neighbours' line breaks and indents change with it.
    if (parent != m_top && !m_childrenBefore.contains(parent.Id())) {
        const TreeNode first = parent.Child();
        const TreeNode last = parent.LastChild();
        m_childrenBefore.insert(parent.Id(), ChildrenState{true, first == node ? wasInline : IsInlineNode(first),
                                                           last == node ? wasInline : IsInlineNode(last)});
    }
    Touch(parent, node.Previous(), node.Next());
}
