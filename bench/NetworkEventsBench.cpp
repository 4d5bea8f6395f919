// The cost of recording network outcomes: adding an event to a bounded event history with one
// listener, from one thread (batches in turns) and from eight at once, beside a bare mutex-guarded
// vector push of the same events in the same run; and the token replies an authenticator may get,
// hostile ones beside a good one.

#include "BenchSupport.h"

#include <Wirely/Authentication/impl/AuthTokenServiceRequestAuthenticator.h>
#include <Wirely/tests/AuthFakes.h>
#include <Wirely/tests/HostileTokenReplies.h>

#include <Core/AbstractEventDesc.h>
#include <Core/EventHistory.h>
#include <Core/Logger.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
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

// From one thread, batches of both in turns, so that both meet the same stretches of the host: a call
// takes tens of nanoseconds, and five repetitions of one side at a time moved the ratio by half.
constexpr int kBatch = 20000;

void printOneThreadInTurns(int rounds)
{
    JXV::EventHistory& events = history();
    GuardedVector& vector = guardedVector();
    const JXV::EventHistory::EventPtr event = benchEvent();
    const std::vector<double> medians = bench::medianMillisecondsInTurns(
        rounds, {[&] {
                     for (int call = 0; call < kBatch; ++call)
                         events.addEvent(event);
                 },
                 [&] {
                     for (int call = 0; call < kBatch; ++call)
                         vector.push(event);
                 }});
    std::printf("\naddEvent over a bare vector push, one thread, batches of %d in turns, median CPU time per call "
                "(target: within 3x):\n"
                "AddEventOneThread %.1f ns / VectorPushOneThread %.1f ns = %.2fx\n",
                kBatch, medians[0] / kBatch * 1e6, medians[1] / kBatch * 1e6, medians[0] / medians[1]);
}

void AddEventEightThreads(benchmark::State& state) { addEvents(state); }
void VectorPushEightThreads(benchmark::State& state) { pushEvents(state); }

// Fifteen repetitions of each, in random turns: the threads share one core with whatever else the host
// runs, and a slow stretch of a few seconds moved the median of five by a third.
void configure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kNanosecond)->Repetitions(15)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(AddEventEightThreads)->Apply(configure)->Threads(8);
BENCHMARK(VectorPushEightThreads)->Apply(configure)->Threads(8);

// A token reply handled by an authenticator, from the scripted reply to its event: each hostile reply
// beside a good one in the same run.
namespace hostile {

using namespace JXV::network;
using namespace JXV::network::test;

const std::vector<std::pair<const char*, QByteArray>>& replies()
{
    static const auto all = hostileTokenReplies();
    return all;
}

void handleReply(benchmark::State& state, const QByteArray& reply)
{
    const auto access = std::make_shared<ScriptedHttpAccess>();
    const auto credentials = std::make_shared<FakeAuthDataProvider>(kUser, kPassword);
    const auto timers = std::make_shared<ManualTimerFactory>();
    for (auto _ : state) {
        // A fresh authenticator each time: the count of unused token requests would stop the fetches.
        AuthTokenServiceRequestAuthenticator authenticator("DV_AUTH_SERVICE", access, credentials, kTokenUrl,
                                                           kClientSecret, timers, 3);
        access->replies = {{200, JXV::network::NetworkError::NoError, reply}};
        authenticator.fetchToken();
        benchmark::DoNotOptimize(authenticator.hasValidToken());
        timers->timers.clear();
    }
}

void BM_GoodTokenReply(benchmark::State& state) { handleReply(state, tokenBody()); }

void BM_HostileTokenReply(benchmark::State& state)
{
    const auto& [name, reply] = replies()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    handleReply(state, reply);
}

void hostileArguments(benchmark::internal::Benchmark* benchmark)
{
    for (std::size_t index = 0; index < replies().size(); ++index)
        benchmark->Arg(static_cast<std::int64_t>(index));
    bench::measure(benchmark);
}

BENCHMARK(BM_GoodTokenReply)->Apply(bench::measure);
BENCHMARK(BM_HostileTokenReply)->Apply(hostileArguments);

// The warnings of the rejected replies would time the terminal, not the authenticator.
void silenceLog()
{
    JXV::Logger::setSink([](JXV::LogStream::Level, const std::string&) {});
}

// The slowest hostile reply's median CPU time, beside the good reply's.
void reportSlowestHostileReply(const bench::RatioReporter& reporter)
{
    double slowest = 0;
    const char* slowestName = "";
    for (std::size_t index = 0; index < replies().size(); ++index) {
        const double milliseconds = reporter.median("BM_HostileTokenReply/" + std::to_string(index));
        if (milliseconds > slowest) {
            slowest = milliseconds;
            slowestName = replies()[index].first;
        }
    }
    const double good = reporter.median("BM_GoodTokenReply");
    if (slowest <= 0 || good <= 0)
        return;
    std::printf("\nSlowest hostile token reply (%s): %.3f ms (target: within 50 ms); a good reply %.4f ms, %.1fx\n",
                slowestName, slowest, good, slowest / good);
}

} // namespace hostile

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("addEvent on a bounded history (%zu events) with one listener, beside a mutex-guarded "
                        "vector push\n",
                        JXV::EventHistory::BOUNDED_CAPACITY);
            hostile::silenceLog();
        },
        [](const bench::RatioReporter& reporter) {
            printOneThreadInTurns(101);
            reporter.printMedianRatios("addEvent over a bare vector push, eight threads, median CPU time (target: "
                                       "within 3x):",
                                       {{"AddEventEightThreads", "VectorPushEightThreads"}});
            hostile::reportSlowestHostileReply(reporter);
        });
}
