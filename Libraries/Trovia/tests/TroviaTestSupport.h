#pragma once
// Packages zipped from small trees at test time, content factories and a post-processor that record
// what a package asks of them, and the services a package factory takes.

#include <Trovia/impl/AssetPackageFactory.h>

#include <Content/IAudioContent.h>
#include <Content/ContentServices.h>
#include <Content/impl/StandInContentFactories.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationConfiguration.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace JXV::trovia::test {

inline std::shared_ptr<FileSystem::IPathFactory> plainPathFactory()
{
    return std::make_shared<FileSystem::PathFactory>(std::shared_ptr<const FileSystem::PathProvider>());
}

inline std::shared_ptr<FileSystem::IPath> pathOf(const QString& text) { return plainPathFactory()->createPath(text); }

inline void writeFile(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    out.write(bytes);
}

inline QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

using Tree = std::map<QString, QByteArray>;

// Folders of a temporary directory, each zipped with "zip -r" into a package file beside them.
class PackageFolder
{
public:
    // The tree's files written below a folder of their own, zipped into <name>; "" for a folder entry.
    QString zip(const QString& name, const Tree& tree)
    {
        const QString source = m_dir.path() + QStringLiteral("/tree-") + QString::number(m_trees++);
        QDir().mkpath(source);
        for (const auto& [file, bytes] : tree) {
            if (file.endsWith(QLatin1Char('/')))
                QDir().mkpath(source + QLatin1Char('/') + file);
            else
                writeFile(source + QLatin1Char('/') + file, bytes);
        }
        return zipFolder(source, name);
    }

    // A folder (of tests/data or written by the test) zipped as it is into <name>.
    QString zipFolder(const QString& source, const QString& name)
    {
        // A folder per package: the archive cache knows a file by its path, size and time.
        const QString folder = m_dir.path() + QStringLiteral("/package-") + QString::number(m_packages++);
        QDir().mkpath(folder);
        const QString target = folder + QLatin1Char('/') + name;
        QProcess zip;
        zip.setWorkingDirectory(source);
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), target, QStringLiteral(".")});
        EXPECT_TRUE(zip.waitForFinished(-1));
        EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
        return target;
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_trees = 0;
    int m_packages = 0;
};

// A sound made by the test sound factory, with the length the inventory gives it.
class TestSound : public content::AbstractBasicContent, public content::IAudioContent
{
public:
    explicit TestSound(const QString& name) : AbstractBasicContent(content::AUDIO_CONTENT_TYPE, name) {}
    std::int64_t durationInMs() const override { return m_duration; }
    void setDurationInMs(std::int64_t duration) override { m_duration = duration; }

private:
    std::int64_t m_duration = -1;
};

// The sound factory of the system's kind, which here also makes contents; counts its calls.
class TestSoundFactory : public content::AudioContentFactory
{
public:
    bool createContent(content::ContentList& contents, const std::shared_ptr<FileSystem::IPath>& path,
                       const std::shared_ptr<FileSystem::IPath>& previewPath) const override
    {
        ++calls;
        const auto& named = path ? path : previewPath;
        if (!canCreateContent(named, false))
            return false;
        auto sound = std::make_shared<TestSound>(named->baseName());
        sound->setDataPath(path);
        sound->setPreviewPath(previewPath);
        contents.push_back(sound);
        return true;
    }
    mutable int calls = 0;
};

// Every call: the folder's resolved text and the names of the contents it was given.
class RecordingPostProcessor : public content::IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    struct Call
    {
        QString folder;
        QStringList names;
    };
    void processContent(const std::shared_ptr<FileSystem::IPath>& folder, content::ContentList& contents) override
    {
        Call call{folder->toString(), {}};
        for (const auto& item : contents)
            call.names.push_back(item->getName());
        calls.push_back(call);
        for (auto& [name, category] : categories)
            for (const auto& item : contents)
                if (item->getName() == name)
                    item->setMetaData(QStringLiteral("Category"), category);
    }
    std::vector<Call> calls;
    // Categories it gives contents by name, as a category file would.
    std::map<QString, QString> categories;
};

class RecordingLanguageManager : public ILanguageManager, public AbstractRegisteredObject
{
public:
    void registerTranslationFile(const std::shared_ptr<FileSystem::IPath>& file) override
    {
        registered.push_back(file->toString());
        if (file->baseName() == QLatin1String("broken"))
            throw BaseException("unusable translation file");
    }
    QStringList registered;
};

class PrefixLocalization : public ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString&, const QString& source) const override { return QStringLiteral("T:") + source; }
    QString languageCode() const override { return QStringLiteral("en"); }
};

// The factories and services a package factory works with, kept alive for the test.
struct PackageServices
{
    std::shared_ptr<ApplicationConfiguration> configuration = std::make_shared<ApplicationConfiguration>();
    std::shared_ptr<RecordingLanguageManager> languageManager = std::make_shared<RecordingLanguageManager>();
    std::shared_ptr<PrefixLocalization> localization = std::make_shared<PrefixLocalization>();
    std::shared_ptr<TestSoundFactory> sounds = std::make_shared<TestSoundFactory>();
    std::shared_ptr<content::IContentFactory> fonts = std::make_shared<content::FontContentFactory>(configuration);
    std::shared_ptr<content::IContentFactory> images = std::make_shared<content::ImageContentFactory>(configuration);
    std::shared_ptr<content::IContentFactory> texts = std::make_shared<content::TextContentFactory>(configuration);
    std::shared_ptr<RecordingPostProcessor> postProcessor = std::make_shared<RecordingPostProcessor>();
    std::shared_ptr<AssetPackageFactory> factory = std::make_shared<AssetPackageFactory>(
        configuration, languageManager, localization,
        std::vector<std::shared_ptr<content::IContentFactory>>{sounds, fonts, images, texts}, postProcessor);

    std::shared_ptr<AssetPackage> open(const QString& file) const
    {
        return std::dynamic_pointer_cast<AssetPackage>(factory->createContent(pathOf(file), nullptr, true, {}));
    }
    // Opened and initialised as a source.
    std::shared_ptr<AssetPackage> load(const QString& file) const
    {
        auto package = open(file);
        if (package)
            package->init();
        return package;
    }
};

inline QStringList namesOf(const content::ContentList& contents)
{
    QStringList names;
    for (const auto& item : contents)
        names.push_back(item->getName());
    return names;
}

inline std::shared_ptr<content::IContent> named(const content::ContentList& contents, const QString& name)
{
    for (const auto& item : contents)
        if (item->getName() == name)
            return item;
    return nullptr;
}

inline bool logged(const std::vector<LogCapture::Entry>& entries, const std::string& text)
{
    for (const auto& entry : entries)
        if (entry.text.find(text) != std::string::npos)
            return true;
    return false;
}

inline bool logged(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace JXV::trovia::test
