// ITypedDrillforgeX, the generator of a kind whose exercise keeps its generator and fills itself.
#pragma once

#include <Drillforge/IDrillforge.h>

namespace JXV::generator {

// The generator of a kind whose exercise keeps its generator and fills itself (the generator-bound
// kinds). One stateless instance serves every exercise of its kind.
template <class IKindExercise>
class ITypedDrillforgeX : public virtual IDrillforge
{
public:
    ~ITypedDrillforgeX() override = default;

    // Fills the exercise completely, whatever its creation mode.
    virtual void generate(IKindExercise& exercise) const = 0;
    // New values for the cells.
    virtual void updateValues(IKindExercise& exercise) const = 0;
    // Which cells are given and which are left to find.
    virtual void updateVisibility(IKindExercise& exercise) const = 0;
    // A slot every generator of this family keeps empty; nothing calls it.
    virtual void reservedStep(IKindExercise& exercise) const = 0;
};

} // namespace JXV::generator
