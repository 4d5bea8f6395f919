// Save and load, through the host's document road, of a page of 10,000 shapes of the sixteen kinds
// (the host sample's shapes, round after round) beside nlohmann's own dump and parse of the same
// JSON. Prints the ratios beside their target.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>

#include <cstdio>
#include <string>

namespace bench {

using namespace JXV::worksheet::model;

constexpr std::size_t kShapes = 10000;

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

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Shapes: %zu on the page (%zu bytes)\n",
                        bench::childCount(*bench::road().document->hierarchy()->child(1)), bench::road().text.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"Save", "RawDump"}, {"Load", "RawParse"}});
        });
}
