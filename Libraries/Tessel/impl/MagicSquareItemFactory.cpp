/*
 * Registers a factory for "MAGICSQUARE_ITEM" while the library loads and makes such nodes on
 * request. The registered maker builds the factory from an object registry; createNode then builds
 * the item and gives it a font record.
 */
#include <Tessel/impl/MagicSquareItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/MagicSquareItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IMagicSquareItem::NODE_TYPE_ID = QStringLiteral("MAGICSQUARE_ITEM");

using MagicSquareItemFactoryRegistrator = NodeFactoryRegistrator<MagicSquareItemFactory>;
static const MagicSquareItemFactoryRegistrator s_MagicSquareItemFactoryRegistrator(IMagicSquareItem::NODE_TYPE_ID);

MagicSquareItemFactory::MagicSquareItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

MagicSquareItemFactory::~MagicSquareItemFactory() = default;

std::shared_ptr<INode> MagicSquareItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<MagicSquareItem>(type);
    // createItemOfType can come back empty, so the font is set only on an item that exists;
    // otherwise the caller receives the empty pointer.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
