// Shapes on the page. Save and load, through the host's document road, of a page of 10,000 shapes of
// the sixteen kinds (the host sample's shapes, round after round) beside nlohmann's own dump and parse
// of the same JSON; and 1,000 shape changes of a graphics placeholder, each refitting its picture,
// beside 1,000 applyShape calls alone on a picture's item shape. Prints the ratios beside their targets.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IGraphicsItem.h>
#include <Tessel/IGraphicsPlaceholderItem.h>
#include <Tessel/IItemShape.h>
#include <Tessel/table/ShapeConversion.h>
#include <Tessel/table/TableXGraphicsContent.h>

#include <QRect>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bench {

using namespace JXV::worksheet::model;

constexpr std::size_t kShapes = 10000;
constexpr int kShapeChanges = 1000;

std::size_t childCount(const INode& node)
{
    return node.hierarchy() ? node.hierarchy()->childCount() : 0;
}

// The sample's shapes, sixteen a round, on the second page until it holds kShapes.
std::shared_ptr<INode> shapeDocument(INodeFactory& factory)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 2, 0);
    const auto page = document->hierarchy()->child(1);
    while (childCount(*page) < kShapes)
        JXV::Host::addSampleShapeItems(factory, *document);
    return document;
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> document = shapeDocument(*nodeFactory);
    std::string text = JXV::Host::DocumentTree::writeText(document);
};

Road& road()
{
    static Road instance;
    return instance;
}

[[maybe_unused]] const bool kRoadRegistered = registerDocumentRoad(&road);

// A placeholder holding a picture, and a lone picture for the baseline, made through the road's
// libraries.
struct Placeholders
{
    std::shared_ptr<IGraphicsPlaceholderItem> placeholder = INodeFactory::create<IGraphicsPlaceholderItem>(
        road().nodeFactory, IGraphicsPlaceholderItem::NODE_TYPE_ID);
    std::shared_ptr<IGraphicsItem> picture =
        INodeFactory::create<IGraphicsItem>(road().nodeFactory, IGraphicsItem::NODE_TYPE_ID);
    // A picture content set in memory does not resolve through the host's content references here
    // (each size query logs it as unresolved), so the picture keeps no proportions and takes the
    // whole frame: the refit without any logging.
    Placeholders() { placeholder->content()->baseItem()->setKeepProportions(false); }
};

Placeholders& placeholders()
{
    static Placeholders instance;
    return instance;
}

// Two frames taken in turn, so every change is a real one.
QRect frame(int i)
{
    return QRect(0, 0, 6000 + (i % 2) * 1000, 4000);
}

void PlaceholderShapeChanges(benchmark::State& state)
{
    const auto shape = std::dynamic_pointer_cast<BaseItem>(placeholders().placeholder)->shape();
    for (auto _ : state)
        for (int i = 0; i < kShapeChanges; ++i)
            shape->setRectangle(frame(i));
    // The last change fitted the picture to its frame.
    const QRect fitted = std::dynamic_pointer_cast<BaseItem>(placeholders().placeholder->content()->baseItem())
                             ->shape()
                             ->rectangle();
    if (fitted != frame(kShapeChanges - 1))
        state.SkipWithError("the picture was not fitted to the frame");
}
BENCHMARK(PlaceholderShapeChanges)->Apply(measure);

void ApplyShapeAlone(benchmark::State& state)
{
    const auto shape = std::dynamic_pointer_cast<BaseItem>(placeholders().picture)->shape();
    const tableX::Shape shapes[2] = {{tableX::Rectangle({0.0, 0.5}, 6.0, 3.0), 0.0},
                                     {tableX::Rectangle({0.0, 0.25}, 7.0, 3.5), 0.0}};
    for (auto _ : state)
        for (int i = 0; i < kShapeChanges; ++i)
            tableX::applyShape(shapes[i % 2], shape);
}
BENCHMARK(ApplyShapeAlone)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Shapes: %zu on the page (%zu bytes); %d placeholder shape changes per run\n",
                        bench::childCount(*bench::road().document->hierarchy()->child(1)), bench::road().text.size(),
                        bench::kShapeChanges);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"Save", "RawDump"}, {"Load", "RawParse"}});
            reporter.printMedianRatios("Placeholder refits over applyShape alone, median CPU time (no target set):",
                                       {{"PlaceholderShapeChanges", "ApplyShapeAlone"}});
        });
}
