/*
 * Implements a number ray item as a set of plain settings with a font of its own. Each setter
 * hands its field and the item's changed signal to setAndNotify, while the getters return the
 * stored value untouched. Equality covers the font and the seven settings on top of what the
 * shared helper does.
 */
#include <Tessel/impl/NumberRayItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

// The base item is built before the font part, following the order in the class declaration, so
// this pointer already refers to an object with its base item in place.
NumberRayItem::NumberRayItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

NumberRayItem::~NumberRayItem() = default;

const QString& NumberRayItem::type() const
{
    // The id is defined beside the factory that registers under it, so a node reports the same id
    // it was created by.
    return INumberRayItem::NODE_TYPE_ID;
}

int NumberRayItem::numSteps() const
{
    return m_numSteps;
}

// Adds no range check of its own, and neither do the other int setters here: zero and negative
// values are passed on as given.
void NumberRayItem::setNumSteps(int value)
{
    setAndNotify(m_numSteps, value, changedSignal());
}

int NumberRayItem::midSizeStepRepeat() const
{
    return m_midSizeStepRepeat;
}

void NumberRayItem::setMidSizeStepRepeat(int value)
{
    setAndNotify(m_midSizeStepRepeat, value, changedSignal());
}

int NumberRayItem::fullSizeStepRepeat() const
{
    return m_fullSizeStepRepeat;
}

void NumberRayItem::setFullSizeStepRepeat(int value)
{
    setAndNotify(m_fullSizeStepRepeat, value, changedSignal());
}

int NumberRayItem::midHighStepsOffset() const
{
    return m_midHighStepsOffset;
}

void NumberRayItem::setMidHighStepsOffset(int value)
{
    setAndNotify(m_midHighStepsOffset, value, changedSignal());
}

bool NumberRayItem::onlyBorderFullSizeSteps() const
{
    return m_onlyBorderFullSizeSteps;
}

void NumberRayItem::setOnlyBorderFullSizeSteps(bool value)
{
    setAndNotify(m_onlyBorderFullSizeSteps, value, changedSignal());
}

bool NumberRayItem::arrowAtEnd() const
{
    return m_arrowAtEnd;
}

void NumberRayItem::setArrowAtEnd(bool value)
{
    setAndNotify(m_arrowAtEnd, value, changedSignal());
}

bool NumberRayItem::crossingStepLines() const
{
    return m_crossingStepLines;
}

void NumberRayItem::setCrossingStepLines(bool value)
{
    setAndNotify(m_crossingStepLines, value, changedSignal());
}

bool NumberRayItem::equals(const AbstractNode& other) const
{
    // A new setting has to be added to this list as well. Two rays that differ just in
    // m_arrowAtEnd are told apart because that member is named here; a member left out would not
    // count.
    return equalsMemberwise(*this, other, &NumberRayItem::m_fontProperties, &NumberRayItem::m_numSteps,
                            &NumberRayItem::m_midSizeStepRepeat, &NumberRayItem::m_fullSizeStepRepeat,
                            &NumberRayItem::m_midHighStepsOffset, &NumberRayItem::m_onlyBorderFullSizeSteps,
                            &NumberRayItem::m_arrowAtEnd, &NumberRayItem::m_crossingStepLines);
}

} // namespace JXV::worksheet::model
