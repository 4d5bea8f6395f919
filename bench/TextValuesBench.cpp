// The spell checker's ignore list and the character grid's content at their working sizes:
// 10,000 lookups in lists of 100 and 1,000 words beside the same plain string comparisons, one
// lookup of an absent word, and a 100 x 100 grid written, read and copied beside the JSON library's
// own dump and parse of the same JSON.

#include <Tessel/SpellChecker.h>
#include <Tessel/impl/UserDataString.h>
#include <Tessel/impl/UserDataStringMetaData.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include "BenchSupport.h"
#include "RawJsonBench.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;
using serialization::JsonPointer;

// Times word lookups in an ignore list and the writing, reading and copying of a character grid,
// then prints ratios to plain baselines or times in milliseconds. Word lists, queries, grid and
// grid text are function-local statics, built once at first use and shared unchanged by the
// benchmarks. The macros register the benchmarks before main starts; main runs them with one
// reporter and afterwards looks up their times by name, so renaming a benchmark function also
// means changing main's strings.
constexpr int kLookups = 10000;
constexpr int kGridSide = 100;

// Distinct capitalised words (no derived forms are added for them), so the list holds exactly n.
std::vector<UniString> words(int count, const char* prefix)
{
    std::vector<UniString> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result.emplace_back((std::string(prefix) + std::to_string(i)).c_str());
    return result;
}

// Each ListSize has its own static checker. The comma expression fills it inside the initialiser
// of filled, so the words are added once, however often the function is called.
template <int ListSize>
const SpellChecker& checker()
{
    static SpellChecker checker;
    static const bool filled = (checker.addToIgnoreList(words(ListSize, "Wort")), true);
    (void)filled;
    return checker;
}

// Half of the looked-up words are on the list, half are not.
template <int ListSize>
const std::vector<UniString>& queries()
{
    static const std::vector<UniString> queries = [] {
        std::vector<UniString> present = words(ListSize, "Wort");
        std::vector<UniString> absent = words(ListSize, "Fehl");
        std::vector<UniString> result;
        // The division comes before the remainder: with ListSize 100, i = 0 and 1 give Wort0 and
        // Fehl0, i = 2 gives Wort1, and i = 200 is back at Wort0. The 5,000 present lookups thus
        // hit each listed word equally often, 50 times for 100 words and 5 times for 1,000.
        for (int i = 0; i < kLookups; ++i)
            result.push_back(i % 2 == 0 ? present[static_cast<std::size_t>(i / 2 % ListSize)]
                                        : absent[static_cast<std::size_t>(i / 2 % ListSize)]);
        return result;
    }();
    return queries;
}

template <int ListSize>
void IgnoreListLookups(benchmark::State& state)
{
    const SpellChecker& list = checker<ListSize>();
    for (auto _ : state) {
        int found = 0;
        for (const UniString& word : queries<ListSize>())
            found += list.isOnIgnoreList(word) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK_TEMPLATE(IgnoreListLookups, 100)->Apply(measure);
BENCHMARK_TEMPLATE(IgnoreListLookups, 1000)->Apply(measure);

// The baseline: the same comparisons written out over the same list.
template <int ListSize>
void PlainComparisons(benchmark::State& state)
{
    const std::vector<UniString>& list = checker<ListSize>().ignoreList();
    for (auto _ : state) {
        int found = 0;
        for (const UniString& word : queries<ListSize>()) {
            // A hit stops at its entry, an absent word walks the whole list: with 100 entries that
            // is 50.5 comparisons on average against 100. Without the break the baseline would do
            // needless work and flatter the ratio.
            for (const UniString& entry : list) {
                if (entry == word) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK_TEMPLATE(PlainComparisons, 100)->Apply(measure);
BENCHMARK_TEMPLATE(PlainComparisons, 1000)->Apply(measure);

void AbsentWordIn1000(benchmark::State& state)
{
    const SpellChecker& list = checker<1000>();
    const UniString absent("Abwesend");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.isOnIgnoreList(absent));
}
BENCHMARK(AbsentWordIn1000)->Apply(measure);

const UserDataString& grid()
{
    static UserDataString grid;
    static const bool filled = [] {
        std::vector<QChar> buffer;
        IUserDataString::MetaDataList records;
        // Cell 300, for example, gets the letter O, user data 44, the colour (44, 128, 211), no
        // solution flag and border bits 12, the right and bottom edges. The remainders keep colour
        // channels within 0 to 255 and borders within the four edge bits.
        for (int i = 0; i < kGridSide * kGridSide; ++i) {
            buffer.emplace_back(QChar(u'A' + i % 26));
            auto record = std::make_shared<UserDataStringMetaData>();
            record->setUserData(static_cast<unsigned char>(i % 256));
            record->setBackgroundColor(QColor(i % 256, 128, 255 - i % 256));
            record->setIsSolution(i % 7 == 0);
            record->setThickBorders(QFlags<Qt::Edge>(QFlag(i % 16)));
            records.push_back(std::move(record));
        }
        grid.setTextBuffer(buffer);
        grid.setData(records);
        grid.setSize(QSize(kGridSide, kGridSide));
        return true;
    }();
    (void)filled;
    return grid;
}

Json writeGrid()
{
    // Both steps need the same object manager: toJson produces the tree with it, and
    // fillInReferences then completes that tree. A new one per call keeps writes independent of
    // each other.
    const auto objectManager = std::make_shared<serialization::SerializationObjectManager>();
    Json json = grid().toJson(JsonPointer(), objectManager);
    objectManager->fillInReferences(json);
    return json;
}

const std::string& gridText()
{
    static const std::string text = writeGrid().dump();
    return text;
}

void readGrid(Json json)
{
    // Static, so that its construction is paid once and not with every read.
    static const auto factoryManager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    serialization::DeSerializer deserializer(factoryManager, std::move(json));
    UserDataString read;
    read.fromJson(JsonPointer(), deserializer.root(), &deserializer);
    benchmark::DoNotOptimize(read.data().data());
}

void RawDump(benchmark::State& state) { rawDump(state, gridText()); }
BENCHMARK(RawDump)->Apply(measure);

void GridWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeGrid().dump());
}
BENCHMARK(GridWrite)->Apply(measure);

void RawParse(benchmark::State& state) { rawParse(state, gridText()); }
BENCHMARK(RawParse)->Apply(measure);

void GridRead(benchmark::State& state)
{
    // The parse is timed along with the reading, so the ratio to RawParse counts it on both sides.
    for (auto _ : state)
        readGrid(Json::parse(gridText()));
}
BENCHMARK(GridRead)->Apply(measure);

void GridCopyAssign(benchmark::State& state)
{
    // Outlives the loop, so from the second round on each assignment replaces a full grid instead
    // of filling an empty one.
    UserDataString copy;
    for (auto _ : state)
        copy = grid();
    benchmark::DoNotOptimize(copy.data().data());
}
BENCHMARK(GridCopyAssign)->Apply(measure);

} // namespace bench

int main(int argc, char** argv)
{
    bench::initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Asking for the size builds the grid and its text here, before the benchmarks run.
    std::printf("Grid: %d x %d characters, %zu bytes of JSON\n", bench::kGridSide, bench::kGridSide,
                bench::gridText().size());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("Ignore-list lookups over plain comparisons (target: within 1.5x):",
                         {{"IgnoreListLookups<100>", "PlainComparisons<100>"},
                          {"IgnoreListLookups<1000>", "PlainComparisons<1000>"}});
    reporter.printRatios("Grid over raw JSON (target: within 4x):",
                         {{"GridWrite", "RawDump"}, {"GridRead", "RawParse"}});
    std::printf("\nOne absent word in 1,000 entries: %.4f ms (target: under 2 ms)\n",
                reporter.fastest("AbsentWordIn1000"));
    std::printf("Copy-assigning the grid: %.2f ms (target: under 20 ms)\n", reporter.fastest("GridCopyAssign"));
    benchmark::Shutdown();
    return 0;
}
