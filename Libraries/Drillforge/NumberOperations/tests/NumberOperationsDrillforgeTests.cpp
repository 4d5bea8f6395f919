/*
 * Exercises one shared generator through its whole cycle: a configuration is checked, a set of
 * tasks is drawn from it, numbers are marked as to find, and the finished set is validated again.
 * Many tests hold a SeededEngine while they draw, so its scope decides which draws are repeatable.
 * The tests come in three kinds: statistical ones that draw many times, table tests that pair a
 * hand-built configuration or set with an expected verdict, and tests that drive the computation
 * visitors directly. A refused configuration is expected to give a set with no elements, not a
 * null pointer, and set validity is checked apart from that. The answer counting of
 * taskWithoutOneAnswer serves as a second opinion beside the generator's own validate.
 */
#include "NumberOperationsTestSupport.h"

#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/NumberOperations/impl/ComputationVisitors.h>

#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace JXV::exercise::test {
namespace {

using generator::AnalogiesExerciseComputationVisitor;
using generator::NeighborExerciseComputationVisitor;
using generator::ReversionExerciseComputationVisitor;
using generator::SimpleExerciseComputationVisitor;
using generator::SwappedExerciseComputationVisitor;
using serialization::Json;

// Const and shared by the tests in this file, so a test can call only const members on it and has
// to pass what varies through the configuration, the exercise or the random engine.
const NumberOperationsDrillforge generatorUnderTest;

// The cast gives null if the generator returns another exercise type, and callers dereference the
// result directly. A set that could not be made is a different matter: it comes back as an object
// with zero elements, so callers that accept failure look at getElementCount.
std::shared_ptr<NumberOperationsExercise> generated(const Config& config)
{
    return std::dynamic_pointer_cast<NumberOperationsExercise>(generatorUnderTest.generate(config));
}

// A sign that does not occur has no entry in the map. Comparing the whole map with an expected one
// therefore also proves that no other operation slipped in.
std::map<OperandSign, int> signCounts(const INumberOperationsExercise& exercise)
{
    std::map<OperandSign, int> counts;
    for (const Task& values : resultsOf(exercise))
        ++counts[values.operand.value.sign];
    return counts;
}

// Pins what a configuration built without any setter means: four tasks, addition, the result
// hidden and both operands shown. Five seeds are used because the numbers are drawn while these
// properties must not depend on them.
TEST(NumberOperationsDrillforgeTests, DefaultConfigurationGivesFourAdditionsWithTheResultToFind)
{
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SeededEngine seeded(seed);
        const auto exercise = generated(Config());
        ASSERT_EQ(exercise->getElementCount(), 4u);
        EXPECT_TRUE(exercise->valueComputationValid());
        for (std::size_t i = 0; i < 4; ++i) {
            const auto single = exercise->getSingleExerciseElement(i);
            const Task values = single->exerciseResult();
            EXPECT_EQ(values.operand.value.sign, OperandSign::Add);
            // The sum is recomputed here, so a mistake shared by generation and validate would
            // still show.
            EXPECT_EQ(values.firstValue.value + values.operand.value.absoluteValue, values.result.value);
            EXPECT_TRUE(single->isResultMarkedAsSolution());
            EXPECT_FALSE(single->isLeftOperandMarkedAsSolution());
            EXPECT_FALSE(single->isRightOperandMarkedAsSolution());
        }
        EXPECT_TRUE(generatorUnderTest.validate(*exercise));
    }
}

// The flags are bits: 1 addition, 2 subtraction, 4 multiplication, 8 division. With 3 the four
// tasks hold two rounds of two operations, hence two of each sign; with 15 they hold one round of
// four, hence one of each. Independent draws per task would give uneven counts on some seed.
TEST(NumberOperationsDrillforgeTests, EveryFlaggedOperationComesOncePerRound)
{
    for (const std::uint32_t seed : {11u, 12u, 13u}) {
        SeededEngine seeded(seed);
        const auto mixed = generated(*configWith(3));
        EXPECT_EQ(signCounts(*mixed), (std::map<OperandSign, int>{{OperandSign::Add, 2}, {OperandSign::Subtract, 2}}));
        const auto all = generated(*configWith(15));
        EXPECT_EQ(signCounts(*all), (std::map<OperandSign, int>{{OperandSign::Add, 1},
                                                                {OperandSign::Subtract, 1},
                                                                {OperandSign::Multiply, 1},
                                                                {OperandSign::Divide, 1}}));
    }
}

// Addition and subtraction share one term configuration, and a draw is for one operation at a
// time. Generation has to narrow a copy: if it narrowed the shared object, the stored
// configuration would no longer equal the requested one.
TEST(NumberOperationsDrillforgeTests, GenerationLeavesTheTermConfigurationsAsGiven)
{
    SeededEngine seeded(21);
    auto config = configWith(15);
    const auto exercise = generated(*config);
    ASSERT_EQ(exercise->getElementCount(), 4u);
    EXPECT_EQ(*exercise->actualConfig(), *config);
    // Both operations must still be listed in this order. A leftover from the last draw would
    // leave one of them, and a later comparison of configurations would then see a change nobody
    // asked for.
    EXPECT_EQ(exercise->actualConfig()->genCompAddSubConfig()->arithmeticOperations(),
              (std::vector{ArithmeticOperation::Addition, ArithmeticOperation::Subtraction}));
    // So a change of the scheme alone keeps the values.
    auto schemeOnly = *exercise->actualConfig();
    // The scheme is the one difference from the configuration stored in the set, so the adjustment
    // can keep the numbers and compute new marks. Any other difference found by the comparison
    // would lead to newly drawn values.
    schemeOnly.setVisibilityScheme(Scheme::LeftOperandMissing);
    const auto adjusted = generatorUnderTest.generateAdjustedExercise(schemeOnly, *exercise);
    ASSERT_NE(adjusted, nullptr);
    EXPECT_TRUE(adjusted->hasEqualValues(*exercise));
}

// A hidden dividend or divisor must leave the remainder shown, while a task with both operands
// shown may hide it. The first half checks this over random marks, the second half checks the
// scheme that hides the remainder and nothing else.
TEST(NumberOperationsDrillforgeTests, RemainderMarksFollowTheScheme)
{
    SeededEngine seeded(31);
    auto random = configWith(8, Advantage::NoAdvantage, Scheme::RandomMissing, true);
    random->setNumberSpace(100);
    // Columns, blocks per column and rows per block multiply to the number of tasks: 3 x 10 x 1 =
    // 30. Ten runs give 300 tasks for the share measured below.
    random->setLayoutConfiguration(3, 10, 1);
    int remaindersToFind = 0;
    int remaindersCounted = 0;
    for (int run = 0; run < 10; ++run) {
        const auto exercise = generated(*random);
        ASSERT_EQ(exercise->getElementCount(), 30u);
        for (std::size_t i = 0; i < 30; ++i) {
            const auto single = exercise->getSingleExerciseElement(i);
            ASSERT_TRUE(single->isDivisionWithRemainder());
            // With the dividend hidden as well, ? : 5 = 3 R ? would fit 15 to 19. The remainder is
            // therefore expected to stay visible beside a hidden operand.
            if (single->isLeftOperandMarkedAsSolution() || single->isRightOperandMarkedAsSolution()) {
                EXPECT_FALSE(single->isRemainderMarkedAsSolution());
            } else {
                // Counts just the tasks where hiding the remainder is a free choice. Including
                // those with a hidden operand, whose remainder is shown by rule, would pull the
                // measured share down.
                ++remaindersCounted;
                remaindersToFind += single->isRemainderMarkedAsSolution() ? 1 : 0;
            }
        }
        EXPECT_TRUE(generatorUnderTest.validate(*exercise));
    }
    // The share must lie strictly between a quarter and three quarters: of 100 counted tasks, 26
    // to 74 may hide the remainder. If no such task came up, 0 > 0 would fail, so the test also
    // demands that random marks leave both operands shown at times.
    EXPECT_GT(remaindersToFind, remaindersCounted / 4);
    EXPECT_LT(remaindersToFind, remaindersCounted * 3 / 4);

    // RemainderMissing is combined with division alone and remainders switched on, the combination
    // ConfigurationChecks accepts for this scheme. Beside another operation some tasks would have
    // no remainder to hide.
    auto onlyRemainder = configWith(8, Advantage::NoAdvantage, Scheme::RemainderMissing, true);
    onlyRemainder->setNumberSpace(100);
    const auto exercise = generated(*onlyRemainder);
    ASSERT_EQ(exercise->getElementCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto single = exercise->getSingleExerciseElement(i);
        EXPECT_TRUE(single->isRemainderMarkedAsSolution());
        EXPECT_FALSE(single->isResultMarkedAsSolution() || single->isLeftOperandMarkedAsSolution() ||
                     single->isRightOperandMarkedAsSolution());
    }
    EXPECT_TRUE(generatorUnderTest.validate(*exercise));
}

// Calls computeVisibility on hand-built tasks instead of waiting for a draw to hit a zero. The
// scheme asks for one number, and the expectation is whether the marks move to the result because
// that number would be open.
TEST(NumberOperationsDrillforgeTests, AnOpenFactorOrDivisorIsNeverTheNumberToFind)
{
    // ? x 0 = 0, 0 x ? = 0 and 0 : ? = 0 could be any number: the result is found instead, and a
    // divisor to find keeps its remainder shown.
    struct Case
    {
        const char* name;
        Task values;
        Scheme scheme;
        // Switches division with remainder on in the configuration. It is separate from the task's
        // own remainder so that plain and remainder divisions can share the table.
        bool remainder;
        // True where the scheme has to give way. In 3 : ? = 0 R 3 any divisor above 3 fits, so the
        // result is asked for; in 17 : ? = 3 R 2 the divisor must be (17 - 2) / 3 = 5, so the
        // scheme stands. ? x 4 = 0 also stands, because a zero product does not make the factor
        // open when the other factor is not zero.
        bool resultToFind;
    };
    const std::vector<Case> cases = {
        {"? x 0", task(4, OperandSign::Multiply, 0, 0), Scheme::LeftOperandMissing, false, true},
        {"0 x ?", task(0, OperandSign::Multiply, 4, 0), Scheme::RightOperandMissing, false, true},
        {"0 : ?", task(0, OperandSign::Divide, 4, 0), Scheme::RightOperandMissing, false, true},
        {"3 : ? = 0 R 3", task(3, OperandSign::Divide, 4, 0, 3), Scheme::RightOperandMissing, true, true},
        {"? x 4", task(0, OperandSign::Multiply, 4, 0), Scheme::LeftOperandMissing, false, false},
        {"17 : ? = 3 R 2", task(17, OperandSign::Divide, 5, 3, 2), Scheme::RightOperandMissing, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = configWith(12, Advantage::NoAdvantage, c.scheme, c.remainder);
        // The layout is cut to one task to match the single hand-built one, because the number of
        // tasks in a set has to agree with its configuration.
        config->setLayoutConfiguration(1, 1, 1);
        auto exercise = setOf(config, {c.values});
        exercise->setValueComputationValid(true);
        generatorUnderTest.computeVisibility(*exercise);
        const auto single = exercise->getSingleExerciseElement(0);
        EXPECT_EQ(single->isResultMarkedAsSolution(), c.resultToFind);
        // Where the divisor stays the number to find, the remainder must remain shown. In the rows
        // whose mark moves to the result, the remainder is left unchecked here and is covered by
        // validateVisibility below.
        if (c.remainder && !c.resultToFind) {
            EXPECT_FALSE(single->isRemainderMarkedAsSolution());
        }
        EXPECT_TRUE(generatorUnderTest.validateVisibility(*exercise));
    }
}

// Reverse tasks come in pairs, here (0, 1), (2, 3) and (4, 5). When the sheet is to be filled in
// completely, the second task of a pair can be derived from the first, so all its numbers may be
// hidden.
TEST(NumberOperationsDrillforgeTests, FillInCompletelyMarksTheLaterTasksOfEachSeries)
{
    SeededEngine seeded(41);
    auto config = configWith(3, Advantage::Reversion);
    // One column with three blocks of two rows: a row for the task and a row for its reverse.
    // Three blocks are needed to see both the first series, which is treated differently, and
    // later ones.
    config->setLayoutConfiguration(1, 3, 2);
    config->setNumberSpace(100);
    config->setShowCompleteExercise(false);
    const auto exercise = generated(*config);
    ASSERT_EQ(exercise->getElementCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto single = exercise->getSingleExerciseElement(i);
        const bool all = single->isLeftOperandMarkedAsSolution() && single->isRightOperandMarkedAsSolution() &&
                         single->isResultMarkedAsSolution();
        // Tasks 3 and 5 are the second rows of the second and third pair. Task 1 is a second row
        // too, but it belongs to the first pair, which serves as a pattern and keeps its operands
        // visible.
        EXPECT_EQ(all, i == 3 || i == 5) << i;
        if (i < 2) {
            EXPECT_TRUE(single->isResultMarkedAsSolution());
            EXPECT_FALSE(single->isLeftOperandMarkedAsSolution());
        }
    }
    EXPECT_TRUE(generatorUnderTest.validate(*exercise));
}

// Covers the ways an adjustment can end: an equal configuration gives a copy, a changed scheme
// keeps the values and renews the marks, a changed layout draws a new set, and an old set that
// cannot be read as tasks gives null. The old set must survive all of them unchanged.
TEST(NumberOperationsDrillforgeTests, AdjustedExercises)
{
    SeededEngine seeded(51);
    auto config = configWith(3);
    config->setNumberSpace(100);
    const auto old = generated(*config);
    // Raised by hand so that the copy has something other than a default to carry over. Without
    // it, a copy that dropped the flag would go unnoticed.
    old->setGraphBasedConfigHadConflicts(true);
    // A snapshot taken after the last intended change to the old set. It is compared again at the
    // end, which shows that none of the adjustments wrote through to the set or to the
    // configuration it holds.
    const Json oldJson = savedJson(*old);

    const auto same = generatorUnderTest.generateAdjustedExercise(*config, *old);
    ASSERT_NE(same, nullptr);
    // Equal in content but a separate object, so a caller may change the adjusted set without
    // touching the one it came from.
    EXPECT_NE(same.get(), old.get());
    EXPECT_TRUE(*std::dynamic_pointer_cast<NumberOperationsExercise>(same) == *old);
    EXPECT_TRUE(same->graphBasedConfigHadConflicts());
    EXPECT_TRUE(same->valueComputationValid());

    Config scheme(*config);
    scheme.setVisibilityScheme(Scheme::LeftOperandMissing);
    const auto marks = generatorUnderTest.generateAdjustedExercise(scheme, *old);
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->hasEqualValues(*old));
    // The result must carry the new configuration. Keeping the old one would make the new marks
    // contradict the scheme stored beside them.
    EXPECT_EQ(*marks->actualConfig(), scheme);
    for (std::size_t i = 0; i < marks->getElementCount(); ++i)
        EXPECT_TRUE(marks->getSingleExerciseElement(i)->isLeftOperandMarkedAsSolution());

    Config columns(*config);
    // Doubling the columns turns four tasks into 2 x 4 x 1 = 8. The old values cannot fill that,
    // so fresh ones are drawn and the result is validated as a whole.
    columns.setNumColumns(2);
    const auto fresh = generatorUnderTest.generateAdjustedExercise(columns, *old);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getElementCount(), 8u);
    EXPECT_TRUE(generatorUnderTest.validate(*fresh));

    // Null marks an old set that gives nothing to adjust: this one was given neither configuration
    // nor tasks. That differs from a refused new configuration, which gives a set with zero
    // elements, as ConfigurationChecks expects.
    NumberOperationsExercise bare;
    EXPECT_EQ(generatorUnderTest.generateAdjustedExercise(*config, bare), nullptr);
    auto foreign = std::make_shared<NumberOperationsExercise>(std::make_shared<Config>(*config));
    // The cell is a plain integer element, not a task. The configuration is sound and equal to the
    // requested one, so the adjustment has to look at the cells before it takes the short way of
    // copying.
    foreign->setElements({std::make_shared<Element<int>>(1)});
    EXPECT_EQ(generatorUnderTest.generateAdjustedExercise(*config, *foreign), nullptr);

    EXPECT_EQ(savedJson(*old), oldJson);
    EXPECT_EQ(*old->actualConfig(), *config);
}

// Generation and the check must agree on where the rule starts. If the check applied it in a
// smaller number space than generation does, freshly made sets would fail their own validation.
TEST(NumberOperationsDrillforgeTests, TheHundredsCarryRuleHoldsWhereGenerationReachesIt)
{
    // Every addition must carry into the hundreds; below a number space of 111 generation ignores
    // the rule, and so does the check.
    struct Case
    {
        int numberSpace;
        Task values;
        bool valid;
    };
    // The pair at 110 and 111 holds the same task, 30 + 40 = 70, and shows the exact threshold. 60
    // + 50 = 110 passes because the tens 6 + 5 give 11 and carry. 230 + 140 = 370 fails although
    // the result is above 100: the tens 3 + 4 give 7, so nothing is carried into the hundreds.
    const std::vector<Case> cases = {
        {10, task(3, OperandSign::Add, 4, 7), true},
        {110, task(30, OperandSign::Add, 40, 70), true},
        {111, task(30, OperandSign::Add, 40, 70), false},
        {111, task(60, OperandSign::Add, 50, 110), true},
        {1000, task(230, OperandSign::Add, 140, 370), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numberSpace);
        auto config = configWith(1);
        config->setNumberSpace(c.numberSpace);
        config->setOverrunStatus(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
        config->setLayoutConfiguration(1, 1, 1);
        // Makes sure the setters kept the rule, even in a number space of 10. Otherwise the first
        // two rows could pass because the rule had vanished from the configuration, not because
        // the check ignores it.
        ASSERT_EQ(config->overrunStatus(DecadicOverrunLevel::Hundred), DecadicOverrunStatus::OnlyWithOverrun);
        auto exercise = setOf(config, {c.values});
        // validateValues refuses a set whose flag is false, so the flag is set to leave the carry
        // rule as the deciding matter.
        exercise->setValueComputationValid(true);
        EXPECT_EQ(generatorUnderTest.validateValues(*exercise), c.valid);
    }
}

// Checks the counting helper itself, since later tests rely on it to judge generated sets. The
// expected 2 stands for two or more answers; the helper stops telling them apart from there.
TEST(NumberOperationsDrillforgeTests, AnswersAPupilFindsFromWhatATaskShows)
{
    // a op b = c R r; the letters say what is to find.
    struct Case
    {
        const char* task;
        ShownTask shown;
        int answers;
    };
    // Builds a task from its numbers and a string of letters. A letter may stand anywhere in the
    // string, and a letter left out means the number is shown.
    const auto shown = [](OperandSign sign, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t r,
                          const std::string& find) {
        // The five values fill the first members in order of declaration; the four flags after
        // them start as false and are set below. Reordering the members of ShownTask would break
        // this silently, because the numbers share one type.
        ShownTask t{sign, a, b, c, r};
        t.leftToFind = find.find('a') != std::string::npos;
        t.rightToFind = find.find('b') != std::string::npos;
        t.resultToFind = find.find('c') != std::string::npos;
        t.remainderToFind = find.find('r') != std::string::npos;
        return t;
    };
    // 47 : ? = 5 R ? has 47/5 - 47/6 = 9 - 7 = 2 divisors, 8 and 9, while 7 : ? = 3 R ? has 2 - 1
    // = 1. For 13 : ? = ? R 6 the divisor must divide 13 - 6 = 7 and exceed 6, which leaves 7; for
    // 12 : ? = ? R 0 both 1 and 12 already fit, and counting ends. A divisor of 1 forces remainder
    // 0, so ? : 1 = 3 R ? has one answer.
    const std::vector<Case> cases = {
        {"3 + ? = 7", shown(OperandSign::Add, 3, 4, 7, 0, "b"), 1},
        {"? - ? = 2", shown(OperandSign::Subtract, 5, 3, 2, 0, "ab"), 2},
        {"? x 0 = 0", shown(OperandSign::Multiply, 4, 0, 0, 0, "a"), 2},
        {"0 x ? = 0", shown(OperandSign::Multiply, 0, 4, 0, 0, "b"), 2},
        {"3 x ? = 12", shown(OperandSign::Multiply, 3, 4, 12, 0, "b"), 1},
        {"0 : ? = 0", shown(OperandSign::Divide, 0, 4, 0, 0, "b"), 2},
        {"? : 3 = 3 R ?", shown(OperandSign::Divide, 11, 3, 3, 2, "ar"), 2},
        {"? : 1 = 3 R ?", shown(OperandSign::Divide, 3, 1, 3, 0, "ar"), 1},
        {"? : 3 = 3 R 2", shown(OperandSign::Divide, 11, 3, 3, 2, "a"), 1},
        {"47 : ? = 5 R ?", shown(OperandSign::Divide, 47, 9, 5, 2, "br"), 2},
        {"7 : ? = 3 R ?", shown(OperandSign::Divide, 7, 2, 3, 1, "br"), 1},
        {"47 : ? = 5 R 2", shown(OperandSign::Divide, 47, 9, 5, 2, "b"), 1},
        {"12 : ? = ? R 0", shown(OperandSign::Divide, 12, 4, 3, 0, "bc"), 2},
        {"13 : ? = ? R 6", shown(OperandSign::Divide, 13, 7, 1, 6, "bc"), 1},
        {"47 : 9 = ? R ?", shown(OperandSign::Divide, 47, 9, 5, 2, "cr"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answersOf(c.shown), c.answers) << c.task;
}

TEST(NumberOperationsDrillforgeTests, MadeSetsPassTheirOwnChecks)
{
    // An analogy series whose first task must carry into the hundreds, in a number space that
    // barely reaches them: the draws often miss the rule, and such a set is a failed one.
    auto config = configWith(1, Advantage::Analogies, Scheme::RightOperandMissing);
    config->setNumberSpace(111);
    config->setOverrunStatus(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
    // One series of four tasks: for analogies the number of blocks is the length of the series,
    // with one row per block.
    config->setLayoutConfiguration(1, 4, 1);
    ASSERT_TRUE(generatorUnderTest.validateConfiguration(*config));
    // Seeded once before the loop, so the twenty runs continue one sequence and see different
    // draws. Seeding inside the loop would repeat the same set twenty times.
    SeededEngine seeded(16);
    for (int run = 0; run < 20; ++run) {
        const auto exercise = generated(*config);
        // A set without tasks is an allowed outcome here. What must not happen is a set with tasks
        // that breaks its own rules, so validate is asked of those alone.
        if (exercise->getElementCount() != 0) {
            EXPECT_TRUE(generatorUnderTest.validate(*exercise)) << run;
        }
    }
}

// Replays stored configurations under fixed seeds and judges the sets twice: by the generator's
// validate and by counting the answers a pupil can find. A changed order of random draws makes the
// same seeds reach other sets, so the seeds are tied to the present sequence of draws.
TEST(NumberOperationsDrillforgeTests, StoredConfigurationsGiveSetsThatPassTheirOwnChecks)
{
    // Each row: a configuration, the seed of the generation and, for an adjusted set, the changed
    // configuration with the seed of the adjustment.
    struct Case
    {
        const char* config;
        std::uint32_t seed;
        // Null means that the row stops after generation; the adjustment and its seed are then
        // unused.
        const char* adjusted;
        std::uint32_t adjustSeed;
    };
    const std::vector<Case> cases = {
        // A hundreds carry rule in a number space of 10, which generation does not reach.
        {"number-operations-level-100.json", 22, nullptr, 0},
        // Swapped divisions with the dividend to find, then the remainder no longer always shown.
        {"number-operations-hidden-remainder-before.json", 2911, "number-operations-hidden-remainder-after.json",
         10688},
    };
    constexpr int kSetsPerCase = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        const auto config = readThroughFactory<Config>(readGolden(c.config));
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(generatorUnderTest.validateConfiguration(*config));
        SeededEngine seeded(c.seed);
        // Counts the sets that hold tasks. Empty ones are skipped in the loop, and without this
        // count a configuration that never gave a set would pass with nothing examined.
        int made = 0;
        for (int run = 0; run < kSetsPerCase; ++run) {
            SCOPED_TRACE(run);
            const auto exercise = generated(*config);
            if (exercise->getElementCount() == 0)
                continue;
            ++made;
            EXPECT_TRUE(generatorUnderTest.validate(*exercise));
            // Comparing with an empty string, not with a flag, puts the index of the offending
            // task and the kind of fault into the failure message.
            EXPECT_EQ(taskWithoutOneAnswer(*exercise), "");
            if (!c.adjusted)
                continue;
            const auto changed = readThroughFactory<Config>(readGolden(c.adjusted));
            ASSERT_NE(changed, nullptr);
            // Created anew in each run with the same seed, so the adjustments start from equal
            // random states and differ through the set they are given.
            SeededEngine adjusting(c.adjustSeed);
            const auto adjusted = std::dynamic_pointer_cast<NumberOperationsExercise>(
                generatorUnderTest.generateAdjustedExercise(*changed, *exercise));
            ASSERT_NE(adjusted, nullptr);
            EXPECT_TRUE(generatorUnderTest.validate(*adjusted));
            EXPECT_EQ(taskWithoutOneAnswer(*adjusted), "");
        }
        EXPECT_GT(made, 0);
    }
}

// Table of settings with the verdict of validateConfiguration. Rows start from a default
// configuration and change it through setters or through its saved form; refused rows are also
// sent through generate and generateAdjustedExercise, so the check and the generation cannot drift
// apart.
TEST(NumberOperationsDrillforgeTests, ConfigurationChecks)
{
    // Operation flags, number space and the three formulas of every operation asked for.
    const auto formulas = [](int operations, int numberSpace, const char* first, const char* operand,
                             const char* result) {
        // Captures by value because the returned function outlives this call. The formula texts
        // are held as pointers, which is fine for the string literals in the table but would not
        // be for a temporary string.
        return [=](Config& config) {
            config.setArithmeticOperations(flags(operations));
            config.setNumberSpace(numberSpace);
            config.setLimitingFormulasForAll(first, operand, result);
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(Config&)> change;
        bool valid;
    };
    // Writes one key into the saved form and reads it back, so the value arrives as a document
    // would deliver it and not through a setter. This allows zero columns, a missing term
    // configuration or a count beyond what a setter is called with elsewhere.
    const auto raw = [](const char* key, Json value) {
        return [key, value](Config& config) {
            Json json = savedJson(config);
            json[key] = value;
            config = *readThroughFactory<Config>(json);
        };
    };
    // The size limit is 1,000 tasks: 10 x 100 x 1 passes and 7 x 143 x 1 = 1,001 does not. With
    // 2^62 columns and the default four tasks per column the product is 2^64, which wraps to 0 in
    // 64 bits and would look small. Among the formulas, 12 - 1x is at most 12 - 10 = 2, so a
    // two-digit difference cannot exist, and 9x + 2x starts at 90 + 20 = 110, beyond 100, while 90
    // + 10 just fits.
    const std::vector<Case> cases = {
        {"default", [](Config&) {}, true},
        {"analogies with flags 5", raw("compAdvantage", 0) , true},
        {"analogies with multiplication",
         [](Config& c) {
             // Flags 5 are addition and multiplication. Addition alone can form analogies, so the
             // multiplication beside it is what spoils the configuration.
             c.setComputationalAdvantage(Advantage::Analogies);
             c.setArithmeticOperations(flags(5));
         },
         false},
        {"neighbours with division",
         [](Config& c) {
             // Flags 9 are addition and division. One unsuitable operation is enough for a
             // refusal; it is not quietly dropped from the set.
             c.setComputationalAdvantage(Advantage::Neighbor);
             c.setArithmeticOperations(flags(9));
         },
         false},
        {"neighbours with multiplication",
         [](Config& c) {
             c.setArithmeticOperations(flags(4));
             c.setComputationalAdvantage(Advantage::Neighbor);
         },
         true},
        {"scheme 5 without remainder", [](Config& c) { c.setVisibilityScheme(Scheme::RemainderMissing); }, false},
        {"scheme 5 with remainder beside another operation",
         [](Config& c) {
             // The scheme is set once while division stands alone and again after multiplication
             // joins it. The second call makes the row test the scheme against the final
             // operations, whatever changing the flags does to it.
             c.setArithmeticOperations(flags(8));
             c.setDivWithRemainder(true);
             c.setVisibilityScheme(Scheme::RemainderMissing);
             c.setArithmeticOperations(flags(12));
             c.setVisibilityScheme(Scheme::RemainderMissing);
         },
         false},
        {"scheme 5 with division alone",
         [](Config& c) {
             c.setArithmeticOperations(flags(8));
             c.setDivWithRemainder(true);
             c.setVisibilityScheme(Scheme::RemainderMissing);
         },
         true},
        {"scheme 5 with reverse tasks, which carry no remainder",
         [](Config& c) {
             // The reverse of 6 x 4 = 24 is 24 : 4 = 6, which comes out even. With no remainder in
             // the tasks, a scheme that hides the remainder has nothing to hide, although the
             // remainder option is on.
             c.setArithmeticOperations(flags(8));
             c.setComputationalAdvantage(Advantage::Reversion);
             c.setDivWithRemainder(true);
             c.setVisibilityScheme(Scheme::RemainderMissing);
         },
         false},
        {"scheme 0", [](Config& c) { c.setVisibilityScheme(static_cast<Scheme>(0)); }, false},
        {"scheme 6", [](Config& c) { c.setVisibilityScheme(static_cast<Scheme>(6)); }, false},
        {"advantage 7", [](Config& c) { c.setComputationalAdvantage(static_cast<Advantage>(7)); }, true},
        {"no columns", raw("numColumns", 0), false},
        {"no blocks", raw("numBlocksPerColumn", 0), false},
        {"two rows without advantage", raw("numRowsPerBlock", 2), false},
        {"one row for reversion",
         [&](Config& c) {
             // The advantage is set first and the row count is written afterwards through the
             // saved form, so the single row is what the check sees. A reverse series needs two
             // rows, the task and its reverse.
             c.setComputationalAdvantage(Advantage::Reversion);
             raw("numRowsPerBlock", 1)(c);
         },
         false},
        {"1,000 tasks", [](Config& c) { c.setLayoutConfiguration(10, 100, 1); }, true},
        {"1,001 tasks", [](Config& c) { c.setLayoutConfiguration(7, 143, 1); }, false},
        {"a product past 64 bits", raw("numColumns", std::uint64_t(1) << 62), false},
        {"no add/sub configuration", raw("genCompAddSubConfig", nullptr), false},
        // Formulas: refused only where no term meets them in the space the tasks are drawn in.
        {"12 - 1x = xx, no difference of two digits", formulas(2, 1000, "12", "1x", "xx"), false},
        {"12 - 1x = x", formulas(2, 1000, "12", "1x", "x"), true},
        {"x + 12 = xx in 20", formulas(1, 20, "x", "12", "xx"), true},
        {"9x + 2x in 100", formulas(1, 100, "9x", "2x", ""), false},
        {"9x + 1x in 100: 90 + 10", formulas(1, 100, "9x", "1x", ""), true},
        {"x * 12 = xx in 20", formulas(4, 20, "x", "12", "xx"), true},
        {"x * 12 = xx in 20 as neighbour tasks, drawn in 10",
         [&](Config& c) {
             // Neighbour multiplication is drawn in half the number space, here 10. The smallest
             // two-digit product with 12 is 1 x 12 = 12, so no term fits, although the same
             // formulas are accepted in 20 without neighbours.
             formulas(4, 20, "x", "12", "xx")(c);
             c.setComputationalAdvantage(Advantage::Neighbor);
         },
         false},
        {"x * 12 = xx as neighbour tasks in 40", [&](Config& c) {
             // Half of 40 is 20, and 1 x 12 = 12 fits there. Together with the row before, this
             // shows that the formulas are tested against the space the tasks are drawn in, not
             // the one configured.
             formulas(4, 40, "x", "12", "xx")(c);
             c.setComputationalAdvantage(Advantage::Neighbor);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        c.change(config);
        EXPECT_EQ(generatorUnderTest.validateConfiguration(config), c.valid);
        // Refused settings make no set.
        if (!c.valid) {
            // The pointer is dereferenced without a test, because a refusal is reported through an
            // empty set and callers may rely on getting an object.
            const auto exercise = generatorUnderTest.generate(config);
            EXPECT_EQ(exercise->getElementCount(), 0u);
            // The old set is a sound default one, so an empty result can be put down to the new
            // configuration. An adjustment must not fall back to the old values when the new
            // settings are refused.
            EXPECT_EQ(generatorUnderTest.generateAdjustedExercise(config, *generated(Config()))->getElementCount(), 0u);
        }
    }
}

// The marks are placed by hand and computeVisibility is not called, so validateVisibility judges
// exactly the combination in the row, including ones generation would not produce.
TEST(NumberOperationsDrillforgeTests, VisibilityChecks)
{
    struct Case
    {
        const char* name;
        // False stands for a sheet to fill in completely. Even there a lone task with everything
        // hidden is refused, because nothing on the sheet leads to its numbers.
        bool complete;
        Scheme scheme;
        Task values;
        std::function<void(ISingleNumberOperationsExercise&)> mark;
        bool valid;
    };
    // 7 + 5 = 12 and 17 : 5 = 3 R 2 serve most rows, so the verdicts differ through the marks and
    // the configuration, not through the numbers.
    const Task addition = task(7, OperandSign::Add, 5, 12);
    const Task division = task(17, OperandSign::Divide, 5, 3, 2);
    const std::vector<Case> cases = {
        {"result to find", true, Scheme::ResultMissing, addition, [](auto& t) { t.markResultAsSolution(true); }, true},
        {"both operands to find", true, Scheme::ResultMissing, addition,
         [](auto& t) {
             // With both operands hidden, ? + ? = 12 has many answers, among them 7 + 5 and 6 + 6.
             t.markLeftOperandAsSolution(true);
             t.markRightOperandAsSolution(true);
         },
         false},
        {"nothing to find", true, Scheme::ResultMissing, addition, [](auto&) {}, false},
        {"everything to find, nothing easy", false, Scheme::ResultMissing, addition,
         [](auto& t) { t.markAllNumbersAsSolution(true); }, false},
        {"? x 0", true, Scheme::LeftOperandMissing, task(4, OperandSign::Multiply, 0, 0),
         [](auto& t) { t.markLeftOperandAsSolution(true); }, false},
        {"17 : ? = 3 R ?", true, Scheme::RandomMissing, division,
         [](auto& t) {
             // Refused although 5 is the one divisor that fits: 17/3 - 17/4 = 5 - 4 = 1. The check
             // is stricter than the counting helper and does not let a hidden remainder stand
             // beside a hidden divisor, so the two cannot be swapped for each other.
             t.markRightOperandAsSolution(true);
             t.markRemainderAsSolution(true);
         },
         false},
        {"17 : 5 = ? R ?", true, Scheme::ResultMissing, division,
         [](auto& t) {
             // Both operands are shown, so quotient and remainder follow together from one
             // division. The next row hides the quotient alone and is refused, since this
             // configuration asks for the remainder too.
             t.markResultAsSolution(true);
             t.markRemainderAsSolution(true);
         },
         true},
        {"17 : 5 = ? R 2 with remainders to find", true, Scheme::ResultMissing, division,
         [](auto& t) { t.markResultAsSolution(true); }, false},
        {"? : 5 = 3 R ?", true, Scheme::RandomMissing, division,
         [](auto& t) {
             // 15, 16, 17, 18 and 19 all give 3 when divided by 5, each with another remainder, so
             // the dividend is open.
             t.markLeftOperandAsSolution(true);
             t.markRemainderAsSolution(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A task with a remainder gets division alone with remainders on; the others get all four
        // operations without remainders. The configuration thus fits the task, and the marks
        // decide the verdict.
        auto config = configWith(c.values.remainder ? 8 : 15, Advantage::NoAdvantage, c.scheme, c.values.remainder.has_value());
        config->setShowCompleteExercise(c.complete);
        config->setLayoutConfiguration(1, 1, 1);
        auto exercise = setOf(config, {c.values});
        c.mark(*exercise->getSingleExerciseElement(0));
        EXPECT_EQ(generatorUnderTest.validateVisibility(*exercise), c.valid);
    }

    // In a set to fill in, one division with more than one answer spoils the set, however many
    // other tasks are sound.
    auto config = configWith(9, Advantage::NoAdvantage, Scheme::LeftOperandMissing, true);
    // Allows remainders to be hidden at all, so that the refusal at the end comes from the number
    // of answers and not from a setting that keeps remainders shown.
    config->setRemainderAlwaysVisible(false);
    config->setShowCompleteExercise(false);
    config->setLayoutConfiguration(1, 2, 1);
    auto exercise = setOf(config, {addition, division});
    for (std::size_t i = 0; i < 2; ++i)
        exercise->getSingleExerciseElement(i)->markLeftOperandAsSolution(true);
    // Both tasks have one answer: ? + 5 = 12 gives 7, and ? : 5 = 3 R 2 gives 3 x 5 + 2 = 17. This
    // accepted state is the base for the single change that follows.
    EXPECT_TRUE(generatorUnderTest.validateVisibility(*exercise));
    // Hiding the remainder opens the dividend to 15 through 19, while the addition stays sound.
    // One such task must be enough to refuse the set.
    exercise->getSingleExerciseElement(1)->markRemainderAsSolution(true);
    EXPECT_FALSE(generatorUnderTest.validateVisibility(*exercise));
}

// Starts from one valid set and breaks one thing at a time, as a damaged stored set might show it.
// validateValues has to notice each of these alone, before marks are considered.
TEST(NumberOperationsDrillforgeTests, StoredSetsAreCheckedTaskByTask)
{
    SeededEngine seeded(61);
    auto config = configWith(15);
    config->setNumberSpace(100);
    const auto exercise = generated(*config);
    // Has to hold first: if the undamaged set were refused, every row below would pass without
    // testing its damage.
    ASSERT_TRUE(generatorUnderTest.validate(*exercise));

    struct Case
    {
        const char* name;
        std::function<void(NumberOperationsExercise&)> damage;
    };
    const std::vector<Case> cases = {
        {"a wrong result",
         [](NumberOperationsExercise& e) {
             // The result is taken as a copy, changed and written back. Only the result moves by
             // one, so the operands no longer lead to it.
             Task values = e.getSingleExerciseElement(0)->exerciseResult();
             values.result.value += 1;
             e.getSingleExerciseElement(0)->setExerciseResult(values);
         }},
        {"a remainder on an addition",
         [](NumberOperationsExercise& e) {
             Task values = e.getSingleExerciseElement(0)->exerciseResult();
             // The remainder is 0 and would not change the arithmetic. Its mere presence on a task
             // that is not a division with remainder is what must be refused.
             values.remainder = DataStructures::NumberValueVisPair{0, kGiven};
             e.getSingleExerciseElement(0)->setExerciseResult(values);
         }},
        {"a task too few", [](NumberOperationsExercise& e) { e.shrinkToElementSize(3); }},
        {"a placeholder", [](NumberOperationsExercise& e) { e.getSingleExerciseElement(1)->setExerciseResult(Task::invalidResult()); }},
        {"computation failed", [](NumberOperationsExercise& e) { e.setValueComputationValid(false); }},
        {"a value past the number space",
         [](NumberOperationsExercise& e) {
             // 100 + 1 = 101 is correct as a sum, but 101 lies beyond the number space of 100 set
             // above.
             e.getSingleExerciseElement(0)->setExerciseResult(task(100, OperandSign::Add, 1, 101));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage goes to a clone, so the rows stay independent and their order does not matter.
        // This relies on clone copying the tasks themselves, since the damage is done through the
        // elements.
        const auto damaged = std::dynamic_pointer_cast<NumberOperationsExercise>(exercise->clone());
        c.damage(*damaged);
        EXPECT_FALSE(generatorUnderTest.validateValues(*damaged));
        EXPECT_FALSE(generatorUnderTest.validate(*damaged));
    }
}

// Checks the range of remainders that may be added to an exact division. A remainder has to stay
// below the divisor, and the raised dividend has to stay within the number space; when both
// directions are used, the quotient becomes a divisor too and limits it as well.
TEST(NumberOperationsDrillforgeTests, RemainderDraws)
{
    struct Case
    {
        const char* name;
        Task values;
        bool avoidZero;
        MulDivNumberSpaceType type;
        // True when the task is also used with divisor and quotient exchanged, so the remainder
        // must be smaller than both.
        bool bothDirections;
        int lowest;
        int highest;
    };
    // 21 : 7 = 3 allows 1 to 6, but 1 to 2 once 3 also acts as divisor. 96 : 8 could take up to 7
    // by its divisor, yet 96 + 4 = 100 is the last dividend in the space, so 4 is the limit. Where
    // no positive remainder fits, as with divisor 1 or dividend 100, the draw gives 0 even if zero
    // is to be avoided.
    const std::vector<Case> cases = {
        {"21 : 7, one direction", task(21, OperandSign::Divide, 7, 3), true, MulDivNumberSpaceType::NumberSpace, false, 1, 6},
        {"21 : 7, both directions", task(21, OperandSign::Divide, 7, 3), true, MulDivNumberSpaceType::NumberSpace, true, 1, 2},
        {"divisor 1", task(21, OperandSign::Divide, 1, 21), true, MulDivNumberSpaceType::NumberSpace, false, 0, 0},
        {"dividend at the number space", task(100, OperandSign::Divide, 10, 10), false, MulDivNumberSpaceType::NumberSpace,
         false, 0, 0},
        {"close to the number space", task(96, OperandSign::Divide, 8, 12), true, MulDivNumberSpaceType::NumberSpace, false, 1, 4},
        {"zero allowed", task(21, OperandSign::Divide, 7, 3), false, MulDivNumberSpaceType::NumberSpace, false, 0, 6},
        {"times table", task(21, OperandSign::Divide, 7, 3), true, MulDivNumberSpaceType::TimesTable, false, 1, 6},
        {"times table, quotient 1 both ways", task(7, OperandSign::Divide, 7, 1), true, MulDivNumberSpaceType::TimesTable,
         true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = configWith(8, Advantage::NoAdvantage, Scheme::ResultMissing, true);
        config->setNumberSpace(100);
        config->setAvoidRemainderZero(c.avoidZero);
        config->setMulDivNumberSpaceType(c.type);
        // The set is ordered, so its first and last elements are the smallest and largest
        // remainder seen. Two hundred draws over at most seven values make it practically certain
        // that both ends turn up.
        std::set<int> seen;
        SeededEngine seeded(71);
        for (int i = 0; i < 200; ++i)
            seen.insert(NumberOperationsDrillforge::drawRemainder(c.values, *config, c.bothDirections));
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
    }

    auto config = configWith(8, Advantage::NoAdvantage, Scheme::ResultMissing, true);
    config->setNumberSpace(100);
    const Task byOne = task(7, OperandSign::Divide, 1, 7);
    // With zero to be avoided, 7 : 1 leaves no usable remainder, since nothing positive is below
    // 1. The visitors must then ask for another task instead of accepting the 0 that drawRemainder
    // would give.
    EXPECT_TRUE(NumberOperationsDrillforge::isRemainderImpossible(byOne, *config, false));
    EXPECT_TRUE(SimpleExerciseComputationVisitor().requiresRedraw(byOne, *config));
    EXPECT_TRUE(SwappedExerciseComputationVisitor().requiresRedraw(byOne, *config));
    // The dividend already fills the number space of 100, so even a remainder of 1 would lead to
    // 101. The divisor 4 alone would have allowed 1 to 3.
    EXPECT_TRUE(NumberOperationsDrillforge::isRemainderImpossible(task(100, OperandSign::Divide, 4, 25), *config, false));
    EXPECT_FALSE(NumberOperationsDrillforge::isRemainderImpossible(task(7, OperandSign::Divide, 7, 1), *config, false));
    // The same 7 : 7 = 1 is fine in one direction, with remainders 1 to 6, but its exchange 7 : 1
    // = 7 has divisor 1 and allows none.
    EXPECT_TRUE(NumberOperationsDrillforge::isRemainderImpossible(task(7, OperandSign::Divide, 7, 1), *config, true));
    // Once zero is acceptable, 7 : 1 = 7 R 0 is a proper task and needs no new draw. The obstacle
    // was the wish to avoid zero, not the division.
    config->setAvoidRemainderZero(false);
    EXPECT_FALSE(NumberOperationsDrillforge::isRemainderImpossible(byOne, *config, false));
}

// Drives two visitors directly. Their computeTasks turns one drawn task into the tasks of a
// series, with the drawn one first, and requiresRedraw turns down draws that would make a poor
// series.
TEST(NumberOperationsDrillforgeTests, ReverseAndExchangeTasks)
{
    const Config config;
    ReversionExerciseComputationVisitor reversion;
    EXPECT_EQ(reversion.computeTasks(task(6, OperandSign::Multiply, 4, 24), config),
              (std::vector<Task>{task(6, OperandSign::Multiply, 4, 24), task(24, OperandSign::Divide, 4, 6)}));
    // 5 + 5 = 10 has equal operands and is drawn again, whereas 5 + 4 = 9 is kept.
    EXPECT_TRUE(reversion.requiresRedraw(task(5, OperandSign::Add, 5, 10), config));
    EXPECT_FALSE(reversion.requiresRedraw(task(5, OperandSign::Add, 4, 9), config));
    auto term = std::make_shared<GraphBasedExerciseConfig>();
    term->setArithmeticOperation(ArithmeticOperation::Multiplication);
    reversion.prepareGraphConfig(ArithmeticOperation::Multiplication, term);
    // Node 1 is the operand. The reverse of a x b divides by b, so a factor of 0 there would give
    // a division by zero; the limit is put into the term configuration, so such terms are not
    // drawn in the first place.
    EXPECT_EQ(term->minimumValueOfNode(1), 1);

    SwappedExerciseComputationVisitor swapped;
    // The exchange depends on the operation. A subtraction trades operand and result, 12 - 5 = 7
    // against 12 - 7 = 5, because trading the operands would turn it into 5 - 12; the addition
    // below trades its two operands.
    EXPECT_EQ(swapped.computeTasks(task(12, OperandSign::Subtract, 5, 7), config),
              (std::vector<Task>{task(12, OperandSign::Subtract, 5, 7), task(12, OperandSign::Subtract, 7, 5)}));
    EXPECT_EQ(swapped.computeTasks(task(3, OperandSign::Add, 9, 12), config),
              (std::vector<Task>{task(3, OperandSign::Add, 9, 12), task(9, OperandSign::Add, 3, 12)}));
    // Exchanging the factors of 3 x 3 gives the same task again, so the pair would hold a
    // repetition.
    EXPECT_TRUE(swapped.requiresRedraw(task(3, OperandSign::Multiply, 3, 9), config));

    auto remainder = configWith(8, Advantage::Swapped, Scheme::ResultMissing, true);
    remainder->setNumberSpace(100);
    SeededEngine seeded(81);
    std::set<int> remainders;
    // One remainder serves both tasks and must be below 4 and 5. With r = 3 the pair is 23 : 4 = 5
    // R 3 and 23 : 5 = 4 R 3; with r = 4 the first would really be 24 : 4 = 6. The dividend is
    // raised before the exchange, so both tasks share it.
    for (int i = 0; i < 100; ++i) {
        const auto tasks = swapped.computeTasks(task(20, OperandSign::Divide, 4, 5), *remainder);
        ASSERT_EQ(tasks.size(), 2u);
        ASSERT_TRUE(tasks[0].remainder && tasks[1].remainder);
        const int r = tasks[0].remainder->value;
        remainders.insert(r);
        EXPECT_EQ(tasks[0], task(20 + r, OperandSign::Divide, 4, 5, r));
        EXPECT_EQ(tasks[1], task(20 + r, OperandSign::Divide, 5, 4, r));
    }
    // Demands that the hundred draws reach each allowed remainder and no 0, which the
    // configuration avoids.
    EXPECT_EQ(remainders, (std::set<int>{1, 2, 3}));
}

// A neighbour series holds the drawn task followed by four variants: the first value one lower and
// one higher, then the operand one lower and one higher. Because the variants are not drawn, the
// limits for the drawn task must leave room for them.
TEST(NumberOperationsDrillforgeTests, NeighbourTasks)
{
    const Config config;
    NeighborExerciseComputationVisitor neighbours;
    EXPECT_EQ(neighbours.computeTasks(task(7, OperandSign::Add, 5, 12), config),
              (std::vector<Task>{task(7, OperandSign::Add, 5, 12), task(6, OperandSign::Add, 5, 11),
                                 task(8, OperandSign::Add, 5, 13), task(7, OperandSign::Add, 4, 11),
                                 task(7, OperandSign::Add, 6, 13)}));

    // Addition in 100 without tens carries: drawn in 99 with a margin, multiples of 10 redrawn.
    auto addition = std::make_shared<GraphBasedExerciseConfig>();
    addition->setNumberSpace(100);
    addition->setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithoutOverrun);
    EXPECT_TRUE(neighbours.prepareGraphConfig(ArithmeticOperation::Addition, addition));
    // One less than the configured 100, because raising either operand by one raises the sum by
    // one as well: a sum of 99 has neighbours with 100.
    EXPECT_EQ(addition->numberSpace(), 99);
    // 31 + 8 = 39 carries nothing, but its neighbour 31 + 9 = 40 does. Keeping one unit away from
    // the carry protects the upper variants.
    EXPECT_EQ(addition->minMarginToOverrun(DecadicOverrunLevel::Ten), 1);
    // The margin does not cover lowering a multiple of 10: 30 + 4 carries nothing, yet its
    // neighbour 29 + 4 = 33 does. The no-carry rule reaches the visitor through
    // prepareGraphConfig, since the configuration passed here is a plain default, so the two calls
    // belong together in this order.
    EXPECT_TRUE(neighbours.requiresRedraw(task(30, OperandSign::Add, 4, 34), config));
    EXPECT_TRUE(neighbours.requiresRedraw(task(26, OperandSign::Add, 4, 30), config));
    EXPECT_FALSE(neighbours.requiresRedraw(task(31, OperandSign::Add, 4, 35), config));

    // Subtraction without zero values: first value and operand at least 2, a result of 1 redrawn.
    auto subtraction = std::make_shared<GraphBasedExerciseConfig>();
    subtraction->setArithmeticOperation(ArithmeticOperation::Subtraction);
    EXPECT_TRUE(neighbours.prepareGraphConfig(ArithmeticOperation::Subtraction, subtraction));
    // A minimum of 2 keeps the lowered neighbour at 1 or more. With 1 as the smallest value, a
    // variant would show 0.
    EXPECT_EQ(subtraction->minimumValueOfNode(0), 2);
    EXPECT_EQ(subtraction->minimumValueOfNode(1), 2);
    // 5 - 4 = 1 has the neighbours 4 - 4 and 5 - 5, both 0. The minimums of the operands cannot
    // prevent this, so the result is looked at after the draw; 6 - 4 = 2 has 1 as its lowest
    // neighbour and is kept.
    EXPECT_TRUE(neighbours.requiresRedraw(task(5, OperandSign::Subtract, 4, 1), config));
    EXPECT_FALSE(neighbours.requiresRedraw(task(6, OperandSign::Subtract, 4, 2), config));

    auto timesTable = std::make_shared<GraphBasedExerciseConfig>();
    timesTable->setArithmeticOperation(ArithmeticOperation::Multiplication);
    timesTable->setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
    neighbours.prepareGraphConfig(ArithmeticOperation::Multiplication, timesTable);
    // A factor of 10 would have 11 as its upper neighbour, which the times tables up to 10 do not
    // contain.
    EXPECT_EQ(timesTable->genSetup().supressedTimesTableColumns, std::vector<int>{10});

    auto numberSpace = std::make_shared<GraphBasedExerciseConfig>();
    numberSpace->setArithmeticOperation(ArithmeticOperation::Multiplication);
    numberSpace->setNumberSpace(100);
    neighbours.prepareGraphConfig(ArithmeticOperation::Multiplication, numberSpace);
    // Raising a factor by one can double the product: 1 x 50 = 50 has the neighbour 2 x 50 = 100.
    // Drawing products up to half the space therefore keeps the raised ones inside it, as long as
    // the factors are at least 1.
    EXPECT_EQ(numberSpace->numberSpace(), 50);
}

// An analogy series repeats the drawn task with one number moved by a fixed step. Step, varied
// number and length are read from the visitor after prepareGraphConfig; as they vary from visitor
// to visitor, parts of this test look through many visitors for the combination they can check.
TEST(NumberOperationsDrillforgeTests, AnalogySeries)
{
    {
        auto config = configWith(1, Advantage::Analogies);
        config->setLayoutConfiguration(1, 1, 1);
        AnalogiesExerciseComputationVisitor lone(config);
        // A copy of the term configuration, because prepareGraphConfig may change what it is given
        // and the original is used again by later visitors.
        auto term = std::make_shared<GraphBasedExerciseConfig>(*config->genCompAddSubConfig());
        lone.prepareGraphConfig(ArithmeticOperation::Addition, term);
        EXPECT_EQ(lone.computeTasks(task(3, OperandSign::Add, 4, 7), *config), std::vector<Task>{task(3, OperandSign::Add, 4, 7)});
    }
    auto config = configWith(1, Advantage::Analogies);
    {
        AnalogiesExerciseComputationVisitor small(config);
        auto term = std::make_shared<GraphBasedExerciseConfig>(*config->genCompAddSubConfig());
        small.prepareGraphConfig(ArithmeticOperation::Addition, term);
        // In the small default number space just the step 1 is expected. The wider space set below
        // offers larger steps.
        EXPECT_EQ(small.stepSize(), 1);
    }
    config->setNumberSpace(1000);
    config->genCompAddSubConfig()->setMinimumNumberSpace(0);
    std::set<int> steps;
    SeededEngine seeded(91);
    // Uses a new visitor and a new copy for each draw, so no choice is carried over. Sixty tries
    // are enough to meet the three steps, and the exact comparison also rules out a fourth.
    for (int i = 0; i < 60; ++i) {
        AnalogiesExerciseComputationVisitor visitor(config);
        auto term = std::make_shared<GraphBasedExerciseConfig>(*config->genCompAddSubConfig());
        visitor.prepareGraphConfig(ArithmeticOperation::Addition, term);
        steps.insert(visitor.stepSize());
    }
    EXPECT_EQ(steps, (std::set<int>{10, 50, 100}));

    // The worked series: 23 + 5 with step 10 on the first value.
    for (int i = 0; i < 200; ++i) {
        AnalogiesExerciseComputationVisitor visitor(config);
        auto term = std::make_shared<GraphBasedExerciseConfig>(*config->genCompAddSubConfig());
        visitor.prepareGraphConfig(ArithmeticOperation::Addition, term);
        // Skips visitors with another step, another varied number or another length, since the
        // expected series below is written out for one combination.
        if (visitor.stepSize() != 10 || !visitor.varyFirstValue() || visitor.seriesLength() != 4)
            continue;
        // The units stay the same while the tens climb: 28, 38, 48, 58. The operand 5 is
        // untouched, which is what makes the tasks analogous.
        EXPECT_EQ(visitor.computeTasks(task(23, OperandSign::Add, 5, 28), *config),
                  (std::vector<Task>{task(23, OperandSign::Add, 5, 28), task(33, OperandSign::Add, 5, 38),
                                     task(43, OperandSign::Add, 5, 48), task(53, OperandSign::Add, 5, 58)}));
        break;
    }

    // Subtraction without zero values whose series reaches 0 ends in a hidden task.
    auto subtraction = configWith(2, Advantage::Analogies);
    subtraction->setLayoutConfiguration(1, 4, 1);
    for (int i = 0; i < 200; ++i) {
        AnalogiesExerciseComputationVisitor visitor(subtraction);
        auto term = std::make_shared<GraphBasedExerciseConfig>(*subtraction->genCompAddSubConfig());
        // The shared term configuration covers addition and subtraction, so the copy is told which
        // of them is meant before it is prepared.
        term->setArithmeticOperation(ArithmeticOperation::Subtraction);
        visitor.prepareGraphConfig(ArithmeticOperation::Subtraction, term);
        if (visitor.stepSize() != 1 || visitor.varyFirstValue() || visitor.seriesLength() != 4)
            continue;
        // The operand falls by 1 from task to task, so the differences rise from 3 to 6. It ends
        // at 2, and the four tasks stay clear of zero.
        const auto tasks = visitor.computeTasks(task(8, OperandSign::Subtract, 5, 3), *subtraction);
        EXPECT_EQ(tasks, (std::vector<Task>{task(8, OperandSign::Subtract, 5, 3), task(8, OperandSign::Subtract, 4, 4),
                                            task(8, OperandSign::Subtract, 3, 5), task(8, OperandSign::Subtract, 2, 6)}));
        // The operand runs 3, 2, 1, 0. The fourth task would be 8 - 0 and is marked as hidden
        // instead of being left out, so the series keeps its four places and the layout still
        // fits.
        const auto reachingZero = visitor.computeTasks(task(8, OperandSign::Subtract, 3, 5), *subtraction);
        ASSERT_EQ(reachingZero.size(), 4u);
        EXPECT_EQ(reachingZero[2], task(8, OperandSign::Subtract, 1, 7));
        EXPECT_TRUE(reachingZero[3].markedAsHidden);
        return;
    }
    // Reached when none of the 200 visitors had the wanted combination. The return above is the
    // one way to pass, so the subtraction checks cannot be skipped unnoticed.
    ADD_FAILURE() << "no series of four with the operand varying by 1";
}

// A term configuration the term generator cannot draw from makes no set, and the settings say so
// before generation: one switched off (as a document may hold it), a number space below its
// smallest allowed one, and formulas outside the number space.
TEST(NumberOperationsDrillforgeTests, TermConfigurationsWithoutTermsAreRefused)
{
    struct Case
    {
        const char* what;
        int flags;
        std::function<void(Config&)> change;
        bool valid;
    };
    // 4 and 5 show the smallest allowed number space from both sides. Three-digit factors begin at
    // 100 and cannot lie in a space of 10. The last row damages the configuration for
    // multiplication and division while the set asks for addition: a configuration that no
    // requested operation uses must not lead to a refusal.
    const std::vector<Case> cases = {
        {"subtraction", 2, [](Config&) {}, true},
        {"switched off", 2, [](Config& c) { c.genCompAddSubConfig()->setActive(false); }, false},
        {"number space 0", 1, [](Config& c) { c.genCompAddSubConfig()->setNumberSpace(0); }, false},
        {"number space -5", 2, [](Config& c) { c.genCompAddSubConfig()->setNumberSpace(-5); }, false},
        {"number space 4 below 5", 1, [](Config& c) { c.genCompAddSubConfig()->setNumberSpace(4); }, false},
        {"number space 5", 1, [](Config& c) { c.genCompAddSubConfig()->setNumberSpace(5); }, true},
        {"three-digit factors in 10", 4,
         [](Config& c) {
             c.genCompMulDivConfig()->setNumberSpace(10);
             c.genCompMulDivConfig()->setLimitingFormula(0, "xxx");
         },
         false},
        {"the division's number space unused by an addition", 1, [](Config& c) { c.genCompMulDivConfig()->setNumberSpace(0); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = configWith(c.flags);
        c.change(*config);
        EXPECT_EQ(generatorUnderTest.validateConfiguration(*config), c.valid);
        auto exercise = std::make_shared<NumberOperationsExercise>(std::make_shared<Config>(*config));
        // Compares the verdict with what generation does in practice, in both directions: a
        // refused setting must give no set and an accepted one must give one within the five
        // seeds.
        EXPECT_EQ(madeFromSomeSeed(5, [&] { return generatorUnderTest.generate(*config); }), c.valid);
        if (!c.valid) {
            // The direct way through execute has to report the failure as well, not just generate
            // with its empty set.
            EXPECT_FALSE(generatorUnderTest.execute(exercise));
        }
    }
}

// Series of analogies between two-digit numbers without a ten borrow: below 13 the formulas give way
// to the space, from 13 to 15 the draws find no four such differences and the settings are refused
// before generation, from 16 on they fill; every verdict agrees with the draws of five seeds.
// Terms the draws seldom or never meet are walked to: a setting some set fills is accepted and
// filled from every seed, a setting no set fills is refused, and the check draws nothing.
TEST(NumberOperationsDrillforgeTests, SettingsSomeSetFillsAreAcceptedAndFilled)
{
    // The number of blocks sets how many tasks one series has, so the rows vary the number space
    // and the series length while the rules stay the same.
    const auto analogies = [](int numberSpace, std::uint64_t blocks) {
        // A series of minuends and differences of two digits without a ten borrowed.
        auto config = configWith(2, Advantage::Analogies);
        config->setLayoutConfiguration(1, blocks, 1);
        config->setNumberSpace(numberSpace);
        config->setOverrunStatus(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithoutOverrun);
        config->setLimitingFormulasForAll("xx", "", "xx");
        return config;
    };
    // Neighbour subtractions borrowing a ten and a hundred in 43: only a first task whose
    // subtrahend has one digit borrows both, which the draws meet in one set out of three.
    auto neighbours = configWith(2, Advantage::Neighbor, Scheme::RandomMissing);
    // Three columns of five blocks give fifteen series, and the five rows hold a task with its
    // four neighbours: 75 tasks. With so many series, a combination that is seldom drawn is needed
    // repeatedly in one set.
    neighbours->setLayoutConfiguration(3, 5, 5);
    neighbours->setNumberSpace(43);
    neighbours->setOverrunStatus(DecadicOverrunLevel::Ten, DecadicOverrunStatus::OnlyWithOverrun);
    neighbours->setOverrunStatus(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithOverrun);
    // Neighbours of 18 subtractions whose subtrahend is 9 and difference one digit: seven tasks in
    // all, so the set repeats some.
    auto repeats = configWith(2, Advantage::Neighbor, Scheme::LeftOperandMissing);
    // Eighteen series of five make 90 tasks. A difference from 2 to 8 keeps both neighbours, one
    // lower and one higher, at one digit and above zero, which gives the seven possible first
    // tasks; refusing repetitions would make the set impossible.
    repeats->setLayoutConfiguration(3, 6, 5);
    repeats->setNumberSpace(78485);
    repeats->setOverrunStatus(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::OnlyWithoutOverrun);
    repeats->setLimitingFormulasForAll("", "9", "x");
    // Nothing to find: the remainder is the only number asked for, and it is always shown.
    auto nothing = configWith(8, Advantage::NoAdvantage, Scheme::RemainderMissing, true);
    nothing->setRemainderAlwaysVisible(true);

    const std::vector<std::tuple<const char*, std::shared_ptr<Config>, bool>> cases = {
        {"analogies in 9: no minuend of two digits", analogies(9, 4), false},
        {"analogies in 12", analogies(12, 4), true},
        {"analogies in 13", analogies(13, 4), true},
        {"analogies in 15", analogies(15, 4), true},
        {"analogies of six in 13", analogies(13, 6), true},
        {"analogies of six in 100", analogies(100, 6), true},
        {"neighbours borrowing twice", neighbours, true},
        {"neighbours of few tasks", repeats, true},
        {"nothing to find", nothing, false},
    };
    for (const auto& [name, config, fills] : cases) {
        SCOPED_TRACE(name);
        // Copies the engine, not a reference to it. The comparison after the check then shows
        // whether any random number was used, which would shift the draws of a later generation
        // under the same seed.
        const auto before = generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
        EXPECT_EQ(generatorUnderTest.validateConfiguration(*config), fills);
        EXPECT_EQ(generator::MathUtils::DefaultRandomEngineProvider::instance().engine(), before) << "the check draws nothing";
        if (!fills) {
            EXPECT_FALSE(madeFromSomeSeed(5, [&] { return generatorUnderTest.generate(*config); }));
            continue;
        }
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const generator::test::SeededEngine engine(seed);
            const auto exercise = generatorUnderTest.generate(*config);
            // A full set is demanded from every one of the five seeds, so an accepted setting may
            // not depend on lucky draws.
            ASSERT_TRUE(exercise && exercise->getElementCount() == config->exerciseCount()) << "seed " << seed;
            EXPECT_TRUE(generatorUnderTest.validate(*exercise)) << "seed " << seed;
        }
    }
}

// Each operation comes once per round of the draws: where no position can take an operation (no
// subtraction of result "xx" borrows a ten in 20; no sum in 23 reaches 45), a set with fewer
// positions than operations takes the others, on every seed; a set that needs every operation is
// refused.
TEST(NumberOperationsDrillforgeTests, OperationsNoPositionCanTakeAreLeftOutOfTheRounds)
{
    const auto timesTables = readThroughFactory<Config>(
        generator::test::readSettings("number-operations-times-table-beside-subtractions-without-terms.json"));
    const auto products = readThroughFactory<Config>(
        generator::test::readSettings("number-operations-sums-without-terms-beside-products.json"));
    ASSERT_TRUE(timesTables && products);
    auto everyOperation = std::make_shared<Config>(*timesTables);
    // Three columns with one task each give as many positions as there are operations. The
    // subtraction without terms can no longer be left out, so settings that were fine with two
    // positions are refused.
    everyOperation->setLayoutConfiguration(3, 1, 1);
    const std::vector<std::tuple<const char*, std::shared_ptr<Config>, bool, std::set<OperandSign>>> cases = {
        {"two of addition, subtraction and times tables", timesTables, true, {OperandSign::Add, OperandSign::Multiply}},
        {"two of the four operations", products, true, {OperandSign::Multiply, OperandSign::Divide}},
        {"three positions for the three", everyOperation, false, {}},
    };
    for (const auto& [name, config, fills, signs] : cases) {
        SCOPED_TRACE(name);
        const auto before = generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
        EXPECT_EQ(generatorUnderTest.validateConfiguration(*config), fills);
        EXPECT_EQ(generator::MathUtils::DefaultRandomEngineProvider::instance().engine(), before) << "the check draws nothing";
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const generator::test::SeededEngine engine(seed);
            const auto exercise = generated(*config);
            if (!fills) {
                // The refused set has to be empty as a whole; it must not come back with the tasks
                // of the two operations that do have terms.
                EXPECT_EQ(exercise->getElementCount(), 0u);
                continue;
            }
            ASSERT_EQ(exercise->getElementCount(), config->exerciseCount()) << "seed " << seed;
            EXPECT_TRUE(generatorUnderTest.validate(*exercise)) << "seed " << seed;
            // The number of tasks alone would not show which operations were used. This makes sure
            // no task carries the sign of an operation that has no terms.
            for (const Task& task : resultsOf(*exercise))
                EXPECT_EQ(signs.count(task.operand.value.sign), 1u) << "seed " << seed;
        }
    }
}

// What no term can keep is refused by what the last places allow, not by draws that miss: a
// difference ending in 21 that borrows a ten would need a minuend ending in 0, which borrows
// nothing. The sum of the same rules exists (22 + 999 = 1021) and is filled.
TEST(NumberOperationsDrillforgeTests, CarriesTheLastPlacesCannotKeepAreRefusedWithoutADraw)
{
    // Takes the operation bits, so the same rules can be put to a subtraction, which cannot meet
    // them, and to an addition, which can.
    const auto endingIn21 = [](int bits) {
        auto config = configWith(bits);
        config->setLayoutConfiguration(1, 2, 1);
        config->setNumberSpace(15998);
        for (const auto level : {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
            config->setOverrunStatus(level, DecadicOverrunStatus::OnlyWithOverrun);
        // The sum 22 + 999 = 1021 meets all three rules: the units 2 + 9 = 11 carry, the tens 2 +
        // 9 + 1 = 12 carry, and the hundreds 0 + 9 + 1 = 10 carry into the thousands.
        config->setLimitingFormulasForAll("", "", "xx21");
        return config;
    };
    for (const auto& [bits, fills] : {std::pair{2, false}, std::pair{1, true}}) {
        SCOPED_TRACE(bits);
        const auto config = endingIn21(bits);
        // Reads the running count of draws before the check. An unchanged count afterwards proves
        // that the refusal came from reasoning about the digits and not from attempts that ran
        // out.
        const long long before = generator::GraphDrawBudget::taken();
        EXPECT_EQ(generatorUnderTest.validateConfiguration(*config), fills);
        if (!fills) {
            EXPECT_EQ(generator::GraphDrawBudget::taken(), before) << "refused without a draw";
            continue;
        }
        const generator::test::SeededEngine engine(3);
        const auto exercise = generated(*config);
        ASSERT_EQ(exercise->getElementCount(), 2u);
        EXPECT_TRUE(generatorUnderTest.validate(*exercise));
        // The last two places are compared directly, so the formula is confirmed on the generated
        // numbers and not just through validate.
        for (const Task& task : resultsOf(*exercise))
            EXPECT_EQ(task.result.value % 100, 21);
    }
}

// Feeds malformed documents through reading, validation, adjustment and generation. Such a
// document may be rejected while it is read or give a set that validate refuses; a crash, an
// exception of another kind or long running counts as failure.
TEST(NumberOperationsDrillforgeTests, HostileDocumentsFailCleanly)
{
    // The raw strings need the delimiter j because the key "$(type)" contains a closing bracket
    // followed by a quote, which would end a plain raw string early.
    const std::string number = R"j({"$(type)": "Element_int", "defaultValue": 4})j";
    const std::string sign = R"j({"$(type)": "Element_OperandSign", "defaultValue": "add"})j";
    const auto single = [](const std::string& cells) {
        return R"j({"$(type)": "SingleNumberOperationsExercise", "elements": [)j" + cells + "]}";
    };
    // 4 + 4 = 8 is a correct task, so the documents that use it are refused for what surrounds it
    // and not for its arithmetic.
    const std::string goodTask = single(number + "," + sign + "," + number + "," + R"j({"$(type)": "Element_int", "defaultValue": 8})j");
    Json conf = savedJson(Config());
    // Changes one key in a copy of the saved default configuration and leaves the base untouched
    // for the next document.
    const auto with = [&](const char* key, Json value) {
        Json changed = conf;
        changed[key] = std::move(value);
        return changed.dump();
    };
    // An empty configuration text leaves the key out altogether, which is different from a key
    // that holds null.
    const auto set = [](const std::string& elements, const std::string& confText) {
        return R"j({"elements": [)j" + elements + R"j(], "valueComputationValid": true)j" +
               (confText.empty() ? std::string() : ", \"conf\": " + confText) + "}";
    };
    std::vector<std::pair<const char*, std::string>> cases = {
        {"no conf", set(goodTask, "")},
        {"a task of three cells", set(single(number + "," + sign + "," + number), conf.dump())},
        {"an int cell at index 1", set(single(number + "," + number + "," + number + "," + number), conf.dump())},
        {"cells of another kind", set(number + "," + number, conf.dump())},
        {"numColumns 10^12", set(goodTask, with("numColumns", 1000000000000ull))},
        {"no term configurations", set(goodTask, with("genCompMulDivConfig", nullptr))},
        {"a negative number space", set(goodTask, [&] {
             // The upper end -5 lies below the lower end 1, so the range is empty as well as
             // negative. The value sits deep in the document, beyond what the helper for top-level
             // keys can reach.
             Json changed = conf;
             changed["genCompAddSubConfig"]["genSetup"]["limitConfigForArOps"][0]["minMaxRange"] = Json::array({1, -5});
             return changed.dump();
         }())},
    };
    // A stored set: a cell without a value is unknown, a wrong result or a missing task is no set.
    const Json stored = readGolden("stored-set.json");
    // Works on a copy of the stored set, so the changes do not add up from case to case.
    const auto storedWith = [&](const std::function<void(Json&)>& change) {
        Json changed = stored;
        change(changed);
        return changed.dump();
    };
    const std::vector<std::pair<const char*, std::string>> storedCases{
        {"a cell with neither value nor solution",
         storedWith([](Json& j) { j["elements"][0]["elements"][0] = Json{{"$(type)", "Element_int"}}; })},
        {"a result without a value",
         storedWith([](Json& j) { j["elements"][0]["elements"][3] = Json{{"$(type)", "Element_int"}}; })},
        {"all cells empty", storedWith([](Json& j) {
             // Empties the integer cells and keeps the signs, so the tasks still have their shape
             // but hold no number to compute with.
             for (auto& task : j["elements"])
                 for (auto& cell : task["elements"])
                     if (cell["$(type)"] == "Element_int")
                         cell = Json{{"$(type)", "Element_int"}};
         })},
        {"a wrong quotient", storedWith([](Json& j) { j["elements"][0]["elements"][3]["defaultValue"] = 4; })},
        {"a missing task", storedWith([](Json& j) { j["elements"].erase(std::size_t(1)); })},
        {"a surplus task", storedWith([](Json& j) { j["elements"].push_back(j["elements"][0]); })},
    };
    {
        // The unchanged document must be read and accepted. Only then does a refusal of its
        // altered versions say something about the alteration.
        const auto baseline = readThroughFactory<NumberOperationsExercise>(stored);
        ASSERT_NE(baseline, nullptr);
        EXPECT_TRUE(generatorUnderTest.validate(*baseline));
    }
    cases.insert(cases.end(), storedCases.begin(), storedCases.end());
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Measures processor time of this thread, so a busy machine does not make the limit fail.
        // It is started before reading, which puts parsing under the limit too.
        const ThreadCpuTimer cpu;
        std::shared_ptr<NumberOperationsExercise> exercise;
        try {
            exercise = readThroughFactory<NumberOperationsExercise>(serialization::parseJson(text));
        } catch (const BaseException&) {
            // Rejection by the library's own exception type is a proper end for a case. Exceptions
            // of other types are not caught here and fail the test.
            continue;
        }
        ASSERT_NE(exercise, nullptr);
        EXPECT_FALSE(generatorUnderTest.validate(*exercise));
        // A set read without a configuration has none to adjust or generate from, so the rest is
        // skipped for it.
        if (const auto config = exercise->actualConfig()) {
            // An equal configuration asks for a clone, whatever the set holds.
            generatorUnderTest.generateAdjustedExercise(*config, *exercise);
            // The configuration may itself be the damaged part. Generation then has to give an
            // empty set, and if it does give tasks they must pass the full check.
            const auto fresh = generatorUnderTest.generate(*config);
            if (fresh->getElementCount() != 0) {
                EXPECT_TRUE(generatorUnderTest.validate(*fresh));
            }
        }
        // The limit catches work that grows with a number in the document, such as 10^12 columns,
        // which has to be refused before anything is built for it.
        EXPECT_LT(cpu.milliseconds(), 200.0);
    }

    // Wrong types name the key.
    for (const auto& [key, value] : std::vector<std::pair<const char*, Json>>{
             {"numColumns", "many"}, {"compAdvantage", true}, {"genCompAddSubConfig", 3}, {"numColumns", -1}}) {
        SCOPED_TRACE(key);
        // The key must appear in the message so that a reader of a long document can find the
        // place. The list includes -1 for the columns: it is a number, but a silent conversion to
        // an unsigned count would turn it into a huge one.
        const std::string message =
            thrownMessage<BaseException>([&] { readThroughFactory<Config>(serialization::parseJson(with(key, value))); });
        EXPECT_NE(message.find(key), std::string::npos) << message;
    }
}

} // namespace
} // namespace JXV::exercise::test
