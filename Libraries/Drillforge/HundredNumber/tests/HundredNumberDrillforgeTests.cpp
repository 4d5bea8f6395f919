// The board generator: layouts and pictures, numbers, the value selection with its counter, the
// clamps and checks, adjusted generation and hostile stored boards.

#include "HundredNumberTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>

#include <Exercise/Element.h>

#include <Core/BaseException.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace JXV::generator::test {
namespace {

using serialization::Json;
using serialization::parseJson;
using Diagonal = HundredNumberDrillforge::Diagonal;

// The tests share one const generator. What changes from call to call, such as the row and column
// counter, sits in the board's configuration, so no count carries over from one test to the next.
const HundredNumberDrillforge generator;

TEST(HundredNumberDrillforgeTest, DefaultBoardNumbersEveryCellAndShowsThree)
{
    // generate takes no engine, so the seed can only act through the construction of this object.
    // It has to stand before the call whose random choices it is meant to fix.
    SeededEngine seed(3);
    const HundredNumberExerciseConfig config;
    const auto board = generator.generate(config);
    ASSERT_EQ(board->getElementCount(), 100u);
    for (std::size_t p = 0; p < 100; ++p)
        EXPECT_EQ(board->numberValue(p), static_cast<int>(p) + 1);
    EXPECT_EQ(shownPositions(*board).size(), 3u);
    // generate counts on in the board's own copy of the configuration: the board holds 1, while
    // the configuration passed in stays at 0.
    EXPECT_EQ(board->actualConfig()->nextRowColCounter(), 1);
    EXPECT_EQ(config.nextRowColCounter(), 0);
    EXPECT_TRUE(generator.validate(*board));
}

// The number at a position is start + 10 * row + column, not start + position. Position 7 of a
// board 5 wide is row 1, column 2, so it holds 1 + 10 + 2 = 13, and 6 to 10 appear nowhere.
TEST(HundredNumberDrillforgeTest, RowsCountOnByTenWhateverTheWidth)
{
    const auto board = numberedBoard(boardConfig(5, 3));
    std::vector<int> numbers;
    for (std::size_t p = 0; p < 15; ++p)
        numbers.push_back(board->numberValue(p));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25}));
}

TEST(HundredNumberDrillforgeTest, PicturesAtFullSizeAreTheTable)
{
    struct Case
    {
        int scheme;
        int cells;
        // Ten board rows of ten characters, top row first, separated by blanks; X is a position
        // with a cell, a dot one without.
        const char* rows;
    };
    // The cell count has to equal the number of X marks, which checks the element list against the
    // mapper. Scheme 100 has rows of 2, 2, 2, 4, 10, 10, 4, 2, 2 and 2 marks, together 40.
    // Changing a picture therefore means changing both columns.
    const Case pictures[] = {
        {100, 40, "....XX.... ....XX.... ....XX.... ...XXXX... XXXXXXXXXX XXXXXXXXXX ...XXXX... ....XX.... ....XX.... ....XX...."},
        {101, 22, ".......... ..XX..XX.. .X..XX..X. X........X X........X .X......X. .X......X. ..X....X.. ...X..X... ....XX...."},
        {102, 60, "....XX.... ...XXXX... ..XXXXXX.. .XXXXXXXX. XXXXXXXXXX XXXXXXXXXX .XXXXXXXX. ..XXXXXX.. ...XXXX... ....XX...."},
        {103, 36, "....XX.... ...XXXX... ..XX..XX.. .XX....XX. XX......XX XX......XX .XX....XX. ..XX..XX.. ...XXXX... ....XX...."},
        {104, 50, "...XXXX... ...XXXX... ...XXXX... ...XXXX... ...XXXX... XXXXXXXXXX .XXXXXXXX. ..XXXXXX.. ...XXXX... ....XX...."},
        {105, 50, "....X..... ...XX..... ..XXX..... .XXXXXXXXX XXXXXXXXXX XXXXXXXXXX .XXXXXXXXX ..XXX..... ...XX..... ....X....."},
        {106, 50, "....XX.... ...XXXX... ..XXXXXX.. .XXXXXXXX. XXXXXXXXXX ...XXXX... ...XXXX... ...XXXX... ...XXXX... ...XXXX..."},
        {107, 50, ".....X.... .....XX... .....XXX.. XXXXXXXXX. XXXXXXXXXX XXXXXXXXXX XXXXXXXXX. .....XXX.. .....XX... .....X...."},
        {200, 52, "XX..XX..XX XX..XX..XX ..XX..XX.. ..XX..XX.. XX..XX..XX XX..XX..XX ..XX..XX.. ..XX..XX.. XX..XX..XX XX..XX..XX"},
        {201, 44, ".......... ..XXXXXX.. .XX.XX.XX. .X.X..X.X. .XX.XX.XX. .XX.XX.XX. .X.X..X.X. .XX.XX.XX. ..XXXXXX.. .........."},
        {202, 52, "....XX.... ...XXXX... ..XXXXXX.. .XXX..XXX. XXX.XX.XXX XXX.XX.XXX .XXX..XXX. ..XXXXXX.. ...XXXX... ....XX...."},
        {203, 51, "XXXXXXXXXX X.......XX X......XXX X.....XX.X X....XX..X X...XX...X X..XX....X X.XX.....X XXX......X XXXXXXXXXX"},
        {204, 60, "XXXXXXXXXX X........X X.XXXXXX.X X.X....X.X X.X.XX.X.X X.X.XX.X.X X.X....X.X X.XXXXXX.X X........X XXXXXXXXXX"},
        {205, 58, "....XXXXXX ....XXXXXX ........XX XX.XXXX.XX XX.XXXX.XX XX.XXXX.XX XX.XXXX... XX........ XXXXXX.... XXXXXX...."},
        {206, 36, "XX........ XX........ XX........ XX........ XX........ XX........ XX........ XX........ XXXXXXXXXX XXXXXXXXXX"},
        {300, 44, ".......... ..XXXXXX.. ..XXXXXX.. ..XX..XX.. ..XX..XX.. ..XXXXXX.. ..XXXXXX.. ..XX..XX.. ..XX..XX.. ..XX..XX.."},
        {301, 34, "..XXXXXX.. ..XXXXXX.. ..XX...... ..XX...... ..XXXXX... ..XXXXX... ..XX...... ..XX...... ..XX...... ..XX......"},
        {302, 40, "..XXXXXX.. ..XXXXXX.. ..XX..XX.. ..XX..XX.. ..XXXXXX.. ..XXXXXX.. ..XX...... ..XX...... ..XX...... ..XX......"},
        {400, 37, "....XX.... ...XXXX... ..XX..XX.. .XX....XX. .X......X. .X.X..X.X. .X......X. .X.X..X.X. .X....X.X. .XXXXXXXX."},
        {401, 30, ".......... ..XXXXXX.. ..XXXXXX.. ..XXXXXX.. .XXXXXXXX. .......... ...X..X... .......... ....XX.... .........."},
        {402, 48, ".......... .XXXXXXXX. .X......X. XX......XX .XXXXXXXX. .XXXXXXXX. .XXXXXXXX. .XX.XX.XX. .XX....XX. .........."},
        {403, 26, ".......... ...XXXX... ...X..X... ...XXXX... ...X..X... ...X..X... ..XXXXXX.. ..X....X.. ..X....X.. ..X....X.."},
        {404, 39, ".......... ..XX...... .XXXXX.... .XXXXXXX.. .X.XXXXXX. .X.XXXXXX. .X.XXXXXX. ...X....X. ...X....X. .........."},
        {405, 35, "...XXXXX.. ....XXX... .....X.... ...XXXXX.. ...XXXXX.. ...XXXXX.. ....XXX... ....X.X... ....X.X... ...XX.XX.."},    };
    for (const auto& [scheme, cells, rows] : pictures) {
        SCOPED_TRACE(scheme);
        const auto board = numberedBoard(boardConfig(10, 10, scheme));
        EXPECT_EQ(layoutText(*board->actualConfig()), rows);
        EXPECT_EQ(board->getElementCount(), static_cast<std::size_t>(cells));
    }
}

TEST(HundredNumberDrillforgeTest, PicturesScaleToSmallerBoards)
{
    // Shrinking keeps the shape of a broad picture but can lose a thin one: scheme 100 is still a
    // cross at 5 x 5, while the outline of 101 has no mark left at 3 x 3. 150 and 7 name no
    // picture, so every position gets a cell.
    const std::tuple<int, int, int, const char*> cases[] = {
        {100, 5, 5, "..X.. ..X.. XXXXX ..X.. ..X.."},
        {101, 3, 3, "... ... ..."},
        {150, 10, 10, "XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX XXXXXXXXXX "
                      "XXXXXXXXXX XXXXXXXXXX"},
        {7, 3, 2, "XXX XXX"},
    };
    for (const auto& [scheme, width, height, rows] : cases) {
        SCOPED_TRACE(scheme);
        const auto board = numberedBoard(boardConfig(width, height, scheme));
        EXPECT_EQ(layoutText(*board->actualConfig()), rows);
    }
    // A side of 0 gives an empty pattern, while 10 x 10 gives one entry for each position.
    EXPECT_TRUE(HundredNumberDrillforge::cellVisibilityPattern(100, 0, 5).empty());
    EXPECT_EQ(HundredNumberDrillforge::cellVisibilityPattern(100, 10, 10).size(), 100u);
}

TEST(HundredNumberDrillforgeTest, EmptyAndFullPicturesPassVisibilityOnlyWhereAllowed)
{
    SeededEngine seed(5);
    // An outline that vanishes on a small board is accepted empty, and generating it succeeds.
    const auto heart = generator.generate(boardConfig(3, 3, 101));
    EXPECT_EQ(heart->getElementCount(), 0u);
    EXPECT_TRUE(generator.validateVisibility(*heart));
    // A count of zero alone would not tell a vanished outline from a refused board, so the mapper
    // is checked too: nine positions were laid out, each without a cell.
    EXPECT_EQ(heart->actualConfig()->indexMapper(), std::vector<int>(9, -1));
    // The fallback marks every position: too plain for a large board, fine for a narrow one.
    const auto full = generator.generate(boardConfig(10, 10, 150));
    // A refused configuration still yields a board object, one without elements, so refusal is
    // read from the element count and not from a null pointer.
    EXPECT_EQ(full->getElementCount(), 0u);
    // The limit is not the number of cells: 6 x 10 passes here with 60 of them, while the table of
    // layouts further down has a 7 x 8 board refused with 56.
    const auto narrow = generator.generate(boardConfig(6, 10, 150));
    EXPECT_EQ(narrow->getElementCount(), 60u);
    EXPECT_TRUE(generator.validate(*narrow));
    // Laid out without the generator's verdict, the large one is rejected.
    auto fullBoard = numberedBoard(boardConfig(10, 10, 150));
    // A freshly numbered board shows every number. Without a value selection first, the rejection
    // could come from having nothing left to find instead of from the full picture.
    generator.computeValueVisibility(*fullBoard);
    EXPECT_FALSE(generator.validateVisibility(*fullBoard));
}

// A board that shows every number leaves the pupil nothing to find: rejected, and not generated
// where the shown count cannot be lowered below the cell count.
TEST(HundredNumberDrillforgeTest, BoardsShowingEveryNumberAreNoSuccess)
{
    SeededEngine seed(6);
    struct Case
    {
        const char* name;
        HundredNumberExerciseConfig config;
        // Cells that generate is expected to make; 0 means that it refuses the configuration.
        std::size_t generatedCells;
    };
    // The first two configurations end with a single cell, which cannot be both shown and hidden,
    // so lowering the shown count does not help. The third has four cells and asks for all of
    // them; it can be met by showing one fewer.
    auto oneCell = boardConfig(10, 10, 1, 0);
    oneCell.setNumVisibleCells(1);
    auto oneRowOfCells = boardConfig(2, 2, 1, 1);
    oneRowOfCells.setNumVisibleCells(1);
    auto allShown = boardConfig(2, 2, 0, 0);
    allShown.setNumVisibleValues(4);
    const Case cases[] = {
        {"one cell", oneCell, 0}, {"one cell in the shown row", oneRowOfCells, 0}, {"four of four, three shown", allShown, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shownBoard = numberedBoard(c.config);
        // An asked count of 4 covers the one or four cells shown, so the rejection below comes
        // from nothing being hidden and not from too many being shown.
        shownBoard->actualConfig()->setNumVisibleValues(4);
        ASSERT_GT(shownBoard->getElementCount(), 0u);
        // No value selection has run on this board, and until then each of its cells counts as
        // shown.
        ASSERT_EQ(shownPositions(*shownBoard).size(), shownBoard->getElementCount());
        EXPECT_FALSE(generator.validateVisibility(*shownBoard));
        const auto generated = generator.generate(c.config);
        ASSERT_EQ(generated->getElementCount(), c.generatedCells);
        if (c.generatedCells != 0) {
            // Four cells allow at most 4 - 1 = 3 shown numbers, so the four asked for are lowered
            // to three.
            EXPECT_EQ(shownPositions(*generated).size(), 3u);
            EXPECT_TRUE(generator.validate(*generated));
        }
    }
}

// Each direction of a 10 x 10 board has 19 diagonals. The two in the corners hold a single cell
// and are left out, which gives 17 per direction and 34 in all. The first direction takes indexes
// 0 to 16 with the longest at 8, the second 17 to 33 with the longest at 25. The counter picks
// from this order, so sorting the list differently would change which diagonal a board shows.
TEST(HundredNumberDrillforgeTest, DiagonalsRunDownRightThenUpRight)
{
    const auto diagonals = generator.availableDiagonals(boardConfig(10, 10));
    ASSERT_EQ(diagonals.size(), 34u);
    EXPECT_EQ(diagonals[8], (Diagonal{0, 0, 9, 9}));
    EXPECT_EQ(diagonals[25], (Diagonal{0, 9, 9, 0}));
    EXPECT_EQ(diagonals[0], (Diagonal{0, 8, 1, 9}));
    EXPECT_EQ(diagonals[16], (Diagonal{8, 0, 9, 1}));
    EXPECT_EQ(generator.availableDiagonals(boardConfig(2, 2)), (std::vector<Diagonal>{{0, 0, 1, 1}, {0, 1, 1, 0}}));
    // A 3 x 2 board has four diagonals per direction, less the two corners, hence 2 + 2 = 4.
    EXPECT_EQ(generator.availableDiagonals(boardConfig(3, 2)).size(), 4u);
    EXPECT_TRUE(generator.availableDiagonals(boardConfig(1, 5)).empty());
    // A board one wide has no diagonal of two cells. A 1000 x 1000 board is larger than the
    // generator accepts, and it gets an empty list instead of thousands of entries.
    EXPECT_TRUE(generator.availableDiagonals(boardConfig(1000, 1000)).empty());
}

// The shown positions and the counter after one value selection on a laid-out board.
std::pair<std::vector<std::size_t>, int> selectValues(HundredNumberExerciseConfig config, int counter)
{
    // The configuration is taken by value, so setting the counter here leaves the caller's object
    // as it was, ready for the next call with another counter.
    config.setNextRowColCounter(counter);
    auto board = numberedBoard(config);
    generator.computeValueVisibility(*board);
    return {shownPositions(*board), board->actualConfig()->nextRowColCounter()};
}

TEST(HundredNumberDrillforgeTest, CounterWalksRowsColumnsAndDiagonals)
{
    SeededEngine seed(11);
    auto rows = boardConfig(10, 10, 0, 1);
    rows.setNumVisibleValues(10);
    // The counter picks the row by its remainder: 13 mod 10 is 3, so row 3 is shown and the
    // counter moves on to 14. Asking for as many numbers as the row holds makes the result
    // independent of which ones are picked.
    const auto [row3, after13] = selectValues(rows, 13);
    EXPECT_EQ(row3, (std::vector<std::size_t>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(after13, 14);

    // Row 5 of picture 401 has no cell: row 6 supplies its two.
    rows.setCellVisScheme(cellScheme(401));
    // Counter 15 points at the empty row 5 and 16 at row 6, whose cells in columns 3 and 6 are
    // positions 63 and 66. The skipped row uses up a count as well, so the counter ends at 17. Ten
    // numbers are asked for and two are shown: the rest is not taken from other rows.
    const auto [row6, after15] = selectValues(rows, 15);
    EXPECT_EQ(row6, (std::vector<std::size_t>{63, 66}));
    EXPECT_EQ(after15, 17);

    auto diagonal = boardConfig(10, 10, 0, 3);
    diagonal.setNumVisibleValues(10);
    // 8 is the index of the longest down-right diagonal in the list from availableDiagonals. On a
    // board 10 wide its positions are the multiples of 11.
    const auto [main, after8] = selectValues(diagonal, 8);
    EXPECT_EQ(main, (std::vector<std::size_t>{0, 11, 22, 33, 44, 55, 66, 77, 88, 99}));
    EXPECT_EQ(after8, 9);

    // Negative counters count back from the last row or column; the counter wraps at its top.
    auto columns = boardConfig(4, 3, 0, 2);
    columns.setNumVisibleValues(3);
    // With four columns, -7 lands on column 1, since -7 + 8 = 1, and the counter moves up to -6.
    // INT_MAX leaves remainder 3, and the step after it goes to INT_MIN instead of overflowing.
    // INT_MIN divides evenly by 4 and lands on column 0.
    EXPECT_EQ(selectValues(columns, -7), (std::pair<std::vector<std::size_t>, int>{{1, 5, 9}, -6}));
    EXPECT_EQ(selectValues(columns, INT_MAX), (std::pair<std::vector<std::size_t>, int>{{3, 7, 11}, INT_MIN}));
    EXPECT_EQ(selectValues(columns, INT_MIN), (std::pair<std::vector<std::size_t>, int>{{0, 4, 8}, INT_MIN + 1}));
}

TEST(HundredNumberDrillforgeTest, NegativeOddNumbersAreCandidates)
{
    SeededEngine seed(13);
    auto config = boardConfig(10, 10, 0, 5, -20);
    config.setNumVisibleValues(40);
    const auto board = generator.generate(config);
    ASSERT_EQ(board->getElementCount(), 100u);
    const auto shown = shownPositions(*board);
    EXPECT_EQ(shown.size(), 40u);
    // In C++ -19 % 2 is -1, so a comparison with 1 would miss the negative odd numbers, while
    // comparing with 0 covers both signs. The board runs from -20 to 79 and holds 50 odd numbers,
    // enough for the 40 asked for.
    for (std::size_t p : shown)
        EXPECT_NE(board->numberValue(p) % 2, 0);
    EXPECT_EQ(board->numberValue(0), -20);
    EXPECT_TRUE(generator.validate(*board));
}

TEST(HundredNumberDrillforgeTest, ValueSelectionGivesUpAfterOneCycle)
{
    // Every cell of this board holds an odd number; even ones are asked for.
    auto config = boardConfig(3, 3, 1, 4);
    config.setNextRowColCounter(5);
    auto board = std::make_shared<HundredNumberExercise>(std::make_shared<HundredNumberExerciseConfig>(config));
    // The mapper is set by hand, because a random layout cannot be relied on to hit only odd
    // numbers. Positions 0, 2, 6 and 8 of a board 3 wide hold 1, 3, 21 and 23. The order of the
    // steps matters: initializeZeros makes one cell for each mapped position, and computeValues
    // needs those cells to write the numbers into.
    board->actualConfig()->setIndexMapper({0, -1, 1, -1, -1, -1, 2, -1, 3});
    board->initializeZeros();
    generator.computeValues(*board);
    // Without a candidate the search has to stop by itself. CPU time is measured and not elapsed
    // time, so a busy machine does not make this test fail.
    const ThreadCpuTimer cpu;
    generator.computeValueVisibility(*board);
    EXPECT_TRUE(shownPositions(*board).empty());
    // A search that finds nothing still moves the counter, here by a single step from 5 to 6.
    EXPECT_EQ(board->actualConfig()->nextRowColCounter(), 6);

    // A value scheme outside the table, and diagonals on an empty board, show nothing either.
    config.setValueVisScheme(valueScheme(7));
    const auto [nothing, once] = selectValues(config, 0);
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(once, 1);
    EXPECT_LT(cpu.milliseconds(), 100.0);
}

TEST(HundredNumberDrillforgeTest, ClampsLowerCountsToTheBoard)
{
    auto cells = boardConfig(10, 10, 1);
    cells.setNumVisibleCells(150);
    SeededEngine seed(17);
    const auto random = generator.generate(cells);
    // A random layout keeps at least one position free, so 150 cells asked for on 100 positions
    // become 99.
    EXPECT_EQ(random->actualConfig()->numVisibleCells(), 99);
    EXPECT_EQ(random->getElementCount(), 99u);
    EXPECT_TRUE(generator.validate(*random));

    auto row = boardConfig(10, 10, 0, 1);
    row.setNumVisibleValues(20);
    // The return value tells whether something was changed. Twenty numbers in a row of ten are
    // lowered to ten, which gives true; the second call finds nothing left to lower and gives
    // false.
    EXPECT_TRUE(generator.ensureValidConfiguration(row));
    EXPECT_EQ(row.numVisibleValues(), 10);
    EXPECT_FALSE(generator.ensureValidConfiguration(row));

    auto all = boardConfig(10, 10);
    all.setNumVisibleValues(20);
    all.setIndexMapper(fullMapper(100));
    // With every position filled the bound is 100 - 1 = 99. The 20 asked for lie below it, so the
    // configuration stays as it is.
    EXPECT_EQ(HundredNumberDrillforge::maxNumVisibleValues(all), 99);
    EXPECT_FALSE(generator.ensureValidConfiguration(all));
    EXPECT_EQ(all.numVisibleValues(), 20);
}

TEST(HundredNumberDrillforgeTest, ValueBoundsFollowTheScheme)
{
    auto config = boardConfig(4, 3);
    // Eleven cells on twelve positions, with only position 3 free. Scheme 0 may show all but one,
    // so 10. Scheme 1 is bounded by a full row of 4, scheme 2 by a full column of 3 and scheme 3
    // by the shorter side, 3. The cells hold five even and six odd numbers, and schemes 4 and 5
    // are both bounded by 5. For 6, which selects nothing, the bound is the 12 positions.
    config.setIndexMapper({0, 1, 2, -1, 3, 4, 5, 6, 7, 8, 9, 10});
    const std::pair<int, int> cases[] = {{0, 10}, {1, 4}, {2, 3}, {3, 3}, {4, 5}, {5, 5}, {6, 12}};
    for (const auto& [scheme, bound] : cases) {
        config.setValueVisScheme(valueScheme(scheme));
        EXPECT_EQ(HundredNumberDrillforge::maxNumVisibleValues(config), bound) << scheme;
    }
    // Without a width there is no board to take a bound from; -1 keeps that apart from a real
    // bound.
    config.setGridWidth(0);
    config.setValueVisScheme(valueScheme(0));
    EXPECT_EQ(HundredNumberDrillforge::maxNumVisibleValues(config), -1);
}

TEST(HundredNumberDrillforgeTest, ConfigurationChecksSizesAndShownCount)
{
    struct Case
    {
        int width;
        int height;
        int values;
        int valueScheme;
        bool valid;
    };
    // Each side may run from 2 to 10, so 1 and 11 are refused in both directions. With the row
    // scheme a board 10 wide can show at most ten numbers: 10 passes and 12 does not. Showing none
    // is refused as well.
    const Case cases[] = {
        {10, 10, 3, 1, true}, {2, 2, 1, 0, true}, {1, 10, 3, 1, false}, {11, 10, 3, 1, false}, {10, 1, 3, 1, false},
        {10, 11, 3, 1, false}, {10, 10, 0, 1, false}, {10, 10, 12, 1, false}, {10, 10, 10, 1, true},
    };
    for (const auto& [width, height, values, scheme, valid] : cases) {
        auto config = boardConfig(width, height, 0, scheme);
        config.setNumVisibleValues(values);
        // The mapper fits the size in each case, so a mapper of the wrong length cannot be the
        // reason for a refusal.
        config.setIndexMapper(fullMapper(std::max(0, width * height)));
        EXPECT_EQ(generator.validateConfiguration(config), valid) << width << "x" << height << " " << values;
    }
}

// What validateConfiguration accepts, generation fills; what it refuses makes no board: a value
// scheme outside the table, fewer than two cells (one to show, one to find), and a picture that
// keeps every position of a large board.
TEST(HundredNumberDrillforgeTest, LayoutsAndSchemesWithoutABoardAreRefused)
{
    struct Case
    {
        int width;
        int height;
        int cellScheme;
        int visibleCells;
        int valueScheme;
        int visibleValues;
        bool valid;
    };
    // Random layouts, scheme 1, are refused with -1, 0 or 1 cells and accepted from 2 on; 150
    // passes because it is lowered to 99. Scheme 150 fills the whole board, which is refused at 10
    // x 10 and 7 x 8 but accepted at 6 x 10.
    const Case cases[] = {
        {10, 10, 0, 60, 0, 1, true},    {10, 10, 0, 60, 6, 1, false},  {10, 10, 0, 60, 7, 1, false},
        {10, 10, 0, 60, -1, 1, false},  {10, 10, 1, -1, 1, 1, false},  {10, 10, 1, 0, 1, 1, false},
        {10, 10, 1, 1, 1, 1, false},    {10, 10, 1, 2, 1, 1, true},    {10, 10, 1, 150, 4, 1, true},
        {10, 10, 150, 60, 1, 1, false}, {7, 8, 150, 60, 0, 1, false},  {6, 10, 150, 60, 1, 1, true},
        {3, 3, 101, 60, 1, 1, false},   {10, 10, 100, 60, 1, 1, true},
        // The picture keeps one row of a 2 x 2 board: that row shows at most one of its two numbers.
        {2, 2, 401, 60, 1, 1, true},    {2, 2, 401, 60, 1, 2, false},  {2, 2, 401, 60, 0, 1, true},
        // One column of a 2 x 10 board that has a cell in every position: both of it shown is the whole
        // column, not the whole board.
        {2, 10, 0, 60, 2, 10, true},
    };
    for (const auto& [width, height, cells, visibleCells, values, visibleValues, valid] : cases) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " cells " + std::to_string(cells) + " (" +
                     std::to_string(visibleCells) + ") values " + std::to_string(values) + " (" +
                     std::to_string(visibleValues) + ")");
        auto config = boardConfig(width, height, cells, values);
        config.setNumVisibleCells(visibleCells);
        config.setNumVisibleValues(visibleValues);
        // This mapper gives every position a cell, whatever the cell scheme says. The verdict has
        // to follow the scheme all the same: 101 on a 3 x 3 board is refused although nine cells
        // are mapped here.
        config.setIndexMapper(fullMapper(width * height));
        EXPECT_EQ(generator.validateConfiguration(config), valid);
        // Layout and shown numbers are drawn at random, so one lucky draw proves little. The
        // verdict on the configuration has to agree with the outcome for each of the five seeds.
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            SeededEngine engine(seed);
            EXPECT_EQ(generator.generate(config)->getElementCount() != 0, valid) << "seed " << seed;
        }
    }
}

TEST(HundredNumberDrillforgeTest, SizesOutsideTheBoardFailBeforeLayingOut)
{
    // 0, 1 and -3 lie below the allowed range and 11 just above it. The two large sides would make
    // a layout costly, and INT_MAX times 5 does not fit an int, so the size has to be checked
    // before anything is multiplied or allocated.
    for (const int side : {0, 1, -3, 11, 1000, INT_MAX}) {
        SCOPED_TRACE(side);
        auto board = std::make_shared<HundredNumberExercise>(
            std::make_shared<HundredNumberExerciseConfig>(boardConfig(side, 5)));
        EXPECT_FALSE(generator.execute(board));
        // The empty mapper shows that execute stopped before the layout step, which would have
        // left one entry for each position.
        EXPECT_TRUE(board->actualConfig()->indexMapper().empty());
        EXPECT_EQ(generator.generate(boardConfig(5, side))->getElementCount(), 0u);
    }
    // Numbers beyond the largest int are refused too.
    EXPECT_EQ(generator.generate(boardConfig(10, 10, 0, 0, INT_MAX - 50))->getElementCount(), 0u);
    // The highest number on this board is the start plus 99. INT_MAX - 50 would pass the int range
    // by 49, while INT_MIN leaves ample room, so a very low start is accepted.
    EXPECT_EQ(generator.generate(boardConfig(10, 10, 0, 0, INT_MIN))->getElementCount(), 100u);
}

TEST(HundredNumberDrillforgeTest, BoardsShowingNothingAreNoSuccess)
{
    SeededEngine seed(19);
    auto none = boardConfig(10, 10);
    none.setNumVisibleValues(0);
    EXPECT_EQ(generator.generate(none)->getElementCount(), 0u);
    // 7 is no value scheme, so no number would be chosen and the board would show nothing.
    auto odd = boardConfig(2, 2, 0, 7);
    EXPECT_EQ(generator.generate(odd)->getElementCount(), 0u);
    // The house outline on a board 3 wide keeps some cells and shows a number.
    const auto house = generator.generate(boardConfig(3, 10, 403));
    if (house->getElementCount() > 0) {
        EXPECT_TRUE(generator.validate(*house));
    }
}

TEST(HundredNumberDrillforgeTest, AdjustedBoardsRecomputeOnlyWhatChanged)
{
    SeededEngine seed(23);
    // Seventy cells at random positions make a chance match unlikely: a board laid out anew would
    // hardly get the same mapper, so equal mappers further down mean that the layout was kept.
    auto base = boardConfig(10, 10, 1, 1);
    base.setNumVisibleCells(70);
    base.setNumVisibleValues(4);
    const auto board = generator.generate(base);
    ASSERT_EQ(board->getElementCount(), 70u);
    const auto shown = shownPositions(*board);

    // Equal: a copy showing the same cells.
    const auto same = generator.generateAdjustedExercise(*board->actualConfig(), *board);
    ASSERT_TRUE(same);
    // The adjusted board comes back as a more general type. The cast to a reference throws if it
    // is of another class, so the comparison cannot run on the wrong kind of board.
    EXPECT_TRUE(dynamic_cast<const HundredNumberExercise&>(*same) == *board);
    EXPECT_NE(same.get(), board.get());

    // Only the variant count: taken, nothing else changes.
    auto counted = *board->actualConfig();
    counted.setVariantCountForZapt(6);
    const auto withCount = generator.generateAdjustedExercise(counted, *board);
    EXPECT_EQ(withCount->actualConfig()->effectiveVariantCountForZapt(), 6u);
    EXPECT_TRUE(withCount->isEqual(*board));

    // A new start shifts every number; the same cells stay shown.
    auto shifted = *board->actualConfig();
    // The start moves from 1 to 31, so each number grows by 30. The row scheme chooses by place
    // and not by value, which is why the shown cells still fit.
    shifted.setStartValue(31);
    const auto moved = generator.generateAdjustedExercise(shifted, *board);
    EXPECT_EQ(shownPositions(*moved), shown);
    for (std::size_t p = 0; p < 100; ++p)
        if (board->actualConfig()->indexMapper()[p] != -1) {
            EXPECT_EQ(moved->numberValue(p), board->numberValue(p) + 30) << p;
        }
    EXPECT_TRUE(generator.validate(*moved));

    // A new value scheme chooses the shown numbers again on the same layout.
    auto columns = *board->actualConfig();
    columns.setValueVisScheme(valueScheme(2));
    const auto rechosen = generator.generateAdjustedExercise(columns, *board);
    // The old selection followed rows and the new one follows columns, so the shown numbers cannot
    // simply be kept, but the cells can.
    EXPECT_EQ(rechosen->actualConfig()->indexMapper(), board->actualConfig()->indexMapper());
    EXPECT_TRUE(generator.validate(*rechosen));

    // A new width lays out a new board.
    auto narrower = *board->actualConfig();
    narrower.setGridWidth(6);
    const auto fresh = generator.generateAdjustedExercise(narrower, *board);
    // Six by ten makes 60 positions, fewer than the 70 cells the configuration asks for, so the
    // new layout has to get by with a lower count and still be valid.
    EXPECT_EQ(fresh->actualConfig()->indexMapper().size(), 60u);
    EXPECT_TRUE(generator.validate(*fresh));

    // A board without configuration cannot be adjusted.
    EXPECT_FALSE(generator.generateAdjustedExercise(base, HundredNumberExercise()));
}

// Adjustments the kept layout cannot serve: a start moved by an odd amount turns the shown even
// numbers odd, and an even scheme on a single odd cell has nothing to show. Both are made anew; a
// single cell can never be both shown and to find, so the second gives no board.
TEST(HundredNumberDrillforgeTest, AdjustedBoardsTheLayoutCannotServeAreMadeAnew)
{
    {
        SeededEngine seed(991);
        const auto before = readThroughFactory<HundredNumberExerciseConfig>(readGolden("parity-without-candidate-before.json"));
        const auto after = readThroughFactory<HundredNumberExerciseConfig>(readGolden("parity-without-candidate-after.json"));
        ASSERT_TRUE(before && after);
        EXPECT_EQ(generator.generate(*before)->getElementCount(), 0u);
        // The one-cell board as it used to be made, its number shown.
        const auto board = numberedBoard(*before);
        // numberedBoard does not judge the configuration, so it builds the one-cell board that
        // generate has just refused.
        ASSERT_EQ(board->getElementCount(), 1u);
        const auto adjusted = generator.generateAdjustedExercise(*after, *board);
        // Both answers are accepted here, no board at all or one without elements, since the two
        // say equally that nothing could be made.
        EXPECT_TRUE(!adjusted || adjusted->getElementCount() == 0);
    }
    SeededEngine seed(1041);
    const auto before = readThroughFactory<HundredNumberExerciseConfig>(readGolden("odd-start-shift-before.json"));
    const auto after = readThroughFactory<HundredNumberExerciseConfig>(readGolden("odd-start-shift-after.json"));
    ASSERT_TRUE(before && after);
    const auto board = generator.generate(*before);
    // The adjustment needs a filled board to start from; with an empty one the checks below would
    // say nothing about the kept layout.
    ASSERT_GT(board->getElementCount(), 0u);
    const auto adjusted = generator.generateAdjustedExercise(*after, *board);
    ASSERT_TRUE(adjusted);
    ASSERT_GT(adjusted->getElementCount(), 0u);
    EXPECT_TRUE(generator.validateVisibility(*adjusted));
    EXPECT_TRUE(generator.validate(*adjusted));
    EXPECT_FALSE(shownPositions(*adjusted).empty());
    // Handing back the old board unchanged could pass the checks above, so the requested scheme
    // and start are compared as well.
    EXPECT_EQ(adjusted->actualConfig()->valueVisScheme(), after->valueVisScheme());
    EXPECT_EQ(adjusted->actualConfig()->startValue(), after->startValue());
}

// A teacher's shown count above what the kept layout allows is lowered to that layout's bound, so the
// board keeps its cells and still leaves numbers to find.
TEST(HundredNumberDrillforgeTest, AdjustedShownCountsAreBoundedByTheKeptLayout)
{
    SeededEngine seed(12);
    auto config = boardConfig(3, 3, 1, 0);
    config.setNumVisibleCells(5);
    const auto board = generator.generate(config);
    ASSERT_EQ(board->getElementCount(), 5u);
    auto changed = config; // as the teacher holds it: no layout of its own
    changed.setNumVisibleValues(20);
    changed.setStartValue(31);
    const auto adjusted = generator.generateAdjustedExercise(changed, *board);
    ASSERT_TRUE(adjusted);
    EXPECT_EQ(adjusted->actualConfig()->indexMapper(), board->actualConfig()->indexMapper());
    // The bound comes from the five kept cells and not from the nine positions: 5 - 1 = 4, so the
    // 20 asked for become 4.
    EXPECT_EQ(adjusted->actualConfig()->numVisibleValues(), 4);
    EXPECT_EQ(shownPositions(*adjusted).size(), 4u);
    EXPECT_TRUE(generator.validate(*adjusted));
}

TEST(HundredNumberDrillforgeTest, PositionsAndRowColumnsConvert)
{
    const auto board = numberedBoard(boardConfig(10, 10));
    // Rows and columns count from 0, and the width is the divisor: 37 = 3 * 10 + 7 is row 3,
    // column 7, and the way back gives 37 again.
    EXPECT_EQ(generator.indexToRowCol(37, *board), (RowCol{3, 7}));
    EXPECT_EQ(generator.rowColToIndex(RowCol{3, 7}, *board), 37);
    EXPECT_EQ(RowCol::Null, (RowCol{-99, -99}));
    board->actualConfig()->setGridWidth(0);
    // A width of 0 cannot be divided by, so the answer is Null. Its -99 can never be mistaken for
    // a real row or column.
    EXPECT_EQ(generator.indexToRowCol(37, *board), RowCol::Null);
}

TEST(HundredNumberDrillforgeTest, TheManagerHandsOutOneSharedGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<HundredNumberDrillforge>();
    ASSERT_TRUE(first);
    // Asking twice has to give the same object, not merely an equal one, so the two handles are
    // compared directly.
    EXPECT_EQ(manager.generator<HundredNumberDrillforge>(), first);
}

TEST(HundredNumberDrillforgeTest, HostileStoredBoardsFailClearly)
{
    const Json board = readGolden("board-5x3.json");
    const auto config = [](const char* key, Json value) {
        // Key and value are captured by copy because the change is applied later, after this call
        // has returned; references to its parameters would dangle by then.
        return [key, value](Json& j) { j["config"][key] = value; };
    };
    const auto cell = [](std::size_t index, Json value) { return [index, value](Json& j) { j["elements"][index] = value; }; };
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        const char* key;
        // The verdict validate has to give on the changed document. Under scheme 5 the stored
        // board is refused, while under 7, which names no selection, the same cells pass.
        bool valid;
    };
    // A stored board is judged as it stands: a value scheme outside the table restricts nothing,
    // and the counter is not part of what a board shows.
    const std::vector<Case> cases{
        {"value scheme 7", config("valueVisScheme", 7), "", true},
        {"value scheme 5", config("valueVisScheme", 5), "", false},
        {"counter 2^31", config("nextRowColCounter", 2147483648LL), "", true},
        {"counter below -2^31", config("nextRowColCounter", -2147483649LL), "", true},
        {"width 0", config("gridWidth", 0), "", false},
        {"width -3", config("gridWidth", -3), "", false},
        {"width 1000", config("gridWidth", 1000), "", false},
        {"an index past the cells", [](Json& j) { j["config"]["indexMapper"][3] = 20; }, "", false},
        {"a short index list", [](Json& j) { j["config"]["indexMapper"].erase(std::size_t(2)); }, "", false},
        {"the configuration under another key",
         [](Json& j) {
             // The data is still in the document, but not where the board looks for it. The board
             // is then read without a configuration, the case the check below has to stop at.
             j["conf"] = j["config"];
             j.erase("config");
         },
         "", false},
        {"a text cell", cell(1, Json{{"$(type)", "Element_string"}, {"defaultValue", "2"}}), "", false},
        // A cell without a value is unknown; a wrong value or a miscounted list is no board.
        {"a cell without a value", cell(1, Json{{"$(type)", "Element_int"}}), "", false},
        {"every cell empty",
         [](Json& j) {
             for (auto& cell : j["elements"])
                 cell = Json{{"$(type)", "Element_int"}};
         },
         "", false},
        {"a wrong hidden number", cell(2, Json{{"$(type)", "Element_int"}, {"correctValue", 40}}), "", false},
        {"a hidden number off by one", cell(2, Json{{"$(type)", "Element_int"}, {"correctValue", 3}}), "", false},
        {"a cell short", [](Json& j) { j["elements"].erase(std::size_t(12)); }, "", false},
        {"a cell too many", [](Json& j) { j["elements"].push_back(j["elements"][0]); }, "", false},
    };
    checkHostileDocuments<HundredNumberExercise>(board, cases, 500.0, [&](const Case& row, HundredNumberExercise& read) {
        const bool valid = generator.validate(read);
        EXPECT_EQ(valid, row.valid);
        // The calls below dereference the configuration, so a board read without one ends here,
        // after its verdict has been checked.
        if (!read.actualConfig())
            return;
        const auto regenerated = generator.generate(*read.actualConfig());
        // A board without elements is a permitted answer to an unusable configuration. Once there
        // are cells, though, the board has to be valid, however odd the stored values were.
        if (regenerated->getElementCount() > 0) {
            EXPECT_TRUE(generator.validate(*regenerated));
        }
        const auto adjusted = generator.generateAdjustedExercise(*read.actualConfig(), read);
        // An adjustment may keep the cells of the board it starts from and can then be no better
        // than that board, so the result is judged only where the stored board was valid itself.
        if (adjusted && adjusted->getElementCount() > 0 && valid) {
            EXPECT_TRUE(generator.validate(*adjusted));
        }
    });
}

} // namespace
} // namespace JXV::generator::test
