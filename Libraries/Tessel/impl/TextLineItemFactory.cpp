/*
 * Registers a factory for text line items under their type id and builds each one with a new font
 * record. The requested id goes to the base class helper, and an item that comes back gets its
 * font before it is returned.
 */
#include <Tessel/impl/TextLineItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/TextLineItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITextLineItem::NODE_TYPE_ID = QStringLiteral("TEXTLINE_ITEM");

using TextLineItemFactoryRegistrator = NodeFactoryRegistrator<TextLineItemFactory>;
static const TextLineItemFactoryRegistrator s_TextLineItemFactoryRegistrator(ITextLineItem::NODE_TYPE_ID);

TextLineItemFactory::TextLineItemFactory(const std::shared_ptr<IObjectRegistry>& registry) : AbstractItemFactory(registry)
{
}

TextLineItemFactory::~TextLineItemFactory() = default;

std::shared_ptr<INode> TextLineItemFactory::createNode(QString type) const
{
    const auto line = createItemOfType<TextLineItem>(type);
    // The helper can give null, which is handed to the caller as it is.
    if (line)
        line->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return line;
}

} // namespace JXV::worksheet::model
