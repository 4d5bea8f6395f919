/*
 * Puts three item kinds that own a font (operator field, verifiable number table and time item)
 * through the shared item checks. Each kind has a function listing its settings with four values
 * apiece, and fontItemKinds joins these lists with the type name, factory, key names and access to
 * the own font. The tests hand that table to the shared helpers or loop over it, adding checks for
 * what the font brings: its starting values, its independence from the base font and the relay of
 * its changes. Name tables, hostile documents and clock values have their own cases at the end.
 */
#include "ItemKindTestSupport.h"
#include "OwnedObjectTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/INumberOperationsItem.h>
#include <Tessel/IOperatorFieldItem.h>
#include <Tessel/ITimeItem.h>
#include <Tessel/IVerifiableNumberTableItem.h>
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/OperatorFieldItem.h>
#include <Tessel/impl/OperatorFieldItemFactory.h>
#include <Tessel/impl/TimeItem.h>
#include <Tessel/impl/TimeItemFactory.h>
#include <Tessel/impl/VerifiableNumberTableItem.h>
#include <Tessel/impl/VerifiableNumberTableItemFactory.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/NodeFactoryRegistry.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Starts from the font rows common to the three kinds and appends the item's own two. A boolean
// has only two values, so the rows alternate: each value has to differ from the one before it to
// count as a change.
std::vector<SettingRow> operatorFieldSettings()
{
    using I = IOperatorFieldItem;
    auto settings = ownFontRows<I>();
    settings.push_back(settingRow<I>("renderOperators", &I::renderOperators, &I::setRenderOperators,
                                      std::array{false, true, false, true}));
    settings.push_back(settingRow<I>("addCenterOperator", &I::addCenterOperator, &I::setAddCenterOperator,
                                      std::array{false, true, false, true}));
    return settings;
}

std::vector<SettingRow> verifiableNumberTableSettings()
{
    using I = IVerifiableNumberTableItem;
    auto settings = ownFontRows<I>();
    // Four different styles, so each step from one value to the next is a real change.
    settings.push_back(settingRow<I>("displayType", &I::displayType, &I::setDisplayType,
                                      std::array{I::DombrelOneColored, I::NoBackgroundImage,
                                                 I::DombrelSignPostContour, I::DombrelOneBlackWhite}));
    return settings;
}

std::vector<SettingRow> timeSettings()
{
    using I = ITimeItem;
    auto settings = ownFontRows<I>();
    // Hours such as 25 and -1 and minutes such as 75 and INT_MIN are outside a clock's range,
    // which the item does not enforce. Only neighbouring values must differ, so a row may come
    // back to its start: minute runs 0, 75, INT_MIN, 0. The minute hand's colour first changes by
    // one step of blue, 204 to 205, and then in alpha alone.
    const std::vector<SettingRow> own = {
        settingRow<I>("hour", &I::hour, &I::setHour, std::array{0, 25, -1, INT_MAX}),
        settingRow<I>("minute", &I::minute, &I::setMinute, std::array{0, 75, INT_MIN, 0}),
        settingRow<I>("labelVisiblity", &I::labelVisiblity, &I::setLabelVisiblity,
                       std::array{I::LvNone, I::LvShowTwoLabels, I::LvShowOneLabel, I::LvNone}),
        settingRow<I>("displayWatchHands", &I::displayWatchHands, &I::setDisplayWatchHands,
                       std::array{true, false, true, false}),
        settingRow<I>("watchHandsVisibilityInGenerator", &I::watchHandsVisibilityInGenerator,
                       &I::setWatchHandsVisibilityInGenerator,
                       std::array{ItemVisibility::Always, ItemVisibility::ResultOnlyWithUnderscore,
                                  ItemVisibility::Never, ItemVisibility::Always}),
        settingRow<I>("watchNumberVisibility", &I::watchNumberVisibility, &I::setWatchNumberVisibility,
                       std::array{I::WvUpToTwelve, I::WvUpToTwentyFour, I::WvNone, I::WvUpToTwelve}),
        settingRow<I>("colorizeWatchHands", &I::colorizeWatchHands, &I::setColorizeWatchHands,
                       std::array{false, true, false, true}),
        // Alpha alone is a change.
        settingRow<I>("customHourWatchHandColor", &I::customHourWatchHandColor, &I::setCustomHourWatchHandColor,
                       std::array{QColor(214, 39, 22), QColor(214, 39, 22, 128), QColor(0, 0, 0), QColor(1, 2, 3)}),
        settingRow<I>("customMinuteWatchHandColor", &I::customMinuteWatchHandColor,
                       &I::setCustomMinuteWatchHandColor,
                       std::array{QColor(27, 146, 204), QColor(27, 146, 205), QColor(27, 146, 205, 0),
                                  QColor(255, 255, 255)}),
    };
    // Own rows go behind the font rows, as in the other two functions.
    settings.insert(settings.end(), own.begin(), own.end());
    return settings;
}

// Adds the own font to the general description of a kind. The base part can be passed to helpers
// that know nothing of fonts, and it is why each table entry opens with two braces: the inner pair
// fills the base.
struct FontItemKind : ItemKindCase
{
    // Gives access to the own font through font.get(node); the result still has to be cast to
    // IFontProperties.
    OwnedObjectRow font;
};

const std::vector<FontItemKind>& fontItemKinds()
{
    // Built once, on the first call, and kept until the program ends, so the reference returned
    // and references to single rows stay valid in every test. A new kind added here joins each
    // test that loops over the table or passes it on.
    static const std::vector<FontItemKind> table = {
        {{"OPERATORFIELD_ITEM", "OperatorFieldItem", factoryOf<OperatorFieldItemFactory>(),
          IItem::ManualModeAndResultGenerator, {"fontProperties", "renderOperators", "addCenterOperator"},
          operatorFieldSettings(), nullptr},
         ownedFontRow<IOperatorFieldItem>("OPERATORFIELD_ITEM")},
        {{"VERIFIABLENUMBERTABLE_ITEM", "VerifiableNumberTableItem", factoryOf<VerifiableNumberTableItemFactory>(),
          IItem::ManualModeAndResultGenerator, {"fontProperties", "displayType"}, verifiableNumberTableSettings(),
          nullptr},
         ownedFontRow<IVerifiableNumberTableItem>("VERIFIABLENUMBERTABLE_ITEM")},
        {{"TIME_ITEM", "TimeItem", factoryOf<TimeItemFactory>(), IItem::ManualModeAndResultGenerator,
          {"fontProperties", "hour", "minute", "labelVisiblity", "displayWatchHands", "watchHandsVisibilityInGenerator",
           "watchNumberVisibility", "colorizeWatchHands", "customHourWatchHandColor", "customMinuteWatchHandColor"},
          timeSettings(), nullptr},
         ownedFontRow<ITimeItem>("TIME_ITEM")},
    };
    return table;
}

// Adds nothing to its base; TEST_F takes the suite name from the class, so these tests get a suite
// of their own.
class FontItemsTest : public ItemKindTest
{
};

} // namespace

TEST_F(FontItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(fontItemKinds());
}

TEST_F(FontItemsTest, FactoriesMakeOnlyTheirOwnKindAndTheLaterRegistryEntryServes)
{
    for (const FontItemKind& kind : fontItemKinds()) {
        SCOPED_TRACE(kind.golden);
        // Besides two foreign types this tries near misses of the kind's own name, for TIME_ITEM
        // "TIME_ITEMS" and "TIME_ITE". A factory that compared only the beginning of the name
        // would accept the longer one.
        const std::vector<QString> others = {"MATHGRID_ITEM", "TEXTLINE_ITEM", kind.type + QStringLiteral("S"),
                                             kind.type.left(kind.type.size() - 1)};
        expectFactoryMakesItsKind(kind, *kind.factory.make(services.registry),
                                  otherKindTypes(fontItemKinds(), kind, others), *services.nodeFactory);

        // Once the registry has gone the own font keeps its built-in values.
        const auto orphan = kind.factory.make(nullptr)->createNode(kind.type);
        // Must stop the loop on failure, since the next line dereferences the node.
        ASSERT_NE(orphan, nullptr);
        EXPECT_TRUE(*std::dynamic_pointer_cast<IFontProperties>(kind.font.get(*orphan)) == FontProperties());

        expectLaterRegistryEntryServes(kind, services.registry);
    }
}

TEST_F(FontItemsTest, OwnFontsStartFromTheApplicationMemoryApartFromTheBaseFont)
{
    const auto withVerdana = [](ApplicationMemory& memory) {
        memory.writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 20);
        memory.writeString(QStringLiteral("App.TextFormat.FontName"), QStringLiteral("Verdana"));
    };
    // The empty memory is a case of its own: with nothing remembered, the fonts must still equal
    // one built directly from that memory.
    const std::vector<std::pair<std::string, std::function<void(ApplicationMemory&)>>> memories = {
        {"Verdana at 20", withVerdana}, {"empty", [](ApplicationMemory&) {}}};
    for (const auto& [name, fill] : memories) {
        ModelServices fixture;
        // The memory has to be filled before the expected font and the items are made from it.
        // Each entry gets its own services, so Verdana cannot reach the empty case.
        fill(*fixture.memory);
        const FontProperties remembered(fixture.memory);
        for (const FontItemKind& kind : fontItemKinds()) {
            SCOPED_TRACE(name + " " + kind.golden);
            // The factory is given this fixture's registry, not the one of the test class, whose
            // memory was not filled here.
            const auto node = kind.factory.make(fixture.registry)->createNode(kind.type);
            ASSERT_NE(node, nullptr);
            const auto own = std::dynamic_pointer_cast<IFontProperties>(kind.font.get(*node));
            const auto base = dynamic_cast<BaseItem&>(*node).baseFontProperties();
            ASSERT_TRUE(own && base);
            EXPECT_TRUE(*own == remembered);
            EXPECT_TRUE(*base == remembered);
            // The checks above compare values, this one compares pointers: the two fonts are equal
            // at first but must be separate objects.
            EXPECT_NE(own, base);
            // One change in each direction. Were the font shared, the base font would report
            // italic 1 here, or the own font underline 1 below.
            own->setItalic(1);
            EXPECT_EQ(base->italic(), 0);
            base->setUnderline(1);
            EXPECT_EQ(own->underline(), 0);
        }
    }
}

TEST_F(FontItemsTest, OwnedFontsAndConfigurationAreCopiedIntoAndRelayedAsTheItemsChanges)
{
    std::vector<OwnedObjectRow> owned;
    for (const FontItemKind& kind : fontItemKinds())
        owned.push_back(kind.font);
    // This item is not in fontItemKinds, so its font and its configuration are added by hand to go
    // through the same ownership rules.
    owned.push_back(ownedFontRow<INumberOperationsItem>("NUMBEROPERATIONS_ITEM"));
    owned.push_back(ownedNumberOperationsConfigRow());
    for (const OwnedObjectRow& row : owned)
        expectOwnedObjectRules(row, services);

    // Connecting the relay again replaces the connection held: one change is still one emission.
    const auto reconnect = [](INode& node) {
        // The function to call belongs to the concrete classes, so each one is tried in turn. A
        // node matches one of them and passes the other two untouched.
        if (auto* field = dynamic_cast<OperatorFieldItem*>(&node))
            field->connectFontPropertiesSignal();
        if (auto* table = dynamic_cast<VerifiableNumberTableItem*>(&node))
            table->connectFontPropertiesSignal();
        if (auto* clock = dynamic_cast<TimeItem*>(&node))
            clock->connectFontPropertiesSignal();
    };
    for (const FontItemKind& kind : fontItemKinds()) {
        SCOPED_TRACE(kind.golden);
        const auto item = create(kind);
        // Called twice so that piled-up connections would show: if each call added one, a single
        // colour change would be counted more than once.
        reconnect(*item);
        reconnect(*item);
        // Starts counting after the reconnections, so the 1 expected below belongs to the colour
        // alone.
        SignalCounter counter(item->changedSignal());
        std::dynamic_pointer_cast<IFontProperties>(kind.font.get(*item))->setColor(0xff0000u);
        EXPECT_EQ(counter.count(), 1);
    }
}

TEST_F(FontItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    // The values come from the setting functions at the top; a setter without a row there is not
    // covered by this check.
    expectEverySetterEmissions(fontItemKinds());
}

TEST_F(FontItemsTest, ReadingTheKindsOwnScalarKeysEmitsNothing)
{
    // fontProperties is left out because it holds a nested object with keys of its own rather than
    // a plain value.
    for (const FontItemKind& kind : fontItemKinds())
        expectReadingPlainKeysEmitsNothing(kind, {"fontProperties"});
}

TEST_F(FontItemsTest, EqualityFollowsEveryPropertyAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(fontItemKinds());
    // Only the weight of the own font differs.
    for (const FontItemKind& kind : fontItemKinds()) {
        const auto a = create(kind);
        const auto b = create(kind);
        // The two items are otherwise new and alike, so they can differ only if the comparison
        // goes into the own font.
        std::dynamic_pointer_cast<IFontProperties>(kind.font.get(*b))->setWeight(700);
        EXPECT_FALSE(*a == *b) << kind.golden;
    }
}

TEST_F(FontItemsTest, NameTablesReadUnknownValuesAsTheFirstAndWriteItsName)
{
    // Reading the numbers 1, 6 and 2.0 gives the first value too.
    const std::vector<Json> numbers = {1, 6, 2.0};
    // The fallback is the first name of the table, which need not be the value a setting row
    // starts with: watchNumberVisibility falls back to WvNone, while its row in timeSettings
    // begins with WvUpToTwelve. The pairs map stored integers to names and include numbers just
    // outside the range, such as 7 and -1. The number 2^32 + 2 would become 2 if cut to 32 bits,
    // so getting LvNone for it shows that the full value is checked.
    const std::vector<NameTable> tables = {
        {"VERIFIABLENUMBERTABLE_ITEM", "displayType", {"NoBackgroundImage"}, "DombrelOneColored",
         {{6, "NoBackgroundImage"}, {3, "DombrelSignPostColored"}, {7, "DombrelOneColored"}, {-1, "DombrelOneColored"}},
         [](INode& node) {
             // 7 is a style without a name. It can be set, but saving must write the first name in
             // its place.
             dynamic_cast<IVerifiableNumberTableItem&>(node).setDisplayType(IVerifiableNumberTableItem::DisplayStyle{7});
         },
         numbers},
        {"TIME_ITEM", "labelVisiblity", {"LvShowTwoLabels"}, "LvNone",
         {{1, "LvShowOneLabel"}, {3, "LvNone"}, {(std::int64_t{1} << 32) + 2, "LvNone"}},
         [](INode& node) { dynamic_cast<ITimeItem&>(node).setLabelVisiblity(ITimeItem::LabelVisibility{3}); }, numbers},
        {"TIME_ITEM", "watchNumberVisibility", {"WvUpToTwentyFour"}, "WvNone",
         {{2, "WvUpToTwentyFour"}, {0, "WvNone"}, {-1, "WvNone"}},
         [](INode& node) {
             // Goes below the table where the other setters go above it. The braces accept -1 only
             // while the enumeration has a fixed, signed underlying type.
             dynamic_cast<ITimeItem&>(node).setWatchNumberVisibility(ITimeItem::WatchNumberVisibility{-1});
         },
         numbers},
        {"TIME_ITEM", "watchHandsVisibilityInGenerator", {"ResultOnlyWithUnderscore"}, "Always",
         {{3, "Never"}, {5, "Always"}},
         [](INode& node) { dynamic_cast<ITimeItem&>(node).setWatchHandsVisibilityInGenerator(ItemVisibility{5}); },
         numbers},
    };
    for (const NameTable& table : tables)
        expectNameTable(table, services);
}

TEST_F(FontItemsTest, HostileDocumentsKeepValuesOrFailNamingTheKey)
{
    const std::string outOfRange = "out of range";
    // Deep nesting has to be refused for being an array at all: the expected errors speak of the
    // type, not of the depth.
    const Json deep = nestedJsonArrays(1, 300);
    // The type is right and only the height is a string, so the error has to come from inside the
    // nested font and name "height", not just fontProperties.
    const Json badFont = {{"$(type)", "FontProperties"}, {"height", "20"}};
    // Each row gives the kind, the key, the bad value and a part of the expected message; an empty
    // part means that the document is read without an error. Null is accepted that way for
    // fontProperties but refused for numbers and booleans. A colour needs all four channels, so
    // [214, 39, 22] without alpha fails as out of range, and so does a channel of 1e300.
    const std::vector<HostileValue> cases = {
        {"OPERATORFIELD_ITEM", {"fontProperties", nullptr, ""}},
        {"OPERATORFIELD_ITEM", {"fontProperties", badFont, "height"}},
        {"OPERATORFIELD_ITEM", {"fontProperties", Json{{"$(type)", "ItemShape"}}, "which is no"}},
        {"OPERATORFIELD_ITEM", {"fontProperties", deep, "is array, not an object"}},
        {"OPERATORFIELD_ITEM", {"fontProperties", "Arial", "is string, not an object"}},
        {"OPERATORFIELD_ITEM", {"renderOperators", 1, "type must be boolean, but is number"}},
        {"OPERATORFIELD_ITEM", {"addCenterOperator", nullptr, "type must be boolean, but is null"}},
        {"VERIFIABLENUMBERTABLE_ITEM", {"fontProperties", nullptr, ""}},
        {"VERIFIABLENUMBERTABLE_ITEM", {"fontProperties", Json{{"$(type)", "FontProperties"}, {"weight", 1e300}},
                                        outOfRange}},
        {"TIME_ITEM", {"fontProperties", nullptr, ""}},
        {"TIME_ITEM", {"fontProperties", Json::object(), "has no \"$(type)\""}},
        {"TIME_ITEM", {"fontProperties", Json{{"height", 30}}, "has no \"$(type)\""}},
        {"TIME_ITEM", {"fontProperties", Json{{"$(type)", "FontProperties"}, {"faceName", 3}}, "faceName"}},
        {"TIME_ITEM", {"hour", 1e300, outOfRange}},
        {"TIME_ITEM", {"minute", nullptr, "type must be number, but is null"}},
        {"TIME_ITEM", {"hour", "12", "type must be number, but is string"}},
        {"TIME_ITEM", {"minute", deep, "type must be number, but is array"}},
        {"TIME_ITEM", {"displayWatchHands", "true", "type must be boolean, but is string"}},
        {"TIME_ITEM", {"customHourWatchHandColor", Json::array({214, 39, 22}), outOfRange}},
        {"TIME_ITEM", {"customMinuteWatchHandColor", Json::array({1e300, 0, 0, 255}), outOfRange}},
        {"TIME_ITEM", {"customMinuteWatchHandColor", "#1b92cc", "string"}},
    };
    // Started after the table and its nested documents are built, so that only their handling is
    // measured.
    const ThreadCpuTimer cpu;
    expectHostileDocumentsHandled(fontItemKinds(), cases);
    // Ten times what the sanitizer build takes (about 40 ms).
    EXPECT_LT(cpu.milliseconds(), 2000.0);
}

TEST_F(FontItemsTest, ClockValuesAndColoursAreStoredAndWrittenBackUnchanged)
{
    const auto clock = services.create<ITimeItem>("TIME_ITEM");
    // Starting from the item's own document keeps the other keys valid, so nothing but the four
    // values replaced below can affect the result.
    Json json = save(*clock);
    json["hour"] = -7;
    // The fraction is cut off, not rounded: 12.9 is read as 12.
    json["minute"] = 12.9;
    // One channel above 255 here and one below 0 in the next line. Both fit an integer, so unlike
    // 1e300 they are read without an error and merely give an invalid QColor.
    json["customHourWatchHandColor"] = Json::array({300, 0, 0, 255});
    json["customMinuteWatchHandColor"] = Json::array({0, 0, 0, -1});
    load(*clock, json, services);
    EXPECT_EQ(clock->hour(), -7);
    EXPECT_EQ(clock->minute(), 12);
    EXPECT_FALSE(clock->customHourWatchHandColor().isValid());
    EXPECT_FALSE(clock->customMinuteWatchHandColor().isValid());
    const Json written = save(*clock);
    // Although the colour is invalid, its numbers are kept: [300, 0, 0, 255] is written as it was
    // read, neither clamped to 255 nor replaced by a default. Loading and saving a document
    // therefore does not alter such colours.
    EXPECT_EQ(written["customHourWatchHandColor"], json["customHourWatchHandColor"]);
    EXPECT_EQ(written["customMinuteWatchHandColor"], json["customMinuteWatchHandColor"]);
    // The minute is the exception to that, because the fraction is already gone once it has been
    // read.
    EXPECT_EQ(written["minute"], 12);
}
