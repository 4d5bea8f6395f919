// Save and load of a 100-page worksheet with 50 items a page as the host does them (the tree
// streamed as text; the text parsed and the tree built, then closed), beside nlohmann's own dump
// and parse of the same JSON. Prints the road's cost as a ratio of the raw JSON cost, and the CPU
// time of the host's -open of a 10-page worksheet of the same pages, a process of its own.

#include "BenchSupport.h"
#include "ChildCpuTime.h"
#include "ModelBenchSupport.h"

#include <Core/IObjectRegistry.h>
#include <Host/DocumentTree.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Host/SampleDocument.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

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

constexpr int kOpenedPages = 10;
constexpr int kHostRuns = 21;

// The host's -open of a 10-page worksheet, each run a process of its own (loader, libraries, the
// read and the report), beside its -help: the same program and application object started, no
// library loaded, nothing read. Both take turns, each charged with the child's user and system time.
void printHostOpen()
{
    const QTemporaryDir home;
    const QString worksheet = home.filePath(QStringLiteral("TenPages.json"));
    QFile file(worksheet);
    const std::string text =
        JXV::Host::DocumentTree::writeText(JXV::Host::buildSampleDocument(*road().nodeFactory, kOpenedPages, kItemsPerPage));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    if (!home.isValid() || !file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.flush() || !QDir().mkdir(runtime) ||
        !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw std::runtime_error("Cannot write the worksheet the host opens");
    file.close();
    const std::string folder = home.path().toStdString();
    const auto environment = environmentWith({{"HOME", folder},
                                              {"XDG_CONFIG_HOME", folder + "/.config"},
                                              {"XDG_DATA_HOME", folder + "/.local/share"},
                                              {"XDG_RUNTIME_DIR", runtime.toStdString()},
                                              {"QT_QPA_PLATFORM", "offscreen"}});
    const std::string host = VELMORA_HOST_PROGRAM;
    const std::vector<double> medians = medianOfTimedInTurns(
        kHostRuns, {[&] { return childCpuMilliseconds(host, {"-open", worksheet.toStdString()}, environment); },
                    [&] { return childCpuMilliseconds(host, {"-help"}, environment); }});
    std::printf("velmora-host -open of a %d-page worksheet (%d items a page, %zu bytes), median CPU time of %d runs "
                "(target: at most 0.03 s): %.3f s\n",
                kOpenedPages, kItemsPerPage, text.size(), kHostRuns, medians[0] / 1e3);
    std::printf("  baseline, velmora-host -help (the program and its application object, no library): %.3f s; "
                "-open takes %.3f s more\n",
                medians[1] / 1e3, (medians[0] - medians[1]) / 1e3);
}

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
            reporter.printMedianRatios("Document save over nlohmann's dump, median CPU time (target: at most 1.0x):",
                                       {{"DocumentSave", "RawDump"}});
            reporter.printMedianRatios("Document load over a raw parse, median CPU time (target: at most 1.0x):",
                                       {{"DocumentLoad", "RawParse"}});
            // A save streams its text; the tree that toJson builds is shown for scale.
            reporter.printMedianRatios("Through the JSON tree, for scale (no target), median CPU time:",
                                       {{"DocumentSaveThroughTree", "RawDump"}});
            bench::printHostOpen();
        });
}
