/*
 * Pins the chunk container's byte layout and the de-duplicated storage behind it, first on a
 * single UniqueBlobStore, then through a ContentExportRepository that files blobs under content
 * types. Literal hex strings are the reference for the writer, while combined containers are read
 * back with testing::readContainer, which uses no code of the store. Size limits are tested on
 * chunk lengths alone, so no gigabyte buffers are needed. The last test writes files into a folder
 * named by the environment and is skipped without one.
 */
#include "ConveyaTestSupport.h"

#include <Conveya/impl/UniqueBlobStore.h>

#include <Core/LogCapture.h>

#include <QDir>
#include <QRegularExpression>

#include <limits>
#include <stdexcept>

namespace JXV::conveya {
namespace {

using testing::bytes;
using testing::md5Hex;

using FileSystem::MimeType;

const QByteArray kEmptyContainer = QByteArray::fromHex("0000FAB1" "00000001" "00000000");

// Pictures of 3 and 5 bytes and a 2-byte sound, written as (Image, Audio).
const QByteArray kExampleContainer = QByteArray::fromHex("0000FAB1" "00000001" "00000003"
                                                         "00000003" "00000005" "00000002"
                                                         "616263" "6465666768" "5a5a");

std::shared_ptr<QByteArray> exampleContainer()
{
    // Expected total is 34 bytes: 12 of header, 3 lengths of 4 bytes each, and 3 + 5 + 2 bytes of
    // data. The contents differ, so none is merged and the count stays 3.
    ContentExportRepository repository({ExportContentType::Image, ExportContentType::Audio});
    repository.addData(ExportContentType::Image, bytes("abc"), MimeType::PngImage);
    repository.addData(ExportContentType::Image, bytes("defgh"), MimeType::JpegImage);
    repository.addData(ExportContentType::Audio, bytes("ZZ"), MimeType::Mp3Audio);
    return repository.allDataAsBinaryChunkContainerByTypes({ExportContentType::Image, ExportContentType::Audio});
}

TEST(UniqueBlobStore, WritesTheContainerLayoutByteForByte)
{
    EXPECT_EQ(*UniqueBlobStore().saveAsBinaryChunkContainer(), kEmptyContainer);
    EXPECT_EQ(*exampleContainer(), kExampleContainer);
    // Repeats the constant in decimal, so that changing it fails here on its own: 0xFA * 256 +
    // 0xB1 = 64000 + 177.
    EXPECT_EQ(UniqueBlobStore::FILE_MAGIC_NUMBER, 64177);
}

TEST(UniqueBlobStore, KeepsTheFirstBlobOfEqualBytes)
{
    UniqueBlobStore store;
    const auto first = bytes("same");
    const auto [index, key] = store.addData(first);
    const auto again = store.addData(bytes("same"));
    EXPECT_EQ(again.index, index);
    EXPECT_EQ(again.key, key);
    EXPECT_EQ(store.size(), 1u);
    // Compares pointers, not bytes: the store must hand back the very object added first, not the
    // equal one from the second call.
    EXPECT_EQ(store.data(key), first);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(key, md5Hex("same"));

    // A blob appended without a key is reachable by index only; the same bytes added later take a slot
    // of their own.
    UniqueBlobStore keyless;
    keyless.addBlob(bytes("same"));
    EXPECT_EQ(keyless.data(key), nullptr);
    EXPECT_EQ(keyless.addData(bytes("same")).index, 1u);
    EXPECT_EQ(keyless.size(), 2u);
    // Two blobs are stored, so 2 is one past the last index; the answer is a null pointer, as for
    // an unknown key, and not an exception.
    EXPECT_EQ(keyless.data(std::size_t{2}), nullptr);
    EXPECT_EQ(keyless.data(md5Hex("other")), nullptr);
}

TEST(UniqueBlobStore, RefusesContainersBeyondASigned32BitSize)
{
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    // A size is 12 + 4 per chunk + the sum of the lengths. One chunk of max - 16 gives exactly
    // max, the largest accepted; one byte more is refused. Two halves add up to max - 1 and would
    // fit by themselves, but their 20 bytes of header and lengths push the total over.
    const struct
    {
        std::vector<std::int64_t> lengths;
        // Empty means the call must throw. The length 2^32 would become 0 if cut to 32 bits and
        // pass as a 16-byte container, so lengths have to be checked at their full 64-bit width.
        std::optional<std::int64_t> size;
    } cases[] = {
        {{}, 12},
        {{max - 16}, max},
        {{max - 15}, std::nullopt},
        {{max / 2, max / 2}, std::nullopt},
        {{max + 1}, std::nullopt},
        {{std::int64_t{1} << 32}, std::nullopt},
    };
    for (const auto& [lengths, size] : cases) {
        if (size)
            EXPECT_EQ(UniqueBlobStore::chunkContainerSize(lengths), *size);
        else
            EXPECT_THROW(UniqueBlobStore::chunkContainerSize(lengths), BaseException) << lengths.front();
    }
}

TEST(ContentExportRepository, StoresEqualBytesOncePerType)
{
    ContentExportRepository repository({ExportContentType::Image, ExportContentType::Thumbnail, ExportContentType::Image});
    const auto first = repository.addData(ExportContentType::Image, bytes("picture"), MimeType::PngImage);
    const auto again = repository.addData(ExportContentType::Image, bytes("picture"), MimeType::JpegImage);
    EXPECT_EQ(again.index(), first.index());
    EXPECT_EQ(again.key(), first.key());
    // The repeat's JpegImage is dropped: the description belongs to the bytes stored first, MIME
    // type included.
    EXPECT_EQ(again.mimeType(), MimeType::PngImage);
    EXPECT_EQ(again.data(), first.data());
    EXPECT_EQ(repository.allDataByType(ExportContentType::Image).size(), 1u);

    repository.addData(ExportContentType::Thumbnail, bytes("thumb"), MimeType::PngImage);
    // The picture already stored as an Image is new to Thumbnail, so it takes the slot after
    // "thumb", index 1.
    const auto thumbnail = repository.addData(ExportContentType::Thumbnail, bytes("picture"), MimeType::PngImage);
    EXPECT_EQ(thumbnail.index(), 1u);
    EXPECT_EQ(thumbnail.contentType(), ExportContentType::Thumbnail);

    // Across types the combined container keeps the bytes once, where the first type has them.
    const auto combined =
        testing::readContainer(*repository.allDataAsBinaryChunkContainerByTypes({ExportContentType::Image, ExportContentType::Thumbnail}));
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->chunks, (std::vector<QByteArray>{"picture", "thumb"}));
    // Swapping the types swaps which occurrence survives: "picture" now comes from Thumbnail,
    // behind "thumb", and Image adds nothing.
    const auto reversed =
        testing::readContainer(*repository.allDataAsBinaryChunkContainerByTypes({ExportContentType::Thumbnail, ExportContentType::Image}));
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->chunks, (std::vector<QByteArray>{"thumb", "picture"}));

    // Building combined containers must leave the stores per type as they were, so the thumbnail's
    // own copy is still at index 1.
    EXPECT_EQ(repository.data(ExportContentType::Thumbnail, 1).key(), md5Hex("picture"));
    EXPECT_TRUE(repository.allDataByType(ExportContentType::Image).front().data() == first.data());
}

TEST(ContentExportRepository, ListsByIndex)
{
    ContentExportRepository repository({ExportContentType::Audio});
    EXPECT_TRUE(repository.allDataByType(ExportContentType::Audio).empty());
    // Added in descending order, so a listing sorted by content would come out reversed; the
    // second "d" must not make a sixth entry.
    for (const char* content : {"e", "d", "c", "b", "a", "d"})
        repository.addData(ExportContentType::Audio, bytes(content), MimeType::Mp3Audio);
    std::vector<QByteArray> listed;
    for (const auto& description : repository.allDataByType(ExportContentType::Audio)) {
        EXPECT_EQ(description.index(), listed.size());
        listed.push_back(*description.data());
    }
    EXPECT_EQ(listed, (std::vector<QByteArray>{"e", "d", "c", "b", "a"}));
}

TEST(ContentExportRepository, ReportsUnsupportedTypesAndEmptyBlobs)
{
    ContentExportRepository repository({ExportContentType::Image});
    const std::string unsupported = "Unsupported content type for this export - no blob store!";
    // The first case breaks two rules at once, with an unsupported type and a null blob, and so
    // fixes their order: the type is checked first.
    const struct
    {
        const char* operation;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"addData, unsupported type before an empty blob",
         [&] { repository.addData(ExportContentType::Audio, nullptr, MimeType::Mp3Audio); }, unsupported},
        {"addData, empty blob",
         [&] { repository.addData(ExportContentType::Image, nullptr, MimeType::PngImage); },
         "Nullptr cannot be stored in this repository!"},
        {"data", [&] { repository.data(ExportContentType::Thumbnail, 0); }, unsupported},
        {"allDataByType", [&] { repository.allDataByType(ExportContentType::Audio); }, unsupported},
        {"one container", [&] { repository.allDataAsBinaryChunkContainerByType(ExportContentType::Audio); }, unsupported},
        {"several containers",
         [&] { repository.allDataAsBinaryChunkContainerByTypes({ExportContentType::Image, ExportContentType::Audio}); },
         unsupported},
    };
    for (const auto& [operation, call, message] : cases) {
        LogCapture log;
        try {
            call();
            ADD_FAILURE() << operation << " did not throw";
        } catch (const BaseException& error) {
            EXPECT_EQ(error.what(), message) << operation;
            EXPECT_EQ(error.sourceFile(), "Libraries/Conveya/impl/ContentExportRepository") << operation;
            ASSERT_EQ(log.warnings().size(), 1u) << operation;
            EXPECT_NE(log.warnings().front().find("Exception thrown! " + message), std::string::npos);
        }
    }
    EXPECT_TRUE(repository.allDataByType(ExportContentType::Image).empty());
    // A supported type with a bad index throws std::out_of_range, unlike UniqueBlobStore::data,
    // which answers with null.
    EXPECT_THROW(repository.data(ExportContentType::Image, 0), std::out_of_range);
}

// Writes containers for the independent reader run as a test of its own, with what it must find in
// them: each chunk's length and MD5 taken from the store's keys.
TEST(ContainerFiles, WrittenForTheIndependentReader)
{
    const QByteArray folder = qgetenv("CONVEYA_CONTAINER_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by the container reader test";
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(folder)));
    // A failed ASSERT only leaves the lambda: the test is marked failed, but the writes after it
    // still run.
    auto write = [&](const char* name, const QByteArray& content) {
        QFile file(QString::fromLocal8Bit(folder) + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    };
    write("empty.bin", *UniqueBlobStore().saveAsBinaryChunkContainer());
    write("example.bin", *exampleContainer());

    ContentExportRepository repository({ExportContentType::Image, ExportContentType::Audio});
    nlohmann::json expected = nlohmann::json::array();
    // Bytes depend on i % 9 alone, as i % 3 follows from it: nine different contents of 0 to 232
    // bytes. Audio gets every fourth i and still meets all nine, as does Image, so the list built
    // below has 18 entries while the container holds 9 chunks.
    for (int i = 0; i < 40; ++i) {
        // Repeats every 9 within and across types, empty chunks among them.
        QByteArray content(i % 9 * 29, char('a' + i % 3));
        const auto type = i % 4 ? ExportContentType::Image : ExportContentType::Audio;
        repository.addData(type, bytes(content), MimeType::PngImage);
    }
    // Same type order as in the container call below; the first occurrences then stand in the
    // order of the chunks.
    for (const auto type : {ExportContentType::Image, ExportContentType::Audio})
        for (const auto& description : repository.allDataByType(type))
            expected.push_back({{"length", description.data()->size()}, {"md5", description.key().toStdString()}});
    write("mixed.bin", *repository.allDataAsBinaryChunkContainerByTypes({ExportContentType::Image, ExportContentType::Audio}));
    // The reader drops later repeats of bytes, as the combined store does.
    const std::string text = expected.dump();
    write("mixed.expect.json", QByteArray::fromStdString(text));
}

} // namespace
} // namespace JXV::conveya
