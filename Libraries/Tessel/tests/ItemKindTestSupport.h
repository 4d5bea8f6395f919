#pragma once

// The common tests of an item kind: its settings as rows of four values each, for tables of
// setters, equality and reading; its golden files; its factory; name tables; hostile documents;
// and the child text lines of the kinds that read their tasks from them.

#include "ItemModelTestSupport.h"
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/ItemVisibility.h>
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/TextLineItem.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>
#include <Plinth/DefaultComponents.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::test {

// One setter of a kind with four values: the new item's, then three others, each differing from the
// one before it.
struct SettingRow
{
    // The key the setter changes, and how, where the key has more than one way in.
    std::string key;
    std::string via;
    std::function<void(INode&, int)> set;
    std::function<bool(const INode&, int)> holds;

    std::string name() const { return via.empty() ? key : key + " via " + via; }
};

template <class I, class V>
SettingRow settingRow(std::string key, std::string via, std::function<V(const I&)> get,
                      std::function<void(I&, const V&)> set, std::array<V, 4> values)
{
    return {std::move(key), std::move(via), [=](INode& node, int i) { set(dynamic_cast<I&>(node), values[i]); },
            [=](const INode& node, int i) { return get(dynamic_cast<const I&>(node)) == values[i]; }};
}

// I is the item the row casts to; without it, the class that declares the getter (the item itself
// or a base that holds the setting).
template <class I = void, class V, class Owner, class Arg>
SettingRow settingRow(std::string key, V (Owner::*get)() const, void (Owner::*set)(Arg), std::array<V, 4> values)
{
    using Item = std::conditional_t<std::is_void_v<I>, Owner, I>;
    return settingRow<Item, V>(
        std::move(key), {}, [get](const Item& item) { return (item.*get)(); },
        [set](Item& item, const V& value) { (item.*set)(value); }, values);
}

// The item's own font, changed through its getter and by handing it another record whose values are
// copied in.
template <class I>
std::vector<SettingRow> ownFontRows()
{
    return {
        settingRow<I, QString>(
            "fontProperties", "fontProperties()->setFaceName",
            [](const I& item) { return item.fontProperties()->faceName(); },
            [](I& item, const QString& name) { item.fontProperties()->setFaceName(name); },
            std::array<QString, 4>{"Arial", "Verdana", "Tahoma", "Arial"}),
        settingRow<I, int>(
            "fontProperties", "setFontProperties", [](const I& item) { return item.fontProperties()->height(); },
            [](I& item, const int& height) {
                const auto font = item.fontProperties()->copy();
                font->setHeight(height);
                item.setFontProperties(font);
            },
            std::array{14, 20, 0, -8}),
    };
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

// A node factory of a kind that counts the nodes asked of it: registered after the kind's own, it
// shows which registry entry a generic factory uses.
template <class Factory>
class CountingNodeFactory : public Factory
{
public:
    using Factory::Factory;

    std::shared_ptr<INode> createNode(QString type) const override
    {
        ++s_made;
        return Factory::createNode(type);
    }

    static inline int s_made = 0;
};

// A kind's factory, plain and counting.
struct KindFactory
{
    NodeFactoryRegistry::Creator make;
    NodeFactoryRegistry::Creator counting;
    std::function<int()> made;
};

template <class Factory>
KindFactory factoryOf()
{
    return {[](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<INodeFactory> {
                return std::make_shared<Factory>(registry);
            },
            [](std::shared_ptr<IObjectRegistry> registry) -> std::shared_ptr<INodeFactory> {
                return std::make_shared<CountingNodeFactory<Factory>>(registry);
            },
            [] { return CountingNodeFactory<Factory>::s_made; }};
}

// What the common tests know of a kind.
struct ItemKindCase
{
    QString type;
    // Golden files <golden>.json (new) and <golden>Edited.json.
    std::string golden;
    KindFactory factory;
    IItem::SupportedDrillforgeMode mode;
    // In the order they are written, after the base item's keys.
    std::vector<std::string> ownKeys;
    std::vector<SettingRow> rows;
    // The edit of the Edited golden file; none: every row at its second value and a companion flag.
    std::function<void(INode&)> edit;
};

inline void editEverySetting(const ItemKindCase& kind, INode& node)
{
    if (kind.edit) {
        kind.edit(node);
        return;
    }
    for (const SettingRow& row : kind.rows)
        row.set(node, 1);
    dynamic_cast<IItem&>(node).setDraggableInZapt(true);
}

// A new and an edited item of the model the library handler loaded write their golden files, base
// keys first and the kind's keys last, and read back equal with the kind's mode.
inline void expectGoldenItems(const ItemKindCase& kind, const IGenericNodeFactory& nodes,
                              const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    SCOPED_TRACE(kind.golden);
    const auto fresh = nodes.createNode(kind.type);
    ASSERT_EQ(fresh->type(), kind.type);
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
        EXPECT_TRUE(*read == *expected);
        EXPECT_EQ(save(*read), golden);
        EXPECT_EQ(dynamic_cast<const IItem&>(*read).supportedGeneratorMode(), kind.mode);
    }
}

// The model as the host loads it: each kind's golden files through its generic node factory and
// factory manager.
template <class Kind>
void expectGoldenItemsOfTheLoadedModel(const std::vector<Kind>& kinds)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    using serialization::ISerializationFactoryManager;
    const auto manager = registry->getObject<ISerializationFactoryManager>(ISerializationFactoryManager::ID);
    for (const ItemKindCase& kind : kinds)
        expectGoldenItems(kind, *nodes, manager);
}

// The given ids and the types of the other kinds of the table.
template <class Kind>
std::vector<QString> otherKindTypes(const std::vector<Kind>& kinds, const ItemKindCase& kind, std::vector<QString> ids)
{
    for (const ItemKindCase& other : kinds)
        if (other.type != kind.type)
            ids.push_back(other.type);
    return ids;
}

// The kind's factory makes two distinct, equal items of its kind with the default components, the
// mode and the rows' first values, and nothing for the other ids; the generic factory makes the
// kind, and undefined items for ids nobody serves.
inline void expectFactoryMakesItsKind(const ItemKindCase& kind, const INodeFactory& factory,
                                      const std::vector<QString>& otherIds, const IGenericNodeFactory& generic)
{
    SCOPED_TRACE(kind.golden);
    const auto first = std::dynamic_pointer_cast<IItem>(factory.createNode(kind.type));
    const auto second = std::dynamic_pointer_cast<IItem>(factory.createNode(kind.type));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->type(), kind.type);
    ASSERT_NE(first->hierarchy(), nullptr);
    EXPECT_EQ(first->hierarchy()->childCount(), 0);
    EXPECT_NE(dynamic_cast<BaseItem&>(*first).baseFontProperties(), nullptr);
    EXPECT_TRUE(static_cast<const INode&>(*first) == *second);
    for (const SettingRow& row : kind.rows)
        EXPECT_TRUE(row.holds(*second, 0)) << row.name();
    EXPECT_EQ(first->supportedGeneratorMode(), kind.mode);
    EXPECT_FALSE(first->isResultGeneratorActive());
    first->setAutoGenerateResults(true);
    EXPECT_EQ(first->isResultGeneratorActive(),
              kind.mode == IItem::ResultGeneratorOnly || kind.mode == IItem::ManualModeAndResultGenerator);
    EXPECT_EQ(first->isManualModeSupported(), kind.mode == IItem::ManualModeAndResultGenerator);

    std::vector<QString> others = otherIds;
    others.push_back(QString());
    others.push_back(kind.type.toLower());
    for (const QString& type : others) {
        EXPECT_EQ(factory.createNode(type), nullptr) << type.toStdString();
        if (type.isEmpty() || type == kind.type.toLower()) {
            EXPECT_EQ(generic.createNode(type)->type(), "UNDEFINED") << type.toStdString();
        }
    }
    EXPECT_EQ(generic.createNode(kind.type)->type(), kind.type);
}

// A second registry entry for the kind's type, added after its own, is the one a generic factory
// made afterwards uses.
inline void expectLaterRegistryEntryServes(const ItemKindCase& kind, const std::shared_ptr<IObjectRegistry>& registry)
{
    SCOPED_TRACE(kind.golden);
    auto& entries = NodeFactoryRegistry::instance();
    const auto entriesFor = [&entries](const QString& type) {
        return std::count_if(entries.entries().begin(), entries.entries().end(),
                             [&type](const auto& entry) { return entry.first == type; });
    };
    const auto before = entriesFor(kind.type);
    EXPECT_GE(before, 1);
    entries.emplace_back(kind.type, kind.factory.counting);
    EXPECT_EQ(entriesFor(kind.type), before + 1);

    const GenericNodeFactory nodes(registry);
    const int counted = kind.factory.made();
    const auto node = nodes.createNode(kind.type);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type(), kind.type);
    EXPECT_EQ(kind.factory.made(), counted + 1);
}

// Two new items are equal; each row's change makes them differ both ways, and undoing it makes
// them equal again; a base property, a companion flag and the shape count too.
inline void expectEqualityFollowsEveryRow(const ItemKindCase& kind,
                                          const std::function<std::shared_ptr<INode>()>& create)
{
    const auto a = create();
    const auto b = create();
    EXPECT_TRUE(*a == *b) << kind.golden;
    for (const SettingRow& row : kind.rows) {
        SCOPED_TRACE(kind.golden + "::" + row.name());
        row.set(*b, 1);
        EXPECT_FALSE(*a == *b);
        EXPECT_FALSE(*b == *a);
        EXPECT_TRUE(*a != *b);
        EXPECT_TRUE(*b != *a);
        row.set(*b, 0);
        EXPECT_TRUE(*a == *b);
    }
    const std::vector<std::pair<const char*, std::function<void(INode&)>>> baseChanges = {
        {"a base property", [](INode& node) { dynamic_cast<BaseItem&>(node).setEditable(false); }},
        {"a companion flag", [](INode& node) { dynamic_cast<BaseItem&>(node).setDraggableInZapt(true); }},
        {"the shape", [](INode& node) { dynamic_cast<BaseItem&>(node).shape()->setWidth(1); }},
    };
    for (const auto& [name, change] : baseChanges) {
        SCOPED_TRACE(kind.golden + " " + name);
        const auto changed = create();
        change(*changed);
        EXPECT_FALSE(*a == *changed);
        EXPECT_TRUE(*a != *changed);
    }
}

// New items of different kinds never compare equal.
inline void expectKindsNeverEqual(const std::vector<std::shared_ptr<INode>>& news)
{
    for (const auto& a : news)
        for (const auto& b : news)
            EXPECT_EQ(*a == *b, a == b) << a->type().toStdString() << " " << b->type().toStdString();
}

// A key written by name: the names read back as they are; anything else reads as the first name.
struct NameTable
{
    QString type;
    std::string key;
    // Names other than the first.
    std::vector<std::string> names;
    std::string firstName;
    // Stored values the property turns into what is read.
    std::vector<std::pair<Json, Json>> normalised;
    // Sets a value outside the table; none where the kind's interface offers no way.
    std::function<void(INode&)> setOutOfTable;
    // Unknown values beyond those every table is tried with.
    std::vector<Json> moreUnknown;
};

inline void expectNameTable(const NameTable& table, const ModelServices& services)
{
    SCOPED_TRACE(table.type.toStdString() + " " + table.key);
    const auto item = services.nodeFactory->createNode(table.type);
    const Json base = save(*item);
    const auto read = [&](const Json& value) {
        Json json = base;
        json[table.key] = value;
        load(*item, json, services);
        return save(*item)[table.key];
    };
    for (const std::string& name : table.names) {
        // From another value, so the read shows.
        EXPECT_EQ(read(table.firstName), table.firstName);
        EXPECT_EQ(read(name), name);
    }
    const std::string& known = table.names.front();
    std::vector<Json> unknown = {QString::fromStdString(known).toLower().toStdString(),
                                 "NoSuchName", "", 3, 4, 3.0, nullptr, true, Json::object(), Json::array({known})};
    unknown.insert(unknown.end(), table.moreUnknown.begin(), table.moreUnknown.end());
    for (const Json& value : unknown) {
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(read(known), known);
        EXPECT_EQ(read(value), table.firstName);
    }
    if (table.setOutOfTable) {
        table.setOutOfTable(*item);
        EXPECT_EQ(save(*item)[table.key], table.firstName);
    }
    const auto& container = dynamic_cast<const serialization::AbstractSerializationPropContainer&>(*item);
    const auto* property = container.findProperty(table.key);
    ASSERT_NE(property, nullptr);
    for (const auto& [stored, normal] : table.normalised)
        EXPECT_EQ(property->adjustJsonValue(stored), normal) << stored.dump();
    for (const std::string& name : table.names)
        EXPECT_EQ(property->adjustJsonValue(name), name);
    EXPECT_EQ(property->adjustJsonValue("other"), "other");
}

// Arrays nested to the given depth around a value.
inline Json nestedJsonArrays(Json value, int levels)
{
    for (int level = 0; level < levels; ++level)
        value = Json::array({std::move(value)});
    return value;
}

// Reading the bad value into item fails with the framework's error naming the key and the cause ("":
// any cause), and the key's value stays.
inline void expectBadValueRefused(INode& item, const BadValue& bad, const ModelServices& services)
{
    SCOPED_TRACE(bad.key + ": " + bad.value.dump().substr(0, 80));
    const Json before = save(item);
    Json json = before;
    json[bad.key] = bad.value;
    const std::string message = thrownMessage<BaseException>([&] { load(item, json, services); });
    EXPECT_NE(message.find("Failed to deserialize Framework B property '" + bad.key + "'"), std::string::npos)
        << message;
    EXPECT_NE(message.find(bad.cause), std::string::npos) << message;
    EXPECT_EQ(save(item).at(bad.key), before.at(bad.key));
}

// One hostile value of one key of a kind's document; an empty cause: read without error, every
// value kept.
struct HostileValue
{
    QString type;
    BadValue bad;
};

inline void expectHostileValueHandled(INode& item, const HostileValue& hostile, const ModelServices& services)
{
    SCOPED_TRACE(hostile.type.toStdString());
    if (!hostile.bad.cause.empty()) {
        expectBadValueRefused(item, hostile.bad, services);
        return;
    }
    const Json before = save(item);
    Json json = before;
    json[hostile.bad.key] = hostile.bad.value;
    EXPECT_EQ(thrownMessage<BaseException>([&] { load(item, json, services); }), "") << hostile.bad.key;
    EXPECT_EQ(save(item), before);
}

// A document without the kind's keys (an older one) keeps its values; nesting far beyond any
// document under one of deepKeys stops at the parser, before the item reads it.
inline void expectOlderAndDeepDocumentsKeepValues(INode& item, const std::vector<std::string>& ownKeys,
                                                  const std::vector<std::string>& deepKeys,
                                                  const ModelServices& services)
{
    LogCapture capture;
    const Json before = save(item);
    const auto expectOwnValuesKept = [&] {
        const Json after = save(item);
        for (const std::string& key : ownKeys)
            EXPECT_EQ(after.at(key), before.at(key)) << key;
    };
    load(item, Json::object(), services);
    expectOwnValuesKept();
    for (const std::string& key : deepKeys) {
        std::string text = before.dump();
        text.pop_back();
        text += ",\"" + key + "\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
        EXPECT_NE(thrownMessage<BaseException>([&] { load(item, serialization::parseJson(text), services); })
                      .find("nesting exceeds"),
                  std::string::npos)
            << key;
        expectOwnValuesKept();
    }
}

// The tests of item kinds: new items of a kind made by the generic node factory, and the checks
// that run over a table of kinds.
class ItemKindTest : public ::testing::Test
{
protected:
    std::shared_ptr<INode> create(const ItemKindCase& kind) const
    {
        auto node = services.nodeFactory->createNode(kind.type);
        EXPECT_EQ(node->type(), kind.type);
        return node;
    }

    template <class Kind>
    void expectEverySetterEmissions(const std::vector<Kind>& kinds) const
    {
        for (const ItemKindCase& kind : kinds) {
            for (const SettingRow& row : kind.rows) {
                SCOPED_TRACE(kind.golden + "::" + row.name());
                expectSettingEmissions(*create(kind), row);
            }
        }
    }

    template <class Kind>
    void expectEqualityOfEveryKind(const std::vector<Kind>& kinds) const
    {
        std::vector<std::shared_ptr<INode>> news;
        for (const ItemKindCase& kind : kinds) {
            expectEqualityFollowsEveryRow(kind, [&] { return create(kind); });
            news.push_back(create(kind));
        }
        expectKindsNeverEqual(news);
    }

    // Reading what an item with the rows of the other keys at their second values wrote emits
    // nothing and gives an equal item. (The rows of objectKeys go through the item's own objects,
    // which relay what is read into them.)
    void expectReadingPlainKeysEmitsNothing(const ItemKindCase& kind, const std::vector<std::string>& objectKeys) const
    {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        const auto edited = create(kind);
        for (const SettingRow& row : kind.rows)
            if (std::find(objectKeys.begin(), objectKeys.end(), row.key) == objectKeys.end())
                row.set(*edited, 1);
        SignalCounter counter(item->changedSignal());
        load(*item, save(*edited), services);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_TRUE(*item == *edited);
    }

    // Each hostile value, read into an edited item of its kind, is refused or read as the case says;
    // every kind's edited item keeps its values through older documents and nesting under each of
    // its keys.
    template <class Kind>
    void expectHostileDocumentsHandled(const std::vector<Kind>& kinds, const std::vector<HostileValue>& cases) const
    {
        LogCapture capture;
        const auto edited = [&](const ItemKindCase& kind) {
            auto item = create(kind);
            editEverySetting(kind, *item);
            return item;
        };
        for (const HostileValue& hostile : cases) {
            const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                           [&hostile](const ItemKindCase& k) { return k.type == hostile.type; });
            ASSERT_NE(kind, kinds.end()) << hostile.type.toStdString();
            expectHostileValueHandled(*edited(*kind), hostile, services);
        }
        for (const ItemKindCase& kind : kinds) {
            SCOPED_TRACE(kind.golden);
            expectOlderAndDeepDocumentsKeepValues(*edited(kind), kind.ownKeys, kind.ownKeys, services);
        }
    }

    ModelServices services;
};

// A text line that has lost its editor state.
class StatelessTextLineChild : public TextLineItem
{
public:
    std::shared_ptr<ITextLineEditorState> state() const override { return nullptr; }
};

// A child of an item that reads its tasks from its text lines: a text line holding a text, an
// equation or no state, with a visibility, or a node of another kind.
struct LineChild
{
    enum Form
    {
        Text,
        Equation,
        NoState,
        Page,
        OtherItem
    };
    Form form;
    QString content;
    ItemVisibility visibility = ItemVisibility::Always;
};

inline LineChild shownTaskLine(const char* content)
{
    return {LineChild::Text, content, ItemVisibility::Always};
}

inline LineChild resultTaskLine(const char* content)
{
    return {LineChild::Text, content, ItemVisibility::ResultOnly};
}

// A text line with the content as its text.
inline std::shared_ptr<TextLineItem> makeChildTextLine(const QString& content, ItemVisibility visibility)
{
    auto line = std::make_shared<TextLineItem>();
    auto state = std::make_shared<TextLineEditorTextState>();
    state->setText(content);
    line->setState(state);
    line->setVisibility(visibility);
    installDefaultComponents(line);
    return line;
}

inline std::shared_ptr<INode> makeLineChild(const LineChild& child, const ModelServices& services)
{
    switch (child.form) {
    case LineChild::Text:
        return makeChildTextLine(child.content, child.visibility);
    case LineChild::Equation: {
        auto line = std::make_shared<TextLineItem>();
        auto state = std::make_shared<TextLineEditorEquationState>();
        state->setEquation(child.content);
        line->setState(state);
        line->setVisibility(child.visibility);
        installDefaultComponents(line);
        return line;
    }
    case LineChild::NoState: {
        auto line = std::make_shared<StatelessTextLineChild>();
        line->setVisibility(child.visibility);
        installDefaultComponents(line);
        return line;
    }
    case LineChild::Page:
        return services.create<INode>("DOCUMENTPAGE");
    case LineChild::OtherItem:
        return AbstractItemFactory::s_createItem();
    }
    return nullptr;
}

inline void appendLineChildren(INode& item, const std::vector<LineChild>& children, const ModelServices& services)
{
    for (const LineChild& child : children)
        item.hierarchy()->appendChild(makeLineChild(child, services));
}

} // namespace JXV::worksheet::model::test
