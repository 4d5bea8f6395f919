// TableXTableFormatRenderer, which draws what a table format gives a table: backgrounds and frames.
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/TesselExport.h>
#include <Tessel/table/Coords.h>
#include <Tessel/table/FrameFormat.h>

#include <memory>
#include <optional>

class QPainter;

namespace JXV::worksheet::model::tableX {

class ITableXCell;
class ITableXItem;

// Draws what a table format gives a table: the cell backgrounds and each cell's own frame lines as
// filled polygons mitred at the corners, at 1000 painter units per table unit. Made with a frame
// format instead, it draws a sample of that frame across the whole paint device.
class JXV_TESSEL_EXPORT TableXTableFormatRenderer
{
public:
    using LineOffsets = FrameFormat::LineOffsets;

    static const Coords s_toTheTop;
    static const Coords s_toTheRight;
    static const Coords s_toTheBottom;
    static const Coords s_toTheLeft;

    // The painter must outlive every drawing call.
    TableXTableFormatRenderer(QPainter* painter, std::shared_ptr<ITableXItem> item);
    TableXTableFormatRenderer(QPainter* painter, const FrameFormat& frameFormat);

    // The backgrounds of the table (no frames), or the frame sample.
    void render(const std::optional<Color>& defaultBackground) const;
    // Cells without a background colour get the default one, or stay untouched without it.
    void renderBackground(const std::optional<Color>& defaultBackground) const;
    void renderFrames() const;
    void renderCellFrame(const std::shared_ptr<ITableXCell>& cell) const;
    // The lines of frame along one edge from start to end, stacked along normal; each end is cut by
    // the offsets of the frame meeting it there, innermost lines paired first.
    void renderFrameEdge(const FrameFormat& frame, const Coords& direction, const Coords& normal, const Coords& start,
                         const LineOffsets& startOffsets, const Coords& end, const LineOffsets& endOffsets) const;

private:
    void renderFrameSample() const;

    QPainter* m_painter;
    std::shared_ptr<ITableXItem> m_item;
    std::optional<FrameFormat> m_frameFormat;
    mutable Coords m_origin;
};

} // namespace JXV::worksheet::model::tableX
