// Interactive documents exported: a 20-page document of 40 items per page with mixed behaviours, and
// one page of 500 movable items. Each export (z marking, graph building, folding, numbering, reset
// lists, node references and writing both halves) is measured beside a build of the same graph from an
// identical fresh document, without folding or writing; the ratio is printed, and for the mixed
// document the export time beside its target of under 1 s.
// Export per item: one page of 1,000, 4,000 and 10,000 movable items, whose CPU time per item must
// stay within 1.5x from the smallest page to the largest (slots that feed every item of a page join in
// linear time).
// Simulated: one step of a page of 50 items that move by dragging and toggle their visibility, with a
// click on one of them in every step, beside a loop calling process on the same nodes in the same
// order; the step time is printed beside its target of under 1 ms.

#include "BenchSupport.h"
#include "KinetraPerUnit.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/behaviors/AudioPlaybackBehavior.h>
#include <Kinetra/behaviors/GotoPageBehavior.h>
#include <Kinetra/behaviors/MoveBehavior.h>
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>
#include <Kinetra/behaviors/VariantSwitchBehavior.h>
#include <Kinetra/behaviors/VisibilityShowBehavior.h>
#include <Kinetra/behaviors/VisibilityToggleBehavior.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/GraphBuilder.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/simulation/Simulator.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <Core/FileSystem/PathFactory.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

using namespace JXV;
using namespace JXV::Kinetra;

template <class Parent>
std::shared_ptr<Item> itemOf(const std::shared_ptr<Parent>& parent, int index)
{
    auto item = Item::create(parent);
    item->setRelBounds(Rectangle(40, 30));
    item->setRelTrafo(Mat44{Vec2{static_cast<double>(index % 10) * 50, static_cast<double>(index / 10) * 40}, 0});
    item->setVisibilityFlag(true);
    return item;
}

std::shared_ptr<Page> pageOf(const std::shared_ptr<Document>& document, std::size_t number)
{
    auto page = Page::create(document);
    page->setBounds(Rectangle(800, 600));
    page->setThumbnailContentIndex(number);
    return page;
}

// Twenty pages of forty items, the behaviours taking turns: page turns, links, sounds, visibility,
// dragging (with variable z order) and, on every tenth item, a variant switch of three variants.
std::shared_ptr<Document> mixedDocument()
{
    auto document = std::make_shared<Document>();
    for (std::size_t pageNo = 0; pageNo < 20; ++pageNo) {
        auto page = pageOf(document, pageNo);
        for (int index = 0; index < 40; ++index) {
            auto item = itemOf(page, index);
            switch (index % 10) {
            case 0: {
                itemOf(item, 0);
                auto variants = itemOf(item, 1);
                for (int variant = 0; variant < 3; ++variant)
                    itemOf(variants, variant);
                VariantSwitchBehavior::create(item);
                break;
            }
            case 1:
                GotoPageBehavior::create(item, static_cast<int>((pageNo + 1) % 20));
                break;
            case 2:
                OpenHyperlinkBehavior::create(item, "https://example.test/page?" + std::to_string(index),
                                              ContentType::Website, 1);
                break;
            case 3:
                AudioPlaybackBehavior::create(item, index, 1500, false, false);
                break;
            case 4:
                AudioPlaybackBehavior::create(item, index, 1500, true, true);
                break;
            case 5:
                VisibilityToggleBehavior::create(item);
                break;
            case 6:
                VisibilityShowBehavior::create(item);
                break;
            default:
                MoveBehavior::create(item);
                break;
            }
        }
    }
    return document;
}

std::shared_ptr<Document> movableDocument()
{
    auto document = std::make_shared<Document>();
    auto page = pageOf(document, 0);
    for (int index = 0; index < 500; ++index)
        MoveBehavior::create(itemOf(page, index));
    return document;
}

// One page of as many movable items as the benchmark's argument.
std::shared_ptr<Document> movablePageOf(std::size_t items)
{
    auto document = std::make_shared<Document>();
    auto page = pageOf(document, 0);
    for (std::size_t index = 0; index < items; ++index)
        MoveBehavior::create(itemOf(page, static_cast<int>(index)));
    return document;
}

const InteractiveDocumentExporter& exporter()
{
    static const InteractiveDocumentExporter instance(
        std::make_shared<VariableZLayerItemSetter>(), std::make_shared<GraphOptimizer>(),
        std::make_shared<SceneBehaviorConnector>(), std::make_shared<BehaviorGraphExporter>());
    return instance;
}

// Each round works on a fresh document, made while the clock is stopped: exporting marks and
// references what it is given.
void measureRounds(benchmark::State& state, const std::function<std::shared_ptr<Document>()>& make,
                   const std::function<void(const std::shared_ptr<Document>&)>& work)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto document = make();
        state.ResumeTiming();
        work(document);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

void exportDocument(const std::shared_ptr<Document>& document)
{
    const Json exported = exporter().exportDocument(document);
    benchmark::DoNotOptimize(exported.size());
}

// The same graph, built over the same marked document, neither folded nor written.
void buildGraph(const std::shared_ptr<Document>& document)
{
    VariableZLayerItemSetter().setVariableZValues(document);
    const auto graph = GraphBuilder::create(document)->buildGraph();
    benchmark::DoNotOptimize(graph.get());
}

// Fifty items in rows of ten, each movable and toggled by a click, numbered and tied to their nodes
// as an export prepares them, but not folded: the input event handler has to stay.
struct SimulatedPage
{
    std::shared_ptr<Document> document = std::make_shared<Document>();
    Simulator simulator;

    SimulatedPage()
    {
        auto page = Page::create(document);
        page->setBounds(Rectangle({0, 0}, {0, 600}, {800, 600}, {800, 0}));
        page->setThumbnailContentIndex(0);
        std::vector<std::shared_ptr<const IInputEvent>> clicks;
        for (int index = 0; index < 50; ++index) {
            auto item = Item::create(page);
            const Vec2 at{static_cast<double>(index % 10) * 60, static_cast<double>(index / 10) * 50};
            item->setRelBounds(Rectangle({0, 0}, {0, 30}, {40, 30}, {40, 0}));
            item->setRelTrafo(Mat44{at, 0});
            item->setVisibilityFlag(true);
            MoveBehavior::create(item);
            VisibilityToggleBehavior::create(item);
            clicks.push_back(std::make_shared<ClickInputEvent>(Vec2{at.x + 20, at.y + 15}));
        }
        const auto zSetter = std::make_shared<VariableZLayerItemSetter>();
        const auto connector = std::make_shared<SceneBehaviorConnector>();
        const InteractiveDocumentExporter preparation(zSetter, nullptr, connector, nullptr);
        zSetter->setVariableZValues(document);
        const auto graph = GraphBuilder::create(document)->buildGraph();
        preparation.setPersistentIDs(graph, IBehaviorGraphExporter::TargetFormat::AtomicNodesOnly);
        connector->addNodeReferences(document, graph);
        simulator.initScene(document, graph);
        // A click on the next item in every step, for more steps than a run takes.
        InputEventMap input;
        for (std::size_t step = 0; step < 400000; ++step)
            input[step] = {clicks[step % clicks.size()]};
        simulator.setInputEvents(input);
    }
};

void SimulatorStep(benchmark::State& state)
{
    SimulatedPage page;
    for (auto _ : state)
        page.simulator.process(1);
    state.counters["nodes"] = static_cast<double>(page.simulator.processOrder().size());
}

void ProcessLoop(benchmark::State& state)
{
    SimulatedPage page;
    for (auto _ : state) {
        for (const auto& node : page.simulator.processOrder())
            node->process();
    }
}

void ExportMixed(benchmark::State& state) { measureRounds(state, mixedDocument, exportDocument); }
void BuildMixed(benchmark::State& state) { measureRounds(state, mixedDocument, buildGraph); }
void ExportMovable(benchmark::State& state) { measureRounds(state, movableDocument, exportDocument); }
void BuildMovable(benchmark::State& state) { measureRounds(state, movableDocument, buildGraph); }

void ExportPerItem(benchmark::State& state)
{
    const auto items = static_cast<std::size_t>(state.range(0));
    measureRounds(state, [items] { return movablePageOf(items); }, exportDocument);
}

BENCHMARK(ExportPerItem)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(measure);
BENCHMARK(ExportMixed)->Unit(benchmark::kMillisecond)->Apply(measure);
BENCHMARK(BuildMixed)->Unit(benchmark::kMillisecond)->Apply(measure);
BENCHMARK(ExportMovable)->Unit(benchmark::kMillisecond)->Apply(measure);
BENCHMARK(BuildMovable)->Unit(benchmark::kMillisecond)->Apply(measure);
BENCHMARK(SimulatorStep)->Unit(benchmark::kMillisecond)->Apply(measure);
BENCHMARK(ProcessLoop)->Unit(benchmark::kMillisecond)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    using namespace JXV;
    Kinetra::AbstractBehavior::setBehaviorTemplateFileFolder(
        FileSystem::PathFactory(nullptr).createPath(QStringLiteral(":/behaviors"), 0, {}));
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Interactive document export: 20 pages x 40 items with mixed behaviours, and one page of "
                        "500 movable items, each beside building the same graph without folding or writing\n");
            std::printf("Simulator: one step of 50 movable toggling items with a click per step, beside a loop "
                        "calling process on the same nodes\n");
        },
        [](const bench::RatioReporter& reporter) {
            const std::vector<std::pair<const char*, const char*>> pairs = {{"ExportMixed", "BuildMixed"},
                                                                             {"ExportMovable", "BuildMovable"}};
            reporter.printRatios("Export over graph build", pairs);
            if (const double fastest = reporter.fastest("ExportMixed"); fastest > 0)
                std::printf("\nExportMixed: fastest %.1f ms real, median %.1f ms CPU (target: under 1000 ms)\n",
                            fastest, reporter.median("ExportMixed"));
            bench::printPerUnitCost(reporter, "Export of one page of movable items", "item",
                                    {{"ExportPerItem/1000", 1000}, {"ExportPerItem/4000", 4000},
                                     {"ExportPerItem/10000", 10000}});
            const std::vector<std::pair<const char*, const char*>> steps = {{"SimulatorStep", "ProcessLoop"}};
            reporter.printRatios("Simulator step over processing the same nodes", steps);
            if (const double fastest = reporter.fastest("SimulatorStep"); fastest > 0)
                std::printf("\nSimulatorStep: fastest %.3f ms real, median %.3f ms CPU (target: under 1 ms)\n",
                            fastest, reporter.median("SimulatorStep"));
        });
}
