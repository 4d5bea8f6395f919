/*
 * Checks how DrillforgeManager builds, keys and hands out generators, and how the library's entry
 * function puts a manager into an object registry. The test generators with special needs describe
 * their construction in DrillforgeTraits: the key picks the manager's entry, create builds the
 * object, and the handed-out type is what a caller receives. A request that finds a matching entry
 * gets the stored generator, and one that throws while building leaves no entry behind. The last
 * test repeats the sharing with libraries loaded by the handler, where a plugin and the test must
 * reach the same instance.
 */
#include "TestSupport.h"
#include "plugins/SharedTestDrillforge.h"

#include <Drillforge/DrillforgeManager.h>

#include <Core/LibraryEntry.h>
#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

#include <QString>

#include <gmock/gmock.h>

namespace JXV::generator::test {

// Generators with a construction of their own, as the kinds declare them beside their classes.
class PlainDrillforge : public virtual IDrillforge
{
};

class OtherDrillforge : public virtual IDrillforge
{
};

// The type callers get when they ask for HandedOutDrillforge. kind() lets a test see through the
// interface that the concrete class was built.
class IHandedOutDrillforge : public virtual IDrillforge
{
public:
    virtual int kind() const = 0;
};

class HandedOutDrillforge : public IHandedOutDrillforge
{
public:
    int kind() const override { return 1; }
};

// A stand-in for a service a generator needs, and a generator built with it.
class StandInDictionary : public AbstractRegisteredObject
{
};

class IDictionaryBoundDrillforge : public virtual IDrillforge
{
};

class DictionaryBoundDrillforge : public IDictionaryBoundDrillforge
{
public:
    explicit DictionaryBoundDrillforge(const std::shared_ptr<StandInDictionary>& dictionary) : m_dictionary(dictionary) {}
    // Held weakly, so the generator does not keep the dictionary alive. A test that locks it must
    // hold the dictionary itself.
    std::weak_ptr<StandInDictionary> m_dictionary;
};

// Keyed by another generator's class: the entry holds a generator of a class it does not build.
class SquattingDrillforge : public virtual IDrillforge
{
};

} // namespace JXV::generator::test

namespace JXV::drillforge {

// Only the handed-out type differs from the defaults: a request names the class, but the returned
// pointer is to the interface.
template <>
struct DrillforgeTraits<generator::test::HandedOutDrillforge> : DefaultDrillforgeTraits<generator::test::HandedOutDrillforge>
{
    using HandedOut = generator::test::IHandedOutDrillforge;
};

// Keyed by the interface; asking for the class reaches the same entry.
template <>
struct DrillforgeTraits<generator::test::IDictionaryBoundDrillforge>
{
    using Key = generator::test::IDictionaryBoundDrillforge;
    using Created = generator::test::DictionaryBoundDrillforge;
    using HandedOut = generator::test::IDictionaryBoundDrillforge;

    // Both steps before make_shared can throw, for a registry that is gone or a dictionary that is
    // not registered. Nothing has been built by then, so the manager has nothing to store and a
    // later request can try again.
    static std::shared_ptr<Created> create(const DrillforgeManager& manager)
    {
        const auto dictionary = manager.registry()->getObject<generator::test::StandInDictionary>("WORD_DICTIONARY_MODEL");
        return std::make_shared<Created>(dictionary);
    }
};
// Inheriting the interface's traits gives both names the same key, so either request finds the one
// entry whichever came first.
template <>
struct DrillforgeTraits<generator::test::DictionaryBoundDrillforge>
    : DrillforgeTraits<generator::test::IDictionaryBoundDrillforge>
{
};

// Overrides the key alone, so this generator is stored where a request for PlainDrillforge will
// look.
template <>
struct DrillforgeTraits<generator::test::SquattingDrillforge> : DefaultDrillforgeTraits<generator::test::SquattingDrillforge>
{
    using Key = generator::test::PlainDrillforge;
};

} // namespace JXV::drillforge

namespace JXV::generator::test {
namespace {

using drillforge::DrillforgeManager;
using ::testing::HasSubstr;

// This library's own entry: other libraries of the process export one of the same name.
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    // The function's address only identifies the library to search and is not called here. It has
    // to be a function linked from the generator library, or another library's entry would be
    // found. The lookup runs once, on the first call.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&MathUtils::randomWeightedValue));
    entry(id, std::move(registry));
}

// The generator library and a library that asks it for a generator, loaded as the host loads them.
std::unique_ptr<LibraryHandler> loadGeneratorLibraries()
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    // Pairs each library with the id of the object wanted from it. The tests later fetch both
    // objects from the handler's registry under these ids.
    configuration.requests = {{"Drillforge", DrillforgeManager::ID}, {"DrillforgeTestPlugin", GeneratorClient::ID}};
    auto handler = std::make_unique<LibraryHandler>(std::move(configuration));
    handler->loadConfiguration({"Drillforge", "DrillforgeTestPlugin"});
    return handler;
}

TEST(DrillforgeManagerTests, TheEntryServesOnlyItsId)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    // Near misses: wrong case, a trailing space, another id and an empty one. The id has to match
    // exactly.
    for (const char* id : {"exercise_generator_manager", "EXERCISE_GENERATOR_MANAGER ", "SERIALIZATION_FACTORY_MANAGER", ""})
        registerObject(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());

    registerObject("EXERCISE_GENERATOR_MANAGER", registry);
    EXPECT_EQ(registry->registeredObjectIds(), std::vector<std::string>{"EXERCISE_GENERATOR_MANAGER"});
    const auto manager = registry->getObject<DrillforgeManager>("EXERCISE_GENERATOR_MANAGER");
    EXPECT_EQ(manager->objectID(), "EXERCISE_GENERATOR_MANAGER");
    EXPECT_EQ(manager->generatorCount(), 0u);

    // Each request builds a new manager, which replaces the earlier one.
    registerObject("EXERCISE_GENERATOR_MANAGER", registry);
    // The local pointer still holds the first manager, so the new one cannot reuse its address and
    // make this comparison misleading.
    EXPECT_NE(registry->getObject<DrillforgeManager>("EXERCISE_GENERATOR_MANAGER"), manager);
    // A null registry must be tolerated. There is nothing to compare, so returning normally is the
    // whole check.
    registerObject("EXERCISE_GENERATOR_MANAGER", nullptr);
}

TEST(DrillforgeManagerTests, OneGeneratorPerClassLivesAsLongAsTheManager)
{
    // The registry is a temporary that nobody else holds. That is enough here, because neither
    // generator asks for a dependency.
    auto manager = std::make_shared<DrillforgeManager>(std::make_shared<ObjectRegistry>());
    auto plain = manager->generator<PlainDrillforge>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(manager->generator<PlainDrillforge>(), plain);

    const std::shared_ptr<IHandedOutDrillforge> handedOut = manager->generator<HandedOutDrillforge>();
    ASSERT_NE(handedOut, nullptr);
    EXPECT_EQ(handedOut->kind(), 1);
    EXPECT_EQ(manager->generator<PlainDrillforge>(), plain);
    EXPECT_EQ(manager->generatorCount(), 2u);

    // Weak pointers watch the lifetimes without extending them. Once plain is reset, the manager
    // is the last owner of that generator, while handedOut keeps the other one alive past the
    // manager.
    const std::weak_ptr<PlainDrillforge> watched = plain;
    const std::weak_ptr<IHandedOutDrillforge> watchedToo = handedOut;
    // Callers let go: the manager keeps them.
    plain.reset();
    EXPECT_FALSE(watched.expired());
    manager.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(watchedToo.expired()); // still held by this test
}

TEST(DrillforgeManagerTests, AnEntryOfAnotherClassGivesNothing)
{
    DrillforgeManager manager(std::make_shared<ObjectRegistry>());
    // The order matters: this request fills the PlainDrillforge entry first. The next one finds an
    // object of the wrong class there and must return null, neither replacing the entry nor adding
    // a second.
    ASSERT_NE(manager.generator<SquattingDrillforge>(), nullptr);
    EXPECT_EQ(manager.generator<PlainDrillforge>(), nullptr);
    EXPECT_EQ(manager.generatorCount(), 1u);
    EXPECT_NE(manager.generator<SquattingDrillforge>(), nullptr);
}

TEST(DrillforgeManagerTests, AGeneratorWithAMissingDependencyIsBuiltOnALaterRequest)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    DrillforgeManager manager(registry);
    {
        // The inner scope limits the capture to the failing request, so exactly one warning has to
        // come from it.
        LogCapture log;
        EXPECT_EQ(thrownMessage<BaseException>([&] { manager.generator<IDictionaryBoundDrillforge>(); }),
                  "Object 'WORD_DICTIONARY_MODEL' is registered but empty");
        EXPECT_EQ(log.warnings().size(), 1u);
    }
    EXPECT_EQ(manager.generatorCount(), 0u);

    const auto dictionary = std::make_shared<StandInDictionary>();
    registry->addRegisteredObject("WORD_DICTIONARY_MODEL", dictionary);
    const auto bound = manager.generator<IDictionaryBoundDrillforge>();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<DictionaryBoundDrillforge>(bound)->m_dictionary.lock(), dictionary);
    // The class name reaches the interface's entry.
    EXPECT_EQ(manager.generator<DictionaryBoundDrillforge>(), bound);
    EXPECT_EQ(manager.generatorCount(), 1u);
}

TEST(DrillforgeManagerTests, AGoneRegistryFailsClearlyAndLeavesNoEntry)
{
    auto registry = std::make_shared<ObjectRegistry>();
    DrillforgeManager manager(registry);
    // Drops the last owning pointer. The expected message depends on the manager not keeping the
    // registry alive itself.
    registry.reset();
    LogCapture log;
    EXPECT_EQ(thrownMessage<BaseException>([&] { manager.generator<DictionaryBoundDrillforge>(); }),
              "The generator manager's object registry is gone");
    EXPECT_EQ(manager.generatorCount(), 0u);
    // Generators without dependencies do not need it.
    EXPECT_NE(manager.generator<PlainDrillforge>(), nullptr);
}

TEST(DrillforgeManagerTests, LibrariesLoadedByTheHandlerShareOneGenerator)
{
    // Declared first and so destroyed last: the pointers to objects from the loaded libraries are
    // released before the handler goes.
    const auto handler = loadGeneratorLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto manager = registry->getObject<DrillforgeManager>(DrillforgeManager::ID);
    const auto client = registry->getObject<GeneratorClient>(GeneratorClient::ID);
    ASSERT_NE(client->generator(), nullptr);
    // The plugin and this test are separate binaries, so equal pointers show that the key for the
    // class matches across library boundaries. The count of 1 rules out a second entry.
    EXPECT_EQ(manager->generator<SharedTestDrillforge>(), client->generator());
    EXPECT_EQ(manager->generatorCount(), 1u);

    // One manager per request.
    registerObject(DrillforgeManager::ID, registry);
    const auto second = registry->getObject<DrillforgeManager>(DrillforgeManager::ID);
    EXPECT_NE(second, manager);
    // Sharing ends at the manager: the second one starts without entries and builds its own
    // instance. The first is still held by the local pointer, so both generators exist during the
    // comparison.
    EXPECT_NE(second->generator<SharedTestDrillforge>(), client->generator());
    registry->releaseRegisteredObjects();
}

} // namespace
} // namespace JXV::generator::test
