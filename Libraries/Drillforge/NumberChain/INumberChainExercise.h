// INumberChainExercise, a number chain: one integer cell per ring, in chain order.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberChain/NumberChainExerciseConfig.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A number chain: one integer cell per ring, in chain order, and the configuration it came from.
// A given ring holds its number as value, a ring to fill in only as correct value.
class INumberChainExercise : public virtual IExercise
{
public:
    ~INumberChainExercise() override = default;

    virtual std::shared_ptr<const NumberChainExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberChainExerciseConfig> actualConfig() = 0;

    // The ring at index (std::out_of_range past the end), null when that cell is of another kind.
    virtual const Element<int>* actualElement(std::size_t index) const = 0;
    virtual Element<int>* actualElement(std::size_t index) = 0;

    virtual bool operator==(const INumberChainExercise& other) const = 0;
    virtual bool operator!=(const INumberChainExercise& other) const = 0;

    // A copy that shares nothing; throws BaseException naming the index of a cell of another kind,
    // and for an exercise without configuration.
    virtual std::shared_ptr<INumberChainExercise> clone() const = 0;
};

} // namespace JXV::exercise
