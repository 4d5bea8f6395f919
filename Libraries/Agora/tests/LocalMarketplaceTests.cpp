/*
 * Drives the local marketplace client through loading, searching, previews, transfers and uploads,
 * using catalogues in temporary folders. The client answers later, on the event loop, so a test
 * first sets delays or a transfer script, connects to the signals it needs, makes the request and
 * only then turns the loop with waitUntil or settle. Delays and scripts stay in force on a client
 * until they are set again, which matters where one test runs several requests. LoadedClient works
 * on a copy of the golden catalogue, while TransferCatalogue builds a small one whose worksheets
 * have files to download.
 */
#include "AgoraTestSupport.h"

#include <Agora/LocalMarketplaceAL.h>

#include <Core/FileSystem/IAsyncReadablePath.h>
#include <Core/FileSystem/Path.h>

#include <QBuffer>
#include <QTimer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using worksheet::model::OutputTarget;

// The CRC-32 that PNG puts behind each chunk, worked out bit by bit without a table. The picture
// header test needs it to build chunks a PNG reader accepts.
std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be
        // sign-extended and flip the upper 24 bits too.
        crc ^= static_cast<std::uint8_t>(byte);
        // The subtraction gives a mask: all ones when the lowest bit is set, zero when it is not.
        // The polynomial is therefore applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A client over a copy of the golden catalogue, its categories loaded.
struct LoadedClient
{
    // Returns only when loading has ended, in success or failure. A catalogue that cannot be read
    // therefore leaves a client without categories instead of a test that hangs.
    explicit LoadedClient(const QByteArray& json = {}) : copy(json), client(copy.path(), QStringLiteral("staging"))
    {
        bool done = false;
        // The flag is never reset by a later progress value, because the old value is kept by the
        // "or".
        connection = client.loadGroups([&done](double progress) { done = done || progress < 0 || progress >= 100; });
        waitUntil([&done] { return done; });
        // The callback refers to the local flag, and a plain nod::connection does not disconnect
        // when it is destroyed. Without this call a later progress report would write to a
        // variable that is gone.
        connection.disconnect();
    }
    // Makes a search look synchronous: it connects first, requests, and turns the loop until the
    // list arrives.
    MarketplaceDocumentList searchNow(const QString& text, bool global, SortMode sort, unsigned long category)
    {
        bool arrived = false;
        nod::scoped_connection watch = client.connectDocumentsChangedSignal([&](const auto&) { arrived = true; });
        // A false result means the list is already current, and no signal would follow; waiting
        // for one would never end.
        if (client.requestSearch(text, global, sort, category))
            waitUntil([&arrived] { return arrived; });
        return client.documents();
    }
    // Keeps the order of the list, so comparisons with the result also check the sorting.
    std::vector<std::uint64_t> ids(const MarketplaceDocumentList& list)
    {
        std::vector<std::uint64_t> result;
        for (const auto& document : list)
            result.push_back(document->marketplaceInfo().id);
        return result;
    }

    // Must stay declared before the client: members are initialised in this order and the client's
    // constructor takes the folder path. It is also destroyed after the client, so the folder
    // outlives its user.
    CatalogueCopy copy;
    LocalMarketplaceAL client;
    nod::connection connection;
};

TEST(LocalMarketplace, LoadingReportsProgressThenTheCategoriesAndStaysBusyMeanwhile)
{
    CatalogueCopy copy;
    LocalMarketplaceAL client(copy.path(), QStringLiteral("production"));
    std::vector<double> progress;
    std::vector<bool> busy;
    std::size_t groupsAtChange = 0;
    // Connected before loading starts, since the busy state already changes within the loadGroups
    // call.
    nod::scoped_connection busyWatch = client.connectBusyChangedSignal([&](bool value) { busy.push_back(value); });
    nod::scoped_connection groupsWatch =
        client.connectGroupsChangedSignal([&](const auto& groups) { groupsAtChange = groups.size(); });
    nod::scoped_connection loading = client.loadGroups([&](double value) { progress.push_back(value); });
    EXPECT_TRUE(client.groups().empty()) << "answers come later, on the event loop";
    EXPECT_TRUE(client.isBusy());
    // The condition is looked at again only after a turn of the loop has finished. Signals sent in
    // the same turn as the categories, such as the last progress value, have then arrived as well.
    waitUntil([&] { return groupsAtChange > 0; });
    EXPECT_EQ(progress, (std::vector<double>{0.0, 50.0, 100.0}));
    // One change each way: the steps in between do not toggle the busy state.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(groupsAtChange, 3u);
    EXPECT_EQ(client.groups().size(), 3u);
    EXPECT_EQ(client.serverEnvironment(), QStringLiteral("production"));
}

TEST(LocalMarketplace, FailedLoadingReportsANegativeProgressAndKeepsNoCategories)
{
    // Two ways to fail: the first file has a number where the array of categories belongs, the
    // second run keeps the golden file and has the client fail on request.
    for (const QByteArray& json : {QByteArray("{\"groups\": 7}"), QByteArray()}) {
        CatalogueCopy copy(json);
        LocalMarketplaceAL client(copy.path(), QStringLiteral("production"));
        client.setFailGroups(json.isEmpty());
        std::vector<double> progress;
        nod::scoped_connection loading = client.loadGroups([&](double value) { progress.push_back(value); });
        // The test for emptiness comes first because back() on an empty vector is undefined.
        waitUntil([&] { return !progress.empty() && progress.back() < 0; });
        EXPECT_TRUE(client.groups().empty());
        EXPECT_FALSE(client.isBusy());
        EXPECT_FALSE(client.lastError().isEmpty());
    }
}

TEST(LocalMarketplace, CategoriesAreFoundByPathAndById)
{
    LoadedClient loaded;
    const MarketplaceGroup& root = loaded.client.groups()[0];
    const MarketplaceGroup& child = root.children()[0];
    EXPECT_EQ(loaded.client.groupIdByPath({root.name(), child.name()}), child.id());
    EXPECT_EQ(loaded.client.groupIdByPath({root.name()}), root.id());
    // A path must match to its last name. The root is found here, but the answer is 0, the value
    // for no category, and not the root's id.
    EXPECT_EQ(loaded.client.groupIdByPath({root.name(), QStringLiteral("nope")}), 0u);
    EXPECT_EQ(loaded.client.groupIdByPath({}), 0u);
    ASSERT_NE(loaded.client.groupById(child.id()), nullptr);
    EXPECT_EQ(loaded.client.groupById(child.id())->name(), child.name());
    EXPECT_EQ(loaded.client.groupById(999999), nullptr);
}

TEST(LocalMarketplace, SearchesByTextIdScopeAndCategory)
{
    LoadedClient loaded;
    const auto& all = loaded.client.allDocuments();
    ASSERT_EQ(all.size(), 8u);
    const unsigned long category = all[0]->marketplaceInfo().groupId;

    // A number search ignores the scope: it succeeds with no category and without the global flag,
    // a combination that finds nothing for an ordinary text further down.
    EXPECT_EQ(loaded.ids(loaded.searchNow(QStringLiteral("#100003"), false, Alphabetically, 0)),
              (std::vector<std::uint64_t>{100003}));
    // Digits must follow the sign directly and run to the end of the text. "#99" is well formed
    // but matches no worksheet, which shows that ids are not compared by their beginnings. The
    // searches are global, so the scope cannot be what empties them.
    for (const char* text : {"#", "#abc", "#100003x", "#99", "# 100003"})
        EXPECT_TRUE(loaded.searchNow(QString::fromLatin1(text), true, Alphabetically, 0).empty()) << text;

    // The category's own worksheets without a text; a text in the current category only, or everywhere.
    const auto inCategory = loaded.searchNow(QString(), false, Alphabetically, category);
    ASSERT_FALSE(inCategory.empty());
    for (const auto& document : inCategory)
        EXPECT_EQ(document->marketplaceInfo().groupId, category);
    EXPECT_TRUE(loaded.searchNow(QStringLiteral("x"), false, Alphabetically, 0).empty()) << "no category, no scope";
    // The upper-case text must find titles written in any case, as the check in the loop below
    // allows.
    const auto everywhere = loaded.searchNow(QStringLiteral("BLATT"), true, Alphabetically, 0);
    EXPECT_FALSE(everywhere.empty());
    for (const auto& document : everywhere)
        EXPECT_TRUE(document->getName().contains(QStringLiteral("blatt"), Qt::CaseInsensitive));

    // A text that looks like a path is only ever compared with titles.
    EXPECT_TRUE(loaded.searchNow(QStringLiteral("../../catalogue.json"), true, Alphabetically, 0).empty());
    // The text is remembered even though the search found nothing.
    EXPECT_EQ(loaded.client.lastSearchText(), QStringLiteral("../../catalogue.json"));
}

TEST(LocalMarketplace, SearchResultsComeSortedAndARepeatedRequestIsAlreadyCurrent)
{
    LoadedClient loaded;
    const auto popular = loaded.searchNow(QString(), true, CurrentlyPopular, loaded.client.groups()[0].id());
    // Compares neighbours, so starting at 1 keeps index - 1 in range and an empty list is passed
    // over. Equal values are allowed in either order.
    for (std::size_t index = 1; index < popular.size(); ++index)
        EXPECT_GE(popular[index - 1]->marketplaceInfo().popularity, popular[index]->marketplaceInfo().popularity);
    const auto newest = loaded.searchNow(QString(), true, Newest, loaded.client.groups()[0].id());
    for (std::size_t index = 1; index < newest.size(); ++index)
        EXPECT_GE(newest[index - 1]->marketplaceInfo().uploadDate, newest[index]->marketplaceInfo().uploadDate);
    // Text, scope, sorting and category all equal the last request, so nothing is started. The
    // next line changes the sorting alone, and that is enough for a new search.
    EXPECT_FALSE(loaded.client.requestSearch(QString(), true, Newest, loaded.client.groups()[0].id()));
    EXPECT_TRUE(loaded.client.requestSearch(QString(), true, Alphabetically, loaded.client.groups()[0].id()));
}

TEST(LocalMarketplace, AnOvertakenSearchAnswerIsDropped)
{
    LoadedClient loaded;
    // The second entry is the delay of a search. The first search is made with 20 ms and the
    // second with none, so the later request is answered first.
    loaded.client.setDelays({0, 20, 0, 0});
    std::vector<std::size_t> deliveries;
    nod::scoped_connection watch =
        loaded.client.connectDocumentsChangedSignal([&](const auto& list) { deliveries.push_back(list.size()); });
    ASSERT_TRUE(loaded.client.requestSearch(QStringLiteral("blatt"), true, Alphabetically, 0));
    loaded.client.setDelays({0, 0, 0, 0});
    ASSERT_TRUE(loaded.client.requestSearch(QStringLiteral("#100001"), true, Alphabetically, 0));
    waitUntil([&] { return !loaded.client.isBusy(); });
    // A single delivery with a single worksheet: the answer to the number search. The overtaken
    // text search must neither signal nor replace the list.
    EXPECT_EQ(deliveries, (std::vector<std::size_t>{1}));
    EXPECT_EQ(loaded.ids(loaded.client.documents()), (std::vector<std::uint64_t>{100001}));
}

TEST(LocalMarketplace, GalleryPreviewsArriveOutOfOrderAndFailuresAreKept)
{
    LoadedClient loaded;
    const auto& all = loaded.client.allDocuments();
    // The delay belongs to one worksheet, so the picture asked for first arrives after the one
    // asked for second.
    loaded.client.setPreviewDelay(100000, 30);
    loaded.client.setFailPreview(100002);
    std::vector<unsigned long> arrived;
    std::vector<unsigned long> failed;
    nod::scoped_connection loadedWatch =
        loaded.client.connectGalleryPreviewLoadedSignal([&](unsigned long id, const QImage& image) {
            EXPECT_FALSE(image.isNull());
            arrived.push_back(id);
        });
    nod::scoped_connection failedWatch =
        loaded.client.connectGalleryPreviewFailedSignal([&](unsigned long id) { failed.push_back(id); });
    // The first call returns a null image and starts loading; the picture itself is announced by a
    // signal.
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(loaded.client.galleryPreview(all[static_cast<std::size_t>(index)]).isNull());
    // Asking again while loading starts nothing more.
    EXPECT_TRUE(loaded.client.galleryPreview(all[1]).isNull());
    waitUntil([&] { return arrived.size() == 2 && failed.size() == 1; });
    // A second load of 100001, caused by the repeated request, would show up here as a second
    // entry.
    EXPECT_EQ(arrived, (std::vector<unsigned long>{100001, 100000}));
    EXPECT_EQ(failed, (std::vector<unsigned long>{100002}));
    // The same call that returned a null image before now returns the picture, because it has been
    // kept.
    EXPECT_FALSE(loaded.client.galleryPreview(all[0]).isNull());
    EXPECT_TRUE(loaded.client.galleryPreviewFailed(all[2]));
    EXPECT_FALSE(loaded.client.galleryPreviewFailed(all[0]));
}

TEST(LocalMarketplace, AnOversizedPictureHeaderFailsWithoutDecoding)
{
    LoadedClient loaded;
    // A valid PNG header claiming 20000 x 20000 pixels, followed by nothing.
    const QByteArray chunk("IHDR\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x06\x00\x00\x00", 17);
    // The length is passed because the literal contains zero bytes, which would end an ordinary C
    // string. The 12 bytes are the 8-byte PNG signature and the 4-byte chunk length, 13, which
    // counts the header's data without its type.
    QByteArray header("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    // The chunk is kept apart since its checksum covers type and data, 4 + 13 = 17 bytes, but not
    // the length in front. Each side is written as 0x00004e20, which is 20000.
    header += chunk;
    const auto appendCrc = [&header](const QByteArray& bytes) {
        const std::uint32_t crc = crc32(bytes);
        // PNG stores numbers with the highest byte first, so the shifts run 24, 16, 8, 0.
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((crc >> shift) & 0xFF);
    };
    appendCrc(chunk);
    // An empty data chunk and the end: the header is complete, the picture data is not there.
    for (const QByteArray& empty : {QByteArray("IDAT"), QByteArray("IEND")}) {
        // A chunk length of zero; the checksum is still required and then covers the type alone.
        header += QByteArray(4, '\0');
        header += empty;
        appendCrc(empty);
    }
    QBuffer buffer(&header);
    QImageReader reader(&buffer, "png");
    // Proves that a reader gets the size out of these bytes, so the failure expected below is not
    // caused by a broken header.
    EXPECT_EQ(reader.size(), QSize(20000, 20000)) << "the header is readable";
    // Replaces the picture in the temporary copy after the categories were loaded, which works
    // because a preview is read only when it is asked for.
    QFile file(loaded.copy.folder.filePath(QStringLiteral("previews/preview_0.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(header);
    file.close();
    bool failed = false;
    nod::scoped_connection watch = loaded.client.connectGalleryPreviewFailedSignal([&](unsigned long) { failed = true; });
    // The returned image is of no interest here; the call is made to start the loading.
    loaded.client.galleryPreview(loaded.client.allDocuments()[0]);
    waitUntil([&] { return failed; });
    EXPECT_TRUE(loaded.client.galleryPreviewFailed(loaded.client.allDocuments()[0]));
}

TEST(LocalMarketplace, PagePreviewsArriveOneByOneAndMissingPagesFail)
{
    LoadedClient loaded;
    const auto document = loaded.client.allDocuments()[2];
    const unsigned long id = document->marketplaceInfo().id;
    // Pages are counted from 0, so asking for page 2 below needs at least three of them.
    ASSERT_GE(document->pageCount(), 3u);
    std::vector<int> pagesLoaded;
    std::vector<int> pagesFailed;
    nod::scoped_connection loadedWatch = loaded.client.connectPreviewImageLoadedSignal(
        [&](const std::vector<QImage>& images, int width, int page) {
            EXPECT_EQ(width, 300);
            // The list has one place for each page of the worksheet, whichever page just arrived,
            // so the page number can be used as an index.
            EXPECT_EQ(images.size(), document->pageCount());
            EXPECT_EQ(images[static_cast<std::size_t>(page)].width(), 300);
            pagesLoaded.push_back(page);
        });
    nod::scoped_connection failedWatch =
        loaded.client.connectPreviewImageFailedSignal([&](int, int page) { pagesFailed.push_back(page); });
    // The answer already has its full length, with a null image where the page is still to come.
    const auto first = loaded.client.previewImages(id, 300, 0);
    ASSERT_EQ(first.size(), document->pageCount());
    EXPECT_TRUE(first[0].isNull());
    loaded.client.previewImages(id, 300, 2);
    // Waits for the sum, because one request is meant to succeed and the other to fail, in
    // whichever order.
    waitUntil([&] { return pagesLoaded.size() + pagesFailed.size() == 2; });
    EXPECT_EQ(pagesLoaded, (std::vector<int>{0}));
    EXPECT_EQ(pagesFailed, (std::vector<int>{2}));
    EXPECT_FALSE(loaded.client.previewImages(id, 300, 0)[0].isNull());
    // An unknown worksheet gives an empty list, which a caller can tell from a known one whose
    // pages are null for now.
    EXPECT_TRUE(loaded.client.previewImages(12345, 300, 0).empty());
}

TEST(LocalMarketplace, RestrictionsRefusalsReportsAndTheMissingDownloads)
{
    LoadedClient loaded;
    const auto& all = loaded.client.allDocuments();
    EXPECT_EQ(loaded.client.documentRestrictions(all[0]), Locked);
    QString reason;
    EXPECT_FALSE(loaded.client.canDownloadDocument(all[0], reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(loaded.client.canDownloadDocument(all[1], reason));
    // The same variable still held the reason of the refusal above, so a permitted download has to
    // clear it.
    EXPECT_TRUE(reason.isEmpty());

    EXPECT_TRUE(loaded.client.reportAbuse(all[1], QStringLiteral("wrong"), QStringLiteral("a@example.invalid")));
    EXPECT_FALSE(loaded.client.reportAbuse(nullptr, QString(), QString()));
    // The report without a worksheet was refused and must not be counted.
    EXPECT_EQ(loaded.client.reportCount(), 1);

    // The golden worksheets have no files: the dialog's download is refused with the reason.
    EXPECT_FALSE(loaded.client.requestDocumentDownload(all[1]));
    EXPECT_EQ(loaded.client.lastError(), QStringLiteral("not available"));
    EXPECT_FALSE(loaded.client.requestDocumentDownload(all[0]));
    // This worksheet has no file either, yet the refusal from the catalogue is what gets reported:
    // permission is decided before availability.
    EXPECT_EQ(loaded.client.lastError(), QStringLiteral("This worksheet needs a licence for its category."));
}

// A catalogue of two worksheets with files, one framed and compressed, in a folder of its own.
struct TransferCatalogue
{
    // The client receives the path while the folder is still empty. That works because the
    // catalogue is not read before loadGroups, so the catalogue must be written first.
    TransferCatalogue() : client(folder.path(), QStringLiteral("production"))
    {
        MarketplaceCatalogue catalogue;
        catalogue.groups = {MarketplaceGroup(1, QStringLiteral("Mathematik"))};
        CatalogueDocument plain;
        plain.id = 5;
        plain.title = QStringLiteral("plain");
        plain.groupId = 1;
        plain.file = QStringLiteral("files/5.jxvdoc");
        // Copied from the plain worksheet, so title and category stay the same; only number, file
        // and the compressed mark differ.
        CatalogueDocument framed = plain;
        framed.id = 6;
        framed.file = QStringLiteral("files/6.frame");
        framed.compressed = true;
        catalogue.documents = {plain, framed};
        catalogue.write(folder.path());
        // Read back before the worksheet files exist: a catalogue may name files that are not
        // there, and their absence shows only when they are fetched.
        EXPECT_EQ(MarketplaceCatalogue::read(folder.path()), catalogue);
        QDir(folder.path()).mkpath(QStringLiteral("files"));
        // The content of the second file is ordinary text. The compressed mark is a statement of
        // the catalogue, and the tests expect the bytes to be handed over unchanged.
        for (const auto& [name, bytes] : {std::pair{"files/5.jxvdoc", QByteArray("plain bytes")},
                                          std::pair{"files/6.frame", QByteArray("framed bytes")}}) {
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        bool done = false;
        // Declared after the flag it refers to, so it is destroyed, and thereby disconnected,
        // first.
        nod::scoped_connection loading = client.loadGroups([&done](double progress) { done = progress >= 100; });
        waitUntil([&done] { return done; });
    }
    // Runs the request to its end; the state it ended in.
    static FileSystem::IAsyncRequest::RequestState finish(const std::shared_ptr<FileSystem::IAsyncRequest>& request)
    {
        // Ends for success, failure and cancelling alike, so callers compare the returned state
        // themselves.
        waitUntil([&request] { return FileSystem::IAsyncRequest::hasEnded(request->state()); });
        return request->state();
    }

    QTemporaryDir folder;
    LocalMarketplaceAL client;
};

TEST(LocalMarketplace, WorksheetsAreLookedUpByNumberLaterAndFailLikeAServer)
{
    using State = FileSystem::IAsyncRequest::RequestState;
    TransferCatalogue catalogue;
    LocalMarketplaceAL& client = catalogue.client;
    struct Case
    {
        const char* name;
        unsigned long id;
        // The flags are given by position: the first fails a lookup by number, the second the
        // reading of a file, the third an upload, and the fourth leaves a request without an
        // answer.
        LocalMarketplaceAL::TransferScript script;
        State state;
        int error;
        unsigned status;
        bool delivered;
    };
    // An unknown number and a server that is down both end as failures without content; the error
    // code and the HTTP status tell them apart.
    const Case cases[] = {
        {"known", 6, {}, State::Finished, 0, 0, true},
        {"unknown", 99, {}, State::FailedWithError, 203, 404, false},
        {"server down", 5, {true, false, false, false}, State::FailedWithError, 403, 503, false},
    };
    // The fifth entry delays lookups by number. With 5 ms the request is still under way when its
    // state is checked right after the call.
    client.setDelays({0, 0, 0, 0, 5, 0, 0});
    for (const Case& c : cases) {
        // Set anew for each case, because a script stays with the client and would otherwise carry
        // over into the next one.
        client.setTransferScript(c.script);
        std::shared_ptr<content::IZadozudevContent> received;
        const auto request = client.requestDocument(c.id, [&received](auto content) { received = std::move(content); });
        ASSERT_TRUE(request) << c.name;
        EXPECT_TRUE(FileSystem::IAsyncRequest::isUnderWay(request->state())) << "started, answered later: " << c.name;
        EXPECT_EQ(TransferCatalogue::finish(request), c.state) << c.name;
        EXPECT_EQ(request->errorCode(), c.error) << c.name;
        EXPECT_EQ(request->httpStatus(), c.status) << c.name;
        EXPECT_EQ(received != nullptr, c.delivered) << c.name;
        if (received) {
            EXPECT_EQ(received->marketplaceInfo().id, c.id);
            // The known case asks for worksheet 6, the framed one, so its compressed mark must
            // come along with the delivered content.
            EXPECT_TRUE(client.isDocumentCompressed(received));
        }
    }
    EXPECT_FALSE(client.lastError().isEmpty());

    // Never answering: only a cancel ends it, and the callback never comes.
    client.setTransferScript({false, false, false, true});
    // The callback itself is the check: if it is ever called, the test fails. The settle after the
    // cancel gives a late answer the chance to do so.
    const auto pending = client.requestDocument(5, [](auto) { ADD_FAILURE(); });
    settle();
    EXPECT_EQ(pending->state(), State::Running);
    pending->cancel();
    EXPECT_EQ(pending->state(), State::Aborted);
    settle();
}

TEST(LocalMarketplace, DownloadPathsReadTheWorksheetFileLikeAServer)
{
    using State = FileSystem::IAsyncRequest::RequestState;
    TransferCatalogue catalogue;
    LocalMarketplaceAL& client = catalogue.client;
    // The list follows the order of the catalogue: the plain worksheet first, the framed one
    // second.
    const auto& all = client.allDocuments();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(client.isDocumentCompressed(all[0]));
    EXPECT_TRUE(client.isDocumentCompressed(all[1]));
    EXPECT_FALSE(client.isDocumentCompressed(nullptr));
    // Asked for the first worksheet only. The second one's data path is used below without such a
    // request, so the path does not depend on it.
    EXPECT_TRUE(client.requestDocumentDownload(all[0]));
    ASSERT_TRUE(all[0]->dataPath());
    EXPECT_EQ(client.documentDataPath(nullptr), nullptr);

    struct Case
    {
        const char* name;
        LocalMarketplaceAL::TransferScript script;
        std::shared_ptr<FileSystem::IPath> path;
        State state;
        QByteArray bytes;
    };
    // Points to a file that was never created, to reach the failure of the read itself and not one
    // made by the script.
    const auto missing = std::make_shared<FileSystem::Path>(catalogue.folder.filePath(QStringLiteral("files/none")),
                                                            QString(), std::weak_ptr<const FileSystem::PathProvider>());
    const Case cases[] = {
        {"plain", {}, all[0]->dataPath(), State::Finished, "plain bytes"},
        {"framed", {}, all[1]->dataPath(), State::Finished, "framed bytes"},
        {"missing file", {}, missing, State::FailedWithError, {}},
        {"server down", {false, true, false, false}, all[0]->dataPath(), State::FailedWithError, {}},
    };
    // The sixth entry delays the reading of files, separately from the lookup delay in the fifth.
    client.setDelays({0, 0, 0, 0, 0, 5, 0});
    for (const Case& c : cases) {
        client.setTransferScript(c.script);
        // The client returns a path with the same text as the one passed in, but reading through
        // it obeys the client's delays and script. The last case shows this: it reads the same
        // existing file as the first and still fails.
        const auto path = client.documentDataPath(c.path);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->toString(), c.path->toString());
        std::shared_ptr<QByteArray> received;
        const auto request =
            FileSystem::readAllAsync(*path, [&received](auto bytes) { received = std::move(bytes); }, 600.0, {});
        EXPECT_FLOAT_EQ(request->timeout(), 600.0f);
        EXPECT_EQ(TransferCatalogue::finish(request), c.state) << c.name;
        // After a failure no bytes may have been stored, so a null pointer is compared as empty
        // content.
        EXPECT_EQ(received ? *received : QByteArray(), c.bytes) << c.name;
    }

    client.setTransferScript({false, false, false, true});
    bool called = false;
    const auto pending =
        FileSystem::readAllAsync(*client.documentDataPath(all[0]->dataPath()), [&called](auto) { called = true; });
    // Gives an answer the chance to arrive, so that the running state below means it was withheld
    // and not merely early.
    settle();
    EXPECT_EQ(pending->state(), State::Running);
    pending->cancel();
    EXPECT_EQ(pending->state(), State::Aborted);
    settle();
    EXPECT_FALSE(called);
}

TEST(LocalMarketplace, UploadsTakeTheProducersDataReportProgressAndCanBeCancelled)
{
    TransferCatalogue catalogue;
    LocalMarketplaceAL& client = catalogue.client;
    std::vector<double> progress;
    nod::scoped_connection watch = client.connectUploadProgress([&progress](double value) { progress.push_back(value); });
    DocumentUploadResult record;
    record.groupId = 1;
    record.name = QStringLiteral("Neu");
    // A producer returns the bytes and hands the file name back through its argument, so both come
    // from one call.
    const auto data = [](QString& name) {
        name = QStringLiteral("neu.jxvdoc");
        return std::make_shared<QByteArray>("document");
    };
    const auto preview = [] { return std::make_shared<QByteArray>("jpeg"); };
    const auto image = [] { return QImage(4, 3, QImage::Format_RGB32); };

    // Refused at once: an unknown category, no data.
    unsigned long newId = 7;
    DocumentUploadResult elsewhere = record;
    elsewhere.groupId = 9;
    EXPECT_FALSE(client.upload(newId, elsewhere, data, preview, image, nullptr));
    EXPECT_EQ(newId, 0u);
    EXPECT_EQ(client.lastError(), QStringLiteral("The marketplace has no category 9"));
    // The data is what an upload cannot do without. The two missing producers are not the reason
    // for refusing: an upload without them is accepted further down.
    EXPECT_FALSE(client.upload(newId, record, [](QString&) { return std::make_shared<QByteArray>(); }, {}, {}, nullptr));
    EXPECT_FALSE(client.lastError().isEmpty());

    // Done.
    ASSERT_TRUE(client.upload(newId, record, data, preview, image, nullptr));
    // The catalogue holds worksheets 5 and 6, so the new one gets 7. The next accepted upload gets
    // 8, even though the server then fails it.
    EXPECT_EQ(newId, 7u);
    waitUntil([&progress] { return !progress.empty() && progress.back() >= 100; });
    // An upload reports its start and its end, with nothing in between.
    EXPECT_EQ(progress, (std::vector<double>{0.0, 100.0}));
    ASSERT_EQ(client.uploads().size(), 1u);
    EXPECT_EQ(client.uploads()[0].id, 7u);
    EXPECT_EQ(client.uploads()[0].record, record);
    EXPECT_EQ(client.uploads()[0].data, QByteArray("document"));
    EXPECT_EQ(client.uploads()[0].dataName, QStringLiteral("neu.jxvdoc"));
    // The preview is recorded as its number of bytes, 4 for "jpeg", and the size comes from the 4
    // x 3 image.
    EXPECT_EQ(client.uploads()[0].previewBytes, 4);
    EXPECT_EQ(client.uploads()[0].previewSize, QSize(4, 3));

    // Failed by the server.
    progress.clear();
    client.setTransferScript({false, false, true, false});
    // The upload is accepted here and fails only later: the call returns true, and the failure
    // arrives as a negative progress.
    ASSERT_TRUE(client.upload(newId, record, data, {}, {}, nullptr));
    EXPECT_EQ(newId, 8u);
    waitUntil([&progress] { return !progress.empty() && progress.back() < 0; });
    EXPECT_EQ(client.lastError(), QStringLiteral("The marketplace server refused the upload (HTTP 503)"));
    // Still the one successful upload; a failed one leaves no record.
    EXPECT_EQ(client.uploads().size(), 1u);

    // Cancelled before the answer: the answer is dropped.
    progress.clear();
    // Takes back the failing script, so that the cancel alone decides what happens next.
    client.setTransferScript({});
    // The seventh entry delays uploads. 20 ms leave time to cancel before the answer is due.
    client.setDelays({0, 0, 0, 0, 0, 0, 20});
    ASSERT_TRUE(client.upload(newId, record, data, {}, {}, nullptr));
    client.cancelUpload();
    // Three timers of 10 ms each let at least 30 ms pass, which is beyond the 20 ms of the answer;
    // settle alone could return before that. The running timer also guarantees an event, so the
    // waiting loop cannot block for good.
    for (int turn = 0; turn < 3; ++turn) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(10);
        waitUntil([&timer] { return !timer.isActive(); });
    }
    EXPECT_TRUE(progress.empty());
    // The cancel is counted on its own, and the interrupted upload does not appear among the
    // finished ones.
    EXPECT_EQ(client.cancelledUploads(), 1);
    EXPECT_EQ(client.uploads().size(), 1u);

    // Never reporting.
    client.setTransferScript({false, false, false, true});
    // Accepted like the others, but with the last flag set it reports neither a start nor an end.
    ASSERT_TRUE(client.upload(newId, record, data, {}, {}, nullptr));
    settle();
    EXPECT_TRUE(progress.empty());
}

TEST(LocalMarketplace, OutputTargetsLanguagesAndWarnings)
{
    LoadedClient loaded;
    EXPECT_EQ(loaded.client.serverEnvironment(), QStringLiteral("staging"));
    EXPECT_EQ(loaded.client.currentOutputTarget().target, OutputTarget::Paper);
    loaded.client.setOutputTarget(OutputTarget::Boardwork);
    EXPECT_EQ(loaded.client.currentOutputTarget().name, QStringLiteral("Boardwork"));
    EXPECT_TRUE(loaded.client.supportsOutputTarget(OutputTarget::Tablet));
    EXPECT_FALSE(loaded.client.supportsOutputTarget(OutputTarget::Dodidure));
    loaded.client.setCurrentLanguage(QStringLiteral("en"));
    EXPECT_EQ(loaded.client.currentLanguage().code, QStringLiteral("en"));
    loaded.client.setCurrentLanguage(QStringLiteral("xx"));
    // An unknown language code is ignored, and the language chosen before stays.
    EXPECT_EQ(loaded.client.currentLanguageName(), QStringLiteral("English"));
    // Starts with a text, so the check for emptiness below can pass only if the signal really
    // came.
    QString warning = QStringLiteral("unset");
    nod::scoped_connection watch = loaded.client.connectWarningChangedSignal([&](const QString& text) { warning = text; });
    loaded.client.setWarning(QString());
    EXPECT_TRUE(warning.isEmpty());
    // Of the links in a warning, only web pages stay.
    loaded.client.setWarning(QStringLiteral("See <a href=\"https://x.invalid/n\">news</a>, <a href=\"javascript:f()\">run</a> "
                                            "or <a href=\"file:///etc/passwd\">open</a>."));
    // A refused link loses its tag but keeps its words, so the sentence stays readable; the web
    // link is passed on unchanged.
    const QString expected = QStringLiteral("See <a href=\"https://x.invalid/n\">news</a>, run or open.");
    EXPECT_EQ(warning, expected);
}

TEST(LocalMarketplace, PendingAnswersDieWithTheClient)
{
    CatalogueCopy copy;
    // Lives outside the client's block, so that a callback coming too late would change a variable
    // that still exists and be noticed.
    bool called = false;
    {
        LocalMarketplaceAL client(copy.path(), QStringLiteral("production"));
        // Without delays the answers are due at the next turn of the loop, and the loop is not
        // turned while the client exists.
        client.setDelays({0, 0, 0, 0});
        client.loadGroups([&called](double) { called = true; }).disconnect();
        // Destroying a plain nod::connection does not disconnect it. The callback is therefore
        // still attached when the client goes, and only the client's end can keep it from being
        // called.
        nod::connection kept = client.loadGroups([&called](double) { called = true; });
        (void)kept;
    }
    // Runs whatever is still queued, now that the client is gone.
    settle();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace JXV::marketplace::test
