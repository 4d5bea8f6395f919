// INumberHouseExercise, a number house: a roof number and levels of two numbers that add up to it.
#pragma once

#include <Drillforge/IVaryingElementTypesExercise.h>
#include <Drillforge/NumberHouse/NumberHouseExerciseConfig.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A number house: a roof number (cell 0) and levels of a left (cell 2·level + 1) and a right
// (cell 2·level + 2) number that add up to the roof. The element accessors answer null for a text or
// equation cell and throw std::out_of_range past the end; they never convert a cell.
class INumberHouseExercise : public virtual IVaryingElementTypesExercise
{
public:
    ~INumberHouseExercise() override = default;

    virtual std::shared_ptr<INumberHouseExercise> clone() const = 0;
    virtual INumberHouseExercise& operator=(const INumberHouseExercise& other) = 0;
    virtual std::shared_ptr<const NumberHouseExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberHouseExerciseConfig> actualConfig() = 0;
    virtual const Element<int>* actualElement(std::size_t index) const = 0;
    virtual Element<int>* actualElement(std::size_t index) = 0;
    virtual const Element<int>* roofElement() const = 0;
    virtual Element<int>* roofElement() = 0;
    virtual const Element<int>* leftElement(std::size_t level) const = 0;
    virtual Element<int>* leftElement(std::size_t level) = 0;
    virtual const Element<int>* rightElement(std::size_t level) const = 0;
    virtual Element<int>* rightElement(std::size_t level) = 0;
    virtual bool operator==(const INumberHouseExercise& other) const = 0;
    virtual bool operator!=(const INumberHouseExercise& other) const = 0;
};

} // namespace JXV::exercise
