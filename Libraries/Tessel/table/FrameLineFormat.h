// FrameLineFormat, one line of a frame edge: its colour, its width and its gap to the line before it.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/AbstractColor.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/SerializationProperty.h>

#include <memory>

namespace JXV::worksheet::model::tableX {

// One line of a frame edge: its colour, its width and its gap to the line before it.
class JXV_TESSEL_EXPORT FrameLineFormat : public serialization::AbstractSerializationPropContainer
{
public:
    FrameLineFormat();
    FrameLineFormat(const std::shared_ptr<AbstractColor>& color, double width, double dist);
    // A black line whose colour object is its own.
    FrameLineFormat(double width, double dist);
    // Shares the colour object.
    FrameLineFormat(const FrameLineFormat& other);
    FrameLineFormat& operator=(const FrameLineFormat& other);
    ~FrameLineFormat() override;

    std::shared_ptr<AbstractColor> color() const { return m_color; }
    void setColor(const std::shared_ptr<AbstractColor>& color) { m_color = color; }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    double dist() const { return m_dist; }
    void setDist(double dist) { m_dist = dist; }

private:
    std::shared_ptr<AbstractColor> m_color;
    serialization::SerializationProperty<std::shared_ptr<AbstractColor>,
                                         serialization::FieldAccess<std::shared_ptr<AbstractColor>>>
        m_colorProperty{this, "color", serialization::FieldAccess<std::shared_ptr<AbstractColor>>(m_color)};
    double m_width = 0.05;
    serialization::SerializationProperty<double, serialization::FieldAccess<double>> m_widthProperty{
        this, "width", serialization::FieldAccess<double>(m_width)};
    double m_dist = 0.0;
    serialization::SerializationProperty<double, serialization::FieldAccess<double>> m_distProperty{
        this, "dist", serialization::FieldAccess<double>(m_dist)};
};

} // namespace JXV::worksheet::model::tableX
