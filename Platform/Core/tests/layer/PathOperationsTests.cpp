/*
 * Exercises paths made by PathFactory: web addresses, named locations and their tags, deferred
 * creation, removal, copying, partial reads and change notices. The fixture registers two
 * locations, Internal and Docs, inside a temporary directory, each with its own tag. Tests write
 * and read files by plain name and act on them through the paths, so a wrong resolution shows up
 * as a missing or different file. The watch test also needs a running QCoreApplication, since
 * settleNotices drives the event loop to receive notices.
 */
#include <Core/BaseException.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

class PathOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Neither folder is created here; writeFile, or the operation under test, makes it when
        // first needed.
        m_provider->registerPath("Internal", m_dir.path() + "/internal", {"INTERNAL"});
        m_provider->registerPath("Docs", m_dir.path() + "/docs", {"USER"});
    }

    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        const QString file = m_dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Returns a marker instead of an empty array when the file cannot be opened, so a missing file
    // is not mistaken for an empty one.
    QByteArray readFile(const QString& relative)
    {
        QFile in(m_dir.path() + "/" + relative);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
    std::shared_ptr<PathProvider> m_provider = std::make_shared<PathProvider>();
    PathFactory m_factory{m_provider};
};

TEST_F(PathOperations, AddressesConcatenateTheirChildrenAndTakeNewText)
{
    const auto search = m_factory.createPath("https://pictures.example/api/");
    // The child is appended as it stands: the parent's closing slash is not doubled and the space
    // in "cat dog" is not encoded.
    const auto query = search->child("?per_page=20&page=1&q=cat dog");
    EXPECT_EQ(query->toString(), "https://pictures.example/api/?per_page=20&page=1&q=cat dog");
    EXPECT_TRUE(query->isValid());
    EXPECT_FALSE(query->exists());
    EXPECT_FALSE(query->hasTag("INTERNAL"));
    EXPECT_TRUE(query->setPath("https://pictures.example/api/?page=2"));
    EXPECT_EQ(query->toString(), "https://pictures.example/api/?page=2");
    // The address it was made from is untouched.
    EXPECT_EQ(search->toString(), "https://pictures.example/api/");
    // Local paths keep their text.
    EXPECT_FALSE(m_factory.createPath("$(Docs)/a.txt")->setPath("/elsewhere"));
    // A scheme with nothing behind it counts as an address, but not as a valid one.
    EXPECT_FALSE(m_factory.createPath("https://")->isValid());
}

TEST_F(PathOperations, TagsFollowTheNamedLocation)
{
    struct Case
    {
        const char* text;
        const char* tag;
        bool expected;
    };
    const Case cases[] = {
        {"$(Internal)/cache/x.bin", "INTERNAL", true},
        {"$(Internal)", "INTERNAL", true},
        {"$(Docs)/x.bin", "INTERNAL", false},
        {"$(Docs)/x.bin", "USER", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_factory.createPath(c.text)->hasTag(c.tag), c.expected) << c.text << " " << c.tag;
    // A plain text lying in the location carries its tags too.
    EXPECT_TRUE(m_factory.createPath(m_dir.path() + "/internal/deep/file")->hasTag("INTERNAL"));
}

TEST_F(PathOperations, UnknownNamedLocationThrows)
{
    for (const QString& text : {QStringLiteral("$(Nowhere)/x"), QStringLiteral("$()/x")}) {
        try {
            m_factory.createPath(text);
            ADD_FAILURE() << "no exception for " << text.toStdString();
        } catch (const BaseException& error) {
            // The message quotes the whole path text, not just the name of the location, so the
            // expected string is built from the same text.
            EXPECT_EQ(std::string(error.what()), "Unknown named location in path '" + text.toStdString() + "'");
        }
    }
}

TEST_F(PathOperations, ADeferredPathIsThePathItsTextNamedWhenRead)
{
    // A location may be registered with no folder at all; deferring must treat it just as
    // createPath does.
    m_provider->registerPath("Empty", "", {});
    const QString texts[] = {"$(Docs)/a.txt", "$(Docs)", "$(Docs)/x/../b//c.png", "$(Docs)/dir/", "$(Empty)/x",
                             "/plain/../file", "relative/x", "https://pictures.example/api/?q=1", ""};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The directly made path is the reference: the deferred one must agree with it in resolved
        // text, unresolved text, validity and tags, for dots, doubled slashes, relative texts and
        // addresses alike.
        const auto made = m_factory.createPath(text);
        // The loop variable is const, so a temporary copy is handed over.
        auto deferred = m_factory.deferPath(QString(text));
        ASSERT_TRUE(deferred);
        const auto path = m_factory.completePath(*deferred);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->toString(), made->toString());
        EXPECT_EQ(path->unresolvedPath(), made->unresolvedPath());
        EXPECT_EQ(path->isValid(), made->isValid());
        EXPECT_EQ(path->hasTag("USER"), made->hasTag("USER"));
    }
    // Refused as createPath refuses it, and the text is left to the caller.
    for (QString text : {QStringLiteral("$(Nowhere)/x"), QStringLiteral("$()/x"), QStringLiteral("$(Docs/x")}) {
        // The text is passed as an rvalue, yet a refused call must not have emptied it: the throw
        // has to come before the text is taken over. The third text lacks the closing bracket of
        // its location.
        EXPECT_THROW(m_factory.deferPath(std::move(text)), BaseException);
        EXPECT_FALSE(text.isEmpty());
    }

    // The place is the one of the read, also after the location moves or its provider goes; a text of
    // the same read that names the same location shares its lookup, one naming another looks up its own.
    auto provider = std::make_shared<PathProvider>();
    provider->registerPath("Docs", "/before", {"USER"});
    provider->registerPath("Other", "/other", {});
    const PathFactory factory(provider);
    const auto first = factory.deferPath(QStringLiteral("$(Docs)/a.png"));
    // Registering the name again replaces its folder. What was looked up before keeps "/before",
    // which is why first and sameRead resolve there while laterRead, made without an earlier
    // result to share, gives "/after".
    provider->registerPath("Docs", "/after", {});
    const auto sameRead = factory.deferPath(QStringLiteral("$(Docs)/b.png"), &*first);
    const auto otherName = factory.deferPath(QStringLiteral("$(Other)/c.png"), &*first);
    // DocsX begins like Docs, so a lookup may be shared only when the whole name matches, not just
    // its beginning.
    EXPECT_THROW(factory.deferPath(QStringLiteral("$(DocsX)/c.png"), &*first), BaseException);
    const auto laterRead = factory.deferPath(QStringLiteral("$(Docs)/b.png"));
    EXPECT_EQ(factory.completePath(*first)->toString(), "/before/a.png");
    EXPECT_EQ(factory.completePath(*sameRead)->toString(), "/before/b.png");
    EXPECT_EQ(factory.completePath(*otherName)->toString(), "/other/c.png");
    EXPECT_EQ(factory.completePath(*laterRead)->toString(), "/after/b.png");
    // Drops this test's own reference to the provider; completing must work from what the deferred
    // path already holds.
    provider.reset();
    const auto orphan = factory.completePath(*first);
    EXPECT_EQ(orphan->toString(), "/before/a.png");
    // The unresolved text still carries the location's name although the folder was fixed earlier.
    EXPECT_EQ(orphan->unresolvedPath(), "$(Docs)/a.png");
    EXPECT_FALSE(orphan->hasTag("USER"));
}

TEST_F(PathOperations, RemoveDeletesFilesAndFolders)
{
    writeFile("docs/a/b/c.txt", "c");
    writeFile("docs/d.txt", "d");
    const auto file = m_factory.createPath("$(Docs)/d.txt");
    EXPECT_TRUE(file->remove());
    EXPECT_FALSE(file->exists());
    const auto folder = m_factory.createPath("$(Docs)/a");
    EXPECT_TRUE(folder->remove());
    EXPECT_FALSE(folder->exists());
    // Removing what is already gone reports false rather than success.
    EXPECT_FALSE(file->remove());
}

TEST_F(PathOperations, CopyReplacesOnlyWhenAsked)
{
    writeFile("docs/source.txt", "new bytes");
    writeFile("docs/target.txt", "old");
    writeFile("docs/tree/one.txt", "1");
    writeFile("docs/tree/sub/two.txt", "2");
    const auto source = m_factory.createPath("$(Docs)/source.txt");
    const auto target = m_factory.createPath("$(Docs)/target.txt");

    // The refusal must leave the target's bytes alone, which the next line checks.
    EXPECT_FALSE(source->copy(target, false));
    EXPECT_EQ(readFile("docs/target.txt"), "old");
    EXPECT_TRUE(source->copy(target, true));
    EXPECT_EQ(readFile("docs/target.txt"), "new bytes");
    EXPECT_EQ(readFile("docs/source.txt"), "new bytes");

    // A folder is copied with everything below it, into folders made on the way.
    const auto tree = m_factory.createPath("$(Docs)/tree");
    // Neither internal nor backup exists yet, so the copy has to create both before the tree
    // itself.
    EXPECT_TRUE(tree->copy(m_factory.createPath("$(Internal)/backup/tree"), false));
    EXPECT_EQ(readFile("internal/backup/tree/sub/two.txt"), "2");
    // Never into itself, never onto itself.
    EXPECT_FALSE(tree->copy(m_factory.createPath("$(Docs)/tree/sub/again"), true));
    EXPECT_FALSE(source->copy(source, true));
    EXPECT_FALSE(m_factory.createPath("$(Docs)/missing")->copy(target, true));
}

TEST_F(PathOperations, ReadsTheFirstBytes)
{
    writeFile("docs/header.bin", "ABCDEFGH");
    const auto file = m_factory.createPath("$(Docs)/header.bin");
    struct Case
    {
        qint64 count;
        QByteArray expected;
    };
    // Asking for more than the 8 bytes there are gives the whole file, and asking for none gives
    // an empty array, not a null pointer. Null is kept for a file that cannot be read, as the next
    // check shows.
    for (const Case& c : {Case{3, "ABC"}, Case{8, "ABCDEFGH"}, Case{100, "ABCDEFGH"}, Case{0, ""}})
        EXPECT_EQ(*file->readFirstBytes(c.count), c.expected) << c.count;
    EXPECT_EQ(m_factory.createPath("$(Docs)/none.bin")->readFirstBytes(4), nullptr);
}

// Runs the event loop until the count reaches wanted (a notice that never comes ends in the test
// runner's time-out), then a little longer, so that a second notice that would follow has its
// chance to arrive.
int settleNotices(const int& count, int wanted)
{
    // With wanted at 0 this loop is skipped and only the waiting period below runs, which is how
    // the test shows that no notice arrives without a write.
    while (count < wanted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return count;
}

TEST_F(PathOperations, WatchGivesOneNoticePerWriteOnTheSubscribingThread)
{
    writeFile("docs/groups.json", "{}");
    const auto file = m_factory.createPath("$(Docs)/groups.json");
    int notices = 0;
    bool onOwnThread = true;
    // The result is kept in a local for the whole test, so the watch lives through every write
    // below.
    const auto watch = file->watch([&] {
        ++notices;
        // Once false, the flag stays false, so a single notice on another thread fails the check
        // at the end.
        onOwnThread = onOwnThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_NE(watch, nullptr);
    settleNotices(notices, 0);
    EXPECT_EQ(notices, 0);

    // Written in place, in two pieces.
    {
        QFile out(file->toString());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("{\"a\":");
        // Flushing pushes the first piece to the file on its own, so the file changes twice; both
        // changes must still be reported as one notice.
        out.flush();
        out.write("1}");
    }
    EXPECT_EQ(settleNotices(notices, 1), 1);

    // Replaced by renaming another file onto it, twice: the watch follows the new file.
    for (int round = 2; round <= 3; ++round) {
        // QSaveFile writes to a temporary file and puts it in place of the target on commit, so
        // the path then names a different file than the one first watched.
        QSaveFile out(file->toString());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("{\"round\":") + QByteArray::number(round) + "}");
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(settleNotices(notices, round), round);
    }
    EXPECT_TRUE(onOwnThread);
}

} // namespace
