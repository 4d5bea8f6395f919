// The network library's figures, each beside the bare Qt or cpp-httplib work it stands on, measured in
// the same run on the same warm heap. The access service: 100 small asynchronous requests started at
// once (the service runs nine at a time and queues the rest) beside the same 100 GETs on a bare
// QNetworkAccessManager, and a 50 MB download with the MD5 test beside a bare download and hash. The
// loopback server: 100 MB streamed from a content route, and a static route under 8 concurrent clients,
// each beside a bare cpp-httplib server in the same process with the same defaults and listen backlog;
// the time its destructor takes; one top-level-domain test.

#include "BenchSupport.h"

#include <Wirely/TopLevelDomainValidator.h>
#include <Wirely/impl/HttpAccess.h>
#include <Wirely/HttpServer.h>
#include <Wirely/testing/LoopbackHttpServer.h>

#include <Strata/IApplication.h>
#include <Strata/NetworkClientFactory.h>
#include <Strata/HttpProxySettings.h>

#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/Logger.h>
#include <Core/AsyncRequestFactory.h>

#include <httplib.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench {
namespace {

using JXV::FileSystem::IAsyncRequest;

constexpr int kSmallRequests = 100;
constexpr std::size_t kDownloadBytes = std::size_t(50) << 20;

class BenchApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override { settings->m_nMode = 2; }
    QString applicationName() const override { return QStringLiteral("VelmoraBench"); }
    JXV::Version applicationVersion() const override { return JXV::Version(QStringLiteral("1.0.0")); }
};

// The download's bytes, made once.
const std::string& downloadBody()
{
    static const std::string body = [] {
        std::string bytes(kDownloadBytes, '\0');
        for (std::size_t index = 0; index < bytes.size(); ++index)
            bytes[index] = static_cast<char>('a' + index % 23);
        return bytes;
    }();
    return body;
}

// A small answer at "/small" and the 50 MB body at "/download", on 127.0.0.1 and the server's own threads.
class ServiceStandIn : public JXV::network::LoopbackHttpServer
{
public:
    ServiceStandIn()
        : LoopbackHttpServer([](httplib::Server& server) {
              server.Get("/small", [](const httplib::Request&, httplib::Response& response) {
                  response.set_content("hello", "text/plain");
              });
              server.Get("/download", [](const httplib::Request&, httplib::Response& response) {
                  JXV::network::setStreamedContent(response, downloadBody(), "application/octet-stream");
              });
              server.set_tcp_nodelay(true);
              server.set_keep_alive_timeout(1);
          })
    {
    }
    QString url(const char* path) const { return LoopbackHttpServer::url(QString::fromLatin1(path)); }
};

ServiceStandIn* g_service = nullptr;

// The service as the host registers it: the real client factory and the Core request factory.
struct AccessSetUp
{
    std::shared_ptr<JXV::network::NetworkClientFactory> clients = std::make_shared<JXV::network::NetworkClientFactory>();
    std::shared_ptr<JXV::AsyncRequestFactory> requests = std::make_shared<JXV::AsyncRequestFactory>();
    std::shared_ptr<JXV::network::HttpAccess> access =
        std::make_shared<JXV::network::HttpAccess>(clients, requests, nullptr, std::vector<JXV::network::AuthenticatorConfig>{});
};

// Turns the event loop until every request has ended.
void waitForAll(const std::vector<std::shared_ptr<IAsyncRequest>>& started)
{
    const auto allEnded = [&] {
        for (const auto& request : started)
            if (!IAsyncRequest::hasEnded(request->state()))
                return false;
        return true;
    };
    while (!allEnded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The replies and clients the last handlers let go of.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AccessSmallRequests(benchmark::State& state)
{
    AccessSetUp setUp;
    const JXV::network::RequestData data(g_service->url("/small"));
    for (auto _ : state) {
        std::vector<std::shared_ptr<IAsyncRequest>> started;
        started.reserve(kSmallRequests);
        std::size_t bytes = 0;
        for (int i = 0; i < kSmallRequests; ++i)
            started.push_back(setUp.access->request(data, [&](std::shared_ptr<QByteArray> body) { bytes += body->size(); }));
        waitForAll(started);
        if (bytes != std::size_t(kSmallRequests) * 5)
            state.SkipWithError("a request failed");
    }
}
BENCHMARK(AccessSmallRequests)->Apply(measureAllThreads);

void RawSmallRequests(benchmark::State& state)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request(QUrl(g_service->url("/small")));
    for (auto _ : state) {
        int pending = kSmallRequests;
        std::size_t bytes = 0;
        for (int i = 0; i < kSmallRequests; ++i) {
            QNetworkReply* reply = manager.get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &pending, &bytes] {
                bytes += reply->readAll().size();
                --pending;
                reply->deleteLater();
            });
        }
        while (pending > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (bytes != std::size_t(kSmallRequests) * 5)
            state.SkipWithError("a request failed");
    }
}
BENCHMARK(RawSmallRequests)->Apply(measureAllThreads);

QString downloadDigest()
{
    static const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromRawData(downloadBody().data(), int(downloadBody().size())),
                                 QCryptographicHash::Md5)
            .toHex());
    return digest;
}

void AccessCheckedDownload(benchmark::State& state)
{
    AccessSetUp setUp;
    const JXV::network::RequestData data(g_service->url("/download"), 60.0f, std::nullopt, downloadDigest());
    for (auto _ : state) {
        std::size_t bytes = 0;
        const auto request = setUp.access->request(data, [&](std::shared_ptr<QByteArray> body) { bytes = body->size(); });
        waitForAll({request});
        if (bytes != kDownloadBytes)
            state.SkipWithError("the download failed");
    }
}
BENCHMARK(AccessCheckedDownload)->Apply(measureAllThreads);

void RawDownloadAndHash(benchmark::State& state)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request(QUrl(g_service->url("/download")));
    for (auto _ : state) {
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        const QByteArray body = reply->readAll();
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
        if (digest != downloadDigest())
            state.SkipWithError("the download failed");
    }
}
BENCHMARK(RawDownloadAndHash)->Apply(measureAllThreads);

// The loopback server's ports in this benchmark.
constexpr int kServerFirstPort = 47700;
constexpr int kServerLastPort = 47799;
constexpr int kStreamBytes = 100 << 20;
constexpr int kConcurrentClients = 8;
constexpr int kRequestsPerClient = 50;
const std::string kBenchOrigin = "https://app.example.test";

const std::shared_ptr<QByteArray>& streamBytes()
{
    static const auto bytes = [] {
        auto array = std::make_shared<QByteArray>(kStreamBytes, '\0');
        for (int index = 0; index < kStreamBytes; ++index)
            (*array)[index] = static_cast<char>('a' + index % 19);
        return array;
    }();
    return bytes;
}

// Reads one GET's body without keeping it, so both sides pay the same client.
std::size_t drain(int port, const char* path)
{
    httplib::Client client("127.0.0.1", port);
    std::size_t bytes = 0;
    const auto result = client.Get(path, {{"Origin", kBenchOrigin}}, [&bytes](const char*, std::size_t length) {
        bytes += length;
        return true;
    });
    return result && result->status == 200 ? bytes : 0;
}

// kConcurrentClients threads, each with its own client, kRequestsPerClient GETs each, one connection
// per request: over a keep-alive connection each small reply waits out the client's delayed
// acknowledgement (Nagle's rule on the server's second write), the kernel's timer and not the server.
bool hammer(int port, const char* path)
{
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < kConcurrentClients; ++c)
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(false);
            for (int i = 0; i < kRequestsPerClient; ++i) {
                const auto result = client.Get(path, {{"Origin", kBenchOrigin}});
                if (!result || result->status != 200)
                    ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    return failures == 0;
}

// The loopback server with a content route and a static route.
struct ServerSetUp
{
    JXV::network::HttpServer server{"bench", kBenchOrigin};
    int port = 0;
    ServerSetUp()
    {
        server.addGetContentRoute("/content", streamBytes(), "application/octet-stream");
        server.addGetStaticContentRoute("/static", "text/plain", "hello", JXV::network::RouteOptions{});
        port = server.reserveFreePortOnLocalhostFromRange(kServerFirstPort, kServerLastPort).value_or(0);
        server.startServerOnLocalhost();
    }
};

// A bare cpp-httplib server with the library's defaults, serving the same bytes the same way, its socket
// queueing as many connections as ours: with the library's 5, the clients' connections beyond them wait
// out the kernel's retries, and the row measured those instead of the server.
struct BareServerSetUp
{
    JXV::network::LoopbackHttpServer server{[](httplib::Server& bare) {
        const auto bytes = streamBytes();
        bare.Get("/content", [bytes](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(bytes->size(), "application/octet-stream",
                                          [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              return sink.write(bytes->constData() + offset, length);
                                          });
        });
        bare.Get("/static", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
    }, JXV::network::LoopbackHttpServer::Backlog::Largest};
    int port = server.port();
};

void ServerStreamContent(benchmark::State& state)
{
    ServerSetUp setUp;
    for (auto _ : state)
        if (drain(setUp.port, "/content") != std::size_t(kStreamBytes))
            state.SkipWithError("the stream failed");
}
BENCHMARK(ServerStreamContent)->Apply(measureRealTime);

void BareStreamContent(benchmark::State& state)
{
    BareServerSetUp setUp;
    for (auto _ : state)
        if (drain(setUp.port, "/content") != std::size_t(kStreamBytes))
            state.SkipWithError("the stream failed");
}
BENCHMARK(BareStreamContent)->Apply(measureRealTime);

void ServerStaticConcurrent(benchmark::State& state)
{
    ServerSetUp setUp;
    for (auto _ : state)
        if (!hammer(setUp.port, "/static"))
            state.SkipWithError("a request failed");
}
BENCHMARK(ServerStaticConcurrent)->Apply(measureRealTime);

void BareStaticConcurrent(benchmark::State& state)
{
    BareServerSetUp setUp;
    for (auto _ : state)
        if (!hammer(setUp.port, "/static"))
            state.SkipWithError("a request failed");
}
BENCHMARK(BareStaticConcurrent)->Apply(measureRealTime);

double g_slowestDestructorMs = 0;

// A started server that has answered a request (its client gone), destroyed: the destructor alone is timed.
void ServerDestructor(benchmark::State& state)
{
    for (auto _ : state) {
        auto setUp = std::make_unique<ServerSetUp>();
        if (drain(setUp->port, "/static") != 5)
            state.SkipWithError("the request failed");
        const auto start = std::chrono::steady_clock::now();
        setUp.reset();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_slowestDestructorMs = std::max(g_slowestDestructorMs, seconds * 1000);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(ServerDestructor)->Apply(measure)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void HasValidTld(benchmark::State& state)
{
    const std::vector<std::string> hosts = {"example.com", "foo.co.uk", "x.github.io", "localhost", "a.zzzz",
                                            "www.schule.example.de"};
    std::size_t index = 0;
    JXV::network::utils::TopLevelDomainValidator::hasValidTLD("example.com");
    for (auto _ : state)
        benchmark::DoNotOptimize(JXV::network::utils::TopLevelDomainValidator::hasValidTLD(hosts[index++ % hosts.size()]));
}
BENCHMARK(HasValidTld)->Apply(measure)->Unit(benchmark::kMicrosecond);

void reportServer(const RatioReporter& reporter)
{
    const std::vector<std::pair<const char*, const char*>> pairs = {{"ServerStreamContent", "BareStreamContent"},
                                                                    {"ServerStaticConcurrent", "BareStaticConcurrent"}};
    reporter.printRatios("The loopback server over a bare cpp-httplib server, real time on a pinned core:", pairs);
    std::printf("targets: 100 MB streamed and %d clients x %d static GETs, each within 1.2x\n", kConcurrentClients,
                kRequestsPerClient);
    std::printf("destructor: fastest %.2f ms, slowest of all %.2f ms (target: within 200 ms)\n",
                reporter.fastest("ServerDestructor"), g_slowestDestructorMs);
    std::printf("hasValidTLD: median %.2f us per call (target: within 20 us)\n", reporter.median("HasValidTld"));
}

void reportAccess(const RatioReporter& reporter)
{
    const std::vector<std::pair<const char*, const char*>> pairs = {{"AccessSmallRequests", "RawSmallRequests"},
                                                                    {"AccessCheckedDownload", "RawDownloadAndHash"}};
    reporter.printRatios("The access service over bare Qt, CPU time of all threads (Qt's network thread and the "
                         "in-process service count on both sides):",
                         pairs);
    std::printf("targets: %d small asynchronous requests within 1.5x; the 50 MB download with its MD5 test within 1.3x\n",
                kSmallRequests);
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::BenchApplication host;
    IApplication::g_pInstance = &host;
    // Only warnings are printed: the queue's info lines would measure the terminal.
    JXV::Logger::setSink([](JXV::LogStream::Level level, const std::string& text) {
        if (level == JXV::LogStream::Level::Warning)
            std::fprintf(stderr, "%s\n", text.c_str());
    });
    bench::ServiceStandIn service;
    bench::g_service = &service;
    bench::downloadBody();
    const int result = bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("The network library beside the bare libraries it stands on, on 127.0.0.1\n");
        },
        [](const bench::RatioReporter& reporter) {
            bench::reportAccess(reporter);
            bench::reportServer(reporter);
        });
    IApplication::g_pInstance = nullptr;
    return result;
}
