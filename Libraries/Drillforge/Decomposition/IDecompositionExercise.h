// IDecompositionExercise, a decomposition: six integer cells and its configuration.
#pragma once

#include <Drillforge/Decomposition/DecompositionExerciseConfig.h>
#include <Drillforge/IExercise.h>

#include <memory>

namespace JXV::exercise {

// A decomposition: six integer cells in the order of DecExValueIndex and the configuration that
// produced them. A given cell holds its number as value, a solution cell only as correct value.
//
// The cell operations throw BaseException for Invalid ("Invalid number index"), for an index of 6
// or more ("Number index out of range"), for an index the list does not reach or a cell of another
// kind there (naming the index) and for an exercise without configuration where one is needed.
class IDecompositionExercise : public virtual IExercise
{
public:
    using DecExValueIndex = generator::DecompositionExerciseDataStructures::DecExValueIndex;

    ~IDecompositionExercise() override = default;

    // A copy with its own configuration and copies of the cells.
    virtual std::shared_ptr<IDecompositionExercise> clone() const = 0;
    virtual std::shared_ptr<const DecompositionExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<DecompositionExerciseConfig> actualConfig() = 0;

    // The number a cell shows: its value, else its correct value.
    virtual int numberValue(DecExValueIndex index) const = 0;
    virtual int numberValue(unsigned index) const = 0;
    virtual bool isNumberSolution(DecExValueIndex index) const = 0;
    virtual bool isNumberSolution(unsigned index) const = 0;
    // A solution cell takes the number as its correct value and stays a solution.
    virtual void setNumberValue(DecExValueIndex index, int value) = 0;
    virtual void setNumberValue(unsigned index, int value) = 0;
    virtual void markNumberAsSolution(DecExValueIndex index, bool mark) = 0;
    virtual void markNumberAsSolution(unsigned index, bool mark) = 0;

    virtual bool operator==(const IDecompositionExercise& other) const = 0;
    virtual bool operator!=(const IDecompositionExercise& other) const = 0;

    // Six cells holding 0 unless the exercise has exactly six already.
    virtual void ensureElements() = 0;
};

} // namespace JXV::exercise
