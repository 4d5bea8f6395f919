// The layout records of the charts: bars or columns with their axes, or the pie's segments.
#pragma once

#include <Tessel/diagram/DiagramAxisLayout.h>

#include <Drillforge/GeometryTypes.h>

#include <optional>
#include <vector>

namespace JXV::worksheet::model::diagram {

// What every chart layout begins with: the rectangle the chart may use, set by the graph from its
// shape on every recomputation (in the item's coordinates).
struct DiagramChartLayout
{
    virtual ~DiagramChartLayout() = default;

    exercise::Rectangle area;
};

// Bars or columns, axes, grid lines and value labels.
struct BarColumnChartLayout : DiagramChartLayout
{
    // One per row while value labels are shown; relative to the area's top-left corner.
    std::vector<DiagramAxisLabel> valueLabels;
    // The plot, relative to the area's top-left corner.
    exercise::Rectangle chartArea;
    // One per row, in row order; relative to the chart area's top-left corner.
    std::vector<exercise::Rectangle> bars;
    std::optional<DiagramAxisLayout> xAxis;
    std::optional<DiagramAxisLayout> yAxis;
    // Relative to the chart area's top-left corner.
    std::vector<exercise::Line> gridLines;
};

// The pie's square and its segments. Angles in sixteenths of a degree, counter-clockwise from
// 3 o'clock.
struct PieChartLayout : DiagramChartLayout
{
    // One per row while value labels are shown; relative to the centre of the area.
    std::vector<DiagramAxisLabel> valueLabels;
    std::vector<int> spanAngles;
    std::vector<int> startAngles;
};

} // namespace JXV::worksheet::model::diagram
