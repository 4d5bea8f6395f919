// INumberPyramidExercise, a number pyramid: levels of cells, each the sum of the two below it.
#pragma once

#include <Drillforge/IVaryingElementTypesExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// A number pyramid: n levels of cells, row by row from the top (row r holds r + 1 cells), each cell
// above the base the sum of the two below it. The generator maps cell indexes to rows and columns.
class INumberPyramidExercise : public virtual IVaryingElementTypesExercise
{
public:
    ~INumberPyramidExercise() override = default;

    virtual std::shared_ptr<INumberPyramidExercise> clone() const = 0;
    virtual INumberPyramidExercise& operator=(const INumberPyramidExercise& other) = 0;
    virtual std::shared_ptr<const NumberPyramidExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberPyramidExerciseConfig> actualConfig() = 0;
    virtual bool operator==(const INumberPyramidExercise& other) const = 0;
    virtual bool operator!=(const INumberPyramidExercise& other) const = 0;
};

} // namespace JXV::exercise
