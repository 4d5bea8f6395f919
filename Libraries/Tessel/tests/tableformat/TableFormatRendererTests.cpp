/*
 * Checks how a table's cell backgrounds and frame lines reach the painter, at 1000 painter units
 * per table unit. The tests build a small table, set formats on its cells, and let the renderer
 * paint onto a recording device, whose engine keeps the rectangles and paths it is given together
 * with their pens and brushes. Painters live in inner blocks, so painting has ended before the
 * records are read or another painter opens on the same device. Expected geometry is mostly
 * spelled out as numbers; the last test instead checks rules that must hold for random frames.
 */
#include "RecordingPaintDevice.h"

#include <Tessel/table/CellFormat.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTableFormatRenderer.h>

#include <Plinth/INodeFactory.h>

#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::CellFormat;
using tableX::Coords;
using tableX::FrameFormat;
using tableX::FrameLineFormat;
using tableX::ReferenceColor;
using tableX::Side;
using tableX::TableXItem;
using tableX::TableXTableFormatRenderer;

// A table as the previews make it: no registry, bare text contents.
std::shared_ptr<TableXItem> bareTable(const std::vector<double>& widths, const std::vector<double>& heights,
                                      const Coords& origin = {})
{
    const tableX::TableXItemFactory factory;
    auto table = INodeFactory::create<TableXItem>(&factory, tableX::ITableXItem::NODE_TYPE_ID);
    // Cells take the table's origin when the grid makes them.
    table->setOrigin(origin);
    table->setGrid(widths, heights);
    return table;
}

std::shared_ptr<ReferenceColor> colour(int r, int g, int b)
{
    return std::make_shared<ReferenceColor>(Color(r, g, b, 255));
}

// Builds a frame from (width, dist) pairs, outermost line first. The dist is the gap before its
// line, so {0.04, 0}, {0.02, 0.02} covers depths 0 to 0.04 and 0.06 to 0.08 from the cell's edge.
FrameFormat lines(const std::vector<std::pair<double, double>>& widthAndDist, int grey = 0)
{
    std::vector<FrameLineFormat> formats;
    for (const auto& [width, dist] : widthAndDist)
        formats.emplace_back(colour(grey, grey, grey), width, dist);
    return FrameFormat(formats);
}

// Takes the path's elements as corner points, which holds only for straight-edged paths: a curve
// would add its control points as corners.
QPolygonF polygonOf(const QPainterPath& path)
{
    QPolygonF polygon;
    for (int i = 0; i < path.elementCount(); ++i)
        polygon << QPointF(path.elementAt(i).x, path.elementAt(i).y);
    return polygon;
}

void expectPolygon(const QPolygonF& actual, const std::vector<QPointF>& expected)
{
    // A fatal assertion in a helper leaves only the helper, so a wrong point count skips the
    // indexing below while the calling test goes on.
    ASSERT_EQ(actual.size(), static_cast<int>(expected.size())) << "points: " << actual.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[static_cast<int>(i)].x(), expected[i].x(), 1e-6) << "point " << i;
        EXPECT_NEAR(actual[static_cast<int>(i)].y(), expected[i].y(), 1e-6) << "point " << i;
    }
}

// Uses the shoelace formula. For the corners (0,0), (1000,0), (1000,20), (0,20) the terms are 0,
// 20000, 20000 and 0, so the area is 20000. The modulo closes the ring, and the absolute value
// makes the winding direction irrelevant.
double area(const QPolygonF& polygon)
{
    double twice = 0.0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(twice) / 2.0;
}

// The area two polygons share, in square painter units.
double overlap(const QPolygonF& a, const QPolygonF& b)
{
    QPainterPath first;
    first.addPolygon(a);
    QPainterPath second;
    second.addPolygon(b);
    // An intersection can fall into several pieces, so their areas are added; polygons that do not
    // meet give no piece and the sum stays 0.
    double total = 0.0;
    for (const QPolygonF& part : first.intersected(second).toFillPolygons())
        total += area(part);
    return total;
}

// The device must stay declared before the engine reference, because members are initialised in
// declaration order and the reference is taken from the device. Records add up over successive
// painters, so a test that wants a clean count makes a new Drawing.
struct Drawing
{
    RecordingPaintDevice device{4000, 4000};
    RecordingPaintEngine& engine = device.engine();
};

TEST(TableFormatRendererTest, OneCellWithABackgroundFillsItsShapeAtAThousandUnitsPerTableUnit)
{
    const auto table = bareTable({0.6}, {0.45}, {0.6, 0.45});
    const auto cell = table->cells().at(0);
    // Guards the expectation below: the left edge of 600 holds only if the cell took over the
    // table's origin.
    ASSERT_DOUBLE_EQ(cell->shape().origin().x, 0.6);
    cell->format().setBackgroundColor(colour(10, 20, 30));
    // The frame is set before the first render to show that render leaves it alone.
    cell->format().setFrame(Side::Top, tableX::frameMedium());

    Drawing drawing;
    {
        QPainter painter(&drawing.device);
        const TableXTableFormatRenderer renderer(&painter, table);
        renderer.render(std::nullopt);
    }
    ASSERT_EQ(drawing.engine.rectangles.size(), 1u);
    EXPECT_EQ(drawing.engine.rectangles[0].rect, QRectF(600, 450, 600, 450));
    EXPECT_EQ(drawing.engine.rectangles[0].brush.color(), QColor(10, 20, 30));
    // Backgrounds only: the frame waits for renderFrames.
    EXPECT_TRUE(drawing.engine.paths.empty());

    {
        QPainter painter(&drawing.device);
        TableXTableFormatRenderer(&painter, table).renderFrames();
    }
    ASSERT_EQ(drawing.engine.paths.size(), 1u);
    // Still the one rectangle from the earlier render: renderFrames adds a path but fills no
    // background again.
    EXPECT_EQ(drawing.engine.rectangles.size(), 1u);
}

// Own background, none, one set without a colour object, and one from the fallback.
TEST(TableFormatRendererTest, CellsWithoutABackgroundTakeTheDefaultOrStayUntouched)
{
    const auto table = bareTable({1, 1, 1, 1}, {1});
    const auto cells = table->cells();
    cells.at(0)->format().setBackgroundColor(colour(200, 0, 0));
    // An explicit null must count as no background, just like cell 1, which is never given one.
    cells.at(2)->format().setBackgroundColor(nullptr);
    const auto fallback = std::make_shared<CellFormat>();
    fallback->setBackgroundColor(colour(0, 0, 200));
    // Cell 3 has no background of its own, so the blue must come through the fallback, and it must
    // win over the default background as well.
    cells.at(3)->format().setFallback(tableX::CellFormatStack({fallback}));

    const struct
    {
        std::optional<Color> defaultBackground;
        std::vector<std::pair<double, QColor>> fills; // left edge in pixels, colour
    } cases[] = {
        {Color(255, 255, 255, 255),
         {{0, QColor(200, 0, 0)}, {1000, QColor(Qt::white)}, {2000, QColor(Qt::white)}, {3000, QColor(0, 0, 200)}}},
        {std::nullopt, {{0, QColor(200, 0, 0)}, {3000, QColor(0, 0, 200)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultBackground ? "with a default background" : "without a default background");
        Drawing drawing;
        {
            QPainter painter(&drawing.device);
            TableXTableFormatRenderer(&painter, table).render(c.defaultBackground);
        }
        // Without a default, cells 1 and 2 produce no rectangle at all, so the count drops from
        // four to two and the second record is the cell at x = 3000.
        ASSERT_EQ(drawing.engine.rectangles.size(), c.fills.size());
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            EXPECT_EQ(drawing.engine.rectangles[i].rect, QRectF(c.fills[i].first, 0, 1000, 1000));
            EXPECT_EQ(drawing.engine.rectangles[i].brush.color(), c.fills[i].second);
        }
    }
}

// A 1 x 1 cell at (1, 2): frames are drawn inside the cell, offset by the table's origin, and the
// ends of meeting lines are cut along the diagonal of their common corner square.
TEST(TableFormatRendererTest, FrameLinesAreMitredWithTheLinesTheyMeet)
{
    const struct
    {
        const char* name;
        std::optional<FrameFormat> top;
        std::optional<FrameFormat> left;
        // A side's inner line comes before its outer one. In the last case the inner top line
        // starts at 2000 + 40 + 20 = 2060 and is listed first, then the outer one from 2000 to
        // 2040, then the left line. The inner line and the left line share the corner square from
        // (1000, 2060) to (1020, 2080), and its diagonal is the cut in both polygons.
        std::vector<std::vector<QPointF>> polygons; // in drawing order
    } cases[] = {
        {"a single top line runs from corner to corner",
         lines({{0.02, 0}}),
         std::nullopt,
         {{{1000, 2000}, {2000, 2000}, {2000, 2020}, {1000, 2020}}}},
        {"top and left lines meet in a diagonal cut",
         lines({{0.02, 0}}),
         lines({{0.02, 0}}),
         {{{1000, 2000}, {2000, 2000}, {2000, 2020}, {1020, 2020}},
          {{1000, 3000}, {1000, 2000}, {1020, 2020}, {1020, 3000}}}},
        {"the inner of two top lines pairs with the left line, the outer one runs to the corner",
         lines({{0.04, 0}, {0.02, 0.02}}),
         lines({{0.02, 0}}),
         {{{1000, 2060}, {2000, 2060}, {2000, 2080}, {1020, 2080}},
          {{1000, 2000}, {2000, 2000}, {2000, 2040}, {1000, 2040}},
          {{1000, 3000}, {1000, 2060}, {1020, 2080}, {1020, 3000}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case keeps frames of the previous case from adding paths to this
        // one.
        const auto table = bareTable({1}, {1}, {1, 2});
        auto& format = table->cells().at(0)->format();
        if (c.top)
            format.setFrame(Side::Top, *c.top);
        if (c.left)
            format.setFrame(Side::Left, *c.left);
        Drawing drawing;
        {
            QPainter painter(&drawing.device);
            TableXTableFormatRenderer(&painter, table).renderFrames();
        }
        ASSERT_EQ(drawing.engine.paths.size(), c.polygons.size());
        for (std::size_t i = 0; i < c.polygons.size(); ++i) {
            SCOPED_TRACE(i);
            expectPolygon(polygonOf(drawing.engine.paths[i].path), c.polygons[i]);
            const QPen& pen = drawing.engine.paths[i].pen;
            EXPECT_EQ(pen.style(), Qt::SolidLine);
            EXPECT_TRUE(pen.isCosmetic());
            // The line's thickness lies in the filled polygon, not in the pen: a cosmetic pen of
            // width 0 outlines it one device pixel wide whatever the painter's scale, in the same
            // colour as the fill.
            EXPECT_EQ(pen.widthF(), 0.0);
            EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
            EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
            EXPECT_EQ(pen.color(), QColor(0, 0, 0));
            EXPECT_EQ(drawing.engine.paths[i].brush.color(), QColor(0, 0, 0));
        }
    }
}

TEST(TableFormatRendererTest, AZeroLineLeavesNoMark)
{
    const auto table = bareTable({1}, {1});
    table->cells().at(0)->format().setFrame(Side::Bottom, tableX::frameNone());
    Drawing drawing;
    {
        QPainter painter(&drawing.device);
        TableXTableFormatRenderer(&painter, table).renderFrames();
    }
    ASSERT_EQ(drawing.engine.paths.size(), 1u);
    // A zero-width pen still draws a one-pixel outline, so a line without thickness needs no pen
    // at all to stay invisible. Its path is recorded nevertheless, with an empty area.
    EXPECT_EQ(drawing.engine.paths[0].pen.style(), Qt::NoPen);
    EXPECT_DOUBLE_EQ(area(polygonOf(drawing.engine.paths[0].path)), 0.0);

    // Painted for real, it changes no pixel.
    QImage image(1000, 1000, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before painting to give the
    // comparison a known colour.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TableXTableFormatRenderer(&painter, table).renderFrames();
    }
    // The cell's bottom edge lies at y = 1000, just past the last row, so a stray line would show
    // in rows 998 or 999. Every seventh column is enough to catch a line running along the edge.
    for (int x = 0; x < 1000; x += 7)
        for (const int y : {998, 999})
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
}

// A frame line read without "color" has no colour object: it is drawn black, not dereferenced.
TEST(TableFormatRendererTest, ALineWithoutAColourObjectIsDrawnBlack)
{
    FrameLineFormat line;
    line.setWidth(0.02);
    // Confirms the premise: setting only the width leaves the colour object null.
    ASSERT_FALSE(line.color());
    const auto table = bareTable({1}, {1});
    table->cells().at(0)->format().setFrame(Side::Right, FrameFormat({line}));
    Drawing drawing;
    {
        QPainter painter(&drawing.device);
        TableXTableFormatRenderer(&painter, table).renderFrames();
    }
    ASSERT_EQ(drawing.engine.paths.size(), 1u);
    EXPECT_EQ(drawing.engine.paths[0].brush.color(), QColor(Qt::black));
    // The outer edge comes first, running down at x = 1000; the 0.02 width then puts the inner
    // edge at 1000 - 20 = 980.
    expectPolygon(polygonOf(drawing.engine.paths[0].path), {{1000, 0}, {1000, 1000}, {980, 1000}, {980, 0}});
}

// Lines of 0.04 and 0.03 after a gap of 0.03: 0.1 thick, centred on a device 300 pixels high.
TEST(TableFormatRendererTest, TheFrameSampleIsCentredVerticallyAcrossTheWholeWidth)
{
    const FrameFormat frame = lines({{0.04, 0}, {0.03, 0.03}}, 90);
    // The band is 100 pixels thick, so at height 300 it starts at (300 - 100) / 2 = 100. At height
    // 50 the same sum gives -25; the top is held at 0 instead and the band runs past the device's
    // lower end.
    const struct
    {
        int height;
        double top;
    } cases[] = {{300, 100}, {50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        RecordingPaintDevice device(200, c.height);
        {
            QPainter painter(&device);
            // Built from a frame instead of a table, the renderer draws the frame's lines in
            // render itself; no call to renderFrames is needed.
            TableXTableFormatRenderer(&painter, frame).render(std::nullopt);
        }
        const auto& paths = device.engine().paths;
        ASSERT_EQ(paths.size(), 2u);
        // Starts as a null rectangle, which united ignores, so the first path alone sets the
        // initial bounds.
        QRectF band;
        for (const auto& drawn : paths)
            band = band.united(drawn.path.boundingRect());
        // Single-precision device sizes: a little rounding is allowed.
        EXPECT_NEAR(band.top(), c.top, 1e-3);
        EXPECT_NEAR(band.bottom(), c.top + 100, 1e-3);
        EXPECT_NEAR(band.left(), 0, 1e-3);
        EXPECT_NEAR(band.right(), 200, 1e-3);
        EXPECT_EQ(paths[0].brush.color(), QColor(90, 90, 90));
        EXPECT_TRUE(device.engine().rectangles.empty());
    }
}

// Random frames of one to three lines on all four sides of a 2 x 2 cell: no two polygons of the cell
// overlap, and each side's polygons fill its frame's thickness from the first line's gap on.
TEST(TableFormatRendererTest, RandomFramesGiveDisjointPolygonsSpanningEachFrame)
{
    // The fixed seed repeats the same sequence on each run, though the distributions may map it to
    // other values under another standard library.
    std::mt19937 engine(4811);
    // These ranges keep opposite frames apart: three lines of at most 0.1 with gaps of at most
    // 0.05 reach 0.45 deep, and two such frames take 0.9 of the cell's 2 units.
    std::uniform_int_distribution<int> lineCount(1, 3);
    std::uniform_real_distribution<double> width(0.005, 0.1);
    std::uniform_real_distribution<double> dist(0.0, 0.05);
    const Coords origin{0.5, 0.25};
    // The order of the sides must match the order in which the renderer draws them, because the
    // polygons are later assigned to sides by position. The normals point into the cell. With the
    // origin at (0.5, 0.25), the right edge lies at 500 + 2000 = 2500 and the bottom edge at 250 +
    // 2000 = 2250.
    const struct
    {
        Side side;
        QPointF edge; // a point of the edge, in painter units
        QPointF normal;
    } sides[] = {{Side::Top, {500, 250}, {0, 1}},
                 {Side::Right, {2500, 250}, {-1, 0}},
                 {Side::Bottom, {500, 2250}, {0, -1}},
                 {Side::Left, {500, 250}, {1, 0}}};

    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const auto table = bareTable({2}, {2}, origin);
        auto& format = table->cells().at(0)->format();
        std::vector<std::vector<std::pair<double, double>>> defined;
        for (const auto& side : sides) {
            std::vector<std::pair<double, double>> sideLines(static_cast<std::size_t>(lineCount(engine)));
            for (auto& [w, d] : sideLines)
                w = width(engine), d = dist(engine);
            format.setFrame(side.side, lines(sideLines));
            defined.push_back(sideLines);
        }
        Drawing drawing;
        {
            QPainter painter(&drawing.device);
            TableXTableFormatRenderer(&painter, table).renderFrames();
        }
        std::vector<QPolygonF> polygons;
        for (const auto& drawn : drawing.engine.paths)
            polygons.push_back(polygonOf(drawn.path));

        // Index of the current side's first polygon. It moves on by that side's line count; the
        // order within a side does not matter, since only minima, maxima and sums are taken.
        std::size_t next = 0;
        for (std::size_t s = 0; s < 4; ++s) {
            const auto& side = sides[s];
            double thickness = 0.0;
            double widths = 0.0;
            for (const auto& [w, d] : defined[s])
                thickness += w + d, widths += w;
            double nearest = 1e9, farthest = -1e9, covered = 0.0;
            ASSERT_LE(next + defined[s].size(), polygons.size());
            for (std::size_t i = 0; i < defined[s].size(); ++i) {
                double low = 1e9, high = -1e9;
                for (const QPointF& point : polygons[next + i]) {
                    const QPointF relative = point - side.edge;
                    // Projecting onto the inward normal gives the distance from the edge in table
                    // units. On the right side the point (2480, 300) is (-20, 50) from the edge
                    // point, and with normal (-1, 0) that gives 20 / 1000 = 0.02.
                    const double depth = (relative.x() * side.normal.x() + relative.y() * side.normal.y()) / 1000.0;
                    low = std::min(low, depth);
                    high = std::max(high, depth);
                }
                nearest = std::min(nearest, low);
                farthest = std::max(farthest, high);
                covered += high - low;
            }
            next += defined[s].size();
            EXPECT_NEAR(nearest, defined[s].front().second, 1e-9) << "side " << s;
            EXPECT_NEAR(farthest, thickness, 1e-9) << "side " << s;
            // Mitred ends shorten a line along its edge but not across it, so the depth ranges
            // still add up to the plain widths, with the gaps left out.
            EXPECT_NEAR(covered, widths, 1e-9) << "side " << s;
        }
        // No polygon may be left over once the four sides have taken theirs.
        EXPECT_EQ(next, polygons.size());
        // Compares each pair once. Neighbouring lines share a diagonal cut, where rounding may
        // leave a sliver, so less than one square painter unit, a millionth of a square table
        // unit, is tolerated.
        for (std::size_t a = 0; a < polygons.size(); ++a)
            for (std::size_t b = a + 1; b < polygons.size(); ++b)
                ASSERT_LT(overlap(polygons[a], polygons[b]), 1.0) << "polygons " << a << " and " << b;
    }
}

} // namespace
} // namespace JXV::worksheet::model::test
