// Seeded property loop: many generated arrow images over the valid settings, each checked against
// what an arrow image promises.

#include "ArrowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace JXV::exercise::test {
namespace {

using generator::ArrowImageDrillforge;
using generator::test::SeededEngine;
using Op = ArithmeticOperation;

// Tells whether an operand may carry this sign under the configured operation. An operation
// without its own case accepts multiply and divide, but neither plus nor minus.
bool signAllowed(Op operation, OperandSign sign)
{
    switch (operation) {
    case Op::Addition:
        return sign == OperandSign::Add;
    case Op::Subtraction:
        return sign == OperandSign::Subtract;
    case Op::AdditionAndSubtraction:
        return sign == OperandSign::Add || sign == OperandSign::Subtract;
    case Op::Multiplication:
        return sign == OperandSign::Multiply;
    case Op::Division:
        return sign == OperandSign::Divide;
    default:
        return sign == OperandSign::Multiply || sign == OperandSign::Divide;
    }
}

// Computes the number an operand must lead to, in 64 bits because a product can exceed an int
// before it is compared. Division has to come out even: 8 / 2 gives 4, while 7 / 2 gives the
// marker -1. A neighbour that really held -1 would match here, but the range check rejects it on
// the next turn of the loop.
std::int64_t applied(std::int64_t value, const OperandValue& operand)
{
    switch (operand.sign) {
    case OperandSign::Add:
        return value + operand.absoluteValue;
    case OperandSign::Subtract:
        return value - operand.absoluteValue;
    case OperandSign::Multiply:
        return value * operand.absoluteValue;
    case OperandSign::Divide:
        return operand.absoluteValue != 0 && value % operand.absoluteValue == 0 ? value / operand.absoluteValue : -1;
    default:
        return -1;
    }
}

// Checks one generated image; returns an empty text when it keeps every promise.
std::string violation(const IArrowImageExercise& exercise, Scheme requested)
{
    const Config& config = *exercise.actualConfig();
    const int n = config.numValues();
    const bool both = config.bothDirections();
    // n numbers have n - 1 steps, so 4 numbers need 7 cells, or 10 with both directions. This
    // comes first because the accessors used below rely on a matching layout.
    if (exercise.getElementCount() != static_cast<std::size_t>(both ? 3 * n - 2 : 2 * n - 1))
        return "cell count";
    const int ns = config.numberSpace();
    int numberMultiple = 1;
    int operandMultiple = 1;
    // The two settings apply to separate number spaces, below and from 1000000 on, and smaller
    // spaces have no such rule. In a space of 5000, AllDiv10Only rejects 1234 as a number, while
    // the remaining restricted choice accepts 1234 + 50 because only the operand must be a
    // multiple of 10.
    if (ns >= 1000 && ns <= 999999 && config.allowedValuesInNS1000() != Config::AllowedValueInNS1000::AnyValues) {
        operandMultiple = 10;
        numberMultiple = config.allowedValuesInNS1000() == Config::AllowedValueInNS1000::AllDiv10Only ? 10 : 1;
    } else if (ns >= 1000000 && config.allowedValuesInNS1000000() == Config::AllowedValueInNS1000000::AllDiv1000Only) {
        operandMultiple = numberMultiple = 1000;
    }
    std::string pattern;
    for (int i = 0; i < n; ++i) {
        const Element<int>* number = exercise.numberElement(static_cast<std::size_t>(i));
        // A cell of the wrong type comes back as null, and an empty one is neither fixed nor a
        // solution. Both are ruled out before the value is read.
        if (!number || !(number->isFixedValue() || number->isSolution()))
            return "number cell state";
        const int value = number->value();
        if (value < 0 || value > ns || value % numberMultiple != 0)
            return "number range or multiple";
        // Shown cells are recorded as g and hidden ones as a question mark, for the scheme checks
        // further down.
        pattern += number->isFixedValue() ? 'g' : '?';
        if (i + 1 == n)
            break;
        const OpValueVisPair upper = exercise.upperOperand(static_cast<std::size_t>(i));
        if (upper.value.absoluteValue <= 0 || !signAllowed(config.arithmeticOperation(), upper.value.sign))
            return "operand sign or zero";
        // Factors and divisors are exempt from the multiple rule, so 500 * 2 is fine where + 2
        // would not be.
        const bool additive = upper.value.sign == OperandSign::Add || upper.value.sign == OperandSign::Subtract;
        if (additive && upper.value.absoluteValue % operandMultiple != 0)
            return "operand multiple";
        if (applied(value, upper.value) != exercise.numberElement(static_cast<std::size_t>(i + 1))->value())
            return "chain";
        pattern += upper.visibility == ItemVisibility::Always ? 'g' : '?';
        if (both) {
            const OpValueVisPair lower = exercise.lowerOperand(static_cast<std::size_t>(i));
            // The lower arrow must undo the upper one, so + 3 needs - 3, and both must be shown or
            // hidden together.
            OperandValue inverse = upper.value;
            inverse.invertSign();
            if (!(lower.value == inverse) || lower.visibility != upper.visibility)
                return "lower operand";
        }
    }
    // pattern alternates number, operand, number ...
    const auto numberAt = [&](int i) { return pattern[static_cast<std::size_t>(2 * i)] == 'g'; };
    // With three numbers the pattern has five characters, and operand 1 is at index 3, between
    // numbers 1 and 2.
    const auto operandAt = [&](int i) { return pattern[static_cast<std::size_t>(2 * i + 1)] == 'g'; };
    int givenNumbers = 0;
    int givenOperands = 0;
    for (int i = 0; i < n; ++i)
        givenNumbers += numberAt(i);
    for (int i = 0; i + 1 < n; ++i)
        givenOperands += operandAt(i);
    // The scheme asked for is checked against which cells are shown. Schemes without a case have
    // no fixed pattern and rely on the solvability check that follows.
    switch (requested) {
    case Scheme::StartNumberGiven:
    case Scheme::EndNumberGiven:
        if (givenOperands != n - 1 || givenNumbers != 1 || !numberAt(requested == Scheme::StartNumberGiven ? 0 : n - 1))
            return "start or end pattern";
        break;
    case Scheme::AllNumbersGiven:
        if (givenNumbers != n || givenOperands != 0)
            return "all numbers pattern";
        break;
    case Scheme::PairWiseMixed:
        if (!numberAt(0))
            return "pair-wise start";
        // In every step exactly one of the operand and the number it leads to is shown, so the
        // pupil can work from left to right.
        for (int i = 1; i < n; ++i)
            if (numberAt(i) == operandAt(i - 1))
                return "pair-wise step";
        break;
    case Scheme::Mixed:
        if (givenNumbers + givenOperands > 2 * n - 1)
            return "mixed count";
        break;
    default:
        break;
    }
    // Two of three known in a step give the third, until nothing changes.
    std::vector<bool> numbers(static_cast<std::size_t>(n));
    std::vector<bool> operands(static_cast<std::size_t>(n - 1));
    for (int i = 0; i < n; ++i)
        numbers[static_cast<std::size_t>(i)] = numberAt(i);
    for (int i = 0; i + 1 < n; ++i)
        operands[static_cast<std::size_t>(i)] = operandAt(i);
    // Knowledge can also travel backwards, which is why one pass is not enough. With only the last
    // of three numbers and both operands shown, the first pass finds number 1 and the second finds
    // number 0. A filled step counts 3 and is not touched again, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
            const int known = numbers[i] + numbers[i + 1] + operands[i];
            if (known == 2) {
                numbers[i] = numbers[i + 1] = operands[i] = true;
                changed = true;
            }
        }
    }
    // A cell still unknown here cannot be derived from what the pupil sees.
    for (const bool known : numbers)
        if (!known)
            return "unsolvable number";
    for (const bool known : operands)
        if (!known)
            return "unsolvable operand";
    return {};
}

TEST(ArrowImagePropertyTests, GeneratedImagesKeepTheirPromises)
{
    const SeededEngine seeded(20231223);
    const ArrowImageDrillforge generator;
    // The values include both ends of the ranges where the multiple rules change: 1000, 999999 and
    // 1000000.
    const std::vector<int> numberSpaces{5, 9, 12, 19, 20, 50, 99, 100, 500, 1000, 5000, 999999, 1000000, 2000000};
    using In1000 = Config::AllowedValueInNS1000;
    using In1000000 = Config::AllowedValueInNS1000000;
    int generated = 0;
    int withCells = 0;
    // The limit is checked only between rounds of 6 * 14 = 84 combinations, so the total may go
    // somewhat past 10000. Combinations that are skipped as invalid do not count.
    for (int round = 0; generated < 10000; ++round) {
        for (int operation = 0; operation <= 5; ++operation) {
            for (const int ns : numberSpaces) {
                const int scheme = (round + operation + ns) % 6;
                Config config;
                config.setArithmeticOperation(static_cast<Op>(operation));
                config.setNumberSpace(ns);
                config.setVisibilityScheme(static_cast<Scheme>(scheme));
                // The scheme repeats every six rounds, and dividing the round by six flips the
                // direction at that pace, so each scheme meets both settings.
                config.setBothDirections((round / 6 + operation) % 2 == 1);
                config.setRandomNumValues(round % 3 != 0);
                config.setAllowedValuesInNS1000(static_cast<In1000>((round + ns) % 3));
                config.setAllowedValuesInNS1000000(static_cast<In1000000>(round % 2));
                // This starts at the minimum for the settings made so far, so those have to be in
                // place before this line. Up to six more numbers are added, and the result is
                // brought into the valid range before the configuration is validated.
                config.setNumValues(ArrowImageDrillforge::minNumValues(config) + round % 7);
                generator.ensureValidNumValues(config);
                if (!generator.validateConfiguration(config))
                    continue;
                const auto exercise = generator.generate(config);
                // Counted before the test for cells, so images that come back empty weigh against
                // the nine in ten required at the end.
                ++generated;
                if (exercise->getElementCount() == 0)
                    continue;
                ++withCells;
                // The scheme comes from the configuration handed to the generator, while the other
                // rules are read from the one inside the image.
                Scheme requested = config.visibilityScheme();
                const std::string broken = requested == Scheme::Random ? violation(*exercise, Scheme::Random)
                                                                       : violation(*exercise, requested);
                ASSERT_EQ(broken, "") << serialization::Json(save(*exercise)).dump();
                // The generator's own validation has to agree with the separate checks above.
                ASSERT_TRUE(generator.validate(*exercise));
            }
        }
    }
    // Valid settings nearly always give an image.
    EXPECT_GT(withCells, generated * 9 / 10);
}

} // namespace
} // namespace JXV::exercise::test
