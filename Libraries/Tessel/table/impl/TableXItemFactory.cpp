/*
 * Makes table items and hands them the services they work with, both for the node model and for
 * reading and writing JSON. While the library loads, two static registrators enter the factory in
 * the node registry and in the serialization registry. Both ways of making a table end in
 * createNode, which attaches the node factory, the text serialization, the format and the text
 * size calculator. The node factory and the format manager are held weakly, so a table can be made
 * without them.
 */
#include <Tessel/table/TableXItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/table/TableXItem.h>

#include <Serialization/SerializationFactoryRegistry.h>

namespace JXV::worksheet::model::tableX {

// Defined before the registrators, which read it while the library loads.
const QString ITableXItem::NODE_TYPE_ID = QStringLiteral("TABLEXITEM");

} // namespace JXV::worksheet::model::tableX

namespace JXV::worksheet::model {

using TableXItemFactoryRegistrator = NodeFactoryRegistrator<tableX::TableXItemFactory>;
static const TableXItemFactoryRegistrator s_TableXItemFactoryRegistrator(tableX::ITableXItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model

struct TableXItemSerializationFactoryRegistrator
{
    TableXItemSerializationFactoryRegistrator()
    {
        JXV::serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<JXV::IObjectRegistry> registry) -> std::shared_ptr<JXV::serialization::ISerializationFactory> {
                return std::make_shared<JXV::worksheet::model::tableX::TableXItemFactory>(registry);
            });
    }
};

static const TableXItemSerializationFactoryRegistrator s_TableXItemSerializationFactoryRegistrator;

namespace JXV::worksheet::model::tableX {

TableXItemFactory::TableXItemFactory(const std::shared_ptr<IObjectRegistry>& registry) : AbstractItemFactory(registry)
{
    if (registry)
        m_formatManager = registry->getObjectIfAvailable<ITableXFormatManager>(ITableXFormatManager::ID);
}

TableXItemFactory::TableXItemFactory() : AbstractItemFactory(nullptr) {}

TableXItemFactory::~TableXItemFactory() = default;

std::shared_ptr<INodeFactory> TableXItemFactory::nodeFactory() const
{
    // The weak cache is tried first; once its factory has expired, the registry is asked again and
    // the cache renewed. Callers must accept null, which is the result without a registry.
    if (auto factory = m_nodeFactory.lock())
        return factory;
    const auto registry = objectRegistry();
    if (!registry)
        return nullptr;
    auto factory = registry->getObjectIfAvailable<INodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    m_nodeFactory = factory;
    return factory;
}

void TableXItemFactory::initializeTextSerializationFactory() const
{
    // Made at most once, then shared by the tables this factory creates. Without a registry it
    // stays null, and the next call tries again.
    if (m_textSerializationFactory)
        return;
    if (const auto registry = objectRegistry())
        m_textSerializationFactory =
            std::make_shared<TableXTextSerializationFactory>(TableXTextContent::s_objectTypeID, registry);
}

std::shared_ptr<INode> TableXItemFactory::createNode(QString type) const
{
    // An unknown type gives null, not an exception.
    if (type != ITableXItem::NODE_TYPE_ID)
        return nullptr;
    auto table = std::make_shared<TableXItem>();
    if (auto factory = nodeFactory())
        table->setNodeFactory(factory);
    initializeTextSerializationFactory();
    if (m_textSerializationFactory)
        table->setTextSerializationFactory(m_textSerializationFactory);
    initDefaultComponents(table);
    if (const auto manager = m_formatManager.lock())
        table->setFormat(manager->createFormat(std::nullopt));
    if (const auto registry = objectRegistry())
        table->setTextSizeCalculator(registry->getObject<ITableXTextSizeCalculator>(ITableXTextSizeCalculator::ID));
    return table;
}

bool TableXItemFactory::isTypeSupported(const std::string& type) const
{
    return type == TableXItem::s_objectTypeID;
}

std::any TableXItemFactory::createDefaultObject(const std::type_info&, const serialization::Json&) const
{
    // The cast decides what the std::any holds: extractObject and deserialize ask for exactly a
    // shared_ptr to TableXItem, and std::any_cast throws for a shared_ptr to a base class.
    return std::dynamic_pointer_cast<TableXItem>(createNode(ITableXItem::NODE_TYPE_ID));
}

std::shared_ptr<serialization::ISerializationObject>
TableXItemFactory::extractObject(const std::type_info&, const serialization::Json&, const std::any& object) const
{
    return std::any_cast<std::shared_ptr<TableXItem>>(object);
}

std::shared_ptr<serialization::ISerializationObject>
TableXItemFactory::deserialize(const std::type_info&, const std::any& object, const serialization::JsonPointer& path,
                               const serialization::Json& json, serialization::DeSerializer* deserializer) const
{
    // The object is filled in place and the same one is returned; a null pointer gives null, while
    // a std::any holding another type throws.
    const auto table = std::any_cast<std::shared_ptr<TableXItem>>(object);
    if (!table)
        return nullptr;
    table->fromJson(path, json, deserializer);
    return table;
}

} // namespace JXV::worksheet::model::tableX
