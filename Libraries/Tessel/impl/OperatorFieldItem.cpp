/*
 * Implements an operator field item with two flags and a font of its own. The flags are changed
 * through setAndNotify, and equality is written out by hand instead of using the memberwise
 * helper.
 */
#include <Tessel/impl/OperatorFieldItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

OperatorFieldItem::OperatorFieldItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

OperatorFieldItem::~OperatorFieldItem() = default;

const QString& OperatorFieldItem::type() const
{
    return IOperatorFieldItem::NODE_TYPE_ID;
}

bool OperatorFieldItem::renderOperators() const
{
    return m_renderOperators;
}

void OperatorFieldItem::setRenderOperators(bool render)
{
    setAndNotify(m_renderOperators, render, changedSignal());
}

bool OperatorFieldItem::addCenterOperator() const
{
    return m_addCenterOperator;
}

void OperatorFieldItem::setAddCenterOperator(bool add)
{
    setAndNotify(m_addCenterOperator, add, changedSignal());
}

bool OperatorFieldItem::equals(const AbstractNode& other) const
{
    const auto* field = dynamic_cast<const OperatorFieldItem*>(&other);
    // The order matters: field is null when the other node is of another type, so it is tested
    // before being dereferenced. Fonts are compared by content, so separate but equal records
    // match; both items need a font record by then.
    return BaseItem::equals(other) && field && *m_fontProperties == *field->m_fontProperties &&
           m_renderOperators == field->m_renderOperators && m_addCenterOperator == field->m_addCenterOperator;
}

} // namespace JXV::worksheet::model
