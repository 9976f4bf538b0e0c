#include "core/nodenumber.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/xmldom.h"
#include "platform/text.h"

#include <algorithm>

bool IsUnnumberedType(int type) { return type == NODE_TEXT || type == NODE_ENTITY_REFERENCE; }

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
template <class F, class G>
void ScanOpenings(const QString& text, qsizetype end, F opening, G closing)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    auto startsAt = [&](qsizetype i, QLatin1String what) {
        return QStringView(s + i, n - i).startsWith(what);
    };
    // The position just past `close` found from `from`, or n when it is missing.
    auto past = [&](qsizetype from, QLatin1String close) {
        const qsizetype at = text.indexOf(close, from);
        return at < 0 ? n : at + close.size();
    };
    for (qsizetype i = 0; i < end;) {
        if (s[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        // "</" opens nothing, when its "/" lies inside the counted characters.
        if (i + 1 < end && s[i + 1] == QLatin1Char('/')) {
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
            QChar quote;
            for (; j < n; ++j) {
                const QChar c = s[j];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (depth > 0 && startsAt(j, QLatin1String("<!--"))) {
                    j = past(j + 4, QLatin1String("-->")) - 1;
                } else if (depth > 0 && startsAt(j, QLatin1String("<?"))) {
                    // An apostrophe in an instruction quotes nothing.
                    j = past(j + 2, QLatin1String("?>")) - 1;
                } else if (c == QLatin1Char('[')) {
                    ++depth;
                } else if (c == QLatin1Char(']')) {
                    depth = std::max(0, depth - 1);
                } else if (c == QLatin1Char('>') && depth == 0) {
                    break;
                }
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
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
