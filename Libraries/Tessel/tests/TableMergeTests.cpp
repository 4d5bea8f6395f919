/*
 * Checks merging, splitting and unmerging of table cells, and that the table is still sound and
 * can be saved afterwards. Each test changes a small grid, looks at the cells and anchors that
 * remain, and in most cases ends with a round trip through the saved form. Refused operations are
 * checked by comparing the saved table before and after, and a counter on the table's change
 * signal shows how often listeners are told.
 */
#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXSelectionException.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::ITableXCell;
using tableX::ITableXItem;
using tableX::TableXItem;
using tableX::TableXSelectionException;

struct MergeTest : ::testing::Test
{
    TableServices services;

    // The qualified name is needed: inside the fixture this member hides the free function of the
    // same name, and an unqualified call would find only the member with its single parameter.
    void expectSoundRoundTrip(const TableXItem& table) const { test::expectSoundRoundTrip(table, services.factoryManager); }
};

TEST_F(MergeTest, TwoByTwoMergesIntoTheFirstCellGivenWithOneNotification)
{
    const auto table = services.table(2, 2);
    const auto cells = table->cells();
    // The text goes into the last cell, which is then listed first in the merge, so the test can
    // tell the first cell given from the first in the table.
    setCellText(cells[3], "kept");
    int changes = 0;
    bool transformingWhenNotified = false;
    // Declared after the variables the lambda captures by reference, so the connection is cut
    // before they go out of scope.
    const nod::scoped_connection watch = table->tableChangedSignal().connect([&] {
        ++changes;
        // Read inside the callback, as the flag is expected to be set during the notification and
        // cleared once the merge has returned.
        transformingWhenNotified = table->transformationInProgress();
    });

    const auto kept = table->mergeCells({cells[3], cells[0], cells[1], cells[2]});

    EXPECT_EQ(kept, cells[3]);
    EXPECT_EQ(cellTextOf(kept), "kept");
    ASSERT_EQ(table->cells().size(), 1u);
    // With one cell left, nothing uses the inner column and row lines any more, so each axis goes
    // from three anchors to two.
    EXPECT_EQ(table->xAnchors().size(), 2u);
    EXPECT_EQ(table->yAnchors().size(), 2u);
    EXPECT_EQ(table->vertices().size(), 4u);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(transformingWhenNotified);
    EXPECT_FALSE(table->transformationInProgress());
    expectSoundRoundTrip(*table);
}

TEST_F(MergeTest, NonRectangularSelectionsThrowAndLeaveTheTableAlone)
{
    struct Case
    {
        std::size_t columns, rows;
        // Column first, then row.
        std::vector<std::pair<std::size_t, std::size_t>> picks;
    };
    // The ring holds all four corners of the 2 x 3 block and five of its six cells, so a check of
    // the corners alone would let it pass.
    const std::vector<Case> cases{
        {2, 2, {{0, 0}, {1, 1}}},                         // diagonal
        {2, 2, {{0, 0}, {1, 0}, {0, 1}}},                 // an L
        {2, 2, {{0, 0}, {0, 0}}},                         // one cell twice
        {2, 3, {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}}}, // a ring around (1,1)
    };
    for (const auto& c : cases) {
        const auto table = services.table(c.columns, c.rows);
        ITableXItem::Cells picked;
        for (const auto& [column, row] : c.picks)
            picked.push_back(table->cell(column, row));
        // Comparing the saved form catches a change to anything that is stored, not just to the
        // number of cells.
        const Json before = saveTable(*table);
        int changes = 0;
        const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });

        EXPECT_EQ(thrownMessage<TableXSelectionException>([&] { table->mergeCells(picked); }),
                  "Selected cells must form a rectangle to be merged");

        EXPECT_EQ(saveTable(*table), before);
        EXPECT_EQ(changes, 0);
        // The exception must not leave the table marked as being transformed.
        EXPECT_FALSE(table->transformationInProgress());
        expectSoundRoundTrip(*table);
    }
}

// Columns 0 and 1 of a 3 x 3 grid whose first column and the middle row's cells of columns 1 and 2
// were merged before: the selection's corners come from the tall cell and the top and bottom cells
// of column 1, a valid rectangle that the wide cell overlaps but does not fit in.
TEST_F(MergeTest, ASelectedCellReachingOutOfTheRectangleIsRefused)
{
    // Both overloads have to refuse the same selection: the one taking two corner positions and
    // the one taking a list of cells.
    for (const bool byPositions : {false, true}) {
        SCOPED_TRACE(byPositions ? "by grid positions" : "by cells");
        const auto table = services.table(3, 3);
        const auto tall = table->mergeCells(ITableXItem::GridPosition{0, 0}, ITableXItem::GridPosition{0, 2});
        const auto wide = table->mergeCells(ITableXItem::GridPosition{1, 1}, ITableXItem::GridPosition{2, 1});
        // A merged cell is found from each grid position it covers, so its last position gives
        // back the same cell. The picks below depend on this.
        ASSERT_EQ(table->cell(0, 2), tall);
        ASSERT_EQ(table->cell(2, 1), wide);
        const Json before = saveTable(*table);
        int changes = 0;
        const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });

        if (byPositions) {
            EXPECT_THROW(table->mergeCells(ITableXItem::GridPosition{0, 0}, ITableXItem::GridPosition{1, 2}),
                         TableXSelectionException);
        } else {
            EXPECT_THROW(table->mergeCells({tall, table->cell(1, 0), wide, table->cell(1, 2)}), TableXSelectionException);
        }

        EXPECT_EQ(saveTable(*table), before);
        EXPECT_EQ(changes, 0);
        expectSoundRoundTrip(*table);
    }
}

TEST_F(MergeTest, TopRowMergeKeepsAnchorsTheRowsBelowUse)
{
    const auto table = services.table(3, 3);
    table->mergeCells({table->cell(0, 0), table->cell(1, 0), table->cell(2, 0)});
    // The cells of the two lower rows still end at the inner column lines, so all four anchors
    // stay. The cells go from 9 to 9 - 3 + 1 = 7.
    EXPECT_EQ(table->xAnchors().size(), 4u);
    EXPECT_EQ(table->cells().size(), 7u);
    expectSoundRoundTrip(*table);
}

// An empty selection gives null and a single cell gives itself back, in both cases without a
// notification.
TEST_F(MergeTest, EmptyAndSingleSelectionsChangeNothing)
{
    const auto table = services.table(2, 2);
    int changes = 0;
    const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });
    EXPECT_EQ(table->mergeCells(ITableXItem::Cells{}), nullptr);
    const auto only = table->cell(1, 1);
    EXPECT_EQ(table->mergeCells({only}), only);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(table->cells().size(), 4u);
}

// Two corner positions carry no order of preference, unlike a list of cells, so the first cell of
// the block in table order survives. The 2 x 2 block leaves 9 - 4 + 1 = 6 cells.
TEST_F(MergeTest, MergeByGridPositionsKeepsTheFirstCellInTableOrder)
{
    const auto table = services.table(3, 3);
    const auto first = table->cell(1, 1);
    setCellText(first, "first");
    const auto kept = table->mergeCells(ITableXItem::GridPosition{1, 1}, ITableXItem::GridPosition{2, 2});
    EXPECT_EQ(kept, first);
    EXPECT_EQ(table->cells().size(), 6u);
    expectSoundRoundTrip(*table);
}

TEST_F(MergeTest, MergedCellsLeaveFrameSelectionsSoSavingWorks)
{
    const auto table = services.table(2, 2);
    const auto cells = table->cells();
    // The merge keeps cells[0], so both cells of this selection leave the table while the frame
    // still lists them.
    table->addFrameFormat({cells[1], cells[3]}, {tableX::FrameLocation::OuterTop}, *lineFormat(0.1));
    table->mergeCells(cells);
    expectSoundRoundTrip(*table);
}

// A selection may list a cell more than once, as a caller made it or a stored file holds it. When the
// cell leaves the table, every listing goes with it, or the next save meets a cell written nowhere.
TEST_F(MergeTest, ACellListedSeveralTimesInAFrameSelectionLeavesItWhole)
{
    enum class Leaving { Merge, Split, RowDeletion };
    for (const Leaving leaving : {Leaving::Merge, Leaving::Split, Leaving::RowDeletion}) {
        // With two or three listings, taking out just the first one found would leave at least one
        // behind.
        for (const std::size_t listings : {2u, 3u}) {
            for (const bool stored : {false, true}) {
                SCOPED_TRACE(testing::Message() << "leaving " << static_cast<int>(leaving) << ", listed " << listings
                                                << (stored ? " in a stored table" : ""));
                auto table = services.table(1, 2);
                // Lists the lower cell as often as asked, followed by the upper cell once. The
                // lower one is the cell that leaves in each of the three ways below.
                ITableXItem::Cells selection(listings, table->cell(0, 1));
                selection.push_back(table->cell(0, 0));
                table->addFrameFormat(selection, {tableX::FrameLocation::OuterTop}, *lineFormat(0.1));
                if (stored) {
                    table = readTable(saveTable(*table), services.factoryManager);
                    ASSERT_TRUE(table);
                    // The table read back is a new object that was handed only the factory
                    // manager, so the node factory is set on it here.
                    table->setNodeFactory(services.factory);
                }
                // Held as an undo step would hold them, so the leaving cell stays alive.
                const auto cells = table->cells();
                std::shared_ptr<ITableXItem> other;
                switch (leaving) {
                case Leaving::Merge:
                    // The upper cell is given first and therefore kept.
                    table->mergeCells({table->cell(0, 0), table->cell(0, 1)});
                    break;
                case Leaving::Split:
                    // Cuts at the line between the two rows, so the lower cell moves to the table
                    // returned.
                    other = table->splitTable(table->yAnchors()[1]->position(), ITableXItem::Horizontal);
                    break;
                case Leaving::RowDeletion:
                    table->deleteRows(std::vector<std::shared_ptr<tableX::Row>>{table->rows()[1]});
                    break;
                }
                EXPECT_EQ(table->cells().size(), 1u);
                EXPECT_NO_THROW(expectSoundRoundTrip(*table));
                // Only the split sets other; in the remaining cases the cast of a null pointer
                // gives null and this check is skipped.
                if (const auto made = std::dynamic_pointer_cast<TableXItem>(other)) {
                    EXPECT_NO_THROW(expectSoundRoundTrip(*made));
                }
            }
        }
    }
}

TEST_F(MergeTest, UnmergeGivesTheCellBackItsTopLeftAndNewEmptyCells)
{
    const auto table = services.table(3, 2);
    const auto merged = table->mergeCells(table->cells());
    // The inner anchors left with the merge; a split brings them back.
    ASSERT_EQ(table->xAnchors().size(), 2u);
    auto parts = table->splitCells({merged}, 3, 2);
    ASSERT_EQ(parts.size(), 6u);
    const auto again = table->mergeCells(parts);
    setCellText(again, "content");
    table->splitCell(again, 1, 1);
    // Re-add the inner anchors without cells on them, so the merged cell spans 3 x 2 rectangles.
    table->anchorAt(table->xAnchors(), 4.0);
    table->anchorAt(table->xAnchors(), 8.0);
    table->anchorAt(table->yAnchors(), 1.5);
    int changes = 0;
    const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });

    // The result runs row by row: with three columns, index 1 starts at x = 4.0 in the first row
    // and index 3 opens the second row at y = 1.5. The merged cell itself comes first and shrinks
    // to the top left rectangle with its content.
    const auto result = table->unmergeCells({again});

    ASSERT_EQ(result.size(), 6u);
    EXPECT_EQ(result[0], again);
    EXPECT_EQ(cellTextOf(result[0]), "content");
    EXPECT_EQ(result[0]->right()->position(), 4.0);
    for (std::size_t i = 1; i < result.size(); ++i)
        EXPECT_EQ(cellTextOf(result[i]), "");
    EXPECT_EQ(result[1]->left()->position(), 4.0);
    EXPECT_EQ(result[3]->top()->position(), 1.5);
    // The row fitting finishes its own change, then the unmerge notifies.
    EXPECT_EQ(changes, 2);
    expectSoundRoundTrip(*table);

    // Plain cells come back unchanged, with the notifications still.
    changes = 0;
    const auto plain = table->unmergeCells({result[1], result[2]});
    EXPECT_EQ(plain, (ITableXItem::Cells{result[1], result[2]}));
    EXPECT_EQ(changes, 2);
}

TEST_F(MergeTest, SplitAddsOrReusesAnchorsAndCopiesTheFormat)
{
    const auto table = services.table(2, 3);
    const auto middle = table->cell(0, 1);
    // Set before the split, so that the new cell's padding shows whether the format was copied.
    middle->format().setPadding(tableX::Side::Left, 0.7);
    // Halves the first column, which runs from 0 to 4, and so adds one anchor at 2.
    const auto parts = table->splitCells({middle}, 2, 1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], middle);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 4, 8}));
    EXPECT_EQ(parts[1]->format().padding(tableX::Side::Left), std::optional<double>(0.7));
    // The neighbours above and below span the new anchor.
    EXPECT_EQ(table->cell(0, 0), table->cell(1, 0));
    expectSoundRoundTrip(*table);

    // Two equal columns merged and split in two reuse the middle anchor.
    const auto equal = services.table(2, 1);
    const auto one = equal->mergeCells(equal->cells());
    // The merge dropped the middle anchor, so it is put back for the split to find.
    equal->anchorAt(equal->xAnchors(), 4.0);
    const auto before = equal->xAnchors();
    ASSERT_EQ(before.size(), 3u);
    equal->splitCells({one}, 2, 1);
    // Compares the anchors as shared pointers, so a new anchor at the same position would not pass
    // as the old one.
    EXPECT_EQ(equal->xAnchors(), before);
    expectSoundRoundTrip(*equal);
}

TEST_F(MergeTest, SplitCountsOfZeroOneAndTheLimits)
{
    const auto table = services.table(2, 2);
    EXPECT_TRUE(table->splitCells({table->cell(0, 0)}, 0, 2).empty());
    EXPECT_TRUE(table->splitCells({table->cell(0, 0)}, 2, 0).empty());
    EXPECT_TRUE(table->splitCells({}, 2, 2).empty());
    // Splitting several cells into 1 x 1 merges them, so the four cells become 4 - 2 + 1 = 3.
    const auto merged = table->splitCells({table->cell(0, 0), table->cell(1, 0)}, 1, 1);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(table->cells().size(), 3u);
    // A split past what a saved table may hold changes nothing.
    EXPECT_TRUE(table->splitCells({table->cell(0, 1)}, 1000, 1).empty());
    // Neither count is as large as the 1000 above, but together they would make 160000 cells.
    EXPECT_TRUE(table->splitCells({table->cell(0, 1)}, 400, 400).empty());
    EXPECT_EQ(table->cells().size(), 3u);
    // One row anchor alone encloses no row, so there is nothing to split into and the result is
    // empty.
    EXPECT_TRUE(table->splitCell(table->cell(0, 1), std::vector<std::shared_ptr<tableX::YAnchor>>{table->yAnchors()[0]},
                                 table->xAnchors())
                    .empty());
    expectSoundRoundTrip(*table);
}

} // namespace
} // namespace JXV::worksheet::model::test
