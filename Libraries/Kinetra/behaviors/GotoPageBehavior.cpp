/*
 * Turns to a stored page through a graph template. create builds and attaches the behaviour, and
 * each application reads the template again and fills in "$(0)" with the item id and "$(1)" with
 * the page index.
 */
#include <Kinetra/behaviors/GotoPageBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

using namespace BehaviorSupport;

std::shared_ptr<GotoPageBehavior> GotoPageBehavior::create(const std::shared_ptr<IItem>& item, int pageIndex)
{
    auto behavior = std::make_shared<GotoPageBehavior>(item, pageIndex);
    attachToItem(item, behavior);
    return behavior;
}

GotoPageBehavior::GotoPageBehavior(const std::shared_ptr<IItem>& item, int pageIndex)
    : m_item(item), m_pageIndex(pageIndex)
{
}

std::shared_ptr<IBehavior> GotoPageBehavior::clone() const
{
    // The copy is attached to the same item too, and cloning fails once that item is gone.
    return create(lockedItem(m_item), m_pageIndex);
}

void GotoPageBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    const auto item = lockedItem(m_item);
    std::string text = readBehaviorTemplate("GotoPage.jxvbg");
    addTemplateGraph(*this, builder, text, {itemIdText(*item), std::to_string(m_pageIndex)});
}

std::string GotoPageBehavior::behaviorId() const
{
    return "GotoPageBehavior";
}

} // namespace JXV::Kinetra
