#include "ItemKindTestSupport.h"
#include "ItemModelTestSupport.h"

#include <Tessel/INumberComparisonItem.h>
#include <Tessel/INumberOperationsItem.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/NumberComparisonItem.h>
#include <Tessel/impl/NumberComparisonItemFactory.h>
#include <Tessel/impl/NumberOperationsItem.h>
#include <Tessel/impl/NumberOperationsItemConfig.h>
#include <Tessel/impl/NumberOperationsItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

std::vector<SettingRow> numberComparisonRows()
{
    using I = INumberComparisonItem;
    return {
        settingRow<I>("numRows", &I::numRows, &I::setNumRows, std::array{1, 3, 0, -2}),
        settingRow<I>("numColumns", &I::numColumns, &I::setNumColumns, std::array{1, 2, INT_MAX, INT_MIN}),
        settingRow<I>("showSolutionInManualMode", &I::showSolutionInManualMode, &I::setShowSolutionInManualMode,
                      std::array{true, false, true, false}),
        settingRow<I>("rowSpacingFactor", &I::rowSpacingFactor, &I::setRowSpacingFactor,
                      std::array{1.0, 1.5, -0.25, 0.0}),
    };
}

// One count of the configuration, set by handing the item a copy of its configuration with another
// value.
SettingRow setConfigRow(std::string via, int (INumberOperationsItemConfig::*get)() const,
                        void (INumberOperationsItemConfig::*set)(int), std::array<int, 4> values)
{
    using I = INumberOperationsItem;
    return settingRow<I, int>(
        "config", std::move(via), [get](const I& item) { return ((*item.config()).*get)(); },
        [set](I& item, const int& count) {
            auto config = std::make_shared<NumberOperationsItemConfig>(*item.config());
            ((*config).*set)(count);
            dynamic_cast<NumberOperationsItem&>(item).setConfig(config);
        },
        values);
}

std::vector<SettingRow> numberOperationsRows()
{
    using I = INumberOperationsItem;
    using Config = INumberOperationsItemConfig;
    auto rows = ownFontRows<I>();
    const std::vector<SettingRow> own = {
        settingRow<I>("spacingFactor", &I::spacingFactor, &I::setSpacingFactor,
                      std::array{1.0f, 1.25f, 0.0f, -3.5f}),
        settingRow<I>("alwaysShowRemSymbol", &I::alwaysShowRemSymbol, &I::setAlwaysShowRemSymbol,
                      std::array{true, false, true, false}),
        // A change made through the configuration the item hands out is the item's change.
        settingRow<I, int>(
            "config", "config()->setNumColumns", [](const I& item) { return item.config()->numColumns(); },
            [](I& item, const int& count) { item.config()->setNumColumns(count); }, std::array{1, 4, 0, -1}),
        settingRow<I, bool>(
            "config", "config()->setShowRemainderFields",
            [](const I& item) { return item.config()->showRemainderFields(); },
            [](I& item, const bool& show) { item.config()->setShowRemainderFields(show); },
            std::array{false, true, false, true}),
        // Another configuration's values are copied into the item's own.
        setConfigRow("setConfig", &Config::numRowsPerBlock, &Config::setNumRowsPerBlock, std::array{1, 5, 0, -2}),
        setConfigRow("setConfig blocks", &Config::numBlocksPerColumn, &Config::setNumBlocksPerColumn,
                     std::array{1, 3, -1, 0}),
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

struct NumberKind : ItemKindCase
{
    // Keys read into the item's own objects.
    std::vector<std::string> objectKeys;
};

const std::vector<NumberKind>& numberKinds()
{
    static const std::vector<NumberKind> table = {
        {{"NUMBERCOMPARISON_ITEM", "NumberComparisonItem", factoryOf<NumberComparisonItemFactory>(),
          IItem::ManualModeAndResultGenerator,
          {"numRows", "numColumns", "showSolutionInManualMode", "rowSpacingFactor"},
          numberComparisonRows(), nullptr},
         {}},
        {{"NUMBEROPERATIONS_ITEM", "NumberOperationsItem", factoryOf<NumberOperationsItemFactory>(),
          IItem::ManualModeAndResultGenerator, {"fontProperties", "spacingFactor", "alwaysShowRemSymbol", "config"},
          numberOperationsRows(), nullptr},
         {"fontProperties", "config"}},
    };
    return table;
}

class NumberItemsTest : public ItemKindTest
{
protected:
    std::shared_ptr<NumberComparisonItem> comparison(int rows, int columns,
                                                     const std::vector<LineChild>& children) const
    {
        auto item = services.create<NumberComparisonItem>("NUMBERCOMPARISON_ITEM");
        item->setNumRows(rows);
        item->setNumColumns(columns);
        appendLineChildren(*item, children, services);
        return item;
    }
};

// Counts how often the comparison walk looks at it.
class VisitCountingTextLine : public TextLineItem
{
public:
    explicit VisitCountingTextLine(int& visits) : m_visits(visits) {}

    ItemVisibility visibility() const override
    {
        ++m_visits;
        return TextLineItem::visibility();
    }

private:
    int& m_visits;
};

} // namespace

TEST_F(NumberItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(numberKinds());
}

TEST_F(NumberItemsTest, DefaultConfigurationMatchesItsGoldenFileAndIsMadeByTypeIdOrRunTimeName)
{
    const NumberOperationsItemConfig defaults;
    EXPECT_EQ(defaults.numColumns(), 1);
    EXPECT_EQ(defaults.numBlocksPerColumn(), 1);
    EXPECT_EQ(defaults.numRowsPerBlock(), 1);
    EXPECT_FALSE(defaults.showRemainderFields());
    EXPECT_EQ(defaults.rowCount(), 1);
    NumberOperationsItemConfig fresh(3, 2, 5);
    expectGoldenFile<INumberOperationsItemConfig>("NumberOperationsItemConfig.json", defaults, fresh);

    Json json = readGolden("NumberOperationsItemConfig.json");
    json["$(type)"] = typeid(NumberOperationsItemConfig).name();
    json["numColumns"] = 4;
    const auto byName = readThroughFactory<INumberOperationsItemConfig>(json);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(typeid(*byName), typeid(NumberOperationsItemConfig));
    EXPECT_EQ(byName->numColumns(), 4);
    EXPECT_EQ(writeJson(*byName)["$(type)"], "NumberOperationsItemConfig");
}

TEST_F(NumberItemsTest, FactoriesMakeOnlyTheirOwnKindWithDefaultComponents)
{
    for (const NumberKind& number : numberKinds()) {
        const auto factory = number.factory.make(services.registry);
        const std::vector<QString> others = {"TEXTLINE_ITEM", "MATHGRID_ITEM", number.type + "S"};
        expectFactoryMakesItsKind(number, *factory, otherKindTypes(numberKinds(), number, others),
                                  *services.nodeFactory);
        EXPECT_TRUE(dynamic_cast<IItem&>(*factory->createNode(number.type)).solutions().isEmpty());
    }
}

TEST_F(NumberItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    expectEverySetterEmissions(numberKinds());
}

TEST_F(NumberItemsTest, NonFiniteFactorsAreKeptAndEmitEveryTimeButCannotBeSaved)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Factor
    {
        QString type;
        std::string key;
        std::function<void(INode&, double)> set;
    };
    const std::vector<Factor> factors = {
        {"NUMBERCOMPARISON_ITEM", "rowSpacingFactor",
         [](INode& node, double value) { dynamic_cast<INumberComparisonItem&>(node).setRowSpacingFactor(value); }},
        {"NUMBEROPERATIONS_ITEM", "spacingFactor",
         [](INode& node, double value) {
             dynamic_cast<INumberOperationsItem&>(node).setSpacingFactor(static_cast<float>(value));
         }},
    };
    LogCapture capture;
    for (const Factor& factor : factors) {
        for (const double value : {std::nan(""), inf, -inf}) {
            SCOPED_TRACE(factor.key + " " + std::to_string(value));
            const auto item = services.nodeFactory->createNode(factor.type);
            SignalCounter counter(item->changedSignal());
            factor.set(*item, value);
            factor.set(*item, value);
            EXPECT_EQ(counter.count(), std::isnan(value) ? 2 : 1);
            const std::string message = thrownMessage<BaseException>([&] { save(*item); });
            EXPECT_NE(message.find("non-finite"), std::string::npos) << message;
            EXPECT_NE(message.find("/" + factor.key), std::string::npos) << message;
            factor.set(*item, 1.0);
            EXPECT_TRUE(*item == *services.nodeFactory->createNode(factor.type));
        }
    }
}

TEST_F(NumberItemsTest, EqualityFollowsEveryPropertyAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(numberKinds());
}

TEST_F(NumberItemsTest, ReadingTheKindsOwnPlainKeysEmitsNothing)
{
    for (const NumberKind& number : numberKinds())
        expectReadingPlainKeysEmitsNothing(number, number.objectKeys);
}

TEST_F(NumberItemsTest, ItemFontsTakeTheUsersTextFormatApartFromTheBaseFont)
{
    struct Memory
    {
        std::string name;
        std::function<void(ApplicationMemory&)> fill;
    };
    const std::vector<Memory> memories = {
        {"Verdana at 20",
         [](ApplicationMemory& memory) {
             memory.writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 20);
             memory.writeString(QStringLiteral("App.TextFormat.FontName"), QStringLiteral("Verdana"));
         }},
        {"empty", [](ApplicationMemory&) {}},
    };
    for (const Memory& memory : memories) {
        SCOPED_TRACE(memory.name);
        ModelServices fixture;
        memory.fill(*fixture.memory);
        const FontProperties remembered(fixture.memory);
        const auto item = std::dynamic_pointer_cast<NumberOperationsItem>(
            NumberOperationsItemFactory(fixture.registry).createNode("NUMBEROPERATIONS_ITEM"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(*item->fontProperties() == remembered);
        EXPECT_NE(item->fontProperties(), item->baseFontProperties());
        item->baseFontProperties()->setHeight(99);
        EXPECT_TRUE(*item->fontProperties() == remembered);
    }
    // Made by its constructor alone the item keeps the built-in font.
    EXPECT_TRUE(*NumberOperationsItem().fontProperties() == FontProperties());
}

TEST_F(NumberItemsTest, ConfigurationCountsAssignmentAndCopies)
{
    NumberOperationsItemConfig config(3, 2, 5);
    SignalCounter counter(config.changedSignal());
    EXPECT_EQ(config.rowCount(), 30);
    EXPECT_FALSE(config.showRemainderFields());

    // Zero and negative counts are kept; in-range products come out as they are.
    config.setNumColumns(0);
    EXPECT_EQ(config.rowCount(), 0);
    config.setNumColumns(3);
    config.setNumRowsPerBlock(-2);
    EXPECT_EQ(config.numRowsPerBlock(), -2);
    EXPECT_EQ(config.rowCount(), -12);
    EXPECT_EQ(counter.count(), 3);

    // A product outside int is 0, with a warning.
    struct Product
    {
        int columns, blocks, rows, expected;
    };
    for (const Product& p : {Product{INT_MAX, INT_MAX, INT_MAX, 0}, Product{65536, 65536, 1, 0},
                             Product{-65536, 32768, 1, INT_MIN}, Product{INT_MIN, -1, 1, 0},
                             Product{INT_MAX, 1, 1, INT_MAX}, Product{46341, 46341, -1, 0}}) {
        SCOPED_TRACE(std::to_string(p.columns) + " x " + std::to_string(p.blocks) + " x " + std::to_string(p.rows));
        LogCapture capture;
        const NumberOperationsItemConfig product(p.columns, p.blocks, p.rows);
        EXPECT_EQ(product.rowCount(), p.expected);
        const bool warned = !capture.entries().empty();
        EXPECT_EQ(warned, p.expected == 0);
    }

    // Assignment compares and delays: all four differ, one emission; equal, none.
    counter.reset();
    NumberOperationsItemConfig other(7, 8, 9);
    other.setShowRemainderFields(true);
    config = other;
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(config, other));
    config = static_cast<const INumberOperationsItemConfig&>(other);
    EXPECT_EQ(counter.count(), 1);

    // Copying property by property and reading emit nothing.
    const NumberOperationsItemConfig defaults;
    config.assignFrom(&defaults);
    EXPECT_TRUE(sameValues(config, defaults));
    readJson(config, writeJson(other));
    EXPECT_TRUE(sameValues(config, other));
    EXPECT_EQ(counter.count(), 1);

    // A copy has its own values and signal: its changes never reach the source's listeners.
    NumberOperationsItemConfig copy(config);
    const NumberOperationsItemConfig copyOfInterface(static_cast<const INumberOperationsItemConfig&>(config));
    EXPECT_TRUE(sameValues(copy, config));
    EXPECT_TRUE(sameValues(copyOfInterface, config));
    copy.setNumColumns(1);
    copy = defaults;
    EXPECT_EQ(config.numColumns(), 7);
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(NumberItemsTest, ComparisonSolutionsFollowTheLayoutOfTheTasks)
{
    using C = LineChild;
    const auto equation = [](const char* content) { return C{C::Equation, content, ItemVisibility::ResultOnly}; };
    struct Layout
    {
        std::string name;
        int rows;
        int columns;
        std::vector<LineChild> children;
        QList<QString> expected;
    };
    const std::vector<LineChild> oneTask = {shownTaskLine("3"), resultTaskLine("<"), shownTaskLine("5")};
    const std::vector<Layout> layouts = {
        {"no children", 1, 1, {}, {}},
        {"no rows", 0, 1, oneTask, {}},
        {"no columns", 1, 0, oneTask, {}},
        {"negative rows", -1, 1, oneTask, {}},
        {"both negative", INT_MIN, -1, oneTask, {}},
        {"Always, ResultOnly, Always", 1, 1, oneTask, {"<"}},
        {"another item kind uses up the first place", 1, 1,
         {{C::OtherItem, ""}, resultTaskLine("a"), resultTaskLine("b"), resultTaskLine("c")}, {"a", "b"}},
        {"non-items use up no place", 1, 1,
         {resultTaskLine("a"), {C::Page, ""}, resultTaskLine("b"), {C::Page, ""}, resultTaskLine("c")}, {"a", "b", "c"}},
        {"surplus children play no part", 1, 1, {shownTaskLine("1"), resultTaskLine(">"), shownTaskLine("0"), resultTaskLine("=")},
         {">"}},
        {"missing children", 2, 1, {shownTaskLine("1"), resultTaskLine("=")}, {"="}},
        {"two by two in child order", 2, 2,
         {shownTaskLine("1"), resultTaskLine("<"), shownTaskLine("2"), shownTaskLine("4"), resultTaskLine(">"), shownTaskLine("3"),
          shownTaskLine("5"), resultTaskLine("="), shownTaskLine("5"), shownTaskLine("0"), resultTaskLine("<"), shownTaskLine("9")},
         {"<", ">", "=", "<"}},
        {"equation state", 1, 1, {shownTaskLine("2+2"), equation("="), shownTaskLine("4")}, {"="}},
        {"empty text", 1, 1, {shownTaskLine("1"), resultTaskLine(""), shownTaskLine("2")}, {""}},
        {"no state", 1, 1, {shownTaskLine("1"), {C::NoState, "", ItemVisibility::ResultOnly}, shownTaskLine("2")}, {}},
        {"other visibilities", 1, 1,
         {{C::Text, "a", ItemVisibility::ResultOnlyWithUnderscore}, {C::Text, "b", ItemVisibility::Never},
          {C::Text, "c", ItemVisibility::OpSignAlways}},
         {}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const auto item = comparison(layout.rows, layout.columns, layout.children);
        EXPECT_EQ(item->solutions(), layout.expected);
        // Read afresh on every call.
        item->hierarchy()->appendChild(makeChildTextLine("late", ItemVisibility::ResultOnly));
        const bool roomForMore = layout.rows > 0 && layout.columns > 0 &&
                                 layout.children.size() < static_cast<std::size_t>(3 * layout.rows * layout.columns);
        EXPECT_EQ(item->solutions().size(), layout.expected.size() + (roomForMore ? 1 : 0));
    }
}

TEST_F(NumberItemsTest, ComparisonWalkEndsWithTheChildrenWhateverTheCounts)
{
    const auto item = comparison(INT_MAX, INT_MAX, {});
    int visits = 0;
    QList<QString> expected;
    for (int index = 0; index < 30; ++index) {
        auto line = std::make_shared<VisitCountingTextLine>(visits);
        auto state = std::make_shared<TextLineEditorTextState>();
        state->setText(QString::number(index));
        line->setState(state);
        line->setVisibility(ItemVisibility::ResultOnly);
        installDefaultComponents(line);
        item->hierarchy()->appendChild(line);
        expected.append(QString::number(index));
    }
    visits = 0;
    EXPECT_EQ(item->solutions(), expected);
    EXPECT_EQ(visits, 30);
}

TEST_F(NumberItemsTest, HostileDocumentsKeepValuesOrFailNamingTheKey)
{
    const std::string outOfRange = "out of range";
    const Json deep = nestedJsonArrays(1, 300);
    const Json configType = "NumberOperationsItemConfig";
    const std::vector<HostileValue> cases = {
        {"NUMBERCOMPARISON_ITEM", {"numRows", "3", "type must be number, but is string"}},
        {"NUMBERCOMPARISON_ITEM", {"numColumns", 1e300, outOfRange}},
        {"NUMBERCOMPARISON_ITEM", {"numColumns", Json::object(), "type must be number, but is object"}},
        {"NUMBERCOMPARISON_ITEM", {"showSolutionInManualMode", 1, "type must be boolean, but is number"}},
        {"NUMBERCOMPARISON_ITEM", {"rowSpacingFactor", nullptr, "type must be number, but is null"}},
        {"NUMBERCOMPARISON_ITEM", {"rowSpacingFactor", deep, "type must be number, but is array"}},
        {"NUMBEROPERATIONS_ITEM", {"spacingFactor", nullptr, "type must be number, but is null"}},
        {"NUMBEROPERATIONS_ITEM", {"spacingFactor", 1e300, outOfRange}},
        {"NUMBEROPERATIONS_ITEM", {"spacingFactor", "1", "type must be number, but is string"}},
        {"NUMBEROPERATIONS_ITEM", {"alwaysShowRemSymbol", nullptr, "type must be boolean, but is null"}},
        {"NUMBEROPERATIONS_ITEM", {"fontProperties", nullptr, ""}},
        {"NUMBEROPERATIONS_ITEM", {"fontProperties", Json{{"$(type)", "FontProperties"}, {"height", "x"}}, "height"}},
        {"NUMBEROPERATIONS_ITEM", {"fontProperties", Json{{"$(type)", "NumberOperationsItemConfig"}}, "which is no"}},
        {"NUMBEROPERATIONS_ITEM", {"fontProperties", deep, "is array, not an object"}},
        {"NUMBEROPERATIONS_ITEM", {"config", nullptr, ""}},
        {"NUMBEROPERATIONS_ITEM", {"config", Json{{"numColumns", 4}}, "has no \"$(type)\""}},
        {"NUMBEROPERATIONS_ITEM", {"config", Json{{"$(type)", configType}, {"numColumns", 1e300}}, "numColumns"}},
        {"NUMBEROPERATIONS_ITEM", {"config", Json{{"$(type)", configType}, {"numRowsPerBlock", nullptr}},
                                   "numRowsPerBlock"}},
        {"NUMBEROPERATIONS_ITEM", {"config", Json{{"$(type)", configType}, {"showRemainderFields", "yes"}},
                                   "showRemainderFields"}},
        {"NUMBEROPERATIONS_ITEM", {"config", Json{{"$(type)", "FontProperties"}}, "which is no"}},
        {"NUMBEROPERATIONS_ITEM", {"config", deep, "is array, not an object"}},
        {"NUMBEROPERATIONS_ITEM", {"config", "NumberOperationsItemConfig", "not an object"}},
    };
    const ThreadCpuTimer cpu;
    expectHostileDocumentsHandled(numberKinds(), cases);
    // Ten times what the sanitizer build takes (about 40 ms).
    EXPECT_LT(cpu.milliseconds(), 1500.0);
}
