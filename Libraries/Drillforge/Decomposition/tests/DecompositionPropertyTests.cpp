// Seeded property loop: generated decompositions over operations, levels, number spaces, schemes
// and both modes, each checked against what a decomposition promises.

#include "DecompositionAnswerTestSupport.h"
#include "DecompositionTestSupport.h"

#include <Drillforge/Resolver/DecompositionExerciseResolver.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace JXV::exercise::test {
namespace {

using generator::test::SeededEngine;
using Int64 = std::int64_t;

// Empty when the exercise keeps every promise, else what it breaks.
std::string violation(const IDecompositionExercise& exercise)
{
    const Config& config = *exercise.actualConfig();
    // Checked first, because everything below reads cells 0 to 5 by index.
    if (exercise.getElementCount() != 6)
        return "cell count";
    const bool addition = config.arithmeticOperation() == ArithmeticOperation::Addition;
    std::array<Int64, 6> v{};
    for (unsigned i = 0; i < 6; ++i)
        v[i] = exercise.numberValue(i);
    // The names bind by position, so they must follow the exercise's cell order.
    const auto [F, R, I, S, P, Q] = v;
    const auto apply = [addition](Int64 a, Int64 b) { return addition ? a + b : a - b; };
    // Together these imply S = P + Q for both operations. Addition: 47 + 38 = 85 through I = 50
    // has P = 3, Q = 35. Subtraction: 85 - 38 = 47 through I = 80 has P = 5, Q = 33.
    if (apply(F, S) != R || apply(F, P) != I || apply(I, Q) != R)
        return "relations";
    const Int64 space = config.activeGenCompConfig()->numberSpace();
    for (const Int64 value : v)
        if (value < 0 || value > space)
            return "beyond the number space";
    resolver::DecompositionExerciseResolver boundary(config.arithmeticOperation());
    boundary.setOverrunLevel(static_cast<int>(config.overrunLevel()));
    if (I % static_cast<Int64>(config.overrunLevel()) != 0 ||
        !boundary.validate({std::to_string(F), std::to_string(R), std::to_string(I)}))
        return "level multiple";

    const int scheme = static_cast<int>(config.visibilityScheme());
    const auto given = DecompositionDrillforge::givenCells(config.visibilityScheme());
    std::array<bool, 6> known{};
    for (unsigned i = 0; i < 6; ++i) {
        const bool solution = exercise.isNumberSolution(i);
        // The whole range test is the condition: outside 1 to 8 every cell must be a solution,
        // inside a cell is one exactly when the scheme does not give it.
        if (scheme < 1 || scheme > 8 ? !solution : solution == given[i])
            return "marks of scheme " + std::to_string(scheme);
        known[i] = !solution;
    }
    // Here no cell is known, so there is nothing to derive the others from.
    if (scheme < 1 || scheme > 8)
        return {};
    if (const std::string open = underivableCell(known); !open.empty())
        return open + " not derivable under scheme " + std::to_string(scheme);
    return {};
}

TEST(DecompositionPropertyTests, GeneratedDecompositionsKeepTheirPromises)
{
    const SeededEngine seeded(20240118);
    const DecompositionDrillforge generator;
    const std::vector<int> numberSpaces{12, 20, 50, 100, 101, 500, 1000, 1001, 5000, 100000, 1000000};
    const std::vector<DecadicOverrunLevel> levels{DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                                  DecadicOverrunLevel::Thousand};
    int generated = 0;
    int usable = 0;
    int filled = 0;
    // The count is tested only between rounds of 2 * 3 * 11 = 66 exercises, so the loop ends after
    // 152 rounds with 10032.
    for (int round = 0; generated < 10000; ++round) {
        for (const ArithmeticOperation op : {ArithmeticOperation::Addition, ArithmeticOperation::Subtraction}) {
            for (const DecadicOverrunLevel level : levels) {
                for (const int ns : numberSpaces) {
                    const int scheme = (round + ns + static_cast<int>(level)) % 10;
                    Config config = configWith(op, ns, level, static_cast<Scheme>(scheme));
                    // The scheme repeats every 10 rounds and the mode every 2, so one operation,
                    // space and level meets a given scheme in one mode only. The odd spaces 101
                    // and 1001 meet it in the other.
                    config.setExtendedMode((round + static_cast<int>(op)) % 2 == 1);
                    // Called before the configuration is validated, so refused settings reach the
                    // generator too.
                    const auto exercise = generator.generate(config);
                    ++generated;
                    // Refused settings, and schemes that give no cell, make no exercise.
                    if (!generator.validateConfiguration(config) || scheme < 1 || scheme > 8) {
                        ASSERT_EQ(exercise->getElementCount(), 0u) << savedJson(config).dump();
                        continue;
                    }
                    ++usable;
                    // A single empty result is tolerated; the share of them is bounded after the
                    // loop.
                    if (exercise->getElementCount() == 0)
                        continue;
                    ++filled;
                    const std::string broken = violation(*exercise);
                    ASSERT_EQ(broken, "") << savedJson(*exercise).dump();
                    ASSERT_TRUE(generator.validate(*exercise)) << savedJson(*exercise).dump();
                }
            }
        }
    }
    // Settings the term generator can serve nearly always give a decomposition.
    EXPECT_GT(filled, usable * 9 / 10);
    // Guards against a run that checks hardly anything: of 10032 generated, at least 3345 must be
    // usable.
    EXPECT_GT(usable, generated / 3);
}

} // namespace
} // namespace JXV::exercise::test
