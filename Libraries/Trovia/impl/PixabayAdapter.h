#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/IOnlineContentSource.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/ILocalization.h>
#include <Core/ObjectPrototypeFactory.h>

namespace JXV::trovia {

inline constexpr const char* PIXABAY_ADAPTER_TYPE_ID = "PixabayAdapter";

// The Pixabay half of an online source: its queries and the fields of its replies. A default-made
// adapter is only the prototype that makes working ones from {"Type", "ProviderBaseURL",
// "ProviderSearchURL"}.
class JXV_TROVIA_EXPORT PixabayAdapter : public content::IOnlineContentSourceAdapter,
                       public IObjectPrototype<content::IOnlineContentSourceAdapter>,
                       public AbstractRegisteredObject
{
public:
    PixabayAdapter() = default;
    PixabayAdapter(const std::shared_ptr<FileSystem::IPathFactory>& pathFactory,
                   std::shared_ptr<FileSystem::IPath> baseUrl, std::shared_ptr<FileSystem::IPath> searchUrl,
                   const std::shared_ptr<ILocalization>& localization);

    bool acceptsDescription(const QMap<QString, QVariant>& description) const override;
    std::shared_ptr<content::IOnlineContentSourceAdapter> clone(const QMap<QString, QVariant>& description,
                                                                std::shared_ptr<IObjectRegistry> registry) const override;

    std::shared_ptr<FileSystem::IPath> providerBaseURL() const override { return m_baseUrl; }
    std::shared_ptr<FileSystem::IPath> createQueryPath(const QString& text, int pageSize) const override;
    void adaptQueryPath(std::shared_ptr<FileSystem::IPath> path, int page) const override;
    bool isResponseValid(const QJsonObject& response) const override;
    int extractTotalResultCount(const QJsonObject& response) const override;
    void extractContentDescriptions(const QJsonObject& response, QJsonArray& descriptions) const override;
    QString extractOnlineId(const QJsonObject& description) const override;
    std::shared_ptr<FileSystem::IPath> extractDataPath(const QJsonObject& description) const override;
    std::shared_ptr<FileSystem::IPath> extractPreviewPath(const QJsonObject& description) const override;
    QString extractDescription(const QJsonObject&) const override { return {}; }
    QString extractTitle(const QJsonObject& description) const override;
    void extractSpecificMetaData(const QJsonObject&, std::shared_ptr<content::IContent>&) const override {}

    // The address with the value of every "key=" parameter replaced by "***", for logs.
    static QString redactedAddress(const QString& address);

private:
    // A path for a reply's address; only https addresses become one.
    std::shared_ptr<FileSystem::IPath> replyPath(const QJsonObject& description, const QString& field) const;

    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::shared_ptr<FileSystem::IPath> m_baseUrl;
    std::shared_ptr<FileSystem::IPath> m_searchUrl;
    std::weak_ptr<ILocalization> m_localization;
};

} // namespace JXV::trovia
