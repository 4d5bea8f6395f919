/*
 * Gives a worksheet node an integer size and an owned font on top of the base item. setSize hands
 * the changed signal to setAndNotify, and equality checks the base members, then the item kind,
 * the font by value and the size.
 */
#include <Tessel/impl/MagicSquareItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

MagicSquareItem::MagicSquareItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

MagicSquareItem::~MagicSquareItem() = default;

const QString& MagicSquareItem::type() const
{
    return IMagicSquareItem::NODE_TYPE_ID;
}

int MagicSquareItem::size() const
{
    return m_size;
}

void MagicSquareItem::setSize(int value)
{
    setAndNotify(m_size, value, changedSignal());
}

bool MagicSquareItem::equals(const AbstractNode& other) const
{
    return equalsMemberwise(*this, other, &MagicSquareItem::m_fontProperties, &MagicSquareItem::m_size);
}

} // namespace JXV::worksheet::model
