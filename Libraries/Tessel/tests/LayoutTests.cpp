/*
 * Checks the arithmetic of box and grid layouts with spacers of fixed size, so that the expected
 * rectangles can be worked out by hand. The tests fill a layout, compare its preferred size and
 * its row and column counts, then set a geometry and read the spacers' rectangles back. The
 * addSpacer helpers give the spacer to the layout and return a plain pointer to it, which must not
 * be used once that layout is gone.
 */
#include <Tessel/layout/BoxLayout.h>
#include <Tessel/layout/GridLayout.h>
#include <Tessel/layout/LayoutContainer.h>
#include <Tessel/layout/SpacerLayoutItem.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>

using namespace JXV;
using namespace JXV::worksheet::model::layout;

namespace {

// A spacer that stays reachable after the layout took it over.
SpacerLayoutItem* addSpacer(BoxLayout& box, QSize size)
{
    auto spacer = std::make_unique<SpacerLayoutItem>(size);
    // The pointer has to be taken before the move, which leaves the unique_ptr empty.
    SpacerLayoutItem* raw = spacer.get();
    box.addItem(std::move(spacer));
    return raw;
}

// Meant for free cells: an occupied cell keeps its first item, so the returned pointer would not
// belong to an item of the grid.
SpacerLayoutItem* addSpacer(GridLayout& grid, QSize size, int row, int column)
{
    auto spacer = std::make_unique<SpacerLayoutItem>(size);
    SpacerLayoutItem* raw = spacer.get();
    grid.addItem(std::move(spacer), row, column);
    return raw;
}

} // namespace

TEST(LayoutTests, BoxesPlaceItemsAlongTheirDirection)
{
    BoxLayout row(BoxLayout::Horizontal);
    row.setMargin(5);
    row.setSpacing(10);
    const auto first = addSpacer(row, QSize(20, 30));
    const auto second = addSpacer(row, QSize(40, 10));
    // The width is 5 + 20 + 10 + 40 + 5 = 80, with the margin at both ends and the spacing between
    // the items. The height is the taller item plus two margins, 30 + 10.
    EXPECT_EQ(row.preferredSize(), QSize(80, 40));
    // The 1 x 1 size does not squeeze the items; the corner alone places them, the second at 105 +
    // 20 + 10 = 135. Across the direction both get the largest extent, so the spacer of height 10
    // becomes 30 high.
    row.setGeometry(QRect(100, 100, 1, 1));
    EXPECT_EQ(first->geometry(), QRect(105, 105, 20, 30));
    EXPECT_EQ(second->geometry(), QRect(135, 105, 40, 30));
    EXPECT_EQ(row.geometry(), QRect(100, 100, 1, 1));

    // Direction 7 lays out from top to bottom: the heights add up to 30 + 10, and both items take
    // the larger width, 40.
    BoxLayout column(static_cast<BoxLayout::Direction>(7));
    const auto top = addSpacer(column, QSize(20, 30));
    const auto bottom = addSpacer(column, QSize(40, 10));
    EXPECT_EQ(column.preferredSize(), QSize(40, 40));
    column.setGeometry(QRect(0, 0, 0, 0));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 40, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 30, 40, 10));

    BoxLayout empty(BoxLayout::Horizontal);
    empty.setMargin(5);
    empty.setSpacing(10);
    // Without items the two margins remain, 5 + 5 each way, and no spacing is added.
    EXPECT_EQ(empty.preferredSize(), QSize(10, 10));
    EXPECT_EQ(empty.maxOrthogonalExtent(), 0);
}

TEST(LayoutTests, GridCellsCountEmptyRowsAndColumns)
{
    GridLayout grid;
    grid.setHorizontalSpacing(3);
    grid.setVerticalSpacing(4);
    const auto item = addSpacer(grid, QSize(10, 20), 2, 3);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.columnWidth(0), 0);
    EXPECT_EQ(grid.rowHeight(1), 0);
    // Empty rows and columns have no extent but still bring their spacing: three gaps of 3 before
    // column 3 and two gaps of 4 before row 2. The same gaps shift the item by 9 and 8 below.
    EXPECT_EQ(grid.preferredSize(), QSize(10 + 3 * 3, 20 + 2 * 4));
    grid.setGeometry(QRect(1, 2, 0, 0));
    EXPECT_EQ(item->geometry(), QRect(1 + 9, 2 + 8, 10, 20));

    // An occupied cell keeps its item; the counts still grow.
    LogCapture capture;
    grid.addItem(std::make_unique<SpacerLayoutItem>(QSize(99, 99)), 2, 3);
    EXPECT_EQ(grid.columnWidth(3), 10);
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings().front().find("(2, 3)"), std::string::npos) << "the dropped item is reported";
    grid.addItem(std::make_unique<SpacerLayoutItem>(QSize(1, 1)), 4, 0);
    EXPECT_EQ(grid.rowCount(), 5);
}

TEST(LayoutTests, GridRefusesCellsOutsideTheIntRange)
{
    GridLayout grid;
    addSpacer(grid, QSize(5, 5), 0, 0);
    LogCapture capture;
    // INT_MAX is refused like a negative index, since a count is the highest index plus 1 and
    // would not fit into an int.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {INT_MAX, 0}, {0, INT_MAX}}) {
        try {
            grid.addItem(std::make_unique<SpacerLayoutItem>(QSize(1, 1)), row, column);
            ADD_FAILURE() << row << ", " << column;
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "Row or column out of bounds");
            EXPECT_EQ(error.sourceFile(), "Libraries/Tessel/layout/impl/GridLayout");
            EXPECT_EQ(error.sourceLine(), "36");
            EXPECT_EQ(error.functionName(), "addItem");
        }
    }
    // The refused cells leave no trace in the counts, which still describe the one spacer at (0,
    // 0).
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 1);
}

TEST(LayoutTests, GridSizesConvertBetweenCellsAndExtents)
{
    GridLayout grid;
    grid.setHorizontalSpacing(10);
    addSpacer(grid, QSize(50, 20), 0, 0);
    addSpacer(grid, QSize(50, 20), 0, 1);
    struct Case
    {
        int width;
        int columns;
    };
    // Here n columns take 60n - 10, and the nearest n wins. 84 is 34 above one column (50) but 26
    // below two (110), so 2; 79 is 29 above and 31 below, so 1. A tie goes up: 200 is 30 away from
    // both 170 and 230 and gives 4. The result is at least 1, and adding the spacing to INT_MAX
    // must not overflow.
    for (const Case& c : std::vector<Case>{{84, 2}, {79, 1}, {50, 1}, {0, 1}, {200, 4}, {-5, 1}, {INT_MAX, 35791394}})
        EXPECT_EQ(grid.closestGridSizeForItemSize(QSize(c.width, 1), QSize(50, 20)).width(), c.columns) << c.width;

    GridLayout single;
    single.setHorizontalSpacing(10);
    addSpacer(single, QSize(50, 20), 0, 0);
    // Column 0 exists and keeps its width of 50, while the two missing columns take 30 from the
    // second argument: 50 + 30 + 30 + 2 * 10 = 130. Row 0 exists as well, so the height is its own
    // 20.
    EXPECT_EQ(single.itemSizeForGridSize(QSize(3, 1), QSize(30, 30)), QSize(130, 20));

    // A step of 0 or less ends the count instead of looping.
    GridLayout flat;
    flat.setHorizontalSpacing(-5);
    flat.setVerticalSpacing(-1);
    addSpacer(flat, QSize(5, 5), 0, 0);
    const ThreadCpuTimer cpu;
    // The step is size plus spacing: 0 - 5 and 0 - 1 are negative here, and 5 - 5 and 1 - 1 are
    // exactly 0 in the next call.
    EXPECT_EQ(flat.closestGridSizeForItemSize(QSize(1000, 1000), QSize(0, 0)), QSize(1, 1));
    EXPECT_EQ(flat.closestGridSizeForItemSize(QSize(INT_MAX, INT_MAX), QSize(5, 1)), QSize(1, 1));
    EXPECT_LT(cpu.milliseconds(), 100.0);
}

TEST(LayoutTests, ContainerPlacesItsTreeAtAPoint)
{
    auto root = std::make_unique<BoxLayout>(BoxLayout::Vertical);
    auto grid = std::make_unique<GridLayout>();
    const auto cell = addSpacer(*grid, QSize(7, 8), 0, 0);
    root->addItem(std::move(grid));
    addSpacer(*root, QSize(3, 4));
    LayoutContainer container(std::move(root));
    EXPECT_EQ(container.preferredSize(), QSize(7, 12));
    // The container takes just a point and uses the preferred size for the rest: the wider child
    // gives 7, the heights 8 + 4 give 12. The grid passes the position on to its cell.
    container.update(QPoint(50, 60));
    EXPECT_EQ(container.geometry(), QRect(50, 60, 7, 12));
    EXPECT_EQ(cell->geometry(), QRect(50, 60, 7, 8));
}
