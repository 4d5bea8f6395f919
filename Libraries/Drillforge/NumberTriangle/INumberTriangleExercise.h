// INumberTriangleExercise, a number triangle's six cells.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberTriangle/NumberTriangleExerciseConfig.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A number triangle's six cells: inner values at 0, 1, 2; outer values at 3 (between 0 and 1),
// 4 (between 0 and 2) and 5 (between 1 and 2).
class INumberTriangleExercise : public virtual IExercise
{
public:
    ~INumberTriangleExercise() override = default;

    // An independent copy: a copy of the configuration and of every cell.
    virtual std::shared_ptr<INumberTriangleExercise> clone() const = 0;
    virtual std::shared_ptr<const NumberTriangleExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberTriangleExerciseConfig> actualConfig() = 0;

    // The integer cell at index, kept alive by the exercise; null for a cell of another class. Past
    // the last cell the cell list's range error is thrown.
    virtual const Element<int>* actualElement(std::size_t index) const = 0;
    virtual Element<int>* actualElement(std::size_t index) = 0;

    // Every number 0; which cells are given stays.
    virtual void setAllElementsZero() = 0;

    // Cells and configurations compare equal.
    virtual bool operator==(const INumberTriangleExercise& other) const = 0;
    virtual bool operator!=(const INumberTriangleExercise& other) const = 0;

    // Six given cells of 0.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
