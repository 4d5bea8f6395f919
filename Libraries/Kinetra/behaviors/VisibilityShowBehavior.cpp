/*
 * Binds the shared template handling of GenericBehavior to the show template.
 */
#include <Kinetra/behaviors/VisibilityShowBehavior.h>

namespace JXV::Kinetra {

std::shared_ptr<VisibilityShowBehavior> VisibilityShowBehavior::create(const std::shared_ptr<IItem>& item)
{
    return createWithTemplate<VisibilityShowBehavior>(item);
}

VisibilityShowBehavior::VisibilityShowBehavior(const std::shared_ptr<IItem>& item) : GenericBehavior(item)
{
}

std::shared_ptr<IBehavior> VisibilityShowBehavior::clone() const
{
    // Reads the template again, so the copy starts with "$(0)" unfilled even after this behaviour
    // was applied.
    return create(existingItem());
}

std::string VisibilityShowBehavior::behaviorId() const
{
    return BEHAVIOR_ID;
}

} // namespace JXV::Kinetra
