#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IFontProperties.h>

#include <Plinth/AbstractNode.h>

#include <memory>

namespace JXV::worksheet::model {

namespace memberwise {

template <class T>
bool sameMember(const T& a, const T& b)
{
    return a == b;
}

// Font records are the items' own and never empty: compared by value.
inline bool sameMember(const std::shared_ptr<IFontProperties>& a, const std::shared_ptr<IFontProperties>& b)
{
    return *a == *b;
}

} // namespace memberwise

// The member-wise comparison of the item kinds: the base item's members, then the same kind, then the
// given members (the kind's or a part's of it) in order; the first difference decides.
template <class Item, class... Members>
bool equalsMemberwise(const Item& item, const AbstractNode& other, Members... members)
{
    if (!item.BaseItem::equals(other))
        return false;
    const auto* same = dynamic_cast<const Item*>(&other);
    return same && (memberwise::sameMember(item.*members, same->*members) && ...);
}

} // namespace JXV::worksheet::model
