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

void GenericBehavior::setBehaviorGraphAsString(const std::string& behaviorGraph) const
{
    m_behaviorGraph = behaviorGraph;
}

void GenericBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    const auto item = lockedItem(m_item);
    addTemplateGraph(*this, builder, m_behaviorGraph, {itemIdText(*item)});
}

} // namespace JXV::Kinetra
