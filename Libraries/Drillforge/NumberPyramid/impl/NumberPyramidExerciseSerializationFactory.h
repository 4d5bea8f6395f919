#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GeneratorBoundExerciseSerializationFactory.h>
#include <Drillforge/NumberPyramid/NumberPyramidDrillforge.h>
#include <Drillforge/NumberPyramid/NumberPyramidExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// Reads number pyramids ("NumberPyramidExercise", or the class's run-time type name) and gives each
// the shared number pyramid generator, fetched once from the generator manager.
class JXV_DRILLFORGE_EXPORT NumberPyramidExerciseSerializationFactory
    : public GeneratorBoundExerciseSerializationFactory<NumberPyramidExercise, NumberPyramidExerciseConfig,
                                                       generator::NumberPyramidDrillforge>
{
public:
    explicit NumberPyramidExerciseSerializationFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~NumberPyramidExerciseSerializationFactory() override;
};

// Adds the factory's creator to the process-wide registry while the library loads.
class JXV_DRILLFORGE_EXPORT NumberPyramidExerciseSerializationFactoryRegistrator
{
public:
    NumberPyramidExerciseSerializationFactoryRegistrator();
};

} // namespace JXV::exercise
