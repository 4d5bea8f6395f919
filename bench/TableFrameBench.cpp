// Table frames at working size: a fully framed 50 x 50 table with double outer lines. The rebuild of
// its visible edges and vertex joins, and render() into the recording painter beside a replay of the
// very calls render() made into the same painter (what drawing costs without the renderer's work).

#include <Tessel/RecordingPainter.h>

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXFrameRenderer.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTextContent.h>

#include <Serialization/SerializationFactoryManager.h>

#include <Content/ContentServices.h>

#include <Core/ApplicationMemory.h>
#include <Core/impl/ObjectRegistry.h>

#include "BenchSupport.h"
#include "TableBenchSupport.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

using namespace JXV;
using namespace JXV::worksheet::model;

// Times the two stages of drawing table frames: bringing the table's visible edges up to date, and
// turning them into painter calls. All benchmarks share the one table of benchTable(), so whatever
// changes a setting on it must put it back. CapturingPainter records the calls of one render(),
// and replaying them into a RecordingPainter gives the baseline that Render is divided by.
constexpr std::size_t kTableSide = 50;

// Double bold outer lines, thin lines inside.
std::shared_ptr<tableX::TableXItem> framedTable()
{
    using tableX::FrameLocation;
    // Static, so the services outlive this call. They are complete before the static table in
    // benchTable() is, and statics are destroyed in reverse order, so at exit the table goes
    // first.
    static TableServices services;
    const auto table = services.table();
    table->setGrid(kTableSide, kTableSide);
    table->addFrameFormat(table->cells(),
                          {FrameLocation::OuterTop, FrameLocation::OuterRight, FrameLocation::OuterBottom,
                           FrameLocation::OuterLeft},
                          tableX::frameDoubleBold());
    table->addFrameFormat(table->cells(), {FrameLocation::InnerHorizontal, FrameLocation::InnerVertical},
                          tableX::frameThin());
    return table;
}

const std::shared_ptr<tableX::TableXItem>& benchTable()
{
    static const auto table = framedTable();
    return table;
}

// Keeps the calls render() makes, to hand the same calls to another painter.
class CapturingPainter : public RecordingPainter
{
public:
    // The overrides below fill this by position, so a change in the order of the members has to be
    // made in all four of them. Brushes and paths are held by value and stay valid once the
    // renderer is gone.
    struct Call
    {
        enum Kind { Pen, Brush, Line, Path } kind;
        QBrush brush;
        int style = 0;
        int capStyle = 0;
        double width = 0.0;
        QPointF start;
        QPointF end;
        QPainterPath path;
    };

    // The overrides only store the call and do not pass it on to RecordingPainter. A further kind
    // of call made by render() would need its own Kind, override and case in replay(), or the
    // baseline would lack it.
    void setPen(const QBrush& brush, int style, int capStyle, double width) override
    {
        m_calls.push_back({Call::Pen, brush, style, capStyle, width, {}, {}, {}});
    }
    QBrush setBrush(const QBrush& brush) override
    {
        // No current brush is tracked here, so the caller gets a default-constructed one.
        m_calls.push_back({Call::Brush, brush, 0, 0, 0.0, {}, {}, {}});
        return QBrush();
    }
    void drawLine(const QPointF& start, const QPointF& end) override
    {
        m_calls.push_back({Call::Line, {}, 0, 0, 0.0, start, end, {}});
    }
    void drawPath(const QPainterPath& path) override { m_calls.push_back({Call::Path, {}, 0, 0, 0.0, {}, {}, path}); }

    void replay(worksheet::model::IPainter& painter) const
    {
        // Calls go out in the order they came, which matters because a line or path is drawn with
        // the pen and brush set before it.
        for (const Call& call : m_calls) {
            switch (call.kind) {
            case Call::Pen:
                painter.setPen(call.brush, call.style, call.capStyle, call.width);
                break;
            case Call::Brush:
                painter.setBrush(call.brush);
                break;
            case Call::Line:
                painter.drawLine(call.start, call.end);
                break;
            case Call::Path:
                painter.drawPath(call.path);
                break;
            }
        }
    }
    std::size_t size() const { return m_calls.size(); }

private:
    std::vector<Call> m_calls;
};

const CapturingPainter& capturedCalls()
{
    // Captured once, on the first call, and kept; a later change to the table does not alter the
    // calls that are replayed.
    static const CapturingPainter calls = [] {
        CapturingPainter painter;
        tableX::TableXFrameRenderer(&painter, benchTable()).render();
        return painter;
    }();
    return calls;
}

// Marks the cache stale through a setting (changed and changed back) and rebuilds edges and joins.
void EdgeAndJoinRebuild(benchmark::State& state)
{
    const auto& table = benchTable();
    bool extended = true;
    for (auto _ : state) {
        // Flipped before use, so the first pass sets KeepSingle and the second KeepSingleExtended.
        // Each pass thus differs from the one before; an unchanged setting might leave the cache
        // valid and nothing to rebuild.
        extended = !extended;
        table->setSingleHighPrioEdgeHandling(extended ? tableX::KeepSingleExtended : tableX::KeepSingle);
        benchmark::DoNotOptimize(table->visibleEdges().size());
    }
    // The number of passes may be odd, so the setting is put back by hand, and the call after it
    // rebuilds the edges here instead of in the next user of the shared table.
    table->setSingleHighPrioEdgeHandling(tableX::KeepSingleExtended);
    table->visibleEdges();
}
BENCHMARK(EdgeAndJoinRebuild)->Apply(measure);

void Render(benchmark::State& state)
{
    const auto& table = benchTable();
    // Brings the edges up to date before timing, so the loop measures render() without a rebuild.
    table->visibleEdges();
    // Declared before the renderer, which is given its address and must not outlive it.
    RecordingPainter painter;
    const tableX::TableXFrameRenderer renderer(&painter, table);
    for (auto _ : state) {
        // Without this the recorded calls would pile up from pass to pass. ReplayedCalls clears
        // and reads its painter in the same way, so the two differ only in where the calls come
        // from.
        painter.clear();
        renderer.render();
        benchmark::DoNotOptimize(painter.lines().size());
    }
}
BENCHMARK(Render)->Apply(measure);

void ReplayedCalls(benchmark::State& state)
{
    // Fetched outside the loop, since the first call may have to render the table.
    const CapturingPainter& calls = capturedCalls();
    RecordingPainter painter;
    for (auto _ : state) {
        painter.clear();
        calls.replay(painter);
        benchmark::DoNotOptimize(painter.lines().size());
    }
}
BENCHMARK(ReplayedCalls)->Apply(measure);

// Whether render() on an up-to-date table leaves its visible edges as they were (no rebuild).
bool repeatRenderKeepsTheEdges()
{
    const auto& table = benchTable();
    // A copy on purpose: a reference would follow the table's own list, and the comparison below
    // would set that list against itself.
    const auto before = table->visibleEdges();
    RecordingPainter painter;
    tableX::TableXFrameRenderer(&painter, table).render();
    tableX::TableXFrameRenderer(&painter, table).render();
    const auto& after = table->visibleEdges();
    // The sizes are compared first because this form of std::equal reads as many elements from
    // after as before holds.
    return before.size() == after.size() && std::equal(before.begin(), before.end(), after.begin());
}

} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Table: %zu x %zu cells, double outer lines, thin inner lines; %zu visible edges; "
                        "render() makes %zu painter calls\n",
                        bench::kTableSide, bench::kTableSide, bench::benchTable()->visibleEdges().size(),
                        bench::capturedCalls().size());
            std::printf("A repeat render() rebuilds nothing: %s\n", bench::repeatRenderKeepsTheEdges() ? "yes" : "NO");
        },
        [](const bench::RatioReporter& reporter) {
            // The first name of the pair is divided by the second; both must match the names of
            // the registered benchmarks.
            reporter.printMedianRatios("render() / replaying its calls, median CPU time (target: within 3x):",
                                       {{"Render", "ReplayedCalls"}});
            std::printf("Edge and join rebuild, median CPU: %.3f ms\n", reporter.median("EdgeAndJoinRebuild"));
        });
}
