/*
 * Builds a copy of a configuration by default construction followed by assignment, so that copy
 * constructor and assignment operator share assignProperties as the one place that transfers
 * values.
 */
#include <Drillforge/TenTwentyFrame/TenTwentyFrameExerciseConfig.h>

namespace JXV::exercise {

TenTwentyFrameExerciseConfig::TenTwentyFrameExerciseConfig() = default;

TenTwentyFrameExerciseConfig::TenTwentyFrameExerciseConfig(const TenTwentyFrameExerciseConfig& other) : TenTwentyFrameExerciseConfig()
{
    *this = other;
}

TenTwentyFrameExerciseConfig& TenTwentyFrameExerciseConfig::operator=(const TenTwentyFrameExerciseConfig& other)
{
    return assignProperties(other);
}

TenTwentyFrameExerciseConfig::~TenTwentyFrameExerciseConfig() = default;

} // namespace JXV::exercise
