/*
 * Tests how a Hyperlink is written to JSON, read back and compared, with a short check of
 * DragData's equality at the end. Written text is compared with stored goldens and reading starts
 * from those same goldens, so neither direction relies on the other there. The other read tests
 * take their input from linkJson, apart from the two cases that are no object, and spoil one part
 * of a well-formed link. The fields react differently to bad input: an unknown content type
 * becomes an image, while a wrong url or security level is refused.
 */
#include "ValueTestSupport.h"

#include <Kinetra/types/DragData.h>
#include <Kinetra/types/Hyperlink.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::expectReadRefused;
using JXV::Kinetra::Testing::JsonRefusal;
using JXV::Kinetra::Testing::valueGolden;

namespace {

// Takes Json instead of typed values so that a case can put a wrong type into either field.
Json linkJson(const Json& contentType, const Json& securityLevel)
{
    return Json::object({{"url", "https://example.org"}, {"contentType", contentType}, {"securityLevel", securityLevel}});
}

} // namespace

TEST(HyperlinkTest, WritesKeysInOrderAndReadsBackEqual)
{
    // Writing can lose information, so what is expected back is listed apart from what is written:
    // 7 comes back as Image, while the empty url and the lowest int32 come back unchanged.
    const struct
    {
        const char* name;
        Hyperlink link;
        Hyperlink readBack;
    } cases[] = {
        {"hyperlink",
         {"https://example.org/a?b=c&d=\xc3\xa9", ContentType::Video, 3},
         {"https://example.org/a?b=c&d=\xc3\xa9", ContentType::Video, 3}},
        // A content type outside the table is written, and so read back, as an image.
        {"hyperlinkOutOfTable",
         {"", static_cast<ContentType>(7), std::numeric_limits<std::int32_t>::min()},
         {"", ContentType::Image, std::numeric_limits<std::int32_t>::min()}},
    };
    for (const auto& [name, link, readBack] : cases)
    {
        const Json json = link;
        // Comparing the dumped text also pins the key order.
        EXPECT_EQ(json.dump(), valueGolden(name)) << name;
        EXPECT_EQ(Json::parse(valueGolden(name)).get<Hyperlink>(), readBack) << name;
    }
}

TEST(HyperlinkTest, ContentTypeReadsItsThreeNamesAndAnythingElseAsImage)
{
    const struct
    {
        Json json;
        ContentType expected;
    } cases[] = {
        {"image", ContentType::Image},
        {"video", ContentType::Video},
        {"website", ContentType::Website},
        {"audio", ContentType::Image},
        {"Video", ContentType::Image},
        {1, ContentType::Image},
        {2, ContentType::Image},
        {nullptr, ContentType::Image},
        {true, ContentType::Image},
        {Json::array({"video"}), ContentType::Image},
        {Json::object({{"video", 1}}), ContentType::Image},
    };
    for (const auto& [json, expected] : cases)
    {
        // Security level 0 is valid, so the content type alone decides the outcome.
        const auto link = linkJson(json, 0).get<Hyperlink>();
        EXPECT_EQ(link.contentType, expected) << json.dump();
        const Json written = link;
        // An unknown name is lost on reading: "audio" is written back as "image", and so is the
        // number 1, while "video" keeps its text.
        EXPECT_EQ(written.at("contentType"), Json(json.is_string() && expected != ContentType::Image ? json : "image"));
    }
}

TEST(HyperlinkTest, SecurityLevelIsACheckedInt)
{
    // Fractions are cut towards zero and booleans count as 1 and 0. -2147483648.9 is accepted
    // because its whole part, -2147483648, is still the lowest int32.
    const struct
    {
        Json json;
        std::int32_t expected;
    } cases[] = {
        {2.9, 2}, {-2.9, -2}, {true, 1}, {false, 0}, {2147483647, 2147483647}, {-2147483648.9, -2147483648},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(linkJson("website", json).get<Hyperlink>().securityLevel, expected) << json.dump();
}

TEST(HyperlinkTest, RefusesWrongShapesAndKeepsItsValue)
{
    // Differs from linkJson's output in each field, so a refused read that had already overwritten
    // one of them would show.
    const Hyperlink initial{"kept", ContentType::Website, 9};
    const auto without = [](const char* key) {
        Json json = linkJson("video", 1);
        json.erase(key);
        return json;
    };
    const auto withUrl = [](const Json& url) {
        Json json = linkJson("video", 1);
        json["url"] = url;
        return json;
    };
    // Refusals numbered 302, 305 and 403 carry the JSON library's exception ids; 0 goes with the
    // range check's own message. 2^31 and -2^31-1 are the first integers beyond either end of the
    // range.
    const struct
    {
        const char* what;
        Json json;
        JsonRefusal refusal;
    } cases[] = {
        {"security level text", linkJson("video", "high"), {302, "type must be number, but is string"}},
        {"security level null", linkJson("video", nullptr), {302, "type must be number, but is null"}},
        {"security level 1e300", linkJson("video", 1e300), {0, "Number '1e+300' of 'securityLevel' is outside the int range"}},
        {"security level infinite", linkJson("video", std::numeric_limits<double>::infinity()),
         {0, "Number 'inf' of 'securityLevel' is outside the int range"}},
        {"security level 2^31", linkJson("video", 2147483648u), {0, "Number '2147483648' of 'securityLevel' is outside the int range"}},
        {"security level -2^31-1", linkJson("video", -2147483649LL),
         {0, "Number '-2147483649' of 'securityLevel' is outside the int range"}},
        {"url number", withUrl(5), {302, "type must be string, but is number"}},
        {"url null", withUrl(nullptr), {302, "type must be string, but is null"}},
        {"not an object", Json::array({"https://example.org", "video", 1}),
         {305, "cannot use operator[] with a string argument with array"}},
        {"null", Json(nullptr), {305, "cannot use operator[] with a string argument with null"}},
        {"missing url", without("url"), {403, "key 'url' not found"}},
        {"missing content type", without("contentType"), {403, "key 'contentType' not found"}},
        {"missing security level", without("securityLevel"), {403, "key 'securityLevel' not found"}},
    };
    for (const auto& [what, json, refusal] : cases)
        expectReadRefused(what, json, initial, refusal);
}

TEST(HyperlinkTest, EqualityComparesAllThreeFieldsAndTheUrlByteForByte)
{
    const Hyperlink link{"https://example.org/\xc3\xa9", ContentType::Video, 1};
    EXPECT_EQ(link, (Hyperlink{"https://example.org/\xc3\xa9", ContentType::Video, 1}));
    // The same letter decomposed is another url.
    EXPECT_NE(link, (Hyperlink{"https://example.org/e\xcc\x81", ContentType::Video, 1}));
    // One field changes at a time, so a comparison that left it out would fail here.
    EXPECT_NE(link, (Hyperlink{"https://example.org/\xc3\xa9", ContentType::Website, 1}));
    EXPECT_NE(link, (Hyperlink{"https://example.org/\xc3\xa9", ContentType::Video, 2}));
}

TEST(DragDataTest, EqualityComparesTranslationAndStart)
{
    EXPECT_EQ((DragData{{1, 2}, true}), (DragData{{1, 2}, true}));
    // -0.0 and 0 are equal numbers with different bits, so this holds for a numeric comparison but
    // not for a bytewise one.
    EXPECT_EQ((DragData{{0, 2}, false}), (DragData{{-0.0, 2}, false}));
    EXPECT_NE((DragData{{1, 2}, true}), (DragData{{1, 2}, false}));
    EXPECT_NE((DragData{{1, 2}, true}), (DragData{{2, 1}, true}));
}
