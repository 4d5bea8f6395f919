/*
 * Holds the box count and two flags of an arrow image, next to a font record kept by the
 * OwnedFontItem base. Setters report through the changed signal.
 */
#include <Tessel/impl/ArrowImageItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

// BaseItem is built before OwnedFontItem, so the pointer passed on already has a finished base
// part, but the fields of this class do not exist yet.
ArrowImageItem::ArrowImageItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

ArrowImageItem::~ArrowImageItem() = default;

const QString& ArrowImageItem::type() const
{
    return IArrowImageItem::NODE_TYPE_ID;
}

int ArrowImageItem::numBoxes() const
{
    return m_numBoxes;
}

void ArrowImageItem::setNumBoxes(int value)
{
    setAndNotify(m_numBoxes, value, changedSignal());
}

bool ArrowImageItem::bothDirs() const
{
    return m_bothDirs;
}

void ArrowImageItem::setBothDirs(bool value)
{
    setAndNotify(m_bothDirs, value, changedSignal());
}

bool ArrowImageItem::renderOperators() const
{
    return m_renderOperators;
}

void ArrowImageItem::setRenderOperators(bool value)
{
    setAndNotify(m_renderOperators, value, changedSignal());
}

bool ArrowImageItem::equals(const AbstractNode& other) const
{
    // Fields take part by being listed here. A new one must be added, or items that differ in it
    // alone could compare equal.
    return equalsMemberwise(*this, other, &ArrowImageItem::m_fontProperties, &ArrowImageItem::m_numBoxes,
                            &ArrowImageItem::m_bothDirs, &ArrowImageItem::m_renderOperators);
}

} // namespace JXV::worksheet::model
