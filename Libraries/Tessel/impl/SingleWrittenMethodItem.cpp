/*
 * Implements a written-calculation item whose solutions are read from one child node, the result
 * line. solutions() works out that child's index from the operation and the number of values,
 * fetches the child through childAt() and hands it to resultLineSolutions(). The setters pass the
 * item's change signal along with the new value.
 */
#include <Tessel/impl/SingleWrittenMethodItem.h>

#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/ResultLine.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Core/BaseException.h>

#include <cstddef>

namespace JXV::worksheet::model {

SingleWrittenMethodItem::SingleWrittenMethodItem()
    : BaseItem(NoGeneratorMode)
{
}

SingleWrittenMethodItem::~SingleWrittenMethodItem() = default;

const QString& SingleWrittenMethodItem::type() const
{
    return ISingleWrittenMethodItem::NODE_TYPE_ID;
}

int SingleWrittenMethodItem::numExerciseValues() const
{
    return m_numExerciseValues;
}

void SingleWrittenMethodItem::setNumExerciseValues(int count)
{
    setAndNotify(m_numExerciseValues, count, changedSignal());
}

SubtractionMethod SingleWrittenMethodItem::subtractionMethod() const
{
    return m_subtractionMethod;
}

void SingleWrittenMethodItem::setSubtractionMethod(SubtractionMethod method)
{
    setAndNotify(m_subtractionMethod, method, changedSignal());
}

QList<QString> SingleWrittenMethodItem::solutions() const
{
    // Looked up afresh on each call, so a changed operation, value count or child list shows in
    // the next result.
    return resultLineSolutions(childAt(resultLineIndex()));
}

// An addition or subtraction has its result line below its values; the other operations third.
int SingleWrittenMethodItem::resultLineIndex() const
{
    const bool belowValues = m_arithmeticOperation == exercise::ArithmeticOperation::Addition ||
                             m_arithmeticOperation == exercise::ArithmeticOperation::Subtraction;
    // An addition of 3 values has them at 0 to 2 and its result at 3; a multiplication gives 2
    // whatever the count.
    return belowValues ? m_numExerciseValues : 2;
}

std::shared_ptr<INode> SingleWrittenMethodItem::childAt(int index) const
{
    const auto hierarchy = this->hierarchy();
    // A negative index is out of range like one past the end, never wrapped into a large one.
    if (!hierarchy || index < 0)
        JXV_THROW(BaseException, "Trying to access child by index that is out-of-range");
    // The upper bound is left to the hierarchy; the cast relies on the negative check above.
    return hierarchy->child(static_cast<std::size_t>(index));
}

bool SingleWrittenMethodItem::equals(const SingleWrittenMethodItem& other) const
{
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
