/*
 * Declares a node that joins the base item, an owned font and one integer exposed as the property
 * "numItems". The count is only stored here: nothing limits its range, and a new node starts with
 * 0.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberChainItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT NumberChainItem : public virtual INumberChainItem,
                                       public BaseItem,
                                       public OwnedFontItem<INumberChainItem>,
                                       public Comparable<NumberChainItem, INode>
{
public:
    NumberChainItem();
    ~NumberChainItem() override;

    const QString& type() const override;

    int numItems() const override;
    void setNumItems(int value) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberChainItem, INode>::operator==;
    using Comparable<NumberChainItem, INode>::operator!=;

private:
    // Must stay ahead of m_propYnumItems, whose initialiser names it, since members are
    // initialised in the order they are declared.
    int m_numItems = 0;
    FieldProperty<int> m_propYnumItems{this, "numItems", m_numItems};
};

} // namespace JXV::worksheet::model
