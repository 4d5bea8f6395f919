/*
 * Links value nodes into a chain and draws their values at random within the limits, under a
 * per-thread cap on the number of draws. initialize connects the nodes from first to last,
 * finalize then fixes the percentage range, and computeValue picks the subclass's drawing method
 * by the node's place in the chain. randomValue makes the draws and pays GraphDrawBudget for each.
 * Links between nodes are weak, so whoever builds the chain must keep the nodes alive.
 */
#include <Drillforge/GraphBased/GraphGeneratorNodeAddition.h>
#include <Drillforge/GraphBased/GraphGeneratorNodeMultiplication.h>
#include <Drillforge/GraphBased/GraphGeneratorNodeSubtraction.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/MathUtils.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;

namespace {

// Every node draw reads both, so they are reached without a call into the loader (initial-exec):
// the library is linked by what uses it, and two words fit the loader's reserve if it is opened late.
[[gnu::tls_model("initial-exec")]] thread_local GraphDrawBudget* t_openBudget = nullptr;
// Counts draws on this thread with or without an open budget. Nothing here resets it, so the count
// for one stretch of work is the difference of two readings.
[[gnu::tls_model("initial-exec")]] thread_local long long t_taken = 0;

// Formula draws build their digits one by one.
constexpr long kFormulaDrawCost = 4;

} // namespace

// Budgets nest like a stack on their thread: the outer one is remembered before the pointer moves
// here and is put back by the destructor. They must therefore end on the same thread and in
// reverse order of opening.
GraphDrawBudget::GraphDrawBudget(long draws) : m_left(draws), m_outer(t_openBudget)
{
    t_openBudget = this;
}

GraphDrawBudget::~GraphDrawBudget()
{
    t_openBudget = m_outer;
}

bool GraphDrawBudget::isOpen()
{
    return t_openBudget != nullptr;
}

bool GraphDrawBudget::spent()
{
    return t_openBudget && t_openBudget->m_left <= 0;
}

// Charges the innermost budget alone. A cost that no longer fits empties it, so with 3 left a
// formula draw of 4 is refused, spent() turns true and even a plain draw of 1 fails afterwards.
// Refused draws are not added to t_taken.
bool GraphDrawBudget::take(long cost)
{
    GraphDrawBudget* budget = t_openBudget;
    if (budget) {
        if (budget->m_left < cost) {
            budget->m_left = 0;
            return false;
        }
        budget->m_left -= cost;
    }
    t_taken += cost;
    return true;
}

long long GraphDrawBudget::taken()
{
    return t_taken;
}

IGraphGeneratorNode::IGraphGeneratorNode() = default;
IGraphGeneratorNode::~IGraphGeneratorNode() = default;

std::shared_ptr<IGraphGeneratorNode> IGraphGeneratorNode::createInstance(ArithmeticOperation operation)
{
    switch (operation) {
    case ArithmeticOperation::Addition:
        return std::make_shared<GraphGeneratorNodeAddition>();
    case ArithmeticOperation::Subtraction:
        return std::make_shared<GraphGeneratorNodeSubtraction>();
    case ArithmeticOperation::Multiplication:
        return std::make_shared<GraphGeneratorNodeMultiplication>();
    default:
        return nullptr;
    }
}

// Needs a node already owned by a shared_ptr, as shared_from_this throws otherwise. The limits go
// in first because the formula text is read from them; an index outside 0 to 2 gets no formula.
void IGraphGeneratorNode::initialize(std::shared_ptr<IGraphGeneratorNode> previous, LimitConfig limits, int index)
{
    const std::shared_ptr<IGraphGeneratorNode> self = shared_from_this();
    m_limits = std::move(limits);
    m_formulaText = index >= 0 && index < 3 ? m_limits.limitingFormulas[static_cast<std::size_t>(index)] : std::string();
    m_formulaNumber.reset();
    if (!m_formulaText.empty())
        m_formulaNumber =
            std::make_shared<FormulaBasedNumber>(m_formulaText, m_limits.minimumValueOfNode(index), rangeMax());
    if (previous) {
        m_previous = previous;
        previous->m_next = self;
    }
}

// Run this after the links are set: subtraction looks for a previous node to decide whether its
// range is narrowed.
void IGraphGeneratorNode::finalize(bool relaxed)
{
    m_valueRangeToUse = percentageValueRangeToUse(relaxed);
}

int IGraphGeneratorNode::computeValue()
{
    // With the other nodes set, the stored value is returned as it is and nothing is drawn. Fewer
    // than three nodes would leave the drawing methods with a null neighbour.
    if (isLastNodeWithMissingValue() || allNodes().size() < 3)
        return m_value;
    const bool hasPrevious = !m_previous.expired();
    const bool hasNext = !m_next.expired();
    if (hasPrevious && hasNext)
        m_value = computeMiddleNodeValue();
    else if (hasPrevious)
        m_value = computeLastNodeValue();
    else
        m_value = computeFirstNodeValue();
    return m_value;
}

template <class Test>
bool IGraphGeneratorNode::allOtherNodes(Test test) const
{
    for (auto node = m_previous.lock(); node; node = node->m_previous.lock())
        if (!test(*node))
            return false;
    for (auto node = m_next.lock(); node; node = node->m_next.lock())
        if (!test(*node))
            return false;
    return true;
}

bool IGraphGeneratorNode::isLastNodeWithMissingValue() const
{
    return allOtherNodes([](const IGraphGeneratorNode& node) { return node.isSet(); });
}

bool IGraphGeneratorNode::isFirstNodeBeingProcessedWithoutLimits() const
{
    if (!m_formulaText.empty())
        return false;
    return allOtherNodes([](const IGraphGeneratorNode& node) { return !node.isSet(); });
}

// Draws until a value passes or until the attempts or the budget run out. The last draw is then
// returned although it failed, or min if no draw was paid for, so the finished term still needs
// checking by the caller.
int IGraphGeneratorNode::randomValue(int min, int max, const RandomValueLimitationList& limitations) const
{
    // A single candidate is the answer whatever the limitations say: no draw can change it.
    if (m_formulaText.empty() && min == max)
        return min;
    std::optional<FormulaBasedNumber> number;
    // The pattern is built anew over the narrowed min and max; m_formulaNumber covers the node's
    // whole range.
    if (!m_formulaText.empty())
        number.emplace(m_formulaText, min, max);
    const int budget = number ? kDrawBudgetWithFormula : kDrawBudgetWithoutFormula;
    const long cost = number ? kFormulaDrawCost : 1;
    int draw = min;
    for (int attempt = 0; attempt < budget && GraphDrawBudget::take(cost); ++attempt) {
        draw = number ? number->randomValue() : MathUtils::randomValue(min, max);
        if (limitations.valuesPassesLimitations(draw))
            return draw;
    }
    return draw;
}

int IGraphGeneratorNode::numPossibleValues() const
{
    if (m_formulaNumber)
        return m_formulaNumber->numPossibleValues();
    // 64 bits matter here: INT_MIN to INT_MAX has 4294967296 values, which the clamp turns into
    // INT_MAX.
    const std::int64_t count = std::int64_t(rangeMax()) - rangeMin() + 1;
    return static_cast<int>(std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int IGraphGeneratorNode::smallestAvailableValue() const
{
    return m_formulaNumber ? m_formulaNumber->smallestAvailableValue() : m_limits.minimumValueOfNode(nodeIndex());
}

int IGraphGeneratorNode::largestAvailableValue() const
{
    return m_formulaNumber ? m_formulaNumber->largestAvailableValue() : rangeMax();
}

int IGraphGeneratorNode::minimum() const
{
    // A set node has its value as both minimum and maximum, which tightens the bounds its
    // neighbours compute from it.
    if (isSet())
        return m_value;
    int value = smallestAvailableValue();
    adjustMinimum(value);
    return value;
}

int IGraphGeneratorNode::maximum() const
{
    return isSet() ? m_value : largestAvailableValue();
}

int IGraphGeneratorNode::nodeIndex() const
{
    int index = 0;
    for (auto node = firstNode(); node && node.get() != this; node = node->m_next.lock())
        ++index;
    return index;
}

int IGraphGeneratorNode::minValueZeroOrOne() const
{
    return m_limits.areZeroValuesValid() ? 0 : 1;
}

bool IGraphGeneratorNode::anyNodeHasFormula() const
{
    const auto nodes = allNodes();
    return std::any_of(nodes.begin(), nodes.end(), [](const auto& node) { return !node->m_formulaText.empty(); });
}

std::vector<std::shared_ptr<IGraphGeneratorNode>> IGraphGeneratorNode::allNodes() const
{
    std::vector<std::shared_ptr<IGraphGeneratorNode>> nodes;
    for (auto node = firstNode(); node; node = node->m_next.lock())
        nodes.push_back(node);
    return nodes;
}

DecadicOverrunStatus IGraphGeneratorNode::overrunStateForDigitPos(int pos) const
{
    return m_limits.overrunAtDigitPos(pos);
}

DecadicOverrunStatus IGraphGeneratorNode::overrunStateForLevel(DecadicOverrunLevel level) const
{
    return m_limits.overrunAtOverrunLevel(level);
}

DataStructures::PercentageValueRangeToUse IGraphGeneratorNode::percentageValueRangeToUse(bool) const
{
    return {0.0, 1.0};
}

void IGraphGeneratorNode::adjustMinimum(int&) const {}

std::shared_ptr<IGraphGeneratorNode> IGraphGeneratorNode::firstNode() const
{
    auto node = std::const_pointer_cast<IGraphGeneratorNode>(shared_from_this());
    while (auto previous = node->m_previous.lock())
        node = previous;
    return node;
}

std::shared_ptr<IGraphGeneratorNode> IGraphGeneratorNode::lastNode() const
{
    auto node = std::const_pointer_cast<IGraphGeneratorNode>(shared_from_this());
    while (auto next = node->m_next.lock())
        node = next;
    return node;
}

} // namespace JXV::generator
