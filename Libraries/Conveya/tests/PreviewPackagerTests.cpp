/*
 * Checks how two packagers turn a worksheet into a list of endpoints, each a tuple of route, MIME
 * type and shared bytes. The first group of tests fills a ZaptZadozudev by hand; the BoardSheet
 * tests start from a ready-made board sheet and also cover the JSON it carries. Both groups fill
 * the sheet first and call data() afterwards, because the list is built on demand and then kept.
 * The remaining tests pin what happens without a worksheet and when building a list fails
 * part-way.
 */
#include "ConveyaTestSupport.h"

#include <Conveya/Chalkon/ChalkonPreviewPackager.h>
#include <Conveya/Zapt/GlimpsoPackager.h>
#include <Conveya/Zapt/ZaptZadozudev.h>

#include <Core/LogCapture.h>

#include <stdexcept>

namespace JXV::conveya {
namespace {

using testing::bytes;
using testing::endpointListing;
using testing::golden;
using FileSystem::MimeType;
using ordered_json = nlohmann::ordered_json;

// A missing pointer reads as the word null, so a comparison fails with a readable message instead
// of dereferencing nothing.
std::string text(const std::shared_ptr<QByteArray>& content) { return content ? content->toStdString() : "null"; }

TEST(GlimpsoPackager, ServesDescriptionBackgroundThenContents)
{
    // The keys go in as b, then a, and must come out in that order, which an alphabetically
    // sorting JSON type would not give.
    auto sheet = std::make_shared<ZaptZadozudev>("abc");
    ordered_json description;
    description["b"] = 1;
    description["a"] = "Übung";
    sheet->setDescription(description);
    EXPECT_EQ(text(sheet->descriptionAsBlob()), "{\"b\":1,\"a\":\"Übung\"}");
    sheet->setBackgroundPdf(bytes("%PDF-1.4"));
    // The three entries differ on purpose: a path without a leading slash, one with it, and one
    // that has no bytes.
    sheet->setContent({{"abc/img/1.png", "image/png", bytes("png bytes")},
                       {"/abc/img/2.svg", "image/svg+xml", bytes("<svg/>")},
                       {"abc/sound.mp3", "audio/mpeg", nullptr}});

    GlimpsoPackager packager(sheet);
    EXPECT_EQ(packager.zadozudevId(), "abc");
    const ZaptDataEndpoints& endpoints = packager.data();
    EXPECT_EQ(endpointListing(endpoints), golden("tablet-endpoints.txt"));
    // Compares pointers, not bytes: the sheet has to hand out the same blob on both calls.
    EXPECT_EQ(std::get<2>(endpoints[0]), sheet->descriptionAsBlob());

    // Fixed by the first call: later changes of the worksheet do not reach it.
    sheet->setContent({});
    // Equal addresses show that the same list object comes back. Its size stays at 5, the
    // description and the background plus three contents, although the sheet is now empty.
    EXPECT_EQ(&packager.data(), &endpoints);
    EXPECT_EQ(packager.data().size(), 5u);
}

TEST(GlimpsoPackager, AnUnfilledWorksheetGivesItsTwoEndpointsWithoutBytes)
{
    GlimpsoPackager packager(std::make_shared<ZaptZadozudev>("empty"));
    EXPECT_EQ(endpointListing(packager.data()),
              "/empty/zadozudev.json\tapplication/json\tnull\n/empty/background.pdf\tapplication/pdf\tnull\n");
}

TEST(GlimpsoPackager, WithoutWorksheetFailsOnEveryCall)
{
    GlimpsoPackager packager(nullptr);
    // The second pass proves that a failed call leaves nothing behind that would let the next one
    // succeed.
    for (int call = 0; call < 2; ++call) {
        LogCapture log;
        try {
            packager.data();
            ADD_FAILURE();
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "zadozudev is not available, but required!");
            EXPECT_EQ(error.sourceFile(), "Libraries/Conveya/Zapt/GlimpsoPackager");
            EXPECT_EQ(error.functionName(), "data");
        }
        // The capture is created anew in each pass, so this counts one warning per failed call.
        EXPECT_EQ(log.warnings().size(), 1u);
    }
    EXPECT_THROW(packager.zadozudevId(), BaseException);
}

// GoogleTest builds a new fixture object for each test, so contents added in one test do not reach
// another.
struct BoardSheet : ::testing::Test
{
    std::shared_ptr<ChalkonZadozudev> sheet = testing::boardZadozudev("abc", {{"title", "Blatt"}, {"lang", "de"}});
};

TEST_F(BoardSheet, StartsWithThreeEmptyListsAndTheMetadata)
{
    EXPECT_EQ(sheet->zadozudev().dump(),
              R"({"content":{"imageContent":[],"audioContent":[],"thumbnailContent":[]},"metadata":{"title":"Blatt","lang":"de"}})");
    EXPECT_EQ(sheet->zadozudevFileName(), "zadozudev.json");
    EXPECT_EQ(static_cast<int>(sheet->zadozudevMimeType()), 4);

    ChalkonPreviewPackager packager(sheet);
    const auto& endpoints = packager.data();
    ASSERT_EQ(endpoints.size(), 1u);
    EXPECT_EQ(std::get<0>(endpoints[0]), "/abc/zadozudev.json");
    EXPECT_EQ(std::get<1>(endpoints[0]), "application/json");
    EXPECT_EQ(text(std::get<2>(endpoints[0])), sheet->zadozudev().dump());
}

TEST_F(BoardSheet, ServesEachContentOnceThenTheJsonListingTheirRoutes)
{
    // The same bytes come back below as a second image under another MIME type and as a thumbnail.
    // Repeats collapse within a content type but not across types, which leaves three images, one
    // sound and one thumbnail; with the closing JSON that makes six endpoints.
    const auto picture = bytes("picture bytes");
    sheet->addContent(ExportContentType::Image, picture, MimeType::PngImage);
    sheet->addContent(ExportContentType::Image, bytes("jpeg bytes"), MimeType::JpegImage);
    sheet->addContent(ExportContentType::Image, bytes("picture bytes"), MimeType::JpegImage);
    sheet->addContent(ExportContentType::Image, bytes("<svg/>"), MimeType::SvgImage);
    sheet->addContent(ExportContentType::Audio, bytes("sound bytes"), MimeType::Mp3Audio);
    sheet->addContent(ExportContentType::Thumbnail, bytes("picture bytes"), MimeType::PngImage);
    // Kept to show that packaging writes the routes into the served JSON only and leaves the
    // sheet's own JSON as it was.
    const ordered_json before = sheet->zadozudev();

    ChalkonPreviewPackager packager(sheet);
    const auto& endpoints = packager.data();
    EXPECT_EQ(endpointListing(endpoints), golden("board-endpoints.txt"));
    EXPECT_EQ(text(std::get<2>(endpoints.back())), golden("board-zadozudev.json"));
    EXPECT_EQ(std::get<2>(endpoints.front()), picture) << "served from the stored bytes, not a copy";
    EXPECT_EQ(sheet->zadozudev(), before);

    sheet->addContent(ExportContentType::Audio, bytes("late sound"), MimeType::Mp3Audio);
    EXPECT_EQ(packager.data().size(), endpoints.size());
}

TEST_F(BoardSheet, MergesTopLevelMembersInPlace)
{
    sheet->updateZadozudev({{"a", 1}});
    sheet->updateZadozudev({{"b", {{"x", 1}, {"y", 2}}}});
    // The merge is shallow. Member a changes from 1 to 2 and keeps its place, while b is replaced
    // as a whole, so its x is gone and only y with 3 remains.
    sheet->updateZadozudev({{"a", 2}, {"b", {{"y", 3}}}});
    EXPECT_EQ(sheet->zadozudev().dump(),
              R"({"content":{"imageContent":[],"audioContent":[],"thumbnailContent":[]},"metadata":{"title":"Blatt","lang":"de"},"a":2,"b":{"y":3}})");

    // The last value is JSON null. It is refused like the number, the string and the array, and a
    // refused update must leave the sheet unchanged.
    for (const ordered_json& notAnObject : {ordered_json(5), ordered_json("text"), ordered_json::array({1}), ordered_json()}) {
        const ordered_json before = sheet->zadozudev();
        EXPECT_THROW(sheet->updateZadozudev(notAnObject), nlohmann::json::type_error) << notAnObject.dump();
        EXPECT_EQ(sheet->zadozudev(), before);
    }
}

TEST_F(BoardSheet, RoutesGoIntoWhateverContentTheMergeLeft)
{
    // Replaces the whole content member, so the audio and thumbnail lists vanish from the sheet.
    // The served JSON must have them again, and the new image route must follow the entry that was
    // already there.
    sheet->updateZadozudev({{"content", {{"imageContent", {"kept.png"}}}}});
    sheet->addContent(ExportContentType::Image, bytes("p"), MimeType::PngImage);
    sheet->addContent(ExportContentType::Thumbnail, bytes("t"), MimeType::JpegImage);
    ChalkonPreviewPackager packager(sheet);
    const auto served = ordered_json::parse(text(std::get<2>(packager.data().back())));
    const std::string p = testing::md5Hex("p").toStdString();
    const std::string t = testing::md5Hex("t").toStdString();
    EXPECT_EQ(served["content"].dump(),
              R"({"imageContent":["kept.png","abc/content/)" + p + R"(.png"],"audioContent":[],"thumbnailContent":["abc/preview/)" + t + R"(.jpg"]})");
}

TEST_F(BoardSheet, KeepsNoPartOfAListThatFailed)
{
    sheet->addContent(ExportContentType::Image, bytes("p"), MimeType::PngImage);
    // The number 9 is no known MimeType. The valid image comes first, so an error that left a
    // half-built list behind would show up as a second call that returns instead of throwing.
    sheet->addContent(ExportContentType::Thumbnail, bytes("t"), static_cast<MimeType>(9));
    ChalkonPreviewPackager packager(sheet);
    for (int call = 0; call < 2; ++call) {
        try {
            packager.data();
            ADD_FAILURE();
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Unknown MimeType");
        }
    }

    // Starts after the failures above, so the two warnings counted at the end belong to the two
    // calls on the packager without a sheet.
    LogCapture log;
    ChalkonPreviewPackager empty(nullptr);
    try {
        empty.zadozudevId();
        ADD_FAILURE();
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "zadozudev is not available, but required!");
        EXPECT_EQ(error.sourceFile(), "Libraries/Conveya/Chalkon/ChalkonPreviewPackager");
        EXPECT_EQ(error.functionName(), "zadozudevId");
    }
    EXPECT_THROW(empty.data(), BaseException);
    EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(BoardSheet, AppendsRoutesToAnyArrayOrNothing)
{
    ChalkonPreviewPackager packager(sheet);
    const auto picture = sheet->addContent(ExportContentType::Image, bytes("p"), MimeType::SvgImage);
    // Starts as JSON null: the first call has to turn it into an array and the second to append to
    // it. The last argument becomes the middle part of the route.
    ordered_json node;
    packager.updateEndpointsAndJsonForContent(node, {picture}, "pictures");
    packager.updateEndpointsAndJsonForContent(node, {picture}, "again");
    const std::string key = picture.key().toStdString();
    EXPECT_EQ(node, ordered_json({"abc/pictures/" + key + ".svg", "abc/again/" + key + ".svg"}));
    EXPECT_EQ(packager.data().size(), 2u) << "the list it filled is the one served";
}

} // namespace
} // namespace JXV::conveya
