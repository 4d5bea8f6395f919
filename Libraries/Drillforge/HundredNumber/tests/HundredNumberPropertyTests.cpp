// Seeded property loop: boards drawn over sizes, cell and value schemes, start numbers, shown counts
// and counters; every generated board keeps its numbers, its shown count and its scheme's line or
// parity, and passes validation.

#include "HundredNumberTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace JXV::generator::test {
namespace {

// Generates many random boards and checks each against rules worked out here independently of the
// generator. Settings are drawn from a fixed-seed engine, the generator makes or adjusts a board,
// and shownFromScheme recomputes rows, columns, diagonals and parity from the shown positions.
// Rounds that yield no cells are skipped, so each loop counts its successes and demands a minimum
// at the end. Limits on CPU time keep generation from becoming slow unnoticed.
const std::vector<int> kCellSchemes = {0,   1,   100, 101, 102, 103, 104, 105, 106, 107, 200, 201, 202, 203,
                                       204, 205, 206, 300, 301, 302, 400, 401, 402, 403, 404, 405, 150};

// Whether the shown positions keep to what the value scheme selects.
bool shownFromScheme(const IHundredNumberExercise& board, const std::vector<std::size_t>& shown)
{
    const auto& config = *board.actualConfig();
    const int w = config.gridWidth();
    std::set<int> rows, columns, sums, differences;
    // Each shown number clears the flag it contradicts. Comparing the remainder with 0 also works
    // below zero, where -333 % 2 is -1 and counts as odd.
    bool even = true;
    bool odd = true;
    for (std::size_t p : shown) {
        // Positions are row-major: on a board 5 wide, position 11 is row 2, column 1.
        const int r = static_cast<int>(p) / w;
        const int c = static_cast<int>(p) % w;
        rows.insert(r);
        columns.insert(c);
        sums.insert(r + c);
        differences.insert(c - r);
        (board.numberValue(p) % 2 == 0 ? odd : even) = false;
    }
    switch (static_cast<int>(config.valueVisScheme())) {
    // A line is recognised by its set collapsing to one entry. An empty list fails schemes 1 to 3
    // but passes the others, so callers check separately that something is shown.
    case 1:
        return rows.size() == 1;
    case 2:
        return columns.size() == 1;
    case 3:
        // Cells on one diagonal share r + c, those on a diagonal of the other direction share c -
        // r; a single shown cell satisfies both.
        return sums.size() == 1 || differences.size() == 1;
    case 4:
        return even;
    case 5:
        return odd;
    default:
        return true;
    }
}

TEST(HundredNumberPropertyTest, GeneratedBoardsKeepTheirRules)
{
    const HundredNumberDrillforge generator;
    SeededEngine seed(2026);
    std::mt19937 settings(77);
    const auto pick = [&settings](const auto& list) { return list[settings() % list.size()]; };
    const std::vector<int> starts = {1, -20, 51};
    const std::vector<int> counts = {1, 3, 20};
    const std::vector<int> counters = {0, 13, -7};

    int succeeded = 0;
    const ThreadCpuTimer cpu;
    for (int round = 0; round < 10000; ++round) {
        // Width and height each run from 2 to 10, and the value scheme from 0 to 5.
        auto config = boardConfig(2 + static_cast<int>(settings() % 9), 2 + static_cast<int>(settings() % 9),
                                  pick(kCellSchemes), static_cast<int>(settings() % 6), pick(starts));
        config.setNumVisibleValues(pick(counts));
        config.setNextRowColCounter(pick(counters));
        // 0 to 119 includes requests for no cells and for more than the 100 positions of the
        // largest board.
        config.setNumVisibleCells(static_cast<int>(settings() % 120));
        const auto board = generator.generate(config);
        if (board->getElementCount() == 0)
            continue;
        ++succeeded;
        // The checks use the board's own configuration, because the generator works on a copy and
        // may settle on other settings than those requested.
        const auto& made = *board->actualConfig();
        SCOPED_TRACE(std::to_string(made.gridWidth()) + "x" + std::to_string(made.gridHeight()) + " cells " +
                     std::to_string(static_cast<int>(made.cellVisScheme())) + " values " +
                     std::to_string(static_cast<int>(made.valueVisScheme())));
        for (int r = 0; r < made.gridHeight(); ++r) {
            for (int c = 0; c < made.gridWidth(); ++c) {
                const std::size_t p = static_cast<std::size_t>(r * made.gridWidth() + c);
                // Positions without a cell are skipped, as numberValue throws for them.
                if (made.indexMapper()[p] != -1) {
                    // Rows are ten apart even on narrower boards: with start -20, row 2, column 3
                    // holds -20 + 20 + 3 = 3. Widths of at most 10 keep the numbers distinct.
                    ASSERT_EQ(board->numberValue(p), made.startValue() + 10 * r + c);
                }
            }
        }
        const auto shown = shownPositions(*board);
        ASSERT_GE(shown.size(), 1u);
        ASSERT_LE(static_cast<int>(shown.size()), made.numVisibleValues());
        // The generator may lower the requested count of shown numbers but must not raise it.
        ASSERT_LE(made.numVisibleValues(), config.numVisibleValues());
        ASSERT_TRUE(shownFromScheme(*board, shown));
        ASSERT_TRUE(generator.validate(*board));
    }
    // Most settings can be met; the loop must not pass by generating nothing.
    EXPECT_GT(succeeded, 7000);
    // Averages 4 ms of this thread's CPU time per round, skipped rounds included.
    EXPECT_LT(cpu.milliseconds(), 40'000.0);
}

// Boards adjusted to a new start, value scheme or shown count keep their layout where it serves
// and are made anew where it does not; whatever comes back with cells passes validation.
TEST(HundredNumberPropertyTest, AdjustedBoardsKeepTheirRules)
{
    const HundredNumberDrillforge generator;
    SeededEngine seed(2027);
    std::mt19937 settings(78);
    const auto pick = [&settings](const auto& list) { return list[settings() % list.size()]; };
    const std::vector<int> starts = {1, -20, 51, 140, -333};
    const std::vector<int> counts = {1, 3, 20, 88};

    int adjustedCount = 0;
    const ThreadCpuTimer cpu;
    for (int round = 0; round < 2000; ++round) {
        auto config = boardConfig(2 + static_cast<int>(settings() % 9), 2 + static_cast<int>(settings() % 9),
                                  pick(kCellSchemes), static_cast<int>(settings() % 6), pick(starts));
        config.setNumVisibleValues(pick(counts));
        config.setNumVisibleCells(1 + static_cast<int>(settings() % 100));
        const auto board = generator.generate(config);
        if (board->getElementCount() == 0)
            continue;
        // Starts from the finished board's configuration, not the requested one, so the mapper in
        // it matches the existing cells.
        auto changed = *board->actualConfig();
        changed.setStartValue(pick(starts));
        changed.setValueVisScheme(valueScheme(static_cast<int>(settings() % 6)));
        // About half the rounds keep the old count, so a change of start or scheme is also tried
        // without a new count.
        if (settings() % 2 == 0)
            changed.setNumVisibleValues(pick(counts));
        const auto adjusted = generator.generateAdjustedExercise(changed, *board);
        // The adjustment may return null as well as a board without cells, so the pointer is
        // tested first.
        if (!adjusted || adjusted->getElementCount() == 0)
            continue;
        ++adjustedCount;
        SCOPED_TRACE(toJson(changed).dump());
        ASSERT_TRUE(generator.validate(*adjusted));
        // Needed before the scheme check, which would accept an empty list for schemes 0, 4 and 5.
        ASSERT_FALSE(shownPositions(*adjusted).empty());
        ASSERT_TRUE(shownFromScheme(*adjusted, shownPositions(*adjusted)));
    }
    // Rounds that fail at the first generation count against this minimum too: 1400 of 2000 is 70
    // percent.
    EXPECT_GT(adjustedCount, 1400);
    EXPECT_LT(cpu.milliseconds(), 30'000.0);
}

} // namespace
} // namespace JXV::generator::test
