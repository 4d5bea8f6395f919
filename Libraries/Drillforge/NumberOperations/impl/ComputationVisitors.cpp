/*
 * Turns one drawn task into the group of related tasks built from it, and narrows the drawing
 * limits beforehand so that the group still fits. In each visitor prepareGraphConfig adjusts the
 * term configuration for one operation, requiresRedraw turns down draws that would give a poor or
 * impossible group, and computeTasks derives the group. The neighbour and analogy visitors
 * remember what they decided while preparing, and their later methods read it, so the preparation
 * has to run first and for the same operation. The plain and exchange visitors share the rules for
 * division remainders.
 */
#include <Drillforge/NumberOperations/impl/ComputationVisitors.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;
using exercise::MulDivNumberSpaceType;
using exercise::OperandSign;
using MathUtils::randomValue;

namespace {

// The characters of x's decimal text.
int digits(long long x)
{
    return static_cast<int>(std::to_string(x).size());
}

bool isStepWithFive(int step)
{
    static constexpr std::array<int, 6> kSteps{5, 50, 500, 5000, 50000, 500000};
    return std::find(kSteps.begin(), kSteps.end(), step) != kSteps.end();
}

int largestFormulaValue(const std::string& formula, const GraphBasedExerciseConfig& termConfig)
{
    return FormulaBasedNumber(formula, termConfig.minimumNumberSpace(), termConfig.numberSpace()).largestAvailableValue();
}

bool isAddSubTask(const VisitorTask& task)
{
    return task.operand.value.sign == OperandSign::Add || task.operand.value.sign == OperandSign::Subtract;
}

} // namespace

// Division with remainder, and the plain visitor.

int NumberOperationsDrillforge::drawRemainder(const VisitorTask& task, const VisitorConfig& config, bool bothDirections)
{
    // For 24 : 6 = 4 in a number space of 100 with remainder 0 avoided, the range is 1 to 5. With
    // bothDirections it shrinks to 1 to 3, because the same remainder must also stay below 4 once
    // the quotient serves as divisor.
    const int dividend = task.firstValue.value;
    const int divisor = task.operand.value.absoluteValue;
    const int quotient = task.result.value;
    const auto mulDiv = config.genCompMulDivConfig();
    const bool timesTable = mulDiv && mulDiv->mulDivNumSpaceType() == MulDivNumberSpaceType::TimesTable;
    const int numberSpace = mulDiv ? mulDiv->numberSpace() : 0;

    // least drops to 0 in the cases where the upper bound below also comes out as 0: a divisor of
    // 1, a quotient of 1 in both directions, or a dividend that already fills the number space.
    // Otherwise the range would be empty, as in 1 to 0 for a divisor of 1.
    int least = timesTable || dividend != numberSpace ? 1 : 0;
    if ((bothDirections && quotient == 1) || divisor == 1)
        least = 0;
    int lower = least;
    // In small number spaces the lower bound is itself drawn as 0 or 1, so a remainder of 0 needs
    // a first draw of 0 before it can come up at all. Times tables and spaces above 20 start at 0
    // directly.
    if (!config.avoidRemainderZero()) {
        if (timesTable || config.numberSpace() > 20 || least == 0)
            lower = 0;
        else
            lower = MathUtils::randomValue(0, least);
    }
    // The bounds are worked out in 64 bits and clamped before narrowing, so the subtractions
    // cannot overflow an int.
    std::int64_t upper = static_cast<std::int64_t>(divisor) - 1;
    if (bothDirections)
        upper = std::min<std::int64_t>(upper, static_cast<std::int64_t>(quotient) - 1);
    // Keeps dividend plus remainder inside the number space: 98 : 7 in a space of 100 allows at
    // most 2, not 6. Times tables have no such cap.
    if (!timesTable)
        upper = std::min<std::int64_t>(upper, static_cast<std::int64_t>(numberSpace) - dividend);
    const int top = static_cast<int>(std::clamp<std::int64_t>(upper, INT32_MIN, INT32_MAX));
    return lower == top ? lower : MathUtils::randomValue(lower, top);
}

// True when a remainder of at least 1 is demanded but drawRemainder could only give 0. Times
// tables are exempt, so a divisor of 1 gets remainder 0 there even with avoidRemainderZero set.
// quotientTest adds the quotient for callers that also use it as divisor.
bool NumberOperationsDrillforge::isRemainderImpossible(const VisitorTask& task, const VisitorConfig& config, bool quotientTest)
{
    const auto mulDiv = config.genCompMulDivConfig();
    if (!config.divWithRemainder() || task.operand.value.sign != OperandSign::Divide || !mulDiv ||
        mulDiv->mulDivNumSpaceType() != MulDivNumberSpaceType::NumberSpace || !config.avoidRemainderZero())
        return false;
    return task.operand.value.absoluteValue == 1 || (quotientTest && task.result.value == 1) ||
           task.firstValue.value == mulDiv->numberSpace();
}

bool SimpleExerciseComputationVisitor::prepareGraphConfig(ArithmeticOperation,
                                                          std::shared_ptr<GraphBasedExerciseConfig>)
{
    return true;
}

std::vector<VisitorTask> SimpleExerciseComputationVisitor::computeTasks(const VisitorTask& task, const NumberOperationsDrillforge::Config& config)
{
    if (config.divWithRemainder() && task.operand.value.sign == OperandSign::Divide)
        return {task.exerciseWithRemainder(NumberOperationsDrillforge::drawRemainder(task, config, false))};
    return {task};
}

NumberOperationsDrillforge::IterationMode SimpleExerciseComputationVisitor::iterationMode() const
{
    return NumberOperationsDrillforge::IterationMode::Blocks;
}

bool SimpleExerciseComputationVisitor::requiresRedraw(const VisitorTask& task, const NumberOperationsDrillforge::Config& config)
{
    return NumberOperationsDrillforge::isRemainderImpossible(task, config, false);
}

// Reverse tasks.

bool ReversionExerciseComputationVisitor::prepareGraphConfig(ArithmeticOperation operation,
                                                             std::shared_ptr<GraphBasedExerciseConfig> termConfig)
{
    // c : b = a needs a second factor other than 0.
    if (operation == ArithmeticOperation::Multiplication)
        termConfig->setMinimumValueOfNode(1, 1);
    return true;
}

std::vector<VisitorTask> ReversionExerciseComputationVisitor::computeTasks(const VisitorTask& task, const VisitorConfig&)
{
    return {task, task.reversed()};
}

NumberOperationsDrillforge::IterationMode ReversionExerciseComputationVisitor::iterationMode() const
{
    return NumberOperationsDrillforge::IterationMode::Blocks;
}

// Turns down equal numbers such as 6 + 6 or 6 - 6; the operation itself plays no part in the test.
bool ReversionExerciseComputationVisitor::requiresRedraw(const VisitorTask& task, const VisitorConfig&)
{
    return task.firstValue.value == task.operand.value.absoluteValue;
}

// Exchange tasks.

bool SwappedExerciseComputationVisitor::prepareGraphConfig(ArithmeticOperation operation,
                                                           std::shared_ptr<GraphBasedExerciseConfig> termConfig)
{
    // The exchanged task divides by the former quotient, so a quotient of 0 would become a divisor
    // of 0.
    if (operation == ArithmeticOperation::Division)
        termConfig->setZeroValuesAllowed(false);
    return true;
}

std::vector<VisitorTask> SwappedExerciseComputationVisitor::computeTasks(const VisitorTask& task,
                                                                         const VisitorConfig& config)
{
    // One remainder is drawn for both tasks, hence the stricter limit by divisor and quotient
    // together; two separate draws would give tasks that no longer belong together.
    if (config.divWithRemainder() && task.operand.value.sign == OperandSign::Divide) {
        const int remainder = NumberOperationsDrillforge::drawRemainder(task, config, true);
        return {task.exerciseWithRemainder(remainder), task.swapped().exerciseWithRemainder(remainder)};
    }
    return {task, task.swapped()};
}

NumberOperationsDrillforge::IterationMode SwappedExerciseComputationVisitor::iterationMode() const
{
    return NumberOperationsDrillforge::IterationMode::Blocks;
}

bool SwappedExerciseComputationVisitor::requiresRedraw(const VisitorTask& task, const VisitorConfig& config)
{
    return task.firstValue.value == task.operand.value.absoluteValue ||
           NumberOperationsDrillforge::isRemainderImpossible(task, config, true);
}

// Neighbour tasks.

bool NeighborExerciseComputationVisitor::prepareGraphConfig(ArithmeticOperation operation,
                                                            std::shared_ptr<GraphBasedExerciseConfig> termConfig)
{
    // State of the previously prepared operation must go first, or its guarded levels would go on
    // rejecting tasks of this one.
    m_guardedLevels.clear();
    m_subtractionWithoutZero = false;
    if (operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction) {
        // Room for the neighbours one above and one below.
        const int numberSpace = termConfig->numberSpace() - 1;
        // A space of 0 to 100 becomes 1 to 99. The change is made in the configuration passed in,
        // so preparing the same object twice would narrow it twice.
        termConfig->setNumberSpace(numberSpace);
        termConfig->setMinimumNumberSpace(termConfig->minimumNumberSpace() + 1);
        if (operation == ArithmeticOperation::Subtraction && !termConfig->zeroValuesAllowed())
            m_subtractionWithoutZero = true;
        // Thresholds apply to the space already reduced by one: a setting of 100 arrives as 99 and
        // guards only the tens, while the hundreds join from 111 on.
        if (numberSpace >= 12) {
            std::vector<int> levels{10};
            if (numberSpace >= 111)
                levels.push_back(100);
            if (numberSpace > 1100)
                levels.push_back(1000);
            for (const int level : levels) {
                const auto decadic = static_cast<DecadicOverrunLevel>(level);
                // Only levels that forbid a carry are guarded. The margin of 1 limits the drawing,
                // and the remembered level lets requiresRedraw check the numbers themselves.
                if (termConfig->overrunState(decadic) == DecadicOverrunStatus::OnlyWithoutOverrun && level < numberSpace) {
                    termConfig->setMinMarginToOverrun(decadic, 1);
                    m_guardedLevels.push_back(level);
                }
            }
        }
    } else if (termConfig->mulDivNumSpaceType() == MulDivNumberSpaceType::NumberSpace) {
        // Raising one factor by one at most doubles a product, as long as that factor is at least
        // 1: 1 · 50 = 50 has the neighbour 2 · 50 = 100, which still fits a space of 100.
        termConfig->setNumberSpace(termConfig->numberSpace() / 2);
    } else {
        // A 10 would have 11 as its upper neighbour.
        termConfig->addSuppressedTimesTableColumn(10);
    }
    // Read before zero values are switched off below. With zero allowed the least operand is 1,
    // whose lower neighbour is 0; without it the least is 2, whose lower neighbour is 1.
    const int zero = termConfig->zeroValuesAllowed() ? 1 : 0;
    termConfig->setMinimumValueOfNode(0, 2 - zero);
    termConfig->setMinimumValueOfNode(1, 2 - zero);
    termConfig->setZeroValuesAllowed(false);
    // Asked last, so that the formulas are tested against the narrowed limits; false reports that
    // they no longer fit.
    return m_component.areAllFormulasInNumberSpace(*termConfig, operation);
}

std::vector<VisitorTask> NeighborExerciseComputationVisitor::computeTasks(const VisitorTask& task, const VisitorConfig&)
{
    return {task, task.neighbor(-1, 0), task.neighbor(1, 0), task.neighbor(0, -1), task.neighbor(0, 1)};
}

NumberOperationsDrillforge::IterationMode NeighborExerciseComputationVisitor::iterationMode() const
{
    return NumberOperationsDrillforge::IterationMode::Blocks;
}

bool NeighborExerciseComputationVisitor::requiresRedraw(const VisitorTask& task, const VisitorConfig&)
{
    // A multiple of a guarded level has a neighbour on the other side of it, as 30 has 29, so a
    // first value, operand or result of that kind is drawn again. 0 counts as a multiple too.
    if (isAddSubTask(task)) {
        for (const int level : m_guardedLevels)
            for (const int value : {task.firstValue.value, task.operand.value.absoluteValue, task.result.value})
                if (value % level == 0)
                    return true;
    }
    // 8 - 7 = 1 would have the neighbours 7 - 7 and 8 - 8, both with the forbidden result 0.
    return task.result.value < 2 && m_subtractionWithoutZero;
}

// Analogy series.

AnalogiesExerciseComputationVisitor::AnalogiesExerciseComputationVisitor(const std::shared_ptr<const VisitorConfig>& config)
    : m_tasksPerColumn(config->numRowsPerBlock() * config->numBlocksPerColumn())
{
}

bool AnalogiesExerciseComputationVisitor::prepareGraphConfig(ArithmeticOperation operation,
                                                             std::shared_ptr<GraphBasedExerciseConfig> termConfig)
{
    m_operation = operation;
    m_seriesLength = m_tasksPerColumn;
    m_zeroValuesAllowed = termConfig->zeroValuesAllowed();
    const bool subtraction = operation == ArithmeticOperation::Subtraction;

    // No number in a difference exceeds the first value, so the largest value its formula permits
    // becomes the number space. A negative largest value leaves the space alone.
    if (subtraction && !termConfig->limitingFormula(0).empty()) {
        const int largest = largestFormulaValue(termConfig->limitingFormula(0), *termConfig);
        if (largest >= 0 && largest < termConfig->numberSpace())
            termConfig->setNumberSpace(largest);
    }

    // Saved after the formula has narrowed the space and before fitSeries narrows it again; the
    // step size and the room for sums are reckoned from these values.
    m_minimumNumberSpace = termConfig->minimumNumberSpace();
    m_numberSpace = termConfig->numberSpace();
    const bool noOverrun = termConfig->isOverrunStateSetForAnyLevel(DecadicOverrunStatus::OnlyWithoutOverrun);

    m_varyFirstValue = chooseVariedValue(*termConfig, subtraction);

    m_stepSize = chooseStepSize(termConfig);

    // Must precede fitSeries, since the length of the formula depends on the number space before
    // room for the steps is taken off.
    const std::string stepFormula = stepFormulaFor(*termConfig);

    fitSeries(*termConfig, operation, noOverrun);

    // The test for 0 preserves a wider margin that fitSeries may have set for the same level.
    if (subtraction && m_varyFirstValue) {
        for (const auto level : {DecadicOverrunLevel::Hundred, DecadicOverrunLevel::Thousand})
            if (termConfig->overrunState(level) == DecadicOverrunStatus::OnlyWithoutOverrun &&
                termConfig->minMarginToOverrun(level) == 0)
                termConfig->setMinMarginToOverrun(level, 1);
    }

    // Comes last because fitSeries can replace formulas and raise the minimum number space, which
    // decides how long this formula must be.
    applyStepFormula(*termConfig, stepFormula);
    return true;
}

// Whether the series varies the first value (else the operand): a formula on one decides, else a draw.
bool AnalogiesExerciseComputationVisitor::chooseVariedValue(const GraphBasedExerciseConfig& termConfig,
                                                            bool subtraction) const
{
    const bool firstSet = !termConfig.limitingFormula(0).empty();
    const bool operandSet = !termConfig.limitingFormula(1).empty();
    if (!termConfig.limitingFormula(2).empty())
        return true;
    if (firstSet && !operandSet)
        return false;
    if (operandSet && !firstSet)
        return true;
    // With no formula, or with one on both numbers, differences vary the first value for one of
    // the four drawn values and other operations for three of them.
    const int draw = randomValue(1, 4);
    return subtraction ? draw == 1 : draw >= 2;
}

// For a step of a five, the formula of the varied value: the step's digits after wildcards, as long
// as a drawn length between the width of three steps and that of half the number space.
std::string AnalogiesExerciseComputationVisitor::stepFormulaFor(const GraphBasedExerciseConfig& termConfig) const
{
    if (!isStepWithFive(m_stepSize))
        return {};
    // A step of 50 needs at least the three characters of 150. In a space of 10000, half of which
    // has four, the result is X50 or XX50.
    const int shortest = digits(3LL * m_stepSize);
    const int longest = digits(termConfig.numberSpace() / 2);
    const int length = shortest >= longest ? shortest : randomValue(shortest, longest);
    std::string stepFormula = std::to_string(m_stepSize);
    while (static_cast<int>(stepFormula.size()) < length)
        stepFormula.insert(stepFormula.begin(), 'X');
    return stepFormula;
}

// The series' length within the room its steps leave, and that room kept free in the limits: a
// smaller number space for sums, a least result or operand for differences (with the margin to a
// carry the steps must not cross).
void AnalogiesExerciseComputationVisitor::fitSeries(GraphBasedExerciseConfig& termConfig, ArithmeticOperation operation,
                                                    bool noOverrun)
{
    if (m_tasksPerColumn < 2)
        return;
    const long long n = std::min(termConfig.numberSpace(), m_component.availableNumberRange(termConfig, operation));
    if (n <= 0) {
        // No room for a series: one task, the rest of the column hidden.
        m_seriesLength = 1;
        return;
    }
    // rest is what n keeps after a full column of steps, and may be negative. The share kept free
    // is held between m_minimumShare and 0.8; std::clamp requires that m_minimumShare is not the
    // larger of the two.
    const long long rest = n - static_cast<long long>(m_tasksPerColumn - 1) * m_stepSize;
    const double share = std::clamp(static_cast<double>(rest) / static_cast<double>(n),
                                    static_cast<double>(m_minimumShare), 0.8);
    // With n = 100, four tasks and steps of 10, rest is 70. If the minimum share permits 0.7, then
    // 100.5 · 0.3 truncates to 30, and 30 / 10 + 1 gives four tasks. The added half keeps a
    // rounding error from costing a step.
    long long k = static_cast<long long>(std::trunc((static_cast<double>(n) + 0.5) * (1.0 - share))) / m_stepSize + 1;
    // Eight tasks take seven steps, so the digit being counted can move from 1 to 8 without a
    // carry.
    if (noOverrun)
        k = std::min<long long>(k, 8);
    m_seriesLength = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<long long>(k, 1)), m_tasksPerColumn);
    const int span = std::max(0, static_cast<int>(m_seriesLength - 1) * m_stepSize);
    // The level at risk is the one above the digit that moves: steps of 10 change the tens and
    // could cross a hundred.
    const auto level = m_stepSize == 10    ? DecadicOverrunLevel::Hundred
                       : m_stepSize == 100 ? DecadicOverrunLevel::Thousand
                                           : DecadicOverrunLevel::Ten;
    // Sums grow by the whole span. With a span of 30 in a space of 100 the first sum may be at
    // most 70, so the fourth still reaches no more than 100.
    if (operation == ArithmeticOperation::Addition) {
        termConfig.setNumberSpace(m_numberSpace - span);
        if (noOverrun)
            termConfig.setMinMarginToOverrun(level, span);
    } else if (operation == ArithmeticOperation::Subtraction && m_varyFirstValue) {
        // Here the first value falls and the result falls with it, so the first result must be at
        // least the span for the last to stay at 0 or above.
        termConfig.setMinimumValueOfNode(2, span);
        if (noOverrun)
            termConfig.setMinMarginToOverrun(level, span);
    } else if (operation == ArithmeticOperation::Subtraction) {
        termConfig.setMinimumValueOfNode(1, span);
        termConfig.setMinimumNumberSpace(span);
        // The falling operand must not borrow, so its moving digit has to cover all steps. A span
        // of 30 gives a leading digit from 3 to 9 and x for the zero, such as 6x, which runs
        // through the 60s, 50s, 40s and 30s. Further x places may go in front, up to the width of
        // rest. The other two formulas are cleared, leaving the operand's as the only one.
        if (noOverrun) {
            std::string formula = std::to_string(span);
            const int first = formula[0] - '0';
            formula[0] = static_cast<char>('0' + (first == 9 ? 9 : randomValue(first, 9)));
            std::replace(formula.begin() + 1, formula.end(), '0', 'x');
            const int longer = digits(rest) - static_cast<int>(formula.size());
            if (longer > 0)
                formula.insert(0, static_cast<std::size_t>(randomValue(0, longer)), 'x');
            termConfig.setLimitingFormula(1, formula);
            termConfig.setLimitingFormula(0, "");
            termConfig.setLimitingFormula(2, "");
        }
    }
}

// The step formula on the varied value, with the carry rules of the places it leaves free dropped.
void AnalogiesExerciseComputationVisitor::applyStepFormula(GraphBasedExerciseConfig& termConfig,
                                                           std::string stepFormula) const
{
    if (stepFormula.empty())
        return;
    // A formula shorter than the minimum number space could not produce a value that reaches it.
    while (static_cast<int>(stepFormula.size()) < digits(termConfig.minimumNumberSpace()))
        stepFormula.insert(stepFormula.begin(), 'x');
    termConfig.setLimitingFormula(m_varyFirstValue ? 0 : 1, stepFormula);
    // X50 drops only the thousand rule, X5 the hundred rule as well.
    if (stepFormula.size() <= 3)
        termConfig.setOverrunState(DecadicOverrunLevel::Thousand, DecadicOverrunStatus::Random);
    if (stepFormula.size() <= 2)
        termConfig.setOverrunState(DecadicOverrunLevel::Hundred, DecadicOverrunStatus::Random);
    if (stepFormula.size() <= 1)
        termConfig.setOverrunState(DecadicOverrunLevel::Ten, DecadicOverrunStatus::Random);
}

int AnalogiesExerciseComputationVisitor::chooseStepSize(const std::shared_ptr<GraphBasedExerciseConfig>& termConfig) const
{
    long long n = termConfig->numberSpace();
    if (m_operation == ArithmeticOperation::Subtraction && !termConfig->limitingFormula(2).empty())
        n = std::min<long long>(n, largestFormulaValue(termConfig->limitingFormula(2), *termConfig));
    // p ends as a power of ten with n / p below 100: 10 for a space of 100, 100 for 1000, and 1 up
    // to 99. The steps offered are a tenth of p, half of it and p itself, so 1, 5 and 10 for a
    // space of 100.
    long long p = 1;
    while (n / (10 * p) > 9)
        p *= 10;

    std::vector<long long> candidates;
    // Small spaces and carry rules leave just the smallest step, at least 1, which is a power of
    // ten and so moves a single digit.
    if (p == 1 || termConfig->isOverrunStateSetForAnyLevel()) {
        candidates.push_back(std::max<long long>(p / 10, 1));
    } else {
        // The room the steps may use once the minimum share is set aside; the two larger steps are
        // offered only if a full column of them stays below it.
        const auto m = static_cast<long long>((1.0f - m_minimumShare) *
                                              static_cast<float>(m_numberSpace - m_minimumNumberSpace));
        const auto perColumn = static_cast<long long>(m_tasksPerColumn);
        candidates.push_back(p / 10);
        if ((p / 2) * perColumn < m)
            candidates.push_back(p / 2);
        if (p * perColumn < m)
            candidates.push_back(p);
        const bool anyFormula = !termConfig->limitingFormula(0).empty() || !termConfig->limitingFormula(1).empty() ||
                                !termConfig->limitingFormula(2).empty();
        // A step of a five brings its own formula, which applyStepFormula would write over or
        // beside the configured one. The tenth of p is a power of ten and survives, so the list is
        // never empty.
        if (anyFormula)
            std::erase_if(candidates, [](long long candidate) { return std::to_string(candidate).front() == '5'; });
    }
    const int index = randomValue(0, static_cast<int>(candidates.size()) - 1);
    return static_cast<int>(candidates[static_cast<std::size_t>(index)]);
}

std::vector<VisitorTask> AnalogiesExerciseComputationVisitor::computeTasks(const VisitorTask& task, const VisitorConfig&)
{
    std::vector<VisitorTask> tasks{task};
    if (m_tasksPerColumn == 1)
        return tasks;
    // Differences count downwards, matching the least result or operand that fitSeries reserves.
    const int step = m_operation == ArithmeticOperation::Subtraction ? -m_stepSize : m_stepSize;
    for (std::uint64_t i = 1; i < m_seriesLength; ++i) {
        VisitorTask next = tasks.back();
        if (m_varyFirstValue)
            next.firstValue.value += step;
        else
            next.operand.value.absoluteValue += step;
        next.result.value = next.operand.value.applyOnValue(next.firstValue.value, nullptr);
        tasks.push_back(next);
    }
    const VisitorTask& last = tasks.back();
    // A falling series can land on 0 at its end, as in results of 30, 20, 10 and 0; that last task
    // is dropped when zero is not allowed.
    if (last.operand.value.sign == OperandSign::Subtract && !m_zeroValuesAllowed &&
        (last.firstValue.value == 0 || last.operand.value.absoluteValue == 0 || last.result.value == 0))
        tasks.pop_back();
    // Hidden tasks take the place of those that did not fit, so the column keeps its full number
    // of tasks.
    while (tasks.size() < m_tasksPerColumn)
        tasks.push_back(VisitorTask::hiddenResult());
    return tasks;
}

NumberOperationsDrillforge::IterationMode AnalogiesExerciseComputationVisitor::iterationMode() const
{
    return NumberOperationsDrillforge::IterationMode::Columns;
}

// No draw is turned down: the limits were set in advance, and computeTasks hides what cannot be
// shown.
bool AnalogiesExerciseComputationVisitor::requiresRedraw(const VisitorTask&, const VisitorConfig&)
{
    return false;
}

} // namespace JXV::generator
