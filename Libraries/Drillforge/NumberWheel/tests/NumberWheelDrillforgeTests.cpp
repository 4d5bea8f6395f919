/*
 * Checks the number wheel generator with tables of limits, generation over many seeds, and stored
 * documents. configOf and withAllowed build the configurations; expectSoundWheel recomputes a
 * wheel's rules from its cells without calling the generator's validate methods, so an error
 * shared by drawing and validating still shows. Tests that loop over seeds create a SeededEngine
 * for the seed before they generate. Two tests also limit the processor time, since refused shapes
 * must not cost the work of building them.
 */
#include "../../tests/NumberCellsTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/NumberWheel/NumberWheelDrillforge.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::AllowedValueInNumberSpace;
using exercise::ArithmeticOperation;
using exercise::INumberWheelExercise;
using exercise::NumberWheelExercise;
using Config = exercise::NumberWheelExerciseConfig;
using Scheme = Config::VisibilityScheme;
using Allowed = AllowedValueInNumberSpace;
using Rings = NumberWheelDrillforge::RingValues;

const NumberWheelDrillforge generatorUnderTest;

// A segment count of 0 asks for a drawn count; any other number, negative ones included, is stored
// as a fixed count. The scheme is an int so that tests can pass values outside the enumeration,
// such as 0 or 4.
Config configOf(int numberSpace, int rings = 2, int segments = 0, int scheme = 3,
                ArithmeticOperation operation = ArithmeticOperation::Addition)
{
    Config config;
    config.setNumberSpace(numberSpace);
    config.setNumRings(rings);
    config.setRandomNumSegments(segments == 0);
    if (segments != 0)
        config.setNumSegments(segments);
    config.setVisibilityScheme(static_cast<Scheme>(scheme));
    config.setArithmeticOperation(operation);
    return config;
}

// Works on its own copy of the configuration. The settings for 1000 and 10000 fall back to
// AnyValues, so a case names just the bands it is about.
Config withAllowed(Config config, Allowed ns100, Allowed ns1000 = Allowed::AnyValues, Allowed ns10000 = Allowed::AnyValues)
{
    config.setAllowedValuesInNS100(ns100);
    config.setAllowedValuesInNS1000(ns1000);
    config.setAllowedValuesInNS10000(ns10000);
    return config;
}

std::vector<int> numbersOf(const INumberWheelExercise& wheel)
{
    // The centre comes first, then the segments ring by ring, which lets two wheels be compared as
    // whole lists.
    std::vector<int> numbers;
    for (std::size_t i = 0; i < wheel.getElementCount(); ++i)
        numbers.push_back(wheel.numberValue(i));
    return numbers;
}

std::vector<bool> hiddenOf(const INumberWheelExercise& wheel)
{
    std::vector<bool> hidden;
    for (std::size_t i = 0; i < wheel.getElementCount(); ++i)
        hidden.push_back(wheel.isNumberSolution(i));
    return hidden;
}

// What every generated wheel keeps.
void expectSoundWheel(const INumberWheelExercise& wheel)
{
    const auto config = wheel.actualConfig();
    const int rings = config->numRings();
    const int segments = config->numSegments();
    const int step = NumberWheelDrillforge::step(*config);
    // The assertions stop here on a wrong shape, before the index arithmetic below relies on it.
    // They leave this helper only, and the calling test goes on.
    ASSERT_EQ(wheel.getElementCount(), static_cast<std::size_t>(segments * rings + 1));
    ASSERT_GE(rings, 2);
    ASSERT_LE(rings, NumberWheelDrillforge::maximumRingCount(*config));
    const bool addition = config->arithmeticOperation() == ArithmeticOperation::Addition;
    const long long centre = wheel.numberValue(0);
    EXPECT_FALSE(wheel.isNumberSolution(0));
    int complete = 0;
    // Hidden cells are checked too, so their solutions must keep the range and the step.
    for (const int value : numbersOf(wheel)) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, config->numberSpace());
        EXPECT_EQ(value % step, 0);
    }
    for (int s = 0; s < segments; ++s) {
        long long others = 0;
        int hidden = 0;
        for (int r = 0; r < rings; ++r) {
            const std::size_t index = static_cast<std::size_t>(s * rings + r + 1);
            hidden += wheel.isNumberSolution(index);
            // Sums the rings except the last, which plays a different part when the operation
            // isn't addition.
            if (r + 1 < rings)
                others += wheel.numberValue(index);
        }
        const long long last = wheel.numberValue(static_cast<std::size_t>(s * rings + rings));
        // Rings 3, 4, 5 need the centre 3 + 4 + 5 = 12 for addition; rings 3, 4, 12 need 12 - 7 =
        // 5 for any other operation.
        EXPECT_EQ(addition ? others + last : last - others, centre) << "segment " << s;
        EXPECT_LE(hidden, 1);
        complete += hidden == 0;
    }
    EXPECT_EQ(complete, 1);
}

TEST(NumberWheelDrillforgeTests, StepsRingsAndSegmentLimits)
{
    struct Case
    {
        Config config;
        int step;
        int maxRings;
        int largestSegments;
    };
    // The rows sit on both sides of the limits: 20, and 200 in tens, hold 20 steps and allow 3
    // rings; 21, and 210 in tens, hold 21 and allow 4. 300 in tens leaves the range capped at 5
    // segments. A setting too coarse for its band, such as AllDiv100Only at 500, counts as step 1.
    const std::vector<Case> cases = {
        {configOf(19), 1, 3, 5},
        {configOf(20), 1, 3, 7},
        {configOf(21), 1, 4, 7},
        {withAllowed(configOf(99), Allowed::AllDiv10Only), 1, 4, 7},
        {withAllowed(configOf(150), Allowed::AllDiv10Only), 10, 3, 5},
        {withAllowed(configOf(150), Allowed::AnyValues), 1, 4, 15},
        {withAllowed(configOf(200), Allowed::AllDiv10Only), 10, 3, 5},
        {withAllowed(configOf(210), Allowed::AllDiv10Only), 10, 4, 5},
        {withAllowed(configOf(300), Allowed::AllDiv10Only), 10, 4, 15},
        {withAllowed(configOf(500), Allowed::AllDiv100Only), 1, 4, 15},
        {withAllowed(configOf(1500), Allowed::AnyValues, Allowed::AllDiv100Only), 100, 3, 5},
        {withAllowed(configOf(1500), Allowed::AnyValues, Allowed::AllDiv10Only), 10, 4, 15},
        {withAllowed(configOf(5000), Allowed::AnyValues, Allowed::AllDiv1000Only), 1, 4, 15},
        {withAllowed(configOf(20000), Allowed::AnyValues, Allowed::AnyValues, Allowed::AllDiv1000Only), 1000, 3, 5},
        {withAllowed(configOf(20000), Allowed::AnyValues, Allowed::AnyValues, Allowed::AllDiv10000Only), 1, 4, 15},
        {withAllowed(configOf(30000), Allowed::AnyValues, Allowed::AnyValues, Allowed::AllDiv1000Only), 1000, 4, 15},
        {configOf(-5), 1, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.numberSpace());
        EXPECT_EQ(NumberWheelDrillforge::step(c.config), c.step);
        EXPECT_EQ(NumberWheelDrillforge::maximumRingCount(c.config), c.maxRings);
        EXPECT_EQ(NumberWheelDrillforge::largestRandomSegmentCount(c.config), c.largestSegments);
    }
}

TEST(NumberWheelDrillforgeTests, ConfigurationChecksAndRingCorrection)
{
    struct Case
    {
        int space;
        int rings;
        int segments; // 0: drawn
        bool valid;
        int correctedRings;
    };
    // 0 and 1 ring are refused but not corrected, while negative counts are set to the maximum
    // like counts above it: -1 and INT_MIN become 3 at 20. Fixed segment counts are accepted from
    // 1 to 64.
    const std::vector<Case> cases = {
        {20, 2, 0, true, 2},   {20, 3, 6, true, 3},    {20, 4, 6, false, 3},   {21, 4, 6, true, 4},
        {20, 9, 6, false, 3},  {20, -1, 6, false, 3},  {20, 1, 6, false, 1},   {20, 0, 6, false, 0},
        {20, 2, -1, false, 2}, {20, 2, 64, true, 2},   {20, 2, 65, false, 2},  {20, 2, 1000000, false, 2},
        {20, 2, 1, true, 2},   {20, INT_MIN, 6, false, 3},
    };
    for (const Case& c : cases) {
        Config config = configOf(c.space, c.rings, c.segments);
        if (c.segments < 0) {
            config.setRandomNumSegments(false);
            config.setNumSegments(c.segments);
        }
        SCOPED_TRACE(std::to_string(c.rings) + " rings, " + std::to_string(c.segments) + " segments");
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
        EXPECT_EQ(generatorUnderTest.ensureValidNumRings(config), c.correctedRings != c.rings);
        EXPECT_EQ(config.numRings(), c.correctedRings);
        // After one correction a second pass finds nothing to change, also for configurations that
        // remain invalid.
        EXPECT_FALSE(generatorUnderTest.ensureValidConfiguration(config));
    }
}

// What no wheel can be made of is refused up front, and what is accepted is made from every seed.
TEST(NumberWheelDrillforgeTests, SettingsNoWheelFillsAreRefused)
{
    const auto add = ArithmeticOperation::Addition;
    const auto sub = ArithmeticOperation::Subtraction;
    struct Case
    {
        int space;
        int rings;
        int segments; // 0: drawn
        int scheme;
        ArithmeticOperation operation;
        bool valid;
    };
    // A chain needs a number space of two more than the rings: 4 for two rings, 5 for three.
    // Scheme 0 passes with a single fixed segment, since that segment is complete with nothing
    // hidden.
    const std::vector<Case> cases = {
        // The smallest number space that holds the rings' chain.
        {4, 2, 0, 3, add, true},   {3, 2, 0, 3, add, false}, {5, 3, 5, 1, add, true},   {4, 3, 5, 1, add, false},
        {4, 2, 5, 1, sub, true},   {3, 2, 5, 1, sub, false}, {0, 2, 1, 1, add, false},  {-3, 2, 0, 1, add, false},
        // A scheme that hides nothing leaves more than one segment to read from.
        {20, 2, 5, 0, add, false}, {20, 2, 5, 4, add, false}, {20, 2, 0, -1, add, false}, {20, 2, 1, 0, add, true},
        {20, 2, 5, 2, add, true},
    };
    for (const Case& c : cases) {
        const Config config = configOf(c.space, c.rings, c.segments, c.scheme, c.operation);
        SCOPED_TRACE(std::to_string(c.space) + " space, " + std::to_string(c.rings) + " rings, " +
                     std::to_string(c.segments) + " segments, scheme " + std::to_string(c.scheme));
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
        // Acceptance and generation have to agree: an accepted configuration gives cells for all
        // five seeds, a refused one gives a wheel without cells and not an empty pointer.
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const SeededEngine engine(seed);
            EXPECT_EQ(generatorUnderTest.generate(config)->getElementCount() != 0, c.valid) << "seed " << seed;
        }
    }
}

TEST(NumberWheelDrillforgeTests, RepetitionPenaltyTable)
{
    struct Case
    {
        const char* name;
        Rings candidate;
        int index;
        int count;
        std::vector<Rings> accepted;
        int penalty;
    };
    // b is a reversed and d reads the same both ways, so the two kinds of repetition can be told
    // apart and combined.
    const Rings a{3, 5}, b{5, 3}, c{2, 6}, d{4, 4};
    // The expected penalties are written as sums of the weights. In the row with {a, a} accepted,
    // candidate a as the third of three equals its neighbour (8), the first one (8) and an earlier
    // list (2), so 18.
    const std::vector<Case> cases = {
        {"first segment", a, 0, 6, {}, 0},
        {"new list", d, 2, 6, {a, c}, 0},
        {"equals its neighbour", c, 2, 6, {a, c}, 8 + 2},
        {"neighbour reversed", b, 1, 6, {a}, 4 + 1},
        {"an earlier one", a, 2, 6, {a, c}, 2},
        {"an earlier one reversed", b, 2, 6, {a, c}, 1},
        {"closes onto the first", a, 2, 3, {a, c}, 8 + 2},
        {"closes onto the first reversed", b, 2, 3, {a, c}, 4 + 1},
        {"neighbour and first alike", a, 2, 3, {a, a}, 8 + 8 + 2},
        {"a palindrome equals itself reversed", d, 1, 6, {d}, 8 + 4 + 2 + 1},
        {"earlier ones count once", a, 3, 6, {a, a, c}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberWheelDrillforge::repetitionPenalty(c.candidate, c.index, c.count, c.accepted), c.penalty)
            << c.name;
}

TEST(NumberWheelDrillforgeTests, RingValuesComeFromTheChainsOperandsAndItsEnd)
{
    // The chain is 12 - 3 - 4 = 5. The intermediate 9 does not become a ring number; 3, 4 and 5
    // add up to the centre 12.
    exercise::DataStructures::ValueResultSet chain;
    chain.values = {12, 9, 5};
    chain.operands = {exercise::DataStructures::OperandValue(3, exercise::OperandSign::Subtract),
                      exercise::DataStructures::OperandValue(4, exercise::OperandSign::Subtract)};
    EXPECT_EQ(NumberWheelDrillforge::ringValuesFromChain(chain), Rings({3, 4, 5}));
}

TEST(NumberWheelDrillforgeTests, GeneratedShapes)
{
    struct Case
    {
        const char* name;
        Config config;
        int rings;
        std::set<int> segments;
    };
    const std::set<int> fourToSeven{4, 5, 6, 7};
    std::set<int> fourTo15;
    for (int i = 4; i <= 15; ++i)
        fourTo15.insert(i);
    // The sets list the counts a row may get; a count that never comes up is no failure. A fixed
    // count has a set of one. Multiplication follows the same rule as subtraction, as the
    // generator tells addition from the rest.
    const std::vector<Case> cases = {
        {"default", Config(), 2, fourToSeven},
        {"three rings at 20", configOf(20, 3), 3, fourToSeven},
        {"four rings kept at 21", configOf(21, 4), 4, fourToSeven},
        {"200 in tens", withAllowed(configOf(200, 3), Allowed::AllDiv10Only), 3, {4, 5}},
        {"210 in tens", withAllowed(configOf(210, 4), Allowed::AllDiv10Only), 4, {4, 5}},
        {"150 in tens", withAllowed(configOf(150), Allowed::AllDiv10Only), 2, {4, 5}},
        {"150", configOf(150), 2, fourTo15},
        {"four rings at 50", configOf(50, 4, 6), 4, {6}},
        {"a single segment", configOf(20, 2, 1, 1), 2, {1}},
        {"subtraction", configOf(50, 3, 5, 2, ArithmeticOperation::Subtraction), 3, {5}},
        {"multiplication", configOf(50, 3, 5, 1, ArithmeticOperation::Multiplication), 3, {5}},
        {"64 segments", configOf(1000, 2, 64, 2), 2, {64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine engine(seed);
            const auto wheel = generatorUnderTest.generate(c.config);
            ASSERT_GT(wheel->getElementCount(), 0u) << seed;
            EXPECT_EQ(wheel->actualConfig()->numRings(), c.rings);
            EXPECT_TRUE(c.segments.count(wheel->actualConfig()->numSegments())) << wheel->actualConfig()->numSegments();
            expectSoundWheel(*wheel);
            EXPECT_TRUE(generatorUnderTest.validate(*wheel));
        }
    }
}

TEST(NumberWheelDrillforgeTests, ShapesThatCannotBeFilledGiveNoWheel)
{
    struct Case
    {
        const char* name;
        Config config;
    };
    const std::vector<Case> cases = {
        {"no segment", configOf(20, 2, -1)},
        {"negative segments", [] {
             Config config = configOf(20, 2, 1);
             config.setNumSegments(-4);
             return config;
         }()},
        {"65 segments", configOf(1000, 2, 65)},
        {"a million segments", configOf(1000, 2, 1000000)},
        {"one ring", configOf(20, 1, 6)},
        {"no ring", configOf(20, 0, 6)},
        {"scheme 0 with six segments", configOf(20, 2, 6, 0)},
        {"a number space too small for the rings", configOf(2, 3, 6)},
        // Refused ring counts make no wheel, though the ring repair would lower them to the maximum.
        {"four rings at 20", configOf(20, 4)},
        {"four rings at 200 in tens", withAllowed(configOf(200, 4), Allowed::AllDiv10Only)},
        {"nine rings", configOf(50, 9, 6)},
        {"negative rings", configOf(50, -1, 6)},
        {"the smallest ring count", configOf(50, INT_MIN, 6)},
    };
    // The time covers all rows, including the one with a million segments, which must be refused
    // before cells are created for it.
    const ThreadCpuTimer cpu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config config = c.config;
        // configOf reads 0 as a drawn count, so a fixed count of 0 has to be set here.
        if (std::string(c.name) == "no segment") {
            config.setRandomNumSegments(false);
            config.setNumSegments(0);
        }
        const auto wheel = generatorUnderTest.generate(config);
        EXPECT_EQ(wheel->getElementCount(), 0u);
        EXPECT_FALSE(generatorUnderTest.validate(*wheel));
        // Adjusting a good wheel to a refused configuration also gives a wheel without cells: the
        // old numbers are not kept, and the result is not an empty pointer.
        if (!generatorUnderTest.validateConfiguration(config)) {
            const SeededEngine engine(2);
            const auto old = generatorUnderTest.generate(configOf(50, 3, 6, 2));
            const auto adjusted = generatorUnderTest.generateAdjustedExercise(config, *old);
            ASSERT_NE(adjusted, nullptr);
            EXPECT_EQ(adjusted->getElementCount(), 0u);
        }
    }
    EXPECT_LT(cpu.milliseconds(), 200.0);
}

TEST(NumberWheelDrillforgeTests, SchemesHideTheirRings)
{
    for (const int scheme : {1, 2}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const SeededEngine engine(seed);
            const auto wheel = generatorUnderTest.generate(configOf(50, 3, 6, scheme));
            ASSERT_EQ(wheel->getElementCount(), 19u);
            std::set<int> hiddenRings;
            int hiddenCount = 0;
            for (int s = 0; s < 6; ++s)
                for (int r = 0; r < 3; ++r)
                    if (wheel->isNumberSolution(static_cast<std::size_t>(s * 3 + r + 1))) {
                        hiddenRings.insert(r);
                        ++hiddenCount;
                    }
            // One gap in each segment but the complete one, for both schemes.
            EXPECT_EQ(hiddenCount, 5);
            // Scheme 2 draws a ring per segment, which may happen to be the same throughout, so
            // nothing is claimed for it.
            if (scheme == 1) {
                EXPECT_EQ(hiddenRings.size(), 1u) << "one ring in all segments";
            }
        }
    }
}

TEST(NumberWheelDrillforgeTests, NeighboursRepeatOnlyWhenNothingBetterWasDrawn)
{
    // A narrow space offers few lists, so repeats are drawn often; a segment takes its neighbour's
    // list (or, as the last one, the first one's) only when its 25 draws offered nothing else.
    int repeatsOffered = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const SeededEngine engine(seed);
        const auto wheel = generatorUnderTest.generate(configOf(12, 2, 7, 2));
        ASSERT_GT(wheel->getElementCount(), 0u);
        std::vector<Rings> lists;
        // With two rings, segment s holds the cells 2s + 1 and 2s + 2: segment 3 has 7 and 8.
        for (int s = 0; s < 7; ++s)
            lists.push_back({wheel->numberValue(static_cast<std::size_t>(2 * s + 1)),
                             wheel->numberValue(static_cast<std::size_t>(2 * s + 2))});
        // Fewer than seven different lists means that some list occurs twice on the wheel.
        repeatsOffered += std::set<Rings>(lists.begin(), lists.end()).size() < 7;
        // A centre c has c - 1 lists; from 4 on no neighbour needs to repeat.
        if (wheel->numberValue(0) < 4)
            continue;
        // Centre 4 has the lists {1, 3}, {2, 2} and {3, 1}, enough for the last segment to differ
        // from both its neighbours. Centre 3 has two lists, and these can't alternate around a
        // circle of seven.
        for (int s = 1; s < 7; ++s)
            EXPECT_NE(lists[static_cast<std::size_t>(s)], lists[static_cast<std::size_t>(s - 1)]) << "seed " << seed;
        EXPECT_NE(lists.back(), lists.front()) << "seed " << seed;
    }
    // Guards the test itself: without repeats somewhere on the wheels, the comparisons above would
    // show little.
    EXPECT_GT(repeatsOffered, 0);
}

TEST(NumberWheelDrillforgeTests, AdjustedWheels)
{
    const SeededEngine engine(17);
    const Config config = configOf(50, 3, 6, 2);
    const auto old = generatorUnderTest.generate(config);
    ASSERT_EQ(old->getElementCount(), 19u);

    struct Case
    {
        const char* name;
        std::function<void(Config&)> change;
        bool sameNumbers;
        bool sameHidden;
    };
    // The flags state which half of the wheel must survive. A new scheme redraws the hidden cells
    // alone, a new number space or operation the numbers alone, and a new segment count both. The
    // last row sets the 3 rings the wheel already has, so nothing changes.
    const std::vector<Case> cases = {
        {"nothing", [](Config&) {}, true, true},
        {"scheme", [](Config& c) { c.setVisibilityScheme(Scheme::CompleteRing); }, true, false},
        {"number space", [](Config& c) { c.setNumberSpace(90); }, false, true},
        {"operation", [](Config& c) { c.setArithmeticOperation(ArithmeticOperation::Subtraction); }, false, true},
        {"segments", [](Config& c) { c.setNumSegments(5); }, false, false},
        {"rings lowered to the same shape", [](Config& c) { c.setNumRings(3); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config changed = config;
        c.change(changed);
        const Config asGiven = changed;
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *old);
        ASSERT_NE(adjusted, nullptr);
        EXPECT_TRUE(changed == asGiven);
        // Even without a change the result is a separate wheel.
        EXPECT_NE(adjusted.get(), old.get());
        EXPECT_TRUE(*adjusted->actualConfig() == changed);
        // Equality is demanded where a half must survive. A redrawn half is not required to differ
        // on its own, since a new draw may repeat the old one.
        if (c.sameNumbers) {
            EXPECT_EQ(numbersOf(*adjusted), numbersOf(*old));
        }
        if (c.sameHidden) {
            EXPECT_EQ(hiddenOf(*adjusted), hiddenOf(*old));
        }
        if (c.sameNumbers && c.sameHidden) {
            EXPECT_TRUE(*adjusted == *old);
        }
        if (!c.sameNumbers && !c.sameHidden) {
            EXPECT_FALSE(adjusted->isEqual(*old));
        }
        EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    }

    // A scheme that hides nothing cannot be solved: the redraw fails and a regenerated wheel (here
    // none) takes its place.
    Config hidesNothing = config;
    hidesNothing.setVisibilityScheme(static_cast<Scheme>(0));
    // validateConfiguration refuses this scheme for six segments, so the result has no cells but
    // is still a wheel.
    const auto unsolvable = generatorUnderTest.generateAdjustedExercise(hidesNothing, *old);
    ASSERT_NE(unsolvable, nullptr);
    EXPECT_EQ(unsolvable->getElementCount(), 0u);

    // An old wheel without cells cannot be cloned: an empty result, no exception.
    const auto bare = std::make_shared<NumberWheelExercise>(std::make_shared<Config>(config));
    // The number space alone changes, so the values would be redrawn on a copy and the call
    // reaches clone. A change of the shape would lead to a regenerated wheel without cloning.
    Config wider = config;
    wider.setNumberSpace(90);
    EXPECT_EQ(generatorUnderTest.generateAdjustedExercise(wider, *bare), nullptr);
}

TEST(NumberWheelDrillforgeTests, TheManagerHandsOutOneGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<NumberWheelDrillforge>();
    ASSERT_NE(first, nullptr);
    // Asking twice must give the same object, not merely an equal one.
    EXPECT_EQ(first, manager.generator<NumberWheelDrillforge>());
}

TEST(NumberWheelDrillforgeTests, HostileExercisesGiveFalseOrAnError)
{
    // The valid document goes first: if it failed, the false results below would say nothing about
    // the bad ones.
    ASSERT_TRUE(generatorUnderTest.validate(*readThroughFactory<NumberWheelExercise>(readGolden("wheel-valid.json"))));
    std::vector<HostileDocument> files;
    for (const char* file : {"wheel-bad-huge-segments.json", "wheel-bad-negative-rings.json", "wheel-bad-nine-rings.json",
                             "wheel-bad-text-cell.json", "wheel-bad-short-list.json", "wheel-bad-no-config.json",
                             "wheel-bad-contradictory.json"})
        files.push_back(goldenDocument(file));
    checkHostileDocuments<NumberWheelExercise>(serialization::Json(), files, 400.0, [](const HostileDocument&, NumberWheelExercise& wheel) {
        EXPECT_FALSE(generatorUnderTest.validate(wheel));
        // A document can be read without a configuration, and the steps below need one.
        if (!wheel.actualConfig())
            return;
        Config changed = *wheel.actualConfig();
        changed.setNumberSpace(changed.numberSpace() + 10);
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, wheel);
        // An empty pointer and a wheel without cells are both accepted here; a wheel with cells
        // must be valid.
        if (adjusted && adjusted->getElementCount() != 0) {
            EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
        }
        const auto fresh = generatorUnderTest.generate(*wheel.actualConfig());
        EXPECT_TRUE(fresh->getElementCount() == 0 || generatorUnderTest.validate(*fresh));
    });
    const ThreadCpuTimer cpu;
    // Wheels with cells that hold no value: their checks end with false, and an adjusted copy, in
    // which such cells come out shown, is made anew (once a wheel showing every number came out).
    const std::vector<std::pair<const char*, std::function<void(Config&)>>> changes = {
        {"nothing", [](Config&) {}},
        {"number space", [](Config& c) { c.setNumberSpace(30); }},
        {"scheme", [](Config& c) { c.setVisibilityScheme(Scheme::CompleteRing); }},
    };
    for (const char* file : {"wheel-bad-cell-without-value.json", "wheel-bad-all-cells-empty.json"}) {
        const auto wheel = readThroughFactory<NumberWheelExercise>(readGolden(file));
        ASSERT_NE(wheel, nullptr);
        EXPECT_FALSE(generatorUnderTest.validate(*wheel)) << file;
        // The three changes aim at the three ways through generateAdjustedExercise that start from
        // a copy: nothing redrawn, numbers redrawn, hidden cells redrawn.
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(std::string(file) + ", " + name);
            Config changed = *wheel->actualConfig();
            change(changed);
            // Seeded anew for each case, so a result doesn't depend on the cases before it.
            const SeededEngine engine(4);
            const auto adjusted = generatorUnderTest.generateAdjustedExercise(changed, *wheel);
            ASSERT_NE(adjusted, nullptr);
            // The wheel made anew keeps the size: the centre and four ring numbers.
            ASSERT_EQ(adjusted->getElementCount(), 5u);
            EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
        }
    }
    EXPECT_LT(cpu.milliseconds(), 400.0);
}

TEST(NumberWheelDrillforgeTests, PropertyLoopOverTheMatrix)
{
    const std::vector<ArithmeticOperation> operations = {
        ArithmeticOperation::Addition, ArithmeticOperation::Subtraction, ArithmeticOperation::Multiplication,
        ArithmeticOperation::AdditionAndSubtraction};
    const std::vector<int> spaces = {10, 20, 21, 50, 99, 150, 300, 999, 1500, 5000, 20000, 50000, 1000000};
    const std::vector<int> segmentChoices = {0, 1, 6, 15};
    int generated = 0;
    // Dividing the seed by different numbers before taking the remainder makes the settings change
    // at different rates, so they meet in many combinations. Seed 100 gives addition, space
    // 1000000 (25 % 13 = 12), allowed setting 1, 2 + 20 % 3 = 4 rings, 6 segments and scheme 1.
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        const auto operation = operations[seed % operations.size()];
        const int space = spaces[(seed / 4) % spaces.size()];
        const auto allowed = static_cast<Allowed>((seed / 3) % 4);
        const int rings = 2 + static_cast<int>((seed / 5) % 3);
        const int segments = segmentChoices[(seed / 7) % segmentChoices.size()];
        const int scheme = 1 + static_cast<int>((seed / 11) % 3);
        const Config config =
            withAllowed(configOf(space, rings, segments, scheme, operation), allowed, allowed, allowed);
        const SeededEngine engine(seed);
        const auto wheel = generatorUnderTest.generate(config);
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Four rings are refused where the space holds at most 20 steps: at 10 and 20, at 150 in
        // tens, 1500 in hundreds and 20000 in thousands. Those seeds are skipped.
        if (wheel->getElementCount() == 0)
            continue;
        ++generated;
        expectSoundWheel(*wheel);
        EXPECT_TRUE(generatorUnderTest.validate(*wheel));
        // Stops at the first bad wheel; its seed is in the trace.
        if (::testing::Test::HasFailure())
            break;
    }
    // A bound on the skipped seeds: many accepted configurations coming out empty would fail the
    // test here.
    EXPECT_GT(generated, 9000);
}

} // namespace
} // namespace JXV::generator::test
