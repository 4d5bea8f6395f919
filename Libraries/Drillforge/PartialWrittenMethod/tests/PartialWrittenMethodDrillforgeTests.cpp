/*
 * Checks the generator of partial written-method tasks, from the digit rule for second terms up to
 * whole generated exercises. Tables fix what the value check and the configuration check accept,
 * and generation is then held to the same answers. Refused settings show up as an exercise without
 * tasks from generate() and as an empty pointer from generateAdjustedExercise(), so the tests look
 * at the element count in one case and at the pointer in the other. The tests that inspect drawn
 * values hold a SeededEngine for their whole length.
 */
#include "PartialWrittenMethodTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JXV::exercise::test {
namespace {

TEST(PartialWrittenMethodDrillforgeTests, SecondTermsNeedTwoDigitsOtherThanZero)
{
    // The rule asks for at least two digits other than 0, wherever they stand: 101 passes with its
    // two ones, while 100 and 05 have only one. An x counts as such a digit, so 1x passes and x0
    // fails. The empty text sets no limit and passes.
    const std::vector<std::pair<const char*, bool>> texts = {
        {"", true},  {"11", true},  {"xx", true}, {"1x", true},  {"x", false},  {"0", false},
        {"00", false}, {"5", false}, {"05", false}, {"x0", false}, {"100", false}, {"101", true},
    };
    for (const auto& [text, valid] : texts)
        EXPECT_EQ(PartialWrittenMethodDrillforge::isValidSecondTerm(std::string(text)), valid) << text;
    // The overload for numbers follows the same rule: 20 and 1000 have a single digit other than
    // 0, and 0 has none.
    const std::vector<std::pair<int, bool>> numbers = {{11, true},  {12, true},   {101, true}, {10, false},
                                                       {20, false}, {100, false}, {1000, false}, {0, false}};
    for (const auto& [number, valid] : numbers)
        EXPECT_EQ(PartialWrittenMethodDrillforge::isValidSecondTerm(number), valid) << number;
}

TEST(PartialWrittenMethodDrillforgeTests, ValueCheckTable)
{
    struct Case
    {
        Operation operation;
        std::vector<std::pair<int, int>> pairs;
        bool valid;
    };
    // The number space is 100 here. 40 + 60 ends exactly on it and passes, 50 + 60 = 110 does not.
    // 5 + 10 stays inside but its second term is below 11. 101 - 12 = 89 fails because the first
    // term itself is beyond 100. A repeated pair is refused, whereas 23 + 45 and 45 + 23 count as
    // two different tasks.
    const std::vector<Case> cases = {
        {Operation::Addition, {{40, 60}}, true},
        {Operation::Addition, {{0, 11}}, true},
        {Operation::Addition, {{50, 60}}, false},
        {Operation::Addition, {{5, 10}}, false},
        {Operation::Addition, {{23, 45}, {23, 45}}, false},
        {Operation::Addition, {{23, 45}, {45, 23}}, true},
        {Operation::Addition, {{-1, 45}}, false},
        {Operation::Addition, {{0, 101}}, false},
        {Operation::Addition, {{20, 20}}, true}, // the digit rule belongs to generation only
        {Operation::Subtraction, {{30, 12}}, true},
        {Operation::Subtraction, {{20, 30}}, false},
        {Operation::Subtraction, {{101, 12}}, false},
    };
    const PartialWrittenMethodDrillforge generator;
    for (const auto& [operation, pairs, valid] : cases) {
        const auto exercise = makeExercise(makeConfig(operation), pairs);
        EXPECT_EQ(generator.validateValues(*exercise), valid)
            << static_cast<int>(operation) << " " << pairs.back().first << ", " << pairs.back().second;
    }

    // The number of tasks has to equal the configured count in both directions: one task fails
    // against a count of 2 and against a count of 0. Changing the count through actualConfig()
    // leaves the list as it is, which makes the mismatch possible. No task with a count of 0 is
    // consistent and passes.
    const auto counted = makeExercise(makeConfig(), {{40, 60}});
    counted->actualConfig()->setExerciseCount(2);
    EXPECT_FALSE(generator.validateValues(*counted));
    counted->actualConfig()->setExerciseCount(0);
    EXPECT_FALSE(generator.validateValues(*counted));
    counted->setExerciseElements({});
    EXPECT_TRUE(generator.validateValues(*counted));
    EXPECT_TRUE(generator.validateVisibility(*counted));
}

TEST(PartialWrittenMethodDrillforgeTests, FormulaOfTheSecondTermGatesGeneration)
{
    const SeededEngine seed(21);
    const PartialWrittenMethodDrillforge generator;
    // The formula is judged by the digit rule before any value is written, so a refused one leaves
    // both tasks as they were.
    for (const auto& [formula, fills] : std::vector<std::pair<const char*, bool>>{
             {"", true}, {"1x", true}, {"0", false}, {"00", false}, {"5x", true}, {"05", false}, {"x", false}}) {
        // The second terms 2 and 4 are below the minimum of 11, so a 4 found afterwards cannot be
        // a newly drawn value.
        const auto exercise = makeExercise(makeConfig(Operation::Addition, 100), {{1, 2}, {3, 4}});
        exercise->actualConfig()->graphBasedExerciseConfig()->setLimitingFormula(1, formula);
        EXPECT_EQ(generator.computeValues(*exercise), fills) << formula;
        if (!fills) {
            EXPECT_EQ(exercise->getSingleExerciseElement(1)->getRightValue(), 4) << formula;
        }
    }

    // Filling no task counts as success here, although validateConfiguration() refuses a count of
    // 0 as a setting.
    auto empty = makeConfig();
    empty->setExerciseCount(0);
    PartialWrittenMethodExercise none(empty);
    EXPECT_TRUE(generator.computeValues(none));
    EXPECT_TRUE(generator.validateValues(none));
}

TEST(PartialWrittenMethodDrillforgeTests, RepairAndCheckOfConfigurations)
{
    const PartialWrittenMethodDrillforge generator;
    // Each entry breaks one default, and the repair has to bring exactly that default back: no
    // zero values, and a minimum of 11 for the second term.
    for (const auto& [name, change] : std::vector<std::pair<const char*, std::function<void(Config&)>>>{
             {"zero values", [](Config& c) { c.graphBasedExerciseConfig()->setZeroValuesAllowed(true); }},
             {"minimum 5", [](Config& c) { c.graphBasedExerciseConfig()->setMinimumValueOfNode(1, 5); }}}) {
        Config config;
        change(config);
        EXPECT_FALSE(generator.validateConfiguration(config)) << name;
        // Refused settings make no exercise, new or adjusted; repaired ones do.
        EXPECT_EQ(generator.generate(config)->getElementCount(), 0u) << name;
        EXPECT_EQ(generator.generateAdjustedExercise(config, *generator.generate(Config())), nullptr) << name;
        EXPECT_TRUE(generator.ensureValidConfiguration(config)) << name;
        EXPECT_NE(generator.generate(config)->getElementCount(), 0u) << name;
        EXPECT_FALSE(config.graphBasedExerciseConfig()->zeroValuesAllowed()) << name;
        EXPECT_EQ(config.graphBasedExerciseConfig()->minimumValueOfNode(1), 11) << name;
        EXPECT_TRUE(generator.validateConfiguration(config)) << name;
    }
    // The return value has to say whether the repair altered anything, so it is compared with an
    // actual difference from the defaults and not with a fixed answer.
    Config repaired;
    const bool changed = generator.ensureValidConfiguration(repaired);
    EXPECT_EQ(changed, !(repaired == Config()));
    EXPECT_TRUE(generator.validateConfiguration(Config()));

    // 1000 is kMaxExercises and still accepted; 1001 is the first count refused.
    Config many;
    many.setExerciseCount(1000);
    EXPECT_TRUE(generator.validateConfiguration(many));
    many.setExerciseCount(1001);
    EXPECT_FALSE(generator.validateConfiguration(many));
    // Setting the operation on the configuration does not reach the nested terms, which stay at
    // Addition. Tests that want a usable subtraction have to set it in both places.
    Config inactive;
    inactive.setArithmeticOperation(Operation::Subtraction);
    EXPECT_FALSE(generator.validateConfiguration(inactive));
    // Subtraction is not active in the nested terms: no term, no exercise.
    EXPECT_EQ(generator.generate(inactive)->getElementCount(), 0u);
}

// Settings no task can be drawn for are refused; those some task meets are not.
TEST(PartialWrittenMethodDrillforgeTests, SettingsWithoutAnyTaskAreRefused)
{
    const PartialWrittenMethodDrillforge generator;
    struct Case
    {
        const char* name;
        std::uint64_t count;
        Operation operation;
        int numberSpace;
        const char* first;
        const char* second;
        bool valid;
        // Stands last and has a default, so that only the rows about a carry or borrow at the ten
        // need to name it.
        DecadicOverrunStatus ten = DecadicOverrunStatus::Random;
    };
    constexpr auto with = DecadicOverrunStatus::OnlyWithOverrun;
    constexpr auto without = DecadicOverrunStatus::OnlyWithoutOverrun;
    // Refused rows have no pair at all. 9x in 100 needs at least 90 + 11 = 101, which fits once
    // the space is 200. 1x - 2x is at best 19 - 21 = -2, while 29 - 11 = 18 shows that 2x - 1x
    // works. The smallest second term for xxx is 101, beyond 100. In 20 the only sums that fill up
    // the units reach exactly 20, as 9 + 11 does, and the refused row shows that this does not
    // count as a carry; 9 + 12 = 21 does.
    const std::vector<Case> cases = {
        {"default", 1, Operation::Addition, 100, "", "", true},
        {"no task", 0, Operation::Addition, 100, "", "", false},
        {"multiplication, judged as a difference", 2, Operation::Multiplication, 200, "", "", false},
        {"division", 2, Operation::Division, 200, "", "", false},
        {"second term x0", 2, Operation::Subtraction, 100, "", "x0", false},
        {"9x + second term in 100", 2, Operation::Addition, 100, "9x", "", false},
        {"9x + second term in 200", 2, Operation::Addition, 200, "9x", "", true},
        {"1x - 2x", 2, Operation::Subtraction, 100, "1x", "2x", false},
        {"2x - 1x", 2, Operation::Subtraction, 100, "2x", "1x", true},
        {"second term xxx in 100", 1, Operation::Subtraction, 100, "", "xxx", false},
        // A minuend digit of 0 borrows nothing: 20 - 11 ... 20 - 19 have no borrow at the ten.
        {"ten borrow in 20", 1, Operation::Subtraction, 20, "", "", false, with},
        {"ten borrow in 21 (21 - 12)", 1, Operation::Subtraction, 21, "", "", true, with},
        {"no ten borrow in 20", 1, Operation::Subtraction, 20, "", "", true, without},
        {"ten carry in 20", 1, Operation::Addition, 20, "", "", false, with},
        {"ten carry in 30 (9 + 12)", 1, Operation::Addition, 30, "", "", true, with},
        {"ten borrow in 100, second term xx", 1, Operation::Subtraction, 100, "", "xx", true, with},
        // Tasks must differ: in 20, second terms 11 to 19 leave 9 + 8 + ... + 1 = 45 sums and as
        // many differences.
        {"45 sums in 20", 45, Operation::Addition, 20, "", "", true},
        {"46 sums in 20", 46, Operation::Addition, 20, "", "", false},
        {"45 differences in 20", 45, Operation::Subtraction, 20, "", "", true},
        {"46 differences in 20", 46, Operation::Subtraction, 20, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        config.setExerciseCount(c.count);
        // Both operations are set together, so a refusal comes from the row's own settings and not
        // from a mismatch between the configuration and its terms.
        config.setArithmeticOperation(c.operation);
        auto& terms = *config.graphBasedExerciseConfig();
        terms.setArithmeticOperation(c.operation);
        terms.setNumberSpace(c.numberSpace);
        terms.setLimitingFormula(0, c.first);
        terms.setLimitingFormula(1, c.second);
        terms.setOverrunState(DecadicOverrunLevel::Ten, c.ten);
        EXPECT_EQ(generator.validateConfiguration(config), c.valid);
        // Generation has to agree with the check in both directions. The rows with 45 tasks are
        // the hardest: they ask for every pair there is, so generation has to find the last free
        // pair as well.
        const auto made = generator.generate(config);
        EXPECT_EQ(made->getElementCount() != 0, c.valid);
    }
}

TEST(PartialWrittenMethodDrillforgeTests, AdjustingKeepsValuesOrRegenerates)
{
    const SeededEngine seed(22);
    const PartialWrittenMethodDrillforge generator;
    const auto config = makeConfig(Operation::Addition, 1000, 4);
    const auto exercise = generator.generate(*config);
    ASSERT_EQ(exercise->getElementCount(), 4u);

    // Comparing the engine's state before and after shows that no number was drawn: the values
    // were kept, not drawn again with the same outcome.
    const std::minstd_rand before = generator::test::sharedEngine();
    const auto same = generator.generateAdjustedExercise(*config, *exercise);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->hasEqualValues(*exercise));
    EXPECT_TRUE(before == generator::test::sharedEngine());

    // The sums on hand do not fit the new operation, so the result is checked as a whole by
    // validate() instead of against the old values.
    Config subtraction(*config);
    subtraction.setArithmeticOperation(Operation::Subtraction);
    subtraction.graphBasedExerciseConfig()->setArithmeticOperation(Operation::Subtraction);
    const auto changed = generator.generateAdjustedExercise(subtraction, *exercise);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->actualConfig()->arithmeticOperation(), Operation::Subtraction);
    EXPECT_TRUE(generator.validate(*changed));

    // An exception of the regeneration itself gives an empty pointer too.
    Config tooMany(*config);
    // 5000 is above kMaxExercises, so making the tasks throws inside the generator; the caller
    // sees only the empty pointer.
    tooMany.setExerciseCount(5000);
    EXPECT_EQ(generator.generateAdjustedExercise(tooMany, *exercise), nullptr);
}

TEST(PartialWrittenMethodDrillforgeTests, SeededPropertyLoop)
{
    const SeededEngine seed(23);
    const PartialWrittenMethodDrillforge generator;
    int filled = 0;
    int empty = 0;
    // Two operations, three number spaces, three formulas and three task counts give 54
    // combinations. With 1x there are only nine second terms, 11 to 19, so 20 different tasks need
    // varying first terms too.
    for (const Operation operation : {Operation::Addition, Operation::Subtraction}) {
        for (const int numberSpace : {100, 1000, 100000}) {
            for (const char* formula : {"", "xx", "1x"}) {
                for (const std::uint64_t tasks : {1u, 5u, 20u}) {
                    const auto config = makeConfig(operation, numberSpace, tasks);
                    config->graphBasedExerciseConfig()->setLimitingFormula(1, formula);
                    const std::string name = std::to_string(static_cast<int>(operation)) + " space " +
                                             std::to_string(numberSpace) + " [" + formula + "] tasks " +
                                             std::to_string(tasks);
                    EXPECT_TRUE(generator.validateConfiguration(*config)) << name;
                    const auto exercise = generator.generate(*config);
                    // Valid settings may still end in an exercise without tasks. That is counted
                    // and limited after the loop, while an exercise with only some of its tasks
                    // fails at once.
                    if (exercise->getElementCount() == 0) {
                        ++empty;
                        continue;
                    }
                    ++filled;
                    ASSERT_EQ(exercise->getElementCount(), tasks) << name;
                    std::set<std::pair<int, int>> pairs;
                    for (std::size_t i = 0; i < tasks; ++i) {
                        const auto task = exercise->getSingleExerciseElement(i);
                        const int first = task->getLeftValue();
                        const int second = task->getRightValue();
                        // For a subtraction, a result of at least 0 also means that the first term
                        // is not smaller than the second.
                        const int result = operation == Operation::Addition ? first + second : first - second;
                        EXPECT_GE(second, 11) << name;
                        EXPECT_TRUE(PartialWrittenMethodDrillforge::isValidSecondTerm(second)) << name << " " << second;
                        EXPECT_GE(first, 0) << name;
                        EXPECT_TRUE(result >= 0 && result <= numberSpace) << name << " " << first << ", " << second;
                        pairs.emplace(first, second);
                    }
                    // The set drops repeated pairs, so its size equals the task count only if all
                    // the tasks differ.
                    EXPECT_EQ(pairs.size(), tasks) << name;
                    EXPECT_TRUE(generator.validate(*exercise)) << name;
                }
            }
        }
    }
    EXPECT_GT(filled, 0);
    // Integer division makes this a limit of four out of 54: 50 filled allow 5 and leave 4 empty,
    // while 49 filled allow 4 but leave 5.
    EXPECT_LE(empty, filled / 10);
    std::printf("partial property loop: %d filled, %d empty\n", filled, empty);
}


} // namespace
} // namespace JXV::exercise::test
