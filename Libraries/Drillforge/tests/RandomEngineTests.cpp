#include "TestSupport.h"

#include <Drillforge/MathUtils.h>

#include <gmock/gmock.h>

#include <limits>
#include <map>
#include <tuple>
#include <set>
#include <thread>
#include <vector>

namespace JXV::generator::test {
namespace {

using MathUtils::DefaultRandomEngineProvider;
using MathUtils::randomValue;

// Before any test runs: a draw over a single value must not create the shared engine.
const bool g_singleValueDrawLeftNoEngine = [] {
    const bool absentBefore = DefaultRandomEngineProvider::s_instance == nullptr;
    const bool valuesKept = randomValue(5, 5) == 5 && randomValue(std::uint64_t(0), std::uint64_t(0)) == 0;
    return absentBefore && valuesKept && DefaultRandomEngineProvider::s_instance == nullptr;
}();

TEST(RandomEngineTests, SingleValueDrawsNeitherCreateNorStepTheEngine)
{
    EXPECT_TRUE(g_singleValueDrawLeftNoEngine);

    const SeededEngine seeded(12345);
    const std::minstd_rand before = sharedEngine();
    EXPECT_EQ(randomValue(-7, -7), -7);
    EXPECT_EQ(randomValue(std::uint64_t(9), std::uint64_t(9)), 9u);
    // An index into a one-element container.
    EXPECT_EQ(randomValue(std::uint64_t(0), std::uint64_t(1) - 1), 0u);
    EXPECT_EQ(sharedEngine(), before);
}

// The sequences were worked out by hand from the engine's steps (state x -> 48271 x mod 2^31 - 1,
// outputs used as x - 1 in 30-bit chunks) and must come out the same in every build.
TEST(RandomEngineTests, SeededDrawsReplayPinnedSequences)
{
    struct Case
    {
        const char* name;
        std::uint32_t seed;
        std::int64_t lo, hi;
        bool wide;
        std::vector<std::int64_t> expected;
        long outputs;
    };
    const std::vector<Case> cases = {
        {"die", 1, 1, 6, false, {2, 6, 5, 1, 3, 1, 1, 3}, 9},
        {"percent", 1, 0, 99, false, {14, 97, 69, 34, 80, 88, 66, 34}, 11},
        {"reversed bounds", 7, 7, 3, false, {3, 3, 7, 4, 3, 7}, 11},
        {"around zero", 2147483647u, -4, 4, false, {-3, 1, -4, -2, -4, 4, -2, -2, 4, -2}, 16},
        {"full int32", 20240601, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
         false, {-17010268, -869275120, -812788620, -752566296}, 8},
        {"digit as uint64", 42, 0, 9, true, {5, 6, 4, 6, 1}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeededEngine seeded(c.seed);
        const std::minstd_rand start = sharedEngine();
        std::vector<std::int64_t> drawn;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            if (c.wide)
                drawn.push_back(static_cast<std::int64_t>(
                    randomValue(static_cast<std::uint64_t>(c.lo), static_cast<std::uint64_t>(c.hi))));
            else
                drawn.push_back(randomValue(static_cast<std::int32_t>(c.lo), static_cast<std::int32_t>(c.hi)));
        }
        EXPECT_EQ(drawn, c.expected);
        EXPECT_EQ(outputsBetween(start, sharedEngine()), c.outputs);
    }
}

// Long runs over every kind of span: one 30-bit output or several, masks of every width at the
// boundaries, the whole 32-bit and 64-bit ranges, and states next to the largest and smallest
// outputs. Each run is pinned by a digest of its values and the engine outputs it took; the shared
// engine and a caller-owned one must draw the same.
TEST(RandomEngineTests, LongSeededRunsReplayPinnedDigests)
{
    constexpr std::uint64_t u64Max = std::numeric_limits<std::uint64_t>::max();
    constexpr std::int32_t i32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t i32Max = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        std::uint64_t lo, hi;
        bool wide;
        std::uint32_t seed;
        std::uint64_t digest;
        long outputs;
    };
    // 32-bit bounds are given as their two's complement bits.
    const auto i32 = [](std::int32_t value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); };
    const std::vector<Case> cases = {
        {0, 1, false, 1, 5832912457188214364u, 3000},
        {1, 6, false, 247665088, 9040061359441354907u, 4021},
        {0, 99, false, 2147483646u, 13073927496070917963u, 3811},
        {i32(-4), 4, false, 3, 17981202207293655005u, 5369},
        {0, (1u << 30) - 1, false, 20240601, 9446414342815879588u, 6006},
        {0, 1u << 30, false, 20240601, 1852487761577593899u, 12388},
        {0, (1u << 30) + 12345, false, 77, 7090288787705439195u, 11842},
        {i32(i32Min), i32(i32Max), false, 247665088, 1295014197761701594u, 6002},
        {i32(i32Min + 1), i32(i32Max), false, 9, 6970429257090138428u, 6001},
        {0, 9, true, 42, 3480122776529815399u, 4717},
        {0, (std::uint64_t(1) << 31) - 1, true, 1, 2736905808456345022u, 6000},
        {0, (std::uint64_t(1) << 40) + 3, true, 2147483646u, 3001797312679844708u, 12020},
        {0, std::uint64_t(1) << 60, true, 5, 1148418988713347425u, 17459},
        {7, u64Max - 1, true, 247665088, 11215698428949239049u, 9014},
        {0, u64Max, true, 20240601, 228122011716884482u, 9014},
    };
    constexpr int draws = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " seed " + std::to_string(c.seed));
        const SeededEngine seeded(c.seed);
        std::minstd_rand own(c.seed);
        const std::minstd_rand start = own;
        std::uint64_t digest = 0;
        for (int i = 0; i < draws; ++i) {
            std::uint64_t value = 0;
            std::uint64_t ownValue = 0;
            if (c.wide) {
                value = randomValue(c.lo, c.hi);
                ownValue = randomValue(c.lo, c.hi, own);
            } else {
                const auto lo = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.lo));
                const auto hi = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.hi));
                value = static_cast<std::uint32_t>(randomValue(lo, hi));
                ownValue = static_cast<std::uint32_t>(randomValue(lo, hi, own));
            }
            ASSERT_EQ(value, ownValue) << "draw " << i;
            digest = (digest ^ value) * 1099511628211u;
        }
        EXPECT_EQ(digest, c.digest);
        EXPECT_EQ(outputsBetween(start, own, 10 * draws), c.outputs);
        EXPECT_EQ(sharedEngine(), own);
    }
}

TEST(RandomEngineTests, FullRangeDrawsTakeTwoOrThreeOutputs)
{
    const SeededEngine seeded(20240601);
    std::minstd_rand start = sharedEngine();
    const std::uint64_t expected[] = {2591787897589877807u, 17244430942934586484u, 18057503419640121324u};
    for (const std::uint64_t value : expected)
        EXPECT_EQ(randomValue(std::uint64_t(0), std::numeric_limits<std::uint64_t>::max()), value);
    // 21 + 21 + 22 bits per value, no output thrown away in this stretch.
    EXPECT_EQ(outputsBetween(start, sharedEngine()), 9);

    start = sharedEngine();
    randomValue(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(outputsBetween(start, sharedEngine()), 2);
}

TEST(RandomEngineTests, OutputsAboveTheLastWholeBlockAreThrownAway)
{
    // From this state the next output is 2^31 - 2, the largest: above the last whole block of 8 for
    // a die and above the last whole block of 2^16 for a 16-bit chunk.
    const std::uint32_t beforeLargest = 247665088;
    {
        const SeededEngine seeded(beforeLargest);
        const std::minstd_rand start = sharedEngine();
        EXPECT_EQ((std::vector<int>{randomValue(1, 6), randomValue(1, 6), randomValue(1, 6)}),
                  (std::vector<int>{5, 1, 2}));
        EXPECT_EQ(outputsBetween(start, sharedEngine()), 5);
    }
    {
        const SeededEngine seeded(beforeLargest);
        const std::minstd_rand start = sharedEngine();
        const int full[] = {randomValue(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
                            randomValue(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())};
        EXPECT_EQ(full[0], 672981176);
        EXPECT_EQ(full[1], 780207885);
        EXPECT_EQ(outputsBetween(start, sharedEngine()), 6);
    }
}

TEST(RandomEngineTests, DrawsCoverTheirWholeRangeInEitherOrder)
{
    const SeededEngine seeded(99);
    for (const auto& [a, b] : {std::pair{-4, 4}, std::pair{7, 3}, std::pair{3, 7}, std::pair{0, 1}}) {
        SCOPED_TRACE(std::to_string(a) + ".." + std::to_string(b));
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int value = randomValue(a, b);
            ASSERT_GE(value, std::min(a, b));
            ASSERT_LE(value, std::max(a, b));
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::abs(b - a) + 1));
    }
}

TEST(RandomEngineTests, SeedingFollowsTheEngineRules)
{
    std::minstd_rand engine;
    // A seed that is a multiple of the modulus gives the state 1.
    for (const std::uint32_t seed : {0u, 2147483647u, 4294967294u}) {
        engine.seed(seed);
        EXPECT_EQ(engine(), 48271u) << seed;
    }
    // A seed sequence: its fourth word becomes the state.
    std::seed_seq sequence{1, 2, 3};
    std::vector<std::uint32_t> words(4);
    sequence.generate(words.begin(), words.end());
    engine.seed(sequence);
    std::minstd_rand expected(words[3] % 2147483647u);
    EXPECT_EQ(engine, expected);

    // The state stays within 1 ... 2^31 - 2.
    engine.seed(1);
    for (int i = 0; i < 100000; ++i) {
        const auto value = engine();
        ASSERT_GE(value, 1u);
        ASSERT_LE(value, 2147483646u);
    }
}

TEST(RandomEngineTests, CallerOwnedEnginesLeaveTheSharedOneAlone)
{
    const SeededEngine seeded(5);
    const std::minstd_rand shared = sharedEngine();
    std::minstd_rand own(1);
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i)
        drawn.push_back(randomValue(1, 6, own));
    EXPECT_EQ(drawn, (std::vector<int>{2, 6, 5, 1, 3, 1, 1, 3}));
    EXPECT_EQ(randomValue(std::uint64_t(4), std::uint64_t(4), own), 4u);
    EXPECT_EQ(sharedEngine(), shared);
}

TEST(RandomEngineTests, ThreadsAskingAtOnceShareOneProvider)
{
    std::vector<DefaultRandomEngineProvider*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &DefaultRandomEngineProvider::instance(); });
    for (std::thread& thread : threads)
        thread.join();
    for (DefaultRandomEngineProvider* provider : seen)
        EXPECT_EQ(provider, DefaultRandomEngineProvider::s_instance);
}

TEST(RandomEngineTests, WeightedDrawsFavourTheMiddle)
{
    EXPECT_EQ(MathUtils::randomWeightedValue(5, 5, 5, 10), 5);
    EXPECT_EQ(MathUtils::randomWeightedValue(7, 3, 5, 10), 0);

    // Over 1 ... 9 the weights are 1 1 1 3 10 3 1 1 1 (sum 22), and the draw over 0 ... 22 gives 1
    // one chance more.
    const SeededEngine seeded(3);
    std::map<int, int> counts;
    const int draws = 23000;
    for (int i = 0; i < draws; ++i)
        ++counts[MathUtils::randomWeightedValue(1, 9, 5, 10)];
    EXPECT_EQ(counts.size(), 9u);
    EXPECT_NEAR(counts[5], draws * 10 / 23, draws / 50);
    EXPECT_NEAR(counts[1], draws * 2 / 23, draws / 50);
    EXPECT_NEAR(counts[9], draws * 1 / 23, draws / 50);
    EXPECT_NEAR(counts[4], draws * 3 / 23, draws / 50);

    // The picked place is carried over to the preferred value's side: the ends stay the ends.
    std::set<int> shifted;
    for (int i = 0; i < 2000; ++i)
        shifted.insert(MathUtils::randomWeightedValue(0, 10, 2, 10));
    EXPECT_EQ(*shifted.begin(), 0);
    EXPECT_EQ(*shifted.rbegin(), 10);
}

TEST(RandomEngineTests, ExcludingDrawsAvoidTheListAndPreferNeighbours)
{
    const SeededEngine seeded(11);
    for (int i = 0; i < 500; ++i) {
        const auto value = MathUtils::randomValueExcluding(1, 10, {4});
        ASSERT_TRUE(value.has_value());
        EXPECT_NE(*value, 4);
    }
    EXPECT_EQ(MathUtils::randomValueExcluding(3, 3, {}), 3);

    // Find states whose next draw over 1 ... 10 is 4, and 10: they turn into 5 and 9.
    std::minstd_rand probe;
    for (const auto& [drawnValue, neighbour, excluded] : {std::tuple{4, 5, 4}, std::tuple{10, 9, 10}}) {
        std::uint32_t state = 1;
        for (;; ++state) {
            probe.seed(state);
            if (randomValue(1, 10, probe) == drawnValue)
                break;
        }
        sharedEngine().seed(state);
        EXPECT_EQ(MathUtils::randomValueExcluding(1, 10, {excluded}), neighbour);
    }

    // Every value excluded: nothing, after exactly 100 draws.
    sharedEngine().seed(8);
    const std::minstd_rand start = sharedEngine();
    std::minstd_rand counter = start;
    int outputsOf100Draws = 0;
    for (int i = 0; i < 100; ++i)
        randomValue(1, 3, counter);
    outputsOf100Draws = static_cast<int>(outputsBetween(start, counter));
    EXPECT_EQ(MathUtils::randomValueExcluding(1, 3, {1, 2, 3}), std::nullopt);
    EXPECT_EQ(outputsBetween(start, sharedEngine()), outputsOf100Draws);
}

} // namespace
} // namespace JXV::generator::test
