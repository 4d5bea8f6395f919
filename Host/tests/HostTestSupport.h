/*
 * Keeps one library handler alive for a whole test suite and draws from its registry the two
 * factories that a JSON tree needs to be read into nodes.
 */
#pragma once

#include <Core/IObjectRegistry.h>
#include <Core/LibraryHandler.h>
#include <Host/DocumentTree.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <memory>

namespace JXV::Host::test {

// The model's libraries, loaded once for a test suite as the host loads them.
class ModelLibrariesTest : public ::testing::Test
{
protected:
    // The raw pointer takes over ownership here, so the teardown has to delete it.
    static void SetUpTestSuite() { s_handler = worksheet::model::loadModelLibraries(VELMORA_TEST_LIBRARY_DIR).release(); }
    static void TearDownTestSuite()
    {
        // The registry is reached through the handler, so its objects are released while the
        // handler still exists.
        s_handler->getObjectRegistry()->releaseRegisteredObjects();
        delete s_handler;
        s_handler = nullptr;
    }

    static std::shared_ptr<IObjectRegistry> registry() { return s_handler->getObjectRegistry(); }
    static std::shared_ptr<worksheet::model::IGenericNodeFactory> nodeFactory()
    {
        return registry()->getObject<worksheet::model::IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    }
    static std::shared_ptr<serialization::ISerializationFactoryManager> factoryManager()
    {
        return registry()->getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER");
    }
    static std::shared_ptr<worksheet::model::INode> read(const serialization::Json& json)
    {
        return DocumentTree::read(json, factoryManager(), nodeFactory());
    }

    // Shared by every fixture derived from this class; null outside a suite's run, and the helpers
    // above dereference it unchecked.
    static inline LibraryHandler* s_handler = nullptr;
};

} // namespace JXV::Host::test
