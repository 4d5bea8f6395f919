/*
 * Holds one frame line as a colour pointer, a width and a distance; copies share the colour
 * object, so a change to that object shows in each of them.
 */
#include <Tessel/table/FrameLineFormat.h>

#include <Tessel/table/RelativeColor.h>

namespace JXV::worksheet::model::tableX {

FrameLineFormat::FrameLineFormat() = default;

FrameLineFormat::FrameLineFormat(const std::shared_ptr<AbstractColor>& color, double width, double dist)
    : m_color(color), m_width(width), m_dist(dist)
{
}

// Black with no reference colour, so the result is the base colour itself; each call makes a new
// colour object.
FrameLineFormat::FrameLineFormat(double width, double dist)
    : FrameLineFormat(std::make_shared<RelativeColor>(Color(0, 0, 0, 255)), width, dist)
{
}

FrameLineFormat::FrameLineFormat(const FrameLineFormat& other)
    : AbstractSerializationPropContainer(other), m_color(other.m_color), m_width(other.m_width), m_dist(other.m_dist)
{
}

FrameLineFormat& FrameLineFormat::operator=(const FrameLineFormat& other)
{
    m_color = other.m_color;
    m_width = other.m_width;
    m_dist = other.m_dist;
    return *this;
}

FrameLineFormat::~FrameLineFormat() = default;

} // namespace JXV::worksheet::model::tableX
