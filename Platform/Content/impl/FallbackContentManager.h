#pragma once

#include <Content/Contents.h>
#include <Content/IContentSourceManager.h>

#include <Core/IObjectRegistry.h>

#include <QHash>

#include <mutex>

namespace JXV::content {

// The contents a manager made, found by the text of their path.
class MadeContentSource : public IContentSource
{
public:
    std::shared_ptr<IContent> getContentByPath(const std::shared_ptr<FileSystem::IPath>& path) const override;
    void add(const std::shared_ptr<IContent>& content);

private:
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<IContent>> m_contents;
};

// Keeps the stand-ins of missing contents, in "$(FallbackContent)" or a folder given to it.
class FallbackContentManager : public IContentSourceManager, public AbstractRegisteredObject
{
public:
    explicit FallbackContentManager(std::weak_ptr<IObjectRegistry> registry);
    FallbackContentManager(std::weak_ptr<IObjectRegistry> registry, std::shared_ptr<FileSystem::IPath> folder);

    std::shared_ptr<FileSystem::IPath> folderForName(const QString& name, int option) const override;
    std::shared_ptr<IContentSource> contentSource() const override { return m_source; }
    std::shared_ptr<IBasicContent> createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                         const std::shared_ptr<IContent>& description) override;
    std::shared_ptr<IBasicContent> createContentFromFile(const QString& absolutePath,
                                                         const std::shared_ptr<IBasicContent>& legacy) override;
    std::shared_ptr<IBasicContent> createContentFromData(const std::shared_ptr<QByteArray>& data, const QString& suffix,
                                                         const std::shared_ptr<IContent>& description) override;
    // Its contents are files written at once: a blocker holds nothing back.
    std::shared_ptr<IPersistenceBlocker> getPersistenceBlocker() override;
    bool renameContent(const std::shared_ptr<IContent>& content, const QString& name) override;

    // The hexadecimal SHA-1 of the bytes: the checksum of contents that arrive without one.
    static QString checksumOf(const QByteArray& data);
    // Gives the content the description's type (when it names one), name, version and metadata.
    static void applyDescription(BasicContent& content, const std::shared_ptr<IContent>& description);

private:
    std::shared_ptr<FileSystem::IPath> folder() const;
    std::shared_ptr<BasicContent> describedContent(const std::shared_ptr<IContent>& description, const QString& checksum,
                                                   const QString& suffix) const;

    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::shared_ptr<FileSystem::IPath> m_folder;
    std::shared_ptr<MadeContentSource> m_source = std::make_shared<MadeContentSource>();
};

} // namespace JXV::content
