/*
 * Binds the factory for number pyramids to the exercise's type ID and registers a creator for it;
 * the generator-bound base class does the rest.
 */
#include <Drillforge/NumberPyramid/impl/NumberPyramidExerciseSerializationFactory.h>

namespace JXV::exercise {

NumberPyramidExerciseSerializationFactory::NumberPyramidExerciseSerializationFactory(
    const std::shared_ptr<IObjectRegistry>& registry)
    : GeneratorBoundExerciseSerializationFactory(NumberPyramidExercise::s_objectTypeID, registry)
{
}

NumberPyramidExerciseSerializationFactory::~NumberPyramidExerciseSerializationFactory() = default;

NumberPyramidExerciseSerializationFactoryRegistrator::NumberPyramidExerciseSerializationFactoryRegistrator()
{
    addGeneratorBoundFactoryCreator<NumberPyramidExerciseSerializationFactory>();
}

namespace {
// Its constructor runs during static initialisation, which is the only call that registers the
// creator here.
const NumberPyramidExerciseSerializationFactoryRegistrator numberPyramidExerciseSerializationFactoryRegistrator;
}

} // namespace JXV::exercise
