/*
 * Registers the frame item's factory under its node type id while the library loads, and builds
 * frame items that start with a font of their own.
 */
#include <Tessel/impl/TenTwentyFrameItemFactory.h>

#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/TenTwentyFrameItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString ITenTwentyFrameItem::NODE_TYPE_ID = QStringLiteral("TENTWENTYFRAME_ITEM");

using TenTwentyFrameItemFactoryRegistrator = NodeFactoryRegistrator<TenTwentyFrameItemFactory>;
static const TenTwentyFrameItemFactoryRegistrator
    s_TenTwentyFrameItemFactoryRegistrator(ITenTwentyFrameItem::NODE_TYPE_ID);

TenTwentyFrameItemFactory::TenTwentyFrameItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

TenTwentyFrameItemFactory::~TenTwentyFrameItemFactory() = default;

std::shared_ptr<INode> TenTwentyFrameItemFactory::createNode(QString type) const
{
    auto item = createItemOfType<TenTwentyFrameItem>(type);
    // An id of another kind leaves item empty, so the application memory is asked for here only
    // once a frame item exists. Each item gets a new FontProperties object, so items do not start
    // out sharing one.
    if (item)
        item->setFontProperties(std::make_shared<FontProperties>(appMem()));
    return item;
}

} // namespace JXV::worksheet::model
