/*
 * Draws a legend by walking its rows and painting for each one the label and then the filled
 * bullet. Positions come from the legend's layout and texts and colours from its rows, matched by
 * index.
 */
#include <Tessel/diagram/DiagramLegendRenderer.h>

#include "DiagramArithmetic.h"
#include "SavedPainterState.h"

#include <Tessel/diagram/DiagramData.h>

#include <QBrush>
#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::worksheet::model::diagram {

namespace {

// Qt's AlignLeft | AlignTop.
constexpr int kLegendTextFlags = 33;

exercise::Rectangle movedBy(const exercise::Rectangle& rect, const exercise::Point& offset)
{
    // The layout is relative to the legend's corner, so the corner is added here. The sum is made
    // in 64 bits and limited to int afterwards, since two ints can overflow when added.
    return {{arithmetic::clampToInt(static_cast<std::int64_t>(rect.topLeft.x) + offset.x),
             arithmetic::clampToInt(static_cast<std::int64_t>(rect.topLeft.y) + offset.y)},
            rect.width,
            rect.height};
}

} // namespace

DiagramLegendRenderer::DiagramLegendRenderer(IPainter* painter) : m_painter(painter)
{
}

void DiagramLegendRenderer::render(const IDiagramLegend& legend) const
{
    // A renderer may be constructed without a painter; it then draws nothing.
    if (m_painter == nullptr)
        return;
    SavedPainterState state(*m_painter);
    m_painter->setFont(legend.font());
    m_painter->setPenWidth(legend.bulletLineThickness());
    const std::shared_ptr<const DiagramLegendLayout> layout = legend.layout();
    const std::shared_ptr<const DiagramData> data = legend.diagramData();
    const exercise::Point origin = legend.shape().topLeft;
    // The layout needs a rectangle pair for every row, as at() throws for a missing one.
    for (std::size_t i = 0; i < data->numDataPoints(); ++i) {
        {
            SavedPainterState label(*m_painter);
            m_painter->setPenColor(legend.fontColor());
            m_painter->drawText(movedBy(layout->textRects.at(i), origin), kLegendTextFlags, data->getLabel(i), 0);
        }
        {
            SavedPainterState bullet(*m_painter);
            // An empty or unknown colour name gives an invalid colour, which fills nothing.
            QColor color;
            color.setNamedColor(QString::fromLatin1(data->getColorName(i).c_str()));
            m_painter->setBrush(QBrush(color, Qt::SolidPattern));
            m_painter->drawRect(movedBy(layout->bulletRects.at(i), origin));
        }
    }
}

} // namespace JXV::worksheet::model::diagram
