/*
 * Sends HTTP requests, each through a fresh client, either blocking or asynchronously. Blocking
 * calls meet in executeBlockingRequest(), which copies the reply into a response. Asynchronous
 * ones wrap their send in a function that createAsyncRequest() stores as the request's start
 * method; starting it sends at once or, when too many clients run, queues it. ReplyHandler ends
 * the request when the reply finishes, and releaseClient() then frees the slot and starts queued
 * requests. The running clients and the queue are shared by all of these without a lock, so starts
 * and finishes must take place on one thread.
 */
#include "HttpAccess.h"

#include <Wirely/Authentication/IRequestAuthenticator.h>
#include <Wirely/Authentication/impl/DefaultRequestAuthenticatorProvider.h>
#include <Wirely/NetworkEventDescs.h>

#include <Wirely/INetworkClientFactory.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>
#include <Core/FileSystem/AsyncRequest.h>
#include <Core/IAsyncRequestFactory.h>
#include <Core/IObjectRegistry.h>
#include <Core/Logger.h>

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace JXV::network {

using FileSystem::AsyncRequest;
using FileSystem::IAsyncRequest;

namespace {

constexpr const char* kHttpAccessSource = "Libraries/Wirely/impl/HttpAccess.cpp";
// Applies when the request data names no time-out, so the client's own default is reached only
// through an explicit negative or NaN value.
constexpr float kDefaultRequestTimeoutSeconds = 5.0f;
constexpr const char* kDefaultAuthenticatorId = "DV_AUTH_SERVICE";

// The line comes in as a parameter because __LINE__ in here would name this function instead of
// the place that logs. Levels other than Info go to the warning stream.
void writeAccessLog(LogStream::Level level, int line, const char* function, const std::string& text)
{
    const LogStreamPtr stream = level == LogStream::Level::Info ? Logger::info() : Logger::warning();
    stream << throwSitePrefix(kHttpAccessSource, std::to_string(line), function) << text;
}

// Macros rather than functions, so that __LINE__ expands where they are used.
#define JXV_ACCESS_INFO(function, text) writeAccessLog(LogStream::Level::Info, __LINE__, function, text)
#define JXV_ACCESS_WARN(function, text) writeAccessLog(LogStream::Level::Warning, __LINE__, function, text)

// A request's name (its address) as the log shows it: without user information.
std::string logName(const QString& name) { return withoutUserInfo(name.toStdString()); }

// Whole seconds for the client, halves away from zero. Values an int cannot hold become the client's own
// default (negative) or the longest time-out it takes.
int clientTimeoutSeconds(float seconds)
{
    // NaN is tested by itself because it fails each comparison and lround gives no defined result
    // for it. A time-out of -7 becomes -1.
    if (std::isnan(seconds) || seconds <= -1.0f)
        return -1;
    // INT_MAX as a float rounds up to 2147483648, so this catches each value an int cannot hold;
    // the next smaller float, 2147483520, still fits. Further down, 2.5 becomes 3 and 0.4 becomes
    // 0.
    if (seconds >= static_cast<float>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(std::lround(seconds));
}

// Gives 0 when the reply carries no status, as when no HTTP response was received.
HttpStatus replyStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? static_cast<HttpStatus>(status.toULongLong()) : HttpStatus{0};
}

std::map<QString, QString> replyHeaders(const QNetworkReply& reply)
{
    std::map<QString, QString> headers;
    // emplace keeps the first value if a name occurs twice. The map's keys are compared with case,
    // so lookups must use the spelling the reply has.
    for (const QNetworkReply::RawHeaderPair& pair : reply.rawHeaderPairs())
        headers.emplace(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return headers;
}

// The error alone decides between the two events; the status is only passed along.
std::shared_ptr<const IEventDesc> requestEvent(const std::string& address, NetworkError error, HttpStatus status)
{
    if (error == NetworkError::NoError)
        return std::make_shared<const RequestSuccessEventDesc>(address, status);
    return std::make_shared<const RequestFailureEventDesc>(address, error, status);
}

} // namespace

// Runs once when a started request's reply has finished: hands the body over or records why not, then
// lets the client go.
class HttpAccess::ReplyHandler
{
public:
    ReplyHandler(const HttpAccess* service, std::shared_ptr<INetworkClient> client,
                 const std::shared_ptr<AsyncRequest>& request, QNetworkReply* reply, DataCallback onData,
                 QString expectedMd5, bool recordInEventHistory)
        : m_service(service)
        , m_client(std::move(client))
        , m_request(request)
        , m_reply(reply)
        , m_onData(std::move(onData))
        , m_expectedMd5(std::move(expectedMd5))
        , m_recordInEventHistory(recordInEventHistory)
    {
    }

    void operator()()
    {
        // Locals: releasing the client disconnects this handler.
        const HttpAccess* service = m_service;
        const std::shared_ptr<INetworkClient> client = m_client;
        // The owner may have dropped the request by now. There is then nobody to inform, but the
        // reply and the client still have to be let go.
        if (const std::shared_ptr<AsyncRequest> request = m_request.lock())
            finish(*request);
        // The reply is emitting its finished signal at this moment, so it must not be deleted
        // directly.
        if (m_reply)
            m_reply->deleteLater();
        // Has to come last: it disconnects this handler and may start queued requests, so no
        // member may be used after it.
        service->releaseClient(client);
    }

private:
    // Tests in turn for a cancel, a network error, a wrong checksum and a throwing callback; each
    // of them ends the request and returns, so a request gets one outcome. The data callback runs
    // only when the first three have passed.
    void finish(AsyncRequest& request)
    {
        const HttpStatus status = m_reply ? replyStatus(*m_reply) : HttpStatus{0};
        // Set before the error checks, so that a request failing with 404, for instance, still
        // shows its status.
        if (status != HttpStatus{0})
            request.setHttpStatus(static_cast<unsigned>(status));
        // A reply that is already gone counts as an error, which returns below; readAll() is
        // therefore reached only with a live reply.
        const NetworkError error =
            m_reply ? qtNetworkErrorToNetworkError(m_reply->error()) : NetworkError::UnknownNetworkError;
        const std::string name = request.name().toStdString();

        if (error == NetworkError::OperationCanceledError) {
            // Comes before the test of the state, which it may change to Aborted.
            request.notifyAborted();
            // A cancel by the owner ends in silence; only the request's own time-out is an event.
            if (request.state() == IAsyncRequest::Aborted && request.abortedByTimeout())
                report(std::make_shared<const RequestFailureEventDesc>(name, NetworkError::TimeoutError, status));
            return;
        }
        if (error != NetworkError::NoError) {
            request.setErrorCode(static_cast<int>(error));
            report(std::make_shared<const RequestFailureEventDesc>(name, error, status));
            return;
        }

        const auto body = std::make_shared<QByteArray>(m_reply->readAll());
        if (!m_expectedMd5.isEmpty()) {
            // toHex() gives lower-case digits, hence the lower-casing of the expected sum: "AB12"
            // and "ab12" match. An empty expected sum skips the check.
            const QString actual = QString::fromLatin1(QCryptographicHash::hash(*body, QCryptographicHash::Md5).toHex());
            if (actual != m_expectedMd5.toLower()) {
                JXV_ACCESS_WARN("operator()", "MD5-check failed for '" + logName(request.name()) +
                                                  "' failed. Expected MD5: '" + m_expectedMd5.toStdString() +
                                                  "' - Actual MD5: '" + actual.toStdString() + "'");
                // The body is dropped here: data with a wrong sum never reaches the callback.
                request.setErrorCode(static_cast<int>(NetworkError::ChecksumCheckFailed));
                report(std::make_shared<const RequestWrongChecksumEventDesc>(name));
                return;
            }
        }
        // A throwing callback turns a completed transfer into a failed request, although the event
        // keeps the status of the reply.
        if (!deliver(request, body)) {
            request.setErrorCode(static_cast<int>(NetworkError::UnknownNetworkError));
            report(std::make_shared<const RequestFailureEventDesc>(name, NetworkError::UnknownNetworkError, status));
            return;
        }
        // Only after the delivery, so the callback has already had the data when the request
        // counts as finished.
        request.finishSuccessfully();
        report(std::make_shared<const RequestSuccessEventDesc>(name, status));
    }

    // The caller's callback; what it throws stays here, so the request still ends and its client is released.
    bool deliver(const AsyncRequest& request, const std::shared_ptr<QByteArray>& body)
    {
        try {
            // A request without a callback counts as delivered.
            if (m_onData)
                m_onData(body);
            return true;
        } catch (const std::exception& error) {
            JXV_ACCESS_WARN("operator()", "The data callback of '" + logName(request.name()) +
                                              "' threw: " + error.what());
        } catch (...) {
            JXV_ACCESS_WARN("operator()", "The data callback of '" + logName(request.name()) + "' threw.");
        }
        return false;
    }

    void report(const std::shared_ptr<const IEventDesc>& event)
    {
        m_service->reportEvent(event, m_recordInEventHistory, __LINE__, "operator()");
    }

    // Plain pointer: the service's destructor disconnects the running handlers, so none is called
    // after the service has gone.
    const HttpAccess* m_service;
    // Shares ownership of the client, which must live until its reply has finished.
    std::shared_ptr<INetworkClient> m_client;
    // Weak, so a running transfer does not keep alive a request its owner has dropped.
    std::weak_ptr<AsyncRequest> m_request;
    // Becomes null if the reply is deleted elsewhere; operator() and finish() both test for that.
    QPointer<QNetworkReply> m_reply;
    DataCallback m_onData;
    QString m_expectedMd5;
    bool m_recordInEventHistory;
};

// The factories and the registry are held weakly: the service does not keep them alive, and each
// use has to lock them and cope with their absence.
HttpAccess::HttpAccess(std::shared_ptr<INetworkClientFactory> clientFactory,
                       std::shared_ptr<IAsyncRequestFactory> asyncRequestFactory,
                       std::shared_ptr<IObjectRegistry> registry, std::vector<AuthenticatorConfig> authenticatorConfigs)
    : clientFactory(clientFactory)
    , asyncRequestFactory(asyncRequestFactory)
    , registry(registry)
    , authenticatorConfigs(std::move(authenticatorConfigs))
    , history(std::make_shared<EventHistory>(true))
{
}

HttpAccess::~HttpAccess()
{
    for (auto& [client, running] : runningClients) {
        // Before the reply is touched, so that no finished signal can reach a handler whose
        // service is being destroyed.
        QObject::disconnect(running.connection);
        // Nobody else owns a started reply.
        if (running.reply)
            running.reply->deleteLater();
    }
    runningClients.clear();
    history.reset();
    requestQueue.clear();
    providerEventsConnection.disconnect();
    authenticatorProvider.reset();
}

// Called for its side effect: the lookup builds the provider ahead of the first request that needs
// it. The result is dropped.
void HttpAccess::initAuthenticators() { authenticator(kDefaultAuthenticatorId); }

std::shared_ptr<IRequestAuthenticator> HttpAccess::authenticator(std::optional<std::string> id) const
{
    // A request without an id is sent without an authenticator and does not cause the provider to
    // be built.
    if (!id)
        return nullptr;
    // Built on first use and kept. After a failure the member stays null, so the next call builds
    // again.
    if (!authenticatorProvider)
        authenticatorProvider = makeAuthenticatorProvider();
    return authenticatorProvider ? authenticatorProvider->authenticator(std::move(id)) : nullptr;
}

std::shared_ptr<IRequestAuthenticatorProvider> HttpAccess::makeAuthenticatorProvider() const
{
    auto provider = std::make_shared<DefaultRequestAuthenticatorProvider>();
    // The forwarding holds the history weakly, so the provider's signal cannot prolong its life;
    // events after its end are dropped.
    const std::weak_ptr<EventHistory> own = history;
    // Connected before the registration, so that events raised during it reach the history too.
    nod::connection forwarding =
        provider->eventHistory()->eventAddedSignal().connect([own](const EventHistory::EventPtr& event) {
            if (const auto target = own.lock())
                target->addEvent(event);
        });
    // A configuration that cannot be served leaves the request unsigned; the next lookup tries again.
    try {
        provider->registerAuthenticators(registry.lock(), authenticatorConfigs);
    } catch (const std::exception& error) {
        forwarding.disconnect();
        JXV_ACCESS_WARN("authenticator", std::string("Request authenticators unavailable: ") + error.what());
        return nullptr;
    }
    // Kept only on success, for the destructor to disconnect; on failure the connection ended
    // together with its provider.
    providerEventsConnection = std::move(forwarding);
    return provider;
}

float HttpAccess::timeout(const RequestData& data) const
{
    return data.timeoutInSeconds.value_or(kDefaultRequestTimeoutSeconds);
}

// Blocking requests.

HttpResponse HttpAccess::request(const RequestData& data) const
{
    // The function is called before executeBlockingRequest() returns, so the blocking variants may
    // capture their arguments by reference. The asynchronous ones further down must copy.
    return executeBlockingRequest(data, [this](INetworkClient& client, const RequestData& data) {
        return client.getBlocking(data.url, authenticator(data.authenticatorId), data.headers);
    });
}

HttpResponse HttpAccess::postRequest(const RequestData& data, const std::vector<HttpPart>& parts) const
{
    return executeBlockingRequest(data, [this, &parts](INetworkClient& client, const RequestData& data) {
        return client.postBlocking(data.url, parts, authenticator(data.authenticatorId), data.headers);
    });
}

HttpResponse HttpAccess::postRequest(const RequestData& data, const std::map<QString, QString>& formFields) const
{
    return executeBlockingRequest(data, [this, &formFields](INetworkClient& client, const RequestData& data) {
        return client.postBlocking(data.url, formFields, authenticator(data.authenticatorId), data.headers);
    });
}

HttpResponse HttpAccess::postRequest(const RequestData& data, const QByteArray& body) const
{
    return executeBlockingRequest(data, [this, &body](INetworkClient& client, const RequestData& data) {
        return client.postBlocking(data.url, body, authenticator(data.authenticatorId), data.headers);
    });
}

HttpResponse HttpAccess::customRequest(const RequestData& data, const QString& verb, const QByteArray& body) const
{
    return executeBlockingRequest(data, [this, &verb, &body](INetworkClient& client, const RequestData& data) {
        return client.customBlocking(data.url, verb, body, authenticator(data.authenticatorId), data.headers);
    });
}

// Reports failure through the error of the response rather than by an exception of its own. A
// missing factory, a failed send and a success all pass the same reportEvent() at the end, so each
// call that returns leaves one event.
HttpResponse HttpAccess::executeBlockingRequest(const RequestData& data, const BlockingSend& send) const
{
    HttpResponse response;
    const std::string address = data.url.toStdString();
    const auto factory = clientFactory.lock();
    if (!factory) {
        JXV_ACCESS_WARN("executeBlockingRequest", "No clientFactory. Cannot send request: " + logName(data.url));
        response.error = NetworkError::UnknownNetworkError;
    } else {
        const std::shared_ptr<INetworkClient> client =
            factory->create(clientTimeoutSeconds(timeout(data)), data.followRedirects);
        const bool succeeded = send(*client, data);
        // Read while the client is still alive: it is released at the end of this block, so the
        // response has to hold copies.
        if (QNetworkReply* reply = client->currentReply()) {
            // The body is taken only after a success. Headers, error and status are filled in
            // either way, so a caller can still look into a refusal.
            if (succeeded)
                response.data = std::make_shared<QByteArray>(reply->readAll());
            response.headers = replyHeaders(*reply);
            response.error = qtNetworkErrorToNetworkError(reply->error());
            response.status = replyStatus(*reply);
        } else if (!succeeded) {
            // Without a reply there is no Qt error to translate, so the failed send itself becomes
            // an unknown error.
            response.error = NetworkError::UnknownNetworkError;
        }
    }
    reportEvent(requestEvent(address, response.error, response.status), data.recordInEventHistory, __LINE__,
                "executeBlockingRequest");
    return response;
}

// Asynchronous requests.

std::shared_ptr<IAsyncRequest> HttpAccess::request(const RequestData& data, DataCallback onData) const
{
    // Null when no request could be made. A returned request has been started but may still wait
    // in the queue.
    const std::shared_ptr<IAsyncRequest> started = createRequest(data, std::move(onData));
    if (started)
        started->start();
    return started;
}

std::shared_ptr<IAsyncRequest> HttpAccess::createRequest(const RequestData& data, DataCallback onData) const
{
    // Copies the address and the headers, since the request may be started long after data has
    // gone. Client and authenticator come in as parameters because they are fetched only at the
    // start.
    SendFunction send = [url = data.url, headers = data.headers](std::shared_ptr<INetworkClient> client,
                                                                  std::shared_ptr<IRequestAuthenticator> authenticator) {
        return client->getNonBlocking(url, std::move(authenticator), headers);
    };
    return createAsyncRequest(data, std::move(send), std::move(onData));
}

std::shared_ptr<IAsyncRequest> HttpAccess::createPostRequest(const RequestData& data, const std::vector<HttpPart>& parts,
                                                             DataCallback onData) const
{
    // The parts are copied into the function, and the whole function is copied again if the
    // request has to queue; neither refers back to the caller's vector.
    SendFunction send = [url = data.url, headers = data.headers, parts](std::shared_ptr<INetworkClient> client,
                                                                         std::shared_ptr<IRequestAuthenticator> authenticator) {
        return client->postNonBlocking(url, parts, std::move(authenticator), headers);
    };
    return createAsyncRequest(data, std::move(send), std::move(onData));
}

std::shared_ptr<IAsyncRequest> HttpAccess::createPostRequest(const RequestData& data,
                                                             const std::map<QString, QString>& formFields,
                                                             DataCallback onData) const
{
    // The form fields are copied for the same reason as the address: the caller's map may be gone
    // when the request starts.
    SendFunction send = [url = data.url, headers = data.headers, formFields](
                            std::shared_ptr<INetworkClient> client, std::shared_ptr<IRequestAuthenticator> authenticator) {
        return client->postNonBlocking(url, formFields, std::move(authenticator), headers);
    };
    return createAsyncRequest(data, std::move(send), std::move(onData));
}

std::shared_ptr<IAsyncRequest> HttpAccess::createPostRequest(const RequestData& data, const QByteArray& body,
                                                             DataCallback onData) const
{
    SendFunction send = [url = data.url, headers = data.headers, body](std::shared_ptr<INetworkClient> client,
                                                                        std::shared_ptr<IRequestAuthenticator> authenticator) {
        return client->postNonBlocking(url, body, std::move(authenticator), headers);
    };
    return createAsyncRequest(data, std::move(send), std::move(onData));
}

std::shared_ptr<IAsyncRequest> HttpAccess::createCustomRequest(const RequestData& data, const QString& verb,
                                                               const QByteArray& body, DataCallback onData) const
{
    // Verb and body travel inside the function, so the queue and startRequest() need to know
    // nothing about the kind of request.
    SendFunction send = [url = data.url, headers = data.headers, verb, body](
                            std::shared_ptr<INetworkClient> client, std::shared_ptr<IRequestAuthenticator> authenticator) {
        return client->customNonBlocking(url, verb, body, std::move(authenticator), headers);
    };
    return createAsyncRequest(data, std::move(send), std::move(onData));
}

// Only prepares: nothing is sent until the request's start method runs. Returns null when the
// factory is gone or its request is of an unsuitable type, so callers must test the result.
std::shared_ptr<IAsyncRequest> HttpAccess::createAsyncRequest(const RequestData& data, SendFunction send,
                                                              DataCallback onData) const
{
    const auto factory = asyncRequestFactory.lock();
    if (!factory) {
        JXV_ACCESS_WARN("createRequest", "No asyncRequestFactory. Cannot create request: " + logName(data.url));
        return nullptr;
    }
    // The start and cancel methods, the error code and the status are set through AsyncRequest, so
    // a request of another class cannot be used here.
    const auto request = std::dynamic_pointer_cast<AsyncRequest>(factory->createRequest(data.url, timeout(data)));
    if (!request) {
        JXV_ACCESS_WARN("createRequest", "The asyncRequestFactory made no usable request for: " + logName(data.url));
        return nullptr;
    }
    // Looked up now but held weakly until the start. If the authenticator has been destroyed by
    // then, null is passed to the client.
    const std::weak_ptr<IRequestAuthenticator> signer = authenticator(data.authenticatorId);
    // The function below is stored in the request itself; a strong pointer in it would form a
    // cycle and the request would never be freed.
    const std::weak_ptr<AsyncRequest> weakRequest = request;
    // The service is held weakly too: a request may be started after the service has gone.
    const std::weak_ptr<const HttpAccess> service = weak_from_this();
    request->setStartMethod([service, weakRequest, signer, data, send = std::move(send), onData = std::move(onData)] {
        if (const auto access = service.lock())
            access->tryToStartRequest(weakRequest.lock(), signer.lock(), send, onData, data.expectedMd5,
                                      data.followRedirects, data.recordInEventHistory);
    });
    return request;
}

void HttpAccess::tryToStartRequest(const std::shared_ptr<AsyncRequest>& request,
                                   const std::shared_ptr<IRequestAuthenticator>& authenticator, const SendFunction& send,
                                   const DataCallback& onData, const QString& expectedMd5, bool followRedirects,
                                   bool recordInEventHistory) const
{
    if (!request)
        return;
    // Direct admission fills the running set up to MaxRunningClients; whatever comes after that
    // waits in order of arrival.
    if (runningClients.size() < MaxRunningClients) {
        startRequest(request, authenticator, send, onData, expectedMd5, followRedirects, recordInEventHistory);
        return;
    }
    // The entry keeps request and authenticator only weakly, so an owner can give up a waiting
    // request by dropping it. releaseClient() skips such entries.
    requestQueue.push_back({request, authenticator, send, onData, expectedMd5, followRedirects, recordInEventHistory});
    JXV_ACCESS_INFO("tryToStartRequest", "Queuing request: " + logName(request->name()));
}

void HttpAccess::startRequest(const std::shared_ptr<AsyncRequest>& request,
                              const std::shared_ptr<IRequestAuthenticator>& authenticator, const SendFunction& send,
                              const DataCallback& onData, const QString& expectedMd5, bool followRedirects,
                              bool recordInEventHistory) const
{
    if (!request)
        return;
    const auto factory = clientFactory.lock();
    if (!factory) {
        JXV_ACCESS_INFO("startRequest", "No clientFactory. Cannot start request: " + logName(request->name()));
        return;
    }
    // Takes the time-out from the request, which was given the one from the request data when it
    // was created.
    const std::shared_ptr<INetworkClient> client =
        factory->create(clientTimeoutSeconds(request->timeout()), followRedirects);
    QNetworkReply* reply = send(client, authenticator);
    // Ends the request here because no finished signal will come. The client was not added to the
    // running set, so no slot has to be freed.
    if (!reply) {
        JXV_ACCESS_WARN("startRequest", "The client sent nothing for: " + logName(request->name()));
        request->setErrorCode(static_cast<int>(NetworkError::UnknownNetworkError));
        reportEvent(std::make_shared<const RequestFailureEventDesc>(request->name().toStdString(),
                                                                    NetworkError::UnknownNetworkError, HttpStatus{0}),
                    recordInEventHistory, __LINE__, "startRequest");
        return;
    }

    // A guarded pointer, since the request can outlive the reply; a late cancel then does nothing.
    const QPointer<QNetworkReply> cancellable = reply;
    request->setCancelMethod([cancellable] {
        // One that failed already ends by itself; aborting it would fail it twice.
        if (cancellable && !cancellable->isFinished() && cancellable->error() == QNetworkReply::NoError)
            cancellable->abort();
    });

    RunningClient running;
    running.reply = reply;
    // The reply is the context object, so the connection ends with it. Being direct, the handler
    // runs inside the finished signal, before control returns to the event loop.
    running.connection = QObject::connect(
        reply, &QNetworkReply::finished, reply,
        ReplyHandler(this, client, request, reply, onData, expectedMd5, recordInEventHistory), Qt::DirectConnection);
    // The map owns the client as its key and counts it against MaxRunningClients until
    // releaseClient() removes it.
    runningClients[client] = std::move(running);

    // Progress only where the total is known: a total of 0 or -1 would make no percentage.
    const auto progress = [weakRequest = std::weak_ptr<AsyncRequest>(request)](qint64 done, qint64 total) {
        if (total <= 0)
            return;
        if (const auto owner = weakRequest.lock())
            owner->setProgress(static_cast<double>(done) / static_cast<double>(total) * 100.0);
    };
    // Upload and download write to the same progress value, so it can start again from a low
    // number once the answer to a sent body comes in.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress, Qt::DirectConnection);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress, Qt::DirectConnection);
}

void HttpAccess::releaseClient(const std::shared_ptr<INetworkClient>& client) const
{
    // A client that is not in the map has been released already, so a second call changes nothing.
    const auto found = runningClients.find(client);
    if (found == runningClients.end())
        return;
    // The connection holds a handler that shares the client; without this the client would stay
    // alive as long as the reply does.
    QObject::disconnect(found->second.connection);
    runningClients.erase(found);

    // The queue refills the running set to one less than direct admission allows.
    constexpr std::size_t refillLimit = MaxRunningClients - 1;
    // If the maximum were 10, a release that leaves 9 running would start nothing, and the next,
    // leaving 8, would start one. A request that fails to send adds no client, so the loop goes on
    // to the next entry. Without a factory the entries stay queued.
    while (runningClients.size() < refillLimit && !requestQueue.empty() && !clientFactory.expired()) {
        // Taken out before it is examined or started, so a skipped entry is gone and none can be
        // started twice.
        QueuedRequest entry = std::move(requestQueue.front());
        requestQueue.pop_front();
        const auto request = entry.request.lock();
        if (!request) {
            JXV_ACCESS_WARN("releaseClient", "Queued request already destroyed.");
            continue;
        }
        // Cancelled or timed out while it waited.
        if (IAsyncRequest::hasEnded(request->state())) {
            JXV_ACCESS_INFO("releaseClient", "Queued request already finished: " + logName(request->name()));
            continue;
        }
        JXV_ACCESS_INFO("releaseClient", "Starting queued request: " + logName(request->name()));
        startRequest(request, entry.authenticator.lock(), entry.send, entry.onData, entry.expectedMd5,
                     entry.followRedirects, entry.recordInEventHistory);
    }
    if (clientFactory.expired())
        JXV_ACCESS_INFO("releaseClient", "No clientFactory. Cannot start queued requests.");
}

// An event goes either to the history or to the log, never to both. In the log a success is an
// information and each other category a warning.
void HttpAccess::reportEvent(const std::shared_ptr<const IEventDesc>& event, bool recordInEventHistory, int line,
                             const char* function) const
{
    if (recordInEventHistory) {
        // Null once the destructor has let the history go; the event is then dropped.
        if (history)
            history->addEvent(event);
        return;
    }
    writeAccessLog(event->category() == IEventDesc::Success ? LogStream::Level::Info : LogStream::Level::Warning, line,
                   function, event->logMsg().toStdString());
}

#undef JXV_ACCESS_INFO
#undef JXV_ACCESS_WARN

} // namespace JXV::network
