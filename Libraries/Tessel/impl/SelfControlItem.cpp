/*
 * Implements an item that keeps a few settings, its solution values and weak links to the items
 * holding solutions. Most setters store and signal only on a change; the one for the linked items
 * signals on every call.
 */
#include <Tessel/impl/SelfControlItem.h>

#include <Tessel/ToQStringList.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/UniStringList.h>

namespace JXV::worksheet::model {

// BaseItem is listed before OwnedFontItem in the class, so the base item is already built when the
// font part receives this.
SelfControlItem::SelfControlItem()
    : BaseItem(NoGeneratorMode),
      OwnedFontItem(this)
{
}

SelfControlItem::~SelfControlItem() = default;

const QString& SelfControlItem::type() const
{
    return ISelfControlItem::NODE_TYPE_ID;
}

int SelfControlItem::pointDistributionSeed() const
{
    return m_pointDistributionSeed;
}

void SelfControlItem::setPointDistributionSeed(int seed)
{
    setAndNotify(m_pointDistributionSeed, seed, changedSignal());
}

int SelfControlItem::numIncorrectSolutions() const
{
    return m_numIncorrectSolutions;
}

void SelfControlItem::setNumIncorrectSolutions(int count)
{
    setAndNotify(m_numIncorrectSolutions, count, changedSignal());
}

ISelfControlItem::DisplayStyle SelfControlItem::displayStyle() const
{
    return m_displayStyle;
}

void SelfControlItem::setDisplayStyle(DisplayStyle style)
{
    setAndNotify(m_displayStyle, style, changedSignal());
}

std::vector<std::weak_ptr<IItem>> SelfControlItem::solutionItems() const
{
    return m_solutionItems;
}

// Weak entries cannot be compared for a change (an expired one equals any other expired one), so
// every call is a change.
void SelfControlItem::setSolutionItems(const std::vector<std::weak_ptr<IItem>>& items)
{
    // Passing the member itself skips only the copy; the signal below still goes out.
    if (&items != &m_solutionItems)
        m_solutionItems = items;
    changedSignal().emit();
}

QStringList SelfControlItem::solutionValues() const
{
    return toQStringList(m_solutionValues);
}

void SelfControlItem::setSolutionValues(const QStringList& values)
{
    // Converted first, so that old and new values are compared in the form in which they are
    // stored.
    setAndNotify(m_solutionValues, toUniStringList(values), changedSignal());
}

bool SelfControlItem::equals(const AbstractNode& other) const
{
    // Both halves must hold: the comparison as nodes runs first, and the properties are compared
    // only if it succeeds.
    return AbstractNode::equals(other) && AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::worksheet::model
