/*
 * Checks how a board worksheet is packed into three blobs: its JSON, one container with pictures
 * and sounds, and one with thumbnails. The JSON refers to chunks by number, so tests read both
 * outputs and compare them: a reference is right when the chunk it names has the digest its file
 * name starts with. The packager does not keep the worksheet alive, and each of the three calls
 * needs it to still exist.
 */
#include "ConveyaTestSupport.h"

#include <Conveya/Chalkon/ChalkonParceloPackager.h>

#include <Core/LogCapture.h>

#include <stdexcept>

namespace JXV::conveya {
namespace {

using testing::bytes;
using testing::md5Hex;
using FileSystem::MimeType;
using ordered_json = nlohmann::ordered_json;

// Packs again on each call, so it shows content added since the last one.
ordered_json packedJson(ChalkonParceloPackager& packager)
{
    return ordered_json::parse(packager.zadozudevAsBlob()->toStdString());
}

std::vector<QByteArray> chunksOf(const std::shared_ptr<QByteArray>& container)
{
    const auto read = testing::readContainer(*container);
    // Adds a failure but goes on, since ASSERT cannot be used in a function that returns a value;
    // the empty list below avoids reading an absent result.
    EXPECT_TRUE(read);
    return read ? read->chunks : std::vector<QByteArray>{};
}

// Every listed content names a chunk holding the bytes its file name's key is the digest of.
void expectReferencesPointAtTheirBytes(const ordered_json& list, const std::vector<QByteArray>& chunks)
{
    for (const auto& reference : list) {
        const auto chunk = reference.at("contentChunkIndex").get<std::size_t>();
        // Guards the index on the next line; a failure ends this helper, not the calling test.
        ASSERT_LT(chunk, chunks.size()) << reference.dump();
        EXPECT_EQ(md5Hex(chunks[chunk]).toStdString(), reference.at("fileName").get<std::string>().substr(0, 32))
            << reference.dump();
    }
}

struct MailBoxPackage : ::testing::Test
{
    std::shared_ptr<ChalkonZadozudev> sheet = testing::boardZadozudev("abc", {{"title", "Blatt"}});
    ChalkonParceloPackager packager{sheet};
};

TEST_F(MailBoxPackage, NumbersPicturesThenSoundsInOneContainer)
{
    sheet->addContent(ExportContentType::Image, bytes("first picture"), MimeType::PngImage);
    sheet->addContent(ExportContentType::Image, bytes("second picture"), MimeType::JpegImage);
    // Equal to the first picture, so it adds no chunk: the pictures take 0 and 1 and the sound 2.
    sheet->addContent(ExportContentType::Image, bytes("first picture"), MimeType::PngImage);
    sheet->addContent(ExportContentType::Audio, bytes("sound"), MimeType::Mp3Audio);
    sheet->addContent(ExportContentType::Thumbnail, bytes("thumbnail"), MimeType::PngImage);
    // A copy taken before packing; the comparison further down shows that packing leaves the
    // worksheet itself unchanged.
    const ordered_json before = sheet->zadozudev();

    EXPECT_EQ(packager.zadozudevAsBlob()->toStdString(), testing::golden("parcelo-zadozudev.json"));
    EXPECT_EQ(chunksOf(packager.contentDataChunksAsBlob()),
              (std::vector<QByteArray>{"first picture", "second picture", "sound"}));
    EXPECT_EQ(chunksOf(packager.thumbnailDataChunksAsBlob()), std::vector<QByteArray>{"thumbnail"});
    EXPECT_EQ(sheet->zadozudev(), before);
    // Computed anew on each call.
    sheet->addContent(ExportContentType::Audio, bytes("second sound"), MimeType::Mp3Audio);
    // Two pictures, then the second sound at position 1 among the sounds: 2 + 1 = 3.
    EXPECT_EQ(packedJson(packager)["content"]["audioContent"][1]["contentChunkIndex"], 3);
}

TEST_F(MailBoxPackage, AnEmptyWorksheetPacksEmptyListsAndContainers)
{
    // Without content there is nothing to number, so the packed text is the worksheet's own JSON,
    // key order included.
    EXPECT_EQ(packager.zadozudevAsBlob()->toStdString(), sheet->zadozudev().dump());
    const QByteArray empty = QByteArray::fromHex("0000FAB1" "00000001" "00000000");
    EXPECT_EQ(*packager.contentDataChunksAsBlob(), empty);
    EXPECT_EQ(*packager.thumbnailDataChunksAsBlob(), empty);

    // Lists a merge took away come back, empty or filled.
    sheet->updateZadozudev({{"content", {{"other", 1}}}});
    sheet->addContent(ExportContentType::Audio, bytes("a"), MimeType::Mp3Audio);
    const auto content = packedJson(packager)["content"];
    EXPECT_EQ(content["other"], 1);
    EXPECT_EQ(content["imageContent"], ordered_json::array());
    EXPECT_EQ(content["audioContent"].size(), 1u);
    EXPECT_EQ(content["thumbnailContent"], ordered_json::array());
}

TEST_F(MailBoxPackage, SoundsWithoutPicturesStartAtChunkZero)
{
    sheet->addContent(ExportContentType::Audio, bytes("a"), MimeType::Mp3Audio);
    sheet->addContent(ExportContentType::Audio, bytes("b"), MimeType::Mp3Audio);
    const auto sounds = packedJson(packager)["content"]["audioContent"];
    // Sounds count on from the pictures' chunks, of which there are none here.
    EXPECT_EQ(sounds[0]["contentChunkIndex"], 0);
    EXPECT_EQ(sounds[1]["contentChunkIndex"], 1);
    expectReferencesPointAtTheirBytes(sounds, chunksOf(packager.contentDataChunksAsBlob()));
}

TEST_F(MailBoxPackage, SoundsSharingBytesWithAPictureUseThePicturesChunk)
{
    sheet->addContent(ExportContentType::Image, bytes("shared"), MimeType::PngImage);
    sheet->addContent(ExportContentType::Image, bytes("picture"), MimeType::PngImage);
    sheet->addContent(ExportContentType::Audio, bytes("shared"), MimeType::Mp3Audio);
    sheet->addContent(ExportContentType::Audio, bytes("sound"), MimeType::Mp3Audio);

    const auto content = packedJson(packager)["content"];
    const auto chunks = chunksOf(packager.contentDataChunksAsBlob());
    EXPECT_EQ(chunks, (std::vector<QByteArray>{"shared", "picture", "sound"}));
    EXPECT_EQ(content["audioContent"][0]["objectID"], 0);
    EXPECT_EQ(content["audioContent"][0]["contentChunkIndex"], 0);
    EXPECT_EQ(content["audioContent"][1]["objectID"], 1);
    // The container keeps "shared" once, so its chunks are shared 0, picture 1, sound 2. Adding
    // the sound's position to the picture count would give 2 + 1 = 3, past the end; the number has
    // to come from the chunk that holds the bytes.
    EXPECT_EQ(content["audioContent"][1]["contentChunkIndex"], 2);
    expectReferencesPointAtTheirBytes(content["imageContent"], chunks);
    expectReferencesPointAtTheirBytes(content["audioContent"], chunks);
}

TEST_F(MailBoxPackage, NamesFilesByKeyAndType)
{
    const struct
    {
        MimeType type;
        const char* extension;
    } cases[] = {{MimeType::JpegImage, ".jpg"}, {MimeType::PngImage, ".png"}, {MimeType::SvgImage, ".svg"},
                 {MimeType::Mp3Audio, ".mp3"}, {MimeType::Json, ".json"}};
    for (const auto& [type, extension] : cases) {
        // Different bytes for each type: equal ones would be merged with the first thumbnail and
        // keep its MIME type, and back() would not be the entry just added.
        const QByteArray content = QByteArray("thumbnail ") + extension;
        sheet->addContent(ExportContentType::Thumbnail, bytes(content), type);
        EXPECT_EQ(packedJson(packager)["content"]["thumbnailContent"].back()["fileName"],
                  md5Hex(content).toStdString() + extension);
    }
    // A value outside the enum is accepted when the content is added and rejected only when the
    // worksheet is packed.
    sheet->addContent(ExportContentType::Image, bytes("odd"), static_cast<MimeType>(-1));
    try {
        packager.zadozudevAsBlob();
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown MimeType");
    }
}

TEST(MailBoxPackager, ReportsAWorksheetThatIsGone)
{
    // The temporary worksheet is destroyed at the end of this statement, which leaves the packager
    // without one.
    ChalkonParceloPackager packager(testing::boardZadozudev("gone"));
    const struct
    {
        // Serves as label and as the functionName() the error must carry, so it has to match the
        // method's name exactly.
        const char* function;
        std::function<void()> call;
    } cases[] = {
        {"zadozudevAsBlob", [&] { packager.zadozudevAsBlob(); }},
        {"contentDataChunksAsBlob", [&] { packager.contentDataChunksAsBlob(); }},
        {"thumbnailDataChunksAsBlob", [&] { packager.thumbnailDataChunksAsBlob(); }},
    };
    for (const auto& [function, call] : cases) {
        LogCapture log;
        try {
            call();
            ADD_FAILURE() << function;
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "zadozudev is not available, but required!");
            EXPECT_EQ(error.sourceFile(), "Libraries/Conveya/Chalkon/ChalkonParceloPackager");
            EXPECT_EQ(error.functionName(), function);
        }
        EXPECT_EQ(log.warnings().size(), 1u) << function;
    }
}

} // namespace
} // namespace JXV::conveya
