#pragma once

#include <Content/ContentExport.h>
#include <Content/ContentSourceManager.h>
#include <Content/Contents.h>

#include <Core/IObjectRegistry.h>

namespace JXV::content {

// Keeps the stand-ins of missing contents, in "$(FallbackContent)" or a folder given to it. A
// content source manager whose source is "FALLBACK_CONTENT_SOURCE", so the user content knows its
// contents as temporary. Unlike its base it keeps a given file where it is, names contents by the
// checksum their description gives (documents name their copies so) and keeps no description file.
class JXV_CONTENT_EXPORT FallbackContentManager : public ContentSourceManager
{
public:
    explicit FallbackContentManager(std::weak_ptr<IObjectRegistry> registry);
    FallbackContentManager(std::weak_ptr<IObjectRegistry> registry, std::shared_ptr<FileSystem::IPath> folder);

    std::shared_ptr<FileSystem::IPath> folderForName(const QString& name, int option) const override;
    std::shared_ptr<IBasicContent> createContentFromFile(const std::shared_ptr<FileSystem::IPath>& file,
                                                         const std::shared_ptr<IContent>& description) override;
    // The path text of another content: its bytes are copied, since that content's file may go.
    using ContentSourceManager::createContentFromFile;
    std::shared_ptr<IBasicContent> createContentFromData(const std::shared_ptr<QByteArray>& data, const QString& suffix,
                                                         const std::shared_ptr<IContent>& description) override;

    // The hexadecimal SHA-1 of the bytes: the checksum of contents that arrive without one.
    static QString checksumOf(const QByteArray& data);
    // Gives the content the description's type (when it names one), name, version and metadata.
    static void applyDescription(BasicContent& content, const std::shared_ptr<IContent>& description);

protected:
    // Resolved at first use: the host names its locations after the libraries have registered.
    std::shared_ptr<FileSystem::IPath> rootFolder() const override;

private:
    std::shared_ptr<BasicContent> describedContent(const std::shared_ptr<IContent>& description, const QString& checksum,
                                                   const QString& suffix) const;
    // Lists the content, in place of one held under the same path.
    void keep(const std::shared_ptr<BasicContent>& content);

    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::shared_ptr<FileSystem::IPath> m_folder;
};

} // namespace JXV::content
