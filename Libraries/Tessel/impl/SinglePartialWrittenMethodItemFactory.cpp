/*
 * Registers the factory for the single partial written method item as the library loads and
 * creates such items when asked for a node.
 */
#include <Tessel/impl/SinglePartialWrittenMethodItemFactory.h>

#include <Tessel/impl/SinglePartialWrittenMethodItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ISinglePartialWrittenMethodItem::NODE_TYPE_ID = QStringLiteral("SINGLEPARTIALWRITTENMETHOD_ITEM");

using SinglePartialWrittenMethodItemFactoryRegistrator = NodeFactoryRegistrator<SinglePartialWrittenMethodItemFactory>;
// The id is passed in here, so the factory class itself does not name the type it is registered
// for.
static const SinglePartialWrittenMethodItemFactoryRegistrator
    s_SinglePartialWrittenMethodItemFactoryRegistrator(ISinglePartialWrittenMethodItem::NODE_TYPE_ID);

SinglePartialWrittenMethodItemFactory::SinglePartialWrittenMethodItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

SinglePartialWrittenMethodItemFactory::~SinglePartialWrittenMethodItemFactory() = default;

std::shared_ptr<INode> SinglePartialWrittenMethodItemFactory::createNode(QString type) const
{
    // The item needs no further setup, so the result is returned directly, a null one included.
    return createItemOfType<SinglePartialWrittenMethodItem>(type);
}

} // namespace JXV::worksheet::model
