/*
 * Makes written-methods items available by node type id: loading the library constructs a
 * registrator for the factory, and a later createNode call has the base class build the default
 * item.
 */
#include <Tessel/impl/WrittenMethodsItemFactory.h>

#include <Tessel/impl/WrittenMethodsItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IWrittenMethodsItem::NODE_TYPE_ID = QStringLiteral("WRITTENMETHODS_ITEM");

using WrittenMethodsItemFactoryRegistrator = NodeFactoryRegistrator<WrittenMethodsItemFactory>;
// Needed for its constructor alone, which does the registering; the object is not used again.
static const WrittenMethodsItemFactoryRegistrator
    s_WrittenMethodsItemFactoryRegistrator(IWrittenMethodsItem::NODE_TYPE_ID);

WrittenMethodsItemFactory::WrittenMethodsItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

WrittenMethodsItemFactory::~WrittenMethodsItemFactory() = default;

std::shared_ptr<INode> WrittenMethodsItemFactory::createNode(QString type) const
{
    return createItemOfType<WrittenMethodsItem>(type);
}

} // namespace JXV::worksheet::model
