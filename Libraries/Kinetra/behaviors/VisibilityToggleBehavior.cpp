/*
 * Binds the shared template handling of GenericBehavior to the toggle template.
 */
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>

namespace JXV::Kinetra {

std::shared_ptr<VisibilityToggleBehavior> VisibilityToggleBehavior::create(const std::shared_ptr<IItem>& item)
{
    return createWithTemplate<VisibilityToggleBehavior>(item);
}

VisibilityToggleBehavior::VisibilityToggleBehavior(const std::shared_ptr<IItem>& item) : GenericBehavior(item)
{
}

std::shared_ptr<IBehavior> VisibilityToggleBehavior::clone() const
{
    // Starts from a freshly read template, not from this behaviour's possibly filled-in text, and
    // attaches the copy.
    return create(existingItem());
}

std::string VisibilityToggleBehavior::behaviorId() const
{
    return BEHAVIOR_ID;
}

} // namespace JXV::Kinetra
