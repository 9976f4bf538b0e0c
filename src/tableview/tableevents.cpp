// The user's side of the grids: clicks, double clicks, keys and the mouse,
// the tree following the table, drilling a level down or up, and sorting.

#include "tableview/tableview.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/inputcodes.h"
#include "platform/keyrouting.h"
#include "platform/units.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

// The grids' own shortcuts, Ctrl with C, V, X, A or Delete, which the menus'
// do not run: they act on their release (hfgrdTableView_KeyUp). A character
// typed on a cell opens its editor as it goes down (hfgrdTableView_KeyPress).
bool GridKeys(int16_t KeyCode, int16_t Shift)
{
    if ((Shift & kCtrlBit) == 0)
        return false;
    return KeyCode == kKeyC || KeyCode == kKeyV || KeyCode == kKeyX || KeyCode == kKeyA ||
           KeyCode == kKeyDelete;
}

}  // namespace

void TableView::Connect(FlexGridView* view)
{
    // Every callback first checks that this component still lives and that
    // the grid is still one of its grids (an unloaded grid waits for its
    // deletion and may still see events).
    const QPointer<QObject> alive = m_alive.get();
    const auto index = [this, alive, view]() { return alive ? IndexOf(view) : -1; };
    view->Click = [this, index] {
        if (const int i = index(); i >= 0)
            hfgrdTableView_Click(i);
    };
    view->DblClick = [this, index] {
        if (const int i = index(); i >= 0)
            hfgrdTableView_DblClick(i);
    };
    view->GotFocus = [this, index] {
        if (const int i = index(); i >= 0)
            hfgrdTableView_GotFocus(i);
    };
    view->KeyPress = [this, index](int16_t& key) {
        if (const int i = index(); i >= 0)
            hfgrdTableView_KeyPress(i, key);
    };
    view->KeyUp = [this, index](int16_t& key, int16_t shift) {
        if (const int i = index(); i >= 0)
            hfgrdTableView_KeyUp(i, key, shift);
    };
    view->MouseDown = [this, index](int16_t button, int16_t shift, float x, float y) {
        if (const int i = index(); i >= 0)
            hfgrdTableView_MouseDown(i, button, shift, x, y);
    };
    view->MouseUp = [this, index](int16_t button, int16_t shift, float x, float y) {
        if (const int i = index(); i >= 0)
            hfgrdTableView_MouseUp(i, button, shift, x, y);
    };
    view->CellShown = [this, index](int row) {
        if (const int i = index(); i >= 0)
            ScrollRowIntoView(i, row);
    };
    view->Wheel = [this, index](int delta) { return index() >= 0 && WheelScroll(delta); };
    KeyRouting::Route(view, GridKeys);
}

// ------------------------------------------------------------ events

void TableView::hfgrdTableView_GotFocus(int index)
{
    m_form.miTableViewIndex = int16_t(index);
}

void TableView::hfgrdTableView_MouseDown(int index, int16_t, int16_t, float, float)
{
    m_form.miTableViewIndex = int16_t(index);
}

void TableView::hfgrdTableView_Click(int index)
{
    try {
        m_form.DoMenu();
        m_form.miTableViewIndex = int16_t(index);
        NavToRelatedTreeNode(hfgrdTableView(index));
        // The path box names the row the tree now selects.
        m_form.ShowNodePath(nullptr, false);
    } catch (...) {
        Report("hfgrdTableView_Click");
    }
}

void TableView::NavToRelatedTreeNode(FlexGrid& grid)
{
    const int row = grid.Row();
    const int col = grid.Col();
    const int rowSel = grid.RowSel();
    const int colSel = grid.ColSel();
    ReportAndGoOn step(QStringLiteral("m_tvXML@NavToRelatedTreeNode"));
    step([&] {
        grid.SetCol(0);
        const QString key = grid.Text();
        if (key.isEmpty())
            return;
        // The tree follows without its refresh hub: the table keeps its grids.
        if (const TreeNode node = m_form.tvXML.Find(key))
            m_form.tvXML.SetSelectedItem(node);
    });
    step([&] {
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetColSel(colSel);
        grid.SetRowSel(rowSel);
    });
}

void TableView::hfgrdTableView_DblClick(int index)
{
    try {
        // Edit Value on the grid last used, which a level built anew took.
        if (index < 0 || index >= GridCount()) {
            m_form.mbIsEditValue = false;
            return;
        }
        FlexGrid& grid = hfgrdTableView(index);
        m_form.miTableViewIndex = int16_t(index);
        if (HoldsNoCells(grid)) {
            m_form.mbIsEditValue = false;
            return;
        }
        if (Xml())
            GridView(index)->setFocus();
        // "Edit Value": onto a data cell, whatever the pointer last touched.
        const bool editValue = m_form.mbIsEditValue;
        if (editValue) {
            if (grid.Col() < 2)
                grid.SetCol(2);
            if (grid.Row() == 0)
                grid.SetRow(1);
            m_form.mbIsEditValue = false;
        }
        const int16_t i = int16_t(index);
        if (Xml() && grid.Row() == grid.Rows() - 1) {
            // The calculation row: its cells choose a statistic, its label nothing.
            if (grid.Col() >= 2)
                ShowCalc(grid, kAsciiSpace);
        } else if (grid.Col() == 1 && grid.Row() > 0) {
            Drill(grid);
        } else if (!editValue && grid.Col() > 1 && grid.Col() < grid.Cols() - 1 && grid.MouseRow() == 0) {
            m_form.GridEditHeader(i, kAsciiSpace);
        } else {
            m_form.GridEdit(i, kAsciiSpace);
        }
        // A drill builds the grids anew for another level, which may have
        // fewer: the grid in use is then the one the build chose.
        if (i < GridCount())
            m_form.miTableViewIndex = i;
        else if (m_form.miTableViewIndex >= GridCount())
            m_form.miTableViewIndex = 0;
    } catch (...) {
        Report("hfgrdTableView_DblClick");
    }
}

void TableView::Drill(FlexGrid& grid)
{
    grid.SetCol(0);
    const TreeNode node = m_form.tvXML.Find(grid.Text());
    if (!node)
        return;  // a key that names no node ends the double click unsaid
    TreeNode element;
    if (node.Children() > 0 && HaveElementNode(node.Child(), element)) {
        // Down into the row's element: the level of its children.
        const TreeNode first = node.Child();
        m_form.tvXML.SetSelectedItem(GetKeyType(first) == NODE_ELEMENT ? first : element);
        m_form.DoTree();
    } else {
        // Nothing below: the level above.
        m_form.GoBackToTreeUpLevel();
    }
}

void TableView::hfgrdTableView_KeyPress(int index, int16_t& KeyAscii)
{
    try {
        m_form.miTableViewIndex = int16_t(index);
        FlexGrid& grid = hfgrdTableView(index);
        if (!Xml() || grid.Row() < grid.Rows() - 1) {
            m_form.GridEdit(int16_t(index), kAsciiSpace);
            // A character typed on a cell starts its new text, as in any
            // grid: the key that opened the editor is not lost. Enter and
            // Backspace only open it.
            const QChar typed{char16_t(uint16_t(KeyAscii))};
            if (typed.unicode() >= 32 && typed.unicode() != 127 && !typed.isSurrogate() && !txtTView->isHidden())
                txtTView->setText(QString(typed));
        } else if (grid.Col() > 1)
            ShowCalc(grid, kAsciiSpace);
    } catch (...) {
        Report("hfgrdTableView_KeyPress");
    }
}

void TableView::hfgrdTableView_KeyUp(int index, int16_t& KeyCode, int16_t Shift)
{
    try {
        m_form.miTableViewIndex = int16_t(index);
        const bool ctrl = (Shift & kCtrlBit) != 0;
        // The shortcuts run the edit commands for the table.
        const auto run = [](Cmd command) { RunCommand(command, PopupContext::kTable); };
        if (ctrl && KeyCode == kKeyC)
            run(Cmd::mnuCopyP);
        if (ctrl && KeyCode == kKeyV)
            run(Cmd::mnuPasteP);
        if (ctrl && KeyCode == kKeyX)
            run(Cmd::mnuCutP);
        if (KeyCode == kKeyDelete)
            run(Cmd::mnuDeleteP);
        if (ctrl && KeyCode == kKeyA)
            run(Cmd::mnuSelectAll);
        m_form.miTableViewIndex = int16_t(index);
    } catch (...) {
        Report("hfgrdTableView_KeyUp");
    }
}

void TableView::hfgrdTableView_MouseUp(int index, int16_t Button, int16_t, float x, float y)
{
    try {
        m_form.miPopupContext = PopupContext::kTable;
        m_form.DoMenu();
        // The release that ends a double click comes after the cell editor
        // opened: the menus just set leave its entity buttons on.
        if (!txtTView->isHidden() && txtTView->hasFocus())
            frmMDIMain::Current().EnableEntitiesToolbar();
        if (Button == kRightButton) {
            const QPoint at(TwipsToPixelsX(x), TwipsToPixelsY(y));
            frmMDIMain::Current().mnuPopup->popup(GridView(index)->mapToGlobal(at));
        }
        m_form.miTableViewIndex = int16_t(index);
        if (Xml()) {
            FlexGrid& grid = hfgrdTableView(index);
            if (HaveCellSelected(grid))
                ShowChartOfSelectedCells(grid);
        }
    } catch (...) {
        Report("hfgrdTableView_MouseUp");
    }
}

// ------------------------------------------------------------ sorting

void TableView::Ascending() { SortGrid(1); }

void TableView::Descending() { SortGrid(2); }

void TableView::SortGrid(int how)
{
    try {
        if (!GridInUseExists())
            return;
        FlexGrid& grid = hfgrdTableView(m_form.miTableViewIndex);
        const int row = grid.Row();
        const int col = grid.Col();
        const int rowSel = grid.RowSel();
        const int colSel = grid.ColSel();
        const int calc = grid.Rows() - 1;
        // The calculation row stays last: the statistics read the rows above it.
        const bool keepCalc = Xml() && calc >= 1 && (row == calc || rowSel == calc);
        if (keepCalc) {
            grid.SetRow(row == calc ? calc - 1 : row);
            grid.SetCol(col);
            grid.SetColSel(colSel);
            grid.SetRowSel(rowSel == calc ? calc - 1 : rowSel);
        }
        grid.Sort(how);
        if (keepCalc) {
            grid.SetCol(col);
            grid.SetRow(row);
            grid.SetColSel(colSel);
            grid.SetRowSel(rowSel);
        }
    } catch (...) {
        Report(how == 1 ? "Ascending" : "Descending");
    }
}
