/*
 * Registers a factory for "MATHGRID_ITEM" while the library loads and makes such nodes on request.
 * Unlike the factories of items with a font, it returns the new item without further setup, so the
 * defaults of MathGridItem apply.
 */
#include <Tessel/impl/MathGridItemFactory.h>

#include <Tessel/impl/MathGridItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IMathGridItem::NODE_TYPE_ID = QStringLiteral("MATHGRID_ITEM");

using MathGridItemFactoryRegistrator = NodeFactoryRegistrator<MathGridItemFactory>;
static const MathGridItemFactoryRegistrator s_MathGridItemFactoryRegistrator(IMathGridItem::NODE_TYPE_ID);

MathGridItemFactory::MathGridItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

MathGridItemFactory::~MathGridItemFactory() = default;

std::shared_ptr<INode> MathGridItemFactory::createNode(QString type) const
{
    return createItemOfType<MathGridItem>(type);
}

} // namespace JXV::worksheet::model
