// ITypedExerciseItemX, an exercise item seen with its kind's exercise interface I.
#pragma once

#include <Tessel/IExerciseItem.h>

#include <memory>

namespace JXV::worksheet::model {

// An exercise item seen with its kind's exercise interface I.
template <class I>
class ITypedExerciseItemX : public virtual IExerciseItem
{
public:
    ~ITypedExerciseItemX() override = default;

    // Both give the item's own exercise, never empty.
    virtual std::shared_ptr<I> typedExercise() const = 0;
    virtual std::shared_ptr<I> typedExercise() = 0;
};

} // namespace JXV::worksheet::model
