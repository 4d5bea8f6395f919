// Save and load, through the host's document road, of a page of 1,000 number comparison, number
// operations, operator field, verifiable table, clock, text line and text table items
// beside nlohmann's own dump and parse of the same JSON; and the transparency effect drawing a
// 4000 x 3000 picture (the median of ten calls) beside Qt's conversion of it to ARGB32. Prints the
// ratios and the effect's time beside their targets.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/impl/TransparencyEffect.h>

#include <QImage>

#include <string>

namespace bench {

using JXV::serialization::Json;
using namespace JXV::worksheet::model;

constexpr std::size_t kItems = 1000;

// A one-page document holding count items of the kinds with fonts of their own, each with values
// other than its defaults.
std::shared_ptr<INode> fontItemsDocument(INodeFactory& factory, std::size_t count)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    const auto page = document->hierarchy()->child(0);
    while (page->hierarchy()->childCount() < count) {
        JXV::Host::addSampleNumberItems(factory, *document);
        JXV::Host::addSampleFontItems(factory, *document);
        JXV::Host::addSampleTextLineAndTableItems(factory, *document);
    }
    while (page->hierarchy()->childCount() > count)
        page->hierarchy()->removeChildAt(page->hierarchy()->childCount() - 1);
    return document;
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> document = fontItemsDocument(*nodeFactory, kItems);
    std::string text = JXV::Host::DocumentTree::writeText(document);
};

Road& road()
{
    static Road instance;
    return instance;
}

const QImage& picture()
{
    static const QImage image = [] {
        QImage made(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < made.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(made.scanLine(y));
            for (int x = 0; x < made.width(); ++x)
                line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
        }
        return made;
    }();
    return image;
}

[[maybe_unused]] const bool kRoadRegistered = registerDocumentRoad(&road);

void Convert(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture().convertToFormat(QImage::Format_ARGB32));
}

void Process(benchmark::State& state)
{
    const TransparencyEffect effect(0.25);
    for (auto _ : state)
        benchmark::DoNotOptimize(effect.process(picture()));
}

// Ten single calls, so the median is the median of ten. Qt converts large pictures on its pool
// threads, so both sides count the CPU time of the whole process.
void tenCalls(benchmark::internal::Benchmark* benchmark)
{
    measure(benchmark);
    benchmark->Repetitions(10)->Iterations(1)->MeasureProcessCPUTime();
}

BENCHMARK(Convert)->Apply(tenCalls);
BENCHMARK(Process)->Apply(tenCalls);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Items: %zu on one page (%zu bytes); picture %d x %d\n",
                        bench::road().document->hierarchy()->child(0)->hierarchy()->childCount(),
                        bench::road().text.size(), bench::picture().width(), bench::picture().height());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"Save", "RawDump"}, {"Load", "RawParse"}});
            reporter.printMedianRatios(
                "Transparency over the ARGB32 conversion, median process CPU time of ten (target: within 4x):",
                {{"Process", "Convert"}});
            std::printf("Transparency on 4000 x 3000: %.2f ms median process CPU time (target: under 100 ms)\n",
                        reporter.median("Process"));
        });
}
