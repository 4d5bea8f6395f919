/*
 * Tests the in-place rewriting of item JSON whose shape, font and line-number data sit as keyed
 * entries in a "Components" array. The migration moves a recognised entry out of the array into a
 * typed member named after its key, converting or leaving out values by their JSON type. Most
 * cases parse a literal document, run one of the migration functions and compare the whole result
 * with a second literal, so leftovers and extra members show as well as wrong values. The
 * remaining tests cover documents that need no move, the component that is dropped without a
 * replacement, and inputs of the wrong form.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/LegacyJsonMigration.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

Json parsed(const char* text)
{
    return Json::parse(text);
}

// Wraps the given value as the properties of a single lineNumbers component, so the cases of the
// conversion test need to state just that value. The member is fetched with at(), which fails when
// the migration made none instead of giving a null to compare.
Json lineNumbersOf(const Json& properties)
{
    Json item = Json::object();
    // The braces around the pairs build an object, and Json::array keeps the list with one element
    // an array.
    item["Components"] = Json::array({Json{{"Key", "lineNumbers"}, {"Properties", properties}}});
    legacyJsonMigration::migrateTextBoxItemJson(item);
    return item.at("lineNumbers");
}

} // namespace

TEST(LegacyJsonMigrationTests, CurrentLayoutOnlyLosesPropertiesIds)
{
    Json current = readGolden("TextBoxItem.json");
    // The migration changes its argument, so the copy has to be taken first.
    const Json before = current;
    legacyJsonMigration::migrateTextBoxItemJson(current);
    EXPECT_EQ(current, before);

    // Covers an id below a named member, at the root and inside an array, once as text and
    // otherwise as a number. A "Properties" object that held nothing but its id stays behind as an
    // empty object.
    Json withIds = parsed(R"({"a": {"Properties": {"id": 7, "x": 1}}, "Properties": {"id": "q", "y": 2},
                              "list": [{"Properties": {"id": 1}}]})");
    legacyJsonMigration::migrateItemSubObjectsJson(withIds);
    EXPECT_EQ(withIds, parsed(R"({"a": {"Properties": {"x": 1}}, "Properties": {"y": 2},
                                  "list": [{"Properties": {}}]})"));
}

TEST(LegacyJsonMigrationTests, ComponentsBecomeTypedMembers)
{
    struct Case
    {
        const char* name;
        const char* input;
        const char* expected;
    };
    // The narrowing case uses 4294967297, which is 2^32 + 1, so its low 32 bits give the colour 1.
    // Where two font components share a key, the first moves out and the second stays in the
    // array, but both lose their ids, because this entry point also strips those. Values of an
    // unexpected type, such as the width 12.5 or the text "1" for x, drop just that member and
    // leave its neighbours.
    const std::vector<Case> cases = {
        {"a shape, integers copied and the angle widened",
         R"({"Components": [{"Key": "shape", "Properties": {"x": 10, "y": 20, "width": 300, "height": 200,
                                                             "rotationAngle": 90}}]})",
         R"J({"Components": [], "shape": {"$(type)": "ItemShape", "x": 10, "y": 20, "width": 300, "height": 200,
                                          "rotationAngle": 90.0}})J"},
        {"a non-integer width is left out",
         R"({"Components": [{"Key": "targetHandleRelative", "Properties": {"width": 12.5, "x": "1", "y": -3}}]})",
         R"J({"Components": [], "targetHandleRelative": {"$(type)": "ItemShape", "y": -3}})J"},
        {"the first of two font components is taken",
         R"({"Components": [{"Key": "fontProperties", "Properties": {"height": 12, "faceName": "Arial", "id": 1}},
                            {"Key": "fontProperties", "Properties": {"height": 20, "id": 2}}]})",
         R"J({"Components": [{"Key": "fontProperties", "Properties": {"height": 20}}],
             "fontProperties": {"$(type)": "FontProperties", "height": 12, "faceName": "Arial"}})J"},
        {"font members in their order, integers narrowed to 32 bits",
         R"({"Components": [{"Key": "baseFontProperties", "Properties": {"color": 4294967297, "faceName": 5,
                                                                          "weight": 700, "italic": true}}]})",
         R"J({"Components": [], "baseFontProperties": {"$(type)": "FontProperties", "weight": 700, "color": 1}})J"},
        {"a key that is no text is never taken",
         R"({"Components": [{"Key": 5, "Properties": {}}, "shape", {"Properties": {}}]})",
         R"({"Components": [{"Key": 5, "Properties": {}}, "shape", {"Properties": {}}]})"},
        {"a component without properties",
         R"({"Components": [{"Key": "shape"}]})", R"J({"Components": [], "shape": {"$(type)": "ItemShape"}})J"},
        {"nested components are rewritten too",
         R"({"children": [{"Components": [{"Key": "shape", "Properties": {"x": 1}}]}],
             "Properties": {"Components": [{"Key": "fontProperties", "Properties": {"width": 2}}]}})",
         R"J({"children": [{"Components": [], "shape": {"$(type)": "ItemShape", "x": 1}}],
             "Properties": {"Components": [], "fontProperties": {"$(type)": "FontProperties", "width": 2}}})J"},
        {"an existing member is replaced in its place",
         R"({"shape": {"x": 0}, "Components": [{"Key": "shape", "Properties": {"x": 4}}], "z": 1})",
         R"J({"shape": {"$(type)": "ItemShape", "x": 4}, "Components": [], "z": 1})J"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the cases share one expectation.
        SCOPED_TRACE(c.name);
        Json json = parsed(c.input);
        legacyJsonMigration::migrateItemSubObjectsJson(json);
        EXPECT_EQ(json, parsed(c.expected)) << json.dump();
    }
}

TEST(LegacyJsonMigrationTests, LineNumberingValuesAreConvertedByType)
{
    struct Case
    {
        const char* name;
        const char* properties;
        const char* expected;
    };
    // A six-digit colour gets alpha 255: "#FF8000" gives 255, 128, 0, 255. With eight digits the
    // first pair is the alpha, so "#80FF8000" ends in 128. In "#+F8000" the pair "+F" reads as 15
    // because a sign is accepted. A mode or placement number outside its table falls back to a
    // name, whereas a value of the wrong type leaves the member out.
    const std::vector<Case> cases = {
        {"every value", R"({"isActive": true, "startValue": 3, "stepSize": 2, "fontFamilyMode": 1, "fontSizePt": 9,
                            "textColor": "#FF8000", "placement": 2})",
         R"J({"$(type)": "TextItemLineNumbering", "isActive": true, "startValue": 3, "stepSize": 2,
             "fontFamilyMode": "ActiveFont", "fontSizePt": 9, "textColor": [255, 128, 0, 255],
             "placement": "BothSides"})J"},
        {"the missing-step marker", R"({"stepSize": -12345})", R"J({"$(type)": "TextItemLineNumbering"})J"},
        {"numbers outside the tables", R"({"fontFamilyMode": 7, "placement": 7})",
         R"J({"$(type)": "TextItemLineNumbering", "fontFamilyMode": "Blockletters", "placement": "LeftSide"})J"},
        {"a colour with alpha", R"({"textColor": "#80FF8000"})",
         R"J({"$(type)": "TextItemLineNumbering", "textColor": [255, 128, 0, 128]})J"},
        {"texts that are no colour", R"({"textColor": "red"})", R"J({"$(type)": "TextItemLineNumbering"})J"},
        {"a short colour", R"({"textColor": "#FF80"})", R"J({"$(type)": "TextItemLineNumbering"})J"},
        {"an empty colour", R"({"textColor": ""})", R"J({"$(type)": "TextItemLineNumbering"})J"},
        {"a pair as the standard conversion reads it", R"({"textColor": "#+F8000"})",
         R"J({"$(type)": "TextItemLineNumbering", "textColor": [15, 128, 0, 255]})J"},
        {"a pair that is no number", R"({"textColor": "#GG8000"})", R"J({"$(type)": "TextItemLineNumbering"})J"},
        {"wrong types are left out", R"({"isActive": 1, "startValue": 1.5, "stepSize": "2", "fontSizePt": null,
                                         "textColor": 16711680, "placement": "RightSide"})",
         R"J({"$(type)": "TextItemLineNumbering"})J"},
        {"no properties object", R"("none")", R"J({"$(type)": "TextItemLineNumbering"})J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineNumbersOf(parsed(c.properties)), parsed(c.expected));
    }

    // Here "Properties" is missing rather than of the wrong type, and the whole item is compared,
    // which also shows that the component has left the array.
    Json item = parsed(R"({"Components": [{"Key": "lineNumbers"}]})");
    legacyJsonMigration::migrateTextBoxItemJson(item);
    EXPECT_EQ(item, parsed(R"J({"Components": [], "lineNumbers": {"$(type)": "TextItemLineNumbering"}})J"));
}

TEST(LegacyJsonMigrationTests, ReplacementImageComponentIsDroppedAlone)
{
    // Of two equal keys the first is removed and the second stays. The shape entry is still in the
    // array afterwards, as this function converts nothing into members.
    Json item = parsed(R"({"Components": [{"Key": "shape"}, {"Key": "replacementImage", "Properties": {"id": 1}},
                                          {"Key": "replacementImage"}], "x": 1})");
    legacyJsonMigration::migrateBaseItemComponentsJson(item);
    EXPECT_EQ(item, parsed(R"({"Components": [{"Key": "shape"}, {"Key": "replacementImage"}], "x": 1})"));

    // Neither function may change or reject a document that is no object, or one whose
    // "Components" is an object instead of an array.
    for (const char* text : {R"([1, 2])", R"("text")", R"({"Components": {"Key": "replacementImage"}})", "null"}) {
        Json other = parsed(text);
        const Json before = other;
        legacyJsonMigration::migrateBaseItemComponentsJson(other);
        legacyJsonMigration::migrateTextBoxItemJson(other);
        EXPECT_EQ(other, before) << text;
    }
}
