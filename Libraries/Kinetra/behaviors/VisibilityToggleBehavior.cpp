#include <Kinetra/behaviors/VisibilityToggleBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>

namespace JXV::Kinetra {

std::shared_ptr<VisibilityToggleBehavior> VisibilityToggleBehavior::create(const std::shared_ptr<IItem>& item)
{
    auto behavior = std::shared_ptr<VisibilityToggleBehavior>(new VisibilityToggleBehavior(item));
    behavior->setBehaviorGraphAsString(readBehaviorTemplate(QString::fromStdString(BEHAVIOR_ID + ".jxvbg")));
    BehaviorSupport::attachToItem(item, behavior);
    return behavior;
}

VisibilityToggleBehavior::VisibilityToggleBehavior(const std::shared_ptr<IItem>& item) : GenericBehavior(item)
{
}

std::shared_ptr<IBehavior> VisibilityToggleBehavior::clone() const
{
    return create(BehaviorSupport::lockedItem(std::weak_ptr<IItem>(item())));
}

std::string VisibilityToggleBehavior::behaviorId() const
{
    return BEHAVIOR_ID;
}

} // namespace JXV::Kinetra
