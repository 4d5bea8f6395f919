// The teacher's table edits on 20 x 20 and 50 x 50 tables: a row inserted in the middle, a 10 x 10
// block merged, the table split at the middle, its shape shrunk by 30 % and one typing step that
// grows a row. Each is set beside setGrid of the same size in the same run: an edit should cost no
// more than five grids built anew, and stay under 16 ms at 20 x 20; its cost per cell is printed at
// both sizes, from the two sizes in turns. Tables are made and dropped outside the timed part.

#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXTextContent.h>

#include "BenchSupport.h"
#include "TableBenchSupport.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

TableServices& services()
{
    static TableServices made;
    return made;
}

std::shared_ptr<tableX::TableXItem> grid(std::size_t side)
{
    auto table = services().table();
    table->setGrid(side, side);
    return table;
}

using Edit = std::function<void(tableX::TableXItem&, std::size_t side)>;

// Each edit on a table of the given side; setGrid builds the grid on a table without one.
const Edit kSetGrid = [](tableX::TableXItem& table, std::size_t side) { table.setGrid(side, side); };
const Edit kInsertRow = [](tableX::TableXItem& table, std::size_t side) {
    table.insertRows({table.rows()[side / 2]}, tableX::ITableXItem::After);
};
const Edit kMergeBlock = [](tableX::TableXItem& table, std::size_t) { table.mergeCells({5, 5}, {14, 14}); };
const Edit kSplitTable = [](tableX::TableXItem& table, std::size_t side) {
    const double middle = table.yAnchors()[side / 2]->position();
    benchmark::DoNotOptimize(table.splitTable(middle, tableX::ITableXItem::Horizontal));
};
const Edit kShrinkShape = [](tableX::TableXItem& table, std::size_t) {
    const auto& shape = table.shape();
    table.setSize(shape.width() * 0.7, shape.height() * 0.7);
};
// Long enough for the text to need more than the row's height: the cell asks for its ideal height.
const Edit kTypingStep = [](tableX::TableXItem& table, std::size_t side) {
    static const std::string text(200, 'x');
    const auto cell = table.cell(side / 2, side / 2);
    std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->setText(text);
};

// The table an edit starts from: a grid of the side, or none for setGrid itself.
std::shared_ptr<tableX::TableXItem> startOf(const Edit* edit, std::size_t side)
{
    return edit == &kSetGrid ? services().table() : grid(side);
}

// Times the edit alone on a fresh table of the benchmark's size.
void timeEdit(benchmark::State& state, const Edit& edit)
{
    const auto side = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto table = startOf(&edit, side);
        state.ResumeTiming();
        edit(*table, side);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}

void SetGrid(benchmark::State& state) { timeEdit(state, kSetGrid); }
BENCHMARK(SetGrid)->Arg(20)->Arg(50)->Apply(measure);
void InsertRow(benchmark::State& state) { timeEdit(state, kInsertRow); }
BENCHMARK(InsertRow)->Arg(20)->Arg(50)->Apply(measure);
void MergeBlock(benchmark::State& state) { timeEdit(state, kMergeBlock); }
BENCHMARK(MergeBlock)->Arg(20)->Arg(50)->Apply(measure);
void SplitTable(benchmark::State& state) { timeEdit(state, kSplitTable); }
BENCHMARK(SplitTable)->Arg(20)->Arg(50)->Apply(measure);
void ShrinkShape(benchmark::State& state) { timeEdit(state, kShrinkShape); }
BENCHMARK(ShrinkShape)->Arg(20)->Arg(50)->Apply(measure);
void TypingStep(benchmark::State& state) { timeEdit(state, kTypingStep); }
BENCHMARK(TypingStep)->Arg(20)->Arg(50)->Apply(measure);

// The cost per cell at both sizes, from single edits of the two sizes in turns (each on a fresh table
// made untimed): edits of about a millisecond, whose medians from repetitions of one size at a time
// met different stretches of the host and moved the ratio by half between runs.
void printCostPerCellInTurns(int rounds)
{
    std::printf("\nCost per cell, the two sizes in turns (median CPU time; target: 50 x 50 within 1.5x of 20 x 20)\n");
    const std::vector<std::pair<const char*, const Edit*>> edits = {{"SetGrid", &kSetGrid},
                                                                     {"InsertRow", &kInsertRow},
                                                                     {"SplitTable", &kSplitTable},
                                                                     {"ShrinkShape", &kShrinkShape},
                                                                     {"TypingStep", &kTypingStep}};
    for (const auto& [name, edit] : edits) {
        const auto timed = [edit = edit](std::size_t side) {
            return [edit, side] {
                auto table = startOf(edit, side);
                const double start = threadMilliseconds();
                (*edit)(*table, side);
                const double took = threadMilliseconds() - start;
                table.reset();
                return took;
            };
        };
        const std::vector<double> medians = medianOfTimedInTurns(rounds, {timed(20), timed(50)});
        const double small = medians[0] / (20.0 * 20.0);
        const double large = medians[1] / (50.0 * 50.0);
        if (small > 0 && large > 0)
            std::printf("%-12s %7.3f us/cell at 20x20, %7.3f us/cell at 50x50: %.2fx (%s)\n", name, small * 1e3,
                        large * 1e3, large / small, large / small <= 1.5 ? "met" : "NOT met");
    }
}

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Table edits on 20 x 20 and 50 x 50 tables, each beside setGrid of the same size "
                        "(median CPU time; target within 5x, and under 16 ms at 20 x 20)\n\n");
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nEdit over setGrid of the same size (median CPU time)\n");
            for (const char* side : {"20", "50"}) {
                const double grid = reporter.median(std::string("SetGrid/") + side);
                for (const char* edit : {"InsertRow", "MergeBlock", "SplitTable", "ShrinkShape", "TypingStep"}) {
                    const double took = reporter.median(std::string(edit) + "/" + side);
                    if (grid <= 0 || took <= 0)
                        continue;
                    const bool fast = std::string(side) != "20" || took < 16.0;
                    std::printf("%-12s %sx%s  %8.3f ms / setGrid %8.3f ms = %5.2fx  (target <= 5x%s)\n", edit, side, side,
                                took, grid, took / grid,
                                std::string(side) == "20" ? (fast ? ", under 16 ms: met" : ", under 16 ms: NOT met") : "");
                }
            }
            bench::printCostPerCellInTurns(101);
        });
}
