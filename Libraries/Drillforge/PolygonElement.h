// The polygon cell, whose value is a polygon's corners in order ("Element_Polygon").
#pragma once

// The polygon cell: a value cell whose value is a polygon's corners in order ("Element_Polygon").

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GeometryTypes.h>

#include <Exercise/Element.h>

#include <string>
#include <vector>

namespace JXV::exercise {

using PolygonElement = Element<std::vector<Point>>;
using PolygonElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<std::vector<Point>>;

template <>
JXV_DRILLFORGE_EXPORT const std::string Element<std::vector<Point>>::s_objectTypeID;

extern template class Element<std::vector<Point>>;

} // namespace JXV::exercise
