/*
 * Property tests that generate exercise sets over a grid of configurations and check the results
 * with rules of their own, next to the generator's own validate(). Each grid point becomes a
 * Setting, which configFor turns into a Config; the tasks then pass through holds, inRange and
 * marksFit one by one, and through seriesFit as a whole set. The grid test tolerates a small share
 * of empty or invalid sets, while the second test runs the default Config repeatedly and tolerates
 * none. Both tests share one const generator and set up a fixed seed before generating.
 */
#include "NumberOperationsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace JXV::exercise::test {
namespace properties {

const NumberOperationsDrillforge generatorUnderTest;

// 0 stands for the times table.
constexpr int kTimesTable = 0;

// One grid point of the first test. The flags are the loop's bit pattern, so 5 means the first and
// third operation flag are set.
struct Setting
{
    int flags;
    Advantage advantage;
    Scheme scheme;
    bool remainder;
    int numberSpace;
    std::uint64_t columns;
    std::uint64_t blocks;

    // Labels a failure in the trace. The enums print as the same numbers the loops count through,
    // and the times table shows up as number space 0.
    std::string text() const
    {
        return "flags " + std::to_string(flags) + ", advantage " + std::to_string(static_cast<int>(advantage)) +
               ", scheme " + std::to_string(static_cast<int>(scheme)) + ", remainder " + std::to_string(remainder) +
               ", number space " + std::to_string(numberSpace) + ", " + std::to_string(columns) + " x " +
               std::to_string(blocks);
    }
};

std::shared_ptr<Config> configFor(const Setting& setting)
{
    auto config = configWith(setting.flags, setting.advantage, setting.scheme, setting.remainder);
    // The marker 0 is never passed on as a number space: the times table selects its own type and
    // gets 100 instead.
    if (setting.numberSpace == kTimesTable) {
        config->setMulDivNumberSpaceType(MulDivNumberSpaceType::TimesTable);
        config->setNumberSpace(100);
    } else {
        config->setNumberSpace(setting.numberSpace);
    }
    config->setLayoutConfiguration(setting.columns, setting.blocks, 1);
    return config;
}

// The arithmetic, written out apart from the generator's own check.
bool holds(const Task& t)
{
    // Widened to long long before any arithmetic, so that products and sums are not computed in a
    // narrower type. The operand is stored as sign and absolute value, so b is the magnitude
    // alone.
    const long long a = t.firstValue.value;
    const long long b = t.operand.value.absoluteValue;
    const long long c = t.result.value;
    switch (t.operand.value.sign) {
    // A remainder on anything but a division is an error, even if the numbers add up. A negative
    // difference passes here; limits are left to inRange.
    case OperandSign::Add:
        return !t.remainder && a + b == c;
    case OperandSign::Subtract:
        return !t.remainder && a - b == c;
    case OperandSign::Multiply:
        return !t.remainder && a * b == c;
    case OperandSign::Divide: {
        const long long r = t.remainder ? t.remainder->value : 0;
        // For 17 : 5 = 3 remainder 2, 3 * 5 + 2 gives 17 and 2 lies below 5. Demanding r < b rules
        // out 2 remainder 7, which would also add up to 17; b > 0 rules out division by zero.
        return b > 0 && r >= 0 && r < b && c * b + r == a;
    }
    default:
        return false;
    }
}

bool inRange(const Task& t, const Config& config)
{
    const auto& addSub = *config.genCompAddSubConfig();
    const auto& mulDiv = *config.genCompMulDivConfig();
    const OperandSign sign = t.operand.value.sign;
    if (sign == OperandSign::Multiply || sign == OperandSign::Divide) {
        if (mulDiv.mulDivNumSpaceType() == MulDivNumberSpaceType::TimesTable)
            return t.allValuesInRange(0, 200);
        // The lower limit is 1 only if zeros are disallowed and the number space is at least 8;
        // smaller spaces may hold a 0 regardless of the option.
        return t.allValuesInRange(!mulDiv.zeroValuesAllowed() && mulDiv.numberSpace() >= 8 ? 1 : 0, mulDiv.numberSpace());
    }
    // Neighbor subtractions in a number space below 11 may contain 0 even when zeros are switched
    // off.
    const bool lowZero = addSub.zeroValuesAllowed() ||
                         (sign == OperandSign::Subtract && config.compAdvantage() == Advantage::Neighbor &&
                          addSub.numberSpace() < 11);
    return t.allValuesInRange(lowZero ? 0 : 1, addSub.numberSpace());
}

// The numbers a task asks for: bit 0 left, 1 right, 2 result, 3 remainder.
int marksOf(const ISingleNumberOperationsExercise& single)
{
    int marks = 0;
    marks |= single.isLeftOperandMarkedAsSolution() ? 1 : 0;
    marks |= single.isRightOperandMarkedAsSolution() ? 2 : 0;
    marks |= single.isResultMarkedAsSolution() ? 4 : 0;
    // The remainder mark is read only for divisions with a remainder, so bit 3 stays clear
    // otherwise. Result and remainder asked together give 4 + 8 = 12.
    if (single.isDivisionWithRemainder())
        marks |= single.isRemainderMarkedAsSolution() ? 8 : 0;
    return marks;
}

// Whether the task asks for what its scheme says (a factor or divisor that a 0 leaves open gives way
// to the result).
bool marksFit(const Task& t, int marks, const Config& config)
{
    const int numbers = marks & 7;
    const bool remainder = (marks & 8) != 0;
    // In 0 * x = 0 every x fits, and in 3 : x = 0 remainder 3 every x above 3 does, so asking for
    // that number would have no single answer.
    const bool open = (t.operand.value.sign == OperandSign::Multiply &&
                       (t.firstValue.value == 0 || t.operand.value.absoluteValue == 0)) ||
                      (t.operand.value.sign == OperandSign::Divide && t.result.value == 0);
    const bool hasRemainder = t.remainder.has_value();
    switch (config.visibilityScheme()) {
    case Scheme::ResultMissing:
        return numbers == 4 && remainder == (hasRemainder && !config.remainderAlwaysVisible());
    case Scheme::LeftOperandMissing:
        return (numbers == 1 || (open && numbers == 4)) && !remainder;
    case Scheme::RightOperandMissing:
        // When the result takes the divisor's place, the remainder must be asked along with it,
        // just as under ResultMissing, unless it is always visible.
        return (numbers == 2 && !remainder) ||
               (open && numbers == 4 && remainder == (hasRemainder && !config.remainderAlwaysVisible()));
    case Scheme::RandomMissing:
        // A remainder may be asked only together with the result: 12 passes, 9 and 10 fail.
        return (numbers == 1 || numbers == 2 || numbers == 4) && !(remainder && numbers != 4);
    case Scheme::RemainderMissing:
        return numbers == 0 && remainder;
    }
    return false;
}

// The series of the advantage hold between the tasks of each block (or column).
bool seriesFit(const std::vector<Task>& tasks, const Config& config)
{
    const std::uint64_t blocks = config.numBlocksPerColumn();
    const std::uint64_t rows = config.numRowsPerBlock();
    for (std::uint64_t column = 0; column < config.numColumns(); ++column) {
        const auto at = [&](std::uint64_t block, std::uint64_t row) -> const Task& {
            // Tasks lie column by column, then block by block. With 3 blocks of 2 rows, column 1,
            // block 2, row 1 is at (1 * 3 + 2) * 2 + 1 = 11. There is no bounds check, so tasks
            // must fill the whole layout.
            return tasks[(column * blocks + block) * rows + row];
        };
        // Starts anew for each column, as every column may have a step of its own.
        int step = 0;
        for (std::uint64_t block = 0; block < blocks; ++block) {
            switch (config.compAdvantage()) {
            case Advantage::Reversion:
                if (!at(block, 0).equalsValues(at(block, 1).reversed()))
                    return false;
                break;
            case Advantage::Swapped:
                if (!at(block, 0).equalsValues(at(block, 1).swapped()))
                    return false;
                break;
            case Advantage::Neighbor:
                for (std::uint64_t row = 1; row < 5; ++row)
                    if (!at(block, row).isNeighborTo(at(block, 0)))
                        return false;
                break;
            case Advantage::Analogies:
                // Block 0 has no predecessor, and a hidden task has nothing to compare; this break
                // leaves only the switch, so later blocks are still examined.
                if (block == 0 || at(block, 0).markedAsHidden)
                    break;
                if (block == 1)
                    step = at(0, 0).stepSizeTo(at(1, 0));
                // The first two blocks fix the step, and each later visible block must repeat it.
                // A step of 0 fails, which also happens if block 1 is hidden and a later one is
                // visible.
                if (step == 0 || at(block - 1, 0).stepSizeTo(at(block, 0)) != step)
                    return false;
                break;
            default:
                break;
            }
        }
    }
    return true;
}

TEST(NumberOperationsPropertyTests, SeededSettingsGiveSetsThatKeepTheirRules)
{
    // A named local, so it lives until the test ends.
    SeededEngine seeded(2024);
    std::set<std::string> seen;
    int settings = 0;
    int generated = 0;
    int valid = 0;
    int layout = 0;
    // 15 * 5 * 5 * 2 * 4 = 3000 combinations. Starting at 1 keeps at least one operation flagged,
    // which the division by flagged further down relies on.
    for (int bits = 1; bits <= 15; ++bits)
        for (int advantage = 0; advantage <= 4; ++advantage)
            for (int scheme = 1; scheme <= 5; ++scheme)
                for (const bool remainder : {false, true})
                    for (const int numberSpace : {20, 100, 1000, kTimesTable}) {
                        // Every layout of 1 ... 3 columns and 1 ... 6 blocks comes round in turn.
                        ++layout;
                        // layout is counted before any combination is skipped, so the shape
                        // depends only on the grid position. Layout 7 gives 7 % 3 + 1 = 2 columns
                        // and 7 / 3 % 6 + 1 = 3 blocks.
                        const Setting setting{bits,        static_cast<Advantage>(advantage),
                                              static_cast<Scheme>(scheme), remainder,
                                              numberSpace, static_cast<std::uint64_t>(layout % 3 + 1),
                                              static_cast<std::uint64_t>((layout / 3) % 6 + 1)};
                        const auto config = configFor(setting);
                        // Duplicates are recognized by the saved form of the config, not by the
                        // Setting. Invalid configs are dropped first and never enter seen.
                        if (!generatorUnderTest.validateConfiguration(*config) ||
                            !seen.insert(savedJson(*config).dump()).second)
                            continue;
                        SCOPED_TRACE(setting.text());
                        ++settings;
                        const auto exercise = generatorUnderTest.generate(*config);
                        // An empty set counts as a setting but not as generated, which lowers the
                        // first ratio checked at the end.
                        if (exercise->getElementCount() == 0)
                            continue;
                        ++generated;
                        // Fatal on purpose: seriesFit computes its indices from the layout, so a
                        // wrong count must stop the test before that.
                        ASSERT_EQ(exercise->getElementCount(), config->exerciseCount());
                        const std::vector<Task> tasks = resultsOf(*exercise);
                        std::map<OperandSign, std::uint64_t> signs;
                        for (std::size_t i = 0; i < tasks.size(); ++i) {
                            const Task& t = tasks[i];
                            EXPECT_FALSE(t.markedAsInvalid);
                            if (t.markedAsHidden)
                                continue;
                            ++signs[t.operand.value.sign];
                            EXPECT_TRUE(holds(t)) << i;
                            EXPECT_TRUE(inRange(t, *config)) << i;
                            EXPECT_TRUE(marksFit(t, marksOf(*exercise->getSingleExerciseElement(i)), *config)) << i;
                        }
                        EXPECT_TRUE(seriesFit(tasks, *config));
                        if (setting.advantage == Advantage::NoAdvantage) {
                            // Each flagged operation once per round.
                            const std::uint64_t flagged = static_cast<std::uint64_t>(__builtin_popcount(bits));
                            for (const auto& [sign, count] : signs) {
                                // Quotient rounded down and up: 10 tasks over 3 operations allow 3
                                // to 4 of each.
                                EXPECT_GE(count, tasks.size() / flagged);
                                EXPECT_LE(count, (tasks.size() + flagged - 1) / flagged);
                            }
                        }
                        valid += generatorUnderTest.validate(*exercise) ? 1 : 0;
                    }
    std::printf("%d settings, %d generated, %d valid\n", settings, generated, valid);
    // Multiplied out to avoid integer division: of 1000 settings at least 950 must yield tasks,
    // and of 950 sets at least 941 must validate.
    EXPECT_GE(generated * 100, settings * 95);
    EXPECT_GE(valid * 100, generated * 99);
}

TEST(NumberOperationsPropertyTests, TheDefaultConfigurationAlwaysValidates)
{
    SeededEngine seeded(7);
    const Config config;
    for (int run = 0; run < 200; ++run) {
        const auto exercise = generatorUnderTest.generate(config);
        ASSERT_EQ(exercise->getElementCount(), 4u);
        // Stops at the first set that fails and reports its run number, which the fixed seed helps
        // to find again.
        ASSERT_TRUE(generatorUnderTest.validate(*exercise)) << run;
    }
}

} // namespace properties
} // namespace JXV::exercise::test
