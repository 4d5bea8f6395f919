#include "ImageGenerator.h"

#include <Vistrel/impl/SharedPixmapProvider.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

// A provider over a real path factory whose "$(Pictures)" is a folder holding red.png (16 × 8).
class SharedPixmapProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::writeGeneratedPng(file(), QSize(16, 8), Qt::red));
        m_paths->registerPath(QStringLiteral("Pictures"), m_folder.path(), {});
        m_factory = std::make_shared<FileSystem::PathFactory>(m_paths);
        m_provider = std::make_shared<SharedPixmapProvider>(m_factory);
    }

    QString file() const { return m_folder.filePath(QStringLiteral("red.png")); }

    QTemporaryDir m_folder;
    // The factory holds its provider weakly.
    std::shared_ptr<FileSystem::PathProvider> m_paths = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> m_factory;
    std::shared_ptr<SharedPixmapProvider> m_provider;
};

TEST_F(SharedPixmapProviderTest, AHeldPixmapIsSharedWithoutReadingTheFileAgain)
{
    auto first = m_provider->sharedPixmap(file());
    ASSERT_EQ(first->pixmap().size(), QSize(16, 8));
    // Gone from the disk: a request while the pixmap is held still gets it, so nothing was read.
    ASSERT_TRUE(QFile::remove(file()));
    auto second = m_provider->sharedPixmap(QStringLiteral("$(Pictures)/red.png"));
    EXPECT_EQ(second, first) << "the named path and its resolved form share one key";
    EXPECT_EQ(second->pixmap().size(), QSize(16, 8));

    first.reset();
    second.reset();
    // Nobody holds it any more: the file is read again, and is missing now.
    const auto third = m_provider->sharedPixmap(file());
    EXPECT_TRUE(third->pixmap().isNull());
}

TEST_F(SharedPixmapProviderTest, AReleasedPixmapIsLoadedAnewAndKeysAreCaseSensitive)
{
    {
        const auto first = m_provider->sharedPixmap(file());
        const auto otherCase = m_provider->sharedPixmap(m_folder.filePath(QStringLiteral("RED.png")));
        EXPECT_NE(otherCase, first);
        EXPECT_TRUE(otherCase->pixmap().isNull());
    }
    const auto again = m_provider->sharedPixmap(file());
    EXPECT_FALSE(again->pixmap().isNull());
    EXPECT_EQ(again.use_count(), 1) << "the cache holds no reference of its own";
}

TEST_F(SharedPixmapProviderTest, ErasingWhileHeldLeadsToAThirdCopyAfterTheFirstIsReleased)
{
    auto first = m_provider->sharedPixmap(file());
    m_provider->eraseSharedPixmap(file());
    EXPECT_FALSE(first->pixmap().isNull()) << "the holder keeps a valid pixmap";
    const auto second = m_provider->sharedPixmap(file());
    EXPECT_NE(second, first);
    EXPECT_EQ(m_provider->sharedPixmap(file()), second);

    // The first copy's release removes the entry of its path, although it names the second copy now.
    first.reset();
    const auto third = m_provider->sharedPixmap(file());
    EXPECT_NE(third, second);
}

TEST_F(SharedPixmapProviderTest, APixmapReleasedAfterTheProviderIsSimplyDeleted)
{
    auto held = m_provider->sharedPixmap(file());
    m_provider.reset();
    EXPECT_FALSE(held->pixmap().isNull());
    held.reset();
}

} // namespace
} // namespace JXV::uibase
