// Seeded property loop: many generated comparisons over number spaces, flags, counts and formulas.

#include "ComparisonTestSupport.h"

#include <Drillforge/FormulaBasedNumber.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace JXV::generator {
namespace {

using exercise::test::configOf;
using exercise::test::pairsOf;
using test::SeededEngine;

// An empty formula sets no limit, so it is answered here without asking matchesFormula.
bool matches(int value, const std::string& formula)
{
    return formula.empty() || FormulaBasedNumber::matchesFormula(value, formula);
}

TEST(NumberComparisonPropertyTests, GeneratedComparisonsKeepTheirPromises)
{
    const SeededEngine seeded(1223);
    const NumberComparisonDrillforge generator;
    const std::vector<int> numberSpaces{5, 9, 10, 20, 99, 100, 1000, 12345, 100000, 1000000};
    const std::vector<std::pair<std::string, std::string>> formulas{
        {"", ""}, {"x", ""}, {"", "xx"}, {"x5", ""}, {"xx", "x"}, {"x", "xx"}, {"1x", "x0"}, {"xxx", "xxx"}, {"3xxx", ""}};
    int generated = 0;
    int ideal = 0;
    // Runs until enough configurations were accepted, checking only between rounds; refused ones
    // do not count. The lists must therefore keep combinations that can be generated, or the loop
    // would not end.
    for (int round = 0; generated < 10000; ++round) {
        for (const int ns : numberSpaces) {
            // The index moves by one each round, so within nine rounds every number space meets
            // every formula pair.
            const auto& [left, right] = formulas[static_cast<std::size_t>(round + ns) % formulas.size()];
            const bool zero = round % 2 == 1;
            // Together with zero this covers all four flag combinations in four rounds.
            const bool equality = (round / 2) % 2 == 1;
            const auto count = static_cast<std::uint64_t>((round * 7 + ns) % 41);
            const auto config = configOf(ns, count, zero, equality, left, right);
            if (!generator.validateConfiguration(*config))
                continue;
            const auto exercise = generator.generate(*config);
            ++generated;
            const int m = zero ? 0 : 1;
            const auto pairs = pairsOf(*exercise);
            // Fewer tasks than asked are allowed here; the exact count is required only with the
            // ideal flag.
            ASSERT_LE(pairs.size(), count);
            for (const auto& [l, r] : pairs) {
                ASSERT_TRUE(l >= m && l <= ns && r >= m && r <= ns) << l << " " << r << " in " << ns;
                ASSERT_TRUE(matches(l, left) && matches(r, right)) << l << " " << r << " " << left << "/" << right;
                // 0/0 is excluded even when zero and equality are both allowed.
                ASSERT_FALSE(l == 0 && r == 0);
                ASSERT_TRUE(equality || l != r);
            }
            if (!exercise->hasIdealDistribution())
                continue;
            ++ideal;
            // The wanted spread: every task, no repeats, each comparison at least its floored share.
            ASSERT_EQ(pairs.size(), count);
            ASSERT_FALSE(exercise->hasDuplicates());
            std::size_t less = 0;
            std::size_t greater = 0;
            std::size_t equal = 0;
            for (const auto& [l, r] : pairs)
                (l < r ? less : l > r ? greater : equal)++;
            // Floored shares are lower bounds. Seven tasks with equality need at least 2 less, 2
            // greater and 1 equal; the other two may fall anywhere.
            const double lessShare = static_cast<double>(count) * (equality ? 0.4 : 0.5);
            EXPECT_GE(less, static_cast<std::size_t>(std::floor(lessShare)));
            EXPECT_GE(greater, static_cast<std::size_t>(std::floor(lessShare)));
            if (equality) {
                EXPECT_GE(equal, static_cast<std::size_t>(std::floor(static_cast<double>(count) * 0.2)));
            }
            ASSERT_TRUE(generator.validate(*exercise));
        }
    }
    // Without this, a generator that always cleared the flag would skip the spread checks and
    // still pass.
    EXPECT_GT(ideal, generated / 4);
}

} // namespace
} // namespace JXV::generator
