#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GeneratorBoundExerciseSerializationFactory.h>
#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseExercise.h>
#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// Reads number houses ("NumberHouseExercise", or the class's run-time type name) and gives each the
// shared number house generator, fetched once from the generator manager.
class JXV_DRILLFORGE_EXPORT NumberHouseExerciseSerializationFactory
    : public GeneratorBoundExerciseSerializationFactory<NumberHouseExercise, NumberHouseExerciseConfig,
                                                       generator::NumberHouseDrillforge>
{
public:
    explicit NumberHouseExerciseSerializationFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~NumberHouseExerciseSerializationFactory() override;
};

// Adds the factory's creator to the process-wide registry while the library loads.
class JXV_DRILLFORGE_EXPORT NumberHouseExerciseSerializationFactoryRegistrator
{
public:
    NumberHouseExerciseSerializationFactoryRegistrator();
};

} // namespace JXV::exercise
