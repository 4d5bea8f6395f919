// The base library's figures. Blocking GETs on loopback, each through a new client made by the
// client factory as the HTTP access service makes them, beside the same GETs on a bare
// QNetworkAccessManager with a nested event loop: the client's cost over Qt's own, in the CPU time of
// all threads (Qt's network thread does most of a request's work, the server's threads the same for
// both). The pictures:
// the largest QR code beside the QR library's own encoding, and a 10-minute waveform beside the
// bare averages its bars are made of.

#include "BenchSupport.h"

#include <Strata/IApplication.h>
#include <Strata/NetworkClientFactory.h>
#include <Strata/QrCode.h>
#include <Strata/WaveformRenderer.h>
#include <Strata/HttpProxySettings.h>

#include <Core/Logger.h>

#include <Wirely/testing/LoopbackHttpServer.h>

#include <httplib.h>
#include <qrcodegen/qrcodegen.hpp>

#include <QGuiApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace bench {
namespace {

constexpr int kGetsPerRun = 1000;

class BenchApplication : public IApplication
{
public:
    void readProxySettings(CHttpProxySettings* settings) override { settings->m_nMode = 2; }
    QString applicationName() const override { return QStringLiteral("VelmoraBench"); }
    JXV::Version applicationVersion() const override { return JXV::Version(QStringLiteral("1.0.0")); }
};

// One small answer on 127.0.0.1, served on the server's own threads.
class LoopbackServer : public JXV::network::LoopbackHttpServer
{
public:
    LoopbackServer()
        : LoopbackHttpServer([](httplib::Server& server) {
              server.Get("/", [](const httplib::Request&, httplib::Response& response) {
                  response.set_content("hello", "text/plain");
              });
              // Headers and body go out at once, not held back for the client's delayed acknowledgement.
              server.set_tcp_nodelay(true);
              // Short, so the program ends soon after the last run.
              server.set_keep_alive_timeout(1);
          })
    {
    }
    QString url() const { return LoopbackHttpServer::url(QStringLiteral("/")); }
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
BENCHMARK(ClientGets)->Apply(measureAllThreads);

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
BENCHMARK(RawGets)->Apply(measureAllThreads);

// The pictures.

// The largest code: 2331 lower-case letters fill version 40 at level MEDIUM in byte mode.
const QString& versionFortyText()
{
    static const QString text(2331, QLatin1Char('q'));
    return text;
}

void QrCodeVersion40(benchmark::State& state)
{
    const JXV::QrCode code;
    for (auto _ : state) {
        std::optional<QImage> image = code.generateQrCodeImageFromText(versionFortyText());
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(QrCodeVersion40)->Apply(measure);

// The raw library's encoding of the same bytes, without the picture.
void RawQrEncodeVersion40(benchmark::State& state)
{
    const QByteArray bytes = versionFortyText().toLatin1();
    for (auto _ : state) {
        qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(bytes.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(RawQrEncodeVersion40)->Apply(measure);

constexpr int kWaveformSampleRate = 44100;
constexpr int kWaveformSeconds = 600;
constexpr int kWaveformWidth = 2000;
constexpr int kWaveformHeight = 60;

const JXV::Media::WaveformSamples& tenMinutesOfSound()
{
    static const JXV::Media::WaveformSamples samples = [] {
        JXV::Media::WaveformSamples record;
        std::vector<double> series(static_cast<std::size_t>(kWaveformSampleRate) * kWaveformSeconds);
        std::minstd_rand engine(1);
        std::uniform_real_distribution<double> amplitude(-0.5, 0.5);
        for (double& sample : series)
            sample = amplitude(engine);
        record.channelSamples.emplace(QStringLiteral("left"), std::move(series));
        record.durationMs = kWaveformSeconds * 1000;
        return record;
    }();
    return samples;
}

void WaveformTenMinutes(benchmark::State& state)
{
    const JXV::content::WaveformRenderer renderer(tenMinutesOfSound());
    for (auto _ : state) {
        QPixmap pixmap = renderer.renderPixmap(QSize(kWaveformWidth, kWaveformHeight), QColor(Qt::black));
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(WaveformTenMinutes)->Apply(measure);

// The least the picture takes: the mean absolute amplitude of each bar's samples, nothing drawn.
void RawBarAverages(benchmark::State& state)
{
    const std::vector<double>& series = tenMinutesOfSound().channelSamples.begin()->second;
    const std::size_t perBar = series.size() / kWaveformWidth * 5;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t first = 0; first < series.size(); first += perBar) {
            double sum = 0;
            const std::size_t end = std::min(series.size(), first + perBar);
            for (std::size_t index = first; index < end; ++index)
                sum += std::abs(series[index]);
            total += sum / static_cast<double>(end - first);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(RawBarAverages)->Apply(measure);

void reportPictures(const RatioReporter& reporter)
{
    std::printf("\nQR code of a version-40 text: %.2f ms (median CPU; target under 20 ms), %.2fx the raw encoding\n",
                reporter.median("QrCodeVersion40"),
                reporter.median("QrCodeVersion40") / reporter.median("RawQrEncodeVersion40"));
    std::printf("10-minute 44.1 kHz waveform into %d px: %.2f ms (median CPU; target under 50 ms), %.2fx the bare bar averages\n",
                kWaveformWidth, reporter.median("WaveformTenMinutes"),
                reporter.median("WaveformTenMinutes") / reporter.median("RawBarAverages"));
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // The waveform is a pixmap, which needs a QGuiApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bench::BenchApplication host;
    IApplication::g_pInstance = &host;
    // As in the host, debug lines go nowhere.
    JXV::Logger::setSink([](JXV::LogStream::Level level, const std::string& text) {
        if (level != JXV::LogStream::Level::Debug)
            std::fprintf(stderr, "%s\n", text.c_str());
    });
    bench::LoopbackServer server;
    bench::g_server = &server;
    const int result = bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("%d blocking loopback GETs a run: a new client per request beside a bare manager\n",
                        bench::kGetsPerRun);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios(
                "Client GETs over bare Qt GETs, median CPU time of all threads (target: within 1.5x):",
                {{"ClientGets", "RawGets"}});
            bench::reportPictures(reporter);
        });
    IApplication::g_pInstance = nullptr;
    return result;
}
