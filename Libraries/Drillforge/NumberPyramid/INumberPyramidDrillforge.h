// INumberPyramidDrillforge, the number pyramid generator as the exercises and the manager hand it out.
#pragma once

#include <Drillforge/ITypedDrillforgeX.h>
#include <Drillforge/NumberPyramid/INumberPyramidExercise.h>

namespace JXV::generator {

// The number pyramid generator as the exercises and the generator manager hand it out.
class INumberPyramidDrillforge : public virtual ITypedDrillforgeX<exercise::INumberPyramidExercise>
{
public:
    ~INumberPyramidDrillforge() override = default;
};

} // namespace JXV::generator
