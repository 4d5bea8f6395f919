/*
 * Loads two plugin libraries through one handler and checks that a single factory manager, built
 * on that handler's object registry, finds a factory for a type of each library, and that the
 * object made from the JSON writes the same JSON back.
 */
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObject.h>

#include <Core/LibraryHandler.h>

#include <gtest/gtest.h>

namespace JXV::serialization {
namespace {

TEST(FactoryRegistry, FactoriesOfLibrariesLoadedByTheHandlerAreFoundByOneManager)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(SERIALIZATION_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    LibraryHandler handler(configuration);
    handler.loadConfiguration({"SerializationTestPluginA", "SerializationTestPluginB"});
    // Asserted, since a library that failed to load would otherwise show up below as a missing
    // factory.
    ASSERT_EQ(handler.loadedLibraries().size(), 2);

    const auto manager = std::make_shared<SerializationFactoryManager>(handler.getObjectRegistry());
    for (const char* type : {"PluginAObject", "PluginBObject"}) {
        const Json json = {{"$(type)", type}, {"value", 7}};
        // The typeid names the interface asked for, while the "$(type)" text in json tells the two
        // classes apart.
        ASSERT_NE(manager->getFactory(typeid(ISerializationObject), json), nullptr) << type;

        // The object is made by the library's own class and writes itself back unchanged.
        DeSerializer deserializer(manager, Json{{"item", json}});
        const auto object = deserializer.deserializeObject<ISerializationObject>(JsonPointer("/item"));
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(object->objectTypeID(), type);
        EXPECT_EQ(object->toJson(JsonPointer("/item"), nullptr), json);
    }
}

} // namespace
} // namespace JXV::serialization
