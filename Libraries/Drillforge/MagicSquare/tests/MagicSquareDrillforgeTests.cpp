// The magic square generator: edge lengths, the value step (step sizes, start values, the Siamese
// square, turns and mirrors), hiding, the checks, adjusted generation and hostile stored squares.

#include "MagicSquareTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Core/BaseException.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace JXV::generator::test {
namespace {

using serialization::Json;
using serialization::parseJson;

// Shared by all tests. Those that rely on particular draws create a SeededEngine first.
const MagicSquareDrillforge generator;

// An exercise on config with its n x n cells laid out at 0.
std::shared_ptr<MagicSquareExercise> zeroSquare(const MagicSquareExerciseConfig& config)
{
    // The square gets its own copy of the configuration, so settling an edge length does not
    // change the caller's.
    auto square = std::make_shared<MagicSquareExercise>(std::make_shared<MagicSquareExerciseConfig>(config));
    square->initializeZeros();
    return square;
}

// Adds up the top row alone, which is enough for a square whose lines are known to agree.
int magicSum(const IMagicSquareExercise& square)
{
    const int n = square.actualConfig()->edgeLength();
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += square.actualElement(static_cast<std::size_t>(i))->value();
    return sum;
}

TEST(MagicSquareDrillforgeTest, EdgeLengthsFollowTheNumberSpace)
{
    // 99 and 100 are the two sides of the limit for 5 x 5; a negative number space still lists 3.
    const std::pair<int, std::vector<int>> cases[] = {{99, {3}}, {100, {3, 5}}, {1000, {3, 5}}, {-5, {3}}};
    for (const auto& [space, lengths] : cases) {
        EXPECT_EQ(generator.GetValidEdgeLengths(squareConfig(space)), lengths) << space;
        EXPECT_EQ(generator.GetMaxEdgeLength(squareConfig(space)), lengths.back());
    }
    EXPECT_EQ(generator.GetMinEdgeLength(), 3);

    // Above the maximum is refused (generation lowers it), and so is every edge length the value
    // step cannot fill, where generation makes nothing; a drawn edge length needs every valid one to
    // hold a square.
    struct Check
    {
        int edge;
        int space;
        bool random;
        // What validateConfiguration must answer for the settings as they are stored.
        bool valid;
        // Whether generation yields cells. It can be true where valid is false, because generation
        // lowers the length first: 5 at 99 is refused, yet a 3 x 3 square is made.
        bool made;
    };
    // 15 is the least number space for n = 3, so 14 makes nothing and 15 does. 4 at 100 is under
    // the maximum, so it is not lowered and fails as an even length, while 6 at 1000 is lowered to
    // 5. A stored -1 does no harm with a random length, since the draw replaces it.
    const Check checks[] = {
        {5, 99, false, false, true},   {1, 100, false, false, false},    {4, 100, false, false, false},
        {5, 100, false, true, true},   {6, 1000, false, false, true},    {-50000, 20, false, false, false},
        {3, 15, false, true, true},    {3, 14, false, false, false},     {5, 64, false, false, true},
        {3, 9, false, false, false},   {5, 14, true, false, false},      {-1, 15, true, true, true},
        {5, 100, true, true, true},    {3, -9, true, false, false},      {3, 0, false, false, false},
    };
    for (const auto& [edge, space, random, valid, made] : checks) {
        const auto config = squareConfig(space, edge, random);
        EXPECT_EQ(generator.validateConfiguration(config), valid) << edge << " " << space << " " << random;
        // Seeded anew for each row, so a row's result does not depend on the rows before it.
        SeededEngine seed(7);
        EXPECT_EQ(generator.generate(config)->getElementCount() != 0, made) << edge << " " << space << " " << random;
    }

    auto lowered = squareConfig(50, 5);
    EXPECT_TRUE(generator.EnsureValidEdgeLength(lowered));
    EXPECT_EQ(lowered.edgeLength(), 3);
    // The first call already brought the length down to 3, so the second finds nothing to change.
    EXPECT_FALSE(generator.EnsureValidEdgeLength(lowered));
    auto small = squareConfig(100, 1);
    // A length below the minimum is not raised, and the answer says that nothing changed.
    EXPECT_FALSE(generator.EnsureValidEdgeLength(small));
    EXPECT_EQ(small.edgeLength(), 1);
}

// A random length must come from the valid ones and end up in the configuration, while a fixed
// length that is too large is lowered.
TEST(MagicSquareDrillforgeTest, ExecuteSettlesTheEdgeLength)
{
    SeededEngine seed(41);
    std::set<int> drawn;
    for (int i = 0; i < 30; ++i) {
        drawn.insert(generator.generate(squareConfig(99, 5, true))->actualConfig()->edgeLength());
        const auto square = generator.generate(squareConfig(100, 3, true));
        // Adding 10 keeps the lengths drawn at number space 100 apart from those at 99, so one set
        // can show that 99 gives just 3 and 100 gives both 3 and 5.
        drawn.insert(10 + square->actualConfig()->edgeLength());
        EXPECT_EQ(square->getElementCount(),
                  static_cast<std::size_t>(square->actualConfig()->edgeLength() * square->actualConfig()->edgeLength()));
    }
    EXPECT_EQ(drawn, (std::set<int>{3, 13, 15}));

    // At number space 50 the limit is 3, so the fixed 5 is lowered and nine cells are laid out.
    const auto fixed = generator.generate(squareConfig(50, 5));
    EXPECT_EQ(fixed->actualConfig()->edgeLength(), 3);
    EXPECT_EQ(fixed->getElementCount(), 9u);
    EXPECT_TRUE(generator.validate(*fixed));
}

// Sorting the numbers undoes the placement, so the first is the start value and the gaps show the
// step size.
TEST(MagicSquareDrillforgeTest, NumbersStayWithinTheNumberSpace)
{
    SeededEngine seed(43);
    std::set<int> starts20, sums20, starts100, starts1000;
    for (int i = 0; i < 200; ++i) {
        const auto small = generator.generate(squareConfig(20, 3));
        auto numbers = numbersOf(*small);
        std::sort(numbers.begin(), numbers.end());
        starts20.insert(numbers.front());
        // At 20 the median is 20 / 3 = 6 and 6 / 5 = 1, so the step is 1 and nine numbers span 8.
        EXPECT_EQ(numbers.back() - numbers.front(), 8);
        sums20.insert(magicSum(*small));

        const auto five = generator.generate(squareConfig(100, 5));
        numbers = numbersOf(*five);
        std::sort(numbers.begin(), numbers.end());
        starts100.insert(numbers.front());
        EXPECT_EQ(numbers.back() - numbers.front(), 24);
        // The centre number lies 12 steps above the smallest, and the magic sum is five times the
        // centre.
        EXPECT_EQ(magicSum(*five), 5 * (numbers.front() + 12));

        const auto tens = generator.generate(squareConfig(1000, 5));
        numbers = numbersOf(*tens);
        std::sort(numbers.begin(), numbers.end());
        starts1000.insert(numbers.front());
        // Planned in a tenth of 1000, the step is 1 and becomes 10 once scaled.
        EXPECT_EQ(numbers[1] - numbers[0], 10);
        EXPECT_LE(magicSum(*tens), 1000);
        for (int number : numbers)
            EXPECT_EQ(number % 10, 0);
    }
    // The median 6 leaves 6 - 5 = 1 to spare, so the start is 1 or 2 and the sum 15 or 18. 200
    // rounds are meant to hit every possible start.
    EXPECT_EQ(starts20, (std::set<int>{1, 2}));
    EXPECT_EQ(sums20, (std::set<int>{15, 18}));
    // The median 20 leaves 20 - 13 = 7 to spare, which gives the starts 1 to 8; the square in tens
    // has the same room, times 10.
    EXPECT_EQ(starts100, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(starts1000, (std::set<int>{10, 20, 30, 40, 50, 60, 70, 80}));

    // No multiples rule without the setting, or below 1000.
    for (const auto& config : {squareConfig(1000, 5, false, Allowed::AnyValues), squareConfig(999, 5)}) {
        // A draw of step 10 with start 10 would give multiples of ten by chance, so up to 30
        // squares are tried before the test gives up.
        bool anyNotTen = false;
        for (int i = 0; i < 30 && !anyNotTen; ++i)
            for (int number : numbersOf(*generator.generate(config)))
                anyNotTen = anyNotTen || number % 10 != 0;
        EXPECT_TRUE(anyNotTen);
    }
}

// Checks the spread of the step sizes and that no random number is used when there is just one
// choice.
TEST(MagicSquareDrillforgeTest, StepSizesFavourOne)
{
    SeededEngine seed(47);
    // n = 3 and m = 33: a draw in [0, 6], so 1 with probability 2/7.
    auto square = zeroSquare(squareConfig(99, 3));
    MagicSquareSimpleCreator creator(*square);
    std::map<int, int> counts;
    constexpr int kDraws = 7000;
    for (int i = 0; i < kDraws; ++i)
        ++counts[creator.GetStepSizeForMedian(33)];
    // A draw of 0 counts as step 1, so 0 must not appear among the results.
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 6);
    // Steps 2 to 6 each come from one of the seven outcomes and step 1 from two, about 2000 of the
    // 7000 draws.
    EXPECT_NEAR(counts[1] / double(kDraws), 2.0 / 7.0, 0.05);
    EXPECT_NEAR(counts[4] / double(kDraws), 1.0 / 7.0, 0.05);
    // Without room for a larger step there is no draw.
    const auto before = sharedEngine();
    // A median of 5 equals half of 3 * 3 + 1, so the step must be 1 and nothing is left over for
    // the start.
    EXPECT_EQ(creator.GetStepSizeForMedian(5), 1);
    EXPECT_EQ(creator.GetStartValueForMedianAndStepSize(5, 1), 1);
    // The engine is in the same state as before, which shows that neither call drew a number.
    EXPECT_TRUE(sharedEngine() == before);
}

// Compares the placement, each move and the coordinate helpers with squares worked out by hand.
TEST(MagicSquareDrillforgeTest, SiameseSquaresTurnAndMirror)
{
    // Number spaces that leave no room: start 1, step 1, no draw.
    const std::pair<int, std::vector<int>> siamese[] = {
        {3, {8, 1, 6, 3, 5, 7, 4, 9, 2}},
        {5, {17, 24, 1, 8, 15, 23, 5, 7, 14, 16, 4, 6, 13, 20, 22, 10, 12, 19, 21, 3, 11, 18, 25, 2, 9}},
    };
    for (const auto& [n, rows] : siamese) {
        // 15 and 65 are the smallest number spaces for these lengths, so the numbers must be 1 to
        // n * n and the layout is fixed.
        auto square = zeroSquare(squareConfig(n == 3 ? 15 : 65, n));
        MagicSquareSimpleCreator creator(*square);
        EXPECT_TRUE(creator.ValidateConfiguration());
        // Calls the steps of Execute one by one and leaves out the random turns and mirrors, which
        // would make the layout unpredictable.
        creator.ComputeDynamicProperties();
        EXPECT_EQ(creator.startValue(), 1);
        EXPECT_EQ(creator.stepSize(), 1);
        creator.FillValues();
        EXPECT_EQ(numbersOf(*square), rows);
        EXPECT_TRUE(creator.ValidateResult());
    }

    // The turn makes the top row 8 1 6 the right column, read downwards. The first mirror reverses
    // each row, the second the order of the rows.
    const std::pair<std::function<void(MagicSquareSimpleCreator&)>, std::vector<int>> moves[] = {
        {[](MagicSquareSimpleCreator& c) { c.RotateMagicSquare(); }, {4, 3, 8, 9, 5, 1, 2, 7, 6}},
        {[](MagicSquareSimpleCreator& c) { c.MirrorMagicSquare(true); }, {6, 1, 8, 7, 5, 3, 2, 9, 4}},
        {[](MagicSquareSimpleCreator& c) { c.MirrorMagicSquare(false); }, {4, 9, 2, 3, 5, 7, 8, 1, 6}},
    };
    for (const auto& [move, rows] : moves) {
        auto square = squareOf({8, 1, 6, 3, 5, 7, 4, 9, 2}, {4});
        MagicSquareSimpleCreator creator(*square);
        move(creator);
        EXPECT_EQ(numbersOf(*square), rows);
        // A hidden cell stays hidden and takes the moved number as its solution.
        EXPECT_EQ(hiddenOf(*square), std::vector<int>{4});
    }
    auto square = squareOf({8, 1, 6, 3, 5, 7, 4, 9, 2});
    MagicSquareSimpleCreator creator(*square);
    // The top left corner goes to the top right, and the middle of the bottom row to the middle of
    // the left column.
    EXPECT_EQ(creator.GetRotatedCellCoords(RowCol{0, 0}), (RowCol{0, 2}));
    EXPECT_EQ(creator.GetRotatedCellCoords(RowCol{2, 1}), (RowCol{1, 0}));
    // One step outside on either side comes back in at the opposite edge.
    EXPECT_EQ(creator.EnsureValidCoordinate(-1), 2);
    EXPECT_EQ(creator.EnsureValidCoordinate(3), 0);
}

// Settings that cannot hold a square must leave the exercise without cells, whether it is filled
// directly or generated.
TEST(MagicSquareDrillforgeTest, ValueStepRefusesWhatCannotBeBuilt)
{
    // 14 is one short of the 15 that n = 3 needs. The other lengths are even or below 3, and being
    // under the maximum they are not lowered.
    const std::pair<int, int> refused[] = {{3, 14}, {1, 100}, {4, 100}, {2, 100}, {0, 100}, {-50000, 100}};
    for (const auto& [edge, space] : refused) {
        SCOPED_TRACE(std::to_string(edge) + " " + std::to_string(space));
        // No cells are laid out here, so a count of 0 after execute shows that it refused before
        // creating them.
        auto square = std::make_shared<MagicSquareExercise>(
            std::make_shared<MagicSquareExerciseConfig>(squareConfig(space, edge)));
        EXPECT_FALSE(MagicSquareSimpleCreator(*square).ValidateConfiguration());
        EXPECT_FALSE(generator.execute(square));
        EXPECT_EQ(square->getElementCount(), 0u);
        const auto generated = generator.generate(squareConfig(space, edge));
        EXPECT_EQ(generated->getElementCount(), 0u);
        EXPECT_FALSE(generator.validate(*generated));
    }
}

// Lists hidden cells by index, row by row, with whether a pupil can still work out the square.
TEST(MagicSquareDrillforgeTest, VisibilityNeedsACompleteLineAndSingleGaps)
{
    const std::vector<int> numbers = {8, 1, 6, 3, 5, 7, 4, 9, 2};
    const std::pair<std::vector<int>, bool> cases[] = {
        {{}, true},
        {{4}, true},
        {{0, 4}, true},
        // A hidden cell in every row, every column and both diagonals.
        {{0, 4, 8, 2, 6}, false},
        {{0, 4, 5, 7}, false},
        // Every row and column has a gap, but the anti-diagonal is complete.
        {{0, 5, 7}, true},
        // Two hidden cells in every line through them, but the rest fills them in.
        {{0, 1}, true},
    };
    for (const auto& [hidden, solvable] : cases) {
        const auto square = squareOf(numbers, hidden);
        // The saved form is compared before and after, since the check must work out the cells
        // without filling them into the exercise.
        const auto before = savedJson(*square).dump();
        EXPECT_EQ(generator.validateVisibility(*square), solvable) << ::testing::PrintToString(hidden);
        EXPECT_EQ(savedJson(*square).dump(), before);
    }
    // An empty cell can never be filled in.
    auto empty = squareOf(numbers);
    // The other rows are complete and this is the single gap in its row, but a cell that is not
    // marked as a solution has nothing to fill in.
    empty->actualElement(0)->reset();
    EXPECT_FALSE(generator.validateVisibility(*empty));
}

TEST(MagicSquareDrillforgeTest, CellListingsAndIndexes)
{
    // Cells 0, 4 and 5 are hidden, so one is in the top row and two are in the middle row, which
    // leaves six visible.
    const auto square = squareOf({8, 1, 6, 3, 5, 7, 4, 9, 2}, {0, 4, 5});
    EXPECT_EQ(generator.ColRow2Index(2, 1, *square), 5);
    EXPECT_EQ(generator.ColRow2Index(RowCol{1, 2}, *square), 5);
    EXPECT_EQ(generator.GetNumValues(*square), 9);
    // Starts with a leftover entry to show that a listing replaces the contents instead of adding
    // to them.
    std::vector<RowCol> cells{RowCol::Null};
    EXPECT_EQ(generator.GetAllVisibleCells(cells, *square), 6);
    EXPECT_EQ(cells.front(), (RowCol{0, 1}));
    EXPECT_EQ(generator.GetInvisibleCellsInRow(1, *square, cells), 2);
    EXPECT_EQ(cells, (std::vector<RowCol>{{1, 1}, {1, 2}}));
    EXPECT_EQ(generator.GetInvisibleCellsInColumn(0, *square, cells), 1);
    // The main diagonal passes through the hidden cells 0 and 4, the anti-diagonal through cell 4
    // alone.
    EXPECT_EQ(generator.GetInvisibleCellsInDiagonal(0, *square, cells), 2);
    EXPECT_EQ(generator.GetInvisibleCellsInDiagonal(1, *square, cells), 1);
    EXPECT_EQ(cells, (std::vector<RowCol>{RowCol{1, 1}}));

    // Stored edge lengths far outside the square neither overflow nor count negative cells.
    square->actualConfig()->setEdgeLength(-50000);
    // Squaring -50000 would give a large positive count, so negative lengths are answered with 0.
    EXPECT_EQ(generator.GetNumValues(*square), 0);
    square->actualConfig()->setEdgeLength(50000);
    // 50000 * 50000 is 2500000000, more than an int holds, so the count and the index below both
    // stop at the largest int.
    EXPECT_EQ(generator.GetNumValues(*square), INT_MAX);
    EXPECT_EQ(generator.ColRow2Index(0, 50000, *square), INT_MAX);
}

// Covers each way an adjustment can go: new numbers in the old cells, a plain copy, a new square,
// and a copy left without cells.
TEST(MagicSquareDrillforgeTest, AdjustedSquaresKeepWhatTheyCan)
{
    SeededEngine seed(53);
    const auto square = generator.generate(squareConfig(100, 5));
    ASSERT_EQ(square->getElementCount(), 25u);
    const auto hidden = hiddenOf(*square);

    // A new number space: the same hidden cells with new numbers.
    const auto wider = generator.generateAdjustedExercise(squareConfig(1000, 5, false, Allowed::AnyValues), *square);
    ASSERT_TRUE(wider);
    // The edge length settings are the same, so the cells are kept and just their numbers change.
    EXPECT_EQ(hiddenOf(*wider), hidden);
    EXPECT_EQ(wider->actualConfig()->numberSpace(), 1000);
    EXPECT_TRUE(generator.validate(*wider));

    // Only the variant count: a plain copy that takes the new count.
    auto counted = *square->actualConfig();
    // Neither the edge length settings nor the number settings differ, so the cells are copied
    // with their numbers.
    counted.setVariantCountForZapt(4);
    const auto copy = generator.generateAdjustedExercise(counted, *square);
    EXPECT_TRUE(copy->isEqual(*square));
    EXPECT_EQ(copy->actualConfig()->effectiveVariantCountForZapt(), 4u);
    // The new count must not reach the original, which shows that the copy has a configuration of
    // its own.
    EXPECT_FALSE(square->actualConfig()->hasVariantCountForZapt());

    // A number space too small for 5 x 5 lowers the edge length and regenerates.
    const auto smaller = generator.generateAdjustedExercise(squareConfig(50, 5), *square);
    // The requested 5 is lowered to 3 before it is compared with the old 5, so the lengths differ
    // and a new square is made.
    EXPECT_EQ(smaller->actualConfig()->edgeLength(), 3);
    EXPECT_EQ(smaller->getElementCount(), 9u);
    EXPECT_TRUE(generator.validate(*smaller));

    // A number space the value step refuses empties the copy.
    const auto small = generator.generate(squareConfig(20, 3));
    // The length 3 stays, so the square is cloned and renumbered, but 14 is below the 15 needed
    // and the clone is emptied.
    const auto refused = generator.generateAdjustedExercise(squareConfig(14, 3), *small);
    // Numbers that cannot be built give an exercise without cells; nullptr is kept for exceptions.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->getElementCount(), 0u);
}

// Breaks a good stored square in one way at a time. Each result must fail validation, and
// generating or adjusting from it must give either no cells or a square that is judged correctly.
TEST(MagicSquareDrillforgeTest, HostileStoredSquaresFailClearly)
{
    const Json square = readGolden("square-3x3.json");
    // Builds a change that overwrites one setting and leaves the rest of the document as it was.
    const auto config = [](const char* key, Json value) {
        return [key, value](Json& j) { j["config"][key] = value; };
    };
    const auto firstShownCell = [](Json value) { return [value](Json& j) { j["elements"][1] = value; }; };
    const std::vector<HostileDocument> cases{
        {"edge length -50000", config("edgeLength", -50000)},
        {"edge length 1", config("edgeLength", 1)},
        {"edge length 4", config("edgeLength", 4)},
        {"edge length 2^31 - 1", config("edgeLength", 2147483647)},
        {"number space 14", config("numberSpace", 14)},
        {"the configuration under another key",
         [](Json& j) {
             // Copied before it is erased, so the document still holds the settings but not under
             // the key that is read.
             j["conf"] = j["config"];
             j.erase("config");
         }},
        {"a text cell", firstShownCell(Json{{"$(type)", "Element_string"}, {"defaultValue", "1"}})},
        {"a cell without a value", firstShownCell(Json{{"$(type)", "Element_int"}})},
        {"a huge cell", firstShownCell(Json{{"$(type)", "Element_int"}, {"defaultValue", 2147483647}})},
        {"every cell empty",
         [](Json& j) {
             for (auto& cell : j["elements"])
                 cell = Json{{"$(type)", "Element_int"}};
         }},
        {"a wrong cell", firstShownCell(Json{{"$(type)", "Element_int"}, {"defaultValue", 2}})},
        {"a cell short", [](Json& j) { j["elements"].erase(std::size_t(8)); }},
        {"a cell too many", [](Json& j) { j["elements"].push_back(j["elements"][0]); }},
    };
    checkHostileDocuments<MagicSquareExercise>(square, cases, 500.0, [&](const HostileDocument&, MagicSquareExercise& read) {
        EXPECT_FALSE(generator.validate(read));
        // Without a configuration there is nothing to generate from, so rejecting the square is
        // all that is checked.
        if (!read.actualConfig())
            return;
        const auto generated = generator.generate(*read.actualConfig());
        // No cells is a proper outcome for settings such as edge length 4; if there are cells,
        // they must form a valid square.
        if (generated->getElementCount() > 0) {
            EXPECT_TRUE(generator.validate(*generated));
        }
        const auto adjusted = generator.generateAdjustedExercise(*read.actualConfig(), read);
        // A copy of a broken square is judged like the original; a lowered edge length makes a new one.
        if (adjusted && adjusted->getElementCount() > 0) {
            // An edge length of 2147483647 is lowered, which leads to a new and valid square. With
            // the length unchanged, the broken cells or settings are copied and must be rejected
            // again.
            const bool renewed = adjusted->actualConfig()->edgeLength() != read.actualConfig()->edgeLength();
            EXPECT_EQ(generator.validate(*adjusted), renewed);
        }
    });
}

} // namespace
} // namespace JXV::generator::test
