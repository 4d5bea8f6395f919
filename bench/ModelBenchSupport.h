/*
 * Loads the model libraries through one handler and takes the node factory and the serialization
 * factory manager from its object registry.
 */
#pragma once
// The model's libraries and the services the document benchmarks use.

#include <Core/IObjectRegistry.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <memory>

namespace bench {

struct ModelLibraries
{
    // Must stay the first member: the lookups below use it during initialisation, and reverse
    // destruction releases both services before the handler.
    std::unique_ptr<JXV::LibraryHandler> handler = JXV::worksheet::model::loadModelLibraries(VELMORA_LIBRARY_DIR);
    std::shared_ptr<JXV::worksheet::model::IGenericNodeFactory> nodeFactory =
        handler->getObjectRegistry()->getObject<JXV::worksheet::model::IGenericNodeFactory>(
            "GENERIC_MODEL_NODE_FACTORY");
    std::shared_ptr<JXV::serialization::ISerializationFactoryManager> factoryManager =
        handler->getObjectRegistry()->getObject<JXV::serialization::ISerializationFactoryManager>(
            "SERIALIZATION_FACTORY_MANAGER");
};

} // namespace bench
