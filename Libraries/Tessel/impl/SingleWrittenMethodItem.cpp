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

bool SingleWrittenMethodItem::placeLinesCentered() const
{
    return m_placeLinesCentered;
}

void SingleWrittenMethodItem::setPlaceLinesCentered(bool centered)
{
    setAndNotify(m_placeLinesCentered, centered, changedSignal());
}

bool SingleWrittenMethodItem::showPlaceValueBoard() const
{
    return m_showPlaceValueBoard;
}

void SingleWrittenMethodItem::setShowPlaceValueBoard(bool show)
{
    setAndNotify(m_showPlaceValueBoard, show, changedSignal());
}

bool SingleWrittenMethodItem::showAllArithmeticOperators() const
{
    return m_showAllArithmeticOperators;
}

void SingleWrittenMethodItem::setShowAllArithmeticOperators(bool show)
{
    setAndNotify(m_showAllArithmeticOperators, show, changedSignal());
}

exercise::ArithmeticOperation SingleWrittenMethodItem::arithmeticOperation() const
{
    return m_arithmeticOperation;
}

void SingleWrittenMethodItem::setArithmeticOperation(exercise::ArithmeticOperation operation)
{
    setAndNotify(m_arithmeticOperation, operation, changedSignal());
}

SubtractionMethod SingleWrittenMethodItem::subtractionMethod() const
{
    return m_subtractionMethod;
}

void SingleWrittenMethodItem::setSubtractionMethod(SubtractionMethod method)
{
    setAndNotify(m_subtractionMethod, method, changedSignal());
}

QSize SingleWrittenMethodItem::cellSizeLP() const
{
    return QSize(m_cellSizeLP.width, m_cellSizeLP.height);
}

void SingleWrittenMethodItem::setCellSizeLP(const QSize& size)
{
    setAndNotify(m_cellSizeLP, exercise::Size{size.width(), size.height()}, changedSignal());
}

QList<QString> SingleWrittenMethodItem::solutions() const
{
    return resultLineSolutions(childAt(resultLineIndex()));
}

// An addition or subtraction has its result line below its values; the other operations third.
int SingleWrittenMethodItem::resultLineIndex() const
{
    const bool belowValues = m_arithmeticOperation == exercise::ArithmeticOperation::Addition ||
                             m_arithmeticOperation == exercise::ArithmeticOperation::Subtraction;
    return belowValues ? m_numExerciseValues : 2;
}

std::shared_ptr<INode> SingleWrittenMethodItem::childAt(int index) const
{
    const auto hierarchy = this->hierarchy();
    // A negative index is out of range like one past the end, never wrapped into a large one.
    if (!hierarchy || index < 0)
        JXV_THROW(BaseException, "Trying to access child by index that is out-of-range");
    return hierarchy->child(static_cast<std::size_t>(index));
}

bool SingleWrittenMethodItem::equals(const SingleWrittenMethodItem& other) const
{
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
