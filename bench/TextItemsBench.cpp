// Save and load, through the host's document road, of a page with 500 text items of every kind and
// of a page with one 100 x 100 text grid, each beside nlohmann's own dump and parse of the same
// JSON; and the equality of two formatted texts of 1 MB that differ only in full line heights,
// against the same on 100 KB. Prints the ratios and the 1 MB time beside their targets.
// The growth from 100 KB to 1 MB is timed call by call, the two sizes taking turns: the host
// slows for stretches of seconds, and in half-second repetitions such a stretch can fall on several
// repetitions of one size only.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/ITextGridItem.h>
#include <Tessel/impl/FormattedText.h>
#include <Tessel/impl/UserDataStringMetaData.h>

#include <string>
#include <utility>
#include <vector>

namespace bench {

using JXV::serialization::Json;
using namespace JXV::worksheet::model;

constexpr int kMixedItems = 500;
constexpr int kGridSide = 100;

std::shared_ptr<INode> mixedDocument(INodeFactory& factory)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    // Eight kinds a round, each with values other than its defaults.
    while (document->hierarchy()->child(0)->hierarchy()->childCount() < std::size_t(kMixedItems))
        JXV::Host::addSampleTextItems(factory, *document);
    return document;
}

std::shared_ptr<INode> gridDocument(INodeFactory& factory)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    const auto grid = INodeFactory::create<ITextGridItem>(&factory, ITextGridItem::NODE_TYPE_ID);
    const auto content = grid->content();
    content->setSize(QSize(kGridSide, kGridSide));
    std::vector<QChar> buffer;
    IUserDataString::MetaDataList data;
    for (int i = 0; i < kGridSide * kGridSide; ++i) {
        buffer.push_back(QChar('A' + i % 26));
        auto record = std::make_shared<UserDataStringMetaData>();
        record->setIsSolution(i % 7 == 0);
        data.push_back(record);
    }
    content->setTextBuffer(buffer);
    content->setData(data);
    document->hierarchy()->child(0)->hierarchy()->appendChild(grid);
    return document;
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> mixed = mixedDocument(*nodeFactory);
    std::string mixedText = JXV::Host::DocumentTree::writeText(mixed);
    std::shared_ptr<INode> grid = gridDocument(*nodeFactory);
    std::string gridText = JXV::Host::DocumentTree::writeText(grid);
};

Road& road()
{
    static Road instance;
    return instance;
}

// Two texts of about size bytes that differ only in the full line heights of their paragraphs.
struct TextPair
{
    explicit TextPair(std::size_t size)
    {
        const std::string with = R"(<p style="margin:0; line-height:100%; color:#000">Ein Satz.</p>)";
        const std::string without = R"(<p style="margin:0; color:#000">Ein Satz.</p>)";
        std::string a;
        std::string b;
        while (a.size() < size) {
            a += with;
            b += without;
        }
        first.setText(a);
        second.setText(b);
    }
    FormattedText first;
    FormattedText second;
};

const std::string& text(bool mixed)
{
    return mixed ? road().mixedText : road().gridText;
}

void RawDump(benchmark::State& state)
{
    rawDump(state, text(state.range(0)));
}

void Save(benchmark::State& state)
{
    saveLoop(state, state.range(0) ? road().mixed : road().grid);
}

void RawParse(benchmark::State& state)
{
    rawParse(state, text(state.range(0)));
}

void Load(benchmark::State& state)
{
    loadLoop(state, text(state.range(0)), road());
}

void Equality(benchmark::State& state)
{
    const TextPair pair(std::size_t(state.range(0)) * 1024);
    for (auto _ : state) {
        const bool equal = pair.first == pair.second;
        benchmark::DoNotOptimize(equal);
        if (!equal)
            state.SkipWithError("the texts should compare equal");
    }
}

// Median thread CPU time of an equality call of 100 KB and of 1 MB, in turns of one 1 MB call and ten
// 100 KB calls, so that both sizes see the same stretches of the host.
std::pair<double, double> equalityCallMedians(int rounds)
{
    const TextPair small(100 * 1024);
    const TextPair large(1024 * 1024);
    const auto compare = [](const TextPair& pair) {
        const bool equal = pair.first == pair.second;
        benchmark::DoNotOptimize(equal);
    };
    const std::vector<double> medians = medianMillisecondsInTurns(
        rounds, {[&] { compare(large); },
                 [&] {
                     for (int call = 0; call < 10; ++call)
                         compare(small);
                 }});
    return {medians[1] / 10, medians[0]};
}

BENCHMARK(RawDump)->Name("MixedRawDump")->Arg(1)->Apply(measure);
BENCHMARK(Save)->Name("MixedSave")->Arg(1)->Apply(measure);
BENCHMARK(RawParse)->Name("MixedRawParse")->Arg(1)->Apply(measure);
BENCHMARK(Load)->Name("MixedLoad")->Arg(1)->Apply(measure);
BENCHMARK(RawDump)->Name("GridRawDump")->Arg(0)->Apply(measure);
BENCHMARK(Save)->Name("GridSave")->Arg(0)->Apply(measure);
BENCHMARK(RawParse)->Name("GridRawParse")->Arg(0)->Apply(measure);
BENCHMARK(Load)->Name("GridLoad")->Arg(0)->Apply(measure);
BENCHMARK(Equality)->Name("Equality100KB")->Arg(100)->Apply(measure);
BENCHMARK(Equality)->Name("Equality1MB")->Arg(1024)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Mixed text items: %zu items, %zu bytes; text grid %dx%d: %zu bytes\n",
                        bench::road().mixed->hierarchy()->child(0)->hierarchy()->childCount(),
                        bench::road().mixedText.size(), bench::kGridSide, bench::kGridSide,
                        bench::road().gridText.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"MixedSave/1", "MixedRawDump/1"},
                                        {"MixedLoad/1", "MixedRawParse/1"},
                                        {"GridSave/0", "GridRawDump/0"},
                                        {"GridLoad/0", "GridRawParse/0"}});
            std::printf("Equality of two 1 MB texts: %.2f ms median (target: under 100 ms)\n",
                        reporter.median("Equality1MB/1024"));
            const auto [small, large] = bench::equalityCallMedians(300);
            std::printf("Equality of 1 MB over 100 KB, calls in turns, median CPU time per call: %.3f ms / "
                        "%.3f ms = %.2fx (target: within 12x)\n",
                        large, small, large / small);
        });
}
