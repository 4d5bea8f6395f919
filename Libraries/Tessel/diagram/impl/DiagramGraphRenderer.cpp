/*
 * Draws a chart through an abstract painter from a layout that has already been computed; nothing
 * is measured here. Rendering picks a routine by chart kind, casts the layout to the matching
 * record and draws nothing if it does not fit. Bars and columns share one routine, since their
 * difference is already contained in the rectangles. Coordinates are nested, area first, then
 * chart area or axis, then label, and painter state guards confine each shift, brush and pen to
 * its scope.
 */
#include <Tessel/diagram/DiagramGraphRenderer.h>

#include "ChartArithmetic.h"
#include "SavedPainterState.h"

#include <Tessel/diagram/DiagramChartLayouts.h>
#include <Tessel/diagram/DiagramData.h>

#include <QBrush>
#include <QColor>
#include <QString>

#include <memory>

namespace JXV::worksheet::model::diagram {

namespace {

// A solid brush in the row's colour; a row without a usable colour gives an invalid colour.
QBrush rowBrush(const IDiagramGraph& graph, std::size_t row)
{
    // Stays invalid when the rows are gone or the index is past their end. The index comes from
    // the layout's lists, so it is checked against the current row count.
    QColor color;
    const auto data = graph.diagramData();
    if (data && row < data->numDataPoints())
        color.setNamedColor(QString::fromLatin1(data->getColorName(row).c_str()));
    return QBrush(color, Qt::SolidPattern);
}

const Color gridLineColor{std::string("#FFD3D3D3")};

} // namespace

DiagramGraphRenderer::DiagramGraphRenderer(IPainter* painter) : m_painter(painter)
{
}

void DiagramGraphRenderer::render(const IDiagramGraph& graph) const
{
    // The drawing helpers dereference the painter without a test of their own and rely on this
    // one.
    if (m_painter == nullptr)
        return;
    // Spans the whole drawing, so the font set next and the unguarded shift in
    // renderBarsOrColumns() do not stay behind in the caller's painter.
    SavedPainterState state(*m_painter);
    m_painter->setFont(graph.font());
    m_painter->takeGraphRectangle(graph.shape());
    switch (graph.diagramType())
    {
    case DiagramType::BarChart:
        renderBarChart(graph);
        break;
    case DiagramType::ColumnChart:
        renderColumnChart(graph);
        break;
    case DiagramType::PieChart:
        renderPieChart(graph);
        break;
    }
}

void DiagramGraphRenderer::renderBarChart(const IDiagramGraph& graph) const
{
    renderBarsOrColumns(graph);
}

void DiagramGraphRenderer::renderColumnChart(const IDiagramGraph& graph) const
{
    renderBarsOrColumns(graph);
}

void DiagramGraphRenderer::renderBarsOrColumns(const IDiagramGraph& graph) const
{
    // Null both without a layout and with one of another chart kind.
    const auto layout = std::dynamic_pointer_cast<const BarColumnChartLayout>(graph.layout());
    if (!layout)
        return;
    // From here on positions are relative to the layout's area; the guard in render() ends this
    // shift.
    m_painter->translate(layout->area.topLeft);
    // Grid lines come before the bars so that the bars cover them.
    renderGridLines(layout->gridLines, layout->chartArea.topLeft);
    {
        // This scope must close before the axes are drawn, because their positions are relative to
        // the area and not to the chart area.
        SavedPainterState chartArea(*m_painter);
        m_painter->translate(layout->chartArea.topLeft);
        const bool labels = graph.showValueLabels();
        for (std::size_t i = 0; i < layout->bars.size(); ++i)
        {
            {
                SavedPainterState bar(*m_painter);
                m_painter->setBrush(rowBrush(graph, i));
                m_painter->drawRect(layout->bars[i]);
            }
            // The label list may be shorter than the bar list: with five bars and three labels the
            // last two bars are drawn without text.
            if (labels && i < layout->valueLabels.size())
            {
                SavedPainterState label(*m_painter);
                m_painter->setPenColor(graph.valueTextColor(i));
                renderLabel(layout->valueLabels[i]);
            }
        }
    }
    const Font axisFont = graph.axisFont();
    renderAxis(layout->xAxis, axisFont, graph.fontColor());
    renderAxis(layout->yAxis, axisFont, graph.fontColor());
}

void DiagramGraphRenderer::renderPieChart(const IDiagramGraph& graph) const
{
    const auto layout = std::dynamic_pointer_cast<const PieChartLayout>(graph.layout());
    if (!layout)
        return;
    const exercise::Rectangle& area = layout->area;
    // Taking the shorter list keeps the index valid for both angles.
    const std::size_t segments = std::min(layout->spanAngles.size(), layout->startAngles.size());
    for (std::size_t i = 0; i < segments; ++i)
    {
        SavedPainterState segment(*m_painter);
        m_painter->setBrush(rowBrush(graph, i));
        m_painter->drawPie(area.topLeft.x, area.topLeft.y, area.width, area.height, layout->startAngles[i],
                           layout->spanAngles[i]);
    }
    if (!graph.showValueLabels() || segments == 0)
        return;
    // The label rectangles are relative to the centre. The sum is formed in 64 bits and then
    // clamped; x 10 and width 101 give 10 + 50 = 60.
    const exercise::Point centre{chart::clamped(area.topLeft.x + std::int64_t(area.width) / 2),
                                 chart::clamped(area.topLeft.y + std::int64_t(area.height) / 2)};
    // A second pass, so that a later segment cannot paint over the label of an earlier one.
    for (std::size_t i = 0; i < segments && i < layout->valueLabels.size(); ++i)
    {
        SavedPainterState label(*m_painter);
        m_painter->translate(centre);
        m_painter->setPenColor(graph.valueTextColor(i));
        renderLabel(layout->valueLabels[i]);
    }
}

void DiagramGraphRenderer::renderGridLines(const std::vector<exercise::Line>& lines, exercise::Point origin) const
{
    if (lines.empty())
        return;
    // Without this guard the shift and the grid colour would carry over to the bars.
    SavedPainterState state(*m_painter);
    m_painter->translate(origin);
    m_painter->setPenColor(gridLineColor);
    for (const exercise::Line& line : lines)
        m_painter->drawLine(line.start, line.end);
}

void DiagramGraphRenderer::renderAxis(const std::optional<DiagramAxisLayout>& axis, const Font& font,
                                      const Color& color) const
{
    if (!axis)
        return;
    SavedPainterState state(*m_painter);
    m_painter->translate(axis->renderPosition());
    m_painter->drawLine(axis->lineStart(), axis->lineEnd());
    for (const DiagramAxisTickMark& mark : axis->tickMarks())
        m_painter->drawTickLine(mark.start, mark.end);
    m_painter->setFont(font);
    // Set after the line and tick marks, which therefore keep the pen found on entry; the font
    // colour applies to the texts.
    m_painter->setPenColor(color);
    if (axis->axisLabel())
    {
        // Turned text shifts and rotates the painter, so a title or tick label needs a guard of
        // its own.
        SavedPainterState title(*m_painter);
        renderLabel(*axis->axisLabel());
    }
    for (const DiagramAxisLabel& label : axis->tickLabels())
    {
        SavedPainterState tick(*m_painter);
        renderLabel(label);
    }
}

void DiagramGraphRenderer::renderLabel(const DiagramAxisLabel& label) const
{
    renderText(label.text, label.rect, label.orientation);
}

void DiagramGraphRenderer::renderText(const UniString& text, const exercise::Rectangle& rect,
                                      Orientation orientation) const
{
    // Moves to the corner where the text starts, rotates, and draws into a box with width and
    // height swapped. A rectangle at (10, 20), 15 wide and 80 high, read upwards, starts at (10,
    // 100) with a box 80 by 15, which covers the same rectangle again. The painter stays turned,
    // so callers need a guard.
    const auto turned = [&](exercise::Point origin, double angle) {
        m_painter->translate(origin);
        m_painter->rotate(angle);
        m_painter->drawText({{0, 0}, rect.height, rect.width}, 0, text, 0);
    };
    const std::int64_t x = rect.topLeft.x;
    const std::int64_t y = rect.topLeft.y;
    switch (orientation)
    {
    case Orientation::BottomToTop:
        turned({rect.topLeft.x, chart::clamped(y + rect.height)}, -90.0);
        break;
    case Orientation::TopToBottom:
        turned({chart::clamped(x + rect.width), rect.topLeft.y}, 90.0);
        break;
    default:
        m_painter->drawText(rect, 0, text, 0);
        break;
    }
}

} // namespace JXV::worksheet::model::diagram
