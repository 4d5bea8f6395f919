// VariantSwitchBehavior, which shows the item's variants in turn at each click on its switch button.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/AbstractBehavior.h>

#include <memory>

namespace JXV::Kinetra {

class IItem;

// Shows the item's variants one after the other, a click on its switch button moving on and wrapping
// around. The item has two children: the button, then the item holding the variants.
class JXV_KINETRA_EXPORT VariantSwitchBehavior : public AbstractBehavior
{
public:
    // Fails, attaching nothing, unless the item has that structure with at least one variant.
    static std::shared_ptr<VariantSwitchBehavior> create(const std::shared_ptr<IItem>& item);
    explicit VariantSwitchBehavior(const std::shared_ptr<IItem>& item);

    std::shared_ptr<IBehavior> clone() const override;
    // Counts the variants again at each application.
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override;
    std::string behaviorId() const override;

private:
    std::weak_ptr<IItem> m_item;
};

} // namespace JXV::Kinetra
