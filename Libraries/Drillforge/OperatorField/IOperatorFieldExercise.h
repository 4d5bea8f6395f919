// IOperatorFieldExercise, an operator field: four numbers joined by operands, with a centre operand.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/OperatorField/OperatorFieldExerciseConfig.h>

#include <Exercise/ItemVisibility.h>
#include <Exercise/NumberValueVisPair.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/OperandValue.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// An operator field: numbers N0 ... N3 in ring order, operand i leading from Ni to N(i+1 mod 4),
// and with the configuration's centre operand one more operand from N0 to N2 and from N1 to N3.
// Visibility 0 is a given cell, 1 a cell to be found; in the layout with separate sign cells
// (AddSubMulDiv) an operand to be found reports 2.
class IOperatorFieldExercise : public virtual IExercise
{
public:
    ~IOperatorFieldExercise() override = default;

    // A deep copy on a copy of the configuration.
    virtual std::shared_ptr<IOperatorFieldExercise> clone() const = 0;
    virtual std::shared_ptr<const OperatorFieldExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<OperatorFieldExerciseConfig> actualConfig() = 0;

    // Number index 0 ... 3; another throws "Number index out of range" before anything changes.
    virtual DataStructures::NumberValueVisPair number(std::size_t index) const = 0;
    virtual void setNumber(std::size_t index, const DataStructures::NumberValueVisPair& pair) = 0;
    virtual void setNumberValue(std::size_t index, int value) = 0;
    virtual void setNumberVisibility(std::size_t index, ItemVisibility visibility) = 0;

    // Operand index 0 ... 3; another throws "Operand index out of range" before anything changes.
    virtual DataStructures::OpValueVisPair operand(std::size_t index) const = 0;
    virtual void setOperand(std::size_t index, const DataStructures::OpValueVisPair& pair) = 0;
    virtual void setOperandValue(std::size_t index, const DataStructures::OperandValue& value) = 0;
    virtual void setOperandVisibility(std::size_t index, ItemVisibility visibility) = 0;

    // Only with the configuration's centre operand; otherwise they throw before anything changes.
    virtual DataStructures::OpValueVisPair centerOperand() const = 0;
    virtual void setCenterOperand(const DataStructures::OpValueVisPair& pair) = 0;
    virtual void setCenterOperandValue(const DataStructures::OperandValue& value) = 0;
    virtual void setCenterOperandVisibility(ItemVisibility visibility) = 0;

    // Replaces the cells by given zero cells laid out for the current configuration.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
