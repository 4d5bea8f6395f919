// DiagramLegendRenderer, which paints a chart legend from its layout through the host's painter.
#pragma once

#include <Tessel/IPainter.h>
#include <Tessel/TesselExport.h>
#include <Tessel/diagram/IDiagramLegend.h>

namespace JXV::worksheet::model::diagram {

// Paints a chart legend from its layout through the host's painter: each row's label in the
// legend's font colour, then its square in the row's colour. The painter is not owned and must
// outlive every render call; its state after render equals its state before.
class JXV_TESSEL_EXPORT DiagramLegendRenderer
{
public:
    explicit DiagramLegendRenderer(IPainter* painter);

    void render(const IDiagramLegend& legend) const;

private:
    IPainter* m_painter;
};

} // namespace JXV::worksheet::model::diagram
