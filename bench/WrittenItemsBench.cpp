// Save and load, through the host's document road, of a page of 1,000 calculation items (arithmetic
// tables, decompositions, maths grids, written and partial written methods) beside nlohmann's own
// dump and parse of the same JSON, and of a page of 100 such items; and 100,000 lookups of one
// property by its key beside writing that property by hand. Prints the ratios and the page time
// beside their targets.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/IWrittenMethodsItem.h>

#include <QVariant>

#include <string>

namespace bench {

using JXV::serialization::Json;
using namespace JXV::worksheet::model;

constexpr int kLookups = 100000;

// A one-page document holding at least count calculation items (seven kinds a round, each with
// values other than its defaults).
std::shared_ptr<INode> calculationDocument(INodeFactory& factory, std::size_t count)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    const auto page = document->hierarchy()->child(0);
    while (page->hierarchy()->childCount() < count) {
        JXV::Host::addSampleCalculationItems(factory, *document);
        JXV::Host::addSampleWrittenMethodItems(factory, *document);
    }
    while (page->hierarchy()->childCount() > count)
        page->hierarchy()->removeChildAt(page->hierarchy()->childCount() - 1);
    return document;
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> large = calculationDocument(*nodeFactory, 1000);
    std::string largeText = JXV::Host::DocumentTree::writeText(large);
    std::shared_ptr<INode> page = calculationDocument(*nodeFactory, 100);
    std::string pageText = JXV::Host::DocumentTree::writeText(page);
    std::shared_ptr<IWrittenMethodsItem> item =
        INodeFactory::create<IWrittenMethodsItem>(nodeFactory.get(), IWrittenMethodsItem::NODE_TYPE_ID);
};

Road& road()
{
    static Road instance;
    return instance;
}

const std::string& text(bool large)
{
    return large ? road().largeText : road().pageText;
}

void RawDump(benchmark::State& state)
{
    rawDump(state, text(state.range(0)));
}

void Save(benchmark::State& state)
{
    saveLoop(state, state.range(0) ? road().large : road().page);
}

void RawParse(benchmark::State& state)
{
    rawParse(state, text(state.range(0)));
}

void Load(benchmark::State& state)
{
    loadLoop(state, text(state.range(0)), road());
}

// The page's round trip, as a teacher's save and reopen.
void PageRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string saved = JXV::Host::DocumentTree::writeText(road().page);
        auto document = JXV::Host::DocumentTree::read(JXV::serialization::parseJson(saved), road().factoryManager,
                                                      road().nodeFactory);
        benchmark::DoNotOptimize(document.get());
    }
}

// The last key the item registers, so the lookup passes every property before it.
void Lookup(benchmark::State& state)
{
    const INode& node = *road().item;
    for (auto _ : state)
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(node.findPropertyValue("cellHeight"));
}

// What the lookup does, written for this one property: its JSON form, then the value.
void ByHand(benchmark::State& state)
{
    const IWrittenMethodsItem& item = *road().item;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            Json written = Json::object();
            written["cellHeight"] = item.cellHeight();
            benchmark::DoNotOptimize(std::optional<QVariant>(QVariant(written.find("cellHeight")->get<int>())));
        }
    }
}

BENCHMARK(RawDump)->Name("LargeRawDump")->Arg(1)->Apply(measure);
BENCHMARK(Save)->Name("LargeSave")->Arg(1)->Apply(measure);
BENCHMARK(RawParse)->Name("LargeRawParse")->Arg(1)->Apply(measure);
BENCHMARK(Load)->Name("LargeLoad")->Arg(1)->Apply(measure);
BENCHMARK(RawDump)->Name("PageRawDump")->Arg(0)->Apply(measure);
BENCHMARK(Save)->Name("PageSave")->Arg(0)->Apply(measure);
BENCHMARK(RawParse)->Name("PageRawParse")->Arg(0)->Apply(measure);
BENCHMARK(Load)->Name("PageLoad")->Arg(0)->Apply(measure);
BENCHMARK(PageRoundTrip)->Apply(measure);
BENCHMARK(ByHand)->Apply(measure);
BENCHMARK(Lookup)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Calculation items: %zu on the large page (%zu bytes), %zu on the small one (%zu bytes)\n",
                        bench::road().large->hierarchy()->child(0)->hierarchy()->childCount(),
                        bench::road().largeText.size(),
                        bench::road().page->hierarchy()->child(0)->hierarchy()->childCount(),
                        bench::road().pageText.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"LargeSave/1", "LargeRawDump/1"},
                                        {"LargeLoad/1", "LargeRawParse/1"},
                                        {"PageSave/0", "PageRawDump/0"},
                                        {"PageLoad/0", "PageRawParse/0"}});
            reporter.printMedianRatios("100,000 lookups over writing the property by hand, median CPU time (target: within 3x):",
                                       {{"Lookup", "ByHand"}});
            std::printf("Save and load of a page of 100 items: %.2f ms median (target: under 50 ms)\n",
                        reporter.median("PageRoundTrip"));
        });
}
