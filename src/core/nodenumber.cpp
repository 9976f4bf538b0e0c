#include "core/nodenumber.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/xmldom.h"
#include "platform/text.h"

#include <algorithm>
#include <limits>

bool IsUnnumberedType(XmlNodeType type) { return type == NODE_TEXT || type == NODE_ENTITY_REFERENCE; }

namespace {

bool Numbered(TreeNode node) { return !IsUnnumberedType(GetKeyType(node)); }

// The next node after `node` in pre-order, staying below `top`.
TreeNode NextInOrder(TreeNode node, TreeNode top, bool descend = true)
{
    if (descend) {
        if (TreeNode c = node.Child())
            return c;
    }
    while (node && node != top) {
        if (TreeNode n = node.Next())
            return n;
        node = node.Parent();
    }
    return TreeNode();
}

}  // namespace

int32_t GetAllChildNodeNumber(TreeNode node)
{
    int32_t count = 0;
    try {
        if (!node)
            return 0;
        for (TreeNode n = node.Child(); n; n = NextInOrder(n, node))
            if (Numbered(n))
                ++count;
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetAllChildNodeNumber"));
    }
    return count;
}

int32_t GetBeforeNodeNumber(TreeNode node)
{
    int32_t number = 0;
    try {
        if (!node)
            return 0;
        number = 1;
        for (TreeNode n = node;;) {
            for (TreeNode p = n.Previous(); p; p = p.Previous())
                if (Numbered(p))
                    number += 1 + GetAllChildNodeNumber(p);
            const TreeNode parent = n.Parent();
            if (!parent || parent.Key() == gsCurrentFile)
                break;
            // The parent itself and what stands before it.
            n = parent;
            if (Numbered(n))
                number += 1;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetBeforeNodeNumber"));
    }
    return number;
}

TreeNode GetNodeByNumber(int32_t number, TreeNode top)
{
    try {
        if (!top)
            return TreeNode();
        int32_t count = 0;
        for (TreeNode n = top.Child(); n; n = NextInOrder(n, top)) {
            if (!Numbered(n))
                continue;
            if (++count >= number)
                return n;
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetNodeByNumber"));
    }
    return TreeNode();
}

namespace {

// The openings of the text, one per node that takes a number: start tags,
// comments, processing instructions, CDATA sections and the document type.
// A "<" inside a comment, a processing instruction, a CDATA section or the
// document type's internal subset opens nothing, so the text's numbers keep
// matching the tree's. Calls `opening(position)` (0-based) for each opening
// within the first `end` characters; it returns false to stop the scan.
// Every character the scan looks for is ASCII: it reads UTF-16 units or
// UTF-8 bytes alike (positions are then the bytes').
inline char16_t Unit(QChar c) { return c.unicode(); }
inline char16_t Unit(char c) { return char16_t(uchar(c)); }

template <class Ch, class F, class G>
void ScanOpenings(const Ch* s, qsizetype n, qsizetype end, qsizetype from, F opening, G closing)
{
    auto startsAt = [&](qsizetype i, QLatin1String what) {
        if (n - i < what.size())
            return false;
        for (qsizetype k = 0; k < what.size(); ++k)
            if (Unit(s[i + k]) != char16_t(uchar(what[k].toLatin1())))
                return false;
        return true;
    };
    // The position just past `close` found from `from`, or n when it is missing.
    auto past = [&](qsizetype from, QLatin1String close) {
        for (qsizetype at = from; at + close.size() <= n; ++at)
            if (startsAt(at, close))
                return at + close.size();
        return n;
    };
    for (qsizetype i = from; i < end;) {
        if (Unit(s[i]) != u'<') {
            ++i;
            continue;
        }
        // "</" opens nothing, when its "/" lies inside the counted characters.
        if (i + 1 < end && Unit(s[i + 1]) == u'/') {
            closing(i);
            i += 2;
            continue;
        }
        if (!opening(i))
            return;
        if (startsAt(i, QLatin1String("<!--")))
            i = past(i + 4, QLatin1String("-->"));
        else if (startsAt(i, QLatin1String("<![CDATA[")))
            i = past(i + 9, QLatin1String("]]>"));
        else if (startsAt(i, QLatin1String("<?")))
            i = past(i + 2, QLatin1String("?>"));
        else if (startsAt(i, QLatin1String("<!DOCTYPE"))) {
            // Up to the ">" that is outside quotes and outside the internal
            // subset, whose comments and instructions are passed over whole.
            qsizetype j = i + 9;
            int depth = 0;
            char16_t quote = 0;
            for (; j < n; ++j) {
                const char16_t c = Unit(s[j]);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (depth > 0 && startsAt(j, QLatin1String("<!--"))) {
                    j = past(j + 4, QLatin1String("-->")) - 1;
                } else if (depth > 0 && startsAt(j, QLatin1String("<?"))) {
                    // An apostrophe in an instruction quotes nothing.
                    j = past(j + 2, QLatin1String("?>")) - 1;
                } else if (c == u'[') {
                    ++depth;
                } else if (c == u']') {
                    depth = std::max(0, depth - 1);
                } else if (c == u'>' && depth == 0) {
                    break;
                }
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
}

template <class F, class G>
void ScanOpenings(const QString& text, qsizetype end, F opening, G closing)
{
    ScanOpenings(text.constData(), text.size(), end, 0, opening, closing);
}

template <class F>
void ScanOpenings(const QString& text, qsizetype end, F opening)
{
    ScanOpenings(text, end, opening, [](qsizetype) {});
}

}  // namespace

int32_t GetNodeNumByTextPosition(const QString& text, int32_t position)
{
    int32_t count = 0;
    try {
        if (position < 0)
            throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
        if (position == 0 || Trim(text).isEmpty() || !text.contains(QLatin1Char('<')))
            return 0;
        const qsizetype end = std::min<qsizetype>(position, text.size());
        ScanOpenings(text, end, [&](qsizetype) {
            ++count;
            return true;
        });
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetNodeNumByTextPosition"));
    }
    return count;
}

int32_t GetTextPositionByNodeNum(const QString& text, int32_t number)
{
    int32_t result = 0;
    try {
        if (number == 0 || Trim(text).isEmpty())
            return 0;
        int32_t count = 0;
        ScanOpenings(text, text.size(), [&](qsizetype at) {
            if (++count != number)
                return true;
            result = int32_t(at + 1);
            return false;
        });
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTextPositionByNodeNum"));
    }
    return result;
}

void NodeNumberIndex::BuildText(const QString& text)
{
    m_openings.clear();
    m_closings.clear();
    m_textSize = text.size();
    m_textValid = true;
    m_scanDone = true;
    m_blank = Trim(text).isEmpty() || !text.contains(QLatin1Char('<'));
    if (m_blank)
        return;
    ScanOpenings(
        text, text.size(),
        [&](qsizetype at) {
            m_openings.push_back(int32_t(at));
            return true;
        },
        [&](qsizetype at) { m_closings.push_back(int32_t(at)); });
}

int32_t NodeNumberIndex::NodeNumAt(const QString& text, int32_t position)
{
    return NodeNumAt(text.size(), [&text] { return text; }, position);
}

int32_t NodeNumberIndex::NodeNumAt(qsizetype size, const std::function<QString()>& text, int32_t position)
{
    if (position < 0)
        return 0;
    if (!m_textValid || m_textSize != size)
        BuildText(text());
    return Lookup(size, position);
}

int32_t NodeNumberIndex::NodeNumAtUtf8(qsizetype size, const std::function<QByteArray()>& utf8, int32_t position)
{
    if (position < 0)
        return 0;
    if (!m_textValid || m_textSize != size)
        ResetUtf8(size);
    // The openings up to the position (and the closings before it) are known
    // once an opening at or past it is.
    if (!m_scanDone && (m_openings.empty() || m_openings.back() < position))
        ScanUtf8(utf8(), position, std::numeric_limits<std::size_t>::max());
    return Lookup(size, position);
}

int32_t NodeNumberIndex::TextPositionOfUtf8(qsizetype size, const std::function<QByteArray()>& utf8,
                                            int32_t number)
{
    if (number <= 0)
        return 0;
    if (!m_textValid || m_textSize != size)
        ResetUtf8(size);
    if (!m_scanDone && m_openings.size() < std::size_t(number))
        ScanUtf8(utf8(), std::numeric_limits<int32_t>::max(), std::size_t(number));
    if (m_blank || std::size_t(number) > m_openings.size())
        return 0;
    return m_openings[std::size_t(number - 1)] + 1;
}

int32_t NodeNumberIndex::Lookup(qsizetype size, int32_t position) const
{
    if (position == 0 || m_blank)
        return 0;
    // The openings before the position; a "</" whose "/" lies at the position
    // itself counts its "<" as an opening, as the count over the first
    // `position` characters does.
    const int32_t p = int32_t(std::min<qsizetype>(position, size));
    int32_t count = int32_t(std::lower_bound(m_openings.begin(), m_openings.end(), p) - m_openings.begin());
    if (std::binary_search(m_closings.begin(), m_closings.end(), p - 1))
        ++count;
    return count;
}

void NodeNumberIndex::ResetUtf8(qsizetype size)
{
    m_openings.clear();
    m_closings.clear();
    m_textSize = size;
    m_textValid = true;
    m_blank = false;
    m_scanDone = false;
    m_scanByte = 0;
    m_unitByte = 0;
    m_units = 0;
    m_lastOpeningByte = -1;
}

// The tables of a pane's text are made only as far as a lookup needs them (a
// caret near the start of a large text reads only that far), and taken on
// from there by the next lookup that needs more; the bytes are read again
// each time (a pane lends them without a copy).
void NodeNumberIndex::ScanUtf8(const QByteArray& utf8, int32_t untilUnits, std::size_t untilCount)
{
    if (m_scanByte == 0 && m_lastOpeningByte < 0) {
        // A text of blanks holds no "<" either.
        m_blank = !utf8.contains('<');
        if (m_blank) {
            m_scanDone = true;
            return;
        }
        // Room for every "<" at once: a large text's tables are not copied
        // as they grow (and the room never used is never touched).
        const auto marks = std::size_t(std::count(utf8.cbegin(), utf8.cend(), '<'));
        m_openings.reserve(marks);
        m_closings.reserve(marks);
    }
    // A byte that starts a character is one UTF-16 unit, two when the
    // character lies beyond U+FFFF; the offsets come in ascending order.
    const auto* p = reinterpret_cast<const uchar*>(utf8.constData());
    auto units = [&](qsizetype at) {
        for (; m_unitByte < at; ++m_unitByte)
            if ((p[m_unitByte] & 0xC0) != 0x80)
                m_units += p[m_unitByte] >= 0xF0 ? 2 : 1;
        return m_units;
    };
    bool stopped = false;
    ScanOpenings(
        utf8.constData(), utf8.size(), utf8.size(), m_scanByte,
        [&](qsizetype at) {
            // The opening the last scan stopped at is met again first.
            if (at == m_lastOpeningByte)
                return true;
            m_lastOpeningByte = at;
            m_openings.push_back(units(at));
            if (m_openings.back() >= untilUnits || m_openings.size() >= untilCount) {
                m_scanByte = at;
                stopped = true;
                return false;
            }
            return true;
        },
        [&](qsizetype at) { m_closings.push_back(units(at)); });
    if (!stopped)
        m_scanDone = true;
}

TreeNode NodeNumberIndex::NodeByNumber(int32_t number, TreeNode top)
{
    if (!top)
        return TreeNode();
    const TreeStore* store = top.Store();
    if (store != m_store || store->ShapeVersion() != m_shape || top.Id() != m_top) {
        m_nodes.clear();
        for (TreeNode n = top.Child(); n; n = NextInOrder(n, top))
            if (Numbered(n))
                m_nodes.push_back(n.Id());
        m_store = store;
        m_shape = store->ShapeVersion();
        m_top = top.Id();
    }
    if (m_nodes.empty())
        return TreeNode();
    const std::size_t at = number < 1 ? 0 : std::size_t(number - 1);
    return at < m_nodes.size() ? store->NodeById(m_nodes[at]) : TreeNode();
}
