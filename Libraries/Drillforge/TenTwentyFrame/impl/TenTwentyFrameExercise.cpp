/*
 * Lays out an addition or subtraction exercise as one row of cells: first number, sign, operand
 * and result in cells 0 to 3, then one cell per point of the frame. The configuration sets the
 * length of the row when initialize builds it. setExerciseResult and exerciseResult translate
 * between the four task cells and a task value, where given or to-be-found is kept as a mark on
 * the cell itself. The point methods take an index that starts at 0 behind the task cells, so
 * point 0 is cell 4.
 */
#include <Drillforge/TenTwentyFrame/TenTwentyFrameExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The unit's registrators, in this order: the point cell, the exercise, the configuration.
static const PointDataElementSerializationFactoryRegistrator pointDataElementSerializationFactoryRegistrator;

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<TenTwentyFrameExercise>
    TenTwentyFrameExerciseSerializationFactoryRegistrator("TenTwentyFrameExercise");
static const serialization::SerializationFactoryRegistrator<TenTwentyFrameExerciseConfig>
    TenTwentyFrameExerciseConfigSerializationFactoryRegistrator("TenTwentyFrameExerciseConfig");

using DataStructures::SingleExerciseResult;
using generator::TenTwentyFrameDataStructures::PointData;

namespace {

// Warnings of the exercise's own failures name this source.
constexpr const char* kSource = "TenTwentyFrame/impl/TenTwentyFrameExercise";

constexpr const char* kNotInitialized = "TenTwentyFrameExercise not initialized";
constexpr const char* kNeitherFixedNorSolution = "TenTwentyFrameExercise: element is neither fixed value nor solution";
constexpr const char* kUnsupportedVisibility = "TenTwentyFrameExercise: unsupported item visibility";

// Callers pass their own __LINE__, because the macro used in here would report the same line for
// every failure. The noreturn attribute lets taskVisibility end in this call without returning a
// value.
[[noreturn]] void fail(int line, const char* function, const std::string& message)
{
    throwAt(kSource, std::to_string(line), function, message);
}

// Reverses applyTaskVisibility. The fixed-value mark is tested first, so it wins if a cell should
// carry both marks.
template <class Cell>
ItemVisibility taskVisibility(const Cell& cell)
{
    if (cell.isFixedValue())
        return ItemVisibility::Always;
    if (cell.isSolution())
        return ItemVisibility::ResultOnlyWithUnderscore;
    fail(__LINE__, "exerciseResult", kNeitherFixedNorSolution);
}

// 0 makes the cell a given value, 4 a solution; every other visibility throws.
template <class Cell>
void applyTaskVisibility(Cell& cell, ItemVisibility visibility)
{
    switch (visibility) {
    case ItemVisibility::Always:
        cell.markAsFixedValue();
        return;
    case ItemVisibility::ResultOnlyWithUnderscore:
        cell.markAsSolution();
        return;
    default:
        fail(__LINE__, "setExerciseResult", kUnsupportedVisibility);
    }
}

} // namespace

TenTwentyFrameExercise::TenTwentyFrameExercise() = default;

TenTwentyFrameExercise::TenTwentyFrameExercise(std::shared_ptr<TenTwentyFrameExerciseConfig> config)
    : AbstractExercise(std::move(config))
{
}

TenTwentyFrameExercise::~TenTwentyFrameExercise() = default;

// The local handle ends on return, so the reference is good only while the exercise keeps this
// configuration. Take a copy, as clone does, for anything that has to live longer.
const TenTwentyFrameExerciseConfig& TenTwentyFrameExercise::checkedConfig() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "TenTwentyFrameExercise has no configuration");
    return *config;
}

// The dynamic_cast yields null both for a null cell and for a cell of another type, so either one
// ends in the exception. The const_cast lets const readers and setExerciseResult share this
// lookup; a const method must therefore not write through the result.
template <class Cell>
Cell& TenTwentyFrameExercise::typedCell(std::size_t index) const
{
    auto* cell = dynamic_cast<Cell*>(const_cast<IElement*>(element(index).get()));
    if (!cell)
        JXV_THROW(BaseException, "TenTwentyFrameExercise: cell " + std::to_string(index) + " is no " +
                                     Cell::s_objectTypeID + " cell");
    return *cell;
}

PointDataElement& TenTwentyFrameExercise::pointCell(std::size_t index) const
{
    return typedCell<PointDataElement>(index + kTaskCells);
}

void TenTwentyFrameExercise::initialize()
{
    const std::int64_t points = checkedConfig().numberOfPoints();
    // The limit is checked before the reserve below, so a configured count beyond it never reaches
    // an allocation.
    if (points > kMaxPoints)
        JXV_THROW(BaseException, "TenTwentyFrameExercise: \"numberOfPoints\" " + std::to_string(points) +
                                     " exceeds the largest frame of " + std::to_string(kMaxPoints) + " points");
    // A negative count is treated as no points: -5 gives a row of just the four task cells, and
    // the loop below does not run either. The 64-bit sum keeps the addition from overflowing.
    const std::int64_t count = static_cast<std::int64_t>(kTaskCells) + std::max<std::int64_t>(points, 0);
    Elements cells;
    cells.reserve(static_cast<std::size_t>(count));
    cells.push_back(std::make_shared<Element<int>>(0));
    cells.push_back(std::make_shared<Element<OperandSign>>(OperandSign::Add));
    cells.push_back(std::make_shared<Element<int>>(0));
    cells.push_back(std::make_shared<Element<int>>(0));
    for (std::int64_t i = 0; i < points; ++i)
        cells.push_back(std::make_shared<PointDataElement>(PointData()));
    // The finished row goes in as a whole, so a call that throws earlier leaves the present cells
    // untouched, and a successful one discards the previous task and points.
    setElements(cells);
}

SingleExerciseResult TenTwentyFrameExercise::exerciseResult() const
{
    if (getElementCount() < kTaskCells)
        fail(__LINE__, "exerciseResult", kNotInitialized);
    const auto& first = typedCell<Element<int>>(0);
    const auto& sign = typedCell<Element<OperandSign>>(1);
    const auto& operand = typedCell<Element<int>>(2);
    const auto& result = typedCell<Element<int>>(3);

    SingleExerciseResult task;
    task.firstValue.value = first.value();
    task.firstValue.visibility = taskVisibility(first);
    task.operand.value.sign = sign.value();
    task.operand.value.absoluteValue = operand.value();
    const ItemVisibility signVisibility = taskVisibility(sign);
    // The task has a single visibility for sign and operand together, so the two cells must agree.
    // A given sign beside an operand to be found cannot be expressed and throws.
    if (signVisibility != taskVisibility(operand))
        fail(__LINE__, "exerciseResult", kNeitherFixedNorSolution);
    task.operand.visibility = signVisibility;
    task.result.value = result.value();
    task.result.visibility = taskVisibility(result);
    return task;
}

void TenTwentyFrameExercise::setExerciseResult(SingleExerciseResult task)
{
    // A row that already has its task cells is kept, points included. Building a new one needs a
    // configuration, and the call throws without it.
    if (getElementCount() < kTaskCells)
        initialize();
    auto& first = typedCell<Element<int>>(0);
    auto& sign = typedCell<Element<OperandSign>>(1);
    auto& operand = typedCell<Element<int>>(2);
    auto& result = typedCell<Element<int>>(3);

    first.setValue(task.firstValue.value);
    applyTaskVisibility(first, task.firstValue.visibility);
    sign.setValue(task.operand.value.sign);
    operand.setValue(task.operand.value.absoluteValue);
    // Marking both cells from the one operand visibility establishes the agreement that
    // exerciseResult demands.
    applyTaskVisibility(sign, task.operand.visibility);
    applyTaskVisibility(operand, task.operand.visibility);
    result.setValue(task.result.value);
    applyTaskVisibility(result, task.result.visibility);
}

// Answers null where pointCell throws, so callers can probe a cell that may hold something other
// than a point.
const PointDataElement* TenTwentyFrameExercise::pointDataElement(std::size_t index) const
{
    return dynamic_cast<const PointDataElement*>(element(index + kTaskCells).get());
}

PointDataElement* TenTwentyFrameExercise::pointDataElement(std::size_t index)
{
    return dynamic_cast<PointDataElement*>(element(index + kTaskCells).get());
}

void TenTwentyFrameExercise::setPointDataVisibility(ItemVisibility visibility)
{
    const std::size_t count = getElementCount();
    if (count == kTaskCells)
        return;
    // With fewer than four cells the first point is already out of range.
    for (std::size_t i = 0; i == 0 || i + kTaskCells < count; ++i) {
        PointDataElement& cell = pointCell(i);
        // The point is changed as a copy and stored back, which carries its colour name and cross
        // over unchanged.
        PointData point = cell.value();
        point.colorVisibility = visibility;
        point.crossVisibility = visibility;
        cell.setValue(point);
    }
}

std::shared_ptr<ITenTwentyFrameExercise> TenTwentyFrameExercise::clone() const
{
    // The clone gets its own copy of the configuration, so a later change to one exercise does not
    // reach the other. An exercise without a configuration throws here.
    auto copy = std::make_shared<TenTwentyFrameExercise>(
        std::make_shared<TenTwentyFrameExerciseConfig>(checkedConfig()));
    const std::size_t count = getElementCount();
    Elements cells;
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The position decides the expected type: cell 1 is the sign, cells 0, 2 and 3 are
        // numbers, the rest are points. A cell of the wrong type makes the clone fail instead of
        // being carried along.
        if (i == 1)
            cells.push_back(typedCell<Element<OperandSign>>(i).cloneElement());
        else if (i < kTaskCells)
            cells.push_back(typedCell<Element<int>>(i).cloneElement());
        else
            cells.push_back(pointCell(i - kTaskCells).cloneElement());
    }
    copy->setElements(cells);
    return copy;
}

bool TenTwentyFrameExercise::operator==(const ITenTwentyFrameExercise& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::exercise
