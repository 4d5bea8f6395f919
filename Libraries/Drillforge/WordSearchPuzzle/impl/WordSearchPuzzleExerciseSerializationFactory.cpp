/*
 * Builds word search exercises for the serialization layer. While the library loads, a
 * namespace-scope object puts a creator into the process-wide registry; that creator makes a
 * factory bound to the object registry it is given. The factory then answers for the type ids it
 * supports and builds default exercises. It refers to the object registry and the generator only
 * weakly, so it keeps neither alive.
 */
#include <Drillforge/WordSearchPuzzle/impl/WordSearchPuzzleExerciseSerializationFactory.h>

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>

#include <Serialization/SerializationFactoryRegistry.h>

namespace JXV::exercise {

WordSearchPuzzleExerciseSerializationFactory::WordSearchPuzzleExerciseSerializationFactory(
    const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry)
{
}

WordSearchPuzzleExerciseSerializationFactory::~WordSearchPuzzleExerciseSerializationFactory() = default;

bool WordSearchPuzzleExerciseSerializationFactory::isTypeSupported(const std::string& typeId) const
{
    // The text of typeid().name() is chosen by the compiler, so an id of the second form matches
    // only where the same naming scheme wrote it.
    return typeId == WordSearchPuzzleExercise::s_objectTypeID || typeId == typeid(WordSearchPuzzleExercise).name();
}

std::shared_ptr<const generator::IWordSearchPuzzleDrillforge> WordSearchPuzzleExerciseSerializationFactory::sharedGenerator() const
{
    if (auto generator = m_generator.lock())
        return generator;
    const auto registry = m_registry.lock();
    if (!registry)
        return nullptr;
    const auto manager = registry->getObject<drillforge::DrillforgeManager>(drillforge::DrillforgeManager::ID);
    std::shared_ptr<const generator::IWordSearchPuzzleDrillforge> generator =
        manager->generator<generator::IWordSearchPuzzleDrillforge>();
    // Only a weak reference stays in the cache. The returned pointer keeps the generator alive for
    // the caller; once the last owner lets go, the next call looks it up again.
    m_generator = generator;
    return generator;
}

std::any WordSearchPuzzleExerciseSerializationFactory::createDefaultObject(const std::type_info&,
                                                                            const serialization::Json&) const
{
    auto config = std::make_shared<WordSearchPuzzleExerciseConfig>(wordsByTopicDatabase(m_registry, m_database));
    return std::make_shared<WordSearchPuzzleExercise>(std::move(config), sharedGenerator());
}

ExerciseClassSerializationFactoryRegistrator::ExerciseClassSerializationFactoryRegistrator()
{
    // The creator captures nothing and receives the object registry as an argument, so it can be
    // added before any object registry exists.
    serialization::SerializationFactoryRegistry::instance().addCreator([](std::shared_ptr<IObjectRegistry> registry) {
        return std::make_shared<WordSearchPuzzleExerciseSerializationFactory>(registry);
    });
}

namespace {
const ExerciseClassSerializationFactoryRegistrator exerciseClassSerializationFactoryRegistrator;
} // namespace

} // namespace JXV::exercise
