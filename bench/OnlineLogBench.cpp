// The online status: appending 10,000 events to a history watched by the indicator and its hidden log
// (with the event-loop turn that takes them in) beside appending them to a history nobody watches, in
// the same run; the worst single append; and showing the log and copying it at 1k, 10k and 50k events.

#include <Vistrel/Network/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineStatusIndicator.h>
#include <Vistrel/tests/HistoryOnlyAccess.h>

#include <Wirely/NetworkEventDescs.h>

#include <Core/OffscreenPlatform.h>

#include <QApplication>

#include "BenchSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

using JXV::EventHistory;
using JXV::uibase::OnlineStatusIndicator;
using JXV::uibase::test::HistoryOnlyAccess;

constexpr int appendedEvents = 10000;

// Successes and failures of a few addresses, made before the clock runs.
std::vector<EventHistory::EventPtr> makeEvents(int count)
{
    using namespace JXV::network;
    std::vector<EventHistory::EventPtr> events;
    events.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string url = "https://api" + std::to_string(i % 7) + ".example.invalid/v1/sheets?id=" + std::to_string(i);
        if (i % 5 == 4)
            events.push_back(std::make_shared<RequestFailureEventDesc>(url, NetworkError::TimeoutError, HttpStatus{0}));
        else
            events.push_back(std::make_shared<RequestSuccessEventDesc>(url, HttpStatus{200}));
    }
    return events;
}

const std::vector<EventHistory::EventPtr>& appended()
{
    static const auto events = makeEvents(appendedEvents);
    return events;
}

void AppendWithIndicator(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto access = std::make_shared<HistoryOnlyAccess>();
        auto indicator = std::make_unique<OnlineStatusIndicator>(access, nullptr);
        // What making the widgets posted (polishing them) belongs to making them, not to appending.
        QApplication::processEvents();
        state.ResumeTiming();
        for (const auto& event : appended())
            access->history->addEvent(event);
        // The indicator and its log take the events in on the next event-loop turn: that counts too.
        QApplication::processEvents();
        state.PauseTiming();
        indicator.reset();
        access.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AppendWithIndicator)->Apply(measure);

void AppendUnwatched(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto access = std::make_shared<HistoryOnlyAccess>();
        state.ResumeTiming();
        for (const auto& event : appended())
            access->history->addEvent(event);
        state.PauseTiming();
        access.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AppendUnwatched)->Apply(measure);

// Shows the log of an indicator over a history holding the given number of events, with the clock
// running from the show through one event-loop turn and then.
template <class Then>
void showLog(benchmark::State& state, QListView::LayoutMode layout, Then&& then)
{
    const auto events = makeEvents(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto access = std::make_shared<HistoryOnlyAccess>();
        for (const auto& event : events)
            access->history->addEvent(event);
        auto indicator = std::make_unique<OnlineStatusIndicator>(access, nullptr);
        indicator->eventLog()->setLayoutMode(layout);
        state.ResumeTiming();
        indicator->eventLog()->show();
        QApplication::processEvents();
        then(*indicator->eventLog());
        state.PauseTiming();
        indicator->eventLog()->hide();
        indicator.reset();
        state.ResumeTiming();
    }
}

void ShowAndCopyLog(benchmark::State& state)
{
    showLog(state, QListView::Batched, [](const JXV::uibase::OnlineEventLog& log) { log.copyLogToClipboard(); });
}
BENCHMARK(ShowAndCopyLog)->Arg(1000)->Arg(10000)->Arg(50000)->Apply(measure);

// The work the batched layout spreads over later turns, for the record: every row laid out at once.
void ShowAndLayOutEveryRow(benchmark::State& state)
{
    showLog(state, QListView::SinglePass, [](const JXV::uibase::OnlineEventLog&) {});
}
BENCHMARK(ShowAndLayOutEveryRow)->Arg(10000)->Apply(measure);

// The slowest single append of 10,000 while the indicator watches, each followed by the event-loop
// turn that takes it in, in milliseconds of CPU time.
double worstAppend()
{
    auto access = std::make_shared<HistoryOnlyAccess>();
    OnlineStatusIndicator indicator(access, nullptr);
    QApplication::processEvents();
    double worst = 0;
    for (const auto& event : appended()) {
        const double start = threadMilliseconds();
        access->history->addEvent(event);
        QApplication::processEvents();
        worst = std::max(worst, threadMilliseconds() - start);
    }
    return worst;
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Appending %d events with the online indicator and its hidden log alive beside appending them "
                        "unwatched; showing the log and copying it at 1k, 10k and 50k events\n",
                        bench::appendedEvents);
        },
        [](const bench::RatioReporter& reporter) {
            reporter.printMedianRatios("Median CPU time ratio (target: within 5x):",
                                       {{"AppendWithIndicator", "AppendUnwatched"}});
            std::printf("\nShowing the log and copying it (median CPU time; target under 200 ms at 10k):\n");
            for (const char* count : {"1000", "10000", "50000"})
                std::printf("  %6s events: %8.1f ms\n", count,
                            reporter.median(std::string("ShowAndCopyLog/") + count));
            std::printf("  Every row of 10000 laid out at once (spread over later turns above): %.1f ms\n",
                        reporter.median("ShowAndLayOutEveryRow/10000"));
            std::printf("\nWorst single append with the indicator watching: %.3f ms\n", bench::worstAppend());
        });
}
