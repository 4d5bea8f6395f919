// LegacyContentSerializer ("LEGACY_CONTENT_SERIALIZER"), the serializer of documents' content records.
#pragma once

#include <Tessel/ILegacyContentSerializer.h>

#include <Content/IContentRefFactory.h>
#include <Content/IContentSourceManager.h>
#include <Content/IContentSourceSerializer.h>
#include <Core/FileSystem/IPathFactory.h>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT LegacyContentSerializer : public virtual ILegacyContentSerializer, public AbstractRegisteredObject
{
public:
    // The sub-folder of the document's folder that holds the copies, and their descriptions' file.
    static constexpr const char* FALLBACK_FOLDER = "FALLBACK_CONTENT";
    static constexpr const char* DESCRIPTIONS_FILE = "FallbackContentSource.json";

    // Keeps every service weakly: the registry holds them until the final cleanup.
    LegacyContentSerializer(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                            const std::shared_ptr<content::IContentRefFactory>& refFactory,
                            const std::shared_ptr<content::IContentSourceManager>& manager,
                            const std::shared_ptr<content::IContentSourceSerializer>& serializer);

    void putContentOnStorage(const int& storageFlags, const std::shared_ptr<content::IBasicContent>& content,
                             const QVariant& size) override;
    void restoreContentWrapper(QDataStream& stream, const int& storageFlags,
                               const std::shared_ptr<IContentWrapper>& wrapper, bool withoutVersion) const override;
    void restoreContent(QDataStream& stream, const int& storageFlags, const std::shared_ptr<IContentWrapper>& wrapper,
                        bool withoutVersion) const override;
    void createFallbackContentIfNecessary(const std::shared_ptr<IContentWrapper>& wrapper,
                                          const std::shared_ptr<QByteArray>& data) const override;
    void clearCachedContent() override;
    bool storeCachedContent(const QString& folder, bool fitImages) override;
    bool storeCachedContent(const std::shared_ptr<const FileSystem::IPath>& folder, bool fitImages) override;
    void restoreDocumentContent(const std::shared_ptr<const FileSystem::IPath>& folder) override;
    void restoreDocumentContent(const QString& folder) override;
    QString storeProblem() const override { return m_storeProblem; }
    QStringList missingContents() const override { return m_missingContents; }
    void storeCachedContent(QJsonObject& target) override;
    void restoreCachedContent(const QJsonObject& source) override;

    // The fallback lookups of the decision, by fallback file name.
    std::shared_ptr<content::IBasicContent> getContentFromFallbackSource(const QString& name) const;
    std::shared_ptr<content::IBasicContent> getContentFromDocumentContent(const QString& name) const;
    std::shared_ptr<content::IBasicContent> getContentFromDocument(const QString& name) const;

private:
    using ContentPtr = std::shared_ptr<content::IBasicContent>;

    enum class CopyOutcome
    {
        // The copy is in the folder (written now, or there before).
        InPlace,
        // Refused or skipped after a warning: nothing to write.
        Skipped,
        WriteFailed,
    };

    CopyOutcome storeContentObject(const ContentPtr& content, const FileSystem::IPath& fallbackFolder, bool fitImages);
    // Keeps the first failure of a store.
    void noteStoreProblem(const QString& line);
    void noteMissing(const QString& name) const;
    QByteArray storedBytes(const ContentPtr& content, bool fitImages) const;
    std::shared_ptr<const FileSystem::IPath> pathOf(const QString& text) const;
    // The wrapper's fallback file name, or the empty text when it could leave the folder.
    static QString usableFallbackName(const IContentWrapper& wrapper);
    std::shared_ptr<content::IContent> describedContent(const QString& checksum) const;
    void attachFallback(IContentWrapper& wrapper, const ContentPtr& candidate, const QString& name) const;
    [[noreturn]] void throwOnlineContentMissing(const std::shared_ptr<FileSystem::IPath>& path) const;

    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::weak_ptr<content::IContentRefFactory> m_refFactory;
    std::weak_ptr<content::IContentSourceManager> m_manager;
    std::weak_ptr<content::IContentSourceSerializer> m_serializer;

    std::map<QString, QList<QVariant>> m_recordedSizes;
    std::set<ContentPtr> m_storedContents;
    std::shared_ptr<const FileSystem::IPath> m_documentFolder;
    content::ContentList m_restoredDescriptions;
    mutable std::map<QString, ContentPtr> m_fallbackCache;
    std::shared_ptr<QJsonObject> m_cachedData;
    QString m_storeProblem;
    mutable QStringList m_missingContents;
};

} // namespace JXV::worksheet::model
