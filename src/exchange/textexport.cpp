// The text export's work in the XML window: the start node's grid as the
// table tab shows it, then the grids of each level below, built as models
// alone (TableView::BuildLevelGrids) and read before the next level is
// built; and the plain text and quoting of the fields.

#include "exchange/textexport.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/frmxmledit.h"
#include "platform/flexgrid.h"
#include "platform/longwork.h"
#include "tableview/tableview.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character a reference's name (between "&" and ";") stands for: a
// character reference or one of the five predefined entities.
bool ReferencedChar(QStringView name, char32_t& c)
{
    if (name == u"amp")
        c = U'&';
    else if (name == u"lt")
        c = U'<';
    else if (name == u"gt")
        c = U'>';
    else if (name == u"quot")
        c = U'"';
    else if (name == u"apos")
        c = U'\'';
    else if (name.size() >= 2 && name[0] == u'#') {
        const bool hex = name[1] == u'x';
        const QStringView digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        char32_t value = 0;
        for (QChar d : digits) {
            int v = -1;
            if (d >= u'0' && d <= u'9')
                v = d.unicode() - u'0';
            else if (hex && d >= u'a' && d <= u'f')
                v = d.unicode() - u'a' + 10;
            else if (hex && d >= u'A' && d <= u'F')
                v = d.unicode() - u'A' + 10;
            if (v < 0)
                return false;
            value = value * (hex ? 16 : 10) + char32_t(v);
        }
        if (!IsXmlChar(value))
            return false;
        c = value;
    } else {
        return false;
    }
    return true;
}

// The longest reference name ReferencedChar reads ("#x10FFFF" and leading zeros).
constexpr qsizetype kLongestReference = 10;

// Clears the window's pointer to the export's grid models however the export ends.
class ExportGrids {
public:
    explicit ExportGrids(std::vector<std::unique_ptr<FlexGrid>>*& slot) : m_slot(slot) { m_slot = &m_grids; }
    ~ExportGrids() { m_slot = nullptr; }

private:
    std::vector<std::unique_ptr<FlexGrid>>*& m_slot;
    std::vector<std::unique_ptr<FlexGrid>> m_grids;
};

// The elements read so far by the running export, to show how far it is.
qint64 g_exported = 0;

}  // namespace

QStringView PlainCellText(QStringView cell, QString& scratch)
{
    const qsizetype n = cell.size();
    qsizetype i = 0;
    while (i < n && cell[i] != u'&' && cell[i] != u'\r')
        ++i;
    if (i == n)
        return cell;
    scratch.clear();
    scratch.reserve(n);
    scratch.append(cell.left(i));
    while (i < n) {
        const QChar c = cell[i];
        if (c == u'\r') {
            scratch += QLatin1Char('\n');
            i += (i + 1 < n && cell[i + 1] == u'\n') ? 2 : 1;
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = cell.mid(i + 1, kLongestReference + 1).indexOf(u';');
            char32_t referenced = 0;
            if (semi > 0 && ReferencedChar(cell.mid(i + 1, semi), referenced)) {
                scratch += QString::fromUcs4(&referenced, 1);
                i += semi + 2;
                continue;
            }
        }
        scratch += c;
        ++i;
    }
    return scratch;
}

void AppendDelimitedField(QString& out, QStringView value, QStringView delimiter)
{
    bool quoted = false;
    for (QChar c : value) {
        if (c == u'"' || c == u'\r' || c == u'\n') {
            quoted = true;
            break;
        }
    }
    if (!quoted && !delimiter.isEmpty() && value.contains(delimiter))
        quoted = true;
    if (!quoted) {
        out += value;
        return;
    }
    out += QLatin1Char('"');
    for (QChar c : value) {
        if (c == u'"')
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

QString frmXMLEdit::GetTreeNodeResText(const QString& i_sDelimiter, bool i_bIsSelectedNode, bool i_bIsAttr,
                                       bool i_bIncludeNameFirst, int16_t i_iDepthType, int16_t i_iDepth)
{
    // A cancelled export leaves the selection and the view as they were.
    QString keyBefore;
    QString tabBefore;
    bool moved = false;
    try {
        const TreeNode root = tvXML.Root();
        if (!root || !root.Child())
            return QString();
        TreeNode start = i_bIsSelectedNode ? tvXML.SelectedItem() : root.Child();
        if (!start || IsTreeRoot(start))
            start = root.Child();
        // The whole document starts at its element: a declaration, comment,
        // instruction or document type before it has no levels to export.
        if (!i_bIsSelectedNode && GetKeyType(start) != NODE_ELEMENT) {
            for (TreeNode n = start.Next(); n; n = n.Next()) {
                if (GetKeyType(n) == NODE_ELEMENT) {
                    start = n;
                    break;
                }
            }
        }
        const QString startKey = start.Key();
        keyBefore = tvXML.SelectedItem() ? tvXML.SelectedItem().Key() : QString();
        tabBefore = SelectedTabKey();
        moved = true;
        WorkStage(QStringLiteral("Exporting the levels ..."), tvXML.Count());
        g_exported = 0;
        tvXML.SetSelectedItem(start);
        // The table tab shows the start's level (a text stands for its
        // element, another node for the first element beside it).
        SelectTab(TabKey::kTable);
        ExportGrids grids(m_exportGrids);

        // The start's own grid: the one that holds the row of the node the
        // table selected for it.
        QString text;
        const QString shownKey = tvXML.SelectedItem() ? tvXML.SelectedItem().Key() : QString();
        for (int i = 0; i < tableView->GridCount() && !shownKey.isEmpty(); ++i) {
            FlexGrid& grid = tableView->hfgrdTableView(i);
            if (grid.Rows() > 1 && grid.Cols() > 0 && grid.FindRow(0, shownKey, 1) > 0) {
                text = GetOneTableResText(grid, i_sDelimiter, i_bIsAttr, i_bIncludeNameFirst);
                break;
            }
        }

        if (!(i_iDepthType == 1 && i_iDepth <= 1)) {
            int16_t levels = i_iDepthType == 1 ? int16_t(i_iDepth - 1) : int16_t(1000);
            if (start.Child()) {
                QString header;
                const QString children =
                    GetAllChildResText(start, i_sDelimiter, i_bIsAttr, i_bIncludeNameFirst, levels, header);
                if (!i_bIsAttr && i_bIncludeNameFirst)
                    text += kCrLf + header + kCrLf + children;
                else
                    text += children;
            }
        }

        tvXML.SetSelectedItem(tvXML.Find(startKey));
        DoTree();
        return text;
    } catch (...) {
        if (moved && HandlingCancel()) {
            if (const TreeNode before = keyBefore.isEmpty() ? TreeNode() : tvXML.Find(keyBefore))
                tvXML.SetSelectedItem(before);
            SelectTab(tabBefore);
            DoTree();
        }
        ReportCurrentError(QStringLiteral("frmXMLEdit@GetTreeNodeResText"));
    }
    return QString();
}

QString frmXMLEdit::GetAllChildResText(TreeNode i_oNode, const QString& i_sDelimiter, bool i_bIsAttr,
                                       bool i_bIncludeNameFirst, int16_t& io_iLevel, QString& o_sHeader)
{
    try {
        if (io_iLevel < 1 || !i_oNode)
            return QString();
        // The first element among the children: after leading text only.
        TreeNode found = i_oNode.Child();
        if (found && GetKeyType(found) == NODE_TEXT) {
            if (!found.Next())
                return QString();
            do
                found = found.Next();
            while (found && GetKeyType(found) != NODE_ELEMENT);
        }
        if (!found || GetKeyType(found) != NODE_ELEMENT)
            return QString();

        // This level's grids, read whole before the levels below are built
        // into the same models.
        std::vector<std::unique_ptr<FlexGrid>> local;
        std::vector<std::unique_ptr<FlexGrid>>& models = m_exportGrids ? *m_exportGrids : local;
        const int count = tableView->BuildLevelGrids(found, models);
        for (int i = 0; i < count; ++i)
            g_exported += std::max(0, models[std::size_t(i)]->Rows() - 2);
        WorkStep(g_exported);
        QString body;
        QString names;
        for (int i = 0; i < count; ++i) {
            FlexGrid& grid = *models[std::size_t(i)];
            if (i_bIsAttr) {
                body += GetOneTableResText(grid, i_sDelimiter, true, i_bIncludeNameFirst);
                body += kCrLf;
                continue;
            }
            if (i > 0) {
                if (i_bIncludeNameFirst)
                    names += i_sDelimiter;
                body += i_sDelimiter;
            }
            if (i_bIncludeNameFirst)
                AppendDelimitedField(names, tableView->GetTableViewNodeName(grid), i_sDelimiter);
            body += GetOneTableResText(grid, i_sDelimiter, false, i_bIncludeNameFirst);
        }
        if (!i_bIsAttr)
            o_sHeader = names;

        // The levels below, each element's (and other node's with children)
        // with its own copy of the count; the names line of the last one
        // that reached its grids is kept.
        --io_iLevel;
        QString below;
        QString belowHeader;
        if (io_iLevel > 0) {
            for (TreeNode n = found; n; n = n.Next()) {
                if (!n.Child())
                    continue;
                int16_t levels = io_iLevel;
                const QString part =
                    GetAllChildResText(n, i_sDelimiter, i_bIsAttr, i_bIncludeNameFirst, levels, belowHeader);
                if (part.isEmpty())
                    continue;
                if (!below.isEmpty())
                    below += kCrLf;
                below += part;
            }
        }
        if (i_bIsAttr)
            body += below;
        else if (i_bIncludeNameFirst && !belowHeader.isEmpty())
            body += kCrLf + belowHeader + kCrLf + below;
        else if (!below.isEmpty())
            body += kCrLf + below;
        return body;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@GetAllChildResText"));
    }
    return QString();
}

QString frmXMLEdit::GetOneTableResText(FlexGrid& i_oGrid, const QString& i_sDelimiter, bool i_bIsAttr,
                                       bool i_bIncludeNameFirst)
{
    try {
        // The element rows lie between the header and the calculation row,
        // which is never exported. Cells are read as they are held, not as
        // the grid shows them (a number keeps its form).
        const int lastRow = i_oGrid.Rows() - 2;
        QString scratch;
        QString result;
        if (!i_bIsAttr) {
            if (lastRow == 1)
                AppendDelimitedField(result, PlainCellText(i_oGrid.TextView(1, i_oGrid.Cols() - 1), scratch),
                                     i_sDelimiter);
            return result;
        }
        AppendDelimitedField(result, tableView->GetTableViewNodeName(i_oGrid), i_sDelimiter);
        result += kCrLf;
        for (int r = i_bIncludeNameFirst ? 0 : 1; r <= lastRow; ++r) {
            for (int c = 2; c < i_oGrid.Cols(); ++c) {
                if (c > 2)
                    result += i_sDelimiter;
                const QStringView cell = i_oGrid.TextView(r, c);
                AppendDelimitedField(result, r == 0 ? cell : PlainCellText(cell, scratch), i_sDelimiter);
            }
            result += kCrLf;
        }
        return result;
    } catch (...) {
        ReportCurrentError(QStringLiteral("frmXMLEdit@GetOneTableResText"));
    }
    return QString();
}
