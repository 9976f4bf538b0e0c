// The table's Delete: an open editor emptied, or what the selection of the
// grid in use covers taken out of the tree (rows, attribute columns, cells).

#include "tableview/tableview.h"

#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "docwindow/docwindow.h"
#include "platform/error.h"
#include "platform/flexgrid.h"

#include <QLineEdit>

namespace {

// Deleting more rows than this one by one would tell the tree view of each
// removal, and each costs a walk over the siblings: the tree takes them as
// one batch instead.
constexpr int kRowsDeletedOneByOne = 32;

// A batch of tree changes that the tree view takes as one reset.
class TreeBatch {
public:
    TreeBatch(TreeStore& tree, bool on) : m_tree(on ? &tree : nullptr)
    {
        if (m_tree)
            m_tree->BeginUpdate();
    }
    ~TreeBatch()
    {
        if (m_tree)
            m_tree->EndUpdate();
    }
    TreeBatch(const TreeBatch&) = delete;
    TreeBatch& operator=(const TreeBatch&) = delete;

private:
    TreeStore* m_tree;
};

}  // namespace

void TableView::DeleteAtTableView()
{
    try {
        // An open editor loses its text only; its commit writes the change.
        if (!txtTView->isHidden()) {
            txtTView->clear();
            return;
        }
        if (!txtTViewHeader->isHidden()) {
            txtTViewHeader->clear();
            return;
        }
        if (!GridInUseExists())
            return;
        FlexGrid& grid = hfgrdTableView(m_form.miTableViewIndex);
        if (HoldsNoCells(grid))
            return;
        if (m_form.RefuseTreeEdit())
            return;
        const bool lines = HaveLinesSelected(grid);
        const bool columns = !lines && HaveColsSelected(grid);
        // What the deletion takes from the elements' attributes is checked
        // before anything goes: refused, nothing is written.
        if (!lines && !DeletionFits(grid, columns))
            return;
        OneRegeneration once(m_form);
        if (lines)
            DeleteLinesAtTableView(grid);
        else if (columns)
            DeleteColsAtTableView(grid);
        else
            DeleteCellsAtTableView(grid);
        m_form.TreeChangeTextView();
        once.Finish();
    } catch (...) {
        Report("DeleteAtTableView");
    }
}

void TableView::DeleteLinesAtTableView(FlexGrid& grid)
{
    try {
        TreeStore& tree = m_form.tvXML;
        const TreeNode selected = tree.SelectedItem();
        if (!selected || IsTreeRoot(selected))
            return;
        OneRegeneration once(m_form);
        const QString parentKey = selected.Parent().Key();
        // Every selected row read before anything is deleted (the calculation
        // row has no key).
        QStringList keys;
        for (int r = grid.Row(); r <= grid.RowSel(); ++r) {
            const QString key = grid.TextMatrix(r, 0);
            if (!key.isEmpty())
                keys << key;
        }
        {
            TreeBatch batch(tree, keys.size() > kRowsDeletedOneByOne);
            for (const QString& key : keys) {
                // A row whose element went with an element deleted before it.
                if (const TreeNode node = tree.Find(key))
                    m_form.DeleteTreeNode(node);
            }
        }
        const TreeNode parent = tree.Find(parentKey);
        TreeNode element;
        if (parent && parent.Children() > 0 && HaveElementNode(parent.Child(), element))
            tree.SetSelectedItem(element);
        m_form.mbTreeChanged = true;
        m_form.DoTree();
    } catch (...) {
        const AppError e = CurrentError();
        if (e.Number() != ErrNo::ElementNotFound && e.Number() != 30009)
            ReportError(e, m_form.ClassName() + QStringLiteral(".DeleteLinesAtTableView"));
    }
}

void TableView::DeleteColsAtTableView(FlexGrid& grid)
{
    try {
        const int row = grid.Row();
        const int col = grid.Col();
        const int rowSel = grid.RowSel();
        const int colSel = grid.ColSel();
        OneRegeneration once(m_form);
        for (int r = row; r <= rowSel; ++r) {
            if (grid.TextView(r, 0).isEmpty())
                continue;
            // The attribute columns only: not the label, not the text.
            for (int c = std::max(col, 2); c <= colSel && c < grid.Cols() - 1; ++c) {
                miEditRow = r;
                miEditCol = c;
                // The pair as stored: a value shown as a number is found too.
                DeleteTreeNameValueByTableView(grid, grid.TextMatrix(r, c));
            }
        }
        m_form.mbTreeChanged = true;
        m_form.DoTree();
    } catch (...) {
        Report("DeleteColsAtTableView");
    }
}

void TableView::DeleteCellsAtTableView(FlexGrid& grid)
{
    const int row = grid.Row();
    const int col = grid.Col();
    const int rowSel = grid.RowSel();
    const int colSel = grid.ColSel();
    // The grids show the tree as it is after this change when they showed it
    // before: each cell is emptied below as a fresh build shows it, so the
    // command's after-step keeps them, and the cells their selection. A cell
    // that failed may show what its element does not hold: they are built
    // again then.
    bool current = ShowsTreeAsItIs();
    const auto report = [&current, this] {
        current = false;
        if (CurrentError().Number() != ErrNo::ElementNotFound)
            Report("DeleteCellsAtTableView");
    };
    OneRegeneration once(m_form);
    for (int r = row; r <= rowSel; ++r) {
        // Each cell stands alone: one that fails is reported and the next is emptied.
        try {
            const QString key = grid.TextMatrix(r, 0);
            if (key.isEmpty())
                continue;
            for (int c = std::max(col, 2); c <= colSel && c < grid.Cols(); ++c) {
                try {
                    grid.SetTextMatrix(r, c, QStringView());
                    if (c == grid.Cols() - 1) {
                        // The element's first text deleted: another text of
                        // the element, first now, shows in the cell, as a
                        // fresh build would show it.
                        const TreeNode element = m_form.tvXML.Find(key);
                        if (element && WriteNodeText(element, QString())) {
                            QString firstKey;
                            grid.SetTextMatrix(r, c, m_form.GetFirstNodeText(element, firstKey));
                            ShowRowLabel(grid, r, element);
                        }
                    } else {
                        miEditRow = r;
                        miEditCol = c;
                        SetTreeValueByTableView(grid, QString());
                    }
                } catch (...) {
                    report();
                }
            }
        } catch (...) {
            report();
        }
    }
    if (current)
        m_builtAt = m_form.tvXML.ChangeVersion();
}
