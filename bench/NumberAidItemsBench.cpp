// Save and load, through the host's document road, of a page of 1,000 number aids (arrow images,
// number chains, hundred-number boards, magic squares, number rays, triangles and wheels) beside
// nlohmann's own dump and parse of the same JSON; createNode per kind once the kind's factory is made;
// and the reading of the hostile documents the model refuses. Prints the ratios and times beside their
// targets.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QString>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using JXV::serialization::Json;
using namespace JXV::worksheet::model;

const std::vector<QString> kKinds = {"ARROWIMAGE_ITEM",  "NUMBERCHAIN_ITEM", "HUNDREDNUMBER_ITEM",
                                     "MAGICSQUARE_ITEM", "NUMBERRAY_ITEM",   "NUMBERTRIANGLE_ITEM",
                                     "NUMBERWHEEL_ITEM"};

// A one-page document holding count number aids (seven kinds a round, each with values other than
// its defaults).
std::shared_ptr<INode> numberAidDocument(INodeFactory& factory, std::size_t count)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    const auto page = document->hierarchy()->child(0);
    while (page->hierarchy()->childCount() > 0)
        page->hierarchy()->removeChildAt(page->hierarchy()->childCount() - 1);
    while (page->hierarchy()->childCount() < count)
        JXV::Host::addSampleNumberAidItems(factory, *document);
    while (page->hierarchy()->childCount() > count)
        page->hierarchy()->removeChildAt(page->hierarchy()->childCount() - 1);
    return document;
}

Json deeplyNested(int levels)
{
    Json deep = 1;
    for (int level = 0; level < levels; ++level) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    return deep;
}

// The saved text of one round of the seven kinds, the first item of the given kind holding value
// under key.
std::string hostileText(INodeFactory& factory, const QString& type, const std::string& key, Json value)
{
    Json document = JXV::Host::DocumentTree::write(numberAidDocument(factory, 7));
    for (Json& item : document["root"]["children"][0]["children"]) {
        if (item["type"] == type.toStdString()) {
            item["node"][key] = std::move(value);
            break;
        }
    }
    return document.dump();
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> document = numberAidDocument(*nodeFactory, 1000);
    std::string text = JXV::Host::DocumentTree::writeText(document);
    std::vector<std::pair<std::string, std::string>> hostile = {
        {"hiddenCells of 10^6 numbers",
         hostileText(*nodeFactory, "HUNDREDNUMBER_ITEM", "hiddenCells", Json(std::size_t{1000000}, Json(1)))},
        {"gridSize nested 60 deep", hostileText(*nodeFactory, "HUNDREDNUMBER_ITEM", "gridSize", deeplyNested(60))},
        {"gridSize [1]", hostileText(*nodeFactory, "HUNDREDNUMBER_ITEM", "gridSize", Json::array({1}))},
        {"gridSize \"x\"", hostileText(*nodeFactory, "HUNDREDNUMBER_ITEM", "gridSize", "x")},
        {"numSegments -1", hostileText(*nodeFactory, "NUMBERWHEEL_ITEM", "numSegments", -1)},
        {"numSegments 1e300", hostileText(*nodeFactory, "NUMBERWHEEL_ITEM", "numSegments", 1e300)},
    };
    // Not refused: a board that hides a million cells, the most a stored list can make the model hold.
    std::string millionCells = hostileText(*nodeFactory, "HUNDREDNUMBER_ITEM", "hiddenCells",
                                           Json(std::size_t{1000000}, Json{{"row", 1}, {"col", 2}}));
};

Road& road()
{
    static Road instance;
    return instance;
}

[[maybe_unused]] const bool kRoadRegistered = registerDocumentRoad(&road);

// One item a call; the kind's factory is made by the first.
void CreateNode(benchmark::State& state)
{
    const QString& type = kKinds[static_cast<std::size_t>(state.range(0))];
    const auto first = road().nodeFactory->createNode(type);
    if (!first)
        state.SkipWithError("no item made");
    for (auto _ : state)
        benchmark::DoNotOptimize(road().nodeFactory->createNode(type));
}

// A refused document: reading stops with the model's error, whatever the limits caught first. The
// warning each refusal logs is dropped.
void ReadHostile(benchmark::State& state)
{
    const std::string& text = state.range(0) < 0 ? road().millionCells
                                                 : road().hostile[static_cast<std::size_t>(state.range(0))].second;
    const auto previous = JXV::Logger::setSink([](JXV::LogStream::Level, const std::string&) {});
    for (auto _ : state) {
        try {
            auto document = JXV::Host::DocumentTree::read(JXV::serialization::parseJson(text), road().factoryManager,
                                                          road().nodeFactory);
            benchmark::DoNotOptimize(document.get());
        } catch (const JXV::BaseException&) {
        }
    }
    JXV::Logger::setSink(previous);
}

BENCHMARK(CreateNode)->DenseRange(0, 6)->Apply(measure);
BENCHMARK(ReadHostile)->DenseRange(-1, 5)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Number aids: %zu on the page (%zu bytes)\n",
                        bench::road().document->hierarchy()->child(0)->hierarchy()->childCount(),
                        bench::road().text.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"Save", "RawDump"}, {"Load", "RawParse"}});
            std::printf("\ncreateNode per kind after the first call, median CPU time:\n");
            for (std::size_t i = 0; i < bench::kKinds.size(); ++i)
                std::printf("%-20s %.2f us\n", bench::kKinds[i].toStdString().c_str(),
                            1000.0 * reporter.median("CreateNode/" + std::to_string(i)));
            std::printf("\nHostile documents, median CPU time of a read (target: the slowest within 100 ms):\n");
            double slowest = 0.0;
            for (std::size_t i = 0; i < bench::road().hostile.size(); ++i) {
                const double ms = reporter.median("ReadHostile/" + std::to_string(i));
                slowest = std::max(slowest, ms);
                std::printf("%-28s %.2f ms\n", bench::road().hostile[i].first.c_str(), ms);
            }
            std::printf("Slowest: %.2f ms (target: within 100 ms)\n", slowest);
            std::printf("A board hiding 10^6 cells, read (no target): %.2f ms\n", reporter.median("ReadHostile/-1"));
        });
}
