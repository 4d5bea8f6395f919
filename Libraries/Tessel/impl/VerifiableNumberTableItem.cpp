/*
 * Implements a number table item whose own state is a display style, next to the base item's
 * properties and a font. Changes of style go through setAndNotify with the item's changed signal.
 */
#include <Tessel/impl/VerifiableNumberTableItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

VerifiableNumberTableItem::VerifiableNumberTableItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

VerifiableNumberTableItem::~VerifiableNumberTableItem() = default;

const QString& VerifiableNumberTableItem::type() const
{
    return IVerifiableNumberTableItem::NODE_TYPE_ID;
}

IVerifiableNumberTableItem::DisplayStyle VerifiableNumberTableItem::displayType() const
{
    return m_displayType;
}

void VerifiableNumberTableItem::setDisplayType(DisplayStyle style)
{
    setAndNotify(m_displayType, style, changedSignal());
}

bool VerifiableNumberTableItem::equals(const AbstractNode& other) const
{
    // Null for another kind of node; the test below must come before table is dereferenced.
    const auto* table = dynamic_cast<const VerifiableNumberTableItem*>(&other);
    return BaseItem::equals(other) && table && *m_fontProperties == *table->m_fontProperties &&
           m_displayType == table->m_displayType;
}

} // namespace JXV::worksheet::model
