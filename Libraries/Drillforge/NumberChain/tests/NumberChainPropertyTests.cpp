// Seeded property loop: generated chains over ring counts, number spaces, step sizes, operations,
// allowed values and schemes, each checked against what a chain promises.

#include "NumberChainTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace JXV::exercise::test {
namespace {

using generator::test::SeededEngine;
using Int64 = std::int64_t;

// The rings each fixed scheme gives, for n rings (scheme 4 is checked by its shape).
std::set<std::string> patternsOf(int scheme, std::size_t n)
{
    // Builds one pattern from the positions given. The schemes count back from n, so n must be at
    // least 3 or n - 3 would wrap around; violation turns away fewer than five rings before
    // calling.
    const auto with = [n](std::initializer_list<std::size_t> given) {
        std::string pattern(n, '?');
        for (const std::size_t i : given)
            pattern[i] = 'g';
        return pattern;
    };
    switch (scheme) {
    case 0:
        return {with({0, 1, 2})};
    case 1:
        return {with({0, 1, 2, n - 1})};
    case 2:
        return {with({n - 1, n - 2, n - 3})};
    case 3:
        return {with({n - 1, n - 2, n - 3, 0})};
    case 4: {
        std::set<std::string> patterns;
        // Starting at 1 leaves out the first ring, and k + 3 < n leaves out the last. Five rings
        // allow only k = 1, ten allow 1 to 6.
        for (std::size_t k = 1; k + 3 < n; ++k)
            patterns.insert(with({k, k + 1, k + 2}));
        return patterns;
    }
    default: {
        // Any scheme value other than 0 to 4 lands here and accepts what those five schemes give.
        // The recursion goes one level deep, since each stays below 5.
        std::set<std::string> patterns;
        for (int each = 0; each <= 4; ++each)
            patterns.merge(patternsOf(each, n));
        return patterns;
    }
    }
}

// Empty when the chain keeps every promise, else what it breaks.
std::string violation(const INumberChainExercise& chain, int scheme)
{
    // The bounds come from the configuration inside the chain, which is the repaired one; the
    // requested settings may never have been reachable.
    const Config& config = *chain.actualConfig();
    const std::size_t n = chain.getElementCount();
    // This comes first because values[0] and the patterns below rely on having enough rings.
    if (n < 5 || static_cast<int>(n) > config.getMaxRingCount() || static_cast<int>(n) != config.ringCount())
        return "ring count";
    const std::vector<int> values = valuesOf(chain);
    if (values[0] < config.getMinStartValue())
        return "start value";
    for (std::size_t i = 0; i < n; ++i) {
        // Stricter than validateValues, which lets an adding chain start at 0: a generated chain
        // has to start at 1 or above.
        if (values[i] < 1 || values[i] > config.numberSpace())
            return "value outside [1, number space]";
        if (config.isTensCase() && values[i] % 10 != 0)
            return "no multiple of ten";
        if (i > 0) {
            // Worked out in 64 bits so that a wrong chain cannot overflow the check itself:
            // 1000000 * 5000 is already past the range of int.
            const Int64 expected = config.arithmOperation() == ArithmeticOperation::Addition
                                       ? Int64(values[i - 1]) + config.stepSize()
                                       : Int64(values[i - 1]) * config.stepSize();
            if (values[i] != expected)
                return "step";
        }
    }
    // The scheme is the one the test asked for, not the one stored in the chain, so a repair that
    // swapped the scheme would be noticed.
    if (patternsOf(scheme, n).count(patternOf(chain)) == 0)
        return "pattern " + patternOf(chain) + " for scheme " + std::to_string(scheme);
    return {};
}

TEST(NumberChainPropertyTests, GeneratedChainsKeepTheirPromises)
{
    const SeededEngine seeded(31337);
    const NumberChainDrillforge generator;
    // Many pairs cannot work as requested, such as step 5000 in a space of 5, so the loop
    // exercises the repair as much as the drawing.
    const std::vector<int> numberSpaces{5, 9, 20, 50, 99, 100, 250, 999, 1000, 1005, 20000, 1000000};
    const std::vector<int> steps{1, 2, 3, 5, 10, 17, 40, 200, 5000};
    int generated = 0;
    // The total is tested only between rounds. A round makes 2 * 12 * 9 = 216 chains, so the loop
    // ends after 47 rounds with 10152.
    for (int round = 0; generated < 10000; ++round) {
        for (const ArithmeticOperation op : {ArithmeticOperation::Addition, ArithmeticOperation::Multiplication}) {
            for (const int ns : numberSpaces) {
                for (const int step : steps) {
                    // The sum of round and step moves the ring count along: round 0 with step 5
                    // asks for 5 + 5 = 10 rings, round 1 with step 5 gives 6 % 7 = 6 and leaves
                    // the count to be drawn.
                    const int rings = (round + step) % 7 == 6 ? 0 : 5 + (round + step) % 6; // 0: drawn
                    const int scheme = (round + ns + step) % 6;
                    const auto allowed = static_cast<Allowed>((round / 2 + step) % 2);
                    const Config config = chainConfig(ns, op, step, rings, static_cast<Scheme>(scheme), allowed);
                    const auto chain = generator.generate(config);
                    ++generated;
                    // The dumped configuration in the message is enough to repeat a failing case
                    // by itself.
                    ASSERT_NE(chain->getElementCount(), 0u) << savedJson(config).dump();
                    const std::string broken = violation(*chain, scheme);
                    ASSERT_EQ(broken, "") << savedJson(*chain).dump();
                    ASSERT_TRUE(generator.validate(*chain));
                    // Checks the settings kept in the chain, which must be acceptable even when
                    // the requested ones were not.
                    ASSERT_TRUE(generator.validateConfiguration(*chain->actualConfig()));
                }
            }
        }
    }
}

} // namespace
} // namespace JXV::exercise::test
