// INumberWheelExercise, a number wheel's cells: the centre and the rings of each segment.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberWheel/NumberWheelExerciseConfig.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A number wheel's cells: the centre at 0, ring r of segment s at s * numRings + r + 1. The count is
// numSegments * numRings + 1 of the configuration; an index at or past it throws "Number index out
// of range".
class INumberWheelExercise : public virtual IExercise
{
public:
    ~INumberWheelExercise() override = default;

    // An independent copy: a copy of the configuration and of the configured count of cells.
    virtual std::shared_ptr<INumberWheelExercise> clone() const = 0;
    virtual std::shared_ptr<const NumberWheelExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberWheelExerciseConfig> actualConfig() = 0;

    virtual int numberValue(std::size_t index) const = 0;
    virtual bool isNumberSolution(std::size_t index) const = 0;
    virtual void setNumberValue(std::size_t index, int value) = 0;
    virtual void markNumberAsSolution(std::size_t index, bool solution) = 0;

    // Cells and configurations compare equal.
    virtual bool operator==(const INumberWheelExercise& other) const = 0;
    virtual bool operator!=(const INumberWheelExercise& other) const = 0;

    // The configured count of shown cells of 0.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
