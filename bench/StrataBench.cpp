// The base library's figures. Blocking GETs on loopback, each through a new client made by the
// client factory as the HTTP access service makes them, beside the same GETs on a bare
// QNetworkAccessManager with a nested event loop: the client's cost over Qt's own.

#include "BenchSupport.h"

#include <Strata/IApplication.h>
#include <Strata/NetworkClientFactory.h>
#include <Strata/src/Network/HttpProxySettings.h>

#include <httplib.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <thread>

namespace bench {
namespace {

constexpr int kGetsPerRun = 200;

class BenchApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override { settings->m_nMode = 2; }
    QString applicationName() const override { return QStringLiteral("VelmoraBench"); }
    JXV::Version applicationVersion() const override { return JXV::Version(QStringLiteral("1.0.0")); }
};

// One small answer on 127.0.0.1, served on the server's own threads.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        m_server.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        // Short, so the program ends soon after the last run.
        m_server.set_keep_alive_timeout(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

LoopbackServer* g_server = nullptr;

void ClientGets(benchmark::State& state)
{
    const JXV::network::NetworkClientFactory factory;
    const QString url = g_server->url();
    for (auto _ : state) {
        for (int i = 0; i < kGetsPerRun; ++i) {
            const auto client = factory.create(10, false);
            if (!client->getBlocking(url, nullptr, {}))
                state.SkipWithError("GET failed");
            benchmark::DoNotOptimize(client->currentReply()->readAll());
        }
    }
}
BENCHMARK(ClientGets)->Apply(measure);

void RawGets(benchmark::State& state)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request(QUrl(g_server->url()));
    for (auto _ : state) {
        for (int i = 0; i < kGetsPerRun; ++i) {
            std::unique_ptr<QNetworkReply> reply(manager.get(request));
            QEventLoop loop;
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            if (reply->error() != QNetworkReply::NoError)
                state.SkipWithError("GET failed");
            benchmark::DoNotOptimize(reply->readAll());
        }
    }
}
BENCHMARK(RawGets)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::BenchApplication host;
    IApplication::g_pInstance = &host;
    bench::LoopbackServer server;
    bench::g_server = &server;
    const int result = bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("%d blocking loopback GETs a run: a new client per request beside a bare manager\n",
                        bench::kGetsPerRun);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Client GETs over bare Qt GETs, median CPU time (target: within 1.5x):",
                                       {{"ClientGets", "RawGets"}});
            reporter.printRatios("Client GETs over bare Qt GETs, fastest real time (target: within 1.5x):",
                                 {{"ClientGets", "RawGets"}});
        });
    IApplication::g_pInstance = nullptr;
    return result;
}
