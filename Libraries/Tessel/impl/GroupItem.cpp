/*
 * Stores the scaling mode of a group and works out its generator mode from the child items
 * whenever it is asked, so a child that switches its generator on or off needs no message to the
 * group.
 */
#include <Tessel/impl/GroupItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IGroupItem::NODE_TYPE_ID = QStringLiteral("GROUP_ITEM");

using GroupItemFactoryRegistrator = NodeFactoryRegistrator<GroupItemFactory>;
static const GroupItemFactoryRegistrator s_GroupItemFactoryRegistrator(IGroupItem::NODE_TYPE_ID);

GroupItem::GroupItem() : BaseItem(NoGeneratorMode) {}

GroupItem::~GroupItem() = default;

const QString& GroupItem::type() const
{
    return IGroupItem::NODE_TYPE_ID;
}

IGroupItem::ScalingMode GroupItem::scalingMode() const
{
    return m_scalingMode;
}

void GroupItem::setScalingMode(ScalingMode mode)
{
    setAndNotify(m_scalingMode, mode, changedSignal());
}

IItem::SupportedDrillforgeMode GroupItem::supportedGeneratorMode() const
{
    const auto children = hierarchy();
    if (!children)
        return NoGeneratorMode;
    for (std::size_t index = 0; index < children->childCount(); ++index) {
        // Children that are not items give a null cast and are skipped; the first active one ends
        // the search.
        const auto item = std::dynamic_pointer_cast<const IItem>(children->child(index));
        if (item && item->isResultGeneratorActive())
            return ResultGeneratorOnly;
    }
    return NoGeneratorMode;
}

bool GroupItem::equals(const GroupItem& other) const
{
    // A further field counts in equality only when it is added to this list.
    return equalsMemberwise(*this, other, &GroupItem::m_scalingMode);
}

} // namespace JXV::worksheet::model
