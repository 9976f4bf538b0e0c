/*
 * Ties a FlexGrid model to the QTableView that shows it. The mouse and key handlers write only the
 * grid's anchor and moving end; the grid's signals then make SyncSelection copy them into Qt's
 * selection model, so the selection flows one way, from grid to view. Sizes take the same path
 * through ApplySizes. The press, move, release and key handlers do not call QTableView's versions,
 * which would select cells by Qt's rules. The std::function members are called after the selection
 * has been updated, so a handler sees the new state.
 */
#include "platform/flexgridview.h"

#include "platform/flexgrid.h"
#include "platform/inputcodes.h"
#include "platform/units.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

FlexGridView::FlexGridView(QWidget* parent) : QTableView(parent)
{
    // The view is the grid's QObject parent, so Qt deletes the grid along with the view and the
    // destructor has nothing to do.
    m_grid = new FlexGrid(this);
    setModel(m_grid);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The grid is as tall as its rows: what does not show is scrolled by
    // its container; across, the grid scrolls itself.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // With automatic scrolling on, Qt would scroll whenever SyncSelection moves the current index;
    // here Navigate scrolls explicitly instead.
    setAutoScroll(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Without tracking, move events come only while a button is held, and the grid's MouseRow and
    // MouseCol would go stale between clicks.
    setMouseTracking(true);
    // Qt calls slots in the order they were connected. These connections come after setModel, so
    // the view and its headers have taken in a model change before the slots below run.
    connect(m_grid, &FlexGrid::SelectionChanged, this, &FlexGridView::SyncSelection);
    connect(m_grid, &FlexGrid::SizesChanged, this, &FlexGridView::ApplySizes);
    // A reset drops both the header sections and Qt's selection, so both are rebuilt from the
    // grid.
    connect(m_grid, &QAbstractItemModel::modelReset, this, [this] {
        ApplySizes();
        SyncSelection();
    });
    connect(m_grid, &QAbstractItemModel::columnsInserted, this, &FlexGridView::ApplySizes);
    connect(m_grid, &QAbstractItemModel::rowsInserted, this, &FlexGridView::SyncSelection);
    connect(m_grid, &QAbstractItemModel::columnsRemoved, this, &FlexGridView::SyncSelection);
    connect(m_grid, &QAbstractItemModel::rowsRemoved, this, &FlexGridView::SyncSelection);
    ApplySizes();
}

FlexGridView::~FlexGridView() = default;

void FlexGridView::ApplySizes()
{
    // Every row has the default height, so one default section size serves them all. The lower
    // limit of 1 keeps a tiny height from rounding to rows of no pixels.
    verticalHeader()->setDefaultSectionSize(std::max(1, TwipsToPixelsY(m_grid->DefaultRowHeight())));
    QHeaderView* across = horizontalHeader();
    for (int c = 0; c < m_grid->Cols(); ++c) {
        const int width = TwipsToPixelsX(m_grid->ColWidth(c));
        // A hidden section reports size 0 and gets its former size back when shown. Settling
        // visibility first lets the next line compare against the real size and skip resizes that
        // change nothing.
        setColumnHidden(c, width == 0);
        if (width > 0 && across->sectionSize(c) != width)
            across->resizeSection(c, width);
    }
}

void FlexGridView::SyncSelection()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    const FlexGrid& g = *m_grid;
    if (g.Rows() == 0 || g.Cols() == 0) {
        selection->clear();
        return;
    }
    const QModelIndex anchor = g.index(g.Row(), g.Col());
    const QModelIndex end = g.index(g.RowSel(), g.ColSel());
    QItemSelection cells;
    // The moving end may lie above or left of the anchor; QItemSelection sorts the corners. Anchor
    // (5, 3) with end (2, 4) selects rows 2 to 5 of columns 3 and 4.
    cells.select(anchor, end);
    // NoUpdate moves the current index without touching the selection, which the next line
    // replaces as a whole.
    selection->setCurrentIndex(end, QItemSelectionModel::NoUpdate);
    selection->select(cells, QItemSelectionModel::ClearAndSelect);
}

// ------------------------------------------------------------ mouse

void FlexGridView::TrackMouse(const QPoint& at)
{
    const QModelIndex index = indexAt(at);
    if (index.isValid())
        m_grid->SetMouseCell(index.row(), index.column());
    else
        m_grid->SetMouseCell(-1, -1);
}

void FlexGridView::Report(const std::function<void(int16_t, int16_t, float, float)>& handler, QMouseEvent* event,
                          bool pressedButton)
{
    if (!handler)
        return;
    // The event's position is relative to the viewport; mapping it to the view adds the frame
    // around it.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    // On a release, buttons() no longer holds the released button, so presses and releases must
    // report button().
    handler(pressedButton ? ButtonsOf(event->button()) : ButtonsOf(event->buttons()), ShiftOf(event->modifiers()),
            float(PixelsToTwipsX(at.x())), float(PixelsToTwipsY(at.y())));
}

void FlexGridView::PressAt(int row, int col, bool extend)
{
    FlexGrid& g = *m_grid;
    const int fixedRows = g.FixedRows();
    const int fixedCols = g.FixedCols();
    // Fixed columns select rows even when SelectorCols is smaller. With FixedCols 1 and
    // SelectorCols 3, columns 0 to 2 do; with SelectorCols 0, only column 0.
    const int selectors = std::max(fixedCols, g.SelectorCols());
    const bool header = row < fixedRows;
    const bool selector = col < selectors;
    // Extending must not call SetRow or SetCol, since either would collapse the selection onto the
    // anchor. A press on a header moves only the column end, one on a selector column only the row
    // end.
    if (extend) {
        if (header && col >= fixedCols) {
            g.SetColSel(col);
        } else if (selector && !header) {
            g.SetRowSel(row);
        } else if (!header) {
            g.SetRowSel(row);
            g.SetColSel(std::max(col, fixedCols));
        }
        m_drag = header ? Drag::Columns : selector ? Drag::Rows : Drag::Cells;
        return;
    }
    if (header && col >= fixedCols) {
        if (g.Rows() <= fixedRows)
            return;
        // The anchor goes first, because setting it collapses the selection; the moving end set
        // before it would be lost.
        g.SetRow(fixedRows);
        g.SetCol(col);
        g.SetRowSel(g.Rows() - 1);
        m_drag = Drag::Columns;
    } else if (selector && !header) {
        g.SetRow(row);
        // A click in a fixed column anchors at the first column after the fixed ones.
        g.SetCol(std::max(col, fixedCols));
        g.SetColSel(g.Cols() - 1);
        m_drag = Drag::Rows;
    } else if (!header) {
        g.SetRow(row);
        g.SetCol(col);
        m_drag = Drag::Cells;
    }
}

void FlexGridView::DragTo(int row, int col)
{
    FlexGrid& g = *m_grid;
    // Keeps the moving end out of the fixed area: with FixedRows 1 and 10 rows, row 0 becomes 1
    // and row 12 becomes 9.
    row = std::clamp(row, g.FixedRows(), g.Rows() - 1);
    col = std::clamp(col, g.FixedCols(), g.Cols() - 1);
    // A row drag leaves ColSel alone and a column drag leaves RowSel alone, so whole rows or
    // columns stay selected. Comparing first avoids a call for each pointer move within one cell.
    if ((m_drag == Drag::Cells || m_drag == Drag::Rows) && row != g.RowSel())
        g.SetRowSel(row);
    if ((m_drag == Drag::Cells || m_drag == Drag::Columns) && col != g.ColSel())
        g.SetColSel(col);
}

void FlexGridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Set before Report, so a MouseDown handler can read the pointer's cell.
    TrackMouse(at);
    m_doubleClicked = false;
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(at);
        if (index.isValid())
            PressAt(index.row(), index.column(), (event->modifiers() & Qt::ShiftModifier) != 0);
    }
    Report(MouseDown, event, true);
}

void FlexGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    TrackMouse(at);
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton))
        return;
    const FlexGrid& g = *m_grid;
    if (g.Rows() == 0 || g.Cols() == 0)
        return;
    // Beyond the grid's edges the pointer stands for the first or last cell.
    int row = rowAt(at.y());
    // rowAt gives -1 on either side of the rows; the sign of the coordinate tells which end is
    // meant.
    if (row < 0)
        row = at.y() < 0 ? 0 : g.Rows() - 1;
    int col = columnAt(at.x());
    if (col < 0)
        col = at.x() < 0 ? 0 : g.Cols() - 1;
    DragTo(row, col);
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* event)
{
    TrackMouse(event->position().toPoint());
    m_drag = Drag::None;
    // Read before the flag is cleared, as this release may be the one that ends a double click.
    const bool click = event->button() == Qt::LeftButton && !m_doubleClicked;
    m_doubleClicked = false;
    Report(MouseUp, event, true);
    if (click && Click)
        Click();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    TrackMouse(event->position().toPoint());
    if (event->button() != Qt::LeftButton) {
        Report(MouseDown, event, true);
        return;
    }
    // Qt sends the second press here instead of to mousePressEvent. A left double click therefore
    // gives MouseDown, MouseUp, Click, DblClick, MouseUp.
    m_doubleClicked = true;
    if (DblClick)
        DblClick();
}

// ------------------------------------------------------------ keys

bool FlexGridView::Navigate(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return false;
    }
    FlexGrid& g = *m_grid;
    const int firstRow = g.FixedRows();
    const int firstCol = g.FixedCols();
    // With no cell outside the fixed area there is nowhere to go, but the key still counts as
    // handled.
    if (g.Rows() <= firstRow || g.Cols() <= firstCol)
        return true;
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool whole = (event->modifiers() & Qt::ControlModifier) != 0;
    // A page: the rows that show of the grid, less one.
    const int rowPixels = std::max(1, TwipsToPixelsY(g.DefaultRowHeight()));
    // The viewport may be taller than what its container shows, so the visible region is measured:
    // 300 pixels with rows of 20 give 300 / 20 - 1 = 14 rows.
    const int page = std::max(1, viewport()->visibleRegion().boundingRect().height() / rowPixels - 1);
    // Movement starts from the moving end even without Shift: with Row 2 and RowSel 5, Down puts
    // both on row 6.
    int row = g.RowSel();
    int col = g.ColSel();
    switch (key) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left:
        --col;
        // Columns of zero width are hidden and skipped; the bound ends the search at the first
        // column after the fixed ones.
        while (col > firstCol && isColumnHidden(col))
            --col;
        break;
    case Qt::Key_Right:
        ++col;
        while (col < g.Cols() - 1 && isColumnHidden(col))
            ++col;
        break;
    case Qt::Key_Home:
        col = firstCol;
        if (whole)
            row = firstRow;
        break;
    case Qt::Key_End:
        col = g.Cols() - 1;
        if (whole)
            row = g.Rows() - 1;
        break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    default: break;
    }
    // The steps above may overshoot: Page Up by 14 from row 3 gives -11, which becomes the first
    // row after the fixed ones.
    row = std::clamp(row, firstRow, g.Rows() - 1);
    col = std::clamp(col, firstCol, g.Cols() - 1);
    if (extend) {
        if (row != g.RowSel())
            g.SetRowSel(row);
        if (col != g.ColSel())
            g.SetColSel(col);
    } else {
        g.SetRow(row);
        g.SetCol(col);
    }
    scrollTo(g.index(row, col));
    if (CellShown)
        CellShown(row);
    return true;
}

void FlexGridView::keyPressEvent(QKeyEvent* event)
{
    if (Navigate(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Enter and Backspace count as typed; other control characters, such as Tab (9) and Escape
    // (27), do not.
    const bool typed = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                       ((text[0].unicode() >= 32 && text[0].unicode() != 127) || text[0] == QLatin1Char('\r') ||
                        text[0] == QLatin1Char('\b'));
    if (typed) {
        // Only the first UTF-16 unit is passed, and units from 0x8000 up arrive as negative
        // numbers. The handler gets a reference to this local copy, so a change it makes goes no
        // further.
        int16_t ascii = int16_t(text[0].unicode());
        if (KeyPress)
            KeyPress(ascii);
        event->accept();
        return;
    }
    // The view's own keys (its copy among them) are not the grid's.
    event->ignore();
}

void FlexGridView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated releases, which are passed over so that KeyUp comes once, when the
    // key is let go.
    if (event->isAutoRepeat() || !KeyUp) {
        event->ignore();
        return;
    }
    int16_t key = KeyCodeOf(event);
    KeyUp(key, ShiftOf(event->modifiers()));
    event->accept();
}

void FlexGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && GotFocus)
        GotFocus();
}

void FlexGridView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A purely horizontal turn has delta 0 and goes straight to the view, without asking Wheel.
    if (delta != 0 && Wheel && Wheel(delta)) {
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

// ------------------------------------------------------------ the anchor cell

double FlexGridView::CellLeft() const
{
    // The column's position already includes the scrolling across, so it is negative once the
    // cell's left edge has scrolled out of sight; the viewport's offset adds the frame.
    return PixelsToTwipsX(viewport()->x() + columnViewportPosition(m_grid->Col()));
}

double FlexGridView::CellTop() const { return PixelsToTwipsY(viewport()->y() + rowViewportPosition(m_grid->Row())); }

double FlexGridView::CellWidth() const { return PixelsToTwipsX(columnWidth(m_grid->Col())); }

double FlexGridView::CellHeight() const { return PixelsToTwipsY(rowHeight(m_grid->Row())); }

QString FlexGridView::CellFontName() const { return m_grid->CellFont(m_grid->Row(), m_grid->Col()).family(); }

// Qt gives -1 here for a font whose size was set in pixels.
double FlexGridView::CellFontSize() const { return m_grid->CellFont(m_grid->Row(), m_grid->Col()).pointSizeF(); }
