/*
 * Exercises archive-backed paths on real files in a temporary directory, and a registry of
 * features filled by code or from JSON files. The document tests resolve texts below $(Work),
 * write or copy entries, commit them on the container, then open the result with KZip, so the
 * check does not rely on the path classes that wrote it. Entries reach the disk at commitWrites,
 * so a zip check has to follow a commit. The feature tests use none of this and compare what
 * listeners heard or what the registry answers.
 */
#include <Core/BaseException.h>
#include <Core/EncryptionFactory.h>
#include <Core/LogCapture.h>
#include <Core/FileSystem/ArchiveCacheProvider.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/FeatureRegistry.h>

#include <KZip>
#include <KZipFileEntry>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::FileSystem;

namespace {

// GoogleTest builds a new fixture object for each test, so names such as First.jxvdoc start out
// absent from the directory every time.
class DocumentContainer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so nothing is written below an
        // unusable directory.
        ASSERT_TRUE(m_dir.isValid());
        m_provider->registerPath("Work", m_dir.path(), {});
    }
    std::shared_ptr<IPath> path(const QString& text) { return m_factory.createPath("$(Work)/" + text); }

    QTemporaryDir m_dir;
    std::shared_ptr<PathProvider> m_provider = std::make_shared<PathProvider>();
    // Has to stay below m_provider: members are initialised in declaration order, and this one
    // takes a copy or reference of that pointer. Sharing the provider also lets paths registered
    // later, such as "Work" in SetUp, be resolved.
    PathFactory m_factory{m_provider};
};

// Failures come back as marker texts, so a failed comparison shows whether the archive or the
// entry was at fault. The cast passes null through and also gives null for a folder entry, so both
// end as "<missing>".
QByteArray zipEntry(const QString& file, const QString& name)
{
    KZip zip(file);
    if (!zip.open(QIODevice::ReadOnly))
        return "<unreadable>";
    const auto* entry = dynamic_cast<const KZipFileEntry*>(zip.directory()->entry(name));
    return entry ? entry->data() : QByteArray("<missing>");
}

TEST_F(DocumentContainer, WritesAreCollectedAndCommittedOnce)
{
    const auto container = path("Doc.jxvdoc");
    const auto info = container->child("info.json");
    // True although Doc.jxvdoc is not on disk yet; the same entry name in a plain folder gives
    // false at the end of this test.
    ASSERT_TRUE(info->isReadDirectly());
    ASSERT_TRUE(info->write("{}"));
    // Neither Fallback nor sub is created first. The collected entry alone must make Fallback look
    // like a folder.
    ASSERT_TRUE(container->child("Fallback/sub/pic.png")->write("png"));
    // Collected entries read as present before anything reaches the disk.
    EXPECT_FALSE(QFile::exists(container->toString()));
    EXPECT_TRUE(info->exists());
    EXPECT_EQ(*info->readAll(), "{}");
    EXPECT_TRUE(container->child("Fallback")->isFolder());

    // The counter belongs to the class, not to this container, so only the difference counts: two
    // collected entries must raise it by 1.
    const auto before = ArchiveCacheProvider::commitCount();
    ASSERT_TRUE(container->commitWrites());
    EXPECT_EQ(ArchiveCacheProvider::commitCount() - before, 1);
    EXPECT_EQ(zipEntry(container->toString(), "info.json"), "{}");
    EXPECT_EQ(zipEntry(container->toString(), "Fallback/sub/pic.png"), "png");
    EXPECT_FALSE(QFile::exists(container->toString() + ".part"));

    // A later write keeps the entries already there; a discarded one leaves no trace.
    ASSERT_TRUE(container->child("preview.jpg")->write("jpg"));
    // This round collected preview.jpg alone, so finding info.json afterwards shows that the
    // commit carried the older entry over.
    ASSERT_TRUE(container->commitWrites());
    EXPECT_EQ(zipEntry(container->toString(), "info.json"), "{}");
    EXPECT_EQ(zipEntry(container->toString(), "preview.jpg"), "jpg");
    ASSERT_TRUE(container->child("dropped.txt")->write("x"));
    container->discardWrites();
    EXPECT_FALSE(container->child("dropped.txt")->exists());

    // Packages stay read-only; a plain folder of a document's name is written as a folder.
    EXPECT_FALSE(path("Package.jxap")->child("a.txt")->write("x"));
    // With a real folder in place the suffix no longer decides: the write below lands on disk at
    // once, without commitWrites.
    QDir(m_dir.path()).mkpath("Folder.jxvdoc");
    ASSERT_TRUE(path("Folder.jxvdoc")->child("info.json")->write("{}"));
    EXPECT_TRUE(QFileInfo(m_dir.path() + "/Folder.jxvdoc/info.json").isFile());
    EXPECT_FALSE(path("Folder.jxvdoc")->child("info.json")->isReadDirectly());
}

// The copies are chained: plain folder to First, First to Second, First's root to a folder,
// Second's root into Third. A break in an early step therefore fails the later ones too.
TEST_F(DocumentContainer, FoldersAreCopiedIntoAndOutOfContainers)
{
    QDir(m_dir.path()).mkpath("plain/deep");
    QFile file(m_dir.path() + "/plain/deep/a.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a");
    // QFile buffers its output, so the byte must be flushed by closing before the folder is
    // copied.
    file.close();
    const auto first = path("First.jxvdoc");
    // The source folder's own name is replaced by the target's: plain/deep/a.txt becomes
    // Copied/deep/a.txt.
    ASSERT_TRUE(path("plain")->copyFolderTo(first->child("Copied"), true));
    ASSERT_TRUE(first->commitWrites());
    EXPECT_EQ(zipEntry(first->toString(), "Copied/deep/a.txt"), "a");

    const auto second = path("Second.jxvdoc");
    ASSERT_TRUE(first->child("Copied")->copyFolderTo(second->child("Again"), true));
    ASSERT_TRUE(second->commitWrites());
    EXPECT_EQ(zipEntry(second->toString(), "Again/deep/a.txt"), "a");

    // An archive's root copies its entries like a folder, to a folder or into another archive.
    std::vector<std::int64_t> heard;
    ASSERT_TRUE(first->copyFolderTo(path("unpacked"), true, [&heard](std::int64_t done, std::int64_t) {
        heard.push_back(done);
    }));
    EXPECT_EQ(*path("unpacked/Copied/deep/a.txt")->readAll(), "a");
    // One file of one byte lies below the root, so a single call with 1 is expected; the folders
    // Copied and deep bring no calls of their own.
    EXPECT_EQ(heard, std::vector<std::int64_t>{1});
    const auto third = path("Third.jxvdoc");
    // The archive's file name does not enter the result: Again/deep/a.txt becomes
    // Whole/Again/deep/a.txt.
    ASSERT_TRUE(second->copyFolderTo(third->child("Whole"), true));
    ASSERT_TRUE(third->commitWrites());
    EXPECT_EQ(zipEntry(third->toString(), "Whole/Again/deep/a.txt"), "a");
    // A plain file is no folder.
    EXPECT_FALSE(path("plain/deep/a.txt")->copyFolderTo(third->child("None"), true));
}

// An archive that cannot be read copies nothing and is no success: the warning names the file and why.
TEST_F(DocumentContainer, AnUnreadableArchiveIsNotCopied)
{
    QFile garbage(m_dir.path() + "/Garbage.jxap");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no zip archive");
    garbage.close();
    const struct
    {
        const char* name;
        QString archive;
        // Starts with the quote that closes the path in the message. The first cause stops at the
        // open parenthesis, leaving the detail inside it free to vary.
        std::string cause;
    } cases[] = {
        {"no zip archive", "Garbage.jxap", "': not a zip archive ("},
        {"no such file", "Missing.jxap", "': no such file"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Has to exist before the copy so that its warning is captured.
        LogCapture log;
        EXPECT_FALSE(path(row.archive)->copyFolderTo(path("unpacked"), true));
        const std::string named = "Cannot copy the entries of the archive '" + (m_dir.path() + "/" + row.archive).toStdString() + row.cause;
        const auto warnings = log.warnings();
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                                [&named](const std::string& text) { return text.find(named) != std::string::npos; }))
            << testing::PrintToString(warnings);
        // QFile::exists is true for folders as well, so even an empty target folder would fail
        // here.
        EXPECT_FALSE(QFile::exists(m_dir.path() + "/unpacked"));
    }
}

TEST_F(DocumentContainer, PathsNameTheirOwnPlaceAnew)
{
    m_provider->registerPath("Logs", m_dir.path() + "/logs", {});
    const auto file = path("x/info.json");
    EXPECT_EQ(file->completeBaseName(), "info");
    // Just the last suffix is cut, giving "1.19" and not "1".
    EXPECT_EQ(path("1.19.version")->completeBaseName(), "1.19");
    EXPECT_EQ(file->nativePath(), QDir::toNativeSeparators(m_dir.path() + "/x/info.json"));
    const auto copy = file->duplicate();
    ASSERT_TRUE(copy);
    // Changing the duplicate resolves the variable anew and must leave the original on
    // x/info.json, as checked below.
    ASSERT_TRUE(copy->setPath("$(Logs)"));
    EXPECT_EQ(copy->toString(), m_dir.path() + "/logs");
    EXPECT_EQ(file->toString(), m_dir.path() + "/x/info.json");
    EXPECT_FALSE(copy->setPath("$(Unknown)/x"));
    // The paths the factory makes keep their text.
    EXPECT_FALSE(file->setPath("$(Logs)"));
}

TEST(FeatureSubscription, ListenersFollowTheStateFromTheirStart)
{
    FeatureRegistry features;
    std::vector<bool> heard;
    auto handle = features.subscribe("F", [&heard](bool on) { heard.push_back(on); });
    features.addFeature(std::make_shared<Feature>("F", true, Version(), QList<QJsonObject>()));
    // The state is the same as before, so the listener is not called again.
    features.addFeature(std::make_shared<Feature>("F", true, Version(), QList<QJsonObject>()));
    features.addFeature(std::make_shared<Feature>("G", false, Version(), QList<QJsonObject>()));
    // Letting go of the handle does not end the subscription: the listener still hears the later
    // false and true. What it captures must therefore outlive those additions.
    handle.reset();
    features.addFeature(std::make_shared<Feature>("F", false, Version(), QList<QJsonObject>()));
    // A known feature's state is heard at once.
    std::vector<bool> late;
    auto other = features.subscribe("F", [&late](bool on) { late.push_back(on); });
    // Unlike dropping the handle, this does end the subscription, so the next addition is missing
    // from late.
    other->cancel();
    features.addFeature(std::make_shared<Feature>("F", true, Version(), QList<QJsonObject>()));
    // The first true is from the first "F", false from the addition after the reset, the last true
    // from the final one. The repeated "F" and "G" add nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(late, std::vector<bool>{false});
}

TEST(FeatureSubscription, ConfigurationsAreReadPlainOrScrambled)
{
    QTemporaryDir dir;
    const QByteArray list = R"([{"id": "A", "active": false}, {"id": "B", "requiredVersion": "2.1"}])";
    const auto factory = std::make_shared<EncryptionFactory>();
    // The local QFile closes when the lambda returns, so the content is complete on disk before
    // the returned path is loaded.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.path() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString plain = write("plain.json", list);
    const QString scrambled = write("list.ejson", factory->encrypt(IEncryptionFactory::CAESAR_BINARY_KIND, QString(), list));
    for (const QString& file : {plain, scrambled}) {
        // A fresh registry per file keeps features from the plain list from hiding a failed load
        // of the scrambled one.
        FeatureRegistry features;
        features.loadConfiguration({file}, factory);
        EXPECT_EQ(features.featureIds(), (std::vector<std::string>{"A", "B"}));
        EXPECT_FALSE(features.isFeatureActive("A"));
        // "B" has no "active" key and still counts as active; its requiredVersion does not switch
        // it off.
        EXPECT_TRUE(features.isFeatureActive("B"));
    }
    FeatureRegistry features;
    // The same file loaded above with a factory, so the missing factory is what makes it throw.
    EXPECT_THROW(features.loadConfiguration({scrambled}, nullptr), BaseException);
    EXPECT_THROW(features.loadConfiguration({write("bad.json", "{")}, factory), BaseException);
    EXPECT_THROW(features.loadConfiguration({dir.path() + "/missing.json"}, factory), BaseException);
}

} // namespace
