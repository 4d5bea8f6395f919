/*
 * Implements a worksheet item made of two flags and registers its factory under the item's type id
 * as the library loads. The setters hand field, new value and changed signal to setAndNotify, so
 * setting a flag to the value it already has emits nothing.
 */
#include <Tessel/impl/ReferenceLineItem.h>

#include <Tessel/impl/MemberwiseEquality.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/SetAndNotify.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IReferenceLineItem::NODE_TYPE_ID = QStringLiteral("REFERENCELINE_ITEM");

using ReferenceLineItemFactoryRegistrator = NodeFactoryRegistrator<ReferenceLineItemFactory>;
// Nothing calls this object by name; it exists for what its constructor does with the id.
static const ReferenceLineItemFactoryRegistrator
    s_ReferenceLineItemFactoryRegistrator(IReferenceLineItem::NODE_TYPE_ID);

ReferenceLineItem::ReferenceLineItem() : BaseItem(NoGeneratorMode) {}

ReferenceLineItem::~ReferenceLineItem() = default;

const QString& ReferenceLineItem::type() const
{
    return IReferenceLineItem::NODE_TYPE_ID;
}

bool ReferenceLineItem::horizontal() const
{
    return m_horizontal;
}

void ReferenceLineItem::setHorizontal(bool horizontal)
{
    setAndNotify(m_horizontal, horizontal, changedSignal());
}

bool ReferenceLineItem::printable() const
{
    return m_printable;
}

void ReferenceLineItem::setPrintable(bool printable)
{
    setAndNotify(m_printable, printable, changedSignal());
}

bool ReferenceLineItem::equals(const ReferenceLineItem& other) const
{
    // The fields to compare are passed as member pointers, so a new field takes no part in this
    // list until its pointer is added.
    return equalsMemberwise(*this, other, &ReferenceLineItem::m_horizontal, &ReferenceLineItem::m_printable);
}

} // namespace JXV::worksheet::model
