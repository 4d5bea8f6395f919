// Seeded loops over random settings: every table the generator hands out keeps the teacher's rules
// and can be solved from what it shows.

#include "ArithmeticTableTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace JXV::generator::test {
namespace {

using Factor = ArithmeticTableExerciseConfig::MultiplicationFactor;
using RowOrder = ArithmeticTableExerciseConfig::RowOrder;

constexpr int kTablesPerOperation = 2500;

// Draws settings from one engine, so a seed repeats the same sequence of configurations. Every
// pick advances that engine: adding, removing or reordering one changes all the settings drawn
// after it.
class SettingsDraw
{
public:
    explicit SettingsDraw(std::uint32_t seed) : m_random(seed) {}

    ArithmeticTableExerciseConfig next(ArithmeticOperation operation)
    {
        ArithmeticTableExerciseConfig config = sizedConfig(operation, pick(1, 10), pick(1, 10));
        // Must be set before the formulas, whose length depends on it.
        config.setNumberSpace(oneOf({5, 12, 20, 100, 1000}));
        for (int position = 0; position < 3; ++position)
            config.setOverrunStatusForDigit(position, static_cast<DecadicOverrunStatus>(pick(0, 2)));
        // Used as two bits: 0 sets no formula, 1 only X, 2 only Y and 3 both, so each header is
        // limited in about half of the draws.
        const int formulas = pick(0, 3);
        if (formulas & 1)
            config.setLimitingFormulaX(formula(config.numberSpace()));
        if (formulas & 2)
            config.setLimitingFormulaY(formula(config.numberSpace()));
        config.setNumHiddenValuesX(pick(0, 3));
        config.setNumHiddenValuesY(pick(0, 3));
        config.setTimesTableRowFlags(oneOf({6, 1023, 0}));
        config.setTimesTableRowOrder(static_cast<RowOrder>(pick(0, 1)));
        config.setFirstMultiplicationFactor(static_cast<Factor>(pick(0, 3)));
        return config;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    int oneOf(std::initializer_list<int> values) { return values.begin()[pick(0, static_cast<int>(values.size()) - 1)]; }

    // Mostly wildcards, up to the digits of the number space, never a leading 0.
    std::string formula(int numberSpace)
    {
        // A number space of 100 has three digits, so its formulas are one to three characters
        // long; longer ones could match no number within it.
        const int length = pick(1, static_cast<int>(std::to_string(numberSpace).size()));
        std::string text;
        for (int i = 0; i < length; ++i)
            text += pick(0, 9) < 7 ? 'x' : static_cast<char>('0' + pick(i == 0 ? 1 : 0, 9));
        return text;
    }

    std::mt19937 m_random;
};

// Judges one digit position by its own two digits, ignoring a carry that comes in from below. In
// addition 5 and 6 carry, but 4 and 6, which make exactly 10, do not. In subtraction y is the
// minuend: 42 - 17 borrows at the ones because 2 is less than 7, while 40 - 17 does not count, as
// a minuend digit of 0 is left out.
bool carries(ArithmeticOperation operation, int x, int y, int position)
{
    // Gives -1 where the number is too short to have the digit: at position 1, 47 gives 4 and 7
    // gives -1. The ones digit always exists, so 0 gives 0 there.
    const auto digit = [position](int value) { return position == 0 ? value % 10 : value >= (position == 1 ? 10 : 100) ? (value / (position == 1 ? 10 : 100)) % 10 : -1; };
    const int dx = digit(x);
    const int dy = digit(y);
    if (dx < 0 || dy < 0)
        return false;
    return operation == ArithmeticOperation::Addition ? dx + dy > 10 : dy > 0 && dy < dx;
}

// Checks one filled table against its settings, recomputing the expectations here instead of
// relying only on the generator's own validation, which comes last.
void checkTable(const ArithmeticTableExercise& exercise, const ArithmeticTableDrillforge& drillforge)
{
    // The exercise's own configuration is used, not the drawn one, because it also holds what
    // generation recorded, such as the missing results.
    const auto& config = *exercise.actualConfig();
    const ArithmeticOperation operation = config.arithmeticOperation();
    const std::size_t nx = config.numValuesX();
    const std::size_t ny = config.numValuesY();
    ASSERT_EQ(exercise.getElementCount(), nx + ny + nx * ny);
    const std::vector<int> xs = exercise.allValuesX();
    const std::vector<int> ys = exercise.allValuesY();
    const std::vector<int> inner = exercise.allValuesInner();
    const std::vector<int> rows = config.timesTableRows();
    const auto isRow = [&rows](int value) { return std::find(rows.begin(), rows.end(), value) != rows.end(); };
    const Conflicts runtime = exercise.lastRuntimeConflicts();

    // Cell arithmetic and ranges.
    EXPECT_EQ(inner, tableOf(operation, xs, ys).valuesInner);
    const auto within = [](const std::vector<int>& values, int low, int high) {
        return std::all_of(values.begin(), values.end(), [=](int value) { return value >= low && value <= high; });
    };
    if (operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction) {
        EXPECT_TRUE(within(xs, 0, config.numberSpace()) && within(ys, 0, config.numberSpace()) &&
                    within(inner, 0, config.numberSpace()));
        for (const auto& [formula, values, bit] : {std::tuple{config.limitingFormulaX(), xs, 1}, std::tuple{config.limitingFormulaY(), ys, 2}}) {
            // Bits 1 and 2 of the recorded conflicts mean that the X or Y formula could not be
            // kept, so that formula is not demanded of the values.
            if (formula.empty() || (runtime & bit))
                continue;
            for (const int value : values)
                EXPECT_TRUE(FormulaBasedNumber::matchesFormula(value, formula)) << value << " " << formula;
        }
        for (int position = 0; position < 3; ++position) {
            const DecadicOverrunStatus status = config.overrunStatusForDigit(position);
            // The conflict bits for the three positions are 4, 8 and 16. A set bit releases the
            // rule at that position only.
            if (status == DecadicOverrunStatus::Random || (runtime & (4 << position)))
                continue;
            // Cell c lies in column c % nx and row c / nx. The rule holds for every cell: all of
            // them carry, or none does.
            for (std::size_t c = 0; c < nx * ny; ++c)
                EXPECT_EQ(carries(operation, xs[c % nx], ys[c / nx], position), status == DecadicOverrunStatus::OnlyWithOverrun)
                    << xs[c % nx] << " " << ys[c / nx] << " at " << position;
        }
    } else {
        // With an empty row list no X value passes, so a filled table must have at least one row
        // selected.
        EXPECT_TRUE(std::all_of(xs.begin(), xs.end(), isRow));
        if (operation == ArithmeticOperation::Multiplication) {
            EXPECT_TRUE(within(ys, 0, 10));
            if (config.firstMultiplicationFactor() == Factor::KingValues) {
                EXPECT_TRUE(std::all_of(ys.begin(), ys.end(), [](int y) { return y == 1 || y == 2 || y == 5 || y == 10; }));
            }
        } else {
            EXPECT_TRUE(within(inner, 0, 10));
            std::vector<std::uint32_t> zeros;
            for (std::size_t c = 0; c < inner.size(); ++c)
                if (inner[c] == 0)
                    zeros.push_back(static_cast<std::uint32_t>(c));
            // Cells are collected in ascending order, so the stored list must be sorted and name
            // exactly the cells that hold 0.
            EXPECT_EQ(config.missingResultIndices(), zeros);
        }
    }

    // Hidden headers as bounded, each revealed by a shown cell of its line; no missing result shown.
    const auto missing = config.missingResultIndices();
    std::size_t hiddenX = 0;
    std::size_t hiddenY = 0;
    const bool zeroFactors = operation == ArithmeticOperation::Multiplication;
    for (std::size_t i = 0; i < nx; ++i) {
        if (!exercise.isSolutionX(i))
            continue;
        ++hiddenX;
        bool revealed = false;
        // Walks down column i. In multiplication a Y value of 0 gives 0 for every X value, so such
        // a cell reveals nothing about the hidden one. The Y loop below needs no such exception,
        // because X values are table rows and start at 1.
        for (std::size_t j = 0; j < ny; ++j)
            revealed = revealed || (!exercise.isSolutionInner(j * nx + i) && !(zeroFactors && ys[j] == 0));
        EXPECT_TRUE(revealed) << "X " << i;
    }
    for (std::size_t j = 0; j < ny; ++j) {
        if (!exercise.isSolutionY(j))
            continue;
        ++hiddenY;
        bool revealed = false;
        for (std::size_t i = 0; i < nx; ++i)
            revealed = revealed || !exercise.isSolutionInner(j * nx + i);
        EXPECT_TRUE(revealed) << "Y " << j;
    }
    // For 3 x 3 cells with two missing results this is 9 - 3 = 6: up to six hidden headers must be
    // hidden exactly as asked. Above that the numbers may differ, and only the solvability checks
    // apply.
    const double threshold = static_cast<double>(nx * ny) - 1.5 * static_cast<double>(missing.size());
    const std::uint64_t hx = config.numHiddenValuesX();
    const std::uint64_t hy = config.numHiddenValuesY();
    // At least one header must stay visible. The draw can ask for three hidden X values in a 1 x 1
    // table, so such settings must come back empty or with lowered counts.
    EXPECT_LT(hx + hy, nx + ny);
    if (static_cast<double>(hx + hy) <= threshold) {
        EXPECT_EQ(hiddenX, hx);
        EXPECT_EQ(hiddenY, hy);
    }
    for (const std::uint32_t c : missing)
        EXPECT_TRUE(exercise.isSolutionInner(c));
    // A shown cell in each hidden line is not enough by itself, since its other header may be
    // hidden too; this looks at the table as a whole.
    EXPECT_TRUE(pupilCanSolve(exercise));
    EXPECT_TRUE(drillforge.validate(exercise));
}

class ArithmeticTablePropertyTest : public testing::TestWithParam<ArithmeticOperation>
{
};

TEST_P(ArithmeticTablePropertyTest, GeneratedTablesKeepEveryRule)
{
    const ArithmeticOperation operation = GetParam();
    // A named object, so that it lasts for the whole test; a temporary would be gone before the
    // first table is generated.
    const SeededEngine seeded(static_cast<std::uint32_t>(operation) + 100);
    SettingsDraw draw(static_cast<std::uint32_t>(operation) + 7);
    const ArithmeticTableDrillforge drillforge;
    int generatedTables = 0;
    int repeated = 0;
    // Settings that yield an empty exercise do not count, so up to 10000 rounds may be used to
    // reach 2500 filled tables. The limit keeps the loop finite, and the count check at the end
    // fails if it was hit too early.
    for (int round = 0; generatedTables < kTablesPerOperation && round < 4 * kTablesPerOperation; ++round) {
        const ArithmeticTableExerciseConfig config = draw.next(operation);
        const auto exercise = std::dynamic_pointer_cast<ArithmeticTableExercise>(drillforge.generate(config));
        ASSERT_TRUE(exercise);
        if (exercise->getElementCount() == 0)
            continue;
        ++generatedTables;
        SCOPED_TRACE(describe(config));
        checkTable(*exercise, drillforge);
        // Failed checks inside checkTable only return from that function or let it go on, so the
        // loop has to stop itself; otherwise one broken rule could be reported for thousands of
        // tables.
        if (HasFailure())
            return;
        if (round % 10 == 0) {
            const auto next = drillforge.regenerate(config, *exercise);
            // Repeats are counted rather than forbidden, since settings that allow just one table
            // cannot give a different one. The limit below is one in a hundred of the tables, 25
            // for a full run.
            if (next->getElementCount() > 0 && next->isEqual(*exercise))
                ++repeated;
        }
    }
    std::cout << generatedTables << " tables; " << repeated << " regenerations repeated the previous one\n";
    EXPECT_EQ(generatedTables, kTablesPerOperation);
    EXPECT_LE(repeated, generatedTables / 100);
}

INSTANTIATE_TEST_SUITE_P(Operations, ArithmeticTablePropertyTest,
                         testing::Values(ArithmeticOperation::Addition, ArithmeticOperation::Subtraction,
                                         ArithmeticOperation::Multiplication, ArithmeticOperation::Division),
                         [](const testing::TestParamInfo<ArithmeticOperation>& info) {
                             // The operation's number serves as the test name suffix, which must
                             // be unique and made of plain characters.
                             return std::to_string(static_cast<int>(info.param));
                         });

} // namespace
} // namespace JXV::generator::test
