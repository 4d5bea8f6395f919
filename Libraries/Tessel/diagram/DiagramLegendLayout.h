// DiagramLegendLayout, where a legend draws each row: a label rectangle and a square per row.
#pragma once

#include <Drillforge/GeometryTypes.h>

#include <vector>

namespace JXV::worksheet::model::diagram {

// Where a legend draws each row, relative to the legend's top-left corner: one label rectangle and
// one square per row, in row order, both clipped to the legend.
struct DiagramLegendLayout
{
    std::vector<exercise::Rectangle> textRects;
    std::vector<exercise::Rectangle> bulletRects;

    bool operator==(const DiagramLegendLayout&) const = default;
};

} // namespace JXV::worksheet::model::diagram
