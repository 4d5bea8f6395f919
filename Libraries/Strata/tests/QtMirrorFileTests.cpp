/*
 * Exercises a write-only device that holds back what is written and puts it into the target file
 * on close(). The tests drive it from open() through write(), seek() or abort() to close(), and
 * read the target back to see what reached the disk. A failing close() throws an integer and sets
 * the error string; the pending bytes must outlive it so that a second close() can deliver them.
 * Each test works in a temporary folder of its own, which goes away with the fixture.
 */
#include <Strata/QtMirrorFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class MirrorFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // A failed ASSERT returns from this helper only; the calling test goes on.
    static void writeFile(const QString& filePath, const QByteArray& bytes)
    {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that can't be opened gives the same empty array as an empty file, so tests for which
    // the difference matters also ask QFile::exists.
    static QByteArray readFile(const QString& filePath)
    {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns the integer a failing close throws, -1 when it does not throw.
    static int closeCode(CQtMirrorFile& file)
    {
        try {
            file.close();
        } catch (int code) {
            return code;
        }
        // Zero can't stand for success here, because 0 is the very value the failing closes below
        // throw.
        return -1;
    }

    QTemporaryDir m_folder;
};

// Limits the size of files this process writes, so that a write fails part way; the signal
// that the limit sends is ignored, so the write reports the failure instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Ignored before the limit is lowered, since the signal's default action would end the
        // test process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise
        // the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        // Reverse order of the constructor: the limit is lifted while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(MirrorFileTest, ReadModesAreRefusedAndLeaveTheDeviceClosed)
{
    for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::ReadOnly),
                                           QIODevice::OpenMode(QIODevice::ReadWrite),
                                           QIODevice::ReadOnly | QIODevice::Append}) {
        CQtMirrorFile file(path("target.bin"));
        EXPECT_FALSE(file.open(mode));
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.errorString(), "CQtMirrorFile: Read operations are not supported");
        // Closing after a refused open must neither throw nor create the target.
        file.close();
        EXPECT_FALSE(QFile::exists(path("target.bin")));
    }
}

TEST_F(MirrorFileTest, TheTargetIsWrittenOnlyOnClose)
{
    writeFile(path("target.bin"), "old contents");
    CQtMirrorFile file(path("target.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    EXPECT_EQ(readFile(path("target.bin")), "old contents");
    file.close();
    EXPECT_EQ(readFile(path("target.bin")), "new");
    EXPECT_FALSE(file.isOpen());
}

TEST_F(MirrorFileTest, ClosingWithoutWritingLeavesAnEmptyFile)
{
    // Covers both starting points: a missing file is created empty, and an existing one loses its
    // contents, although write() is never called.
    for (const bool existed : {false, true}) {
        if (existed)
            writeFile(path("empty.bin"), "something");
        CQtMirrorFile file(path("empty.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(QFile::exists(path("empty.bin"))) << existed;
        EXPECT_EQ(readFile(path("empty.bin")), QByteArray()) << existed;
    }
}

TEST_F(MirrorFileTest, CloseWithoutOpenWritesNothing)
{
    CQtMirrorFile file(path("never.bin"));
    file.close();
    CQtMirrorFile refused(path("never.bin"));
    EXPECT_FALSE(refused.open(QIODevice::ReadWrite));
    refused.close();
    EXPECT_FALSE(QFile::exists(path("never.bin")));
}

TEST_F(MirrorFileTest, AbortLeavesTheTargetAsItWas)
{
    writeFile(path("existing.bin"), "keep me");
    for (const QString& name : {QStringLiteral("existing.bin"), QStringLiteral("missing.bin")}) {
        CQtMirrorFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("discarded");
        file.abort();
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.size(), 0);
        // After abort() nothing is pending, so this close() must not touch the target, whether it
        // existed before or not.
        file.close();
    }
    EXPECT_EQ(readFile(path("existing.bin")), "keep me");
    EXPECT_FALSE(QFile::exists(path("missing.bin")));
}

TEST_F(MirrorFileTest, DestroyingAnOpenFileWritesNothing)
{
    {
        // The inner scope destroys the device without close(); the destructor must drop the
        // pending bytes rather than write them.
        CQtMirrorFile file(path("dropped.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
    EXPECT_FALSE(QFile::exists(path("dropped.bin")));
}

TEST_F(MirrorFileTest, AFailedCloseKeepsTheBytesForARetry)
{
    // The folder "later" doesn't exist yet. Opening the device still succeeds, because the target
    // is first needed on close().
    const QString target = path("later/target.bin");
    CQtMirrorFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept for the retry");

    EXPECT_EQ(closeCode(file), 0);
    EXPECT_EQ(file.errorString(), "CQtMirrorFile: Failed to open target file at " + target);
    EXPECT_FALSE(QFile::exists(target));

    ASSERT_TRUE(QDir(m_folder.path()).mkdir("later"));
    // No new write comes before this retry, so the text read back must be what the failed close()
    // kept.
    EXPECT_EQ(closeCode(file), -1);
    EXPECT_EQ(readFile(target), "kept for the retry");
    // Written once: a further close has nothing pending.
    QFile::remove(target);
    file.close();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(MirrorFileTest, TheFileReceivesTheBufferAsOverwrittenAfterSeeking)
{
    CQtMirrorFile file(path("seek.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abcdefgh");
    // Writing "XY" at offset 2 replaces "cd" and leaves the position at 4. The tail "efgh" stays,
    // and close() writes all eight bytes, not just those up to the position.
    ASSERT_TRUE(file.seek(2));
    file.write("XY");
    EXPECT_EQ(file.pos(), 4);
    file.close();
    EXPECT_EQ(readFile(path("seek.bin")), "abXYefgh");
}

TEST_F(MirrorFileTest, AppendModeAddsToTheExistingFile)
{
    writeFile(path("log.txt"), "first\n");
    CQtMirrorFile file(path("log.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write("second\n");
    file.close();
    EXPECT_EQ(readFile(path("log.txt")), "first\nsecond\n");
}

// A write that fails part way through leaves the previous file whole, and the bytes stay for a retry.
TEST_F(MirrorFileTest, AShortWriteLeavesThePreviousFileWhole)
{
    const QByteArray previous(1000, 'p');
    // 262144 bytes against a limit of 65536, so the write can't complete, while the 1000 bytes of
    // the previous file lie well below the limit.
    const QByteArray replacement(256 * 1024, 'r');
    writeFile(path("whole.bin"), previous);
    CQtMirrorFile file(path("whole.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(replacement);
    {
        // The block ends the limit before the retry below, which needs the full size.
        const FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(closeCode(file), 0);
    }
    EXPECT_TRUE(file.errorString().startsWith("CQtMirrorFile: Tried to write 262144 bytes but only managed to write "))
        << file.errorString().toStdString();
    EXPECT_EQ(readFile(path("whole.bin")), previous);
    // The failed attempt must leave no partial file listed beside the target.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"whole.bin"});

    EXPECT_EQ(closeCode(file), -1);
    EXPECT_EQ(readFile(path("whole.bin")), replacement);
}

} // namespace
