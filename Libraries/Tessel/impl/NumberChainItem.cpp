/*
 * Gives a worksheet node an item count and an owned font on top of the base item. setNumItems
 * hands the changed signal to setAndNotify, and equality checks the base members, then the kind,
 * the font by value and the count.
 */
#include <Tessel/impl/NumberChainItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

NumberChainItem::NumberChainItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

NumberChainItem::~NumberChainItem() = default;

const QString& NumberChainItem::type() const
{
    return INumberChainItem::NODE_TYPE_ID;
}

int NumberChainItem::numItems() const
{
    return m_numItems;
}

void NumberChainItem::setNumItems(int value)
{
    setAndNotify(m_numItems, value, changedSignal());
}

bool NumberChainItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &NumberChainItem::m_fontProperties, &NumberChainItem::m_numItems);
}

} // namespace JXV::worksheet::model
