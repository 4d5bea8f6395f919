/*
 * Registers the number triangle factory under its type id while the library loads, and creates
 * triangle nodes on request through the inherited helper.
 */
#include <Tessel/impl/NumberTriangleItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NumberTriangleItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberTriangleItem::NODE_TYPE_ID = QStringLiteral("NUMBERTRIANGLE_ITEM");

using NumberTriangleItemFactoryRegistrator = NodeFactoryRegistrator<NumberTriangleItemFactory>;
static const NumberTriangleItemFactoryRegistrator
    s_NumberTriangleItemFactoryRegistrator(INumberTriangleItem::NODE_TYPE_ID);

NumberTriangleItemFactory::NumberTriangleItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

NumberTriangleItemFactory::~NumberTriangleItemFactory() = default;

std::shared_ptr<INode> NumberTriangleItemFactory::createNode(QString type) const
{
    // Returned directly, without the font step of the ray and wheel factories, because a triangle
    // has no font record. An empty result passes straight through to the caller.
    return createItemOfType<NumberTriangleItem>(type);
}

} // namespace JXV::worksheet::model
