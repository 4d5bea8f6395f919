// Pictures at working size: the effects pipeline on a 4000 x 3000 ARGB picture with every effect on,
// beside copying, mirroring and smoothly scaling the same picture with Qt; the fallback copies of 50
// PNG and JPEG pictures fitted to their display sizes, beside decoding, scaling and encoding them
// with Qt directly; and their JSON form beside Base64 and a dump of the same bytes.

#include <Tessel/CropEffect.h>
#include <Tessel/HueColorizeEffect.h>
#include <Tessel/impl/ImageEffectsPipeline.h>
#include <Tessel/LegacyContentSerializer.h>
#include <Tessel/impl/TransparencyEffect.h>

#include <Content/Contents.h>
#include <Content/impl/ContentSourceSerializer.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include "BenchSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;

// The picture is shown 20 cm wide: 3,600 cropped pixels are 457 ppi there, reduced to 300.
const QSize kPictureSize(4000, 3000);
const QRect kCrop(200, 150, 3600, 2700);
const QSize kDisplaySize(20000, 15000);

// A photograph-like picture: smooth gradients with fine texture, opaque, a few near-white areas.
const QImage& picture()
{
    static const QImage image = [] {
        QImage result(kPictureSize, QImage::Format_ARGB32);
        for (int y = 0; y < result.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < result.width(); ++x) {
                const int texture = (x * 7 + y * 13) % 23;
                line[x] = qRgb((x / 16 + texture) % 256, (y / 12 + texture) % 256, ((x + y) / 28) % 256);
            }
        }
        return result;
    }();
    return image;
}

std::unique_ptr<ImageEffectsPipeline> everyEffect()
{
    auto pipeline = std::make_unique<ImageEffectsPipeline>();
    pipeline->setCropEffect(std::make_shared<CropEffect>(kCrop, kPictureSize));
    pipeline->setMirrorHorizontally(true);
    pipeline->setMirrorVertically(true);
    pipeline->setShowAsTransparent(true);
    pipeline->setShowColorizeEffect(true);
    pipeline->setHueColorizeEffect(std::make_shared<HueColorizeEffect>(0.6, 0.8, 0.7));
    pipeline->setTransparencyEffect(std::make_shared<TransparencyEffect>(0.25));
    return pipeline;
}

// The width the pipeline reduces the cropped picture to.
int reducedWidth()
{
    return everyEffect()->process(picture(), kDisplaySize).width();
}

// Qt scales smoothly on its pool threads: the pipeline's figures and their baseline count the CPU time
// of the whole process, or the baseline's scaling would hardly show.
void measureProcess(benchmark::internal::Benchmark* benchmark)
{
    measure(benchmark);
    benchmark->MeasureProcessCPUTime();
}

void RawCopyMirrorScale(benchmark::State& state)
{
    const int width = reducedWidth();
    for (auto _ : state) {
        QImage copy = picture().copy();
        benchmark::DoNotOptimize(copy.mirrored(true, true).scaledToWidth(width, Qt::SmoothTransformation));
    }
}
BENCHMARK(RawCopyMirrorScale)->Apply(measureProcess);

// A new pipeline each time: the first call also takes the mean gray level of the picture.
void ProcessFirstCall(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(everyEffect()->process(picture(), kDisplaySize));
}
BENCHMARK(ProcessFirstCall)->Apply(measureProcess);

void ProcessLaterCalls(benchmark::State& state)
{
    const auto pipeline = everyEffect();
    pipeline->process(picture(), kDisplaySize);
    for (auto _ : state)
        benchmark::DoNotOptimize(pipeline->process(picture(), kDisplaySize));
}
BENCHMARK(ProcessLaterCalls)->Apply(measureProcess);

// Fifty pictures of 800 x 600, every other one a JPEG, shown 3 or 4 cm wide: all are fitted.
constexpr int kStoredPictures = 50;

struct StoredPicture
{
    QString checksum;
    QString suffix;
    QByteArray format;
    QByteArray data;
    QSize displaySize;
};

QByteArray encoded(const QImage& image, const QByteArray& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

const std::vector<StoredPicture>& storedPictures()
{
    static const std::vector<StoredPicture> pictures = [] {
        std::vector<StoredPicture> result;
        for (int i = 0; i < kStoredPictures; ++i) {
            QImage image(800, 600, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb((x + 5 * i) % 256, (y * 3 + i) % 256, ((x ^ y) + 11 * i) % 256));
            const bool jpeg = i % 2 == 1;
            const QByteArray format = jpeg ? "JPG" : "PNG";
            const QSize display = i % 3 == 0 ? QSize(4000, 3000) : QSize(3000, 2250);
            result.push_back({QStringLiteral("picture%1").arg(i), jpeg ? "jpg" : "png", format, encoded(image, format),
                              display});
        }
        return result;
    }();
    return pictures;
}

struct Store
{
    QTemporaryDir root;
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> paths = std::make_shared<FileSystem::PathFactory>(provider);
    std::shared_ptr<content::ContentSourceSerializer> serializer = std::make_shared<content::ContentSourceSerializer>();
    LegacyContentSerializer legacy{paths, nullptr, nullptr, serializer};
    std::function<void(Store&, const QString&)> storeInto;
    int folders = 0;

    explicit Store(std::function<void(Store&, const QString&)> store = {}) : storeInto(std::move(store))
    {
        for (const StoredPicture& stored : storedPictures()) {
            auto content = std::make_shared<content::BasicContent>(stored.checksum);
            content->setPath(paths->createPath(root.filePath("library/" + stored.checksum + "." + stored.suffix)));
            content->setType(content::IMAGE_CONTENT_TYPE);
            content->setData(std::make_shared<QByteArray>(stored.data));
            legacy.putContentOnStorage(ILegacyContentSerializer::STORE_CONTENT | ILegacyContentSerializer::STORE_SIZE,
                                       content, stored.displaySize);
        }
    }

    void operator()(const QString& folder) { storeInto(*this, folder); }

    QString newFolder()
    {
        const QString folder = root.filePath(QStringLiteral("doc%1").arg(++folders));
        QDir().mkpath(folder);
        return folder;
    }
};

// What fitting one picture with Qt alone takes: decode, scale to 300 ppi at its display size,
// encode in its own format and write the file.
void fitWithQt(const StoredPicture& stored, const QString& folder)
{
    QBuffer buffer;
    buffer.setData(stored.data);
    buffer.open(QIODevice::ReadOnly);
    QImage image = QImageReader(&buffer).read();
    const float ppi = std::min(float(image.width()) / (float(stored.displaySize.width()) / 1000.0f / 2.54f),
                               float(image.height()) / (float(stored.displaySize.height()) / 1000.0f / 2.54f));
    if (ppi > 350.0f)
        image = image.scaledToWidth(int(std::round(image.width() * 300.0 / ppi)), Qt::SmoothTransformation);
    QFile file(folder + "/" + stored.checksum + "." + stored.suffix);
    file.open(QIODevice::WriteOnly);
    file.write(encoded(image, stored.format));
}

// Each round stores into an empty folder (an existing copy is never written again), made and
// removed outside the timing.
void intoNewFolders(benchmark::State& state, Store& store)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = store.newFolder();
        state.ResumeTiming();
        store(folder);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}

void RawFitPictures(benchmark::State& state)
{
    Store store([](Store&, const QString& folder) {
        for (const StoredPicture& stored : storedPictures())
            fitWithQt(stored, folder);
    });
    intoNewFolders(state, store);
}
BENCHMARK(RawFitPictures)->Apply(measure);

void StoreCachedContent(benchmark::State& state)
{
    Store store([&state](Store& self, const QString& folder) {
        if (!self.legacy.storeCachedContent(folder, true))
            state.SkipWithError("storing failed");
    });
    intoNewFolders(state, store);
}
BENCHMARK(StoreCachedContent)->Apply(measure);

void RawBase64Dump(benchmark::State& state)
{
    for (auto _ : state) {
        QJsonObject data;
        for (const StoredPicture& stored : storedPictures())
            data.insert(stored.checksum, QString::fromLatin1(stored.data.toBase64()));
        QJsonObject target;
        target.insert(QStringLiteral("Content"), QJsonObject{{QStringLiteral("data"), data}});
        benchmark::DoNotOptimize(QJsonDocument(target).toJson(QJsonDocument::Compact));
    }
}
BENCHMARK(RawBase64Dump)->Apply(measure);

void StoreCachedContentJson(benchmark::State& state)
{
    Store store;
    for (auto _ : state) {
        QJsonObject target;
        store.legacy.storeCachedContent(target);
        benchmark::DoNotOptimize(QJsonDocument(target).toJson(QJsonDocument::Compact));
    }
}
BENCHMARK(StoreCachedContentJson)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Pipeline: %d x %d ARGB picture, crop, both mirrors, near-white, colourise, transparency, "
                        "reduced to %d pixels wide\n",
                        bench::kPictureSize.width(), bench::kPictureSize.height(), bench::reducedWidth());
            qint64 bytes = 0;
            for (const auto& stored : bench::storedPictures())
                bytes += stored.data.size();
            std::printf("Content store: %d pictures of 800 x 600 (PNG and JPEG), %lld bytes\n", bench::kStoredPictures,
                        static_cast<long long>(bytes));
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Pipeline over copy, mirror and smooth scale, median process CPU time "
                                       "(target: later calls within 3x):",
                                       {{"ProcessLaterCalls", "RawCopyMirrorScale"},
                                        {"ProcessFirstCall", "RawCopyMirrorScale"}});
            reporter.printMedianRatios("Fallback copies over Qt decode, scale, encode and write (target: within 1.3x):",
                                       {{"StoreCachedContent", "RawFitPictures"}});
            reporter.printMedianRatios("JSON form over Base64 and dump (target: within 2x):",
                                       {{"StoreCachedContentJson", "RawBase64Dump"}});
        });
}
