/*
 * Tests the generic factory together with the process-wide creator table, first with creators
 * entered by this binary, then with creators that a separately loaded library enters. The state
 * shared by all of them is DrillforgeFactoryRegistry::s_instance: the fixture resets it around
 * each test, enter() fills it, and m_factory finds the entries at its next request. Requests use
 * both the text and the byte form of a type, since both must lead to the same factory.
 */
#include "plugins/TestTypeFactory.h"

#include <Drillpane/DrillforgeFactoryRegistry.h>
#include <Drillpane/GenericDrillforgeFactory.h>

#include <Core/LibraryEntry.h>
#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace JXV::drillforge::view::test {
namespace {

// This library's own entry: every library of the process exports one of the same name.
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    // The address of a function of the library under test picks out the right entry. The lookup
    // happens once, at the first call.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&DrillforgeFactoryRegistry::instance));
    entry(id, std::move(registry));
}

// Each test starts from an empty process-wide table.
class GenericFactory : public testing::Test
{
protected:
    // The table starts empty here. The reset in TearDown also drops creators that refer to a
    // finished test's locals, such as the one capturing seen.
    void SetUp() override { DrillforgeFactoryRegistry::s_instance.reset(); }
    void TearDown() override { DrillforgeFactoryRegistry::s_instance.reset(); }

    void enter(const std::string& type)
    {
        // The type is captured by value because the creator runs later, when the argument of
        // enter() may no longer exist.
        DrillforgeFactoryRegistry::instance()->setCreator(type, [type](std::shared_ptr<IObjectRegistry> objects) {
            return std::make_shared<TestTypeFactory>(objects, type);
        });
    }

    // Must stay declared before m_factory, which is initialised from it. The factory holds it
    // weakly, so this member is what keeps the registry alive.
    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    GenericDrillforgeFactory m_factory{m_registry};
};

TEST_F(GenericFactory, AnEmptyTableServesNothingAndIsCreatedByTheFirstRequest)
{
    // Constructing m_factory in the fixture has not touched the table; the request on the next
    // line creates it.
    ASSERT_EQ(DrillforgeFactoryRegistry::s_instance, nullptr);
    EXPECT_FALSE(m_factory.supportsType("Anything"));
    ASSERT_NE(DrillforgeFactoryRegistry::s_instance, nullptr);
    EXPECT_TRUE(DrillforgeFactoryRegistry::s_instance->creators().empty());
    EXPECT_EQ(m_factory.createDrillforge("Anything"), nullptr);
    EXPECT_EQ(m_factory.createLegacyDrillforge(std::string("Anything")), nullptr);
    EXPECT_EQ(m_factory.createLegacyDrillforge(QStringLiteral("Anything")), nullptr);
    EXPECT_EQ(m_factory.getMetaObject("Anything"), nullptr);
}

TEST_F(GenericFactory, ServesEnteredTypesExactly)
{
    enter("NumberWheel");
    EXPECT_TRUE(m_factory.supportsType("NumberWheel"));
    const auto made = std::dynamic_pointer_cast<TestDrillforge>(m_factory.createDrillforge("NumberWheel"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, "NumberWheel");
    EXPECT_EQ(m_factory.getMetaObject("NumberWheel"), &QObject::staticMetaObject);

    // Near misses: other case, a trailing space, a missing last letter and the empty string.
    for (const char* other : {"numberwheel", "NUMBERWHEEL", "NumberWheel ", "NumberWhee", ""}) {
        EXPECT_FALSE(m_factory.supportsType(other)) << other;
        EXPECT_EQ(m_factory.createDrillforge(other), nullptr) << other;
    }

    // Creators see the registry while it lives; a creator that gives nothing makes the type unknown.
    std::shared_ptr<IObjectRegistry> seen;
    // Capturing seen by reference lets the test look at the argument. The supportsType call below
    // is enough to fill it, because it runs the creator.
    DrillforgeFactoryRegistry::instance()->setCreator("Empty", [&seen](std::shared_ptr<IObjectRegistry> objects) {
        seen = objects;
        return std::shared_ptr<IDrillforgeFactory>();
    });
    EXPECT_FALSE(m_factory.supportsType("Empty"));
    EXPECT_EQ(seen, m_registry);

    // An empty braces argument makes a std::function without a target. The type is still found in
    // the table, so the call throws instead of reporting an unknown type.
    DrillforgeFactoryRegistry::instance()->setCreator("NoCallable", {});
    EXPECT_THROW(m_factory.supportsType("NoCallable"), std::bad_function_call);
}

TEST_F(GenericFactory, BothTypeFormsAgreeForNonAsciiTypes)
{
    // C3 A4 is the UTF-8 form of the letter U+00E4. The h that follows is no hexadecimal digit, so
    // the escape ends before it.
    const std::string type = "Z\xC3\xA4hlwerk";
    enter(type);
    // The caller owns legacy objects, hence the unique_ptr around each one that is made.
    std::unique_ptr<QObject> fromText(m_factory.createLegacyDrillforge(QString::fromUtf8("Z\u00e4hlwerk")));
    std::unique_ptr<QObject> fromBytes(m_factory.createLegacyDrillforge(type));
    ASSERT_NE(fromText, nullptr);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromText->objectName(), fromBytes->objectName());
    // The Latin-1 bytes of the same name are another type.
    EXPECT_EQ(m_factory.createLegacyDrillforge(std::string("Z\xE4hlwerk")), nullptr);
    // A per-type factory routes its text form the same way.
    TestTypeFactory direct(m_registry, type);
    // TestTypeFactory takes its QString form from AbstractDrillforgeFactory, so this covers the
    // conversion there, apart from the one in the generic factory.
    std::unique_ptr<QObject> viaBase(direct.createLegacyDrillforge(QString::fromUtf8("Z\u00e4hlwerk")));
    ASSERT_NE(viaBase, nullptr);
    EXPECT_EQ(direct.objectRegistry(), m_registry);
}

TEST_F(GenericFactory, TheEntryServesItsIdAlone)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    // One letter short, one character too long, lower case and empty: none may register anything,
    // so ids are compared whole and by case.
    for (const char* id : {"GENERIC_EXERCISE_GENERATOR_FACTOR", "GENERIC_EXERCISE_GENERATOR_FACTORY_", "generic_exercise_generator_factory", ""})
        registerObject(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());
    registerObject("GENERIC_EXERCISE_GENERATOR_FACTORY", registry);
    EXPECT_EQ(registry->registeredObjectIds(), std::vector<std::string>{"GENERIC_EXERCISE_GENERATOR_FACTORY"});
    const auto factory = registry->getObject<GenericDrillforgeFactory>("GENERIC_EXERCISE_GENERATOR_FACTORY");
    EXPECT_EQ(factory->objectID(), "GENERIC_EXERCISE_GENERATOR_FACTORY");
}

// A creator entered by another library, loaded by the library handler, reaches the factory the
// handler's registry serves and the table this binary sees: one table per process.
TEST_F(GenericFactory, ServesCreatorsEnteredByAnotherLibrary)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR) << QStringLiteral(VELMORA_TEST_PLUGIN_DIR);
    configuration.applicationMemoryFile = QString();
    // Each request pairs a library with the id to ask it for. The provider enters its creators
    // only when asked for exactly this id, so without the first pair the table would stay empty.
    configuration.requests = {{"DrillpaneTestCreators", "DRILLPANE_TEST_CREATORS"},
                              {"Drillpane", "GENERIC_EXERCISE_GENERATOR_FACTORY"}};
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"Drillpane", "DrillpaneTestCreators"});

    const auto registry = handler.getObjectRegistry();
    const auto factory = registry->getObject<IDrillforgeFactory>("GENERIC_EXERCISE_GENERATOR_FACTORY");
    EXPECT_TRUE(factory->supportsType("PluginType"));
    EXPECT_FALSE(factory->supportsType("plugintype"));
    EXPECT_NE(factory->createDrillforge("PluginType"), nullptr);
    std::unique_ptr<QObject> fromText(factory->createLegacyDrillforge(QString::fromUtf8("Z\u00e4hlwerk")));
    // The same name as explicit UTF-8 bytes; it must reach the creator that the text form above
    // reached.
    std::unique_ptr<QObject> fromBytes(factory->createLegacyDrillforge(std::string("Z\xC3\xA4hlwerk")));
    ASSERT_NE(fromText, nullptr);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromText->objectName(), QString::fromUtf8("Z\u00e4hlwerk"));
    EXPECT_EQ(fromBytes->objectName(), fromText->objectName());

    // m_factory belongs to the fixture's own registry, not the handler's, so it can know this type
    // only through the shared table.
    EXPECT_TRUE(m_factory.supportsType("PluginType"));
    // The two types the provider enters; SetUp emptied the table, so nothing else is in it.
    EXPECT_EQ(DrillforgeFactoryRegistry::instance()->creators().size(), 2u);
}

} // namespace
} // namespace JXV::drillforge::view::test
