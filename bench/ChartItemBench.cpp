// Chart legends of 100 and 1,000 rows laid out with the host's Qt font metrics: after a font change
// (every label measured again) and after a resize (the measured labels reused), beside measuring
// the same labels once through the provider. And a page of 1,000 of the host's sample charts saved
// and loaded through the host's document road, beside nlohmann's own dump and parse of the same JSON,
// with the application memory's file saves counted per load.


#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramItem.h>
#include <Tessel/diagram/impl/DiagramLegend.h>

#include <Core/OffscreenPlatform.h>

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"
#include "QtFontMetrics.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>

#include <Core/ApplicationMemory.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::diagram;

Font legendFont(int pointSize)
{
    Font font("DejaVu Sans");
    font.setPointSize(pointSize);
    return font;
}

struct BenchLegend
{
    std::shared_ptr<DiagramData> data = std::make_shared<DiagramData>();
    std::unique_ptr<DiagramLegend> legend;

    explicit BenchLegend(int rows)
    {
        data->removeDataElement(0);
        for (int i = 0; i < rows; ++i) {
            data->appendDataElement();
            data->setLabel(std::size_t(i), UniString(("animal " + std::to_string(i)).c_str()));
        }
        legend = std::make_unique<DiagramLegend>(data, qtProvider());
        legend->setFont(legendFont(140));
        legend->setIdealShapeforWidth({{0, 7000}, 10000, 0});
    }
};

BenchLegend& legendOf(int rows)
{
    static std::map<int, std::unique_ptr<BenchLegend>> legends;
    auto& legend = legends[rows];
    if (!legend)
        legend = std::make_unique<BenchLegend>(rows);
    return *legend;
}

// A font change discards the layout; the next request measures every label again.
void LegendLayoutAfterFontChange(benchmark::State& state)
{
    DiagramLegend& legend = *legendOf(int(state.range(0))).legend;
    int size = 140;
    for (auto _ : state) {
        size = size == 140 ? 141 : 140;
        legend.setFont(legendFont(size));
        benchmark::DoNotOptimize(std::as_const(legend).layout().get());
    }
}
BENCHMARK(LegendLayoutAfterFontChange)->Arg(100)->Arg(1000)->Apply(measure)->Unit(benchmark::kMicrosecond);

// A new width lays the legend out again from the measured labels.
void LegendLayoutAfterResize(benchmark::State& state)
{
    DiagramLegend& legend = *legendOf(int(state.range(0))).legend;
    exercise::Rectangle shape = legend.shape();
    for (auto _ : state) {
        shape.width = shape.width == 10000 ? 9000 : 10000;
        legend.setShape(shape);
        benchmark::DoNotOptimize(std::as_const(legend).layout().get());
    }
}
BENCHMARK(LegendLayoutAfterResize)->Arg(100)->Arg(1000)->Apply(measure)->Unit(benchmark::kMicrosecond);

// The labels and the line height of one layout, each measured once.
void MeasureLegendLabels(benchmark::State& state)
{
    const BenchLegend& bench = legendOf(int(state.range(0)));
    const auto provider = qtProvider();
    const Font font = legendFont(140);
    for (auto _ : state) {
        benchmark::DoNotOptimize(provider->height(font));
        for (const DiagramDataElement& row : bench.data->data())
            benchmark::DoNotOptimize(provider->boundingRect(font, row.label()));
    }
}
BENCHMARK(MeasureLegendLabels)->Arg(100)->Arg(1000)->Apply(measure)->Unit(benchmark::kMicrosecond);

// Chart items through the document road.


constexpr std::size_t kCharts = 1000;

// The host's application memory as a file, counting its saves: charts store the user's settings
// whenever one is read.
struct ChartRoad : ModelLibraries
{
    QTemporaryDir folder;
    std::shared_ptr<JXV::FileApplicationMemory> memory = installFileMemory(*this, folder);
    std::shared_ptr<JXV::worksheet::model::INode> document = chartDocument(*nodeFactory);
    std::string text = JXV::Host::DocumentTree::writeText(document);

    static std::shared_ptr<JXV::FileApplicationMemory> installFileMemory(ModelLibraries& libraries,
                                                                         const QTemporaryDir& folder)
    {
        auto memory = std::make_shared<JXV::FileApplicationMemory>(folder.filePath("memory.json"));
        libraries.handler->getObjectRegistry()->addRegisteredObject(JXV::IApplicationMemory::ID, memory);
        return memory;
    }

    // The host's sample chart, kCharts times on one page.
    static std::shared_ptr<JXV::worksheet::model::INode> chartDocument(JXV::worksheet::model::INodeFactory& factory)
    {
        const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
        const auto page = document->hierarchy()->child(0);
        // Bar, column and pie charts by turns: reading them changes the stored settings every time.
        const DiagramType kinds[] = {DiagramType::BarChart, DiagramType::ColumnChart, DiagramType::PieChart};
        for (std::size_t i = 0; i < kCharts; ++i) {
            JXV::Host::addSampleChartItems(factory, *document);
            const auto chart = std::dynamic_pointer_cast<IDiagramItem>(
                page->hierarchy()->child(page->hierarchy()->childCount() - 1));
            chart->graph().setDiagramType(kinds[i % 3]);
        }
        return document;
    }
};

ChartRoad& chartRoad()
{
    static ChartRoad instance;
    return instance;
}

struct SaveCount
{
    std::size_t loads = 0;
    std::size_t saves = 0;
} chartLoadSaves;

// Loads run as the host runs them: the event loop turns after each, and the memory saves then.
void chartLoadLoop(benchmark::State& state)
{
    ChartRoad& road = chartRoad();
    QCoreApplication::processEvents();
    const std::size_t savesBefore = road.memory->saveCount();
    std::size_t loads = 0;
    for (auto _ : state) {
        auto document = JXV::Host::DocumentTree::read(JXV::serialization::parseJson(road.text), road.factoryManager,
                                                      road.nodeFactory);
        benchmark::DoNotOptimize(document.get());
        state.PauseTiming();
        QCoreApplication::processEvents();
        ++loads;
        state.ResumeTiming();
    }
    chartLoadSaves.loads += loads;
    chartLoadSaves.saves += road.memory->saveCount() - savesBefore;
}

// Registered first thing in main, after the application object the charts' font metrics need.
void registerChartRoad()
{
    benchmark::RegisterBenchmark("ChartRawDump", [](benchmark::State& state) { rawDump(state, chartRoad().text); })
        ->Apply(measure);
    benchmark::RegisterBenchmark("ChartSave", [](benchmark::State& state) { saveLoop(state, chartRoad().document); })
        ->Apply(measure);
    benchmark::RegisterBenchmark("ChartRawParse", [](benchmark::State& state) { rawParse(state, chartRoad().text); })
        ->Apply(measure);
    benchmark::RegisterBenchmark("ChartLoad", chartLoadLoop)->Apply(measure);
}


} // namespace bench

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    QGuiApplication application(argc, argv);
    bench::registerChartRoad();
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Legends of 100 and 1,000 rows (\"animal N\" in DejaVu Sans, 10000 units wide) laid out with "
                        "Qt's font metrics\n");
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nLegend layout, median CPU time per call:\n");
            for (const char* rows : {"100", "1000"})
                std::printf("  %5s rows: after a font change %.1f us, after a resize %.1f us, measuring the labels "
                            "%.1f us\n",
                            rows, reporter.median(std::string("LegendLayoutAfterFontChange/") + rows),
                            reporter.median(std::string("LegendLayoutAfterResize/") + rows),
                            reporter.median(std::string("MeasureLegendLabels/") + rows));
            reporter.printMedianRatios(
                "Layout after a font change over measuring its labels, median CPU time (the rest is the column "
                "search and the placing):",
                {{"LegendLayoutAfterFontChange/100", "MeasureLegendLabels/100"},
                 {"LegendLayoutAfterFontChange/1000", "MeasureLegendLabels/1000"}});
            reporter.printMedianRatios("1,000 rows over 100 rows, median CPU time (linear: 10x):",
                                       {{"LegendLayoutAfterFontChange/1000", "LegendLayoutAfterFontChange/100"},
                                        {"LegendLayoutAfterResize/1000", "LegendLayoutAfterResize/100"}});
            reporter.printMedianRatios("1,000 charts through the document road over raw JSON, median CPU time "
                                       "(target: within 6x):",
                                       {{"ChartSave", "ChartRawDump"}, {"ChartLoad", "ChartRawParse"}});
            if (bench::chartLoadSaves.loads > 0)
                std::printf("\nApplication-memory file saves per load: %.2f (%zu saves in %zu loads; target: at most 1)\n",
                            double(bench::chartLoadSaves.saves) / double(bench::chartLoadSaves.loads),
                            bench::chartLoadSaves.saves, bench::chartLoadSaves.loads);
        });
}
