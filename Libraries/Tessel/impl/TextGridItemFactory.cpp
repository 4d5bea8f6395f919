/*
 * Registers the grid item factory under its node type while the library loads, and gives each item
 * it makes the font values of the application memory.
 */
#include <Tessel/impl/TextGridItem.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITextGridItem::NODE_TYPE_ID = QStringLiteral("TEXTGRID_ITEM");

using TextGridItemFactoryRegistrator = NodeFactoryRegistrator<TextGridItemFactory>;
static const TextGridItemFactoryRegistrator s_TextGridItemFactoryRegistrator(ITextGridItem::NODE_TYPE_ID);

TextGridItemFactory::TextGridItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

TextGridItemFactory::~TextGridItemFactory() = default;

std::shared_ptr<INode> TextGridItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<TextGridItem>(type);
    // A missing item is passed on as null. The new record is a temporary source, copied into the
    // item's own.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
