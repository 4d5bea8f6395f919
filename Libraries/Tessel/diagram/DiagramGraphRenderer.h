// DiagramGraphRenderer, which paints a chart graph from its layout through the host's painter.
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/Font.h>
#include <Tessel/IPainter.h>
#include <Tessel/TesselExport.h>
#include <Tessel/diagram/DiagramAxisLayout.h>
#include <Tessel/diagram/IDiagramGraph.h>

#include <Drillforge/GeometryTypes.h>

#include <Lexica/UniString.h>

#include <vector>
#include <optional>

namespace JXV::worksheet::model::diagram {

// Paints a chart graph from its layout through the host's painter: grid lines under the bars,
// columns or pie segments, value labels on them, axes on top. The painter is not owned and must
// outlive every render call; its state after render equals its state before.
class JXV_TESSEL_EXPORT DiagramGraphRenderer
{
public:
    explicit DiagramGraphRenderer(IPainter* painter);

    void render(const IDiagramGraph& graph) const;
    void renderBarChart(const IDiagramGraph& graph) const;
    void renderColumnChart(const IDiagramGraph& graph) const;
    void renderPieChart(const IDiagramGraph& graph) const;
    void renderGridLines(const std::vector<exercise::Line>& lines, exercise::Point origin) const;
    void renderAxis(const std::optional<DiagramAxisLayout>& axis, const Font& font, const Color& color) const;
    void renderLabel(const DiagramAxisLabel& label) const;
    void renderText(const UniString& text, const exercise::Rectangle& rect, Orientation orientation) const;

private:
    void renderBarsOrColumns(const IDiagramGraph& graph) const;

    IPainter* m_painter;
};

} // namespace JXV::worksheet::model::diagram
