#include "WordSearchTestSupport.h"

#include <Drillforge/WordSearchPuzzle/impl/PuzzleQuickLookup.h>

#include <Core/testing/CpuTime.h>

#include <memory>
#include <random>
#include <set>

namespace JXV::exercise::test {
namespace {

using generator::PuzzleQuickLookup;
using generator::WordSearchPuzzleDrillforge;

// The generations are split over five seeds' runs, one test each, so that ctest's shards share them
// out. VELMORA_WORDSEARCH_ROUNDS sets their total: 10,000 by default, 2,000 in the sanitizer build,
// where each costs many times more.
constexpr int kSeedRuns = 5;

int roundsPerRun()
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDefaultTotal = 2000;
#else
    constexpr int kDefaultTotal = 10000;
#endif
    const char* total = std::getenv("VELMORA_WORDSEARCH_ROUNDS");
    return (total ? std::atoi(total) : kDefaultTotal) / kSeedRuns;
}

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

// A grid's solution letters row by row, "" for a fill cell or a cell without a letter.
class SolutionLetters
{
public:
    explicit SolutionLetters(const IWordSearchPuzzleExercise& exercise) : m_size(exercise.actualConfig()->gridSize())
    {
        for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
            const IWordSearchPuzzleCell* cell = exercise.cell(i);
            m_letters.push_back(cell->isPartOfSolution() && cell->letter() ? cell->letter()->toUtf8StdString() : "");
        }
    }

    // Marks the cells of every place where word (in grid spelling) reads along method, each of its
    // cells a solution cell; whether there is one.
    bool markPlaces(const std::vector<std::string>& word, PlacementMethod method, std::set<std::size_t>& covered) const
    {
        const auto [dx, dy] = stepOf(method);
        bool found = false;
        for (int y = 0; y < m_size.height; ++y)
            for (int x = 0; x < m_size.width; ++x)
                if (m_letters[static_cast<std::size_t>(y * m_size.width + x)] == word.front())
                    found = readsAlong(word, x, y, dx, dy, covered) || found;
        return found;
    }

private:
    bool readsAlong(const std::vector<std::string>& word, int x, int y, int dx, int dy,
                    std::set<std::size_t>& covered) const
    {
        std::vector<std::size_t> cells;
        for (const std::string& letter : word) {
            if (x < 0 || y < 0 || x >= m_size.width || y >= m_size.height)
                return false;
            const std::size_t index = static_cast<std::size_t>(y * m_size.width + x);
            if (m_letters[index] != letter)
                return false;
            cells.push_back(index);
            x += dx;
            y += dy;
        }
        covered.insert(cells.begin(), cells.end());
        return true;
    }

    GridSize m_size;
    std::vector<std::string> m_letters;
};

// Checks a successful generation's grid against the rules it must keep.
void checkGrid(const WordSearchPuzzleDrillforge& drillforge, const IWordSearchPuzzleExercise& exercise,
               const std::vector<UniString>& dictionary, int options, const std::string& context)
{
    const auto config = exercise.actualConfig();
    const GridSize size = config->gridSize();
    ASSERT_EQ(exercise.getElementCount(), static_cast<std::size_t>(size.cellCount())) << context;
    if ((options & 7) == 0)
        options |= 1;
    const SolutionLetters grid(exercise);
    std::set<std::size_t> covered;
    for (const UniString& word : config->placedWords()) {
        std::vector<std::string> letters;
        for (const UniString& symbol : word.split(UniString()))
            letters.push_back(WordSearchPuzzleDrillforge::applySpellingOptionToLetter(
                                  UniSymbol(symbol.toUtf8StdString().c_str()), config->spellingOption())
                                  .toUtf8StdString());
        bool found = false;
        for (const PlacementMethod method : WordSearchPuzzle::allPlacementMethods)
            if (!letters.empty() && WordSearchPuzzleDrillforge::isPlacementMethodSupported(method, options))
                found = grid.markPlaces(letters, method, covered) || found;
        EXPECT_TRUE(found || letters.empty()) << context << " word " << word.toUtf8StdString();
    }
    // The ends the cells' flags show stay clear; a pass over the cells, no search.
    EXPECT_TRUE(flaggedEndsNotClear(exercise).empty()) << context;
    std::set<std::string> alphabet;
    for (const UniSymbol& letter : WordSearchPuzzleDrillforge::fillAlphabet(config->spellingOption()))
        alphabet.insert(letter.toUtf8StdString());
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const IWordSearchPuzzleCell* cell = exercise.cell(i);
        ASSERT_TRUE(cell->letter()) << context;
        if (cell->isPartOfSolution()) {
            EXPECT_EQ(covered.count(i), 1u) << context << " cell " << i;
        } else {
            const std::string letter = cell->letter()->toUtf8StdString();
            EXPECT_EQ(alphabet.count(letter), 1u) << context << " fill " << letter;
        }
    }
    if (drillforge.refillCount() < WordSearchPuzzleDrillforge::kMaxFills) {
        const PuzzleQuickLookup lookup(exercise, PuzzleQuickLookup::Everything);
        for (const UniString& word : dictionary)
            EXPECT_FALSE(lookup.hasWordWithFillLetters(word, false)) << context << " spells " << word.toUtf8StdString();
    }
}

// The runs share one set of services. The generator keeps the dictionary search of the language it
// used last, so each run draws its German grids first and then its English ones.
class WordSearchPropertyTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite()
    {
        s_services = std::make_unique<WordSearchServices>();
        s_services->dictionary->byLanguage["de"] = kGermanDictionary;
        s_services->dictionary->byLanguage["en"] = kEnglishDictionary;
    }
    static void TearDownTestSuite() { s_services.reset(); }

    static inline std::unique_ptr<WordSearchServices> s_services;
};

TEST_P(WordSearchPropertyTest, SeededGenerationsKeepTheirRulesAndReplay)
{
    const auto& drillforge = s_services->drillforge();
    std::mt19937 settings(2026 + GetParam());
    const auto pick = [&settings](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(settings);
    };
    const int rounds = roundsPerRun();
    const ThreadCpuTimer cpu;
    int placed = 0;
    for (int round = GetParam() * rounds; round < (GetParam() + 1) * rounds; ++round) {
        const bool german = round - GetParam() * rounds < rounds / 2;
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
        auto config = s_services->config();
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
        const auto copy = replay ? exercise->clone() : nullptr;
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
    EXPECT_GT(placed, rounds * 9 / 10);
    EXPECT_LT(cpu.milliseconds(), 200.0 * rounds);
}

INSTANTIATE_TEST_SUITE_P(Shards, WordSearchPropertyTest, ::testing::Range(0, kSeedRuns));

} // namespace
} // namespace JXV::exercise::test
