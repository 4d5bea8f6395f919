/*
 * Registers the number ray factory while the library loads and creates ray nodes on request. Each
 * created node receives a new font record before the caller sees it, so later font changes on one
 * node do not reach another through a shared record.
 */
#include <Tessel/impl/NumberRayItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NumberRayItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberRayItem::NODE_TYPE_ID = QStringLiteral("NUMBERRAY_ITEM");

using NumberRayItemFactoryRegistrator = NodeFactoryRegistrator<NumberRayItemFactory>;
static const NumberRayItemFactoryRegistrator s_NumberRayItemFactoryRegistrator(INumberRayItem::NODE_TYPE_ID);

NumberRayItemFactory::NumberRayItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

NumberRayItemFactory::~NumberRayItemFactory() = default;

std::shared_ptr<INode> NumberRayItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<NumberRayItem>(type);
    // Guards the font step, since the helper can return an empty pointer, which then goes back to
    // the caller unchanged.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
