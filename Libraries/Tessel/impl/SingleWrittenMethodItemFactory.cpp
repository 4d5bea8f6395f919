/*
 * Hooks the written-calculation item into node creation. A static registrator ties the factory
 * class to the type id while the library loads, and createNode() leaves the id check and the
 * building to the shared createItemOfType().
 */
#include <Tessel/impl/SingleWrittenMethodItemFactory.h>

#include <Tessel/impl/SingleWrittenMethodItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ISingleWrittenMethodItem::NODE_TYPE_ID = QStringLiteral("SINGLEWRITTENMETHOD_ITEM");

using SingleWrittenMethodItemFactoryRegistrator = NodeFactoryRegistrator<SingleWrittenMethodItemFactory>;
// Nothing refers to this object by name; constructing it is what does the registration.
static const SingleWrittenMethodItemFactoryRegistrator
    s_SingleWrittenMethodItemFactoryRegistrator(ISingleWrittenMethodItem::NODE_TYPE_ID);

SingleWrittenMethodItemFactory::SingleWrittenMethodItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

SingleWrittenMethodItemFactory::~SingleWrittenMethodItemFactory() = default;

std::shared_ptr<INode> SingleWrittenMethodItemFactory::createNode(QString type) const
{
    return createItemOfType<SingleWrittenMethodItem>(type);
}

} // namespace JXV::worksheet::model
