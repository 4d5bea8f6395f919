/*
 * Provides what the legacy content tests share: a ready-made store in a temporary folder, helpers
 * that make and measure test data, and two recording subclasses. ContentStore connects path
 * provider, path factory, reference factory, manager and serializer to the LegacyContentSerializer
 * under test. CountingContentManager and RecordingWrapper note what the serializer asks of them
 * and hand most calls on to the real classes, so tests can check both the calls and their effect.
 */
#pragma once

// A legacy content serializer over a temporary folder, with the real path layer and the Content
// layer's manager and serializer; the manager counts the calls made to it.

#include "ContentFixtures.h"

#include <Tessel/LegacyContentSerializer.h>

#include <Content/Contents.h>
#include <Content/impl/ContentSourceSerializer.h>
#include <Content/impl/FallbackContentManager.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace JXV::worksheet::model::test {

// The real manager, counting each operation by name.
class CountingContentManager : public content::FallbackContentManager
{
public:
    using FallbackContentManager::FallbackContentManager;

    std::shared_ptr<FileSystem::IPath> folderForName(const QString& name, int option) const override
    {
        // The first call creates the entry at 0 before counting it, so names that were not called
        // are absent from the map.
        ++calls["folderForName"];
        return FallbackContentManager::folderForName(name, option);
    }
    std::shared_ptr<content::IBasicContent> createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                                  const std::shared_ptr<content::IContent>& description) override
    {
        ++calls["createContentFromFile"];
        // The file may be null, and the name is then recorded as an empty text.
        lastFile = file ? file->name() : QString();
        lastDescription = description;
        return FallbackContentManager::createContentFromFile(file, description);
    }
    std::shared_ptr<content::IBasicContent> createContentFromData(const std::shared_ptr<QByteArray>& data,
                                                                  const QString& suffix,
                                                                  const std::shared_ptr<content::IContent>& description) override
    {
        ++calls["createContentFromData"];
        lastSuffix = suffix;
        lastDescription = description;
        return FallbackContentManager::createContentFromData(data, suffix, description);
    }

    // Mutable because folderForName is const and counts too. An empty map means that none of the
    // three overridden operations ran; other operations of the manager are not counted.
    mutable std::map<std::string, int> calls;
    QString lastFile;
    QString lastSuffix;
    std::shared_ptr<content::IContent> lastDescription;
};

// Members are initialised in the order of declaration, and later ones use earlier ones: the paths
// need the provider, the manager needs the paths and the folder, and the serializer under test
// needs them all. Reordering them would use objects that are not built yet. Destruction runs
// backwards, so the temporary folder is removed last.
struct ContentStore
{
    QTemporaryDir dir;
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> paths = std::make_shared<FileSystem::PathFactory>(provider);
    std::shared_ptr<LibraryRefFactory> references = std::make_shared<LibraryRefFactory>();
    // The registry pointer is empty, so a manager made here has no registered objects to look up.
    std::shared_ptr<CountingContentManager> manager = std::make_shared<CountingContentManager>(
        std::weak_ptr<IObjectRegistry>(), paths->createPath(dir.filePath("manager")));
    std::shared_ptr<content::ContentSourceSerializer> serializer = std::make_shared<content::ContentSourceSerializer>();
    LegacyContentSerializer legacy{paths, references, manager, serializer};

    // Builds the path without creating anything on disk.
    std::shared_ptr<const FileSystem::IPath> folder(const QString& name = QStringLiteral("doc")) const
    {
        return paths->createPath(dir.filePath(name));
    }
    QString fallbackFile(const QString& name, const QString& folderName = QStringLiteral("doc")) const
    {
        return dir.filePath(folderName + "/FALLBACK_CONTENT/" + name);
    }
    // The files of the document's copies folder, sorted.
    QStringList fallbackFiles(const QString& folderName = QStringLiteral("doc")) const
    {
        // A folder that does not exist gives an empty list, just like an empty folder.
        return QDir(dir.filePath(folderName + "/FALLBACK_CONTENT")).entryList(QDir::Files, QDir::Name);
    }
    // Missing parent folders are made first. The ASSERT needs a function returning void and leaves
    // just this function, so a test goes on after a failed write, though it is marked as failed.
    void writeFile(const QString& relative, const QByteArray& data) const
    {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
};

// A file that cannot be opened gives the same result as an empty one, so a test that expects no
// bytes should also check that the file exists.
inline QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One flat colour is enough, as the tests look at the size and the format and not at the pixels.
inline QByteArray encodedPicture(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// QImageReader takes the size from the header where the format allows it, so large pictures are
// not fully decoded. Unreadable bytes give an invalid size.
inline QSize pictureSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// A content holding its bytes, found at "library/<name>".
inline std::shared_ptr<content::BasicContent> heldContent(const QString& checksum, const QString& name,
                                                          const QByteArray& data, bool image = true)
{
    // The image flag sets just the type, and the data is not checked against it. The name's suffix
    // is used for the copy: checksum "abc" with "tree.png" is stored as abc.png.
    auto content = std::make_shared<content::BasicContent>(checksum);
    content->setPath(std::make_shared<TextPath>("library/" + name));
    content->setType(image ? content::IMAGE_CONTENT_TYPE : "OTHER_CONTENT_TYPE");
    content->setData(std::make_shared<QByteArray>(data));
    return content;
}

} // namespace JXV::worksheet::model::test

#include <Tessel/impl/ContentWrapper.h>

namespace JXV::worksheet::model::test {

// The real wrapper, recording the calls the serializer makes; its variant switches can be set.
class RecordingWrapper : public ContentWrapper
{
public:
    using ContentWrapper::ContentWrapper;

    void setOriginalContentRef(std::shared_ptr<content::IContentRef> reference) override
    {
        // The text has to be recorded before the move below, which empties the pointer. A
        // reference that is not null must have a path here.
        originalRefs.push_back(reference ? reference->path()->toString() : QStringLiteral("<none>"));
        ContentWrapper::setOriginalContentRef(std::move(reference));
    }
    void setVariantData(const std::vector<std::string>& switchIDs, const std::vector<std::string>& variantIDs) override
    {
        // Unlike the other two setters, this one does not pass the call on, so the real wrapper
        // does not learn these variants.
        variantData.emplace_back(switchIDs, variantIDs);
    }
    void setFallbackFileName(const std::string& name) override
    {
        fallbackNames.push_back(name);
        ContentWrapper::setFallbackFileName(name);
    }
    const std::vector<std::string>& variantSwitchIDs() const override { return switches; }
    // Index 0 returns the list a test has set; any other index gives the single variant "other",
    // so further switches need no setup.
    std::vector<std::string> variantIDs(std::size_t index) const override
    {
        return index == 0 ? firstSwitchVariants : std::vector<std::string>{"other"};
    }

    std::vector<QString> originalRefs;
    // One entry per call, holding the switch IDs first and the variant IDs second; equal positions
    // belong together.
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> variantData;
    std::vector<std::string> fallbackNames;
    std::vector<std::string> switches;
    std::vector<std::string> firstSwitchVariants;
};

} // namespace JXV::worksheet::model::test
