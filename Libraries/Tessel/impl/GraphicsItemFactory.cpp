/*
 * Makes picture items and hands their factory to two registries while the library loads. The node
 * side asks createNode for one type id; the serialization side gets a creator that builds the
 * factory from the object registry passed to it. createNode takes the bare item from
 * createGraphicsItem and completes it, so a derived factory that replaces the item still gets the
 * same wiring.
 */
#include <Tessel/impl/GraphicsItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>

#include <Plinth/IContentRefCollector.h>

#include <Serialization/SerializationFactoryRegistry.h>

#include <QRect>

namespace JXV::worksheet::model {

using GraphicsItemFactoryRegistrator = NodeFactoryRegistrator<GraphicsItemFactory>;
static const GraphicsItemFactoryRegistrator s_GraphicsItemFactoryRegistrator(IGraphicsItem::NODE_TYPE_ID);

// The serialization role gets an instance of its own.
struct GraphicsItemSerializationFactoryRegistrator
{
    GraphicsItemSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<GraphicsItemFactory>(registry);
            });
    }
};
static const GraphicsItemSerializationFactoryRegistrator s_GraphicsItemSerializationFactoryRegistrator;

GraphicsItemFactory::GraphicsItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : ItemSerializationFace(registry)
{
}

GraphicsItemFactory::~GraphicsItemFactory() = default;

std::shared_ptr<INode> GraphicsItemFactory::createNode(QString type) const
{
    if (type != IGraphicsItem::NODE_TYPE_ID)
        return nullptr;
    const auto serializer =
        registryForNewItem(type)->getObject<ILegacyContentSerializer>(ILegacyContentSerializer::ID);
    auto item = createGraphicsItem(serializer);
    // shape() is dereferenced below, so the default components must be in place by then.
    initDefaultComponents(item);
    const auto wrapper = item->contentWrapper();
    wrapper->setContentRefFactory(contentRefFactory());
    // The collector gets the wrapper itself as provider, after it was bound to the content
    // reference factory.
    item->contentRefCollector()->addRefProvider(wrapper);
    item->shape()->setRectangle(QRect(0, 0, 2000, 2000));
    return item;
}

std::shared_ptr<GraphicsItem> GraphicsItemFactory::createGraphicsItem(
    const std::shared_ptr<ILegacyContentSerializer>& serializer) const
{
    return std::make_shared<GraphicsItem>(serializer);
}

} // namespace JXV::worksheet::model
