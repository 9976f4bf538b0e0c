// The grid control: its selection (anchor and moving end), texts, the
// generic sort, the search by text, and what the user's mouse and keys do to
// its selection on screen.

#include "platform/error.h"
#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <functional>

namespace {

int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

// A grid of the texts, one string a row with cells split by "|"; the first
// row and column fixed.
void Fill(FlexGrid& g, const QStringList& rows)
{
    g.SetRows(int(rows.size()));
    g.SetCols(int(rows.front().split(QLatin1Char('|')).size()));
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('|'));
        for (int c = 0; c < cells.size(); ++c)
            g.SetTextMatrix(r, c, cells[c]);
    }
}

QString Column(const FlexGrid& g, int col)
{
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out.join(QLatin1Char(','));
}

std::string Selection(const FlexGrid& g)
{
    return QStringLiteral("%1,%2-%3,%4").arg(g.Row()).arg(g.Col()).arg(g.RowSel()).arg(g.ColSel()).toStdString();
}

}  // namespace

TEST(FlexGrid, SettingTheAnchorCollapsesTheSelectionSoItIsPutBackColRowColSelRowSel)
{
    FlexGrid g;
    g.SetRows(6);
    g.SetCols(5);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    EXPECT_EQ(Selection(g), "1,1-1,1");  // out of the fixed area
    g.SetRow(4);
    g.SetCol(3);
    g.SetRowSel(2);  // the moving end may lie before the anchor
    g.SetColSel(1);
    EXPECT_EQ(Selection(g), "4,3-2,1");
    // Reading another cell through the anchor collapses the selection ...
    const int row = g.Row(), col = g.Col(), rowSel = g.RowSel(), colSel = g.ColSel();
    g.SetCol(0);
    EXPECT_EQ(Selection(g), "4,0-4,0");
    g.SetRow(5);
    EXPECT_EQ(Selection(g), "5,0-5,0");
    // ... and the order Col, Row, ColSel, RowSel puts it back.
    g.SetCol(col);
    g.SetRow(row);
    g.SetColSel(colSel);
    g.SetRowSel(rowSel);
    EXPECT_EQ(Selection(g), "4,3-2,1");
    // Fewer rows and columns pull the selection in; none is out of range.
    g.SetRows(3);
    g.SetCols(2);
    EXPECT_EQ(Selection(g), "2,1-2,1");
    EXPECT_EQ(ErrorOf([&] { g.SetRow(3); }), 30009);
    EXPECT_EQ(ErrorOf([&] { g.SetColSel(-1); }), 30010);
    EXPECT_EQ(ErrorOf([&] { g.TextMatrix(0, 2); }), 30010);
    EXPECT_EQ(ErrorOf([&] { g.SetRows(-1); }), ErrNo::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { g.SetFixedRows(4); }), ErrNo::InvalidPropertyValue);
}

TEST(FlexGrid, TextsStylesAndTheNumberForm)
{
    FlexGrid g;
    int changed = 0;
    QObject::connect(&g, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    g.SetRows(3);
    g.SetCols(3);
    g.SetTextMatrix(1, 1, QStringLiteral("007"));
    g.SetTextMatrixShownAsNumber(2, 1, QStringLiteral("007"));
    g.SetTextMatrixShownAsNumber(2, 2, QStringLiteral("&H10"));
    EXPECT_EQ(changed, 3);  // each change told at once outside an update
    // The cell keeps its text; only what it shows is the number's form.
    EXPECT_EQ(g.DisplayText(1, 1), QStringLiteral("007"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("007"));
    EXPECT_EQ(g.DisplayText(2, 1), QStringLiteral("7"));
    EXPECT_EQ(g.DisplayText(2, 2), QStringLiteral("&H10"));
    // Replacing a text drops the mark; a text is stored as given, blanks and all.
    g.SetTextMatrix(2, 1, QStringLiteral(" 1.50 "));
    EXPECT_EQ(g.DisplayText(2, 1), QStringLiteral(" 1.50 "));
    // Styles belong to the anchor cell alone.
    g.SetRow(1);
    g.SetCol(2);
    g.SetCellForeColor(QColor(0, 0, 64));
    g.SetCellFontBold(true);
    EXPECT_EQ(g.data(g.index(1, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 64));
    EXPECT_TRUE(g.data(g.index(1, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.data(g.index(1, 1), Qt::FontRole).isValid());
    g.SetRow(2);
    EXPECT_FALSE(g.CellFontBold());
    // Alignment: general (a number to the right, a text to the left) until set.
    const auto aligned = [&](int r, int c) {
        return g.data(g.index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    g.SetTextMatrix(2, 2, QStringLiteral("12"));
    EXPECT_EQ(aligned(2, 2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.CellAlignment(), 9);
    g.SetCellAlignment(1);
    EXPECT_EQ(aligned(2, 2), Qt::AlignLeft | Qt::AlignVCenter);
    g.SetCellAlignment(8);
    EXPECT_EQ(aligned(2, 2), Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(aligned(1, 2), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_THROW(g.SetCellAlignment(10), AppError);
    // Clear empties every cell and style and keeps the counts.
    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 2), QString());
    g.SetRow(1);
    EXPECT_FALSE(g.CellFontBold());
    // Many replaced texts leave nothing behind for long: the texts are
    // gathered again and stay as they were.
    for (int i = 0; i < 40000; ++i)
        g.SetTextMatrix(1 + i % 2, 1, QStringLiteral("text number %1 of many").arg(i));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("text number 39998 of many"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("text number 39999 of many"));
    EXPECT_LT(g.MemoryBytes(), std::size_t(8) << 20);
}

TEST(FlexGrid, UpdatesTellTheViewsOnce)
{
    FlexGrid g;
    int reset = 0, changed = 0, moved = 0;
    QObject::connect(&g, &QAbstractItemModel::modelReset, [&] { ++reset; });
    QObject::connect(&g, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    QObject::connect(&g, &FlexGrid::SelectionChanged, [&] { ++moved; });
    g.BeginUpdate();
    g.BeginUpdate();
    g.SetRows(1000);
    g.SetCols(4);
    for (int r = 0; r < 1000; ++r) {
        g.SetRow(r);
        g.SetTextMatrix(r, 1, QString::number(r));
    }
    g.EndUpdate();
    EXPECT_EQ(reset, 0);
    g.EndUpdate();
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(moved, 1);
}

TEST(FlexGrid, SortOrdersTheSelectedRowsByTheSelectedColumns)
{
    struct Case {
        const char* name;
        int how;
        int row, col, rowSel, colSel;
        const char* keys;    // column 1's texts after the sort
        const char* labels;  // column 3's, which move with their rows
    };
    // Rows 1-6: column 1 the first key, column 2 the second.
    const QStringList rows = {
        QStringLiteral("k|a|b|label"), QStringLiteral("r1|10|x|one"),  QStringLiteral("r2|9|y|two"),
        QStringLiteral("r3|100|x|three"), QStringLiteral("r4|b||four"), QStringLiteral("r5||x|five"),
        QStringLiteral("r6|B|a|six"),
    };
    const Case cases[] = {
        {"numbers as numbers, before texts, empties last", 1, 1, 1, 6, 1, "a,9,10,100,B,b,", "label,two,one,three,six,four,five"},
        {"descending, empties still last", 2, 1, 1, 6, 1, "a,b,B,100,10,9,", "label,four,six,three,one,two,five"},
        {"a selection made upwards sorts the same rows", 1, 6, 1, 1, 1, "a,9,10,100,B,b,", "label,two,one,three,six,four,five"},
        {"a row range: the rows outside stay", 1, 3, 1, 5, 1, "a,10,9,100,b,,B", "label,one,two,three,four,five,six"},
        {"two keys: the leftmost first", 1, 4, 2, 6, 1, "a,10,9,100,B,b,", "label,one,two,three,six,four,five"},
        {"the fixed row never moves", 1, 0, 1, 6, 1, "a,9,10,100,B,b,", "label,two,one,three,six,four,five"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g;
        Fill(g, rows);
        g.SetRow(c.row);
        g.SetCol(c.col);
        g.SetRowSel(c.rowSel);
        g.SetColSel(c.colSel);
        g.Sort(c.how);
        EXPECT_EQ(Column(g, 1).toStdString(), c.keys);
        EXPECT_EQ(Column(g, 3).toStdString(), c.labels);
        // Whole rows moved, the key column too; the selection stays.
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_EQ(rows[g.TextMatrix(r, 0).mid(1).toInt()].split(QLatin1Char('|'))[3], g.TextMatrix(r, 3));
        EXPECT_EQ(Selection(g),
                  QStringLiteral("%1,%2-%3,%4").arg(c.row).arg(c.col).arg(c.rowSel).arg(c.colSel).toStdString());
    }
    FlexGrid g;
    Fill(g, rows);
    EXPECT_EQ(ErrorOf([&] { g.Sort(3); }), ErrNo::InvalidPropertyValue);
}

TEST(FlexGrid, FindRowByTextKeepsUpWithChangesAndSorts)
{
    FlexGrid g;
    g.BeginUpdate();
    g.SetRows(2001);
    g.SetCols(2);
    for (int r = 1; r <= 2000; ++r)
        g.SetTextMatrix(r, 0, QStringLiteral("<1>%1").arg(r));
    g.SetTextMatrix(1500, 0, QStringLiteral("<1>7"));  // a second row with the same text
    g.EndUpdate();
    EXPECT_EQ(g.FindRow(0, u"<1>1999"), 1999);
    EXPECT_EQ(g.FindRow(0, u"<1>7"), 7);  // the first of two
    EXPECT_EQ(g.FindRow(0, u"<1>7", 8), 1500);
    EXPECT_EQ(g.FindRow(0, u"<1>99999"), -1);
    g.SetTextMatrix(1999, 0, QStringLiteral("<1>new"));
    EXPECT_EQ(g.FindRow(0, u"<1>1999"), -1);
    EXPECT_EQ(g.FindRow(0, u"<1>new"), 1999);
    g.SetRow(1);
    g.SetCol(0);
    g.SetRowSel(2000);
    g.Sort(2);  // "<1>new" first, then the numbers' texts in descending order
    EXPECT_EQ(g.FindRow(0, u"<1>new"), 1);
    EXPECT_EQ(g.TextMatrix(g.FindRow(0, u"<1>1"), 0), QStringLiteral("<1>1"));
}

// ------------------------------------------------------------ on screen

namespace {

void Press(QWidget* at, const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), at->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QApplication::sendEvent(at, &press);
}

void Release(QWidget* at, const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), at->mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(at, &release);
}

void Key(QWidget* at, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(at, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(at, &release);
}

}  // namespace

TEST(FlexGridView, TheMouseAndKeysMakeTheSelectionAndTheEvents)
{
    FlexGridView view;
    FlexGrid& g = view.Grid();
    Fill(g, {QStringLiteral("k|label|a|b|c"), QStringLiteral("r1|[1]|1|2|3"), QStringLiteral("r2|[2]|4|5|6"),
             QStringLiteral("r3|[3]|7|8|9")});
    g.SetColWidth(0, 0);
    g.SetSelectorCols(2);
    view.resize(600, 300);
    view.show();
    QApplication::processEvents();
    QStringList events;
    view.MouseDown = [&](int16_t b, int16_t s, float, float) { events << QStringLiteral("down %1 %2").arg(b).arg(s); };
    view.MouseUp = [&](int16_t b, int16_t s, float, float) { events << QStringLiteral("up %1 %2").arg(b).arg(s); };
    view.Click = [&] { events << QStringLiteral("click"); };
    view.DblClick = [&] { events << QStringLiteral("dblclick"); };
    view.KeyPress = [&](int16_t& k) { events << QStringLiteral("press %1").arg(k); };
    view.KeyUp = [&](int16_t& k, int16_t s) { events << QStringLiteral("keyup %1 %2").arg(k).arg(s); };
    QWidget* port = view.viewport();
    const auto cell = [&](int r, int c) { return view.visualRect(g.index(r, c)).center(); };
    const auto shown = [&] {
        // Qt's selection is the grid's rectangle, its current index the moving end.
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        return view.selectionModel()->currentIndex() == g.index(g.RowSel(), g.ColSel()) &&
               selected.size() == (std::abs(g.RowSel() - g.Row()) + 1) * (std::abs(g.ColSel() - g.Col()) + 1);
    };

    const struct {
        const char* name;
        std::function<void()> act;
        const char* selection;
    } cases[] = {
        {"a click on a cell", [&] { Press(port, cell(2, 3)); Release(port, cell(2, 3)); }, "2,3-2,3"},
        {"Shift and a click move the moving end", [&] { Press(port, cell(1, 2), Qt::ShiftModifier); Release(port, cell(1, 2)); }, "2,3-1,2"},
        {"a header selects its column", [&] { Press(port, cell(0, 3)); Release(port, cell(0, 3)); }, "1,3-3,3"},
        {"a label selects its row", [&] { Press(port, cell(2, 1)); Release(port, cell(2, 1)); }, "2,1-2,4"},
        {"a drag over the labels selects rows", [&] {
             Press(port, cell(1, 1));
             QMouseEvent move(QEvent::MouseMove, QPointF(cell(3, 1)), port->mapToGlobal(QPointF(cell(3, 1))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(port, &move);
             Release(port, cell(3, 1));
         }, "1,1-3,4"},
        {"Up moves both ends from the moving end", [&] { Key(&view, Qt::Key_Up); }, "2,4-2,4"},
        {"Shift+Up and Shift+Left move the moving end", [&] { Key(&view, Qt::Key_Up, Qt::ShiftModifier); Key(&view, Qt::Key_Left, Qt::ShiftModifier); }, "2,4-1,3"},
        {"the keys stop at the fixed row and the hidden column", [&] { Key(&view, Qt::Key_Home, Qt::ControlModifier); Key(&view, Qt::Key_Up); Key(&view, Qt::Key_Left); }, "1,1-1,1"},
        {"Ctrl+End goes to the last cell", [&] { Key(&view, Qt::Key_End, Qt::ControlModifier); }, "3,4-3,4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Selection(g), c.selection);
        EXPECT_TRUE(shown());
    }
    // The events in the program's numbering; a double click's release is no click.
    events.clear();
    Press(port, cell(1, 2));
    Release(port, cell(1, 2));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(cell(1, 2)), port->mapToGlobal(QPointF(cell(1, 2))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &dbl);
    Release(port, cell(1, 2));
    EXPECT_EQ(g.MouseRow(), 1);
    EXPECT_EQ(g.MouseCol(), 2);
    Key(&view, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    Key(&view, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(events.join(QLatin1Char(';')).toStdString(),
              "down 1 0;up 1 0;click;dblclick;up 1 0;press 97;keyup 65 0;keyup 67 2");
}
