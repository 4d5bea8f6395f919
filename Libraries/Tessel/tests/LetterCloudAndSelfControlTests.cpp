/*
 * Tests two item kinds, the letter cloud and the self-control field, largely through shared checks
 * driven by one table. A table entry joins a kind's type name, its factory, the keys it stores and
 * rows of sample values with their getters and setters; golden files, signals and equality are all
 * checked from it. The later tests cover what the table can't express: text comparison, stored
 * enumeration names, list forms, and the weak references of the self-control field to other items.
 * Many of them save an item, replace one key in the JSON, load it again and look at the item or at
 * a second save. Items come from the fixture's services, which the loading calls use too.
 */
#include "ItemKindTestSupport.h"
#include "ItemModelTestSupport.h"
#include "OwnedObjectTestSupport.h"

#include <Tessel/ColorVariant.h>
#include <Tessel/ILetterCloudItem.h>
#include <Tessel/ISelfControlItem.h>
#include <Tessel/ToQStringList.h>
#include <Tessel/impl/LetterCloudItem.h>
#include <Tessel/impl/LetterCloudItemFactory.h>
#include <Tessel/impl/SelfControlItem.h>
#include <Tessel/impl/SelfControlItemFactory.h>

#include <Lexica/ToUniString.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using content::ColorVariant;
using CloudStyle = ILetterCloudItem::DisplayStyle;
using FieldStyle = ISelfControlItem::DisplayStyle;

// Four lists, each differing from the one before: the same strings in another order count.
const std::array<QStringList, 4> stringLists = {QStringList(), QStringList{"Ba", "na", "ne"},
                                                QStringList{"na", "Ba", "ne"}, QStringList{QString::fromUtf8("Äste 🌳")}};

// Describes the letter cloud's settings for the shared checks, with the rows for its font placed
// before its own. The four values of a row are ordered so that neighbours differ; a new row should
// keep to that, because setting an equal value emits no signal.
std::vector<SettingRow> letterCloudRows()
{
    using I = ILetterCloudItem;
    auto rows = ownFontRows<I>();
    const std::vector<SettingRow> own = {
        settingRow<I>("colorVariant", &I::colorVariant, &I::setColorVariant,
                      std::array{ColorVariant::Colored, ColorVariant::Contour, ColorVariant::Undefined,
                                 ColorVariant::BlackWhite}),
        settingRow<I>("displayStyle", &I::displayStyle, &I::setDisplayStyle,
                      std::array{CloudStyle::Cloud, CloudStyle::Flower, CloudStyle::BoxOrdered, CloudStyle::Fish}),
        settingRow<I>("drawBoxFrame", &I::drawBoxFrame, &I::setDrawBoxFrame, std::array{true, false, true, false}),
        settingRow<I>("highlightFirstLetter", &I::highlightFirstLetter, &I::setHighlightFirstLetter,
                      std::array{false, true, false, true}),
        settingRow<I>("resultList", &I::resultList, &I::setResultList, stringLists),
        settingRow<I>("textInput", &I::textInput, &I::setTextInput,
                      std::array<QString, 4>{QString(), "Banane", QString::fromUtf8("Straße 🙂"), "x"}),
        settingRow<I>("firstLetterFirst", &I::firstLetterFirst, &I::setFirstLetterFirst,
                      std::array{false, true, false, true}),
        settingRow<I>("pointDistributionSeed", &I::pointDistributionSeed, &I::setPointDistributionSeed,
                      std::array{0, 42, -7, INT_MAX}),
        settingRow<I>("allExerciseValues", &I::allExerciseValues, &I::setAllExerciseValues, stringLists),
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

// The counterpart for the self-control field. The integer rows include negative numbers and the
// ends of the int range, as the setters take these without limiting them. The solution items have
// no row here, since they are weak references and follow rules of their own, tested further below.
std::vector<SettingRow> selfControlRows()
{
    using I = ISelfControlItem;
    auto rows = ownFontRows<I>();
    const std::vector<SettingRow> own = {
        settingRow<I>("pointDistributionSeed", &I::pointDistributionSeed, &I::setPointDistributionSeed,
                      std::array{0, 17, INT_MIN, -1}),
        settingRow<I>("numIncorrectSolutions", &I::numIncorrectSolutions, &I::setNumIncorrectSolutions,
                      std::array{0, 3, -2, INT_MAX}),
        settingRow<I>("displayStyle", &I::displayStyle, &I::setDisplayStyle,
                      std::array{FieldStyle::BoxOrdered, FieldStyle::Star, FieldStyle::SnakeContour, FieldStyle::Car}),
        settingRow<I>("solutionValues", &I::solutionValues, &I::setSolutionValues, stringLists),
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

// Built at the first call and shared by the later ones, so tests can hold references to its rows.
// Being const, it can't carry changes from one test to the next.
const std::vector<ItemKindCase>& kinds()
{
    static const std::vector<ItemKindCase> table = {
        {"LETTERCLOUD_ITEM", "LetterCloudItem", factoryOf<LetterCloudItemFactory>(), IItem::ResultGeneratorOnly,
         {"fontProperties", "colorVariant", "displayStyle", "drawBoxFrame", "highlightFirstLetter", "resultList",
          "textInput", "firstLetterFirst", "pointDistributionSeed", "allExerciseValues"},
         letterCloudRows(), nullptr},
        // Without a live solution item the key is left out.
        {"SELFCONTROL_ITEM", "SelfControlItem", factoryOf<SelfControlItemFactory>(), IItem::NoGeneratorMode,
         {"fontProperties", "pointDistributionSeed", "numIncorrectSolutions", "displayStyle", "solutionValues"},
         selfControlRows(), nullptr},
    };
    return table;
}

using ItemList = std::vector<std::weak_ptr<IItem>>;

// Makes items by type name through the services of the base fixture. The tests rely on separate
// calls giving separate items, for instance when they compare two fields or tell two equal items
// apart.
class LetterCloudAndSelfControlTest : public ItemKindTest
{
protected:
    std::shared_ptr<ILetterCloudItem> cloud() const { return services.create<ILetterCloudItem>("LETTERCLOUD_ITEM"); }
    std::shared_ptr<ISelfControlItem> field() const { return services.create<ISelfControlItem>("SELFCONTROL_ITEM"); }
    // An item of a third kind, used as a target for solution items so that those tests don't
    // depend on the two kinds under test.
    std::shared_ptr<IItem> anyItem() const { return services.create<IItem>("NUMBERRAY_ITEM"); }
};

} // namespace

TEST_F(LetterCloudAndSelfControlTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(kinds());
}

TEST_F(LetterCloudAndSelfControlTest, FactoriesMakeOnlyTheirOwnKindWithTheirFont)
{
    for (const ItemKindCase& kind : kinds()) {
        const auto factory = kind.factory.make(services.registry);
        // The factory is tried with the type of the other kind in the table and with two types
        // from outside it.
        expectFactoryMakesItsKind(kind, *factory, otherKindTypes(kinds(), kind, {"NUMBERRAY_ITEM", "TEXTLINE_ITEM"}),
                                  *services.nodeFactory);
        expectLaterRegistryEntryServes(kind, services.registry);
    }
    expectOwnedObjectRules(ownedFontRow<ILetterCloudItem>("LETTERCLOUD_ITEM"), services);
    expectOwnedObjectRules(ownedFontRow<ISelfControlItem>("SELFCONTROL_ITEM"), services);
}

TEST_F(LetterCloudAndSelfControlTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    expectEverySetterEmissions(kinds());
}

TEST_F(LetterCloudAndSelfControlTest, EqualityFollowsEveryPropertyAndNeverCrossesKinds)
{
    expectEqualityOfEveryKind(kinds());
}

TEST_F(LetterCloudAndSelfControlTest, ReadingTheKindsOwnPlainKeysEmitsNothing)
{
    for (const ItemKindCase& kind : kinds())
        expectReadingPlainKeysEmitsNothing(kind, {"fontProperties"});
}

// The lists compare element by element as Unicode strings: canonically equal texts are no change,
// another order or another length is one.
TEST_F(LetterCloudAndSelfControlTest, StringListsCompareAsUnicodeStrings)
{
    // Both texts show the same word, but the first ends in the single code point U+00E9 and the
    // second in an e followed by the combining accent U+0301. They differ as code unit sequences
    // and are canonically equal.
    const QString composed = QString::fromUtf8("Caf\u00e9");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    const auto item = cloud();
    const auto selfControl = field();
    // Wrapping the setters in one function type lets the same sequence of steps run against the
    // three list properties, which belong to two different items.
    const std::vector<std::pair<const char*, std::function<void(const QStringList&)>>> setters = {
        {"resultList", [&](const QStringList& list) { item->setResultList(list); }},
        {"allExerciseValues", [&](const QStringList& list) { item->setAllExerciseValues(list); }},
        {"solutionValues", [&](const QStringList& list) { selfControl->setSolutionValues(list); }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        // Two of the setters act on the cloud and one on the field, so the signal has to be taken
        // from the item that is changed. The name becomes a std::string first because comparing
        // two char pointers would compare addresses.
        auto& signal = std::string(name) == "solutionValues" ? selfControl->changedSignal() : item->changedSignal();
        // The steps build on each other and can't be reordered: an expected count depends on the
        // list the step before left behind. Adding an empty string counts as a change because it
        // makes the list longer, from two entries to three.
        expectEmissions(signal, {{"new", [&] { set({composed, "Tee"}); }, 1},
                                 {"same texts", [&] { set({composed, "Tee"}); }, 0},
                                 {"canonically equal", [&] { set({decomposed, "Tee"}); }, 0},
                                 {"other order", [&] { set({"Tee", composed}); }, 1},
                                 {"longer", [&] { set({"Tee", composed, ""}); }, 1},
                                 {"empty", [&] { set({}); }, 1},
                                 {"empty again", [&] { set({}); }, 0}});
    }
    // The signal counts above can't tell whether a suppressed change was stored silently. Reading
    // the list back shows that the first form is still there.
    item->setResultList({composed});
    item->setResultList({decomposed});
    EXPECT_EQ(item->resultList(), QStringList{composed}) << "an equal list is not stored";
    // The bytes are the UTF-8 form of the umlaut and the emoji, the latter being a surrogate pair
    // in a QString. The empty string must come out as an entry of its own rather than be skipped.
    EXPECT_EQ(toQStringList({UniString("a"), UniString("\xc3\xa4\xf0\x9f\x99\x82"), UniString()}),
              (QStringList{"a", QString::fromUtf8("ä🙂"), ""}));
}

TEST_F(LetterCloudAndSelfControlTest, TextInputComparesAsQtTextAndComesBackAsGiven)
{
    const auto item = cloud();
    // Neighbouring texts differ, so the first call for a text is a real change and the second is
    // not.
    const std::vector<QString> texts = {"Apfel", QString::fromUtf8("Ärger 🙂 mit \u00e9"), QString::fromUtf8("e\u0301"),
                                        " ", QString(2000, QChar('w'))};
    for (const QString& text : texts) {
        // Cuts the trace to 20 characters, which matters for the text of 2000.
        SCOPED_TRACE(text.left(20).toStdString());
        expectEmissions(item->changedSignal(), {{"new", [&] { item->setTextInput(text); }, 1},
                                                {"same", [&] { item->setTextInput(text); }, 0}});
        EXPECT_EQ(item->textInput(), text);
    }
    // Compared as Qt strings: a canonically equal text in another form is stored.
    item->setTextInput(QString::fromUtf8("\u00e9"));
    expectEmissions(item->changedSignal(), {{"other form", [&] { item->setTextInput(QString::fromUtf8("e\u0301")); }, 1}});
    // The saved text has the decomposed form, so the setter replaced the value. The string lists
    // treat the same pair as equal and keep the first form.
    EXPECT_EQ(save(*item)["textInput"], "e\u0301");
}

// The stored forms of the three enumerations: a name reads as its row, anything else as the first
// row; the conversion hook turns an integer into the name writing would give it.
TEST_F(LetterCloudAndSelfControlTest, EnumerationsReadByExactNameAndConvertIntegers)
{
    // One stored value put under a key, and what a save gives after that value has been loaded.
    struct Reading
    {
        QString type;
        std::string key;
        Json stored;
        Json reads;
    };
    // Names match by case, so "Cloud" and "Colored" count as unknown and give the first name.
    // Integers do as well: 3 reads as "boxOrdered", although the hook tested below turns 3 into
    // "flower", so this way of loading does not apply the hook.
    const std::vector<Reading> readings = {
        {"LETTERCLOUD_ITEM", "colorVariant", "contour", "contour"},
        {"LETTERCLOUD_ITEM", "colorVariant", "blackwhite", "blackwhite"},
        {"LETTERCLOUD_ITEM", "colorVariant", "Colored", "undefined"},
        {"LETTERCLOUD_ITEM", "colorVariant", 0, "undefined"},
        {"LETTERCLOUD_ITEM", "colorVariant", nullptr, "undefined"},
        {"LETTERCLOUD_ITEM", "displayStyle", "flower", "flower"},
        {"LETTERCLOUD_ITEM", "displayStyle", 3, "boxOrdered"},
        {"LETTERCLOUD_ITEM", "displayStyle", "Cloud", "boxOrdered"},
        {"SELFCONTROL_ITEM", "displayStyle", "hedgeHog", "hedgeHog"},
        {"SELFCONTROL_ITEM", "displayStyle", "snakeBlackwhite", "snakeBlackwhite"},
        {"SELFCONTROL_ITEM", "displayStyle", "Star", "boxOrdered"},
        {"SELFCONTROL_ITEM", "displayStyle", 2, "boxOrdered"},
        {"SELFCONTROL_ITEM", "displayStyle", Json::array({"star"}), "boxOrdered"},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.type.toStdString() + " " + reading.key + " " + reading.stored.dump());
        const auto item = services.nodeFactory->createNode(reading.type);
        // Starting from a complete save keeps the other keys valid, so just the replaced one is
        // under test.
        Json json = save(*item);
        json[reading.key] = reading.stored;
        // From a value that differs from every expected one, so the read shows.
        dynamic_cast<IItem&>(*item).setDraggableInZapt(true);
        load(*item, json, services);
        EXPECT_EQ(save(*item)[reading.key], reading.reads);
    }
    // A new cloud has the style Cloud. The "boxOrdered" results above are therefore written by the
    // read and are not a default left in place.
    EXPECT_EQ(cloud()->displayStyle(), CloudStyle::Cloud);

    // A value handed straight to the conversion hook of a property, and the value it returns,
    // without loading an item.
    struct Hook
    {
        QString type;
        std::string key;
        Json stored;
        Json converted;
    };
    // Integers, signed or not, become names: 2 gives "cloud" and 3 gives "flower", while numbers
    // outside the table such as 7 give the first name. Other types pass unchanged, including 3.0
    // and true. The largest 64-bit value must also count as outside the table, which cutting it
    // down to a smaller integer first could hide.
    const std::vector<Hook> hooks = {
        {"LETTERCLOUD_ITEM", "displayStyle", 3, "flower"},
        {"LETTERCLOUD_ITEM", "displayStyle", 2u, "cloud"},
        {"LETTERCLOUD_ITEM", "displayStyle", 7, "boxOrdered"},
        {"LETTERCLOUD_ITEM", "displayStyle", 3.0, 3.0},
        {"LETTERCLOUD_ITEM", "colorVariant", 2, "contour"},
        {"LETTERCLOUD_ITEM", "colorVariant", -1, "undefined"},
        {"LETTERCLOUD_ITEM", "colorVariant", 7, "undefined"},
        {"LETTERCLOUD_ITEM", "colorVariant", "Colored", "Colored"},
        {"SELFCONTROL_ITEM", "displayStyle", 2, "star"},
        {"SELFCONTROL_ITEM", "displayStyle", 3, "car"},
        {"SELFCONTROL_ITEM", "displayStyle", 9, "boxOrdered"},
        {"SELFCONTROL_ITEM", "displayStyle", std::numeric_limits<std::uint64_t>::max(), "boxOrdered"},
        {"SELFCONTROL_ITEM", "displayStyle", true, true},
    };
    for (const Hook& hook : hooks) {
        SCOPED_TRACE(hook.type.toStdString() + " " + hook.key + " " + hook.stored.dump());
        const auto item = services.nodeFactory->createNode(hook.type);
        // The property is looked up through the container base of the node, as the hook belongs to
        // the property and not to the item's interface.
        const auto* property =
            dynamic_cast<const serialization::AbstractSerializationPropContainer&>(*item).findProperty(hook.key);
        // Ends the test here if the key is unknown, because the next line dereferences the
        // pointer.
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->adjustJsonValue(hook.stored), hook.converted);
    }

    // Values outside the tables are kept but written as the first name; -1 is a row of its own.
    const auto item = cloud();
    item->setColorVariant(ColorVariant::Undefined);
    EXPECT_EQ(item->colorVariant(), ColorVariant::Undefined);
    EXPECT_EQ(save(*item)["colorVariant"], "undefined");
    item->setColorVariant(static_cast<ColorVariant>(5));
    item->setDisplayStyle(static_cast<CloudStyle>(-3));
    EXPECT_EQ(save(*item)["colorVariant"], "undefined");
    EXPECT_EQ(save(*item)["displayStyle"], "boxOrdered");
    const auto selfControl = field();
    selfControl->setDisplayStyle(static_cast<FieldStyle>(8));
    // A negative count is neither refused nor limited, and unlike the style it is written as it
    // stands.
    selfControl->setNumIncorrectSolutions(-5);
    EXPECT_EQ(save(*selfControl)["displayStyle"], "boxOrdered");
    EXPECT_EQ(save(*selfControl)["numIncorrectSolutions"], -5);
}

TEST_F(LetterCloudAndSelfControlTest, StringListsReadFromNullOneStringOrAnArray)
{
    // A single string stands for a list of one, and null for an empty list. An empty string inside
    // an array stays an entry.
    const struct
    {
        Json stored;
        QStringList reads;
    } cases[] = {
        {nullptr, {}},
        {Json::array(), {}},
        {"Ast", {"Ast"}},
        {Json::array({"a", "", "\xc3\xa4"}), {"a", "", QString::fromUtf8("ä")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        const auto item = cloud();
        const auto selfControl = field();
        // The lists are filled first, so that reading null or an empty array has something to
        // clear and an ignored key would show.
        item->setResultList({"x", "y"});
        item->setAllExerciseValues({"x"});
        selfControl->setSolutionValues({"x"});
        Json json = save(*item);
        json["resultList"] = c.stored;
        json["allExerciseValues"] = c.stored;
        load(*item, json, services);
        EXPECT_EQ(item->resultList(), c.reads);
        EXPECT_EQ(item->allExerciseValues(), c.reads);
        Json fieldJson = save(*selfControl);
        fieldJson["solutionValues"] = c.stored;
        load(*selfControl, fieldJson, services);
        EXPECT_EQ(selfControl->solutionValues(), c.reads);
        // Starts as null and turns into an array with the first push_back. For an empty list the
        // expected value thus stays null, not an empty array.
        Json written;
        for (const QString& value : c.reads)
            written.push_back(value.toStdString());
        EXPECT_EQ(save(*selfControl)["solutionValues"], written);
    }
}

TEST_F(LetterCloudAndSelfControlTest, SettingSolutionItemsAlwaysEmitsAndKeepsExpiredEntries)
{
    const auto selfControl = field();
    const auto first = anyItem();
    // Not const, because it is reset below. The field holds weak references, so this pointer alone
    // keeps the item alive.
    auto second = anyItem();
    const ItemList items = {first, second};
    // This setter makes no comparison with the current list, so the five calls emit five times,
    // even for an equal list or for empty after empty.
    expectEmissions(selfControl->changedSignal(),
                    {{"new", [&] { selfControl->setSolutionItems(items); }, 1},
                     {"equal", [&] { selfControl->setSolutionItems(items); }, 1},
                     {"its own copy", [&] { selfControl->setSolutionItems(selfControl->solutionItems()); }, 1},
                     {"empty", [&] { selfControl->setSolutionItems({}); }, 1},
                     {"empty again", [&] { selfControl->setSolutionItems({}); }, 1}});
    // The list is set again before the counter exists, so that its own signal isn't counted and
    // the expected zero covers just the destruction of the item.
    selfControl->setSolutionItems(items);

    // An item destroyed since stays as an expired entry, in place; nothing is signalled.
    SignalCounter counter(selfControl->changedSignal());
    second.reset();
    const ItemList kept = selfControl->solutionItems();
    ASSERT_EQ(kept.size(), 2u);
    // The positions matter as well: the live entry stays first and the expired one second, with no
    // closing up of the list.
    EXPECT_EQ(kept[0].lock(), first);
    EXPECT_TRUE(kept[1].expired());
    EXPECT_EQ(counter.count(), 0);
}

// References compare by identity; expired entries equal each other; the length counts.
TEST_F(LetterCloudAndSelfControlTest, SolutionItemsCompareByIdentity)
{
    const auto a = field();
    const auto b = field();
    const auto item = anyItem();
    const auto twin = anyItem();
    // Makes sure the two items are equal by value, so that the inequality of the fields below can
    // come from identity alone.
    ASSERT_TRUE(*item == *twin);
    a->setSolutionItems({item});
    b->setSolutionItems({twin});
    EXPECT_FALSE(*a == *b) << "equal but distinct items";
    b->setSolutionItems({item});
    EXPECT_TRUE(*a == *b);
    b->setSolutionItems({item, item});
    EXPECT_FALSE(*a == *b) << "another length";
    {
        // Both items live until the end of this block. The fields differ while the items exist and
        // become equal once both are gone, without either field being touched.
        const auto gone = anyItem();
        const auto goneToo = anyItem();
        a->setSolutionItems({gone});
        b->setSolutionItems({goneToo});
        EXPECT_FALSE(*a == *b);
    }
    EXPECT_TRUE(*a == *b) << "both expired";
    // A weak pointer that never referred to anything counts the same as one whose item was
    // destroyed.
    b->setSolutionItems({std::weak_ptr<IItem>()});
    EXPECT_TRUE(*a == *b) << "expired and empty";
}

// Expired entries are not written, so a list of nothing but expired entries needs no object manager
// and leaves the key out; a live entry does need one.
TEST_F(LetterCloudAndSelfControlTest, OnlyLiveSolutionItemsAreWrittenAndNeedAnObjectManager)
{
    const auto selfControl = field();
    {
        // The item dies with this block and leaves three entries without a target: two expired and
        // one that was empty from the start.
        const auto gone = anyItem();
        selfControl->setSolutionItems({gone, std::weak_ptr<IItem>(), gone});
    }
    // Going to the property directly allows a null object manager to be passed.
    const auto* property =
        dynamic_cast<const serialization::AbstractSerializationPropContainer&>(*selfControl).findProperty("solutionItems");
    ASSERT_NE(property, nullptr);
    const JsonPointer at("/field");
    Json json = Json::object();
    // With no live entry the missing manager is not needed, and the object stays without the key,
    // not with an empty array under it.
    property->toJson(json, at, nullptr);
    EXPECT_EQ(json, Json::object());
    // Repeats the check for the streaming writer, which has its own code path. The property again
    // gets no manager; the one created below serves just to finish the document.
    serialization::JsonWriter out;
    out.beginObject();
    property->writeJson(out, serialization::JsonPath(at), nullptr);
    out.endObject();
    serialization::SerializationObjectManager manager;
    EXPECT_EQ(out.finish(manager), "{}");
    EXPECT_FALSE(save(*selfControl).contains("solutionItems"));
    // Saving leaves the entries in the list, although it wrote none of them.
    EXPECT_EQ(selfControl->solutionItems().size(), 3u);

    const auto live = anyItem();
    // One live entry is enough to make the manager necessary, and the message names the property.
    selfControl->setSolutionItems({live});
    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { property->toJson(json, at, nullptr); }),
              "toJson requires an object manager for reference-vector property 'solutionItems'");
}

// "solutionItems" missing, null or empty leaves the list; a reference to no place is the container's
// error naming the key, and the item is not read.
TEST_F(LetterCloudAndSelfControlTest, ReadingSolutionItemsKeepsTheListOrFailsNamingTheKey)
{
    const auto selfControl = field();
    const auto kept = anyItem();
    // Taken from a new field without solution items, so the key is absent until a case adds it.
    const Json base = save(*field());
    for (const Json& value : {Json(), Json::array(), Json::object()}) {
        SCOPED_TRACE(value.dump());
        selfControl->setSolutionItems({kept});
        Json json = base;
        json["solutionItems"] = value;
        // This number shows that the rest of the document was read, which tells a list that was
        // kept from a load that did nothing.
        json["numIncorrectSolutions"] = 4;
        load(*selfControl, json, services);
        ASSERT_EQ(selfControl->solutionItems().size(), 1u);
        EXPECT_EQ(selfControl->solutionItems()[0].lock(), kept);
        EXPECT_EQ(selfControl->numIncorrectSolutions(), 4);
        // Set back so that the 4 of the next round is again a change made by reading.
        selfControl->setNumIncorrectSolutions(0);
    }

    LogCapture capture;
    // The first three rows are references that can't be resolved: a place that doesn't exist, a
    // text that is no JSON pointer, and a number where the pointer should be. In the last one the
    // list itself has the wrong type. The third field is the part of the message that tells the
    // cause.
    const std::vector<BadValue> bad = {
        {"solutionItems", Json::array({Json{{"$(ref)", "/nowhere/0"}}}), "not found"},
        {"solutionItems", Json::array({Json{{"$(ref)", "no pointer"}}}), "JSON pointer"},
        {"solutionItems", Json::array({Json{{"$(ref)", 3}}}), "type must be string"},
        {"solutionItems", "x", "type must be array, but is string"},
    };
    for (const BadValue& value : bad) {
        SCOPED_TRACE(value.value.dump());
        Json json = base;
        json["solutionItems"] = value.value;
        // These values would show up if reading went on after the failure, as the property is read
        // after the solution items.
        json["solutionValues"] = Json::array({"unread"});
        const std::string message = thrownMessage<BaseException>([&] { load(*selfControl, json, services); });
        EXPECT_NE(message.find("Failed to deserialize Framework B property 'solutionItems'"), std::string::npos)
            << message;
        EXPECT_NE(message.find(value.cause), std::string::npos) << message;
        EXPECT_TRUE(selfControl->solutionValues().isEmpty()) << "the keys after it are not read";
        // A failed read must leave the old list whole, so the item set in the loop above is still
        // there.
        EXPECT_EQ(selfControl->solutionItems()[0].lock(), kept);
    }

    // A place that holds no item, values that name no object, and an item written in place, which
    // nothing owns, give no entry.
    const Json noEntries[] = {Json::array({Json{{"$(ref)", "/shape"}}}), nestedJsonArrays("a", 300), Json::array({1}),
                              Json::array({Json::object(), nullptr})};
    for (const Json& value : noEntries) {
        SCOPED_TRACE(value.dump().substr(0, 40));
        Json json = base;
        json["solutionItems"] = value;
        load(*selfControl, json, services);
        EXPECT_TRUE(selfControl->solutionItems().empty());
        // Filled again so that the next value also has an entry to clear.
        selfControl->setSolutionItems({kept});
    }
}

TEST_F(LetterCloudAndSelfControlTest, HostileDocumentsKeepValuesOrFailNamingTheKey)
{
    // Arrays nested 300 deep probe the reader with depth, while the two numbers below have no
    // integer value at all.
    const Json deep = nestedJsonArrays("a", 300);
    const Json nan = std::nan("");
    const Json infinity = std::numeric_limits<double>::infinity();
    const std::string outOfRange = "out of range";
    // A row gives a kind, a key, a bad value and a part of the expected message. 1e300 and -1e19
    // lie outside even the 64-bit integers. The object {"a": 1} given as a list is read by its
    // values, so the complaint is about the number. The deep array fails at the first array inside
    // it, before the nesting is followed. For a bad font height the message has to name the inner
    // key.
    const std::vector<HostileValue> cases = {
        {"LETTERCLOUD_ITEM", {"drawBoxFrame", 1, "type must be boolean, but is number"}},
        {"LETTERCLOUD_ITEM", {"highlightFirstLetter", nullptr, "type must be boolean, but is null"}},
        {"LETTERCLOUD_ITEM", {"firstLetterFirst", "true", "type must be boolean, but is string"}},
        {"LETTERCLOUD_ITEM", {"pointDistributionSeed", "7", "type must be number, but is string"}},
        {"LETTERCLOUD_ITEM", {"pointDistributionSeed", 1e300, outOfRange}},
        {"LETTERCLOUD_ITEM", {"pointDistributionSeed", nan, outOfRange}},
        {"LETTERCLOUD_ITEM", {"textInput", 5, "type must be string, but is number"}},
        {"LETTERCLOUD_ITEM", {"textInput", nullptr, "type must be string, but is null"}},
        {"LETTERCLOUD_ITEM", {"resultList", Json::array({"a", 1}), "type must be string, but is number"}},
        {"LETTERCLOUD_ITEM", {"resultList", deep, "type must be string, but is array"}},
        {"LETTERCLOUD_ITEM", {"allExerciseValues", true, "type must be string, but is boolean"}},
        {"LETTERCLOUD_ITEM", {"allExerciseValues", Json::array({nullptr}), "type must be string, but is null"}},
        {"LETTERCLOUD_ITEM", {"fontProperties", Json{{"$(type)", "FontProperties"}, {"height", "x"}}, "height"}},
        {"LETTERCLOUD_ITEM", {"fontProperties", deep, "is array, not an object"}},
        {"SELFCONTROL_ITEM", {"numIncorrectSolutions", infinity, outOfRange}},
        {"SELFCONTROL_ITEM", {"numIncorrectSolutions", -1e19, outOfRange}},
        {"SELFCONTROL_ITEM", {"numIncorrectSolutions", Json::object(), "type must be number, but is object"}},
        {"SELFCONTROL_ITEM", {"pointDistributionSeed", nullptr, "type must be number, but is null"}},
        {"SELFCONTROL_ITEM", {"solutionValues", Json::object({{"a", 1}}), "type must be string, but is number"}},
        {"SELFCONTROL_ITEM", {"solutionValues", deep, "type must be string, but is array"}},
    };
    // Measures the processor time of this thread instead of elapsed time, so that other load on
    // the machine doesn't fail the test. It has to be created before the documents are handled.
    const ThreadCpuTimer cpu;
    expectHostileDocumentsHandled(kinds(), cases);
    // Ten times what the sanitizer build takes.
    EXPECT_LT(cpu.milliseconds(), 2000.0);
}
