// Copies through the HTTP access service against its loopback fake, local copies and removals.
#include <Content/tests/ContentTestSupport.h>

#include <Wirely/tests/access/AccessTestSupport.h>

#include <Content/ContentManager.h>
#include <Content/Contents.h>

#include <QDir>

namespace JXV::content {
namespace {

using FileSystem::IAsyncRequest;
using network::test::md5Hex;
using network::test::patternBody;
using network::test::waitUntil;

// Replaces the manager's hooks with recording ones, so tests see what reaches them, and lets a
// test choose the destination name or make the hook fail.
class TestManager : public ContentManager
{
public:
    TestManager(const QString& root) : ContentManager(test::plainPathFactory(), root) {}

    QString contentDestinationFileName(const std::shared_ptr<FileSystem::IPath>& source) const override
    {
        // A set name is used for every source, whatever its address. An empty one falls back to
        // the base class, which derives the name from the source.
        return fileName.isEmpty() ? ContentManager::contentDestinationFileName(source) : fileName;
    }
    void blobToCopyReceived(const std::shared_ptr<FileSystem::IPath>& path,
                            const std::shared_ptr<QByteArray>& data) override
    {
        // Recorded before the throw, so a refused body still counts as a hook call. Missing data
        // is recorded as an empty array.
        received.emplace_back(path->toString(), data ? *data : QByteArray());
        if (throwInHook)
            throw ContentManagementException("refused by the hook");
        // Reached only when the hook does not refuse; after a throw the base class's handling is
        // skipped.
        ContentManager::blobToCopyReceived(path, data);
    }
    void aboutToRemoveContent(const std::shared_ptr<FileSystem::IPath>& path) override
    {
        // Only records the path, to show which removals got as far as this hook.
        aboutToRemove.push_back(path->toString());
    }

    QString fileName = "12.jxap";
    bool throwInHook = false;
    std::vector<std::pair<QString, QByteArray>> received;
    std::vector<QString> aboutToRemove;
};

class ContentManagerTest : public network::test::AccessTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Remote sources are fetched through this service, so it must be set before the first
        // copy.
        manager->setHttpAccess(access);
        manager->connectContentAdded([this](const IContentManager::PathList& files) {
            for (const auto& file : files)
                added.push_back(file->toString());
        });
    }

    std::shared_ptr<IAsyncRequest> copy(const QString& source, const QString& checksum = {}, int priority = 0)
    {
        auto request = manager->copyContentAsync(test::pathOf(source), checksum, priority);
        // The manager returns null for a copy it refuses. The listener is connected after the copy
        // was queued, so a state change made inside copyContentAsync is not in the list. It
        // captures the raw pointer because a shared one would make the request keep itself alive.
        if (request)
            request->connectStateChanged([this, raw = request.get()](IAsyncRequest::RequestState state) {
                states[raw].push_back(state);
            });
        return request;
    }

    QString target() const { return dir.filePath("12.jxap"); }

    // Declared before the manager, which takes its path: the folder exists first and is removed
    // last.
    QTemporaryDir dir;
    std::shared_ptr<TestManager> manager = std::make_shared<TestManager>(dir.path());
    std::vector<QString> added;
    std::map<const IAsyncRequest*, std::vector<IAsyncRequest::RequestState>> states;
};

TEST_F(ContentManagerTest, ADownloadWithItsChecksumIsHandedToTheHookAndWritten)
{
    const QByteArray body = patternBody(3000);
    // The upper-case digest must be accepted, so checksums are compared without regard to case.
    const auto request = copy(fake.url("/bytes?n=3000"), md5Hex(body).toUpper());
    ASSERT_TRUE(request);
    // Started at once, the queue being free.
    EXPECT_TRUE(IAsyncRequest::isUnderWay(request->state()));
    ASSERT_TRUE(waitUntil([&] { return ended(request); }));

    EXPECT_EQ(request->state(), IAsyncRequest::Finished);
    EXPECT_EQ(states[request.get()].back(), IAsyncRequest::Finished);
    ASSERT_EQ(manager->received.size(), 1u);
    EXPECT_EQ(manager->received[0].first, target());
    // The hook gets the destination path, not the source address, together with the whole body.
    EXPECT_EQ(manager->received[0].second, body);
    QFile written(target());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), body);
    EXPECT_EQ(added, (std::vector<QString>{target()}));
}

TEST_F(ContentManagerTest, FailedDownloadsEndInAFailureStateAndWriteNothing)
{
    const QByteArray body = patternBody(500);
    // Three stages at which a download can fail: the status, the checksum and the hook. Only the
    // last row gets as far as the hook, since a body with the wrong checksum must not be handed
    // on.
    const struct
    {
        const char* path;
        QString checksum;
        bool hookThrows;
        std::size_t hookCalls;
    } cases[] = {
        {"/status/404", {}, false, 0},
        {"/bytes?n=500", md5Hex("something else"), false, 0},
        {"/bytes?n=500", md5Hex(body), true, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        // All rows share one manager and one folder, so the record is cleared for each. A file
        // left by one row would also fail the next.
        manager->received.clear();
        manager->throwInHook = row.hookThrows;
        const auto request = copy(fake.url(row.path), row.checksum);
        ASSERT_TRUE(request);
        ASSERT_TRUE(waitUntil([&] { return ended(request); }));
        // Which of the two failure states is reached is left open; what counts is that the request
        // does not end as Finished.
        EXPECT_TRUE(request->state() == IAsyncRequest::FailedWithError || request->state() == IAsyncRequest::Failed)
            << request->state();
        EXPECT_EQ(manager->received.size(), row.hookCalls);
        EXPECT_FALSE(QFile::exists(target()));
    }
    EXPECT_TRUE(added.empty());
}

TEST_F(ContentManagerTest, TheCopyQueueRunsTwoAtATimeHigherPrioritiesFirst)
{
    // With the name cleared, each copy is named after its source instead of all aiming at 12.jxap.
    manager->fileName.clear();
    const auto first = copy(fake.url("/hold"));
    const auto second = copy(fake.url("/hold"));
    // Queued before the high one on purpose: in order of arrival n=1 would be fetched first, but
    // by priority (5 before -5) it is n=2.
    const auto low = copy(fake.url("/bytes?n=1"), {}, -5);
    const auto high = copy(fake.url("/bytes?n=2"), {}, 5);
    // The two held requests fill both places, so the other two stay in the queue, not yet started.
    EXPECT_EQ(manager->runningCopies(), 2u);
    EXPECT_EQ(manager->queuedCopies(), 2u);
    EXPECT_EQ(low->state(), IAsyncRequest::Created);
    EXPECT_EQ(high->state(), IAsyncRequest::Created);

    // One hold ends: the high copy takes its place, and the low one follows the high one, while the
    // other hold still runs.
    fake.release(1);
    ASSERT_TRUE(waitUntil([&] { return ended(high) && ended(low); }));
    EXPECT_EQ(high->state(), IAsyncRequest::Finished);
    EXPECT_EQ(low->state(), IAsyncRequest::Finished);
    // Only one hold was released, so at least one of the two must still be running.
    EXPECT_FALSE(ended(first) && ended(second));
    const auto bytes = fake.requestsTo("/bytes");
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[0].params.find("n")->second, "2");
    EXPECT_EQ(bytes[1].params.find("n")->second, "1");

    fake.release(1);
    ASSERT_TRUE(waitUntil([&] { return ended(first) && ended(second); }));
    EXPECT_EQ(manager->runningCopies(), 0u);
    EXPECT_EQ(manager->queuedCopies(), 0u);
}

TEST_F(ContentManagerTest, NamesThatLeaveTheFolderStartNothing)
{
    LogCapture capture;
    // The destination must be a plain file name: sub/12.jxap would stay below the folder and is
    // refused all the same.
    for (const char* name : {"../12.jxap", "sub/12.jxap", "..", ".", "a\\b", "$(Home)x", "C:x"}) {
        SCOPED_TRACE(name);
        manager->fileName = name;
        // The refusal comes as a null request, before anything is sent or written, as the two
        // checks after the loop confirm.
        EXPECT_FALSE(copy(fake.url("/bytes?n=10")));
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(ContentManagerTest, LocalCopiesAreCheckedAndRemovalsStayInsideTheFolder)
{
    // A second folder, so that the source lies outside the manager's own. The removal check below
    // relies on this.
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("source.jxap");
    test::writeFile(source, "package bytes");

    // The mismatch goes first, while no target exists yet, so the missing file proves that nothing
    // was written.
    const auto wrong = copy(source, md5Hex("other"));
    ASSERT_TRUE(waitUntil([&] { return ended(wrong); }));
    EXPECT_EQ(wrong->state(), IAsyncRequest::FailedWithError);
    EXPECT_FALSE(QFile::exists(target()));

    // The same source with its true digest succeeds, so the failure before came from the checksum
    // alone.
    const auto right = copy(source, md5Hex("package bytes"));
    ASSERT_TRUE(waitUntil([&] { return ended(right); }));
    EXPECT_EQ(right->state(), IAsyncRequest::Finished);
    EXPECT_TRUE(QFile::exists(target()));

    std::vector<QString> deleted;
    manager->connectContentFilesDeleted([&](const IContentManager::PathList& files) {
        for (const auto& file : files)
            deleted.push_back(file->toString());
    });
    // A content whose file lies outside the manager's folder is not removed.
    auto outside = std::make_shared<BasicContent>();
    outside->setDataPath(test::pathOf(source));
    // Refused by location: the content is otherwise like the one below, and its file must survive.
    EXPECT_FALSE(manager->deleteContent(outside));
    EXPECT_TRUE(QFile::exists(source));

    auto inside = std::make_shared<BasicContent>();
    inside->setDataPath(test::pathOf(target()));
    EXPECT_TRUE(manager->deleteContent(inside));
    EXPECT_FALSE(QFile::exists(target()));
    // The outside path is missing from both lists, so the refused removal reached neither the hook
    // nor the listeners.
    EXPECT_EQ(manager->aboutToRemove, (std::vector<QString>{target()}));
    EXPECT_EQ(deleted, (std::vector<QString>{target()}));
}

} // namespace
} // namespace JXV::content
