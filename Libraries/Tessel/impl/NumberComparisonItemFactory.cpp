/*
 * Registers a factory for "NUMBERCOMPARISON_ITEM" while the library loads and makes such nodes on
 * request. The new item is returned with its defaults of one row and one column, and its
 * solutions() list stays empty until it has child items to read.
 */
#include <Tessel/impl/NumberComparisonItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/NumberComparisonItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString INumberComparisonItem::NODE_TYPE_ID = QStringLiteral("NUMBERCOMPARISON_ITEM");

using NumberComparisonItemFactoryRegistrator = NodeFactoryRegistrator<NumberComparisonItemFactory>;
static const NumberComparisonItemFactoryRegistrator
    s_NumberComparisonItemFactoryRegistrator(INumberComparisonItem::NODE_TYPE_ID);

NumberComparisonItemFactory::NumberComparisonItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

NumberComparisonItemFactory::~NumberComparisonItemFactory() = default;

std::shared_ptr<INode> NumberComparisonItemFactory::createNode(QString type) const
{
    return createItemOfType<NumberComparisonItem>(type);
}

} // namespace JXV::worksheet::model
