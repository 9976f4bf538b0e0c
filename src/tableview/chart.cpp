#include "tableview/chart.h"

#include "platform/error.h"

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

ChartControl::ChartControl(QWidget* parent) : QWidget(parent) {}

void ChartControl::setChartType(int16_t chartType)
{
    if (!IsChartType(chartType))
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_chartType = chartType;
}
