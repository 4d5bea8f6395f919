/*
 * Defines a number wheel item from a base item, an owned font and two unsigned counts. Each count
 * is tied to a property that carries it in serialized data, and changes made through the setters
 * raise the item's changed signal.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberWheelItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Keeps its first font record for good and relays its changes.
class JXV_TESSEL_EXPORT NumberWheelItem : public virtual INumberWheelItem,
                                       public BaseItem,
                                       public OwnedFontItem<INumberWheelItem>,
                                       public Comparable<NumberWheelItem, INode>
{
public:
    NumberWheelItem();
    ~NumberWheelItem() override;

    const QString& type() const override;

    unsigned int numSegments() const override;
    void setNumSegments(unsigned int value) override;
    unsigned int numRings() const override;
    void setNumRings(unsigned int value) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberWheelItem, INode>::operator==;
    using Comparable<NumberWheelItem, INode>::operator!=;

private:
    // A new wheel starts with 6 segments and 2 rings, unlike a number ray, whose counts start at
    // 0. The field precedes its property so that it is initialised before the property receives
    // it.
    unsigned int m_numSegments = 6;
    FieldProperty<unsigned int> m_propYnumSegments{this, "numSegments", m_numSegments};
    unsigned int m_numRings = 2;
    FieldProperty<unsigned int> m_propYnumRings{this, "numRings", m_numRings};
};

} // namespace JXV::worksheet::model
