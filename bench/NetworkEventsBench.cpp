// The cost of recording network outcomes: adding an event to a bounded event history with one
// listener, from one thread and from eight at once, beside a bare mutex-guarded vector push of the
// same events in the same run.

#include "BenchSupport.h"

#include <Core/AbstractEventDesc.h>
#include <Core/EventHistory.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

class BenchEvent : public JXV::AbstractEventDesc
{
public:
    BenchEvent() : AbstractEventDesc(Success) {}
    std::string type() const override { return "BenchEvent"; }
};

// Each thread adds events of its own, as the threads of a server do.
JXV::EventHistory::EventPtr benchEvent() { return std::make_shared<BenchEvent>(); }

// What the companion preview server's listener does: set an atomic state.
std::atomic<bool> g_heard{false};

// The history the HTTP access service keeps (bounded), with one listener.
JXV::EventHistory& history()
{
    static JXV::EventHistory events(true);
    static const nod::connection listener = events.eventAddedSignal().connect(
        [](const JXV::EventHistory::EventPtr&) { g_heard.store(true, std::memory_order_relaxed); });
    return events;
}

// The baseline: a vector behind a mutex, emptied at the bounded history's size.
struct GuardedVector
{
    std::mutex mutex;
    std::vector<JXV::EventHistory::EventPtr> events;

    void push(const JXV::EventHistory::EventPtr& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        if (events.size() == JXV::EventHistory::BOUNDED_CAPACITY)
            events.clear();
    }
};

GuardedVector& guardedVector()
{
    static GuardedVector vector;
    return vector;
}

void addEvents(benchmark::State& state)
{
    JXV::EventHistory& events = history();
    const JXV::EventHistory::EventPtr event = benchEvent();
    for (auto _ : state)
        events.addEvent(event);
}

void pushEvents(benchmark::State& state)
{
    GuardedVector& vector = guardedVector();
    const JXV::EventHistory::EventPtr event = benchEvent();
    for (auto _ : state)
        vector.push(event);
}

void AddEventOneThread(benchmark::State& state) { addEvents(state); }
void VectorPushOneThread(benchmark::State& state) { pushEvents(state); }
void AddEventEightThreads(benchmark::State& state) { addEvents(state); }
void VectorPushEightThreads(benchmark::State& state) { pushEvents(state); }

void configure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(AddEventOneThread)->Apply(configure);
BENCHMARK(VectorPushOneThread)->Apply(configure);
BENCHMARK(AddEventEightThreads)->Apply(configure)->Threads(8);
BENCHMARK(VectorPushEightThreads)->Apply(configure)->Threads(8);

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("addEvent on a bounded history (%zu events) with one listener, beside a mutex-guarded "
                        "vector push\n",
                        JXV::EventHistory::BOUNDED_CAPACITY);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("addEvent over a bare vector push, median CPU time (target: within 3x):",
                                       {{"AddEventOneThread", "VectorPushOneThread"},
                                        {"AddEventEightThreads", "VectorPushEightThreads"}});
        });
}
