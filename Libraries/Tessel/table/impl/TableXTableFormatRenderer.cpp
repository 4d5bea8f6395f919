/*
 * Draws a table's cell backgrounds and frame lines, or a sample strip of one frame format, at 1000
 * painter units per table unit. The constructor decides the mode: with an item, render paints only
 * the fills and renderFrames is a separate call; with a frame format, render draws the sample.
 * Both frame paths end in renderFrameEdge, which turns each line into a filled polygon shifted by
 * m_origin. The painter's pen and brush are changed and not restored.
 */
#include <Tessel/table/TableXTableFormatRenderer.h>

#include <Tessel/table/CellFormat.h>
#include <Tessel/table/ITableXCell.h>
#include <Tessel/table/ITableXItem.h>

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QVector>

#include <array>
#include <cmath>
#include <utility>

namespace JXV::worksheet::model::tableX {

namespace {

constexpr double painterUnitsPerTableUnit = 1000.0;

// a + f·d
Coords along(const Coords& a, double f, const Coords& d)
{
    return {a.x + f * d.x, a.y + f * d.y};
}

int painterUnits(double length)
{
    return static_cast<int>(std::lround(length * painterUnitsPerTableUnit));
}

// The pair at position back from the end of offsets, (0, 0) once they are used up.
std::pair<double, double> pairFromEnd(const FrameFormat::LineOffsets& offsets, std::size_t back)
{
    // With three pairs, back 0 gives offsets[2], back 2 gives offsets[0] and back 3 gives (0, 0).
    // The bound is tested first because the unsigned subtraction would wrap.
    return back < offsets.size() ? offsets[offsets.size() - 1 - back] : std::pair{0.0, 0.0};
}

FrameFormat::LineOffsets offsetsOf(const std::optional<FrameFormat>& frame)
{
    // A missing frame becomes an empty list, which pairFromEnd reads as zero offsets, so the edge
    // meeting it ends square at the corner.
    return frame ? frame->lineOffsets() : FrameFormat::LineOffsets();
}

} // namespace

const Coords TableXTableFormatRenderer::s_toTheTop{0.0, -1.0};
const Coords TableXTableFormatRenderer::s_toTheRight{1.0, 0.0};
const Coords TableXTableFormatRenderer::s_toTheBottom{0.0, 1.0};
const Coords TableXTableFormatRenderer::s_toTheLeft{-1.0, 0.0};

TableXTableFormatRenderer::TableXTableFormatRenderer(QPainter* painter, std::shared_ptr<ITableXItem> item)
    : m_painter(painter), m_item(std::move(item))
{
}

// m_item stays empty here, so renderFrames, which dereferences it, must not be called on such a
// renderer.
TableXTableFormatRenderer::TableXTableFormatRenderer(QPainter* painter, const FrameFormat& frameFormat)
    : m_painter(painter), m_frameFormat(frameFormat)
{
}

void TableXTableFormatRenderer::render(const std::optional<Color>& defaultBackground) const
{
    if (m_item)
        renderBackground(defaultBackground);
    else if (m_frameFormat)
        renderFrameSample();
}

void TableXTableFormatRenderer::renderBackground(const std::optional<Color>& defaultBackground) const
{
    for (const auto& cell : m_item->cells()) {
        std::optional<Color> fill = defaultBackground;
        // The cell's own colour wins only when the optional is set and its pointer is not null;
        // otherwise the default stands, and with neither the cell is left unpainted.
        if (const auto background = cell->format().backgroundColor(); background && *background)
            fill = (*background)->color();
        if (!fill)
            continue;
        const Rectangle& shape = cell->shape();
        const QRect rectangle(painterUnits(shape.origin().x), painterUnits(shape.origin().y), painterUnits(shape.width()),
                              painterUnits(shape.height()));
        const QColor color = fill->toQColor();
        m_painter->setPen(QPen(color));
        m_painter->fillRect(rectangle, color);
    }
}

void TableXTableFormatRenderer::renderFrames() const
{
    // renderFrameEdge adds this origin to the vertex coordinates, so it must be stored before any
    // cell frame is drawn: x 2.0 with origin 1.5 lands at 3500.
    m_origin = m_item->origin();
    for (const auto& cell : m_item->cells())
        renderCellFrame(cell);
}

// The edges run clockwise with their normals pointing into the cell, so each cell draws inside itself.
void TableXTableFormatRenderer::renderCellFrame(const std::shared_ptr<ITableXCell>& cell) const
{
    const CellFormat& format = cell->format();
    const auto top = format.frame(Side::Top);
    const auto right = format.frame(Side::Right);
    const auto bottom = format.frame(Side::Bottom);
    const auto left = format.frame(Side::Left);
    const auto corner = [](const std::shared_ptr<TableXVertex>& vertex) { return Coords{vertex->x(), vertex->y()}; };
    const Coords topLeft = corner(cell->topLeft());
    const Coords topRight = corner(cell->topRight());
    const Coords bottomRight = corner(cell->bottomRight());
    const Coords bottomLeft = corner(cell->bottomLeft());

    if (top)
        renderFrameEdge(*top, s_toTheRight, s_toTheBottom, topLeft, offsetsOf(left), topRight, offsetsOf(right));
    if (right)
        renderFrameEdge(*right, s_toTheBottom, s_toTheLeft, topRight, offsetsOf(top), bottomRight, offsetsOf(bottom));
    if (bottom)
        renderFrameEdge(*bottom, s_toTheLeft, s_toTheTop, bottomRight, offsetsOf(right), bottomLeft, offsetsOf(left));
    if (left)
        renderFrameEdge(*left, s_toTheTop, s_toTheRight, bottomLeft, offsetsOf(bottom), topLeft, offsetsOf(top));
}

void TableXTableFormatRenderer::renderFrameEdge(const FrameFormat& frame, const Coords& direction, const Coords& normal,
                                                const Coords& start, const LineOffsets& startOffsets, const Coords& end,
                                                const LineOffsets& endOffsets) const
{
    const auto& lines = frame.scaledLineFormats();
    const auto& offsets = frame.lineOffsets();
    // Only decides whether the hairline pen is used: Qt draws a pen of width 0 one pixel wide, so
    // a frame without thickness would still show an outline.
    double thickness = 0.0;
    for (const FrameLineFormat& line : lines)
        thickness += line.width() + line.dist();

    const auto toPainter = [this](const Coords& point) {
        return QPointF((point.x + m_origin.x) * painterUnitsPerTableUnit, (point.y + m_origin.y) * painterUnitsPerTableUnit);
    };
    // From the innermost line outwards, pairing with the innermost lines of the meeting frames.
    for (std::size_t back = 0; back < lines.size() && back < offsets.size(); ++back) {
        const std::size_t index = lines.size() - 1 - back;
        const auto [o1, o2] = offsets[index];
        // Counting from the end lets frames with different line counts join: with three lines here
        // and two at the start, the last two pair up and the first gets (0, 0), a square end.
        const auto [s1, s2] = pairFromEnd(startOffsets, back);
        const auto [t1, t2] = pairFromEnd(endOffsets, back);
        // The ends are mitred: each side of the line is shortened by the meeting frame's matching
        // offset. For a top edge with (o1, o2) = (0, 0.1) and (s1, s2) = (0, 0.2), the start
        // corners lie 0 and 0.2 along the edge, and the left frame's polygon ends on the same
        // slanted line.
        const QPolygonF polygon(QVector<QPointF>{toPainter(along(along(start, o1, normal), s1, direction)),
                                                 toPainter(along(along(end, o1, normal), -t1, direction)),
                                                 toPainter(along(along(end, o2, normal), -t2, direction)),
                                                 toPainter(along(along(start, o2, normal), s2, direction))});
        QPainterPath path;
        path.addPolygon(polygon);

        const AbstractColor* colorObject = lines[index].color().get();
        const QColor color = colorObject ? colorObject->color().toQColor() : QColor(Qt::black);
        // The hairline outline closes the gaps between neighbouring polygons.
        if (thickness != 0.0)
            m_painter->setPen(QPen(QBrush(color), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        else
            m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(QBrush(color));
        m_painter->drawPath(path);
    }
}

// The frame's lines across the whole width, stacked downwards and centred vertically when they fit.
void TableXTableFormatRenderer::renderFrameSample() const
{
    const QPaintDevice* device = m_painter->device();
    // Dividing by 1000 undoes the scaling in renderFrameEdge, so the strip spans the device: a
    // width of 800 becomes 0.8 table units and then 800 painter units again.
    const float width = static_cast<float>(device->width()) / 1000.0f;
    const float height = static_cast<float>(device->height()) / 1000.0f;
    double total = 0.0;
    for (const FrameLineFormat& line : m_frameFormat->scaledLineFormats())
        total += line.width() + line.dist();
    // A height of 0.2 and a total of 0.05 give y 0.075; a frame that does not fit starts at 0, so
    // its lower lines are the ones cut off.
    const double y = total < height ? (height - total) * 0.5 : 0.0;
    renderFrameEdge(*m_frameFormat, s_toTheRight, s_toTheBottom, {0.0, y}, {}, {static_cast<double>(width), y}, {});
}

} // namespace JXV::worksheet::model::tableX
