#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/IInternalLinkManager.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "HYPERLINK_ITEM" nodes bound to the registry's internal link manager.
class JXV_TESSEL_EXPORT HyperlinkItemFactory : public AbstractItemFactory
{
public:
    explicit HyperlinkItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~HyperlinkItemFactory() override;

    // Empty for any other type id (without touching the registry).
    std::shared_ptr<INode> createNode(QString type) const override;

    // The registry's "INTERNAL_LINK_MANAGER", cached weakly; a missing one throws the lookup's
    // BaseException.
    std::shared_ptr<IInternalLinkManager> linkManager() const;

private:
    mutable std::weak_ptr<IInternalLinkManager> m_linkManager;
};

} // namespace JXV::worksheet::model
