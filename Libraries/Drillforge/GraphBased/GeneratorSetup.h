// GeneratorSetup, the limits of the graph-based terms for all operations.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/LimitConfig.h>
#include <Drillforge/GraphBased/MulDivNumberSpaceType.h>
#include <Drillforge/GraphBased/impl/ElementwiseArrayProperty.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <array>
#include <vector>

namespace JXV::generator::GraphBasedGeneratorTypes {

// The limits of the graph-based terms for all operations: which operations are active, whether
// multiplication and division come from times-table rows, and one LimitConfig per operation
// (index 0 Addition, 1 Subtraction, 2 Multiplication, 3 Division). A plain value written without
// "$(type)"; empty lists are written as [].
class JXV_DRILLFORGE_EXPORT GeneratorSetup
    : public serialization::PropertyCopy<GeneratorSetup, serialization::AbstractSerializationPropContainer>
{
public:
    // No active operation, NumberSpace, row 3 alone, no suppressed column, four default limits.
    GeneratorSetup();
    GeneratorSetup(const GeneratorSetup& other) : GeneratorSetup() { *this = other; }
    GeneratorSetup& operator=(const GeneratorSetup& other) { return assignProperties(other); }
    ~GeneratorSetup() override;
    // Equal when every field is, the two lists in the same order (the mixin's property-wise equality).

    // The first one is the active operation.
    std::vector<exercise::ArithmeticOperation> activeArOps;
    exercise::MulDivNumberSpaceType mulDivNumSpaceType = exercise::MulDivNumberSpaceType::NumberSpace;
    // Bit i stands for times-table row i + 1.
    int iTimesTableRowFlags = 4;
    std::vector<int> supressedTimesTableColumns;
    std::array<LimitConfig, 4> limitConfigForArOps;

private:
    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    Field<std::vector<exercise::ArithmeticOperation>> m_propActiveArOps{
        this, "activeArOps", serialization::FieldAccess<std::vector<exercise::ArithmeticOperation>>(activeArOps),
        serialization::EmptyList::AsArray};
    Field<exercise::MulDivNumberSpaceType> m_propMulDivNumSpaceType{
        this, "mulDivNumSpaceType", serialization::FieldAccess<exercise::MulDivNumberSpaceType>(mulDivNumSpaceType)};
    Field<int> m_propITimesTableRowFlags{this, "iTimesTableRowFlags",
                                         serialization::FieldAccess<int>(iTimesTableRowFlags)};
    Field<std::vector<int>> m_propSupressedTimesTableColumns{
        this, "supressedTimesTableColumns", serialization::FieldAccess<std::vector<int>>(supressedTimesTableColumns),
        serialization::EmptyList::AsArray};
    detail::ElementwiseArrayProperty<LimitConfig, 4> m_propLimitConfigForArOps{this, "limitConfigForArOps",
                                                                               limitConfigForArOps};
};

} // namespace JXV::generator::GraphBasedGeneratorTypes
