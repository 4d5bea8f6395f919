/*
 * Draws one term a op b = c by letting two of three linked nodes pick numbers, solving for the
 * third and testing the whole term against the limits until one passes. A division is searched as
 * the product quotient x divisor = dividend: the limits are exchanged once at construction, and
 * execute and limitConfig turn terms and limits back. Every node holds its own copy of the limits,
 * so a change to the limits reaches the draws only after the nodes are rebuilt. The repair path
 * relies on this order: it changes the limits in one check at a time, rebuilds the nodes and
 * checks again.
 */
#include <Drillforge/DataStructures.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/Resolver/SimplePlaceholderExerciseResolver.h>
#include <Drillforge/GraphBased/impl/FormulaText.h>
#include <Drillforge/impl/Decimal.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <tuple>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::NumberType;
using exercise::VariantValue;
using exercise::VariantValueList;
using Int64 = std::int64_t;

namespace {

constexpr DecadicOverrunStatus kRandom = DecadicOverrunStatus::Random;
constexpr DecadicOverrunStatus kWith = DecadicOverrunStatus::OnlyWithOverrun;
constexpr DecadicOverrunStatus kWithout = DecadicOverrunStatus::OnlyWithoutOverrun;

bool isAddSub(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction;
}

bool isMulDiv(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
}

bool endsWith(const std::string& formula, char c)
{
    return !formula.empty() && formula.back() == c;
}

bool isWildcard(char c)
{
    return c == 'x' || c == 'X';
}

// Counts the characters that are not wildcards: "x5" has one, "xx" none. It breaks ties between
// nodes with equally many possible values.
int fixedCharacters(const std::string& formula)
{
    return static_cast<int>(formula.size() - std::count_if(formula.begin(), formula.end(), isWildcard));
}

// The character count digits from the end, NUL when the formula is shorter.
char fromEnd(const std::string& formula, std::size_t digits)
{
    return formula.size() >= digits ? formula[formula.size() - digits] : '\0';
}

using decimal::pow10;

// The smallest range maximum that lets a level (hundred: digit position 1) carry at all.
constexpr int kLevelStart[] = {12, 111, 1101};

} // namespace

GraphBasedDrillforge::GraphBasedDrillforge(ArithmeticOperation operation, LimitConfig limits)
    : m_operation(operation), m_generatorOperation(operation), m_limitConfig(std::move(limits))
{
    // Other operations have no node kind. The object then stays without nodes: execute returns an
    // empty list and ensureConfigurationValid reports nothing to repair.
    if (!isAddSub(operation) && !isMulDiv(operation)) {
        m_usable = false;
        return;
    }
    // The limits are adapted first because each node copies them when it is created.
    adjustLimits();
    recreateNodes(false);
}

void GraphBasedDrillforge::adjustLimits()
{
    // a / b = c is searched as c x b = a, so dividend and quotient exchange their formulas and
    // minima: 12 / 3 = 4 is drawn as 4 x 3 = 12.
    if (m_operation == ArithmeticOperation::Division) {
        m_generatorOperation = ArithmeticOperation::Multiplication;
        m_limitConfig.swapNodes(0, 2);
        // No term may divide by 0.
        if (m_limitConfig.minimumValueOfNode(1) < 1)
            m_limitConfig.setMinimumValueOfNode(1, 1);
    }
    if (isMulDiv(m_operation)) {
        // Node 0 alone decides whether zeros are valid. For a division this is the quotient,
        // because the exchange above has already happened.
        if (m_limitConfig.areZeroValuesValid())
            m_limitConfig.minMaxRange.min = 0;
        // The carry rules are tested for Addition and Subtraction only, so a state left here would
        // just mislead the repairs.
        m_limitConfig.tenOverrunState = kRandom;
        m_limitConfig.hundredOverrunState = kRandom;
        m_limitConfig.thousandOverrunState = kRandom;
        return;
    }
    // A level the range cannot reach loses its demand. With a maximum of 100 the ten level stays
    // (12), while the hundred (111) and thousand (1101) levels become Random.
    const int max = m_limitConfig.minMaxRange.max;
    for (int position = 0; position < 3; ++position)
        if (max < kLevelStart[position])
            m_limitConfig.setOverrunAtLevel(DataStructures::overrunLevelForDigitPos(position), kRandom);
    // A carry at the hundreds or thousands needs operands that reach them.
    for (int n = 2; n <= 3; ++n) {
        if (max < kLevelStart[n - 1] || m_limitConfig.overrunAtDigitPos(n - 1) != kWith)
            continue;
        // A formula with fewer than n characters cannot reach the digit position, and a raised
        // minimum would leave its node without any value. One short operand is therefore enough to
        // keep both minima as they are.
        const auto shorter = [&](int node) { return !formula(node).empty() && formula(node).size() < std::size_t(n); };
        if (shorter(0) || shorter(1))
            continue;
        // n = 2 asks for operands from 10, n = 3 for operands from 100. Minima are only ever
        // raised, so a larger one that is already set survives.
        const int least = static_cast<int>(pow10(n - 1));
        for (int node = 0; node < 2; ++node)
            if (m_limitConfig.minimumValueOfNode(node) < least)
                m_limitConfig.setMinimumValueOfNode(node, least);
    }
}

const std::string& GraphBasedDrillforge::formula(int node) const
{
    return m_limitConfig.limitingFormulas[static_cast<std::size_t>(node)];
}

// Returns true in every case, so that a repair can end with this call and report a change. The
// nodes keep the old formula until recreateNodes runs.
bool GraphBasedDrillforge::clearFormula(int node)
{
    m_limitConfig.limitingFormulas[static_cast<std::size_t>(node)].clear();
    return true;
}

void GraphBasedDrillforge::recreateNodes(bool fullRange)
{
    m_nodes.clear();
    if (!m_usable)
        return;
    for (int i = 0; i < 3; ++i)
        createAndAddGraphNode(m_generatorOperation, m_limitConfig);
    // Finalizing waits until all three nodes are linked; fullRange lets each of them draw from its
    // whole range instead of its share.
    for (const NodePtr& node : m_nodes)
        node->finalize(fullRange);
}

GraphBasedDrillforge::NodePtr GraphBasedDrillforge::createAndAddGraphNode(ArithmeticOperation operation,
                                                                          LimitConfig limits)
{
    NodePtr node = IGraphGeneratorNode::createInstance(operation);
    if (!node || m_nodes.size() >= 3)
        return nullptr;
    // Runs before the node is appended: the list's last entry is still the predecessor, and its
    // size is the new node's position. The node links itself weakly, so it must already be held by
    // a shared pointer here.
    node->initialize(m_nodes.empty() ? nullptr : m_nodes.back(), std::move(limits), static_cast<int>(m_nodes.size()));
    m_nodes.push_back(node);
    return node;
}

GraphBasedDrillforge::NodePtr GraphBasedDrillforge::nodeWithMostLimitedValue(std::vector<NodePtr> nodes)
{
    // Tuples compare from left to right: unset nodes come before set ones, then fewer possible
    // values, then more fixed characters (negated, so that more sorts first), then the lower
    // position. Of two unset nodes with ten values each, "x5" is chosen before "xx".
    const auto key = [](const NodePtr& node) {
        const bool set = node->isSet();
        return std::make_tuple(set, set ? 0 : node->numPossibleValues(), -fixedCharacters(node->formulaText()),
                               node->nodeIndex());
    };
    const auto first = std::min_element(nodes.begin(), nodes.end(),
                                         [&](const NodePtr& a, const NodePtr& b) { return key(a) < key(b); });
    return first == nodes.end() ? nullptr : *first;
}

// One attempt without a test of the limits: the caller has to pass the values to isValidResult.
// The list is empty when there are no nodes or the resolver finds no solution.
VariantValueList GraphBasedDrillforge::computeSingleResult()
{
    if (m_nodes.empty())
        return {};
    for (const NodePtr& node : m_nodes)
        node->setValue(IGraphGeneratorNode::kUnset);
    // Two rounds for three nodes. The choice is made anew each time, so the second draw already
    // works with the first value; the node left over stays unset for the resolver.
    for (std::size_t i = 0; i + 1 < m_nodes.size(); ++i)
        nodeWithMostLimitedValue(m_nodes)->computeValue();

    std::vector<std::string> texts;
    // The unset node becomes an empty text, the gap the resolver fills.
    for (const NodePtr& node : m_nodes)
        texts.push_back(node->isSet() ? std::to_string(node->value()) : std::string());
    resolver::SimplePlaceholderExerciseResolver resolver(m_generatorOperation);
    if (!resolver.execute(texts))
        return {};
    texts[static_cast<std::size_t>(resolver.solutionIndex())] = resolver.solutionValue();

    if (m_generatorOperation == ArithmeticOperation::Multiplication) {
        // 0 x 0 = 0 shows one factor other than 0, unless the formulas fix both to 0.
        const int max = m_limitConfig.minMaxRange.max;
        // The product stays 0 whichever factor is replaced, so 0 x 0 = 0 may become 7 x 0 = 0. The
        // new factor is not matched against its formula here; isValidResult does that afterwards.
        if (std::all_of(texts.begin(), texts.end(), [](const std::string& text) { return text == "0"; })) {
            if (formula(0) != "0")
                texts[0] = std::to_string(MathUtils::randomValue(1, max));
            else if (formula(1) != "0")
                texts[1] = std::to_string(MathUtils::randomValue(1, max));
        }
        // The first factor is drawn from the low end of its range, so half of these terms exchange
        // their factors to even that out. A factor with a formula must stay in its position. The
        // random number is drawn only when both formulas are empty, which matters for replaying
        // seeded runs.
        if (formula(0).empty() && formula(1).empty() && MathUtils::randomValue(0, 1) == 0)
            std::swap(texts[0], texts[1]);
    }
    VariantValueList values;
    for (std::string& text : texts)
        values.emplace_back(NumberType::Integer, std::move(text));
    return values;
}

bool GraphBasedDrillforge::isValidResult(const VariantValueList& values, ArithmeticOperation operation,
                                         const LimitConfig& limits)
{
    if (values.size() != 3)
        return false;
    return isValidTerm({values[0].toInt(), values[1].toInt(), values[2].toInt()}, operation, limits);
}

// Tests a finished term against the arithmetic, the bounds, the carries and the formulas, in that
// order. The 64-bit values keep products exact: 1000000 x 1000000 does not fit an int.
bool GraphBasedDrillforge::isValidTerm(const std::array<std::int64_t, 3>& v, ArithmeticOperation operation,
                                       const LimitConfig& limits)
{
    const Int64 a = v[0];
    const Int64 b = v[1];
    const Int64 c = v[2];
    switch (operation) {
    case ArithmeticOperation::Addition:
        if (a + b != c)
            return false;
        break;
    case ArithmeticOperation::Subtraction:
        if (a - b != c)
            return false;
        break;
    case ArithmeticOperation::Multiplication:
        if (a * b != c)
            return false;
        break;
    case ArithmeticOperation::Division:
        // The zero test comes first because the division needs it. The quotient is compared after
        // truncation; terms coming from execute have already passed as exact products.
        if (b == 0 || a / b != c)
            return false;
        break;
    default:
        break;
    }
    const Int64 min = limits.minMaxRange.min;
    const Int64 max = limits.minMaxRange.max;
    // The maximum holds for all three numbers, the lower bound is each node's own. Both are ints,
    // so the narrowing casts further down lose nothing.
    for (int i = 0; i < 3; ++i)
        if (v[i] < limits.minimumValueOfNode(i) || v[i] > max)
            return false;
    // One number reaching the range minimum is enough: with a minimum of 10, 3 + 8 = 11 passes
    // this test and 3 + 4 = 7 fails.
    if (a < min && b < min && c < min)
        return false;
    if (isAddSub(operation)) {
        for (const int d : GraphBasedGeneratorDataStructures::supportedDigitsForOverrunRestrictions()) {
            const DecadicOverrunStatus status = limits.overrunAtDigitPos(d);
            if (!DataStructures::validateExerciseValueAgainstOverrunStatus(
                    int(a), int(b), operation, DataStructures::overrunLevelForDigitPos(d), status))
                return false;
            // The margin counts only where carries are forbidden and both operands have a digit at
            // d. With a margin of 2 at the ones, 4 + 5 is rejected because 9 is more than 10 - 2,
            // while 4 + 4 passes.
            if (status == kWithout && GraphBasedGeneratorDataStructures::hasDigitAtPos(int(a), d) &&
                GraphBasedGeneratorDataStructures::hasDigitAtPos(int(b), d) &&
                GraphBasedGeneratorDataStructures::hasOverrunAtDigitPos(int(a), int(b), d, operation,
                                                                        limits.minMarginToOverrunForDigitPos(d)))
                return false;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& formula = limits.limitingFormulas[i];
        if (!formula.empty() && !FormulaBasedNumber::matchesFormula(int(v[i]), formula))
            return false;
    }
    return true;
}

bool GraphBasedDrillforge::isValidResult(const VariantValueList& values) const
{
    // Tests the searched form: a division is still a product here, and its limits are still
    // exchanged.
    return isValidResult(values, m_generatorOperation, m_limitConfig);
}

VariantValueList GraphBasedDrillforge::executeInternal()
{
    if (!m_usable)
        return {};
    // A search of its own is bounded like one of the component's: limits no term meets (a result
    // formula the carries rule out) fail within some 30 ms instead of all attempts' node draws.
    std::optional<GraphDrawBudget> budget;
    // A budget opened by a caller covers all the terms it draws; a new one here would hide it,
    // since the innermost budget counts.
    if (!GraphDrawBudget::isOpen())
        budget.emplace(GraphBasedGeneratorComponent::kDrawBudget);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (GraphDrawBudget::spent())
            return {};
        VariantValueList values = computeSingleResult();
        if (isValidResult(values))
            return values;
    }
    if (GraphDrawBudget::spent())
        return {};
    // The last try draws from the full ranges. These nodes stay in place, so later calls on the
    // same object draw from them too.
    recreateNodes(true);
    VariantValueList values = computeSingleResult();
    return isValidResult(values) ? values : VariantValueList();
}

VariantValueList GraphBasedDrillforge::execute()
{
    VariantValueList values = executeInternal();
    if (values.empty() || m_operation != ArithmeticOperation::Division)
        return values;
    // Turns the product back into a division: 4 x 3 = 12 becomes 12 / 3 = 4.
    std::swap(values[0], values[2]);
    if (values[1].toInt() == 0) {
        if (values[0].toInt() != 0)
            std::swap(values[0], values[1]);
        else if (values[2].toInt() != 0)
            std::swap(values[1], values[2]);
    }
    // The division is tested once more, now against the limits in division order.
    return isValidResult(values, ArithmeticOperation::Division, limitConfig()) ? values : VariantValueList();
}

// Gives the limits in the caller's order of operands, including all repairs and adaptations.
// Exchanging the same two nodes again undoes the exchange made at construction.
GraphBasedDrillforge::LimitConfig GraphBasedDrillforge::limitConfig() const
{
    LimitConfig limits = m_limitConfig;
    if (m_operation == ArithmeticOperation::Division && m_generatorOperation == ArithmeticOperation::Multiplication)
        limits.swapNodes(0, 2);
    return limits;
}

// Returns true when the limits needed no change and false when at least one repair was made; the
// repaired limits are then read through limitConfig.
bool GraphBasedDrillforge::ensureConfigurationValid()
{
    m_repairCalls = 0;
    if (!m_usable)
        return true;
    ++m_repairCalls;
    if (!fixConfigurationIfNeeded())
        return true;
    recreateNodes(false);
    // A repair can make another one necessary, so the checks run again on new nodes. clearFormula
    // reports a change even for an empty formula, so the cap is what ends the loop when a check
    // keeps firing.
    while (m_repairCalls < kRepairCalls) {
        ++m_repairCalls;
        if (!fixConfigurationIfNeeded())
            break;
        recreateNodes(false);
    }
    return false;
}

// Makes the first repair that applies and returns true; the nodes are then out of date and must be
// rebuilt before the next call.
bool GraphBasedDrillforge::fixConfigurationIfNeeded()
{
    if (!m_usable || m_nodes.size() != 3)
        return false;
    if (fixDivisor())
        return true;
    // Three formulas leave nothing to solve.
    if (!formula(0).empty() && !formula(1).empty() && !formula(2).empty())
        return clearFormula(2);
    // A formula that admits no value in the range.
    for (int i = 0; i < 3; ++i) {
        // A bound of -1 means that no value is admitted. The formula must exist, otherwise a node
        // without one would report a repair that changes nothing.
        const NodePtr& node = m_nodes[std::size_t(i)];
        if ((node->smallestAvailableValue() == -1 || node->minimum() == -1 || node->maximum() == -1) &&
            !formula(i).empty())
            return clearFormula(i);
    }
    // The order is a priority, and the first check that fires ends the round, because the later
    // ones would read nodes built from the old limits.
    return fixMultiplication() || fixRequiredTenOverrun() || fixHigherCarries() || fixAdditionStates() ||
           fixSubtractionStates() || fixMinuendLength() || fixFormulaNormalForm() || fixRangesThatCannotMeet();
}

bool GraphBasedDrillforge::fixDivisor()
{
    if (m_operation != ArithmeticOperation::Division || formula(1).empty())
        return false;
    // A divisor formula that admits nothing above 0 would leave no term to draw.
    if (m_nodes[1]->largestAvailableValue() == 0 || formula(1) == "0")
        return clearFormula(1);
    return false;
}

bool GraphBasedDrillforge::fixMultiplication()
{
    if (m_generatorOperation != ArithmeticOperation::Multiplication)
        return false;
    const int max = m_limitConfig.minMaxRange.max;
    // In very small ranges the minima alone can rule out every product: 3 and 4 give 12, which is
    // over 9. Both then fall back to 1.
    if (max <= 9 && Int64(m_limitConfig.minimumValueOfNode(0)) * m_limitConfig.minimumValueOfNode(1) > max) {
        m_limitConfig.setMinimumValueOfNode(0, 1);
        m_limitConfig.setMinimumValueOfNode(1, 1);
        m_limitConfig.minMaxRange.min = 1;
        return true;
    }
    if (!formula(0).empty() || !formula(1).empty()) {
        const Int64 min0 = m_nodes[0]->minimum();
        const Int64 min1 = m_nodes[1]->minimum();
        const Int64 max2 = m_nodes[2]->maximum();
        // With factors from 50 and from 3 and a product of at most 100, the least product is 150,
        // so a factor's formula has to go; the first factor's goes first.
        if (min0 * min1 > max2)
            return clearFormula(formula(0).empty() ? 1 : 0);
        // A minimum of 0 in the other factor hides an oversized one in the product above, so each
        // factor is also compared alone. A product that can only be 0 is left out, since any
        // factor times 0 meets it.
        if (max2 > 0) {
            if (!formula(0).empty() && min0 > max2)
                return clearFormula(0);
            if (!formula(1).empty() && min1 > max2)
                return clearFormula(1);
        }
    }
    // A product whose units digit is fixed to a non-zero digit has no factor ending in 0.
    if (!formula(2).empty() && formula(2).back() != '0' && !isWildcard(formula(2).back())) {
        if (endsWith(formula(0), '0'))
            return clearFormula(0);
        if (endsWith(formula(1), '0'))
            return clearFormula(1);
    }
    return false;
}

bool GraphBasedDrillforge::fixRequiredTenOverrun()
{
    if (m_limitConfig.tenOverrunState != kWith)
        return false;
    // Here the formula is kept and the demand for a carry is dropped, unlike in the checks below:
    // 20 + 7 has nothing to carry at the ones.
    if (isAddSub(m_generatorOperation) && (endsWith(formula(0), '0') || endsWith(formula(1), '0') || endsWith(formula(2), '0'))) {
        m_limitConfig.tenOverrunState = kRandom;
        return true;
    }
    if (m_generatorOperation == ArithmeticOperation::Addition) {
        // Units digits adding up to more than 10, with one operand from 10 on, make at least 10 +
        // 11 = 21, which a sum of at most 20 cannot hold.
        const bool smallSum = m_nodes[2]->maximum() <= 20;
        if (m_nodes[0]->minimum() >= 10 && smallSum && !formula(0).empty())
            return clearFormula(0);
        if (m_nodes[1]->minimum() >= 10 && smallSum && !formula(1).empty())
            return clearFormula(1);
    }
    if (m_generatorOperation == ArithmeticOperation::Subtraction) {
        // Borrowing from a minuend of at most 20 leaves less than 10, as in 15 - 6 = 9, so a
        // difference from 10 on contradicts it.
        if (m_nodes[0]->maximum() <= 20 && m_nodes[2]->minimum() >= 10 && !formula(0).empty())
            return clearFormula(0);
        // No units digit is larger than 9, so a minuend ending in 9 never has to borrow.
        if (endsWith(formula(0), '9') || endsWith(formula(0), '0'))
            return clearFormula(0);
        const int min = m_limitConfig.minMaxRange.min;
        const int max = m_limitConfig.minMaxRange.max;
        for (int d = 0; d < 3; ++d) {
            if (formula(1).size() <= std::size_t(d) || m_limitConfig.overrunAtDigitPos(d) != kWith)
                continue;
            const FormulaBasedNumber subtrahend(formula(1), min, max);
            // With a maximum of 100 and d = 0 the bound is 90: a subtrahend from 90 on leaves too
            // little room above it for a minuend that borrows.
            if (subtrahend.smallestAvailableValue() >= Int64(max) - pow10(d + 1))
                return clearFormula(1);
        }
    }
    return false;
}

bool GraphBasedDrillforge::fixHigherCarries()
{
    if (!isAddSub(m_generatorOperation))
        return false;
    const int max = m_limitConfig.minMaxRange.max;
    for (int n = 2; n <= 3; ++n) {
        if (max < kLevelStart[n - 1] || m_limitConfig.overrunAtDigitPos(n - 1) != kWith)
            continue;
        const auto shorter = [&](int node) { return !formula(node).empty() && formula(node).size() < std::size_t(n); };
        // Handles the case adjustLimits leaves alone: two operands that both lack the digit, such
        // as one-digit formulas with a carry wanted at the tens. One short formula is accepted.
        if (shorter(0) && shorter(1)) {
            clearFormula(0);
            return clearFormula(1);
        }
    }
    return false;
}

bool GraphBasedDrillforge::fixAdditionStates()
{
    if (m_generatorOperation != ArithmeticOperation::Addition)
        return false;
    const auto& limits = m_limitConfig;
    const std::size_t length0 = formula(0).size();
    const std::size_t length1 = formula(1).size();
    // Without a carry from the ones, a one-digit operand cannot push the tens over, as in 95 + 4 =
    // 99. Lengths adding up to at most 3 mean that at least one operand has one digit, and its
    // formula is cleared.
    if (limits.tenOverrunState == kWithout && limits.hundredOverrunState == kWith && length0 > 0 && length1 > 0 &&
        length0 + length1 <= 3)
        return clearFormula(length0 == 1 ? 0 : 1);
    // Without a carry from the tens, the hundreds overrun only if both operands have a digit
    // there, so one formula of one or two characters is enough to clear both.
    if (limits.hundredOverrunState == kWithout && limits.thousandOverrunState == kWith &&
        ((length0 > 0 && length0 < 3) || (length1 > 0 && length1 < 3))) {
        clearFormula(0);
        return clearFormula(1);
    }
    return false;
}

bool GraphBasedDrillforge::fixSubtractionStates()
{
    if (m_generatorOperation != ArithmeticOperation::Subtraction)
        return false;
    const auto& limits = m_limitConfig;
    const std::string& subtrahend = formula(1);
    const std::size_t length = subtrahend.size();
    // The first and third cases ask for a borrow where the subtrahend has no digit and none
    // arrives from below. In the second and fourth, the borrow from below turns a 9 into 10, more
    // than any minuend digit, which forces the borrow that is forbidden. An empty formula matches
    // no case.
    const bool fires =
        (limits.tenOverrunState == kWithout && limits.hundredOverrunState == kWith && length == 1) ||
        (limits.hundredOverrunState == kWith && limits.thousandOverrunState == kWithout && fromEnd(subtrahend, 3) == '9') ||
        (limits.hundredOverrunState == kWithout && limits.thousandOverrunState == kWith && (length == 1 || length == 2)) ||
        (limits.tenOverrunState == kWith && limits.hundredOverrunState == kWithout && fromEnd(subtrahend, 2) == '9');
    return fires && clearFormula(1);
}

bool GraphBasedDrillforge::fixMinuendLength()
{
    if (m_generatorOperation != ArithmeticOperation::Subtraction || formula(0).empty())
        return false;
    // A borrow at position d takes from position d + 1, so the minuend needs d + 2 characters: two
    // for a borrow at the ones.
    for (int d = 0; d < 3; ++d)
        if (m_limitConfig.overrunAtDigitPos(d) == kWith && formula(0).size() < std::size_t(d + 2))
            return clearFormula(0);
    return false;
}

bool GraphBasedDrillforge::fixFormulaNormalForm()
{
    const int lower = m_limitConfig.areZeroValuesValid() ? 0 : 1;
    for (int i = 0; i < 3; ++i) {
        if (formula(i).empty())
            continue;
        const FormulaBasedNumber number(formula(i), lower, m_limitConfig.minMaxRange.max);
        // Upper and lower case wildcards count as equal, so "X5" is not rewritten as "x5".
        if (lowered(number.formula()) == lowered(formula(i)))
            continue;
        // A formula the number dropped or widened to wildcards means "any number of the range": no
        // formula says so without storing a randomly drawn pattern.
        if (number.m_zeroFormulaDropped || number.isWildcardFormula())
            return clearFormula(i);
        m_limitConfig.limitingFormulas[std::size_t(i)] = number.formula();
        return true;
    }
    return false;
}

bool GraphBasedDrillforge::fixRangesThatCannotMeet()
{
    const auto& n = m_nodes;
    if (m_generatorOperation == ArithmeticOperation::Addition) {
        // The sums the operands can form must overlap the range of the result. Operands from 60
        // and from 50 give at least 110, which misses a result of at most 100. The result's
        // formula is given up first, the operands' only when it has none.
        const Int64 least = Int64(n[0]->minimum()) + n[1]->minimum();
        const Int64 most = Int64(n[0]->maximum()) + n[1]->maximum();
        if (least > n[2]->maximum() || n[2]->minimum() > most) {
            if (!formula(2).empty())
                return clearFormula(2);
            clearFormula(0);
            return clearFormula(1);
        }
    }
    if (m_generatorOperation == ArithmeticOperation::Subtraction) {
        const Int64 minuendMax = n[0]->maximum();
        if (minuendMax == 0)
            return clearFormula(0);
        // Reads a - b = c as b + c = a: a subtrahend from 70 and a difference from 40 need a
        // minuend of at least 110.
        const Int64 least = Int64(n[1]->minimum()) + n[2]->minimum();
        const Int64 most = Int64(n[1]->maximum()) + n[2]->maximum();
        if (least > minuendMax || n[0]->minimum() > most) {
            if (!formula(0).empty())
                return clearFormula(0);
            clearFormula(1);
            return clearFormula(2);
        }
    }
    return false;
}

} // namespace JXV::generator
