#pragma once
// The grid control as a model: a table of texts with row and column counts,
// fixed rows and columns at the top and left, a current cell and a selection,
// per-cell colour and font emphasis, column widths and row heights in twips,
// and the generic sort. FlexGridView (flexgridview.h) shows one in a
// QTableView; logic and tests work on the model alone.
//
// Selection. Row and Col are the anchor, the cell where a selection started
// (or that the program set); RowSel and ColSel are its moving end, which may
// lie before the anchor. Setting Row or Col moves the anchor and collapses the
// selection onto it (RowSel = Row, ColSel = Col), so a selection is put back
// by setting Col, Row, ColSel and RowSel in that order. A row or column
// outside the grid raises 30009 or 30010.
//
// Texts. Each cell keeps the text it was given; a cell may be marked to be
// shown as a number (SetTextMatrixShownAsNumber): a text that reads as a plain
// number is then shown in its general form (007 as 7, 1e3 as 1000) while the
// cell still holds the text as given. The texts live one after another in one
// buffer per grid, without a string object per cell; TextView hands out a
// view into it that stays valid until the grid's texts next change.
//
// Changes. Outside BeginUpdate/EndUpdate every change is told to the views at
// once (rows and columns inserted or removed, cells changed, the selection);
// inside, nothing is told until the outermost EndUpdate, which resets the
// views once. Builders of large grids work inside one update.
//
// Everything runs on the user-interface thread.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class FlexGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGrid(QObject* parent = nullptr);
    ~FlexGrid() override;

    // The grid's index in the control array that holds it (0 when alone).
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // Counts. Setting a negative count raises 380. Fewer rows or columns
    // than the fixed ones lower the fixed counts; an anchor or moving end
    // beyond the new last row or column moves onto it. New cells are empty.
    int Rows() const { return m_rows; }
    void SetRows(int rows);
    int Cols() const { return int(m_cols.size()); }
    void SetCols(int cols);
    // The fixed rows at the top and columns at the left (0 up to the count,
    // else 380): drawn as headers, never reached by the keyboard or a drag.
    // An anchor inside the fixed area moves to the first cell after it.
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int cols);
    // Columns below this one (and above the fixed ones) select whole rows
    // when clicked, from the clicked column to the last (0: none).
    int SelectorCols() const { return m_selectorCols; }
    void SetSelectorCols(int cols) { m_selectorCols = cols; }

    // The anchor and the moving end (see above).
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    void SetRow(int row);
    void SetCol(int col);
    void SetRowSel(int row);
    void SetColSel(int col);

    // The text of the anchor cell.
    QString Text() const;
    void SetText(const QString& text);
    // Any cell's text; out of range raises 30009 / 30010.
    QString TextMatrix(int row, int col) const;
    QStringView TextView(int row, int col) const;
    void SetTextMatrix(int row, int col, QStringView text);
    void SetTextMatrix(int row, int col, const QString& text) { SetTextMatrix(row, col, QStringView(text)); }
    void SetTextMatrix(int row, int col, const char16_t* text) { SetTextMatrix(row, col, QStringView(text)); }
    // The same, the cell marked to be shown as a number when it reads as one.
    void SetTextMatrixShownAsNumber(int row, int col, QStringView text);
    bool ShownAsNumber(int row, int col) const;
    // What the cell shows: its text, or its general number form when marked
    // and the text is a plain number (ReadPlainNumber, text.h).
    QString DisplayText(int row, int col) const;

    // The anchor cell's colour (an invalid colour: the default) and font
    // emphasis; each applies to that one cell.
    void SetCellForeColor(const QColor& color);
    bool CellFontBold() const;
    void SetCellFontBold(bool on);
    void SetCellFontItalic(bool on);
    // The anchor cell's alignment: 0 to 8 left, centre or right, each at the
    // top, centre or bottom (1 is left and centre), 9 the general one
    // (numbers to the right, other texts to the left); another raises 380.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    // The font the cell is drawn in.
    QFont CellFont(int row, int col) const;

    // Sizes in twips. A column without a width of its own takes one that
    // fits its header and first rows, computed when an update ends (or the
    // default width until then); every row has the default height.
    double ColWidth(int col) const;
    void SetColWidth(int col, double twips);
    double RowHeight(int row) const;
    double DefaultRowHeight() const { return m_rowHeight; }

    // The cell under the pointer (set by the view; -1 when none).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    void SetMouseCell(int row, int col);

    // Empties every cell and drops its style; the counts stay.
    void Clear();

    // The generic sort: 1 ascending, 2 descending (0 does nothing; any
    // other value raises 380). Sorts the rows from Row to RowSel (fixed rows
    // left out) by the texts of the columns from Col to ColSel, the leftmost
    // first: two numbers (ReadPlainNumber) by value, a number before any other
    // text, other texts without regard to case and then with it, and empty
    // cells last in either order. Whole rows move; equal rows keep their order.
    void Sort(int how);

    // The first row from `fromRow` on whose text in `col` equals `text`, or
    // -1. A column searched once keeps a table of its texts until it changes,
    // so further searches do not read the column.
    int FindRow(int col, QStringView text, int fromRow = 0) const;

    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return m_updateDepth > 0; }

    // Bytes held by the grid's texts, cells, styles and tables.
    std::size_t MemoryBytes() const;

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The anchor or the moving end changed (told at once outside an update).
    void SelectionChanged();
    // Column widths changed (told at once outside an update).
    void SizesChanged();

private:
    struct Cell {
        uint32_t offset = 0;
        uint32_t length = 0;  // the top bit: shown as a number
    };
    static constexpr uint32_t kNumberBit = 0x80000000u;
    struct CellStyle {
        QColor fore;
        bool bold = false;
        bool italic = false;
        uint8_t alignment = 9;  // general
        bool operator==(const CellStyle& o) const
        {
            return fore == o.fore && bold == o.bold && italic == o.italic && alignment == o.alignment;
        }
    };
    struct Column {
        std::vector<Cell> cells;
        std::vector<uint8_t> styles;  // empty until a cell of the column has a style
        double width = -1;            // twips; negative: none of its own
        double fitted = -1;           // the width that fits its texts, once computed
    };

    void CheckRow(int row) const;
    void CheckCol(int col) const;
    void Store(int row, int col, QStringView text, bool asNumber);
    const CellStyle& StyleAt(int row, int col) const;
    void SetAnchorStyle(const CellStyle& style);
    void ClampSelection();
    void SelectionMoved();
    void CellChanged(int row, int col);
    void CompactTexts();
    void FitColumnWidths();
    void DropIndex() const;

    int m_index = 0;
    int m_rows = 0;
    std::vector<Column> m_cols;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_selectorCols = 0;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    // Every cell's characters, one text after another in blocks that never
    // move. Position p lies in place p >> 16; a block takes one place, a text
    // longer than a place a block of its own over as many places as it needs.
    struct TextArena {
        static constexpr unsigned kBits = 16;
        static constexpr uint32_t kPlace = 1u << kBits;
        std::vector<std::unique_ptr<char16_t[]>> blocks;
        std::vector<char16_t*> places;
        uint64_t next = 0;         // where the next text goes
        uint32_t room = 0;         // units the block at `next` holds
        std::size_t allocated = 0; // units in all blocks
        const char16_t* At(uint32_t position) const
        {
            return places[position >> kBits] + (position & (kPlace - 1));
        }
        // Copies the text in and gives its position; raises 7 when the
        // positions are used up.
        uint32_t Add(QStringView text);
        void Clear();
    };
    TextArena m_text;
    std::size_t m_liveText = 0;     // characters the cells use
    std::size_t m_deadText = 0;     // characters no cell uses any more
    std::vector<CellStyle> m_styles;  // 0: the default
    double m_rowHeight = 0;
    double m_defaultColWidth = 0;
    int m_updateDepth = 0;
    bool m_selectionMoved = false;

    // FindRow's table: rows by the hash of their text in m_indexCol.
    mutable int m_indexCol = -1;
    mutable std::vector<int32_t> m_indexSlots;  // -1: empty
};
