#include "WordSearchTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <memory>
#include <random>

namespace JXV::exercise::test {
namespace {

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
        exercise->setUsedSeed(std::string("s").append(std::to_string(round)));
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
        for (const std::string& fault : gridFaults(drillforge, *exercise, german ? kGermanDictionary : kEnglishDictionary))
            ADD_FAILURE() << context << ": " << fault;
        if (HasFailure())
            break;
    }
    EXPECT_GT(placed, rounds * 9 / 10);
    EXPECT_LT(cpu.milliseconds(), 300.0 * rounds);
}

INSTANTIATE_TEST_SUITE_P(Shards, WordSearchPropertyTest, ::testing::Range(0, kSeedRuns));

} // namespace
} // namespace JXV::exercise::test
