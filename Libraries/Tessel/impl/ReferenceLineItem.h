/*
 * Declares an item that keeps two flags, and the factory that makes it. Each flag is a plain field
 * followed by a FieldProperty bound to it under a string key, so the accessors and the property
 * work on the same storage.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IReferenceLineItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/ItemKindFactory.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// The base item's keys, then "horizontal" and "printable"; no "$(type)".
class JXV_TESSEL_EXPORT ReferenceLineItem : public virtual IReferenceLineItem,
                                            public BaseItem,
                                            public Comparable<ReferenceLineItem, INode>
{
public:
    ReferenceLineItem();
    ~ReferenceLineItem() override;

    const QString& type() const override;

    bool horizontal() const override;
    void setHorizontal(bool horizontal) override;
    bool printable() const override;
    void setPrintable(bool printable) override;

    // The typed comparison behind Comparable; the using declarations below make its operators the
    // ones found on this class.
    bool equals(const ReferenceLineItem& other) const;

    using Comparable<ReferenceLineItem, INode>::operator==;
    using Comparable<ReferenceLineItem, INode>::operator!=;

private:
    // Field first, property second: members are initialised in declaration order, and the property
    // is handed the field.
    bool m_horizontal = true;
    FieldProperty<bool> m_propYhorizontal{this, "horizontal", m_horizontal};
    bool m_printable = false;
    FieldProperty<bool> m_propYprintable{this, "printable", m_printable};
};

// Makes "REFERENCELINE_ITEM" nodes: horizontal, not printed.
class JXV_TESSEL_EXPORT ReferenceLineItemFactory : public ItemKindFactory<ReferenceLineItem>
{
public:
    using ItemKindFactory::ItemKindFactory;
};

} // namespace JXV::worksheet::model
