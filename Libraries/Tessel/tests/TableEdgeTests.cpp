/*
 * Checks the edges a table works out from its cells: the visible pieces along each grid line, the
 * movable runs they join into, their frames, and the outer frame around the table. Most tests turn
 * edges into short texts such as "0,0-4,0 [-|0]" and compare them with texts written out by hand;
 * random edits instead compare the cached list with each line asked for on its own. The cached
 * list is rebuilt when it is asked for after a change, so tests ask for edges before they read
 * vertex links or outer frame values. Cells appear by their index at that moment, so edges have to
 * be described before the next edit.
 */
#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXFrameStackElement.h>
#include <Tessel/table/TableXSelectionException.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::FrameLocation;
using tableX::ITableXItem;
using tableX::Side;
using tableX::TableXEdge;
using tableX::TableXItem;

// Default stream formatting drops trailing zeros and keeps six significant digits, so 4.0 prints
// as "4" and a tiny rounding error from adding heights such as 0.9 and 0.9 does not show. The
// expected texts rely on both.
std::string pointText(const tableX::TableXVertex& vertex)
{
    std::ostringstream out;
    out << vertex.x() << ',' << vertex.y();
    return out.str();
}

// Gives "-" where an edge has no cell on that side, as on the table's border. A cell that is not
// in the table gives the number of cells, one past the last index, because the search then ends at
// the end of the list.
std::string cellText(const TableXItem& table, const std::shared_ptr<tableX::ITableXCell>& cell)
{
    if (!cell)
        return "-";
    // Held in one local so that both iterators of the search and the subtraction belong to the
    // same list.
    const auto cells = table.cells();
    return std::to_string(std::find(cells.begin(), cells.end(), cell) - cells.begin());
}

// "x,y-x,y" through every vertex, and for visible edges the cells as "[first|second]" by their index.
std::vector<std::string> describe(const TableXItem& table, const ITableXItem::Edges& edges, bool withCells)
{
    std::vector<std::string> texts;
    for (const auto& edge : edges) {
        std::string text;
        // Vertices inside the edge are written too, so a joined run reads "0,1.5-4,1.5-8,1.5"
        // while a single piece has just two points. The text alone thus tells whether two pieces
        // were joined.
        for (const auto& vertex : edge->vertices) {
            if (!text.empty())
                text += '-';
            text += pointText(*vertex);
        }
        if (withCells)
            text += " [" + cellText(table, edge->firstCell) + "|" + cellText(table, edge->secondCell) + "]";
        texts.push_back(text);
    }
    return texts;
}

// The services outlive each table a test makes through them, as the fixture object lives until the
// test ends.
struct EdgeTableTest : ::testing::Test
{
    // Reads a table from a golden file. A failed read is recorded with EXPECT, since an ASSERT
    // cannot return from a function with a result; the caller may therefore get null and has to
    // assert on the pointer before using it.
    std::shared_ptr<TableXItem> fixture(const std::string& name) const
    {
        auto table = readTable(readGolden(name), services.factoryManager);
        EXPECT_TRUE(table) << name;
        return table;
    }

    TableServices services;
};

// One grid line of one table with its expected edges. Visible texts carry the cells on both sides;
// movable texts do not, as one run may border several cells on the same side.
struct LineCase
{
    const char* fixture; // a file under tests/data, or "2x2" for a plain grid
    char axis;           // 'x' or 'y'
    // Index into the x or the y anchors, depending on the axis; an index past the end throws
    // through at().
    std::size_t anchor;
    std::vector<std::string> visible;
    std::vector<std::string> movable;
};

// A visible piece ends wherever the cell on either side changes, while a movable run goes on as
// long as a cell side spans the joint. At y 1.5 in the merged top row, cell 0 lies above both cell
// 1 and cell 2: two pieces, meeting at x 4, but one run from 0 to 8. At y 3 no cell spans x 4, so
// the two touching pieces stay two runs.
TEST_F(EdgeTableTest, EachGridLineGivesItsVisiblePiecesAndItsMovableRuns)
{
    const std::vector<LineCase> cases{
        // A cell over two columns above two single cells.
        {"TableMergedTopRow.json", 'y', 1, {"0,1.5-4,1.5 [0|1]", "4,1.5-8,1.5 [0|2]"}, {"0,1.5-4,1.5-8,1.5"}},
        {"TableMergedTopRow.json", 'y', 0, {"0,0-8,0 [-|0]"}, {"0,0-8,0"}},
        {"TableMergedTopRow.json", 'y', 2, {"0,3-4,3 [1|-]", "4,3-8,3 [2|-]"}, {"0,3-4,3", "4,3-8,3"}},
        // No piece inside the merged cell.
        {"TableMergedTopRow.json", 'x', 1, {"4,1.5-4,3 [1|2]"}, {"4,1.5-4,3"}},
        {"TableMergedTopRow.json", 'x', 2, {"8,0-8,1.5 [0|-]", "8,1.5-8,3 [2|-]"}, {"8,0-8,1.5", "8,1.5-8,3"}},
        // A gap through a merged middle row keeps the pieces apart.
        {"TableMergedMiddleRow.json", 'x', 1, {"4,0-4,1.5 [0|1]", "4,3-4,4.5 [3|4]"}, {"4,0-4,1.5", "4,3-4,4.5"}},
        // Unmerged rows: one piece per column, touching pieces stay apart.
        {"2x2", 'y', 1, {"0,1.5-4,1.5 [0|2]", "4,1.5-8,1.5 [1|3]"}, {"0,1.5-4,1.5", "4,1.5-8,1.5"}},
        {"2x2", 'x', 0, {"0,0-0,1.5 [-|0]", "0,1.5-0,3 [-|2]"}, {"0,0-0,1.5", "0,1.5-0,3"}},
    };
    for (const LineCase& line : cases) {
        // Names the table, axis and index in a failure, for example "2x2 y1", as all cases share
        // the same checks.
        SCOPED_TRACE(std::string(line.fixture) + " " + line.axis + std::to_string(line.anchor));
        const auto table = std::string(line.fixture) == "2x2" ? services.table(2, 2) : fixture(line.fixture);
        ASSERT_TRUE(table);
        ITableXItem::Edges visible;
        ITableXItem::Edges movable;
        if (line.axis == 'x') {
            // The anchor's static type picks the overload for vertical or horizontal lines, so the
            // two axes need separate branches although the calls look alike.
            const std::shared_ptr<const tableX::XAnchor> anchor = table->xAnchors().at(line.anchor);
            visible = table->visibleEdges(anchor);
            movable = table->movableEdges(anchor);
        } else {
            const std::shared_ptr<const tableX::YAnchor> anchor = table->yAnchors().at(line.anchor);
            visible = table->visibleEdges(anchor);
            movable = table->movableEdges(anchor);
        }
        EXPECT_EQ(describe(*table, visible, true), line.visible);
        EXPECT_EQ(describe(*table, movable, false), line.movable);
        for (const auto& edge : visible)
            EXPECT_EQ(edge->isVertical(), line.axis == 'x');
    }
}

// Checks the links in both directions: from a vertex to the edges around it, and from each edge
// back to the vertices at its ends.
TEST_F(EdgeTableTest, VisibleEdgesHangOnTheirEndVerticesAndLeaveGapsEmpty)
{
    const auto table = fixture("TableMergedTopRow.json");
    ASSERT_TRUE(table);
    // Asked for before any vertex is looked at, since the links read below are compared with the
    // edges of this list.
    const auto& edges = table->visibleEdges();
    // The middle vertex of the line under the merged cell: left, right and bottom edges, nothing above.
    const auto middle = table->vertexLookup().at(table->xAnchors()[1]).at(table->yAnchors()[1]);
    // Stops the test here if a link is missing, as the next checks dereference all three edges.
    ASSERT_TRUE(middle->edge(Side::Left) && middle->edge(Side::Right) && middle->edge(Side::Bottom));
    EXPECT_FALSE(middle->edge(Side::Top));
    // First is the left or upper end and last is the right or lower one. The left edge therefore
    // ends at the middle vertex, while the right and bottom edges begin there.
    EXPECT_EQ(middle->edge(Side::Left)->last(), middle);
    EXPECT_EQ(middle->edge(Side::Right)->first(), middle);
    EXPECT_EQ(middle->edge(Side::Bottom)->first(), middle);
    // A visible edge hangs on its first vertex as the right or bottom edge and on its last vertex
    // as the left or top edge. The edge from 0,1.5 to 4,1.5 is thus the right edge of the one and
    // the left edge of the other.
    for (const auto& edge : edges) {
        EXPECT_EQ(edge->vertices.size(), 2u);
        EXPECT_EQ(edge->first()->edge(edge->isVertical() ? Side::Bottom : Side::Right), edge);
        EXPECT_EQ(edge->last()->edge(edge->isVertical() ? Side::Top : Side::Left), edge);
    }
}

// Equal coordinates do not make two vertices one object. Edges along the top have to cope with the
// doubled corner at x 4, yet the two vertical lines there must stay apart.
TEST_F(EdgeTableTest, PiecesMeetingAtOnePositionButTwoVertexObjectsAreSplitOrJoined)
{
    // Two cells side by side whose shared border is two grid lines at the same place.
    const auto table = services.table();
    // Four separate anchors, of which x1 and x1b both stand at 4.0; the first cell ends on x1 and
    // the second begins on x1b.
    const auto x0 = std::make_shared<tableX::XAnchor>(0.0);
    const auto x1 = std::make_shared<tableX::XAnchor>(4.0);
    const auto x1b = std::make_shared<tableX::XAnchor>(4.0);
    const auto x2 = std::make_shared<tableX::XAnchor>(8.0);
    const auto y0 = std::make_shared<tableX::YAnchor>(0.0);
    const auto y1 = std::make_shared<tableX::YAnchor>(1.5);
    table->xAnchors() = {x0, x1, x1b, x2};
    table->yAnchors() = {y0, y1};
    // Asking twice for the same pair of anchors has to give the same vertex object: the check on
    // the second piece's start compares pointers, not positions.
    const auto vertex = [&](const auto& x, const auto& y) { return table->getVertex(tableX::AnchorCoords(x, y)); };
    // The corners go in as top left, top right, bottom left, bottom right. Each cell is 4 wide and
    // 1.5 high.
    for (const auto& [left, right] : {std::pair(x0, x1), std::pair(x1b, x2)})
        table->addCells(tableX::TableXCell::create(table->textSerializationFactory(), vertex(left, y0), vertex(right, y0),
                                                   vertex(left, y1), vertex(right, y1)));

    const std::shared_ptr<const tableX::YAnchor> top = y0;
    const auto visible = table->visibleEdges(top);
    EXPECT_EQ(describe(*table, visible, true), (std::vector<std::string>{"0,0-4,0 [-|0]", "4,0-8,0 [-|1]"}));
    // The split pieces share the first cell's corner.
    ASSERT_EQ(visible.size(), 2u);
    // The second cell was built on x1b, but its visible piece starts at the vertex on x1.
    // Comparing coordinates would not show this, since both vertices are at 4,0.
    EXPECT_EQ(visible[1]->first(), vertex(x1, y0));
    // No cell spans x 4 here, yet the pieces form one run, unlike the touching pieces of a plain
    // grid. The doubled corner appears once in it, as 4,0.
    EXPECT_EQ(describe(*table, table->movableEdges(top), false), std::vector<std::string>{"0,0-4,0-8,0"});
    // The two lines themselves each carry one side.
    EXPECT_EQ(describe(*table, table->visibleEdges(std::shared_ptr<const tableX::XAnchor>(x1b)), true),
              std::vector<std::string>{"4,0-4,1.5 [-|1]"});
}

// Both kinds of nothing give an empty list instead of a failure: a table without cells, and a grid
// line that no cell touches.
TEST_F(EdgeTableTest, EmptyTablesAndUnusedLinesGiveNoEdges)
{
    const auto empty = services.table();
    EXPECT_TRUE(empty->visibleEdges().empty());

    const auto table = services.table(2, 1);
    // Stands at 2.0, inside the first column that runs from 0 to 4, and is put between its two
    // borders to keep the anchors in ascending order. No cell has a corner on it.
    const auto unused = std::make_shared<tableX::XAnchor>(2.0);
    table->xAnchors().insert(table->xAnchors().begin() + 1, unused);
    const std::shared_ptr<const tableX::XAnchor> line = unused;
    EXPECT_TRUE(table->visibleEdges(line).empty());
    EXPECT_TRUE(table->movableEdges(line).empty());
}

// The order is part of what other checks rely on: x lines by index with their pieces from top to
// bottom, then y lines by index with their pieces from left to right. A 2 by 2 grid has 3 lines of
// 2 pieces each way, so 12 edges.
TEST_F(EdgeTableTest, TheCacheListsVerticalLinesFirstEachInLineOrder)
{
    const auto table = services.table(2, 2);
    const auto& edges = table->visibleEdges();
    EXPECT_EQ(describe(*table, edges, false),
              (std::vector<std::string>{"0,0-0,1.5", "0,1.5-0,3", "4,0-4,1.5", "4,1.5-4,3", "8,0-8,1.5", "8,1.5-8,3",
                                        "0,0-4,0", "4,0-8,0", "0,1.5-4,1.5", "4,1.5-8,1.5", "0,3-4,3", "4,3-8,3"}));
}

// A plain grid gives edges with no format at all; after one frame is added, just the edges on the
// chosen sides of the chosen cell carry one.
TEST_F(EdgeTableTest, FrameFormatsComeOnlyFromANonTrivialStack)
{
    const auto table = services.table(2, 2);
    for (const auto& edge : table->visibleEdges())
        EXPECT_FALSE(edge->frameFormat);

    const auto format = *lineFormat(0.1);
    // The top and right sides of the first cell are the edges 0,0-4,0 and 4,0-4,1.5. For the top
    // edge the cell lies below, so after it; for the right edge it lies to the left, so before it.
    table->addFrameFormat({table->cell(0, 0)}, {FrameLocation::OuterTop, FrameLocation::OuterRight}, format);
    std::vector<std::string> framed;
    for (const auto& edge : table->visibleEdges()) {
        if (!edge->frameFormat)
            continue;
        framed.push_back(describe(*table, {edge}, false).front());
        EXPECT_TRUE(edge->isFramed());
        // This is the first frame added to the table, so it sits at index 0 of the stack.
        EXPECT_EQ(edge->frameFormat->stackIndex, 0u);
        // Asked from the cell above or left of the edge, so the top side's selection lies after it.
        EXPECT_EQ(edge->frameFormat->selectionAfterEdge, !edge->isVertical());
    }
    // The right side comes before the top side because vertical lines lead the list, whatever the
    // order of the locations passed in.
    EXPECT_EQ(framed, (std::vector<std::string>{"4,0-4,1.5", "0,0-4,0"}));
}

// Each line of the table, the vertical ones first: its visible pieces with their cells (and the stack
// index of a piece's frame) and its movable runs, as "x1: 4,0-4,1.5 [0|1] f0 | runs 4,0-4,3".
std::vector<std::string> describeLines(const TableXItem& table)
{
    std::vector<std::string> lines;
    // Builds the text of one line. Visible pieces are described with cells and runs without, and
    // the line's name comes first so that a mismatch shows which line differs.
    const auto add = [&](const std::string& name, const ITableXItem::Edges& visible, const ITableXItem::Edges& runs) {
        std::string text = name + ":";
        const auto pieces = describe(table, visible, true);
        // The texts and the edges run in step, as describe gives one text for each edge; the index
        // can therefore fetch the frame that belongs to a text.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            text += " " + pieces[i];
            if (visible[i]->frameFormat)
                text += " f" + std::to_string(visible[i]->frameFormat->stackIndex);
        }
        text += " | runs";
        for (const auto& run : describe(table, runs, false))
            text += " " + run;
        lines.push_back(text);
    };
    for (std::size_t i = 0; i < table.xAnchors().size(); ++i) {
        const std::shared_ptr<const tableX::XAnchor> x = table.xAnchors()[i];
        add(std::string("x").append(std::to_string(i)), table.visibleEdges(x), table.movableEdges(x));
    }
    for (std::size_t i = 0; i < table.yAnchors().size(); ++i) {
        const std::shared_ptr<const tableX::YAnchor> y = table.yAnchors()[i];
        add(std::string("y").append(std::to_string(i)), table.visibleEdges(y), table.movableEdges(y));
    }
    return lines;
}

// A plain grid of the given size, the edit to make on it, and the edges of each grid line
// afterwards. Columns start 4 wide and rows 1.5 high.
struct EditCase
{
    const char* name;
    std::size_t columns;
    std::size_t rows;
    std::function<void(TableXItem&)> edit;
    std::vector<std::string> lines;
};

// Edited tables against their edges written out: merged blocks whose sides run past other cells'
// sides on a line (one movable run, several visible pieces), vertices inside a line, inserted and
// deleted lines, frames.
TEST(EdgeEditTest, EditedTablesGiveTheirWrittenOutEdges)
{
    const TableServices services;
    // Cell numbers follow the list after the edit. Merging the first two of six cells leaves the
    // merged one as 0 and moves the later ones up by one, so the last becomes 4; cells made by a
    // split come at the end. In the split case each part is 0.9 high, so the first row grows from
    // 1.5 to 1.8 and the table's bottom moves from 3 to 3.3.
    const std::vector<EditCase> cases{
        {"two cells of the top row merged", 3, 2, [](TableXItem& table) { table.mergeCells({0, 0}, {1, 0}); }, {
             "x0: 0,0-0,1.5 [-|0] 0,1.5-0,3 [-|2] | runs 0,0-0,1.5 0,1.5-0,3",
             "x1: 4,1.5-4,3 [2|3] | runs 4,1.5-4,3",
             "x2: 8,0-8,1.5 [0|1] 8,1.5-8,3 [3|4] | runs 8,0-8,1.5 8,1.5-8,3",
             "x3: 12,0-12,1.5 [1|-] 12,1.5-12,3 [4|-] | runs 12,0-12,1.5 12,1.5-12,3",
             "y0: 0,0-8,0 [-|0] 8,0-12,0 [-|1] | runs 0,0-8,0 8,0-12,0",
             "y1: 0,1.5-4,1.5 [0|2] 4,1.5-8,1.5 [0|3] 8,1.5-12,1.5 [1|4] | runs 0,1.5-4,1.5-8,1.5 8,1.5-12,1.5",
             "y2: 0,3-4,3 [2|-] 4,3-8,3 [3|-] 8,3-12,3 [4|-] | runs 0,3-4,3 4,3-8,3 8,3-12,3",
         }},
        {"the middle column merged down", 3, 3, [](TableXItem& table) { table.mergeCells({1, 0}, {1, 2}); }, {
             "x0: 0,0-0,1.5 [-|0] 0,1.5-0,3 [-|3] 0,3-0,4.5 [-|5] | runs 0,0-0,1.5 0,1.5-0,3 0,3-0,4.5",
             "x1: 4,0-4,1.5 [0|1] 4,1.5-4,3 [3|1] 4,3-4,4.5 [5|1] | runs 4,0-4,1.5-4,3-4,4.5",
             "x2: 8,0-8,1.5 [1|2] 8,1.5-8,3 [1|4] 8,3-8,4.5 [1|6] | runs 8,0-8,1.5-8,3-8,4.5",
             "x3: 12,0-12,1.5 [2|-] 12,1.5-12,3 [4|-] 12,3-12,4.5 [6|-] | runs 12,0-12,1.5 12,1.5-12,3 12,3-12,4.5",
             "y0: 0,0-4,0 [-|0] 4,0-8,0 [-|1] 8,0-12,0 [-|2] | runs 0,0-4,0 4,0-8,0 8,0-12,0",
             "y1: 0,1.5-4,1.5 [0|3] 8,1.5-12,1.5 [2|4] | runs 0,1.5-4,1.5 8,1.5-12,1.5",
             "y2: 0,3-4,3 [3|5] 8,3-12,3 [4|6] | runs 0,3-4,3 8,3-12,3",
             "y3: 0,4.5-4,4.5 [5|-] 4,4.5-8,4.5 [1|-] 8,4.5-12,4.5 [6|-] | runs 0,4.5-4,4.5 4,4.5-8,4.5 8,4.5-12,4.5",
         }},
        {"a cell split in four", 2, 2,
         [](TableXItem& table) { table.splitCells({table.cells().front()}, 2, 2); }, {
             "x0: 0,0-0,0.9 [-|0] 0,0.9-0,1.8 [-|5] 0,1.8-0,3.3 [-|2] | runs 0,0-0,0.9 0,0.9-0,1.8 0,1.8-0,3.3",
             "x1: 2,0-2,0.9 [0|4] 2,0.9-2,1.8 [5|6] | runs 2,0-2,0.9 2,0.9-2,1.8",
             "x2: 4,0-4,0.9 [4|1] 4,0.9-4,1.8 [6|1] 4,1.8-4,3.3 [2|3] | runs 4,0-4,0.9-4,1.8 4,1.8-4,3.3",
             "x3: 8,0-8,1.8 [1|-] 8,1.8-8,3.3 [3|-] | runs 8,0-8,1.8 8,1.8-8,3.3",
             "y0: 0,0-2,0 [-|0] 2,0-4,0 [-|4] 4,0-8,0 [-|1] | runs 0,0-2,0 2,0-4,0 4,0-8,0",
             "y1: 0,0.9-2,0.9 [0|5] 2,0.9-4,0.9 [4|6] | runs 0,0.9-2,0.9 2,0.9-4,0.9",
             "y2: 0,1.8-2,1.8 [5|2] 2,1.8-4,1.8 [6|2] 4,1.8-8,1.8 [1|3] | runs 0,1.8-2,1.8-4,1.8 4,1.8-8,1.8",
             "y3: 0,3.3-4,3.3 [2|-] 4,3.3-8,3.3 [3|-] | runs 0,3.3-4,3.3 4,3.3-8,3.3",
         }},
        {"a row inserted after the first, then merged across", 2, 2,
         [](TableXItem& table) {
             table.insertRows({table.rows().front()}, ITableXItem::After);
             // Cells are addressed as column, row, so this joins the two cells of the new second
             // row. The merged cell is number 4, at the end of the list, and it leaves a gap on x1
             // between 1.5 and 3.
             table.mergeCells({0, 1}, {1, 1});
         },
         {
             "x0: 0,0-0,1.5 [-|0] 0,1.5-0,3 [-|4] 0,3-0,4.5 [-|2] | runs 0,0-0,1.5 0,1.5-0,3 0,3-0,4.5",
             "x1: 4,0-4,1.5 [0|1] 4,3-4,4.5 [2|3] | runs 4,0-4,1.5 4,3-4,4.5",
             "x2: 8,0-8,1.5 [1|-] 8,1.5-8,3 [4|-] 8,3-8,4.5 [3|-] | runs 8,0-8,1.5 8,1.5-8,3 8,3-8,4.5",
             "y0: 0,0-4,0 [-|0] 4,0-8,0 [-|1] | runs 0,0-4,0 4,0-8,0",
             "y1: 0,1.5-4,1.5 [0|4] 4,1.5-8,1.5 [1|4] | runs 0,1.5-4,1.5-8,1.5",
             "y2: 0,3-4,3 [4|2] 4,3-8,3 [4|3] | runs 0,3-4,3-8,3",
             "y3: 0,4.5-4,4.5 [2|-] 4,4.5-8,4.5 [3|-] | runs 0,4.5-4,4.5 4,4.5-8,4.5",
         }},
        {"the middle column deleted under a merged cell", 3, 2,
         [](TableXItem& table) {
             table.mergeCells({0, 0}, {1, 0});
             // The second row still uses the line at x 4 after the merge, so index 1 is still the
             // middle column. Deleting it shrinks the merged cell to one column: nothing spans x 4
             // any more and the run along y 1.5 falls into two.
             table.deleteColumns({table.columns().at(1)});
         },
         {
             "x0: 0,0-0,1.5 [-|0] 0,1.5-0,3 [-|2] | runs 0,0-0,1.5 0,1.5-0,3",
             "x1: 4,0-4,1.5 [0|1] 4,1.5-4,3 [2|3] | runs 4,0-4,1.5 4,1.5-4,3",
             "x2: 8,0-8,1.5 [1|-] 8,1.5-8,3 [3|-] | runs 8,0-8,1.5 8,1.5-8,3",
             "y0: 0,0-4,0 [-|0] 4,0-8,0 [-|1] | runs 0,0-4,0 4,0-8,0",
             "y1: 0,1.5-4,1.5 [0|2] 4,1.5-8,1.5 [1|3] | runs 0,1.5-4,1.5 4,1.5-8,1.5",
             "y2: 0,3-4,3 [2|-] 4,3-8,3 [3|-] | runs 0,3-4,3 4,3-8,3",
         }},
        {"the first row framed on top and between its cells", 2, 2,
         [](TableXItem& table) {
             const auto cells = table.cells();
             // The inner vertical location frames just the piece between the two chosen cells,
             // from 0 to 1.5 on x1. The piece below it belongs to the second row and stays without
             // a frame.
             table.addFrameFormat({cells.at(0), cells.at(1)}, {FrameLocation::OuterTop, FrameLocation::InnerVertical},
                                  *lineFormat(0.02));
         },
         {
             "x0: 0,0-0,1.5 [-|0] 0,1.5-0,3 [-|2] | runs 0,0-0,1.5 0,1.5-0,3",
             "x1: 4,0-4,1.5 [0|1] f0 4,1.5-4,3 [2|3] | runs 4,0-4,1.5 4,1.5-4,3",
             "x2: 8,0-8,1.5 [1|-] 8,1.5-8,3 [3|-] | runs 8,0-8,1.5 8,1.5-8,3",
             "y0: 0,0-4,0 [-|0] f0 4,0-8,0 [-|1] f0 | runs 0,0-4,0 4,0-8,0",
             "y1: 0,1.5-4,1.5 [0|2] 4,1.5-8,1.5 [1|3] | runs 0,1.5-4,1.5 4,1.5-8,1.5",
             "y2: 0,3-4,3 [2|-] 4,3-8,3 [3|-] | runs 0,3-4,3 4,3-8,3",
         }},
        // Merging drops the grid line no cell uses any more; unmerging gives back only the rows.
        {"a block merged, then unmerged", 3, 2,
         [](TableXItem& table) {
             table.mergeCells({0, 0}, {1, 1});
             // The merge takes away the last use of the line at x 4, but the third column still
             // uses the one at y 1.5. Unmerging can thus cut the block into an upper and a lower
             // cell, both 8 wide, and the new lower one is number 3.
             table.unmergeCells(table.cells());
         },
         {
             "x0: 0,0-0,1.5 [-|0] 0,1.5-0,3 [-|3] | runs 0,0-0,1.5 0,1.5-0,3",
             "x1: 8,0-8,1.5 [0|1] 8,1.5-8,3 [3|2] | runs 8,0-8,1.5 8,1.5-8,3",
             "x2: 12,0-12,1.5 [1|-] 12,1.5-12,3 [2|-] | runs 12,0-12,1.5 12,1.5-12,3",
             "y0: 0,0-8,0 [-|0] 8,0-12,0 [-|1] | runs 0,0-8,0 8,0-12,0",
             "y1: 0,1.5-8,1.5 [0|3] 8,1.5-12,1.5 [1|2] | runs 0,1.5-8,1.5 8,1.5-12,1.5",
             "y2: 0,3-8,3 [3|-] 8,3-12,3 [2|-] | runs 0,3-8,3 8,3-12,3",
         }},
        {"all merged", 2, 2, [](TableXItem& table) { table.mergeCells({0, 0}, {1, 1}); }, {
             "x0: 0,0-0,3 [-|0] | runs 0,0-0,3",
             "x1: 8,0-8,3 [0|-] | runs 8,0-8,3",
             "y0: 0,0-8,0 [-|0] | runs 0,0-8,0",
             "y1: 0,3-8,3 [0|-] | runs 0,3-8,3",
         }},
    };
    for (const EditCase& edited : cases) {
        SCOPED_TRACE(edited.name);
        // A fresh table for each case, so that no edit builds on an earlier one.
        const auto table = services.table(edited.columns, edited.rows);
        edited.edit(*table);
        const auto lines = describeLines(*table);
        EXPECT_EQ(lines, edited.lines);
    }
}

// Counts the rebuilds: each asks the first vertical line once.
class CountingTable : public TableXItem
{
public:
    using TableXItem::visibleEdges;
    // Counts and then hands on to the base, so the edges themselves are unchanged. Declaring this
    // overload would hide the others of the same name, which is why the base's are brought in
    // above. A direct call with the first vertical anchor would count as well, so the tests below
    // ask only for the whole list.
    Edges visibleEdges(std::shared_ptr<const tableX::XAnchor> anchor) const override
    {
        // The check for an empty list comes first, as front() on an empty vector is undefined.
        if (!xAnchors().empty() && anchor == xAnchors().front())
            ++rebuilds;
        return TableXItem::visibleEdges(anchor);
    }
    // Mutable because the counting happens inside a const method.
    mutable int rebuilds = 0;
};


// The same vertex objects, cells and frames, edge by edge.
void expectSameEdges(const ITableXItem::Edges& built, const ITableXItem::Edges& expected)
{
    // Different sizes end this helper, though not its caller, before the loop could index past the
    // end of the expected list.
    ASSERT_EQ(built.size(), expected.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE("edge " + std::to_string(i));
        // Compares pointers: two vertices at the same position but on different anchors count as
        // different here.
        EXPECT_EQ(built[i]->vertices, expected[i]->vertices);
        EXPECT_EQ(built[i]->firstCell, expected[i]->firstCell);
        EXPECT_EQ(built[i]->secondCell, expected[i]->secondCell);
        // Both or neither must have a frame; otherwise the dereferences below would read an empty
        // optional.
        ASSERT_EQ(built[i]->frameFormat.has_value(), expected[i]->frameFormat.has_value());
        if (built[i]->frameFormat) {
            EXPECT_EQ(built[i]->frameFormat->format, expected[i]->frameFormat->format);
            EXPECT_EQ(built[i]->frameFormat->selectionAfterEdge, expected[i]->frameFormat->selectionAfterEdge);
            EXPECT_EQ(built[i]->frameFormat->stackIndex, expected[i]->frameFormat->stackIndex);
        }
    }
}

// Each vertex linked to the last cached edge that ends at it on that side, and the cache, built from
// one walk over the cells, against the edges of each line asked for on its own (each line's cells
// found by a walk of their own).
void expectEdgesAsWorkedOut(TableXItem& table)
{
    // A setting the edges depend on, changed and changed back, makes the cache stale.
    const auto mode = table.vertexRenderMode();
    // Setting the value the table already has would leave the cache as it is, so a different mode
    // is set first: TopmostFrame if the mode is SameLines, and SameLines otherwise. The second
    // call restores it.
    table.setVertexRenderMode(mode == tableX::SameLines ? tableX::TopmostFrame : tableX::SameLines);
    table.setVertexRenderMode(mode);
    // A copy of the list, so it still holds these edges when the lines are asked for one by one
    // further down.
    const ITableXItem::Edges cache = table.visibleEdges();

    std::map<std::pair<const tableX::TableXVertex*, Side>, std::shared_ptr<TableXEdge>> lastHung;
    // Walked in list order, with a later edge overwriting an earlier one at the same vertex and
    // side. Whatever is left in the map is the link each vertex should have.
    for (const auto& edge : cache) {
        const bool vertical = edge->isVertical();
        lastHung[{edge->first().get(), vertical ? Side::Bottom : Side::Right}] = edge;
        lastHung[{edge->last().get(), vertical ? Side::Top : Side::Left}] = edge;
    }
    for (const auto& vertex : table.vertices())
        for (const Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
            // All four sides of each vertex are looked up, so a link left over from before an edit
            // fails as well: a side no cached edge hangs on must be null.
            const auto hung = lastHung.find({vertex.get(), side});
            EXPECT_EQ(vertex->edge(side), hung == lastHung.end() ? nullptr : hung->second);
        }

    // A line asked for on its own makes edges of its own and may link the vertices to them: asked
    // after the links are checked.
    ITableXItem::Edges expected;
    // Vertical lines before horizontal ones, as in the cache; the comparison goes index by index,
    // so another order would fail even with the same edges.
    for (const auto& x : table.xAnchors()) {
        const auto line = table.visibleEdges(std::shared_ptr<const tableX::XAnchor>(x));
        expected.insert(expected.end(), line.begin(), line.end());
    }
    for (const auto& y : table.yAnchors()) {
        const auto line = table.visibleEdges(std::shared_ptr<const tableX::YAnchor>(y));
        expected.insert(expected.end(), line.begin(), line.end());
    }
    expectSameEdges(cache, expected);
}

// Makes up to 12 edits on each of 6 tables and checks the cache after every step, so merges,
// splits, inserted rows, deleted columns and frames pile up in mixtures nobody wrote out by hand.
TEST(EdgeWalkTest, EdgesFromOneWalkAreTheEdgesOfEachLineOverRandomEdits)
{
    const TableServices services;
    // A fixed seed, so a failing round comes back on the next run and can be found by the round,
    // step and edit in its trace.
    std::mt19937 random(20261219);
    // Gives an index from 0 to count - 1, and 0 for an empty range, where the remainder would
    // divide by zero.
    const auto pick = [&random](std::size_t count) { return count == 0 ? 0 : random() % count; };
    const std::vector<std::vector<FrameLocation>> frames{
        {FrameLocation::OuterTop, FrameLocation::OuterRight, FrameLocation::OuterBottom, FrameLocation::OuterLeft},
        {FrameLocation::InnerHorizontal, FrameLocation::InnerVertical},
        {FrameLocation::OuterBottom},
    };
    for (int round = 0; round < 6; ++round) {
        // Three to seven columns and as many rows.
        const auto table = services.table(3 + pick(5), 3 + pick(5));
        for (int step = 0; step < 12; ++step) {
            // Read anew in each step, because the edit before may have added or removed columns
            // and rows.
            const auto columns = table->columns();
            const auto rows = table->rows();
            // Numbers 0 to 4 choose an edit and 5 unmerges. Kinds 2 and 3 also fall through to
            // unmerging when their extra condition fails.
            const std::size_t kind = pick(6);
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + " edit " +
                         std::to_string(kind));
            try {
                if (kind == 0) {
                    const std::size_t column = pick(columns.size());
                    const std::size_t row = pick(rows.size());
                    // The block reaches one or two columns and up to two rows further, cut off at
                    // the table's last column and row. From column 4 of 5 the end would be 5 or 6
                    // and becomes 4, which leaves a block one column wide.
                    table->mergeCells({column, row}, {std::min(column + 1 + pick(2), columns.size() - 1),
                                                      std::min(row + pick(3), rows.size() - 1)});
                } else if (kind == 1) {
                    const auto cells = table->cells();
                    table->splitCells({cells.at(pick(cells.size()))}, 1 + pick(2), 1 + pick(3));
                } else if (kind == 2 && !rows.empty()) {
                    table->insertRows({rows.at(pick(rows.size()))}, ITableXItem::After);
                } else if (kind == 3 && columns.size() > 2) {
                    // The condition on the column count leaves at least two columns, so repeated
                    // deletions cannot empty the table.
                    table->deleteColumns({columns.at(pick(columns.size()))});
                } else if (kind == 4) {
                    const auto cells = table->cells();
                    const std::size_t from = pick(cells.size());
                    // One to six cells in list order from a random start, cut off at the end of
                    // the list. They need not form a rectangle.
                    const ITableXItem::Cells some(cells.begin() + static_cast<long>(from),
                                                  cells.begin() + static_cast<long>(std::min(cells.size(), from + 1 + pick(6))));
                    table->addFrameFormat(some, frames.at(pick(frames.size())), *lineFormat(0.02 * (1 + pick(3))));
                } else {
                    table->unmergeCells(table->cells());
                }
            } catch (const tableX::TableXSelectionException&) {
                // A block that is no rectangle after earlier merges is refused unchanged.
            }
            // Runs after a refused edit too, since the table must still give consistent edges
            // then.
            expectEdgesAsWorkedOut(*table);
            // Later steps build on the same table, so one failure would repeat in each of them;
            // the test ends at the first.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A change only marks the cache as stale, and the next request for the edges does the work. Each
// count is therefore checked twice: after the change, when it must not have moved, and after two
// requests, when it must have grown by one.
TEST(EdgeCacheTest, RebuildsOnceAfterEachStaleMarkingChangeAndNeverBetween)
{
    const TableServices services;
    const auto table = std::make_shared<CountingTable>();
    // This table is made directly and not through the services, so it borrows the factory from one
    // of theirs. It has to be in place before the grid, as cells are created with it.
    table->setTextSerializationFactory(services.table()->textSerializationFactory());
    table->setGrid(2, 2);
    EXPECT_EQ(table->rebuilds, 0);
    table->visibleEdges();
    table->visibleEdges();
    // An explicit update of a list that is already current must not rebuild it either, so three
    // calls make one rebuild.
    table->updateVisibleEdges();
    EXPECT_EQ(table->rebuilds, 1);

    // Each entry has to be a real change from the state the table has when its turn comes, or no
    // rebuild would follow.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"updateCellFormat", [&] { table->updateCellFormat(); }},
        {"addFrameFormat",
         [&] { table->addFrameFormat(table->cells(), {FrameLocation::OuterTop}, *lineFormat(0.05)); }},
        {"setSingleHighPrioEdgeHandling", [&] { table->setSingleHighPrioEdgeHandling(tableX::UseAllEdges); }},
        {"setVertexRenderMode", [&] { table->setVertexRenderMode(tableX::SameFormat); }},
    };
    // One rebuild has happened so far; the four changes below bring the count to 5.
    int expected = 1;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(table->rebuilds, expected);
        table->visibleEdges();
        table->visibleEdges();
        EXPECT_EQ(table->rebuilds, ++expected);
    }
    // Setting a value the table has changes nothing; several changes make one rebuild.
    table->setVertexRenderMode(tableX::SameFormat);
    table->visibleEdges();
    EXPECT_EQ(table->rebuilds, expected);
    // Three changes in a row without a request between them: the count stays at 5, and the request
    // after them makes it 6.
    table->setVertexRenderMode(tableX::AllFramedEdges);
    table->setSingleHighPrioEdgeHandling(tableX::KeepSingle);
    table->updateCellFormat();
    EXPECT_EQ(table->rebuilds, expected);
    table->visibleEdges();
    EXPECT_EQ(table->rebuilds, expected + 1);
}

// Edges hold their cells and vertices hold their edges, so a stale cache could keep removed cells
// alive. Weak pointers show whether the last owner has let go, without asking for the edges again
// first.
TEST(EdgeCacheTest, CellsLeavingTheTableAreReleasedByTheCacheAtOnce)
{
    const TableServices services;
    const auto table = services.table(2, 2);
    table->addFrameFormat(table->cells(), {FrameLocation::OuterTop, FrameLocation::InnerVertical}, *lineFormat(0.05));
    ASSERT_FALSE(table->visibleEdges().empty());

    // One cell removed: no edge keeps it, and a save straight away writes three cells.
    std::weak_ptr<tableX::ITableXCell> removed = table->cell(1, 1);
    // The pointer passed in is a temporary that is gone at the end of this statement, so an owner
    // that remains afterwards is the table, its edges or its vertices.
    table->removeCell(table->cell(1, 1));
    EXPECT_TRUE(removed.expired());
    EXPECT_EQ(saveTable(*table)["cells"].size(), 3u);

    // A new grid drops every old cell, also from the edges hung on the vertices.
    const std::vector<std::weak_ptr<tableX::ITableXCell>> old = [&] {
        // The strong pointers in this list die with the lambda; only the weak ones leave it. A
        // list kept in the test itself would hold the old cells alive and make the check below
        // fail.
        const auto cells = table->cells();
        return std::vector<std::weak_ptr<tableX::ITableXCell>>(cells.begin(), cells.end());
    }();
    const std::weak_ptr<TableXEdge> oldEdge = table->visibleEdges().front();
    // Replaces the whole grid while the old edges are still cached and linked, so the cells, the
    // cache and the links all have to give way in one call.
    table->setGrid(3, 1);
    for (const auto& cell : old)
        EXPECT_TRUE(cell.expired());
    EXPECT_TRUE(oldEdge.expired());
    const Json saved = saveTable(*table);
    EXPECT_EQ(saved["cells"].size(), 3u);
    // Three columns in one row: 4 vertical lines of 1 piece and 2 horizontal lines of 3 pieces
    // make 10.
    EXPECT_EQ(table->visibleEdges().size(), 10u);
}

// Comparing with a plain less-than would make NaN equivalent to both 1 and 2 although 1 is less
// than 2. Equivalence would then not carry over, and the standard sort and ordered containers have
// undefined behaviour with such an order.
TEST(EdgeOrderTest, NaNPositionsKeepTheOrderStrictAndWeak)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto y = std::make_shared<tableX::YAnchor>(0.0);
    std::vector<std::shared_ptr<tableX::TableXVertex>> vertices;
    for (const double x : {1.0, nan, 2.0, nan})
        vertices.push_back(vertexAt(std::make_shared<tableX::XAnchor>(x), y));
    const auto less = [](const auto& a, const auto& b) { return tableX::vertexLess(*a, *b); };
    // Two vertices are equivalent when neither comes before the other, which is how the standard
    // library reads an order. The loops below try all 64 triples of the four vertices.
    const auto equivalent = [&](const auto& a, const auto& b) { return !less(a, b) && !less(b, a); };
    for (const auto& a : vertices) {
        EXPECT_FALSE(less(a, a));
        for (const auto& b : vertices)
            for (const auto& c : vertices) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    EXPECT_TRUE(equivalent(a, c));
                }
            }
    }
    // Numbers first, the NaNs after them and equal to each other.
    EXPECT_TRUE(less(vertices[0], vertices[2]) && less(vertices[2], vertices[1]));
    EXPECT_TRUE(equivalent(vertices[1], vertices[3]));
}

TEST(EdgeOrderTest, AGridLineAtNaNStillGivesEveryCellSide)
{
    const TableServices services;
    const auto table = services.table(3, 2);
    // Comparisons with NaN are false, even with itself, so code that matches positions by number
    // can lose pieces here. The line is still the same anchor, so the edge count must be that of
    // an ordinary 3 by 2 grid: 17.
    table->xAnchors()[1]->setPosition(std::numeric_limits<double>::quiet_NaN());
    table->addFrameFormat(table->cells(), {FrameLocation::OuterTop, FrameLocation::InnerVertical}, *lineFormat(0.05));
    const auto& edges = table->visibleEdges();
    // 4 vertical lines and 3 horizontal lines of 2 and 3 pieces.
    EXPECT_EQ(edges.size(), 4u * 2u + 3u * 3u);
    // An edge with no cell on either side would be a leftover piece that borders nothing.
    for (const auto& edge : edges)
        EXPECT_TRUE(edge->firstCell || edge->secondCell);
}

// Outer frame --------------------------------------------------------------------------------------

TEST(OuterFrameTest, WithoutFramedBorderEdgesTheFrameIsTheShape)
{
    const TableServices services;
    const auto table = services.table(2, 2);
    // Moved away from zero, so a frame that ignored the origin would be noticed.
    table->setOrigin({1.0, 2.0});
    // The inner lines are thick at 0.5, so even one of them counted by mistake would change the
    // size clearly. Only frames on the border may widen the outer frame.
    table->addFrameFormat(table->cells(), {FrameLocation::InnerHorizontal, FrameLocation::InnerVertical},
                          *lineFormat(0.5));
    // Brings the edges up to date with the new frame before the outer frame is read.
    table->visibleEdges();
    EXPECT_EQ(table->outerFrame().origin().x, 1.0);
    EXPECT_EQ(table->outerFrame().origin().y, 2.0);
    // Two columns of 4 and two rows of 1.5. These values are exact in binary, so they can be
    // compared without a tolerance.
    EXPECT_EQ(table->outerFrame().width(), 8.0);
    EXPECT_EQ(table->outerFrame().height(), 3.0);
    EXPECT_EQ(table->outerFrameMarginTopLeft(), (tableX::Coords{0.0, 0.0}));
    EXPECT_EQ(table->outerFrameMarginBottomRight(), (tableX::Coords{0.0, 0.0}));
}

// A line of 0.1 lies wholly outside each border, so the frame grows by 0.1 on every side of the 4
// by 1.5 cell.
TEST(OuterFrameTest, LinesOutsideTheBorderWidenTheFrameByTheirBand)
{
    const TableServices services;
    const auto table = services.table(1, 1);
    table->setOrigin({1.0, 2.0});
    table->addFrameFormat(table->cells(),
                          {FrameLocation::OuterTop, FrameLocation::OuterRight, FrameLocation::OuterBottom,
                           FrameLocation::OuterLeft},
                          *lineFormat(0.1));
    std::vector<bool> selectionAfter;
    // All four sides of the only cell are framed, so each edge has a format to dereference.
    for (const auto& edge : table->visibleEdges())
        selectionAfter.push_back(edge->frameFormat->selectionAfterEdge);
    // Left, right, top, bottom: the cell lies after the top and the left edge.
    EXPECT_EQ(selectionAfter, (std::vector<bool>{true, false, true, false}));
    // The origin moves from 1, 2 to 0.9, 1.9, and the size grows by two bands to 4.2 by 1.7. A
    // tolerance is needed because 0.1 has no exact binary form.
    EXPECT_NEAR(table->outerFrame().origin().x, 0.9, 1e-12);
    EXPECT_NEAR(table->outerFrame().origin().y, 1.9, 1e-12);
    EXPECT_NEAR(table->outerFrame().width(), 4.2, 1e-12);
    EXPECT_NEAR(table->outerFrame().height(), 1.7, 1e-12);
    // The margins are signed offsets from the shape's corners: negative at the top left, where the
    // frame reaches left and up, and positive at the bottom right.
    EXPECT_NEAR(table->outerFrameMarginTopLeft().x, -0.1, 1e-12);
    EXPECT_NEAR(table->outerFrameMarginTopLeft().y, -0.1, 1e-12);
    EXPECT_NEAR(table->outerFrameMarginBottomRight().x, 0.1, 1e-12);
    EXPECT_NEAR(table->outerFrameMarginBottomRight().y, 0.1, 1e-12);
}

TEST(OuterFrameTest, AFrameWithoutLinesAddsNothing)
{
    // The frame stack refuses such formats; an edge may still meet one, and adds nothing.
    const TableServices services;
    const auto table = services.table(1, 1);
    const auto lineless = std::make_shared<tableX::FrameFormat>(std::vector<tableX::FrameLineFormat>{});
    // Writes the format straight into the cached edges, which are shared objects. Nothing marks
    // the cache as stale, so the edges keep it.
    for (const auto& edge : table->visibleEdges())
        edge->frameFormat = tableX::EdgeFormat{lineless, true, 0};
    // Called directly so that the frame is worked out from the edges as just changed. With no
    // lines there is no band to measure, and the width stays that of the bare cell.
    EXPECT_NO_THROW(table->updateOuterFrame());
    EXPECT_EQ(table->outerFrameMarginTopLeft(), (tableX::Coords{0.0, 0.0}));
    EXPECT_EQ(table->outerFrameMarginBottomRight(), (tableX::Coords{0.0, 0.0}));
    EXPECT_EQ(table->outerFrame().width(), 4.0);
}

} // namespace
} // namespace JXV::worksheet::model::test
