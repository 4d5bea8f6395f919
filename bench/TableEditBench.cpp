// The teacher's table edits on 20 x 20 and 50 x 50 tables: a row inserted in the middle, a 10 x 10
// block merged, the table split at the middle, its shape shrunk by 30 % and one typing step that
// grows a row. Each is set beside setGrid of the same size in the same run: an edit should cost no
// more than five grids built anew, and stay under 16 ms at 20 x 20; its cost per cell is printed at
// both sizes. Tables are made and dropped outside the timed part.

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

// Times the edit alone on a fresh table of the benchmark's size.
void timeEdit(benchmark::State& state, const Edit& edit)
{
    const auto side = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto table = grid(side);
        state.ResumeTiming();
        edit(*table, side);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}

void SetGrid(benchmark::State& state)
{
    const auto side = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto table = services().table();
        state.ResumeTiming();
        table->setGrid(side, side);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SetGrid)->Arg(20)->Arg(50)->Apply(measure);

void InsertRow(benchmark::State& state)
{
    timeEdit(state, [](tableX::TableXItem& table, std::size_t side) {
        table.insertRows({table.rows()[side / 2]}, tableX::ITableXItem::After);
    });
}
BENCHMARK(InsertRow)->Arg(20)->Arg(50)->Apply(measure);

void MergeBlock(benchmark::State& state)
{
    timeEdit(state, [](tableX::TableXItem& table, std::size_t) { table.mergeCells({5, 5}, {14, 14}); });
}
BENCHMARK(MergeBlock)->Arg(20)->Arg(50)->Apply(measure);

void SplitTable(benchmark::State& state)
{
    timeEdit(state, [](tableX::TableXItem& table, std::size_t side) {
        const double middle = table.yAnchors()[side / 2]->position();
        benchmark::DoNotOptimize(table.splitTable(middle, tableX::ITableXItem::Horizontal));
    });
}
BENCHMARK(SplitTable)->Arg(20)->Arg(50)->Apply(measure);

void ShrinkShape(benchmark::State& state)
{
    timeEdit(state, [](tableX::TableXItem& table, std::size_t) {
        const auto& shape = table.shape();
        table.setSize(shape.width() * 0.7, shape.height() * 0.7);
    });
}
BENCHMARK(ShrinkShape)->Arg(20)->Arg(50)->Apply(measure);

void TypingStep(benchmark::State& state)
{
    // Long enough for the text to need more than the row's height: the cell asks for its ideal height.
    static const std::string text(200, 'x');
    timeEdit(state, [](tableX::TableXItem& table, std::size_t side) {
        const auto cell = table.cell(side / 2, side / 2);
        std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->setText(text);
    });
}
BENCHMARK(TypingStep)->Arg(20)->Arg(50)->Apply(measure);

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
            // Cost per cell at both sizes: an edit should grow with the cells, not faster.
            std::printf("\nCost per cell (median CPU time; target: 50 x 50 within 1.5x of 20 x 20)\n");
            for (const char* edit : {"SetGrid", "InsertRow", "SplitTable", "ShrinkShape", "TypingStep"}) {
                const double small = reporter.median(std::string(edit) + "/20") / (20.0 * 20.0);
                const double large = reporter.median(std::string(edit) + "/50") / (50.0 * 50.0);
                if (small > 0 && large > 0)
                    std::printf("%-12s %7.3f us/cell at 20x20, %7.3f us/cell at 50x50: %.2fx (%s)\n", edit, small * 1e3,
                                large * 1e3, large / small, large / small <= 1.5 ? "met" : "NOT met");
            }
        });
}
