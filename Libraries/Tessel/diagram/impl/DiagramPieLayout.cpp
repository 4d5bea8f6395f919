#include <Tessel/diagram/impl/DiagramGraph.h>

namespace JXV::worksheet::model::diagram {

// Placeholder until the pie layout lands: empty segments, one per row.
void DiagramGraph::updatePieChartLayout() const
{
    PieChartLayout& layout = pieLayout();
    const std::size_t rows = diagramData()->numDataPoints();
    layout.spanAngles.assign(rows, 0);
    layout.startAngles.assign(rows, 0);
    layout.valueLabels.assign(showValueLabels() ? rows : 0, {});
}

} // namespace JXV::worksheet::model::diagram
