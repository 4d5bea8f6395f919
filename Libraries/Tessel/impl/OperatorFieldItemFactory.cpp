/*
 * Ties the operator field item to its node type id: the id is defined here, a registrator object
 * passes it on while the library loads, and the factory then builds the nodes. Each new item gets
 * its own font record before it is handed out.
 */
#include <Tessel/impl/OperatorFieldItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/OperatorFieldItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IOperatorFieldItem::NODE_TYPE_ID = QStringLiteral("OPERATORFIELD_ITEM");

using OperatorFieldItemFactoryRegistrator = NodeFactoryRegistrator<OperatorFieldItemFactory>;
static const OperatorFieldItemFactoryRegistrator
    s_OperatorFieldItemFactoryRegistrator(IOperatorFieldItem::NODE_TYPE_ID);

OperatorFieldItemFactory::OperatorFieldItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

OperatorFieldItemFactory::~OperatorFieldItemFactory() = default;

std::shared_ptr<INode> OperatorFieldItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<OperatorFieldItem>(type);
    // The record is built with the factory's appMem(). When createItemOfType yields null, this
    // step is skipped and the null goes to the caller.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
