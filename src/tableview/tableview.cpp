// The table view: its controls, the grids built from the tree, their stacking
// and the panel's scrolling, the search for the selected node's row and the
// lookups through which the other table procedures address a grid.

#include "tableview/tableview.h"

#include "core/commands.h"
#include "core/errorreporter.h"
#include "core/nodekeys.h"
#include "core/xmlparse.h"
#include "docwindow/docwindow.h"
#include "mainwindow/frmmdimain.h"
#include "platform/error.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/interaction.h"
#include "platform/keyrouting.h"
#include "platform/nodekeytext.h"
#include "platform/text.h"
#include "platform/twipgeometry.h"
#include "platform/units.h"
#include "tableview/tableview_p.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The label cells' colour; their emphasis is bold.
const QColor kLabelColor(0, 0, 64);

// The design range of the scroll bar.
constexpr int kBarMax = 100;
constexpr int kBarLargeChange = 50;

// A node key written without a string of its own: "<type>serial". With the
// row labels below, this saves about a third of the table's fill of 100,000
// rows against strings made for each (the table fill bench).
class KeyText {
public:
    explicit KeyText(TreeNode node)
    {
        if (!node.HasNodeKey()) {
            m_other = node.Key();
            m_view = m_other;
            return;
        }
        const char16_t* end = WriteNodeKey(m_buffer, uint32_t(node.KeyNodeType()), uint32_t(node.KeySerial()));
        m_view = QStringView(m_buffer, end - m_buffer);
    }
    QStringView View() const { return m_view; }

private:
    char16_t m_buffer[kNodeKeyTextRoom];
    QString m_other;
    QStringView m_view;
};

// A row's label: "[", the row number, "]+" or "]-".
class LabelText {
public:
    LabelText(int row, bool elementChildren)
    {
        char16_t* p = m_buffer;
        *p++ = u'[';
        p = WriteDigits(p, uint32_t(row));
        *p++ = u']';
        *p++ = elementChildren ? u'+' : u'-';
        m_view = QStringView(m_buffer, p - m_buffer);
    }
    QStringView View() const { return m_view; }

private:
    char16_t m_buffer[24];
    QStringView m_view;
};

bool HasElementChild(TreeNode node)
{
    TreeNode found;
    return HaveElementNode(node.Child(), found);
}

// The first column whose header equals the name, or -1.
int ColumnOf(QStringView name, const FlexGrid& grid)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.TextView(0, c) == name)
            return c;
    return -1;
}

// The elements of the level that holds `node`, grouped by name: each
// group in document order, the groups in the order their names first occur.
std::vector<std::vector<TreeNode>> LevelGroups(TreeNode node)
{
    QHash<QString, int> groupOf;
    std::vector<std::vector<TreeNode>> groups;
    for (TreeNode n = node.FirstSibling(); n; n = n.Next()) {
        if (GetKeyType(n) != NODE_ELEMENT)
            continue;
        const QString name = n.Text();
        const auto found = groupOf.constFind(name);
        if (found == groupOf.constEnd()) {
            groupOf.insert(name, int(groups.size()));
            groups.push_back({n});
        } else {
            groups[std::size_t(*found)].push_back(n);
        }
    }
    return groups;
}

// Keeps a grid in one update while it is built, however the build ends.
class GridUpdate {
public:
    explicit GridUpdate(FlexGrid& grid) : m_grid(grid) { m_grid.BeginUpdate(); }
    ~GridUpdate() { m_grid.EndUpdate(); }

private:
    FlexGrid& m_grid;
};

}  // namespace

// ------------------------------------------------------------ controls

TableView::TableView(DocWindow& form, QWidget* parent) : m_form(form), m_alive(std::make_unique<QObject>())
{
    pctTableView = new QWidget(parent);
    pctTableView->setObjectName(QStringLiteral("pctTableView"));
    pctTV = new QWidget(pctTableView);
    pctTV->setObjectName(QStringLiteral("pctTV"));
    vsTableView = new QScrollBar(Qt::Vertical, pctTableView);
    vsTableView->setObjectName(QStringLiteral("vsTableView"));
    vsTableView->resize(vsTableView->sizeHint().width(), vsTableView->height());  // as wide as a bar is drawn
    vsTableView->setRange(1, kBarMax);
    vsTableView->setPageStep(kBarLargeChange);
    vsTableView->hide();
    QObject::connect(vsTableView, &QScrollBar::valueChanged, m_alive.get(), [this] { vsTableView_Change(); });
    txtTView = new QLineEdit(pctTV);
    txtTView->setObjectName(QStringLiteral("txtTView"));
    txtTView->hide();
    txtTViewHeader = new QLineEdit(pctTableView);
    txtTViewHeader->setObjectName(QStringLiteral("txtTViewHeader"));
    txtTViewHeader->hide();
    ConnectEditors();
    // Ctrl+C, X and V in an editor do what Edit > Copy, Cut and Paste do
    // while it is open: the table's clipboard commands, which act on the
    // editor's whole text.
    const auto clipboard = [this, alive = QPointer<QObject>(m_alive.get())](int16_t code) {
        if (!alive)
            return;
        m_form.miPopupContext = PopupContext::kTable;
        RunCommand(EditMenuClipboardCommand(code), PopupContext::kTable);
    };
    KeyRouting::RouteEditor(txtTView, clipboard);
    KeyRouting::RouteEditor(txtTViewHeader, clipboard);
    if (Xml())
        cmbSum = MakeStatisticsCombo(*this, pctTV, m_alive.get());
    // Grid 0 lives as long as the window.
    m_grids.push_back(NewGrid());
    m_grids.front()->hide();
}

TableView::~TableView()
{
    // The widgets go with the window, after this component: nothing of
    // theirs may call back into it (the callbacks check m_alive).
    m_alive.reset();
}

bool TableView::Xml() const { return !m_form.IsSchemaWindow(); }

void TableView::Report(const char* procedure) const { ReportCurrentError(m_form.FailureName(procedure)); }

FlexGrid& TableView::hfgrdTableView(int index) const { return GridView(index)->Grid(); }

FlexGridView* TableView::GridView(int index) const
{
    if (index < 0 || index >= GridCount())
        throw AppError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return m_grids[std::size_t(index)];
}

int TableView::IndexOf(const FlexGridView* view) const
{
    for (std::size_t i = 0; i < m_grids.size(); ++i)
        if (m_grids[i] == view)
            return int(i);
    return -1;
}

FlexGridView* TableView::NewGrid()
{
    auto* view = new FlexGridView(pctTV);
    view->setObjectName(QStringLiteral("hfgrdTableView(%1)").arg(m_grids.size()));
    view->Grid().SetIndex(int(m_grids.size()));
    // Clicks on the label column select whole rows.
    view->Grid().SetSelectorCols(2);
    Connect(view);
    // The editors and the combo stay over the grids.
    txtTView->raise();
    if (cmbSum)
        cmbSum->raise();
    return view;
}

// ------------------------------------------------------------ showing

void TableView::ShowTableView()
{
    TreeStore& tree = m_form.tvXML;
    // Each step stands alone: a failing one is reported and the next runs.
    ReportAndGoOn step(m_form.FailureName("ShowTableView"));
    TreeNode selected;
    bool stop = false;
    step([&] {
        selected = tree.SelectedItem();
        if (IsTreeRoot(selected)) {
            // The root stands for the document: the grids keep what they
            // show, unless the document is empty.
            if (tree.Count() < 2) {
                UnloadAllTable();
                m_builtAt = tree.ChangeVersion();
            } else {
                RenewKeptGrids();
            }
            stop = true;
        }
    });
    if (stop)
        return;
    // No node selected: the grids show their level as the tree now holds
    // it, or nothing once its node is gone.
    if (!selected) {
        step([&] { RenewKeptGrids(); });
        return;
    }
    step([&] {
        if (GetKeyType(selected) == NODE_TEXT && selected.Parent()) {
            selected = selected.Parent();
            tree.SetSelectedItem(selected);
        }
    });
    TreeNode first;
    step([&] {
        if (!HaveElementNode(selected, first)) {
            stop = true;  // a level without elements keeps the grids
            RenewKeptGrids();
            return;
        }
        if (GetKeyType(selected) != NODE_ELEMENT) {
            selected = first;
            tree.SetSelectedItem(selected);
        }
    });
    if (stop)
        return;
    // The level shown already, and the tree unchanged: the row moves.
    bool reused = false;
    step([&] {
        if (pctTVTag.isEmpty() || m_form.mbTreeChanged || !ShowsTreeAsItIs())
            return;
        const TreeNode anchor = tree.Find(pctTVTag);
        if (anchor && anchor.Parent() == selected.Parent())
            reused = FindTableAndSetFocus();
    });
    if (reused)
        return;
    BuildGridsFor(selected);
}

bool TableView::ShowsTreeAsItIs() const { return m_builtAt == m_form.tvXML.ChangeVersion(); }

void TableView::DocumentRenamed(const QString& oldKey, const QString& newKey, uint64_t before)
{
    if (pctTVTag == oldKey)
        pctTVTag = newKey;
    if (m_builtAt == before)
        m_builtAt = m_form.tvXML.ChangeVersion();
}

void TableView::BuildGridsFor(TreeNode node)
{
    ReportAndGoOn step(m_form.FailureName("ShowTableView"));
    step([&] {
        pctTVTag = node.Key();
        SetTwTop(pctTV, 0);
        SetTwHeight(pctTV, TwHeight(m_form.tvXMLView));
        vsTableView->hide();
        SetTwTop(m_grids.front(), 0);
        SetTwHeight(m_grids.front(), TwHeight(pctTV));
    });
    step([&] { LoadLevelAtTableView(node); });
    m_builtAt = m_form.tvXML.ChangeVersion();
    step([&] { SetTableViewOutlook(); });
    step([&] { FindTableAndSetFocus(); });
}

void TableView::RenewKeptGrids()
{
    if (ShowsTreeAsItIs() && !m_form.mbTreeChanged)
        return;
    // The level the grids show, as the tree now holds it; none when its node
    // is gone (deleted, or the tree built anew with new keys).
    const TreeNode anchor = pctTVTag.isEmpty() ? TreeNode() : m_form.tvXML.Find(pctTVTag);
    if (anchor && GetKeyType(anchor) == NODE_ELEMENT) {
        BuildGridsFor(anchor);
        return;
    }
    UnloadAllTable();
    m_builtAt = m_form.tvXML.ChangeVersion();
}

void TableView::LoadCurrentNodeAllItemsAtTableView() { LoadLevelAtTableView(m_form.tvXML.SelectedItem()); }

void TableView::LoadLevelAtTableView(TreeNode node)
{
    try {
        UnloadAllTable();
        if (!node)
            return;
        for (const std::vector<TreeNode>& members : LevelGroups(node)) {
            LoadGroup(members);
            PlaceLastGrid();
        }
    } catch (...) {
        Report("LoadCurrentNodeAllItemsAtTableView");
    }
}

int TableView::BuildLevelGrids(TreeNode node, std::vector<std::unique_ptr<FlexGrid>>& grids)
{
    int count = 0;
    // The grids shown keep the row they hold for the selected node.
    const int focus = miFocusGridIndex;
    try {
        if (!node)
            return 0;
        for (const std::vector<TreeNode>& members : LevelGroups(node)) {
            if (count == int(grids.size()))
                grids.push_back(std::make_unique<FlexGrid>());
            FlexGrid& grid = *grids[std::size_t(count)];
            grid.SetIndex(count++);
            // No view shows these grids: nothing is fitted or told.
            FillGroup(grid, members);
        }
    } catch (...) {
        Report("BuildLevelGrids");
    }
    miFocusGridIndex = focus;
    return count;
}

void TableView::PlaceLastGrid()
{
    try {
        FlexGridView* view = m_grids.back();
        const double top = m_grids.size() == 1 ? 0.0 : TwTop(m_grids[m_grids.size() - 2]) +
                                                           TwHeight(m_grids[m_grids.size() - 2]);
        SetTwGeometry(view, 0, top, TwWidth(pctTV), GridHeight(view->Grid()));
    } catch (...) {
        Report("LoadCurrentNodeAllItemsAtTableView");
    }
}

double TableView::GridHeight(const FlexGrid& grid) const
{
    // The header, every row at the height of row 1 and room for the bar across.
    const double header = grid.Rows() > 0 ? grid.RowHeight(0) : grid.DefaultRowHeight();
    const double row = grid.Rows() > 1 ? grid.RowHeight(1) : grid.DefaultRowHeight();
    return header + grid.Rows() * row + 250;
}

void TableView::LoadAllSameNameItemAtTableView(TreeNode node)
{
    // The node and the later sibling elements of its name.
    std::vector<TreeNode> members;
    if (node) {
        const QString name = node.Text();
        for (TreeNode n = node; n; n = n.Next())
            if (GetKeyType(n) == NODE_ELEMENT && n.Text() == name)
                members.push_back(n);
    }
    LoadGroup(members);
}

void TableView::LoadGroup(const std::vector<TreeNode>& members)
{
    try {
        FlexGridView* view = nullptr;
        if (!m_grids.front()->isHidden() || m_grids.size() > 1) {
            view = NewGrid();
            m_grids.push_back(view);
            SetTwLeft(view, 0);
            SetTwTop(view, TwHeight(pctTableView));
        } else {
            view = m_grids.front();
            SetTwLeft(view, 0);
            SetTwTop(view, 0);
        }
        view->show();
        FlexGrid& grid = view->Grid();
        GridUpdate update(grid);
        FillGroup(grid, members);
    } catch (...) {
        ReportCurrentError(Xml() ? QStringLiteral("frmXMlEdit.LoadAllSameNameItemAtTableView error!")
                                 : QStringLiteral("frmSXMlEdit.LoadAllSameNameItemAtTableView error!"));
    }
}

void TableView::FillGroup(FlexGrid& grid, const std::vector<TreeNode>& members)
{
    grid.Clear();
    grid.SetRows(0);
    grid.SetCols(0);
    m_columnHints.clear();
    // The first element gives the grid its columns; each later one a row.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i == 0)
            ShowNodeAllPropertyAtTableView(members[i], grid);
        else
            ShowOtherNodeDataAtTableView(members[i], grid);
    }
    if (Xml())
        ShowCalcAtTableView(grid);
}

void TableView::ShowNodeAllPropertyAtTableView(TreeNode node, FlexGrid& grid)
{
    if (!node)
        return;
    try {
        grid.SetRows(2);
        grid.SetCols(2);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetColWidth(0, 0);
        grid.SetCellForeColor(kLabelColor);
        grid.SetCellFontBold(true);
        grid.SetTextMatrix(0, 1, QLatin1Char('<') + node.Text() + QLatin1Char('>'));
        grid.SetTextMatrix(1, 1, LabelText(grid.Row(), HasElementChild(node)).View());
        grid.SetTextMatrix(1, 0, KeyText(node).View());
        const QString attributes = node.Tag();
        ForEachAttribute(attributes, [&](QStringView name, QStringView value) {
            grid.SetCols(grid.Cols() + 1);
            grid.SetTextMatrix(0, grid.Cols() - 1, name);
            grid.SetTextMatrix(1, grid.Cols() - 1, value);
        });
        grid.SetCols(grid.Cols() + 1);
        grid.SetTextMatrix(0, grid.Cols() - 1, u"Node Text");
        if (const TreeNode text = FirstTextChild(node))
            grid.SetTextMatrix(1, grid.Cols() - 1, text.Tag());
        if (node == m_form.tvXML.SelectedItem())
            miFocusGridIndex = grid.Index();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ShowNodeAllPropertyAtTableView error!"));
    }
}

void TableView::ShowRowLabel(FlexGrid& grid, int row, TreeNode element)
{
    grid.SetTextMatrix(row, 1, LabelText(row, HasElementChild(element)).View());
}

void TableView::ShowOtherNodeDataAtTableView(TreeNode node, FlexGrid& grid)
{
    try {
        grid.SetRows(grid.Rows() + 1);
        grid.SetRow(grid.Rows() - 1);
        const int r = grid.Row();
        grid.SetTextMatrix(r, 0, KeyText(node).View());
        grid.SetTextMatrix(r, 1, LabelText(r, HasElementChild(node)).View());
        grid.SetCellForeColor(kLabelColor);
        grid.SetCellFontBold(true);
        const QString attributes = node.Tag();
        int place = 0;
        ForEachAttribute(attributes, [&](QStringView name, QStringView value) {
            // Rows of one name mostly list their attributes alike: the column
            // the row before had in this place is tried first (attribute
            // headers are unique, so a match there is the first match).
            int column = -1;
            if (place < int(m_columnHints.size()) && m_columnHints[std::size_t(place)] < grid.Cols() &&
                grid.TextView(0, m_columnHints[std::size_t(place)]) == name)
                column = m_columnHints[std::size_t(place)];
            else
                column = ColumnOf(name, grid);
            if (column == -1) {
                grid.SetCols(grid.Cols() + 1);
                CopyLast2Column(grid);
                grid.SetTextMatrix(0, grid.Cols() - 2, name);
                column = grid.Cols() - 2;
            }
            if (place >= int(m_columnHints.size()))
                m_columnHints.resize(std::size_t(place) + 1);
            m_columnHints[std::size_t(place++)] = column;
            // Shown as a number when it reads as one; the cell keeps the text.
            grid.SetTextMatrixShownAsNumber(r, column, value);
        });
        if (const TreeNode text = FirstTextChild(node))
            grid.SetTextMatrix(r, grid.Cols() - 1, text.Tag());
        if (node == m_form.tvXML.SelectedItem())
            miFocusGridIndex = grid.Index();
    } catch (...) {
        ReportCurrentError(m_form.ClassName() + QStringLiteral(".ShowOtherNodeDataAtTableView error!"));
    }
}

void TableView::ShowCalcAtTableView(FlexGrid& grid)
{
    // Each step that fails is reported and the next runs.
    ReportAndGoOn step(QStringLiteral("frmXMLEdit.ShowCalcAtTableView error!"));
    step([&] { grid.SetRows(grid.Rows() + 1); });
    step([&] { grid.SetRow(grid.Rows() - 1); });
    step([&] {
        grid.SetCellForeColor(QColor(64, 0, 0));
        grid.SetCellFontBold(true);
        grid.SetCellFontItalic(true);
    });
    step([&] { grid.SetTextMatrix(grid.Rows() - 1, 1, u"(Calc)"); });
    step([&] {
        for (int c = 2; c < grid.Cols(); ++c)
            grid.SetTextMatrix(grid.Rows() - 1, c, QStringView());
    });
}

void TableView::CopyLast2Column(FlexGrid& grid)
{
    try {
        const int row = grid.Row();
        const int col = grid.Col();
        const int rowSel = grid.RowSel();
        const int colSel = grid.ColSel();
        const int from = grid.Cols() - 2;
        const int to = grid.Cols() - 1;
        for (int r = 0; r < grid.Rows(); ++r) {
            const QString text = grid.TextMatrix(r, from);
            if (grid.ShownAsNumber(r, from))
                grid.SetTextMatrixShownAsNumber(r, to, text);
            else
                grid.SetTextMatrix(r, to, text);
            grid.SetTextMatrix(r, from, QStringView());
        }
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetColSel(colSel);
        grid.SetRowSel(rowSel);
    } catch (...) {
        Report("CopyLast2Column");
    }
}

int TableView::GetColumnIndex(const QString& name, const FlexGrid& grid) const
{
    try {
        return ColumnOf(name, grid);
    } catch (...) {
        Report("GetColumnIndex");
    }
    return -1;
}

void TableView::UnloadAllTable()
{
    try {
        // A grid that has the focus keeps it in the table: it waits on the
        // viewport until the grid of the selected row takes it back
        // (FindTableAndSetFocus), where the platform would hand it to the
        // next control along (the chart, the tree) and the user's keys after
        // it would go there.
        if (const auto* focus = qobject_cast<FlexGridView*>(QApplication::focusWidget()); focus && IndexOf(focus) >= 0)
            pctTableView->setFocus(Qt::OtherFocusReason);
        ++m_gridsBuild;
        FlexGridView* first = m_grids.front();
        first->hide();
        FlexGrid& grid = first->Grid();
        GridUpdate update(grid);
        grid.Clear();
        grid.SetRows(0);
        grid.SetCols(0);
        // The grid in hand goes with the others: the first stands for it.
        m_form.miTableViewIndex = 0;
        // The others go once the events in hand are over (one of theirs may
        // have led here).
        while (m_grids.size() > 1) {
            FlexGridView* view = m_grids.back();
            m_grids.pop_back();
            view->hide();
            view->deleteLater();
        }
    } catch (...) {
        Report("UnloadAllTable");
    }
}

// ------------------------------------------------------------ layout and scrolling

void TableView::SetTableViewOutlook()
{
    try {
        SetScrollValue(1);
        SetTwGeometry(vsTableView, TwLeft(pctTV) + TwWidth(pctTV) - 90 + 15, 0, TwWidth(vsTableView),
                      TwHeight(pctTableView));
        SetTwTop(pctTV, 0);
        FlexGridView* last = m_grids.back();
        const auto panelHeight = [&] { SetTwHeight(pctTV, TwTop(last) + TwHeight(last) + 150); };
        const auto widths = [&] {
            for (FlexGridView* view : m_grids)
                SetTwWidth(view, TwWidth(pctTV));
        };
        if (Xml()) {
            widths();
            SetTwHeight(last, GridHeight(last->Grid()));
            panelHeight();
        } else {
            panelHeight();
            widths();
        }
        ConfigureScrollRange();
        if (miFocusGridIndex >= 0 && miFocusGridIndex < GridCount())
            SetScrollValue(TwTop(m_grids[std::size_t(miFocusGridIndex)]) / TwHeight(pctTV) * vsTableView->maximum() + 1);
        vsTableView->setVisible(TwHeight(pctTV) - 150 >= TwHeight(m_form.pctRight));
    } catch (...) {
        Report("SetTableViewOutlook");
    }
}

double TableView::Overflow() const { return TwHeight(pctTV) - TwHeight(pctTableView); }

void TableView::ConfigureScrollRange()
{
    // The design range, unless one step of it would move the panel further
    // than the viewport shows: then one step moves it by about a row.
    const double overflow = Overflow();
    const double visible = TwHeight(pctTableView);
    int maximum = kBarMax;
    int large = kBarLargeChange;
    if (overflow > 0 && overflow / kBarMax > visible) {
        const double row = m_grids.front()->Grid().DefaultRowHeight();
        maximum = int(std::min<double>(std::ceil(overflow / std::max(1.0, row)), std::numeric_limits<int>::max() / 2));
        large = std::max(1, int(visible / overflow * maximum));
    }
    if (vsTableView->maximum() != maximum)
        vsTableView->setMaximum(maximum);
    vsTableView->setPageStep(large);
    vsTableView->setSingleStep(1);
}

void TableView::SetScrollValue(double value, int rounding)
{
    // A value beyond the bar's range is taken as its end.
    double v = rounding < 0 ? std::floor(value) : rounding > 0 ? std::ceil(value) : RoundHalfEven(value);
    v = std::clamp(v, double(vsTableView->minimum()), double(vsTableView->maximum()));
    vsTableView->setValue(int(v));
}

void TableView::vsTableView_Change()
{
    try {
        const double panel = TwHeight(pctTV);
        const double viewport = TwHeight(pctTableView);
        if (panel > viewport)
            SetTwTop(pctTV, -std::fabs(viewport - panel) * vsTableView->value() / vsTableView->maximum());
    } catch (...) {
        Report("vsTableView_Change");
    }
}

bool TableView::WheelScroll(int angleDelta)
{
    const double overflow = Overflow();
    if (overflow <= 0)
        return false;
    // Three rows a notch.
    const double twips = 3.0 * m_grids.front()->Grid().DefaultRowHeight() * angleDelta / 120.0;
    double steps = twips / (overflow / vsTableView->maximum());
    steps = steps > 0 ? std::max(1.0, std::round(steps)) : std::min(-1.0, std::round(steps));
    SetScrollValue(vsTableView->value() - steps);
    return true;
}

void TableView::ScrollRowIntoView(int index, int row)
{
    try {
        FlexGridView* view = GridView(index);
        const double viewport = TwHeight(pctTableView);
        // The first rows after the headers bring the headers along.
        const int from = row <= view->Grid().FixedRows() ? 0 : row;
        const double height = PixelsToTwipsY(view->rowViewportPosition(row) + view->rowHeight(row) -
                                             view->rowViewportPosition(from));
        const auto rowTop = [&] {
            return TwTop(pctTV) + TwTop(view) +
                   PixelsToTwipsY(view->viewport()->y() + view->rowViewportPosition(from));
        };
        const auto inSight = [&] {
            const double top = rowTop();
            return top >= 0 && top + height <= viewport;
        };
        if (inSight())
            return;
        const double overflow = Overflow();
        if (overflow <= 0)
            return;
        const double top = rowTop();
        const bool up = top < 0;
        const double wanted = up ? TwTop(pctTV) - top : TwTop(pctTV) + (viewport - top - height);
        SetScrollValue(-wanted * vsTableView->maximum() / overflow, up ? -1 : 1);
        // A coarse bar may not reach the row exactly: the panel goes there.
        if (!inSight())
            SetTwTop(pctTV, std::clamp(wanted, -overflow, 0.0));
    } catch (...) {
        Report("ScrollRowIntoView");
    }
}

// ------------------------------------------------------------ the selected node's row

bool TableView::FindTableAndSetFocus()
{
    bool found = false;
    try {
        const TreeNode selected = m_form.tvXML.SelectedItem();
        const KeyText key(selected);
        int foundRow = -1;
        for (std::size_t i = 0; i < m_grids.size(); ++i) {
            try {
                FlexGrid& grid = m_grids[i]->Grid();
                if (grid.Rows() == 0 || grid.Cols() == 0)
                    continue;
                if (!found && selected) {
                    const int row = grid.FindRow(0, key.View(), 1);
                    if (row >= 1) {
                        found = true;
                        foundRow = row;
                        miFocusGridIndex = int(i);
                        grid.SetRow(row);
                        grid.SetRowSel(row);
                        grid.SetCol(1);
                        grid.SetColSel(grid.Cols() - 1);
                        continue;
                    }
                }
                grid.SetRow(0);
                grid.SetCol(0);
            } catch (...) {
                Report("FindTableAndSetFocus");
            }
        }
        try {
            if (miFocusGridIndex >= 0 && miFocusGridIndex < GridCount() && TwHeight(pctTV) > 0) {
                ConfigureScrollRange();
                SetScrollValue(TwTop(m_grids[std::size_t(miFocusGridIndex)]) / TwHeight(pctTV) *
                                   vsTableView->maximum() + 1);
            }
            // A row deep in a tall grid is brought into sight itself.
            if (found)
                ScrollRowIntoView(miFocusGridIndex, foundRow);
        } catch (...) {
            Report("FindTableAndSetFocus");
        }
        // The focus that waited while the grids were built goes to the grid
        // of the selected row.
        if (QApplication::focusWidget() == pctTableView) {
            const int index = found ? miFocusGridIndex : 0;
            if (index < GridCount() && !m_grids[std::size_t(index)]->isHidden())
                m_grids[std::size_t(index)]->setFocus(Qt::OtherFocusReason);
        }
    } catch (...) {
        Report("FindTableAndSetFocus");
    }
    return found;
}

// ------------------------------------------------------------ lookups

QString TableView::GetKeyByTableView(FlexGrid& grid, int row)
{
    try {
        return grid.TextMatrix(row, 0);
    } catch (...) {
        Report("GetKeyByTableView");
    }
    return QString();
}

QString TableView::GetTableViewLineKey(FlexGrid& grid)
{
    try {
        if (grid.Cols() >= 3 && grid.Rows() >= 2)
            return grid.TextMatrix(grid.Row(), 0);
    } catch (...) {
        Report("GetTableViewLineKey");
    }
    return QString();
}

QString TableView::GetTableViewNodeName(FlexGrid& grid)
{
    QString name;
    try {
        if (grid.Cols() < 3 || grid.Rows() < 2)
            return name;
        name = Trim(grid.TextMatrix(0, 1));
        const QString message = QStringLiteral("Internal error!") + m_form.ClassName() +
                                QStringLiteral(".GetTableViewNodeName");
        if (name.startsWith(QLatin1Char('<')))
            name.remove(0, 1);
        else
            MsgBox(message, vbOKOnly);
        if (name.endsWith(QLatin1Char('>')))
            name.chop(1);
        else
            MsgBox(message, vbOKOnly);
    } catch (...) {
        Report("GetTableViewNodeName");
    }
    return name;
}

QString TableView::GetPropNameByTableView(FlexGrid& grid, int col)
{
    try {
        return grid.TextMatrix(0, col);
    } catch (...) {
        Report("GetPropNameByTableView");
    }
    return QString();
}

// ------------------------------------------------------------ selection shapes

bool TableView::HaveLinesSelected(const FlexGrid& grid) const
{
    return grid.ColSel() == grid.Cols() - 1 && grid.RowSel() > 0 && grid.Col() <= 1;
}

bool TableView::HaveColsSelected(const FlexGrid& grid) const
{
    return grid.ColSel() != grid.Cols() - 1 && grid.RowSel() == grid.Rows() - 1 && grid.ColSel() > 1 &&
           grid.Row() <= 1;
}

bool TableView::HaveCellSelected(const FlexGrid& grid) const { return grid.ColSel() > 1 && grid.RowSel() > 0; }

bool TableView::HoldsNoCells(const FlexGrid& grid) { return grid.Rows() == 0 || grid.Cols() == 0; }

bool TableView::GridInUseExists() const
{
    return m_form.miTableViewIndex >= 0 && m_form.miTableViewIndex < GridCount();
}

XmlNode TableView::ConvertStringToXMLNode(const QString& i_sXML)
{
    try {
        XmlDocument doc;
        if (!LoadXMLDocFromString(i_sXML, doc, false))
            return {};
        return doc.DocumentNode().FirstChild();
    } catch (...) {
        Report("ConvertStringToXMLNode");
    }
    return {};
}
