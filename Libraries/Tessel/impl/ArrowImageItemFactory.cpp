/*
 * Registers the arrow image factory while the library loads and builds items whose font record
 * starts from the application memory.
 */
#include <Tessel/impl/ArrowImageItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/ArrowImageItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IArrowImageItem::NODE_TYPE_ID = QStringLiteral("ARROWIMAGE_ITEM");

using ArrowImageItemFactoryRegistrator = NodeFactoryRegistrator<ArrowImageItemFactory>;
static const ArrowImageItemFactoryRegistrator s_ArrowImageItemFactoryRegistrator(IArrowImageItem::NODE_TYPE_ID);

ArrowImageItemFactory::ArrowImageItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

ArrowImageItemFactory::~ArrowImageItemFactory() = default;

std::shared_ptr<INode> ArrowImageItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<ArrowImageItem>(type);
    // The creation can come back empty, and then there is no item to give a font to.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    // Unlike the table factory, this one does not insist on a registry: without it appMem() is
    // empty and is passed on as such.
    return item;
}

} // namespace JXV::worksheet::model
