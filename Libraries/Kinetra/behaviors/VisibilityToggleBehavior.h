// VisibilityToggleBehavior, which shows or hides the item at each click.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/GenericBehavior.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

// Shows or hides the item at each click.
class JXV_KINETRA_EXPORT VisibilityToggleBehavior : public GenericBehavior
{
public:
    static inline const std::string BEHAVIOR_ID = "SwitchItemVisibility_toggle";

    // Reads the template now, then attaches the new behaviour to the item.
    static std::shared_ptr<VisibilityToggleBehavior> create(const std::shared_ptr<IItem>& item);

    // Attaches nothing and reads no template; create does both.
    explicit VisibilityToggleBehavior(const std::shared_ptr<IItem>& item);

    std::shared_ptr<IBehavior> clone() const override;
    std::string behaviorId() const override;
};

} // namespace JXV::Kinetra
