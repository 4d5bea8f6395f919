// Rule, which edges of a frame application's selection get which frame.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/FrameLocation.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::tableX {

// Which edges of a frame application's selection get which frame: a list of locations and one
// format, or none (no line there). Written without a type as {"locations", "format"}. Copies share
// the format object, so line-width settings reach every copy.
class JXV_TESSEL_EXPORT Rule
    : public serialization::PropertyCopy<Rule, serialization::AbstractSerializationPropContainer>
{
public:
    Rule();
    Rule(const std::vector<FrameLocation>& locations, const std::shared_ptr<FrameFormat>& format);
    Rule(const Rule& other) : Rule() { *this = other; }
    Rule& operator=(const Rule& other) { return assignProperties(other); }
    ~Rule() override;

    const std::vector<FrameLocation>& locations() const { return m_locations; }
    const std::shared_ptr<FrameFormat>& format() const { return m_format; }
    bool holds(FrameLocation location) const;

    // Absorbs other where the formats agree, gives up other's locations where they do not; true when
    // other needs no rule of its own any more.
    bool merge(const Rule& other);

    // Equal when the locations are, in order, and the formats by value (the mixin's property-wise
    // equality).

private:
    bool formatAgrees(const Rule& other) const;

    std::vector<FrameLocation> m_locations;
    serialization::SerializationProperty<std::vector<FrameLocation>, serialization::FieldAccess<std::vector<FrameLocation>>>
        m_locationsProperty{this, "locations", serialization::FieldAccess<std::vector<FrameLocation>>(m_locations)};
    std::shared_ptr<FrameFormat> m_format;
    // By value; a missing key keeps the format.
    serialization::SerializationProperty<std::shared_ptr<FrameFormat>, serialization::FieldAccess<std::shared_ptr<FrameFormat>>>
        m_formatProperty{this, "format", serialization::FieldAccess<std::shared_ptr<FrameFormat>>(m_format), 0, 0};
};

} // namespace JXV::worksheet::model::tableX
