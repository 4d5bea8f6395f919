// Table styles at working size: a table format of 1,000 cell formats whose backgrounds and frame
// lines share a few reference and relative colours, written and read through the factory manager
// beside the JSON library's own dump and parse of the same JSON; and one grid line of a 30 x 30 table
// moved, with every cell on it following.

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/AnchorCoords.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/RelativeColor.h>
#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/table/TableXTextSerializationFactory.h>
#include <Tessel/table/TableXVertex.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>

#include <Core/impl/ObjectRegistry.h>

#include <nod/nod.hpp>

#include "BenchSupport.h"
#include "RawJsonBench.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;
using serialization::JsonPointer;

// Sets writing and reading a table format beside handling the same text as plain JSON, then
// measures how one shared grid line carries its cells along. tableFormat() builds the format once,
// writeFormat() turns it into text, and formatText() keeps one such text for the raw benchmarks
// and the read benchmark, so both sides handle the same bytes. The second half works on one static
// CellGrid, whose anchor position and call counter last from one benchmark run to the next.
// Calculator calls are therefore counted as the difference of two readings.
constexpr int kFormatEntries = 1000;

// Four reference colours and eight relative colours bound to them, shared by every cell format.
const tableX::TableXFormat& tableFormat()
{
    // Built by the first caller and kept, so every later write handles the same object and pays
    // nothing for making it.
    static const tableX::TableXFormat format = [] {
        std::vector<std::shared_ptr<tableX::ReferenceColor>> references;
        std::vector<std::shared_ptr<tableX::AbstractColor>> colours;
        for (int i = 0; i < 4; ++i) {
            references.push_back(std::make_shared<tableX::ReferenceColor>("Base " + std::to_string(i),
                                                                          Color(40 * i, 80, 170, 255)));
            colours.push_back(references.back());
        }
        // i % 4 binds two shades to each base: shades 0 and 4 to Base 0, shades 3 and 7 to Base 3.
        for (int i = 0; i < 8; ++i)
            colours.push_back(std::make_shared<tableX::RelativeColor>(
                "Shade " + std::to_string(i), Color(185, 20 * i, 230, 255), references[static_cast<std::size_t>(i % 4)]));
        tableX::TableXFormat::Entries entries;
        for (int i = 0; i < kFormatEntries; ++i) {
            auto cell = std::make_shared<tableX::CellFormat>();
            // colours holds the 4 bases and then the 8 shades, 12 in all. Entry 0 takes Base 0
            // here and Base 1 for its top line; entry 11 takes Shade 7 and wraps round to Base 0
            // for the line.
            cell->setBackgroundColor(colours[static_cast<std::size_t>(i) % colours.size()]);
            cell->setPadding(0.2, 0.2, 0.3, 0.2);
            tableX::FrameFormat frame = tableX::frameDoubleThin();
            frame.setLineColor(colours[static_cast<std::size_t>(i + 1) % colours.size()], 0);
            cell->setFrame(tableX::Side::Top, frame);
            cell->setHAlignment(tableX::HAlignment::Center);
            // The number starts again after 256 entries: entry 256 gets 0, so 0 to 231 occur four
            // times and 232 to 255 three times. It is no unique key. The move leaves cell null, so
            // its setters have to come first.
            entries.emplace_back(i % 256, std::move(cell));
        }
        return tableX::TableXFormat("Bench", entries, 0.6, 0.45);
    }();
    return format;
}

const std::shared_ptr<serialization::SerializationFactoryManager>& factoryManager()
{
    // One manager serves every read, which keeps its construction out of the repeated work.
    static const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    return manager;
}

// Streamed as the host saves a document: the same bytes as toJson with its references, dumped.
std::string writeFormat()
{
    return serialization::writeJsonText(tableFormat());
}

// Keeps the result of one writeFormat() call. The benchmarks that time writing call writeFormat()
// itself, since this function would hand them the finished text.
const std::string& formatText()
{
    static const std::string text = writeFormat();
    return text;
}

// Parsing the text is part of the job, as it is for the raw side. The empty JsonPointer names the
// root, so the whole document is read as one format. main() allows for a null result.
std::shared_ptr<tableX::TableXFormat> readFormat(const std::string& text)
{
    serialization::DeSerializer deserializer(factoryManager(), Json::parse(text));
    return deserializer.deserializeObject<tableX::TableXFormat>(JsonPointer());
}

void RawDump(benchmark::State& state) { rawDump(state, formatText()); }
BENCHMARK(RawDump)->Apply(measure);

void FormatWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeFormat());
}
BENCHMARK(FormatWrite)->Apply(measure);

void RawParse(benchmark::State& state) { rawParse(state, formatText()); }
BENCHMARK(RawParse)->Apply(measure);

void FormatRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFormat(formatText()));
}
BENCHMARK(FormatRead)->Apply(measure);

void RawRoundTrip(benchmark::State& state)
{
    // Parsed ahead of the loop, so that a pass is one dump and one parse against the one write and
    // one read of FormatRoundTrip.
    const Json json = Json::parse(formatText());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(json.dump()));
}
BENCHMARK(RawRoundTrip)->Apply(measure);

void FormatRoundTrip(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFormat(writeFormat()));
}
BENCHMARK(FormatRoundTrip)->Apply(measure);

// A hand-built 30 x 30 grid of cells whose texts a counting calculator measures: moving one x anchor
// moves the vertices on it, every cell with a border there follows, and the table asks each of those
// cells how far the line may go, as it does before a move.
class CountingCalculator : public tableX::ITableXTextSizeCalculator, public AbstractRegisteredObject
{
public:
    using Content = std::shared_ptr<const tableX::TableXTextContent>;

    // The answers are fixed and ignore content and width, so no text is really measured and the
    // time left is the grid's own. Each answer goes through count(), which keeps the number of
    // calls exact.
    double calculateHeight(const Content&, double) const override { return count(1.0); }
    double calculateIdealWidth(const Content&, double) const override { return count(2.0); }
    double calculateMinWidth(const Content&) const override { return count(0.8); }

    // Mutable because the methods that count are const. It only grows; nothing sets it back to
    // zero.
    mutable long calls = 0;

private:
    double count(double answer) const
    {
        ++calls;
        return answer;
    }
};

class BenchFontProvider : public IFontManagerProvider, public AbstractRegisteredObject
{
public:
    Font defaultFont() const override { return Font("DejaVu Sans"); }
};

// Holds 31 anchors per axis, 961 vertices and 900 cells. Vertices on one line point at the same
// anchor object, and neighbouring cells at the same vertices, so one setPosition() reaches the
// whole line. Separate anchors of equal position would break that.
struct CellGrid
{
    static constexpr std::size_t kSteps = 30;

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<CountingCalculator> calculator = std::make_shared<CountingCalculator>();
    std::shared_ptr<const tableX::TableXTextSerializationFactory> factory;
    std::vector<std::shared_ptr<tableX::XAnchor>> xAxis;
    std::vector<std::shared_ptr<tableX::YAnchor>> yAxis;
    std::vector<std::shared_ptr<tableX::TableXVertex>> vertices;
    std::vector<std::shared_ptr<tableX::ITableXCell>> cells;

    CellGrid()
    {
        // The registry is filled before the factory receives it, and the factory is made before
        // the cells, which are created with it.
        registry->addRegisteredObject(tableX::ITableXTextSizeCalculator::ID, calculator);
        registry->addRegisteredObject(IFontManagerProvider::ID, std::make_shared<BenchFontProvider>());
        factory = std::make_shared<tableX::TableXTextSerializationFactory>("TableXTextContent", registry);
        // The bound is inclusive because 30 steps need 31 lines: x runs from 0 to 120 by 4, y from
        // 0 to 45 by 1.5.
        for (std::size_t i = 0; i <= kSteps; ++i) {
            xAxis.push_back(std::make_shared<tableX::XAnchor>(4.0 * static_cast<double>(i)));
            yAxis.push_back(std::make_shared<tableX::YAnchor>(1.5 * static_cast<double>(i)));
        }
        // With y outside and x inside, the vertices are stored row by row, the order vertex()
        // counts on.
        for (const auto& y : yAxis)
            for (const auto& x : xAxis)
                vertices.push_back(std::make_shared<tableX::TableXVertex>(tableX::AnchorCoords(x, y)));
        for (std::size_t row = 0; row < kSteps; ++row)
            for (std::size_t column = 0; column < kSteps; ++column)
                cells.push_back(tableX::TableXCell::create(factory, vertex(column, row), vertex(column + 1, row),
                                                          vertex(column, row + 1), vertex(column + 1, row + 1)));
    }

    const std::shared_ptr<tableX::TableXVertex>& vertex(std::size_t column, std::size_t row) const
    {
        // A row has 31 vertices, one more than its cells, so vertex(15, 2) is entry 2 * 31 + 15 =
        // 77. Neither argument is checked; both must lie within 0 to 30.
        return vertices[row * (kSteps + 1) + column];
    }

    // Moves the x anchor and bounds it by every cell that has it as a border; the cells it bounds.
    int moveXAnchor(std::size_t index, double position)
    {
        const std::shared_ptr<const tableX::Anchor> anchor = xAxis[index];
        // The position changes first, so the cells are asked about their limits with the line
        // already in its new place.
        xAxis[index]->setPosition(position);
        int bounded = 0;
        std::optional<double> lower;
        std::optional<double> upper;
        for (const auto& cell : cells) {
            if (!cell->hasAnchor(anchor))
                continue;
            // Both limits start empty and go from cell to cell without being cleared. Only the
            // number of cells asked is returned: 60 for an inner line, with a column of 30 on
            // either side, and 30 for an outermost one.
            cell->validAnchorInterval(anchor, lower, upper);
            ++bounded;
        }
        return bounded;
    }
};

CellGrid& cellGrid()
{
    static CellGrid grid;
    return grid;
}

// This anchor is built at 60.0 between neighbours at 56 and 64, so the positions used below, 60,
// 60.5 and 61, keep the lines in order.
constexpr std::size_t kMovedAnchor = 15;

void GridAnchorMove(benchmark::State& state)
{
    CellGrid& grid = cellGrid();
    const long callsBefore = grid.calculator->calls;
    long moves = 0;
    for (auto _ : state) {
        // Alternating makes each move within a run differ from the one before; setting the same
        // position twice would move nothing.
        const double position = (moves % 2 == 0) ? 61.0 : 60.0;
        benchmark::DoNotOptimize(grid.moveXAnchor(kMovedAnchor, position));
        ++moves;
    }
    state.counters["calculatorCallsPerMove"] =
        static_cast<double>(grid.calculator->calls - callsBefore) / static_cast<double>(moves);
}
BENCHMARK(GridAnchorMove)->Apply(measure);

// One move of the grid line: how many cells follow it (their shapes report it) and how often the
// calculator is asked.
struct GridMove
{
    int cellsFollowing = 0;
    long calculatorCalls = 0;
};

GridMove oneGridMove()
{
    CellGrid& grid = cellGrid();
    // The benchmark may have left the line at 61, so it is put back first. Doing this before the
    // connections and the counter reading keeps the reset out of both figures.
    grid.moveXAnchor(kMovedAnchor, 60.0);
    GridMove move;
    // The cells outlive this function, while the callbacks hold a reference to move. Declared
    // after move, the scoped connections are destroyed first and disconnect, so no later signal
    // can reach a dead object.
    std::vector<nod::scoped_connection> connections;
    // Each signal adds one, so the total is a number of cells as long as a shape signals once per
    // move.
    for (const auto& cell : grid.cells)
        connections.emplace_back(cell->shape().changedSignal().connect([&move] { ++move.cellsFollowing; }));
    const long callsBefore = grid.calculator->calls;
    grid.moveXAnchor(kMovedAnchor, 60.5);
    move.calculatorCalls = grid.calculator->calls - callsBefore;
    return move;
}

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            // The colours are counted in the format read back, not in the one built, so the figure
            // shows what came through the text.
            const auto read = bench::readFormat(bench::formatText());
            std::printf("Table format: %d entries, %zu reference colours after reading, %zu bytes of JSON\n",
                        bench::kFormatEntries, read ? read->referenceColors().size() : 0,
                        bench::formatText().size());
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Table format over raw JSON, median CPU time (target: within 4x):",
                                       {{"FormatRoundTrip", "RawRoundTrip"},
                                        {"FormatWrite", "RawDump"},
                                        {"FormatRead", "RawParse"}});
            // Makes a separate, untimed move for the two counts; the time printed beside them is
            // the benchmark's median.
            const bench::GridMove move = bench::oneGridMove();
            std::printf("\nMoving one x anchor of a 30 x 30 grid: %d cells follow, %ld calculator calls, %.4f ms per "
                        "move (median CPU time; target: within 2 ms)\n",
                        move.cellsFollowing, move.calculatorCalls, reporter.median("GridAnchorMove"));
        });
}
