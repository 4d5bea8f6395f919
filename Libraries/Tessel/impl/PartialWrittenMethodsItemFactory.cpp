/*
 * Defines the node type id of the partial written methods item and registers its factory under
 * that id during static initialisation, so linking this code into the library is enough to make
 * the kind known.
 */
#include <Tessel/impl/PartialWrittenMethodsItemFactory.h>

#include <Tessel/impl/PartialWrittenMethodsItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IPartialWrittenMethodsItem::NODE_TYPE_ID = QStringLiteral("PARTIALWRITTENMETHODS_ITEM");

using PartialWrittenMethodsItemFactoryRegistrator = NodeFactoryRegistrator<PartialWrittenMethodsItemFactory>;
static const PartialWrittenMethodsItemFactoryRegistrator
    s_PartialWrittenMethodsItemFactoryRegistrator(IPartialWrittenMethodsItem::NODE_TYPE_ID);

PartialWrittenMethodsItemFactory::PartialWrittenMethodsItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

PartialWrittenMethodsItemFactory::~PartialWrittenMethodsItemFactory() = default;

std::shared_ptr<INode> PartialWrittenMethodsItemFactory::createNode(QString type) const
{
    // Nothing is set afterwards: the item's constructor and member initialisers already give it
    // its complete default state.
    return createItemOfType<PartialWrittenMethodsItem>(type);
}

} // namespace JXV::worksheet::model
