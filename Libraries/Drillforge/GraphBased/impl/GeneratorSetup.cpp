#include <Drillforge/GraphBased/GeneratorSetup.h>

namespace JXV::generator::GraphBasedGeneratorTypes {

GeneratorSetup::GeneratorSetup() = default;

GeneratorSetup::GeneratorSetup(const GeneratorSetup& other)
    : ISerializationObject(),
      AbstractSerializationPropContainer(other),
      activeArOps(other.activeArOps),
      mulDivNumSpaceType(other.mulDivNumSpaceType),
      iTimesTableRowFlags(other.iTimesTableRowFlags),
      supressedTimesTableColumns(other.supressedTimesTableColumns),
      limitConfigForArOps(other.limitConfigForArOps)
{
}

GeneratorSetup& GeneratorSetup::operator=(const GeneratorSetup& other)
{
    activeArOps = other.activeArOps;
    mulDivNumSpaceType = other.mulDivNumSpaceType;
    iTimesTableRowFlags = other.iTimesTableRowFlags;
    supressedTimesTableColumns = other.supressedTimesTableColumns;
    limitConfigForArOps = other.limitConfigForArOps;
    return *this;
}

GeneratorSetup::~GeneratorSetup() = default;

bool GeneratorSetup::operator==(const GeneratorSetup& other) const
{
    return activeArOps == other.activeArOps && mulDivNumSpaceType == other.mulDivNumSpaceType &&
           iTimesTableRowFlags == other.iTimesTableRowFlags &&
           supressedTimesTableColumns == other.supressedTimesTableColumns &&
           limitConfigForArOps == other.limitConfigForArOps;
}

} // namespace JXV::generator::GraphBasedGeneratorTypes
