// NumberWheelExercise, the numbers of a number wheel as integer cells and its configuration under "conf".
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberCellsExercise.h>
#include <Drillforge/NumberWheel/INumberWheelExercise.h>
#include <Drillforge/NumberWheel/NumberWheelExerciseConfig.h>

#include <cstdint>
#include <memory>

namespace JXV::exercise {

// The numbers of a number wheel as integer cells ("elements"), its configuration under "conf".
// Writes no "$(type)"; read through the factories "NumberWheelExercise" and
// "NumberWheelExerciseConfig".
class JXV_DRILLFORGE_EXPORT NumberWheelExercise
    : public NumberCellsExercise<INumberWheelExercise, NumberWheelExerciseConfig, NumberWheelExercise>
{
public:
    // For the serialization factory: no configuration and no cells until read.
    NumberWheelExercise();
    // Keeps the configuration itself, shared; no cells.
    explicit NumberWheelExercise(std::shared_ptr<NumberWheelExerciseConfig> config);
    ~NumberWheelExercise() override;

    // numSegments * numRings + 1 in 64 bits (0 or less for negative counts); 0 without a configuration.
    std::int64_t numberCount() const override;

protected:
    const NumberIndexSites& sites() const override;
};

} // namespace JXV::exercise
