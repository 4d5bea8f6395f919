/*
 * Defines an operator field item from a base item, an owned font and two flags that serialize
 * under fixed keys. The setters raise the item's changed signal, and the comparison operators are
 * brought in from Comparable.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IOperatorFieldItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT OperatorFieldItem : public virtual IOperatorFieldItem,
                                            public BaseItem,
                                            public OwnedFontItem<IOperatorFieldItem>,
                                            public Comparable<OperatorFieldItem, INode>
{
public:
    OperatorFieldItem();
    ~OperatorFieldItem() override;

    const QString& type() const override;

    bool renderOperators() const override;
    void setRenderOperators(bool render) override;
    bool addCenterOperator() const override;
    void setAddCenterOperator(bool add) override;

    // A new flag needs a line in this method too, or items differing just in that flag would
    // compare equal.
    bool equals(const AbstractNode& other) const;

    using Comparable<OperatorFieldItem, INode>::operator==;
    using Comparable<OperatorFieldItem, INode>::operator!=;

private:
    // Both flags start as false, so a new field has its operators switched off until a setter or a
    // read turns them on. Each flag stands before its property, which receives it during
    // construction.
    bool m_renderOperators = false;
    FieldProperty<bool> m_propYrenderOperators{this, "renderOperators", m_renderOperators};
    bool m_addCenterOperator = false;
    FieldProperty<bool> m_propYaddCenterOperator{this, "addCenterOperator", m_addCenterOperator};
};

} // namespace JXV::worksheet::model
