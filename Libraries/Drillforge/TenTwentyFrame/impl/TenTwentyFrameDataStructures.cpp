#include <Drillforge/TenTwentyFrame/TenTwentyFrameDataStructures.h>

namespace JXV::generator::TenTwentyFrameDataStructures {

PointData::PointData() = default;

PointData::PointData(const PointData& other)
    : ISerializationObject(),
      AbstractSerializationPropContainer(other),
      colorName(other.colorName),
      crossedOut(other.crossedOut),
      colorVisibility(other.colorVisibility),
      crossVisibility(other.crossVisibility)
{
}

PointData& PointData::operator=(const PointData& other)
{
    colorName = other.colorName;
    crossedOut = other.crossedOut;
    colorVisibility = other.colorVisibility;
    crossVisibility = other.crossVisibility;
    return *this;
}

PointData::~PointData() = default;

bool PointData::operator==(const PointData& other) const
{
    return colorName == other.colorName && crossedOut == other.crossedOut &&
           colorVisibility == other.colorVisibility && crossVisibility == other.crossVisibility;
}

} // namespace JXV::generator::TenTwentyFrameDataStructures

namespace JXV::exercise {

template <>
const std::string Element<generator::TenTwentyFrameDataStructures::PointData>::s_objectTypeID = "Element_PointData";

template class Element<generator::TenTwentyFrameDataStructures::PointData>;

} // namespace JXV::exercise
