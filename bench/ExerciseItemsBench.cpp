// Save and load, through the host's document road, of a page of 200 number pyramids, 200
// ten-and-twenty frames of 20 points and 50 self-control fields with 4 references each, beside
// nlohmann's own dump and parse of the same JSON; createNode of a pyramid once its factory holds the
// shared generator, beside one registry lookup; and filling a frame of 1,000 points. Prints the
// ratios and times beside their targets.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/INumberPyramidItem.h>
#include <Tessel/ISelfControlItem.h>
#include <Tessel/ITenTwentyFrameItem.h>

#include <Drillforge/DrillforgeManager.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using namespace JXV::worksheet::model;

constexpr std::size_t kPyramids = 200;
constexpr std::size_t kFrames = 200;
constexpr std::size_t kFields = 50;
constexpr std::size_t kReferencesPerField = 4;

// One page: the pyramids, then the frames (default points, every third one crossed out), then the
// fields, each referring to four pyramids.
std::shared_ptr<INode> exerciseItemsDocument(INodeFactory& factory)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    const auto page = document->hierarchy()->child(0)->hierarchy();
    std::vector<std::shared_ptr<INumberPyramidItem>> pyramids;
    for (std::size_t i = 0; i < kPyramids; ++i) {
        pyramids.push_back(INodeFactory::create<INumberPyramidItem>(&factory, INumberPyramidItem::NODE_TYPE_ID));
        pyramids.back()->typedExercise()->actualConfig()->setNumLevels(3 + static_cast<int>(i % 4));
        page->appendChild(pyramids.back());
    }
    for (std::size_t i = 0; i < kFrames; ++i) {
        const auto frame = INodeFactory::create<ITenTwentyFrameItem>(&factory, ITenTwentyFrameItem::NODE_TYPE_ID);
        frame->fillDefaultPoints();
        for (std::size_t p = 0; p < frame->points().size(); p += 3)
            frame->points()[p]->setCrossedOut(true);
        page->appendChild(frame);
    }
    for (std::size_t i = 0; i < kFields; ++i) {
        const auto field = INodeFactory::create<ISelfControlItem>(&factory, ISelfControlItem::NODE_TYPE_ID);
        std::vector<std::weak_ptr<IItem>> references;
        for (std::size_t r = 0; r < kReferencesPerField; ++r)
            references.push_back(pyramids[(i * kReferencesPerField + r) % pyramids.size()]);
        field->setSolutionItems(references);
        field->setSolutionValues({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("10")});
        page->appendChild(field);
    }
    return document;
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> document = exerciseItemsDocument(*nodeFactory);
    std::string text = JXV::Host::DocumentTree::writeText(document);
};

Road& road()
{
    static Road instance;
    return instance;
}

[[maybe_unused]] const bool kRoadRegistered = registerDocumentRoad(&road);

// One pyramid a call; the first call makes the factory, which then remembers the generator.
void CreatePyramid(benchmark::State& state)
{
    if (!road().nodeFactory->createNode(INumberPyramidItem::NODE_TYPE_ID))
        state.SkipWithError("no pyramid made");
    for (auto _ : state)
        benchmark::DoNotOptimize(road().nodeFactory->createNode(INumberPyramidItem::NODE_TYPE_ID));
}

// The lookup a factory spares itself once it remembers the generator.
void RegistryLookup(benchmark::State& state)
{
    const auto registry = road().handler->getObjectRegistry();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            registry->getObject<JXV::drillforge::DrillforgeManager>(JXV::drillforge::DrillforgeManager::ID));
}

// A frame of 10 rows of 100 points filled afresh a call; its listeners hear each fill once.
std::size_t g_fillEmissions = 0;
std::size_t g_fills = 0;

void FillDefaultPoints(benchmark::State& state)
{
    const auto frame = INodeFactory::create<ITenTwentyFrameItem>(road().nodeFactory.get(),
                                                                 ITenTwentyFrameItem::NODE_TYPE_ID);
    frame->setNumRows(10);
    frame->setNumColumns(100);
    std::size_t emissions = 0;
    auto connection = frame->changedSignal().connect([&emissions] { ++emissions; });
    std::size_t fills = 0;
    for (auto _ : state) {
        frame->fillDefaultPoints();
        ++fills;
    }
    connection.disconnect();
    if (frame->points().size() != 1000)
        state.SkipWithError("the frame does not hold 1,000 points");
    g_fillEmissions += emissions;
    g_fills += fills;
}

BENCHMARK(CreatePyramid)->Apply(measure);
BENCHMARK(RegistryLookup)->Apply(measure);
BENCHMARK(FillDefaultPoints)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Exercise items: %zu on the page (%zu bytes)\n",
                        bench::road().document->hierarchy()->child(0)->hierarchy()->childCount(),
                        bench::road().text.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"Save", "RawDump"}, {"Load", "RawParse"}});
            const double create = 1000.0 * reporter.median("CreatePyramid");
            const double lookup = 1000.0 * reporter.median("RegistryLookup");
            std::printf("\ncreateNode of a pyramid after the first, median CPU time: %.3f us\n", create);
            std::printf("One registry lookup of the generator manager, median CPU time: %.3f us\n", lookup);
            if (lookup > 0)
                std::printf("createNode / lookup = %.1fx\n", create / lookup);
            std::printf("\nfillDefaultPoints of 1,000 points, median CPU time: %.3f ms (target: within 1 ms)\n",
                        reporter.median("FillDefaultPoints"));
            if (bench::g_fills > 0)
                std::printf("Emissions per fill: %.2f (target: 1)\n",
                            static_cast<double>(bench::g_fillEmissions) / static_cast<double>(bench::g_fills));
        });
}
