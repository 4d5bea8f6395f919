#include "OwnedObjectTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/IArrowImageItem.h>
#include <Tessel/IHundredNumberItem.h>
#include <Tessel/IMagicSquareItem.h>
#include <Tessel/INumberChainItem.h>
#include <Tessel/INumberRayItem.h>
#include <Tessel/INumberTriangleItem.h>
#include <Tessel/INumberWheelItem.h>
#include <Tessel/RowCol.h>
#include <Tessel/impl/ArrowImageItem.h>
#include <Tessel/impl/ArrowImageItemFactory.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/HundredNumberItemFactory.h>
#include <Tessel/impl/MagicSquareItem.h>
#include <Tessel/impl/MagicSquareItemFactory.h>
#include <Tessel/impl/NumberChainItem.h>
#include <Tessel/impl/NumberChainItemFactory.h>
#include <Tessel/impl/NumberRayItem.h>
#include <Tessel/impl/NumberRayItemFactory.h>
#include <Tessel/impl/NumberTriangleItemFactory.h>
#include <Tessel/impl/NumberWheelItem.h>
#include <Tessel/impl/NumberWheelItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <utility>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using exercise::ArithmeticOperation;

// One public setting of a kind with four values: the first is the default, each differs from the one
// before.
struct AidSetting
{
    std::string key;
    std::function<void(INode&, int)> set;
    std::function<bool(const INode&, int)> holds;
};

template <class I, class T, class Set, std::size_t N>
AidSetting aidSetting(std::string key, T (I::*get)() const, Set set, std::array<T, N> values)
{
    static_assert(N == 4);
    return {std::move(key),
            [set, values](INode& node, int index) {
                (dynamic_cast<I&>(node).*set)(values[static_cast<std::size_t>(index)]);
            },
            [get, values](const INode& node, int index) {
                return (dynamic_cast<const I&>(node).*get)() == values[static_cast<std::size_t>(index)];
            }};
}

// The own font's face name, changed in place through the getter.
template <class I>
AidSetting aidFontSetting()
{
    const std::array<QString, 4> names = {"Arial", "Tahoma", "Verdana", "Arial"};
    return {"fontProperties",
            [names](INode& node, int index) {
                dynamic_cast<I&>(node).fontProperties()->setFaceName(names[static_cast<std::size_t>(index)]);
            },
            [names](const INode& node, int index) {
                return dynamic_cast<const I&>(node).fontProperties()->faceName() ==
                       names[static_cast<std::size_t>(index)];
            }};
}

using AidFactoryMaker = std::function<std::shared_ptr<INodeFactory>(const std::shared_ptr<IObjectRegistry>&)>;

template <class Factory>
AidFactoryMaker aidFactoryOf()
{
    return [](const std::shared_ptr<IObjectRegistry>& registry) { return std::make_shared<Factory>(registry); };
}

struct AidKind
{
    QString type;
    // Golden files <golden>.json (new) and <golden>Edited.json.
    std::string golden;
    // In JSON order, after the base item's keys.
    std::vector<std::string> ownKeys;
    AidFactoryMaker factory;
    std::vector<AidSetting> settings;
    std::optional<OwnedObjectRow> font;
};

std::vector<RowCol> cells(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<RowCol> result;
    for (const auto& [row, col] : list)
        result.emplace_back(row, col);
    return result;
}

const std::vector<AidKind>& aidKinds()
{
    using Arrow = IArrowImageItem;
    using Chain = INumberChainItem;
    using Board = IHundredNumberItem;
    using Square = IMagicSquareItem;
    using Ray = INumberRayItem;
    using Triangle = INumberTriangleItem;
    using Wheel = INumberWheelItem;
    static const std::vector<AidKind> table = {
        {"ARROWIMAGE_ITEM", "ArrowImageItem", {"fontProperties", "numBoxes", "bothDirs", "renderOperators"},
         aidFactoryOf<ArrowImageItemFactory>(),
         {aidFontSetting<Arrow>(),
          aidSetting("numBoxes", &Arrow::numBoxes, &Arrow::setNumBoxes, std::array{0, 4, -3, INT_MAX}),
          aidSetting("bothDirs", &Arrow::bothDirs, &Arrow::setBothDirs, std::array{false, true, false, true}),
          aidSetting("renderOperators", &Arrow::renderOperators, &Arrow::setRenderOperators,
                     std::array{false, true, false, true})},
         ownedFontRow<Arrow>("ARROWIMAGE_ITEM")},
        {"NUMBERCHAIN_ITEM", "NumberChainItem", {"fontProperties", "numItems"}, aidFactoryOf<NumberChainItemFactory>(),
         {aidFontSetting<Chain>(),
          aidSetting("numItems", &Chain::numItems, &Chain::setNumItems, std::array{0, 5, -1, INT_MIN})},
         ownedFontRow<Chain>("NUMBERCHAIN_ITEM")},
        {"HUNDREDNUMBER_ITEM",
         "HundredNumberItem",
         {"gridSize", "forceQuadraticCellSize", "showSolutionInManualMode", "grayOutHiddenCells", "hiddenCells"},
         aidFactoryOf<HundredNumberItemFactory>(),
         {aidSetting("gridSize", &Board::gridSize, &Board::setGridSize,
                     std::array{QSize(10, 10), QSize(10, 12), QSize(12, 10), QSize(-1, 0)}),
          aidSetting("forceQuadraticCellSize", &Board::forceQuadraticCellSize, &Board::setForceQuadraticCellSize,
                     std::array{true, false, true, false}),
          aidSetting("showSolutionInManualMode", &Board::showSolutionInManualMode,
                     &Board::setShowSolutionInManualMode, std::array{true, false, true, false}),
          aidSetting("grayOutHiddenCells", &Board::grayOutHiddenCells, &Board::setGrayOutHiddenCells,
                     std::array{false, true, false, true}),
          aidSetting("hiddenCells", &Board::hiddenCells, &Board::setHiddenCells,
                     std::array{cells({}), cells({{2, 5}, {7, 0}}), cells({{7, 0}, {2, 5}}),
                                cells({{12, 3}, {12, 3}, {-1, 0}})})},
         std::nullopt},
        {"MAGICSQUARE_ITEM", "MagicSquareItem", {"fontProperties", "size"}, aidFactoryOf<MagicSquareItemFactory>(),
         {aidFontSetting<Square>(), aidSetting("size", &Square::size, &Square::setSize, std::array{0, 5, 0, -3})},
         ownedFontRow<Square>("MAGICSQUARE_ITEM")},
        {"NUMBERRAY_ITEM",
         "NumberRayItem",
         {"fontProperties", "numSteps", "midSizeStepRepeat", "fullSizeStepRepeat", "midHighStepsOffset",
          "onlyBorderFullSizeSteps", "arrowAtEnd", "crossingStepLines"},
         aidFactoryOf<NumberRayItemFactory>(),
         {aidFontSetting<Ray>(),
          aidSetting("numSteps", &Ray::numSteps, &Ray::setNumSteps, std::array{0, 10, -10, 0}),
          aidSetting("midSizeStepRepeat", &Ray::midSizeStepRepeat, &Ray::setMidSizeStepRepeat,
                     std::array{0, 5, -1, 2}),
          aidSetting("fullSizeStepRepeat", &Ray::fullSizeStepRepeat, &Ray::setFullSizeStepRepeat,
                     std::array{0, 10, INT_MIN, 1}),
          aidSetting("midHighStepsOffset", &Ray::midHighStepsOffset, &Ray::setMidHighStepsOffset,
                     std::array{0, 3, -3, 0}),
          aidSetting("onlyBorderFullSizeSteps", &Ray::onlyBorderFullSizeSteps, &Ray::setOnlyBorderFullSizeSteps,
                     std::array{false, true, false, true}),
          aidSetting("arrowAtEnd", &Ray::arrowAtEnd, &Ray::setArrowAtEnd, std::array{false, true, false, true}),
          aidSetting("crossingStepLines", &Ray::crossingStepLines, &Ray::setCrossingStepLines,
                     std::array{false, true, false, true})},
         ownedFontRow<Ray>("NUMBERRAY_ITEM")},
        {"NUMBERTRIANGLE_ITEM",
         "NumberTriangleItem",
         {"arithmeticOperation", "showSolutionInManualMode"},
         aidFactoryOf<NumberTriangleItemFactory>(),
         {aidSetting("arithmeticOperation", &Triangle::arithmeticOperation, &Triangle::setArithmeticOperation,
                     std::array{ArithmeticOperation::Addition, ArithmeticOperation::Wildcard,
                                ArithmeticOperation::Division, ArithmeticOperation::AddSubMulDiv}),
          aidSetting("showSolutionInManualMode", &Triangle::showSolutionInManualMode,
                     &Triangle::setShowSolutionInManualMode, std::array{true, false, true, false})},
         std::nullopt},
        {"NUMBERWHEEL_ITEM", "NumberWheelItem", {"fontProperties", "numSegments", "numRings"},
         aidFactoryOf<NumberWheelItemFactory>(),
         {aidFontSetting<Wheel>(),
          aidSetting("numSegments", &Wheel::numSegments, &Wheel::setNumSegments, std::array{6u, 0u, 12u, UINT_MAX}),
          aidSetting("numRings", &Wheel::numRings, &Wheel::setNumRings, std::array{2u, 3u, 0u, 1u})},
         ownedFontRow<Wheel>("NUMBERWHEEL_ITEM")},
    };
    return table;
}

const AidKind& aidKind(const QString& type)
{
    const auto& kinds = aidKinds();
    return *std::find_if(kinds.begin(), kinds.end(), [&type](const AidKind& kind) { return kind.type == type; });
}

void editEveryAidSetting(const AidKind& kind, INode& node)
{
    for (const AidSetting& setting : kind.settings)
        setting.set(node, 1);
}

void rememberVerdanaAt20(ApplicationMemory& memory)
{
    memory.writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 20);
    memory.writeString(QStringLiteral("App.TextFormat.FontName"), QStringLiteral("Verdana"));
}

std::shared_ptr<IFontProperties> ownFont(const AidKind& kind, INode& node)
{
    return std::dynamic_pointer_cast<IFontProperties>(kind.font->get(node));
}

// A trace of a hostile value without writing out a huge one.
std::string shortText(const Json& value)
{
    if (value.is_array() && value.size() > 8)
        return "an array of " + std::to_string(value.size()) + " elements";
    return value.dump().substr(0, 60);
}

class NumberAidItemsTest : public ::testing::Test
{
protected:
    std::shared_ptr<INode> create(const AidKind& kind) const
    {
        auto node = services.nodeFactory->createNode(kind.type);
        EXPECT_EQ(node->type(), kind.type);
        return node;
    }

    // Reading value under key fails with the framework's error naming the key and keeps the key's value.
    void expectRefused(const AidKind& kind, const std::string& key, const Json& value, const std::string& cause) const
    {
        SCOPED_TRACE(kind.golden + " " + key + ": " + shortText(value));
        const auto item = create(kind);
        editEveryAidSetting(kind, *item);
        const Json before = save(*item);
        Json json = before;
        json[key] = value;
        const std::string message = thrownMessage<BaseException>([&] { load(*item, json, services); });
        EXPECT_NE(message.find("Failed to deserialize Framework B property '" + key + "'"), std::string::npos)
            << message;
        EXPECT_NE(message.find(cause), std::string::npos) << message;
        EXPECT_EQ(save(*item)[key], before[key]);
    }

    ModelServices services;
};

} // namespace

TEST_F(NumberAidItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBack)
{
    rememberVerdanaAt20(*services.memory);
    for (const AidKind& kind : aidKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto fresh = create(kind);
        const auto edited = create(kind);
        editEveryAidSetting(kind, *edited);
        const Json freshJson = save(*fresh);
        EXPECT_FALSE(freshJson.contains("$(type)"));
        const std::vector<std::string> keys = keysOf(freshJson);
        ASSERT_GT(keys.size(), kind.ownKeys.size());
        EXPECT_EQ(keys.front(), "autoGenerateResults");
        EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(kind.ownKeys.size()), keys.end()),
                  kind.ownKeys);
        expectGolden(freshJson, kind.golden + ".json");
        expectGolden(save(*edited), kind.golden + "Edited.json");

        // Only a stored font that differs from the item's emits, once, through the font.
        const int editedEmissions = kind.font ? 1 : 0;
        for (const auto& [file, expected, emissions] : {std::tuple{kind.golden + ".json", fresh, 0},
                                                        std::tuple{kind.golden + "Edited.json", edited, editedEmissions}}) {
            SCOPED_TRACE(file);
            const Json json = readGolden(file);
            const auto read = create(kind);
            SignalCounter counter(read->changedSignal());
            load(*read, json, services);
            EXPECT_EQ(counter.count(), emissions);
            EXPECT_TRUE(*read == *expected);
            EXPECT_EQ(save(*read), json);
        }
    }
}

TEST_F(NumberAidItemsTest, KindsAreFoundThroughTheLoadedModelLibraries)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    for (const AidKind& kind : aidKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto node = nodes->createNode(kind.type);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->type(), kind.type);
        const auto edited = nodes->createNode(kind.type);
        editEveryAidSetting(kind, *edited);
        const auto read = nodes->createNode(kind.type);
        load(*read, save(*edited), services);
        EXPECT_TRUE(*read == *edited);
    }
}

TEST_F(NumberAidItemsTest, FactoriesMakeOnlyTheirOwnKind)
{
    for (const AidKind& kind : aidKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto factory = kind.factory(services.registry);
        const auto item = std::dynamic_pointer_cast<IItem>(factory->createNode(kind.type));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type(), kind.type);
        EXPECT_NE(item->hierarchy(), nullptr);
        EXPECT_EQ(item->supportedGeneratorMode(), IItem::ManualModeAndResultGenerator);
        EXPECT_TRUE(item->isManualModeSupported());
        EXPECT_TRUE(item->isResultGeneratorSupported());
        for (const AidSetting& setting : kind.settings)
            EXPECT_TRUE(setting.holds(*item, 0)) << setting.key;

        std::vector<QString> others = {"", kind.type.toLower()};
        for (const AidKind& other : aidKinds())
            if (other.type != kind.type)
                others.push_back(other.type);
        for (const QString& type : others)
            EXPECT_EQ(factory->createNode(type), nullptr) << type.toStdString();
    }
}

TEST_F(NumberAidItemsTest, ARegistryWithoutTheApplicationMemoryThrowsTheLookupsMessage)
{
    LogCapture capture;
    const auto bare = std::make_shared<ObjectRegistry>();
    const std::string lookup =
        thrownMessage<BaseException>([&] { bare->getObject<IApplicationMemory>(IApplicationMemory::ID); });
    ASSERT_FALSE(lookup.empty());
    for (const AidKind& kind : aidKinds()) {
        SCOPED_TRACE(kind.golden);
        std::shared_ptr<INode> made;
        const std::string message =
            thrownMessage<BaseException>([&] { made = kind.factory(bare)->createNode(kind.type); });
        EXPECT_EQ(message, lookup);
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(NumberAidItemsTest, FontsFollowTheApplicationMemory)
{
    const std::vector<std::tuple<std::string, std::function<void(ApplicationMemory&)>, int, QString>> memories = {
        {"Verdana at 20", rememberVerdanaAt20, 20, "Verdana"},
        {"empty", [](ApplicationMemory&) {}, 14, "Arial"},
        {"stored size 0",
         [](ApplicationMemory& memory) { memory.writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 0); },
         14, "Arial"},
    };
    for (const auto& [name, fill, height, face] : memories) {
        ModelServices fixture;
        fill(*fixture.memory);
        for (const AidKind& kind : aidKinds()) {
            SCOPED_TRACE(name + " " + kind.golden);
            const auto node = kind.factory(fixture.registry)->createNode(kind.type);
            ASSERT_NE(node, nullptr);
            const auto base = dynamic_cast<BaseItem&>(*node).baseFontProperties();
            EXPECT_EQ(base->height(), height);
            EXPECT_EQ(base->faceName(), face);
            if (!kind.font) {
                EXPECT_FALSE(save(*node).contains("fontProperties"));
                continue;
            }
            const auto own = ownFont(kind, *node);
            EXPECT_EQ(own->height(), height);
            EXPECT_EQ(own->faceName(), face);
            EXPECT_NE(own, base);
        }
    }
}

TEST_F(NumberAidItemsTest, OwnFontsAreCopiedIntoAndRelayedAsTheItemsChanges)
{
    for (const AidKind& kind : aidKinds())
        if (kind.font)
            expectOwnedObjectRules(*kind.font, services);

    // An equal font changes nothing; one differing in three fields is one change.
    for (const AidKind& kind : aidKinds()) {
        if (!kind.font)
            continue;
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        const auto own = ownFont(kind, *item);
        SignalCounter counter(item->changedSignal());
        kind.font->set(*item, own->copy());
        EXPECT_EQ(counter.count(), 0);
        const auto other = own->copy();
        other->setHeight(31);
        other->setFaceName(QStringLiteral("Tahoma"));
        other->setItalic(1);
        kind.font->set(*item, other);
        EXPECT_EQ(counter.count(), 1);
        EXPECT_EQ(ownFont(kind, *item), own);
        EXPECT_TRUE(*own == *other);
    }
}

TEST_F(NumberAidItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    for (const AidKind& kind : aidKinds()) {
        for (const AidSetting& setting : kind.settings) {
            SCOPED_TRACE(kind.golden + "::" + setting.key);
            const auto item = create(kind);
            std::vector<EmissionStep> steps = {
                {"same", [&] { setting.set(*item, 0); }, 0},
                {"new", [&] { setting.set(*item, 1); }, 1},
                {"again", [&] { setting.set(*item, 1); }, 0},
            };
            const auto hold = holdSteps(
                item->changedSignal(), [&] { setting.set(*item, 2); }, [&] { setting.set(*item, 3); });
            steps.insert(steps.end(), hold.begin(), hold.end());
            expectEmissions(item->changedSignal(), steps);
            EXPECT_TRUE(setting.holds(*item, 2));
        }
    }
}

TEST_F(NumberAidItemsTest, EqualityTakesEveryMemberAndNeverCrossesKinds)
{
    std::vector<std::shared_ptr<INode>> news;
    for (const AidKind& kind : aidKinds()) {
        const auto a = create(kind);
        const auto b = create(kind);
        EXPECT_TRUE(*a == *b) << kind.golden;
        for (const AidSetting& setting : kind.settings) {
            SCOPED_TRACE(kind.golden + "::" + setting.key);
            setting.set(*b, 1);
            EXPECT_FALSE(*a == *b);
            EXPECT_TRUE(*b != *a);
            setting.set(*b, 0);
            EXPECT_TRUE(*a == *b);
        }
        // A base member takes part as well.
        dynamic_cast<BaseItem&>(*b).setEditable(false);
        EXPECT_FALSE(*a == *b) << kind.golden;
        news.push_back(a);
    }
    for (const auto& a : news)
        for (const auto& b : news)
            EXPECT_EQ(*a == *b, a == b) << a->type().toStdString() << " " << b->type().toStdString();

    // Equal base members and equal fonts: still two kinds.
    const auto arrow = services.create<ArrowImageItem>("ARROWIMAGE_ITEM");
    const auto chain = services.create<NumberChainItem>("NUMBERCHAIN_ITEM");
    ASSERT_TRUE(arrow->BaseItem::equals(*chain));
    ASSERT_TRUE(*arrow->fontProperties() == *chain->fontProperties());
    EXPECT_FALSE(arrow->equals(*chain));
    EXPECT_FALSE(chain->equals(*arrow));

    // The board compares property by property, hidden cells in order.
    const auto board = services.create<IHundredNumberItem>("HUNDREDNUMBER_ITEM");
    const auto other = services.create<IHundredNumberItem>("HUNDREDNUMBER_ITEM");
    board->setHiddenCells(cells({{2, 5}, {7, 0}}));
    other->setHiddenCells(cells({{7, 0}, {2, 5}}));
    EXPECT_FALSE(*board == *other);
    other->setHiddenCells(cells({{2, 5}, {7, 0}}));
    EXPECT_TRUE(*board == *other);
}

TEST_F(NumberAidItemsTest, ValuesAreStoredAndWrittenAsGiven)
{
    struct StoredCase
    {
        QString type;
        std::function<void(INode&)> edit;
        std::string key;
        Json written;
    };
    const std::vector<StoredCase> cases = {
        {"ARROWIMAGE_ITEM", [](INode& n) { dynamic_cast<IArrowImageItem&>(n).setNumBoxes(-3); }, "numBoxes", -3},
        {"NUMBERCHAIN_ITEM", [](INode& n) { dynamic_cast<INumberChainItem&>(n).setNumItems(-1); }, "numItems", -1},
        {"NUMBERRAY_ITEM", [](INode& n) { dynamic_cast<INumberRayItem&>(n).setMidHighStepsOffset(-7); },
         "midHighStepsOffset", -7},
        {"MAGICSQUARE_ITEM",
         [](INode& n) {
             auto& square = dynamic_cast<IMagicSquareItem&>(n);
             square.setSize(5);
             SignalCounter counter(square.changedSignal());
             square.setSize(0);
             EXPECT_EQ(counter.count(), 1);
         },
         "size", 0},
        {"NUMBERTRIANGLE_ITEM",
         [](INode& n) { dynamic_cast<INumberTriangleItem&>(n).setArithmeticOperation(ArithmeticOperation::Wildcard); },
         "arithmeticOperation", "Wildcard"},
        {"NUMBERWHEEL_ITEM", [](INode& n) { dynamic_cast<INumberWheelItem&>(n).setNumSegments(0); }, "numSegments", 0},
        {"NUMBERWHEEL_ITEM", [](INode& n) { dynamic_cast<INumberWheelItem&>(n).setNumRings(4000000000u); },
         "numRings", 4000000000u},
        {"HUNDREDNUMBER_ITEM", [](INode& n) { dynamic_cast<IHundredNumberItem&>(n).setGridSize(QSize(10, 12)); },
         "gridSize", Json::array({10, 12})},
        {"HUNDREDNUMBER_ITEM",
         [](INode& n) { dynamic_cast<IHundredNumberItem&>(n).setHiddenCells(cells({{12, 3}, {12, 3}})); },
         "hiddenCells", Json::parse(R"([{"row": 12, "col": 3}, {"row": 12, "col": 3}])")},
    };
    for (const StoredCase& stored : cases) {
        SCOPED_TRACE(stored.type.toStdString() + " " + stored.key);
        const auto item = create(aidKind(stored.type));
        stored.edit(*item);
        const Json json = save(*item);
        EXPECT_EQ(json[stored.key], stored.written);
        const auto read = create(aidKind(stored.type));
        load(*read, json, services);
        EXPECT_TRUE(*read == *item);
    }
    // Wheel counts are unsigned numbers in the JSON.
    const auto wheel = create(aidKind("NUMBERWHEEL_ITEM"));
    EXPECT_TRUE(save(*wheel)["numSegments"].is_number_unsigned());
    EXPECT_TRUE(save(*wheel)["numRings"].is_number_unsigned());
}

TEST_F(NumberAidItemsTest, HiddenCellsReadAndHandOutCopies)
{
    const auto board = services.create<IHundredNumberItem>("HUNDREDNUMBER_ITEM");
    SignalCounter counter(board->changedSignal());
    const std::vector<std::pair<Json, std::vector<RowCol>>> reads = {
        {Json::parse(R"([{"row": 1, "col": 2}])"), cells({{1, 2}})},
        {Json::parse(R"([null])"), cells({{0, 0}})},
        {Json::parse(R"([{"row": 3}, {"col": 4}, {}])"), cells({{3, 0}, {0, 4}, {0, 0}})},
        {Json::parse(R"([{"col": 9, "row": -2}, {"row": 9, "col": 9}, {"row": 9, "col": 9}])"),
         cells({{-2, 9}, {9, 9}, {9, 9}})},
        {nullptr, {}},
        {Json::array(), {}},
    };
    for (const auto& [stored, expected] : reads) {
        SCOPED_TRACE(stored.dump());
        Json json = save(*board);
        json["hiddenCells"] = stored;
        load(*board, json, services);
        EXPECT_EQ(board->hiddenCells(), expected);
    }
    EXPECT_EQ(counter.count(), 0);

    board->setHiddenCells(cells({{2, 5}}));
    auto copy = board->hiddenCells();
    copy.front().setRow(8);
    copy.emplace_back(1, 1);
    EXPECT_EQ(board->hiddenCells(), cells({{2, 5}}));

    // A cell writes its two keys, row first, and nothing else.
    EXPECT_EQ(writeJson(RowCol(4, -1)).dump(), R"({"row":4,"col":-1})");
    const RowCol original(6, 7);
    RowCol copied(original);
    EXPECT_EQ(writeJson(copied), writeJson(original));
    copied = RowCol(1, 2);
    EXPECT_EQ(copied, RowCol(1, 2));
    EXPECT_EQ(writeJson(copied).dump(), R"({"row":1,"col":2})");
}

TEST_F(NumberAidItemsTest, MissingKeysKeepTheValuesAndEmitNothing)
{
    for (const AidKind& kind : aidKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        editEveryAidSetting(kind, *item);
        const Json before = save(*item);
        SignalCounter counter(item->changedSignal());
        load(*item, Json::object(), services);
        Json withoutOwnKeys = before;
        for (const std::string& key : kind.ownKeys)
            withoutOwnKeys.erase(key);
        load(*item, withoutOwnKeys, services);
        EXPECT_EQ(save(*item), before);
        EXPECT_EQ(counter.count(), 0);
    }
}

TEST_F(NumberAidItemsTest, HostileValuesFailNamingTheKeyWithinBounds)
{
    Json deep = 1;
    for (int level = 0; level < 300; ++level) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    Json deepObject = 1;
    for (int level = 0; level < 300; ++level)
        deepObject = Json{{"row", std::move(deepObject)}};
    const Json manyNumbers(std::size_t{1000000}, Json(1));
    const std::string outOfRange = "out of range";
    const std::vector<std::tuple<QString, std::string, Json, std::string>> cases = {
        {"HUNDREDNUMBER_ITEM", "gridSize", Json::array({1}), ""},
        {"HUNDREDNUMBER_ITEM", "gridSize", "x", ""},
        {"HUNDREDNUMBER_ITEM", "gridSize", nullptr, ""},
        {"HUNDREDNUMBER_ITEM", "gridSize", Json::array({"10", 10}), ""},
        {"HUNDREDNUMBER_ITEM", "gridSize", deep, ""},
        {"HUNDREDNUMBER_ITEM", "hiddenCells", manyNumbers, ""},
        {"HUNDREDNUMBER_ITEM", "hiddenCells", Json::array({deepObject}), ""},
        {"HUNDREDNUMBER_ITEM", "hiddenCells", Json::parse(R"([{"row": "1", "col": 2}])"), "row"},
        {"HUNDREDNUMBER_ITEM", "forceQuadraticCellSize", 1, "boolean"},
        {"NUMBERWHEEL_ITEM", "numSegments", -1, outOfRange},
        {"NUMBERWHEEL_ITEM", "numSegments", 1e300, outOfRange},
        {"NUMBERWHEEL_ITEM", "numRings", deep, "number"},
        {"ARROWIMAGE_ITEM", "numBoxes", "4", "number"},
        {"ARROWIMAGE_ITEM", "bothDirs", deep, "boolean"},
        {"NUMBERCHAIN_ITEM", "numItems", nullptr, "number"},
        {"MAGICSQUARE_ITEM", "size", 1e300, outOfRange},
        {"NUMBERRAY_ITEM", "numSteps", Json::object(), "number"},
        {"NUMBERRAY_ITEM", "fontProperties", deep, "not an object"},
        {"NUMBERTRIANGLE_ITEM", "showSolutionInManualMode", "true", "boolean"},
    };
    LogCapture capture;
    const ThreadCpuTimer cpu;
    for (const auto& [type, key, value, cause] : cases)
        expectRefused(aidKind(type), key, value, cause);
    // Ten times what the sanitizer build takes (about 0.9 s, most of it copying the million-element list).
    EXPECT_LT(cpu.milliseconds(), 30000.0);

    // A name outside the table, a number or null read as the first operation.
    const auto triangle = services.create<INumberTriangleItem>("NUMBERTRIANGLE_ITEM");
    for (const Json& value : {Json("wildcard"), Json(999), Json(nullptr), deep}) {
        SCOPED_TRACE(shortText(value));
        triangle->setArithmeticOperation(ArithmeticOperation::Division);
        Json json = save(*triangle);
        json["arithmeticOperation"] = value;
        load(*triangle, json, services);
        EXPECT_EQ(triangle->arithmeticOperation(), ArithmeticOperation::Addition);
    }
}
