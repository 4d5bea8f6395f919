// INumberRayExercise, a number ray's boxes, each showing its number or asking for it.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/NumberRay/NumberRayExerciseConfig.h>

#include <cstddef>
#include <memory>

namespace JXV::exercise {

// A number ray's boxes: box i is cell i, each showing its number or asking for it. The box count is
// the configuration's numberOfBoxes; an index at or past it throws "Number index out of range".
class INumberRayExercise : public virtual IExercise
{
public:
    ~INumberRayExercise() override = default;

    // An independent copy: a copy of the configuration and of the first numberOfBoxes cells.
    virtual std::shared_ptr<INumberRayExercise> clone() const = 0;
    virtual std::shared_ptr<const NumberRayExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<NumberRayExerciseConfig> actualConfig() = 0;

    virtual int numberValue(std::size_t index) const = 0;
    virtual bool isNumberSolution(std::size_t index) const = 0;
    virtual void setNumberValue(std::size_t index, int value) = 0;
    virtual void markNumberAsSolution(std::size_t index, bool solution) = 0;

    // Cells and configurations compare equal.
    virtual bool operator==(const INumberRayExercise& other) const = 0;
    virtual bool operator!=(const INumberRayExercise& other) const = 0;

    // numberOfBoxes given boxes of 0.
    virtual void initializeZeros() = 0;
};

} // namespace JXV::exercise
