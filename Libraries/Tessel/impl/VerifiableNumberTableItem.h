/*
 * Declares a worksheet node that adds one stored setting, a display style, to what its base item
 * and the owned-font base already hold. The style sits in a plain field, and a property bound to
 * that field by reference exposes it for serialization under the key "displayType", so the
 * accessors and the stored form share one value.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IVerifiableNumberTableItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT VerifiableNumberTableItem : public virtual IVerifiableNumberTableItem,
                                                    public BaseItem,
                                                    public OwnedFontItem<IVerifiableNumberTableItem>,
                                                    public Comparable<VerifiableNumberTableItem, INode>
{
public:
    VerifiableNumberTableItem();
    ~VerifiableNumberTableItem() override;

    const QString& type() const override;

    DisplayStyle displayType() const override;
    void setDisplayType(DisplayStyle style) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<VerifiableNumberTableItem, INode>::operator==;
    using Comparable<VerifiableNumberTableItem, INode>::operator!=;

private:
    DisplayStyle m_displayType = DombrelOneColored;
    // Stays below m_displayType: members are built in declaration order, so the default is in
    // place before the property is built on it.
    FieldProperty<DisplayStyle> m_propYdisplayType{this, "displayType", m_displayType};
};

} // namespace JXV::worksheet::model
