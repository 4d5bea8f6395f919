// The content server's client and the package manager, each beside the bare Qt work it stands on, in
// the same run on the same warm heap: a list of 2,000 products with three HTML texts each read by the
// client beside a bare QDomDocument parse of the same reply (target: under 200 ms); a 300 MB package
// installed from a loopback server beside a bare streaming download of the same bytes with the same MD5
// test and file write (target: within 1.3 times), and the peak memory of each in a fresh run of this program
// (target: the install's under 2.5 times the package's size).

#include "BenchSupport.h"

#include <Trovia/impl/AssetPackageManager.h>
#include <Trovia/ContentServerWrapper.h>

#include <Wirely/impl/HttpAccess.h>
#include <Wirely/testing/LoopbackHttpServer.h>

#include <Strata/IApplication.h>
#include <Strata/NetworkClientFactory.h>
#include <Strata/HttpProxySettings.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/Logger.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/ApplicationMemory.h>
#include <Core/AsyncRequestFactory.h>

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

namespace bench {
namespace {

constexpr int kProducts = 2000;
constexpr std::size_t kPackageBytes = std::size_t(300) << 20;

class BenchApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override { settings->m_nMode = 2; }
    QString applicationName() const override { return QStringLiteral("VelmoraBench"); }
    JXV::Version applicationVersion() const override { return JXV::Version(QStringLiteral("1.0.0")); }
};

const QByteArray& productList()
{
    static const QByteArray list = [] {
        QByteArray xml = "<?xml version=\"1.0\"?><data><products>";
        for (int id = 0; id < kProducts; ++id) {
            const QByteArray number = QByteArray::number(id);
            xml += "<product><id>" + number + "</id><version>1." + number + "</version>"
                   "<title>&lt;b&gt;Package&lt;/b&gt; &amp;amp; " + number + "</title>"
                   "<shortDescription>&lt;p&gt;Pictures &lt;i&gt;and&lt;/i&gt; sounds for class " + number +
                   "&lt;/p&gt;</shortDescription><publisherName>Publisher &amp;lt;" + number +
                   "&amp;gt;</publisherName><installUrl>https://content.invalid/p/" + number +
                   ".jxap</installUrl><md5hash>0123456789abcdef0123456789abcdef</md5hash><fileSize>1000</fileSize>"
                   "</product>";
        }
        return xml + "</products></data>";
    }();
    return list;
}

const std::string& packageBody()
{
    static const std::string body = [] {
        std::string bytes(kPackageBytes, '\0');
        for (std::size_t index = 0; index < bytes.size(); ++index)
            bytes[index] = static_cast<char>('a' + index % 23);
        return bytes;
    }();
    return body;
}

std::string packageDigest()
{
    return QCryptographicHash::hash(QByteArray::fromRawData(packageBody().data(), int(packageBody().size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// The content server on 127.0.0.1: the list at /API/api.php naming package 12 at /packages/12.jxap.
class ServerStandIn : public JXV::network::LoopbackHttpServer
{
public:
    ServerStandIn()
        : LoopbackHttpServer([this](httplib::Server& server) {
              server.Post("/API/api.php", [this](const httplib::Request&, httplib::Response& response) {
                  response.set_content(m_list, "text/xml");
              });
              server.Get("/packages/12.jxap", [](const httplib::Request&, httplib::Response& response) {
                  JXV::network::setStreamedContent(response, packageBody(), "application/octet-stream");
              });
              server.set_tcp_nodelay(true);
              server.set_keep_alive_timeout(1);
          })
        , m_list("<data><products><product><id>12</id><version>1</version><installUrl>" + base() +
                 "/packages/12.jxap</installUrl><md5hash>" + packageDigest() + "</md5hash></product></products></data>")
    {
    }

private:
    // Made before the first request, which names the port.
    const std::string m_list;
};

QString g_serverBase;

QString serverUrl(const char* path) { return g_serverBase + QString::fromLatin1(path); }

void ClientReadsList(benchmark::State& state)
{
    const auto configuration = std::make_shared<JXV::ApplicationConfiguration>();
    configuration->setValue(QStringLiteral("ASSET_PACKAGE_LIBRARY_URL"), QStringLiteral("https://content.invalid/API/api.php"));
    const auto paths = std::make_shared<JXV::FileSystem::PathFactory>(std::shared_ptr<const JXV::FileSystem::PathProvider>());
    // No HTTP access: the client asks nothing and only reads the reply it is given.
    JXV::trovia::ContentServerWrapper client(paths, nullptr, configuration);
    for (auto _ : state) {
        client.readReply(productList());
        if (client.availablePackages().size() != std::size_t(kProducts))
            state.SkipWithError("products missing");
    }
}
BENCHMARK(ClientReadsList)->Apply(measure);

void RawDomParse(benchmark::State& state)
{
    for (auto _ : state) {
        QDomDocument document;
        if (!document.setContent(productList(), false))
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(RawDomParse)->Apply(measure);

// One install of package 12 into a fresh folder: the manager waits for the list, downloads, tests the
// MD5 and writes 12.jxap.
void installOnce()
{
    QTemporaryDir folder;
    auto provider = std::make_shared<JXV::FileSystem::PathProvider>();
    provider->registerPath(QStringLiteral("AssetPackages"), folder.path() + "/packages", {});
    provider->registerPath(QStringLiteral("AssetPreviewPackages"), folder.path() + "/previews", {});
    const auto paths = std::make_shared<JXV::FileSystem::PathFactory>(provider);
    const auto configuration = std::make_shared<JXV::ApplicationConfiguration>();
    configuration->setValue(QStringLiteral("ASSET_PACKAGE_LIBRARY_URL"), serverUrl("/API/api.php"));
    // The access holds its factories weakly.
    const auto clients = std::make_shared<JXV::network::NetworkClientFactory>();
    const auto requests = std::make_shared<JXV::AsyncRequestFactory>();
    const auto access = std::make_shared<JXV::network::HttpAccess>(clients, requests, nullptr,
                                                                    std::vector<JXV::network::AuthenticatorConfig>{});
    const auto client = std::make_shared<JXV::trovia::ContentServerWrapper>(paths, access, configuration);
    const auto manager = std::make_shared<JXV::trovia::AssetPackageManager>(
        paths, configuration, std::make_shared<JXV::ApplicationMemory>(), nullptr, nullptr, client, nullptr, nullptr);
    manager->setHttpAccess(access);
    bool added = false;
    manager->connectPackageAdded([&added] { added = true; });
    manager->init(nullptr, nullptr);
    manager->installAssetPackage(12, 0);
    while (!added)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QFile(folder.path() + "/packages/12.jxap").size() != qint64(kPackageBytes))
        std::fprintf(stderr, "the install wrote the wrong size\n");
}

// The same bytes downloaded on a bare QNetworkAccessManager, hashed and written as they arrive, as
// the install streams them (never the whole package in memory).
void downloadOnce()
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/12.jxap");
    bool written = file.open(QIODevice::WriteOnly);
    QCryptographicHash hash(QCryptographicHash::Md5);
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(serverUrl("/packages/12.jxap"))));
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        hash.addData(chunk);
        written = written && file.write(chunk) == chunk.size();
    };
    bool done = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
        take();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    reply->deleteLater();
    file.close();
    if (!written || hash.result().toHex().toStdString() != packageDigest() || file.size() != qint64(kPackageBytes))
        std::fprintf(stderr, "the bare download failed\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Three runs of a 300 MB package, charged with every thread's CPU time: Qt reads the socket on its
// own thread, and the loopback server runs in this process for both sides alike.
void threeRunsAllThreads(benchmark::internal::Benchmark* benchmark)
{
    measureAllThreads(benchmark);
    benchmark->Repetitions(3);
}

void ManagerInstall300MB(benchmark::State& state)
{
    for (auto _ : state)
        installOnce();
}
BENCHMARK(ManagerInstall300MB)->Apply(threeRunsAllThreads);

void RawDownload300MB(benchmark::State& state)
{
    for (auto _ : state)
        downloadOnce();
}
BENCHMARK(RawDownload300MB)->Apply(threeRunsAllThreads);

// The peak resident memory of this program run again to do one job against this run's server.
long peakKilobytes(const char* job)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    const std::string command = std::string(self) + " --peak-job " + job + " " + g_serverBase.toStdString();
    std::FILE* run = popen(command.c_str(), "r");
    if (!run)
        return -1;
    long kilobytes = -1;
    if (std::fscanf(run, "%ld", &kilobytes) != 1)
        kilobytes = -1;
    return pclose(run) == 0 ? kilobytes : -1;
}

void report(const RatioReporter& reporter)
{
    reporter.printRatios("Framework over bare (targets: the list under 200 ms; the install within 1.3x)",
                         {{"ClientReadsList", "RawDomParse"}, {"ManagerInstall300MB", "RawDownload300MB"}});
    std::printf("ClientReadsList: %.1f ms median CPU time (target under 200 ms)\n", reporter.median("ClientReadsList"));
    const long install = peakKilobytes("install");
    const long bare = peakKilobytes("download");
    const double packageKilobytes = double(kPackageBytes) / 1024.0;
    std::printf("\nPeak memory of a fresh run: install %ld KB (%.2fx the package; target under 2.5x), "
                "bare download %ld KB (%.2fx)\n",
                install, install / packageKilobytes, bare, bare / packageKilobytes);
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::BenchApplication host;
    IApplication::g_pInstance = &host;
    JXV::Logger::setSink([](JXV::LogStream::Level level, const std::string& text) {
        if (level == JXV::LogStream::Level::Warning)
            std::fprintf(stderr, "%s\n", text.c_str());
    });
    int result = 0;
    if (argc == 4 && std::strcmp(argv[1], "--peak-job") == 0) {
        // A child run: its own high-water mark, against its parent's server.
        bench::warmHeap();
        bench::g_serverBase = QString::fromLatin1(argv[3]);
        if (std::strcmp(argv[2], "install") == 0)
            bench::installOnce();
        else
            bench::downloadOnce();
        std::printf("%ld\n", bench::ownPeakKilobytes());
    } else {
        bench::ServerStandIn server;
        bench::g_serverBase = server.url("");
        bench::packageBody();
        result = bench::runOnWarmHeap(
            argc, argv,
            [] { std::printf("The content server's client and the package manager beside bare Qt, on 127.0.0.1\n"); },
            [](const bench::RatioReporter& reporter) { bench::report(reporter); });
    }
    IApplication::g_pInstance = nullptr;
    return result;
}
