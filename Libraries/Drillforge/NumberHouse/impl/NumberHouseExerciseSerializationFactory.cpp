/*
 * Connects number houses to document reading: a constant at namespace scope runs the registrator's
 * constructor during static initialization, which adds the factory's creator, and the factory
 * passes the exercise's type ID and the registry on to its base.
 */
#include <Drillforge/NumberHouse/impl/NumberHouseExerciseSerializationFactory.h>

namespace JXV::exercise {

NumberHouseExerciseSerializationFactory::NumberHouseExerciseSerializationFactory(
    const std::shared_ptr<IObjectRegistry>& registry)
    : GeneratorBoundExerciseSerializationFactory(NumberHouseExercise::s_objectTypeID, registry)
{
}

NumberHouseExerciseSerializationFactory::~NumberHouseExerciseSerializationFactory() = default;

NumberHouseExerciseSerializationFactoryRegistrator::NumberHouseExerciseSerializationFactoryRegistrator()
{
    addGeneratorBoundFactoryCreator<NumberHouseExerciseSerializationFactory>();
}

namespace {
const NumberHouseExerciseSerializationFactoryRegistrator numberHouseExerciseSerializationFactoryRegistrator;
}

} // namespace JXV::exercise
