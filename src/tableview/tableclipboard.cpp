// The table's clipboard: Select All, the copy of the selection as XML (whole
// rows as their elements, other selections as one element a row) and as an
// HTML table, and the paste into an open editor, into the tree as new
// elements, or into the selected cells by column name.

#include "tableview/tableview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/treebuild.h"
#include "core/treetext.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "docwindow/treeclipboard.h"
#include "platform/error.h"
#include "platform/flexgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

const QString kNodeText = QStringLiteral("Node Text");

// One node of a pasted fragment as the paste into cells reads it: an
// element's own attribute names in their order and then "Node Text", with
// its values in the same places, as the tree stores them (escaped, entity
// references kept); no names for any other node.
struct PasteRecord {
    QStringList names;
    QStringList values;
};

PasteRecord ReadPasteRecord(const XmlNode& node)
{
    PasteRecord record;
    if (node.NodeType() != NODE_ELEMENT)
        return record;
    for (const XmlNode& a : node.Attributes()) {
        record.names << a.NodeName();
        record.values << AttributeValueText(a.ValueParts());
    }
    record.names << kNodeText;
    record.values << TextTag(GetXmlNodeAllNodeText(node));
    return record;
}

// A cell that shows nothing but blanks.
bool Blank(QStringView text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

}  // namespace

// ------------------------------------------------------------ select all and copy

void TableView::SelectAllAtTableView()
{
    try {
        if (!GridInUseExists())
            return;
        FlexGrid& grid = hfgrdTableView(m_form.miTableViewIndex);
        // An empty table (no level shown) has nothing to select.
        if (grid.Cols() == 0 || grid.Rows() < 2)
            return;
        grid.SetCol(0);
        grid.SetRow(1);
        grid.SetRowSel(grid.Rows() - 1);
        grid.SetColSel(grid.Cols() - 1);
    } catch (...) {
        Report("SelectAllAtTableView");
    }
}

void TableView::CopyAtTableView()
{
    try {
        // No editor open and the grid last used gone: nothing to copy.
        if (txtTView->isHidden() && txtTViewHeader->isHidden() && !GridInUseExists())
            return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        // An open editor gives its whole text; the program's clipboard kind
        // stays as it was.
        if (!txtTView->isHidden()) {
            clipboard->setText(txtTView->text());
            return;
        }
        if (!txtTViewHeader->isHidden()) {
            clipboard->setText(txtTViewHeader->text());
            return;
        }
        clipboard->setText(GetTableViewText(hfgrdTableView(m_form.miTableViewIndex)));
        giClipKind = 3;
    } catch (...) {
        Report("CopyAtTableView");
    }
}

QString TableView::GetTableViewText(FlexGrid& grid)
{
    try {
        if (HaveLinesSelected(grid))
            return GetTableViewLinesText(grid);
        const int col = grid.Col();
        const int colSel = grid.ColSel();
        // The key or label column alone.
        if (col == colSel && col < 2)
            return QString();
        const QString name = GetTableViewNodeName(grid);
        const int last = grid.Cols() - 1;
        QString text;
        for (int r = grid.Row(); r <= grid.RowSel(); ++r) {
            text += QLatin1Char('<');
            text += name;
            text += QLatin1Char(' ');
            bool closed = false;
            for (int c = std::max(col, 2); c <= colSel && c <= last; ++c) {
                const QStringView cell = grid.TextView(r, c);
                if (c == last) {
                    if (cell.isEmpty()) {
                        text += QLatin1String("/>");
                    } else {
                        text += QLatin1Char('>');
                        text += cell;
                        text += QLatin1String("</");
                        text += name;
                        text += QLatin1Char('>');
                    }
                    closed = true;
                    break;
                }
                text += grid.TextView(0, c);
                text += QLatin1String("=\"");
                text += cell;
                text += QLatin1String("\" ");
            }
            if (!closed)
                text += QLatin1String("/>");
        }
        return text;
    } catch (...) {
        Report("GetTableViewText");
    }
    return QString();
}

QString TableView::GetTableViewLinesText(FlexGrid& grid)
{
    try {
        std::vector<TreeNode> nodes;
        for (int r = grid.Row(); r <= grid.RowSel(); ++r) {
            // The calculation row has no key and adds nothing.
            const QString key = grid.TextMatrix(r, 0);
            if (key.isEmpty())
                continue;
            if (const TreeNode node = m_form.tvXML.Find(key))
                nodes.push_back(node);
        }
        return GetTreeNodesXML(nodes, QStringLiteral("\t"));
    } catch (...) {
        Report("GetTableViewLinesText");
    }
    return QString();
}

QString TableView::CopyTableAsHTML()
{
    try {
        if (!GridInUseExists())
            return QString();
        const FlexGrid& grid = hfgrdTableView(m_form.miTableViewIndex);
        const int from = std::max(grid.Col(), 2);
        const int to = std::min(grid.ColSel(), grid.Cols() - 1);
        QString header;
        QString body;
        for (int r = grid.Row(); r <= grid.RowSel(); ++r) {
            // Every row has the same columns: the header is written once.
            if (header.isEmpty()) {
                header = QStringLiteral("<thead><tr>");
                for (int c = from; c <= to; ++c) {
                    header += QLatin1String("<td>");
                    header += grid.TextView(0, c);
                    header += QLatin1String("</td>");
                }
                header += QLatin1String("</thead>");
            }
            body += QLatin1String("<tr>");
            for (int c = from; c <= to; ++c) {
                const QStringView cell = grid.TextView(r, c);
                body += QLatin1String("<td>");
                if (Blank(cell))
                    body += QLatin1String("&nbsp;");
                else
                    body += cell;
                body += QLatin1String("</td>");
            }
            body += QLatin1String("</tr>");
        }
        return QStringLiteral("<table cellSpacing=\"0\" cellPadding=\"0\" border=\"1\">") + header + body +
               QStringLiteral("</table>");
    } catch (...) {
        Report("CopyTableAsHTML");
    }
    return QString();
}

// ------------------------------------------------------------ paste

void TableView::PasteAtTableView()
{
    // Each step that fails is reported and the next one runs.
    ReportAndGoOn step(m_form.ClassName() + QStringLiteral(".PasteAtTableView"));
    QString text;
    step([&] { text = QGuiApplication::clipboard()->text(); });
    if (text.isEmpty())
        return;
    // An open editor takes the whole text, selected; its commit writes it.
    for (QLineEdit* editor : {txtTView, txtTViewHeader}) {
        if (!editor->isHidden()) {
            editor->setText(text);
            editor->setSelection(0, int(text.size()));
            return;
        }
    }
    bool refused = false;
    step([&] { refused = m_form.RefuseTreeEdit(); });
    if (refused)
        return;
    OneRegeneration once(m_form);
    const uint64_t before = m_form.tvXML.ChangeVersion();
    step([&] {
        // The grid last used gone, the paste goes to the tree's selection.
        if (GridInUseExists() && !HaveLinesSelected(hfgrdTableView(m_form.miTableViewIndex)) &&
            HaveCellSelected(hfgrdTableView(m_form.miTableViewIndex)))
            PasteCellAtTableView(hfgrdTableView(m_form.miTableViewIndex));
        else
            m_form.PasteXMLStringToTree(m_form.tvXML.SelectedItem(), false);
    });
    // A paste that added nothing writes nothing: no step, and the status bar
    // keeps what it says of the refusal.
    step([&] {
        if (m_form.tvXML.ChangeVersion() != before)
            m_form.TreeChangeTextView();
    });
    once.Finish();
}

void TableView::PasteCellAtTableView(FlexGrid& grid)
{
    const auto report = [this] {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".PasteCellAtTableView"));
    };
    // The clipboard's nodes stand for the rows' elements: parsed inside the
    // paste wrapper as they would stand at the first row pasted, with the
    // document's type declaration (entity references read as declared) and
    // the prefixes declared there (the element's own and its ancestors'); a
    // text that does not parse has shown why, and nothing is written. Each
    // row's write is checked where that row stands.
    std::vector<PasteRecord> records;
    try {
        const QString firstKey = grid.TextMatrix(std::max(grid.Row(), grid.FixedRows()), 0);
        const TreeNode first = firstKey.isEmpty() ? TreeNode() : m_form.tvXML.Find(firstKey);
        XmlDocument doc;
        if (!LoadXMLDocFromString(m_form.PieceInPlace(QGuiApplication::clipboard()->text(), first), doc, false))
            return;
        const XmlNode wrapper = doc.DocumentElement();
        for (XmlNode n = wrapper ? wrapper.FirstChild() : XmlNode(); n; n = n.NextSibling())
            records.push_back(ReadPasteRecord(n));
    } catch (...) {
        report();
        return;
    }
    if (records.empty())
        return;
    // The header row holds the columns' names: a selection that starts on
    // it is pasted from the first row below it.
    const int row = std::max(grid.Row(), grid.FixedRows());
    const int rowSel = grid.RowSel();
    const int from = std::max(grid.Col(), 2);
    const int to = std::min(grid.ColSel(), grid.Cols() - 1);
    const int last = grid.Cols() - 1;
    // The columns' names, looked up once.
    QStringList columns;
    for (int c = from; c <= to; ++c)
        columns << (c == last ? kNodeText : grid.TextMatrix(0, c));
    // The values each row's element takes, checked before any is written: a
    // refusal has said why, and the paste writes nothing.
    try {
        std::size_t k = 0;
        for (int r = row; r <= rowSel && k < records.size(); ++r, ++k) {
            const QString key = grid.TextMatrix(r, 0);
            const TreeNode element = key.isEmpty() ? TreeNode() : m_form.tvXML.Find(key);
            if (!element)
                continue;
            QStringList names;
            QStringList values;
            for (int c = from; c <= to && c < last; ++c) {
                const int16_t at = GetPropIndex(records[k].names, columns[c - from]);
                if (at >= 0) {
                    names << columns[c - from];
                    values << records[k].values[at];
                }
            }
            if (!ValuesWriteFits(element, names, values))
                return;
        }
    } catch (...) {
        report();
        return;
    }
    OneRegeneration once(m_form);
    // The cells are written as the tree is: grids that showed the tree show
    // it after the paste too.
    const bool current = ShowsTreeAsItIs();
    std::size_t k = 0;
    for (int r = row; r <= rowSel && k < records.size(); ++r, ++k) {
        const PasteRecord& record = records[k];
        if (record.names.isEmpty())
            continue;
        QString key;
        try {
            key = grid.TextMatrix(r, 0);
        } catch (...) {
            report();
            continue;
        }
        for (int c = from; c <= to; ++c) {
            try {
                const int16_t at = GetPropIndex(record.names, columns[c - from]);
                if (at < 0)
                    continue;
                const QString& value = record.values[at];
                if (c == last) {
                    // A row without an element (the calculation row) shows
                    // the text and changes nothing in the tree.
                    const TreeNode element = key.isEmpty() ? TreeNode() : m_form.tvXML.Find(key);
                    if (!element) {
                        if (key.isEmpty())
                            grid.SetTextMatrix(r, c, value);
                        continue;
                    }
                    QString textKey;
                    const QString before = m_form.GetFirstNodeText(element, textKey);
                    if (textKey.isEmpty() ? value.isEmpty() : value == before)
                        continue;
                    grid.SetTextMatrix(r, c, value);
                    // Markup in it has become nodes of the element.
                    if (WriteNodeText(element, value)) {
                        QString firstKey;
                        grid.SetTextMatrix(r, c, m_form.GetFirstNodeText(element, firstKey));
                        ShowRowLabel(grid, r, element);
                    }
                } else {
                    // Rows from the second on show their values as numbers.
                    if (r >= 2)
                        grid.SetTextMatrixShownAsNumber(r, c, value);
                    else
                        grid.SetTextMatrix(r, c, value);
                    if (key.isEmpty())
                        continue;
                    miEditRow = r;
                    miEditCol = c;
                    SetTreeValueByTableView(grid, value);
                }
            } catch (...) {
                report();
            }
        }
    }
    if (current)
        m_builtAt = m_form.tvXML.ChangeVersion();
    once.Finish();
}

// ------------------------------------------------------------ the internal node string

QString TableView::ConvertXMLNodesToInternalString(const QList<XmlNode>& nodes, QStringList& names)
{
    QString text;
    try {
        for (const XmlNode& n : nodes) {
            text += ConvertXMLNodeToInternalString(n, names);
            text += QLatin1Char('<');
        }
        if (text.endsWith(QLatin1Char('<')))
            text.chop(1);
        return text;
    } catch (...) {
        Report("ConvertXMLNodesToInternalString");
    }
    return QString();
}

QString TableView::ConvertXMLNodeToInternalString(const XmlNode& node, QStringList& names)
{
    try {
        // Only an element has an attribute list.
        if (node.NodeType() != NODE_ELEMENT)
            return QString();
        QString record;
        const QList<XmlNode> attributes = node.Attributes();
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            names.resize(i + 1);
            names[i] = attributes[i].NodeName();
            record += attributes[i].NodeValue();
            record += QLatin1Char('\'');
        }
        if (!attributes.isEmpty())
            names.resize(names.size() + 1);
        if (names.isEmpty())
            names << QString();
        names.last() = kNodeText;
        record += GetXmlNodeAllNodeText(node);
        record += QLatin1Char('\'');
        record.chop(1);
        return record;
    } catch (...) {
        Report("ConvertXMLNodeToInternalString");
    }
    return QString();
}

int16_t TableView::GetPropIndex(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return int16_t(i);
    return -1;
}
