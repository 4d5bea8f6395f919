/*
 * Implements the block item for written calculations: layout and drawing settings come from the
 * shared settings template, while the number of input values and the subtraction method are kept
 * here and announced through the item's change signal.
 */
#include <Tessel/impl/WrittenMethodsItem.h>

#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

WrittenMethodsItem::WrittenMethodsItem()
    : BaseItem(ManualModeAndResultGenerator)
{
}

WrittenMethodsItem::~WrittenMethodsItem() = default;

const QString& WrittenMethodsItem::type() const
{
    return IWrittenMethodsItem::NODE_TYPE_ID;
}

int WrittenMethodsItem::numInputValues() const
{
    return m_numInputValues;
}

void WrittenMethodsItem::setNumInputValues(int count)
{
    setAndNotify(m_numInputValues, count, changedSignal());
}

SubtractionMethod WrittenMethodsItem::subtractionMethod() const
{
    return m_subtractionMethod;
}

void WrittenMethodsItem::setSubtractionMethod(SubtractionMethod method)
{
    setAndNotify(m_subtractionMethod, method, changedSignal());
}

// A field added to this class must be compared here too; sameSettingsAs covers the shared ones,
// grid and cells included.
bool WrittenMethodsItem::equals(const WrittenMethodsItem& other) const
{
    return BaseItem::equals(other) && m_numInputValues == other.m_numInputValues && sameSettingsAs(other) &&
           m_subtractionMethod == other.m_subtractionMethod;
}

} // namespace JXV::worksheet::model
