// VisibilityShowBehavior, which shows the item when it is clicked.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/GenericBehavior.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

// Shows the item when it is clicked; its sensor is switched off afterwards.
class JXV_KINETRA_EXPORT VisibilityShowBehavior : public GenericBehavior
{
public:
    static inline const std::string BEHAVIOR_ID = "SwitchItemVisibility_show";

    // Reads the template now, then attaches the new behaviour to the item.
    static std::shared_ptr<VisibilityShowBehavior> create(const std::shared_ptr<IItem>& item);

    // Attaches nothing and reads no template; create does both.
    explicit VisibilityShowBehavior(const std::shared_ptr<IItem>& item);

    std::shared_ptr<IBehavior> clone() const override;
    std::string behaviorId() const override;
};

} // namespace JXV::Kinetra
