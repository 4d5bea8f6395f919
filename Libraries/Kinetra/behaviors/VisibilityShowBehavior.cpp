#include <Kinetra/behaviors/VisibilityShowBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>

namespace JXV::Kinetra {

std::shared_ptr<VisibilityShowBehavior> VisibilityShowBehavior::create(const std::shared_ptr<IItem>& item)
{
    auto behavior = std::shared_ptr<VisibilityShowBehavior>(new VisibilityShowBehavior(item));
    behavior->setBehaviorGraphAsString(readBehaviorTemplate(QString::fromStdString(BEHAVIOR_ID + ".jxvbg")));
    BehaviorSupport::attachToItem(item, behavior);
    return behavior;
}

VisibilityShowBehavior::VisibilityShowBehavior(const std::shared_ptr<IItem>& item) : GenericBehavior(item)
{
}

std::shared_ptr<IBehavior> VisibilityShowBehavior::clone() const
{
    return create(BehaviorSupport::lockedItem(std::weak_ptr<IItem>(item())));
}

std::string VisibilityShowBehavior::behaviorId() const
{
    return BEHAVIOR_ID;
}

} // namespace JXV::Kinetra
