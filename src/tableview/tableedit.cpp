// Editing the grids in place: the cell editor txtTView and the header editor
// txtTViewHeader, their keys and commits, and the writers that carry an edit
// into the tree.

#include "tableview/tableview.h"

#include "core/errorreporter.h"
#include "core/globals.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/cellcommit.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/inputcodes.h"
#include "platform/interaction.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

namespace {

// The tree control's "invalid key", which the grid-level writers pass over.
constexpr int kInvalidKey = 35603;

// Hands the editors' focus and key events to the table's handlers.
class EditorEvents : public QObject {
public:
    EditorEvents(TableView& table, QObject* parent) : QObject(parent), m_table(table) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool cell = watched == m_table.txtTView;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            int16_t code = KeyCodeOf(key);
            if (code == 0)
                return false;
            const int16_t shift = ShiftOf(key->modifiers());
            if (cell)
                m_table.txtTView_KeyDown(code, shift);
            else
                m_table.txtTViewHeader_KeyDown(code, shift);
            return code == 0;
        }
        case QEvent::FocusIn:
            if (cell && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                m_table.txtTView_GotFocus();
            return false;
        case QEvent::FocusOut: {
            // A pop-up (the editor's own menu, a menu of the main window) or
            // another window taking the activation is no loss: the focus
            // comes back to the editor.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                return false;
            if (cell)
                m_table.txtTView_LostFocus();
            else
                m_table.txtTViewHeader_LostFocus();
            return false;
        }
        default:
            return false;
        }
    }

private:
    TableView& m_table;
};

// The attribute string with the pairs of that name and value renamed (no
// new name: removed); the blanks around a removed pair stay.
QString EditedPairs(const QString& tag, QStringView name, QStringView value, const QString* newName)
{
    QString written = tag;
    const QList<AttributePairPlace> places = ReadAttributePairPlaces(tag);
    // From the last pair back, so the places before stay right.
    for (qsizetype i = places.size() - 1; i >= 0; --i) {
        const AttributePairPlace& p = places[i];
        if (p.Name(tag) == name && p.Value(tag) == value) {
            if (newName)
                written.replace(p.name, p.nameLength, *newName);
            else
                written.remove(p.name, p.close - p.name + 1);
        }
    }
    return written;
}

// The attribute string with the pair of that name given the value (between
// double quotes, where a value checked between double quotes goes), or the
// pair appended after a blank when the string has none.
QString WithValue(const QString& tag, QStringView name, const QString& value)
{
    const QString quoted = QLatin1Char('"') + value + QLatin1Char('"');
    QString written = tag;
    for (const AttributePairPlace& p : ReadAttributePairPlaces(tag)) {
        if (p.Name(tag) == name)
            return written.replace(p.open, p.close - p.open + 1, quoted);
    }
    return written + QLatin1Char(' ') + name.toString() + QLatin1Char('=') + quoted;
}

// The editor's caret at the start or the end of its text, nothing selected.
bool CaretAtStart(const QLineEdit* e) { return !e->hasSelectedText() && e->cursorPosition() == 0; }
bool CaretAtEnd(const QLineEdit* e) { return !e->hasSelectedText() && e->cursorPosition() == e->text().size(); }

}  // namespace

void TableView::ConnectEditors()
{
    auto* events = new EditorEvents(*this, m_alive.get());
    txtTView->installEventFilter(events);
    txtTViewHeader->installEventFilter(events);
}

// ------------------------------------------------------------ opening

void TableView::CommitOpenEditors()
{
    const bool open = !txtTView->isHidden() || !txtTViewHeader->isHidden() || (cmbSum && !cmbSum->isHidden());
    // The cell and the selection of the grid in use, by their places.
    const int index = GridInUseExists() ? m_form.miTableViewIndex : -1;
    struct {
        int row = 0, col = 0, rowSel = 0, colSel = 0;
    } kept;
    if (open && index >= 0) {
        const FlexGrid& grid = hfgrdTableView(index);
        kept = {grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()};
    }
    if (!txtTView->isHidden())
        CommitCellEditor();
    if (!txtTViewHeader->isHidden())
        CommitHeaderEditor();
    if (cmbSum && !cmbSum->isHidden())
        CloseStatistics();
    if (!open || index < 0 || index >= GridCount())
        return;
    FlexGrid& grid = hfgrdTableView(index);
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    if (std::max(kept.row, kept.rowSel) >= rows || std::max(kept.col, kept.colSel) >= cols)
        return;
    if (grid.Row() != kept.row || grid.Col() != kept.col || grid.RowSel() != kept.rowSel ||
        grid.ColSel() != kept.colSel) {
        grid.SetRow(kept.row);
        grid.SetCol(kept.col);
        grid.SetRowSel(kept.rowSel);
        grid.SetColSel(kept.colSel);
    }
}

void TableView::GridEdit(FlexGrid& grid, QLineEdit* editor, int16_t)
{
    try {
        if (!editor)
            editor = txtTView;
        const int index = grid.Index();
        const int row = grid.Row();
        const int col = grid.Col();
        CommitOpenEditors();
        // A rename committed there builds the grids again.
        FlexGrid& g = hfgrdTableView(index);
        if ((g.Row() != row || g.Col() != col) && row < g.Rows() && col < g.Cols()) {
            g.SetRow(row);
            g.SetCol(col);
        }
        miEditGridIndex = index;
        miEditRow = row;
        miEditCol = col;
        // Data cells only: not the key or label column, not the header, not
        // the calculation row (its combo chooses a statistic).
        if (col <= 1 || row == 0 || row >= g.Rows() || col >= g.Cols())
            return;
        if (Xml() && row == g.Rows() - 1)
            return;
        const QString key = g.TextMatrix(row, 0);
        if (key.isEmpty())
            return;
        if (m_form.RefuseTreeEdit())
            return;
        // Grids left from a tree built anew, or built before the tree last
        // changed, are built again: an edit goes only to an element the
        // tree holds, from the cell as the tree now has it.
        if (!m_form.tvXML.Find(key) || !ShowsTreeAsItIs()) {
            pctTVTag.clear();
            ShowTableView();
            return;
        }
        FlexGridView* view = GridView(index);
        view->scrollTo(g.index(row, col));
        ScrollRowIntoView(index, row);
        SetTwGeometry(editor, TwLeft(view) + view->CellLeft(), TwTop(view) + view->CellTop(), view->CellWidth(),
                      view->CellHeight());
        editor->setFont(g.CellFont(row, col));
        const bool text = col == g.Cols() - 1;
        m_openCell = OpenCell{key, text ? QString() : g.TextMatrix(0, col), text, g.TextMatrix(row, col)};
        editor->setText(m_openCell.before);
        editor->setCursorPosition(0);
        editor->deselect();
        editor->show();
        editor->raise();
        editor->setFocus();
    } catch (...) {
        Report("GridEdit");
    }
}

void TableView::GridEditHeader(FlexGrid& grid, QLineEdit* editor, int16_t)
{
    try {
        if (!editor)
            editor = txtTViewHeader;
        const int index = grid.Index();
        const int row = grid.Row();
        const int col = grid.Col();
        CommitOpenEditors();
        FlexGrid& g = hfgrdTableView(index);
        // Attribute columns only.
        if (col < 2 || col >= g.Cols() - 1 || g.Rows() == 0)
            return;
        if (g.Row() != row || g.Col() != col) {
            g.SetRow(std::min(row, g.Rows() - 1));
            g.SetCol(col);
        }
        miEditGridIndex = index;
        miEditRow = g.Row();
        miEditCol = col;
        if (m_form.RefuseTreeEdit())
            return;
        FlexGridView* view = GridView(index);
        view->scrollTo(g.index(0, col));
        ScrollRowIntoView(index, 0);
        // The editor lies in the viewport, over the panel that scrolls.
        SetTwGeometry(editor,
                      TwLeft(view) + PixelsToTwipsX(view->viewport()->x() + view->columnViewportPosition(col)),
                      TwTop(pctTV) + TwTop(view) +
                          PixelsToTwipsY(view->viewport()->y() + view->rowViewportPosition(0)),
                      PixelsToTwipsX(view->columnWidth(col)), PixelsToTwipsY(view->rowHeight(0)));
        editor->setFont(g.CellFont(0, col));
        m_openHeader = g.TextMatrix(0, col);
        editor->setText(m_openHeader);
        editor->selectAll();
        editor->show();
        editor->raise();
        editor->setFocus();
    } catch (...) {
        Report("GridEditHeader");
    }
}

void TableView::CloseEditor(QLineEdit* editor)
{
    m_closingEditor = true;
    try {
        if (editor->hasFocus() && miEditGridIndex >= 0 && miEditGridIndex < GridCount())
            GridView(miEditGridIndex)->setFocus();
        editor->hide();
        editor->clear();
    } catch (...) {
        m_closingEditor = false;
        throw;
    }
    m_closingEditor = false;
}

// ------------------------------------------------------------ the cell editor

void TableView::txtTView_GotFocus()
{
    try {
        frmMDIMain::Current().EnableEntitiesToolbar();
    } catch (...) {
        Report("txtTView_GotFocus");
    }
}

void TableView::MoveCellEdit(int row, int col, bool header)
{
    const int index = miEditGridIndex;
    CommitCellEditor();
    FlexGrid& grid = hfgrdTableView(index);
    GridView(index)->setFocus();
    grid.SetRow(row);
    grid.SetCol(col);
    if (header)
        GridEditHeader(grid, txtTViewHeader, kAsciiSpace);
    else
        GridEdit(grid, txtTView, kAsciiSpace);
}

void TableView::txtTView_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    try {
        if (txtTView->isHidden() || m_closingEditor)
            return;
        // The grids may have been built again since the editor opened: the
        // keys move from where its cell stands now, and while its cell is
        // shown no longer, a key that would move commits it where it is.
        const GridCell open = LocateOpenCell();
        const FlexGrid* shown = open.grid;
        const int row = open.row;
        const int col = open.col;
        const bool moves = KeyCode == kKeyLeft || KeyCode == kKeyRight || KeyCode == kKeyTab ||
                           KeyCode == kKeyUp || KeyCode == kKeyDown;
        if (!shown) {
            if (moves) {
                KeyCode = 0;
                CommitCellEditor();
            }
            return;
        }
        const FlexGrid& grid = *shown;
        miEditRow = row;
        miEditCol = col;
        const bool ctrl = (Shift & kCtrlBit) != 0;
        // The last row an element stands on.
        const int lastRow = Xml() ? grid.Rows() - 2 : grid.Rows() - 1;
        switch (KeyCode) {
        case kKeyLeft:
            if (row > 0 && col > 2 && (ctrl || CaretAtStart(txtTView))) {
                KeyCode = 0;
                MoveCellEdit(row, col - 1, false);
            }
            break;
        case kKeyRight:
        case kKeyTab:
            if (row > 0 && col < grid.Cols() - 1 &&
                (KeyCode == kKeyTab || ctrl || CaretAtEnd(txtTView))) {
                KeyCode = 0;
                MoveCellEdit(row, col + 1, false);
            } else if (KeyCode == kKeyTab) {
                KeyCode = 0;  // the edit stays where it is
            }
            break;
        case kKeyUp:
            if (row > 0 && col > 1) {
                KeyCode = 0;
                // From the first row, the column's header (none over the text column).
                if (row == 1)
                    MoveCellEdit(row, col, true);
                else
                    MoveCellEdit(row - 1, col, false);
            }
            break;
        case kKeyDown:
            if (col <= 1)
                break;
            if (row < lastRow) {
                KeyCode = 0;
                MoveCellEdit(row + 1, col, false);
            } else if (Xml() && row == lastRow) {
                // Onto the calculation row, whose combo chooses a statistic.
                KeyCode = 0;
                const int index = miEditGridIndex;
                CommitCellEditor();
                FlexGrid& g = hfgrdTableView(index);
                g.SetRow(g.Rows() - 1);
                g.SetCol(col);
                ShowCalc(g, kAsciiSpace);
            }
            break;
        default:
            break;
        }
    } catch (...) {
        Report("txtTView_KeyDown");
    }
}

void TableView::txtTView_LostFocus() { CommitCellEditor(); }

void TableView::CommitCellEditor()
{
    m_form.miPopupContext = PopupContext::kTable;
    if (txtTView->isHidden() || m_closingEditor)
        return;
    const QString text = txtTView->text();
    try {
        CloseEditor(txtTView);
        CommitCell(text);
    } catch (...) {
        Report("txtTView_LostFocus");
    }
}

TableView::GridCell TableView::LocateOpenCell()
{
    if (miEditGridIndex < 0 || miEditGridIndex >= GridCount())
        return {};
    FlexGrid& grid = hfgrdTableView(miEditGridIndex);
    if (grid.Rows() < 2 || grid.Cols() < 3)
        return {};
    const auto columnFits = [&](int c) {
        return c >= 2 && c < grid.Cols() &&
               (m_openCell.text ? c == grid.Cols() - 1 : c < grid.Cols() - 1 && grid.TextView(0, c) == m_openCell.name);
    };
    // The row of the element's key, the column of the attribute's name (or
    // the text column), where the editor left them if they are still there.
    int row = miEditRow;
    if (row < 1 || row >= grid.Rows() || grid.TextView(row, 0) != m_openCell.key)
        row = grid.FindRow(0, m_openCell.key, 1);
    int col = miEditCol;
    if (!columnFits(col)) {
        col = -1;
        for (int c = 2; c < grid.Cols() && col < 0; ++c)
            if (columnFits(c))
                col = c;
    }
    if (row < 1 || col < 2)
        return {};
    return {&grid, row, col};
}

CellCommit TableView::CommitCell(const QString& typed)
{
    // A tab or line break pasted into a value goes as its character
    // reference.
    const QString text = m_openCell.text ? typed : AttributeValueWithReferences(typed);
    // The cell as the grid shows it now; when the grids were built anew
    // without it, the edit still goes to its element.
    const GridCell cell = LocateOpenCell();
    const QString before = cell.grid ? cell.grid->TextMatrix(cell.row, cell.col) : m_openCell.before;
    if (text == before)
        return CellCommit::Done;
    // An element no longer in the tree takes nothing.
    TreeNode element = m_form.tvXML.Find(m_openCell.key);
    if (!element)
        return CellCommit::RowGone;
    // The grids show the tree as it is after this change when they showed
    // it before: the cell is written below.
    const bool current = ShowsTreeAsItIs();
    // Checked as the list checks an edit (a value in its place, then the
    // element's attributes with it); a refusal has said why.
    if (m_openCell.text ? !ValidateNodeText(text, element.Text())
                        : !ValidateNodeAttributeValue(text, element.Text(), m_openCell.name) ||
                              !ValuesWriteFits(element, {m_openCell.name}, {text}))
        return CellCommit::Refused;
    // The cell and the tree changed, the text written once.
    OneRegeneration once(m_form);
    if (cell.grid)
        ShowCommittedCell(cell, text);
    if (m_openCell.text) {
        // Markup typed there has become nodes of the element, or the text
        // emptied has left another first: the cell shows the text the
        // element now has first.
        if (WriteNodeText(element, text) && cell.grid) {
            QString firstKey;
            ShowCommittedCell(cell, m_form.GetFirstNodeText(element, firstKey));
            ShowRowLabel(*cell.grid, cell.row, element);
        }
    } else if (cell.grid) {
        // The value into the row's element, by the grid's row and column.
        SetTreeValueByTableView(*cell.grid, cell.row, cell.col, text);
    } else {
        SetTreeValueByKeyPropertyNameAndValue(m_openCell.key, m_openCell.name, text);
    }
    if (current && cell.grid)
        m_builtAt = m_form.tvXML.ChangeVersion();
    once.Finish();
    return CellCommit::Done;
}

void TableView::ShowCommittedCell(const GridCell& cell, const QString& text)
{
    FlexGrid& grid = *cell.grid;
    // Rows from the second on show their attribute values as numbers.
    if (!m_openCell.text && cell.row >= 2)
        grid.SetTextMatrixShownAsNumber(cell.row, cell.col, text);
    else
        grid.SetTextMatrix(cell.row, cell.col, text);
    // A changed cell is drawn left and centred; the selection stays.
    const int anchorRow = grid.Row();
    const int anchorCol = grid.Col();
    const int rowSel = grid.RowSel();
    const int colSel = grid.ColSel();
    grid.SetRow(cell.row);
    grid.SetCol(cell.col);
    grid.SetCellAlignment(1);
    grid.SetCol(anchorCol);
    grid.SetRow(anchorRow);
    grid.SetColSel(colSel);
    grid.SetRowSel(rowSel);
}

void TableView::CaptionFromTag(TreeNode text)
{
    // An XML window shows a text cut short, a schema window all of it.
    if (Xml())
        SetNodeTextFromTag(text);
    else
        text.SetTextFromTag();
}

void TableView::DeleteTextNode(TreeNode text)
{
    // The tree's selection was not deleted: it stays where it is.
    const TreeNode selected = m_form.tvXML.SelectedItem();
    const QString selectedKey = selected ? selected.Key() : QString();
    m_form.DeleteTreeNode(text);
    if (const TreeNode again = m_form.tvXML.Find(selectedKey))
        m_form.tvXML.SetSelectedItem(again);
}

bool TableView::WriteNodeText(TreeNode element, const QString& text)
{
    // A node selected in the tree for a moment on the way (the one a
    // deletion leaves selected, the element a new text goes under) may open
    // its parent in the tree's view, which no user did: the view in use
    // stays the one the cell's edit came from.
    const QScopedValueRollback<int16_t> inUse(m_form.miPopupContext);
    // The text written once, whatever nodes the change takes.
    OneRegeneration once(m_form);
    bool nodesMade = false;
    QString textKey;
    m_form.GetFirstNodeText(element, textKey);
    const TreeNode first = textKey.isEmpty() ? TreeNode() : m_form.tvXML.Find(textKey);
    if (first && !text.isEmpty()) {
        TreeNode(first).SetTag(text);
        CaptionFromTag(first);
        nodesMade = m_form.TextMarkupToNodes(first);
        m_form.TreeChangeTextView();
    } else if (first) {
        DeleteTextNode(first);
        // Another text of the element is its first text now: the cell shows
        // that one, as a fresh build of the grid would.
        QString nextKey;
        m_form.GetFirstNodeText(element, nextKey);
        nodesMade = !nextKey.isEmpty();
    } else if (!text.isEmpty()) {
        // Added under the element, the tree's selection kept.
        const TreeNode selected = m_form.tvXML.SelectedItem();
        const QString selectedKey = selected ? selected.Key() : QString();
        m_form.tvXML.SetSelectedItem(element);
        const QString added = m_form.AddNewTreeNodeText(true, true, text);
        if (const TreeNode node = m_form.tvXML.Find(added)) {
            CaptionFromTag(node);
            nodesMade = m_form.TextMarkupToNodes(node);
        }
        if (const TreeNode again = m_form.tvXML.Find(selectedKey))
            m_form.tvXML.SetSelectedItem(again);
        m_form.TreeChangeTextView();
    }
    once.Finish();
    return nodesMade;
}

// ------------------------------------------------------------ the header editor

void TableView::MoveHeaderEdit(int col)
{
    const int index = miEditGridIndex;
    CommitHeaderEditor();
    // A rename built the grids again: the grid is taken anew.
    FlexGrid& grid = hfgrdTableView(index);
    GridView(index)->setFocus();
    grid.SetCol(col);
    GridEditHeader(grid, txtTViewHeader, kAsciiSpace);
}

void TableView::txtTViewHeader_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    try {
        if (txtTViewHeader->isHidden() || m_closingEditor)
            return;
        // A header whose grid went as the grids were built again: a key that
        // would move commits the rename where it is.
        if (miEditGridIndex >= GridCount() || miEditCol >= hfgrdTableView(miEditGridIndex).Cols()) {
            if (KeyCode == kKeyLeft || KeyCode == kKeyRight || KeyCode == kKeyTab || KeyCode == kKeyDown) {
                KeyCode = 0;
                CommitHeaderEditor();
            }
            return;
        }
        const FlexGrid& grid = hfgrdTableView(miEditGridIndex);
        const int col = miEditCol;
        const bool ctrl = (Shift & kCtrlBit) != 0;
        switch (KeyCode) {
        case kKeyLeft:
            if (col > 2 && (ctrl || CaretAtStart(txtTViewHeader))) {
                KeyCode = 0;
                MoveHeaderEdit(col - 1);
            }
            break;
        case kKeyRight:
        case kKeyTab:
            // Onto the text column nothing opens: the grid keeps the focus.
            if (col < grid.Cols() - 1 && (KeyCode == kKeyTab || ctrl || CaretAtEnd(txtTViewHeader))) {
                KeyCode = 0;
                MoveHeaderEdit(col + 1);
            } else if (KeyCode == kKeyTab) {
                KeyCode = 0;
            }
            break;
        case kKeyDown:
            if (col > 1) {
                KeyCode = 0;
                const int index = miEditGridIndex;
                CommitHeaderEditor();
                // The cell of the grid's current row in this column.
                FlexGrid& g = hfgrdTableView(index);
                GridView(index)->setFocus();
                const int row = g.Row();
                g.SetRow(row);
                g.SetCol(col);
                GridEdit(g, txtTView, kAsciiSpace);
            }
            break;
        default:
            break;
        }
    } catch (...) {
        Report("txtTViewHeader_KeyDown");
    }
}

void TableView::txtTViewHeader_LostFocus() { CommitHeaderEditor(); }

void TableView::CommitHeaderEditor()
{
    if (txtTViewHeader->isHidden() || m_closingEditor)
        return;
    const QString newName = txtTViewHeader->text();
    try {
        CloseEditor(txtTViewHeader);
        CommitHeader(newName);
    } catch (...) {
        Report("txtTViewHeader_LostFocus");
    }
}

void TableView::CommitHeader(const QString& newName)
{
    if (miEditGridIndex < 0 || miEditGridIndex >= GridCount())
        return;
    FlexGrid& grid = hfgrdTableView(miEditGridIndex);
    // The column that still carries the name the editor opened on.
    int col = miEditCol;
    if (col < 2 || col >= grid.Cols() - 1 || grid.TextView(0, col) != m_openHeader) {
        col = -1;
        for (int c = 2; c < grid.Cols() - 1 && col < 0; ++c)
            if (grid.TextView(0, c) == m_openHeader)
                col = c;
        if (col < 0)
            return;
    }
    const QString oldName = grid.TextMatrix(0, col);
    if (newName == oldName)
        return;
    // Checked as the list checks a rename; a refusal has said why.
    if (!ValidateNodeAttributeName(newName, GetTableViewNodeName(grid)))
        return;
    for (int c = 2; c < grid.Cols() - 1; ++c) {
        if (c != col && grid.TextView(0, c) == newName) {
            MsgBox(QStringLiteral("There already have a same name attribute!"), vbOKOnly);
            return;
        }
    }
    if (!HeaderRenameFits(grid, col, oldName, newName))
        return;
    OneRegeneration once(m_form);
    grid.SetTextMatrix(0, col, newName);
    ChartFollowsHeader(miEditGridIndex, col);
    miEditCol = col;
    SetTreeAllPropNameByTableView(grid, oldName, newName);
    once.Finish();
}

// ------------------------------------------------------------ writers

void TableView::SetTreeValueByKeyPropertyNameAndValue(const QString& key, const QString& name, const QString& value)
{
    try {
        TreeNode node = m_form.tvXML.Find(key);
        if (!node)
            return;
        const QString tag = node.Tag();
        const QString written = WithValue(tag, name, value);
        if (written == tag)
            return;
        node.SetTag(written);
        m_form.TreeChangeTextView();
    } catch (...) {
        Report("SetTreeValueByKeyPropertyNameAndValue");
    }
}

bool TableView::EditPair(const QString& key, QStringView name, QStringView value, const QString* newName)
{
    TreeNode node = m_form.tvXML.Find(key);
    if (!node)
        return false;
    const QString tag = node.Tag();
    const QString written = EditedPairs(tag, name, value, newName);
    if (written.size() == tag.size() && written == tag)
        return false;
    node.SetTag(written);
    return true;
}

bool TableView::HeaderRenameFits(const FlexGrid& grid, int col, const QString& oldName, const QString& newName)
{
    // Names that neither use a prefix nor declare one leave every prefix
    // as it was: the header's own checks have said all.
    const auto namespaced = [](const QString& n) {
        return n.contains(QLatin1Char(':')) || n == QStringLiteral("xmlns");
    };
    if (!namespaced(oldName) && !namespaced(newName))
        return true;
    // Each row's element as the rename would leave it, as SetTreeAllPropNameByTableView writes it.
    for (int r = 1; r < grid.Rows(); ++r) {
        const TreeNode element = m_form.tvXML.Find(grid.TextMatrix(r, 0));
        if (!element)
            continue;
        const QString tag = element.Tag();
        const QString written = EditedPairs(tag, oldName, grid.TextView(r, col), &newName);
        if (written != tag && !m_form.ElementEditFits(element, element.Text(), written,
                                                      QStringLiteral("This is not a validate attribute name")))
            return false;
    }
    return true;
}

bool TableView::DeletionFits(const FlexGrid& grid, bool columns)
{
    // The attribute columns of the selection, as the deletions walk them.
    const int first = std::max(grid.Col(), 2);
    const int last = std::min(grid.ColSel(), grid.Cols() - 2);
    for (int r = grid.Row(); r <= grid.RowSel() && first <= last; ++r) {
        const TreeNode element = m_form.tvXML.Find(grid.TextMatrix(r, 0));
        if (!element)
            continue;
        const QString tag = element.Tag();
        QString written = tag;
        for (int c = first; c <= last; ++c)
            written = columns ? EditedPairs(written, grid.TextView(0, c), grid.TextView(r, c), nullptr)
                              : WithValue(written, grid.TextView(0, c), QString());
        if (written != tag &&
            !m_form.AttributesWriteFits(element, written, QStringLiteral("This is not valid attributes")))
            return false;
    }
    return true;
}

bool TableView::ValuesWriteFits(TreeNode element, const QStringList& names, const QStringList& values)
{
    const QString tag = element.Tag();
    QString written = tag;
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        written = WithValue(written, names[i], values[i]);
    return written == tag ||
           m_form.AttributesWriteFits(element, written, QStringLiteral("This is not valid attributes"));
}

void TableView::SetPropNameByKeyAtTree(const QString& key, const QString& oldName, const QString& newName,
                                       const QString& value)
{
    try {
        if (EditPair(key, oldName, value, &newName))
            m_form.TreeChangeTextView();
    } catch (...) {
        Report("SetPropNameByKeyAtTree");
    }
}

void TableView::DeletePropNameValueByKeyAtTree(const QString& key, const QString& name, const QString& value)
{
    try {
        // The pair goes, the blanks around it stay.
        if (EditPair(key, name, value, nullptr))
            m_form.TreeChangeTextView();
    } catch (...) {
        Report("DeletePropNameValueByKeyAtTree");
    }
}

void TableView::SetTreeValueByTableView(FlexGrid& grid, const QString& value)
{
    SetTreeValueByTableView(grid, miEditRow, miEditCol, value);
}

void TableView::SetTreeValueByTableView(FlexGrid& grid, int row, int col, const QString& value)
{
    try {
        SetTreeValueByKeyPropertyNameAndValue(GetKeyByTableView(grid, row), GetPropNameByTableView(grid, col), value);
        m_form.TreeChangeTextView();
    } catch (...) {
        const AppError e = CurrentError();
        if (e.Number() != kInvalidKey)
            ReportError(e, QStringLiteral("frmMDIMain.SetTreeValueByTableView"));
    }
}

void TableView::DeleteTreeNameValueByTableView(FlexGrid& grid, const QString& value)
{
    try {
        DeletePropNameValueByKeyAtTree(GetKeyByTableView(grid), GetPropNameByTableView(grid), value);
    } catch (...) {
        const AppError e = CurrentError();
        if (e.Number() != kInvalidKey)
            ReportError(e, QStringLiteral("frmMDIMain.DeleteTreeNameValueByTableView"));
    }
}

void TableView::SetTreeAllPropNameByTableView(FlexGrid& grid, const QString& oldName, const QString& newName)
{
    try {
        OneRegeneration once(m_form);
        const bool current = ShowsTreeAsItIs();
        const int col = miEditCol;
        // The rows' values as stored (a row may show its number in another
        // form); a row without a key (the calculation row) names no element.
        bool changed = false;
        bool kept = false;  // a row that shows a value kept its pair
        for (int r = 1; r < grid.Rows(); ++r) {
            try {
                const QString key = grid.TextMatrix(r, 0);
                if (key.isEmpty())
                    continue;
                const QStringView value = grid.TextView(r, col);
                if (EditPair(key, oldName, value, &newName))
                    changed = true;
                else if (!value.isEmpty())
                    kept = true;
            } catch (...) {
                Report("SetPropNameByKeyAtTree");
            }
        }
        if (changed)
            m_form.TreeChangeTextView();
        // The grid with its header renamed is the grid the tree now gives,
        // unless a row kept its pair: then the grids are built again.
        if (kept)
            m_form.mbTreeChanged = true;
        else if (current)
            m_builtAt = m_form.tvXML.ChangeVersion();
        m_form.DoTree();
        once.Finish();
    } catch (...) {
        Report("SetTreeAllPropNameByTableView");
    }
}
