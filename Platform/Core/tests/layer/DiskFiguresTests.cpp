/*
 * Checks two figures read from the real disk: the size a path reports for files and folders, and
 * the free space DiskSpace reports for a place. The fixture builds small trees in a temporary
 * directory through writeFile and looks at them through pathOf, so each expected size is a plain
 * sum of the bytes written.
 */
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/LogCapture.h>
#include <Core/DiskServices.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

class DiskFigures : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // ASSERT_TRUE leaves only this helper when it fails; the calling test runs on.
    void writeFile(const QString& relative, qint64 bytes)
    {
        const QString file = m_dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(static_cast<int>(bytes), 'x'));
    }
    std::shared_ptr<IPath> pathOf(const QString& relative) const { return m_factory.createPath(m_dir.path() + "/" + relative); }

    QTemporaryDir m_dir;
    PathFactory m_factory{std::make_shared<PathProvider>()};
};

TEST_F(DiskFigures, AFoldersSizeIsThatOfEveryFileBelowItLinksNotFollowed)
{
    writeFile("tree/a.png", 100);
    writeFile("tree/.hidden", 7);
    writeFile("tree/sub/b.png", 30);
    writeFile("tree/sub/deeper/c.wav", 5);
    QDir().mkpath(m_dir.path() + "/tree/empty");
    // Far larger than the rest together, so a link that was followed would show at once in the
    // sum.
    writeFile("outside/big.bin", 5000);
    // Neither a link to a file nor one to a folder outside counts.
    ASSERT_TRUE(QFile::link(m_dir.path() + "/outside/big.bin", m_dir.path() + "/tree/link.bin"));
    ASSERT_TRUE(QFile::link(m_dir.path() + "/outside", m_dir.path() + "/tree/linkedFolder"));

    // 100 + 7 + 30 + 5 = 142, the hidden file included; the subfolder alone holds 30 + 5 = 35.
    EXPECT_EQ(pathOf("tree")->size(), 142);
    EXPECT_EQ(pathOf("tree/sub")->size(), 35);
    EXPECT_EQ(pathOf("tree/empty")->size(), 0);
    EXPECT_EQ(pathOf("tree/a.png")->size(), 100);
    EXPECT_LE(pathOf("missing")->size(), 0);
}

TEST_F(DiskFigures, WideAndDeepTreesAreSizedWithoutRecursion)
{
    // One byte per file makes the folder's size equal to its file count.
    for (int i = 0; i < 20000; ++i)
        writeFile(QString("wide/f%1").arg(i), 1);
    QString deep = "deep";
    for (int level = 0; level < 200; ++level)
        deep += "/d";
    writeFile(deep + "/leaf", 3);
    writeFile("deep/top", 2);

    EXPECT_EQ(pathOf("wide")->size(), 20000);
    EXPECT_EQ(pathOf("deep")->size(), 5);
    EXPECT_EQ(pathOf("wide")->files().size(), 20000u);
}

TEST_F(DiskFigures, FreeSpaceOfAPlaceNotMadeYetIsThatOfItsNearestExistingParent)
{
    const DiskSpace space;
    const std::uint64_t atRoot = space.freeBytes(pathOf(""));
    ASSERT_GT(atRoot, 0u);
    const std::uint64_t atMissing = space.freeBytes(pathOf("not/made/yet/UserContent"));
    EXPECT_GT(atMissing, 0u);
    // The same volume: the figures differ at most by what other processes wrote meanwhile.
    const std::uint64_t difference = atRoot > atMissing ? atRoot - atMissing : atMissing - atRoot;
    // The added 1 keeps the bound above zero even when a tenth of the figure rounds down to
    // nothing.
    EXPECT_LT(difference, atRoot / 10 + 1);
    // Nothing was made on the way.
    EXPECT_FALSE(QDir(m_dir.path() + "/not").exists());
}

TEST_F(DiskFigures, FreeSpaceWithoutAPlaceIsNone)
{
    const DiskSpace space;
    EXPECT_EQ(space.freeBytes(nullptr), 0u);
    EXPECT_EQ(space.freeBytes(m_factory.createPath("")), 0u);
}

} // namespace
