// Cell lookup and selection geometry of the table item: cells by grid position and point, bounding
// rectangles, minimal rectangular blocks, neighbours and the cells along an anchor.

#include "TableItemTestSupport.h"
#include "TableLookupTestSupport.h"

#include <Tessel/table/TableXUtils.h>
#include <Tessel/table/VertexRectangle.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::Coords;
using tableX::ITableXCell;
using tableX::Side;
using tableX::TableXItem;

using CellPtr = std::shared_ptr<ITableXCell>;
using Cells = std::vector<CellPtr>;

// The largest index there is. Adding one to it wraps to 0, so a range check or clamp written as
// index + 1 would take this position for one inside the grid.
constexpr std::size_t kFar = std::numeric_limits<std::size_t>::max();

// The same cells, whatever the order.
void expectSameCells(Cells actual, Cells expected)
{
    // Shared pointers sort by address. That order means nothing in itself, but it is the same on
    // both sides, so the comparison ignores the list order and still notices a cell that is
    // missing or listed twice.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
}

TEST(TableCellLookup, FindsAMergedCellFromEveryGridPositionItCovers)
{
    const auto table = tableWithGrid(3, 3);
    // The block runs from column 0, row 0 to column 1, row 1, both ends included. It replaces four
    // of the nine cells with one, which leaves 9 - 4 + 1 = 6.
    const auto merged = mergeBlock(*table, 0, 0, 1, 1);
    for (const auto& [column, row] : std::vector<TableXItem::GridPosition>{{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        EXPECT_EQ(table->cell(column, row), merged) << column << "," << row;
    EXPECT_NE(table->cell(2, 2), merged);

    // The merged cell covers four of the nine positions asked for but may be returned only once,
    // hence six cells and not nine.
    const auto block = table->cells({0, 0}, {2, 2});
    EXPECT_EQ(block.size(), 6u);
    expectSameCells(block, table->cells());
    // The block comes back ordered by cell address, not by row and column, so callers cannot read
    // grid positions from the order of the result.
    EXPECT_TRUE(std::is_sorted(block.begin(), block.end(), std::less<>()));

    // Both ends of a range are included. A start behind its end gives nothing, an end past the
    // grid is cut back to the last column and row, and a start past the grid gives nothing. The
    // last case asks only for position 1,1, which is not the merged cell's top left, and still
    // finds that cell.
    const struct
    {
        const char* name;
        TableXItem::GridPosition from;
        TableXItem::GridPosition to;
        std::size_t count;
    } blocks[] = {
        {"no column", {1, 1}, {0, 1}, 0},
        {"no row", {0, 2}, {0, 1}, 0},
        {"clamped to the grid", {0, 0}, {kFar, kFar}, 6},
        {"right column", {2, 0}, {2, 2}, 3},
        {"outside", {3, 0}, {5, 2}, 0},
        {"merged cell alone", {1, 1}, {1, 1}, 1},
    };
    for (const auto& b : blocks)
        EXPECT_EQ(table->cells(b.from, b.to).size(), b.count) << b.name;
    expectGridInvariants(*table);
}

// Whatever order the cell list has come to, a lookup finds the cell a walk over the list finds.
TEST(TableCellLookup, LookupsAgreeWithAWalkOverTheListInAnyOrder)
{
    // The reference answer, taken from the cells' own border lines and not from any index. The
    // comparisons are strict, so a point on a line lies in no cell, just as the point lookup has
    // it.
    const auto walked = [](const TableXItem& table, const Coords& p) -> CellPtr {
        for (const CellPtr& cell : table.cells())
            if (cell->left()->position() < p.x && p.x < cell->right()->position() && cell->top()->position() < p.y &&
                p.y < cell->bottom()->position())
                return cell;
        return nullptr;
    };
    const auto table = tableWithGrid(4, 3);
    mergeBlock(*table, 1, 1, 2, 1);
    // One row and one column are added to the 4 by 3 grid, giving the 5 columns and 4 rows of the
    // loops below. Column 2 is one that the merged cell covers, so the new column goes in at a
    // merged place.
    table->insertRows({table->rows()[0]}, TableXItem::After);
    table->insertColumns({table->columns()[2]}, TableXItem::Before);
    for (std::size_t column = 0; column < 5; ++column)
        for (std::size_t row = 0; row < 4; ++row) {
            SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
            // The middle between two neighbouring lines is off every line. Five columns have six
            // lines, so column + 1 stays in range.
            const double x = (table->xAnchors()[column]->position() + table->xAnchors()[column + 1]->position()) / 2;
            const double y = (table->yAnchors()[row]->position() + table->yAnchors()[row + 1]->position()) / 2;
            // Without this check a walk that finds nothing would agree with a lookup that finds
            // nothing, and the comparisons below would pass without proving anything.
            ASSERT_TRUE(walked(*table, {x, y}));
            EXPECT_EQ(table->cell(column, row), walked(*table, {x, y}));
            EXPECT_EQ(table->cell(Coords{x, y}), walked(*table, {x, y}));
        }
    expectGridInvariants(*table);
}

TEST(TableCellLookup, GridPositionsAndPointsOutsideTheCellsFindNothing)
{
    const auto table = tableWithGrid(3, 2);
    // With 3 columns and 2 rows the last valid position is 2,1. Each index is tried one past its
    // end and at the largest value while the other index is valid.
    EXPECT_FALSE(table->cell(3, 0));
    EXPECT_FALSE(table->cell(0, 2));
    EXPECT_FALSE(table->cell(kFar, 0));
    EXPECT_FALSE(table->cell(0, kFar));
    EXPECT_EQ(table->cell(2, 1), table->cells().back());

    // The first inner lines lie at x = 4 and y = 1.5. A point exactly on one of them belongs to
    // neither neighbour.
    EXPECT_FALSE(table->cell(Coords{4.0, 0.5}));
    EXPECT_FALSE(table->cell(Coords{1.0, 1.5}));
    EXPECT_FALSE(table->cell(Coords{-1.0, 0.5}));
    // A billionth beside the line is already inside a cell, so the lookup must not widen the lines
    // by a tolerance of that size.
    EXPECT_EQ(table->cell(Coords{4.0 + 1e-9, 0.5}), table->cell(1, 0));
    EXPECT_EQ(table->cell(Coords{4.0 - 1e-9, 1.5 + 1e-9}), table->cell(0, 1));

    // No entry for the y axis means no row and so no cell, although x lines exist. Position 0,0
    // must then find nothing instead of reading an empty list.
    const auto empty = tableWithGrid(std::vector<double>{2.0, 3.0}, {});
    EXPECT_FALSE(empty->cell(0, 0));
    EXPECT_TRUE(empty->cells({0, 0}, {1, 1}).empty());
    expectGridInvariants(*table);
    expectGridInvariants(*empty);
}

TEST(TableCellLookup, BoundingRectanglesOfSelections)
{
    const auto table = tableWithGrid(2, 2);
    const auto a = table->cell(0, 0);
    const auto b = table->cell(1, 0);
    const auto c = table->cell(0, 1);
    const auto d = table->cell(1, 1);
    EXPECT_FALSE(table->movableEdges(Cells{}));

    const auto whole = table->movableEdges(Cells{a, b, c, d});
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->isValid());
    EXPECT_EQ(whole->topLeft, a->topLeft());
    EXPECT_EQ(whole->bottomRight, d->bottomRight());
    EXPECT_EQ(table->cellsCoveredByRectangle(*whole), table->cells());

    // Without b, the top right corner stays on a's vertex while the bottom right comes from d.
    // These two do not share a vertical line, so the four corners form no rectangle and cover no
    // cells.
    const auto diagonal = table->movableEdges(Cells{a, d});
    EXPECT_EQ(diagonal->topLeft, a->topLeft());
    EXPECT_EQ(diagonal->bottomRight, d->bottomRight());
    EXPECT_EQ(diagonal->topRight, a->topRight());
    EXPECT_EQ(diagonal->bottomLeft, a->bottomLeft());
    EXPECT_FALSE(diagonal->isValid());
    EXPECT_TRUE(table->cellsCoveredByRectangle(*diagonal).empty());

    // With d missing, the bottom right corner is b's and lies one row above the bottom left one,
    // which is c's.
    const auto corner = table->movableEdges(Cells{a, b, c});
    EXPECT_EQ(corner->bottomRight, b->bottomRight());
    EXPECT_EQ(corner->bottomLeft, c->bottomLeft());
    EXPECT_FALSE(corner->isValid());

    // Only touching the rectangle along a line is not covering it.
    const auto single = table->movableEdges(Cells{a});
    EXPECT_EQ(table->cellsCoveredByRectangle(*single), Cells{a});
    expectGridInvariants(*table);
}

TEST(TableCellLookup, ACShapedSelectionCoversTheCellItSurrounds)
{
    const auto table = tableWithGrid(2, 3);
    // Five of the six cells; the one at 1,1 is left out. All four outer corners still belong to
    // selected cells, so the rectangle is valid and takes in the missing cell.
    const Cells selection{table->cell(0, 0), table->cell(1, 0), table->cell(0, 1), table->cell(0, 2), table->cell(1, 2)};
    const auto rectangle = table->movableEdges(selection);
    ASSERT_TRUE(rectangle);
    EXPECT_TRUE(rectangle->isValid());
    EXPECT_EQ(table->cellsCoveredByRectangle(*rectangle), table->cells());
    expectGridInvariants(*table);
}

TEST(TableCellLookup, MinimalBlocksGrowUntilNoCellCrossesThem)
{
    const auto table = tableWithGrid(2, 3);
    const auto top = table->cell(1, 0);
    const auto bottom = table->cell(1, 2);
    // The middle row becomes one cell across both columns. A block from top to bottom in column 1
    // would cut through it, so the block must grow to column 0 and ends up as the whole table. The
    // cell top alone meets it only at an edge and does not grow.
    mergeBlock(*table, 0, 1, 1, 1);
    EXPECT_TRUE(table->getMinimalRectCells({}).empty());
    EXPECT_EQ(table->getMinimalRectCells({top}), Cells{top});
    EXPECT_EQ(table->getMinimalRectCells({top, bottom}), table->cells());

    // A block at the grid's edge cannot grow past it.
    const auto wide = tableWithGrid(3, 1);
    // Two cells remain, each reaching an outer edge of the grid. Whichever is last in the list is
    // already a complete block.
    mergeBlock(*wide, 0, 0, 1, 0);
    expectSameCells(wide->getMinimalRectCells({wide->cells().back()}), {wide->cells().back()});
    expectGridInvariants(*table);
    expectGridInvariants(*wide);
}

TEST(TableCellLookup, NeighboursOnOneSide)
{
    const auto table = tableWithGrid(2, 2);
    Cells selection{table->cell(0, 0)};
    EXPECT_EQ(table->getNeighborCells(selection, Side::Right, false), Cells{table->cell(1, 0)});
    EXPECT_EQ(table->getNeighborCells(selection, Side::Bottom, false), Cells{table->cell(0, 1)});
    EXPECT_TRUE(table->getNeighborCells(selection, Side::Top, false).empty());
    // Side value 4 gives an empty result here, whereas hasTouchingCells throws for it.
    EXPECT_TRUE(table->getNeighborCells(selection, static_cast<Side>(4), false).empty());
    Cells none;
    EXPECT_TRUE(table->getNeighborCells(none, Side::Right, false).empty());

    // The new neighbour spans rows 0 and 1 while the selection covers only row 0. With the last
    // argument false it is returned all the same; with true it is left out because it reaches past
    // the selection.
    const auto merged = mergeBlock(*table, 1, 0, 1, 1);
    EXPECT_EQ(table->getNeighborCells(selection, Side::Right, false), Cells{merged});
    EXPECT_TRUE(table->getNeighborCells(selection, Side::Right, true).empty());
    expectGridInvariants(*table);
}

TEST(TableCellLookup, TouchingCellsNeedASharedLineAndOverlappingSpans)
{
    const auto table = tableWithGrid(2, 2);
    const auto a = table->cell(0, 0);
    const auto b = table->cell(1, 0);
    const auto d = table->cell(1, 1);
    EXPECT_TRUE(tableX::hasTouchingCells(a, {b}, Side::Right));
    // One touching cell in the list is enough: d lies below b, but a is to its left.
    EXPECT_TRUE(tableX::hasTouchingCells(b, {d, a}, Side::Left));
    // The right line of a is the left line of d, but their rows do not overlap and they meet only
    // in a corner.
    EXPECT_FALSE(tableX::hasTouchingCells(a, {d}, Side::Right));
    EXPECT_FALSE(tableX::hasTouchingCells(a, {b}, Side::Left));
    EXPECT_FALSE(tableX::hasTouchingCells(a, {b}, tableX::noSide));
    // Has to exist before the throwing call, since the warning is logged during that call.
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { tableX::hasTouchingCells(a, {b}, static_cast<Side>(4)); }),
              "Unhandled Side detected");
    ASSERT_FALSE(capture.warnings().empty());
    EXPECT_NE(capture.warnings().front().find("Libraries/Tessel/table/TableXUtils"), std::string::npos);
    EXPECT_NE(capture.warnings().front().find("[hasTouchingCells]"), std::string::npos);
}

TEST(TableCellLookup, CellsAlongAnAnchor)
{
    const auto table = tableWithGrid(3, 3);
    const auto merged = mergeBlock(*table, 0, 0, 1, 1);
    const auto& x = table->xAnchors();
    const auto& y = table->yAnchors();
    expectSameCells(table->cellsWithTopAnchor(y[0]), {merged, table->cell(2, 0)});
    // First means top for a y line and left for an x line; second means bottom and right. One call
    // thus serves both directions, and the kind of line decides.
    expectSameCells(table->cellsWithFirstAnchor(y[0]), {merged, table->cell(2, 0)});
    expectSameCells(table->cellsWithBottomAnchor(y[2]), {merged, table->cell(2, 1)});
    expectSameCells(table->cellsWithSecondAnchor(y[2]), {merged, table->cell(2, 1)});
    expectSameCells(table->cellsWithLeftAnchor(x[2]), {table->cell(2, 0), table->cell(2, 1), table->cell(2, 2)});
    // In rows 0 and 1 the merged cell hides this line, so only the bottom row has a cell that
    // starts or ends there.
    expectSameCells(table->cellsWithFirstAnchor(x[1]), {table->cell(1, 2)});
    expectSameCells(table->cellsWithRightAnchor(x[1]), {table->cell(0, 2)});
    expectSameCells(table->cellsWithSecondAnchor(x[2]), {merged, table->cell(1, 2)});
    // Covering means that the line runs through the inside of a cell. A line that is merely the
    // cell's border, such as x[0], does not count.
    EXPECT_EQ(table->cellsCoveringAnchor(x[1]), Cells{merged});
    EXPECT_EQ(table->cellsCoveringAnchor(y[1]), Cells{merged});
    EXPECT_TRUE(table->cellsCoveringAnchor(x[0]).empty());
    expectGridInvariants(*table);
}

} // namespace
} // namespace JXV::worksheet::model::test
