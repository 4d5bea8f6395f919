/*
 * Registers a factory under the number operations type id while the library loads, and builds such
 * nodes on request. The inherited helper makes the item; createNode then gives it a newly made
 * font record before handing it out, so no two nodes made here start with the same record.
 */
#include <Tessel/impl/NumberOperationsItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NumberOperationsItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberOperationsItem::NODE_TYPE_ID = QStringLiteral("NUMBEROPERATIONS_ITEM");

using NumberOperationsItemFactoryRegistrator = NodeFactoryRegistrator<NumberOperationsItemFactory>;
static const NumberOperationsItemFactoryRegistrator
    s_NumberOperationsItemFactoryRegistrator(INumberOperationsItem::NODE_TYPE_ID);

NumberOperationsItemFactory::NumberOperationsItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

NumberOperationsItemFactory::~NumberOperationsItemFactory() = default;

std::shared_ptr<INode> NumberOperationsItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<NumberOperationsItem>(type);
    // The item is empty when the type id does not match, and that empty pointer is returned as it
    // is.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
