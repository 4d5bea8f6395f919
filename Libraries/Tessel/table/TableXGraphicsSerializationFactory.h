// TableXGraphicsSerializationFactory, which reads "TableXGraphicsContent".
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/TableXGraphicsContent.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/IObjectRegistry.h>

#include <memory>

namespace JXV::worksheet::model {
class INodeFactory;
}

namespace JXV::worksheet::model::tableX {

// Reads "TableXGraphicsContent" (and the class's run-time name): a new content without a picture that
// knows the registry's "GENERIC_MODEL_NODE_FACTORY", held weakly. The lookup waits for the first
// content, so a factory manager over a registry without node factories still reads everything else;
// then a missing one throws the registry lookup's BaseException.
class JXV_TESSEL_EXPORT TableXGraphicsSerializationFactory
    : public serialization::DefaultSerializationFactory<TableXGraphicsContent>
{
public:
    explicit TableXGraphicsSerializationFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~TableXGraphicsSerializationFactory() override;

    std::any createDefaultObject(const std::type_info& type, const serialization::Json& json) const override;

private:
    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::weak_ptr<INodeFactory> m_nodeFactory;
};

} // namespace JXV::worksheet::model::tableX
