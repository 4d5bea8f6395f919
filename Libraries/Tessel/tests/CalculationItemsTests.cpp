#include "ItemModelTestSupport.h"

#include <Tessel/IArithmeticTableItem.h>
#include <Tessel/IDecompositionExerciseItem.h>
#include <Tessel/IMathGridItem.h>
#include <Tessel/IPartialWrittenMethodsItem.h>
#include <Tessel/impl/ArithmeticTableItem.h>
#include <Tessel/impl/ArithmeticTableItemFactory.h>
#include <Tessel/impl/DecompositionExerciseItemFactory.h>
#include <Tessel/impl/ItemColorTheme.h>
#include <Tessel/impl/MathGridItem.h>
#include <Tessel/impl/MathGridItemFactory.h>
#include <Tessel/impl/PartialWrittenMethodsItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QVariant>

#include <array>
#include <atomic>
#include <climits>
#include <functional>
#include <tuple>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;
using Operation = JXV::exercise::ArithmeticOperation;

namespace {

// One settingRow of a kind with four values: the new item's, then three others, each differing from the
// one before it.
struct CalculationSetterRow
{
    std::string name;
    std::function<void(INode&, int)> set;
    std::function<bool(const INode&, int)> holds;
};

template <class I, class V>
CalculationSetterRow settingRow(std::string name, std::function<V(const I&)> get,
                                std::function<void(I&, const V&)> set, std::array<V, 4> values)
{
    return {std::move(name), [=](INode& node, int i) { set(dynamic_cast<I&>(node), values[i]); },
            [=](const INode& node, int i) { return get(dynamic_cast<const I&>(node)) == values[i]; }};
}

template <class I, class V, class Arg>
CalculationSetterRow settingRow(std::string name, V (I::*get)() const, void (I::*set)(Arg), std::array<V, 4> values)
{
    return settingRow<I, V>(
        std::move(name), [get](const I& item) { return (item.*get)(); },
        [set](I& item, const V& value) { (item.*set)(value); }, values);
}

std::vector<CalculationSetterRow> arithmeticTableRows()
{
    using I = IArithmeticTableItem;
    const std::array<QColor, 4> colors = {QColor(0, 0, 0, 0), QColor(200, 40, 40), QColor(0, 0, 0, 1),
                                          QColor(10, 20, 30)};
    return {
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Multiplication, Operation::Wildcard,
                                 Operation::Division}),
        settingRow<I>("xValueCount", &I::xValueCount, &I::setXValueCount, std::array{3, 5, 0, -1}),
        settingRow<I>("yValueCount", &I::yValueCount, &I::setYValueCount, std::array{3, 4, -1, INT_MAX}),
        settingRow<I>("showSolutionInManualMode", &I::showSolutionInManualMode, &I::setShowSolutionInManualMode,
                      std::array{true, false, true, false}),
        // A change made through the theme the item hands out is the item's change.
        settingRow<I, QColor>(
            "colorTheme()->setBaseColor", [](const I& item) { return item.colorTheme()->baseColor(); },
            [](I& item, const QColor& color) { item.colorTheme()->setBaseColor(color); }, colors),
        // Another theme's values are copied into the item's own.
        settingRow<I, QColor>(
            "setColorTheme", [](const I& item) { return item.colorTheme()->baseColor(); },
            [](I& item, const QColor& color) {
                auto theme = std::make_shared<ItemColorTheme>();
                theme->setBaseColor(color);
                theme->setForceWhiteResultBackground(item.colorTheme()->forceWhiteResultBackground());
                dynamic_cast<ArithmeticTableItem&>(item).setColorTheme(theme);
            },
            colors),
    };
}

std::vector<CalculationSetterRow> decompositionRows()
{
    using I = IDecompositionExerciseItem;
    return {
        settingRow<I>("renderOperators", &I::renderOperators, &I::setRenderOperators,
                      std::array{true, false, true, false}),
        settingRow<I>("showSolutionInManualMode", &I::showSolutionInManualMode, &I::setShowSolutionInManualMode,
                      std::array{true, false, true, false}),
    };
}

std::vector<CalculationSetterRow> mathGridRows()
{
    using I = IMathGridItem;
    return {
        settingRow<I>("cellWidthLP", &I::cellWidthLP, &I::setCellWidthLP, std::array{500, 750, 0, -1}),
        settingRow<I>("cellHeightLP", &I::cellHeightLP, &I::setCellHeightLP, std::array{500, 250, -1, 0}),
        // Alpha alone is a change.
        settingRow<I>("lineColor", &I::lineColor, &I::setLineColor,
                      std::array{QColor(0, 0, 0), QColor(0, 0, 0, 128), QColor(0, 80, 160), QColor(0, 80, 160, 254)}),
        settingRow<I>("cellStyle", &I::cellStyle, &I::setCellStyle,
                      std::array{IMathGridItem::Box, IMathGridItem::DottedGrid, IMathGridItem::Octagon,
                             IMathGridItem::IsometricGrid}),
    };
}

std::vector<CalculationSetterRow> partialWrittenMethodsRows()
{
    using I = IPartialWrittenMethodsItem;
    return {
        settingRow<I>("numRows", &I::numRows, &I::setNumRows, std::array{1, 3, 0, -2}),
        settingRow<I>("numColumns", &I::numColumns, &I::setNumColumns, std::array{1, 2, INT_MIN, 0}),
        settingRow<I>("showMathGrid", &I::showMathGrid, &I::setShowMathGrid, std::array{true, false, true, false}),
        settingRow<I>("mathGridLineColor", &I::mathGridLineColor, &I::setMathGridLineColor,
                      std::array{QColor(160, 160, 164), QColor(90, 90, 200), QColor(90, 90, 200, 0), QColor(0, 0, 0)}),
        settingRow<I>("placeLinesCentered", &I::placeLinesCentered, &I::setPlaceLinesCentered,
                      std::array{false, true, false, true}),
        settingRow<I>("showPlaceValueBoard", &I::showPlaceValueBoard, &I::setShowPlaceValueBoard,
                      std::array{false, true, false, true}),
        settingRow<I>("showAllArithmeticOperators", &I::showAllArithmeticOperators, &I::setShowAllArithmeticOperators,
                      std::array{true, false, true, false}),
        settingRow<I>("highlightSecondSummandBox", &I::highlightSecondSummandBox, &I::setHighlightSecondSummandBox,
                      std::array{false, true, false, true}),
        settingRow<I>("highlightSecondSummandBoxColor", &I::highlightSecondSummandBoxColor,
                      &I::setHighlightSecondSummandBoxColor,
                      std::array{QColor(230, 230, 230), QColor(230, 230, 230, 128), QColor(255, 240, 0),
                                 QColor(1, 2, 3)}),
        settingRow<I>("arithmeticOperation", &I::arithmeticOperation, &I::setArithmeticOperation,
                      std::array{Operation::Addition, Operation::Subtraction, Operation::AddSubMulDiv,
                                 Operation::Addition}),
        settingRow<I>("cellWidth", &I::cellWidth, &I::setCellWidth, std::array{500, 400, 0, -500}),
        settingRow<I>("cellHeight", &I::cellHeight, &I::setCellHeight, std::array{500, 600, -1, 0}),
    };
}

using CalculationFactoryMaker = std::function<std::shared_ptr<INodeFactory>(const std::shared_ptr<IObjectRegistry>&)>;

template <class Factory>
CalculationFactoryMaker calculationFactoryOf()
{
    return [](const std::shared_ptr<IObjectRegistry>& registry) { return std::make_shared<Factory>(registry); };
}

struct CalculationKind
{
    QString type;
    // Golden files <golden>.json (new) and <golden>Edited.json.
    std::string golden;
    IItem::SupportedDrillforgeMode mode;
    std::vector<std::string> ownKeys;
    CalculationFactoryMaker factory;
    std::vector<CalculationSetterRow> rows;
};

const std::vector<CalculationKind>& calculationKinds()
{
    static const std::vector<CalculationKind> table = {
        {"ARITHMETICTABLE_ITEM", "ArithmeticTableItem", IItem::ManualModeAndResultGenerator,
         {"arithmeticOperation", "xValueCount", "yValueCount", "showSolutionInManualMode", "colorTheme"},
         calculationFactoryOf<ArithmeticTableItemFactory>(), arithmeticTableRows()},
        {"DECOMPOSITIONEXERCISE_ITEM", "DecompositionExerciseItem", IItem::ManualModeAndResultGenerator,
         {"renderOperators", "showSolutionInManualMode"}, calculationFactoryOf<DecompositionExerciseItemFactory>(),
         decompositionRows()},
        {"MATHGRID_ITEM", "MathGridItem", IItem::NoGeneratorMode,
         {"cellWidthLP", "cellHeightLP", "lineColor", "cellStyle"}, calculationFactoryOf<MathGridItemFactory>(),
         mathGridRows()},
        {"PARTIALWRITTENMETHODS_ITEM", "PartialWrittenMethodsItem", IItem::ManualModeAndResultGenerator,
         {"numRows", "numColumns", "placeLinesCentered", "showMathGrid", "mathGridLineColor", "showPlaceValueBoard",
          "showAllArithmeticOperators", "highlightSecondSummandBox", "highlightSecondSummandBoxColor",
          "arithmeticOperation", "cellWidth", "cellHeight"},
         calculationFactoryOf<PartialWrittenMethodsItemFactory>(), partialWrittenMethodsRows()},
    };
    return table;
}

// Every settingRow of the kind at its second value, and the companion flag that brings in "behavior".
void editEverySetting(const CalculationKind& kind, INode& node)
{
    for (const CalculationSetterRow& row : kind.rows)
        row.set(node, 1);
    dynamic_cast<IItem&>(node).setDraggableInZapt(true);
}

Signals::Signal<>& calculationChangedSignal(INode& node)
{
    return node.changedSignal();
}

bool sameCalculationItem(const INode& a, const INode& b)
{
    return a == b;
}

class CalculationItemsTest : public ::testing::Test
{
protected:
    std::shared_ptr<INode> create(const CalculationKind& kind) const
    {
        auto node = services.nodeFactory->createNode(kind.type);
        EXPECT_EQ(node->type(), kind.type);
        return node;
    }

    ModelServices services;
};

// A factory entry added after the kind's own: it makes the same items, counting them.
std::atomic<int> s_laterMathGridFactoryNodes{0};

class LaterMathGridItemFactory : public MathGridItemFactory
{
public:
    using MathGridItemFactory::MathGridItemFactory;

    std::shared_ptr<INode> createNode(QString type) const override
    {
        ++s_laterMathGridFactoryNodes;
        return MathGridItemFactory::createNode(type);
    }
};

} // namespace

TEST_F(CalculationItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    using serialization::ISerializationFactoryManager;
    const auto manager = registry->getObject<ISerializationFactoryManager>(ISerializationFactoryManager::ID);
    for (const CalculationKind& kind : calculationKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto fresh = nodes->createNode(kind.type);
        const Json freshJson = save(*fresh);
        EXPECT_FALSE(freshJson.contains("$(type)"));
        const std::vector<std::string> keys = keysOf(freshJson);
        ASSERT_GE(keys.size(), kind.ownKeys.size());
        EXPECT_EQ(keys.front(), "autoGenerateResults");
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(kind.ownKeys.size()), keys.end()),
                  kind.ownKeys);
        expectGolden(freshJson, kind.golden + ".json");

        const auto edited = nodes->createNode(kind.type);
        editEverySetting(kind, *edited);
        expectGolden(save(*edited), kind.golden + "Edited.json");

        for (const auto& [file, expected] : {std::pair{kind.golden + ".json", fresh},
                                             std::pair{kind.golden + "Edited.json", edited}}) {
            SCOPED_TRACE(file);
            const Json golden = readGolden(file);
            const auto read = nodes->createNode(kind.type);
            serialization::DeSerializer reader(manager, golden);
            dynamic_cast<serialization::ISerializationObject&>(*read).fromJson(JsonPointer(), reader.root(), &reader);
            EXPECT_TRUE(sameCalculationItem(*read, *expected));
            EXPECT_EQ(save(*read), golden);
        }
    }
}

TEST_F(CalculationItemsTest, FactoriesMakeOnlyTheirOwnKindWithDefaultComponents)
{
    const std::vector<QString> foreign = {"TEXTLINE_ITEM", "SINGLEWRITTENMETHOD_ITEM", "WRITTENMETHODS_ITEM", ""};
    for (const CalculationKind& kind : calculationKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto factory = kind.factory(services.registry);
        const auto first = std::dynamic_pointer_cast<IItem>(factory->createNode(kind.type));
        const auto second = std::dynamic_pointer_cast<IItem>(factory->createNode(kind.type));
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->type(), kind.type);
        EXPECT_NE(first->hierarchy(), nullptr);
        EXPECT_EQ(first->hierarchy()->childCount(), 0);
        EXPECT_NE(dynamic_cast<BaseItem&>(*first).baseFontProperties(), nullptr);
        EXPECT_EQ(first->supportedGeneratorMode(), kind.mode);
        EXPECT_FALSE(first->isResultGeneratorActive());
        first->setAutoGenerateResults(true);
        EXPECT_EQ(first->isResultGeneratorActive(), kind.mode == IItem::ManualModeAndResultGenerator);
        EXPECT_EQ(first->isManualModeSupported(), kind.mode == IItem::ManualModeAndResultGenerator);
        for (const CalculationSetterRow& row : kind.rows)
            EXPECT_TRUE(row.holds(*second, 0)) << row.name;

        std::vector<QString> others = foreign;
        others.push_back(kind.type.toLower());
        for (const CalculationKind& other : calculationKinds())
            if (other.type != kind.type)
                others.push_back(other.type);
        for (const QString& type : others) {
            EXPECT_EQ(factory->createNode(type), nullptr) << type.toStdString();
            if (type.isEmpty() || type == kind.type.toLower()) {
                EXPECT_EQ(services.nodeFactory->createNode(type)->type(), "UNDEFINED") << type.toStdString();
            }
        }
    }
}

TEST_F(CalculationItemsTest, OfTwoRegistryEntriesForOneTypeTheLaterServes)
{
    auto& registry = NodeFactoryRegistry::instance();
    const auto entriesFor = [&registry] {
        return std::count_if(registry.entries().begin(), registry.entries().end(),
                             [](const auto& entry) { return entry.first == IMathGridItem::NODE_TYPE_ID; });
    };
    const auto before = entriesFor();
    EXPECT_GE(before, 1);
    registry.emplace_back(IMathGridItem::NODE_TYPE_ID, [](std::shared_ptr<IObjectRegistry> objects) {
        return std::make_shared<LaterMathGridItemFactory>(objects);
    });
    EXPECT_EQ(entriesFor(), before + 1);

    const GenericNodeFactory nodes(services.registry);
    const int counted = s_laterMathGridFactoryNodes;
    const auto grid = INodeFactory::create<IMathGridItem>(&nodes, "MATHGRID_ITEM");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(s_laterMathGridFactoryNodes, counted + 1);
}

TEST_F(CalculationItemsTest, ArithmeticTableFactoryNeedsTheColorThemeFactory)
{
    LogCapture capture;
    auto registry = std::make_shared<ObjectRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    ArithmeticTableItemFactory factory(registry);
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("ARITHMETICTABLE_ITEM"); }),
              "Object 'ITEM_COLOR_THEME_FACTORY' is registered but empty");

    registry->addRegisteredObject(IItemColorThemeFactory::ID, std::make_shared<VisualFrameFactory>(registry));
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("ARITHMETICTABLE_ITEM"); })
                  .rfind("Object 'ITEM_COLOR_THEME_FACTORY' is registered but not of the requested type.", 0),
              0u);

    // The theme factory needs the application configuration for the pen thickness.
    registry->addRegisteredObject(IApplicationConfiguration::ID, services.configuration);
    registry->addRegisteredObject(IItemColorThemeFactory::ID, std::make_shared<ItemColorThemeFactory>(registry));
    const auto table = std::dynamic_pointer_cast<IArithmeticTableItem>(factory.createNode("ARITHMETICTABLE_ITEM"));
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->colorTheme(), nullptr);

    // Once the registry has gone nothing is made, and the error names the type.
    const std::weak_ptr<ObjectRegistry> gone = registry;
    registry.reset();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(thrownMessage<BaseException>([&] { factory.createNode("ARITHMETICTABLE_ITEM"); }),
              "Object registry unavailable while creating item ARITHMETICTABLE_ITEM");
    EXPECT_EQ(factory.createNode("MATHGRID_ITEM"), nullptr);
    EXPECT_NE(MathGridItemFactory(nullptr).createNode("MATHGRID_ITEM"), nullptr);
}

TEST_F(CalculationItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    for (const CalculationKind& kind : calculationKinds()) {
        for (const CalculationSetterRow& row : kind.rows) {
            SCOPED_TRACE(kind.golden + "::" + row.name);
            const auto item = create(kind);
            auto& signal = calculationChangedSignal(*item);
            const auto hold = holdSteps(signal, [&] { row.set(*item, 2); }, [&] { row.set(*item, 3); });
            expectEmissions(signal, {{"equal", [&] { row.set(*item, 0); }, 0},
                                     {"new", [&] { row.set(*item, 1); }, 1},
                                     hold[0],
                                     {"stored while blocked", [&] { EXPECT_TRUE(row.holds(*item, 2)); }, 0},
                                     hold[1],
                                     {"stored after the delay", [&] { EXPECT_TRUE(row.holds(*item, 2)); }, 0}});
        }
    }
}

TEST_F(CalculationItemsTest, EqualityFollowsEveryPropertyAndNeverCrossesKinds)
{
    std::vector<std::shared_ptr<INode>> news;
    for (const CalculationKind& kind : calculationKinds()) {
        const auto a = create(kind);
        const auto b = create(kind);
        EXPECT_TRUE(sameCalculationItem(*a, *b)) << kind.golden;
        for (const CalculationSetterRow& row : kind.rows) {
            SCOPED_TRACE(kind.golden + "::" + row.name);
            row.set(*b, 1);
            EXPECT_FALSE(sameCalculationItem(*a, *b));
            EXPECT_FALSE(sameCalculationItem(*b, *a));
            row.set(*b, 0);
            EXPECT_TRUE(sameCalculationItem(*a, *b));
        }
        dynamic_cast<IItem&>(*b).setDraggableInZapt(true);
        EXPECT_FALSE(sameCalculationItem(*a, *b)) << kind.golden;
        news.push_back(a);
    }
    for (const auto& a : news)
        for (const auto& b : news)
            EXPECT_EQ(sameCalculationItem(*a, *b), a == b) << a->type().toStdString() << " " << b->type().toStdString();
}

TEST_F(CalculationItemsTest, ReadingTheKindsOwnKeysEmitsNothing)
{
    for (const CalculationKind& kind : calculationKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        const auto edited = create(kind);
        for (const CalculationSetterRow& row : kind.rows)
            if (row.name != "colorTheme()->setBaseColor" && row.name != "setColorTheme")
                row.set(*edited, 1);
        SignalCounter counter(calculationChangedSignal(*item));
        load(*item, save(*edited), services);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_TRUE(sameCalculationItem(*item, *edited));
    }
}

TEST_F(CalculationItemsTest, ArithmeticTableKeepsItsFirstThemeAndRelaysItsChanges)
{
    const auto table = services.create<ArithmeticTableItem>("ARITHMETICTABLE_ITEM");
    const auto theme = table->colorTheme();
    ASSERT_NE(theme, nullptr);
    SignalCounter counter(table->changedSignal());

    auto other = std::make_shared<ItemColorTheme>();
    other->setBaseColor(QColor(200, 40, 40));
    other->setForceWhiteResultBackground(true);
    table->setColorTheme(other);
    EXPECT_EQ(table->colorTheme(), theme);
    EXPECT_EQ(theme->baseColor(), QColor(200, 40, 40));
    EXPECT_TRUE(theme->forceWhiteResultBackground());
    EXPECT_EQ(counter.count(), 1) << "both values copied, one change";
    other->setBaseColor(QColor(1, 1, 1));
    table->setColorTheme(nullptr);
    table->setColorTheme(theme);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(theme->baseColor(), QColor(200, 40, 40));

    // A document without the key keeps the theme; one with it copies into the same object, which
    // relays the change.
    Json json = save(*table);
    json.erase("colorTheme");
    load(*table, json, services);
    EXPECT_EQ(table->colorTheme(), theme);
    EXPECT_EQ(counter.count(), 1);
    json = save(*table);
    json["colorTheme"]["baseColor"] = Json::array({0, 0, 255, 255});
    load(*table, json, services);
    EXPECT_EQ(table->colorTheme(), theme);
    EXPECT_EQ(theme->baseColor(), QColor(0, 0, 255));
    EXPECT_EQ(counter.count(), 2);

    // Made by its constructor alone the item has no theme and writes none, until it adopts one.
    ArithmeticTableItem bare;
    EXPECT_EQ(bare.colorTheme(), nullptr);
    EXPECT_FALSE(save(bare).contains("colorTheme"));
    EXPECT_FALSE(sameCalculationItem(bare, *table));
    SignalCounter bareCounter(bare.changedSignal());
    bare.setColorTheme(other);
    EXPECT_EQ(bare.colorTheme(), other);
    EXPECT_EQ(bareCounter.count(), 0);
    other->setBaseColor(QColor(9, 9, 9));
    EXPECT_EQ(bareCounter.count(), 1);

    // Themes are compared by value.
    const auto twin = services.create<ArithmeticTableItem>("ARITHMETICTABLE_ITEM");
    *twin->colorTheme() = *theme;
    EXPECT_NE(twin->colorTheme(), theme);
    EXPECT_TRUE(sameCalculationItem(*twin, *table));
    twin->colorTheme()->setBaseColor(QColor(0, 0, 254));
    EXPECT_FALSE(sameCalculationItem(*twin, *table));
}

TEST_F(CalculationItemsTest, NameTablesReadUnknownValuesAsTheFirstAndWriteItsName)
{
    struct NamedKey
    {
        QString type;
        std::string key;
        Json known;
        std::string firstName;
        std::function<void(INode&)> setOutOfTable;
        std::vector<std::pair<Json, Json>> normalised;
    };
    const std::vector<NamedKey> keys = {
        {"ARITHMETICTABLE_ITEM", "arithmeticOperation", "Multiplication", "Addition",
         [](INode& node) { dynamic_cast<IArithmeticTableItem&>(node).setArithmeticOperation(Operation{7}); },
         {{3, "Multiplication"}, {999, "Wildcard"}, {7, "Addition"}, {-1, "Addition"}}},
        {"PARTIALWRITTENMETHODS_ITEM", "arithmeticOperation", "Division", "Addition",
         [](INode& node) { dynamic_cast<IPartialWrittenMethodsItem&>(node).setArithmeticOperation(Operation{-4}); },
         {{4, "Division"}, {(std::int64_t{1} << 32) + 3, "Addition"}, {std::uint64_t{1} << 63, "Addition"}}},
        {"MATHGRID_ITEM", "cellStyle", "IsometricGrid", "Box",
         [](INode& node) { dynamic_cast<IMathGridItem&>(node).setCellStyle(IMathGridItem::CellStyle{7}); },
         {{3, "DottedGrid"}, {7, "Box"}, {(std::int64_t{1} << 32) + 1, "Box"}}},
    };
    for (const NamedKey& named : keys) {
        SCOPED_TRACE(named.type.toStdString() + " " + named.key);
        const auto item = services.nodeFactory->createNode(named.type);
        const Json known = [&] {
            Json json = save(*item);
            json[named.key] = named.known;
            return json;
        }();
        const std::string lower = QString::fromStdString(named.known.get<std::string>()).toLower().toStdString();
        for (const Json& value : std::vector<Json>{lower, "NoSuchName", "", 3, 3.0, nullptr, true}) {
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
}

TEST_F(CalculationItemsTest, PropertyLookupsReachTheNewKindsValuesAndSubObjects)
{
    struct Lookup
    {
        QString type;
        ComponentAddress path;
        std::string key;
        PropertyValue expected;
    };
    const std::vector<Lookup> lookups = {
        {"ARITHMETICTABLE_ITEM", {}, "xValueCount", QVariant(1)},
        {"ARITHMETICTABLE_ITEM", {}, "arithmeticOperation", QVariant(QStringLiteral("Addition"))},
        {"ARITHMETICTABLE_ITEM", {}, "showSolutionInManualMode", QVariant(true)},
        {"ARITHMETICTABLE_ITEM", {"colorTheme"}, "forceWhiteResultBackground", QVariant(false)},
        {"ARITHMETICTABLE_ITEM", {"colorTheme"}, "baseColor", std::nullopt},
        {"ARITHMETICTABLE_ITEM", {"shape"}, "width", QVariant(6300)},
        {"MATHGRID_ITEM", {}, "cellStyle", QVariant(QStringLiteral("Box"))},
        {"MATHGRID_ITEM", {}, "lineColor", std::nullopt},
        {"MATHGRID_ITEM", {}, "cellWidthLP", QVariant(INT_MIN)},
        {"MATHGRID_ITEM", {"shape"}, "rotationAngle", QVariant(0.0)},
        {"DECOMPOSITIONEXERCISE_ITEM", {}, "renderOperators", QVariant(true)},
        {"DECOMPOSITIONEXERCISE_ITEM", {"renderOperators"}, "renderOperators", std::nullopt},
        {"PARTIALWRITTENMETHODS_ITEM", {}, "cellHeight", QVariant(-1)},
        {"PARTIALWRITTENMETHODS_ITEM", {}, "noSuchKey", std::nullopt},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.type.toStdString() + " " + lookup.key);
        const auto item = services.nodeFactory->createNode(lookup.type);
        // Stored integers beyond int keep their low 32 bits.
        Json json = save(*item);
        if (lookup.type == "ARITHMETICTABLE_ITEM")
            json["xValueCount"] = (std::int64_t{1} << 32) + 1;
        if (lookup.type == "MATHGRID_ITEM")
            json["cellWidthLP"] = std::uint64_t{1} << 31;
        if (lookup.type == "PARTIALWRITTENMETHODS_ITEM")
            json["cellHeight"] = std::uint64_t{0xFFFFFFFFu};
        load(*item, json, services);
        EXPECT_EQ(item->findPropertyValue(lookup.path, lookup.key), lookup.expected);
        if (lookup.path.empty()) {
            EXPECT_EQ(item->findPropertyValue(lookup.key), lookup.expected);
        }
    }

    LogCapture capture;
    for (const CalculationKind& kind : calculationKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        EXPECT_TRUE(item->hasSubObject({}));
        EXPECT_TRUE(item->hasSubObject({"shape"}));
        EXPECT_FALSE(item->hasSubObject({"shape", "width"}));
        EXPECT_FALSE(item->hasSubObject({kind.ownKeys.front()}));
        EXPECT_EQ(thrownMessage<BaseException>([&] { item->findPropertyValue("shape"); }),
                  "toJson requires an object manager for sub-object property 'shape'");
    }
    const auto table = services.nodeFactory->createNode("ARITHMETICTABLE_ITEM");
    EXPECT_TRUE(table->hasSubObject({"colorTheme"}));
    EXPECT_EQ(thrownMessage<BaseException>([&] { table->findPropertyValue("colorTheme"); }),
              "toJson requires an object manager for sub-object property 'colorTheme'");
}

TEST_F(CalculationItemsTest, HostileDocumentsKeepValuesOrFailNamingTheKey)
{
    struct Bad
    {
        QString type;
        std::string key;
        Json value;
        // Empty: read without error, every value kept.
        std::string cause;
    };
    const std::string outOfRange = "out of range";
    Json deep = 1;
    for (int level = 0; level < 300; ++level) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    const std::vector<Bad> cases = {
        {"ARITHMETICTABLE_ITEM", "xValueCount", "3", "type must be number, but is string"},
        {"ARITHMETICTABLE_ITEM", "yValueCount", 1e300, outOfRange},
        {"ARITHMETICTABLE_ITEM", "showSolutionInManualMode", 1, "type must be boolean, but is number"},
        {"ARITHMETICTABLE_ITEM", "colorTheme", Json{{"$(type)", "ItemColorTheme"}, {"baseColor", Json::array({1, 2})}},
         "baseColor"},
        {"ARITHMETICTABLE_ITEM", "colorTheme", Json{{"$(type)", "ItemShape"}}, "which is no"},
        {"ARITHMETICTABLE_ITEM", "colorTheme", deep, "is array, not an object"},
        {"ARITHMETICTABLE_ITEM", "colorTheme", nullptr, ""},
        {"DECOMPOSITIONEXERCISE_ITEM", "renderOperators", nullptr, "type must be boolean, but is null"},
        {"DECOMPOSITIONEXERCISE_ITEM", "showSolutionInManualMode", deep, "type must be boolean, but is array"},
        {"MATHGRID_ITEM", "cellWidthLP", 1e300, outOfRange},
        {"MATHGRID_ITEM", "cellHeightLP", -1e300, outOfRange},
        {"MATHGRID_ITEM", "lineColor", Json::array({0, 0, 0}), outOfRange},
        {"MATHGRID_ITEM", "lineColor", "#000000", "string"},
        {"MATHGRID_ITEM", "lineColor", Json::array({1e300, 0, 0, 0}), outOfRange},
        {"PARTIALWRITTENMETHODS_ITEM", "numRows", deep, "type must be number, but is array"},
        {"PARTIALWRITTENMETHODS_ITEM", "numColumns", Json::object(), "type must be number, but is object"},
        {"PARTIALWRITTENMETHODS_ITEM", "highlightSecondSummandBoxColor", Json::array(), outOfRange},
        {"PARTIALWRITTENMETHODS_ITEM", "cellWidth", 1e300, outOfRange},
    };
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.key + ": " + c.value.dump().substr(0, 80));
        const auto item = services.nodeFactory->createNode(c.type);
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

    // Older documents without the keys keep every value of the kind; nesting beyond the reader's
    // depth never reaches an item.
    for (const CalculationKind& kind : calculationKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        editEverySetting(kind, *item);
        const Json before = save(*item);
        const auto expectOwnValuesKept = [&] {
            const Json after = save(*item);
            for (const std::string& key : kind.ownKeys)
                EXPECT_EQ(after[key], before[key]) << key;
        };
        load(*item, Json::object(), services);
        expectOwnValuesKept();
        const std::string text = R"({")" + kind.ownKeys.front() + R"(": )" + std::string(10000, '[') +
                                 std::string(10000, ']') + "}";
        EXPECT_NE(thrownMessage<BaseException>([&] { load(*item, serialization::parseJson(text), services); }), "");
        expectOwnValuesKept();
    }
    // Ten times what the sanitizer build takes.
    EXPECT_LT(cpu.milliseconds(), 300.0);
}

TEST_F(CalculationItemsTest, StoredColoursOutOfRangeAreKeptAndWrittenBackUnchanged)
{
    const std::vector<std::tuple<QString, std::string, std::function<QColor(const INode&)>>> colours = {
        {"MATHGRID_ITEM", "lineColor",
         [](const INode& node) { return dynamic_cast<const IMathGridItem&>(node).lineColor(); }},
        {"PARTIALWRITTENMETHODS_ITEM", "mathGridLineColor",
         [](const INode& node) { return dynamic_cast<const IPartialWrittenMethodsItem&>(node).mathGridLineColor(); }},
        {"PARTIALWRITTENMETHODS_ITEM", "highlightSecondSummandBoxColor",
         [](const INode& node) {
             return dynamic_cast<const IPartialWrittenMethodsItem&>(node).highlightSecondSummandBoxColor();
         }},
    };
    for (const auto& [type, key, colourOf] : colours) {
        SCOPED_TRACE(key);
        for (const Json& stored :
             {Json::array({300, 0, 0, 255}), Json::array({0, -1, 0, 255}), Json::array({0, 0, 0, 256})}) {
            const auto item = services.nodeFactory->createNode(type);
            Json json = save(*item);
            json[key] = stored;
            load(*item, json, services);
            EXPECT_FALSE(colourOf(*item).isValid()) << stored.dump();
            EXPECT_EQ(save(*item)[key], stored);
        }
    }
}
