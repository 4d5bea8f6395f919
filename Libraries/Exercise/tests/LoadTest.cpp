// Loads libExercise.so the way the host does, through the library handler; this binary does not
// link the library, so every cell factory it sees comes from the library's load-time registrators.

#include <Serialization/ISerializationFactory.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/SerializationFactoryRegistry.h>

#include <Core/IObjectRegistry.h>
#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using serialization::SerializationFactoryRegistry;

namespace {

// The two literals are joined at compile time, so EXERCISE_LIBRARY_DIR must be defined as a quoted
// string and not as a bare path.
constexpr const char* kLibrary = EXERCISE_LIBRARY_DIR "/libExercise.so";

bool exerciseIsLoaded()
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process and never loads
    // it, so asking does not disturb the answer. A handle obtained this way adds a reference,
    // which dlclose gives back.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The tags the nine factories accept, in the order the library offers them.
const std::vector<std::string> kTags = {
    "Element_int",       "Element_float",        "Element_string",
    "Element_unistring", "Element_equation",     "Element_text",
    "Element_OperandValue", "Element_ArithmeticOperation", "Element_OperandSign",
};

// The library is loaded once for the whole suite, because its registrators run at load time and
// add to a registry shared by the process.
class ExerciseLoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_FALSE(exerciseIsLoaded()) << "the test binary must not link Exercise";
        // Has to be counted before the library is loaded: everything after this position in the
        // registry is taken as the library's contribution.
        creatorsBefore = SerializationFactoryRegistry::instance().creators().size();
        LibraryHandler::Configuration configuration;
        configuration.searchPaths << QStringLiteral(EXERCISE_LIBRARY_DIR);
        configuration.applicationMemoryFile = QString();
        configuration.requests = {{"Exercise", "EXERCISE_GENERATOR_MANAGER"}, {"Exercise", "SERIALIZATION_FACTORY_MANAGER"}};
        handler = std::make_unique<LibraryHandler>(std::move(configuration));
        handler->loadConfiguration({"Exercise"});
    }

    // Releases the handler when the suite ends and not during static destruction, whose order
    // against other statics is hard to control.
    static void TearDownTestSuite() { handler.reset(); }

    static std::vector<SerializationFactoryRegistry::Creator> newCreators()
    {
        // Held in a local copy so that begin() and end() belong to one container. Skipping the
        // first creatorsBefore entries relies on the registry adding new creators at the end.
        const auto creators = SerializationFactoryRegistry::instance().creators();
        return {creators.begin() + static_cast<std::ptrdiff_t>(creatorsBefore), creators.end()};
    }

    static inline std::size_t creatorsBefore = 0;
    static inline std::unique_ptr<LibraryHandler> handler;
};

} // namespace

TEST_F(ExerciseLoad, AddsNineFactoriesInOrderThatWorkWithoutARegistry)
{
    ASSERT_TRUE(exerciseIsLoaded());
    const auto creators = newCreators();
    // Fatal, because the loop uses one index for both the creators and the tags.
    ASSERT_EQ(creators.size(), kTags.size());
    for (std::size_t i = 0; i < creators.size(); ++i) {
        SCOPED_TRACE(kTags[i]);
        const std::shared_ptr<serialization::ISerializationFactory> factory = creators[i](nullptr);
        ASSERT_TRUE(factory);
        // Each factory accepts its own tag and no other of the nine.
        for (std::size_t j = 0; j < kTags.size(); ++j)
            EXPECT_EQ(factory->isTypeSupported(kTags[j]), i == j) << kTags[j];
        // typeid(void) names no cell class, leaving the tag to decide what is made. The factory
        // returns the cell inside a std::any, and extractObject turns that same value into a
        // usable object pointer.
        const std::any cell = factory->createDefaultObject(typeid(void), {{"$(type)", kTags[i]}});
        const auto made = factory->extractObject(typeid(void), {{"$(type)", kTags[i]}}, cell);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->objectTypeID(), kTags[i]);
    }
    // Positions 4 and 5 are the equation and text factories in kTags, so reordering the tags means
    // changing these indexes. Both also accept a mangled class name besides their tag.
    EXPECT_TRUE(creators[4](nullptr)->isTypeSupported("N3JXV8exercise15EquationElementE"));
    EXPECT_TRUE(creators[5](nullptr)->isTypeSupported("N3JXV8exercise11TextElementE"));
}

TEST_F(ExerciseLoad, RegisterObjectServesNothing)
{
    // The handler asked the library for two ids; neither was registered.
    EXPECT_FALSE(handler->getObjectRegistry()->findRegisteredObject("EXERCISE_GENERATOR_MANAGER"));
    EXPECT_FALSE(handler->getObjectRegistry()->findRegisteredObject("SERIALIZATION_FACTORY_MANAGER"));

    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(library);
    const auto entry = reinterpret_cast<RegisterObjectFunction>(dlsym(library, "registerObject"));
    ASSERT_TRUE(entry);
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(entry), &info), 0);
    // dlsym on a handle also searches the libraries it depends on, so dladdr is used to confirm
    // that the function found really lives in libExercise.so.
    EXPECT_NE(std::string(info.dli_fname).find("libExercise.so"), std::string::npos) << "the library's own entry";

    const auto registry = std::make_shared<ObjectRegistry>();
    // Tries the two requested ids, an empty one and an unrelated one; the registry must stay empty
    // after all of them, and the call with a null registry must return normally.
    for (const char* id : {"EXERCISE_GENERATOR_MANAGER", "", "SERIALIZATION_FACTORY_MANAGER", "APPLICATION_UTILS"})
        entry(id, registry);
    entry("EXERCISE_GENERATOR_MANAGER", nullptr);
    EXPECT_TRUE(registry->registeredObjectIds().empty());
    // Calling the entry function must not run the registration again, so the number of added
    // factories is still nine.
    EXPECT_EQ(newCreators().size(), kTags.size());
    dlclose(library);
}
