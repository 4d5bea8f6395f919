/*
 * Joins two tables along a shared edge, cuts a table in two at a position, and checks the
 * resulting lines, cells, origins and signals. Most tests are written for one axis and run for
 * both: Grid holds sizes along and across the seam, the fixture's table() transposes them, and
 * alongPositions and acrossPositions read the result back the same way. Successful operations must
 * leave tables that pass expectSoundRoundTrip or the grid invariants. Refused ones must leave the
 * saved JSON as it was and no transformation in progress.
 */
#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXFormat.h>

#include <Core/BaseException.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::Coords;
using tableX::ITableXCell;
using tableX::ITableXItem;
using tableX::Side;
using tableX::TableXItem;

// A grid given along and across one axis: for a bottom merge or a horizontal split the columns are
// the widths across and the rows the sizes along; for the right merge or vertical split transposed.
struct Grid
{
    // Sizes of sections, not positions: {3, 3} makes lines at 0, 3 and 6.
    std::vector<double> across;
    std::vector<double> along;
};

// True when the merge runs down the y axis. Anything but Bottom counts as running along x, which
// suits the callers here, as they pass Bottom or Right.
bool seamAlongY(Side side)
{
    return side == Side::Bottom;
}

// Fixture that builds grids for either direction and checks the results.
struct TableMergeSplitTest : ::testing::Test
{
    TableServices services;

    // setGrid takes column widths, then row heights. With alongY, {{3, 3}, {2}} makes two columns
    // of 3 and one row of 2; without it, one column of 2 and two rows of 3.
    std::shared_ptr<TableXItem> table(const Grid& grid, bool alongY) const
    {
        auto made = services.table();
        if (alongY)
            made->setGrid(grid.across, grid.along);
        else
            made->setGrid(grid.along, grid.across);
        return made;
    }

    // The qualification is needed: inside the class the bare name would find this one-argument
    // member, which hides the function in the namespace.
    void expectSoundRoundTrip(const TableXItem& table) const { test::expectSoundRoundTrip(table, services.factoryManager); }
};

// The positions of the axis that runs along the merge or split, and of the other one.
std::vector<double> alongPositions(const TableXItem& table, bool alongY)
{
    // Passing !alongY gives the lines across instead, which the merge tests use.
    return alongY ? positionsOf(table.yAnchors()) : positionsOf(table.xAnchors());
}

std::vector<double> acrossPositions(const TableXItem& table, bool alongY)
{
    // The counterpart of alongPositions: the x lines when the operation runs along y, otherwise
    // the y lines.
    return alongY ? positionsOf(table.xAnchors()) : positionsOf(table.yAnchors());
}

// Stretched and shifted lines may differ from the exact figures by rounding.
void expectPositions(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Must stop here on a mismatch, or the loop would index past the shorter list. The assertion
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-8) << "line " << i;
}

// Joins tables with different lines across the seam and checks that the result has the lines of
// both.
TEST_F(TableMergeSplitTest, MergedTablesShareTheSeamAndMatchTheirLinesAcrossIt)
{
    // Across the seam: this table has lines at 0, 3, 6 and one section along; the other 0, 2, 4, 6
    // and two sections along. Mirrored for the right merge.
    for (const Side side : {Side::Bottom, Side::Right}) {
        SCOPED_TRACE(static_cast<int>(side));
        const bool alongY = seamAlongY(side);
        // Across, 0, 3, 6 and 0, 2, 4, 6 join to 0, 2, 3, 4, 6. Along, the section of 2 is
        // followed by 1.5 and 2.5, giving 0, 2, 3.5, 6. Two cells and six cells make eight.
        const auto upper = table({{3, 3}, {2}}, alongY);
        const auto lower = table({{2, 2, 2}, {1.5, 2.5}}, alongY);
        setCellText(upper->cells()[0], "upper");
        // Copies of both lists, taken before the merge, so the same cell objects can be looked for
        // afterwards.
        const auto upperCells = upper->cells();
        const auto lowerCells = lower->cells();
        int changes = 0;
        // Counts notifications: the whole merge must announce itself once, however many cells and
        // lines change. The connection ends with each pass of the loop, before the counter it
        // refers to goes away.
        const nod::scoped_connection watch = upper->tableChangedSignal().connect([&] { ++changes; });

        upper->mergeTable(lower, side, true);

        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(upper->transformationInProgress());
        expectPositions(alongPositions(*upper, !alongY), (std::vector<double>{0, 2, 3, 4, 6}));
        expectPositions(alongPositions(*upper, alongY), (std::vector<double>{0, 2, 3.5, 6}));
        const auto& shape = upper->shape();
        EXPECT_NEAR(alongY ? shape.height() : shape.width(), 6.0, 1e-8);
        ASSERT_EQ(upper->cells().size(), 8u);
        // This table's cells first, then the adopted ones in their order; the other keeps its list.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(upper->cells()[i], upperCells[i]);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(upper->cells()[2 + i], lowerCells[i]);
        // After the merge the adopted cells stand in both tables' lists, as the other table is not
        // emptied.
        EXPECT_EQ(lower->cells(), lowerCells);
        // The upper cells now each span two columns of the joined grid.
        EXPECT_EQ(alongY ? upper->columnCount({upperCells[0]}) : upper->rowCount({upperCells[0]}), 2u);
        EXPECT_EQ(cellTextOf(upper->cells()[0]), "upper");
        expectSoundRoundTrip(*upper);
    }
}

// When the two tables differ in extent along the seam, one is stretched to fit the other, and the
// flag chooses which. Sizes away from the seam are not scaled.
TEST_F(TableMergeSplitTest, TheAdaptingTableTakesTheOthersExtentAlongTheSeam)
{
    struct Case
    {
        Side side;
        // True stretches the table passed in, false stretches the one the merge is called on.
        bool adaptOther;
    };
    for (const Case& c : {Case{Side::Bottom, true}, Case{Side::Bottom, false}, Case{Side::Right, true},
                          Case{Side::Right, false}}) {
        SCOPED_TRACE(static_cast<int>(c.side) * 10 + c.adaptOther);
        const bool alongY = seamAlongY(c.side);
        const auto upper = table({{2, 2}, {3}}, alongY);
        const auto lower = table({{3, 3}, {1.5, 1.5}}, alongY);
        // An origin away from zero makes it visible which table moved.
        lower->setOrigin({10, 20});
        const Coords lowerOrigin = lower->origin();

        upper->mergeTable(lower, c.side, c.adaptOther);

        // Either way the joined lines across the seam are the adapting table's, stretched.
        const std::vector<double> across = c.adaptOther ? std::vector<double>{0, 2, 4} : std::vector<double>{0, 3, 6};
        // The extents are 4 and 6. Stretching the lower table by 4/6 turns 0, 3, 6 into 0, 2, 4;
        // stretching the upper by 6/4 turns 0, 2, 4 into 0, 3, 6. Either way the lines of both
        // coincide, so three remain.
        expectPositions(alongPositions(*upper, !alongY), across);
        expectPositions(alongPositions(*upper, alongY), (std::vector<double>{0, 3, 4.5, 6}));
        EXPECT_EQ(upper->cells().size(), 6u);
        if (!c.adaptOther) {
            // This table moved so that its far edge lies on the other's near edge.
            const Coords expected = alongY ? Coords{10, 17} : Coords{7, 20};
            // The upper table extends 3 towards the seam: below (10, 20) gives 20 - 3 = 17 for y,
            // and the right merge gives 10 - 3 = 7 for x. The other coordinate is taken over from
            // the lower table.
            EXPECT_EQ(upper->origin().x, expected.x);
            EXPECT_EQ(upper->origin().y, expected.y);
        } else {
            EXPECT_EQ(lower->origin().x, lowerOrigin.x);
            EXPECT_EQ(lower->origin().y, lowerOrigin.y);
        }
        expectSoundRoundTrip(*upper);
    }
}

// Decides when two nearly equal lines across the seam count as one: a distance of 5e-9 joins them,
// 1e-6 keeps them apart.
TEST_F(TableMergeSplitTest, LinesWithinTheToleranceBecomeOneAndOthersStaySeparate)
{
    struct Case
    {
        double offset;
        std::size_t lines;
    };
    for (const Case& c : {Case{0.0, 3}, Case{5e-9, 3}, Case{-5e-9, 3}, Case{1e-6, 4}, Case{-0.5, 4}}) {
        SCOPED_TRACE(c.offset);
        const auto upper = table({{3, 3}, {2}}, true);
        const auto lower = services.table();
        // What one column gains the other loses, so both tables stay 6 wide and stretching does
        // not disturb the distance under test. The middle lines lie at 3 and 3 + offset, which
        // gives three lines in all or four.
        lower->setGrid({3 + c.offset, 3 - c.offset}, {2});
        upper->mergeTableAtBottom(lower, false);
        upper->updateCellFormat();
        EXPECT_EQ(upper->xAnchors().size(), c.lines);
        EXPECT_EQ(upper->cells().size(), 4u);
        expectGridInvariants(*upper);
    }
}

// Goes through the reasons for refusing a merge, each with its own message, and checks that
// nothing changed and no signal was sent.
TEST_F(TableMergeSplitTest, RefusedMergesChangeNeitherTable)
{
    const auto upper = table({{3, 3}, {2}}, true);
    const auto other = table({{3, 3}, {2}}, true);
    const auto adopted = table({{3, 3}, {2}}, true);
    // This one succeeds on purpose: afterwards the cells of adopted belong to upper, which the
    // "merged already" case needs.
    upper->mergeTable(adopted, Side::Bottom, true);
    const auto empty = services.table();
    // The strict mock fails the test on any call: a refused merge reads nothing of the other table.
    const auto foreign = std::make_shared<::testing::StrictMock<MockTableItem>>();

    struct Case
    {
        const char* name;
        std::shared_ptr<ITableXItem> other;
        Side side;
        std::string message;
    };
    const std::string sides = "mergeTable only supports right and bottom sides.";
    const std::string foreignTable = "mergeTable only merges table items";
    for (const Case& c : {Case{"top", other, Side::Top, sides}, Case{"left", other, Side::Left, sides},
                          Case{"outside the sides", other, static_cast<Side>(7), sides},
                          Case{"empty pointer", nullptr, Side::Bottom, "mergeTable needs a table to merge"},
                          Case{"another implementation at the bottom", foreign, Side::Bottom, foreignTable},
                          Case{"another implementation at the right", foreign, Side::Right, foreignTable},
                          Case{"itself", upper, Side::Right, "A table cannot be merged with itself"},
                          Case{"merged already", adopted, Side::Bottom, "The table's cells already belong to this table"},
                          Case{"without a grid", empty, Side::Right, "mergeTable needs two tables with rows, columns and cells"}}) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a change made by one refusal cannot hide behind an earlier
        // state.
        const Json before = saveTable(*upper);
        const Json otherBefore = saveTable(*other);
        int changes = 0;
        const nod::scoped_connection watch = upper->tableChangedSignal().connect([&] { ++changes; });

        // With false, this table would be the one to move and stretch, so a merge begun before the
        // refusal would show in its JSON.
        EXPECT_EQ(thrownMessage<BaseException>([&] { upper->mergeTable(c.other, c.side, false); }), c.message);

        EXPECT_EQ(saveTable(*upper), before);
        EXPECT_EQ(saveTable(*other), otherBefore);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(upper->transformationInProgress());
    }
    // The functions for a single side refuse a null table and the table itself as well, without
    // going through mergeTable.
    EXPECT_THROW(upper->mergeTableAtRight(nullptr, true), BaseException);
    EXPECT_THROW(upper->mergeTableAtBottom(upper, true), BaseException);
}

// A split between two lines cuts the cells it meets, while a split on a line, or within the
// tolerance of one, reuses that line and cuts nothing.
TEST_F(TableMergeSplitTest, SplittingAThreeByThreeGridCutsOrReusesTheDividingLine)
{
    struct Case
    {
        ITableXItem::Direction direction;
        double position;
        std::size_t keptCells, movedCells;
        std::vector<double> kept, moved;
    };
    for (const Case& c : {Case{ITableXItem::Horizontal, 3, 6, 6, {0, 2, 3}, {0, 1, 3}},
                          Case{ITableXItem::Horizontal, 2, 3, 6, {0, 2}, {0, 2, 4}},
                          Case{ITableXItem::Vertical, 3, 6, 6, {0, 2, 3}, {0, 1, 3}},
                          Case{static_cast<ITableXItem::Direction>(5), 2 + 5e-9, 3, 6, {0, 2}, {0, 2, 4}}}) {
        SCOPED_TRACE(c.position);
        const bool alongY = c.direction == ITableXItem::Horizontal;
        const auto whole = table({{2, 2, 2}, {2, 2, 2}}, alongY);
        whole->setOrigin({10, 20});
        // Held from before the split, to see which table this very object ends up in.
        const auto middle = whole->cell(1, 1);
        setCellText(middle, "cut");
        // Frame applications on every cell: the cells that leave must leave them too.
        whole->addFrameFormat(whole->cells(), {tableX::FrameLocation::OuterTop}, *lineFormat(0.1));
        int changes = 0;
        const nod::scoped_connection watch = whole->tableChangedSignal().connect([&] { ++changes; });

        const auto made = std::dynamic_pointer_cast<TableXItem>(whole->splitTable(c.position, c.direction));

        ASSERT_TRUE(made);
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(whole->transformationInProgress());
        EXPECT_EQ(whole->cells().size(), c.keptCells);
        EXPECT_EQ(made->cells().size(), c.movedCells);
        expectPositions(alongPositions(*whole, alongY), c.kept);
        expectPositions(alongPositions(*made, alongY), c.moved);
        expectPositions(acrossPositions(*whole, alongY), (std::vector<double>{0, 2, 4, 6}));
        expectPositions(acrossPositions(*made, alongY), (std::vector<double>{0, 2, 4, 6}));
        // The last kept line is where the new table begins, so its origin moves by that much along
        // the split: with a cut at 3 and the origin (10, 20), to (10, 23) or (13, 20).
        const double cut = c.kept.back();
        EXPECT_NEAR(made->origin().x, alongY ? 10 : 10 + cut, 1e-8);
        EXPECT_NEAR(made->origin().y, alongY ? 20 + cut : 20, 1e-8);
        EXPECT_EQ(made->format(), whole->format());
        // The upper part of a cut cell keeps the cell object and its text; uncut, it moves whole.
        EXPECT_EQ(cellTextOf(middle), "cut");
        // Six kept cells mean the middle cell was cut and its object stayed; three mean it moved
        // to the new table.
        const auto& holder = c.keptCells == 6 ? *whole : *made;
        EXPECT_NE(std::find(holder.cells().begin(), holder.cells().end(), middle), holder.cells().end());
        expectSoundRoundTrip(*whole);
        expectSoundRoundTrip(*made);
    }
}

// Splits through a cell that spans three rows: the object stays above, and a new cell takes the
// part below.
TEST_F(TableMergeSplitTest, AMergedCellAcrossTheLineIsCutAndTheNewTableStartsWithItsLowerPart)
{
    const auto whole = table({{2, 2, 2}, {2, 2, 2}}, true);
    // Coordinates are column, then row, so this merges the whole first column into one cell 6
    // high.
    const auto tall = whole->mergeCells({0, 0}, {0, 2});
    setCellText(tall, "tall");
    const auto made = std::dynamic_pointer_cast<TableXItem>(whole->splitTable(3, ITableXItem::Horizontal));
    ASSERT_TRUE(made);
    EXPECT_EQ(cellTextOf(tall), "tall");
    EXPECT_EQ(whole->cell(0, 0), tall);
    EXPECT_EQ(tall->height(), 3.0);
    const auto lower = made->cell(0, 0);
    EXPECT_NE(lower, tall);
    EXPECT_EQ(lower->height(), 3.0);
    // The lower part of the tall cell, plus the lower halves of two middle cells and the two cells
    // of the last row.
    EXPECT_EQ(made->cells().size(), 5u);
    expectSoundRoundTrip(*whole);
    expectSoundRoundTrip(*made);
}

// A cell asks the table it lies in for room: after a split the table it moved to, not the one it
// left; once that table is gone, only the cell's own listeners hear.
TEST_F(TableMergeSplitTest, ACellAsksOnlyTheTableItLiesInForRoom)
{
    // The split at 2 falls on the line between the rows, so the cell at column 0, row 1 moves
    // whole, and its link to the old table must go with it.
    const auto whole = table({{2, 2}, {2, 2}}, true);
    const auto lower = whole->cell(0, 1);
    auto made = std::dynamic_pointer_cast<TableXItem>(whole->splitTable(2, ITableXItem::Horizontal));
    ASSERT_TRUE(made);
    ASSERT_NE(std::find(made->cells().begin(), made->cells().end(), lower), made->cells().end());
    const auto kept = positionsOf(whole->yAnchors());

    // Six lines of 0.5 outgrow the row of 2.
    setCellText(lower, "a\nb\nc\nd\ne\nf");
    // Growth must reach the new table alone: the old one keeps its lines.
    EXPECT_EQ(positionsOf(whole->yAnchors()), kept);
    EXPECT_GT(made->yAnchors().back()->position(), 3.0);

    std::vector<bool> asked;
    const nod::scoped_connection watch =
        lower->heightUpdateRequestedSignal().connect([&asked](bool grown) { asked.push_back(grown); });
    const std::weak_ptr<TableXItem> gone = made;
    made.reset();
    // Shows that no one, the cell included, keeps the table alive. Otherwise the next text would
    // still find a table to ask.
    ASSERT_TRUE(gone.expired());
    setCellText(lower, "a\nb\nc\nd\ne\nf\ng\nh");
    // Eight lines need more height than six, so the cell asks once, with true for grown, even
    // though no table answers.
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(positionsOf(whole->yAnchors()), kept);
}

// A split on the outer edge still makes a table instead of failing. At 6 every cell stays and the
// new table is empty; at 0 every cell leaves. The empty one must pass the round trip too.
TEST_F(TableMergeSplitTest, SplitsAtTheEdgesLeaveOneTableWithoutCells)
{
    struct Case
    {
        double position;
        std::size_t keptCells, movedCells;
    };
    for (const Case& c : {Case{6, 9, 0}, Case{0, 0, 9}}) {
        SCOPED_TRACE(c.position);
        const auto whole = table({{2, 2, 2}, {2, 2, 2}}, true);
        const auto made = std::dynamic_pointer_cast<TableXItem>(whole->splitTable(c.position, ITableXItem::Horizontal));
        ASSERT_TRUE(made);
        EXPECT_EQ(whole->cells().size(), c.keptCells);
        EXPECT_EQ(made->cells().size(), c.movedCells);
        expectSoundRoundTrip(*whole);
        expectSoundRoundTrip(*made);
    }
}

// A split is refused when the second table cannot be made or the position is not finite, and the
// first table must then be untouched.
TEST_F(TableMergeSplitTest, RefusedSplitsChangeNothing)
{
    // Made straight by the factory, this table has no node factory of its own, unlike those from
    // services.table().
    const auto unlinked = std::dynamic_pointer_cast<TableXItem>(services.factory->createNode(ITableXItem::NODE_TYPE_ID));
    unlinked->setGrid(3, 3);
    // A factory that makes no table.
    struct NoTables : INodeFactory
    {
        std::shared_ptr<INode> createNode(QString) const override { return nullptr; }
    };
    const auto wrongFactory = std::make_shared<NoTables>();
    const auto wrong = services.table(3, 3);
    wrong->setNodeFactory(wrongFactory);
    const auto linked = services.table(3, 3);

    struct Case
    {
        const char* name;
        std::shared_ptr<TableXItem> table;
        double position;
        std::string message;
    };
    const std::string finite = "splitTable needs a finite position";
    // The first two cases use position 3, which is valid in this grid, so the refusal comes from
    // the factory alone. The last two have a working factory and a bad position.
    for (const Case& c : {Case{"no node factory", unlinked, 3, "splitTable needs the node factory to make the new table"},
                          Case{"no table made", wrong, 3, "Node of type 'TABLEXITEM' could not be created"},
                          Case{"not a number", linked, std::nan(""), finite}, Case{"infinite", linked, INFINITY, finite}}) {
        SCOPED_TRACE(c.name);
        const Json before = saveTable(*c.table);
        EXPECT_EQ(thrownMessage<BaseException>([&] { c.table->splitTable(c.position, ITableXItem::Horizontal); }),
                  c.message);
        EXPECT_EQ(saveTable(*c.table), before);
        EXPECT_FALSE(c.table->transformationInProgress());
    }
}

TEST_F(TableMergeSplitTest, ASplitTableMergesBackIntoTheSameGrid)
{
    const auto whole = table({{2, 3, 1}, {1.5, 2, 2.5}}, true);
    const Json before = saveTable(*whole);
    const auto made = whole->splitTable(1.5, ITableXItem::Horizontal);
    whole->mergeTable(made, Side::Bottom, true);
    // Compared exactly, unlike the stretched grids: both parts are 6 wide, so nothing is scaled.
    EXPECT_EQ(positionsOf(whole->xAnchors()), (std::vector<double>{0, 2, 5, 6}));
    EXPECT_EQ(positionsOf(whole->yAnchors()), (std::vector<double>{0, 1.5, 3.5, 6}));
    EXPECT_EQ(whole->cells().size(), 9u);
    expectSoundRoundTrip(*whole);
}

} // namespace
} // namespace JXV::worksheet::model::test
