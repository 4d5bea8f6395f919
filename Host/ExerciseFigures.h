// The figures of the -exercise job for the kinds whose cells form a shape.
#pragma once

// Figures of the -exercise job for the kinds whose cells form a shape.

#include <Drillforge/IExercise.h>

#include <string>

namespace JXV::Host {

// The roof above its levels, each level "left | right".
std::string numberHouseFigure(const exercise::IExercise& exercise);
// The rows of the pyramid, the top first, centred.
std::string numberPyramidFigure(const exercise::IExercise& exercise);

} // namespace JXV::Host
