/*
 * Declares an item whose settings are exposed both through typed accessors and through
 * serialization properties bound to the same fields. Its font handling comes from OwnedFontItem,
 * its operators from Comparable. The solution items are held weakly, so this item does not keep
 * them alive.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ISelfControlItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// Writes no "$(type)". The solution items are written as references to where their pages write them,
// and only the live ones; with none the key is left out. Compared property by property, the solution
// items by identity.
class JXV_TESSEL_EXPORT SelfControlItem : public virtual ISelfControlItem,
                                          public BaseItem,
                                          public OwnedFontItem<ISelfControlItem>,
                                          public Comparable<SelfControlItem, INode>
{
public:
    SelfControlItem();
    ~SelfControlItem() override;

    const QString& type() const override;

    int pointDistributionSeed() const override;
    void setPointDistributionSeed(int seed) override;
    int numIncorrectSolutions() const override;
    void setNumIncorrectSolutions(int count) override;
    DisplayStyle displayStyle() const override;
    void setDisplayStyle(DisplayStyle style) override;
    // Returns a copy of the weak pointers; a caller has to lock each one and expect null for an
    // item that is gone.
    std::vector<std::weak_ptr<IItem>> solutionItems() const override;
    void setSolutionItems(const std::vector<std::weak_ptr<IItem>>& items) override;
    QStringList solutionValues() const override;
    void setSolutionValues(const QStringList& values) override;

    // Takes any AbstractNode rather than this class, since it works on the node and its properties
    // and not on the fields by name.
    bool equals(const AbstractNode& other) const;

    using Comparable<SelfControlItem, INode>::operator==;
    using Comparable<SelfControlItem, INode>::operator!=;

private:
    using ItemList = std::vector<std::weak_ptr<IItem>>;

    // Here as in the pairs below, the field stands before the property bound to it, because
    // members are initialised in declaration order.
    int m_pointDistributionSeed = 0;
    FieldProperty<int> m_propYpointDistributionSeed{this, "pointDistributionSeed", m_pointDistributionSeed};
    int m_numIncorrectSolutions = 0;
    FieldProperty<int> m_propYnumIncorrectSolutions{this, "numIncorrectSolutions", m_numIncorrectSolutions};
    DisplayStyle m_displayStyle = DisplayStyle::BoxOrdered;
    FieldProperty<DisplayStyle> m_propYdisplayStyle{this, "displayStyle", m_displayStyle};
    ItemList m_solutionItems;
    // Bound through a getter and a setter instead of a FieldProperty. The setter assigns the field
    // directly and does not go through setSolutionItems, so it emits no changed signal itself.
    serialization::SerializationProperty<ItemList> m_propYsolutionItems{
        this, "solutionItems", [this] { return m_solutionItems; },
        [this](const ItemList& items) { m_solutionItems = items; }, 1};
    // Stored as UniString while the interface uses QStringList; both accessors convert on each
    // call.
    std::vector<UniString> m_solutionValues;
    FieldProperty<std::vector<UniString>> m_propYsolutionValues{this, "solutionValues", m_solutionValues};
};

} // namespace JXV::worksheet::model
