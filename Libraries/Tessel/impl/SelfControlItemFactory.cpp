/*
 * Registers the factory for the self-control item as the library loads and builds such items on
 * request, each with font properties of its own.
 */
#include <Tessel/impl/SelfControlItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/SelfControlItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ISelfControlItem::NODE_TYPE_ID = QStringLiteral("SELFCONTROL_ITEM");

using SelfControlItemFactoryRegistrator = NodeFactoryRegistrator<SelfControlItemFactory>;
static const SelfControlItemFactoryRegistrator s_SelfControlItemFactoryRegistrator(ISelfControlItem::NODE_TYPE_ID);

SelfControlItemFactory::SelfControlItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

SelfControlItemFactory::~SelfControlItemFactory() = default;

std::shared_ptr<INode> SelfControlItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<SelfControlItem>(type);
    // The item's constructor takes no arguments, so the font properties, which need appMem(), are
    // attached here, before the node is handed out. A null item is passed on as it is.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
