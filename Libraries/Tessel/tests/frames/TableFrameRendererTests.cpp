#include "FrameRenderTestSupport.h"

#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXVertex.h>

#include <functional>

namespace JXV::worksheet::model::test {
namespace renderer {

using tableX::Side;
using tableX::TableXItem;

const Color& red = frameRed;
const Color& blue = frameBlue;
const Color& green = frameGreen;

struct RenderCase
{
    std::string name;
    std::function<std::shared_ptr<TableXItem>(const TableServices&)> build;
};

std::shared_ptr<TableXItem> tableAt(const TableServices& services, std::vector<double> widths, std::vector<double> heights)
{
    auto table = services.table();
    table->setGrid(widths, heights);
    table->setOrigin({1.0, 2.0});
    return table;
}

std::shared_ptr<TableXItem> freeEndTable(const TableServices& services, tableX::SingleHighPrioEdgeHandling handling)
{
    auto table = tableAt(services, {1.0, 1.0}, {1.0, 1.0});
    table->setSingleHighPrioEdgeHandling(handling);
    table->addFrameFormat(table->cells(), outline, lineFrame({{red, 0.12, 0.0}}));
    table->addFrameFormat({table->cell(0, 0), table->cell(1, 0)}, {FrameLocation::InnerVertical},
                          lineFrame({{blue, 0.04, 0.0}}));
    return table;
}

// Small tables, each showing one kind of join.
const std::vector<RenderCase>& renderCases()
{
    static const std::vector<RenderCase> cases = {
        // Four mitred corners of one line.
        {"SingleCorners",
         [](const TableServices& services) {
             auto table = tableAt(services, {2.0}, {1.0});
             table->addFrameFormat(table->cells(), outline, lineFrame({{blue, 0.1, 0.0}}));
             return table;
         }},
        // Nested corners of a double outline, T-junctions of the inner lines against it.
        {"DoubleOutline",
         [](const TableServices& services) {
             auto table = tableAt(services, {1.5, 1.5}, {1.0, 1.0});
             table->addFrameFormat(table->cells(), outline, lineFrame({{red, 0.06, 0.0}, {red, 0.04, 0.04}}));
             table->addFrameFormat(table->cells(), inside, lineFrame({{blue, 0.03, 0.0}}));
             return table;
         }},
        // All lines alike: the crossing's neighbours share their middle line, one centre point each.
        {"CrossingOneCentre",
         [](const TableServices& services) {
             auto table = tableAt(services, {1.0, 1.0}, {1.0, 1.0});
             table->setVertexRenderMode(tableX::AllFramedEdges);
             table->addFrameFormat(table->cells(), inside, lineFrame({{blue, 0.06, 0.0}}));
             return table;
         }},
        // The right arm is wider: the vertical lines end in two centre points.
        {"CrossingTwoCentres",
         [](const TableServices& services) {
             auto table = tableAt(services, {1.0, 1.0}, {1.0, 1.0});
             table->setVertexRenderMode(tableX::AllFramedEdges);
             table->addFrameFormat(table->cells(), inside, lineFrame({{blue, 0.06, 0.0}}));
             table->addFrameFormat({table->cell(1, 0), table->cell(1, 1)}, {FrameLocation::InnerHorizontal},
                                   lineFrame({{green, 0.12, 0.0}}));
             return table;
         }},
        // The inner line of the first row, applied last, is the only topmost frame where it meets the
        // outline: it runs free into the outline's junction box.
        {"FreeEndExtended", [](const TableServices& services) { return freeEndTable(services, tableX::KeepSingleExtended); }},
        {"FreeEndKeepSingle", [](const TableServices& services) { return freeEndTable(services, tableX::KeepSingle); }},
        // Three lines on one edge, each in its own colour and width.
        {"ThreeLines",
         [](const TableServices& services) {
             auto table = tableAt(services, {1.0}, {1.0});
             table->addFrameFormat(table->cells(), {FrameLocation::OuterTop},
                                   lineFrame({{red, 0.02, 0.0}, {green, 0.04, 0.02}, {blue, 0.06, 0.02}}));
             return table;
         }},
    };
    return cases;
}

std::string goldenPath(const std::string& name, const char* suffix)
{
    return std::string(VELMORA_TEST_DATA_DIR) + "/TableFrameRender/" + name + suffix;
}

// Each case's calls as the golden log has them; VELMORA_WRITE_GOLDEN=1 writes the log and its picture
// for review instead.
TEST(TableFrameRendererTest, CallLogsMatchTheReviewedGoldenLogs)
{
    TableServices services;
    for (const auto& [name, build] : renderCases()) {
        SCOPED_TRACE(name);
        const auto table = build(services);
        const std::string log = recordedCalls(table);
        if (writingGolden()) {
            std::ofstream(goldenPath(name, ".log")) << log;
            // Large enough to see each join.
            framePicture(table, true, 0.3).image.save(QString::fromStdString(goldenPath(name, ".png")));
            continue;
        }
        EXPECT_EQ(log, readText(goldenPath(name, ".log")));
    }
}

// Per line: a solid pen of the line's width then the stroke; when a fill follows, a pen without line,
// one brush and the polygons. Nothing else is asked of the painter.
TEST(TableFrameRendererTest, EveryLineIsAStrokeFollowedByItsFills)
{
    TableServices services;
    for (const auto& [name, build] : renderCases()) {
        SCOPED_TRACE(name);
        RecordingPainter painter;
        tableX::TableXFrameRenderer(&painter, build(services)).render();
        const auto& lines = painter.lines();
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i < lines.size();) {
            ASSERT_TRUE(lines[i].starts_with("setPen #") && lines[i].find(" 1 0 ") != std::string::npos) << lines[i];
            ASSERT_LT(i + 1, lines.size());
            EXPECT_TRUE(lines[i + 1].starts_with("drawLine ")) << lines[i + 1];
            i += 2;
            if (i < lines.size() && lines[i].ends_with(" 0 0 0")) {
                EXPECT_TRUE(lines[i + 1].starts_with("setBrush #"));
                i += 2;
                int paths = 0;
                for (; i < lines.size() && lines[i].starts_with("drawPath M "); ++i)
                    ++paths;
                EXPECT_TRUE(paths == 1 || paths == 2);
            }
        }
    }
}

TEST(TableFrameRendererTest, PainterCoordinatesAreLocalPointsPlusOriginTimesThousand)
{
    TableServices services;
    auto table = tableAt(services, {2.0}, {1.0});
    table->addFrameFormat(table->cells(), {FrameLocation::OuterLeft}, lineFrame({{blue, 0.1, 0.0}}));
    // The selection lies right of the left edge: the line is laid outwards, centred 0.05 left of it.
    EXPECT_EQ(recordedCalls(table), "setPen #ff143cb4 1 0 100\n"
                                    "drawLine 950 2000 950 3000\n");
}

// At a corner the stroke starts at the larger cut of its first vertex and ends at the smaller cut of
// its last; the fill is the mitre triangle between the near cut, the far cut and the stroke's end.
TEST(TableFrameRendererTest, CornersAreMitred)
{
    TableServices services;
    auto table = tableAt(services, {2.0}, {1.0});
    table->addFrameFormat(table->cells(), outline, lineFrame({{blue, 0.1, 0.0}}));
    const auto& edges = table->visibleEdges();
    const auto left = std::find_if(edges.begin(), edges.end(), [](const auto& edge) {
        return edge->isVertical() && edge->first()->x() == 0.0;
    });
    ASSERT_NE(left, edges.end());
    const tableX::TableXFrameRenderer renderer(nullptr, table);
    tableX::Coords start;
    tableX::Coords end;
    double width = 0.0;
    // The top line is laid above the grid line, the left one left of it: the outer corner is at
    // (-0.1, -0.1), the inner at the vertex.
    const auto startPolygon = renderer.frameEdgeLineStartAsLocalPolygon(*left, 0, start, width);
    EXPECT_DOUBLE_EQ(width, 0.1);
    EXPECT_DOUBLE_EQ(start.x, -0.05);
    EXPECT_DOUBLE_EQ(start.y, 0.0);
    ASSERT_EQ(startPolygon.size(), 3u);
    EXPECT_EQ(startPolygon[0], (tableX::Coords{-0.1, 0.0}));
    EXPECT_EQ(startPolygon[1], (tableX::Coords{-0.1, -0.1}));
    EXPECT_EQ(startPolygon[2], (tableX::Coords{0.0, 0.0}));
    const auto endPolygon = renderer.frameEdgeLineEndAsLocalPolygon(*left, 0, end, width);
    EXPECT_DOUBLE_EQ(end.y, 1.0);
    ASSERT_EQ(endPolygon.size(), 3u);
    EXPECT_EQ(endPolygon[0], (tableX::Coords{0.0, 1.0}));
    EXPECT_EQ(endPolygon[1], (tableX::Coords{-0.1, 1.1}));
    EXPECT_EQ(endPolygon[2], (tableX::Coords{-0.1, 1.0}));

    const auto whole = renderer.frameEdgeLineAsLocalPolygon(*left, 0);
    EXPECT_EQ(whole, (std::vector<tableX::Coords>{{-0.1, -0.1}, {0.0, 0.0}, {0.0, 1.0}, {-0.1, 1.1}}));
}

// The crossing of four single lines: each ends in a point reaching the middle lines of its two
// neighbours; one centre point where those coincide, two where they differ.
TEST(TableFrameRendererTest, CrossingsEndInOneOrTwoCentrePoints)
{
    TableServices services;
    for (const auto& [name, centres] : std::vector<std::pair<std::string, std::size_t>>{{"CrossingOneCentre", 1},
                                                                                          {"CrossingTwoCentres", 2}}) {
        SCOPED_TRACE(name);
        const auto build = std::find_if(renderCases().begin(), renderCases().end(),
                                        [&](const RenderCase& c) { return c.name == name; })->build;
        const auto table = build(services);
        table->visibleEdges();
        const auto centre = table->vertexLookup().at(table->xAnchors()[1]).at(table->yAnchors()[1]);
        ASSERT_EQ(centre->joinedLines().size(), 1u);
        EXPECT_EQ(centre->joinedLines()[0].size(), 4u);
        const auto cuts = tableX::lineEndOffsets(*centre, Side::Top, 0, 1, false, table->singleHighPrioEdgeHandling());
        EXPECT_EQ(cuts.centrePoints.size(), centres);
        // Left and right have equal neighbours above and below: one centre point.
        EXPECT_EQ(tableX::lineEndOffsets(*centre, Side::Left, 0, 1, false, table->singleHighPrioEdgeHandling())
                      .centrePoints.size(),
                  1u);
    }
}

// Under KeepSingleExtended a line ending free reaches the far border of the junction box; under
// KeepSingle it ends at the vertex point.
TEST(TableFrameRendererTest, FreeEndReachesTheJunctionBoxOnlyWhenExtended)
{
    TableServices services;
    for (const auto& [name, startY] : std::vector<std::pair<std::string, double>>{{"FreeEndExtended", -0.12},
                                                                                  {"FreeEndKeepSingle", 0.0}}) {
        SCOPED_TRACE(name);
        const auto build = std::find_if(renderCases().begin(), renderCases().end(),
                                        [&](const RenderCase& c) { return c.name == name; })->build;
        const auto table = build(services);
        const auto& edges = table->visibleEdges();
        const auto inner = std::find_if(edges.begin(), edges.end(), [](const auto& edge) {
            return edge->isVertical() && edge->first()->x() == 1.0;
        });
        ASSERT_NE(inner, edges.end());
        tableX::Coords start;
        double width = 0.0;
        const auto polygon =
            tableX::TableXFrameRenderer(nullptr, table).frameEdgeLineStartAsLocalPolygon(*inner, 0, start, width);
        EXPECT_TRUE(polygon.empty());
        EXPECT_DOUBLE_EQ(start.y, startY);
        EXPECT_DOUBLE_EQ(start.x, 1.02);
    }
}

TEST(TableFrameRendererTest, AnEdgeWithoutFrameDrawsNothingAndALineBeyondTheFormatThrows)
{
    TableServices services;
    auto table = tableAt(services, {1.0}, {1.0});
    EXPECT_EQ(recordedCalls(table), "");
    table->addFrameFormat(table->cells(), {FrameLocation::OuterTop}, lineFrame({{red, 0.02, 0.0}}));
    const auto& edges = table->visibleEdges();
    const auto top = std::find_if(edges.begin(), edges.end(), [](const auto& edge) { return edge->isFramed(); });
    ASSERT_NE(top, edges.end());
    const tableX::TableXFrameRenderer renderer(nullptr, table);
    tableX::Coords point;
    double width = 0.0;
    EXPECT_THROW(renderer.frameEdgeLineStartAsLocalPolygon(*top, 1, point, width), std::out_of_range);
    const auto unframed = std::find_if(edges.begin(), edges.end(), [](const auto& edge) { return !edge->isFramed(); });
    ASSERT_NE(unframed, edges.end());
    EXPECT_TRUE(renderer.frameEdgeLineAsLocalPolygon(*unframed, 0).empty());
}

} // namespace renderer
} // namespace JXV::worksheet::model::test
