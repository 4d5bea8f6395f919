// ITimeExercise, a clock time in six cells, and TimeValue, a time of day.
#pragma once

#include <Drillforge/IExercise.h>
#include <Drillforge/Time/TimeExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// A time of day; any values are stored, only the generator's check demands 0 to 23 and 0 to 59.
struct TimeValue
{
    int hour = 0;
    int minute = 0;

    bool operator==(const TimeValue&) const = default;
};

// A clock time in six cells: the hour-hand and minute-hand angles (0, 1), the time (2, 3) and the
// other reading of the same face (4, 5). The first label is the pair with the hour from 1 to 12,
// the second the pair with hour 0 or 13 to 23. Each pair is marked as a whole: both cells are
// solutions or neither is.
//
// A cell of another kind at a layout position, and an exercise without configuration, make the
// typed operations throw BaseException (naming the cell's index); a missing cell throws
// std::out_of_range.
class ITimeExercise : public virtual IExercise
{
public:
    ~ITimeExercise() override = default;

    // A copy with its own configuration and copies of the six cells.
    virtual std::shared_ptr<ITimeExercise> clone() const = 0;
    virtual std::shared_ptr<const TimeExerciseConfig> actualConfig() const = 0;
    virtual std::shared_ptr<TimeExerciseConfig> actualConfig() = 0;

    virtual TimeValue time() const = 0;
    virtual TimeValue firstTimeLabel() const = 0;
    virtual TimeValue secondTimeLabel() const = 0;
    // Sets the six cells; a solution cell stays a solution and takes the value as its solution.
    virtual void setTime(TimeValue time) = 0;
    // Degrees of a full turn, 0 at twelve.
    virtual float minuteHandAngle() const = 0;
    virtual float hourHandAngle() const = 0;

    // A pair with exactly one solution cell throws "Invalid solution state".
    virtual bool isSolutionTime() const = 0;
    virtual bool isSolutionFirstLabel() const = 0;
    virtual bool isSolutionSecondLabel() const = 0;
    virtual bool isSolutionWatchHands() const = 0;
    // True makes the pair a solution, false makes it given.
    virtual void markAsSolutionTime(bool solution) = 0;
    virtual void markAsSolutionFirstLabel(bool solution) = 0;
    virtual void markAsSolutionSecondLabel(bool solution) = 0;
    virtual void markAsSolutionWatchHands(bool solution) = 0;

    virtual bool operator==(const ITimeExercise& other) const = 0;
    virtual bool operator!=(const ITimeExercise& other) const = 0;
};

} // namespace JXV::exercise
