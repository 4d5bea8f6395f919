// The print shop's order upload: createOrder with a 10 MB and a 100 MB PDF against the loopback print shop
// (the order form, then the status question), beside a bare cpp-httplib client posting the same parts to
// the same fake in the same run, and, for comparison, the same forms through a bare QNetworkAccessManager (the
// stack the access service runs on). Also the peak memory growth of one 100 MB order against the PDF's size.

#include "BenchSupport.h"

#include <Dodidure/tests/FakePrintShop.h>
#include <Dodidure/TablePrintManager.h>

#include <Dodidure/impl/CPrinteryServer.h>
#include <Wirely/impl/HttpAccess.h>
#include <Strata/NetworkClientFactory.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/AsyncRequestFactory.h>

#include <Core/Logger.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cstdio>

namespace bench {
namespace {

using namespace JXV::printery;
using namespace JXV::printery::test;

class BenchApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override { settings->m_nMode = 2; }
    QString applicationName() const override { return QStringLiteral("VelmoraBench"); }
    // The forms posted by hand below carry this same 1.0.0 as jxvVersion.
    JXV::Version applicationVersion() const override { return JXV::Version(QStringLiteral("1.0.0")); }
};

// Members are built in declaration order, and the later ones take the earlier ones: access needs
// clients and requests, and client needs printManager, access and configuration. Moving client or
// access up would hand them pointers that are not yet set.
struct Fixture
{
    Fixture()
    {
        // The fake shop runs in this process, so whatever it kept of an upload would count towards
        // the peak memory measured in main.
        shop.keepAtMost(64 * 1024);
        shop.setReply("createOrder", R"({"status":"success","orderId":"17"})");
        shop.setReply("orderStatus", R"({"status":"success","orderStatus":"10"})");
        // The constructor body runs after client has been built, so the address reaches the client
        // through the shared configuration and not through its constructor.
        configuration->setValue(CPrinteryServer::PRODUCTION_URL_KEY, shop.productionUrl());
    }
    FakePrintShop shop;
    std::shared_ptr<TablePrintManager> printManager = std::make_shared<TablePrintManager>();
    std::shared_ptr<JXV::ApplicationConfiguration> configuration = std::make_shared<JXV::ApplicationConfiguration>();
    std::shared_ptr<JXV::network::NetworkClientFactory> clients = std::make_shared<JXV::network::NetworkClientFactory>();
    std::shared_ptr<JXV::AsyncRequestFactory> requests = std::make_shared<JXV::AsyncRequestFactory>();
    std::shared_ptr<JXV::network::HttpAccess> access = std::make_shared<JXV::network::HttpAccess>(
        clients, requests, nullptr, std::vector<JXV::network::AuthenticatorConfig>{});
    CPrinteryServer client{printManager, access, configuration, 60};
};

// Points to the fixture on main's stack without owning it. The benchmarks are plain functions and
// find the shop and the client here, so it must be set before any of them, or description(), runs.
Fixture* g_fixture = nullptr;

// Not a real PDF, just bytes of the right length: the letters a to w over and over, with index 23
// starting again at a. The size is cast to int, so megabytes has to stay below 2048.
QByteArray pdfOf(std::size_t megabytes)
{
    QByteArray pdf(static_cast<int>(megabytes << 20), Qt::Uninitialized);
    for (int index = 0; index < pdf.size(); ++index)
        pdf[index] = static_cast<char>('a' + index % 23);
    return pdf;
}

OrderDescription description() { return OrderDescription(g_fixture->printManager); }

void createOrders(benchmark::State& state, std::size_t megabytes)
{
    const QByteArray pdf = pdfOf(megabytes);
    for (auto _ : state) {
        const auto result = g_fixture->client.createOrder(description(), pdf, 120);
        // A first value of 1 is what counts as a created order; any other skips the benchmark with
        // the client's own message.
        if (result.first != 1)
            state.SkipWithError(g_fixture->client.lastErrorMessage().toStdString().c_str());
    }
}
// The added "min" statistic picks the fastest of the five repetitions, so a slow first upload does
// not weigh on it: 900, 610, 600, 620 and 605 ms give 600.
void upload(benchmark::internal::Benchmark* benchmark)
{
    // One upload per run, five runs: the first of each side pays for its connection and the heap.
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime()->ComputeStatistics(
        "min", [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); });
}

void CreateOrder10MB(benchmark::State& state) { createOrders(state, 10); }
void CreateOrder100MB(benchmark::State& state) { createOrders(state, 100); }
BENCHMARK(CreateOrder10MB)->Apply(upload);
BENCHMARK(CreateOrder100MB)->Apply(upload);

// The baseline sends what an order upload needs and nothing more: the order form, then the status
// question, with the payload and both forms prepared before the timing starts.
void rawPosts(benchmark::State& state, std::size_t megabytes)
{
    const QByteArray pdf = pdfOf(megabytes);
    const std::string content(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    const std::string order = description().toJson().dump();
    const QString base = g_fixture->shop.productionUrl();
    httplib::Client http(base.toStdString());
    http.set_read_timeout(120, 0);
    http.set_write_timeout(120, 0);
    // Each item is name, content, file name and content type. The empty file names make plain
    // fields; printContent alone goes out as a file.
    const httplib::MultipartFormDataItems form = {{"action", "createOrder", "", ""},
                                                 {"orderDescription", order, "", ""},
                                                 {"printContent", content, "content.pdf", "application/octet-stream"},
                                                 {"jxvVersion", "1.0.0", "", ""}};
    const httplib::MultipartFormDataItems status = {
        {"action", "orderStatus", "", ""}, {"orderId", "17", "", ""}, {"jxvVersion", "1.0.0", "", ""}};
    for (auto _ : state) {
        const auto created = http.Post("/api.php", form);
        const auto asked = http.Post("/api.php", status);
        // A post that got no response yields an empty result, so both are tested before their
        // status is read.
        if (!created || !asked || created->status != 200 || asked->status != 200)
            state.SkipWithError("raw post failed");
    }
}
void RawPost10MB(benchmark::State& state) { rawPosts(state, 10); }
void RawPost100MB(benchmark::State& state) { rawPosts(state, 100); }
BENCHMARK(RawPost10MB)->Apply(upload);
BENCHMARK(RawPost100MB)->Apply(upload);

// The same two forms through a bare QNetworkAccessManager: the network stack the access service runs on.
QHttpPart qtTextPart(const char* name, const QByteArray& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value);
    return part;
}

// Sends one form and blocks until the reply is finished, which makes Qt's asynchronous call
// comparable with the blocking clients. It returns false on any network error.
bool qtPost(QNetworkAccessManager& manager, const QUrl& url, std::vector<QHttpPart> parts)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (QHttpPart& part : parts)
        form->append(part);
    QNetworkReply* reply = manager.post(QNetworkRequest(url), form);
    // The manager reads the form while it uploads, so the form must outlive post(). As a child of
    // the reply it lives as long as the reply and is deleted along with it.
    form->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The nested loop drives the upload and ends on the reply's finished signal. The signal cannot
    // be missed, because it is delivered from event processing, which starts here, after the
    // connection is made.
    loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

void qtPosts(benchmark::State& state, std::size_t megabytes)
{
    const QByteArray pdf = pdfOf(megabytes);
    const QByteArray order = QByteArray::fromStdString(description().toJson().dump());
    const QUrl url(g_fixture->shop.productionUrl() + QStringLiteral("/api.php"));
    // One manager serves all the posts of a run, so the status question may travel over the
    // connection that the order opened.
    QNetworkAccessManager manager;
    for (auto _ : state) {
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"printContent\"; filename=\"content.pdf\""));
        // The part shares the array's data instead of copying it, so rebuilding the part in each
        // iteration costs little beside the upload.
        file.setBody(pdf);
        const bool created = qtPost(manager, url, {qtTextPart("action", "createOrder"), qtTextPart("orderDescription", order),
                                                   file, qtTextPart("jxvVersion", "1.0.0")});
        const bool asked = qtPost(manager, url, {qtTextPart("action", "orderStatus"), qtTextPart("orderId", "17"),
                                                 qtTextPart("jxvVersion", "1.0.0")});
        if (!created || !asked)
            state.SkipWithError("Qt post failed");
    }
}
void QtPost10MB(benchmark::State& state) { qtPosts(state, 10); }
void QtPost100MB(benchmark::State& state) { qtPosts(state, 100); }
BENCHMARK(QtPost10MB)->Apply(upload);
BENCHMARK(QtPost100MB)->Apply(upload);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::BenchApplication host;
    // The host is installed before the fixture is built, so that the services created there
    // already find an application, and it is removed again after the last benchmark.
    IApplication::g_pInstance = &host;
    // Warnings go to stderr, apart from the results on stdout; messages of other levels are
    // dropped.
    JXV::Logger::setSink([](JXV::LogStream::Level level, const std::string& text) {
        if (level == JXV::LogStream::Level::Warning)
            std::fprintf(stderr, "%s\n", text.c_str());
    });
    bench::Fixture fixture;
    bench::g_fixture = &fixture;

    // Peak memory growth of one 100 MB order, the PDF itself made before the mark (the fake keeps 64 KB).
    const QByteArray pdf = bench::pdfOf(100);
    // A process's peak never falls, so this measurement must come before the benchmarks. After
    // several 100 MB uploads the peak would already be high, and one more order would seem to need
    // no memory.
    const long before = bench::ownPeakKilobytes();
    const bool created = fixture.client.createOrder(bench::description(), pdf, 120).first == 1;
    const long after = bench::ownPeakKilobytes();
    // The order's form is the first one the shop received, the status question coming second. With
    // no form at all, the size is reported as 0.
    const std::size_t received = fixture.shop.forms().empty() ? 0 : fixture.shop.forms().front().bodySize;

    const int result = bench::runOnWarmHeap(
        argc, argv, [] { std::printf("The print shop's order upload beside a bare cpp-httplib client, on 127.0.0.1\n"); },
        [&, created, received](const bench::RatioReporter& reporter) {
            const std::vector<std::pair<const char*, const char*>> pairs = {{"CreateOrder10MB", "RawPost10MB"},
                                                                            {"CreateOrder100MB", "RawPost100MB"}};
            // Both clients wait on the loopback shop on other threads: real time, pinned to one core.
            reporter.printRatios("createOrder over the bare client:", pairs);
            reporter.printRatios("For comparison, the same forms through a bare QNetworkAccessManager:",
                                 {{"CreateOrder10MB", "QtPost10MB"}, {"CreateOrder100MB", "QtPost100MB"},
                                  {"QtPost10MB", "RawPost10MB"}, {"QtPost100MB", "RawPost100MB"}});
            std::printf("createOrder 10 MB: fastest %.1f ms\n", reporter.fastest("CreateOrder10MB"));
            std::printf("targets: within 1.5x of the bare client; 10 MB under 1 s\n");
            // The growth is in kilobytes and is divided by the 102,400 KB of the PDF, so a peak
            // that rises by 204,800 KB prints as 2.00x. A failed order is printed as FAILED, since
            // its figure says nothing about a full upload.
            std::printf("peak memory growth of one 100 MB order (%s, %zu bytes of parts received): %.2fx the PDF "
                        "(target: under 3x)\n",
                        created ? "created" : "FAILED", received, static_cast<double>(after - before) / (100.0 * 1024.0));
        });
    IApplication::g_pInstance = nullptr;
    return result;
}
