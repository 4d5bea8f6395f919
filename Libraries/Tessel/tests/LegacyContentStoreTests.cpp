/*
 * Records contents with putContentOnStorage, writes them with storeCachedContent and inspects the
 * result, either as files in a document folder or as a JSON object. The folder form makes one copy
 * per checksum under FALLBACK_CONTENT plus a descriptions file, and may shrink pictures to their
 * display size. The JSON form embeds the original bytes as Base64. Recording comes first in each
 * test, because storing works on what was recorded before; contents that cannot be stored are
 * reported at that later step.
 */
#include "LegacyContentTestSupport.h"

#include <Tessel/impl/ImageFitting.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <QDataStream>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

constexpr int keep = ILegacyContentSerializer::STORE_CONTENT;
// Without STORE_SIZE the display size handed over is ignored, and the picture is then not shrunk.
constexpr int keepWithSize = ILegacyContentSerializer::STORE_CONTENT | ILegacyContentSerializer::STORE_SIZE;

// Looks for a part of a line, since the log lines may carry more than the expected text.
bool anyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// A bitmap header announcing 20000 x 20000 pixels (400 Mpx) over a few bytes of pixels.
QByteArray hugeBitmapHeader()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Bitmap numbers are little-endian while QDataStream writes big-endian by default, so this
    // must come before the first number.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The file header is 2 + 3 * 4 = 14 bytes and the info header below is 40, which makes the
    // pixel offset of 54. The announced pixels would need 20000 * 20000 * 3 = 1.2 billion bytes,
    // against the 64 that follow.
    out << quint32(0) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(20000) << qint32(20000) << quint16(1) << quint16(24) << quint32(0) << quint32(0)
        << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes + QByteArray(64, '\x7f');
}

// A file that is missing or holds no JSON gives an empty object, and so a contents count of 0.
QJsonObject descriptionsIn(const QString& folder)
{
    return QJsonDocument::fromJson(fileBytes(folder + "/FallbackContentSource.json")).object();
}

} // namespace

TEST(LegacyContentStore, CopiesAreTheDataOrThePictureFittedToItsLargestDisplaySize)
{
    const QByteArray png = encodedPicture(4000, 2000, "PNG");
    const QByteArray jpeg = encodedPicture(4000, 2000, "JPG");
    struct Case
    {
        const char* what;
        QByteArray data;
        int flags;
        QVariant size;
        bool fit;
        bool image;
        int expectedWidth; // 0: byte-identical to the data
    };
    // Display sizes are in hundredths of a millimetre, 2540 to the inch. 25400 is 10 inches, so
    // 4000 pixels give 400 ppi and are reduced to 3000, which is 300 ppi. 29030 is about 11.43
    // inches, or 350 ppi, and is left alone. Without fitting, a picture type or a usable size, the
    // pixel size does not change.
    const Case cases[] = {
        {"not fitted", png, keepWithSize, QSize(25400, 12700), false, true, 0},
        {"no picture type", png, keepWithSize, QSize(25400, 12700), true, false, 0},
        {"400 ppi png", png, keepWithSize, QSize(25400, 12700), true, true, 3000},
        {"400 ppi jpeg", jpeg, keepWithSize, QSize(25400, 12700), true, true, 3000},
        {"350 ppi kept", png, keepWithSize, QSize(29030, 14515), true, true, 4000},
        {"size not recorded", png, keep, QSize(25400, 12700), true, true, 4000},
        {"invalid size", png, keepWithSize, QVariant(), true, true, 4000},
    };
    for (const auto& [what, data, flags, size, fit, image, expectedWidth] : cases) {
        SCOPED_TRACE(what);
        ContentStore store;
        store.legacy.putContentOnStorage(flags, heldContent("abc", "tree.png", data, image), size);
        ASSERT_TRUE(store.legacy.storeCachedContent(store.folder(), fit));
        const QByteArray written = fileBytes(store.fallbackFile("abc.png"));
        // Here the bytes must match exactly; the cases with a width compare the picture size and
        // the format instead.
        if (expectedWidth == 0) {
            EXPECT_EQ(written, data);
            continue;
        }
        // The source is 4000 x 2000, so the aspect ratio of 2 to 1 has to survive the scaling.
        EXPECT_EQ(pictureSize(written), QSize(expectedWidth, expectedWidth / 2));
        EXPECT_EQ(imageTypeOf(written).suffix, imageTypeOf(data).suffix);
    }
}

TEST(LegacyContentStore, DataThatCannotBeReencodedIsWrittenUnchanged)
{
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    const QByteArray broken = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(64, 'x');
    const QByteArray png = encodedPicture(40, 20, "PNG");
    struct Case
    {
        const char* what;
        QByteArray data;
        QSize size;
    };
    // Each of these would have to be shrunk or measured but cannot be: a vector picture, bytes
    // that do not decode, a display size of 0 that gives no resolution, and a picture too large to
    // decode.
    const Case cases[] = {
        {"svg", svg, QSize(25400, 12700)},
        {"undecodable", broken, QSize(25400, 12700)},
        {"zero display size", png, QSize(0, 0)},
        {"above the pixel cap", hugeBitmapHeader(), QSize(100, 100)},
    };
    for (const auto& [what, data, size] : cases) {
        SCOPED_TRACE(what);
        ContentStore store;
        LogCapture log;
        // The copy's suffix comes from the path and not from the data, so even the PNG and bitmap
        // cases end up as abc.svg.
        store.legacy.putContentOnStorage(keepWithSize, heldContent("abc", "x.svg", data), size);
        const double start = threadCpuMilliseconds();
        ASSERT_TRUE(store.legacy.storeCachedContent(store.folder(), true));
        EXPECT_LT(threadCpuMilliseconds() - start, 2000.0) << "nothing large is decoded";
        EXPECT_EQ(fileBytes(store.fallbackFile("abc.svg")), data);
        EXPECT_FALSE(anyContains(log.warnings(), "Storing empty fallback-content"));
    }
}

TEST(LegacyContentStore, OneFilePerChecksumAndExistingFilesStayUntouched)
{
    ContentStore store;
    const QByteArray data = encodedPicture(10, 10, "PNG");
    store.legacy.putContentOnStorage(keep, heldContent("same", "a.png", data), {});
    // The same checksum as before under another name: both contents share the single file
    // same.png.
    store.legacy.putContentOnStorage(keep, heldContent("same", "b.png", data), {});
    store.legacy.putContentOnStorage(keep, heldContent("old", "c.png", data), {});
    // Placed before storing, so the content "old" finds its file already there. It is neither
    // overwritten nor compared with the new data.
    store.writeFile("doc/FALLBACK_CONTENT/old.png", "kept as it was");

    ASSERT_TRUE(store.legacy.storeCachedContent(store.folder(), true));
    EXPECT_EQ(store.fallbackFiles(), QStringList({"old.png", "same.png"}));
    EXPECT_EQ(fileBytes(store.fallbackFile("old.png")), QByteArray("kept as it was"));
    // Descriptions are kept per recorded content and not per file, so three of them stand for two
    // files.
    EXPECT_EQ(descriptionsIn(store.dir.filePath("doc")).value("contents").toArray().size(), 3);
}

TEST(LegacyContentStore, ContentsWithoutNameOrDataAreReported)
{
    ContentStore store;
    auto noPath = heldContent("nopath", "x.png", "bytes");
    noPath->setPath(nullptr);
    auto emptyPath = heldContent("emptypath", "x.png", "bytes");
    emptyPath->setPath(std::make_shared<TextPath>(QString()));
    const auto noData = heldContent("nodata", "x.png", QByteArray());
    const auto traversal = heldContent("../escape", "x.png", "bytes");
    // Recording accepts these contents; the warnings come from the later storing, which is why the
    // capture starts after this loop.
    for (const auto& content : {noPath, emptyPath, noData, traversal})
        store.legacy.putContentOnStorage(keep, content, {});
    store.legacy.putContentOnStorage(keep, nullptr, {});

    LogCapture log;
    // Contents that are skipped do not make the call fail, in contrast to a write error.
    ASSERT_TRUE(store.legacy.storeCachedContent(store.folder(), true));
    const auto warnings = log.warnings();
    for (const char* text : {"[storeCachedContentObject] Failed to store undefined content",
                             "[storeCachedContentObject] Failed to store content without path in DocumentContentSource",
                             "[storeCachedContentObject] Failed to store content with empty path in DocumentContentSource",
                             "[storeCachedContentObject] Storing empty fallback-content in document",
                             "Refused to store fallback-content under the name '../escape.png'"})
        EXPECT_TRUE(anyContains(warnings, text)) << text;
    EXPECT_EQ(store.fallbackFiles(), QStringList({"nodata.png"}));
    // Missing data is reported but still written, as an empty file that also gets its description.
    EXPECT_EQ(fileBytes(store.fallbackFile("nodata.png")), QByteArray());
    // From the copies folder, "../escape.png" would lead to this place.
    EXPECT_FALSE(QFileInfo::exists(store.dir.filePath("doc/escape.png")));
    EXPECT_EQ(descriptionsIn(store.dir.filePath("doc")).value("contents").toArray().size(), 1)
        << "only the copy that was written is described";
}

TEST(LegacyContentStore, FailedWritesAreReportedAfterTheLoop)
{
    ContentStore store;
    // A plain file takes the folder's name, so the folder cannot be made and both copies fail.
    store.writeFile("doc/FALLBACK_CONTENT", "a file where the folder belongs");
    store.legacy.putContentOnStorage(keep, heldContent("one", "a.png", "1"), {});
    store.legacy.putContentOnStorage(keep, heldContent("two", "b.png", "2"), {});

    LogCapture log;
    EXPECT_FALSE(store.legacy.storeCachedContent(store.folder(), false));
    int failedWrites = 0;
    for (const auto& line : log.warnings())
        failedWrites += line.find("Failed to write fallback-content") != std::string::npos;
    // Both failures are logged, so the first one does not stop the loop; the result turns false
    // once all contents were tried.
    EXPECT_EQ(failedWrites, 2);
    // The descriptions promise no copy that is not there.
    EXPECT_EQ(descriptionsIn(store.dir.filePath("doc")).value("contents").toArray().size(), 0);
}

TEST(LegacyContentStore, AnEmptyStoreStillMakesTheFolderAndTheDescriptions)
{
    ContentStore store;
    // STORE_SIZE alone records no content to keep, so the store counts as empty.
    store.legacy.putContentOnStorage(ILegacyContentSerializer::STORE_SIZE, heldContent("abc", "a.png", "x"), QSize(1, 1));
    ASSERT_TRUE(store.legacy.storeCachedContent(store.dir.filePath("doc"), true));
    EXPECT_TRUE(store.fallbackFiles().isEmpty()) << "only contents recorded with STORE_CONTENT are kept";
    EXPECT_TRUE(QFileInfo(store.dir.filePath("doc/FALLBACK_CONTENT")).isDir());
    EXPECT_EQ(descriptionsIn(store.dir.filePath("doc")).value("contents").toArray().size(), 0);

    QJsonObject target{{"keep", 1}};
    // The JSON form adds its "Content" entry to the given object and leaves the other keys alone.
    store.legacy.storeCachedContent(target);
    EXPECT_EQ(target.value("keep").toInt(), 1);
    EXPECT_EQ(target.value("Content").toObject().value("data").toObject(), QJsonObject());
}

TEST(LegacyContentStore, TheJsonFormCarriesTheOriginalBytes)
{
    ContentStore store;
    const QByteArray png = encodedPicture(400, 200, "PNG");
    // The length is explicit because the data starts with a zero byte, where a plain C string
    // would end. It counts 4 escaped bytes, 5 characters and the closing zero.
    const QByteArray other("\x00\x01\xfe\xff tail", 10);
    // The recorded size is tiny for 400 pixels, so the folder form could shrink this picture; the
    // JSON form must not.
    store.legacy.putContentOnStorage(keepWithSize, heldContent("pic", "a.png", png), QSize(100, 100));
    store.legacy.putContentOnStorage(keep, heldContent("blob", "b.bin", other, false), {});

    // An existing "Content" entry is replaced whatever its kind, here a plain text.
    QJsonObject target{{"Content", "replaced"}, {"other", "kept"}};
    store.legacy.storeCachedContent(target);
    EXPECT_EQ(target.value("other").toString(), "kept");
    const QJsonObject content = target.value("Content").toObject();
    const QJsonObject data = content.value("data").toObject();
    EXPECT_EQ(QByteArray::fromBase64(data.value("pic").toString().toLatin1()), png);
    EXPECT_EQ(QByteArray::fromBase64(data.value("blob").toString().toLatin1()), other);
    EXPECT_EQ(content.value("contents").toArray().size(), 2);
}
