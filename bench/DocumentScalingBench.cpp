// Save, load and destroy of documents of 1,000, 10,000 and 100,000 empty pages: the time per page
// should not grow with the document. Each figure covers 100,000 pages (a hundred documents of 1,000,
// ten of 10,000, one of 100,000) and is the median of five runs. Also the peak memory of loading the
// largest one beside a raw parse of the same text, for pages of an empty node ({} as "node") and for
// pages as the host writes them.

#include "BenchSupport.h"
#include "ModelBenchSupport.h"

#include <Core/IObjectRegistry.h>
#include <Host/DocumentTree.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Host/SampleDocument.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace bench {

using JXV::serialization::Json;
using JXV::worksheet::model::INode;

const int kPageCounts[] = {1000, 10000, 100000};

struct Road : ModelLibraries
{
    std::map<int, std::string> texts;

    const std::string& text(int pages)
    {
        std::string& text = texts[pages];
        if (text.empty())
            text = JXV::Host::emptyPagesDocumentText(pages);
        return text;
    }

    std::shared_ptr<INode> load(int pages)
    {
        return JXV::Host::DocumentTree::read(JXV::serialization::parseJson(text(pages)), factoryManager, nodeFactory);
    }
};

Road& road()
{
    static Road instance;
    return instance;
}

// Every figure covers as many pages as the largest document holds: a smaller size is taken over
// that many documents, so each size meets the caches and the heap alike and only the cost of the
// document's own size can differ.
int documents(const benchmark::State& state)
{
    return kPageCounts[std::size(kPageCounts) - 1] / static_cast<int>(state.range(0));
}

void perPage(benchmark::State& state)
{
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(state.range(0) * documents(state)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<std::shared_ptr<INode>> loadAll(const benchmark::State& state)
{
    std::vector<std::shared_ptr<INode>> loaded;
    for (int i = 0; i < documents(state); ++i)
        loaded.push_back(road().load(static_cast<int>(state.range(0))));
    return loaded;
}

void Save(benchmark::State& state)
{
    const auto loaded = loadAll(state);
    for (auto _ : state)
        for (const auto& document : loaded)
            benchmark::DoNotOptimize(JXV::Host::DocumentTree::writeText(document));
    perPage(state);
}

void Load(benchmark::State& state)
{
    road().text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto loaded = loadAll(state);
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    perPage(state);
}

void Destroy(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = loadAll(state);
        state.ResumeTiming();
        loaded.clear();
    }
    perPage(state);
}

void pageCounts(benchmark::internal::Benchmark* benchmark)
{
    for (const int pages : kPageCounts)
        benchmark->Arg(pages);
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(1);
}
BENCHMARK(Save)->Apply(pageCounts);
BENCHMARK(Load)->Apply(pageCounts);
BENCHMARK(Destroy)->Apply(pageCounts);

// The peak resident memory of this program run again (on a fresh heap) to read a document's text
// and then do one job with it: "raw" (parse only), "load", or only what those need before they start
// ("text", "libraries"). The run reports its own high-water mark, which its parent's size does not
// touch.
long peakKilobytes(const char* job, const std::string& fileName)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    const std::string command = std::string(self) + " --peak-job " + job + " " + fileName;
    std::FILE* run = popen(command.c_str(), "r");
    if (!run)
        return -1;
    long kilobytes = -1;
    if (std::fscanf(run, "%ld", &kilobytes) != 1)
        kilobytes = -1;
    return pclose(run) == 0 ? kilobytes : -1;
}

// The median of five runs of a job, as the times are taken.
long medianPeakKilobytes(const char* job, const std::string& fileName)
{
    long runs[5];
    for (long& run : runs)
        run = peakKilobytes(job, fileName);
    std::sort(std::begin(runs), std::end(runs));
    return runs[2];
}

int runPeakJob(const std::string& job, const char* fileName)
{
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return 1;
    std::string text;
    char buffer[1 << 16];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    std::fclose(file);
    if (job == "raw")
        benchmark::DoNotOptimize(JXV::serialization::Json::parse(text));
    else if (job == "load")
        benchmark::DoNotOptimize(JXV::Host::DocumentTree::read(JXV::serialization::parseJson(text),
                                                               road().factoryManager, road().nodeFactory));
    else if (job == "libraries")
        benchmark::DoNotOptimize(road().nodeFactory.get());
    std::printf("%ld\n", ownPeakKilobytes());
    return 0;
}

// The peak memory of loading the text beside a raw parse of it, each less what the job needs before
// it starts.
void reportPeakMemory(int pages, const char* shape, const std::string& text, const char* target)
{
    char fileName[] = "/tmp/DocumentScalingBench-XXXXXX";
    const int descriptor = mkstemp(fileName);
    if (descriptor < 0)
        return;
    if (write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
        const long raw = medianPeakKilobytes("raw", fileName) - medianPeakKilobytes("text", fileName);
        const long load = medianPeakKilobytes("load", fileName) - medianPeakKilobytes("libraries", fileName);
        std::printf("\nPeak memory of loading %d %s (%zu bytes, %zu per page): %ld KB, a raw parse %ld KB: %.2fx "
                    "(target: %s)\n",
                    pages, shape, text.size(), text.size() / static_cast<std::size_t>(pages), load, raw,
                    raw > 0 ? double(load) / double(raw) : 0.0, target);
    }
    close(descriptor);
    unlink(fileName);
}

// The time per page of each size over the smallest's, and the peak memory of a load.
void report(const RatioReporter& reporter)
{
    std::printf("\nTime per page over the smallest document's, median CPU time (target: flat within 1.3x):\n");
    for (const char* operation : {"Save", "Load", "Destroy"}) {
        // Every size covers the same number of pages.
        const double smallest = reporter.median(std::string(operation) + "/" + std::to_string(bench::kPageCounts[0]));
        if (smallest <= 0)
            continue;
        for (const int pages : bench::kPageCounts) {
            const double time = reporter.median(std::string(operation) + "/" + std::to_string(pages));
            if (time > 0)
                std::printf("%-8s %7d pages: %.2fx\n", operation, pages, time / smallest);
        }
    }

    const int largest = bench::kPageCounts[std::size(bench::kPageCounts) - 1];
    const std::string& bare = bench::road().text(largest);
    reportPeakMemory(largest, "pages of an empty node", bare, "at most 2x");
    // What the host writes for the same pages: every property of a page, as a saved document has it.
    reportPeakMemory(largest, "pages as the host writes them",
                     JXV::Host::DocumentTree::writeText(bench::road().load(largest)), "within 4x");
}

} // namespace bench

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--peak-job")
        return bench::runPeakJob(argv[2], argv[3]);
    // One untimed load and save of the largest document first: every size then meets a heap that
    // has already grown to it.
    const auto warmUp = [] {
        const int largest = bench::kPageCounts[std::size(bench::kPageCounts) - 1];
        benchmark::DoNotOptimize(JXV::Host::DocumentTree::writeText(bench::road().load(largest)));
    };
    return bench::runOnWarmHeap(argc, argv, warmUp, bench::report);
}
