/*
 * Checks the generator of the puzzles: its small static rules, the choice and filtering of words,
 * whole generations by seed, and the dictionary search that finds words in text. The helper
 * puzzle() builds an exercise over custom words with a fixed seed, execute() fills it, and the
 * tests then read its cells, status and configuration. Two parts are tested against slower,
 * simpler models written here: the dictionary search against a trial of every span of a text, and
 * the fit test against rules read cell by cell. Random input comes from engines with fixed seeds.
 */
#include "WordSearchTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace JXV::exercise::test {
namespace {

using generator::DictionarySearch;
using generator::WordSearchPuzzleDrillforge;
using generator::test::readGolden;
using generator::test::savedJson;

// An exercise without generator (so that nothing regenerates behind the test's back) over the
// custom words, with the given grid and directions, seeded by seed.
std::shared_ptr<WordSearchPuzzleExercise> puzzle(const std::vector<UniString>& pool, GridSize grid, int options,
                                                 const std::string& seed = "7")
{
    // Without a database the custom pool is the one source of words.
    auto config = std::make_shared<Config>(nullptr);
    config->setCustomWordPool(pool);
    // Read as JSON because the setters would bound the values: difficulty 0 would become 1 before
    // the generator saw it. Keys that are absent keep their values, so the pool set above
    // survives.
    config->fromJson(serialization::JsonPointer(),
                     serialization::Json{{"gridSize", {grid.width, grid.height}}, {"difficultyOptions", options}},
                     nullptr);
    // With this flag up, execute() uses the seed given below; with it down, it draws a new one.
    config->setWordFilterChanged(true);
    auto exercise = std::make_shared<WordSearchPuzzleExercise>(config);
    exercise->setUsedSeed(seed);
    return exercise;
}

// The placed cells' directions.
std::set<PlacementMethod> directionsOf(const IWordSearchPuzzleExercise& exercise)
{
    // A cell names one method even where two words cross, so a direction in use may be missing
    // here. That is enough for a check that no forbidden direction appears.
    std::set<PlacementMethod> found;
    for (const auto& cell : exercise.cells())
        if (cell->isPartOfSolution() && cell->placementMethod())
            found.insert(*cell->placementMethod());
    return found;
}

TEST(WordSearchDrillforgeTest, FillAlphabetsDoubleTheSeventeenLessFrequentLetters)
{
    // 26 letters plus 17 repeated ones make 43; A, D, E, H, I, N, R, S and T come once. As written
    // takes both cases, 2 x 43 = 86, and so does a value outside the enum.
    const std::vector<std::tuple<Spelling, std::size_t, std::string>> rows{
        {Spelling::UpperCase, 43, "ABCDEFGHIJKLMNOPQRSTUVWXYZBCFGJKLMOPQUVWXYZ"},
        {Spelling::LowerCase, 43, "abcdefghijklmnopqrstuvwxyzbcfgjklmopquvwxyz"},
        {Spelling::AsWritten, 86, ""},
        {static_cast<Spelling>(7), 86, ""}};
    for (const auto& [spelling, size, letters] : rows) {
        const auto alphabet = WordSearchPuzzleDrillforge::fillAlphabet(spelling);
        ASSERT_EQ(alphabet.size(), size) << int(spelling);
        std::string text;
        for (const UniSymbol& letter : alphabet)
            text += letter.toUtf8StdString();
        // An empty expectation means that the start alone is compared, where capitals and small
        // letters alternate.
        if (!letters.empty())
            EXPECT_EQ(text, letters);
        else
            EXPECT_EQ(text.substr(0, 6), "AaBbCc");
    }
}

TEST(WordSearchDrillforgeTest, GridGrowsByTheShorterSideWithinTwoToForty)
{
    // Both sides are bounded first, then the shorter one grows by one, or both if they are equal:
    // 50x30 becomes 40x30 and then 40x31. Bounding first also keeps the largest int from
    // overflowing. 40x40 is the end and maps to itself.
    const std::vector<std::pair<GridSize, GridSize>> rows{
        {{2, 2}, {3, 3}},     {{10, 6}, {10, 7}},   {{10, 10}, {11, 11}}, {{50, 30}, {40, 31}}, {{40, 31}, {40, 32}},
        {{40, 40}, {40, 40}}, {{1, 1}, {2, 2}},     {{6, 10}, {7, 10}},   {{2147483647, 5}, {40, 6}}};
    for (const auto& [from, to] : rows)
        EXPECT_EQ(WordSearchPuzzleDrillforge::nextGridSize(from), to) << from.width << "x" << from.height;
}

// The grid is enlarged step by step until the words have room or the largest size has failed too.
TEST(WordSearchDrillforgeTest, GenerationGrowsTheGridUntilTheWordsFit)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    struct Row
    {
        std::vector<UniString> pool;
        GridSize start;
        int options;
        bool placed;
        GridSize end;
    };
    // A fixed seed makes the same words in each run.
    std::mt19937 letters(5);
    std::vector<UniString> tooMany;
    for (int i = 0; i < 41; ++i) {
        std::string word;
        for (int k = 0; k < 40; ++k)
            word += static_cast<char>('A' + letters() % 26);
        tooMany.emplace_back(word.c_str());
    }
    // HALLO has 5 letters, so 2x2 grows over 3x3 and 4x4 to 5x5. The 11 letters of the second row
    // need a width of 11, but the height has to catch up from 6 to 10 before both sides grow to
    // 11. In the third row each word fills a line of 40 cells and only horizontal is allowed, so
    // 41 words cannot share 40 lines, and the grid stays at the size that failed last.
    const std::vector<Row> rows{{words({"HALLO"}), {2, 2}, 1 | 2 | 4 | 8, true, {5, 5}},
                                {words({"ABCDEFGHIJK"}), {10, 6}, 1, true, {11, 11}},
                                {tooMany, {50, 30}, 1, false, {40, 40}}};
    for (const Row& row : rows) {
        const auto exercise = puzzle(row.pool, row.start, row.options);
        // The default limit of 20 would filter out the words of 40 letters, and the third row
        // would fail for lack of words instead of lack of room.
        exercise->actualConfig()->setMaxWordLength(40);
        exercise->actualConfig()->setWordFilterChanged(true);
        EXPECT_EQ(drillforge.execute(exercise), row.placed);
        EXPECT_EQ(exercise->actualConfig()->gridSize(), row.end);
        EXPECT_EQ(exercise->resultComputationStatus(), row.placed ? Status::ValidResult : Status::ComputationFailed);
    }
}

TEST(WordSearchDrillforgeTest, NextPlacementMethodWalksTheAllowedMethodsCyclically)
{
    // The bits are 1 for horizontal, 2 for vertical, 4 for diagonal and 8 for reversed. With 1 | 2
    // Vertical wraps to Horizontal, and with 8 added its reversed form comes first. An 8 alone
    // names no line to walk on, and the answer is Horizontal. The starting method need not be an
    // allowed one, as the row with 4 shows.
    const std::vector<std::tuple<PlacementMethod, int, PlacementMethod>> rows{
        {PlacementMethod::Vertical, 1 | 2, PlacementMethod::Horizontal},
        {PlacementMethod::Vertical, 1 | 2 | 8, PlacementMethod::VerticalReversed},
        {PlacementMethod::Horizontal, 1, PlacementMethod::Horizontal},
        {PlacementMethod::DiagonalLlUrReversed, 15, PlacementMethod::Horizontal},
        {PlacementMethod::HorizontalReversed, 4, PlacementMethod::DiagonalUlLr},
        {PlacementMethod::Horizontal, 8, PlacementMethod::Horizontal}};
    for (const auto& [from, options, to] : rows)
        EXPECT_EQ(WordSearchPuzzleDrillforge::nextPlacementMethod(from, options), to) << int(from) << " " << options;
}

// A count of 0, of the pool's size or above it gives the whole pool.
TEST(WordSearchDrillforgeTest, ChooseWordsToUseKeepsThePoolOrder)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    const auto ten = words({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    EXPECT_EQ(texts(drillforge.chooseWordsToUse(ten, 0, {})), texts(ten));
    EXPECT_EQ(texts(drillforge.chooseWordsToUse(ten, 10, {})), texts(ten));
    EXPECT_EQ(texts(drillforge.chooseWordsToUse(ten, 12, {})), texts(ten));
    // The choice is random, so it is repeated. The pool is in alphabetical order, which lets a
    // sorted result stand for the pool order, and the set shows that no word was taken twice.
    for (int round = 0; round < 20; ++round) {
        const auto chosen = texts(drillforge.chooseWordsToUse(ten, 3, {}));
        ASSERT_EQ(chosen.size(), 3u);
        EXPECT_TRUE(std::is_sorted(chosen.begin(), chosen.end()));
        EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()).size(), 3u);
    }
    // With one other choice only, the previous words are avoided.
    EXPECT_EQ(texts(drillforge.chooseWordsToUse(words({"a", "b"}), 1, words({"a"}))), std::vector<std::string>{"b"});
}

TEST(WordSearchDrillforgeTest, FiltersReplaceUmlautsAndSharpS)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    struct Row
    {
        Umlauts umlauts;
        Spelling spelling;
        int maxLength;
        std::vector<std::string> kept;
    };
    // ß becomes ss as soon as the spelling is upper case, since the placed word will have SS
    // there, but the case itself is not changed yet. Ü becomes Ue even before capitals, so ÜBER
    // gives UeBER. The limit applies after the replacement: of Baer, Oel and UeBER only Oel has 3
    // letters. ß is no umlaut, so Exclude keeps Straße, and the value 9 gives the same result
    // here.
    const std::vector<Row> rows{{Umlauts::Keep, Spelling::UpperCase, 20, {"Bär", "Strasse", "Öl", "ÜBER"}},
                                {Umlauts::Replace, Spelling::UpperCase, 20, {"Baer", "Strasse", "Oel", "UeBER"}},
                                {Umlauts::Exclude, Spelling::AsWritten, 20, {"Straße"}},
                                {Umlauts::Replace, Spelling::LowerCase, 3, {"Oel"}},
                                {static_cast<Umlauts>(9), Spelling::LowerCase, 20, {"Straße"}}};
    for (const Row& row : rows) {
        const auto exercise = puzzle(words({"Bär", "Straße", "Öl", "ÜBER"}), {10, 10}, 1);
        auto config = exercise->actualConfig();
        // The numbers go in as JSON, which also lets a value outside the enum through.
        config->fromJson(serialization::JsonPointer(),
                         serialization::Json{{"umlautBehavior", int(row.umlauts)},
                                             {"spellingOption", int(row.spelling)},
                                             {"maxWordLength", row.maxLength}},
                         nullptr);
        EXPECT_EQ(texts(drillforge.allWordsAfterPropertyFiltersApplied(*exercise)), row.kept) << int(row.umlauts);
    }
    // The grid is as wide as the 7 letters of STRASSE, and horizontal is the only direction, so
    // the word has to show up unbroken in one row of the text.
    const auto strasse = puzzle(words({"Straße"}), {7, 7}, 1);
    ASSERT_TRUE(drillforge.execute(strasse));
    EXPECT_THAT(gridText(*strasse), ::testing::HasSubstr("STRASSE"));
}

TEST(WordSearchDrillforgeTest, LettersWhoseCaseIsTwoSymbolsStayAsWritten)
{
    // A cell holds one symbol, so a letter whose other case needs two symbols is left alone, such
    // as the ligature that would become FI. ß has a capital of one symbol and takes it here,
    // unlike in whole words, where it becomes SS.
    const std::vector<std::tuple<const char*, Spelling, const char*>> rows{
        {"a", Spelling::UpperCase, "A"}, {"Ä", Spelling::LowerCase, "ä"}, {"ŉ", Spelling::UpperCase, "ŉ"},
        {"ﬁ", Spelling::UpperCase, "ﬁ"}, {"b", static_cast<Spelling>(5), "b"}, {"ß", Spelling::UpperCase, "ẞ"}};
    for (const auto& [letter, spelling, expected] : rows)
        EXPECT_EQ(WordSearchPuzzleDrillforge::applySpellingOptionToLetter(UniSymbol(letter), spelling).toUtf8StdString(),
                  expected)
            << letter;
}

TEST(WordSearchDrillforgeTest, DirectionsFollowTheDifficultyOptions)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    const auto pool = words({"HUND", "KATZE", "MAUS", "PFERD", "ESEL", "ZIEGE"});
    // The options 0 act like 1, and 8 alone stands for horizontal in both senses. The sets are
    // what may appear, not what must: a grid that happens to use one direction passes too.
    const std::vector<std::pair<int, std::set<PlacementMethod>>> rows{
        {1, {PlacementMethod::Horizontal}},
        {0, {PlacementMethod::Horizontal}},
        {2, {PlacementMethod::Vertical}},
        {8, {PlacementMethod::Horizontal, PlacementMethod::HorizontalReversed}},
        {4, {PlacementMethod::DiagonalUlLr, PlacementMethod::DiagonalLlUr}}};
    // Each option is tried with several seeds, because a single grid could miss a forbidden
    // direction by chance.
    for (const auto& [options, allowed] : rows)
        for (const std::string seed : {"1", "2", "3", "4"}) {
            const auto exercise = puzzle(pool, {12, 12}, options, seed);
            ASSERT_TRUE(drillforge.execute(exercise)) << options;
            for (const PlacementMethod method : directionsOf(*exercise))
                EXPECT_EQ(allowed.count(method), 1u) << options << " " << int(method);
        }
}

TEST(WordSearchDrillforgeTest, TooLongWordFailsAtOnceAndUpdateValuesKeepsTheExercise)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    // The word has 43 letters: it passes the limit of 60 set below but is longer than 40, the
    // largest side of a grid. Growing could not help, so the size must still be 10x10 after the
    // failure.
    const auto exercise = puzzle(words({"Donaudampfschifffahrtsgesellschaftskapitaen"}), {10, 10}, 1);
    exercise->actualConfig()->setMaxWordLength(60);
    exercise->actualConfig()->setWordFilterChanged(true);
    exercise->resetAllCells();
    // Marks the grid, so that an update which cleared or refilled the cells would show in the
    // saved text.
    exercise->cell(0)->setLetter(UniSymbol("Q"));
    const serialization::Json before = savedJson(*exercise);
    drillforge.updateValues(*exercise);
    EXPECT_EQ(savedJson(*exercise), before);
    EXPECT_FALSE(drillforge.execute(exercise));
    EXPECT_EQ(exercise->resultComputationStatus(), Status::ComputationFailed);
    EXPECT_EQ(exercise->actualConfig()->gridSize(), (GridSize{10, 10}));
    EXPECT_TRUE(exercise->actualConfig()->placedWords().empty()) << "nothing was chosen";
}

// Nothing to hide: a grid of random letters would be no puzzle, so the generation fails.
TEST(WordSearchDrillforgeTest, NoWordToPlaceFailsAndUpdateValuesKeepsTheExercise)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    // Each row leaves nothing to place for another reason: no words, both words excluded for their
    // umlauts, 4 and 5 letters against a limit of 3, and a word without letters.
    const struct
    {
        const char* name;
        std::vector<UniString> pool;
        Umlauts umlauts;
        int maxLength;
    } rows[] = {
        {"empty pool", {}, Umlauts::Keep, 20},
        {"umlauts excluded", words({"Bär", "Öl"}), Umlauts::Exclude, 20},
        {"all too long", words({"Hund", "Katze"}), Umlauts::Keep, 3},
        {"only an empty word", words({""}), Umlauts::Keep, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto exercise = puzzle(row.pool, {5, 5}, 15);
        exercise->actualConfig()->setUmlautBehavior(row.umlauts);
        exercise->actualConfig()->setMaxWordLength(row.maxLength);
        exercise->actualConfig()->setWordFilterChanged(true);
        // updateValues() has to leave the exercise exactly as it was when no puzzle can be made,
        // whereas execute() below sets the failed status.
        const serialization::Json before = savedJson(*exercise);
        drillforge.updateValues(*exercise);
        EXPECT_EQ(savedJson(*exercise), before);
        EXPECT_FALSE(drillforge.execute(exercise));
        EXPECT_EQ(exercise->resultComputationStatus(), Status::ComputationFailed);
        // A failed generation leaves the cells without letters, and the grid keeps its 5x5 size.
        EXPECT_EQ(gridText(*exercise), "...../...../...../...../.....");
    }
}

// Configurations that once put a letter of another word right before a placed word's first letter
// or right after its last one, in the word's direction.
TEST(WordSearchDrillforgeTest, TheCellsBeforeAndAfterAPlacedWordHoldNoPlacedLetter)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    // Eight words with many letters in common in a 6x6 grid with all directions allowed: they
    // cross and touch often, which is where a word's end is most easily run into.
    const serialization::Json dense{{"customWordPool", {"Haus", "Maus", "Hase", "Esel", "Sonne", "Rose", "Ast", "See"}},
                                    {"gridSize", {6, 6}},
                                    {"difficultyOptions", 15}};
    const struct
    {
        serialization::Json config;
        std::vector<std::string> seeds;
    } rows[] = {
        {readGolden("word-search-word-end.json"), {"262"}},
        {dense, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
    };
    for (const auto& row : rows)
        for (const std::string& seed : row.seeds) {
            auto config = services.config();
            config->fromJson(serialization::JsonPointer(), row.config, nullptr);
            // Needed for the seeds of the table to be used; otherwise execute() would draw others.
            config->setWordFilterChanged(true);
            const auto exercise = std::make_shared<WordSearchPuzzleExercise>(config);
            exercise->setUsedSeed(seed);
            ASSERT_TRUE(drillforge.execute(exercise)) << seed;
            // Both helpers return the offenders, so an empty result is a pass and a failure names
            // the words or cells.
            EXPECT_THAT(wordsWithoutClearEnds(*exercise), ::testing::IsEmpty()) << seed << " " << gridText(*exercise);
            EXPECT_THAT(flaggedEndsNotClear(*exercise), ::testing::IsEmpty()) << seed << " " << gridText(*exercise);
        }
}

TEST(WordSearchDrillforgeTest, StoredSeedReplaysTheSameGridAndAGoldenGridPinsOne)
{
    WordSearchServices services;
    // The pinned grid below belongs to these dictionary words together with the pool, the size,
    // the options and the seed.
    services.dictionary->byLanguage["de"] = words({"Tor", "Ei", "Rat", "Eis"});
    const auto& drillforge = services.drillforge();
    const auto pool = words({"Hund", "Katze", "Maus", "Igel"});
    const auto first = puzzle(pool, {8, 8}, 15, "20261216");
    const auto second = puzzle(pool, {8, 8}, 15, "20261216");
    ASSERT_TRUE(drillforge.execute(first));
    ASSERT_TRUE(drillforge.execute(second));
    // The saved text covers more than the letters, so the other stored state of the exercises has
    // to agree as well.
    EXPECT_EQ(savedJson(*first).dump(), savedJson(*second).dump());
    EXPECT_EQ(first->usedSeed(), "20261216");
    EXPECT_EQ(gridText(*first), "CKKAEZWV/KKTBZPJL/AVHUNDTO/TWQYZFZV/ZMGBLBZX/EYQEMPOB/AVGLKRCX/LIQLSUAM");
    const auto other = puzzle(pool, {8, 8}, 15, "20261217");
    ASSERT_TRUE(drillforge.execute(other));
    EXPECT_NE(gridText(*other), gridText(*first));
}

TEST(WordSearchDrillforgeTest, NewSeedsComeFromTheDeviceAndLeaveTheSharedEngineAlone)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    // A copy of the engine, not a reference: engines compare equal by state, so a single number
    // drawn from the shared one would make the comparison below fail.
    const std::minstd_rand shared = generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
    const auto exercise = puzzle(words({"Hund", "Katze"}), {8, 8}, 15);
    // With the flag down, execute() draws a new seed instead of using "7".
    exercise->actualConfig()->setWordFilterChanged(false);
    ASSERT_TRUE(drillforge.execute(exercise));
    EXPECT_NE(exercise->usedSeed(), "7");
    // The seed has to be the plain decimal form of an integer, so that turning it into a number
    // and back gives the same text.
    EXPECT_EQ(std::to_string(std::stoll(exercise->usedSeed())), exercise->usedSeed());
    EXPECT_TRUE(shared == generator::MathUtils::DefaultRandomEngineProvider::instance().engine());
    EXPECT_FALSE(exercise->actualConfig()->wordFilterChanged());
}

TEST(WordSearchDrillforgeTest, NoWordHidesInsideAnotherAndEndsStayClear)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    // "AB" could only ever lie on top of "ABAB"'s letters in a 4 x 2 grid with one direction.
    for (const std::string seed : {"1", "2", "3", "4", "5", "6"}) {
        // ABAB fills a whole row of the grid, and BAB equals its last three letters. Laid over
        // them it would add no letter of its own, so it has to go into another row.
        const auto exercise = puzzle(words({"ABAB", "BAB"}), {4, 2}, 1, seed);
        ASSERT_TRUE(drillforge.execute(exercise));
        int initials = 0;
        for (const auto& cell : exercise->cells())
            initials += cell->isInitialLetter() ? 1 : 0;
        EXPECT_EQ(initials, 2) << "each word starts in a cell of its own, " << gridText(*exercise);
    }
}

// Words by dictionary as the word dictionary model selects them: "de" and "en" their own, any
// other code every dictionary.
struct TwoDictionaries : StubDictionary
{
    // A code that has a dictionary of its own visits that list alone, and for other codes
    // dictionaryOfLanguage() is empty and every list is visited.
    void forEachWord(const std::string& code, const std::function<void(const UniString&)>& visit) const override
    {
        ++builds;
        for (const auto& [language, list] : byLanguage)
            if (Wordling::IWordDictionaryModel::dictionaryOfLanguage(code).empty() || language == code)
                for (const UniString& word : list)
                    visit(word);
    }
    // Mutable because the visiting method is const. Each visit of the words counts as one build.
    mutable int builds = 0;
};

// Whether the search finds a word in text.
bool finds(const DictionarySearch& search, const std::string& text)
{
    // The second callback accepts the first span it is given, which ends the search with true.
    // occurrences() further down refuses each span to see them all.
    return search.anyMatch(text, [](std::size_t) { return false; }, [](std::size_t, std::size_t) { return true; });
}

TEST(WordSearchDrillforgeTest, OneSearchPerDictionaryServesEveryLanguageCodeAndOutlivesItsModel)
{
    auto model = std::make_shared<TwoDictionaries>();
    model->byLanguage["de"] = words({"Haus", "Ei", "Baum"});
    model->byLanguage["en"] = words({"tree"});
    // Two generators over one model: they have to hand out the very same search objects, so the
    // searches are shared beyond a single generator.
    const WordSearchPuzzleDrillforge drillforge(model);
    const WordSearchPuzzleDrillforge another(model);
    // Twelve codes: German, English, and ten that select every dictionary, an unknown one among them.
    const std::vector<std::string> codes = {"de", "en", "fr", "es", "it", "nl", "pl", "tr", "DE", "de-DE", "", "xx"};
    for (const std::string& code : codes)
        EXPECT_EQ(&drillforge.dictionarySearch(code), &another.dictionarySearch(code)) << code;
    // One build for "de", one for "en" and one for the ten other codes together, although 24 calls
    // were made.
    EXPECT_EQ(model->builds, 3) << "one search per dictionary in the process";
    EXPECT_EQ(&drillforge.dictionarySearch("fr"), &drillforge.dictionarySearch("xx"));
    EXPECT_NE(&drillforge.dictionarySearch("de"), &drillforge.dictionarySearch("en"));
    // The words are held in lower case, so the text has to be lower case too; letters around the
    // word do not matter.
    EXPECT_TRUE(finds(drillforge.dictionarySearch("de"), "xhausx"));
    EXPECT_FALSE(finds(drillforge.dictionarySearch("de"), "xtreex"));
    EXPECT_FALSE(finds(drillforge.dictionarySearch("de"), "xeix")) << "fewer than three symbols";
    EXPECT_TRUE(finds(drillforge.dictionarySearch("xx"), "xtreex"));
    EXPECT_TRUE(finds(drillforge.dictionarySearch("xx"), "xbaumx"));
    // The words' list is the last language's, as asked.
    EXPECT_EQ(texts(drillforge.wordDictionary("de")), (std::vector<std::string>{"Haus", "Baum"}));
    // Drops the last owner of the model. The searches already built stay usable, and so does the
    // word list asked for last, but the list for "en" would need the model and comes back empty.
    model.reset();
    EXPECT_TRUE(finds(drillforge.dictionarySearch("de"), "haus")) << "the searches used stay";
    EXPECT_TRUE(finds(drillforge.dictionarySearch("fr"), "tree"));
    EXPECT_EQ(texts(drillforge.wordDictionary("de")), (std::vector<std::string>{"Haus", "Baum"}));
    EXPECT_TRUE(drillforge.wordDictionary("en").empty());
    // This model is gone at the end of the statement, so its generator finds nothing. In
    // particular it must not be given the searches of the earlier model, which would find this
    // word.
    const WordSearchPuzzleDrillforge orphan(std::make_shared<TwoDictionaries>());
    EXPECT_FALSE(finds(orphan.dictionarySearch("de"), "haus"));
}

// Words of Latin-1 letters are lowered and counted without the string's own lower case and symbol
// count: the same words are found as with them.
TEST(WordSearchDrillforgeTest, EveryDictionaryWordIsFoundLowered)
{
    auto model = std::make_shared<TwoDictionaries>();
    // Mixes words within Latin-1 with others outside it: Polish letters, a capital ß, a fullwidth
    // letter and an accent written as a separate character.
    model->byLanguage["de"] = words({"Haus", "Äpfel", "STRAẞE", "Straße", "ÖL", "Łódź", "ÆØÅ", "Ｘyz", "e\u0301te", "ab"});
    const WordSearchPuzzleDrillforge drillforge(model);
    const DictionarySearch& search = drillforge.dictionarySearch("de");
    for (const UniString& word : model->byLanguage["de"]) {
        const std::string lowered = word.lower().toUtf8StdString();
        // The string's own lower case and symbol count are the measure here. ÖL takes three bytes
        // but has two symbols, so it must not be found.
        EXPECT_EQ(finds(search, "#" + lowered + "#"), word.symbolCount() >= 3) << lowered;
        // Without its first byte a word must not match. For Äpfel the cut leaves the second byte
        // of a two-byte letter at the front.
        EXPECT_FALSE(finds(search, std::string("#").append(word.toUtf8StdString().substr(1)).append("#"))) << lowered;
    }
}

// Every occurrence of a word in a text, as the search reports them (begin, end).
std::set<std::pair<std::size_t, std::size_t>> occurrences(const DictionarySearch& search, const std::string& text)
{
    // A set, because the order of the reports does not matter and a word that is listed twice
    // counts once.
    std::set<std::pair<std::size_t, std::size_t>> found;
    // Refusing each span makes the search go on to the next, so the collected set is complete.
    search.anyMatch(text, [](std::size_t) { return false; },
                    [&found](std::size_t begin, std::size_t end) {
                        found.insert({begin, end});
                        return false;
                    });
    return found;
}

// The same by trying every span of the text against the lowered words.
std::set<std::pair<std::size_t, std::size_t>> occurrencesByReading(const std::set<std::string>& lowered,
                                                                     const std::string& text)
{
    std::set<std::pair<std::size_t, std::size_t>> found;
    // Spans longer than the longest word cannot be words, which keeps the inner loop short.
    // Positions are byte offsets, with the end one past the last byte, as in the search.
    std::size_t longest = 0;
    for (const std::string& word : lowered)
        longest = std::max(longest, word.size());
    for (std::size_t begin = 0; begin < text.size(); ++begin)
        for (std::size_t end = begin + 1; end <= std::min(text.size(), begin + longest); ++end)
            if (lowered.count(text.substr(begin, end - begin)))
                found.insert({begin, end});
    return found;
}

// Words over a few letters share long beginnings (past 8, 16 and 24 bytes), begin one another,
// come twice and in capitals, and come in every order a word list may have (sorted, reversed,
// runs of sorted words, none): the search finds exactly the spans that are words.
TEST(WordSearchDrillforgeTest, TheSearchFindsExactlyTheSpansThatAreWords)
{
    std::mt19937 engine(17);
    // Capitals and a two-byte letter now and then.
    const std::vector<std::string> letters = {"a", "b", "c", "a", "b", "c", "A", "\xC3\xA4"};
    // About half of the words begin with 0 to 20 letters of the common stem, then 1 to maximum
    // drawn letters follow. With a maximum of 6 a word has between 1 and 26 letters.
    const auto draw = [&](std::size_t maximum) {
        const std::string stem = engine() % 2 ? "abcabcabcabcabcabcab" : "";
        std::string word = stem.substr(0, engine() % (stem.size() + 1));
        for (std::size_t size = 1 + engine() % maximum; size > 0; --size)
            word += letters[engine() % letters.size()];
        return word;
    };
    // At steps 0, 40 and 80 each text gets 18 letters of the stem, so that the words with long
    // common beginnings occur in it.
    std::vector<std::string> texts(12);
    for (std::string& text : texts)
        for (int i = 0; i < 100; ++i)
            text += i % 40 == 0 ? std::string("abcabcabcabcabcabc") : letters[engine() % letters.size()];
    texts.push_back("abcabcab" "abcabcab" "abcabcab" "a");
    for (const std::string order : {"drawn", "sorted", "reversed", "runs"}) {
        // Planted words: one listed twice and again in capitals, and lengths of 8 and 9 as well as
        // 16 and 17 bytes, on both sides of a multiple of eight.
        std::vector<std::string> list = {"abcabcab", "abcabcab", "ABCABCAB", "abcabcabc", "abcabcabcabcabca",
                                         "abcabcabcabcabcab", "ab", "a", "b"};
        for (int i = 0; i < 400; ++i)
            list.push_back(draw(i % 7 == 0 ? 30 : 6));
        if (order == "sorted")
            std::sort(list.begin(), list.end());
        if (order == "reversed")
            std::sort(list.rbegin(), list.rend());
        // Sorts stretches of up to 79 words at random places, which may overlap or leave unsorted
        // words between them.
        if (order == "runs")
            for (std::size_t start = 0; start < list.size(); start += 1 + engine() % 80)
                std::sort(list.begin() + start, list.begin() + std::min(list.size(), start + engine() % 80));
        std::vector<UniString> words;
        std::set<std::string> lowered;
        for (const std::string& word : list) {
            words.emplace_back(word.c_str());
            // The set folds the duplicates and the capitals together, just as the search is
            // expected to.
            lowered.insert(words.back().lower().toUtf8StdString());
        }
        // Built directly from the list, so words of one and two symbols count here; the minimum of
        // three symbols is applied before a dictionary's words reach the search.
        const DictionarySearch search(words);
        for (const std::string& text : texts)
            ASSERT_EQ(occurrences(search, text), occurrencesByReading(lowered, text)) << order << " " << text;
    }
    // Words holding a NUL byte, which the sort's keys cannot tell from a word's end.
    std::vector<UniString> words;
    std::set<std::string> lowered;
    // The lengths are given explicitly, because a plain literal would end at its first NUL. For
    // the same reason the words are passed on with data and size below.
    for (const std::string& word : {std::string("Ab\0cd", 5), std::string("ab\0c", 4), std::string("ab"),
                                   std::string("b\0", 2), std::string("abcdefgh\0ij", 11)}) {
        words.emplace_back(word.data(), word.size());
        lowered.insert(words.back().lower().toUtf8StdString());
    }
    const std::string text("xab\0cdab\0cxabcdefgh\0ij", 22);
    EXPECT_EQ(occurrences(DictionarySearch(words), text), occurrencesByReading(lowered, text));
    // By hand: "ab" three times, the word of four bytes twice, the one of five bytes once, "b"
    // with its NUL twice and the longest once, together 9. This guards against both ways of
    // counting being wrong alike.
    EXPECT_EQ(occurrences(DictionarySearch(words), text).size(), 9u);
}

// A tail keeps at most 255 bytes: longer words get nodes down to where the rest fits, and are
// still found whole, and only whole, beside words that begin them or share most of their bytes.
TEST(WordSearchDrillforgeTest, WordsLongerThanATailAreFoundWhole)
{
    const std::string stem(300, 'a');
    // 255 bytes just fit a tail and 256 are one too many. Two further words share 300 and 280
    // bytes with the stem, so they part from it only after more than a full tail.
    const std::vector<std::string> list = {stem,         stem + std::string(300, 'b'), stem.substr(0, 280) + "c",
                                           std::string(255, 'd'), std::string(256, 'd'), std::string(1000, 'e'),
                                           "ab"};
    std::vector<UniString> words;
    std::set<std::string> lowered;
    for (const std::string& word : list) {
        words.emplace_back(word.c_str());
        // The words are plain small letters already, so they go in without lowering.
        lowered.insert(word);
    }
    const DictionarySearch search(words);
    // The second text lacks one b, so the word of 600 bytes must not be found, while the stem in
    // it must. In 257 times d the word of 255 bytes fits at three places and that of 256 at two.
    const std::vector<std::string> texts = {
        "x" + stem + std::string(300, 'b') + "x", "x" + stem + std::string(299, 'b') + "x",
        stem.substr(0, 280) + "c" + stem, std::string(257, 'd'), std::string(999, 'e') + "x" + std::string(1001, 'e')};
    for (const std::string& text : texts)
        EXPECT_EQ(occurrences(search, text), occurrencesByReading(lowered, text)) << text.size();
    // One byte short of the word of 1000 bytes, and no other word is made of that letter.
    EXPECT_FALSE(finds(search, std::string(999, 'e')));
}

TEST(WordSearchDrillforgeTest, MoreLoadedWordsBuildTheDictionaryAnew)
{
    struct GrowingDictionary : StubDictionary
    {
        // The count is how the generator notices that more words were loaded. It need not match
        // the lists; what matters is that it changes from 3 to 4 below.
        std::size_t wordCount() const override { return count; }
        std::size_t count = 3;
    };
    auto model = std::make_shared<GrowingDictionary>();
    model->byLanguage["de"] = words({"Haus", "Baum"});
    const WordSearchPuzzleDrillforge drillforge(model);
    EXPECT_EQ(drillforge.wordDictionary("de").size(), 2u);
    // The list changes while the count stays, so the words kept from the first call are still the
    // answer.
    model->byLanguage["de"] = words({"Haus", "Baum", "Tisch"});
    EXPECT_EQ(drillforge.wordDictionary("de").size(), 2u) << "nothing loaded, nothing asked";
    model->count = 4;
    EXPECT_EQ(drillforge.wordDictionary("de").size(), 3u);
    // The model was asked for the first call and after the count rose, not for the call between
    // them.
    EXPECT_EQ(model->requests, 2);
}

// The fit test read straight off the cells: no letter on a cell before or after a word the cells
// show, only equal letters crossed, no empty cell beside another line's word end (nor, for a
// straight word, one step along from a cell beside a diagonal word's end), no placed letter right
// before or after the word, and not every letter crossed.
using Cells = std::set<std::pair<int, int>>;

// The cells just before the first and just after the last letter of the words the cells show.
Cells cellsBeyondShownEnds(const IWordSearchPuzzleExercise& exercise)
{
    const GridSize size = exercise.actualConfig()->gridSize();
    Cells beyond;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const IWordSearchPuzzleCell* cell = exercise.cell(static_cast<std::size_t>(y * size.width + x));
            if (cell->isPartOfSolution() && cell->isFirstOrLastLetterInWord() && cell->placementMethod()) {
                const auto [dx, dy] = stepOf(*cell->placementMethod());
                // The cell before a first letter lies one step back, and the cell after a last
                // letter one step on. A cell flagged as initial gives just the one before it, even
                // if it ends a word of one letter too.
                const int sign = cell->isInitialLetter() ? -1 : 1;
                // May lie outside the grid, which does no harm: the set is only asked about cells
                // inside.
                beyond.insert({x + sign * dx, y + sign * dy});
            }
        }
    return beyond;
}

// Gives the expected answer for one word, start and method, by checking each rule directly on the
// cells and without sharing code with the fit test itself, apart from the direction lookup.
bool fitsCellByCell(const IWordSearchPuzzleExercise& exercise, const Cells& beyondEnds,
                    const std::vector<UniSymbol>& letters, DiscretePoint start, PlacementMethod method)
{
    const GridSize size = exercise.actualConfig()->gridSize();
    const auto inside = [&size](int x, int y) { return x >= 0 && y >= 0 && x < size.width && y < size.height; };
    // Does not check its arguments, so callers have to ask inside() first; outside the grid the
    // index would hit a wrong cell.
    const auto cellAt = [&](int x, int y) { return exercise.cell(static_cast<std::size_t>(y * size.width + x)); };
    const auto shownEnd = [&](int x, int y) -> std::optional<PlacementMethod> {
        const IWordSearchPuzzleCell* cell = inside(x, y) ? cellAt(x, y) : nullptr;
        if (cell && cell->isPartOfSolution() && cell->isFirstOrLastLetterInWord() && cell->placementMethod())
            return cell->placementMethod();
        return std::nullopt;
    };
    // The diagonal methods have the values 5 to 8, so this depends on the order of the enum.
    const auto isDiagonal = [](PlacementMethod m) { return static_cast<int>(m) >= 5; };
    const auto [dx, dy] = stepOf(method);
    const int n = static_cast<int>(letters.size());
    // A word is a straight line, so if its first and last cells are in the grid, those between
    // them are too.
    if (!inside(start.x + (n - 1) * dx, start.y + (n - 1) * dy) || !inside(start.x, start.y))
        return false;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const int x = start.x + i * dx;
        const int y = start.y + i * dy;
        if (beyondEnds.count({x, y}))
            return false;
        // Any letter counts, a fill letter as well as a placed one: it must be equal, and an equal
        // one is a crossing that skips the neighbour rules below.
        if (const auto& letter = cellAt(x, y)->letter()) {
            if (!(*letter == letters[static_cast<std::size_t>(i)]))
                return false;
            ++crossings;
            continue;
        }
        // The two cells across the word's direction: for a horizontal step (1, 0) these are the
        // cells above and below. A diagonal word also looks at the four cells sharing an edge with
        // its own.
        std::vector<std::pair<int, int>> beside{{x + dy, y - dx}, {x - dy, y + dx}};
        if (isDiagonal(method))
            beside.insert(beside.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        for (const auto& [bx, by] : beside) {
            if (!inside(bx, by))
                continue;
            const auto end = shownEnd(bx, by);
            if (end && WordSearchPuzzleDrillforge::directionForPlacementMethod(*end) !=
                           WordSearchPuzzleDrillforge::directionForPlacementMethod(method))
                return false;
            if (isDiagonal(method))
                continue;
            // For a horizontal word at x, y and the cell below it, this looks at x + 1 and x - 1
            // in the row below, where a diagonal word's end would stand too close.
            for (const int sign : {1, -1}) {
                const auto further = shownEnd(bx + sign * dx, by + sign * dy);
                if (further && isDiagonal(*further))
                    return false;
            }
        }
    }
    if (isSolutionAt(exercise, start.x - dx, start.y - dy) || isSolutionAt(exercise, start.x + n * dx, start.y + n * dy))
        return false;
    // At least one cell has to be new. A word lying wholly on letters already there would be
    // hidden inside others.
    return crossings < n;
}

TEST(WordSearchDrillforgeTest, FitTestAgreesWithTheRulesReadOffTheCells)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    // The engine is fixed, but the distribution is left to the standard library, so another
    // library may draw other grids.
    std::mt19937 random(103);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Few letters, so that words cross and clash often; Ä is compared by the collator.
    const std::vector<UniSymbol> alphabet{UniSymbol("A"), UniSymbol("B"), UniSymbol("Ä")};
    const auto randomWord = [&](int length) {
        std::vector<UniSymbol> letters;
        for (int i = 0; i < length; ++i)
            letters.push_back(alphabet[static_cast<std::size_t>(pick(0, 2))]);
        return letters;
    };
    const auto textOf = [](const std::vector<UniSymbol>& letters) {
        std::string text;
        for (const UniSymbol& letter : letters)
            text += letter.toUtf8StdString();
        return text;
    };
    int fitting = 0;
    int tested = 0;
    for (int grid = 0; grid < 80; ++grid) {
        const GridSize size{pick(2, 8), pick(2, 8)};
        // An empty pool: the words are placed by hand below, and no generation runs.
        const auto exercise = puzzle({}, size, 15);
        exercise->actualConfig()->setSpellingOption(Config::SpellingOption::AsWritten);
        exercise->resetAllCells();
        // The words are placed without asking the fit test, with just the grid's border checked.
        // This makes overlaps and touching ends that a normal generation would refuse, and the fit
        // test has to judge those too.
        for (int placed = pick(0, 6); placed > 0; --placed) {
            const auto method = static_cast<PlacementMethod>(pick(1, 8));
            const auto [dx, dy] = stepOf(method);
            const auto letters = randomWord(pick(1, 5));
            const int n = static_cast<int>(letters.size());
            const DiscretePoint start{pick(0, size.width - 1), pick(0, size.height - 1)};
            const int lastX = start.x + (n - 1) * dx;
            const int lastY = start.y + (n - 1) * dy;
            if (lastX >= 0 && lastY >= 0 && lastX < size.width && lastY < size.height)
                drillforge.placeWordAtCell(*exercise, UniString(textOf(letters).c_str()), start, method);
        }
        // About one empty cell in six gets a loose letter that belongs to no word, so that the
        // test also meets letters that are not part of the solution.
        for (std::size_t i = 0; i < exercise->getElementCount(); ++i)
            if (!exercise->cell(i)->letter() && pick(0, 5) == 0)
                exercise->cell(i)->setLetter(alphabet[static_cast<std::size_t>(pick(0, 2))]);
        // Computed once per grid: nothing is placed from here on, so it holds for both words.
        const Cells beyondEnds = cellsBeyondShownEnds(*exercise);
        for (int word = 0; word < 2; ++word) {
            const auto letters = randomWord(pick(1, 4));
            const UniString text(textOf(letters).c_str());
            for (const PlacementMethod method : WordSearchPuzzle::allPlacementMethods)
                for (int y = -1; y <= size.height; ++y)
                    for (int x = -1; x <= size.width; ++x) {
                        const bool expected = fitsCellByCell(*exercise, beyondEnds, letters, {x, y}, method);
                        ASSERT_EQ(drillforge.doesWordFitIntoPuzzle(*exercise, text, {x, y}, method), expected)
                            << textOf(letters) << " at " << x << "," << y << " method " << static_cast<int>(method)
                            << " in " << gridText(*exercise);
                        // Counted so that the agreement means something: had nearly all places
                        // been refused or accepted, a constant answer could pass.
                        fitting += expected ? 1 : 0;
                        ++tested;
                    }
        }
    }
    EXPECT_GT(fitting, tested / 20) << "the grids leave room to fit";
    EXPECT_LT(fitting, tested / 2) << "the grids refuse often";
}

TEST(WordSearchDrillforgeTest, IsWordInFillLettersAtCellWalksEveryDirection)
{
    WordSearchServices services;
    const auto& drillforge = services.drillforge();
    const auto exercise = puzzle({}, {3, 3}, 1);
    exercise->resetAllCells();
    setGridLetters(*exercise, {"ABC", "DEF", "GHI"});
    // The whole first row belongs to the solution, the other six letters are fill.
    exercise->cell(0)->setPartOfSolution(true);
    exercise->cell(1)->setPartOfSolution(true);
    exercise->cell(2)->setPartOfSolution(true);
    // A word counts as soon as one of its letters is fill: ABC lies wholly on solution cells and
    // is refused in both directions, while AEI shares just its A with them. Points are column and
    // row, so 2, 1 is the F. The search word may be in lower case, and ADGX fails because the grid
    // ends after G.
    const std::vector<std::tuple<const char*, DiscretePoint, bool>> rows{
        {"abc", {0, 0}, false}, {"aei", {0, 0}, true}, {"CBA", {2, 0}, false}, {"ceg", {2, 0}, true},
        {"ihg", {2, 2}, true},  {"adgx", {0, 0}, false}, {"fed", {2, 1}, true}};
    for (const auto& [word, start, found] : rows)
        EXPECT_EQ(drillforge.isWordInFillLettersAtCell(*exercise, word, start), found) << word;
}

} // namespace
} // namespace JXV::exercise::test
