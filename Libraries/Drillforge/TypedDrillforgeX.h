// TypedDrillforgeX, the base of the generator-bound kinds' generators: the value step, then the visibility.
#pragma once

#include <Drillforge/ITypedDrillforgeX.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::generator {

// The base of the generator-bound kinds' generators: generation is the value step followed by the
// visibility step, reported to the exercise's observers once.
template <class IKindExercise>
class TypedDrillforgeX : public virtual ITypedDrillforgeX<IKindExercise>
{
public:
    ~TypedDrillforgeX() override = default;

    void generate(IKindExercise& exercise) const override
    {
        const auto delayer = Signals::SignalDelayer::create(exercise.exerciseChangedSignal());
        this->updateValues(exercise);
        this->updateVisibility(exercise);
        exercise.exerciseChangedSignal().emit();
    }

    void reservedStep(IKindExercise&) const override {}
};

} // namespace JXV::generator
