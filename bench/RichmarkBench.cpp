// RTF to HTML: a 5 MB document of formatted text and 50 tables beside a byte scan of the same input
// that only counts braces and backslashes (the least any reader does); a 100,000-character
// superscript run beside plain text of the same length (a run keeps its one span, so both are
// linear); the deepest nesting of groups the converter accepts, with its time and the peak of the
// heap it takes; and the style classes after 10,000 conversions, which the process keeps for its life.

#include "BenchSupport.h"

#include <Richmark/Richmark.h>
#include <Richmark/impl/formatting_options.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// The heap taken since counting began, and its peak, counted by every allocation of the program
// while a measurement asks for it (and only then, so the timed runs pay nothing for it).
namespace {
std::atomic<bool> g_countingHeap{false};
std::atomic<std::int64_t> g_heapGrowth{0};
std::atomic<std::int64_t> g_heapPeak{0};
} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    if (g_countingHeap.load(std::memory_order_relaxed)) {
        const std::int64_t growth = g_heapGrowth += std::int64_t(malloc_usable_size(block));
        std::int64_t peak = g_heapPeak;
        while (growth > peak && !g_heapPeak.compare_exchange_weak(peak, growth)) {
        }
    }
    return block;
}

// The replaced operator new above takes its blocks from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    if (block && g_countingHeap.load(std::memory_order_relaxed))
        g_heapGrowth -= std::int64_t(malloc_usable_size(block));
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace bench {

constexpr std::size_t kDocumentBytes = 5u << 20;
constexpr int kTables = 50;
constexpr std::size_t kRunLength = 100000;
constexpr int kConversions = 10000;

std::string table(int number)
{
    std::string rtf;
    for (int row = 0; row < 10; ++row) {
        rtf += "\\trowd\\trleft0";
        for (int cell = 1; cell <= 4; ++cell)
            rtf += (row == 0 && cell == 4 ? "\\clvmgf" : row > 0 && cell == 4 ? "\\clvmrg" : "")
                + std::string("\\clbrdrt\\clbrdrb\\clbrdrl\\clbrdrr\\cellx") + std::to_string(1500 * cell);
        for (int cell = 1; cell <= 4; ++cell)
            rtf += "\\pard\\intbl\\ql{\\b T" + std::to_string(number) + "} cell " + std::to_string(cell) + "\\cell";
        rtf += "\\row\n";
    }
    return rtf + "\\pard\\par\n";
}

const std::string& document()
{
    static const std::string text = [] {
        const std::string paragraph =
            "\\pard\\ql\\li360\\sa120 The {\\b quick} brown {\\i fox} jumps over the {\\cf1 lazy} dog; "
            "{\\fs28 sums} like 3 + 4 = 7 and x{\\super 2} and H{\\sub 2}O, caf\\'e9 \\u8364\\'80 and "
            "{\\ul\\cf2 underlined words} go on to the end of the line.\\par\n";
        std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\paperw11906\\margl1134\n";
        const std::size_t textBetweenTables = kDocumentBytes / (kTables + 1);
        for (int number = 0; number < kTables; ++number) {
            const std::size_t until = rtf.size() + textBetweenTables;
            while (rtf.size() < until)
                rtf += paragraph;
            rtf += table(number);
        }
        while (rtf.size() < kDocumentBytes)
            rtf += paragraph;
        return rtf + "}";
    }();
    return text;
}

std::string run(const char* prefix)
{
    return "{\\rtf1\\fs24 " + std::string(prefix) + std::string(kRunLength, 'x') + "}\\par}";
}

std::vector<char>& output()
{
    static std::vector<char> buffer(128u << 20);
    return buffer;
}

void convert(std::string& rtf)
{
    RichmarkVertAlign vertAlign;
    benchmark::DoNotOptimize(
        Richmark(rtf.data(), int(rtf.size()), output().data(), int(output().size()), false, vertAlign));
}

void RichmarkDocument(benchmark::State& state)
{
    std::string rtf = document();
    for (auto _ : state)
        convert(rtf);
}
BENCHMARK(RichmarkDocument)->Apply(measure);

// The deepest nesting accepted: every group open at once, each keeping a copy of the formatting.
std::string deepestNesting()
{
    const std::size_t depth = RichmarkMaxGroupDepth;
    return "{\\rtf1 " + std::string(depth - 1, '{') + "deep\\par" + std::string(depth, '}');
}

void RichmarkDeepestNesting(benchmark::State& state)
{
    std::string rtf = deepestNesting();
    for (auto _ : state)
        convert(rtf);
}
BENCHMARK(RichmarkDeepestNesting)->Apply(measure);

// The heap one conversion takes at its peak, beyond what was in use before it.
std::int64_t peakHeapGrowth(std::string rtf)
{
    g_heapGrowth = 0;
    g_heapPeak = 0;
    g_countingHeap = true;
    try {
        convert(rtf);
    } catch (const std::logic_error&) {
    }
    g_countingHeap = false;
    return g_heapPeak;
}

void ByteScan(benchmark::State& state)
{
    const std::string& rtf = document();
    for (auto _ : state) {
        std::size_t braces = 0;
        std::size_t backslashes = 0;
        for (const char c : rtf) {
            braces += c == '{' || c == '}';
            backslashes += c == '\\';
        }
        benchmark::DoNotOptimize(braces);
        benchmark::DoNotOptimize(backslashes);
    }
}
BENCHMARK(ByteScan)->Apply(measure);

void RichmarkSuperscriptRun(benchmark::State& state)
{
    std::string rtf = run("{\\super ");
    for (auto _ : state)
        convert(rtf);
}
BENCHMARK(RichmarkSuperscriptRun)->Apply(measure);

void RichmarkPlainRun(benchmark::State& state)
{
    std::string rtf = run("{");
    for (auto _ : state)
        convert(rtf);
}
BENCHMARK(RichmarkPlainRun)->Apply(measure);

// Pasted snippets with the formatting a teacher uses: sizes, colours, emphasis and alignment.
void conversions()
{
    const char* const emphasis[] = {"", "\\b ", "\\i ", "\\ul ", "\\b\\i "};
    const char* const alignment[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    for (int i = 0; i < kConversions; ++i) {
        std::string rtf = "{\\rtf1{\\colortbl;\\red" + std::to_string(i % 7 * 40) + "\\green0\\blue0;}\\pard"
            + alignment[i % 4] + "\\fs" + std::to_string(16 + 2 * (i % 20)) + "\\cf1 " + emphasis[i % 5]
            + "Snippet " + std::to_string(i) + "\\par}";
        convert(rtf);
    }
}

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            bench::output(); // the output buffer's pages are touched before the timing starts
            std::fill(bench::output().begin(), bench::output().end(), 1);
            std::printf("A %zu-byte RTF document with %d tables of 10 rows, and a %zu-character run\n",
                        bench::document().size(), bench::kTables, bench::kRunLength);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Conversion over a byte scan of the same input, median CPU times (target under 30x)",
                                       {{"RichmarkDocument", "ByteScan"}});
            std::printf("RichmarkDocument: %.0f ms median CPU time (target under 1000 ms)\n",
                        reporter.median("RichmarkDocument"));
            reporter.printMedianRatios(
                "A superscript run over plain text of the same length, median CPU times (target under 20x)",
                {{"RichmarkSuperscriptRun", "RichmarkPlainRun"}});

            const std::string refused = "{\\rtf1 " + std::string(4000000, '{');
            const JXV::ThreadCpuTimer refusing;
            const std::int64_t refusedPeak = bench::peakHeapGrowth(refused);
            const double refusedMs = refusing.milliseconds();
            std::printf("\nThe deepest nesting accepted, %d groups: %.2f ms median CPU time, peak heap growth %.1f KiB; "
                        "4,000,000 open braces refused in %.1f ms CPU, peak heap growth %.1f KiB (both with the "
                        "room the converter reserves for the body, twice the input's size)\n",
                        RichmarkMaxGroupDepth, reporter.median("RichmarkDeepestNesting"),
                        bench::peakHeapGrowth(bench::deepestNesting()) / 1024.0, refusedMs, refusedPeak / 1024.0);

            const std::size_t before = formatting_options::styles.size();
            bench::conversions();
            const JXV::ThreadCpuTimer timer;
            const std::string styles = formatting_options::get_styles();
            std::printf("\nAfter %d more conversions: %zu style classes (%zu before them), get_styles() "
                        "%zu bytes in %.3f ms\n",
                        bench::kConversions, formatting_options::styles.size(), before, styles.size(),
                        timer.milliseconds());
        });
}
