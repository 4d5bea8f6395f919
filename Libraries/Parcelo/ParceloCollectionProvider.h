// ParceloCollectionProvider ("PARCELO_COLLECTION_PROVIDER_ID"), the link to the mail-box collection.
#pragma once

#include <Parcelo/IUrlProvider.h>
#include <Parcelo/ParceloExport.h>

#include <Core/FileSystem/IAsyncRequest.h>

#include <QByteArray>

#include <memory>
#include <optional>

namespace JXV::network {
class IHttpAccess;
class IAuthDataProvider;
} // namespace JXV::network

namespace JXV::parcelo {

// The link that opens the account's mail-box collection in the tablet app ("PARCELO_COLLECTION_PROVIDER_ID").
// Asks the mail-box service once, repeating a failed request a bounded number of times.
class JXV_PARCELO_EXPORT ParceloCollectionProvider : public virtual IUrlProvider, public AbstractRegisteredObject
{
public:
    static constexpr const char* ID = "PARCELO_COLLECTION_PROVIDER_ID";
    static constexpr unsigned long DEFAULT_MAXIMUM_REQUEST_COUNT = 3;
    static constexpr float REQUEST_TIMEOUT_SECONDS = 20.0f;

    ParceloCollectionProvider(std::shared_ptr<network::IHttpAccess> httpAccess,
                              std::shared_ptr<network::IAuthDataProvider> authDataProvider,
                              unsigned long maximumRequestCount);
    ParceloCollectionProvider(const ParceloCollectionProvider&) = delete;
    ParceloCollectionProvider& operator=(const ParceloCollectionProvider&) = delete;
    ~ParceloCollectionProvider() override;

    std::optional<QString> url() const override { return m_url; }
    nod::connection connectUrlChanged(const std::function<void(const QString&)>& callback) const override;
    bool hasValidUrl() const override { return m_url.has_value(); }

    std::optional<QString> collectionId() const { return m_collectionId; }
    unsigned long requestCount() const { return m_requestCount; }

    void sendServerRequest();
    void onServerResponse(std::shared_ptr<QByteArray> body);
    void onRequestStateChanged(FileSystem::IAsyncRequest::RequestState state);
    void onNetworkError();

    // The mail-box service's base address: VELMORA_PARCELO_URL when set.
    static QString serviceBaseAddress();
    // The collection request's address for an account.
    static QString collectionsAddress(const std::string& userName);

private:
    std::weak_ptr<network::IHttpAccess> m_httpAccess;
    std::weak_ptr<network::IAuthDataProvider> m_authDataProvider;
    std::shared_ptr<FileSystem::IAsyncRequest> m_request;
    nod::scoped_connection m_requestStateConnection;
    unsigned long m_requestCount = 0;
    const unsigned long m_maximumRequestCount;
    std::optional<QString> m_url;
    std::optional<QString> m_collectionId;
    mutable nod::signal<void(const QString&)> m_urlChanged;
};

} // namespace JXV::parcelo
