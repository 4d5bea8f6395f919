/*
 * Checks the text index that PuzzleQuickLookup builds from a letter grid: which lines it reads,
 * how a text position leads back to a cell, and when a word counts as found with fill letters. The
 * tests build a small grid from strings, construct a lookup with a line selection and compare its
 * texts and positions. Runs are separated by a space, which belongs to no cell. The letters are
 * fixed when the lookup is built, while the solution marks are read from the exercise at each
 * question, so the exercise has to outlive the lookup.
 */
#include "WordSearchTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>

#include <gmock/gmock.h>

namespace JXV::exercise::test {
namespace {

using generator::PuzzleQuickLookup;
using generator::test::thrownMessage;

// An exercise without generator whose grid holds the given rows.
std::shared_ptr<WordSearchPuzzleExercise> gridOf(const std::vector<std::string>& rows)
{
    auto config = std::make_shared<Config>(nullptr);
    // Counts symbols, not bytes: "ÄBC" is four bytes in UTF-8 but three cells wide. The first row
    // sets the width, so rows must not be empty.
    const int width = static_cast<int>(UniString(rows.front().c_str()).symbolCount());
    config->fromJson(serialization::JsonPointer(),
                     serialization::Json{{"gridSize", {width, static_cast<int>(rows.size())}}}, nullptr);
    auto exercise = std::make_shared<WordSearchPuzzleExercise>(config);
    exercise->resetAllCells();
    setGridLetters(*exercise, rows);
    return exercise;
}

void markSolution(IWordSearchPuzzleExercise& exercise, std::initializer_list<std::size_t> indexes)
{
    // Indexes run row by row: in a grid three cells wide, index 3 is the first cell of the second
    // row.
    for (const std::size_t index : indexes)
        exercise.cell(index)->setPartOfSolution(true);
}

TEST(PuzzleQuickLookupTest, LineSelectionsGiveTheirRuns)
{
    const auto exercise = gridOf({"ABC", "DEF", "GHI"});
    // The selection is a sum of bits: 1 reads the rows, 2 the columns, 4 the diagonals, and 8 adds
    // the reverse of each run right behind it. So 9 = 1 + 8 gives "ABC CBA", and 15 gives all of
    // them.
    const std::vector<std::pair<int, std::string>> rows{
        {15, "ABC CBA DEF FED GHI IHG ADG GDA BEH HEB CFI IFC GEC CEG AEI IEA"},
        {1, "ABC DEF GHI"},
        {9, "ABC CBA DEF FED GHI IHG"},
        {2, "ADG BEH CFI"},
        {4, "GEC AEI"},
        {0, ""}};
    for (const auto& [selection, text] : rows) {
        const PuzzleQuickLookup lookup(*exercise, selection);
        EXPECT_EQ(lookup.stlLetterList(false), text) << selection;
        // The separators count too. The letters here are ASCII, so the byte size of the expected
        // text equals its number of symbols.
        EXPECT_EQ(lookup.letterCount(), text.size()) << selection;
    }
    const PuzzleQuickLookup lookup(*exercise, 15);
    // In "ABC CBA ..." position 3 is the separator and has no cell. Position 4 is the C that
    // starts the reversed run, at column 2 of row 0. Positions outside the text give the same {-1,
    // -1} as a separator.
    EXPECT_EQ(lookup.cellPosAt(3), (DiscretePoint{-1, -1}));
    EXPECT_EQ(lookup.cellPosAt(4), (DiscretePoint{2, 0}));
    EXPECT_EQ(lookup.cellPosAt(-1), (DiscretePoint{-1, -1}));
    EXPECT_EQ(lookup.cellPosAt(1000), (DiscretePoint{-1, -1}));
    EXPECT_EQ(lookup.letterAt(4).toUtf8StdString(), "C");
    EXPECT_EQ(lookup.stlLetterList(true), "abc cba def fed ghi ihg adg gda beh heb cfi ifc gec ceg aei iea");
    const std::vector<std::pair<const char*, DiscretePoint>> words{
        {"CBA", {2, 0}}, {"AEI", {0, 0}}, {"GEC", {0, 2}}, {"XYZ", {-1, -1}}};
    for (const auto& [word, cell] : words)
        EXPECT_EQ(lookup.cellPosOfWord(word, true), cell) << word;
    EXPECT_TRUE(lookup.containsWord("ceg", false));
    EXPECT_FALSE(lookup.containsWord("ceg", true));
}

TEST(PuzzleQuickLookupTest, ShortRunsAndMissingLettersLeaveNoTrace)
{
    // The lines of a 2 x 2 grid have at most two letters, too few to enter the text, so even
    // selection 15 leaves it empty.
    EXPECT_EQ(PuzzleQuickLookup(*gridOf({"AB", "CD"}), 15).stlLetterList(false), "");
    const auto gap = gridOf({"A.CD", "....", "....", "...."});
    // The cell without a letter is skipped and its neighbours close up to "ACD"; the empty rows
    // add neither text nor separators.
    EXPECT_EQ(PuzzleQuickLookup(*gap, 1).stlLetterList(false), "ACD");
}

TEST(PuzzleQuickLookupTest, MultiByteLettersKeepTheirCellsInBothTexts)
{
    const auto exercise = gridOf({"ÄBC", "DEF", "GHI"});
    const PuzzleQuickLookup lookup(*exercise, 1);
    EXPECT_EQ(lookup.stlLetterList(false), "ÄBC DEF GHI");
    EXPECT_EQ(lookup.letterCount(), 11u);
    // Eleven symbols take twelve bytes, because Ä needs two. Bytes 0 and 1 therefore both point to
    // cell {0, 0}, and B follows at byte 2.
    EXPECT_EQ(lookup.bytePositions(false).size(), 12u);
    EXPECT_EQ(lookup.bytePositions(false)[1], (DiscretePoint{0, 0}));
    EXPECT_EQ(lookup.bytePositions(false)[2], (DiscretePoint{1, 0}));
    EXPECT_EQ(lookup.stlLetterList(true), "äbc def ghi");
    EXPECT_EQ(lookup.bytePositions(true).size(), lookup.stlLetterList(true).size());
    // A letter whose lower case is longer keeps its cell on every byte: İ lowers to i + U+0307.
    const auto dotted = gridOf({"İBC", "DEF", "GHI"});
    const PuzzleQuickLookup longer(*dotted, 1);
    const std::string& lowered = longer.stlLetterList(true);
    // Asserted, not just expected, because the next lines index into the positions. The lowered
    // first letter takes three bytes, one for i and two for U+0307, so byte 2 still belongs to {0,
    // 0} and b starts at byte 3.
    ASSERT_EQ(longer.bytePositions(true).size(), lowered.size());
    EXPECT_EQ(longer.bytePositions(true)[2], (DiscretePoint{0, 0}));
    EXPECT_EQ(longer.bytePositions(true)[3], (DiscretePoint{1, 0}));
    EXPECT_TRUE(longer.hasWordWithFillLetters("bc", false));
}

TEST(PuzzleQuickLookupTest, FillLetterTestNeedsAFillCellAndNoSeparator)
{
    const auto exercise = gridOf({"ABC", "DEF", "GHI"});
    markSolution(*exercise, {0, 1, 2});
    const PuzzleQuickLookup lookup(*exercise, 15);
    struct Row
    {
        const char* word;
        bool caseSensitive;
        bool found;
    };
    // With the top row marked, "ABC" and "CBA" lie wholly on solution cells and are refused. "ADG"
    // starts on the marked A but goes on over two fill cells, so it is found. "C CB" does occur in
    // the text, but only across the separator between "ABC" and "CBA".
    const std::vector<Row> rows{{"ABC", true, false},  {"CBA", true, false}, {"abc", false, false},
                                {"BCD", true, false},  {"ADG", true, true},  {"adg", false, true},
                                {"adg", true, false},  {"C CB", true, false}, {"", true, false},
                                {"GEC", true, true},   {"XYZ", true, false}};
    for (const Row& row : rows)
        EXPECT_EQ(lookup.hasWordWithFillLetters(row.word, row.caseSensitive), row.found) << row.word;
    // The solution marks are read when asked, the letters when built.
    exercise->cell(3)->setPartOfSolution(true);
    exercise->cell(6)->setPartOfSolution(true);
    // Cells 0, 3 and 6 form the left column. All three are marked now, so the lookup built earlier
    // no longer finds a fill cell in "ADG".
    EXPECT_FALSE(lookup.hasWordWithFillLetters("ADG", true));
}

TEST(PuzzleQuickLookupTest, AGridOfAnotherCountIsRefused)
{
    const auto exercise = gridOf({"ABC", "DEF", "GHI"});
    // The configuration still asks for 3 x 3 = 9 cells while only five are left, and the
    // constructor throws on that mismatch.
    exercise->shrinkToElementSize(5);
    EXPECT_THAT(thrownMessage<BaseException>([&] { PuzzleQuickLookup(*exercise, 15); }),
                ::testing::HasSubstr("does not match"));
}

} // namespace
} // namespace JXV::exercise::test
