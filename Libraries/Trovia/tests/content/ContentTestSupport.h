#pragma once
// Fixture files, a folder of copies the tests may change or delete, and the contents a package source
// would hand the post-processors.

#include "../TroviaTestSupport.h"

#include <Content/AbstractContents.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace JXV::trovia::test {

inline QString fixture(const QString& name) { return QStringLiteral(TROVIA_FIXTURES "/") + name; }

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A temporary folder with files written or copied into it.
class ScratchFolder
{
public:
    QString file(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        writeFile(file(name), bytes);
        return file(name);
    }
    QString copy(const QString& fixtureName, const QString& name) const { return write(name, fixtureBytes(fixtureName)); }
    std::shared_ptr<FileSystem::IPath> path(const QString& name = {}) const
    {
        return pathOf(name.isEmpty() ? m_dir.path() : file(name));
    }

private:
    QTemporaryDir m_dir;
};

// A picture content as the image factory makes it: typed by its kind, its file as data path.
inline std::shared_ptr<content::IContent> picture(const QString& file)
{
    auto item = std::make_shared<content::AbstractDataContent<QImage, QImage>>(
        content::IMAGE_CONTENT_TYPE, QFileInfo(file).baseName(), nullptr, nullptr);
    item->setDataPath(pathOf(file));
    return item;
}

inline std::shared_ptr<content::IContent> contentOfType(const char* type, const QString& file)
{
    auto item = std::make_shared<content::AbstractBasicContent>(type, QFileInfo(file).baseName());
    item->setDataPath(pathOf(file));
    return item;
}

inline content::AbstractBasicContent& basic(const std::shared_ptr<content::IContent>& item)
{
    return dynamic_cast<content::AbstractBasicContent&>(*item);
}

} // namespace JXV::trovia::test

namespace JXV::trovia::test {

// Makes one content of its type for every data or preview path it is given; records the calls.
class MakingContentFactory : public content::IContentFactory, public AbstractRegisteredObject
{
public:
    explicit MakingContentFactory(std::string type) : m_type(std::move(type)) {}

    std::string contentType(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return m_type; }
    bool canCreateContent(const std::shared_ptr<FileSystem::IPath>&, bool) const override { return true; }
    std::shared_ptr<content::IContent> createContent(const std::shared_ptr<FileSystem::IPath>& path,
                                                     const std::shared_ptr<FileSystem::IPath>& previewPath, bool,
                                                     const std::string&) const override
    {
        calls.push_back({path ? path->toString() : QString(), previewPath ? previewPath->toString() : QString()});
        if (!path && !previewPath)
            return nullptr;
        auto item = std::make_shared<content::AbstractBasicContent>(m_type, QStringLiteral("made"));
        item->setDataPath(path);
        item->setPreviewPath(previewPath);
        return item;
    }

    mutable std::vector<std::pair<QString, QString>> calls;

private:
    std::string m_type;
};

} // namespace JXV::trovia::test
