/*
 * Declares a node that joins the base item, an owned font and one integer exposed as the property
 * "size". Comparable supplies the operators, while equals accepts any node and answers false for
 * one of a different kind.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IMagicSquareItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT MagicSquareItem : public virtual IMagicSquareItem,
                                       public BaseItem,
                                       public OwnedFontItem<IMagicSquareItem>,
                                       public Comparable<MagicSquareItem, INode>
{
public:
    MagicSquareItem();
    ~MagicSquareItem() override;

    const QString& type() const override;

    int size() const override;
    void setSize(int value) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<MagicSquareItem, INode>::operator==;
    using Comparable<MagicSquareItem, INode>::operator!=;

private:
    // Keep this above m_propYsize, whose initialiser names it: members are initialised in the
    // order of their declaration, not of use.
    int m_size = 0;
    FieldProperty<int> m_propYsize{this, "size", m_size};
};

} // namespace JXV::worksheet::model
