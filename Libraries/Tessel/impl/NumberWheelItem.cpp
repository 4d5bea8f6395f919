/*
 * Implements a number wheel item whose segment and ring counts are changed through setAndNotify
 * and compared together with its font.
 */
#include <Tessel/impl/NumberWheelItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

NumberWheelItem::NumberWheelItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

NumberWheelItem::~NumberWheelItem() = default;

const QString& NumberWheelItem::type() const
{
    return INumberWheelItem::NODE_TYPE_ID;
}

unsigned int NumberWheelItem::numSegments() const
{
    return m_numSegments;
}

// The parameter is unsigned, so a caller passing -1 would store 4294967295 where unsigned int has
// 32 bits. No limit is applied here or in setNumRings.
void NumberWheelItem::setNumSegments(unsigned int value)
{
    setAndNotify(m_numSegments, value, changedSignal());
}

unsigned int NumberWheelItem::numRings() const
{
    return m_numRings;
}

void NumberWheelItem::setNumRings(unsigned int value)
{
    setAndNotify(m_numRings, value, changedSignal());
}

bool NumberWheelItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &NumberWheelItem::m_fontProperties, &NumberWheelItem::m_numSegments,
                            &NumberWheelItem::m_numRings);
}

} // namespace JXV::worksheet::model
