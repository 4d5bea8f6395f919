/*
 * Covers the encryption factory, both directly and as a service from the registry, and copying
 * whole folders with copyFolderTo. The folder tests register the temporary directory as the
 * location Work: paths under test go through that name, while the fixture helpers write and read
 * the same files by plain file name, so results are checked independently of the path classes.
 */
#include <Core/BaseException.h>
#include <Core/CaesarBinaryEncryption.h>
#include <Core/EncryptionFactory.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/LibraryHandler.h>
#include <Core/IObjectRegistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

// A file that cannot be opened reads as empty, so comparing with a non-empty text also proves that
// the file exists.
QByteArray folderCopyBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes missing parent folders first, because QFile does not. Opening for writing truncates, so a
// second call for the same path replaces the content.
void writeFolderCopyFixture(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

TEST(EncryptionFactory, KindOneIsTheCaesarCipherOverTheWholeBlock)
{
    const EncryptionFactory factory;
    const QByteArray plain("{\n    \"a\": 1\n}\n");
    const QByteArray scrambled = factory.encrypt(IEncryptionFactory::CAESAR_BINARY_KIND, "key-12", plain);
    QByteArray expected = plain;
    // Works in place on a copy of the plain bytes, starting at stream position 0, to give the
    // reference the factory's result must equal.
    CaesarBinaryEncryption("key-12").encrypt(expected.data(), expected.size(), 0);
    EXPECT_EQ(scrambled, expected) << "no header, offset 0";
    EXPECT_EQ(factory.decrypt(1, "key-12", scrambled), plain);
    EXPECT_NE(factory.decrypt(1, "other", scrambled), plain);
    // The numbers on both sides of kind 1 are refused with an exception rather than answered with
    // a null object.
    EXPECT_THROW(factory.createEncryption(2, "key"), BaseException);
    EXPECT_THROW(factory.createEncryption(0, "key"), BaseException);
}

TEST(EncryptionFactory, IsOneOfTheHandlersCoreServices)
{
    LibraryHandler::Configuration configuration;
    configuration.applicationMemoryFile = QString();
    LibraryHandler handler(std::move(configuration));
    const auto registry = handler.getObjectRegistry();
    const auto factory = registry->getObject<IEncryptionFactory>(IEncryptionFactory::ID);
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->decrypt(1, "k", factory->encrypt(1, "k", "text")), "text");
    registry->releaseRegisteredObjects();
}

class FolderCopies : public ::testing::Test
{
protected:
    void SetUp() override { m_provider->registerPath("Work", m_dir.path(), {}); }
    std::shared_ptr<IPath> path(const QString& text) { return m_factory.createPath("$(Work)/" + text); }
    QString file(const QString& text) const { return m_dir.path() + "/" + text; }

    QTemporaryDir m_dir;
    std::shared_ptr<PathProvider> m_provider = std::make_shared<PathProvider>();
    PathFactory m_factory{m_provider};
};

TEST_F(FolderCopies, CopyTheContentIntoAnotherFolder)
{
    writeFolderCopyFixture(file("from/a.txt"), "a");
    writeFolderCopyFixture(file("from/sub/b.txt"), "b");
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    EXPECT_TRUE(path("from")->copyFolderTo(path("to/deeper"), false,
                                           [&](std::int64_t done, std::int64_t all) { steps.emplace_back(done, all); }));
    EXPECT_EQ(folderCopyBytes(file("to/deeper/a.txt")), "a");
    EXPECT_EQ(folderCopyBytes(file("to/deeper/sub/b.txt")), "b");
    // One report per file, not per folder: two files give two steps, and the last reads 2 of 2.
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps.back(), std::make_pair(std::int64_t(2), std::int64_t(2)));

    writeFolderCopyFixture(file("from/a.txt"), "new");
    // The target already holds a.txt from the first copy, so the call fails and the old "a" stays.
    EXPECT_FALSE(path("from")->copyFolderTo(path("to/deeper"), false)) << "nothing replaced without the flag";
    EXPECT_EQ(folderCopyBytes(file("to/deeper/a.txt")), "a");
    EXPECT_TRUE(path("from")->copyFolderTo(path("to/deeper"), true));
    EXPECT_EQ(folderCopyBytes(file("to/deeper/a.txt")), "new");

    EXPECT_FALSE(path("from/a.txt")->copyFolderTo(path("to"), true)) << "a file is no folder";
    EXPECT_FALSE(path("missing")->copyFolderTo(path("to"), true));
    EXPECT_FALSE(path("from")->copyFolderTo(nullptr, true));
}

TEST_F(FolderCopies, TooltipArchivesAreOrdinaryFolders)
{
    const auto archive = path("AdvancedToolTips.v3.jxvres");
    EXPECT_FALSE(archive->exists());
    // Writing the child creates the folder around it, which did not exist a moment before.
    EXPECT_TRUE(archive->child("version")->write("3"));
    EXPECT_TRUE(archive->isFolder());
    EXPECT_EQ(folderCopyBytes(file("AdvancedToolTips.v3.jxvres/version")), "3");
    EXPECT_EQ(archive->child("version")->toString(), file("AdvancedToolTips.v3.jxvres/version"));
    ASSERT_EQ(archive->entries(false).size(), 1u);
    EXPECT_EQ(archive->entries(false).front()->name(), "version");
    EXPECT_TRUE(archive->copyFolderTo(path("work"), false));
    EXPECT_EQ(folderCopyBytes(file("work/version")), "3");
}

} // namespace
