// PointData, a point of a ten-and-twenty frame, and the value cell that holds it ("Element_PointData").
#pragma once

// A point of a ten-and-twenty frame and the value cell that holds it ("Element_PointData").

#include <Drillforge/DrillforgeExport.h>

#include <Exercise/Element.h>
#include <Exercise/ItemVisibility.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <string>

namespace JXV::generator::TenTwentyFrameDataStructures {

// One point: its colour as "#AARRGGBB" text (kept as given, compared byte by byte), whether it is
// crossed out, and when the colour and the cross are shown. Written without "$(type)" as the value
// of a cell part; "crossVisibiliy" is the stored key's spelling.
class JXV_DRILLFORGE_EXPORT PointData
    : public serialization::PropertyCopy<PointData, serialization::AbstractSerializationPropContainer>
{
public:
    static constexpr const char* kBlankColorName = "#FFFFFFFF";

    // A blank point: white, not crossed out, both visibilities Always.
    PointData();
    // Copies the four fields; each point keeps properties bound to itself.
    PointData(const PointData& other) : PointData() { *this = other; }
    PointData& operator=(const PointData& other) { return assignProperties(other); }
    ~PointData() override;

    std::string colorName = kBlankColorName;
    bool crossedOut = false;
    exercise::ItemVisibility colorVisibility = exercise::ItemVisibility::Always;
    exercise::ItemVisibility crossVisibility = exercise::ItemVisibility::Always;

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    Property<std::string> m_colorNameProperty{this, "colorName", serialization::FieldAccess<std::string>(colorName)};
    Property<bool> m_crossedOutProperty{this, "crossedOut", serialization::FieldAccess<bool>(crossedOut)};
    Property<exercise::ItemVisibility> m_colorVisibilityProperty{
        this, "colorVisibility", serialization::FieldAccess<exercise::ItemVisibility>(colorVisibility)};
    Property<exercise::ItemVisibility> m_crossVisibilityProperty{
        this, "crossVisibiliy", serialization::FieldAccess<exercise::ItemVisibility>(crossVisibility)};
};

} // namespace JXV::generator::TenTwentyFrameDataStructures

namespace JXV::exercise {

using PointDataElement = Element<generator::TenTwentyFrameDataStructures::PointData>;

template <>
JXV_DRILLFORGE_EXPORT const std::string Element<generator::TenTwentyFrameDataStructures::PointData>::s_objectTypeID;

extern template class Element<generator::TenTwentyFrameDataStructures::PointData>;

} // namespace JXV::exercise

// Adds the point cell's factory (tag "Element_PointData") to the registry; the frame exercise's
// unit holds the one static instance.
using PointDataElementSerializationFactoryRegistrator =
    JXV::exercise::ElementSerializationFactoryRegistrator<JXV::generator::TenTwentyFrameDataStructures::PointData>;
