/*
 * Registers a factory under the "VERIFIABLENUMBERTABLE_ITEM" type id and builds the nodes for that
 * id. The base factory's typed helper makes the item, and the factory then attaches the font
 * record before handing the item out.
 */
#include <Tessel/impl/VerifiableNumberTableItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/VerifiableNumberTableItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IVerifiableNumberTableItem::NODE_TYPE_ID = QStringLiteral("VERIFIABLENUMBERTABLE_ITEM");

using VerifiableNumberTableItemFactoryRegistrator = NodeFactoryRegistrator<VerifiableNumberTableItemFactory>;
static const VerifiableNumberTableItemFactoryRegistrator
    s_VerifiableNumberTableItemFactoryRegistrator(IVerifiableNumberTableItem::NODE_TYPE_ID);

VerifiableNumberTableItemFactory::VerifiableNumberTableItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

VerifiableNumberTableItemFactory::~VerifiableNumberTableItemFactory() = default;

std::shared_ptr<INode> VerifiableNumberTableItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<VerifiableNumberTableItem>(type);
    // The font record is built from appMem(), which the item's parameterless constructor has no
    // access to, so it is attached here. A null item skips this step and is returned as null.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
