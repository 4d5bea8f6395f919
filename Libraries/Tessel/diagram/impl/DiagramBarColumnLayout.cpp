#include <Tessel/diagram/impl/DiagramGraph.h>

namespace JXV::worksheet::model::diagram {

// Placeholder until the bar and column layout lands: one empty bar per row.
void DiagramGraph::updateBarChartLayout() const
{
    BarColumnChartLayout& layout = barColumnLayout();
    const std::size_t rows = diagramData()->numDataPoints();
    layout.chartArea = {{0, 0}, layout.area.width, layout.area.height};
    layout.bars.assign(rows, {});
    layout.valueLabels.assign(showValueLabels() ? rows : 0, {});
    layout.xAxis.reset();
    layout.yAxis.reset();
    layout.gridLines.clear();
}

void DiagramGraph::updateColumnChartLayout() const
{
    updateBarChartLayout();
}

} // namespace JXV::worksheet::model::diagram
