/*
 * Keeps a graph text in the object and applies it with the item id as its one value, "$(0)".
 */
#include <Kinetra/behaviors/GenericBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

using namespace BehaviorSupport;

GenericBehavior::GenericBehavior(const std::shared_ptr<IItem>& item) : m_item(item)
{
}

std::shared_ptr<IItem> GenericBehavior::item() const
{
    return m_item.lock();
}

std::shared_ptr<IItem> GenericBehavior::existingItem() const
{
    return lockedItem(m_item);
}

void GenericBehavior::attach(const std::shared_ptr<IItem>& item, const std::shared_ptr<IBehavior>& behavior)
{
    // Lets the header's createWithTemplate attach without including the support header.
    attachToItem(item, behavior);
}

void GenericBehavior::setBehaviorGraphAsString(const std::string& behaviorGraph) const
{
    m_behaviorGraph = behaviorGraph;
}

void GenericBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    // The member is passed by reference and filled in place, so no "$(0)" is left until the text
    // is set again.
    addTemplateGraph(*this, builder, m_behaviorGraph, {itemIdText(*existingItem())});
}

} // namespace JXV::Kinetra
