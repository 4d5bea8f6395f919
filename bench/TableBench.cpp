// Tables at working size: a 50 x 50 table with three frame applications written and read through the
// factory manager, beside the JSON library's own dump and parse of the same JSON; and the cells'
// fallback formats renewed from a table format, beside a loop that only sets them.

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/CellAttribute.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTextContent.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>

#include <Content/ContentServices.h>

#include <Core/ApplicationMemory.h>
#include <Core/impl/ObjectRegistry.h>

#include "BenchSupport.h"
#include "RawJsonBench.h"
#include "TableBenchSupport.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;
using serialization::JsonPointer;

// Cells per side, so the table has 50 x 50 = 2,500 cells.
constexpr std::size_t kTableSide = 50;

TableServices& services()
{
    // Made on first use and kept until the program ends, so every table in this benchmark shares
    // one registry and one pair of factories.
    static TableServices made;
    return made;
}

// A 50 x 50 table: its outline framed, its first row framed apart, and its inner lines thin.
std::shared_ptr<tableX::TableXItem> framedTable(std::size_t side)
{
    using tableX::FrameLocation;
    const auto table = services().table();
    table->setGrid(side, side);
    const auto cells = table->cells();
    // Takes the leading entries as the first row, for a side of 50 those at 0 to 49. This relies
    // on cells() listing the grid row by row.
    const std::vector<std::shared_ptr<tableX::ITableXCell>> firstRow(cells.begin(),
                                                                     cells.begin() + static_cast<long>(side));
    const std::vector<FrameLocation> outline = {FrameLocation::OuterTop, FrameLocation::OuterRight,
                                                FrameLocation::OuterBottom, FrameLocation::OuterLeft};
    table->addFrameFormat(cells, outline, tableX::frameMedium());
    // The lower edge of the first row is also an inner horizontal line of the whole table, so this
    // call and the next both cover it. Swapping them may change the table and with it the JSON
    // that is measured.
    table->addFrameFormat(firstRow, {FrameLocation::OuterBottom}, tableX::frameDoubleThin());
    table->addFrameFormat(cells, {FrameLocation::InnerHorizontal, FrameLocation::InnerVertical}, tableX::frameThin());
    return table;
}

const tableX::TableXItem& benchTable()
{
    // Built once, so repeated writes serialize the same table and no pass after the first includes
    // the framing.
    static const auto table = framedTable(kTableSide);
    return *table;
}

std::string writeTable()
{
    return serialization::writeJsonText(benchTable());
}

// Written once from the same table that TableWrite serializes, so the raw runs and the table reads
// work on the same JSON.
const std::string& tableText()
{
    static const std::string text = writeTable();
    return text;
}

std::shared_ptr<tableX::ITableXItem> readTable(const std::string& text)
{
    // The text is parsed here on every call. A read therefore costs a full parse plus the building
    // of the objects, which is why RawParse is its baseline.
    serialization::DeSerializer deserializer(services().factoryManager, Json::parse(text));
    // An empty JsonPointer addresses the root of the document, where the table was written.
    return deserializer.deserializeObject<tableX::ITableXItem>(JsonPointer());
}

// tableText() is evaluated before rawDump is entered, so building and writing the table on first
// use stays out of the raw figure.
void RawDump(benchmark::State& state) { rawDump(state, tableText()); }
BENCHMARK(RawDump)->Apply(measure);

void TableWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeTable());
}
BENCHMARK(TableWrite)->Apply(measure);

void RawParse(benchmark::State& state) { rawParse(state, tableText()); }
BENCHMARK(RawParse)->Apply(measure);

void TableRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readTable(tableText()));
}
BENCHMARK(TableRead)->Apply(measure);

void RawRoundTrip(benchmark::State& state)
{
    // Parsed ahead of the loop, so each pass is one dump and one parse, the same two directions
    // that TableRoundTrip takes through the objects.
    const Json json = Json::parse(tableText());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(json.dump()));
}
BENCHMARK(RawRoundTrip)->Apply(measure);

void TableRoundTrip(benchmark::State& state)
{
    // Writes the table afresh in each pass instead of reusing tableText(), so both directions are
    // timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(readTable(writeTable()));
}
BENCHMARK(TableRoundTrip)->Apply(measure);


// Renewing the cells' fallback formats of a 50 x 50 and a 100 x 100 table from a table format with
// entries for every place, beside a loop that only hands each cell a ready fallback stack: the rest is
// finding each cell's place, which must stay close to linear in the cells.
namespace cellformat {

std::shared_ptr<tableX::TableXFormat> placeFormat()
{
    using namespace tableX;
    TableXFormat::Entries entries;
    // Seven entries: the empty mask, four single places, and two masks that join a row parity with
    // a column parity by a bitwise or.
    const std::initializer_list<int> masks = {0, FirstRow, LastRow, FirstColumn, LastColumn, EvenRow | OddColumn,
                                              OddRow | EvenColumn};
    // Each entry gets a CellFormat of its own, so no two masks share one.
    for (const int mask : masks)
        entries.emplace_back(mask, std::make_shared<CellFormat>());
    return std::make_shared<TableXFormat>("Places", entries, 0.6, 0.45);
}

// Keeps one table per side length for both benchmarks. The returned reference stays valid when
// another size is added, because a std::map does not move its elements.
const std::shared_ptr<tableX::TableXItem>& formattedTable(std::size_t side)
{
    static std::map<std::size_t, std::shared_ptr<tableX::TableXItem>> tables;
    // operator[] inserts a null pointer for a side not seen before, and the check below then fills
    // it in place.
    auto& table = tables[side];
    if (!table) {
        table = services().table();
        table->setGrid(side, side);
        table->setFormat(placeFormat());
    }
    return table;
}

void CellFormatUpdate(benchmark::State& state)
{
    // range(0) is the side given by Arg, 50 or 100. The table is fetched before the loop, so
    // creating it is not timed.
    const auto& table = formattedTable(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        table->updateCellFormat();
}
BENCHMARK(CellFormatUpdate)->Arg(50)->Arg(100)->Apply(measure);

void FallbackLoop(benchmark::State& state)
{
    const auto& table = formattedTable(static_cast<std::size_t>(state.range(0)));
    // Each cell's own stack, as renewing gives it.
    table->updateCellFormat();
    const auto cells = table->cells();
    // The stacks are copied out beforehand, leaving only the lookup of the format and setFallback
    // in the timed loop. Entry i belongs to cell i, so both vectors must keep the same order.
    std::vector<tableX::CellFormatStack> stacks;
    for (const auto& cell : cells)
        stacks.push_back(cell->format().fallback());
    for (auto _ : state)
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i]->format().setFallback(stacks[i]);
}
BENCHMARK(FallbackLoop)->Arg(50)->Arg(100)->Apply(measure);

void report(const RatioReporter& reporter)
{
    // The part after the slash is the Arg value that the benchmark library appends to the name, so
    // these strings must follow any change to the registered sizes.
    reporter.printMedianRatios("Renewing cell formats / setting each fallback (median CPU, target < 10x):",
                               {{"CellFormatUpdate/50", "FallbackLoop/50"},
                                {"CellFormatUpdate/100", "FallbackLoop/100"}});
    // 100 x 100 has 10,000 cells against 2,500, so strictly linear work would give 4x and the
    // target of 6x leaves some room above that. Medians of 2 ms and 9 ms would print 4.50x.
    const double small = reporter.median("CellFormatUpdate/50");
    const double large = reporter.median("CellFormatUpdate/100");
    // Without two positive medians there is no meaningful ratio, so the line is left out.
    if (small > 0 && large > 0)
        std::printf("CellFormatUpdate 100 x 100 / 50 x 50 (median CPU, target < 6x) = %.2fx\n", large / small);
}

} // namespace cellformat

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            // One read ahead of the figures shows whether the cells survive the round trip: 2,500
            // are expected, and a null result prints 0.
            const auto read = bench::readTable(bench::tableText());
            std::printf("Table: %zu x %zu cells, three frame applications, %zu cells after reading, %zu bytes of "
                        "JSON\n",
                        bench::kTableSide, bench::kTableSide, read ? read->cells().size() : 0,
                        bench::tableText().size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Table over raw JSON, median CPU time (target: within 4x):",
                                       {{"TableRoundTrip", "RawRoundTrip"},
                                        {"TableWrite", "RawDump"},
                                        {"TableRead", "RawParse"}});
            bench::cellformat::report(reporter);
        });
}
