// IExercise, an exercise: its configuration and the value cells it shows and asks for.
#pragma once

#include <Drillforge/IExerciseConfig.h>

#include <Exercise/IElement.h>

#include <Serialization/ISerializationObject.h>

#include <Core/Signals/Signal.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::exercise {

// An exercise: its configuration and the list of value cells it shows and asks for. A kind's own
// interface continues this one.
class IExercise : public virtual serialization::ISerializationObject
{
public:
    ~IExercise() override = default;

    // The configuration, null when the exercise was read without one.
    virtual std::shared_ptr<const IExerciseConfig> config() const = 0;
    virtual std::shared_ptr<IExerciseConfig> config() = 0;
    // Two slots every exercise keeps with fixed bodies (one does nothing, one answers 2); nothing
    // calls them.
    virtual void reservedHook() = 0;
    virtual int reservedValue() const = 0;
    // Fills the exercise anew where the exercise itself can; nothing in a plain exercise.
    virtual void createAnew() = 0;

    // The cell at index (shared, not copied); an index at or past the end throws std::out_of_range.
    virtual std::shared_ptr<const IElement> element(std::size_t index) const = 0;
    virtual std::shared_ptr<IElement> element(std::size_t index) = 0;
    virtual std::size_t getElementCount() const = 0;
    // Drops the cells from index count on.
    virtual void shrinkToElementSize(std::size_t count) = 0;
    // Drops every cell and reserves room for count.
    virtual void clearAndReserveElements(std::size_t count) = 0;
    // Takes the given cells, shared; no signal.
    virtual void setElements(const std::vector<std::shared_ptr<IElement>>& elements) = 0;
    // Resets every cell; one change signal when any cell had something.
    virtual void resetElements() = 0;
    virtual Signals::Signal<>& exerciseChangedSignal() const = 0;

    // Cell by cell: false for different counts, true for two exercises without cells.
    virtual bool isEqual(const IExercise& other) const = 0;
    // Throws as a cell's value does when it reaches a cell with neither value nor solution.
    virtual bool hasEqualValues(const IExercise& other) const = 0;
    virtual bool hasEqualVisibility(const IExercise& other) const = 0;
    // Some cell is a solution.
    virtual bool hasSolutions() const = 0;
};

} // namespace JXV::exercise
