/*
 * Holds a table of texts and cell styles, stored by column, and serves it to Qt views as a flat
 * item model. A cell is an offset and a length into one shared text arena, with a flag bit in the
 * length for numeric display; its style is an index into a table of distinct styles. Text changes
 * go through Store, which appends the new text and counts the old as dead until CompactTexts
 * rebuilds the arena. Changes that could falsify the search index drop it, and FindRow builds it
 * again. Between BeginUpdate and EndUpdate the separate notifications give way to one model reset.
 */
#include "platform/flexgrid.h"

#include "platform/error.h"
#include "platform/text.h"
#include "platform/units.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <algorithm>
#include <limits>

namespace {

// The grid's own errors: a row or column that is not in the grid.
constexpr int kInvalidRowValue = 30009;
constexpr int kInvalidColValue = 30010;

// A column's fitted width: its texts and a margin, within these bounds.
constexpr double kMinFittedWidth = 600;
constexpr double kMaxFittedWidth = 4800;
// Rows measured below the fixed ones, so that fitting a very long grid costs no more than fitting
// a short one.
constexpr int kFittedRows = 200;
constexpr double kDefaultColWidth = 960;

// The texts left behind by replaced cells are dropped once they pass this
// and outnumber the texts in use.
constexpr std::size_t kCompactThreshold = 1u << 20;

[[noreturn]] void Raise(int number, const char* what)
{
    throw AppError(number, QString::fromLatin1(what));
}

}  // namespace

// The style table starts with one default entry. Index 0 must stay that entry, because a column
// with an empty style vector reads as style 0 throughout.
FlexGrid::FlexGrid(QObject* parent) : QAbstractTableModel(parent), m_styles(1)
{
    const QFontMetrics metrics(QGuiApplication::font());
    // The height is taken from the application font once, here, with 6 pixels of room added: a
    // font 16 pixels high gives rows of 22 pixels, kept in twips.
    m_rowHeight = PixelsToTwipsY(metrics.height() + 6);
    m_defaultColWidth = kDefaultColWidth;
}

FlexGrid::~FlexGrid() = default;

// ------------------------------------------------------------ counts

void FlexGrid::SetRows(int rows)
{
    if (rows < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    if (rows == m_rows)
        return;
    // Inside an update the model is already in a reset, and Qt does not allow row insertions or
    // removals to be announced within one.
    const bool tell = !InUpdate();
    const bool growing = rows > m_rows;
    if (tell) {
        if (growing)
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
        else
            beginRemoveRows(QModelIndex(), rows, m_rows - 1);
    }
    for (Column& column : m_cols) {
        // Runs only when the grid shrinks. The dropped cells' characters stay in the arena, so
        // they move from the live count to the dead one; the flag bit is masked off first, as it
        // is no part of the length.
        for (int r = rows; r < m_rows; ++r) {
            const uint32_t length = column.cells[std::size_t(r)].length & ~kNumberBit;
            m_deadText += length;
            m_liveText -= length;
        }
        column.cells.resize(std::size_t(rows));
        // An empty style vector stands for "all default" and stays empty; one in use must keep one
        // entry per row.
        if (!column.styles.empty())
            column.styles.resize(std::size_t(rows), 0);
    }
    // The new count must be in place before the end calls below, since views ask for rowCount as
    // soon as they are told.
    m_rows = rows;
    m_fixedRows = std::min(m_fixedRows, rows);
    DropIndex();
    if (tell) {
        if (growing)
            endInsertRows();
        else
            endRemoveRows();
    }
    ClampSelection();
}

// Counterpart of SetRows for columns. Removed columns lose their texts, styles and widths; added
// ones start empty.
void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    const int old = Cols();
    if (cols == old)
        return;
    const bool tell = !InUpdate();
    if (tell) {
        if (cols > old)
            beginInsertColumns(QModelIndex(), old, cols - 1);
        else
            beginRemoveColumns(QModelIndex(), cols, old - 1);
    }
    // The lengths have to be counted as dead before the resize below destroys the cells that hold
    // them.
    for (int c = cols; c < old; ++c)
        for (const Cell& cell : m_cols[std::size_t(c)].cells) {
            const uint32_t length = cell.length & ~kNumberBit;
            m_deadText += length;
            m_liveText -= length;
        }
    // An index over a column that stays is still right, because rows do not move here. With no
    // index m_indexCol is -1 and the test fails.
    if (m_indexCol >= cols)
        DropIndex();
    m_cols.resize(std::size_t(cols));
    // Each column must hold exactly m_rows cells, as the accessors check a row against m_rows and
    // not against the vector.
    for (int c = old; c < cols; ++c)
        m_cols[std::size_t(c)].cells.resize(std::size_t(m_rows));
    m_fixedCols = std::min(m_fixedCols, cols);
    if (tell) {
        if (cols > old)
            endInsertColumns();
        else
            endRemoveColumns();
    }
    ClampSelection();
}

void FlexGrid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > m_rows)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_fixedRows = rows;
    // A current cell that would now lie in the fixed rows moves to the first row below them and
    // the selection shrinks to it: with 2 fixed rows, row 0 becomes row 2. When all rows are fixed
    // there is nowhere to go and it stays.
    if (m_row < rows && rows < m_rows) {
        m_row = m_rowSel = rows;
        m_colSel = m_col;
        SelectionMoved();
    }
    // Background and general alignment depend on whether a cell is fixed, so the whole grid is
    // announced as changed although no text is.
    if (!InUpdate() && m_rows > 0 && Cols() > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, Cols() - 1));
}

void FlexGrid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_fixedCols = cols;
    if (m_col < cols && cols < Cols()) {
        m_col = m_colSel = cols;
        m_rowSel = m_row;
        SelectionMoved();
    }
    if (!InUpdate() && m_rows > 0 && Cols() > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, Cols() - 1));
}

// Brings both corners of the selection back inside the grid after it shrank, and tells listeners
// only if one of them moved. In an empty grid the corners rest at 0, which is no cell: Text() then
// raises the row error.
void FlexGrid::ClampSelection()
{
    const auto clamp = [](int& v, int count) {
        const int last = std::max(0, count - 1);
        if (v > last)
            v = last;
        if (v < 0)
            v = 0;
    };
    const int before[4] = {m_row, m_col, m_rowSel, m_colSel};
    clamp(m_row, m_rows);
    clamp(m_rowSel, m_rows);
    clamp(m_col, Cols());
    clamp(m_colSel, Cols());
    if (before[0] != m_row || before[1] != m_col || before[2] != m_rowSel || before[3] != m_colSel)
        SelectionMoved();
}

// ------------------------------------------------------------ selection

void FlexGrid::CheckRow(int row) const
{
    if (row < 0 || row >= m_rows)
        Raise(kInvalidRowValue, "Invalid Row value");
}

void FlexGrid::CheckCol(int col) const
{
    if (col < 0 || col >= Cols())
        Raise(kInvalidColValue, "Invalid Col value");
}

// Reports a moved selection at once, or within an update only marks it, so that EndUpdate sends
// one signal for any number of moves.
void FlexGrid::SelectionMoved()
{
    if (InUpdate())
        m_selectionMoved = true;
    else
        emit SelectionChanged();
}

// Moving the current row collapses the selection to the single cell (row, m_col). To select a
// range, set row and column first and the far corner afterwards with SetRowSel and SetColSel.
void FlexGrid::SetRow(int row)
{
    CheckRow(row);
    m_row = m_rowSel = row;
    m_colSel = m_col;
    SelectionMoved();
}

void FlexGrid::SetCol(int col)
{
    CheckCol(col);
    m_col = m_colSel = col;
    m_rowSel = m_row;
    SelectionMoved();
}

void FlexGrid::SetRowSel(int row)
{
    CheckRow(row);
    m_rowSel = row;
    SelectionMoved();
}

void FlexGrid::SetColSel(int col)
{
    CheckCol(col);
    m_colSel = col;
    SelectionMoved();
}

// Kept as given, without a range check and without a signal.
void FlexGrid::SetMouseCell(int row, int col)
{
    m_mouseRow = row;
    m_mouseCol = col;
}

// ------------------------------------------------------------ texts

QString FlexGrid::Text() const { return TextMatrix(m_row, m_col); }

void FlexGrid::SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }

QString FlexGrid::TextMatrix(int row, int col) const { return TextView(row, col).toString(); }

// The view points straight into the arena. It stays good while texts are added, since blocks do
// not move, but ends with Clear or with a Store that compacts, so don't keep it across writes.
QStringView FlexGrid::TextView(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    const Cell& cell = m_cols[std::size_t(col)].cells[std::size_t(row)];
    const uint32_t length = cell.length & ~kNumberBit;
    if (length == 0)
        return {};
    return QStringView(m_text.At(cell.offset), qsizetype(length));
}

void FlexGrid::SetTextMatrix(int row, int col, QStringView text)
{
    CheckRow(row);
    CheckCol(col);
    Store(row, col, text, false);
}

// Stores the text unchanged and sets only the flag; DisplayText does the conversion, while
// TextMatrix and sorting still see the original text.
void FlexGrid::SetTextMatrixShownAsNumber(int row, int col, QStringView text)
{
    CheckRow(row);
    CheckCol(col);
    Store(row, col, text, true);
}

bool FlexGrid::ShownAsNumber(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    return (m_cols[std::size_t(col)].cells[std::size_t(row)].length & kNumberBit) != 0;
}

// A flagged cell whose text does not read as a number falls back to the text itself, so nothing is
// hidden from the user.
QString FlexGrid::DisplayText(int row, int col) const
{
    const QStringView text = TextView(row, col);
    double value = 0;
    if (ShownAsNumber(row, col) && ReadPlainNumber(text, value))
        return CStr(value);
    return text.toString();
}

// Appends the text and returns its 32-bit position: the high bits select a place, the low kBits
// the character within it. A text is kept in one block, so it can be read as one contiguous run;
// when it does not fit the room left, the rest of that block is passed over.
uint32_t FlexGrid::TextArena::Add(QStringView text)
{
    const std::size_t length = std::size_t(text.size());
    const bool fits = (next >> kBits) < places.size() && (next & (kPlace - 1)) + length <= room;
    if (!fits) {
        // A new block: small ones first, doubling up to a place; a long
        // text alone in a block of its own size.
        const std::size_t spans = std::max<std::size_t>(1, (length + kPlace - 1) / kPlace);
        // Positions must fit in 32 bits, so the number of places is limited; error 7 is raised
        // before anything is allocated.
        if (places.size() + spans > (std::size_t(1) << (32 - kBits)))
            throw AppError::FromNumber(7);
        // For short texts the first block has 256 characters, the next 512, and so on up to
        // kPlace. A first text of 300 gets a block of 300, and the block after it has at least
        // 600.
        std::size_t size = length > kPlace ? length : std::min<std::size_t>(kPlace, std::max<std::size_t>({length, 256, std::size_t(room) * 2}));
        blocks.push_back(std::make_unique<char16_t[]>(size));
        allocated += size;
        next = uint64_t(places.size()) << kBits;
        // A long text takes several consecutive places that point into the same block, which keeps
        // the position arithmetic valid for whatever is added later.
        for (std::size_t i = 0; i < spans; ++i)
            places.push_back(blocks.back().get() + i * kPlace);
        // Zero marks a block filled by one long text. It also restarts the doubling, so the next
        // short text opens a block of 256 or of its own length if that is more.
        room = length > kPlace ? 0 : uint32_t(size);
    }
    const uint32_t at = uint32_t(next);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), length, places[at >> kBits] + (at & (kPlace - 1)));
    next += length;
    if (room == 0)
        next = uint64_t(places.size()) << kBits;  // nothing follows a long text in its block
    return at;
}

void FlexGrid::TextArena::Clear()
{
    blocks.clear();
    places.clear();
    next = 0;
    room = 0;
    allocated = 0;
}

// Common end of both text setters; the caller has checked row and column. The text is copied
// before any compaction, so it may be a view of another cell of this grid.
void FlexGrid::Store(int row, int col, QStringView text, bool asNumber)
{
    Cell& cell = m_cols[std::size_t(col)].cells[std::size_t(row)];
    const uint32_t old = cell.length & ~kNumberBit;
    // A length reaching kNumberBit would be mistaken for the flag, so such a text is refused while
    // the cell is still untouched.
    if (text.size() >= qsizetype(kNumberBit))
        throw AppError::FromNumber(7);
    Cell stored;
    if (!text.isEmpty()) {
        stored.offset = m_text.Add(text);
        stored.length = uint32_t(text.size());
    }
    if (asNumber)
        stored.length |= kNumberBit;
    m_cols[std::size_t(col)].cells[std::size_t(row)] = stored;
    m_deadText += old;
    // For a shorter text the unsigned difference wraps and the addition wraps it back: 3
    // characters over 10 lower the live count by 7.
    m_liveText += std::size_t(text.size()) - old;
    if (col == m_indexCol)
        DropIndex();
    // Both conditions matter: the threshold spares small grids, and demanding more dead than live
    // text means that a rebuild copies less than it frees.
    if (m_deadText > kCompactThreshold && m_deadText > m_liveText)
        CompactTexts();
    CellChanged(row, col);
}

// Copies the texts in use to a new arena and then swaps it in, so both exist for a moment. Lengths
// are not written, which preserves the number flag, also on empty cells.
void FlexGrid::CompactTexts()
{
    TextArena text;
    for (Column& column : m_cols) {
        for (Cell& cell : column.cells) {
            const uint32_t length = cell.length & ~kNumberBit;
            if (length == 0) {
                cell.offset = 0;
                continue;
            }
            cell.offset = text.Add(QStringView(m_text.At(cell.offset), qsizetype(length)));
        }
    }
    std::swap(m_text, text);
    m_deadText = 0;
}

void FlexGrid::CellChanged(int row, int col)
{
    if (!InUpdate()) {
        const QModelIndex at = index(row, col);
        emit dataChanged(at, at);
    }
}

// Empties texts and styles but keeps the row and column counts, the fixed area, the widths and the
// selection.
void FlexGrid::Clear()
{
    m_text.Clear();
    m_liveText = 0;
    m_deadText = 0;
    for (Column& column : m_cols) {
        std::fill(column.cells.begin(), column.cells.end(), Cell());
        column.styles.clear();
    }
    // Safe to cut back to the default entry only because no column holds style indexes any more.
    m_styles.resize(1);
    DropIndex();
    if (!InUpdate() && m_rows > 0 && Cols() > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, Cols() - 1));
}

// ------------------------------------------------------------ styles

const FlexGrid::CellStyle& FlexGrid::StyleAt(int row, int col) const
{
    const Column& column = m_cols[std::size_t(col)];
    if (column.styles.empty())
        return m_styles[0];
    return m_styles[column.styles[std::size_t(row)]];
}

// Gives the current cell, not the whole selection, the style, reusing an equal entry of the table
// if there is one. Entries are not removed when cells stop using them; Clear does that.
void FlexGrid::SetAnchorStyle(const CellStyle& style)
{
    CheckRow(m_row);
    CheckCol(m_col);
    auto found = std::find(m_styles.begin(), m_styles.end(), style);
    if (found == m_styles.end()) {
        // Indexes are one byte, so the table ends at 256 entries (0 to 255) and a further distinct
        // style raises error 7.
        if (m_styles.size() > std::numeric_limits<uint8_t>::max())
            throw AppError::FromNumber(7);
        m_styles.push_back(style);
        found = m_styles.end() - 1;
    }
    Column& column = m_cols[std::size_t(m_col)];
    // The index vector of a column is made when its first non-default style arrives; setting the
    // default before that changes nothing and needs no signal.
    if (column.styles.empty()) {
        if (found == m_styles.begin())
            return;
        column.styles.assign(std::size_t(m_rows), 0);
    }
    column.styles[std::size_t(m_row)] = uint8_t(found - m_styles.begin());
    CellChanged(m_row, m_col);
}

void FlexGrid::SetCellForeColor(const QColor& color)
{
    CheckRow(m_row);
    CheckCol(m_col);
    // Taken as a copy, so the shared entry and the other cells using it keep their look, and a
    // growing table cannot pull it away.
    CellStyle style = StyleAt(m_row, m_col);
    style.fore = color;
    SetAnchorStyle(style);
}

bool FlexGrid::CellFontBold() const
{
    CheckRow(m_row);
    CheckCol(m_col);
    return StyleAt(m_row, m_col).bold;
}

void FlexGrid::SetCellFontBold(bool on)
{
    CheckRow(m_row);
    CheckCol(m_col);
    CellStyle style = StyleAt(m_row, m_col);
    style.bold = on;
    SetAnchorStyle(style);
}

void FlexGrid::SetCellFontItalic(bool on)
{
    CheckRow(m_row);
    CheckCol(m_col);
    CellStyle style = StyleAt(m_row, m_col);
    style.italic = on;
    SetAnchorStyle(style);
}

int FlexGrid::CellAlignment() const
{
    CheckRow(m_row);
    CheckCol(m_col);
    return StyleAt(m_row, m_col).alignment;
}

void FlexGrid::SetCellAlignment(int alignment)
{
    CheckRow(m_row);
    CheckCol(m_col);
    // 0 to 8 are fixed positions and 9 is general alignment; data() uses the value to index its
    // tables and relies on this range.
    if (alignment < 0 || alignment > 9)
        throw AppError::FromNumber(380);
    CellStyle style = StyleAt(m_row, m_col);
    style.alignment = uint8_t(alignment);
    SetAnchorStyle(style);
}

QFont FlexGrid::CellFont(int row, int col) const
{
    CheckRow(row);
    CheckCol(col);
    const CellStyle& style = StyleAt(row, col);
    QFont font = QGuiApplication::font();
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

// ------------------------------------------------------------ sizes

double FlexGrid::ColWidth(int col) const
{
    CheckCol(col);
    const Column& column = m_cols[std::size_t(col)];
    // A width set by the caller wins, zero included; then the fitted one, and the default for a
    // column not fitted yet.
    if (column.width >= 0)
        return column.width;
    return column.fitted >= 0 ? column.fitted : m_defaultColWidth;
}

// A negative width, down to -1, hands the column back to automatic sizing. It then shows its last
// fitted width, if any, until FitColumnWidths runs again.
void FlexGrid::SetColWidth(int col, double twips)
{
    CheckCol(col);
    if (twips < -1)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_cols[std::size_t(col)].width = twips;
    if (!InUpdate())
        emit SizesChanged();
}

double FlexGrid::RowHeight(int row) const
{
    CheckRow(row);
    return m_rowHeight;
}

// Measures the displayed texts, bold ones with the bold font, adds 12 pixels and clamps the
// result. With 1 fixed row and 1000 rows, the first 201 are looked at; a longer text further down
// does not widen the column.
void FlexGrid::FitColumnWidths()
{
    const QFontMetrics plain(QGuiApplication::font());
    QFont boldFont = QGuiApplication::font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const int rows = std::min(m_rows, m_fixedRows + kFittedRows);
    for (int c = 0; c < Cols(); ++c) {
        Column& column = m_cols[std::size_t(c)];
        if (column.width >= 0)
            continue;
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            const QString shown = DisplayText(r, c);
            if (!shown.isEmpty())
                widest = std::max(widest, (StyleAt(r, c).bold ? bold : plain).horizontalAdvance(shown));
        }
        column.fitted = std::clamp(PixelsToTwipsX(widest + 12), kMinFittedWidth, kMaxFittedWidth);
    }
}

// ------------------------------------------------------------ sort

void FlexGrid::Sort(int how)
{
    if (how == 0)
        return;
    if (how != 1 && how != 2)
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    if (m_rows == 0 || Cols() == 0)
        return;
    // The selection gives both the rows to sort and the key columns, leftmost first. Fixed rows
    // are left out: rows 0 to 9 with one fixed row sort as 1 to 9. A single row leaves nothing to
    // do.
    const int lo = std::max(std::min(m_row, m_rowSel), m_fixedRows);
    const int hi = std::max(m_row, m_rowSel);
    const int firstKey = std::min(m_col, m_colSel);
    const int lastKey = std::max(m_col, m_colSel);
    if (hi <= lo)
        return;
    const bool descending = how == 2;
    const int count = hi - lo + 1;
    const int keys = lastKey - firstKey + 1;
    // Each key cell read once: empty, a number with its value, or text.
    enum Kind : uint8_t { Number, Other, Empty };
    std::vector<Kind> kind(std::size_t(count) * std::size_t(keys));
    std::vector<double> value(kind.size(), 0);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < keys; ++k) {
            const std::size_t at = std::size_t(i) * std::size_t(keys) + std::size_t(k);
            const QStringView text = TextView(lo + i, firstKey + k);
            if (text.isEmpty())
                kind[at] = Empty;
            else
                kind[at] = ReadPlainNumber(text, value[at]) ? Number : Other;
        }
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    // Orders numbers by value before texts, and texts without regard to case, with case as the
    // tie-breaker. Ascending gives 9, 10, abc, empty; descending gives abc, 10, 9, empty.
    const auto compare = [&](int a, int b) {
        for (int k = 0; k < keys; ++k) {
            const std::size_t ia = std::size_t(a) * std::size_t(keys) + std::size_t(k);
            const std::size_t ib = std::size_t(b) * std::size_t(keys) + std::size_t(k);
            const Kind ka = kind[ia];
            const Kind kb = kind[ib];
            if (ka == Empty || kb == Empty) {
                if (ka != kb)
                    return ka == Empty ? 1 : -1;  // empty cells last, either way
                continue;
            }
            int r = 0;
            if (ka == Number && kb == Number)
                r = value[ia] < value[ib] ? -1 : value[ia] > value[ib] ? 1 : 0;
            else if (ka != kb)
                r = ka == Number ? -1 : 1;
            else {
                const QStringView ta = TextView(lo + a, firstKey + k);
                const QStringView tb = TextView(lo + b, firstKey + k);
                r = ta.compare(tb, Qt::CaseInsensitive);
                if (r == 0)
                    r = ta.compare(tb, Qt::CaseSensitive);
            }
            if (r != 0)
                return descending ? -r : r;
        }
        return 0;
    };
    // Stable, and descending negates the comparison instead of reversing the result, so rows with
    // equal keys keep their order in both directions. The comparison still reads the cells, which
    // is why they are moved only afterwards.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    // Whole rows move, in every column, as offsets, flags and style indexes; the arena is
    // untouched. order[i] is the old place of the row that goes to lo + i.
    for (Column& column : m_cols) {
        std::vector<Cell> cells(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            cells[std::size_t(i)] = column.cells[std::size_t(lo + order[std::size_t(i)])];
        std::copy(cells.begin(), cells.end(), column.cells.begin() + lo);
        if (!column.styles.empty()) {
            std::vector<uint8_t> styles(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                styles[std::size_t(i)] = column.styles[std::size_t(lo + order[std::size_t(i)])];
            std::copy(styles.begin(), styles.end(), column.styles.begin() + lo);
        }
    }
    DropIndex();
    if (!InUpdate())
        emit dataChanged(index(lo, 0), index(hi, Cols() - 1));
}

// ------------------------------------------------------------ search

void FlexGrid::DropIndex() const
{
    m_indexCol = -1;
    m_indexSlots.clear();
    m_indexSlots.shrink_to_fit();
}

// Returns the first row at or after fromRow whose text equals the given one, case included, or -1.
// The index covers one column at a time, so searches that alternate between columns rebuild it
// each time.
int FlexGrid::FindRow(int col, QStringView text, int fromRow) const
{
    CheckCol(col);
    if (fromRow < 0)
        fromRow = 0;
    if (m_rows == 0)
        return -1;
    const auto linear = [&]() {
        for (int r = fromRow; r < m_rows; ++r)
            if (TextView(r, col) == text)
                return r;
        return -1;
    };
    if (m_indexCol != col || m_indexSlots.empty()) {
        // A power of two lets a mask replace the modulo, and at least twice the row count leaves
        // free slots that end every probe: 100 rows get 256 slots.
        std::size_t size = 16;
        while (size < std::size_t(m_rows) * 2)
            size *= 2;
        m_indexSlots.assign(size, -1);
        m_indexCol = col;
        for (int r = 0; r < m_rows; ++r) {
            const QStringView cell = TextView(r, col);
            std::size_t at = qHash(cell) & (size - 1);
            while (m_indexSlots[at] >= 0 && TextView(m_indexSlots[at], col) != cell)
                at = (at + 1) & (size - 1);
            if (m_indexSlots[at] < 0)
                m_indexSlots[at] = r;  // the first row with the text keeps its place
        }
    }
    const std::size_t mask = m_indexSlots.size() - 1;
    for (std::size_t at = qHash(text) & mask; m_indexSlots[at] >= 0; at = (at + 1) & mask) {
        const int r = m_indexSlots[at];
        // The index knows only the first row with a text. If that lies before fromRow, a later
        // duplicate may still exist and the rows are scanned; a text that is not in the index is
        // in no row at all.
        if (TextView(r, col) == text)
            return r >= fromRow ? r : linear();
    }
    return -1;
}

// ------------------------------------------------------------ updates

void FlexGrid::BeginUpdate()
{
    // Updates nest, and only the outermost call starts the model reset. Each call needs its
    // EndUpdate, or views stay in the reset.
    if (m_updateDepth++ == 0) {
        m_selectionMoved = false;
        beginResetModel();
    }
}

// Closes one level; a call without an open update is ignored.
void FlexGrid::EndUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // Widths are fitted before the reset ends, so that views which reload at that moment already
    // find them; size and selection signals follow once the model is consistent again.
    FitColumnWidths();
    endResetModel();
    emit SizesChanged();
    if (m_selectionMoved) {
        m_selectionMoved = false;
        emit SelectionChanged();
    }
}

std::size_t FlexGrid::MemoryBytes() const
{
    // Counts reserved capacity rather than use, so dead text and spare vector room are included.
    std::size_t bytes = sizeof(*this) + m_text.allocated * sizeof(char16_t) +
                        m_text.places.capacity() * sizeof(char16_t*) +
                        m_cols.capacity() * sizeof(Column) + m_indexSlots.capacity() * sizeof(int32_t) +
                        m_styles.capacity() * sizeof(CellStyle);
    for (const Column& column : m_cols)
        bytes += column.cells.capacity() * sizeof(Cell) + column.styles.capacity();
    return bytes;
}

// ------------------------------------------------------------ model

int FlexGrid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

// Cells have no children, so a valid parent gets 0, as Qt expects of a table.
int FlexGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Cols(); }

QVariant FlexGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= Cols())
        return {};
    const int r = index.row();
    const int c = index.column();
    const bool fixed = r < m_fixedRows || c < m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(r, c);
    case Qt::EditRole:
        return TextMatrix(r, c);
    case Qt::ForegroundRole: {
        const QColor& fore = StyleAt(r, c).fore;
        return fore.isValid() ? QVariant(QBrush(fore)) : QVariant();
    }
    case Qt::FontRole: {
        const CellStyle& style = StyleAt(r, c);
        // A plain cell returns nothing, which leaves the view's own font in force.
        if (!style.bold && !style.italic)
            return {};
        return CellFont(r, c);
    }
    case Qt::BackgroundRole:
        return fixed ? QVariant(QGuiApplication::palette().brush(QPalette::Button)) : QVariant();
    case Qt::TextAlignmentRole: {
        const int alignment = StyleAt(r, c).alignment;
        // The value splits into column and row of a 3 by 3 table: 7 gives 7 / 3 = 2, right, and 7
        // % 3 = 1, centred vertically.
        if (alignment < 9) {
            static constexpr Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            static constexpr Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
            return QVariant::fromValue(across[alignment / 3] | down[alignment % 3]);
        }
        // General alignment: numbers to the right, other texts to the left.
        double value = 0;
        // Judged by the stored text, whether or not the cell is flagged as a number; fixed cells
        // count as headings and go left.
        const bool number = !fixed && ReadPlainNumber(TextView(r, c), value);
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

// Cells can be selected but not edited in a view; texts change through the setters.
Qt::ItemFlags FlexGrid::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
