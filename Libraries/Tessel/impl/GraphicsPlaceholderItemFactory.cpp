/*
 * Builds complete placeholders from the inside out: a picture node from the registry's generic
 * node factory, a content around it, then the placeholder item with its components, connections
 * and start shape. The node registry and the serialization registry are both told of the factory
 * while the library loads. Because the picture comes from another factory, createNode can only
 * succeed where nodeFactory finds one.
 */
#include <Tessel/impl/GraphicsPlaceholderItemFactory.h>

#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>

#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/BaseException.h>

#include <QRect>

namespace JXV::worksheet::model {

// Statics of one source file are initialized from top to bottom, so this has to stay above the
// node registrator that reads it.
const QString IGraphicsPlaceholderItem::NODE_TYPE_ID = QStringLiteral("GRAPHICSPLACEHOLDERITEM");

namespace {

struct GraphicsPlaceholderItemSerializationFactoryRegistrator
{
    GraphicsPlaceholderItemSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<GraphicsPlaceholderItemFactory>(registry);
            });
    }
};

const GraphicsPlaceholderItemSerializationFactoryRegistrator s_GraphicsPlaceholderItemSerializationFactoryRegistrator;

} // namespace

using GraphicsPlaceholderItemFactoryRegistrator = NodeFactoryRegistrator<GraphicsPlaceholderItemFactory>;
static const GraphicsPlaceholderItemFactoryRegistrator
    s_GraphicsPlaceholderItemFactoryRegistrator(IGraphicsPlaceholderItem::NODE_TYPE_ID);

GraphicsPlaceholderItemFactory::GraphicsPlaceholderItemFactory() : ItemSerializationFace(nullptr) {}

GraphicsPlaceholderItemFactory::GraphicsPlaceholderItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : ItemSerializationFace(registry)
{
}

GraphicsPlaceholderItemFactory::~GraphicsPlaceholderItemFactory() = default;

std::shared_ptr<INode> GraphicsPlaceholderItemFactory::createNode(QString type) const
{
    if (type != IGraphicsPlaceholderItem::NODE_TYPE_ID)
        return nullptr;
    const auto factory = nodeFactory();
    if (!factory)
        JXV_THROW(BaseException, "Node of type '" + IGraphicsItem::NODE_TYPE_ID.toStdString() + "' could not be created");
    const auto picture = INodeFactory::create<GraphicsItem>(factory, IGraphicsItem::NODE_TYPE_ID);
    auto content = std::make_shared<tableX::TableXGraphicsContent>(nodeFactory(), picture);
    auto item = std::make_shared<GraphicsPlaceholderItem>(content);
    initDefaultComponents(item);
    // Needs the shape the default components bring, and has to precede setRectangle: the change to
    // 6000 x 4000 then reaches updateContentShape and gives the picture its first fit.
    item->initializeConnections();
    item->shape()->setRectangle(QRect(0, 0, 6000, 4000));
    return item;
}

std::shared_ptr<INodeFactory> GraphicsPlaceholderItemFactory::nodeFactory() const
{
    if (auto cached = m_nodeFactory.lock())
        return cached;
    const auto registry = objectRegistry();
    if (!registry)
        return nullptr;
    auto found = registry->getObjectIfAvailable<INodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    // Held weakly, so this cache does not keep the node factory alive; once it is gone, or when
    // none was found, the next call asks the registry again.
    m_nodeFactory = found;
    return found;
}

} // namespace JXV::worksheet::model
