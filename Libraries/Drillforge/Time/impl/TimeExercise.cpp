/*
 * Keeps a clock time redundantly in a flat list of six cells, two float angles and four ints, and
 * addresses them as pairs by the index of their first cell. setTime derives all six from one time,
 * while the readers return what is stored. Which int pair is the first label depends on the hour
 * in cell 2, so label queries and marks follow the current time and belong after setTime. Reads
 * and writes of single cells go through typedCell, which turns a wrong cell kind into an
 * exception.
 */
#include <Drillforge/Time/TimeExercise.h>

#include <Exercise/Element.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <string>
#include <utility>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<TimeExercise>
    TimeExerciseSerializationFactoryRegistrator("TimeExercise");

namespace {

// The half-marked pair's warning names this source and line.
constexpr const char* kSource = "Time/impl/TimeExercise";
constexpr const char* kPairLine = "243";

constexpr std::size_t kHandsPair = 0;
constexpr std::size_t kTimePair = 2;
constexpr std::size_t kOtherPair = 4;

template <class Cell>
void markCell(Cell& cell, bool solution)
{
    if (solution)
        cell.markAsSolution();
    else
        cell.markAsFixedValue();
}

} // namespace

TimeExercise::TimeExercise()
{
    initialize();
}

TimeExercise::TimeExercise(std::shared_ptr<TimeExerciseConfig> config) : AbstractExercise(std::move(config))
{
    initialize();
}

TimeExercise::~TimeExercise() = default;

// Replaces the whole list, so earlier values and marks are gone. The kinds must match what
// typedCell is asked for: float below index 2, int from there on.
void TimeExercise::initialize()
{
    Elements cells;
    cells.reserve(kCellCount);
    cells.push_back(std::make_shared<Element<float>>(0.0f));
    cells.push_back(std::make_shared<Element<float>>(0.0f));
    for (std::size_t i = kTimePair; i < kCellCount; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    setElements(cells);
}

template <class Cell>
Cell& TimeExercise::typedCell(std::size_t index) const
{
    // The const_cast lets the const readers and setTime share one lookup, so const callers must
    // only read through the result. On a pointer, dynamic_cast gives null for another kind or an
    // empty cell, which ends in the exception below.
    auto* cell = dynamic_cast<Cell*>(const_cast<IElement*>(element(index).get()));
    if (!cell)
        JXV_THROW(BaseException,
                  "TimeExercise: cell " + std::to_string(index) + " is no " + Cell::s_objectTypeID + " cell");
    return *cell;
}

// 15 gives 3, 9 gives 21, 12 gives 0 and 0 gives 12, so within 0 to 23 applying it twice returns
// the start. A negative hour comes back unchanged and 24 becomes 12, without an error.
int TimeExercise::otherHour(int hour)
{
    if (hour >= 1 && hour <= 11)
        return hour + 12;
    if (hour == 12)
        return 0;
    if (hour >= 13)
        return hour - 12;
    if (hour == 0)
        return 12;
    return hour;
}

float TimeExercise::minuteHandAngleOf(TimeValue time)
{
    return static_cast<float>(time.minute) * 6.0f;
}

// At 15:20 the hour counts 3 * 30 = 90 and the minute hand at 120 adds 120 / 12 = 10, so the hand
// stands at 100 degrees.
float TimeExercise::hourHandAngleOf(TimeValue time)
{
    // The remainder of truncating division: a negative hour gives a negative share.
    return static_cast<float>(time.hour % 12) * 30.0f + minuteHandAngleOf(time) / 12.0f;
}

std::shared_ptr<ITimeExercise> TimeExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "TimeExercise has no configuration");
    // The configuration is copied too, so changing the clone's settings leaves this exercise
    // alone. The constructor's fresh cells are replaced below by copies of cells 0 to 5; a cell
    // beyond them is not carried over.
    auto copy = std::make_shared<TimeExercise>(std::make_shared<TimeExerciseConfig>(*config));
    Elements cells;
    cells.reserve(kCellCount);
    for (std::size_t i = kHandsPair; i < kTimePair; ++i)
        cells.push_back(typedCell<Element<float>>(i).cloneElement());
    for (std::size_t i = kTimePair; i < kCellCount; ++i)
        cells.push_back(typedCell<Element<int>>(i).cloneElement());
    copy->setElements(cells);
    return copy;
}

TimeValue TimeExercise::pairAt(std::size_t index) const
{
    return {typedCell<Element<int>>(index).value(), typedCell<Element<int>>(index + 1).value()};
}

TimeValue TimeExercise::time() const
{
    return pairAt(kTimePair);
}

TimeValue TimeExercise::firstTimeLabel() const
{
    return pairAt(getFirstLabelOffset());
}

TimeValue TimeExercise::secondTimeLabel() const
{
    return pairAt(getSecondLabelOffset());
}

std::size_t TimeExercise::getFirstLabelOffset() const
{
    const int hour = time().hour;
    // Hours 1 to 12 make the time itself the first label; at 15:20 the first label is 3:20 in
    // cells 4 and 5. A negative hour is treated like 1 to 12.
    return hour < 13 && hour != 0 ? kTimePair : kOtherPair;
}

std::size_t TimeExercise::getSecondLabelOffset() const
{
    return getFirstLabelOffset() == kTimePair ? kOtherPair : kTimePair;
}

void TimeExercise::setTime(TimeValue time)
{
    // 15:20 stores 15, 20, 3, 20 and the angles 100 and 120.
    typedCell<Element<int>>(kTimePair).setValue(time.hour);
    typedCell<Element<int>>(kTimePair + 1).setValue(time.minute);
    typedCell<Element<int>>(kOtherPair).setValue(otherHour(time.hour));
    typedCell<Element<int>>(kOtherPair + 1).setValue(time.minute);
    typedCell<Element<float>>(kHandsPair).setValue(hourHandAngleOf(time));
    typedCell<Element<float>>(kHandsPair + 1).setValue(minuteHandAngleOf(time));
}

float TimeExercise::minuteHandAngle() const
{
    return typedCell<Element<float>>(kHandsPair + 1).value();
}

float TimeExercise::hourHandAngle() const
{
    return typedCell<Element<float>>(kHandsPair).value();
}

bool TimeExercise::isPairSolution(std::size_t index) const
{
    bool first = false;
    bool second = false;
    if (index == kHandsPair) {
        first = typedCell<Element<float>>(index).isSolution();
        second = typedCell<Element<float>>(index + 1).isSolution();
    } else {
        first = typedCell<Element<int>>(index).isSolution();
        second = typedCell<Element<int>>(index + 1).isSolution();
    }
    if (first && second)
        return true;
    if (!first && !second)
        return false;
    // Reached with exactly one solution cell; markPair sets both cells alike, but cells marked
    // singly can disagree.
    throwAt(kSource, kPairLine, "isPairSolution", "Invalid solution state");
}

void TimeExercise::markPair(std::size_t index, bool solution)
{
    if (index == kHandsPair) {
        markCell(typedCell<Element<float>>(index), solution);
        markCell(typedCell<Element<float>>(index + 1), solution);
    } else {
        markCell(typedCell<Element<int>>(index), solution);
        markCell(typedCell<Element<int>>(index + 1), solution);
    }
}

bool TimeExercise::isSolutionTime() const
{
    return isPairSolution(kTimePair);
}

bool TimeExercise::isSolutionFirstLabel() const
{
    return isPairSolution(getFirstLabelOffset());
}

bool TimeExercise::isSolutionSecondLabel() const
{
    return isPairSolution(getSecondLabelOffset());
}

bool TimeExercise::isSolutionWatchHands() const
{
    return isPairSolution(kHandsPair);
}

void TimeExercise::markAsSolutionTime(bool solution)
{
    markPair(kTimePair, solution);
}

void TimeExercise::markAsSolutionFirstLabel(bool solution)
{
    markPair(getFirstLabelOffset(), solution);
}

void TimeExercise::markAsSolutionSecondLabel(bool solution)
{
    markPair(getSecondLabelOffset(), solution);
}

void TimeExercise::markAsSolutionWatchHands(bool solution)
{
    markPair(kHandsPair, solution);
}

bool TimeExercise::operator==(const ITimeExercise& other) const
{
    // The qualified name calls the base's comparison; a plain *this == other would choose this
    // override again and recurse without end.
    return AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::exercise
