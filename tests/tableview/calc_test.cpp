// The calculation row: the statistics of a column, the combo that picks one
// over a calculation cell, and the chart of the selected cells.

#include "tableview/tablehelper.h"

#include "support/testsupport.h"

#include "platform/flexgrid.h"
#include "platform/flexgridview.h"
#include "platform/splitbar.h"
#include "platform/twipgeometry.h"
#include "tableview/chart.h"
#include "tableview/statistics.h"
#include "tableview/tableview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QTest>
#include <QTextDocumentFragment>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A grid as the table builds it: a header, one row per value and the
// calculation row, the values in column 2 (the current column).
void ColumnOf(FlexGrid& g, const QStringList& values)
{
    g.SetRows(int(values.size()) + 2);
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int i = 0; i < values.size(); ++i)
        g.SetTextMatrix(i + 1, 2, values[i]);
    g.SetRow(g.Rows() - 1);
    g.SetCol(2);
}

}  // namespace

TEST(TableStatistics, EachStatisticOverTheDataRows)
{
    const struct {
        QStringList cells;
        const char* results;  // Sum, Average, Max, Min, VAR, Range, STDEV, AVEDEV
    } cases[] = {
        // Text counts 0 and counts in n; the population variance.
        {{"10", "20", "abc"}, "30;10;20;0;66.6666666666667;20;8.16496580927726;6.66666666666667"},
        {{"1", "2", "4"}, "7;2.33333333333333;4;1;1.55555555555556;3;1.24721912892465;1.11111111111111"},
        {{"1", "2", "3"}, "6;2;3;1;0.666666666666667;2;0.816496580927726;0.666666666666667"},
        {{"2", "4", "4", "4", "5", "5", "7", "9"}, "40;5;9;2;4;7;2;1.5"},
        // The maximum starts from row 1, not from 0.
        {{"-5", "-3"}, "-8;-4;-3;-5;1;2;1;1"},
        {{"7"}, "7;7;7;7;0;0;0;0"},
        // Read as Val reads: exponents, "&H", "&O", a leading number, blanks anywhere.
        {{"1e3", "&H10", "&O17", "12abc", "1 000", "1,5"}, "2044;340.666666666667;1000;1;217383.888888889;999;466.24445185856;439.555555555556"},
        // Beyond the double range: left out, still counted.
        {{"1e400", "5"}, "5;2.5;5;5;3.125;0;1.76776695296637;1.25"},
        {{"0.1", "0.2"}, "0.3;0.15;0.2;0.1;0.0025;0.1;0.05;0.05"},
        {{"1e20", "1e20"}, "2E+20;1E+20;1E+20;1E+20;0;0;0;0"},
        // No data rows: every statistic is 0.
        {{}, "0;0;0;0;0;0;0;0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells.join(QLatin1Char(',')).toStdString());
        FlexGrid g;
        ColumnOf(g, c.cells);
        QStringList results;
        for (int entry = 1; entry <= 8; ++entry)
            results << StatisticText(ColumnStatistic(g, entry));
        EXPECT_EQ(results.join(QLatin1Char(';')).toStdString(), c.results);
    }
}

TEST(TableStatistics, TheComboOverACalculationCell)
{
    MainWindowHolder holder;
    auto* w = OpenXmlRecorder(QStringLiteral("<r><a v=\"1\"/><a v=\"2\"/><a v=\"x\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);
    FlexGridView* view = table.GridView(0);
    QComboBox* combo = table.cmbSum;
    ASSERT_EQ(g.Rows(), 5);
    const int calc = 4;
    EXPECT_EQ(combo->toolTip(), QStringLiteral("Drop down to select..."));
    EXPECT_TRUE(combo->isHidden());

    g.SetRow(calc);
    g.SetCol(2);
    g.SetMouseCell(calc, 2);
    w->hfgrdTableView_DblClick(0);
    ASSERT_FALSE(combo->isHidden());
    EXPECT_EQ(TwLeft(combo), TwLeft(view) + view->CellLeft());
    EXPECT_EQ(TwWidth(combo), view->CellWidth());
    EXPECT_EQ(table.miEditGridIndex, 0);
    EXPECT_EQ(table.miEditRow, calc);
    EXPECT_EQ(table.miEditCol, 2);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries.join(QLatin1Char(',')).toStdString(), ",Sum,Average,Max,Min,VAR,Range,STDEV,AVEDEV");
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_EQ(Selection(g), "4,2-4,2");

    // "Sum": the cell takes the value, and so does the entry chosen.
    emit combo->activated(1);
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("3"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("3"));
    // Dropped down again, the names come back; the combo takes the cell's text.
    combo->showPopup();
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Sum"));
    EXPECT_EQ(table.cmbSumTag, QStringLiteral("3"));
    combo->hidePopup();
    emit combo->activated(2);
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("1"));
    // The empty entry puts back the text the combo was last filled with;
    // the tree knows nothing of it.
    const QString tree = DumpTree(w->tvXML);
    emit combo->activated(0);
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("3"));
    EXPECT_EQ(DumpTree(w->tvXML), tree);

    // Keys are taken (the text stays what it was); Up leaves for the cell
    // editor on the last data row.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(combo, &press);
    }
    EXPECT_FALSE(combo->isHidden());
    EXPECT_EQ(combo->currentText(), QStringLiteral("3"));
    w->calls.clear();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(combo, &up);
    EXPECT_TRUE(combo->isHidden());
    EXPECT_EQ(w->calls, QStringList({"GridEdit(0,32) at 3,2"}));

    // A refresh of the table view empties the calculation row.
    QApplication::setActiveWindow(w->window());
    g.SetRow(calc);
    g.SetCol(2);
    w->hfgrdTableView_DblClick(0);
    ASSERT_TRUE(combo->hasFocus());
    emit combo->activated(3);
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("2"));
    // Losing the focus hides it.
    view->setFocus();
    RunPending();
    EXPECT_TRUE(combo->isHidden());
    w->mbTreeChanged = true;
    Select(*w, Node(*w, QStringLiteral("a"), 2));
    EXPECT_EQ(table.hfgrdTableView(0).TextMatrix(calc, 2), QString());
    CloseQuietly(*w);
}

// The statistics chosen with the mouse, as the user does: the list dropped
// with a click on the combo's arrow, an entry clicked. The blank entry keeps
// the value shown.
TEST(TableStatistics, TheBlankEntryKeepsTheCellsText)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    DocWindow* w = OpenTableWindow(false, QStringLiteral("<r><a v=\"1\"/><a v=\"2\"/><a v=\"4\"/></r>"));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);
    FlexGridView* view = table.GridView(0);
    QComboBox* combo = table.cmbSum;
    const int calc = g.Rows() - 1;
    const QPoint cell = view->visualRect(g.index(calc, 2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    RunPending();
    ASSERT_FALSE(combo->isHidden());
    const auto choose = [&](const QString& entry) {
        QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(combo->width() - 4, combo->height() / 2));
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1,
                                                           Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        const QPoint at = list->visualRect(found[0]).center();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        RunPending();
        EXPECT_FALSE(list->isVisible());
    };
    choose(QStringLiteral("Sum"));
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("7"));
    choose(QString());
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("7"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("7"));
    choose(QStringLiteral("Max"));
    EXPECT_EQ(g.TextMatrix(calc, 2), QStringLiteral("4"));
    CloseQuietly(*w);
}

TEST(TableChart, TheSelectedCellsInEachChartType)
{
    MainWindowHolder holder;
    QString xml = QStringLiteral("<r>");
    for (int i = 1; i <= 600; ++i)
        xml += QStringLiteral("<a x=\"%1\" y=\"%2\" z=\"t\"/>").arg(i).arg(i * 10);
    xml += QStringLiteral("</r>");
    auto* w = static_cast<frmXMLEdit*>(OpenTableWindow(false, xml));
    Select(*w, Node(*w, QStringLiteral("a")));
    TableView& table = *w->tableView;
    FlexGrid& g = table.hfgrdTableView(0);
    ChartControl& chart = *w->chtAna;

    // Two columns and three rows from the top left: the headers name the
    // series, the labels the rows; made upwards it is the same.
    for (bool upwards : {false, true}) {
        g.SetRow(upwards ? 3 : 1);
        g.SetCol(upwards ? 3 : 2);
        g.SetRowSel(upwards ? 1 : 3);
        g.SetColSel(upwards ? 2 : 3);
        w->tableView->hfgrdTableView_MouseUp(0, 1, 0, 0, 0);
        EXPECT_EQ(chart.Data().series, QStringList({"x", "y"}));
        EXPECT_EQ(chart.Data().categories, QStringList({"[1]-", "[2]-", "[3]-"}));
        EXPECT_EQ(chart.Data().values, std::vector<std::vector<double>>({{1, 2, 3}, {10, 20, 30}}));
    }

    // Each type as its two-dimensional kind.
    const auto kinds = [&] {
        QStringList out;
        for (QAbstractSeries* s : chart.Chart()->series()) {
            switch (s->type()) {
            case QAbstractSeries::SeriesTypeBar: out << QStringLiteral("bars"); break;
            case QAbstractSeries::SeriesTypeLine:
                out << (static_cast<QLineSeries*>(s)->count() == 6 ? QStringLiteral("steps") : QStringLiteral("line"));
                break;
            case QAbstractSeries::SeriesTypeArea: out << QStringLiteral("area"); break;
            case QAbstractSeries::SeriesTypePie: out << QStringLiteral("pie"); break;
            case QAbstractSeries::SeriesTypeScatter: out << QStringLiteral("dots"); break;
            default: out << QStringLiteral("other"); break;
            }
        }
        return out.join(QLatin1Char(',')).toStdString();
    };
    const char* expected[] = {"bars", "bars", "line,line", "line,line", "area,area", "area,area", "steps,steps",
                              "steps,steps", "bars,line", "bars,line", "pie,pie", "dots"};
    for (int item = 0; item < 12; ++item) {
        SCOPED_TRACE(item);
        frmMDIMain::Current().mnuViewChart_Click(item);
        EXPECT_EQ(kinds(), expected[item]);
    }
    // XY: the first column across, the second up.
    const auto* dots = static_cast<QScatterSeries*>(chart.Chart()->series().front());
    EXPECT_EQ(dots->at(2), QPointF(3, 30));
    EXPECT_TRUE(chart.Chart()->title().isEmpty());

    // Text counts 0; a large selection draws its first rows and says so.
    frmMDIMain::Current().mnuViewChart_Click(1);
    g.SetRow(1);
    g.SetCol(4);
    g.SetRowSel(g.Rows() - 1);
    w->tableView->hfgrdTableView_MouseUp(0, 1, 0, 0, 0);
    EXPECT_EQ(int(chart.Data().categories.size()), ChartControl::kMaxCategories);
    EXPECT_EQ(chart.Data().rows, 601);
    EXPECT_EQ(chart.Data().values.front(), std::vector<double>(std::size_t(ChartControl::kMaxCategories), 0.0));
    EXPECT_EQ(chart.Chart()->title(), QStringLiteral("The first 500 of 601 rows"));
    // Labels are shown as they stand: a header "<a>" is no tag.
    g.SetRow(1);
    g.SetCol(1);
    g.SetColSel(2);
    w->tableView->hfgrdTableView_MouseUp(0, 1, 0, 0, 0);
    EXPECT_EQ(chart.Data().series.front(), QStringLiteral("<a>"));
    const auto* bars = static_cast<QBarSeries*>(chart.Chart()->series().front());
    EXPECT_EQ(bars->barSets().front()->label(), QStringLiteral("&lt;a&gt;"));
    // A selection of headers alone is no cell selection: the chart stays.
    g.SetRow(0);
    g.SetCol(2);
    g.SetColSel(3);
    w->tableView->hfgrdTableView_MouseUp(0, 1, 0, 0, 0);
    EXPECT_EQ(chart.Data().rows, 1);
    CloseQuietly(*w);
}

namespace {

// A drag with the left button from one point of the widget to another, as the
// mouse makes it: the press, moves on the way, the release.
void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    RunPending();
}

// The texts the chart draws (its axes' labels and its title), as drawn: a
// label that does not fit is drawn cut short.
QStringList DrawnTexts(const ChartControl& chart)
{
    QStringList texts;
    for (QGraphicsItem* item : chart.Chart()->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            if (!text->toPlainText().isEmpty())
                texts << text->toPlainText();
    return texts;
}

}  // namespace

// The chart at the left panel's width at first (3000 twips), given room by
// the bar above it and filled by a drag over the cells: its legend names every
// column whole and its row labels are whole, as many as fit; widened by the
// bar between the panels, it labels every row.
TEST(TableChart, ItsLabelsAndLegendAreReadableAndFollowTheBars)
{
    MainWindowHolder holder;
    QApplication::setActiveWindow(&holder.main());
    QString xml = QStringLiteral("<r>");
    for (int i = 1; i <= 8; ++i)
        xml += QStringLiteral("<a alpha_2_code=\"%1\" alpha_3_code=\"%2\" numeric_code=\"%3\"/>").arg(i).arg(i * 2).arg(i * 100);
    xml += QStringLiteral("</r>");
    auto* w = static_cast<frmXMLEdit*>(OpenTableWindow(false, xml));
    Select(*w, Node(*w, QStringLiteral("a")));
    ChartControl& chart = *w->chtAna;
    ASSERT_TRUE(chart.isVisible());
    Drag(w->pctLHSplit, QPoint(10, 1), QPoint(10, 1 - 300));
    ASSERT_GT(chart.height(), 250);
    EXPECT_EQ(TwWidth(&chart), 3000);

    TableView& table = *w->tableView;
    FlexGridView* view = table.GridView(0);
    const auto cell = [&](int row, int col) { return view->visualRect(view->Grid().index(row, col)).center(); };
    Drag(view->viewport(), cell(1, 2), cell(8, 4));
    ASSERT_EQ(chart.Data().series, QStringList({"alpha_2_code", "alpha_3_code", "numeric_code"}));
    const QStringList rows = chart.Data().categories;
    ASSERT_EQ(rows.size(), 8);

    // The legend over the chart, every name whole, within the chart's width.
    const auto* legend = chart.findChild<QLabel*>(QStringLiteral("chtAnaLegend"));
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->isVisible());
    const QString names = QTextDocumentFragment::fromHtml(legend->text()).toPlainText();
    for (const QString& name : chart.Data().series)
        EXPECT_TRUE(names.contains(name)) << names.toStdString();
    EXPECT_LE(legend->geometry().right(), chart.width());
    EXPECT_GE(legend->height(), legend->heightForWidth(legend->width()));

    // What the axes draw is whole: row labels and numbers, nothing cut.
    const auto rowLabelsDrawn = [&] {
        QStringList drawn;
        for (const QString& text : DrawnTexts(chart)) {
            bool number = false;
            text.toDouble(&number);
            EXPECT_TRUE(number || rows.contains(text)) << text.toStdString();
            if (rows.contains(text))
                drawn << text;
        }
        // In the rows' order.
        std::sort(drawn.begin(), drawn.end(), [&](const QString& a, const QString& b) {
            return rows.indexOf(a) < rows.indexOf(b);
        });
        return drawn.join(QLatin1Char(' ')).toStdString();
    };
    // At 3000 twips every other row.
    EXPECT_EQ(rowLabelsDrawn(), "[1]- [3]- [5]- [7]-");

    // Wider by the bar between the panels: the chart follows, every row labelled.
    Drag(w->pctSplit, QPoint(2, 200), QPoint(2 + 300, 200));
    EXPECT_GT(TwWidth(&chart), 3000 + 3000);
    EXPECT_EQ(rowLabelsDrawn(), rows.join(QLatin1Char(' ')).toStdString());
    EXPECT_TRUE(legend->isVisible());
    CloseQuietly(*w);
}
