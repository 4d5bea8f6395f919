/*
 * Registers a factory for clock items under their type id and gives every item it makes a font
 * record built from the factory's appMem().
 */
#include <Tessel/impl/TimeItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/TimeItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITimeItem::NODE_TYPE_ID = QStringLiteral("TIME_ITEM");

using TimeItemFactoryRegistrator = NodeFactoryRegistrator<TimeItemFactory>;
static const TimeItemFactoryRegistrator s_TimeItemFactoryRegistrator(ITimeItem::NODE_TYPE_ID);

TimeItemFactory::TimeItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

TimeItemFactory::~TimeItemFactory() = default;

std::shared_ptr<INode> TimeItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<TimeItem>(type);
    // No item means there is nothing to give a font to, and the null pointer is returned as the
    // answer. Each item gets a record of its own, so clocks from this factory do not start out
    // sharing one.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
