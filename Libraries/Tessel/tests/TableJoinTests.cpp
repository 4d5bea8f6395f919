/*
 * Checks how a vertex sorts out the framed table edges that meet at it: which of them take
 * priority, how their lines join, stop or end, and how large a box their bands fill. The case
 * tables hang edges by hand on a lone vertex and turn its answers into short strings, so a case is
 * a set of frames and the text expected for them. A line is written as its side's letter and its
 * clockwise number, as in T1. The last test uses a whole table instead and asks for the visible
 * edges after every change before it reads the corner vertex.
 */
#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"

#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXVertex.h>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::FrameFormat;
using tableX::FrameLineFormat;
using tableX::Side;
using tableX::TableXEdge;

// The second argument of a line is the gap before it, so the lines lie at [0, 0.05] and [0.1,
// 0.15] and the whole band is 0.15 wide.
std::shared_ptr<FrameFormat> doubleFormat()
{
    return std::make_shared<FrameFormat>(
        std::vector<FrameLineFormat>{FrameLineFormat(0.05, 0.0), FrameLineFormat(0.05, 0.05)});
}

// A line of the given width in a colour of its own.
std::shared_ptr<FrameFormat> colouredFormat(double width, int red)
{
    // Two such formats of equal width and different red have equal lines but are not equal
    // formats, which is what separates SameLines from SameFormat in the cases below.
    return std::make_shared<FrameFormat>(std::vector<FrameLineFormat>{
        FrameLineFormat(std::make_shared<tableX::ReferenceColor>("", Color(red, 0, 0, 255)), width, 0.0)});
}

// Relies on sideIndex numbering the sides clockwise from the top, 0 to 3; another order would
// change the letters in every expected string.
char sideLetter(Side side)
{
    return "TRBL"[tableX::sideIndex(side)];
}

std::string lineText(const tableX::VertexLine& line)
{
    return sideLetter(line.side) + std::to_string(line.line);
}

// One vertex with hand-hung framed edges.
struct Junction
{
    // The format may be null, which hangs an edge without a frame. Returns the junction itself so
    // that calls can be chained.
    Junction& frame(Side side, const std::shared_ptr<FrameFormat>& format, std::size_t stackIndex = 0,
                    bool selectionAfterEdge = false)
    {
        // The edge starts and ends at the same vertex, as these tests look at one end only; the
        // side it is hung on comes from setEdge, not from its geometry.
        auto edge = std::make_shared<TableXEdge>(vertex, vertex);
        edge->frameFormat = tableX::EdgeFormat{format, selectionAfterEdge, stackIndex};
        edges.push_back(edge);
        vertex->setEdge(side, edge);
        return *this;
    }

    // Writes the winners in the order the vertex returns them, so the expected strings check that
    // order too: it runs top, right, bottom, left.
    std::string highPrio(tableX::SingleHighPrioEdgeHandling handling, tableX::VertexRenderMode mode) const
    {
        std::string sides;
        for (const auto& [side, edge] : vertex->getHighPrioEdges(handling, mode)) {
            // The side reported with an edge must be the one it hangs on, or the letters would
            // name the wrong edges.
            EXPECT_EQ(edge, vertex->edge(side));
            sides += sideLetter(side);
        }
        return sides;
    }

    // Joins, then stops, then ends: "J(T0,B1) S(T1@R0) E(B0) E(B1@T0)".
    std::string points(tableX::SingleHighPrioEdgeHandling handling, tableX::VertexRenderMode mode)
    {
        // The three lists read below are filled by this call, so it has to come first, and again
        // after each change of handling or mode.
        vertex->updateVisiblePoints(handling, mode);
        // The update brings the junction box up to date as well, without anyone asking for the
        // box.
        EXPECT_FALSE(vertex->boundingBoxDirty());
        std::string text;
        // Puts a space before every part except the first, so a junction without points gives an
        // empty string.
        const auto add = [&](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
        for (const auto& group : vertex->joinedLines()) {
            std::string joined;
            for (const auto& line : group) {
                if (!joined.empty())
                    joined += ',';
                joined += lineText(line);
            }
            add("J(" + joined + ")");
        }
        for (const auto& stop : vertex->stoppedLines())
            add("S(" + lineText(stop.line) + "@" + lineText(stop.at) + ")");
        // An end carries an optional line that it runs up to. Without one it ends free and is
        // written E(T0), otherwise E(B0@T0).
        for (const auto& end : vertex->lineEnds())
            add("E(" + lineText(end.line) + (end.at ? "@" + lineText(*end.at) : "") + ")");
        return text;
    }

    std::shared_ptr<tableX::TableXVertex> vertex =
        vertexAt(std::make_shared<tableX::XAnchor>(4.0), std::make_shared<tableX::YAnchor>(1.5));
    // Shares ownership of the hung edges, so they live at least as long as the junction however
    // the vertex refers to them.
    std::vector<std::shared_ptr<TableXEdge>> edges;
};

constexpr auto All = tableX::AllFramedEdges;
constexpr auto Topmost = tableX::TopmostFrame;
constexpr auto Lines = tableX::SameLines;
constexpr auto Format = tableX::SameFormat;
// A value that selects none of the four modes above. Several framed edges then get no high
// priority at all, while a lone framed edge still wins.
constexpr auto NoMode = static_cast<tableX::VertexRenderMode>(7);
// The three handlings stand in the order of the expected arrays in PrioCase, at index 0, 1 and 2.
constexpr auto UseAll = tableX::UseAllEdges;
constexpr auto Keep = tableX::KeepSingle;
constexpr auto KeepExt = tableX::KeepSingleExtended;

struct FramedSide
{
    Side side;
    std::shared_ptr<FrameFormat> format;
    // The higher index lies on top: with top at 2 and right and bottom at 0, the topmost mode
    // picks the top edge.
    std::size_t stackIndex;
};

// Modes left out of the map are not checked for that case.
struct PrioCase
{
    const char* name;
    std::vector<FramedSide> frames;
    // Expected high-priority sides per mode, for UseAllEdges, KeepSingle and KeepSingleExtended.
    std::map<tableX::VertexRenderMode, std::array<const char*, 3>> expected;
};

// Builds each junction once and asks it for every listed mode under all three handlings, which
// works because the query is const and leaves nothing behind for the next one.
TEST(VertexJoinTest, HighPriorityEdgesByConfigurationModeAndHandling)
{
    const auto thin = lineFormat(0.05);
    // Comes from a call of its own with the same width as thin, so the cases that mix the two
    // expect frames to be matched by their lines and not by the pointer.
    const auto thinToo = lineFormat(0.05);
    const auto wide = lineFormat(0.1);
    const auto widest = lineFormat(0.2);
    const auto twin = doubleFormat();
    // Stands in its case at stack index 5, above the real frame at 0, so it would win the topmost
    // mode if a null format counted.
    const auto unset = std::shared_ptr<FrameFormat>();
    // The modes that compare lines or formats let the largest group of equal frames win. Between
    // groups of equal size a multi-line one goes first, even from a lower stack: twin at 0 beats
    // thin at 3. After that the stack index decides: thin at 1 and 1 loses to wide at 1 and 2,
    // while 1 and 1 against 1 and 1 leaves all four as winners. If just one edge remains,
    // UseAllEdges widens the result to every framed edge, so B becomes TRB, whereas both
    // KeepSingle handlings leave it at B.
    const std::vector<PrioCase> cases{
        {"nothing framed", {}, {{All, {"", "", ""}}, {NoMode, {"", "", ""}}}},
        {"one framed edge wins whatever the mode",
         {{Side::Right, thin, 0}},
         {{All, {"R", "R", "R"}}, {Topmost, {"R", "R", "R"}}, {NoMode, {"R", "R", "R"}}}},
        {"a null format is not a frame",
         {{Side::Top, unset, 5}, {Side::Right, thin, 0}},
         {{Topmost, {"R", "R", "R"}}, {Lines, {"R", "R", "R"}}}},
        {"a topmost single winner",
         {{Side::Top, thin, 2}, {Side::Right, thin, 0}, {Side::Bottom, thinToo, 0}},
         {{All, {"TRB", "TRB", "TRB"}},
          {Topmost, {"TRB", "T", "T"}},
          {Lines, {"TRB", "TRB", "TRB"}},
          {Format, {"TRB", "TRB", "TRB"}},
          {NoMode, {"", "", ""}}}},
        {"topmost ties all win",
         {{Side::Top, thin, 2}, {Side::Right, thin, 0}, {Side::Left, wide, 2}},
         {{Topmost, {"TL", "TL", "TL"}}}},
        {"three equal lines against one",
         {{Side::Top, thin, 0}, {Side::Right, thinToo, 0}, {Side::Bottom, thin, 0}, {Side::Left, wide, 3}},
         {{Lines, {"TRB", "TRB", "TRB"}}, {Format, {"TRB", "TRB", "TRB"}}, {Topmost, {"TRBL", "L", "L"}}}},
        {"two groups of two ranked equal",
         {{Side::Top, thin, 1}, {Side::Right, wide, 1}, {Side::Bottom, thin, 1}, {Side::Left, wide, 1}},
         {{Lines, {"TRBL", "TRBL", "TRBL"}}}},
        {"two groups of two, one ranked higher",
         {{Side::Top, thin, 1}, {Side::Right, wide, 1}, {Side::Bottom, thin, 1}, {Side::Left, wide, 2}},
         {{Lines, {"RL", "RL", "RL"}}}},
        {"of two largest groups the multi-line one",
         {{Side::Top, twin, 0}, {Side::Right, thin, 3}, {Side::Bottom, twin, 0}, {Side::Left, thin, 3}},
         {{Lines, {"TB", "TB", "TB"}}, {Topmost, {"RL", "RL", "RL"}}}},
        {"single groups ranked by top and sum",
         {{Side::Top, thin, 1}, {Side::Right, wide, 2}, {Side::Bottom, widest, 2}},
         {{Lines, {"RB", "RB", "RB"}}}},
        {"one largest group",
         {{Side::Top, thin, 5}, {Side::Right, wide, 0}, {Side::Bottom, wide, 0}},
         {{Lines, {"RB", "RB", "RB"}}}},
        {"equal lines in other colours",
         {{Side::Top, colouredFormat(0.05, 0), 0}, {Side::Right, colouredFormat(0.05, 200), 0},
          {Side::Bottom, colouredFormat(0.05, 200), 0}},
         {{Lines, {"TRB", "TRB", "TRB"}}, {Format, {"RB", "RB", "RB"}}}},
        {"a single group winner widened",
         {{Side::Top, thin, 0}, {Side::Right, wide, 0}, {Side::Bottom, widest, 9}},
         {{Lines, {"TRB", "B", "B"}}, {Format, {"TRB", "B", "B"}}}},
    };
    for (const PrioCase& prioCase : cases) {
        Junction junction;
        for (const FramedSide& framed : prioCase.frames)
            junction.frame(framed.side, framed.format, framed.stackIndex);
        for (const auto& [mode, byHandling] : prioCase.expected) {
            // Names the case and the mode's number in a failure, as the three checks below would
            // otherwise look alike for all cases.
            SCOPED_TRACE(std::string(prioCase.name) + ", mode " + std::to_string(mode));
            EXPECT_EQ(junction.highPrio(UseAll, mode), byHandling[0]);
            EXPECT_EQ(junction.highPrio(Keep, mode), byHandling[1]);
            EXPECT_EQ(junction.highPrio(KeepExt, mode), byHandling[2]);
        }
    }
}

// Holds one expected string for each of the two keeping handlings; UseAllEdges is not covered
// here.
struct PointsCase
{
    const char* name;
    std::vector<FramedSide> frames;
    tableX::VertexRenderMode mode;
    const char* keepSingle;
    const char* keepSingleExtended;
};

// Compares whole strings, so the order in which the vertex lists its joins, stops and ends is
// checked along with their content.
TEST(VertexJoinTest, VisiblePointsGroupStopAndEndTheLinesMeetingAtAVertex)
{
    const auto single = lineFormat(0.05);
    const auto twin = doubleFormat();
    // Clockwise numbers cross over at a corner. For doubles at top and right, T0 is the left line
    // and R1 the lower one, so they form the outer turn J(T0,R1), and T1 with R0 forms the inner
    // one. Where a double meets a single on its right, T0 joins R0 and T1 stops at it, written
    // S(T1@R0). The two handlings differ only among the lower-priority cases: a low double across
    // a high single ends free under KeepSingle, as E(B0) E(B1), but runs up to that line under the
    // extended one, as E(B0@T0) E(B1@T0).
    const std::vector<PointsCase> cases{
        {"nothing framed", {}, All, "", ""},
        {"one single line ends free", {{Side::Top, single, 0}}, All, "E(T0)", "E(T0)"},
        {"one double line ends free", {{Side::Top, twin, 0}}, All, "E(T1) E(T0)", "E(T1) E(T0)"},
        {"a corner of single lines", {{Side::Top, single, 0}, {Side::Right, single, 0}}, All, "J(T0,R0)", "J(T0,R0)"},
        {"a crossing of single lines",
         {{Side::Top, single, 0}, {Side::Right, single, 0}, {Side::Bottom, single, 0}, {Side::Left, single, 0}},
         All, "J(T0,R0,B0,L0)", "J(T0,R0,B0,L0)"},
        {"one double with its next side",
         {{Side::Top, twin, 0}, {Side::Right, single, 0}}, All, "J(T0,R0) S(T1@R0)", "J(T0,R0) S(T1@R0)"},
        {"one double with its previous side",
         {{Side::Top, twin, 0}, {Side::Left, single, 0}}, All, "J(T1,L0) S(T0@L0)", "J(T1,L0) S(T0@L0)"},
        {"one double between two singles",
         {{Side::Top, twin, 0}, {Side::Right, single, 0}, {Side::Left, single, 0}}, All,
         "J(L0,R0) S(T1@R0) S(T0@L0)", "J(L0,R0) S(T1@R0) S(T0@L0)"},
        {"one double into a crossing of singles",
         {{Side::Top, twin, 0}, {Side::Right, single, 0}, {Side::Bottom, single, 0}, {Side::Left, single, 0}}, All,
         "J(R0,B0,L0) S(T1@R0) S(T0@L0)", "J(R0,B0,L0) S(T1@R0) S(T0@L0)"},
        {"one double straight into a single",
         {{Side::Top, twin, 0}, {Side::Bottom, single, 0}}, All, "E(T1) E(T0) E(B0)", "E(T1) E(T0) E(B0)"},
        {"one double, a single across and one beside",
         {{Side::Top, twin, 0}, {Side::Right, single, 0}, {Side::Bottom, single, 0}}, All,
         "J(T0,R0) S(T1@R0) S(B0@R0)", "J(T0,R0) S(T1@R0) S(B0@R0)"},
        {"a straight double with a single on the right",
         {{Side::Top, twin, 0}, {Side::Right, single, 0}, {Side::Bottom, twin, 0}}, All, "J(T0,B1) J(T1,B0,R0)",
         "J(T0,B1) J(T1,B0,R0)"},
        {"a straight double with a single on the left",
         {{Side::Top, twin, 0}, {Side::Bottom, twin, 0}, {Side::Left, single, 0}}, All, "J(T0,B1,L0) J(T1,B0)",
         "J(T0,B1,L0) J(T1,B0)"},
        {"a double corner and singles stopping at it",
         {{Side::Top, twin, 0}, {Side::Right, twin, 0}, {Side::Bottom, single, 0}, {Side::Left, single, 0}}, All,
         "J(T0,R1) J(T1,R0) S(B0@R1) S(L0@T0)", "J(T0,R1) J(T1,R0) S(B0@R1) S(L0@T0)"},
        {"a double corner of left and top starts on the left",
         {{Side::Top, twin, 0}, {Side::Left, twin, 0}}, All, "J(L0,T1) J(L1,T0)", "J(L0,T1) J(L1,T0)"},
        {"three doubles",
         {{Side::Top, twin, 0}, {Side::Right, twin, 0}, {Side::Bottom, twin, 0}}, All,
         "J(T1,R0) J(R1,B0) J(B1,T0)", "J(T1,R0) J(R1,B0) J(B1,T0)"},
        {"three doubles and a single",
         {{Side::Top, twin, 0}, {Side::Right, twin, 0}, {Side::Bottom, twin, 0}, {Side::Left, single, 0}}, All,
         "J(T1,R0) J(R1,B0) J(B1,T0,L0)", "J(T1,R0) J(R1,B0) J(B1,T0,L0)"},
        {"four doubles",
         {{Side::Top, twin, 0}, {Side::Right, twin, 0}, {Side::Bottom, twin, 0}, {Side::Left, twin, 0}}, All,
         "J(T1,R0) J(R1,B0) J(B1,L0) J(L1,T0)", "J(T1,R0) J(R1,B0) J(B1,L0) J(L1,T0)"},
        // Lower priority: the topmost frame wins alone.
        {"a low double across a high single",
         {{Side::Top, single, 1}, {Side::Bottom, twin, 0}}, Topmost, "E(T0) E(B0) E(B1)",
         "E(T0) E(B0@T0) E(B1@T0)"},
        {"a low double after a high double",
         {{Side::Top, twin, 0}, {Side::Left, twin, 1}}, Topmost, "E(L1) E(L0) E(T0@L1) E(T1)",
         "E(L1) E(L0) E(T0@L1) E(T1@L1)"},
        {"a low double before a high double",
         {{Side::Top, twin, 1}, {Side::Left, twin, 0}}, Topmost, "E(T1) E(T0) E(L0) E(L1@T0)",
         "E(T1) E(T0) E(L0@T0) E(L1@T0)"},
        {"a low single between two high doubles",
         {{Side::Top, twin, 1}, {Side::Right, single, 0}, {Side::Bottom, twin, 1}}, Topmost,
         "J(T0,B1) J(T1,B0) E(R0@T1)", "J(T0,B1) J(T1,B0) E(R0@T1)"},
        {"a low single across a high single",
         {{Side::Top, single, 1}, {Side::Bottom, single, 0}}, Topmost, "E(T0) E(B0@T0)", "E(T0) E(B0@T0)"},
        {"a low single beside a high single",
         {{Side::Top, single, 1}, {Side::Right, single, 0}}, Topmost, "E(T0) E(R0@T0)", "E(T0) E(R0@T0)"},
        // No mode: every frame is of lower priority, the LD and LS pairs.
        {"a low double corner", {{Side::Top, twin, 0}, {Side::Left, twin, 0}}, NoMode, "J(L1,T0) E(T1) E(L0)",
         "E(T0) E(T1) E(L0) E(L1)"},
        {"a low double beside a low single", {{Side::Top, single, 0}, {Side::Left, twin, 0}}, NoMode,
         "J(L1,T0) E(L0)", "J(L1,T0) E(T0@B0) E(L0)"},
        {"a low single before a low double", {{Side::Top, single, 0}, {Side::Right, twin, 0}}, NoMode,
         "J(T0,R0) E(R1)", "E(T0@B0) E(R1)"},
        {"a low double across a low double and a single", {{Side::Top, twin, 0}, {Side::Bottom, twin, 0},
                                                           {Side::Left, single, 0}},
         NoMode, "J(B1,L0,T0) J(T1,B0)", "J(B1,L0,T0) J(T1,B0) E(L0@R0)"},
    };
    for (const PointsCase& pointsCase : cases) {
        SCOPED_TRACE(pointsCase.name);
        Junction junction;
        for (const FramedSide& framed : pointsCase.frames)
            junction.frame(framed.side, framed.format, framed.stackIndex);
        // Both handlings run on the same junction, so the second update has to replace the points
        // of the first; if it added to them, the next comparison would see both sets.
        EXPECT_EQ(junction.points(Keep, pointsCase.mode), pointsCase.keepSingle);
        EXPECT_EQ(junction.points(KeepExt, pointsCase.mode), pointsCase.keepSingleExtended);
    }
}

TEST(VertexJoinTest, ClockwiseNumbersFollowTheSideAndTheSelection)
{
    // Three lines: the top edge counts left to right, so a band laid right (no selection after) keeps
    // the format order, a mirrored one reverses it; the bottom edge the other way round.
    EXPECT_EQ(tableX::clockwiseLine(Side::Top, 0, 3, false), 0u);
    // Mirrored numbers count from the far end: 3 - 1 - 0 = 2.
    EXPECT_EQ(tableX::clockwiseLine(Side::Top, 0, 3, true), 2u);
    // The right side behaves like the top one, reversing when the selection lies after the edge: 3
    // - 1 - 2 = 0.
    EXPECT_EQ(tableX::clockwiseLine(Side::Right, 2, 3, true), 0u);
    EXPECT_EQ(tableX::clockwiseLine(Side::Bottom, 0, 3, false), 2u);
    // The middle of three lines keeps its number in either direction, as 3 - 1 - 1 = 1.
    EXPECT_EQ(tableX::clockwiseLine(Side::Left, 1, 3, false), 1u);
    // The left side behaves like the bottom one, so here the mirrored band keeps the format order.
    EXPECT_EQ(tableX::clockwiseLine(Side::Left, 0, 3, true), 0u);
    // A lone line is number 0 even where the order is reversed: 1 - 1 - 0 = 0.
    EXPECT_EQ(tableX::clockwiseLine(Side::Bottom, 0, 1, false), 0u);
}

struct BoxCase
{
    const char* name;
    // The bool says whether the selection lies after the edge, which mirrors the band to the
    // negative side.
    std::vector<std::tuple<Side, std::shared_ptr<FrameFormat>, bool>> frames;
    // Measured from the vertex, not from the table's origin: the junction's vertex stands at (4.0,
    // 1.5), yet an unframed one expects its box at (0, 0).
    double x, y, width, height;
};

// Top and bottom edges run vertically and spread the box in x, left and right ones spread it in y.
// With the band [0, 4] on top and a mirrored one of 0.5 at the bottom, the span is -0.5 to 4,
// giving x = -0.5 and width 4.5.
TEST(VertexJoinTest, TheJunctionBoxSpansTheBandsOfTheFramedEdges)
{
    // Two lines of width 1, each 1 after the previous: offsets [1, 2] and [3, 4].
    const auto spaced =
        std::make_shared<FrameFormat>(std::vector<FrameLineFormat>{FrameLineFormat(1.0, 1.0), FrameLineFormat(1.0, 1.0)});
    const auto half = lineFormat(0.5);
    // A format that exists but holds no lines; its band has no width, so the box stays empty.
    const auto empty = std::make_shared<FrameFormat>(std::vector<FrameLineFormat>{});
    const std::vector<BoxCase> cases{
        {"no framed edge", {}, 0, 0, 0, 0},
        {"a vertical edge laid right", {{Side::Top, spaced, false}}, 0, 0, 4, 0},
        {"the same mirrored", {{Side::Top, spaced, true}}, -4, 0, 4, 0},
        {"with a mirrored edge across", {{Side::Top, spaced, false}, {Side::Bottom, half, true}}, -0.5, 0, 4.5, 0},
        {"horizontal edges set the height", {{Side::Left, spaced, true}, {Side::Right, half, false}}, 0, -4, 0, 4.5},
        {"both axes", {{Side::Bottom, half, false}, {Side::Right, spaced, false}}, 0, 0, 0.5, 4},
        {"a frame without lines", {{Side::Top, empty, false}}, 0, 0, 0, 0},
    };
    for (const BoxCase& boxCase : cases) {
        SCOPED_TRACE(boxCase.name);
        Junction junction;
        for (const auto& [side, format, after] : boxCase.frames)
            junction.frame(side, format, 0, after);
        // Holds for the case without edges too, so a new vertex already counts as dirty.
        EXPECT_TRUE(junction.vertex->boundingBoxDirty());
        // Asking for the box is enough to bring it up to date and clear the flag; no update of the
        // visible points is needed first.
        const auto& box = junction.vertex->boundingBox();
        EXPECT_FALSE(junction.vertex->boundingBoxDirty());
        EXPECT_DOUBLE_EQ(box.origin().x, boxCase.x);
        EXPECT_DOUBLE_EQ(box.origin().y, boxCase.y);
        EXPECT_DOUBLE_EQ(box.width(), boxCase.width);
        EXPECT_DOUBLE_EQ(box.height(), boxCase.height);
    }
}

// Covers the path from the table's settings to its vertices, which the hand-built junctions skip
// by passing mode and handling themselves.
TEST(TableJoinTest, ARebuildJoinsEveryVertexWithTheTablesSettings)
{
    const TableServices services;
    const auto table = services.table(1, 1);
    table->addFrameFormat(table->cells(),
                          {tableX::FrameLocation::OuterTop, tableX::FrameLocation::OuterRight,
                           tableX::FrameLocation::OuterBottom, tableX::FrameLocation::OuterLeft},
                          *doubleFormat());
    // Fetching the visible edges is what makes the table join its vertices, so it stands before
    // every reading of the corner.
    table->visibleEdges();
    // The same vertex object is read after all three rebuilds, so a rebuild must keep the corner
    // vertex and renew its points in place.
    const auto corner = table->cell(0, 0)->topLeft();
    const auto describe = [&] {
        std::string text;
        // Leaves out stops and the lines that ends run up to, and takes two lines from each join;
        // at() throws if a join is shorter.
        for (const auto& group : corner->joinedLines())
            text += "J(" + lineText(group.at(0)) + "," + lineText(group.at(1)) + ")";
        for (const auto& end : corner->lineEnds())
            text += "E(" + lineText(end.line) + ")";
        return text;
    };
    // Two double lines turn the corner as two nested corners; their bands lie outside the cell.
    EXPECT_EQ(describe(), "J(R0,B1)J(R1,B0)");
    // Both bands are 0.15 wide and lie left of and above the corner, so the box runs from -0.15 to
    // 0 on each axis.
    const auto& box = corner->boundingBox();
    EXPECT_DOUBLE_EQ(box.origin().x, -0.15);
    EXPECT_DOUBLE_EQ(box.origin().y, -0.15);
    EXPECT_DOUBLE_EQ(box.width(), 0.15);
    EXPECT_DOUBLE_EQ(box.height(), 0.15);

    // No mode: both frames are of lower priority and, under the extended rules, end free.
    table->setVertexRenderMode(NoMode);
    table->visibleEdges();
    EXPECT_EQ(describe(), "E(R0)E(R1)E(B0)E(B1)");
    // The mode set before still applies; only the handling changes. The inner lines R1 and B0 now
    // join, and the outer ones still end free.
    table->setSingleHighPrioEdgeHandling(Keep);
    table->visibleEdges();
    EXPECT_EQ(describe(), "J(R1,B0)E(R0)E(B1)");
}

} // namespace
} // namespace JXV::worksheet::model::test
