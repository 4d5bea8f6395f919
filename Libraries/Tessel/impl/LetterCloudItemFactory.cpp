/*
 * Makes letter cloud items and registers their factory under the type id defined here. The
 * registration is done by a static object, so it happens when the library loads and needs no
 * explicit call.
 */
#include <Tessel/impl/LetterCloudItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/LetterCloudItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ILetterCloudItem::NODE_TYPE_ID = QStringLiteral("LETTERCLOUD_ITEM");

using LetterCloudItemFactoryRegistrator = NodeFactoryRegistrator<LetterCloudItemFactory>;
static const LetterCloudItemFactoryRegistrator s_LetterCloudItemFactoryRegistrator(ILetterCloudItem::NODE_TYPE_ID);

LetterCloudItemFactory::LetterCloudItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

LetterCloudItemFactory::~LetterCloudItemFactory() = default;

// The item's constructor sets no font properties, so a new set is attached here. A null item is
// returned as it is.
std::shared_ptr<INode> LetterCloudItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<LetterCloudItem>(type);
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
