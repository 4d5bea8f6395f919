// The network library's figures, each beside the bare Qt or cpp-httplib work it stands on, measured in
// the same run on the same warm heap. The access service: 100 small asynchronous requests started at
// once (the service runs nine at a time and queues the rest) beside the same 100 GETs on a bare
// QNetworkAccessManager, and a 50 MB download with the MD5 test beside a bare download and hash.

#include "BenchSupport.h"

#include <Wirely/impl/HttpAccess.h>

#include <Strata/IApplication.h>
#include <Strata/NetworkClientFactory.h>
#include <Strata/src/Network/HttpProxySettings.h>

#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/Logger.h>
#include <Core/impl/AsyncRequestFactory.h>

#include <httplib.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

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
class ServiceStandIn
{
public:
    ServiceStandIn()
    {
        m_server.Get("/small", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        m_server.Get("/download", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(downloadBody().size(), "application/octet-stream",
                                          [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              const std::size_t chunk = std::min<std::size_t>(length, 1 << 20);
                                              return sink.write(downloadBody().data() + offset, chunk);
                                          });
        });
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_timeout(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ServiceStandIn(const ServiceStandIn&) = delete;
    ServiceStandIn& operator=(const ServiceStandIn&) = delete;
    ~ServiceStandIn()
    {
        m_server.stop();
        m_thread.join();
    }

    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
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
BENCHMARK(AccessSmallRequests)->Apply(measure);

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
BENCHMARK(RawSmallRequests)->Apply(measure);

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
BENCHMARK(AccessCheckedDownload)->Apply(measure);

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
BENCHMARK(RawDownloadAndHash)->Apply(measure);

void reportAccess(const RatioReporter& reporter)
{
    const std::vector<std::pair<const char*, const char*>> pairs = {{"AccessSmallRequests", "RawSmallRequests"},
                                                                    {"AccessCheckedDownload", "RawDownloadAndHash"}};
    reporter.printMedianRatios("The access service over bare Qt, median CPU time:", pairs);
    reporter.printRatios("The access service over bare Qt, fastest real time:", pairs);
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
        [](const bench::RatioReporter& reporter) { bench::reportAccess(reporter); });
    IApplication::g_pInstance = nullptr;
    return result;
}
