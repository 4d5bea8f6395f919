// IHttpAccess, the HTTP client service through which every library talks to the maker's services.
#pragma once

#include <Content/NetworkUtils.h>

#include <Core/IRegisteredObject.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace JXV {
class EventHistory;
namespace FileSystem {
class IAsyncRequest;
}
} // namespace JXV

namespace JXV::network {

// The HTTP client service through which every library talks to the maker's services.
class IHttpAccess : public virtual IRegisteredObject
{
public:
    using DataCallback = std::function<void(std::shared_ptr<QByteArray>)>;

    ~IHttpAccess() override = default;

    virtual void initAuthenticators() = 0;

    // Blocking requests.
    virtual HttpResponse request(const RequestData& data) const = 0;
    virtual HttpResponse postRequest(const RequestData& data, const std::vector<HttpPart>& parts) const = 0;
    virtual HttpResponse postRequest(const RequestData& data, const std::map<QString, QString>& formFields) const = 0;
    virtual HttpResponse postRequest(const RequestData& data, const QByteArray& body) const = 0;
    virtual HttpResponse customRequest(const RequestData& data, const QString& verb, const QByteArray& body) const = 0;

    // Asynchronous requests: request() starts at once, the create operations leave starting to the caller.
    virtual std::shared_ptr<FileSystem::IAsyncRequest> request(const RequestData& data, DataCallback onData) const = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest> createRequest(const RequestData& data,
                                                                     DataCallback onData) const = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest>
    createPostRequest(const RequestData& data, const std::vector<HttpPart>& parts, DataCallback onData) const = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest>
    createPostRequest(const RequestData& data, const std::map<QString, QString>& formFields,
                      DataCallback onData) const = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest>
    createPostRequest(const RequestData& data, const QByteArray& body, DataCallback onData) const = 0;
    virtual std::shared_ptr<FileSystem::IAsyncRequest> createCustomRequest(const RequestData& data, const QString& verb,
                                                                           const QByteArray& body,
                                                                           DataCallback onData) const = 0;

    virtual std::shared_ptr<EventHistory> eventHistory() const = 0;
};

} // namespace JXV::network
