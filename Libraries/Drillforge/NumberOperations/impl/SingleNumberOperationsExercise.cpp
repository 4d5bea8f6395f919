/*
 * Keeps one number task as a row of cells: left operand, sign, right operand, result and, for a
 * division with remainder, a fifth cell. exerciseResult() reads the cells into a plain record and
 * setExerciseResult() writes a record back, adding or dropping the fifth cell to match. Copying,
 * assigning and cloning go through that pair, so a copy is rebuilt from numbers and visibilities.
 * The marking and query methods reach single cells through numberCell(), which checks the cell
 * type. When the task acts as a cell itself, comparisons and resets are passed to the taskCells
 * helpers.
 */
#include <Drillforge/NumberOperations/impl/SingleNumberOperationsExercise.h>

#include <Drillforge/TaskCells.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <utility>
#include <vector>

namespace JXV::exercise {

using DataStructures::NumberValueVisPair;
using DataStructures::SingleExerciseResult;

namespace {

constexpr std::size_t kLeft = 0;
constexpr std::size_t kSign = 1;
constexpr std::size_t kRight = 2;
constexpr std::size_t kResult = 3;
constexpr std::size_t kRemainder = 4;
// A count, not an index: it equals kRemainder because the remainder cell, when there is one, comes
// directly after the first four.
constexpr std::size_t kCellsWithoutRemainder = 4;
constexpr std::size_t kCellsWithRemainder = 5;

// The record's visibility of a given number and of a number to find.
constexpr ItemVisibility kGiven = ItemVisibility::Always;
constexpr ItemVisibility kToFind = ItemVisibility::ResultOnlyWithUnderscore;

// Maps the record's visibility to the cell's state, the reverse of what exerciseResult() reads.
// Just the two visibilities above have a cell state, so any other value throws instead of being
// turned into one of them.
void applyVisibility(Element<int>& cell, ItemVisibility visibility)
{
    if (visibility == kGiven)
        cell.markAsFixedValue();
    else if (visibility == kToFind)
        cell.markAsSolution();
    else
        JXV_THROW(BaseException, "SingleNumberOperationsExercise: unsupported item visibility");
}

std::string notANumberCell(std::size_t index)
{
    return "SingleNumberOperationsExercise: cell " + std::to_string(index) + " is not a number cell";
}

} // namespace

const std::string SingleNumberOperationsExercise::s_objectTypeID = "SingleNumberOperationsExercise";

SingleNumberOperationsExercise::SingleNumberOperationsExercise()
{
    initialize();
}

// IElement is a virtual base and is default-constructed here, and Base gets no configuration. The
// content arrives through the other's record, so copying throws where exerciseResult() would, for
// example when the other has fewer than four cells.
SingleNumberOperationsExercise::SingleNumberOperationsExercise(const SingleNumberOperationsExercise& other)
    : IElement(), Base(nullptr)
{
    takeResultOf(other);
}

SingleNumberOperationsExercise& SingleNumberOperationsExercise::operator=(const SingleNumberOperationsExercise& other)
{
    if (this == &other)
        return *this;
    // The base part goes first and the record is written last, so the numbers, the visibilities
    // and the presence of a remainder cell end up as the other's record has them.
    Base::operator=(other);
    takeResultOf(other);
    return *this;
}

SingleNumberOperationsExercise::~SingleNumberOperationsExercise() = default;

void SingleNumberOperationsExercise::takeResultOf(const SingleNumberOperationsExercise& other)
{
    setExerciseResult(other.exerciseResult());
    m_markedAsHidden = other.m_markedAsHidden;
    m_markedAsInvalid = other.m_markedAsInvalid;
}

// Leaves the invalid and hidden marks as they are; only the cells are replaced, so references to
// the former cells no longer reach this task.
void SingleNumberOperationsExercise::initialize()
{
    setElements({std::make_shared<Element<int>>(0), std::make_shared<Element<OperandSign>>(OperandSign::Undefined),
                  std::make_shared<Element<int>>(0), std::make_shared<Element<int>>(0)});
}

const Element<int>& SingleNumberOperationsExercise::numberCell(std::size_t index) const
{
    // The pointer cast gives null for an empty entry as well as for another cell type, so both end
    // in the exception. Index 1, the sign cell, therefore throws too.
    const auto* cell = dynamic_cast<const Element<int>*>(element(index).get());
    if (!cell)
        JXV_THROW(BaseException, notANumberCell(index));
    return *cell;
}

Element<int>& SingleNumberOperationsExercise::numberCell(std::size_t index)
{
    // std::as_const selects the const overload; without it this function would call itself
    // endlessly. The cast only takes off the const which that overload added, since this object is
    // not const here.
    return const_cast<Element<int>&>(std::as_const(*this).numberCell(index));
}

void SingleNumberOperationsExercise::markNumberAsSolution(std::size_t index, bool asSolution)
{
    Element<int>& cell = numberCell(index);
    if (asSolution)
        cell.markAsSolution();
    else
        cell.markAsFixedValue();
}

std::shared_ptr<ISingleNumberOperationsExercise> SingleNumberOperationsExercise::clone() const
{
    return std::make_shared<SingleNumberOperationsExercise>(*this);
}

SingleExerciseResult SingleNumberOperationsExercise::exerciseResult() const
{
    // Reading refuses a task with too few cells, while setExerciseResult() gives such a task its
    // four cells first.
    if (getElementCount() < kCellsWithoutRemainder)
        JXV_THROW(BaseException, "SingleNumberOperationsExercise not initialized");
    const auto number = [this](std::size_t index) {
        const Element<int>& cell = numberCell(index);
        NumberValueVisPair pair;
        pair.value = cell.value();
        if (cell.isFixedValue())
            pair.visibility = kGiven;
        else if (cell.isSolution())
            pair.visibility = kToFind;
        else
            JXV_THROW(BaseException, "SingleNumberOperationsExercise: element is neither fixed value nor solution");
        return pair;
    };

    SingleExerciseResult result;
    result.firstValue = number(kLeft);
    const auto* sign = dynamic_cast<const Element<OperandSign>*>(element(kSign).get());
    if (!sign)
        JXV_THROW(BaseException, "SingleNumberOperationsExercise: cell 1 is not a sign cell");
    // The right operand is spread over two cells, the sign in cell 1 and the absolute value in
    // cell 2. Its visibility comes from cell 2 alone; the sign cell's own state is not recorded.
    result.operand.value.sign = sign->value();
    const NumberValueVisPair operand = number(kRight);
    result.operand.value.absoluteValue = operand.value;
    result.operand.visibility = operand.visibility;
    result.result = number(kResult);
    // Needs exactly five cells, the same test as isDivisionWithRemainder(); otherwise the record's
    // remainder stays unset.
    if (getElementCount() == kCellsWithRemainder)
        result.remainder = number(kRemainder);
    result.markedAsInvalid = m_markedAsInvalid;
    result.markedAsHidden = m_markedAsHidden;
    return result;
}

// Writes 17 : 5 = 3 remainder 2 into a four-cell task by putting 17, the sign, 5 and 3 into cells
// 0 to 3, then appending a fifth cell for the 2. A later record without remainder cuts the task
// back to four cells. An exception partway keeps what was already written, as each value is set
// before its visibility is checked.
void SingleNumberOperationsExercise::setExerciseResult(SingleExerciseResult result)
{
    if (getElementCount() < kCellsWithoutRemainder)
        initialize();
    const auto write = [this](std::size_t index, int value, ItemVisibility visibility) {
        Element<int>& cell = numberCell(index);
        cell.setValue(value);
        applyVisibility(cell, visibility);
    };

    write(kLeft, result.firstValue.value, result.firstValue.visibility);
    auto* sign = dynamic_cast<Element<OperandSign>*>(element(kSign).get());
    if (!sign)
        JXV_THROW(BaseException, "SingleNumberOperationsExercise: cell 1 is not a sign cell");
    sign->setValue(result.operand.value.sign);
    write(kRight, result.operand.value.absoluteValue, result.operand.visibility);
    write(kResult, result.result.value, result.result.visibility);
    if (result.remainder) {
        // A read task may hold more cells than a task has; the remainder is always cell 4.
        shrinkToElementSize(kCellsWithRemainder);
        // The existing cells are handed on by pointer, so they keep their identity and the values
        // just written; only the remainder cell is new. It must exist before the write below can
        // reach index 4.
        if (getElementCount() < kCellsWithRemainder) {
            std::vector<std::shared_ptr<IElement>> cells;
            for (std::size_t i = 0; i < getElementCount(); ++i)
                cells.push_back(element(i));
            cells.push_back(std::make_shared<Element<int>>(0));
            setElements(cells);
        }
        write(kRemainder, result.remainder->value, result.remainder->visibility);
    } else {
        shrinkToElementSize(kCellsWithoutRemainder);
    }
    m_markedAsHidden = result.markedAsHidden;
    m_markedAsInvalid = result.markedAsInvalid;
}

bool SingleNumberOperationsExercise::isLeftOperandMarkedAsSolution() const
{
    return numberCell(kLeft).isSolution();
}

bool SingleNumberOperationsExercise::isRightOperandMarkedAsSolution() const
{
    return numberCell(kRight).isSolution();
}

bool SingleNumberOperationsExercise::isResultMarkedAsSolution() const
{
    return numberCell(kResult).isSolution();
}

// Reads cell 4, so ask isDivisionWithRemainder() first; markRemainderAsSolution() has the same
// precondition.
bool SingleNumberOperationsExercise::isRemainderMarkedAsSolution() const
{
    return numberCell(kRemainder).isSolution();
}

bool SingleNumberOperationsExercise::isDivisionWithRemainder() const
{
    return getElementCount() == kCellsWithRemainder;
}

void SingleNumberOperationsExercise::markLeftOperandAsSolution(bool asSolution)
{
    markNumberAsSolution(kLeft, asSolution);
}

void SingleNumberOperationsExercise::markRightOperandAsSolution(bool asSolution)
{
    markNumberAsSolution(kRight, asSolution);
}

void SingleNumberOperationsExercise::markResultAsSolution(bool asSolution)
{
    markNumberAsSolution(kResult, asSolution);
}

void SingleNumberOperationsExercise::markRemainderAsSolution(bool asSolution)
{
    markNumberAsSolution(kRemainder, asSolution);
}

void SingleNumberOperationsExercise::markAllNumbersAsSolution(bool asSolution)
{
    markLeftOperandAsSolution(asSolution);
    markRightOperandAsSolution(asSolution);
    markResultAsSolution(asSolution);
    // Tasks without a remainder have no cell 4 to mark.
    if (getElementCount() == kCellsWithRemainder)
        markRemainderAsSolution(asSolution);
}

// A missing other task counts as different. The own cell is read before that check, so a wrong
// cell type here throws even when other is null.
bool SingleNumberOperationsExercise::leftOperandDiffersFrom(
    std::shared_ptr<const ISingleNumberOperationsExercise> other) const
{
    const int mine = numberCell(kLeft).value();
    if (!other)
        return true;
    const auto* theirs = dynamic_cast<const Element<int>*>(other->element(kLeft).get());
    if (!theirs)
        JXV_THROW(BaseException, notANumberCell(kLeft));
    return mine != theirs->value();
}

bool SingleNumberOperationsExercise::operator==(const serialization::ISerializationObject& other) const
{
    // The qualified name bypasses virtual dispatch, which would lead straight back to this
    // override.
    return AbstractSerializationPropContainer::operator==(other);
}

// The cast pointer has this class's type, so the inner assignment picks the copy assignment above
// and does not recurse; that one also handles self-assignment.
SingleNumberOperationsExercise& SingleNumberOperationsExercise::operator=(const IElement& other)
{
    // Content of another class changes nothing, as with every cell.
    if (const auto* task = dynamic_cast<const SingleNumberOperationsExercise*>(&other))
        *this = *task;
    return *this;
}

std::shared_ptr<IElement> SingleNumberOperationsExercise::cloneElement() const
{
    return std::make_shared<SingleNumberOperationsExercise>(*this);
}

// This and the two comparisons below share one pairing routine and differ only in the test applied
// to the cells.
bool SingleNumberOperationsExercise::operator==(const IElement& other) const
{
    return taskCells::allPairs<ISingleNumberOperationsExercise>(*this, other, taskCells::equal);
}

bool SingleNumberOperationsExercise::equalsValue(const IElement& other) const
{
    return taskCells::allPairs<ISingleNumberOperationsExercise>(*this, other, taskCells::equalValue);
}

bool SingleNumberOperationsExercise::equalsVisibility(const IElement& other) const
{
    return taskCells::allPairs<ISingleNumberOperationsExercise>(*this, other, taskCells::equalVisibility);
}

bool SingleNumberOperationsExercise::reset()
{
    return taskCells::reset(*this);
}

void SingleNumberOperationsExercise::resetCorrectValue()
{
    taskCells::resetCorrectValues(*this);
}

void SingleNumberOperationsExercise::resetIncorrectValues()
{
    taskCells::resetIncorrectValues(*this);
}

// Seen as a cell, the task counts as a solution according to its own content, not to a state of
// its own.
bool SingleNumberOperationsExercise::isSolution() const
{
    return hasSolutions();
}

// Constructed during static initialisation for its registering effect. The name repeats
// s_objectTypeID, so change both together.
static const serialization::SerializationFactoryRegistrator<SingleNumberOperationsExercise>
    SingleNumberOperationsExerciseSerializationFactoryRegistrator("SingleNumberOperationsExercise");

} // namespace JXV::exercise
