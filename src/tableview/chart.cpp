#include "tableview/chart.h"

#include "platform/error.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

bool IsChartType(int16_t chartType) { return (chartType >= 0 && chartType <= 9) || chartType == 14 || chartType == 16; }

bool IsThreeDimensionalChartType(int16_t chartType)
{
    return chartType >= 0 && chartType <= 8 && chartType % 2 == 0;
}

ChartKind ChartKindOf(int16_t chartType)
{
    switch (chartType) {
    case 0:
    case 1: return ChartKind::Bar;
    case 2:
    case 3: return ChartKind::Line;
    case 4:
    case 5: return ChartKind::Area;
    case 6:
    case 7: return ChartKind::Step;
    case 8:
    case 9: return ChartKind::Combination;
    case 14: return ChartKind::Pie;
    case 16: return ChartKind::XY;
    default: break;
    }
    throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
}

int16_t ChartTypeOfMenuItem(int index)
{
    if (index >= 0 && index <= 9)
        return int16_t(index);
    if (index == 10)
        return 14;
    if (index == 11)
        return 16;
    return -1;
}

ChartControl::ChartControl(QWidget* parent) : QWidget(parent)
{
    // One white ground under the legend and the chart.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("chtAnaLegend"));
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setWordWrap(true);
    m_legend->hide();
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("chtAnaView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    Draw();
}

void ChartControl::setChartType(int16_t chartType)
{
    if (!IsChartType(chartType))
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    if (chartType == m_chartType)
        return;
    m_chartType = chartType;
    Draw();
}

void ChartControl::SetData(ChartData data)
{
    m_data = std::move(data);
    Draw();
}

QChart* ChartControl::Chart() const { return m_view->chart(); }

void ChartControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

namespace {

// Numbers on the axes as short as they can be written ("800", not "800.0").
const QString kNumberFormat = QStringLiteral("%g");
// The legend's marker of a name, drawn in its colour, and the room around.
const QString kMarker = QStringLiteral("\u25A0");
constexpr int kLegendMargin = 4;
// The room between two row labels, in pixels.
constexpr int kLabelGap = 8;

// The chart draws its labels as rich text: a cell's or header's text is
// shown as it stands ("<item>" is no tag).
QString Shown(const QString& text) { return text.toHtmlEscaped(); }

// The rows' places along the bottom, row i at i; their labels are given as
// the width allows (LabelRows).
QCategoryAxis* RowAxis(const ChartData& data)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(-0.5, double(data.categories.size()) - 0.5);
    axis->setStartValue(-0.5);
    axis->setGridLineVisible(false);
    return axis;
}

QLineSeries* LineOf(const ChartData& data, std::size_t s, bool stepped)
{
    auto* line = new QLineSeries;
    line->setName(Shown(data.series[qsizetype(s)]));
    const std::vector<double>& values = data.values[s];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (stepped) {
            line->append(double(i) - 0.5, values[i]);
            line->append(double(i) + 0.5, values[i]);
        } else {
            line->append(double(i), values[i]);
        }
    }
    return line;
}

QBarSet* BarsOf(const ChartData& data, std::size_t s)
{
    auto* set = new QBarSet(Shown(data.series[qsizetype(s)]));
    for (double v : data.values[s])
        set->append(v);
    return set;
}

// The value axis over every value shown, 0 included.
QValueAxis* ValueAxis(const ChartData& data)
{
    double low = 0;
    double high = 0;
    for (const auto& values : data.values)
        for (double v : values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (low == high)
        high = low + 1;
    auto* axis = new QValueAxis;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    axis->setLabelFormat(kNumberFormat);
    return axis;
}

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

void ChartControl::Draw()
{
    m_entries.clear();
    m_rowAxis = nullptr;
    m_rowStep = 0;
    auto* chart = new QChart;
    const ChartData& data = m_data;
    const std::size_t count = std::min(std::size_t(data.series.size()), data.values.size());
    if (data.rows > int(data.categories.size()))
        chart->setTitle(QStringLiteral("The first %1 of %2 rows").arg(data.categories.size()).arg(data.rows));
    bool legend = count > 0;
    if (count > 0 && !data.categories.isEmpty()) {
        const ChartKind kind = Kind();
        if (kind == ChartKind::Pie) {
            // One pie per column, side by side; a slice per row (none below 0).
            for (std::size_t s = 0; s < count; ++s) {
                auto* pie = new QPieSeries;
                pie->setName(Shown(data.series[qsizetype(s)]));
                for (std::size_t i = 0; i < data.values[s].size(); ++i)
                    pie->append(Shown(data.categories[qsizetype(i)]), std::max(0.0, data.values[s][i]));
                pie->setHorizontalPosition((double(s) + 0.5) / double(count));
                pie->setPieSize(0.9 / double(count));
                chart->addSeries(pie);
            }
            // A legend of every slice only while it stays short.
            legend = data.categories.size() * qsizetype(count) <= 12;
        } else if (kind == ChartKind::XY) {
            // The first column across and each other one up; one column alone
            // is drawn against the row's place.
            auto* x = new QValueAxis;
            auto* y = new QValueAxis;
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            double xl = 0, xh = 0, yl = 0, yh = 0;
            bool first = true;
            const auto add = [&](QScatterSeries* dots, double px, double py) {
                dots->append(px, py);
                xl = first ? px : std::min(xl, px);
                xh = first ? px : std::max(xh, px);
                yl = first ? py : std::min(yl, py);
                yh = first ? py : std::max(yh, py);
                first = false;
            };
            for (std::size_t s = count == 1 ? 0 : 1; s < count; ++s) {
                auto* dots = new QScatterSeries;
                dots->setName(Shown(data.series[qsizetype(s)]));
                dots->setMarkerSize(8);
                for (std::size_t i = 0; i < data.values[s].size(); ++i)
                    add(dots, count == 1 ? double(i + 1) : data.values[0][i], data.values[s][i]);
                Attach(chart, dots, x, y);
            }
            x->setRange(xl, xh > xl ? xh : xl + 1);
            y->setRange(yl, yh > yl ? yh : yl + 1);
            x->applyNiceNumbers();
            y->applyNiceNumbers();
            x->setLabelFormat(kNumberFormat);
            y->setLabelFormat(kNumberFormat);
        } else {
            QCategoryAxis* x = RowAxis(data);
            m_rowAxis = x;
            QValueAxis* y = ValueAxis(data);
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            switch (kind) {
            case ChartKind::Bar: {
                auto* bars = new QBarSeries;
                for (std::size_t s = 0; s < count; ++s)
                    bars->append(BarsOf(data, s));
                Attach(chart, bars, x, y);
                break;
            }
            case ChartKind::Line:
            case ChartKind::Step:
                for (std::size_t s = 0; s < count; ++s)
                    Attach(chart, LineOf(data, s, kind == ChartKind::Step), x, y);
                break;
            case ChartKind::Area:
                for (std::size_t s = 0; s < count; ++s) {
                    auto* area = new QAreaSeries(LineOf(data, s, false));
                    area->setName(Shown(data.series[qsizetype(s)]));
                    area->setOpacity(0.6);
                    Attach(chart, area, x, y);
                }
                break;
            case ChartKind::Combination: {
                // Bars for every column but the last, which is a line (one
                // column alone: its bars and its line).
                auto* bars = new QBarSeries;
                for (std::size_t s = 0; s + 1 < std::max<std::size_t>(count, 2); ++s)
                    bars->append(BarsOf(data, s));
                Attach(chart, bars, x, y);
                Attach(chart, LineOf(data, count - 1, false), x, y);
                break;
            }
            default:
                break;
            }
        }
    }
    // The legend's names, in the colours the chart gave them.
    for (QAbstractSeries* series : legend ? chart->series() : QList<QAbstractSeries*>()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices())
                m_entries.push_back({slice->label(), slice->color()});
        } else if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets())
                m_entries.push_back({set->label(), set->color()});
        } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            m_entries.push_back({area->name(), area->color()});
        } else if (auto* points = qobject_cast<QXYSeries*>(series)) {
            m_entries.push_back({points->name(), points->color()});
        }
    }
    // The legend is the control's own, over the chart; the chart takes all
    // the room it is given.
    chart->legend()->setVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    Arrange();
}

void ChartControl::Arrange()
{
    const int w = width();
    const int h = height();
    int top = 0;
    m_legend->hide();
    if (!m_entries.empty() && w > 2 * kLegendMargin) {
        // A name wider than the chart is cut short; the names are shown as
        // they stand, and an entry's marker and name stay on one line.
        const QFontMetrics metrics(m_legend->font());
        const int room = std::max(1, w - 2 * kLegendMargin - metrics.horizontalAdvance(kMarker + QLatin1Char(' ')));
        QStringList entries;
        for (const LegendEntry& e : m_entries) {
            const QString name = metrics.elidedText(QTextDocumentFragment::fromHtml(e.name).toPlainText(),
                                                    Qt::ElideRight, room);
            entries << QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3")
                           .arg(e.color.name(), kMarker,
                                name.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
        }
        m_legend->setText(entries.join(QStringLiteral("&nbsp;&nbsp; ")));
        const int needed = m_legend->heightForWidth(w - 2 * kLegendMargin);
        // Where it fits: half the height at most, the chart below it.
        if (needed > 0 && needed <= h / 2) {
            m_legend->setGeometry(kLegendMargin, kLegendMargin, w - 2 * kLegendMargin, needed);
            m_legend->show();
            top = kLegendMargin + needed;
        }
    }
    m_view->setGeometry(0, top, w, std::max(0, h - top));
    LabelRows();
}

void ChartControl::LabelRows()
{
    QCategoryAxis* axis = m_rowAxis;
    if (!axis)
        return;
    const QStringList& rows = m_data.categories;
    const qsizetype n = rows.size();
    if (n == 0)
        return;
    // The chart laid out at the view's size now, even while it is hidden.
    QChart* chart = m_view->chart();
    chart->resize(m_view->size());
    chart->layout()->activate();
    const double slot = chart->plotArea().width() / double(n);
    const QFontMetrics metrics(axis->labelsFont());
    int widest = 0;
    for (const QString& row : rows)
        widest = std::max(widest, metrics.horizontalAdvance(row));
    // Every step-th row, so that each label has the room of the widest.
    qsizetype step = slot > 0 ? qsizetype(std::ceil(double(widest + kLabelGap) / slot)) : n;
    step = std::clamp<qsizetype>(step, 1, n);
    if (step == m_rowStep)
        return;
    m_rowStep = step;
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    for (qsizetype i = 0; i < n; i += step)
        axis->append(Shown(rows[i]), double(i));
}
