/*
 * Copies settings between objects whose properties each stay bound to their own fields.
 */
#include <Drillforge/MagicSquare/MagicSquareExerciseConfig.h>

namespace JXV::exercise {

MagicSquareExerciseConfig::MagicSquareExerciseConfig() = default;

// The default constructor binds the properties to this object's fields before the values are
// assigned.
MagicSquareExerciseConfig::MagicSquareExerciseConfig(const MagicSquareExerciseConfig& other) : MagicSquareExerciseConfig()
{
    *this = other;
}

MagicSquareExerciseConfig& MagicSquareExerciseConfig::operator=(const MagicSquareExerciseConfig& other)
{
    return assignProperties(other);
}

MagicSquareExerciseConfig::~MagicSquareExerciseConfig() = default;

} // namespace JXV::exercise
