// Ten-and-twenty frames and clock times: generation call by call beside the raw engine draws each
// call took, the first call of a fresh process, and writing and reading a thousand exercises per kind
// over raw JSON.

#include "ExerciseBenchSupport.h"

#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>
#include <Drillforge/Time/TimeDrillforge.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace JXV;
using namespace bench;
using exercise::TenTwentyFrameExerciseConfig;
using exercise::TimeExerciseConfig;

TenTwentyFrameExerciseConfig twentyWithoutOverrun()
{
    TenTwentyFrameExerciseConfig config;
    config.setNumberOfPoints(20);
    config.setNumberSpace(20);
    config.setArithmeticOperation(exercise::ArithmeticOperation::Subtraction);
    config.setDecadidOverrunAllowed(false);
    config.setVisibilityScheme(TenTwentyFrameExerciseConfig::VisibilityScheme::FindOperandAndItsPoints);
    return config;
}

TimeExerciseConfig twoLabels()
{
    TimeExerciseConfig config;
    config.setShowTwoTimeLabels(true);
    config.setVisibilityScheme(TimeExerciseConfig::VisibilityScheme::CompleteOtherLabel);
    config.setTimeValueRestrictions(TimeExerciseConfig::TimeValueRestriction::FiveMinutes);
    return config;
}

// The slowest calls timed again from their own seeds, five times each, keeping each one's fastest
// run: what a call itself costs, apart from a disturbance of the machine during its first run.
double slowestOnRerun(const CallTimes& times, const std::function<void()>& call)
{
    std::vector<std::size_t> order(times.milliseconds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return times.milliseconds[a] > times.milliseconds[b]; });
    double slowest = 0.0;
    for (std::size_t k = 0; k < std::min<std::size_t>(20, order.size()); ++k) {
        double fastest = times.milliseconds[order[k]];
        for (int run = 0; run < 5; ++run) {
            sharedEngine().seed(static_cast<std::uint32_t>(order[k] + 1));
            const double start = threadMilliseconds();
            call();
            fastest = std::min(fastest, threadMilliseconds() - start);
        }
        slowest = std::max(slowest, fastest);
    }
    return slowest;
}

// A generation the report times: one shared generator of the kind on one configuration.
template <class Drillforge, class Config>
std::function<void()> generation(Config config)
{
    return [drillforge = std::make_shared<const Drillforge>(), config = std::move(config)] {
        benchmark::DoNotOptimize(drillforge->generate(config));
    };
}

// A case of the report; a run of this program for its first call finds it by its id.
struct Case
{
    const char* id;
    const char* name;
    std::function<void()> call;
};

const std::vector<Case>& frameCases()
{
    using Frames = generator::TenTwentyFrameDrillforge;
    static const std::vector<Case> cases{
        {"frame-default", "default", generation<Frames>(TenTwentyFrameExerciseConfig())},
        {"frame-minus", "20, minus, no overrun", generation<Frames>(twentyWithoutOverrun())}};
    return cases;
}

const std::vector<Case>& clockCases()
{
    static const std::vector<Case> cases{
        {"clock-default", "default", generation<generator::TimeDrillforge>(TimeExerciseConfig())},
        {"clock-labels", "two labels, 5 minutes", generation<generator::TimeDrillforge>(twoLabels())}};
    return cases;
}

// Run as a child: the first generation of the process, with nothing generated before it (only the
// configurations of its kind are built). Prints its thread CPU time in milliseconds.
int runFirstCall(const char* id)
{
    const std::vector<Case>& cases = std::strncmp(id, "frame", 5) == 0 ? frameCases() : clockCases();
    const auto found =
        std::find_if(cases.begin(), cases.end(), [id](const Case& c) { return std::strcmp(c.id, id) == 0; });
    if (found == cases.end())
        return 1;
    const double start = threadMilliseconds();
    found->call();
    std::printf("%.6f\n", threadMilliseconds() - start);
    return 0;
}

// The first call's time in a fresh run of this program; -1 when the run failed.
double firstCallMilliseconds(const char* id)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    std::FILE* run = popen((std::string(self) + " --first-call " + id).c_str(), "r");
    if (!run)
        return -1;
    double milliseconds = -1;
    if (std::fscanf(run, "%lf", &milliseconds) != 1)
        milliseconds = -1;
    return pclose(run) == 0 ? milliseconds : -1;
}

void printTimes(const Case& c, int calls)
{
    std::vector<double> first(5);
    for (double& run : first)
        run = firstCallMilliseconds(c.id);
    std::sort(first.begin(), first.end());
    const CallTimes times = timeCalls(calls, c.call);
    std::printf("  %-22s median %.2f us, first call %.1f us (median of 5 fresh runs, slowest %.1f us); slowest %.1f "
                "us (%.1f us on a rerun of the 20 slowest); %.1f engine outputs per call (raw %.3f us)\n",
                c.name, times.median() * 1e3, first[2] * 1e3, first.back() * 1e3, times.slowest() * 1e3,
                slowestOnRerun(times, c.call) * 1e3, static_cast<double>(times.outputs) / calls,
                rawMilliseconds(times.outputs, calls) * 1e3);
}

void reportGeneration()
{
    const int calls = 10000;
    std::printf("\nTen-and-twenty frame generate, thread CPU time per call (target: median <= 50 us, first call and "
                "every call <= 1 ms)\n");
    for (const Case& c : frameCases())
        printTimes(c, calls);
    std::printf("\nClock time generate, thread CPU time per call (target: median <= 10 us, first call and every call "
                "<= 1 ms)\n");
    for (const Case& c : clockCases())
        printTimes(c, calls);
}

const std::vector<std::string>& frameTexts()
{
    return exerciseTexts<generator::TenTwentyFrameDrillforge>(twentyWithoutOverrun());
}

const std::vector<std::string>& clockTexts()
{
    return exerciseTexts<generator::TimeDrillforge>(twoLabels());
}

void FrameWrite(benchmark::State& state) { writeExercises<exercise::TenTwentyFrameExercise>(state, frameTexts()); }
void FrameRead(benchmark::State& state) { readExercises<exercise::TenTwentyFrameExercise>(state, frameTexts()); }
void FrameRawDump(benchmark::State& state) { rawDump(state, frameTexts()); }
void FrameRawParse(benchmark::State& state) { rawParse(state, frameTexts()); }
void ClockWrite(benchmark::State& state) { writeExercises<exercise::TimeExercise>(state, clockTexts()); }
void ClockRead(benchmark::State& state) { readExercises<exercise::TimeExercise>(state, clockTexts()); }
void ClockRawDump(benchmark::State& state) { rawDump(state, clockTexts()); }
void ClockRawParse(benchmark::State& state) { rawParse(state, clockTexts()); }

BENCHMARK(FrameWrite)->Apply(bench::measure);
BENCHMARK(FrameRawDump)->Apply(bench::measure);
BENCHMARK(FrameRead)->Apply(bench::measure);
BENCHMARK(FrameRawParse)->Apply(bench::measure);
BENCHMARK(ClockWrite)->Apply(bench::measure);
BENCHMARK(ClockRawDump)->Apply(bench::measure);
BENCHMARK(ClockRead)->Apply(bench::measure);
BENCHMARK(ClockRawParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--first-call") == 0)
        return runFirstCall(argv[2]);
    return bench::runOnWarmHeap(
        argc, argv, [] { std::printf("1,000 exercises per kind written and read, beside raw JSON\n"); },
        [](const bench::RatioReporter& reporter) {
            reporter.printRatios("Exercises over raw JSON (target: within 4x):",
                                 {{"FrameWrite", "FrameRawDump"},
                                  {"FrameRead", "FrameRawParse"},
                                  {"ClockWrite", "ClockRawDump"},
                                  {"ClockRead", "ClockRawParse"}});
            reportGeneration();
        });
}
