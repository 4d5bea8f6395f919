// Save and load of a 100-page worksheet with 50 items a page as the host does them (the tree
// streamed as text; the text parsed and the tree built, then closed), beside nlohmann's own dump
// and parse of the same JSON. Prints the road's cost as a ratio of the raw JSON cost.

#include "BenchSupport.h"
#include "ModelBenchSupport.h"

#include <Core/IObjectRegistry.h>
#include <Host/DocumentTree.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Host/SampleDocument.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Serialization/ISerializationFactoryManager.h>

namespace bench {

using JXV::serialization::Json;

constexpr int kPages = 100;
constexpr int kItemsPerPage = 50;

struct Road : ModelLibraries
{
    std::shared_ptr<JXV::worksheet::model::INode> document =
        JXV::Host::buildSampleDocument(*nodeFactory, kPages, kItemsPerPage);
    std::string text = JXV::Host::DocumentTree::writeText(document);
};

Road& road()
{
    static Road instance;
    return instance;
}

void RawDump(benchmark::State& state)
{
    const Json json = Json::parse(road().text);
    for (auto _ : state)
        benchmark::DoNotOptimize(json.dump());
}
BENCHMARK(RawDump)->Apply(measure);

void DocumentSave(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JXV::Host::DocumentTree::writeText(road().document));
}
BENCHMARK(DocumentSave)->Apply(measure);

// The Parts' own way: the JSON tree built through toJson, then dumped.
void DocumentSaveThroughTree(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JXV::Host::DocumentTree::write(road().document).dump());
}
BENCHMARK(DocumentSaveThroughTree)->Apply(measure);

void RawParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(road().text));
}
BENCHMARK(RawParse)->Apply(measure);

void DocumentLoad(benchmark::State& state)
{
    for (auto _ : state) {
        auto document =
            JXV::Host::DocumentTree::read(JXV::serialization::parseJson(road().text), road().factoryManager,
                                          road().nodeFactory);
        benchmark::DoNotOptimize(document.get());
        // Dropping the tree is part of the measured work of a load-and-close.
    }
}
BENCHMARK(DocumentLoad)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Document: %d pages, %d items a page, %zu bytes of JSON\n", bench::kPages,
                        bench::kItemsPerPage, bench::road().text.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 2x):",
                                       {{"DocumentSave", "RawDump"},
                                        {"DocumentLoad", "RawParse"}});
            // A save streams its text; the tree that toJson builds is shown for scale.
            reporter.printMedianRatios("Through the JSON tree, for scale (no target), median CPU time:",
                                       {{"DocumentSaveThroughTree", "RawDump"}});
        });
}
