/*
 * Registers, during static initialization, a creator that builds a serialization factory for table
 * graphics content from an object registry; that factory makes default content objects around a
 * node factory it looks up on first need.
 */
#include <Tessel/table/TableXGraphicsSerializationFactory.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INodeFactory.h>

#include <Serialization/SerializationFactoryRegistry.h>

namespace JXV::worksheet::model::tableX {

namespace {

struct TableXGraphicsContentSerializationFactoryRegistrator
{
    TableXGraphicsContentSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<TableXGraphicsSerializationFactory>(registry);
            });
    }
};

const TableXGraphicsContentSerializationFactoryRegistrator s_graphicsContentFactoryRegistrator;

} // namespace

TableXGraphicsSerializationFactory::TableXGraphicsSerializationFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : DefaultSerializationFactory<TableXGraphicsContent>(TableXGraphicsContent::s_objectTypeID),
      m_registry(registry)
{
}

TableXGraphicsSerializationFactory::~TableXGraphicsSerializationFactory() = default;

std::any TableXGraphicsSerializationFactory::createDefaultObject(const std::type_info&, const serialization::Json&) const
{
    // The node factory is held weakly, so the registry is asked again once the cached one has
    // died. With the registry gone as well, or without such an object in it, the content is built
    // on a null factory.
    std::shared_ptr<INodeFactory> nodeFactory = m_nodeFactory.lock();
    if (!nodeFactory) {
        if (const auto registry = m_registry.lock()) {
            nodeFactory = registry->getObject<INodeFactory>("GENERIC_MODEL_NODE_FACTORY");
            m_nodeFactory = nodeFactory;
        }
    }
    return std::make_shared<TableXGraphicsContent>(nodeFactory, nullptr);
}

} // namespace JXV::worksheet::model::tableX
