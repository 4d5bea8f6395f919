// The generator library's draws: each uniform draw beside the raw engine outputs it consumes (target
// at most 2x per output), a formula-based draw, and the statistics of a 10-character formula, whose
// first computation must stay within 1 ms. Then the thread CPU time of generations whose terms can
// hardly or never be met, with how many of the calls found nothing; of the settings check and the
// generation of stored settings that once broke a generator's rules or its time; and the slowest
// check and generation of 2,000 settings drawn across the whole space of four kinds (target: none
// above 50 ms). The generators' debug lines are dropped.

#include "BenchSupport.h"

#include <Drillforge/ArithmeticTable/ArithmeticTableDrillforge.h>
#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>
#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>
#include <Drillforge/testing/DrawnSettings.h>
#include <Drillforge/testing/SlowSettings.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationFactoryManager.h>
#include <Serialization/SerializationObjectManager.h>

#include <Core/Logger.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace JXV::generator;

constexpr int kDraws = 1000000;
constexpr std::uint32_t kSeed = 20240601;

std::minstd_rand& sharedEngine()
{
    return MathUtils::DefaultRandomEngineProvider::instance().engine();
}

struct DrawRange
{
    std::int32_t lo;
    std::int32_t hi;
};

constexpr DrawRange kDie{1, 6};
constexpr DrawRange kPercent{0, 99};
constexpr DrawRange kFull{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};

// The engine outputs kDraws draws over range take from the seeded state.
long outputsOf(DrawRange range)
{
    std::minstd_rand engine(kSeed);
    for (int i = 0; i < kDraws; ++i)
        MathUtils::randomValue(range.lo, range.hi, engine);
    std::minstd_rand counter(kSeed);
    long outputs = 0;
    while (counter != engine) {
        counter();
        ++outputs;
    }
    return outputs;
}

// kDraws draws over range from the shared engine, seeded as every run starts.
void drawOnce(DrawRange range)
{
    sharedEngine().seed(kSeed);
    std::int64_t sum = 0;
    for (int i = 0; i < kDraws; ++i)
        sum += MathUtils::randomValue(range.lo, range.hi);
    benchmark::DoNotOptimize(sum);
}

// The raw engine outputs those draws take.
void rawOnce(long outputs)
{
    std::minstd_rand engine(kSeed);
    std::uint64_t sum = 0;
    for (long i = 0; i < outputs; ++i)
        sum += engine();
    benchmark::DoNotOptimize(sum);
}

// Each range's draws and its raw outputs, all six in turns: a draw takes a few nanoseconds, and the
// ratios of repetitions of one at a time moved by a fifth between runs.
void printDrawRatiosInTurns(int rounds)
{
    const std::vector<std::pair<const char*, DrawRange>> ranges = {
        {"Die", kDie}, {"Percent", kPercent}, {"FullInt32", kFull}};
    std::vector<std::function<void()>> calls;
    for (const auto& [name, range] : ranges) {
        calls.push_back([range = range] { drawOnce(range); });
        calls.push_back([outputs = outputsOf(range)] { rawOnce(outputs); });
    }
    const std::vector<double> medians = bench::medianMillisecondsInTurns(rounds, calls);
    std::printf("\nDraw time per engine output over the raw engine's, %d rounds in turns (target <= 2x):\n", rounds);
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const std::string draw = std::string("Draw_") + ranges[index].first;
        const std::string raw = std::string("Raw_") + ranges[index].first;
        bench::printRatioOfMedians(draw, medians[2 * index], raw, medians[2 * index + 1]);
    }
}

void Formula_x5x(benchmark::State& state)
{
    sharedEngine().seed(kSeed);
    const FormulaBasedNumber number("x5x", 0, 999);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int i = 0; i < kDraws / 10; ++i)
            sum += number.randomValue();
        benchmark::DoNotOptimize(sum);
    }
}

FormulaBasedNumber tenCharacterNumber()
{
    FormulaBasedNumber::DigitLimitations tens;
    tens.add(1, 2, 7);
    return FormulaBasedNumber("xxxxxxxxx5", 1, 2000000000, &tens);
}

void Stats_First(benchmark::State& state)
{
    const FormulaBasedNumber number = tenCharacterNumber();
    for (auto _ : state)
        benchmark::DoNotOptimize(number.fetchFormulaValueStatsRecursively(""));
}

void Stats_Cached(benchmark::State& state)
{
    const FormulaBasedNumber number = tenCharacterNumber();
    number.formulaStats();
    for (auto _ : state)
        benchmark::DoNotOptimize(number.formulaStats());
}

using JXV::exercise::ArithmeticOperation;

// Calls that find no exercise are counted and printed with their times: such a time is the cost of
// giving up, not of an exercise made.
void printHardSettings()
{
    std::printf("\nGenerations of hard settings, thread CPU per call, seeds 1 to 10 (target: none above 50 ms):\n");
    const PartialWrittenMethodDrillforge partial;
    int partialFailures = 0;
    const auto partialTimes = bench::timeCalls(10, sharedEngine(), [&] {
        const auto exercise = partial.generate(JXV::generator::slowSettings::borrowingPastAZero());
        if (!exercise || exercise->getElementCount() == 0)
            ++partialFailures;
    });
    std::printf("  partial written method, 50 tasks, subtrahend x0x: median %.2f ms, slowest %.2f ms; "
                "%d of 10 calls found no exercise\n",
                partialTimes.median(), partialTimes.slowest(), partialFailures);
    const GraphBasedGeneratorComponent component;
    int termFailures = 0;
    const auto termTimes = bench::timeCalls(10, sharedEngine(), [&] {
        const auto result = component.newResult(JXV::generator::slowSettings::carriesBelowItsRange(), ArithmeticOperation::Addition,
                                                std::vector<GraphBasedGeneratorComponent::ExerciseResult>{}, nullptr);
        if (!result.values.isValid())
            ++termFailures;
    });
    std::printf("  graph-based term, sum in 129-187 bound by \"2x\" with carries at ten and hundred: median %.2f ms, "
                "slowest %.2f ms; %d of 10 calls found no term\n",
                termTimes.median(), termTimes.slowest(), termFailures);
}

// A stored configuration laid over the kind's defaults, as the host reads a configuration file.
template <class Config>
std::shared_ptr<Config> storedSettings(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_SETTINGS_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    const auto factories = std::make_shared<JXV::serialization::SerializationFactoryManager>(nullptr);
    JXV::serialization::Json json = Config().toJson(JXV::serialization::JsonPointer(),
                                                    std::make_shared<JXV::serialization::SerializationObjectManager>());
    json.update(JXV::serialization::parseJson(text.str()));
    JXV::serialization::DeSerializer deserializer(factories, json);
    return deserializer.deserializeObject<Config>(JXV::serialization::JsonPointer());
}

// The settings check and the generation of one configuration, thread CPU per call over ten seeds.
// Each call asks with another count of variants, so that no kind answers from a verdict it kept.
template <class Drillforge, class Config>
void printStoredSettingsRow(const char* name, const Config& config)
{
    const Drillforge generator;
    int failures = 0;
    std::size_t variants = 2;
    const auto times = bench::timeCalls(10, sharedEngine(), [&] {
        Config fresh(config);
        fresh.setVariantCountForZapt(variants++);
        const auto exercise = generator.generate(fresh);
        if (!exercise || exercise->getElementCount() == 0)
            ++failures;
    });
    std::printf("  %-68s median %6.2f ms, slowest %6.2f ms (target: under 50 ms); %d of 10 made nothing\n", name,
                times.median(), times.slowest(), failures);
}

void printStoredSettings()
{
    using JXV::exercise::NumberOperationsExerciseConfig;
    using JXV::exercise::WrittenMethodsExerciseConfig;
    std::printf("\nStored settings, check and generation per call, thread CPU, seeds 1 to 10:\n");
    for (const char* name : {"written-methods-one-digit-under-xx0-without-borrows.json", "written-methods-dividend-5.json",
                             "written-methods-dividend-5-by-three-digits.json",
                             "written-methods-five-summands-without-carries.json"})
        printStoredSettingsRow<WrittenMethodsDrillforge>(name, *storedSettings<WrittenMethodsExerciseConfig>(name));
    for (const char* name : {"number-operations-times-table-beside-subtractions-without-terms.json",
                             "number-operations-sums-without-terms-beside-products.json",
                             "number-operations-eighteen-divisions-of-13.json",
                             "number-operations-analogies-carrying-at-the-thousand.json"})
        printStoredSettingsRow<NumberOperationsDrillforge>(name, *storedSettings<NumberOperationsExerciseConfig>(name));
    // Sums and differences of result "xx21" with a carry at ten, hundred and thousand: refused.
    std::mt19937 drawn(28);
    printStoredSettingsRow<NumberOperationsDrillforge>("number operations drawn from seed 28 (\"= xx21\", refused)",
                                                       drawnSettings::drawOperations(drawn));
}

constexpr int kDrawnSettings = 2000;

// Thread CPU of the check and, where it accepts, the generation of each drawn setting.
template <class Drillforge, class Config>
void printDrawnSettingsRow(const char* kind, Config (*draw)(std::mt19937&))
{
    const Drillforge generator;
    std::vector<std::pair<double, std::uint32_t>> times;
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kDrawnSettings; ++seed) {
        std::mt19937 settings(seed);
        const Config config = draw(settings);
        sharedEngine().seed(seed);
        const double start = bench::threadMilliseconds();
        if (generator.validateConfiguration(config)) {
            ++accepted;
            benchmark::DoNotOptimize(generator.generate(config));
        }
        times.push_back({bench::threadMilliseconds() - start, seed});
    }
    std::sort(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [](const auto& time) { return time.first > 50; });
    std::printf("  %-20s %4d of %d accepted: median %5.2f ms, p99 %6.2f ms, slowest %6.2f ms (seed %u; target: "
                "under 50 ms), %td above 50 ms\n",
                kind, accepted, kDrawnSettings, times[times.size() / 2].first, times[times.size() * 99 / 100].first,
                times.back().first, times.back().second, over);
}

void printDrawnSettings()
{
    std::printf("\nSettings drawn across each kind's whole space (seeds 1 to %d), check and generation per setting, "
                "thread CPU:\n",
                kDrawnSettings);
    printDrawnSettingsRow<WrittenMethodsDrillforge>("WrittenMethods", &drawnSettings::drawWritten);
    printDrawnSettingsRow<NumberOperationsDrillforge>("NumberOperations", &drawnSettings::drawOperations);
    printDrawnSettingsRow<PartialWrittenMethodDrillforge>("PartialWrittenMethod", &drawnSettings::drawPartial);
    printDrawnSettingsRow<ArithmeticTableDrillforge>("ArithmeticTable", &drawnSettings::drawTable);
}

// Drops the generators' debug lines ("MinValue is larger than MaxValue ...", some thousands per
// run); warnings still reach standard error.
class DebugLinesDropped
{
public:
    DebugLinesDropped()
    {
        m_previous = JXV::Logger::setSink([](JXV::LogStream::Level level, const std::string& text) {
            if (level != JXV::LogStream::Level::Debug)
                std::fprintf(stderr, "%s\n", text.c_str());
        });
    }
    DebugLinesDropped(const DebugLinesDropped&) = delete;
    DebugLinesDropped& operator=(const DebugLinesDropped&) = delete;
    ~DebugLinesDropped() { JXV::Logger::setSink(m_previous); }

private:
    JXV::Logger::Sink m_previous;
};

BENCHMARK(Formula_x5x)->Apply(bench::measure);
BENCHMARK(Stats_First)->Apply(bench::measure)->Unit(benchmark::kMicrosecond);
BENCHMARK(Stats_Cached)->Apply(bench::measure)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const DebugLinesDropped quiet;
    bench::initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printDrawRatiosInTurns(101);
    std::printf("\nFormulaBasedNumber::randomValue() of \"x5x\": %.1f ns per draw\n",
                reporter.fastest("Formula_x5x") * 1e6 / (kDraws / 10));
    std::printf("First statistics of a 10-character formula: %.1f us (limit 1000 us), cached: %.3f us\n",
                reporter.fastest("Stats_First"), reporter.fastest("Stats_Cached"));
    printHardSettings();
    printStoredSettings();
    printDrawnSettings();
    benchmark::Shutdown();
    return 0;
}
