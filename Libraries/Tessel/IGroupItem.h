// IGroupItem, items bound together as the group's children.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <QString>

#include <cstdint>

namespace JXV::worksheet::model {

// Items bound together: the grouped items are the group's children. The group keeps how a view
// scales them when the group is resized; it resizes nothing itself.
class JXV_TESSEL_EXPORT IGroupItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    enum ScalingMode : std::int32_t
    {
        Undefined = 0,
        FullScaling = 1,
        UniformScaling = 2,
        NoScaling = 3
    };

    ~IGroupItem() override = default;

    virtual ScalingMode scalingMode() const = 0;
    virtual void setScalingMode(ScalingMode mode) = 0;
};

// Stored by name; an unknown name, number or other value reads (and writes) as "Undefined".
JXV_SERIALIZATION_ENUM(IGroupItem::ScalingMode, {{IGroupItem::Undefined, "Undefined"},
                                                 {IGroupItem::FullScaling, "FullScaling"},
                                                 {IGroupItem::UniformScaling, "UniformScaling"},
                                                 {IGroupItem::NoScaling, "NoScaling"}})

} // namespace JXV::worksheet::model
