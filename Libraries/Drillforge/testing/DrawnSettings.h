// Test support: settings drawn across the whole space a teacher can reach, for the settings tests and the benchmark.
#pragma once
// Settings drawn across the whole space a teacher can reach, not from a short list of values: the
// settings tests and the generation benchmark draw the same ones from the same seeds.

#include <Drillforge/ArithmeticTable/ArithmeticTableExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodExerciseConfig.h>
#include <Drillforge/WrittenMethods/WrittenMethodsExerciseConfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace JXV::generator::drawnSettings {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;

// A value in [low, high].
inline int drawBetween(std::mt19937& settings, int low, int high)
{
    // The remainder of one raw output picks among high - low + 1 values: for -3 to 30 there are
    // 34, so an output of 33 gives 30. Low must not exceed high, as a span of 0 would divide by
    // zero. Each call takes one output, so adding, dropping or reordering draws changes all that
    // follows from the same seed.
    return low + static_cast<int>(settings() % static_cast<unsigned>(high - low + 1));
}

// True in about percent of the draws.
inline bool drawChance(std::mt19937& settings, int percent)
{
    // The draw runs from 1 to 100, so 0 percent is never true and 100 is true each time; one
    // output is used either way.
    return drawBetween(settings, 1, 100) <= percent;
}

// A value spread evenly over the orders of magnitude from low to high.
inline int drawSpread(std::mt19937& settings, int low, int high)
{
    // Low must be at least 1, as the logarithm of 0 is not finite.
    const double from = std::log(static_cast<double>(low));
    const double to = std::log(static_cast<double>(high));
    // An even step on the logarithmic scale: from 2 to 1000000, the middle draw of 500000 gives
    // the square root of 2000000, about 1414, where an even draw would give about 500000.
    const double at = from + (to - from) * static_cast<double>(drawBetween(settings, 0, 1000000)) / 1e6;
    // The clamp holds the ends against rounding in the logarithm and its inverse.
    return std::clamp(static_cast<int>(std::lround(std::exp(at))), low, high);
}

// Mostly none; else digits and wildcards of a random length, now and then a stray character.
inline std::string drawFormula(std::mt19937& settings, int percentSet, int longest)
{
    // An unset formula costs one output, a set one at least three more, so the chance also shifts
    // the draws that follow.
    if (!drawChance(settings, percentSet))
        return "";
    std::string formula;
    // Longest must be at least 1, or the draw would have an empty range.
    for (int i = drawBetween(settings, 1, longest); i > 0; --i) {
        const int kind = drawBetween(settings, 1, 100);
        // Of 100 kinds, 60 give 'x', 37 a digit, 2 a capital 'X' and 1 the letter 'a'. Only a
        // digit takes a second draw.
        formula += kind <= 60 ? 'x' : kind <= 97 ? static_cast<char>('0' + drawBetween(settings, 0, 9)) : kind <= 99 ? 'X' : 'a';
    }
    return formula;
}

inline DecadicOverrunStatus drawOverrun(std::mt19937& settings)
{
    // Status 0 comes in 40 of 100 draws, 1 and 2 in about 30 each.
    return static_cast<DecadicOverrunStatus>(drawChance(settings, 40) ? 0 : drawBetween(settings, 1, 2));
}

// The loops below draw level by level in this order, so reordering the array gives other settings
// from the same seed.
inline constexpr DecadicOverrunLevel kLevels[3] = {DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                            DecadicOverrunLevel::Thousand};

inline exercise::WrittenMethodsExerciseConfig drawWritten(std::mt19937& settings)
{
    exercise::WrittenMethodsExerciseConfig config;
    // The value 5 comes in 3 of 100 draws, otherwise 0 to 3 evenly.
    config.setArithmeticOperation(static_cast<ArithmeticOperation>(drawChance(settings, 3) ? 5 : drawBetween(settings, 0, 3)));
    const int size = drawBetween(settings, 1, 10);
    // Two settings in ten stay small and may be zero or negative, three reach 1100, and half are
    // spread by magnitude up to 1000000.
    config.setMaxValue(size <= 2 ? drawBetween(settings, -3, 30) : size <= 5 ? drawBetween(settings, 2, 1100) : drawSpread(settings, 2, 1000000));
    // The inner chance is an argument, so it is drawn before the count. It only lets 0 into the
    // range, and 0 then comes once in 13 draws.
    config.setNumExercises(static_cast<std::size_t>(drawChance(settings, 2) ? 1001 : drawBetween(settings, drawChance(settings, 3) ? 0 : 1, 12)));
    config.setNumInputValues(static_cast<std::size_t>(drawBetween(settings, 0, 7)));
    config.setDivisionWithRemainder(drawChance(settings, 50));
    config.setAllowOverruns(drawChance(settings, 50));
    config.setFirstValueFormula(drawFormula(settings, 35, 6));
    config.setFollowingValuesFormula(drawFormula(settings, 35, 5));
    return config;
}

inline exercise::ArithmeticTableExerciseConfig drawTable(std::mt19937& settings)
{
    using Config = exercise::ArithmeticTableExerciseConfig;
    Config config;
    config.setArithmeticOperation(static_cast<ArithmeticOperation>(drawChance(settings, 4) ? 5 : drawBetween(settings, 0, 3)));
    if (config.arithmeticOperation() == static_cast<ArithmeticOperation>(2))
        config.setArithmeticOperation(ArithmeticOperation::Multiplication);
    // Usually 1 to 10; in 2 of 100 draws the product gives one of the extremes 0 or 101. The two
    // calls below draw separately, so a table may be extreme in one direction only.
    const auto count = [&] {
        return static_cast<std::uint64_t>(drawChance(settings, 2) ? drawBetween(settings, 0, 1) * 101 : drawBetween(settings, 1, 10));
    };
    config.setNumValuesX(count());
    config.setNumValuesY(count());
    const int size = drawBetween(settings, 1, 10);
    config.setNumberSpace(size <= 3 ? drawBetween(settings, 0, 30) : size <= 7 ? drawBetween(settings, 5, 1500) : drawSpread(settings, 5, 100000));
    for (int position = 0; position < 3; ++position)
        config.setOverrunStatusForDigit(position, drawOverrun(settings));
    // The formulas may be one place longer than the number space: 1500 has 4 digits, so up to 5
    // characters are drawn.
    const int digits = static_cast<int>(std::to_string(std::max(config.numberSpace(), 1)).size());
    config.setLimitingFormulaX(drawFormula(settings, 30, digits + 1));
    config.setLimitingFormulaY(drawFormula(settings, 30, digits + 1));
    config.setNumHiddenValuesX(static_cast<std::uint64_t>(drawBetween(settings, 0, 4)));
    config.setNumHiddenValuesY(static_cast<std::uint64_t>(drawBetween(settings, 0, 4)));
    // Six in ten tables take a nonempty combination of the low 11 bits, two a single bit out of
    // all 32, and two a raw 32-bit output, which may be negative as an int.
    const int rows = drawBetween(settings, 1, 10);
    if (rows <= 6)
        config.setTimesTableRowFlags(drawBetween(settings, 1, 2047));
    else if (rows <= 8)
        config.setTimesTableRowFlags(1 << drawBetween(settings, 0, 31));
    else
        config.setTimesTableRowFlags(static_cast<int>(settings()));
    config.setTimesTableRowOrder(static_cast<Config::RowOrder>(drawBetween(settings, 0, 1)));
    config.setFirstMultiplicationFactor(static_cast<Config::MultiplicationFactor>(drawBetween(settings, 0, 4)));
    return config;
}

inline exercise::PartialWrittenMethodExerciseConfig drawPartial(std::mt19937& settings)
{
    exercise::PartialWrittenMethodExerciseConfig config;
    config.setExerciseCount(static_cast<std::uint64_t>(drawChance(settings, 15) ? drawBetween(settings, 11, 60) : drawBetween(settings, 1, 10)));
    const auto operation = static_cast<ArithmeticOperation>(drawChance(settings, 3) ? 3 : drawBetween(settings, 0, 1));
    config.setArithmeticOperation(operation);
    auto& terms = *config.graphBasedExerciseConfig();
    // In 5 of 100 draws the terms get Addition whatever the exercise has, so the two
    // configurations can disagree.
    terms.setArithmeticOperation(drawChance(settings, 95) ? operation : ArithmeticOperation::Addition);
    terms.setNumberSpace(drawChance(settings, 30) ? drawBetween(settings, 0, 250) : drawSpread(settings, 10, 1000000));
    terms.setZeroValuesAllowed(drawChance(settings, 5));
    // Node 1 has its own odds: its minimum starts at 8 rather than -1, and its formula is set in
    // 25 rather than 12 of 100 draws. Minimums ignore the number space, so one of 300 can meet a
    // space of 20, a setting that may have no solution.
    for (int node = 0; node < 3; ++node) {
        if (drawChance(settings, 25))
            terms.setMinimumValueOfNode(node, node == 1 ? drawBetween(settings, 8, 300) : drawBetween(settings, -1, 300));
        const int digits = static_cast<int>(std::to_string(std::max(terms.numberSpace(), 1)).size());
        terms.setLimitingFormula(node, drawFormula(settings, node == 1 ? 25 : 12, digits));
    }
    // A level not chosen keeps the configuration's default. With the 60 percent of drawOverrun,
    // about 24 in 100 levels get status 1 or 2.
    for (const auto level : kLevels)
        if (drawChance(settings, 40))
            terms.setOverrunState(level, drawOverrun(settings));
    return config;
}

inline exercise::NumberOperationsExerciseConfig drawOperations(std::mt19937& settings)
{
    using Config = exercise::NumberOperationsExerciseConfig;
    Config config;
    // Four flag bits, normally with at least one set. The empty set is let in by 3 of 100 draws
    // and then comes once in 16.
    config.setArithmeticOperations(static_cast<Config::ArithmeticOperationFlags>(drawBetween(settings, drawChance(settings, 3) ? 0 : 1, 15)));
    config.setComputationalAdvantage(static_cast<Config::ComputationalAdvantage>(drawBetween(settings, 0, 4)));
    config.setDivWithRemainder(drawChance(settings, 50));
    config.setVisibilityScheme(static_cast<Config::VisibilityScheme>(drawBetween(settings, 1, 5)));
    config.setAvoidRemainderZero(drawChance(settings, 50));
    config.setRemainderAlwaysVisible(drawChance(settings, 30));
    config.setShowCompleteExercise(drawChance(settings, 50));
    config.setLayoutConfiguration(static_cast<std::uint64_t>(drawBetween(settings, 1, 3)),
                                  static_cast<std::uint64_t>(drawBetween(settings, 1, 6)), 1);
    if (drawChance(settings, 40))
        config.setMulDivNumberSpaceType(exercise::MulDivNumberSpaceType::TimesTable);
    config.setNumberSpace(drawChance(settings, 35) ? drawBetween(settings, -2, 60) : drawSpread(settings, 5, 1000000));
    for (const auto level : kLevels)
        if (drawChance(settings, 35))
            config.setOverrunStatus(level, drawOverrun(settings));
    config.setZeroValuesAllowed(drawChance(settings, 30));
    if (drawChance(settings, 25)) {
        // The number space may be drawn as low as -2; raising it to 1 keeps a minus sign from
        // counting as a digit.
        const int digits = static_cast<int>(std::to_string(std::max(config.numberSpace(), 1)).size());
        // Two formulas are drawn into locals before the call, because C++ leaves the order of
        // argument evaluation open: with a single draw left inside the call, the sequence is
        // fixed. Each formula is set half the time, so all three are empty in one case of eight.
        const std::string first = drawFormula(settings, 50, digits);
        const std::string operand = drawFormula(settings, 50, digits);
        config.setLimitingFormulasForAll(first, operand, drawFormula(settings, 50, digits));
    }
    return config;
}

} // namespace JXV::generator::drawnSettings
