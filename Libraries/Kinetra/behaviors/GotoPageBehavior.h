// GotoPageBehavior, which turns to a page when the item is clicked.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/AbstractBehavior.h>

#include <memory>

namespace JXV::Kinetra {

class IItem;

// Turns to a page when the item is clicked.
class JXV_KINETRA_EXPORT GotoPageBehavior : public AbstractBehavior
{
public:
    // Attaches the new behaviour to the item.
    static std::shared_ptr<GotoPageBehavior> create(const std::shared_ptr<IItem>& item, int pageIndex);
    GotoPageBehavior(const std::shared_ptr<IItem>& item, int pageIndex);

    std::shared_ptr<IBehavior> clone() const override;
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override;
    std::string behaviorId() const override;

private:
    std::weak_ptr<IItem> m_item;
    int m_pageIndex;
};

} // namespace JXV::Kinetra
