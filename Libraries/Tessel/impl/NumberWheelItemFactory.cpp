/*
 * Registers the number wheel factory while the library loads and creates wheel nodes on request. A
 * node leaves createNode with a newly made font record already set, so callers need no separate
 * step for it.
 */
#include <Tessel/impl/NumberWheelItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NumberWheelItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberWheelItem::NODE_TYPE_ID = QStringLiteral("NUMBERWHEEL_ITEM");

using NumberWheelItemFactoryRegistrator = NodeFactoryRegistrator<NumberWheelItemFactory>;
static const NumberWheelItemFactoryRegistrator s_NumberWheelItemFactoryRegistrator(INumberWheelItem::NODE_TYPE_ID);

NumberWheelItemFactory::NumberWheelItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

NumberWheelItemFactory::~NumberWheelItemFactory() = default;

std::shared_ptr<INode> NumberWheelItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<NumberWheelItem>(type);
    // The font can be set just on an item that exists; an empty pointer from the helper is
    // returned as it came.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
