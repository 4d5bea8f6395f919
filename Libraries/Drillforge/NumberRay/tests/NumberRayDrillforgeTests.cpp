/*
 * Checks the number ray generator stage by stage and as a whole. Tables of spaces and steps pin
 * down the correction, the ray lengths, the starts and the allowed distance, while changed clones
 * of a valid ray show which rules the validators enforce. The later tests feed damaged documents
 * and ten thousand seeded draws through the full generation. Most random tests hold a seeded
 * engine for the scope of their draws, and expectSoundRay collects the rules that finished rays
 * share.
 */
#include "../../tests/NumberCellsTestSupport.h"
#include "../../tests/HostileDocuments.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/NumberRay/NumberRayDrillforge.h>

#include <Exercise/TextElement.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JXV::generator::test {
namespace {

using exercise::INumberRayExercise;
using exercise::NumberRayExercise;
using Config = exercise::NumberRayExerciseConfig;
using Step = Config::StepSize;

// One generator serves the whole file; it is stateless and its methods are const, so no test can
// influence another through it.
const NumberRayDrillforge generatorUnderTest;

Config configOf(int numberSpace, int step)
{
    Config config;
    config.setNumberSpace(numberSpace);
    // The enumeration has a fixed underlying type, so the cast can carry steps without a name,
    // such as 5, 0 or -10, into the configuration.
    config.setStepSize(static_cast<Step>(step));
    return config;
}

int stepOf(const INumberRayExercise& ray)
{
    return static_cast<int>(ray.actualConfig()->stepSize());
}

// The numbers of the boxes, and the given ones.
std::vector<int> numbersOf(const INumberRayExercise& ray)
{
    std::vector<int> numbers;
    for (int box = 0; box < ray.actualConfig()->numberOfBoxes(); ++box)
        numbers.push_back(ray.numberValue(static_cast<std::size_t>(box)));
    return numbers;
}

std::vector<int> givenOf(const INumberRayExercise& ray)
{
    std::vector<int> given;
    for (int box = 0; box < ray.actualConfig()->numberOfBoxes(); ++box)
        if (!ray.isNumberSolution(static_cast<std::size_t>(box)))
            given.push_back(ray.numberValue(static_cast<std::size_t>(box)));
    return given;
}

// What every generated ray keeps: distinct ascending boxes on the ray, two given boxes within the
// distance.
void expectSoundRay(const INumberRayExercise& ray)
{
    const auto config = ray.actualConfig();
    const int step = stepOf(ray);
    const std::vector<int> numbers = numbersOf(ray);
    ASSERT_EQ(ray.getElementCount(), numbers.size());
    // The last mark lies one step fewer than the number of marks from the start: 31 marks of step
    // 1 from 70 end at 100.
    const long long last = config->startValue() + static_cast<long long>(config->numSteps() - 1) * step;
    EXPECT_LE(last, config->numberSpace());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_GE(numbers[i], config->startValue());
        EXPECT_LE(numbers[i], last);
        EXPECT_EQ((numbers[i] - config->startValue()) % step, 0) << numbers[i];
        if (i > 0) {
            EXPECT_LT(numbers[i - 1], numbers[i]);
        }
    }
    const std::vector<int> given = givenOf(ray);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_LE(given[1] - given[0], generatorUnderTest.getValidDistance(ray));
}

TEST(NumberRayDrillforgeTests, StepBandTable)
{
    struct Case
    {
        int numberSpace;
        int step;
        bool valid;
        // The step after ensureValidConfiguration. It equals the given one where the band accepts
        // it, as for 3 with step 1, and from 10000 on, where a step of 2000 stays.
        int corrected;
    };
    // Valid exactly where a ray can be made: a step the band allows and the ray has marks for (a step
    // of 5 is kept and fails), a number space with room for four boxes.
    const std::vector<Case> cases = {
        {20, 1, true, 1},        {99, 10, false, 1},         {50, 10, false, 1},     {-5, 1, false, 1},
        {100, 10, true, 10},     {100, 1, true, 1},          {999, 100, false, 10},  {500, 5, false, 5},
        {1000, 100, true, 100},  {1000, 1000, false, 100},   {9999, 1000, false, 100}, {10000, 1000, true, 1000},
        {20000, 2000, false, 2000}, {1000000, 1, true, 1},   {20, 0, false, 1},      {10000, 0, false, 0},
        {10000, -10, false, -10}, {500, -1, false, 10},      {3, 1, false, 1},       {4, 1, false, 1},
        {5, 1, true, 1},         {4, 10, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numberSpace) + " / " + std::to_string(c.step));
        Config config = configOf(c.numberSpace, c.step);
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
        // True is expected for each invalid pair, also for those whose step the correction leaves
        // alone.
        EXPECT_EQ(generatorUnderTest.ensureValidConfiguration(config), !c.valid);
        EXPECT_EQ(static_cast<int>(config.stepSize()), c.corrected);
    }
}

TEST(NumberRayDrillforgeTests, RayLengthsAndStarts)
{
    struct Case
    {
        int numberSpace;
        int step;
        int finalStep;
        std::set<int> marks;
        int startMultiple; // every start is a multiple of it
        int highestStart;
        int fewestBoxes;
        int mostBoxes;
    };
    const std::set<int> drawn{31, 41, 51, 61, 71, 81, 91, 101};
    const std::vector<Case> cases = {
        {20, 1, 1, {21}, 1, 0, 6, 9},
        {10, 1, 1, {11}, 1, 0, 4, 7},
        {100, 10, 10, {11}, 10, 0, 4, 7},
        {100, 1, 1, drawn, 10, 70, 6, 9},
        {1000, 1000, 100, {11}, 100, 0, 4, 7},
        {50, 10, 1, {51}, 1, 0, 6, 9},
        {1000000, 1000, 1000, {101}, 10000, 900000, 6, 9},
        {5, 1, 1, {6}, 1, 0, 4, 4},
        {4, 1, 1, {5}, 1, 0, 3, 3},
        {3, 1, 1, {4}, 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numberSpace) + " / " + std::to_string(c.step));
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const SeededEngine engine(seed);
            Config corrected = configOf(c.numberSpace, c.step);
            // computeValues does not correct the step itself: 50 with step 10 has no rule until
            // the step becomes 1.
            generatorUnderTest.ensureValidConfiguration(corrected);
            ASSERT_EQ(static_cast<int>(corrected.stepSize()), c.finalStep);
            auto ray = std::make_shared<NumberRayExercise>(std::make_shared<Config>(corrected));
            ASSERT_TRUE(generatorUnderTest.computeValues(*ray));
            const auto config = ray->actualConfig();
            EXPECT_TRUE(c.marks.count(config->numSteps())) << config->numSteps();
            EXPECT_EQ(config->startValue() % c.startMultiple, 0);
            // (100 - 30) / 10 leaves seven tens, so a ray of 31 marks in a space of 100 starts at
            // 70 at the latest. Longer rays have less room, hence the bound is tied to that
            // length.
            EXPECT_LE(config->startValue(), config->numSteps() == 31 ? c.highestStart : INT_MAX);
            // 101 marks of step 1 reach from 0 to 100 and fill the space, so no other start is
            // possible.
            if (config->numSteps() == 101 && c.numberSpace == 100) {
                EXPECT_EQ(config->startValue(), 0);
            }
            EXPECT_GE(config->numberOfBoxes(), c.fewestBoxes);
            EXPECT_LE(config->numberOfBoxes(), c.mostBoxes);
            // computeValues leaves every box to be found; the given ones come from
            // computeVisibility, which has not run at this point.
            for (int box = 0; box < config->numberOfBoxes(); ++box)
                EXPECT_TRUE(ray->isNumberSolution(static_cast<std::size_t>(box)));
        }
        // Through execute (with its correction) the same ray comes out.
        const SeededEngine engine(7);
        const auto generated = generatorUnderTest.generate(configOf(c.numberSpace, c.step));
        // Below 5 the ray holds fewer than four boxes, which breaks its rules: no ray is made.
        if (c.numberSpace < 5) {
            EXPECT_EQ(generated->getElementCount(), 0u);
            continue;
        }
        ASSERT_GT(generated->getElementCount(), 0u);
        EXPECT_EQ(stepOf(*generated), c.finalStep);
        EXPECT_TRUE(c.marks.count(generated->actualConfig()->numSteps()));
        expectSoundRay(*generated);
        EXPECT_TRUE(generatorUnderTest.validate(*generated));
    }
}

TEST(NumberRayDrillforgeTests, PairsWithoutARuleFailAndKeepTheConfiguration)
{
    struct Case
    {
        int numberSpace;
        int step;
    };
    // The pairs fail either because the step is zero or has no marks, as with 5 and 2000, or
    // because the space is below 3.
    for (const Case& c : std::vector<Case>{{100, 5}, {500, 5}, {20000, 2000}, {10000, 0}, {2, 1}, {0, 1}, {-7, 1}}) {
        SCOPED_TRACE(std::to_string(c.numberSpace) + " / " + std::to_string(c.step));
        Config config = configOf(c.numberSpace, c.step);
        // These three fields are the ones computeValues writes on success, so a write before the
        // failure would show in the comparison below.
        config.setNumSteps(13);
        config.setStartValue(4);
        config.setNumberOfBoxes(5);
        NumberRayExercise ray(std::make_shared<Config>(config));
        EXPECT_FALSE(generatorUnderTest.computeValues(ray));
        EXPECT_TRUE(*ray.actualConfig() == config);
        EXPECT_EQ(ray.getElementCount(), 0u);
        // The correction in execute changes none of these pairs: each step either suits its band
        // or belongs to a space from 10000 on, where it is kept.
        const auto generated = generatorUnderTest.generate(config);
        EXPECT_EQ(generated->getElementCount(), 0u);
        EXPECT_FALSE(generatorUnderTest.validate(*generated));
    }
}

TEST(NumberRayDrillforgeTests, ValidDistanceRounding)
{
    struct Case
    {
        int numberSpace;
        int marks;
        int step;
        int distance;
    };
    // Spaces 10 and 20 take a quarter of the marks, with halves rounded up: 6 marks give 1.5 and
    // so 2, 10 give 2.5 and so 3. The others take half, cut down to a whole number: 31 marks give
    // 15, and 11 marks of step 10 give 5 * 10 = 50. The INT_MAX rows pass the range of int in both
    // branches and must be clamped.
    const std::vector<Case> cases = {
        {20, 21, 1, 5}, {20, 6, 1, 2}, {10, 11, 1, 3}, {10, 10, 1, 3}, {20, 2, 1, 1},
        {100, 31, 1, 15}, {100, 11, 10, 50}, {21, 22, 1, 11}, {1000000, 101, 1000, 50000},
        {20, INT_MAX, 1000, INT_MAX}, {100, INT_MAX, 1000, INT_MAX},
    };
    for (const Case& c : cases) {
        Config config = configOf(c.numberSpace, c.step);
        config.setNumSteps(c.marks);
        const NumberRayExercise ray(std::make_shared<Config>(config));
        EXPECT_EQ(generatorUnderTest.getValidDistance(ray), c.distance) << c.numberSpace << " " << c.marks;
    }
}

TEST(NumberRayDrillforgeTests, VisibilityNeedsExactlyTwoCloseGivenBoxes)
{
    const SeededEngine engine(11);
    // The default configuration is a space of 20 in ones: 21 marks, 6 to 9 boxes and a distance of
    // 5.
    const auto ray = generatorUnderTest.generate(Config());
    ASSERT_GT(ray->getElementCount(), 0u);
    EXPECT_TRUE(generatorUnderTest.validateVisibility(*ray));
    std::size_t hidden = 0;
    while (!ray->isNumberSolution(hidden))
        ++hidden;
    const auto third = ray->clone();
    third->markNumberAsSolution(hidden, false);
    EXPECT_FALSE(generatorUnderTest.validateVisibility(*third));

    // Two given boxes further apart than the distance.
    const auto far = ray->clone();
    for (std::size_t box = 0; box < far->getElementCount(); ++box)
        far->markNumberAsSolution(box, box != 0 && box + 1 != far->getElementCount());
    far->markNumberAsSolution(0, false);
    far->markNumberAsSolution(far->getElementCount() - 1, false);
    const auto numbers = numbersOf(*far);
    // The outcome depends on the drawn numbers: six or more distinct numbers span at least 5, so
    // the outer pair passes only when there are six boxes on consecutive numbers.
    EXPECT_EQ(generatorUnderTest.validateVisibility(*far),
              numbers.back() - numbers.front() <= generatorUnderTest.getValidDistance(*far));

    // One given box, and none.
    const auto one = ray->clone();
    for (std::size_t box = 0; box < one->getElementCount(); ++box)
        one->markNumberAsSolution(box, box != 0);
    EXPECT_FALSE(generatorUnderTest.validateVisibility(*one));
    one->markNumberAsSolution(0, true);
    EXPECT_FALSE(generatorUnderTest.validateVisibility(*one));
}

TEST(NumberRayDrillforgeTests, ValidateValuesChecksTheRayRules)
{
    const SeededEngine engine(5);
    const auto ray = generatorUnderTest.generate(Config());
    ASSERT_TRUE(generatorUnderTest.validate(*ray));
    struct Case
    {
        const char* name;
        std::function<void(INumberRayExercise&)> change;
        bool valid;
    };
    // Each row starts from a valid ray in a space of 20 with 21 marks. Step 0 must be turned away
    // by the configuration check before the start is divided by it, and ten boxes by the count
    // rule before a cell is read.
    const std::vector<Case> cases = {
        {"step not of the band", [](auto& r) { r.actualConfig()->setStepSize(Step::Ten); }, false},
        {"step 0", [](auto& r) { r.actualConfig()->setStepSize(static_cast<Step>(0)); }, false},
        {"three marks", [](auto& r) { r.actualConfig()->setNumSteps(3); }, false},
        {"102 marks", [](auto& r) { r.actualConfig()->setNumSteps(102); }, false},
        {"a number above the space", [](auto& r) { r.setNumberValue(0, 21); }, false},
        {"ten boxes", [](auto& r) { r.actualConfig()->setNumberOfBoxes(10); }, false},
        {"order is not checked", [](auto& r) { r.setNumberValue(0, 20); }, true},
        {"twelve marks need 4 to 7 boxes",
         [](auto& r) {
             // Above 12 marks the range is 6 to 9 boxes, so four boxes are valid only together
             // with the lower mark count.
             r.actualConfig()->setNumSteps(12);
             r.actualConfig()->setNumberOfBoxes(4);
         },
         true},
        {"31 marks need a start on ten steps", [](auto& r) {
             r.actualConfig()->setNumSteps(31);
             // 5 is a multiple of the step 1 but not of ten steps, which a ray of 31 or more marks
             // needs.
             r.actualConfig()->setStartValue(5);
         },
         false},
    };
    for (const Case& c : cases) {
        const auto changed = ray->clone();
        c.change(*changed);
        EXPECT_EQ(generatorUnderTest.validateValues(*changed), c.valid) << c.name;
    }
}

TEST(NumberRayDrillforgeTests, AdjustedExercises)
{
    const SeededEngine engine(3);
    Config config;
    const auto ray = generatorUnderTest.generate(config);
    ASSERT_GT(ray->getElementCount(), 0u);

    // The ray's own configuration needs no correction and equals itself, so the clone path is
    // taken: a different object with equal content.
    const auto same = generatorUnderTest.generateAdjustedExercise(*ray->actualConfig(), *ray);
    ASSERT_NE(same, nullptr);
    EXPECT_NE(same.get(), ray.get());
    EXPECT_TRUE(*same == *ray);

    Config wider = *ray->actualConfig();
    wider.setNumberSpace(100);
    // 1000 exceeds the limit of 10 for a space of 100, so the correction must bring it down to 10.
    wider.setStepSize(Step::Thousand);
    const Config asGiven = wider;
    const auto adjusted = generatorUnderTest.generateAdjustedExercise(wider, *ray);
    ASSERT_NE(adjusted, nullptr);
    EXPECT_TRUE(wider == asGiven) << "the caller's configuration stays";
    EXPECT_EQ(adjusted->actualConfig()->numberSpace(), 100);
    EXPECT_EQ(stepOf(*adjusted), 10);
    EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
    EXPECT_FALSE(adjusted->isEqual(*ray));

    // An exercise whose boxes outnumber its cells cannot be cloned: the result is empty.
    const auto broken = ray->clone();
    broken->actualConfig()->setNumberOfBoxes(50);
    // The correction looks at step and space only, so the 50 boxes pass, the configuration equals
    // the exercise's own and the failure comes from cloning.
    EXPECT_EQ(generatorUnderTest.generateAdjustedExercise(*broken->actualConfig(), *broken), nullptr);
}

TEST(NumberRayDrillforgeTests, TheManagerHandsOutOneGenerator)
{
    drillforge::DrillforgeManager manager(nullptr);
    const auto first = manager.generator<NumberRayDrillforge>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, manager.generator<NumberRayDrillforge>());
}

// Hostile exercises, as documents may hold them: never a crash or a hang.
TEST(NumberRayDrillforgeTests, HostileExercisesGiveFalseOrAnError)
{
    // A sound document must read and validate first; otherwise the rejections below could come
    // from the reading path alone.
    ASSERT_TRUE(generatorUnderTest.validate(*readThroughFactory<NumberRayExercise>(readGolden("ray-valid.json"))));
    std::vector<HostileDocument> files;
    for (const char* file : {"ray-bad-negative-boxes.json", "ray-bad-huge-boxes.json", "ray-bad-step-zero.json",
                             "ray-bad-text-cell.json", "ray-bad-short-list.json", "ray-bad-no-config.json",
                             "ray-bad-cell-without-value.json", "ray-bad-all-cells-empty.json",
                             "ray-bad-contradictory.json"})
        files.push_back(goldenDocument(file));
    // The sanitizer build takes 16 to 26 ms for all, and 120 ms beside busy loops on the same cores:
    // a hang or work without bound fails this, a slow machine does not.
    checkHostileDocuments<NumberRayExercise>(serialization::Json(), files, 1000.0, [](const HostileDocument&, NumberRayExercise& ray) {
        EXPECT_FALSE(generatorUnderTest.validate(ray));
        if (!ray.actualConfig())
            return;
        const auto adjusted = generatorUnderTest.generateAdjustedExercise(*ray.actualConfig(), ray);
        // An empty result is accepted too, because generateAdjustedExercise turns exceptions into
        // one.
        if (adjusted) {
            // The clone when nothing changed, else a regenerated ray.
            EXPECT_TRUE(static_cast<const INumberRayExercise&>(*adjusted) == static_cast<const INumberRayExercise&>(ray) ||
                        adjusted->getElementCount() == 0 || generatorUnderTest.validate(*adjusted));
        }
        // computeValues overwrites the document's marks, start and box count, so the new ray must
        // be either empty or valid.
        const auto fresh = generatorUnderTest.generate(*ray.actualConfig());
        EXPECT_TRUE(fresh->getElementCount() == 0 || generatorUnderTest.validate(*fresh));
    });
}

TEST(NumberRayDrillforgeTests, PropertyLoopOverSpacesAndSteps)
{
    const std::vector<int> spaces = {3, 4, 5, 6, 10, 11, 20, 21, 50, 99, 100, 101, 150, 500, 999, 1000,
                                     5000, 9999, 10000, 12345, 99999, 100000, 999999, 1000000};
    const std::vector<int> steps = {1, 10, 100, 1000};
    int generated = 0;
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        const int space = spaces[seed % spaces.size()];
        // The space changes with each seed and the step after each round of 24 spaces, so 96
        // consecutive seeds cover all pairs.
        const int step = steps[(seed / spaces.size()) % steps.size()];
        const SeededEngine engine(seed);
        const auto ray = generatorUnderTest.generate(configOf(space, step));
        if (ray->getElementCount() == 0) {
            ASSERT_LT(space, 5) << "seed " << seed << " step " << step;
            continue;
        }
        ++generated;
        SCOPED_TRACE("seed " + std::to_string(seed) + " space " + std::to_string(space));
        expectSoundRay(*ray);
        if (space >= 5) {
            ASSERT_TRUE(generatorUnderTest.validate(*ray));
        }
        // Stops at the first failing seed, since failures inside expectSoundRay do not end this
        // loop themselves.
        if (::testing::Test::HasFailure())
            break;
    }
    // Spaces 3 and 4 take 833 of the 10000 seeds and give no ray, which leaves 9167.
    EXPECT_GT(generated, 9000);
}

} // namespace
} // namespace JXV::generator::test
