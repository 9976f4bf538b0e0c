/*
 * Reduces the numbers in a grid's current column to one statistic and turns a value into display
 * text. ColumnStatistic picks the function by entry number, and the cell reading goes through
 * ForEachValue, while divisors come from DataRows. Variance and mean deviation walk the column
 * twice, first for the average, so the grid must not change in between.
 */
#include "tableview/statistics.h"

#include "platform/error.h"
#include "platform/flexgrid.h"
#include "platform/text.h"

#include <QLocale>
#include <cmath>

// The index is the entry number that ColumnStatistic switches on, so both must keep the same
// order.
const char* const kStatisticEntries[9] = {"", "Sum", "Average", "Max", "Min", "VAR", "Range", "STDEV", "AVEDEV"};

bool CellNumber(QStringView text, double& value)
{
    try {
        value = Val(text);
        return true;
    } catch (const AppError&) {
        return false;  // beyond the double range
    }
}

namespace {

// Zero or negative for a grid of two rows or fewer, which is why the callers test n before
// dividing.
int DataRows(const FlexGrid& grid) { return grid.Rows() - 2; }

// Calls f(value) for each readable data cell of the current column.
template <class F>
void ForEachValue(const FlexGrid& grid, F&& f)
{
    const int col = grid.Col();
    const int n = DataRows(grid);
    double v = 0;
    for (int r = 1; r <= n; ++r)
        if (CellNumber(grid.TextView(r, col), v))
            f(v);
}

// The largest (or smallest) value, starting from row 1's.
double Extreme(const FlexGrid& grid, bool largest)
{
    // Without this flag a column of -5 and -2 would give a maximum of 0 instead of -2.
    bool first = true;
    double result = 0;
    ForEachValue(grid, [&](double v) {
        if (first || (largest ? v > result : v < result))
            result = v;
        first = false;
    });
    return result;
}

// Adds what keeps the sum within the double range (an addition beyond it is
// left out, as a failing step is).
void Accumulate(double& sum, double v)
{
    // With 1e308 in sum, adding another 1e308 gives infinity, so sum stays at 1e308 and later
    // values are still tried.
    const double next = sum + v;
    if (std::isfinite(next))
        sum = next;
}

}  // namespace

double ColumnSum(const FlexGrid& grid)
{
    double sum = 0;
    ForEachValue(grid, [&](double v) { Accumulate(sum, v); });
    return sum;
}

double ColumnAverage(const FlexGrid& grid)
{
    const int n = DataRows(grid);
    // Cells 2, 4 and a blank give 6 / 3 = 2.
    return n > 0 ? ColumnSum(grid) / n : 0;
}

double ColumnMax(const FlexGrid& grid) { return Extreme(grid, true); }

double ColumnMin(const FlexGrid& grid) { return Extreme(grid, false); }

double ColumnRange(const FlexGrid& grid)
{
    const double low = ColumnMin(grid);
    return ColumnMax(grid) - low;
}

double ColumnVar(const FlexGrid& grid)
{
    const int n = DataRows(grid);
    if (n <= 0)
        return 0;
    const double average = ColumnAverage(grid);
    double sum = 0;
    ForEachValue(grid, [&](double v) { Accumulate(sum, (v - average) * (v - average)); });
    // Cells 1 and 3 average 2, so the squares add up to 2 and the result is 1.
    return sum / n;
}

double ColumnStDev(const FlexGrid& grid) { return std::sqrt(ColumnVar(grid)); }

double ColumnAveDev(const FlexGrid& grid)
{
    const int n = DataRows(grid);
    if (n <= 0)
        return 0;
    const double average = ColumnAverage(grid);
    double sum = 0;
    ForEachValue(grid, [&](double v) { Accumulate(sum, std::fabs(v - average)); });
    return sum / n;
}

double ColumnStatistic(const FlexGrid& grid, int entry)
{
    switch (entry) {
    case 1: return ColumnSum(grid);
    case 2: return ColumnAverage(grid);
    case 3: return ColumnMax(grid);
    case 4: return ColumnMin(grid);
    case 5: return ColumnVar(grid);
    case 6: return ColumnRange(grid);
    case 7: return ColumnStDev(grid);
    case 8: return ColumnAveDev(grid);
    default: break;
    }
    // Entry 0, the blank one, also ends here.
    throw AppError::FromNumber(ErrNo::InvalidProcedureCall);
}

QString StatisticText(double value)
{
    QString text = CStr(value);
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}
