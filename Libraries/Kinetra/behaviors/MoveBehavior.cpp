/*
 * Makes an item draggable by adding a graph template for it. Nothing but the item is stored: its
 * id, its index in the flattened page and the choice of template are read at each application, so
 * changes made after create still count.
 */
#include <Kinetra/behaviors/MoveBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

using namespace BehaviorSupport;

std::shared_ptr<MoveBehavior> MoveBehavior::create(const std::shared_ptr<IItem>& item)
{
    auto behavior = std::make_shared<MoveBehavior>(item);
    attachToItem(item, behavior);
    return behavior;
}

MoveBehavior::MoveBehavior(const std::shared_ptr<IItem>& item) : m_item(item)
{
}

std::shared_ptr<IBehavior> MoveBehavior::clone() const
{
    // Attaches the copy to the item as well.
    return create(lockedItem(m_item));
}

void MoveBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    const auto item = lockedItem(m_item);
    std::string text = readBehaviorTemplate(item->hasVariableZValue() ? "MoveItem.jxvbg" : "MoveItem_stableZ.jxvbg");
    addTemplateGraph(*this, builder, text, {itemIdText(*item), std::to_string(item->idxInFlattenedPage())});
}

std::string MoveBehavior::behaviorId() const
{
    return "MoveItem";
}

} // namespace JXV::Kinetra
