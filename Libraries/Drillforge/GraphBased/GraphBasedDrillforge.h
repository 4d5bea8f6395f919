// GraphBasedDrillforge, which draws one term a op b = c under one operation's limits.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/GraphBased/LimitConfig.h>

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/VariantValueList.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::generator {

// Draws one term a op b = c of Addition, Subtraction, Multiplication or Division under one operation's
// limits. The term is a chain of three nodes (first operand, second operand, result): two are drawn,
// the most limited first, the resolver solves the third, and the term is tested against the limits;
// up to 101 attempts. A Division a : b = c is drawn as the product c x b = a, with the limits of
// nodes 0 and 2 exchanged. It also repairs limits that contradict each other, one rule at a time.
//
// Use: construct; ensureConfigurationValid() (false: limitConfig() holds the repaired limits); then
// execute() as often as needed. A generator built for any other operation yields no term and
// reports its limits as valid.
class JXV_DRILLFORGE_EXPORT GraphBasedDrillforge
{
public:
    using LimitConfig = GraphBasedGeneratorTypes::LimitConfig;
    using NodePtr = std::shared_ptr<IGraphGeneratorNode>;

    static constexpr int kAttempts = 100;
    static constexpr int kRepairCalls = 100;

    GraphBasedDrillforge(exercise::ArithmeticOperation operation, LimitConfig limits);

    // One term in caller order (dividend, divisor, quotient for Division), or an empty list.
    exercise::VariantValueList execute();
    // One term in graph order, or an empty list; after 100 failures the nodes use their whole ranges.
    exercise::VariantValueList executeInternal();
    // One unchecked attempt in graph order; empty when the third value cannot be solved.
    exercise::VariantValueList computeSingleResult();

    // The validity test of a term against an operation and limits; sums and products are taken in
    // 64 bits, so a result beyond int never passes.
    static bool isValidResult(const exercise::VariantValueList& values, exercise::ArithmeticOperation operation,
                              const LimitConfig& limits);
    // The same test of a term given as numbers (no values to parse).
    static bool isValidTerm(const std::array<std::int64_t, 3>& values, exercise::ArithmeticOperation operation,
                            const LimitConfig& limits);
    bool isValidResult(const exercise::VariantValueList& values) const;

    // The limits in caller order.
    LimitConfig limitConfig() const;

    void recreateNodes(bool fullRange);
    NodePtr createAndAddGraphNode(exercise::ArithmeticOperation operation, LimitConfig limits);
    // The node to compute next: unset nodes first, the fewest possible values, the most fixed formula
    // characters, then the lowest index.
    static NodePtr nodeWithMostLimitedValue(std::vector<NodePtr> nodes);

    // Repairs the limits until no rule applies, at most 100 calls; true when none applied at first.
    bool ensureConfigurationValid();
    // Applies the first rule that fires; true when it reports a change.
    bool fixConfigurationIfNeeded();

    // False for an operation other than the four.
    bool isUsable() const { return m_usable; }
    exercise::ArithmeticOperation operation() const { return m_operation; }
    exercise::ArithmeticOperation generatorOperation() const { return m_generatorOperation; }
    const std::vector<NodePtr>& nodes() const { return m_nodes; }
    // The repair calls the last ensureConfigurationValid made.
    int repairCallsMade() const { return m_repairCalls; }

private:
    void adjustLimits();
    bool clearFormula(int node);
    const std::string& formula(int node) const;
    bool fixDivisor();
    bool fixMultiplication();
    bool fixRequiredTenOverrun();
    bool fixHigherCarries();
    bool fixAdditionStates();
    bool fixSubtractionStates();
    bool fixMinuendLength();
    bool fixFormulaNormalForm();
    bool fixRangesThatCannotMeet();

    exercise::ArithmeticOperation m_operation;
    exercise::ArithmeticOperation m_generatorOperation;
    LimitConfig m_limitConfig;
    std::vector<NodePtr> m_nodes;
    bool m_usable = true;
    int m_repairCalls = 0;
};

} // namespace JXV::generator
