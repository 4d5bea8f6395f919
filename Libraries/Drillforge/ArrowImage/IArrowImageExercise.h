// IArrowImageExercise, an arrow image: numbers joined by operand arrows, optionally with arrows back.
#pragma once

#include <Drillforge/ArrowImage/ArrowImageExerciseConfig.h>
#include <Drillforge/IExercise.h>

#include <Exercise/Element.h>
#include <Exercise/ItemVisibility.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/OperandValue.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// An arrow image: n numbers (cells 0 ... n-1), the n-1 arrows forward (the upper operands, cells
// n ... 2n-2) and, with both directions, the n-1 arrows back (the lower operands, cells 2n-1 ...
// 3n-3). n and the direction flag are read from the configuration at every access.
//
// The typed operations throw BaseException for an index outside the layout, for lower operands
// without both directions, for a visibility other than Always and ResultOnly, for a cell of another
// kind at a layout position and for an exercise without configuration.
class IArrowImageExercise : public virtual IExercise
{
public:
    ~IArrowImageExercise() override = default;

    // A copy with its own configuration and copies of the cells of the layout.
    virtual std::shared_ptr<IArrowImageExercise> clone() const = 0;
    virtual std::shared_ptr<const ArrowImageExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<ArrowImageExerciseConfig> actualConfig() = 0;

    // The number cell i, null when the cell there is of another kind.
    virtual const Element<int>* numberElement(std::size_t index) const = 0;
    virtual Element<int>* numberElement(std::size_t index) = 0;

    // An operand's value and its visibility: Always for a given cell, ResultOnly otherwise.
    virtual DataStructures::OpValueVisPair upperOperand(std::size_t index) const = 0;
    virtual void setUpperOperand(std::size_t index, const DataStructures::OpValueVisPair& pair) = 0;
    virtual void setUpperOperandValue(std::size_t index, const DataStructures::OperandValue& value) = 0;
    virtual void setUpperOperandVisibility(std::size_t index, ItemVisibility visibility) = 0;
    virtual DataStructures::OpValueVisPair lowerOperand(std::size_t index) const = 0;
    virtual void setLowerOperandValue(std::size_t index, const DataStructures::OperandValue& value) = 0;
    virtual void setLowerOperandVisibility(std::size_t index, ItemVisibility visibility) = 0;
    virtual void setLowerOperand(std::size_t index, const DataStructures::OpValueVisPair& pair) = 0;

    virtual bool operator==(const IArrowImageExercise& other) const = 0;
    virtual bool operator!=(const IArrowImageExercise& other) const = 0;

    // Lays out the cells anew: n numbers 0, then the operands add 0, every cell given.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
