/*
 * Registers a factory for hundred number nodes while the library loads and builds the items on
 * request. The registrator connects the type id with the factory class, and createNode then makes
 * one item per call.
 */
#include <Tessel/impl/HundredNumberItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/HundredNumberItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IHundredNumberItem::NODE_TYPE_ID = QStringLiteral("HUNDREDNUMBER_ITEM");

using HundredNumberItemFactoryRegistrator = NodeFactoryRegistrator<HundredNumberItemFactory>;
static const HundredNumberItemFactoryRegistrator
    s_HundredNumberItemFactoryRegistrator(IHundredNumberItem::NODE_TYPE_ID);

HundredNumberItemFactory::HundredNumberItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

HundredNumberItemFactory::~HundredNumberItemFactory() = default;

std::shared_ptr<INode> HundredNumberItemFactory::createNode(QString type) const
{
    // The type id is handed on rather than compared here, as the item needs no further constructor
    // argument that would have to be looked up first.
    return createItemOfType<HundredNumberItem>(type);
}

} // namespace JXV::worksheet::model
