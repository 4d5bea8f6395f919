// Save and load, through the host's document road, of a page of 500 pictures, groups (each of a QR
// code and a reference line), page frames, scriptable and replacement image items beside nlohmann's
// own dump and parse of the same JSON. Prints the ratios beside their target.

#include "BenchSupport.h"
#include "DocumentRoadLoops.h"
#include "ModelBenchSupport.h"

#include <Host/DocumentTree.h>
#include <Host/SampleDocument.h>
#include <Plinth/INode.h>
#include <Plinth/INodeFactory.h>
#include <Tessel/IQrCodeItem.h>

#include <cstdio>
#include <string>

namespace bench {

using namespace JXV::worksheet::model;

constexpr std::size_t kItems = 500;
// The items a round of the host's sample adds, the two grouped ones included.
constexpr std::size_t kItemsPerRound = 7;

std::size_t itemCount(const INode& node)
{
    std::size_t count = 0;
    const auto hierarchy = node.hierarchy();
    for (std::size_t i = 0; hierarchy && i < hierarchy->childCount(); ++i)
        count += 1 + itemCount(*hierarchy->child(i));
    return count;
}

// One page of exactly kItems new items: rounds of the sample's media items, topped up with QR codes.
std::shared_ptr<INode> mediaDocument(INodeFactory& factory)
{
    const auto document = JXV::Host::buildSampleDocument(factory, 1, 0);
    const auto page = document->hierarchy()->child(0);
    while (itemCount(*page) + kItemsPerRound <= kItems)
        JXV::Host::addSampleMediaItems(factory, *document);
    while (itemCount(*page) < kItems) {
        const auto code = INodeFactory::create<IQrCodeItem>(&factory, IQrCodeItem::NODE_TYPE_ID);
        code->setText(QStringLiteral("https://example.org/%1").arg(itemCount(*page)));
        page->hierarchy()->appendChild(code);
    }
    return document;
}

struct Road : ModelLibraries
{
    std::shared_ptr<INode> document = mediaDocument(*nodeFactory);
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
            std::printf("Media items: %zu on the page (%zu bytes)\n",
                        bench::itemCount(*bench::road().document->hierarchy()->child(0)), bench::road().text.size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Document road over raw JSON, median CPU time (target: within 4x):",
                                       {{"Save", "RawDump"}, {"Load", "RawParse"}});
        });
}
