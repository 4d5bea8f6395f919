#pragma once

#include <Wirely/Authentication/AuthenticatorConfig.h>
#include <Wirely/WirelyExport.h>
#include <Content/IHttpAccess.h>

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <QMetaObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkReply;

namespace JXV {
class IAsyncRequestFactory;
class IEventDesc;
class IObjectRegistry;
namespace FileSystem {
class AsyncRequest;
}
} // namespace JXV

namespace JXV::network {

class INetworkClient;
class INetworkClientFactory;
class IRequestAuthenticator;
class IRequestAuthenticatorProvider;

// The one HTTP client service: each request runs on a fresh network client, signed by the authenticator it
// names, and ends in one event. Started asynchronous requests run while fewer than nine clients run and wait
// in a queue otherwise. GUI thread only; made in shared ownership (make_shared).
class JXV_WIRELY_EXPORT HttpAccess : public IHttpAccess,
                   public AbstractRegisteredObject,
                   public std::enable_shared_from_this<HttpAccess>
{
public:
    // Issues one asynchronous request on a client and hands its reply over.
    using SendFunction =
        std::function<QNetworkReply*(std::shared_ptr<INetworkClient>, std::shared_ptr<IRequestAuthenticator>)>;

    // Clients running at once when requests are admitted directly; a release refills the queue only up to
    // one less.
    static constexpr std::size_t MaxRunningClients = 9;

    HttpAccess(std::shared_ptr<INetworkClientFactory> clientFactory,
               std::shared_ptr<IAsyncRequestFactory> asyncRequestFactory, std::shared_ptr<IObjectRegistry> registry,
               std::vector<AuthenticatorConfig> authenticatorConfigs);
    HttpAccess(const HttpAccess&) = delete;
    HttpAccess& operator=(const HttpAccess&) = delete;
    ~HttpAccess() override;

    void initAuthenticators() override;
    // Null for an absent id, an unknown one, or when the authenticators could not be made.
    std::shared_ptr<IRequestAuthenticator> authenticator(std::optional<std::string> id) const;
    // The request's time-out in seconds; 5 when it names none.
    float timeout(const RequestData& data) const;

    HttpResponse request(const RequestData& data) const override;
    HttpResponse postRequest(const RequestData& data, const std::vector<HttpPart>& parts) const override;
    HttpResponse postRequest(const RequestData& data, const std::map<QString, QString>& formFields) const override;
    HttpResponse postRequest(const RequestData& data, const QByteArray& body) const override;
    HttpResponse customRequest(const RequestData& data, const QString& verb, const QByteArray& body) const override;

    std::shared_ptr<FileSystem::IAsyncRequest> request(const RequestData& data, DataCallback onData) const override;
    std::shared_ptr<FileSystem::IAsyncRequest> createRequest(const RequestData& data, DataCallback onData) const override;
    std::shared_ptr<FileSystem::IAsyncRequest> createPostRequest(const RequestData& data, const std::vector<HttpPart>& parts,
                                                                 DataCallback onData) const override;
    std::shared_ptr<FileSystem::IAsyncRequest> createPostRequest(const RequestData& data,
                                                                 const std::map<QString, QString>& formFields,
                                                                 DataCallback onData) const override;
    std::shared_ptr<FileSystem::IAsyncRequest> createPostRequest(const RequestData& data, const QByteArray& body,
                                                                 DataCallback onData) const override;
    std::shared_ptr<FileSystem::IAsyncRequest> createCustomRequest(const RequestData& data, const QString& verb,
                                                                   const QByteArray& body,
                                                                   DataCallback onData) const override;

    std::shared_ptr<EventHistory> eventHistory() const override { return history; }

private:
    // Runs one blocking client call; answers whether the client reported success.
    using BlockingSend = std::function<bool(INetworkClient&, const RequestData&)>;

    // A started request waiting for a client.
    struct QueuedRequest
    {
        std::weak_ptr<FileSystem::AsyncRequest> request;
        std::weak_ptr<IRequestAuthenticator> authenticator;
        SendFunction send;
        DataCallback onData;
        QString expectedMd5;
        bool followRedirects = false;
        bool recordInEventHistory = true;
    };

    // A client carrying a started request, with its reply and the connection of the reply's handler.
    struct RunningClient
    {
        QMetaObject::Connection connection;
        QPointer<QNetworkReply> reply;
    };

    class ReplyHandler;

    HttpResponse executeBlockingRequest(const RequestData& data, const BlockingSend& send) const;
    std::shared_ptr<FileSystem::IAsyncRequest> createAsyncRequest(const RequestData& data, SendFunction send,
                                                                  DataCallback onData) const;
    std::shared_ptr<IRequestAuthenticatorProvider> makeAuthenticatorProvider() const;

    void tryToStartRequest(const std::shared_ptr<FileSystem::AsyncRequest>& request,
                           const std::shared_ptr<IRequestAuthenticator>& authenticator, const SendFunction& send,
                           const DataCallback& onData, const QString& expectedMd5, bool followRedirects,
                           bool recordInEventHistory) const;
    void startRequest(const std::shared_ptr<FileSystem::AsyncRequest>& request,
                      const std::shared_ptr<IRequestAuthenticator>& authenticator, const SendFunction& send,
                      const DataCallback& onData, const QString& expectedMd5, bool followRedirects,
                      bool recordInEventHistory) const;
    void releaseClient(const std::shared_ptr<INetworkClient>& client) const;
    // Into the history, or only into the log when the request asked for that.
    void reportEvent(const std::shared_ptr<const IEventDesc>& event, bool recordInEventHistory, int line,
                     const char* function) const;

    std::weak_ptr<INetworkClientFactory> clientFactory;
    std::weak_ptr<IAsyncRequestFactory> asyncRequestFactory;
    std::weak_ptr<IObjectRegistry> registry;
    std::vector<AuthenticatorConfig> authenticatorConfigs;
    mutable std::shared_ptr<IRequestAuthenticatorProvider> authenticatorProvider;
    mutable nod::connection providerEventsConnection;
    mutable std::map<std::shared_ptr<INetworkClient>, RunningClient> runningClients;
    mutable std::deque<QueuedRequest> requestQueue;
    std::shared_ptr<EventHistory> history;
};

} // namespace JXV::network
