/*
 * Registers the hyperlink node factory at load time and builds items bound to the internal link
 * manager. The manager is looked up in the object registry when first needed and remembered
 * through a weak pointer.
 */
#include <Tessel/impl/HyperlinkItemFactory.h>

#include <Tessel/impl/HyperlinkItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IHyperlinkItem::NODE_TYPE_ID = QStringLiteral("HYPERLINK_ITEM");

using HyperlinkItemFactoryRegistrator = NodeFactoryRegistrator<HyperlinkItemFactory>;
static const HyperlinkItemFactoryRegistrator s_HyperlinkItemFactoryRegistrator(IHyperlinkItem::NODE_TYPE_ID);

HyperlinkItemFactory::HyperlinkItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

HyperlinkItemFactory::~HyperlinkItemFactory() = default;

std::shared_ptr<INode> HyperlinkItemFactory::createNode(QString type) const
{
    // Checked before the call below because its arguments are evaluated first: without this test a
    // foreign type id would already trigger the manager lookup.
    if (type != IHyperlinkItem::NODE_TYPE_ID)
        return nullptr;
    return createItemOfType<HyperlinkItem>(type, linkManager());
}

std::shared_ptr<IInternalLinkManager> HyperlinkItemFactory::linkManager() const
{
    if (auto manager = m_linkManager.lock())
        return manager;
    const auto registry = objectRegistry();
    // Without a registry the manager is null, and an item built with it skips registration.
    auto manager = registry ? registry->getObject<IInternalLinkManager>(IInternalLinkManager::ID) : nullptr;
    // The weak pointer does not prolong the manager's life; once it has expired, the next call
    // looks it up again.
    m_linkManager = manager;
    return manager;
}

} // namespace JXV::worksheet::model
