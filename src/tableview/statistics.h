#pragma once
// The column statistics of the calculation row: each over the data rows of
// the grid's current column, rows 1 to Rows - 2 (the last row is the
// calculation row itself), n = Rows - 2 of them. A cell is read as Val reads
// a text (text.h: a leading number, "&H" and "&O" included; 0 for none), and
// every data row counts in n whatever it holds; a cell whose number lies
// beyond the double range is left out of the sums and comparisons while
// still counting in n. With no data rows a statistic is 0. Arithmetic is in
// double precision; nothing is cached.

#include <QString>
#include <QStringView>

class FlexGrid;

double ColumnSum(const FlexGrid& grid);
double ColumnAverage(const FlexGrid& grid);
// Start from row 1's value and take each strictly larger (smaller) one.
double ColumnMax(const FlexGrid& grid);
double ColumnMin(const FlexGrid& grid);
double ColumnRange(const FlexGrid& grid);
// The population variance (divided by n), its square root, and the mean
// absolute deviation from the average.
double ColumnVar(const FlexGrid& grid);
double ColumnStDev(const FlexGrid& grid);
double ColumnAveDev(const FlexGrid& grid);

// The statistic of a combo entry (1 "Sum" to 8 "AVEDEV").
double ColumnStatistic(const FlexGrid& grid, int entry);

// A cell read as a number: false when it lies beyond the double range.
bool CellNumber(QStringView text, double& value);

// A value as the calculation row writes it: the general number format (no
// leading blank, up to 15 significant digits) with the user's decimal
// separator.
QString StatisticText(double value);

// The combo's list, in order: "", "Sum", "Average", "Max", "Min", "VAR",
// "Range", "STDEV", "AVEDEV".
extern const char* const kStatisticEntries[9];
