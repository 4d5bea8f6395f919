/*
 * Implements a number triangle item with two settings, an arithmetic operation and a flag for
 * showing the solution. Writes go through setAndNotify with the item's changed signal, and
 * equality names both settings explicitly.
 */
#include <Tessel/impl/NumberTriangleItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

// Just the base item needs arguments, as this item has no font part.
NumberTriangleItem::NumberTriangleItem() : BaseItem(ManualModeAndResultGenerator) {}

NumberTriangleItem::~NumberTriangleItem() = default;

const QString& NumberTriangleItem::type() const
{
    return INumberTriangleItem::NODE_TYPE_ID;
}

exercise::ArithmeticOperation NumberTriangleItem::arithmeticOperation() const
{
    return m_arithmeticOperation;
}

void NumberTriangleItem::setArithmeticOperation(exercise::ArithmeticOperation value)
{
    setAndNotify(m_arithmeticOperation, value, changedSignal());
}

bool NumberTriangleItem::showSolutionInManualMode() const
{
    return m_showSolutionInManualMode;
}

void NumberTriangleItem::setShowSolutionInManualMode(bool value)
{
    setAndNotify(m_showSolutionInManualMode, value, changedSignal());
}

bool NumberTriangleItem::equals(const AbstractNode& other) const
{
    // Both settings must stay in this list; a triangle set to another operation would otherwise
    // compare equal to one left at Addition.
    return equalsMemberwise(*this, other, &NumberTriangleItem::m_arithmeticOperation,
                            &NumberTriangleItem::m_showSolutionInManualMode);
}

} // namespace JXV::worksheet::model
