/*
 * Implements one comparison task on top of two integer cells, left and right. The number methods
 * go through cell, which throws if a cell is missing or of another type. The relation between the
 * numbers is not stored but computed from them, and whether it is asked for follows from the marks
 * on the cells. The operations a task needs as a cell of a larger exercise are handed to the
 * taskCells helpers, which work on the two inner cells.
 */
#include <Drillforge/NumberComparison/impl/SingleNumberComparisonExercise.h>

#include <Drillforge/TaskCells.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

namespace JXV::exercise {

static const serialization::SerializationFactoryRegistrator<SingleNumberComparisonExercise>
    SingleNumberComparisonExerciseSerializationFactoryRegistrator("SingleNumberComparisonExercise");

SingleNumberComparisonExercise::SingleNumberComparisonExercise()
{
    initialize();
}

// Throws if the other task lacks one of its integer cells.
SingleNumberComparisonExercise::SingleNumberComparisonExercise(const SingleNumberComparisonExercise& other)
    : IElement(), AbstractExercise(nullptr)
{
    copyCellsOf(other);
}

// Replaces the cell objects, so pointers obtained earlier from getLeftOperandElement or
// getRightOperandElement no longer lead to this task's cells.
SingleNumberComparisonExercise& SingleNumberComparisonExercise::operator=(const SingleNumberComparisonExercise& other)
{
    if (this != &other)
        copyCellsOf(other);
    return *this;
}

SingleNumberComparisonExercise::~SingleNumberComparisonExercise() = default;

const std::string& SingleNumberComparisonExercise::objectTypeID() const
{
    static const std::string id = "SingleNumberComparisonExercise";
    return id;
}

void SingleNumberComparisonExercise::initialize()
{
    setElements({std::make_shared<Element<int>>(0), std::make_shared<Element<int>>(0)});
}

// Both copies are made before setElements is called; if a cell of the other task is missing, the
// exception leaves this task as it was.
void SingleNumberComparisonExercise::copyCellsOf(const SingleNumberComparisonExercise& other)
{
    setElements({std::make_shared<Element<int>>(other.cell(kLeft)), std::make_shared<Element<int>>(other.cell(kRight))});
}

// The index is tested before element is asked, and a failed cast gives null, so a missing cell and
// one of the wrong type end in the same exception.
const Element<int>& SingleNumberComparisonExercise::cell(std::size_t index) const
{
    const Element<int>* found =
        index < getElementCount() ? dynamic_cast<const Element<int>*>(element(index).get()) : nullptr;
    if (!found)
        JXV_THROW(BaseException,
                  "SingleNumberComparisonExercise: cell " + std::to_string(index) + " is no number cell");
    return *found;
}

Element<int>& SingleNumberComparisonExercise::cell(std::size_t index)
{
    // Reuses the checks of the const overload. Casting const away is allowed because this overload
    // runs only on a non-const object.
    return const_cast<Element<int>&>(std::as_const(*this).cell(index));
}

// The variant for callers that want to test for null instead of catching an exception.
Element<int>* SingleNumberComparisonExercise::cellIfAny(std::size_t index)
{
    return index < getElementCount() ? dynamic_cast<Element<int>*>(element(index).get()) : nullptr;
}

std::shared_ptr<ISingleNumberComparisonExercise> SingleNumberComparisonExercise::clone() const
{
    return std::make_shared<SingleNumberComparisonExercise>(*this);
}

// The constness of the task selects the overload: here the caller gets a copy, and changing it
// does not affect the task.
Element<int> SingleNumberComparisonExercise::getLeftOperandElement() const
{
    return cell(kLeft);
}

Element<int>* SingleNumberComparisonExercise::getLeftOperandElement()
{
    return cellIfAny(kLeft);
}

Element<int> SingleNumberComparisonExercise::getRightOperandElement() const
{
    return cell(kRight);
}

Element<int>* SingleNumberComparisonExercise::getRightOperandElement()
{
    return cellIfAny(kRight);
}

void SingleNumberComparisonExercise::setLeftValue(int value)
{
    cell(kLeft).setValue(value);
}

int SingleNumberComparisonExercise::getLeftValue() const
{
    return cell(kLeft).value();
}

// Also affects the operator: once a number is marked as solution, isOperatorSolution returns
// false.
void SingleNumberComparisonExercise::setLeftAsSolution(bool solution)
{
    if (solution)
        cell(kLeft).markAsSolution();
    else
        cell(kLeft).markAsFixedValue();
}

bool SingleNumberComparisonExercise::isLeftSolution() const
{
    return cell(kLeft).isSolution();
}

void SingleNumberComparisonExercise::setRightValue(int value)
{
    cell(kRight).setValue(value);
}

int SingleNumberComparisonExercise::getRightValue() const
{
    return cell(kRight).value();
}

void SingleNumberComparisonExercise::setRightAsSolution(bool solution)
{
    if (solution)
        cell(kRight).markAsSolution();
    else
        cell(kRight).markAsFixedValue();
}

bool SingleNumberComparisonExercise::isRightSolution() const
{
    return cell(kRight).isSolution();
}

// Encodes the relation as 0 for less, 1 for equal and 2 for greater: (3, 5) gives 0, (4, 4) gives
// 1 and (5, 3) gives 2.
int SingleNumberComparisonExercise::getOperator() const
{
    const int left = getLeftValue();
    const int right = getRightValue();
    if (left < right)
        return 0;
    return left > right ? 2 : 1;
}

// The relation is asked for only when both numbers are given.
bool SingleNumberComparisonExercise::isOperatorSolution() const
{
    return cell(kLeft).isFixedValue() && cell(kRight).isFixedValue();
}

// One number to be found is enough to make the relation a given part of the task.
bool SingleNumberComparisonExercise::isOperatorFixedValue() const
{
    return cell(kLeft).isSolution() || cell(kRight).isSolution();
}

bool SingleNumberComparisonExercise::operator==(const ISingleNumberComparisonExercise& other) const
{
    // Qualified so that the base comparison runs; a plain comparison with other would call this
    // operator again.
    return AbstractSerializationPropContainer::operator==(other);
}

// An element of another type is ignored without an error and the task stays unchanged. For a task,
// the inner assignment selects the overload for this class, which copies the cells.
SingleNumberComparisonExercise& SingleNumberComparisonExercise::operator=(const IElement& other)
{
    if (const auto* task = dynamic_cast<const SingleNumberComparisonExercise*>(&other))
        *this = *task;
    return *this;
}

std::shared_ptr<IElement> SingleNumberComparisonExercise::cloneElement() const
{
    return std::make_shared<SingleNumberComparisonExercise>(*this);
}

// This comparison and the two below differ only in the test they pass on for the paired cells.
bool SingleNumberComparisonExercise::operator==(const IElement& other) const
{
    return taskCells::allPairs<ISingleNumberComparisonExercise>(*this, other, taskCells::equal);
}

bool SingleNumberComparisonExercise::equalsValue(const IElement& other) const
{
    return taskCells::allPairs<ISingleNumberComparisonExercise>(*this, other, taskCells::equalValue);
}

bool SingleNumberComparisonExercise::equalsVisibility(const IElement& other) const
{
    return taskCells::allPairs<ISingleNumberComparisonExercise>(*this, other, taskCells::equalVisibility);
}

bool SingleNumberComparisonExercise::reset()
{
    return taskCells::reset(*this);
}

void SingleNumberComparisonExercise::resetCorrectValue()
{
    taskCells::resetCorrectValues(*this);
}

void SingleNumberComparisonExercise::resetIncorrectValues()
{
    taskCells::resetIncorrectValues(*this);
}

// As a cell, the task counts as a solution according to hasSolutions, not by a mark of its own.
bool SingleNumberComparisonExercise::isSolution() const
{
    return hasSolutions();
}

} // namespace JXV::exercise
