#include <Drillforge/NumberOperations/impl/NumberOperationsTermSearch.h>

#include <Drillforge/DataStructures.h>
#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/impl/Decimal.h>
#include <Drillforge/impl/FormulaTerms.h>

#include <Exercise/VariantValueList.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace JXV::generator::numberOperations {

using exercise::ArithmeticOperation;
using exercise::GraphBasedExerciseConfig;
using Limits = GraphBasedDrillforge::LimitConfig;

namespace {

// Where a walk puts what it meets: the first term not yet accepted whose tasks serve ends it; the
// first such repeat is kept in case no new one comes. Each term tried takes one of tries.
class TermPicker
{
public:
    TermPicker(const std::vector<Term>& accepted, const Serves& serves, long tries)
        : m_accepted(accepted), m_serves(serves), m_tries(tries)
    {
    }

    // True when the walk can stop: a new term serves, or the tries are spent.
    bool offer(const std::array<std::int64_t, 3>& values, ArithmeticOperation operation)
    {
        Term term(exercise::VariantValueList{exercise::VariantValue::fromInt(int(values[0])),
                                             exercise::VariantValue::fromInt(int(values[1])),
                                             exercise::VariantValue::fromInt(int(values[2]))},
                  operation);
        const bool repeated = std::find(m_accepted.begin(), m_accepted.end(), term) != m_accepted.end();
        if (repeated && m_repeat)
            return false;
        if (m_tries >= 0 && m_tries-- == 0) {
            m_spent = true;
            return true;
        }
        std::optional<std::vector<Task>> tasks = m_serves(Task::fromValueSet(term.toValueResultSet()));
        if (!tasks)
            return false;
        (repeated ? m_repeat : m_found) = WalkedTerm{std::move(term), std::move(*tasks)};
        return !repeated;
    }

    // The walk ended: complete says whether it went through every term.
    TermWalk result(bool complete) const
    {
        return {m_found ? m_found : m_repeat, complete && !m_spent && !m_found};
    }

private:
    const std::vector<Term>& m_accepted;
    const Serves& m_serves;
    long m_tries;
    bool m_spent = false;
    std::optional<WalkedTerm> m_found;
    std::optional<WalkedTerm> m_repeat;
};

// Whether a value whose last places are last (below place) can keep the formula, which asks for
// exactly its length and its digits where it fixes one.
bool lastPlacesKeep(const std::string& formula, int last, int places)
{
    if (formula.empty())
        return true;
    const int length = static_cast<int>(formula.size());
    if (length < places) {
        // A shorter value is its last places.
        const int smallest = length > 1 ? int(decimal::pow10(length - 1)) : 0;
        if (last < smallest || last >= decimal::pow10(length))
            return false;
    } else if (length == places && length > 1 && last < decimal::pow10(length - 1)) {
        return false;
    }
    for (int place = 0; place < std::min(length, places); ++place) {
        const char c = formula[std::size_t(length - 1 - place)];
        if (c >= '0' && c <= '9' && (last / int(decimal::pow10(place))) % 10 != c - '0')
            return false;
    }
    return true;
}

// Whether the last places of a sum or difference can keep the limits' carry rule of the ten and of
// the hundred and the three formulas there: a term needs such last places, so where none has them,
// no term exists however many pairs a walk would have to try.
bool lastPlacesAdmit(const Limits& limits, ArithmeticOperation operation)
{
    if (operation != ArithmeticOperation::Addition && operation != ArithmeticOperation::Subtraction)
        return true;
    for (int places = 1; places <= 2; ++places) {
        const exercise::DecadicOverrunStatus status = limits.overrunAtDigitPos(places - 1);
        if (status == exercise::DecadicOverrunStatus::Random)
            continue;
        const int level = int(decimal::pow10(places));
        bool admitted = false;
        for (int a = 0; a < level && !admitted; ++a) {
            if (!lastPlacesKeep(limits.limitingFormulas[0], a, places))
                continue;
            for (int b = 0; b < level && !admitted; ++b) {
                const int c = operation == ArithmeticOperation::Addition ? (a + b) % level : (a - b + level) % level;
                admitted = lastPlacesKeep(limits.limitingFormulas[1], b, places) &&
                           lastPlacesKeep(limits.limitingFormulas[2], c, places) &&
                           DataStructures::validateExerciseValueAgainstOverrunStatus(
                               a, b, operation, DataStructures::overrunLevelForDigitPos(places - 1), status);
            }
        }
        if (!admitted)
            return false;
    }
    return true;
}

// The terms of operation the limits admit, through formulaTerms::walkTerms (division walks the
// products: a quotient times its divisor is the dividend).
TermWalk walkLimits(const Limits& limits, ArithmeticOperation operation, TermPicker picker, std::minstd_rand* engine)
{
    if (!lastPlacesAdmit(limits, operation))
        return picker.result(true);
    const bool division = operation == ArithmeticOperation::Division;
    const auto node = [division](std::size_t i) { return division ? 2 - i : i; };
    std::array<std::string, 3> formulas;
    std::array<int, 3> lows{};
    for (std::size_t i = 0; i < 3; ++i) {
        formulas[i] = limits.limitingFormulas[node(i)];
        lows[i] = limits.minimumValueOfNode(int(node(i)));
    }
    const auto visit = [&](const std::array<std::int64_t, 3>& walked) {
        const std::array<std::int64_t, 3> values{walked[node(0)], walked[node(1)], walked[node(2)]};
        if ((values[0] == 0 && values[1] == 0 && values[2] == 0) ||
            !GraphBasedDrillforge::isValidTerm(values, operation, limits))
            return false;
        return picker.offer(values, operation);
    };
    const ArithmeticOperation walkedOperation = division ? ArithmeticOperation::Multiplication : operation;
    const formulaTerms::Walk walk =
        formulaTerms::walkTerms(walkedOperation, formulas, lows, limits.minMaxRange.max, visit, engine);
    return picker.result(walk != formulaTerms::Walk::Unknown);
}

// The terms of a times table: column x row = product, or product : row = column, for the rows of the
// table and the columns 1 to 10 it does not suppress.
TermWalk walkTimesTable(const GraphBasedExerciseConfig& termConfig, ArithmeticOperation operation, TermPicker picker,
                        std::minstd_rand* engine)
{
    const auto& suppressed = termConfig.genSetup().supressedTimesTableColumns;
    std::vector<std::array<std::int64_t, 3>> terms;
    for (const int row : DataStructures::getTimesTableRowsFromFlag(termConfig.genSetup().iTimesTableRowFlags)) {
        for (int column = 1; column <= 10; ++column) {
            if (std::find(suppressed.begin(), suppressed.end(), column) != suppressed.end())
                continue;
            const std::int64_t product = std::int64_t(row) * column;
            if (operation == ArithmeticOperation::Multiplication)
                terms.push_back({column, row, product});
            else
                terms.push_back({product, row, column});
        }
    }
    const std::size_t start =
        engine && !terms.empty() ? std::size_t(MathUtils::randomValue(std::uint64_t(0), terms.size() - 1, *engine)) : 0;
    for (std::size_t k = 0; k < terms.size(); ++k)
        if (picker.offer(terms[(start + k) % terms.size()], operation))
            break;
    return picker.result(true);
}

} // namespace

TermWalk walkedTerm(const GraphBasedExerciseConfig& termConfig, ArithmeticOperation operation,
                    const std::vector<Term>& accepted, const Serves& serves, std::minstd_rand* engine, long tries)
{
    if (termConfig.usesTimesTableGenerator(operation))
        return walkTimesTable(termConfig, operation, TermPicker(accepted, serves, tries), engine);
    const Limits& prepared = termConfig.configForArOpConst(operation);
    const auto foundNew = [&](const TermWalk& walk) {
        return walk.found && std::find(accepted.begin(), accepted.end(), walk.found->term) == accepted.end();
    };
    TermWalk walk = walkLimits(prepared, operation, TermPicker(accepted, serves, tries), engine);
    if (foundNew(walk))
        return walk;
    // Then as the draws repair the limits (a carry the number space cannot reach dropped, say).
    GraphBasedDrillforge graph(operation, prepared);
    graph.ensureConfigurationValid();
    if (graph.limitConfig() == prepared)
        return walk;
    TermWalk repaired = walkLimits(graph.limitConfig(), operation, TermPicker(accepted, serves, tries), engine);
    if (foundNew(repaired))
        return repaired;
    return {walk.found ? walk.found : repaired.found, walk.complete && repaired.complete};
}

bool neverFills(const Config& given, ArithmeticOperation operation)
{
    // An analogy series draws how it prepares the limits.
    if (given.compAdvantage() == Config::ComputationalAdvantage::Analogies)
        return false;
    const auto config = std::make_shared<Config>(given);
    const bool addSub = operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction;
    const std::shared_ptr<GraphBasedExerciseConfig> termConfig =
        addSub ? config->genCompAddSubConfig() : config->genCompMulDivConfig();
    if (!termConfig)
        return true;
    // The drawn operation first, as a position puts it.
    std::vector<ArithmeticOperation> operations = termConfig->arithmeticOperations();
    if (operations.size() >= 2 && operations.back() == operation)
        std::rotate(operations.begin(), operations.end() - 1, operations.end());
    termConfig->setArithmeticOperations(operations);
    const auto noTerm = [&](const Serves& serves) {
        const TermWalk walk = walkedTerm(*termConfig, operation, {}, serves, nullptr, -1);
        return !walk.found && walk.complete;
    };
    // A task of the term itself keeps the set's rules, as every task a visitor makes must (its
    // remainder aside, which only raises a dividend).
    const Serves keeps = [&given](const Task& task) -> std::optional<std::vector<Task>> {
        if (!taskHolds(task, given, false))
            return std::nullopt;
        return std::vector<Task>();
    };
    const Serves anyTerm = [](const Task&) { return std::optional<std::vector<Task>>(std::vector<Task>()); };
    if (config->hasComputationalAdvantage() && noTerm(anyTerm))
        return true;
    const auto visitor = NumberOperationsDrillforge::createVisitor(config);
    if (!visitor->prepareGraphConfig(operation, termConfig))
        return true;
    return noTerm(keeps);
}

} // namespace JXV::generator::numberOperations
