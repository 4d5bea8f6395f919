#pragma once

#include <Tessel/BaseItem.h>

#include <Plinth/Comparable.h>

#include <QString>

namespace JXV::worksheet::model {

// An item kind that keeps only what every item keeps: told apart from the others by its class and
// node type id alone. Writes the base item's keys and no "$(type)".
template <class Interface, class Item>
class PlainItem : public virtual Interface, public BaseItem, public Comparable<Item, INode>
{
public:
    PlainItem() : BaseItem(NoGeneratorMode) {}

    const QString& type() const override { return Interface::NODE_TYPE_ID; }

    bool equals(const Item& other) const { return BaseItem::equals(other); }

    using Comparable<Item, INode>::operator==;
    using Comparable<Item, INode>::operator!=;
};

} // namespace JXV::worksheet::model
