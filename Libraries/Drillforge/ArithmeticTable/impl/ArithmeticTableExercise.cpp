/*
 * Keeps an arithmetic table as one flat element list: the X headers first, then the Y headers,
 * then the inner cells. Public accessors hand an axis, an index and a function name to shared
 * helpers, which take the axis sizes from the config, turn the index into a list position and
 * fetch the cell there as an int element. The config must be set and the list filled, for example
 * by initializeZeros, before cells are read or written. A bad index, a wrong value count or an
 * unsuitable cell ends in an exception that carries the function name.
 */
#include <Drillforge/ArithmeticTable/ArithmeticTableExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <limits>
#include <string>

namespace JXV::exercise {

namespace {

constexpr const char* kSource = "Libraries/Drillforge/ArithmeticTable/impl/ArithmeticTableExercise";
constexpr const char* kIndexInvalid = "Number index invalid";
constexpr const char* kWrongCount = "Wrong number of values";

// Callers rely on this not returning: after a failed check they go straight on to use the config,
// cell or position they tested.
[[noreturn]] void fail(int line, const char* function, const char* message)
{
    throwAt(kSource, std::to_string(line), function, message);
}

// Caps at the largest 64-bit value instead of wrapping. The division detects overflow before
// multiplying, and a is compared with 0 first because it is the divisor.
std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

// offset + index when that lies below size, without overflow.
bool positionBelow(std::uint64_t offset, std::uint64_t index, std::uint64_t size, std::size_t& position)
{
    // Testing offset first keeps size - offset from wrapping, which offset + index might do. With
    // offset 3 and size 19, index 15 gives position 18 and index 16 is refused.
    if (offset >= size || index >= size - offset)
        return false;
    position = static_cast<std::size_t>(offset + index);
    return true;
}

} // namespace

const serialization::SerializationFactoryRegistrator<ArithmeticTableExercise>
    ArithmeticTableExerciseSerializationFactoryRegistrator("ArithmeticTableExercise");
const serialization::SerializationFactoryRegistrator<ArithmeticTableExerciseConfig>
    ArithmeticTableExerciseConfigSerializationFactoryRegistrator("ArithmeticTableExerciseConfig");

ArithmeticTableExercise::ArithmeticTableExercise() = default;

ArithmeticTableExercise::ArithmeticTableExercise(std::shared_ptr<ArithmeticTableExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

ArithmeticTableExercise::~ArithmeticTableExercise() = default;

// Sizes come from the config, not from the element list, so the two can disagree; the position
// helpers therefore check the list length as well. The function argument only labels the error.
std::uint64_t ArithmeticTableExercise::countOf(Axis axis, const char* function) const
{
    const auto config = actualConfig();
    if (!config)
        fail(__LINE__, function, kIndexInvalid);
    switch (axis) {
    case Axis::X:
        return config->numValuesX();
    case Axis::Y:
        return config->numValuesY();
    case Axis::Inner:
        break;
    }
    // Inner cells number X times Y, such as 3 * 4 = 12. Saturating keeps a huge product from
    // wrapping to a small count that would distort the bounds checks.
    return saturatingProduct(config->numValuesX(), config->numValuesY());
}

// Y headers start right after the X headers: with 3 X values, j = 2 is position 5. Only the length
// of the whole list bounds j here; positionOf adds the check against the Y count.
std::size_t ArithmeticTableExercise::getElementIdxY(std::size_t j) const
{
    std::size_t position = 0;
    if (!positionBelow(countOf(Axis::X, "getElementIdxY"), j, getElementCount(), position))
        fail(__LINE__, "getElementIdxY", kIndexInvalid);
    return position;
}

// Inner cells follow both header blocks: with 3 X and 4 Y values, k = 5 is position 3 + 4 + 5 =
// 12. As above, k is bounded here by the list length alone.
std::size_t ArithmeticTableExercise::getElementIdxInner(std::size_t k) const
{
    const std::uint64_t nx = countOf(Axis::X, "getElementIdxInner");
    const std::uint64_t ny = countOf(Axis::Y, "getElementIdxInner");
    std::size_t position = 0;
    // The sum nx + ny is tested for overflow before it is formed, since a wrapped offset would
    // point into the headers.
    if (nx > std::numeric_limits<std::uint64_t>::max() - ny || !positionBelow(nx + ny, k, getElementCount(), position))
        fail(__LINE__, "getElementIdxInner", kIndexInvalid);
    return position;
}

// The axis bound comes first, so an index past the end of one block cannot slip into the next:
// with 3 X values, X index 3 throws instead of reaching the first Y header.
std::size_t ArithmeticTableExercise::positionOf(Axis axis, std::size_t index, const char* function) const
{
    if (index >= countOf(axis, function))
        fail(__LINE__, function, kIndexInvalid);
    switch (axis) {
    case Axis::X:
        return index;
    case Axis::Y:
        return getElementIdxY(index);
    case Axis::Inner:
        break;
    }
    return getElementIdxInner(index);
}

// The cast yields null for a null element as well as for one of another type, so both end in the
// same exception and callers can dereference the result unchecked.
std::shared_ptr<const Element<int>> ArithmeticTableExercise::cellAt(Axis axis, std::size_t index,
                                                                    const char* function) const
{
    auto cell = std::dynamic_pointer_cast<const Element<int>>(element(positionOf(axis, index, function)));
    if (!cell)
        fail(__LINE__, function, kIndexInvalid);
    return cell;
}

// Same lookup for writing: the setters and solution marks change the table through the pointer
// returned here.
std::shared_ptr<Element<int>> ArithmeticTableExercise::cellAt(Axis axis, std::size_t index, const char* function)
{
    auto cell = std::dynamic_pointer_cast<Element<int>>(element(positionOf(axis, index, function)));
    if (!cell)
        fail(__LINE__, function, kIndexInvalid);
    return cell;
}

int ArithmeticTableExercise::numberValueX(std::size_t i) const { return cellAt(Axis::X, i, "numberValueX")->value(); }
int ArithmeticTableExercise::numberValueY(std::size_t j) const { return cellAt(Axis::Y, j, "numberValueY")->value(); }
int ArithmeticTableExercise::numberValueInner(std::size_t k) const
{
    return cellAt(Axis::Inner, k, "numberValueInner")->value();
}

bool ArithmeticTableExercise::isSolutionX(std::size_t i) const { return cellAt(Axis::X, i, "isSolutionX")->isSolution(); }
bool ArithmeticTableExercise::isSolutionY(std::size_t j) const { return cellAt(Axis::Y, j, "isSolutionY")->isSolution(); }
bool ArithmeticTableExercise::isSolutionInner(std::size_t k) const
{
    return cellAt(Axis::Inner, k, "isSolutionInner")->isSolution();
}

void ArithmeticTableExercise::setNumberValueX(std::size_t i, int value) { cellAt(Axis::X, i, "setNumberValueX")->setValue(value); }
void ArithmeticTableExercise::setNumberValueY(std::size_t j, int value) { cellAt(Axis::Y, j, "setNumberValueY")->setValue(value); }
void ArithmeticTableExercise::setNumberValueInner(std::size_t k, int value)
{
    cellAt(Axis::Inner, k, "setNumberValueInner")->setValue(value);
}

// A false flag is not a no-op: it marks the cell as a fixed value, undoing an earlier solution
// mark.
void ArithmeticTableExercise::markNumberAsSolution(Axis axis, std::size_t index, bool flag, const char* function)
{
    const auto cell = cellAt(axis, index, function);
    if (flag)
        cell->markAsSolution();
    else
        cell->markAsFixedValue();
}

void ArithmeticTableExercise::markNumberAsSolutionX(std::size_t i, bool flag)
{
    markNumberAsSolution(Axis::X, i, flag, "markNumberAsSolutionX");
}
void ArithmeticTableExercise::markNumberAsSolutionY(std::size_t j, bool flag)
{
    markNumberAsSolution(Axis::Y, j, flag, "markNumberAsSolutionY");
}
void ArithmeticTableExercise::markNumberAsSolutionInner(std::size_t k, bool flag)
{
    markNumberAsSolution(Axis::Inner, k, flag, "markNumberAsSolutionInner");
}

std::vector<int> ArithmeticTableExercise::allValues(Axis axis, const char* function) const
{
    std::vector<int> values;
    // The config count may exceed the cells actually held, so the reservation is limited to the
    // list length. The loop still runs over the config count, so a short list is not silently
    // returned as a shorter result.
    values.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(countOf(axis, function), getElementCount())));
    for (std::size_t i = 0; i < countOf(axis, function); ++i)
        values.push_back(cellAt(axis, i, function)->value());
    return values;
}

std::vector<bool> ArithmeticTableExercise::allSolutionFlags(Axis axis, const char* function) const
{
    std::vector<bool> flags;
    flags.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(countOf(axis, function), getElementCount())));
    for (std::size_t i = 0; i < countOf(axis, function); ++i)
        flags.push_back(cellAt(axis, i, function)->isSolution());
    return flags;
}

// These bulk readers pass the name of the single-value accessor, so an error raised from
// allValuesX is reported under numberValueX.
std::vector<int> ArithmeticTableExercise::allValuesX() const { return allValues(Axis::X, "numberValueX"); }
std::vector<int> ArithmeticTableExercise::allValuesY() const { return allValues(Axis::Y, "numberValueY"); }
std::vector<int> ArithmeticTableExercise::allValuesInner() const { return allValues(Axis::Inner, "numberValueInner"); }
std::vector<bool> ArithmeticTableExercise::isSolutionX() const { return allSolutionFlags(Axis::X, "isSolutionX"); }
std::vector<bool> ArithmeticTableExercise::isSolutionY() const { return allSolutionFlags(Axis::Y, "isSolutionY"); }
std::vector<bool> ArithmeticTableExercise::isSolutionInner() const
{
    return allSolutionFlags(Axis::Inner, "isSolutionInner");
}

// The size is compared before the first write, so a wrong count leaves the table unchanged. An
// empty vector passes only when the axis has no values.
void ArithmeticTableExercise::setNumberValues(Axis axis, const std::vector<int>& values, const char* function)
{
    if (values.size() != countOf(axis, function))
        fail(__LINE__, function, kWrongCount);
    for (std::size_t i = 0; i < values.size(); ++i)
        cellAt(axis, i, function)->setValue(values[i]);
}

// Follows the same rule as setNumberValues: one flag per cell of the axis, checked before any cell
// is touched.
void ArithmeticTableExercise::markNumbersAsSolution(Axis axis, const std::vector<bool>& flags, const char* function)
{
    if (flags.size() != countOf(axis, function))
        fail(__LINE__, function, kWrongCount);
    for (std::size_t i = 0; i < flags.size(); ++i)
        markNumberAsSolution(axis, i, flags[i], function);
}

void ArithmeticTableExercise::setNumberValuesX(std::vector<int> values)
{
    setNumberValues(Axis::X, values, "setNumberValuesX");
}
void ArithmeticTableExercise::setNumberValuesY(std::vector<int> values)
{
    setNumberValues(Axis::Y, values, "setNumberValuesY");
}
void ArithmeticTableExercise::setNumberValuesInner(std::vector<int> values)
{
    setNumberValues(Axis::Inner, values, "setNumberValuesInner");
}
void ArithmeticTableExercise::markNumbersAsSolutionX(std::vector<bool> flags)
{
    markNumbersAsSolution(Axis::X, flags, "markNumbersAsSolutionX");
}
void ArithmeticTableExercise::markNumbersAsSolutionY(std::vector<bool> flags)
{
    markNumbersAsSolution(Axis::Y, flags, "markNumbersAsSolutionY");
}
void ArithmeticTableExercise::markNumbersAsSolutionInner(std::vector<bool> flags)
{
    markNumbersAsSolution(Axis::Inner, flags, "markNumbersAsSolutionInner");
}

// Builds a new list from the config sizes, so it is the step that brings the list back in line
// after the sizes change. Both axes are checked against the limit before the sizes are multiplied.
void ArithmeticTableExercise::initializeZeros()
{
    const std::uint64_t nx = countOf(Axis::X, "initializeZeros");
    const std::uint64_t ny = countOf(Axis::Y, "initializeZeros");
    if (nx > kMaxValuesPerAxis || ny > kMaxValuesPerAxis)
        fail(__LINE__, "initializeZeros", kWrongCount);
    // Two header blocks plus the grid: 3 X and 4 Y values need 3 + 4 + 12 = 19 cells.
    const std::size_t count = static_cast<std::size_t>(nx + ny + nx * ny);
    Elements cells;
    cells.reserve(count);
    // Each position gets its own element; one shared pointer would make a write to any cell show
    // up in all of them.
    for (std::size_t i = 0; i < count; ++i)
        cells.push_back(std::make_shared<Element<int>>(0));
    setElements(cells);
}

// Walks the flat list directly, so it needs neither the config nor an axis. It sets values only
// and makes no call that changes solution marks.
void ArithmeticTableExercise::setAllValuesZero()
{
    for (std::size_t position = 0; position < getElementCount(); ++position) {
        const auto cell = std::dynamic_pointer_cast<Element<int>>(element(position));
        if (!cell)
            fail(__LINE__, "setAllValuesZero", kIndexInvalid);
        cell->setValue(0);
    }
}

// Copies the config and each cell into new objects instead of sharing the pointers, so the copy
// can be given other values without writing into this table. The last runtime conflicts go along,
// as they describe the copied numbers.
std::shared_ptr<IArithmeticTableExercise> ArithmeticTableExercise::clone() const
{
    const auto config = actualConfig();
    if (!config)
        fail(__LINE__, "clone", kIndexInvalid);
    auto copy = std::make_shared<ArithmeticTableExercise>(std::make_shared<ArithmeticTableExerciseConfig>(*config));
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t position = 0; position < getElementCount(); ++position) {
        const auto cell = std::dynamic_pointer_cast<const Element<int>>(element(position));
        if (!cell)
            fail(__LINE__, "clone", kIndexInvalid);
        cells.push_back(std::make_shared<Element<int>>(*cell));
    }
    copy->setElements(cells);
    copy->setLastRuntimeConflicts(m_lastRuntimeConflicts);
    return copy;
}

} // namespace JXV::exercise
