/*
 * Registers a factory for geoboard items under their node type id while the library loads, and
 * builds such an item on request, giving it font properties taken from the application memory.
 */
#include <Tessel/impl/GeoboardItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/GeoboardItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IGeoboardItem::NODE_TYPE_ID = QStringLiteral("GEOBOARD_ITEM");

using GeoboardItemFactoryRegistrator = NodeFactoryRegistrator<GeoboardItemFactory>;
static const GeoboardItemFactoryRegistrator s_GeoboardItemFactoryRegistrator(IGeoboardItem::NODE_TYPE_ID);

GeoboardItemFactory::GeoboardItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

GeoboardItemFactory::~GeoboardItemFactory() = default;

std::shared_ptr<INode> GeoboardItemFactory::createNode(QString type) const
{
    // Null when the type id is not this factory's, so the font is set up just for an item that was
    // made.
    auto item = createItemOfType<GeoboardItem>(type);
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
