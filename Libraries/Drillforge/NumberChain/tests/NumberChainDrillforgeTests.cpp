/*
 * Checks the chain generator from settings to finished chain. Settings go through
 * validateConfiguration and ensureValidProperties, generate turns them into rings with values and
 * given or hidden marks, and validate judges the result through validateValues and
 * validateVisibility. Adjusting starts from an existing chain and redraws no more than the changed
 * setting requires. Where rings are drawn at random, a SeededEngine is created before the first
 * draw. Failure to build a chain shows as a chain with no rings, while an adjustment that cannot
 * start returns null. The last test feeds altered JSON documents through the same calls.
 */
#include "NumberChainTestSupport.h"
#include "HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

namespace JXV::exercise::test {
namespace {

using generator::test::readGolden;
using generator::test::readThroughFactory;
using generator::test::SeededEngine;
using generator::test::thrownMessage;
using generator::test::checkHostileDocuments;
using Op = ArithmeticOperation;

// Each row starts from settings that validateConfiguration refuses. One repair has to make them
// acceptable, and a second repair has to find nothing left to do.
TEST(NumberChainDrillforgeTests, RepairsBringTheSettingsWithinTheirBounds)
{
    const NumberChainDrillforge generator;
    // The config is the state before the repair; step, rings and op are what the repair must leave
    // behind.
    struct Case
    {
        const char* what;
        Config config;
        int step;
        int rings;
        Op op;
    };
    // By tens, 15 drops to 10, 5 rises to 10, and 300 is cut to 1000 / 5 = 200, as five rings must
    // fit. In 50, multiplication gives way to addition. Doubling from 1 reaches 64 with seven
    // rings, and an eighth would be 128, past 100. Step 3 in 20 leaves 20 / 3 = 6 rings. Times 5
    // falls to 3, because five rings need step^4 within 100: 3^4 = 81 fits, 4^4 = 256 does not.
    const std::vector<Case> cases{
        {"15 by tens", chainConfig(1000, Op::Addition, 15, 5), 10, 5, Op::Addition},
        {"300 by tens", chainConfig(1000, Op::Addition, 300, 5), 200, 5, Op::Addition},
        {"5 by tens", chainConfig(1000, Op::Addition, 5, 5), 10, 5, Op::Addition},
        {"times in 50", chainConfig(50, Op::Multiplication, 1, 8), 1, 8, Op::Addition},
        {"7 rings of 2 in 100", chainConfig(100, Op::Multiplication, 2, 10), 2, 7, Op::Multiplication},
        {"a large step lowers the rings", chainConfig(20, Op::Addition, 3, 10), 3, 6, Op::Addition},
        {"times 5 in 100", chainConfig(100, Op::Multiplication, 5, 10), 3, 5, Op::Multiplication},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(generator.validateConfiguration(c.config));
        // The repair changes the object it is handed, so it gets a copy and the row keeps its
        // starting values.
        const auto config = std::make_shared<Config>(c.config);
        EXPECT_TRUE(generator.ensureValidProperties(config));
        EXPECT_EQ(config->stepSize(), c.step);
        EXPECT_EQ(config->ringCount(), c.rings);
        EXPECT_EQ(config->arithmOperation(), c.op);
        EXPECT_TRUE(generator.validateConfiguration(*config));
        // The return value tells whether anything was changed, so a repaired configuration must
        // answer false.
        EXPECT_FALSE(generator.ensureValidProperties(config));
    }

    // The seven rings of 2 start at 1 without a draw.
    const SeededEngine seeded(64);
    // Ten rings are asked for but only seven fit. The start is fixed too: 100 / 64 leaves 1 as the
    // largest start value, which is also the smallest.
    const Config powers = chainConfig(100, Op::Multiplication, 2, 10, Scheme::FirstThree);
    const auto chain = generator.generate(powers);
    EXPECT_EQ(valuesOf(*chain), (std::vector<int>{1, 2, 4, 8, 16, 32, 64}));
    EXPECT_EQ(patternOf(*chain), "ggg????");
    EXPECT_TRUE(generator.validate(*chain));
    // generate repairs a copy: the chain has seven rings while the caller's configuration still
    // says ten.
    EXPECT_EQ(powers.ringCount(), 10);

    // A ring count of 0 is not compared with the ring bounds when a count is drawn; a stored chain
    // that keeps it, or a scheme outside the table, can never be filled.
    const std::vector<std::tuple<const char*, serialization::Json, bool>> stored{
        {"0 rings, drawn", {{"ringCount", 0}}, true},
        {"0 rings, kept", {{"ringCount", 0}, {"randomRingCount", false}}, false},
        {"scheme 6", {{"visibilityScheme", 6}}, false},
        {"scheme -1", {{"visibilityScheme", -1}}, false},
        {"scheme 5", {{"visibilityScheme", 5}, {"randomRingCount", false}}, true},
    };
    for (const auto& [what, keys, valid] : stored) {
        SCOPED_TRACE(what);
        // The keys are replaced in the saved JSON because the setters would clamp a ring count of
        // 0 to 5, and the case would be lost.
        serialization::Json json = savedJson(Config());
        for (const auto& [key, value] : keys.items())
            json[key] = value;
        const Config config = *readThroughFactory<Config>(json);
        EXPECT_EQ(generator.validateConfiguration(config), valid);
        const SeededEngine engine(3);
        // In these rows the verdict and the outcome agree, but a refused configuration does not
        // always mean an empty chain: the ten rings of 2 above are refused as settings and still
        // generate after the repair.
        EXPECT_EQ(generator.generate(config)->getElementCount() != 0, valid);
    }
}

// The default settings add 1 within 20 and draw the ring count from 5 to 10.
TEST(NumberChainDrillforgeTests, TheDefaultChainRisesByOne)
{
    const SeededEngine seeded(21);
    const NumberChainDrillforge generator;
    std::set<std::size_t> counts;
    for (int i = 0; i < 300; ++i) {
        const auto chain = generator.generate(Config());
        const std::size_t n = chain->getElementCount();
        ASSERT_GE(n, 5u);
        ASSERT_LE(n, 10u);
        counts.insert(n);
        const std::vector<int> values = valuesOf(*chain);
        ASSERT_GE(values[0], 1);
        // The last ring is start + n - 1 and may not pass 20, so the start is at most 21 - n: 16
        // for five rings, 11 for ten.
        ASSERT_LE(values[0], 21 - static_cast<int>(n));
        for (std::size_t j = 1; j < n; ++j)
            ASSERT_EQ(values[j], values[j - 1] + 1);
        ASSERT_TRUE(generator.validate(*chain));
        // The chain's own configuration must hold the count that was drawn, not the default it was
        // drawn from.
        EXPECT_EQ(static_cast<std::size_t>(chain->actualConfig()->ringCount()), n);
    }
    // Six counts lie from 5 to 10, and over the 300 chains each of them has to turn up at least
    // once.
    EXPECT_EQ(counts.size(), 6u);
}

// The patterns seen are collected over many runs and compared as a whole set, so both a forbidden
// pattern and one that never appears fail the test.
TEST(NumberChainDrillforgeTests, SchemesGiveTheirRings)
{
    const SeededEngine seeded(5);
    const NumberChainDrillforge generator;
    struct Case
    {
        int scheme;
        int rings;
        std::set<std::string> patterns; // the patterns the scheme may give
    };
    // Scheme 4 gives three neighbours but neither the first nor the last ring: one place with five
    // rings, six places with ten. Scheme 5 picks among the patterns of schemes 0 to 4, which are
    // five different ones for five rings. 9 and -1 lie outside the table and give nothing.
    const std::vector<Case> cases{
        {0, 8, {"ggg?????"}},
        {1, 8, {"ggg????g"}},
        {2, 8, {"?????ggg"}},
        {3, 8, {"g????ggg"}},
        {4, 5, {"?ggg?"}},
        {4, 10, {"?ggg??????", "??ggg?????", "???ggg????", "????ggg???", "?????ggg??", "??????ggg?"}},
        {5, 5, {"ggg??", "ggg?g", "??ggg", "g?ggg", "?ggg?"}},
        {9, 6, {"??????"}},
        {-1, 6, {"??????"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        std::set<std::string> seen;
        const bool inTable = c.scheme >= 0 && c.scheme <= 5;
        for (int i = 0; i < 200; ++i) {
            const Config config = chainConfig(100, Op::Addition, 1, c.rings, static_cast<Scheme>(c.scheme));
            const auto chain = generator.generate(config);
            if (!inTable) {
                // Nothing given is no chain a pupil can continue: generation fails.
                EXPECT_EQ(chain->getElementCount(), 0u);
                const auto marked = chainOf(config, std::vector<int>(static_cast<std::size_t>(c.rings), 1),
                                            std::string(static_cast<std::size_t>(c.rings), 'g'));
                generator.computeVisibility(marked);
                seen.insert(patternOf(*marked));
                EXPECT_FALSE(generator.validateVisibility(*marked));
                continue;
            }
            ASSERT_EQ(chain->getElementCount(), static_cast<std::size_t>(c.rings));
            seen.insert(patternOf(*chain));
            EXPECT_TRUE(generator.validateVisibility(*chain));
        }
        EXPECT_EQ(seen, c.patterns);
    }
}

// All rows share the same marks, so validate and validateValues can differ only if something other
// than the values is at fault; they are expected to agree.
TEST(NumberChainDrillforgeTests, ValuesMustFollowTheStepWithinTheSpace)
{
    const NumberChainDrillforge generator;
    struct Case
    {
        const char* what;
        Config config;
        std::vector<int> values;
        bool valid;
    };
    // The slipping chain breaks only between 20 and 41, and AnyValues rules out the tens as the
    // reason. Zeros do satisfy 0 * 2 = 0 but are refused when multiplying, while adding may start
    // at 0. The number space itself is still allowed: 25 passes in 25 and fails in 20. In the last
    // row the second value matches the first plus 1 only if the sum wraps around, and 2147483647
    // lies past 20 anyway.
    const std::vector<Case> cases{
        {"doubling by tens", chainConfig(1000, Op::Multiplication, 2, 5), {10, 20, 40, 80, 160}, true},
        {"a doubling that slips", chainConfig(1000, Op::Multiplication, 2, 5, Scheme::Random, Allowed::AnyValues), {10, 20, 41, 82, 164}, false},
        {"a zero times", chainConfig(1000, Op::Multiplication, 2, 5, Scheme::Random, Allowed::AnyValues), {0, 0, 0, 0, 0}, false},
        {"beyond the space", chainConfig(20, Op::Addition, 5, 5), {5, 10, 15, 20, 25}, false},
        {"to the space", chainConfig(25, Op::Addition, 5, 5), {5, 10, 15, 20, 25}, true},
        {"not by tens", chainConfig(1000, Op::Addition, 10, 5), {15, 25, 35, 45, 55}, false},
        {"any values", chainConfig(1000, Op::Addition, 10, 5, Scheme::Random, Allowed::AnyValues), {15, 25, 35, 45, 55}, true},
        {"below zero", chainConfig(20, Op::Addition, 2, 5), {-2, 0, 2, 4, 6}, false},
        {"zero start adding", chainConfig(20, Op::Addition, 2, 5), {0, 2, 4, 6, 8}, true},
        {"the largest ints", chainConfig(20, Op::Addition, 1, 5), {2147483647, -2147483648, 0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chain = chainOf(c.config, c.values, "ggg??");
        EXPECT_EQ(generator.validateValues(*chain), c.valid);
        EXPECT_EQ(generator.validate(*chain), c.valid);
    }
    // With no rings there is no wrong value, so the value check passes; the visibility check is
    // what makes validate refuse an empty chain.
    const NumberChainExercise empty(std::make_shared<Config>());
    EXPECT_TRUE(generator.validateValues(empty));
    EXPECT_FALSE(generator.validateVisibility(empty));
    EXPECT_FALSE(generator.validate(empty));
}

TEST(NumberChainDrillforgeTests, MatchingVisibilityNeedsEqualCounts)
{
    const NumberChainDrillforge generator;
    const Config config = chainConfig(20, Op::Addition, 1, 5);
    const auto target = chainOf(config, {1, 2, 3, 4, 5}, "ggg??");
    // Six marks do not fit five rings, so nothing is copied, not even the first five.
    generator.matchVisibility(target, *chainOf(config, {1, 2, 3, 4, 5, 6}, "??????"));
    EXPECT_EQ(patternOf(*target), "ggg??");
    // With equal counts only the marks are taken over. The source values 7 to 11 must not reach
    // the target.
    generator.matchVisibility(target, *chainOf(config, {7, 8, 9, 10, 11}, "?g?gg"));
    EXPECT_EQ(patternOf(*target), "?g?gg");
    EXPECT_EQ(valuesOf(*target), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Each block changes one setting of the same base and compares the result with the same original,
// so the original must survive all the calls unchanged.
TEST(NumberChainDrillforgeTests, AdjustingKeepsWhatTheChangeAllows)
{
    const SeededEngine seeded(99);
    const NumberChainDrillforge generator;
    const Config base = chainConfig(100, Op::Addition, 3, 6, Scheme::FirstThreeAndLast);
    const auto original = generator.generate(base);
    ASSERT_EQ(original->getElementCount(), 6u);
    // Saved before the first adjustment and compared again at the end, to show that no call wrote
    // into the original.
    const serialization::Json before = savedJson(*original);

    const auto same = generator.generateAdjustedExercise(base, *original);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(*same == *original);

    // The variant count alone: carried into the copy, values and marks stay.
    Config counted(base);
    counted.setVariantCountForZapt(4);
    const auto recounted = generator.generateAdjustedExercise(counted, *original);
    ASSERT_NE(recounted, nullptr);
    EXPECT_EQ(recounted->actualConfig()->effectiveVariantCountForZapt(), 4u);
    // isEqual holds although the copy's configuration carries another variant count, so it does
    // not take that count into account.
    EXPECT_TRUE(recounted->isEqual(*original));
    EXPECT_EQ(savedJson(*recounted)["elements"], before["elements"]);

    // The scheme alone: values stay, the rings given follow the new scheme.
    Config schemeOnly(base);
    schemeOnly.setVisibilityScheme(Scheme::LastThree);
    // Because the values are kept, only the marks are computed again; for six rings the last three
    // are given.
    const auto remarked = generator.generateAdjustedExercise(schemeOnly, *original);
    ASSERT_NE(remarked, nullptr);
    EXPECT_EQ(valuesOf(*remarked), valuesOf(*original));
    EXPECT_EQ(patternOf(*remarked), "???ggg");
    EXPECT_EQ(remarked->actualConfig()->visibilityScheme(), Scheme::LastThree);

    // The step alone: new values, the same positions given.
    Config stepOnly(base);
    stepOnly.setStepSize(4);
    const auto restepped = generator.generateAdjustedExercise(stepOnly, *original);
    ASSERT_NE(restepped, nullptr);
    EXPECT_EQ(patternOf(*restepped), patternOf(*original));
    EXPECT_EQ(restepped->actualConfig()->stepSize(), 4);
    EXPECT_TRUE(generator.validate(*restepped));
    const auto values = valuesOf(*restepped);
    // One difference is enough here, since validate has already checked the step along the whole
    // chain.
    EXPECT_EQ(values[1] - values[0], 4);

    // A settings repair counts as a change of values even when the repaired settings match.
    Config repaired(base);
    // Five rings in 100 allow a step of at most 100 / 5 = 20, so 50 is brought down to 20.
    repaired.setStepSize(50);
    // The repair runs on a separate copy, so that repaired still holds 50 when it is passed to the
    // adjustment below.
    const Config repairedSettings = [&] {
        auto copy = std::make_shared<Config>(repaired);
        generator.ensureValidProperties(copy);
        return *copy;
    }();
    ASSERT_EQ(repairedSettings.stepSize(), 20);
    Config twenty(base);
    twenty.setStepSize(20);
    // The ring count is taken from the repaired settings because a larger step can lower it too.
    // This way the chain at twenty matches what the repair arrives at.
    twenty.setRingCount(repairedSettings.ringCount());
    const auto atTwenty = generator.generate(twenty);
    const auto rerepaired = generator.generateAdjustedExercise(repaired, *atTwenty);
    ASSERT_NE(rerepaired, nullptr);
    // Only the count and the validity are compared: the values may be drawn again, so comparing
    // them would claim too much.
    EXPECT_EQ(rerepaired->getElementCount(), atTwenty->getElementCount());
    EXPECT_TRUE(generator.validate(*rerepaired));

    // The ring count or the drawing of it: a fresh chain.
    for (const auto& change : std::vector<std::function<void(Config&)>>{[](Config& c) { c.setRingCount(9); },
                                                                      [](Config& c) { c.setRandomRingCount(true); }}) {
        Config changed(base);
        change(changed);
        const auto fresh = generator.generateAdjustedExercise(changed, *original);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(generator.validate(*fresh));
        EXPECT_FALSE(fresh->isEqual(*original));
    }

    EXPECT_EQ(savedJson(*original), before);
    // An exercise without configuration and rings offers nothing to adjust, and the answer is null
    // rather than an empty chain.
    EXPECT_EQ(generator.generateAdjustedExercise(base, NumberChainExercise()), nullptr);
}

// Both requests must yield the same pointer, so callers share one object and state added to the
// generator would be shared as well.
TEST(NumberChainDrillforgeTests, TheManagerSharesOneGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<NumberChainDrillforge>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.generator<NumberChainDrillforge>(), first);
}

// Documents from outside: a read error names the key; anything read is refused by validate or
// generated from a repaired copy, never a crash, a hang or a large allocation.
TEST(NumberChainDrillforgeTests, HostileDocumentsFailCleanly)
{
    using serialization::Json;
    // The starting document is the chain 3, 5, 7, 9, 11 with step 2 in 20, the first three rings
    // given. Each row damages it in one way.
    const Json good = readGolden("exercise-3-to-11.json");
    const NumberChainDrillforge generator;
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        const char* key;   // what the read error names, or "" when reading succeeds
        bool validAsRead;  // the document's exercise still passes validate
        bool regenerates;  // its stored configuration still generates
    };
    // validate looks at the stored rings and not at the stored ring count, so 3, -1 or 10^9 rings
    // still pass with five good cells. Generating does use the count: 10^9 is brought down and
    // works, 3 and -1 are not rescued. The given ring at index 2 is altered through defaultValue,
    // 8 in place of 7, and the hidden one at index 4 through correctValue.
    const std::vector<Case> cases{
        {"step 0", [](Json& j) { j["conf"]["stepSize"] = 0; }, "", false, true},
        {"step -5", [](Json& j) { j["conf"]["stepSize"] = -5; }, "", false, true},
        {"step 2^30", [](Json& j) { j["conf"]["stepSize"] = 1073741824; }, "", false, true},
        {"step 1e300", [](Json& j) { j["conf"]["stepSize"] = 1e300; }, "stepSize", false, false},
        {"step as text", [](Json& j) { j["conf"]["stepSize"] = "2"; }, "stepSize", false, false},
        // Three rings, all given, leave nothing to find: no chain.
        {"3 rings", [](Json& j) { j["conf"]["ringCount"] = 3; }, "", true, false},
        {"-1 rings", [](Json& j) { j["conf"]["ringCount"] = -1; }, "", true, false},
        {"10^9 rings", [](Json& j) { j["conf"]["ringCount"] = 1000000000; }, "", true, true},
        {"10^9 rings times 2^30", [](Json& j) { j["conf"]["ringCount"] = 1000000000, j["conf"]["arithmOperation"] = "Multiplication", j["conf"]["stepSize"] = 1073741824; }, "", false, true},
        // A scheme outside the table gives no ring: no chain.
        {"scheme 99", [](Json& j) { j["conf"]["visibilityScheme"] = 99; }, "", true, false},
        {"a text cell", [](Json& j) { j["elements"][1] = Json{{"$(type)", "Element_string"}, {"defaultValue", "5"}}; }, "", false, true},
        {"a null cell", [](Json& j) { j["elements"][2] = nullptr; }, "", false, true},
        {"an empty cell", [](Json& j) { j["elements"][3] = Json{{"$(type)", "Element_int"}}; }, "", false, true},
        {"every cell empty",
         [](Json& j) {
             for (Json& cell : j["elements"])
                 cell = Json{{"$(type)", "Element_int"}};
         },
         "", false, true},
        {"a ring off the step", [](Json& j) { j["elements"][2]["defaultValue"] = 8; }, "", false, true},
        {"a ring past the number space", [](Json& j) { j["elements"][4]["correctValue"] = 2147483647; }, "", false, true},
        {"no rings", [](Json& j) { j["elements"] = Json::array(); }, "", false, true},
        {"a negative number space", [](Json& j) { j["conf"]["numberSpace"] = -20; }, "", false, false},
        {"a Division", [](Json& j) { j["conf"]["arithmOperation"] = "Division"; }, "", false, true},
        {"no configuration", [](Json& j) { j.erase("conf"); }, "", false, false},
    };
    checkHostileDocuments<NumberChainExercise>(good, cases, 200.0, [&](const Case& row, NumberChainExercise& read) {
        // Scheme 99 and ring counts are the generator's business, not the stored chain's.
        EXPECT_EQ(generator.validate(read), row.validAsRead);
        // Reading succeeds without a configuration, so the pointer has to be tested before it is
        // dereferenced.
        if (read.actualConfig()) {
            const auto regenerated = generator.regenerate(*read.actualConfig(), read);
            EXPECT_EQ(regenerated->getElementCount() != 0, row.regenerates);
            // Ten is the upper bound for rings. It must hold even for the row that stores 10^9, or
            // the cell count would follow the document.
            EXPECT_LE(regenerated->getElementCount(), 10u);
            if (regenerated->getElementCount() != 0) {
                EXPECT_TRUE(generator.validateValues(*regenerated));
            }
        }
        Config wanted;
        wanted.setStepSize(2);
        const auto adjusted = generator.generateAdjustedExercise(wanted, read);
        // Some rows cannot be adjusted, such as those with a foreign cell or no configuration, so
        // null and an empty chain are both accepted. A chain that does come back must be valid.
        if (adjusted && adjusted->getElementCount() != 0) {
            EXPECT_TRUE(generator.validate(*adjusted));
        }
    });

    // A cell of another kind is refused by its index.
    Json json = good;
    json["elements"][1] = Json{{"$(type)", "Element_string"}, {"defaultValue", "5"}};
    const auto read = readThroughFactory<NumberChainExercise>(json);
    // The same damage makes validate answer false in the table above, whereas calling
    // validateVisibility directly throws.
    EXPECT_EQ(thrownMessage<BaseException>([&] { generator.validateVisibility(*read); }),
              "NumberChainExercise: the cell at index 1 is no number cell");
    // Even with the chain's own unchanged configuration, a foreign cell makes the adjustment
    // return null instead of throwing.
    EXPECT_EQ(generator.generateAdjustedExercise(*read->actualConfig(), *read), nullptr);
}

} // namespace
} // namespace JXV::exercise::test
