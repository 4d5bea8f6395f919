// IMagicSquareExercise, a magic square: edgeLength x edgeLength number cells, row-major.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/MagicSquare/MagicSquareExerciseConfig.h>

#include <Exercise/Element.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A magic square: edgeLength x edgeLength number cells, row-major (row r, column c at r * n + c).
class IMagicSquareExercise : public virtual IExercise
{
public:
    ~IMagicSquareExercise() override = default;

    // An independent copy: its own configuration and cells.
    virtual std::shared_ptr<IMagicSquareExercise> clone() const = 0;
    virtual std::shared_ptr<const MagicSquareExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<MagicSquareExerciseConfig> actualConfig() = 0;
    // The cell at index (std::out_of_range past the end); null for a cell of another class.
    virtual const Element<int>* actualElement(std::size_t index) const = 0;
    virtual Element<int>* actualElement(std::size_t index) = 0;
    // Every cell's number becomes 0; hidden cells stay hidden.
    virtual void setAllElementsZero() = 0;
    // edgeLength x edgeLength new cells showing 0 (none for an edge length of 0 or below).
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
