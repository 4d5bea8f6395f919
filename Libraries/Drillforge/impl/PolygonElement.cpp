/*
 * Defines the type ID of point-vector elements, instantiates their template here, and constructs
 * their serialization registrator during static initialization.
 */
#include <Drillforge/PolygonElement.h>

namespace JXV::exercise {

template <>
const std::string Element<std::vector<Point>>::s_objectTypeID = "Element_Polygon";

template class Element<std::vector<Point>>;

namespace {
const PolygonElementSerializationFactoryRegistrator polygonElementSerializationFactoryRegistrator;
}

} // namespace JXV::exercise
