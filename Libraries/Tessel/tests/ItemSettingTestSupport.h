#pragma once

// One setting of an item kind as a table row: its setter and a check, over four values (the new
// item's, then three others, each differing from the one before it).

#include <Plinth/INode.h>

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace JXV::worksheet::model::test {

struct ItemSetting
{
    std::string name;
    std::function<void(INode&, int)> set;
    std::function<bool(const INode&, int)> holds;
};

template <class I, class V>
ItemSetting itemSetting(std::string name, std::function<V(const I&)> get, std::function<void(I&, const V&)> set,
                        std::array<V, 4> values)
{
    return {std::move(name), [=](INode& node, int i) { set(dynamic_cast<I&>(node), values[i]); },
            [=](const INode& node, int i) { return get(dynamic_cast<const I&>(node)) == values[i]; }};
}

template <class I, class V, class Arg>
ItemSetting itemSetting(std::string name, V (I::*get)() const, void (I::*set)(Arg), std::array<V, 4> values)
{
    return itemSetting<I, V>(
        std::move(name), [get](const I& item) { return (item.*get)(); },
        [set](I& item, const V& value) { (item.*set)(value); }, values);
}

} // namespace JXV::worksheet::model::test
