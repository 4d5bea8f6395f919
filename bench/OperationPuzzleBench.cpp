// Operator fields and verifiable number tables: generation per exercise beside the raw engine
// outputs the same generations take (measured in the same run), the per-call times of operator
// fields (median, p99, slowest), and saving and loading 1,000 exercises of each kind beside the JSON
// library's own dump and parse of the same JSON.

#include <Drillforge/MathUtils.h>
#include <Drillforge/OperatorField/OperatorFieldDrillforge.h>
#include <Drillforge/VerifiableNumberTable/VerifiableNumberTableDrillforge.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using exercise::OperatorFieldExercise;
using exercise::OperatorFieldExerciseConfig;
using exercise::VerifiableNumberTableExercise;
using exercise::VerifiableNumberTableExerciseConfig;
using generator::OperatorFieldDrillforge;
using generator::VerifiableNumberTableDrillforge;
using serialization::Json;
using serialization::JsonPointer;

// Also the divisor in main that turns one benchmark iteration into a time per exercise, so the
// loops and that division have to use the same constant.
constexpr int kGenerations = 10000;
constexpr int kSaved = 1000;

// Returned by reference so that seeding it, or copying its state, acts on the provider's own
// engine. The output counts below hold only for draws made from this engine.
std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// Settings other than these two keep the config's defaults.
OperatorFieldExerciseConfig fieldConfig(int numberSpace, bool center)
{
    OperatorFieldExerciseConfig config;
    config.setNumberSpace(numberSpace);
    config.setCenterOperandEnabled(center);
    return config;
}

VerifiableNumberTableExerciseConfig tableConfig(int numberSpace)
{
    VerifiableNumberTableExerciseConfig config;
    config.setNumberSpace(numberSpace);
    return config;
}

// The engine outputs between two states, found by stepping a copy forward.
long outputsBetween(std::minstd_rand from, const std::minstd_rand& to)
{
    // The bound stays just under the engine's full cycle of 2^31 - 2 states and still fits a
    // 32-bit long. Reaching it yields -1.
    for (long steps = 0; steps < 2000000000L; ++steps) {
        // Compared before stepping, so two equal states give 0 and a state one draw ahead gives 1.
        if (from == to)
            return steps;
        from();
    }
    return -1;
}

// Generates kGenerations exercises from one seed.
template <class Generate>
void generateAll(Generate&& generate)
{
    // Reseeding on entry makes each pass generate the same exercises, so the count from outputsOf
    // also fits the timed passes.
    sharedEngine().seed(19);
    for (int i = 0; i < kGenerations; ++i)
        benchmark::DoNotOptimize(generate());
}

// How many engine outputs generateAll takes.
template <class Generate>
long outputsOf(Generate&& generate)
{
    // Must be the same seed generateAll sets, because the count starts from the state copied here,
    // before generateAll reseeds.
    sharedEngine().seed(19);
    // A copy, not a reference: the shared engine moves on during generation, and a reference would
    // compare equal to it at once and give 0.
    const std::minstd_rand start = sharedEngine();
    generateAll(generate);
    return outputsBetween(start, sharedEngine());
}

const OperatorFieldDrillforge fields;
const VerifiableNumberTableDrillforge tables;

auto tableAt(int numberSpace)
{
    // The config is built once and held by value in the closure, so its setup stays out of the
    // timed loop and the closure can outlive this call.
    return [config = tableConfig(numberSpace)] { return tables.generate(config); };
}

auto fieldAt(int numberSpace, bool center)
{
    return [config = fieldConfig(numberSpace, center)] { return fields.generate(config); };
}

template <class Generate>
void benchGenerate(benchmark::State& state, Generate generate)
{
    // One iteration is a whole pass of kGenerations exercises, not a single one.
    for (auto _ : state)
        generateAll(generate);
}

void benchRaw(benchmark::State& state, long outputs)
{
    // A local engine leaves the shared one untouched. It runs on across iterations without
    // reseeding, since only the number of steps matters here, not their values.
    std::minstd_rand engine(19);
    for (auto _ : state) {
        for (long i = 0; i < outputs; ++i)
            benchmark::DoNotOptimize(engine());
    }
}

// 1,000 generated exercises of each kind, saved in one array.
template <class Generator, class Config>
std::vector<std::shared_ptr<serialization::ISerializationObject>> savedSet(const Generator& generator, const Config& config)
{
    // The fixed seed gives the same exercises on each run. The cast below would store a null
    // pointer for an exercise that is not an ISerializationObject.
    sharedEngine().seed(7);
    std::vector<std::shared_ptr<serialization::ISerializationObject>> set;
    for (int i = 0; i < kSaved; ++i)
        set.push_back(std::dynamic_pointer_cast<serialization::ISerializationObject>(generator.generate(config)));
    return set;
}

const auto& fieldSet()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid while the benchmarks run.
    static const auto set = savedSet(fields, fieldConfig(100, true));
    return set;
}

const auto& tableSet()
{
    static const auto set = savedSet(tables, tableConfig(1000));
    return set;
}

// Saving ends in text and loading starts from it, so each side includes the raw dump or parse it is
// compared with.
void registerBenchmarks()
{
    // Counting runs one full untimed pass at registration. The closures capture generate and
    // outputs by value because the benchmarks run after this lambda has returned.
    const auto both = [](const char* name, const char* rawName, auto generate) {
        const long outputs = outputsOf(generate);
        std::printf("%s: %ld engine outputs for %d exercises\n", name, outputs, kGenerations);
        bench::measure(benchmark::RegisterBenchmark(name, [generate](benchmark::State& s) { benchGenerate(s, generate); }));
        bench::measure(benchmark::RegisterBenchmark(rawName, [outputs](benchmark::State& s) { benchRaw(s, outputs); }));
    };
    // main looks results up by these names, so a renamed benchmark has to be renamed there too.
    both("Tables1000000", "RawTables1000000", tableAt(1000000));
    both("Tables100", "RawTables100", tableAt(100));
    both("FieldsCenter2000000", "RawFieldsCenter2000000", fieldAt(2000000, true));
    both("Fields20", "RawFields20", fieldAt(20, false));
    bench::registerSaveAndLoad<OperatorFieldExercise>("Fields", fieldSet());
    bench::registerSaveAndLoad<VerifiableNumberTableExercise>("Tables", tableSet());
}

// Per-call times of operator fields, for the tail.
void reportFieldCallTimes()
{
    std::printf("\nOperator field per generate (target: p99 < 5 ms, slowest < 500 ms):\n");
    for (const auto& [space, center] : std::vector<std::pair<int, bool>>{{2000000, true}, {20, false}}) {
        const OperatorFieldExerciseConfig config = fieldConfig(space, center);
        std::vector<double> times;
        // Reseeded for each configuration, so the second one's exercises don't depend on how many
        // outputs the first one took.
        sharedEngine().seed(23);
        for (int i = 0; i < kGenerations; ++i) {
            const double start = bench::threadMilliseconds();
            benchmark::DoNotOptimize(fields.generate(config));
            // The clock is read before push_back runs, so growing the vector is not counted in the
            // sample.
            times.push_back((bench::threadMilliseconds() - start));
        }
        // The positions read below are ranks only once sorted: of 10,000 samples, index 5000 is
        // the median and index 9900 the p99, with 99 samples after it.
        std::sort(times.begin(), times.end());
        std::printf("  number space %d, centre %d: median %.4f ms, p99 %.4f ms, slowest %.3f ms\n", space,
                    center ? 1 : 0, times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv, [] { registerBenchmarks(); },
        [](const bench::RatioReporter& reporter) {
            // The fastest time covers a whole pass, so 5,000 ms would mean 0.5 ms a table.
            const double table = reporter.fastest("Tables1000000") / kGenerations;
            std::printf("\nOne table at number space 10^6: %.4f ms (target < 1 ms)\n", table);
            reporter.printRatios("Generation over the raw engine outputs it takes (reported):",
                                 {{"Tables1000000", "RawTables1000000"},
                                  {"Tables100", "RawTables100"},
                                  {"FieldsCenter2000000", "RawFieldsCenter2000000"},
                                  {"Fields20", "RawFields20"}});
            reporter.printRatios("1,000 exercises over raw JSON (target: within 4x):",
                                 {{"SaveFields", "RawDumpFields"},
                                  {"LoadFields", "RawParseFields"},
                                  {"SaveTables", "RawDumpTables"},
                                  {"LoadTables", "RawParseTables"}});
            // Does its own generating and timing here, apart from the registered benchmarks,
            // because a time per pass can't show a single slow call.
            reportFieldCallTimes();
        });
}
