#include "core/nodenumber.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "platform/text.h"

#include <algorithm>

bool IsUnnumberedType(int type) { return type == 3 || type == 5; }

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

int32_t GetNodeNumByTextPosition(const QString& text, int32_t position)
{
    int32_t count = 0;
    try {
        if (position < 0)
            throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
        if (position == 0 || Trim(text).isEmpty() || !text.contains(QLatin1Char('<')))
            return 0;
        const int end = std::min<qsizetype>(position, text.size());
        const QChar* s = text.constData();
        for (int i = 0; i < end; ++i) {
            if (s[i] == QLatin1Char('<')) {
                // "</" counts only when its "/" lies inside the counted characters.
                if (i + 1 < end && s[i + 1] == QLatin1Char('/'))
                    continue;
                ++count;
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetNodeNumByTextPosition"));
    }
    return count;
}

int32_t GetTextPositionByNodeNum(const QString& text, int32_t number)
{
    try {
        if (number == 0 || Trim(text).isEmpty())
            return 0;
        const QChar* s = text.constData();
        const int n = int(text.size());
        int32_t count = 0;
        for (int i = 0; i < n; ++i) {
            if (s[i] == QLatin1Char('<') && !(i + 1 < n && s[i + 1] == QLatin1Char('/'))) {
                if (++count == number)
                    return i + 1;
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("m_tvXML@GetTextPositionByNodeNum"));
    }
    return 0;
}
