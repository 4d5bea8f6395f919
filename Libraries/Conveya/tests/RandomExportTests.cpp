/*
 * Feeds random contents through the blob store and both board packagers and checks properties that
 * must hold for any input, so no expected output is stored. Each round draws from a small pool of
 * byte strings, fills a new store or worksheet, and reads the result back through the test
 * helpers. MD5 digests tie the two sides together: they serve as keys, as file names in routes and
 * as the measure of distinct contents. Fixed seeds make a failing round repeatable with the same
 * build.
 */
#include "ConveyaTestSupport.h"

#include <Conveya/Chalkon/ChalkonParceloPackager.h>
#include <Conveya/Chalkon/ChalkonPreviewPackager.h>

#include <random>
#include <set>

namespace JXV::conveya {
namespace {

using testing::bytes;
using testing::md5Hex;
using FileSystem::MimeType;
using ordered_json = nlohmann::ordered_json;

// Inputs only: the draws need not match across standard libraries, the properties checked hold for all.
struct Draws
{
    std::mt19937 engine;
    // Gives 0 to bound - 1, so below(30) is at most 29. The bound must not be zero.
    std::size_t below(std::size_t bound) { return engine() % bound; }
};

// A small pool, so that bytes repeat within and across types; one entry is empty.
std::vector<QByteArray> pool(Draws& draws)
{
    std::vector<QByteArray> contents{QByteArray()};
    for (int i = 0; i < 8; ++i) {
        // The added 1 gives lengths from 1 to 200, so the first pool entry is the only empty one.
        // The loop below sets every byte, so none stays uninitialized.
        QByteArray content(static_cast<int>(draws.below(200)) + 1, Qt::Uninitialized);
        for (char& c : content)
            c = static_cast<char>(draws.below(256));
        contents.push_back(content);
    }
    return contents;
}

TEST(RandomBlobLists, ContainersHoldEachDistinctBlobOnceUnderItsKey)
{
    Draws draws{std::mt19937(20261217)};
    for (int round = 0; round < 200; ++round) {
        const auto contents = pool(draws);
        UniqueBlobStore store;
        std::vector<QString> keys;
        std::set<QString> distinct;
        // Zero is possible and covers the empty container. With nine pool entries, ten or more
        // additions are certain to repeat one.
        const std::size_t count = draws.below(30);
        for (std::size_t i = 0; i < count; ++i) {
            const QByteArray& content = contents[draws.below(contents.size())];
            const auto entry = store.addData(bytes(content));
            EXPECT_EQ(entry.key, md5Hex(content));
            EXPECT_EQ(*store.data(entry.index), content);
            // The keys keep the order of first appearance, which is the chunk order expected
            // below. Adding A, B, A gives the keys A, B and so two chunks.
            if (distinct.insert(entry.key).second)
                keys.push_back(entry.key);
        }
        const auto read = testing::readContainer(*store.saveAsBinaryChunkContainer());
        ASSERT_TRUE(read) << round;
        EXPECT_EQ(read->magic, 0xFAB1);
        EXPECT_EQ(read->version, 1);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(read->chunks.size(), keys.size()) << round;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(md5Hex(read->chunks[i]), keys[i]);
            // Looking up by key and by position must lead to the same stored blob.
            EXPECT_EQ(store.data(keys[i]), store.data(i));
        }
    }
}

// Counts different keys, so a result equal to the list's size means that the list has no repeats.
std::size_t distinctCount(const std::vector<ContentExportDescription>& descriptions)
{
    std::set<QString> keys;
    for (const auto& description : descriptions)
        keys.insert(description.key());
    return keys.size();
}

TEST(RandomBoardWorksheets, EveryRouteAndChunkNumberLeadsToItsBytes)
{
    Draws draws{std::mt19937(56)};
    const ExportContentType types[] = {ExportContentType::Audio, ExportContentType::Image, ExportContentType::Thumbnail};
    for (int round = 0; round < 150; ++round) {
        const auto contents = pool(draws);
        auto sheet = testing::boardZadozudev("sheet-" + std::to_string(round));
        const std::size_t count = draws.below(25);
        // C++ leaves the order in which these arguments are evaluated open, so the same seed can
        // produce different sheets under different compilers.
        for (std::size_t i = 0; i < count; ++i)
            sheet->addContent(types[draws.below(3)], bytes(contents[draws.below(contents.size())]),
                              static_cast<MimeType>(draws.below(5)));
        const auto images = sheet->contentByType(ExportContentType::Image);
        const auto sounds = sheet->contentByType(ExportContentType::Audio);
        const auto thumbnails = sheet->contentByType(ExportContentType::Thumbnail);
        for (const auto* list : {&images, &sounds, &thumbnails})
            EXPECT_EQ(distinctCount(*list), list->size()) << "one description per distinct bytes";

        // Preview: each content route ends in the digest of the bytes it serves; the JSON lists the
        // same routes in the same order.
        ChalkonPreviewPackager preview(sheet);
        const auto& endpoints = preview.data();
        // The extra 1 is the JSON, which comes last. A sheet without contents therefore still has
        // one endpoint.
        ASSERT_EQ(endpoints.size(), images.size() + sounds.size() + thumbnails.size() + 1) << round;
        const auto served = ordered_json::parse(std::get<2>(endpoints.back())->toStdString());
        std::vector<std::string> listed;
        // The lists are read in the order in which their contents are served. Routes in the JSON
        // lack the leading slash that endpoint routes have, so it is added before comparing.
        for (const char* list : {"imageContent", "audioContent", "thumbnailContent"})
            for (const auto& route : served["content"][list])
                listed.push_back(std::string("/").append(route.get<std::string>()));
        ASSERT_EQ(listed.size(), endpoints.size() - 1);
        for (std::size_t i = 0; i + 1 < endpoints.size(); ++i) {
            const auto& [route, mimeType, content] = endpoints[i];
            EXPECT_EQ(route, listed[i]);
            // An MD5 digest is 32 hex digits, so cutting the name there drops the file extension.
            const std::string name = route.substr(route.rfind('/') + 1);
            EXPECT_EQ(name.substr(0, 32), md5Hex(*content).toStdString()) << route;
        }

        // Mail-box: counts and lengths of both containers, and every chunk number at its bytes.
        ChalkonParceloPackager mailBox(sheet);
        const auto packed = ordered_json::parse(mailBox.zadozudevAsBlob()->toStdString())["content"];
        const auto contentChunks = testing::readContainer(*mailBox.contentDataChunksAsBlob());
        const auto thumbnailChunks = testing::readContainer(*mailBox.thumbnailDataChunksAsBlob());
        ASSERT_TRUE(contentChunks && thumbnailChunks);
        // Images and sounds share one container, where equal bytes are stored once: a blob used as
        // both has two descriptions but one chunk. Thumbnails have a container of their own, so
        // their already distinct list gives the chunk count directly.
        std::vector<ContentExportDescription> picturesAndSounds = images;
        picturesAndSounds.insert(picturesAndSounds.end(), sounds.begin(), sounds.end());
        EXPECT_EQ(contentChunks->chunks.size(), distinctCount(picturesAndSounds)) << round;
        EXPECT_EQ(thumbnailChunks->chunks.size(), thumbnails.size());
        const struct
        {
            const char* list;
            const std::vector<ContentExportDescription>* descriptions;
            const std::vector<QByteArray>* chunks;
        } checks[] = {{"imageContent", &images, &contentChunks->chunks},
                      {"audioContent", &sounds, &contentChunks->chunks},
                      {"thumbnailContent", &thumbnails, &thumbnailChunks->chunks}};
        for (const auto& [list, descriptions, chunks] : checks) {
            ASSERT_EQ(packed[list].size(), descriptions->size());
            for (std::size_t i = 0; i < descriptions->size(); ++i) {
                const auto& reference = packed[list][i];
                const auto& description = (*descriptions)[i];
                // Two different numbers: objectID repeats the description's index, while
                // contentChunkIndex is a position in the container that belongs to the list.
                EXPECT_EQ(reference["objectID"], description.index());
                const auto chunk = reference["contentChunkIndex"].get<std::size_t>();
                // Has to come before the lookup, because operator[] on a vector does not check its
                // range.
                ASSERT_LT(chunk, chunks->size()) << list;
                EXPECT_EQ((*chunks)[chunk], *description.data()) << list << " " << i;
                EXPECT_EQ((*chunks)[chunk].size(), description.data()->size());
            }
        }
    }
}

} // namespace
} // namespace JXV::conveya
