#include <Kinetra/behaviors/VariantSwitchBehavior.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/behaviors/ItemBehaviorSupport.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

using namespace BehaviorSupport;

namespace {

// The number of variants: the children of the item's second child. The item must have exactly two
// children and at least one variant.
std::size_t variantCount(const std::shared_ptr<IItem>& item)
{
    if (item) {
        const auto& children = std::as_const(*item).children();
        if (children.size() == 2 && children[1] && !children[1]->children().empty())
            return children[1]->children().size();
    }
    KINETRA_THROW("Invalid item structure for item variant switch");
}

} // namespace

std::shared_ptr<VariantSwitchBehavior> VariantSwitchBehavior::create(const std::shared_ptr<IItem>& item)
{
    variantCount(item);
    auto behavior = std::make_shared<VariantSwitchBehavior>(item);
    attachToItem(item, behavior);
    return behavior;
}

VariantSwitchBehavior::VariantSwitchBehavior(const std::shared_ptr<IItem>& item) : m_item(item)
{
}

std::shared_ptr<IBehavior> VariantSwitchBehavior::clone() const
{
    return create(lockedItem(m_item));
}

void VariantSwitchBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    const auto item = lockedItem(m_item);
    // A switch whose variants were all removed since creation would count to -1.
    const std::size_t count = variantCount(item);
    std::string text = readBehaviorTemplate("SwitchItemVariants.jxvbg");
    addTemplateGraph(*this, builder, text, {itemIdText(*item), std::to_string(count), std::to_string(count - 1)},
                     true);
}

std::string VariantSwitchBehavior::behaviorId() const
{
    return "SwitchItemVariants";
}

} // namespace JXV::Kinetra
