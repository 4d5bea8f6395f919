// IGraphGeneratorNode, a node of the term graph, and GraphDrawBudget, the bound on one generation's draws.
#pragma once

#include <Drillforge/DataStructures.h>
#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>
#include <Drillforge/GraphBased/LimitConfig.h>

#include <Exercise/ArithmeticOperation.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::generator {

// A bound on the node draws of one generation on the calling thread. While one is open, every node
// draw takes one from it (a draw through a formula, several times dearer, takes four), and none is
// made once it is spent: the term search then finds nothing, so a generation whose terms can hardly
// or never be met fails instead of running on. Generations within it draw exactly as without it.
// Budgets nest; the innermost one counts.
class JXV_DRILLFORGE_EXPORT GraphDrawBudget
{
public:
    explicit GraphDrawBudget(long draws);
    ~GraphDrawBudget();
    GraphDrawBudget(const GraphDrawBudget&) = delete;
    GraphDrawBudget& operator=(const GraphDrawBudget&) = delete;

    long left() const { return m_left; }
    static bool isOpen();
    // Whether the open budget, if any, is spent.
    static bool spent();
    // Takes the cost of one draw; false, taking nothing, when the open budget cannot pay it.
    static bool take(long cost);
    // The cost of every draw taken on this thread so far, with or without a budget open.
    static long long taken();

private:
    long m_left;
    GraphDrawBudget* m_outer;
};

// One number of a graph-based term a op b = c: node 0 is a, node 1 is b, node 2 is c. The nodes of a
// term form a chain with weak links both ways, owned by the generator's list of shared pointers, so
// a node must be held by a shared pointer before it is linked. Each node keeps its own copy of the
// limits, the formula of its position and its drawn value (-1 while unset). A node computes its
// value from its limits and whatever its neighbours hold (their values, else their bounds).
class JXV_DRILLFORGE_EXPORT IGraphGeneratorNode : public std::enable_shared_from_this<IGraphGeneratorNode>
{
public:
    using LimitConfig = GraphBasedGeneratorTypes::LimitConfig;
    using RandomValueLimitationList = GraphBasedGeneratorDataStructures::RandomValueLimitationList;

    static constexpr int kUnset = -1;
    // Draws a node may make to pass its limitations, with and without a formula.
    static constexpr int kDrawBudgetWithFormula = 300;
    static constexpr int kDrawBudgetWithoutFormula = 10000;

    virtual ~IGraphGeneratorNode();

    // The node of Addition, Subtraction or Multiplication; null for every other operation.
    static std::shared_ptr<IGraphGeneratorNode> createInstance(exercise::ArithmeticOperation operation);

    // Takes the limits and the formula of position index; links itself behind previous when given.
    // Throws std::bad_weak_ptr when the node is not held by a shared pointer.
    void initialize(std::shared_ptr<IGraphGeneratorNode> previous, LimitConfig limits, int index);
    // Fixes the share of its range the node draws from; relaxed gives every node its whole range.
    void finalize(bool relaxed);
    // Draws and stores the node's value, unless it is the last node still missing one (the
    // resolver fills that) or the chain is shorter than three nodes (then it stays -1).
    int computeValue();

    bool isLastNodeWithMissingValue() const;
    // A node without formula computed before any other node of the term.
    bool isFirstNodeBeingProcessedWithoutLimits() const;
    // The first of a bounded number of draws from [min, max] (either order) that passes the
    // limitations, else the last draw.
    int randomValue(int min, int max, const RandomValueLimitationList& limitations) const;

    int numPossibleValues() const;
    // The formula's bounds (-1 when it admits nothing); without formula the node minimum and the
    // range maximum.
    int smallestAvailableValue() const;
    int largestAvailableValue() const;
    // The value when set; else the available bounds, the lower one adjusted by the node kind.
    int minimum() const;
    int maximum() const;
    int nodeIndex() const;
    int minValueZeroOrOne() const;
    bool anyNodeHasFormula() const;
    std::vector<std::shared_ptr<IGraphGeneratorNode>> allNodes() const;
    exercise::DecadicOverrunStatus overrunStateForDigitPos(int pos) const;
    exercise::DecadicOverrunStatus overrunStateForLevel(exercise::DecadicOverrunLevel level) const;

    // The drawn value, open to the generator: reset to -1 before each term.
    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }
    bool isSet() const { return m_value != kUnset; }

    const LimitConfig& limits() const { return m_limits; }
    const std::string& formulaText() const { return m_formulaText; }
    const DataStructures::PercentageValueRangeToUse& valueRangeToUse() const { return m_valueRangeToUse; }
    std::shared_ptr<IGraphGeneratorNode> previousNode() const { return m_previous.lock(); }
    std::shared_ptr<IGraphGeneratorNode> nextNode() const { return m_next.lock(); }

    // The share of its range the node draws from (the base: all of it).
    virtual DataStructures::PercentageValueRangeToUse percentageValueRangeToUse(bool relaxed) const;

protected:
    IGraphGeneratorNode();

    virtual int computeFirstNodeValue() = 0;
    virtual int computeMiddleNodeValue() = 0;
    virtual int computeLastNodeValue() = 0;
    // Raises a candidate lower bound (the base leaves it).
    virtual void adjustMinimum(int& value) const;

    std::shared_ptr<IGraphGeneratorNode> firstNode() const;
    std::shared_ptr<IGraphGeneratorNode> lastNode() const;
    int rangeMin() const { return m_limits.minMaxRange.min; }
    int rangeMax() const { return m_limits.minMaxRange.max; }
    int marginAt(int pos) const { return m_limits.minMarginToOverrunForDigitPos(pos); }
    // Whether every other node of the chain satisfies the test.
    template <class Test>
    bool allOtherNodes(Test test) const;

private:
    std::weak_ptr<IGraphGeneratorNode> m_previous;
    std::weak_ptr<IGraphGeneratorNode> m_next;
    LimitConfig m_limits;
    DataStructures::PercentageValueRangeToUse m_valueRangeToUse;
    std::shared_ptr<FormulaBasedNumber> m_formulaNumber;
    std::string m_formulaText;
    int m_value = kUnset;
};

} // namespace JXV::generator
