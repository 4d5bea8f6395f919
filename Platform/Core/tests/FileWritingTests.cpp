/*
 * Checks that writing, encoding and copying files either replaces the target whole or leaves it
 * untouched with a cause fit to show. The tests run in a temporary folder: they put files there
 * directly, call the function under test, then read back the bytes and often the folder's listing,
 * where a leftover temporary file would show. Failures are provoked for real, with a file-size
 * limit, a full device or a name too long, so several expected causes are the system's own error
 * texts.
 */
#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/testing/FileSizeLimit.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace JXV;
using FileSystem::PathFactory;
using FileSystem::PathProvider;
using FileSystem::WriteResult;

namespace {

// A file that cannot be opened gives a marker text, so a missing file fails the comparison instead
// of passing for an empty one.
QByteArray contentOf(const QString& file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("<unreadable>");
}

// Writes with plain QFile, so the setup does not depend on the code under test. ASSERT_TRUE
// returns from the function it stands in, which is why this one returns void; a failure here does
// not stop the calling test.
void put(const QString& file, const QByteArray& bytes)
{
    QFile write(file);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly) && write.write(bytes) == bytes.size());
}

// Every entry of the folder: a failed write leaves no temporary file behind.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class FileWriting : public ::testing::Test
{
protected:
    QString at(const QString& name) const { return m_folder.filePath(name); }

    // GoogleTest builds a new fixture for each test, so no test sees another's files; the folder
    // goes with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(FileWriting, ReplacesTheTargetWholeAndMakesMissingFolders)
{
    const QString nested = at("a/b/c.json");
    const auto first = FileSystem::writeFile(nested, QByteArray("first"));
    ASSERT_TRUE(first) << first.message().toStdString();
    EXPECT_EQ(first.file(), nested);
    EXPECT_TRUE(first.message().isEmpty());
    ASSERT_TRUE(FileSystem::writeFile(nested, QByteArray("second, longer")));
    EXPECT_EQ(contentOf(nested), "second, longer");
    // Small pieces and large ones arrive in order.
    const QByteArray large(100000, 'b');
    // The callback form: the content is written piece by piece, and the returned text is the cause
    // of a failure. An empty text means success.
    ASSERT_TRUE(FileSystem::writeFile(nested, [&large](QIODevice& device) {
        device.write("a");
        device.write(large);
        device.write("c");
        return QString();
    }));
    EXPECT_EQ(contentOf(nested), "a" + large + "c");
    EXPECT_EQ(entriesOf(at("a/b")), QStringList{"c.json"});

    // A kept file keeps its permissions; a link keeps pointing at the file it names, now replaced.
    put(at("kept"), "old");
    // 0640 differs from the 0644 a new file usually gets, so a replacement that lost the old
    // permissions would show.
    ASSERT_EQ(::chmod(QFile::encodeName(at("kept")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(at("kept"), at("link")));
    ASSERT_TRUE(FileSystem::writeFile(at("link"), QByteArray("new")));
    EXPECT_EQ(contentOf(at("kept")), "new");
    EXPECT_TRUE(QFileInfo(at("link")).isSymLink());
    struct stat status{};
    ASSERT_EQ(::stat(QFile::encodeName(at("kept")).constData(), &status), 0);
    // The mask drops the file type bits that st_mode also holds and leaves the nine permission
    // bits.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(FileWriting, AFailureLeavesTheOldFileAndNamesTheCause)
{
    put(at("old.txt"), "the teacher's text");
    put(at("plain"), "a file");
    struct Case
    {
        const char* what;
        QString file;
        std::function<QString(QIODevice&)> fill;
        QString cause;
    };
    // Makes a fill callback that owns a copy of its bytes. It reports the device's own error text
    // when fewer bytes are taken than were offered.
    const auto writes = [](const QByteArray& bytes) {
        return [bytes](QIODevice& device) { return device.write(bytes) == bytes.size() ? QString() : device.errorString(); };
    };
    const std::vector<Case> cases = {
        {"content that cannot be made", at("old.txt"),
         [](QIODevice& device) {
             // Half of the content has been handed over before the failure is reported, so these
             // bytes must not have reached old.txt itself.
             device.write("half");
             return QStringLiteral("the source ends early");
         },
         "the source ends early"},
        {"a folder as the target", m_folder.path(), writes("x"), "it is a folder"},
        {"a folder below a file", at("plain/x.txt"), writes("x"),
         "cannot make the folder '" + at("plain") + "': Not a directory"},
        {"a name too long", at(QString(300, QLatin1Char('n'))), writes("x"), "File name too long"},
        {"a device that is full", "/dev/full", writes("x"), "No space left on device"},
    };
    for (const auto& [what, file, fill, cause] : cases) {
        SCOPED_TRACE(what);
        const auto result = FileSystem::writeFile(file, fill);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.cause().toStdString(), cause.toStdString());
        // The message is the cause with the target in front, as in "Cannot write '/dev/full': No
        // space left on device". Comparing as std::string lets GoogleTest print both texts
        // readably.
        EXPECT_EQ(result.message().toStdString(), ("Cannot write '" + file + "': " + cause).toStdString());
    }
    EXPECT_EQ(contentOf(at("old.txt")), "the teacher's text");
    // Just the two files put at the start remain, so no failed case added an entry.
    EXPECT_EQ(entriesOf(m_folder.path()), (QStringList{"old.txt", "plain"}));
}

// The disk fills up: whether the bytes fail at a write or only at the last flush (a small file
// fits in the device's buffer), nothing of them appears and the old file stays.
TEST_F(FileWriting, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    put(at("doc.json"), "old");
    for (const int size : {300, 100000}) {
        SCOPED_TRACE(size);
        // Declared outside the block because the result is examined after the limit has ended; it
        // starts as a success, so the failure must come from the call.
        WriteResult result = WriteResult::written({});
        {
            // Both sizes exceed the 100 bytes. The block keeps the limit to this one write, away
            // from the checks that follow.
            const ScopedFileSizeLimit limit(100);
            result = FileSystem::writeFile(at("doc.json"), QByteArray(size, 'x'));
        }
        EXPECT_FALSE(result);
        EXPECT_EQ(result.cause().toStdString(), "File too large");
        EXPECT_EQ(contentOf(at("doc.json")), "old");
        EXPECT_EQ(entriesOf(m_folder.path()), QStringList{"doc.json"});
    }
    // The folders made for a file that was not written go again.
    {
        const ScopedFileSizeLimit limit(100);
        EXPECT_FALSE(FileSystem::writeFile(at("new/deeper/doc.json"), QByteArray(300, 'x')));
    }
    EXPECT_EQ(entriesOf(m_folder.path()), QStringList{"doc.json"});
}

TEST_F(FileWriting, TheSameFileIsFoundThroughLinksAndDots)
{
    put(at("input.rtf"), "{\\rtf1}");
    ASSERT_TRUE(QFile::link(at("input.rtf"), at("link.rtf")));
    // A hard link is a second name for the same file with nothing to resolve, so comparing
    // resolved paths would not be enough to match it.
    ASSERT_EQ(::link(QFile::encodeName(at("input.rtf")).constData(), QFile::encodeName(at("hard.rtf")).constData()), 0);
    put(at("other.rtf"), "{\\rtf1}");
    // The folder "sub" is not made here, so "sub/../input.rtf" matches only if the dots are taken
    // out of the path by its text.
    for (const QString& same : {at("input.rtf"), at("./input.rtf"), at("sub/../input.rtf"), at("link.rtf"), at("hard.rtf")})
        EXPECT_TRUE(FileSystem::isSameFile(at("input.rtf"), same)) << same.toStdString();
    // other.rtf holds the same bytes as input.rtf: what counts is the identity of the file, not
    // its content. A missing file and an empty name are not the same as anything.
    for (const QString& other : {at("other.rtf"), at("missing.rtf"), QString()})
        EXPECT_FALSE(FileSystem::isSameFile(at("input.rtf"), other)) << other.toStdString();
}

TEST_F(FileWriting, PicturesAreEncodedBeforeTheFileIsTouched)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(FileSystem::writeImage(at("p.png"), image, "PNG"));
    EXPECT_EQ(QImage(at("p.png")).size(), QSize(4, 3));

    QString cause;
    EXPECT_FALSE(FileSystem::encodeImage(QImage(), "PNG", -1, &cause));
    EXPECT_EQ(cause, "the picture is empty");
    const auto unknown = FileSystem::writeImage(at("p.png"), image, "NO-SUCH-FORMAT");
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(unknown.cause().startsWith("the picture cannot be encoded as NO-SUCH-FORMAT")) << unknown.cause().toStdString();
    // The picture from the first write still loads, so the unknown format was refused before p.png
    // was replaced.
    EXPECT_EQ(QImage(at("p.png")).size(), QSize(4, 3));
}

TEST_F(FileWriting, CopiesAndPathWritesGoTheSameWay)
{
    put(at("source"), QByteArray(200000, 's'));
    ASSERT_TRUE(FileSystem::copyFile(at("source"), at("copies/target")));
    EXPECT_EQ(contentOf(at("copies/target")), QByteArray(200000, 's'));
    // When the source fails, the cause names the source and not the target, and the earlier copy
    // stays.
    const auto missing = FileSystem::copyFile(at("none"), at("copies/target"));
    EXPECT_EQ(missing.cause().toStdString(), ("cannot read '" + at("none") + "': No such file or directory").toStdString());
    EXPECT_EQ(contentOf(at("copies/target")), QByteArray(200000, 's'));

    // The path layer writes and copies through the same function, and says why it could not.
    const auto provider = std::make_shared<PathProvider>();
    const PathFactory factory(provider);
    const auto target = factory.createPath(at("copies/target"));
    {
        // The 5000 bytes written and the 200000 bytes copied are both over this limit.
        const ScopedFileSizeLimit limit(1000);
        EXPECT_EQ(target->writeChecked(QByteArray(5000, 'w')).cause().toStdString(), "File too large");
        EXPECT_FALSE(factory.createPath(at("source"))->copy(target, true));
    }
    EXPECT_EQ(contentOf(at("copies/target")), QByteArray(200000, 's'));
    // Paths that begin with ":/" are Qt resources compiled into the program, so the write is
    // refused with a cause of its own.
    EXPECT_EQ(factory.createPath(":/nothing")->writeChecked("x").cause(), "the application's resources are read-only");
}
