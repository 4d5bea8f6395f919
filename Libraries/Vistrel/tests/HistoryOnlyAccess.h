#pragma once
// An HTTP access stand-in that only owns a real event history: the tests and the benchmark of the
// online status fill the history themselves.

#include <Content/IHttpAccess.h>

#include <Core/EventHistory.h>
#include <Core/FileSystem/IAsyncRequest.h>

#include <map>
#include <memory>
#include <vector>

namespace JXV::uibase::test {

class HistoryOnlyAccess : public network::IHttpAccess, public AbstractRegisteredObject
{
public:
    using HttpResponse = network::HttpResponse;
    using RequestData = network::RequestData;
    using Async = std::shared_ptr<FileSystem::IAsyncRequest>;

    void initAuthenticators() override {}
    HttpResponse request(const RequestData&) const override { return {}; }
    HttpResponse postRequest(const RequestData&, const std::vector<network::HttpPart>&) const override { return {}; }
    HttpResponse postRequest(const RequestData&, const std::map<QString, QString>&) const override { return {}; }
    HttpResponse postRequest(const RequestData&, const QByteArray&) const override { return {}; }
    HttpResponse customRequest(const RequestData&, const QString&, const QByteArray&) const override { return {}; }
    Async request(const RequestData&, DataCallback) const override { return nullptr; }
    Async createRequest(const RequestData&, DataCallback) const override { return nullptr; }
    Async createPostRequest(const RequestData&, const std::vector<network::HttpPart>&, DataCallback) const override
    {
        return nullptr;
    }
    Async createPostRequest(const RequestData&, const std::map<QString, QString>&, DataCallback) const override
    {
        return nullptr;
    }
    Async createPostRequest(const RequestData&, const QByteArray&, DataCallback) const override { return nullptr; }
    Async createCustomRequest(const RequestData&, const QString&, const QByteArray&, DataCallback) const override
    {
        return nullptr;
    }
    std::shared_ptr<EventHistory> eventHistory() const override { return history; }

    std::shared_ptr<EventHistory> history = std::make_shared<EventHistory>(false);
};

} // namespace JXV::uibase::test
