/*
 * Registers a factory for "NUMBERCHAIN_ITEM" while the library loads and makes such nodes on
 * request. The registered maker builds the factory from an object registry; createNode then builds
 * the item and gives it a font record.
 */
#include <Tessel/impl/NumberChainItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NumberChainItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberChainItem::NODE_TYPE_ID = QStringLiteral("NUMBERCHAIN_ITEM");

using NumberChainItemFactoryRegistrator = NodeFactoryRegistrator<NumberChainItemFactory>;
static const NumberChainItemFactoryRegistrator s_NumberChainItemFactoryRegistrator(INumberChainItem::NODE_TYPE_ID);

NumberChainItemFactory::NumberChainItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

NumberChainItemFactory::~NumberChainItemFactory() = default;

std::shared_ptr<INode> NumberChainItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<NumberChainItem>(type);
    // Only an item that was really made can take the font record; an empty result skips this step
    // and goes back to the caller.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
