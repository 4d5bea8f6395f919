#include "WordSearchTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>

#include <chrono>
#include <random>
#include <set>

namespace JXV::exercise::test {
namespace {

using generator::PuzzleQuickLookup;
using generator::WordSearchPuzzleDrillforge;

// 10,000 generations in five shards, so that each stays well within a test's time limit.
constexpr int kShards = 5;
const int kRounds = std::getenv("WORDSEARCH_ROUNDS") ? std::atoi(std::getenv("WORDSEARCH_ROUNDS")) : 10000 / kShards;

const std::vector<UniString> kGermanPool = words({"Hund", "Katze", "Maus", "Bär", "Öl", "Straße", "Tür", "Igel",
                                                  "Schildkröte", "Apfel", "Birne", "Ei", "Fuß", "Ähre", "Übung",
                                                  "Zug", "Rad", "Löwe", "Giraffe", "Krokodil"});
const std::vector<UniString> kEnglishPool = words({"dog", "cat", "mouse", "apple", "pear", "bird", "horse",
                                                   "rabbit", "tiger", "lion", "zebra", "ox"});
const std::vector<UniString> kGermanDictionary = words({"und", "der", "die", "das", "ein", "eis", "rot", "tal",
                                                        "nase", "rasen", "haus", "tor", "ast", "see"});
const std::vector<UniString> kEnglishDictionary = words({"the", "and", "sea", "tea", "ten", "net", "rat", "art",
                                                         "star", "east", "sun", "hen"});

serialization::Json jsonOf(const serialization::ISerializationObject& object)
{
    return object.toJson(serialization::JsonPointer(), std::make_shared<serialization::SerializationObjectManager>());
}

// Whether word (in grid spelling) reads from start along method, every cell a solution cell; marks
// the cells it covers.
bool readsAlong(const IWordSearchPuzzleExercise& exercise, const std::vector<UniSymbol>& word, DiscretePoint start,
                PlacementMethod method, std::set<std::size_t>& covered)
{
    static const std::map<PlacementMethod, std::pair<int, int>> steps{
        {PlacementMethod::Horizontal, {1, 0}},    {PlacementMethod::HorizontalReversed, {-1, 0}},
        {PlacementMethod::Vertical, {0, 1}},      {PlacementMethod::VerticalReversed, {0, -1}},
        {PlacementMethod::DiagonalUlLr, {1, 1}},  {PlacementMethod::DiagonalUlLrReversed, {-1, -1}},
        {PlacementMethod::DiagonalLlUr, {1, -1}}, {PlacementMethod::DiagonalLlUrReversed, {-1, 1}}};
    const GridSize size = exercise.actualConfig()->gridSize();
    const auto [dx, dy] = steps.at(method);
    std::vector<std::size_t> cells;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const int x = start.x + static_cast<int>(i) * dx;
        const int y = start.y + static_cast<int>(i) * dy;
        if (x < 0 || y < 0 || x >= size.width || y >= size.height)
            return false;
        const std::size_t index = static_cast<std::size_t>(y * size.width + x);
        const IWordSearchPuzzleCell* cell = exercise.cell(index);
        if (!cell->isPartOfSolution() || !cell->letter() || cell->letter()->toUtf8StdString() != word[i].toUtf8StdString())
            return false;
        cells.push_back(index);
    }
    covered.insert(cells.begin(), cells.end());
    return true;
}

// Checks a successful generation's grid against the rules it must keep.
void checkGrid(const WordSearchPuzzleDrillforge& drillforge, const IWordSearchPuzzleExercise& exercise,
               const std::vector<UniString>& dictionary, int options, const std::string& context)
{
    const auto config = exercise.actualConfig();
    const GridSize size = config->gridSize();
    ASSERT_EQ(exercise.getElementCount(), static_cast<std::size_t>(size.cellCount())) << context;
    if ((options & 7) == 0)
        options |= 1;
    std::set<std::size_t> covered;
    for (const UniString& word : config->placedWords()) {
        std::vector<UniSymbol> letters;
        for (const UniString& symbol : word.split(UniString()))
            letters.push_back(WordSearchPuzzleDrillforge::applySpellingOptionToLetter(
                UniSymbol(symbol.toUtf8StdString().c_str()), config->spellingOption()));
        bool found = false;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                for (const PlacementMethod method : WordSearchPuzzle::allPlacementMethods)
                    if (WordSearchPuzzleDrillforge::isPlacementMethodSupported(method, options) &&
                        readsAlong(exercise, letters, {x, y}, method, covered))
                        found = true;
        EXPECT_TRUE(found || letters.empty()) << context << " word " << word.toUtf8StdString();
    }
    const auto alphabet = WordSearchPuzzleDrillforge::fillAlphabet(config->spellingOption());
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const IWordSearchPuzzleCell* cell = exercise.cell(i);
        ASSERT_TRUE(cell->letter()) << context;
        if (cell->isPartOfSolution()) {
            EXPECT_EQ(covered.count(i), 1u) << context << " cell " << i;
        } else {
            const std::string letter = cell->letter()->toUtf8StdString();
            EXPECT_TRUE(std::any_of(alphabet.begin(), alphabet.end(),
                                    [&letter](const UniSymbol& a) { return a.toUtf8StdString() == letter; }))
                << context << " fill " << letter;
        }
    }
    if (drillforge.refillCount() < WordSearchPuzzleDrillforge::kMaxFills) {
        const PuzzleQuickLookup lookup(exercise, PuzzleQuickLookup::Everything);
        for (const UniString& word : dictionary)
            EXPECT_FALSE(lookup.hasWordWithFillLetters(word, false)) << context << " spells " << word.toUtf8StdString();
    }
}

class WordSearchPropertyTest : public ::testing::TestWithParam<int>
{
};

TEST_P(WordSearchPropertyTest, SeededGenerationsKeepTheirRulesAndReplay)
{
    WordSearchServices services;
    services.dictionary->byLanguage["de"] = kGermanDictionary;
    services.dictionary->byLanguage["en"] = kEnglishDictionary;
    const auto& drillforge = services.drillforge();
    std::mt19937 settings(2026 + GetParam());
    const auto pick = [&settings](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(settings);
    };
    const auto started = std::chrono::steady_clock::now();
    int placed = 0;
    for (int round = GetParam() * kRounds; round < (GetParam() + 1) * kRounds; ++round) {
        const bool german = round % 2 == 0;
        const auto& pool = german ? kGermanPool : kEnglishPool;
        const std::vector<UniString> subset(pool.begin(), pool.begin() + pick(1, static_cast<int>(pool.size())));
        const int options = pick(0, 15);
        // Every side from 2 to 40, small ones more often: the large ones cost the most fills.
        const auto drawSide = [&pick] {
            const double u = pick(0, 1000) / 1000.0;
            return 2 + static_cast<int>(38 * u * u * u + 0.5);
        };
        const int side = drawSide();
        const int otherSide = pick(0, 3) == 0 ? drawSide() : side;
        auto config = services.config();
        config->fromJson(serialization::JsonPointer(),
                         serialization::Json{{"languageCode", german ? "de" : "en"},
                                             {"gridSize", {side, otherSide}},
                                             {"difficultyOptions", options},
                                             {"spellingOption", pick(0, 3)},
                                             {"umlautBehavior", pick(0, 2)},
                                             {"numWordsToUse", pick(0, 8)},
                                             {"maxWordLength", pick(3, 20)},
                                             {"customWordPool", texts(subset)}},
                         nullptr);
        config->setWordFilterChanged(true);
        auto exercise = std::make_shared<WordSearchPuzzleExercise>(config);
        exercise->setUsedSeed("s" + std::to_string(round));
        const std::string context = "round " + std::to_string(round);

        // Every tenth round a run on a copy first: the same run through updateValues gives the same
        // bytes. A failed run changes nothing.
        const bool replay = round % 10 == 0;
        const auto copy = exercise->clone();
        const bool copied = replay && drillforge.execute(copy);
        const serialization::Json before = jsonOf(*exercise);
        drillforge.updateValues(*exercise);
        if (!exercise->hasValidResult()) {
            EXPECT_EQ(jsonOf(*exercise), before) << context;
            EXPECT_FALSE(copied) << context;
            continue;
        }
        ++placed;
        if (replay) {
            EXPECT_EQ(jsonOf(*exercise).dump(), jsonOf(*copy).dump()) << context;
        }
        EXPECT_EQ(exercise->usedSeed(), "s" + std::to_string(round)) << context;
        checkGrid(drillforge, *exercise, german ? kGermanDictionary : kEnglishDictionary, options, context);
        if (HasFailure())
            break;
    }
    EXPECT_GT(placed, kRounds * 9 / 10);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(100));
}

INSTANTIATE_TEST_SUITE_P(Shards, WordSearchPropertyTest, ::testing::Range(0, kShards));

} // namespace
} // namespace JXV::exercise::test
