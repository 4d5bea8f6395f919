// The built-in table formats' previews: rendering all five full-size previews and the first set
// scaled to 64 pixels, beside filling images of the same sizes and beside the same pictures painted
// and scaled by hand, and the peak memory of each, taken
// in a fresh run of this program.

#include <Tessel/table/TableXFormatManager.h>

#include <Core/OffscreenPlatform.h>

#include "BenchSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using JXV::worksheet::model::tableX::TableXFormatManager;

constexpr int kScaledHeight = 64;

// All previews and the first scaled set, as a host showing the formats makes them.
std::shared_ptr<TableXFormatManager> renderPreviews()
{
    auto manager = std::make_shared<TableXFormatManager>();
    const auto ids = manager->formatIDList();
    for (const std::string& id : ids)
        manager->createPreview(id);
    for (const std::string& id : ids)
        benchmark::DoNotOptimize(manager->preview(id, kScaledHeight).get());
    return manager;
}

// The sizes of the pictures the previews keep: full size and scaled, per format.
std::vector<QSize> measuredSizes()
{
    const auto manager = renderPreviews();
    std::vector<QSize> found;
    for (const std::string& id : manager->formatIDList()) {
        found.push_back(manager->fullSizePreview(id)->size());
        found.push_back(manager->preview(id, kScaledHeight)->size());
    }
    return found;
}

const std::vector<QSize>& pictureSizes()
{
    static const std::vector<QSize> sizes = measuredSizes();
    return sizes;
}

// "w x h,w x h,...", for a fresh run that must not render to learn the sizes.
std::string sizesText()
{
    std::string text;
    for (const QSize& size : pictureSizes()) {
        if (!text.empty())
            text += ',';
        text += std::to_string(size.width());
        text += 'x';
        text += std::to_string(size.height());
    }
    return text;
}

std::vector<QSize> sizesFromText(const std::string& text)
{
    std::vector<QSize> sizes;
    int width = 0;
    int height = 0;
    int consumed = 0;
    for (const char* at = text.c_str(); std::sscanf(at, "%dx%d%n", &width, &height, &consumed) == 2;) {
        sizes.emplace_back(width, height);
        at += consumed;
        if (*at != ',')
            break;
        ++at;
    }
    return sizes;
}

// The raw work: images of the same sizes, each filled once.
std::vector<QImage> fillImages(const std::vector<QSize>& sizes)
{
    std::vector<QImage> images;
    for (const QSize& size : sizes) {
        images.emplace_back(size, QImage::Format_RGB32);
        images.back().fill(Qt::white);
    }
    return images;
}

void RawFill(benchmark::State& state)
{
    pictureSizes();
    for (auto _ : state)
        benchmark::DoNotOptimize(fillImages(pictureSizes()).data());
}
// Painting hands bands of a large image to Qt's thread pool: both sides count every thread's CPU time.
BENCHMARK(RawFill)->Apply(measureAllThreads);

// The same job by hand, the table model left out: each full-size picture filled white and painted
// with its 4 x 4 cells, then smooth-scaled to the preview height as the previews are. Filling alone
// leaves out the scaling, which is most of the work.
std::vector<QImage> paintAndScale(const std::vector<QSize>& sizes)
{
    std::vector<QImage> images;
    for (std::size_t i = 0; i < sizes.size(); i += 2) {
        const QSize size = sizes[i];
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    painter.fillRect(QRect(column * size.width() / 4, row * size.height() / 4, size.width() / 4,
                                           size.height() / 4),
                                     (row + column) % 2 ? QColor(200, 220, 240) : QColor(90, 120, 160));
        }
        images.push_back(image.scaledToHeight(kScaledHeight, Qt::SmoothTransformation));
        images.push_back(std::move(image));
    }
    return images;
}

void PaintedAndScaled(benchmark::State& state)
{
    pictureSizes();
    for (auto _ : state)
        benchmark::DoNotOptimize(paintAndScale(pictureSizes()).data());
}
BENCHMARK(PaintedAndScaled)->Apply(measureAllThreads);

void Previews(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPreviews().get());
}
BENCHMARK(Previews)->Apply(measureAllThreads);

// In a fresh run: how far one job raises the peak, the results kept until it is read.
int runPeakJob(const std::string& job, const std::string& sizes)
{
    const std::vector<QSize> rawSizes = sizesFromText(sizes);
    const long before = ownPeakKilobytes();
    if (job == "previews") {
        const auto manager = renderPreviews();
        std::printf("%ld\n", ownPeakKilobytes() - before);
    } else {
        const auto images = fillImages(rawSizes);
        std::printf("%ld\n", ownPeakKilobytes() - before);
    }
    return 0;
}

// The median growth of five fresh runs of the job; -1 when a run failed.
long medianPeakGrowth(const char* job)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    long runs[5];
    for (long& run : runs) {
        run = -1;
        const std::string command = std::string(self) + " --peak-job " + job + " " + sizesText();
        if (std::FILE* process = popen(command.c_str(), "r")) {
            if (std::fscanf(process, "%ld", &run) != 1)
                run = -1;
            if (pclose(process) != 0)
                run = -1;
        }
    }
    std::sort(std::begin(runs), std::end(runs));
    return runs[2];
}

} // namespace bench

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    QGuiApplication application(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--peak-job")
        return bench::runPeakJob(argv[2], argv[3]);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Five built-in table formats: full-size previews and the first set %d pixels high; "
                        "the raw side fills %zu images of the same sizes\n",
                        bench::kScaledHeight, bench::pictureSizes().size());
        },
        [](const bench::RatioReporter& reporter) {
            // The fill is a small part of the job: printed for scale, the target is judged on the same job below.
            reporter.printMedianRatios("Previews over filling the same images, median CPU time of all threads (for scale):",
                                       {{"Previews", "RawFill"}});
            reporter.printMedianRatios("Previews over the same job by hand (pictures filled, cells painted, scaled), "
                                       "median CPU time of all threads (target: within 3x):",
                                       {{"Previews", "PaintedAndScaled"}});
            const long previews = bench::medianPeakGrowth("previews");
            const long raw = bench::medianPeakGrowth("raw");
            std::printf("\nPeak memory growth (VmHWM, median of 5 fresh runs): previews %.1f MB, raw fill %.1f MB "
                        "(target: previews under 100 MB)\n",
                        previews / 1024.0, raw / 1024.0);
        });
}
