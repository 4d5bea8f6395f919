/*
 * Dispatches node creation by type id. init() runs each registered creator once and maps all type
 * ids of that entry to the one factory it made. createNode() then finds the factory by the entry's
 * type id and hands it the whole entry; it throws when init() has not completed, the type is
 * absent or the id is unknown.
 */
#include <Kinetra/impl/GenericNodeFactory.h>

#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/impl/NodeFactoryUtils.h>

namespace JXV::Kinetra {

void GenericNodeFactory::init(const std::shared_ptr<const IDocument>& document,
                              const std::shared_ptr<IGraphBuilder>& builder)
{
    // A copy: entries registered while the creators run are not seen.
    const std::vector<NodeFactoryRegistry::Entry> entries = NodeFactoryRegistry::instance().entries();
    const std::shared_ptr<const IGraphBuilder> constBuilder = builder;
    std::map<std::string, std::shared_ptr<INodeFactory>> factories;
    for (const NodeFactoryRegistry::Entry& entry : entries) {
        std::shared_ptr<INodeFactory> factory = entry.creator(document, constBuilder);
        for (const std::string& typeId : entry.typeIds)
            factories[typeId] = factory;
    }
    // Replaced only after all creators have run, so one that throws leaves the previous table in
    // use.
    m_factories = std::move(factories);
    m_initialised = true;
}

std::shared_ptr<INode> GenericNodeFactory::createNode(const Json& entry) const
{
    if (!m_initialised)
        KINETRA_THROW("GenericNodeFactory is not initialized");
    const auto type = entry.find("type");
    if (type == entry.end())
        KINETRA_THROW("Invalid node json: " + nodeJsonText(entry));
    // A type of "sum:2" gives the key "sum".
    const std::string key = nodeTypeId(type->get<std::string>());
    const auto factory = m_factories.find(key);
    if (factory == m_factories.end())
        KINETRA_THROW("No factory found for type '" + key + "' could not be created.");
    return factory->second->createNode(entry);
}

} // namespace JXV::Kinetra
