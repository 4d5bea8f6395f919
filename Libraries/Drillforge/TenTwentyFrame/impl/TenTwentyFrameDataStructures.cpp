/*
 * Holds the out-of-line code of a frame's point and of its value cell.
 */
#include <Drillforge/TenTwentyFrame/TenTwentyFrameDataStructures.h>

namespace JXV::generator::TenTwentyFrameDataStructures {

PointData::PointData() = default;

PointData::~PointData() = default;

} // namespace JXV::generator::TenTwentyFrameDataStructures

namespace JXV::exercise {

template <>
const std::string Element<generator::TenTwentyFrameDataStructures::PointData>::s_objectTypeID = "Element_PointData";

// Matches the header's extern template, so other units link to this one instantiation.
template class Element<generator::TenTwentyFrameDataStructures::PointData>;

} // namespace JXV::exercise
