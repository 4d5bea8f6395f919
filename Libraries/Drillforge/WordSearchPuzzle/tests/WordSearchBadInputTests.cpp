/*
 * Feeds damaged or extreme stored exercises to the reader and the generator and pins down what
 * comes out: either an exception with a known message or an exercise with a defined number of
 * cells. Documents are made by saving a valid exercise and then replacing configuration members
 * and the cell list. Each one that reads is saved, synchronized and generated again within a limit
 * on CPU time. A second test sets grid sizes directly on the configuration to find the largest
 * side that is accepted.
 */
#include "WordSearchTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <gmock/gmock.h>


namespace JXV::exercise::test {
namespace {

using generator::test::savedJson;
using generator::test::thrownMessage;

// A stored exercise whose configuration and cells are patched with the given members.
serialization::Json storedExercise(const serialization::Json& configPatch, const serialization::Json& cells)
{
    WordSearchServices services;
    serialization::Json json = savedJson(WordSearchPuzzleExercise(services.config()));
    // The pool is set before the patch is applied, so a row could replace it. A row with an empty
    // patch runs the loop zero times and keeps the saved configuration.
    json["config"]["customWordPool"] = {"Hund", "Katze", "Maus"};
    for (const auto& [key, value] : configPatch.items())
        json["config"][key] = value;
    json["cells"] = cells;
    return json;
}

serialization::Json cellsOf(std::size_t count, const serialization::Json& cell)
{
    // Going through a vector makes the result a JSON array for any count; a count of 0 gives an
    // empty array, not null.
    return serialization::Json(std::vector<serialization::Json>(count, cell));
}

const serialization::Json kCell = {{"$(type)", "WordSearchPuzzleCell"}, {"letter", "A"}, {"isInitialLetter", false},
                                   {"isFirstOrLastLetterInWord", false}};

TEST(WordSearchBadInputTest, HostileDocumentsFailCleanlyOrGiveADefinedResult)
{
    struct Row
    {
        std::string name;
        serialization::Json config;
        serialization::Json cells;
        std::string error;       // empty: the document reads
        bool generates;          // a generation afterwards places the words
        std::size_t cellsAfter;  // cells after that generation
    };
    const serialization::Json foreign = {{"$(type)", "Element_int"}, {"defaultValue", 3}};
    // Rows without a gridSize patch keep the 10 x 10 grid, hence 100 cells after generation even
    // when the document held 5, 3 or none. For the huge grid, 70000 x 70000 = 4,900,000,000 is
    // more than 32 bits can hold; it reads without error, but nothing is generated and its two
    // stored cells stay.
    const std::vector<Row> rows{
        {"huge grid", {{"gridSize", {70000, 70000}}}, cellsOf(2, kCell), "", false, 2},
        {"grid of one side", {{"gridSize", {1}}}, cellsOf(0, kCell), "gridSize", false, 0},
        {"grid of text", {{"gridSize", {"a", 2}}}, cellsOf(0, kCell), "type must be number", false, 0},
        {"grid beyond int", {{"gridSize", {1e300, 2}}}, cellsOf(0, kCell), "out of range", false, 0},
        {"negative grid", {{"gridSize", {-5, -5}}}, cellsOf(0, kCell), "", true, 25},
        {"no direction", {{"difficultyOptions", 0}}, cellsOf(100, kCell), "", true, 100},
        {"spelling 7", {{"spellingOption", 7}}, cellsOf(100, kCell), "", true, 100},
        {"umlauts 99", {{"umlautBehavior", 99}}, cellsOf(100, kCell), "", true, 100},
        {"negative count", {{"numWordsToUse", -3}}, cellsOf(100, kCell), "", true, 100},
        {"two-symbol letter", {}, cellsOf(1, {{"$(type)", "WordSearchPuzzleCell"}, {"letter", "AB"},
                                               {"isInitialLetter", false}, {"isFirstOrLastLetterInWord", false}}),
         "more than 1 symbol", false, 0},
        {"foreign cells", {}, cellsOf(3, foreign), "", true, 100},
        {"five cells for 10 x 10", {}, cellsOf(5, kCell), "", true, 100},
        {"one cell without a letter", {},
         [] {
             serialization::Json cells = cellsOf(100, kCell);
             // One cell among 100 loses its letter and both flags; reading must accept the gap,
             // and generation must still fill the grid.
             cells[42] = {{"$(type)", "WordSearchPuzzleCell"}};
             return cells;
         }(),
         "", true, 100},
        {"no cell with a letter", {}, cellsOf(100, {{"$(type)", "WordSearchPuzzleCell"}}), "", true, 100},
        {"an empty letter", {}, cellsOf(100, {{"$(type)", "WordSearchPuzzleCell"}, {"letter", ""}}),
         "does not appear to contain a symbol", false, 0},
        {"every cell a word end", {}, cellsOf(100, {{"$(type)", "WordSearchPuzzleCell"}, {"letter", "A"},
                                                     {"isInitialLetter", true}, {"isFirstOrLastLetterInWord", true}}),
         "", true, 100},
        {"cells not a list", {}, serialization::Json("cells"), "", true, 100}};
    for (const Row& row : rows) {
        // Timer and services are new for each row, so the limit at the end covers one document
        // from its construction to its generation, and no state passes from row to row.
        const ThreadCpuTimer cpu;
        WordSearchServices services;
        const serialization::Json json = storedExercise(row.config, row.cells);
        std::shared_ptr<IWordSearchPuzzleExercise> read;
        const std::string error = thrownMessage<BaseException>(
            [&] { read = services.read<IWordSearchPuzzleExercise>(json); });
        // A row that expects an error ends here, because the exercise pointer was not set when
        // reading threw.
        if (!row.error.empty()) {
            EXPECT_THAT(error, ::testing::HasSubstr(row.error)) << row.name;
            continue;
        }
        // An assertion ends the whole test, not only this row; it has to, since the pointer is
        // dereferenced right after.
        ASSERT_EQ(error, "") << row.name;
        ASSERT_TRUE(read) << row.name;
        // The result is dropped on purpose: the call shows that what was read, odd option values
        // included, can be written again without an exception.
        savedJson(*read);
        auto& exercise = dynamic_cast<WordSearchPuzzleExercise&>(*read);
        const std::size_t before = exercise.getElementCount();
        exercise.syncElements();
        // When the configuration asks for more than 10000 cells, synchronizing must leave the
        // cells as they were. The huge grid is the row that gets here, with its two cells.
        if (exercise.elementCountBasedOnConfig() > 10000) {
            EXPECT_EQ(exercise.getElementCount(), before) << row.name;
        }
        exercise.actualConfig()->setWordFilterChanged(true);
        // Generation works on the exercise as read. Rows that place their words end with the full
        // cell count of their grid, for example 25 for the negative one.
        services.generator()->updateValues(exercise);
        EXPECT_EQ(exercise.hasValidResult(), row.generates) << row.name;
        EXPECT_EQ(exercise.getElementCount(), row.cellsAfter) << row.name;
        EXPECT_LT(cpu.milliseconds(), 500.0) << row.name;
    }
}

TEST(WordSearchBadInputTest, OversizedGridsAreRefusedWithoutAllocating)
{
    auto config = std::make_shared<Config>(nullptr);
    config->fromJson(serialization::JsonPointer(), serialization::Json{{"gridSize", {2147483647, 2147483647}}}, nullptr);
    WordSearchPuzzleExercise exercise(config);
    // One factor is widened before multiplying, because the product, about 4.6 * 10^18, overflows
    // int but fits a 64-bit size_t.
    EXPECT_EQ(exercise.elementCountBasedOnConfig(), std::size_t(2147483647) * 2147483647);
    // Each of these three calls could try to create the cells, so the count is checked after all
    // of them have run.
    exercise.resetAllCells();
    exercise.syncElements();
    exercise.clearResults();
    EXPECT_EQ(exercise.getElementCount(), 0u);
    EXPECT_EQ(exercise.resultComputationStatus(), Status::NotComputed);
    // The limit applies to each side and not to the area: 101 x 5 has just 505 cells and is
    // refused, while a side of exactly 100 passes.
    const std::vector<std::pair<GridSize, bool>> sides{{{101, 5}, false}, {{5, 101}, false}, {{100, 3}, true}};
    for (const auto& [size, fits] : sides) {
        WordSearchServices services;
        auto sized = services.config();
        sized->setCustomWordPool(words({"Hund"}));
        sized->fromJson(serialization::JsonPointer(), serialization::Json{{"gridSize", {size.width, size.height}}}, nullptr);
        const auto puzzle = std::make_shared<WordSearchPuzzleExercise>(sized);
        EXPECT_EQ(services.drillforge().execute(puzzle), fits) << size.width << "x" << size.height;
        EXPECT_EQ(puzzle->resultComputationStatus(), fits ? Status::ValidResult : Status::ComputationFailed);
    }
}

} // namespace
} // namespace JXV::exercise::test
