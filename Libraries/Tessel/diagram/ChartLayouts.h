#pragma once

#include <Tessel/Font.h>
#include <Tessel/diagram/DiagramAxisLayout.h>
#include <Tessel/diagram/IDiagramGraph.h>

#include <Drillforge/GeometryTypes.h>

#include <list>
#include <optional>
#include <vector>

namespace JXV::worksheet::model {
class IViewFontMetricsProvider;
}

namespace JXV::worksheet::model::diagram {

class DiagramData;

// The computed layout of a chart graph; area is the rectangle the chart may use, in the item's
// coordinates.
struct DiagramLayout
{
    virtual ~DiagramLayout() = default;

    exercise::Rectangle area;
};

// Bars or columns, both axes and the grid. Everything but area and the axes' render positions is
// relative to the chart area's top-left corner; chartArea and the render positions are relative to
// area's top-left corner.
struct BarColumnChartLayout : DiagramLayout
{
    std::vector<DiagramAxisLabel> valueLabels;
    exercise::Rectangle chartArea;
    std::vector<exercise::Rectangle> bars;
    std::optional<DiagramAxisLayout> xAxis;
    std::optional<DiagramAxisLayout> yAxis;
    std::list<exercise::Line> gridLines;
};

// The pie's square (area) and one segment per row in sixteenths of a degree, counter-clockwise from
// 3 o'clock; value labels are relative to the square's centre.
struct PieChartLayout : DiagramLayout
{
    std::vector<DiagramAxisLabel> valueLabels;
    std::vector<int> spanAngles;
    std::vector<int> startAngles;
};

// What the chart layouts read of a graph. data may be null (no rows); without a provider nothing
// can be measured and the layouts stay empty.
struct ChartLayoutInputs
{
    const DiagramData* data = nullptr;
    const IViewFontMetricsProvider* provider = nullptr;
    DiagramType diagramType = DiagramType::BarChart;
    Axes axes = Axes::XY;
    GridLines gridLines = GridLines::WithoutIntermediateStep;
    ValueLabelsPosition valueLabelsPosition = ValueLabelsPosition::Inside;
    Font font;
    Font axisFont;
    std::optional<DiagramAxisLabel> xAxisLabel;
    std::optional<DiagramAxisLabel> yAxisLabel;
    exercise::Rectangle shape;
    int penThickness = 0;
};

// Fill everything but area, which the graph sets first.
void updateBarChartLayout(const ChartLayoutInputs& inputs, BarColumnChartLayout& layout);
void updateColumnChartLayout(const ChartLayoutInputs& inputs, BarColumnChartLayout& layout);
void updatePieChartLayout(const ChartLayoutInputs& inputs, PieChartLayout& layout);

} // namespace JXV::worksheet::model::diagram
