/*
 * Pins the helpers for number ranges, carry levels and times table row flags to fixed tables of
 * expected values. The tests use no fixture and share no state, so their order does not matter.
 * Vectors are compared element by element, which makes the order of levels, rows and combinations
 * part of what is checked.
 */
#include "TestSupport.h"

#include <Drillforge/DataStructures.h>

#include <gmock/gmock.h>

namespace JXV::generator::test {
namespace {

using exercise::DecadicOverrunLevel;
using namespace DataStructures;

TEST(DataStructuresTests, FractionsNarrowARange)
{
    const struct
    {
        // Fractions are taken of the span and rounding goes down: 0.8999999761581421 of 10 to 30
        // lies just under 28 and gives 27, and the middle of the full int range is -0.5 and gives
        // -1, not 0.
        double lower, upper;
        int min, max;
        int expectedMin, expectedMax;
    } cases[] = {
        {0.25, 0.75, 0, 100, 25, 75},
        {0.0, 0.8999999761581421, 10, 30, 10, 27},
        {0.0, 1.0, -40, 7, -40, 7},
        {0.6, 0.2, 0, 100, 60, 60},   // an upper part below the lower one
        {0.0, 1.0, -2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647},
        {0.5, 1.0, -2147483647 - 1, 2147483647, -1, 2147483647},
    };
    for (const auto& c : cases) {
        int min = c.min;
        int max = c.max;
        PercentageValueRangeToUse(c.lower, c.upper).applyTo(min, max);
        EXPECT_EQ(std::pair(min, max), std::pair(c.expectedMin, c.expectedMax)) << c.lower << " " << c.upper;
    }
    int min = 3;
    int max = 9;
    PercentageValueRangeToUse().applyTo(min, max);
    EXPECT_EQ(std::pair(min, max), std::pair(3, 9));
}

TEST(DataStructuresTests, OverrunLevelsFollowTheNumberSpace)
{
    EXPECT_EQ(overrunLevelForDigitPos(0), DecadicOverrunLevel::Ten);
    EXPECT_EQ(overrunLevelForDigitPos(1), DecadicOverrunLevel::Hundred);
    EXPECT_EQ(overrunLevelForDigitPos(2), DecadicOverrunLevel::Thousand);

    using Levels = std::vector<DecadicOverrunLevel>;
    const Levels ten{DecadicOverrunLevel::Ten};
    const Levels upToHundred{DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred};
    const Levels all{DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand};
    // A level opens only once the number space is larger than it: 100 still has just Ten, 101 adds
    // Hundred.
    const std::pair<int, Levels> cases[] = {{10, {}},           {11, ten},  {20, ten}, {100, ten},
                                            {101, upToHundred}, {1000, upToHundred},   {1001, all},
                                            {10000, all},       {-5, {}}};
    for (const auto& [numberSpace, levels] : cases)
        EXPECT_EQ(allowedOverrunLevelsForNumberSpace(numberSpace), levels) << numberSpace;
}

TEST(DataStructuresTests, TimesTableRowsComeFromFlagBits)
{
    EXPECT_TRUE(getTimesTableRowsFromFlag(0).empty());
    // Bit n - 1 stands for row n, so bits 0, 2 and 9 give rows 1, 3 and 10. The sign bit must
    // still count, as row 32.
    EXPECT_EQ(getTimesTableRowsFromFlag(0b1000000101), (std::vector<int>{1, 3, 10}));
    EXPECT_EQ(getTimesTableRowsFromFlag(static_cast<int>(0x80000000u)), (std::vector<int>{32}));

    // Lower rows are decided first and taken before they are left out, while the last row is left
    // out first: 3 (rows 1 and 2), 7 (all three), 1, 5 (rows 1 and 3), then 2, 6 and 4 without row
    // 1.
    EXPECT_EQ(getAllCombinationsOfTimesTableRowsFlags(1, 3), (std::vector<int>{3, 7, 1, 5, 2, 6, 4}));
    EXPECT_EQ(getAllCombinationsOfTimesTableRowsFlags(1, 2), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(getAllCombinationsOfTimesTableRowsFlags(2, 4), (std::vector<int>{6, 14, 2, 10, 4, 12, 8}));
    EXPECT_EQ(getAllCombinationsOfTimesTableRowsFlags(5, 5), (std::vector<int>{16}));
    EXPECT_TRUE(getAllCombinationsOfTimesTableRowsFlags(4, 3).empty());

    // Every non-empty combination exactly once.
    auto combinations = getAllCombinationsOfTimesTableRowsFlags(1, 10);
    EXPECT_EQ(combinations.size(), 1023u);
    // adjacent_find sees only neighbours, so equal masks have to be sorted together first. With
    // 1023 distinct values between 1 and 1023 no mask can be absent.
    std::sort(combinations.begin(), combinations.end());
    EXPECT_EQ(std::adjacent_find(combinations.begin(), combinations.end()), combinations.end());
    EXPECT_EQ(combinations.front(), 1);
    EXPECT_EQ(combinations.back(), 1023);
}

} // namespace
} // namespace JXV::generator::test
