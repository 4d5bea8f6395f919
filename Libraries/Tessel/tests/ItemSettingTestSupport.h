#pragma once

// A kind's settings as rows of four values each, for tables of setters, equality and reading.

#include "ValueTestSupport.h"

#include <Plinth/INode.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {

// One setting of a kind with four values: the new item's, then three others, each differing from
// the one before it.
struct SettingRow
{
    std::string name;
    std::function<void(INode&, int)> set;
    std::function<bool(const INode&, int)> holds;
};

template <class I, class V>
SettingRow settingRow(std::string name, std::function<V(const I&)> get, std::function<void(I&, const V&)> set,
                      std::array<V, 4> values)
{
    return {std::move(name), [=](INode& node, int i) { set(dynamic_cast<I&>(node), values[i]); },
            [=](const INode& node, int i) { return get(dynamic_cast<const I&>(node)) == values[i]; }};
}

template <class I, class V, class Arg>
SettingRow settingRow(std::string name, V (I::*get)() const, void (I::*set)(Arg), std::array<V, 4> values)
{
    return settingRow<I, V>(
        std::move(name), [get](const I& item) { return (item.*get)(); },
        [set](I& item, const V& value) { (item.*set)(value); }, values);
}

// The setter table of one row on a new item: equal none, new one, blocked stored none, delayed one.
inline void expectSettingEmissions(INode& item, const SettingRow& row)
{
    auto& signal = item.changedSignal();
    const auto hold = holdSteps(signal, [&] { row.set(item, 2); }, [&] { row.set(item, 3); });
    expectEmissions(signal, {{"equal", [&] { row.set(item, 0); }, 0},
                             {"new", [&] { row.set(item, 1); }, 1},
                             hold[0],
                             {"stored while blocked", [&] { EXPECT_TRUE(row.holds(item, 2)); }, 0},
                             hold[1],
                             {"stored after the delay", [&] { EXPECT_TRUE(row.holds(item, 2)); }, 0}});
}

} // namespace JXV::worksheet::model::test
