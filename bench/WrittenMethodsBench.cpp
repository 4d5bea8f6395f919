// Written calculations and partial written methods: the division stress case and the default
// configuration per generate call, 1,000 partial exercises of 20 tasks beside the raw engine
// outputs they took, and saving and loading 1,000 exercises of each kind beside raw JSON. Calls are
// timed with the thread's CPU time: beside other work a wall clock charges a call the time slices
// the processor gave to others, and one of them alone is longer than a call's target.

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <Drillforge/MathUtils.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonPath.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using exercise::PartialWrittenMethodExerciseConfig;
using exercise::WrittenMethodsExerciseConfig;
using serialization::Json;
using serialization::JsonPointer;
// Returned by reference, because seededCalls has to seed and observe the shared engine itself; a
// copy would leave the provider's engine untouched.
std::minstd_rand& engine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// Both formulas constrain the operands on top of the value limit. The report prints these same
// settings as text, so a change here needs the same change in reportGeneration's message.
WrittenMethodsExerciseConfig stressDivision()
{
    WrittenMethodsExerciseConfig config;
    config.setArithmeticOperation(exercise::ArithmeticOperation::Division);
    config.setMaxValue(999999);
    config.setNumExercises(20);
    config.setFirstValueFormula("xxxxx7");
    config.setFollowingValuesFormula("xx");
    return config;
}

// Sets no arithmetic operation, so the configuration's default applies. These settings supply the
// exercises for saving and loading, not the generation timings.
WrittenMethodsExerciseConfig twentyAdditions()
{
    WrittenMethodsExerciseConfig config;
    config.setMaxValue(10000);
    config.setNumExercises(20);
    config.setNumInputValues(3);
    return config;
}

PartialWrittenMethodExerciseConfig twentyPartials()
{
    PartialWrittenMethodExerciseConfig config;
    config.setExerciseCount(20);
    // The number space belongs to a nested configuration reached through a pointer, not to the
    // outer one.
    config.graphBasedExerciseConfig()->setNumberSpace(1000);
    return config;
}

// Milliseconds per call of each seeded call, with the engine outputs all of them took.
using Calls = bench::CallTimes;

// Call i runs with seed 1000 + i, so 20 calls use seeds 1000 to 1019 and a repeated run starts
// each call from the same engine state. The result holds one time per call, but a single output
// count summed over all of them.
Calls seededCalls(int count, const std::function<void()>& call)
{
    Calls calls;
    for (int i = 0; i < count; ++i) {
        engine().seed(static_cast<std::uint32_t>(1000 + i));
        // The copy must be taken after seeding and before the call: comparing it with the engine's
        // state afterwards is what yields the number of outputs the call drew.
        const std::minstd_rand before = engine();
        const double start = bench::threadMilliseconds();
        call();
        // The clock is read before the outputs are counted, so the counting is not charged to the
        // call.
        calls.milliseconds.push_back(bench::threadMilliseconds() - start);
        calls.outputs += bench::outputsTaken(before, engine());
    }
    return calls;
}

// The raw engine's time for that many outputs.
double rawEngineMilliseconds(long outputs)
{
    // A separate engine with a fixed seed, so this measurement does not advance the shared one.
    std::minstd_rand raw(3);
    std::uint64_t sum = 0;
    const double start = bench::threadMilliseconds();
    for (long i = 0; i < outputs; ++i)
        sum += raw();
    // Keeps the sum observable; without a use of it the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sum);
    return bench::threadMilliseconds() - start;
}

void reportGeneration()
{
    const generator::WrittenMethodsDrillforge written;
    // The configuration is built inside the timed call, so its setup is part of each reported
    // time.
    const Calls stress = seededCalls(20, [&] { benchmark::DoNotOptimize(written.generate(stressDivision())); });
    std::printf("\nDivision stress case (\"xxxxx7\" / \"xx\", maxValue 999999, 20 tasks), per generate: median "
                "%.2f ms, slowest %.2f ms (target: below 500 ms)\n",
                stress.median(), stress.slowest());
    const Calls plain = seededCalls(1000, [&] { benchmark::DoNotOptimize(written.generate(WrittenMethodsExerciseConfig())); });
    std::printf("Default written calculation, per generate: median %.4f ms, slowest %.3f ms (target: below 1 ms)\n",
                plain.median(), plain.slowest());

    const generator::PartialWrittenMethodDrillforge partial;
    // Built once ahead of the loop, so unlike the stress case the per-call times cover generate
    // alone.
    const PartialWrittenMethodExerciseConfig config = twentyPartials();
    const double start = bench::threadMilliseconds();
    const Calls partials = seededCalls(1000, [&] { benchmark::DoNotOptimize(partial.generate(config)); });
    // Spans the whole loop, including seeding and output counting, so it is not simply the sum of
    // the per-call times.
    const double total = bench::threadMilliseconds() - start;
    // The raw engine is timed here, while the arguments are evaluated, after total is already
    // fixed, so it does not add to that figure.
    std::printf("1,000 partial written methods of 20 tasks: %.1f ms in all (median %.3f ms, slowest %.3f ms per "
                "exercise); their %ld engine outputs take the raw engine %.3f ms\n",
                total, partials.median(), partials.slowest(), partials.outputs, rawEngineMilliseconds(partials.outputs));
    const PartialWrittenMethodExerciseConfig defaults;
    const Calls single = seededCalls(1000, [&] { benchmark::DoNotOptimize(partial.generate(defaults)); });
    std::printf("Default partial written method, per generate: median %.4f ms, slowest %.3f ms (target: below 1 ms)\n",
                single.median(), single.slowest());
}

// All four Written benchmarks take their input from here, so the save and load times are compared
// with raw JSON work on the same texts.
const std::vector<std::string>& writtenTexts()
{
    return bench::exerciseTexts<generator::WrittenMethodsDrillforge>(twentyAdditions(), 11);
}

// Uses the same settings as the 1,000 timed partial exercises in reportGeneration; changing
// twentyPartials shifts both results.
const std::vector<std::string>& partialTexts()
{
    return bench::exerciseTexts<generator::PartialWrittenMethodDrillforge>(twentyPartials(), 11);
}

void WrittenSave(benchmark::State& state) { bench::writeExercises<exercise::WrittenMethodsExercise>(state, writtenTexts()); }
void WrittenLoad(benchmark::State& state) { bench::readExercises<exercise::WrittenMethodsExercise>(state, writtenTexts()); }
void WrittenDump(benchmark::State& state) { bench::rawDump(state, writtenTexts()); }
void WrittenParse(benchmark::State& state) { bench::rawParse(state, writtenTexts()); }
void PartialSave(benchmark::State& state)
{
    bench::writeExercises<exercise::PartialWrittenMethodExercise>(state, partialTexts());
}
void PartialLoad(benchmark::State& state)
{
    bench::readExercises<exercise::PartialWrittenMethodExercise>(state, partialTexts());
}
void PartialDump(benchmark::State& state) { bench::rawDump(state, partialTexts()); }
void PartialParse(benchmark::State& state) { bench::rawParse(state, partialTexts()); }

// The function names become the benchmark names, and main pairs them by those strings, so renaming
// a function means changing its entry in printRatios too.
BENCHMARK(WrittenSave)->Apply(bench::measure);
BENCHMARK(WrittenDump)->Apply(bench::measure);
BENCHMARK(WrittenLoad)->Apply(bench::measure);
BENCHMARK(WrittenParse)->Apply(bench::measure);
BENCHMARK(PartialSave)->Apply(bench::measure);
BENCHMARK(PartialDump)->Apply(bench::measure);
BENCHMARK(PartialLoad)->Apply(bench::measure);
BENCHMARK(PartialParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] { std::printf("1,000 exercises of 20 tasks per kind saved and loaded, beside nlohmann's dump and parse\n"); },
        [](const bench::RatioReporter& reporter) {
            // Each pair names the exercise run first and its raw JSON baseline second: saving is
            // set against dumping, loading against parsing.
            reporter.printRatios("Exercises over raw JSON (target: within 4x):",
                                 {{"WrittenSave", "WrittenDump"},
                                  {"WrittenLoad", "WrittenParse"},
                                  {"PartialSave", "PartialDump"},
                                  {"PartialLoad", "PartialParse"}});
            // The generation timings are not registered benchmarks; they run here, once the ratios
            // are printed, and write their own lines.
            reportGeneration();
        });
}
