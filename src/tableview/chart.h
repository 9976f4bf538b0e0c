#pragma once
// The statistics chart of an XML window (chtAna), shown beside the table view.
// It keeps the chart-type number that the View menu's "Chart Type" items set,
// in the numbering of the chart types below, and the kind of chart that
// number draws. Qt Charts draws two-dimensional charts only: a
// three-dimensional type is kept as its number and drawn as its
// two-dimensional kind. It draws the data the table hands it (the selected
// cells, ChartData) again whenever the data or the type changes.
//
// It stays readable however narrow the left panel makes it: the rows along
// the bottom are labelled every so many rows, as many as fit whole; the
// legend stands over the chart, its names wrapped onto as many lines as they
// need (each cut short only when it is wider than the chart), and is left out
// when it would take more than a third of the height. Both are laid out again
// at every resize, so the chart follows the splitters.

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;

// What a chart type draws.
enum class ChartKind { Bar, Line, Area, Step, Combination, Pie, XY };

// The chart types: 0 3D bar, 1 2D bar, 2 3D line, 3 2D line, 4 3D area,
// 5 2D area, 6 3D step, 7 2D step, 8 3D combination, 9 2D combination,
// 14 2D pie, 16 2D XY. Any other number is no chart type.
bool IsChartType(int16_t chartType);
bool IsThreeDimensionalChartType(int16_t chartType);
// The kind a chart type draws; a number that is no chart type raises 380.
ChartKind ChartKindOf(int16_t chartType);
// The chart type of an item of the View menu's "Chart Type" submenu: items 0
// to 9 their own index, item 10 ("2DPie") 14 and item 11 ("2DXY") 16; -1 for
// any other index.
int16_t ChartTypeOfMenuItem(int index);

// What the chart shows: one series per selected column (named by its header),
// one category per selected row (named by its label), each value a cell read
// as a number. `rows` counts the rows of the selection, which may be more
// than the categories taken (ChartControl::kMaxCategories).
struct ChartData {
    QStringList series;
    QStringList categories;
    std::vector<std::vector<double>> values;  // [series][category]
    int rows = 0;
};

class ChartControl : public QWidget {
    Q_OBJECT
public:
    explicit ChartControl(QWidget* parent = nullptr);

    // The chart type (1, a 2D bar chart, at first). Setting a number that is
    // no chart type raises 380 and keeps the type.
    int16_t chartType() const { return m_chartType; }
    void setChartType(int16_t chartType);
    // What the chart draws for its type.
    ChartKind Kind() const { return ChartKindOf(m_chartType); }

    // A chart of a large selection stays quick: it draws this many rows at
    // most, the first ones, and its title says so.
    static constexpr int kMaxCategories = 500;
    // The data, drawn at once for the present type.
    void SetData(ChartData data);
    const ChartData& Data() const { return m_data; }
    // The chart drawn now.
    QChart* Chart() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // One name of the legend and the colour it is drawn in.
    struct LegendEntry {
        QString name;
        QColor color;
    };
    void Draw();
    // Lays out the legend and the chart in the control, and labels the rows.
    void Arrange();
    void LabelRows();
    int16_t m_chartType = 1;
    ChartData m_data;
    QChartView* m_view = nullptr;
    QLabel* m_legend = nullptr;  // the legend over the chart ("chtAnaLegend")
    std::vector<LegendEntry> m_entries;
    QPointer<QCategoryAxis> m_rowAxis;  // the rows along the bottom, when the kind has them
    qsizetype m_rowStep = 0;            // every how many rows it is labelled
};
