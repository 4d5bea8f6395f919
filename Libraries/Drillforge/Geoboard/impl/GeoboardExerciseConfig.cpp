/*
 * Gives the exercise configuration its copy operations and registers the type by name with the
 * serialization factory. The copy constructor builds default bases and then hands over to
 * operator=, so the list of copied members exists once: a new field has to be added there, or
 * copies will silently keep its default.
 */
#include <Drillforge/Geoboard/GeoboardExerciseConfig.h>

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::exercise {

namespace {
const serialization::SerializationFactoryRegistrator<GeoboardExerciseConfig>
    GeoboardExerciseConfigSerializationFactoryRegistrator("GeoboardExerciseConfig");
}

GeoboardExerciseConfig::GeoboardExerciseConfig() = default;

GeoboardExerciseConfig::GeoboardExerciseConfig(const GeoboardExerciseConfig& other)
    : serialization::ISerializationObject(), IExerciseConfig(), AbstractExerciseConfig()
{
    *this = other;
}

GeoboardExerciseConfig& GeoboardExerciseConfig::operator=(const GeoboardExerciseConfig& other)
{
    if (this == &other)
        return *this;
    AbstractExerciseConfig::operator=(other);
    m_boardWidth = other.m_boardWidth;
    m_boardHeight = other.m_boardHeight;
    m_exerciseType = other.m_exerciseType;
    m_numRotationImages = other.m_numRotationImages;
    m_areaPerimVisibility = other.m_areaPerimVisibility;
    m_coordinatesVisibility = other.m_coordinatesVisibility;
    m_mirrorAxis = other.m_mirrorAxis;
    m_rotationDir = other.m_rotationDir;
    m_anglesToShow = other.m_anglesToShow;
    // Goes through cloneBands, unlike the fields above, which are assigned directly.
    m_rubberBands = cloneBands(other.m_rubberBands);
    return *this;
}

GeoboardExerciseConfig::~GeoboardExerciseConfig() = default;

} // namespace JXV::exercise
