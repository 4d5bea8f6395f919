// Frame locations and rules: names, JSON, shared formats and the merge of one rule into another.

#include "TableFrameTestSupport.h"

#include <Tessel/table/FrameLocation.h>
#include <Tessel/table/Rule.h>

#include <Serialization/JsonSerializer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::FrameFormat;
using tableX::FrameLocation;
using tableX::Rule;

using Locations = std::vector<FrameLocation>;

constexpr FrameLocation kTop = FrameLocation::OuterTop;
constexpr FrameLocation kRight = FrameLocation::OuterRight;
constexpr FrameLocation kBottom = FrameLocation::OuterBottom;
constexpr FrameLocation kLeft = FrameLocation::OuterLeft;

Json locationJson(FrameLocation location)
{
    Json json;
    to_json(json, location);
    return json;
}

FrameLocation locationFrom(const Json& json)
{
    // Starts as a real location, so a conversion that left its target untouched would give
    // OuterTop and fail the checks for Undefined.
    FrameLocation location = FrameLocation::OuterTop;
    from_json(json, location);
    return location;
}

TEST(TableFrameLocation, NamesRoundTripAndAnythingElseIsUndefined)
{
    for (int value = 0; value <= 6; ++value) {
        const auto location = static_cast<FrameLocation>(value);
        EXPECT_EQ(locationFrom(locationJson(location)), location) << value;
    }
    EXPECT_EQ(locationJson(kRight), Json("OuterRight"));
    EXPECT_EQ(locationJson(static_cast<FrameLocation>(7)), Json("Undefined"));
    // A name in the wrong case, a number, a boolean, null and an array holding a valid name must
    // all give Undefined, without an exception.
    for (const Json& unknown : {Json("outerTop"), Json(3), Json(true), Json(nullptr), Json::array({"OuterTop"})})
        EXPECT_EQ(locationFrom(unknown), FrameLocation::Undefined) << unknown.dump();
}

TEST(TableFrameRule, WritesTheGoldenFileAndReadsItBack)
{
    const Rule rule({kTop, kRight, kBottom, kLeft}, lineFormat(0.05));
    expectGolden(writeJsonShared(rule), "TableFrameRule.json");

    Rule read;
    readJsonShared(read, readGolden("TableFrameRule.json"));
    EXPECT_EQ(read, rule);
    ASSERT_TRUE(read.format());
    // Equal by value but a separate object: reading creates a format of its own.
    EXPECT_NE(read.format(), rule.format());
}

TEST(TableFrameRule, ReadsEveryStoredFormOfItsLocations)
{
    // Null and an empty array both clear the list. An object gives its values in the order they
    // are written, not sorted by key, and an unknown entry keeps its place as Undefined instead of
    // being dropped.
    const struct
    {
        const char* name;
        Json locations;
        Locations expected;
    } cases[] = {
        {"null", nullptr, {}},
        {"empty array", Json::array(), {}},
        {"one name", "OuterLeft", {kLeft}},
        {"object values in order", Json::parse(R"j({"b": "OuterLeft", "a": "OuterTop"})j"), {kLeft, kTop}},
        {"unknown names", Json::array({"Inner", 3, "OuterTop"}), {FrameLocation::Undefined, FrameLocation::Undefined, kTop}},
        {"repeats kept", Json::array({"OuterTop", "OuterTop"}), {kTop, kTop}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a location that no case expects, so reading must replace the list and not
        // add to it.
        Rule rule({kBottom}, nullptr);
        readJsonShared(rule, Json{{"locations", c.locations}});
        EXPECT_EQ(rule.locations(), c.expected);
        EXPECT_FALSE(rule.format());
    }
}

TEST(TableFrameRule, WithoutFormatOrLocationsWritesOnlyWhatItHas)
{
    // Compares the exact text: a null format leaves out its key altogether, while an empty list of
    // locations is written as null and not as an empty array.
    EXPECT_EQ(writeJson(Rule({kTop}, nullptr)).dump(), R"j({"locations":["OuterTop"]})j");
    EXPECT_EQ(writeJson(Rule()).dump(), R"j({"locations":null})j");

    // A missing "format" keeps the one the rule has.
    const auto format = lineFormat(0.1);
    Rule kept({kTop}, format);
    readJsonShared(kept, Json{{"locations", Json::array({"OuterLeft"})}});
    EXPECT_EQ(kept.format(), format);
    EXPECT_EQ(kept.locations(), Locations{kLeft});
}

TEST(TableFrameRule, RulesSharingAFormatWriteItOnceAndShareItAgainWhenRead)
{
    const auto format = lineFormat(0.1);
    const std::vector<Rule> rules{Rule({kTop}, format), Rule({kBottom}, format)};
    // One manager serves the whole vector, which is how the second rule's format is recognised as
    // already written. The references are filled in only after all rules have been turned into
    // JSON.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = serialization::JsonSerializer::toJson(rules, JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    EXPECT_EQ(json[1]["format"], Json({{"$(ref)", "/0/format"}}));
    EXPECT_TRUE(json[0]["format"].contains("origFormats"));

    serialization::DeSerializer reader(std::make_shared<serialization::SerializationFactoryManager>(nullptr), json);
    std::vector<Rule> read;
    serialization::JsonSerializer::fromJson(JsonPointer(), reader.root(), &reader, read);
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read[0].format());
    // Compares pointers: both rules hold one format object again, not two equal ones.
    EXPECT_EQ(read[0].format(), read[1].format());
    EXPECT_EQ(read, rules);
}

TEST(TableFrameRule, CopiesShareTheFormatObject)
{
    const Rule rule({kTop}, lineFormat(0.1));
    const Rule copy(rule);
    Rule assigned;
    assigned = rule;
    EXPECT_EQ(copy.format(), rule.format());
    EXPECT_EQ(assigned.format(), rule.format());
    // The rule is const but the format behind its pointer is not, so a change made through one
    // copy shows in all of them.
    copy.format()->setMinRenderedLineWidth(0.5);
    EXPECT_EQ(rule.format()->minRenderedLineWidth(), 0.5);
}

TEST(TableFrameRule, MergeKeepsTheFormatsApart)
{
    const auto a = lineFormat(0.1);
    // Equal to a in value but a separate object, which shows that merge compares formats by value
    // and keeps the rule's own object.
    const auto equalToA = lineFormat(0.1);
    const auto b = lineFormat(0.2);
    // The flag tells whether the other rule was taken in completely. Equal formats add only
    // missing locations: Left and InnerVertical with Top and Left gain just Top. Different formats
    // remove the other's locations instead: Top and Bottom against Top leaves Bottom and gives
    // false. If nothing is left, the rule takes over the other's locations and format and gives
    // true.
    const struct
    {
        const char* name;
        Rule own;
        Rule other;
        bool absorbed;
        Locations locations;
        std::shared_ptr<FrameFormat> format;
    } cases[] = {
        {"equal formats unite", Rule({kLeft, FrameLocation::InnerVertical}, equalToA), Rule({kTop, kLeft}, a), true,
         {kLeft, FrameLocation::InnerVertical, kTop}, equalToA},
        {"other format takes its locations away", Rule({kTop, kBottom}, a), Rule({kTop}, b), false, {kBottom}, a},
        {"emptied rule becomes the other", Rule({kTop}, a), Rule({kTop}, b), true, {kTop}, b},
        {"two rules without format unite", Rule({kTop}, nullptr), Rule({kLeft, kTop}, nullptr), true, {kTop, kLeft},
         nullptr},
        {"format against none disagrees", Rule({kTop, kLeft}, a), Rule({kTop}, nullptr), false, {kLeft}, a},
        {"one occurrence given up per location", Rule({kTop, kTop}, a), Rule({kTop}, b), false, {kTop}, a},
    };
    // Taken by value because merge changes the rule it is called on, and the cases are const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.own.merge(c.other), c.absorbed);
        EXPECT_EQ(c.own.locations(), c.locations);
        EXPECT_EQ(c.own.format(), c.format);
    }
}

TEST(TableFrameRule, EqualityComparesLocationsInOrderAndFormatsByValue)
{
    // Each call of lineFormat is a separate argument of its own rule, so equality here rests on
    // values and not on a shared pointer.
    EXPECT_EQ(Rule({kTop, kLeft}, lineFormat(0.1)), Rule({kTop, kLeft}, lineFormat(0.1)));
    EXPECT_NE(Rule({kTop, kLeft}, lineFormat(0.1)), Rule({kLeft, kTop}, lineFormat(0.1)));
    EXPECT_NE(Rule({kTop}, lineFormat(0.1)), Rule({kTop}, lineFormat(0.2)));
    EXPECT_NE(Rule({kTop}, lineFormat(0.1)), Rule({kTop}, nullptr));
    EXPECT_EQ(Rule({kTop}, nullptr), Rule({kTop}, nullptr));
}

} // namespace
} // namespace JXV::worksheet::model::test
