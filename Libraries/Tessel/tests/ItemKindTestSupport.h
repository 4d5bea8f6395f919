#pragma once

// The common tests of an item kind: its settings as rows of four values each, for tables of
// setters, equality and reading; its golden files; its factory; hostile documents.

#include "ItemModelTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/IItem.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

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

// What the common tests know of a kind.
struct ItemKindCase
{
    QString type;
    // Golden files <golden>.json (new) and <golden>Edited.json.
    std::string golden;
    std::vector<std::string> ownKeys;
    std::vector<SettingRow> rows;
};

// Every row of the kind at its second value, and the companion flag that brings in "behavior".
inline void editEverySetting(const ItemKindCase& kind, INode& node)
{
    for (const SettingRow& row : kind.rows)
        row.set(node, 1);
    dynamic_cast<IItem&>(node).setDraggableInZapt(true);
}

inline bool itemsEqualAsNodes(const INode& a, const INode& b)
{
    return a == b;
}

// A new and an edited item of the model the library handler loaded write their golden files, base
// keys first and the kind's keys last, and read back equal.
inline void expectGoldenItems(const ItemKindCase& kind, IGenericNodeFactory& nodes,
                              const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    SCOPED_TRACE(kind.golden);
    const auto fresh = nodes.createNode(kind.type);
    const Json freshJson = save(*fresh);
    EXPECT_FALSE(freshJson.contains("$(type)"));
    const std::vector<std::string> keys = keysOf(freshJson);
    ASSERT_GE(keys.size(), kind.ownKeys.size());
    EXPECT_EQ(keys.front(), "autoGenerateResults");
    EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(kind.ownKeys.size()), keys.end()),
              kind.ownKeys);
    expectGolden(freshJson, kind.golden + ".json");

    const auto edited = nodes.createNode(kind.type);
    editEverySetting(kind, *edited);
    expectGolden(save(*edited), kind.golden + "Edited.json");

    for (const auto& [file, expected] :
         {std::pair{kind.golden + ".json", fresh}, std::pair{kind.golden + "Edited.json", edited}}) {
        SCOPED_TRACE(file);
        const Json golden = readGolden(file);
        const auto read = nodes.createNode(kind.type);
        serialization::DeSerializer reader(manager, golden);
        dynamic_cast<serialization::ISerializationObject&>(*read).fromJson(JsonPointer(), reader.root(), &reader);
        EXPECT_TRUE(itemsEqualAsNodes(*read, *expected));
        EXPECT_EQ(save(*read), golden);
    }
}

// The kind's factory makes two distinct items of its kind with the default components, the mode
// and the rows' first values, and nothing for the other ids; the generic factory makes undefined
// items for ids nobody serves.
inline void expectFactoryMakesItsKind(const ItemKindCase& kind, const INodeFactory& factory,
                                      IItem::SupportedDrillforgeMode mode, const std::vector<QString>& otherIds,
                                      const GenericNodeFactory& generic)
{
    SCOPED_TRACE(kind.golden);
    const auto first = std::dynamic_pointer_cast<IItem>(factory.createNode(kind.type));
    const auto second = std::dynamic_pointer_cast<IItem>(factory.createNode(kind.type));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->type(), kind.type);
    EXPECT_NE(first->hierarchy(), nullptr);
    EXPECT_EQ(first->hierarchy()->childCount(), 0);
    EXPECT_NE(dynamic_cast<BaseItem&>(*first).baseFontProperties(), nullptr);
    EXPECT_EQ(first->supportedGeneratorMode(), mode);
    EXPECT_FALSE(first->isResultGeneratorActive());
    first->setAutoGenerateResults(true);
    EXPECT_EQ(first->isResultGeneratorActive(), mode == IItem::ManualModeAndResultGenerator);
    EXPECT_EQ(first->isManualModeSupported(), mode == IItem::ManualModeAndResultGenerator);
    for (const SettingRow& row : kind.rows)
        EXPECT_TRUE(row.holds(*second, 0)) << row.name;

    std::vector<QString> others = otherIds;
    others.push_back(kind.type.toLower());
    for (const QString& type : others) {
        EXPECT_EQ(factory.createNode(type), nullptr) << type.toStdString();
        if (type.isEmpty() || type == kind.type.toLower()) {
            EXPECT_EQ(generic.createNode(type)->type(), "UNDEFINED") << type.toStdString();
        }
    }
}

// Two new items are equal; each row's change makes them differ both ways, and undoing it makes
// them equal again; the companion flag counts too.
inline void expectEqualityFollowsEveryRow(const ItemKindCase& kind, const std::function<std::shared_ptr<INode>()>& create)
{
    const auto a = create();
    const auto b = create();
    EXPECT_TRUE(itemsEqualAsNodes(*a, *b)) << kind.golden;
    for (const SettingRow& row : kind.rows) {
        SCOPED_TRACE(kind.golden + "::" + row.name);
        row.set(*b, 1);
        EXPECT_FALSE(itemsEqualAsNodes(*a, *b));
        EXPECT_FALSE(itemsEqualAsNodes(*b, *a));
        row.set(*b, 0);
        EXPECT_TRUE(itemsEqualAsNodes(*a, *b));
    }
    dynamic_cast<IItem&>(*b).setDraggableInZapt(true);
    EXPECT_FALSE(itemsEqualAsNodes(*a, *b)) << kind.golden;
}

// One hostile value of one key of a kind's document, and a part of the cause its error must give.
struct HostileValue
{
    QString type;
    std::string key;
    Json value;
    // Empty: read without error, every value kept.
    std::string cause;
};

// A JSON value nested depth arrays deep.
inline Json nestedJsonArrays(int depth)
{
    Json deep = 1;
    for (int level = 0; level < depth; ++level) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    return deep;
}

// Each value, read into an item (prepared by prepare) of its kind, fails naming the key and the
// cause and keeps the key's value, or reads without error and changes nothing.
inline void expectHostileValuesHandled(const std::vector<HostileValue>& cases, const ModelServices& services,
                                       const std::function<void(INode&)>& prepare = {})
{
    LogCapture capture;
    for (const HostileValue& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.key + ": " + c.value.dump().substr(0, 80));
        const auto item = services.nodeFactory->createNode(c.type);
        if (prepare)
            prepare(*item);
        const Json before = save(*item);
        Json json = before;
        json[c.key] = c.value;
        const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
        if (c.cause.empty()) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(save(*item), before);
            continue;
        }
        EXPECT_NE(message.find("property '" + c.key + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        EXPECT_EQ(save(*item)[c.key], before[c.key]);
    }
}

// Older documents without the kind's keys keep its values; nesting beyond the reader's depth under
// any of its keys fails and never reaches the item.
inline void expectOlderAndDeepDocumentsKeepValues(const ItemKindCase& kind, INode& item, const ModelServices& services)
{
    SCOPED_TRACE(kind.golden);
    LogCapture capture;
    const Json before = save(item);
    const auto expectOwnValuesKept = [&] {
        const Json after = save(item);
        for (const std::string& key : kind.ownKeys)
            EXPECT_EQ(after[key], before[key]) << key;
    };
    load(item, Json::object(), services);
    expectOwnValuesKept();
    for (const std::string& key : kind.ownKeys) {
        const std::string text = R"({")" + key + R"(": )" + std::string(10000, '[') + std::string(10000, ']') + "}";
        EXPECT_NE(thrownMessage<BaseException>([&] { load(item, serialization::parseJson(text), services); }), "")
            << key;
        expectOwnValuesKept();
    }
}

} // namespace JXV::worksheet::model::test
