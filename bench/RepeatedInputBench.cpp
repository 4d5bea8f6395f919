// Small inputs that repeat one thing many times, at 1x and 4x their size: an interactive document whose
// one item's graph behaviour repeats one connection to the item's visibility 5,000 and 20,000 times,
// exported as the host's -kinetra-export does; and a story collection of 1,000 and 4,000 stories, listed
// and every story's preview and text read. Each must cost at most 1.5x per repeat (per story) at 4x
// what it costs at 1x; the ratios come from the two sizes' runs in turns.

#include "BenchSupport.h"
#include "KinetraPerUnit.h"

#include <Kinetra/behaviors/GenericBehavior.h>
#include <Kinetra/graphCreation/impl/BehaviorGraphExporter.h>
#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/graphCreation/InteractiveDocumentExporter.h>
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>
#include <Kinetra/graphCreation/VariableZLayerItemSetter.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>
#include <Kinetra/types/Mat44.h>
#include <Kinetra/types/Rectangle.h>

#include <Trovia/QvStoryContentFactory.h>

#include <Content/AbstractContents.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/Logger.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV;
using namespace JXV::Kinetra;

constexpr int kRepeats = 5000;
constexpr int kStories = 1000;

// A behaviour whose graph is given as text, as a scene file gives it.
class GraphTextBehavior : public GenericBehavior
{
public:
    static std::shared_ptr<GraphTextBehavior> attachTo(const std::shared_ptr<IItem>& item, const std::string& graph)
    {
        auto behavior = std::shared_ptr<GraphTextBehavior>(new GraphTextBehavior(item));
        behavior->setBehaviorGraphAsString(graph);
        behavior->m_graph = graph;
        item->addBehavior(behavior);
        return behavior;
    }
    std::shared_ptr<IBehavior> clone() const override { return attachTo(item(), m_graph); }

private:
    explicit GraphTextBehavior(const std::shared_ptr<IItem>& item) : GenericBehavior(item) {}

    std::string m_graph;
};

// The item is shown on the second page only, the same connection written `repeats` times.
std::string repeatedGraph(int repeats)
{
    std::string connections =
        R"({"source": "S:camera:activePageIdx", "target": "Name:On page 1:left", "ignoreDuringNodeSequenceCalculation": false})";
    for (int repeat = 0; repeat < repeats; ++repeat)
        connections += R"(, {"source": "Name:On page 1:result", "target": "N:2:visibilityFlag", )"
                       R"("ignoreDuringNodeSequenceCalculation": false})";
    return R"json({"nodes": [{"type": "camera", "id": "camera"}, {"type": "equals:int", "name": "On page 1", "I:right": 1},
                             {"type": "item", "id": "$(0)"}], "connections": [)json" +
           connections + "]}";
}

std::shared_ptr<Document> documentRepeating(const std::string& graph)
{
    auto document = std::make_shared<Document>();
    auto page = Page::create(document);
    page->setBounds(Rectangle(800, 600));
    page->setThumbnailContentIndex(0);
    auto item = Item::create(page);
    item->setRelBounds(Rectangle(40, 30));
    item->setRelTrafo(Mat44{Vec2{10, 10}, 0});
    item->setVisibilityFlag(true);
    GraphTextBehavior::attachTo(item, graph);
    return document;
}

const InteractiveDocumentExporter& exporter()
{
    static const InteractiveDocumentExporter instance(
        std::make_shared<VariableZLayerItemSetter>(), std::make_shared<GraphOptimizer>(),
        std::make_shared<SceneBehaviorConnector>(), std::make_shared<BehaviorGraphExporter>());
    return instance;
}

// The export of a fresh document, its making outside the time.
double exportRepeating(int repeats)
{
    static std::vector<std::pair<int, std::string>> graphs;
    const std::string* graph = nullptr;
    for (const auto& [count, text] : graphs)
        if (count == repeats)
            graph = &text;
    if (!graph)
        graph = &graphs.emplace_back(repeats, repeatedGraph(repeats)).second;
    const auto document = documentRepeating(*graph);
    const double start = threadMilliseconds();
    const Json exported = exporter().exportDocument(document);
    benchmark::DoNotOptimize(exported.size());
    return threadMilliseconds() - start;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString collectionFile(int stories)
{
    return scratch().filePath(QStringLiteral("stories-%1.xml").arg(stories));
}

void writeCollection(int stories)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<stories lang=\"en\">\n";
    for (int index = 0; index < stories; ++index)
        text += "  <story title=\"Story " + QByteArray::number(index) + "\" tags=\"a,b\">Once upon a time, story " +
                QByteArray::number(index) + " began and went on for a while before it ended.</story>\n";
    text += "</stories>\n";
    QFile file(collectionFile(stories));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(collectionFile(stories)));
}

// The collection listed, then every story's preview and text read, as a content browser shows them.
double readCollection(int stories)
{
    static const auto paths = std::make_shared<FileSystem::PathFactory>(std::shared_ptr<const FileSystem::PathProvider>());
    const auto factory = std::make_shared<trovia::QvStoryContentFactory>(nullptr);
    const double start = threadMilliseconds();
    content::ContentList contents;
    factory->createContent(contents, paths->createPath(collectionFile(stories)), nullptr);
    std::size_t characters = 0;
    for (const auto& item : contents) {
        const auto& text = dynamic_cast<content::TextContent&>(*item);
        characters += static_cast<std::size_t>(text.previewHolder()->getValue().size());
        characters += static_cast<std::size_t>(text.dataHolder()->getValue().size());
    }
    benchmark::DoNotOptimize(characters);
    const double took = threadMilliseconds() - start;
    if (contents.size() != static_cast<std::size_t>(stories))
        std::fprintf(stderr, "The collection of %d stories gave %zu contents\n", stories, contents.size());
    return took;
}

void ExportRepeatedConnection(benchmark::State& state)
{
    const int repeats = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(exportRepeating(repeats));
}
BENCHMARK(ExportRepeatedConnection)->Arg(kRepeats)->Arg(4 * kRepeats)->Unit(benchmark::kMillisecond)->Apply(measure);

void ReadStoryCollection(benchmark::State& state)
{
    const int stories = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readCollection(stories));
}
BENCHMARK(ReadStoryCollection)->Arg(kStories)->Arg(4 * kStories)->Unit(benchmark::kMillisecond)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // A refused input would say so once per run; the figures are what is printed here.
    JXV::Logger::setSink([](JXV::LogStream::Level, const std::string&) {});
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            bench::writeCollection(bench::kStories);
            bench::writeCollection(4 * bench::kStories);
            std::printf("Export of one item whose graph behaviour repeats one connection %d and %d times; a story "
                        "collection of %d and %d stories listed and every preview and text read\n",
                        bench::kRepeats, 4 * bench::kRepeats, bench::kStories, 4 * bench::kStories);
        },
        [](const bench::RatioReporter&) {
            const std::vector<double> medians = bench::medianOfTimedInTurns(
                9, {[] { return bench::exportRepeating(bench::kRepeats); },
                    [] { return bench::exportRepeating(4 * bench::kRepeats); },
                    [] { return bench::readCollection(bench::kStories); },
                    [] { return bench::readCollection(4 * bench::kStories); }});
            bench::printPerUnitCost("Repeated connection, the two sizes in turns", "repeat",
                                    {{"5,000 repeats", medians[0], bench::kRepeats},
                                     {"20,000 repeats", medians[1], 4 * bench::kRepeats}});
            bench::printPerUnitCost("Story collection, the two sizes in turns", "story",
                                    {{"1,000 stories", medians[2], bench::kStories},
                                     {"4,000 stories", medians[3], 4 * bench::kStories}});
        });
}
