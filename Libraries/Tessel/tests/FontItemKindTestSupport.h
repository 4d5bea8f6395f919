#pragma once

// The checks every item kind of the model passes, over tables of the kind's settings, name tables
// and hostile values.

#include "ItemModelTestSupport.h"

#include <Plinth/INode.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <Core/BaseException.h>

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {

// One setting of an item kind as a table row: its setter and a check, over four values (the new
// item's, then three others, each differing from the one before it).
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

// The setter of a new item: its value emits nothing, a new one emits once; blocked it stores without
// a signal, delayed two changes give one.
inline void expectSettingEmissions(INode& item, const ItemSetting& setting)
{
    auto& signal = item.changedSignal();
    const auto hold = holdSteps(signal, [&] { setting.set(item, 2); }, [&] { setting.set(item, 3); });
    expectEmissions(signal, {{"equal", [&] { setting.set(item, 0); }, 0},
                             {"new", [&] { setting.set(item, 1); }, 1},
                             hold[0],
                             {"stored while blocked", [&] { EXPECT_TRUE(setting.holds(item, 2)); }, 0},
                             hold[1],
                             {"stored after the delay", [&] { EXPECT_TRUE(setting.holds(item, 2)); }, 0}});
}

// A new item of type and one changed by edit write <golden>.json and <golden>Edited.json exactly, the
// base keys first and ownKeys last and without "$(type)"; each file read into a new item through
// manager gives an equal item that writes the file again.
inline void expectKindGoldens(INodeFactory& nodes, const std::shared_ptr<serialization::ISerializationFactoryManager>& manager,
                              const QString& type, const std::string& golden, const std::vector<std::string>& ownKeys,
                              const std::function<void(INode&)>& edit)
{
    SCOPED_TRACE(golden);
    const auto fresh = nodes.createNode(type);
    const Json freshJson = save(*fresh);
    EXPECT_FALSE(freshJson.contains("$(type)"));
    const std::vector<std::string> keys = keysOf(freshJson);
    ASSERT_GE(keys.size(), ownKeys.size());
    EXPECT_EQ(keys.front(), "autoGenerateResults");
    EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(ownKeys.size()), keys.end()), ownKeys);
    expectGolden(freshJson, golden + ".json");

    const auto edited = nodes.createNode(type);
    edit(*edited);
    expectGolden(save(*edited), golden + "Edited.json");

    for (const auto& [file, expected] :
         {std::pair{golden + ".json", fresh}, std::pair{golden + "Edited.json", edited}}) {
        SCOPED_TRACE(file);
        const Json json = readGolden(file);
        const auto read = nodes.createNode(type);
        serialization::DeSerializer reader(manager, json);
        dynamic_cast<serialization::ISerializationObject&>(*read).fromJson(JsonPointer(), reader.root(), &reader);
        EXPECT_TRUE(*read == *expected);
        EXPECT_EQ(save(*read), json);
    }
}

// An enumeration key with a name table: another letter case, an unknown name, a number, null or a
// boolean read as the first value; a value outside the table writes the first name; the property
// turns stored integers into names.
struct NamedKeyCase
{
    QString type;
    std::string key;
    Json known;
    std::string firstName;
    std::function<void(INode&)> setOutOfTable;
    std::vector<std::pair<Json, Json>> normalised;
};

inline void expectNameTableRules(const NamedKeyCase& named, const ModelServices& services,
                                 const std::vector<Json>& numbers)
{
    SCOPED_TRACE(named.type.toStdString() + " " + named.key);
    const auto item = services.nodeFactory->createNode(named.type);
    const Json known = [&] {
        Json json = save(*item);
        json[named.key] = named.known;
        return json;
    }();
    const std::string lower = QString::fromStdString(named.known.get<std::string>()).toLower().toStdString();
    std::vector<Json> values = {lower, "NoSuchName", "", nullptr, true};
    values.insert(values.end(), numbers.begin(), numbers.end());
    for (const Json& value : values) {
        SCOPED_TRACE(value.dump());
        load(*item, known, services);
        EXPECT_EQ(save(*item)[named.key], named.known);
        Json json = known;
        json[named.key] = value;
        load(*item, json, services);
        EXPECT_EQ(save(*item)[named.key], named.firstName);
    }
    named.setOutOfTable(*item);
    EXPECT_EQ(save(*item)[named.key], named.firstName);
    const auto& container = dynamic_cast<serialization::AbstractSerializationPropContainer&>(*item);
    const auto* property = container.findProperty(named.key);
    ASSERT_NE(property, nullptr);
    for (const auto& [stored, normal] : named.normalised)
        EXPECT_EQ(property->adjustJsonValue(stored), normal) << stored.dump();
    EXPECT_EQ(property->adjustJsonValue(named.known), named.known);
    EXPECT_EQ(property->adjustJsonValue("other"), "other");
}

// One bad value of one key in an otherwise good document and a part of the error it must give; an
// empty cause: read without error, every value kept.
struct HostileValue
{
    QString type;
    std::string key;
    Json value;
    std::string cause;
};

// Reads the hostile value into item: the error names the key and the cause and the key's value stays.
inline void expectHostileValueRefused(INode& item, const HostileValue& hostile, const ModelServices& services)
{
    SCOPED_TRACE(hostile.type.toStdString() + " " + hostile.key + ": " + hostile.value.dump().substr(0, 80));
    const Json before = save(item);
    Json json = before;
    json[hostile.key] = hostile.value;
    const std::string message = thrownMessage<BaseException>([&] { load(item, json, services); });
    if (hostile.cause.empty()) {
        EXPECT_EQ(message, "");
        EXPECT_EQ(save(item), before);
        return;
    }
    EXPECT_NE(message.find("property '" + hostile.key + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(hostile.cause), std::string::npos) << message;
    EXPECT_EQ(save(item)[hostile.key], before[hostile.key]);
}

// A document without the kind's keys (an older one) keeps its values; so does nesting beyond the
// reader's depth under one of the given keys, which fails.
inline void expectOwnValuesSurviveOldAndDeepDocuments(INode& item, const std::vector<std::string>& ownKeys,
                                                      const std::vector<std::string>& deepKeys,
                                                      const ModelServices& services)
{
    const Json before = save(item);
    const auto expectOwnValuesKept = [&] {
        const Json after = save(item);
        for (const std::string& key : ownKeys)
            EXPECT_EQ(after[key], before[key]) << key;
    };
    load(item, Json::object(), services);
    expectOwnValuesKept();
    for (const std::string& key : deepKeys) {
        const std::string text = R"({")" + key + R"(": )" + std::string(10000, '[') + std::string(10000, ']') + "}";
        EXPECT_NE(thrownMessage<BaseException>([&] { load(item, serialization::parseJson(text), services); }), "")
            << key;
        expectOwnValuesKept();
    }
}

} // namespace JXV::worksheet::model::test
