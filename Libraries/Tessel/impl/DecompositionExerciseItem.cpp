/*
 * Implements an exercise item with two display flags on top of the common item base. Both setters
 * hand the field and the node's change signal to setAndNotify, and equality adds the two flags to
 * what the base compares.
 */
#include <Tessel/impl/DecompositionExerciseItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

DecompositionExerciseItem::DecompositionExerciseItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

DecompositionExerciseItem::~DecompositionExerciseItem() = default;

const QString& DecompositionExerciseItem::type() const
{
    return IDecompositionExerciseItem::NODE_TYPE_ID;
}

bool DecompositionExerciseItem::renderOperators() const
{
    return m_renderOperators;
}

void DecompositionExerciseItem::setRenderOperators(bool render)
{
    setAndNotify(m_renderOperators, render, changedSignal());
}

bool DecompositionExerciseItem::showSolutionInManualMode() const
{
    return m_showSolutionInManualMode;
}

void DecompositionExerciseItem::setShowSolutionInManualMode(bool show)
{
    setAndNotify(m_showSolutionInManualMode, show, changedSignal());
}

bool DecompositionExerciseItem::equals(const AbstractNode& other) const
{
    // The cast yields null for a different kind of node, which makes the comparison false before
    // either flag is read through the pointer.
    const auto* decomposition = dynamic_cast<const DecompositionExerciseItem*>(&other);
    return BaseItem::equals(other) && decomposition && m_renderOperators == decomposition->m_renderOperators &&
           m_showSolutionInManualMode == decomposition->m_showSolutionInManualMode;
}

} // namespace JXV::worksheet::model
