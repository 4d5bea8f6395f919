/*
 * Draws single exercise results for a configuration, either from a times table or from a graph of
 * limited value nodes, and checks or repairs configurations. The public draw methods differ in how
 * excluded results are looked up and in whether an invalid configuration is refused. They meet in
 * drawResult, which picks the source and redraws until a result is not excluded or a limit is
 * reached. A failed draw comes back as ExerciseResult::invalid(). A component takes its clock at
 * construction, so a new default clock must be set before the component is built.
 */
#include <Drillforge/DataStructures.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/GenericTimesTableDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/GraphBased/impl/FormulaText.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::GraphBasedExerciseConfig;
using exercise::VariantValueList;
using ExerciseResult = GraphBasedGeneratorComponent::ExerciseResult;
using Int64 = std::int64_t;

namespace {

bool contains(const std::vector<ArithmeticOperation>& operations, ArithmeticOperation operation)
{
    return std::find(operations.begin(), operations.end(), operation) != operations.end();
}

// Holds the list by reference: the test lives only as long as the call it is made for.
std::function<bool(const ExerciseResult&)> listedIn(const std::vector<ExerciseResult>& excluded)
{
    return [&excluded](const ExerciseResult& result) {
        return std::find(excluded.begin(), excluded.end(), result) != excluded.end();
    };
}

} // namespace

ExerciseResult::ExerciseResult(VariantValueList resultValues, ArithmeticOperation resultOperation)
    : values(std::move(resultValues)), operation(resultOperation)
{
}

ExerciseResult ExerciseResult::fromValueResultSet(const exercise::DataStructures::ValueResultSet& set)
{
    ArithmeticOperation operation = ArithmeticOperation::Addition;
    VariantValueList values = VariantValueList::fromValueResultSet(set, operation);
    return {std::move(values), operation};
}

exercise::DataStructures::ValueResultSet ExerciseResult::toValueResultSet() const
{
    return values.toValueResultSet(operation);
}

// Carries Addition whatever operation was asked for, so the operation of a failed draw tells a
// caller nothing.
ExerciseResult ExerciseResult::invalid()
{
    return {VariantValueList::invalidResult(), ArithmeticOperation::Addition};
}

bool ExerciseResult::operator==(const ExerciseResult& other) const
{
    // The sizes must be compared first: std::equal gets no end for the other list and would read
    // past it if that list were shorter.
    return operation == other.operation && values.size() == other.values.size() &&
           std::equal(values.begin(), values.end(), other.values.begin());
}

bool ExerciseResult::operator<(const ExerciseResult& other) const
{
    if (operation != other.operation)
        return operation < other.operation;
    // Values are ordered by type and then by text, not by numeric size, which is enough for lookup
    // in a std::set but not for ranking results.
    return std::lexicographical_compare(values.begin(), values.end(), other.values.begin(), other.values.end(),
                                        [](const exercise::VariantValue& a, const exercise::VariantValue& b) {
                                            return std::tie(a.numberType, a.text) < std::tie(b.numberType, b.text);
                                        });
}

namespace {

GraphBasedGeneratorComponent::Clock& defaultClock()
{
    // Starts empty, which the default constructor takes as a request for the steady clock. As a
    // local static it is created at the first call, so other files can use it during their own
    // static initialization.
    static GraphBasedGeneratorComponent::Clock clock;
    return clock;
}

} // namespace

GraphBasedGeneratorComponent::GraphBasedGeneratorComponent()
    : GraphBasedGeneratorComponent(defaultClock() ? defaultClock() : [] { return std::chrono::steady_clock::now(); })
{
}

void GraphBasedGeneratorComponent::setDefaultClock(Clock clock)
{
    // Components that already exist keep the clock they copied. Setting an empty clock brings the
    // steady clock back for the components built afterwards.
    defaultClock() = std::move(clock);
}

GraphBasedGeneratorComponent::Clock GraphBasedGeneratorComponent::stoppedClock()
{
    // Every reading is the same time point, so the elapsed time in drawResult stays zero and the
    // number of redraws does not depend on the speed of the machine.
    return [] { return std::chrono::steady_clock::time_point(); };
}

// Takes the clock as it is: unlike the default constructor it puts nothing in place of an empty
// one, so the caller must pass something callable.
GraphBasedGeneratorComponent::GraphBasedGeneratorComponent(Clock clock) : m_clock(std::move(clock)) {}

ExerciseResult GraphBasedGeneratorComponent::newResult(const GraphBasedExerciseConfig& config, ArithmeticOperation op,
                                                       std::vector<ExerciseResult> excluded, bool* configInvalid) const
{
    // With refuseInvalid false, an invalid configuration is only reported through configInvalid
    // and the draw goes on. The flag is written only when the graph is checked, so it keeps the
    // caller's value for times-table operations and early returns; callers should initialize it.
    return drawResult(config, op, listedIn(excluded), configInvalid, false);
}

ExerciseResult GraphBasedGeneratorComponent::newResultExcluding(const GraphBasedExerciseConfig& config,
                                                                ArithmeticOperation op,
                                                                const std::set<ExerciseResult>& excluded,
                                                                bool* configInvalid) const
{
    // Same draw as newResult, but each test is a set lookup instead of a walk through a list,
    // which matters when many results are excluded.
    const IsExcluded isExcluded = [&excluded](const ExerciseResult& result) { return excluded.count(result) > 0; };
    return drawResult(config, op, isExcluded, configInvalid, false);
}

ExerciseResult GraphBasedGeneratorComponent::newResultIfConfigurationValid(const GraphBasedExerciseConfig& config,
                                                                           ArithmeticOperation op,
                                                                           std::vector<ExerciseResult> excluded,
                                                                           bool& refused) const
{
    // Separates the two reasons for an invalid result: refused is true when the configuration
    // failed its check, and stays false when the configuration passed but nothing could be drawn.
    refused = false;
    // A wildcard is checked under its own name, and drawn under the first active operation's.
    if (op == ArithmeticOperation::Wildcard) {
        refused = !isConfigurationValid(config, op);
        return refused ? ExerciseResult::invalid() : newResult(config, op, std::move(excluded), nullptr);
    }
    bool invalid = false;
    // drawResult writes to the flag without a null test when refuseInvalid is true, so a real
    // variable has to be passed here.
    ExerciseResult result = drawResult(config, op, listedIn(excluded), &invalid, true);
    if (invalid) {
        refused = true;
        return ExerciseResult::invalid();
    }
    return result;
}

ExerciseResult GraphBasedGeneratorComponent::drawResult(const GraphBasedExerciseConfig& config, ArithmeticOperation op,
                                                        const IsExcluded& excluded, bool* configInvalid,
                                                        bool refuseInvalid) const
{
    std::optional<GraphDrawBudget> budget;
    // A budget opened further up the call chain stays in force. Otherwise this one lives until the
    // function returns and so spans the check and all the draws.
    if (!GraphDrawBudget::isOpen())
        budget.emplace(kDrawBudget);
    // With refuseInvalid, the graph isConfigurationValid would build is built once, for the check and
    // the draws (op is no wildcard then): checking a valid graph changes nothing in it.
    std::optional<GraphBasedDrillforge> graph;
    // This check comes before the tests for an active configuration and operation, so an invalid
    // configuration is refused even when it is inactive.
    if (refuseInvalid) {
        graph.emplace(op, config.configForArOpConst(op));
        if (!graph->ensureConfigurationValid()) {
            *configInvalid = true;
            return ExerciseResult::invalid();
        }
    }
    if (!config.isActive())
        return ExerciseResult::invalid();
    const std::vector<ArithmeticOperation> active = config.arithmeticOperations();
    if (op == ArithmeticOperation::Wildcard) {
        if (active.empty())
            return ExerciseResult::invalid();
        // From here on op is a concrete operation, and a graph result carries that one instead of
        // Wildcard.
        op = active.front();
    }
    if (!contains(active, op))
        return ExerciseResult::invalid();

    // A graph checked above is valid as it stands: a second check would find the same.
    const bool checked = graph.has_value();
    if (!graph)
        graph.emplace(op, config.configForArOpConst(op));
    const bool timesTable = config.usesTimesTableGenerator(op);
    // A times-table operation never uses the graph for drawing, so its limits are not checked and
    // configInvalid is left alone.
    if (!timesTable && !checked) {
        // A failed check does not stop the draw: it continues on the graph with the limits the
        // check left there, while the caller's config stays unchanged.
        const bool valid = graph->ensureConfigurationValid();
        if (configInvalid)
            *configInvalid = !valid;
    }
    GenericTimesTableDrillforge table;
    table.addTimesRows(DataStructures::getTimesTableRowsFromFlag(config.genSetup().iTimesTableRowFlags));
    if (op == ArithmeticOperation::Multiplication || op == ArithmeticOperation::Division) {
        table.setArithmeticOperation(op);
        for (const int column : config.genSetup().supressedTimesTableColumns)
            table.addSuppressedColumn(column);
    }

    const auto start = m_clock();
    ExerciseResult current = ExerciseResult::invalid();
    // Each pass replaces current, and the loop ends at the first result that is not excluded. At
    // most kDraws results are drawn, so a configuration whose results are all excluded still
    // terminates.
    for (int draw = 0; draw < kDraws; ++draw) {
        if (timesTable) {
            if (!table.execute())
                break;
            // The operation comes from the table's own result here, not from op.
            current = ExerciseResult::fromValueResultSet(table.m_result);
        } else {
            VariantValueList values = graph->execute();
            if (values.empty())
                break;
            current = ExerciseResult(std::move(values), op);
        }
        if (!excluded(current))
            break;
        // The time is first looked at after draw number kUntimedDraws + 1, so a slow machine still
        // gets that many attempts, as far as kDraws allows.
        if (draw >= kUntimedDraws && m_clock() - start >= kTimeBound)
            break;
    }
    // When the draws or the time run out, or a later draw fails, current still holds the last
    // excluded result. It is returned all the same, so callers that must not repeat a result have
    // to test it themselves.
    return current.values.isValid() ? current : ExerciseResult::invalid();
}

int GraphBasedGeneratorComponent::availableNumberRange(const GraphBasedExerciseConfig& config,
                                                       ArithmeticOperation op) const
{
    // -1 means that no range is defined for the operation, while 0 can also mean that a formula
    // cannot be met.
    if (op != ArithmeticOperation::Addition && op != ArithmeticOperation::Subtraction)
        return -1;
    const auto& range = config.configForArOpConst(op).minMaxRange;
    const Int64 min = range.min;
    const Int64 max = range.max;
    Int64 smallest[3] = {0, 0, 0};
    Int64 largest[3] = {0, 0, 0};
    bool hasFormula[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        const std::string formula = config.limitingFormula(i);
        if (formula.empty())
            continue;
        const FormulaBasedNumber number(formula, range.min, range.max);
        // A formula that admits no value leaves no room for a term.
        if (number.smallestAvailableValue() == -1)
            return 0;
        hasFormula[i] = true;
        smallest[i] = number.smallestAvailableValue();
        largest[i] = number.largestAvailableValue();
    }
    Int64 low = 0;
    Int64 high = max;
    if (op == ArithmeticOperation::Subtraction) {
        // The first term of a subtraction is the sum of the other two, so it cannot be less than
        // their smallest values together.
        low = std::max(smallest[1] + smallest[2], min);
        if (hasFormula[0])
            high = std::max(high, largest[0]);
    } else {
        // With smallest operands 10 and 5, a minimum of 0 and a maximum of 100, low is 15 and the
        // result 85. A formula on the sum whose smallest value is 20 raises low to 20 and leaves
        // 80.
        low = std::max(smallest[0] + smallest[1], min);
        if (hasFormula[2])
            low = std::max(low, smallest[2]);
    }
    // The span is computed in 64 bits and clamped before narrowing. It is negative when low lies
    // above high.
    return static_cast<int>(std::clamp<Int64>(high - low, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool GraphBasedGeneratorComponent::areAllFormulasInNumberSpace(const GraphBasedExerciseConfig& config,
                                                              ArithmeticOperation op) const
{
    const auto& range = config.configForArOpConst(op).minMaxRange;
    for (int i = 0; i < 3; ++i) {
        const std::string formula = lowered(config.limitingFormulaForSpecificArOp(op, i));
        // Formulas of no or one character count as fitting and are not looked at further.
        if (formula.size() < 2)
            continue;
        const FormulaBasedNumber number(config.limitingFormula(i), range.min, range.max);
        const int smallest = number.smallestAvailableValue();
        // A formula fails if it admits no value, if even its smallest value exceeds the number
        // space, or if FormulaBasedNumber holds a text that differs from the lowercase one.
        if (smallest == -1 || smallest > config.numberSpace() || number.formula() != formula)
            return false;
    }
    return true;
}

void GraphBasedGeneratorComponent::ensureFormulasValid(GraphBasedExerciseConfig& config) const
{
    for (const ArithmeticOperation operation : config.arithmeticOperations()) {
        for (int i = 0; i < 3; ++i) {
            std::string formula = config.limitingFormulaForSpecificArOp(operation, i);
            // A single character always fits, because the number space has at least one digit.
            if (formula.size() < 2)
                continue;
            Int64 numberSpace = config.numberSpace();
            // A value that is not the term's largest stays below the number space when the others are
            // at least 1.
            const bool belowLargest = (operation == ArithmeticOperation::Subtraction && (i == 1 || i == 2)) ||
                                      (operation == ArithmeticOperation::Addition && (i == 0 || i == 1));
            if (!config.zeroValuesAllowed() && belowLargest)
                numberSpace -= 1;
            const std::size_t digits = std::to_string(numberSpace).size();
            // Characters are cut from the front, so the lowest digits survive. With a number space
            // of 100 and no zeros allowed, an addend has 99 as its limit, hence two digits, and
            // "125" becomes "25".
            if (formula.size() > digits)
                formula.erase(0, formula.size() - digits);
            config.setLimitingFormulaForSpecificArOp(operation, i, formula);
        }
    }
}

bool GraphBasedGeneratorComponent::ensureConfigurationValid(GraphBasedExerciseConfig& config,
                                                            ArithmeticOperation op) const
{
    GraphBasedDrillforge graph(op, config.configForArOpConst(op));
    // The return value tells whether config was changed, so it is the opposite of
    // isConfigurationValid: false means that the configuration was already valid.
    if (graph.ensureConfigurationValid())
        return false;
    config.configForArOp(op) = graph.limitConfig();
    return true;
}

bool GraphBasedGeneratorComponent::isConfigurationValid(const GraphBasedExerciseConfig& config,
                                                        ArithmeticOperation op) const
{
    // The check runs on a temporary graph, so nothing it adjusts reaches the caller's
    // configuration.
    GraphBasedDrillforge graph(op, config.configForArOpConst(op));
    return graph.ensureConfigurationValid();
}

} // namespace JXV::generator
