// MoveBehavior, which lets the pupil drag the item.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/AbstractBehavior.h>

#include <memory>

namespace JXV::Kinetra {

class IItem;

// Lets the pupil drag the item; an item whose z order can change comes to the top while dragged.
class JXV_KINETRA_EXPORT MoveBehavior : public AbstractBehavior
{
public:
    // Attaches the new behaviour to the item.
    static std::shared_ptr<MoveBehavior> create(const std::shared_ptr<IItem>& item);
    explicit MoveBehavior(const std::shared_ptr<IItem>& item);

    std::shared_ptr<IBehavior> clone() const override;
    // The template follows the item's variable z flag as it is at each application.
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override;
    std::string behaviorId() const override;

private:
    std::weak_ptr<IItem> m_item;
};

} // namespace JXV::Kinetra
