// LimitConfig, what a teacher may restrict about the terms of one operation.
#pragma once

#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/impl/ElementwiseArrayProperty.h>
#include <Drillforge/ValueRange.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <array>
#include <map>
#include <string>

namespace JXV::generator::GraphBasedGeneratorTypes {

// What a teacher may restrict about the terms a ∘ b = c of one operation. The term positions are
// the nodes: 0 the first operand, 1 the second operand, 2 the result. A plain value, copied freely
// and read and written field by field by the graph-based generator; written without "$(type)".
class JXV_DRILLFORGE_EXPORT LimitConfig
    : public serialization::PropertyCopy<LimitConfig, serialization::AbstractSerializationPropContainer>
{
public:
    // Range [1, 1000000], no formulas, every level Random, no margins, node minima {0: 1, 1: 1, 2: 1}.
    LimitConfig();
    LimitConfig(const LimitConfig& other) : LimitConfig() { *this = other; }
    LimitConfig& operator=(const LimitConfig& other) { return assignProperties(other); }
    ~LimitConfig() override;
    // Equal when every field is, the formulas byte for byte (the mixin's property-wise equality).

    // One line of every limit, for logs.
    std::string toString() const;

    // Digit position 0, 1, 2 (the level 10, 100, 1000); Random for any other position.
    exercise::DecadicOverrunStatus overrunAtDigitPos(int digitPosition) const;
    // Levels other than 10, 100 and 1000 are ignored (Random when read).
    void setOverrunAtLevel(exercise::DecadicOverrunLevel level, exercise::DecadicOverrunStatus status);
    exercise::DecadicOverrunStatus overrunAtOverrunLevel(exercise::DecadicOverrunLevel level) const;

    // 0 for a node without an entry; setting creates the entry for any index.
    int minimumValueOfNode(int node) const;
    void setMinimumValueOfNode(int node, int value);

    // 0 for a level without an entry; the digit position p stands for the level 10^(p + 1).
    int minMarginToOverrunForLevel(exercise::DecadicOverrunLevel level) const;
    int minMarginToOverrunForDigitPos(int digitPosition) const;

    // Zero values are expressed by the node minima: valid puts nodes 0 ... 2 at 0; not valid puts
    // each of them that is not positive at 1. Other nodes are never touched.
    void setZeroValuesValid(bool valid);
    // Node 0 alone decides: no entry or a minimum of exactly 0.
    bool areZeroValuesValid() const;

    // Exchanges the formulas and the minima (a missing one counting as 0) of two of the nodes 0 ... 2;
    // any other node changes nothing.
    void swapNodes(int a, int b);
    // Takes everything of other except the formulas.
    void mergeAllExceptFormulasFrom(const LimitConfig& other);

    ValueRange minMaxRange{1, 1000000};
    // Digit-pattern formulas of the nodes; empty for no limitation.
    std::array<std::string, 3> limitingFormulas;
    exercise::DecadicOverrunStatus tenOverrunState = exercise::DecadicOverrunStatus::Random;
    exercise::DecadicOverrunStatus hundredOverrunState = exercise::DecadicOverrunStatus::Random;
    exercise::DecadicOverrunStatus thousandOverrunState = exercise::DecadicOverrunStatus::Random;
    // Node index to the smallest value the node may take.
    std::map<int, int> minimumValuesOfNodes;
    // How far a digit pair keeps from an overrun at a level where overruns are forbidden.
    std::map<exercise::DecadicOverrunLevel, int> minMarginToOverrun;

private:
    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    Field<ValueRange> m_propMinMaxRange{this, "minMaxRange", serialization::FieldAccess<ValueRange>(minMaxRange)};
    detail::ElementwiseArrayProperty<std::string, 3> m_propLimitingFormulas{this, "limitingFormulas", limitingFormulas};
    Field<exercise::DecadicOverrunStatus> m_propTenOverrunState{
        this, "tenOverrunState", serialization::FieldAccess<exercise::DecadicOverrunStatus>(tenOverrunState)};
    Field<exercise::DecadicOverrunStatus> m_propHundredOverrunState{
        this, "hundredOverrunState", serialization::FieldAccess<exercise::DecadicOverrunStatus>(hundredOverrunState)};
    Field<exercise::DecadicOverrunStatus> m_propThousandOverrunState{
        this, "thousandOverrunState", serialization::FieldAccess<exercise::DecadicOverrunStatus>(thousandOverrunState)};
    Field<std::map<int, int>> m_propMinimumValuesOfNodes{
        this, "minimumValuesOfNodes", serialization::FieldAccess<std::map<int, int>>(minimumValuesOfNodes)};
    Field<std::map<exercise::DecadicOverrunLevel, int>> m_propMinMarginToOverrun{
        this, "minMarginToOverrun",
        serialization::FieldAccess<std::map<exercise::DecadicOverrunLevel, int>>(minMarginToOverrun)};
};

} // namespace JXV::generator::GraphBasedGeneratorTypes
