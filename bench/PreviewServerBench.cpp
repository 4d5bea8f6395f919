// The companion preview's serving: one 20 MB endpoint (over a keep-alive connection) and 200 small
// ones (one connection each) downloaded from the preview server beside a plain cpp-httplib server answering the same bytes (same
// client, same run, real time on a pinned core); the
// time from startPreview to a listening server, closePreview while the web app keeps an idle
// keep-alive connection open, and a new client's request while 200 idle keep-alive connections stay
// open beside the same request alone.

#include "BenchSupport.h"

#include <Glimpso/impl/GlimpsoManager.h>
#include <Glimpso/GlimpsoServer.h>

#include <Glimpso/IGlimpsoExportController.h>

#include <Wirely/testing/LoopbackHttpServer.h>

#include <Wirely/HttpServer.h>

#include <Core/impl/ObjectRegistry.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace JXV;
using glimpso::GlimpsoManager;
using glimpso::GlimpsoServer;

constexpr int kLargeSize = 20 << 20;
constexpr int kSmallCount = 200;
constexpr int kSmallSize = 8 << 10;
constexpr int kIdleConnections = 200;

// A run that cannot measure says why before it stops: a request that failed, or a server that found
// no free port (a test or another program may hold the preview's range).
[[noreturn]] void failed(const std::string& why)
{
    std::fprintf(stderr, "PreviewServerBench: %s\n", why.c_str());
    std::abort();
}

void require(const httplib::Result& result, const std::string& route)
{
    if (!result)
        failed("GET " + route + " failed: " + httplib::to_string(result.error()));
    if (result->status != 200)
        failed("GET " + route + " answered " + std::to_string(result->status));
}

int startedPort(GlimpsoServer& server)
{
    server.start();
    if (const auto port = server.getPort())
        return *port;
    failed("the preview server found no free port from " + std::to_string(GlimpsoServer::FIRST_PORT) + " to " +
           std::to_string(GlimpsoServer::LAST_PORT));
}

const conveya::ZaptDataEndpoints& endpoints()
{
    static const conveya::ZaptDataEndpoints list = [] {
        std::minstd_rand engine(56);
        auto bytes = [&engine](int size) {
            auto blob = std::make_shared<QByteArray>(size, Qt::Uninitialized);
            for (char& c : *blob)
                c = static_cast<char>(engine());
            return blob;
        };
        conveya::ZaptDataEndpoints result;
        result.emplace_back("/background.pdf", "application/pdf", bytes(kLargeSize));
        for (int i = 0; i < kSmallCount; ++i)
            result.emplace_back("/content/" + std::to_string(i) + ".png", "image/png", bytes(kSmallSize));
        return result;
    }();
    return list;
}

// Every endpoint once, as the web app loads a worksheet. The small ones each take a connection of their
// own: over one keep-alive connection a small reply waits out the client's delayed acknowledgement
// (Nagle's rule on the server's second write), which would measure the kernel's timer on both sides.
void downloadAll(httplib::Client& client, const std::vector<std::string>& routes)
{
    const httplib::Headers headers = {{"Origin", GlimpsoServer::s_zaptHost}};
    std::size_t total = 0;
    for (const auto& route : routes) {
        const auto result = client.Get(route, headers);
        require(result, route);
        total += result->body.size();
    }
    benchmark::DoNotOptimize(total);
}

std::vector<std::string> routes(bool large)
{
    std::vector<std::string> list;
    if (large)
        list.push_back(std::get<0>(endpoints().front()));
    else
        for (std::size_t i = 1; i < endpoints().size(); ++i)
            list.push_back(std::get<0>(endpoints()[i]));
    return list;
}

void downloadFromPreviewServer(benchmark::State& state, bool large)
{
    GlimpsoServer server(std::make_shared<network::HttpServer>(GlimpsoServer::s_serverName, GlimpsoServer::s_zaptHost),
                         nullptr);
    server.addDataEndpoints(endpoints());
    httplib::Client client("127.0.0.1", startedPort(server));
    client.set_keep_alive(large);
    const auto list = routes(large);
    for (auto _ : state)
        downloadAll(client, list);
}

void downloadFromPlainServer(benchmark::State& state, bool large)
{
    const network::LoopbackHttpServer server([](httplib::Server& plain) {
        for (const auto& [route, mimeType, bytes] : endpoints()) {
            const std::shared_ptr<QByteArray> content = bytes;
            const std::string type = mimeType;
            plain.Get(route, [content, type](const httplib::Request&, httplib::Response& response) {
                response.set_content(content->constData(), static_cast<std::size_t>(content->size()), type);
            });
        }
    });
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(large);
    const auto list = routes(large);
    for (auto _ : state)
        downloadAll(client, list);
}

void BM_PreviewServerLarge(benchmark::State& state) { downloadFromPreviewServer(state, true); }
void BM_PlainServerLarge(benchmark::State& state) { downloadFromPlainServer(state, true); }
void BM_PreviewServerSmall(benchmark::State& state) { downloadFromPreviewServer(state, false); }
void BM_PlainServerSmall(benchmark::State& state) { downloadFromPlainServer(state, false); }
BENCHMARK(BM_PreviewServerLarge)->Apply(bench::measureRealTime);
BENCHMARK(BM_PlainServerLarge)->Apply(bench::measureRealTime);
BENCHMARK(BM_PreviewServerSmall)->Apply(bench::measureRealTime);
BENCHMARK(BM_PlainServerSmall)->Apply(bench::measureRealTime);

// The slowest request of a new client over all the runs beside idle connections, in milliseconds.
double g_slowestBesideIdle = 0;

// A new client's request (a connection of its own, as a browser's next tab opens one) while idleCount
// keep-alive connections of the web app, each after a request of its own, stay open and idle on both
// hosts. The runs are short: the server closes an idle connection after its keep-alive time-out.
void newClientRequests(benchmark::State& state, int idleCount, double* slowest)
{
    GlimpsoServer server(std::make_shared<network::HttpServer>(GlimpsoServer::s_serverName, GlimpsoServer::s_zaptHost),
                         nullptr);
    server.addDataEndpoints(endpoints());
    const int port = startedPort(server);
    const httplib::Headers headers = {{"Origin", GlimpsoServer::s_zaptHost}};
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int index = 0; index < idleCount; ++index) {
        idle.push_back(std::make_unique<httplib::Client>(index % 2 == 0 ? "127.0.0.1" : "::1", port));
        idle.back()->set_keep_alive(true);
        require(idle.back()->Get("/content/0.png", headers), "/content/0.png");
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        httplib::Client fresh("127.0.0.1", port);
        require(fresh.Get("/content/1.png", headers), "/content/1.png");
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (slowest)
            *slowest = std::max(*slowest, took.count());
    }
}

void BM_NewClientBesideIdleConnections(benchmark::State& state)
{
    newClientRequests(state, kIdleConnections, &g_slowestBesideIdle);
}
void BM_NewClientAlone(benchmark::State& state) { newClientRequests(state, 0, nullptr); }
BENCHMARK(BM_NewClientBesideIdleConnections)->Iterations(50)->Apply(bench::measureRealTime);
BENCHMARK(BM_NewClientAlone)->Iterations(50)->Apply(bench::measureRealTime);

// The preview manager's services, none of which does anything.
class IdleTimer : public ITimer
{
public:
    void setCallback(std::function<void()>) override {}
    void start(int) override {}
    void stop() override {}
    bool isRunning() const override { return false; }
    const Signals::Signal<>& timeoutSignal() const override { return m_timeout; }

private:
    Signals::Signal<> m_timeout;
};

class IdleTimerFactory : public ITimerFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<ITimer> createTimer(bool) override { return std::make_shared<IdleTimer>(); }
    std::shared_ptr<ITimer> createTimer(std::function<void()>, int, bool) override
    {
        return std::make_shared<IdleTimer>();
    }
};

class Browser : public IWebBrowserWrapper, public AbstractRegisteredObject
{
public:
    bool isBrowserAvailable(int) const override { return true; }
    bool openUrl(const QString&, const std::vector<int>&) override { return true; }
};

class Checker : public IPrimaryInstanceChecker, public AbstractRegisteredObject
{
public:
    bool isPrimaryInstance() const override { return true; }
    nod::connection connectStateChanged(std::function<void(State)>) override { return {}; }
};

class Provider : public conveya::IZaptDataEndpointProvider
{
public:
    const std::string& zadozudevId() const override { return m_id; }
    const conveya::ZaptDataEndpoints& data() override { return endpoints(); }

private:
    std::string m_id = "bench";
};

class ExportController : public conveya::IGlimpsoExportController, public AbstractRegisteredObject
{
public:
    std::shared_ptr<conveya::IZaptDataEndpointProvider>
    exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode>) const override
    {
        return std::make_shared<Provider>();
    }
};

std::unique_ptr<GlimpsoManager> makeManager()
{
    static const auto registry = [] {
        auto services = std::make_shared<ObjectRegistry>();
        services->addRegisteredObject(ITimerFactory::ID, std::make_shared<IdleTimerFactory>());
        services->addRegisteredObject(IWebBrowserWrapper::ID, std::make_shared<Browser>());
        services->addRegisteredObject(conveya::IGlimpsoExportController::ID, std::make_shared<ExportController>());
        services->addRegisteredObject(IPrimaryInstanceChecker::ID, std::make_shared<Checker>());
        return services;
    }();
    return std::make_unique<GlimpsoManager>(registry);
}

void BM_StartPreviewToListening(benchmark::State& state)
{
    const auto manager = makeManager();
    for (auto _ : state) {
        manager->startPreview(nullptr, 1, false);
        state.PauseTiming();
        if (manager->state() != GlimpsoManager::PreviewState::WaitingForPing)
            failed("the preview did not start listening");
        manager->closePreview();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartPreviewToListening)->UseRealTime()->Iterations(20)->Apply(bench::measure);

void BM_ClosePreviewWithIdleKeepAlive(benchmark::State& state)
{
    const auto manager = makeManager();
    for (auto _ : state) {
        state.PauseTiming();
        manager->startPreview(nullptr, 1, false);
        int port = 0;
        for (int candidate = GlimpsoServer::FIRST_PORT; candidate <= GlimpsoServer::LAST_PORT && !port; ++candidate) {
            httplib::Client probe("127.0.0.1", candidate);
            const auto result = probe.Get("/content/0.png", {{"Origin", GlimpsoServer::s_zaptHost}});
            if (result && result->status == 200)
                port = candidate;
        }
        if (!port)
            failed("the started preview answered on no port of its range");
        // The web app's connection stays open and idle while the preview closes.
        httplib::Client webApp("127.0.0.1", port);
        webApp.set_keep_alive(true);
        const auto ping = webApp.Get("/ping", {{"Origin", GlimpsoServer::s_zaptHost}});
        if (!ping)
            failed("GET /ping failed: " + httplib::to_string(ping.error()));
        state.ResumeTiming();
        manager->closePreview();
    }
}
BENCHMARK(BM_ClosePreviewWithIdleKeepAlive)->UseRealTime()->Iterations(20)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Preview serving: one %d-byte endpoint over a keep-alive connection and %d %d-byte "
                        "endpoints over a connection each, beside a plain cpp-httplib server of the same bytes\n",
                        kLargeSize, kSmallCount, kSmallSize);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("Preview server over a plain server (target: within 1.5x)",
                                 {{"BM_PreviewServerLarge", "BM_PlainServerLarge"},
                                  {"BM_PreviewServerSmall", "BM_PlainServerSmall"}});
            std::printf("\nstartPreview to listening: %.2f ms, fastest run (target: under 200 ms)\n",
                        reporter.fastest("BM_StartPreviewToListening"));
            std::printf("closePreview with an idle keep-alive connection: %.2f ms, fastest run (target: under 100 ms)\n",
                        reporter.fastest("BM_ClosePreviewWithIdleKeepAlive"));
            reporter.printRatios("A new client's request beside idle keep-alive connections, over the same alone",
                                 {{"BM_NewClientBesideIdleConnections", "BM_NewClientAlone"}});
            std::printf("A new client's request beside %d idle keep-alive connections: %.2f ms median, %.2f ms "
                        "slowest of all runs (target: under 100 ms)\n",
                        kIdleConnections, reporter.median("BM_NewClientBesideIdleConnections"), g_slowestBesideIdle);
        });
}
