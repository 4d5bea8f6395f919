// NumberRayExercise, the boxes of a number ray as integer cells and its configuration under "conf".
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberCellsExercise.h>
#include <Drillforge/NumberRay/INumberRayExercise.h>
#include <Drillforge/NumberRay/NumberRayExerciseConfig.h>

#include <cstdint>
#include <memory>

namespace JXV::exercise {

// The boxes of a number ray as integer cells ("elements"), its configuration under "conf". Writes no
// "$(type)"; read through the factories "NumberRayExercise" and "NumberRayExerciseConfig".
class JXV_DRILLFORGE_EXPORT NumberRayExercise
    : public NumberCellsExercise<INumberRayExercise, NumberRayExerciseConfig, NumberRayExercise>
{
public:
    // For the serialization factory: no configuration and no cells until read.
    NumberRayExercise();
    // Keeps the configuration itself, shared; no cells.
    explicit NumberRayExercise(std::shared_ptr<NumberRayExerciseConfig> config);
    ~NumberRayExercise() override;

    // numberOfBoxes; 0 without a configuration.
    std::int64_t numberCount() const override;

protected:
    const NumberIndexSites& sites() const override;
};

} // namespace JXV::exercise
