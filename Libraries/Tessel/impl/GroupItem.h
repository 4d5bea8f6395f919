#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IGroupItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/ItemKindFactory.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// The base item's keys, then "scalingMode"; no "$(type)". The grouped items are its children and
// take no part in its equality.
class JXV_TESSEL_EXPORT GroupItem : public virtual IGroupItem,
                                    public BaseItem,
                                    public Comparable<GroupItem, INode>
{
public:
    GroupItem();
    ~GroupItem() override;

    const QString& type() const override;

    ScalingMode scalingMode() const override;
    void setScalingMode(ScalingMode mode) override;

    // Automatic results only (2) as soon as a direct child item has its result generator active,
    // else neither (0); asked anew on every call.
    SupportedDrillforgeMode supportedGeneratorMode() const override;

    bool equals(const GroupItem& other) const;

    using Comparable<GroupItem, INode>::operator==;
    using Comparable<GroupItem, INode>::operator!=;

private:
    ScalingMode m_scalingMode = Undefined;
    FieldProperty<ScalingMode> m_propYscalingMode{this, "scalingMode", m_scalingMode};
};

// Makes "GROUP_ITEM" nodes with the scaling mode "Undefined".
class JXV_TESSEL_EXPORT GroupItemFactory : public ItemKindFactory<GroupItem>
{
public:
    using ItemKindFactory::ItemKindFactory;
};

} // namespace JXV::worksheet::model
