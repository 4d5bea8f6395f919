// Number houses and pyramids: 10,000 Automatic createAnew runs of a 12-level house and of a 6-level
// pyramid beside the raw engine outputs they take (target: median at most 1.6 ms per exercise); the
// scheme-1 visibility of a 30-level pyramid beside its raw draws (target: at most 50 ms); writing and
// reading 1,000 exercises against the JSON library's own dump and parse (target: within 4x). Number
// rays, triangles and wheels: 10,000 default generate calls each beside the raw engine outputs they
// take (target: median at most 1.6 ms per exercise, no call over 10 ms, the slowest printed), and
// 1,000 of them written and read against the JSON library (target: within 4x).

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <Drillforge/DrillforgeManager.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/NumberHouse/NumberHouseDrillforge.h>
#include <Drillforge/NumberHouse/NumberHouseExercise.h>
#include <Drillforge/NumberPyramid/NumberPyramidDrillforge.h>
#include <Drillforge/NumberPyramid/NumberPyramidExercise.h>
#include <Drillforge/NumberRay/NumberRayDrillforge.h>
#include <Drillforge/NumberTriangle/NumberTriangleDrillforge.h>
#include <Drillforge/NumberWheel/NumberWheelDrillforge.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>

#include <Core/impl/ObjectRegistry.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace JXV;
using bench::outputsTaken;
using exercise::ExerciseCreationMode;
using exercise::NumberHouseExercise;
using exercise::NumberHouseExerciseConfig;
using exercise::NumberPyramidExercise;
using exercise::NumberPyramidExerciseConfig;

// One benchmark iteration makes this many exercises, so main divides the medians by it: an
// iteration of 50 ms means 0.005 ms per exercise.
constexpr int kRuns = 10000;
constexpr int kStoredExercises = 1000;

// The engine the generators draw from. Seeding it fixes what they make next, and comparing its
// state before and after a run tells how many outputs the run took.
std::minstd_rand& sharedEngine()
{
    return generator::MathUtils::DefaultRandomEngineProvider::instance().engine();
}

// Both generators must be defined above house12, pyramid6 and pyramid30: objects at namespace
// scope are initialised in the order of their definitions, and those figures are built with these
// pointers.
const auto houseGenerator = std::make_shared<generator::NumberHouseDrillforge>();
const auto pyramidGenerator = std::make_shared<generator::NumberPyramidDrillforge>();

// Random level counts are switched off so that the given number of levels holds. The scheme comes
// as a plain int, which lets storedExercises step through the values by arithmetic.
std::shared_ptr<NumberHouseExercise> automaticHouse(std::size_t levels, int numberSpace, int scheme)
{
    auto config = std::make_shared<NumberHouseExerciseConfig>();
    config->setHasRandomNumLevels(false);
    config->setNumberSpace(numberSpace);
    config->setCreationMode(ExerciseCreationMode::Automatic);
    config->setNumLevels(levels);
    config->setVisibilityScheme(static_cast<NumberHouseExerciseConfig::VisibilityScheme>(scheme));
    return std::make_shared<NumberHouseExercise>(config, houseGenerator);
}

// Unlike automaticHouse it takes the creation mode, because pyramid30 is set up as Manual while
// the other pyramids are Automatic.
std::shared_ptr<NumberPyramidExercise> pyramid(ExerciseCreationMode mode, int levels, int numberSpace, int scheme)
{
    auto config = std::make_shared<NumberPyramidExerciseConfig>();
    config->setNumberSpace(numberSpace);
    config->setNumLevels(levels);
    config->setVisibilityScheme(static_cast<NumberPyramidExerciseConfig::VisibilityScheme>(scheme));
    config->setCreationMode(mode);
    return std::make_shared<NumberPyramidExercise>(config, pyramidGenerator);
}

template <class Figure>
void createAnewRuns(benchmark::State& state, const std::shared_ptr<Figure>& figure)
{
    // Reseeding in each iteration makes all of them work through the same sequence of figures, so
    // the repetitions are comparable. The one figure is renewed in place, and building it isn't
    // part of the time.
    for (auto _ : state) {
        sharedEngine().seed(1);
        for (int i = 0; i < kRuns; ++i)
            figure->createAnew();
        benchmark::DoNotOptimize(figure->getElementCount());
    }
}

// The engine outputs of kRuns createAnew runs, drawn straight from the engine.
template <class Figure>
void rawDraws(benchmark::State& state, const std::shared_ptr<Figure>& figure)
{
    // The framework calls this function several times, and counting costs kRuns full runs, so the
    // count is kept per figure. The address serves as key because the figures passed in live as
    // long as the program.
    static std::map<const void*, long> known;
    if (!known.count(figure.get())) {
        sharedEngine().seed(1);
        // A copy, not a reference: a reference would move along with the shared engine and leave
        // no starting state to compare with.
        const std::minstd_rand before = sharedEngine();
        for (int i = 0; i < kRuns; ++i)
            figure->createAnew();
        known[figure.get()] = outputsTaken(before, sharedEngine());
    }
    // A separate engine with the seed of the counted run. It isn't reseeded between iterations,
    // since the cost of a draw doesn't depend on the engine's state.
    std::minstd_rand engine(1);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (long i = 0; i < known[figure.get()]; ++i)
            sum += engine();
        // Without a use of the sum the compiler could drop the whole loop.
        benchmark::DoNotOptimize(sum);
    }
    // The mean per exercise: 250,000 outputs for kRuns exercises would show as 25.
    state.counters["outputs/run"] = static_cast<double>(known[figure.get()]) / kRuns;
}

// Twelve levels, number space 100 and scheme 5; the pyramid below has six levels, the same number
// space and scheme 3.
const auto house12 = automaticHouse(12, 100, 5);
const auto pyramid6 = pyramid(ExerciseCreationMode::Automatic, 6, 100, 3);

void HouseCreateAnew(benchmark::State& state) { createAnewRuns(state, house12); }
void HouseRaw(benchmark::State& state) { rawDraws(state, house12); }
void PyramidCreateAnew(benchmark::State& state) { createAnewRuns(state, pyramid6); }
void PyramidRaw(benchmark::State& state) { rawDraws(state, pyramid6); }

BENCHMARK(HouseCreateAnew)->Apply(bench::measure);
BENCHMARK(HouseRaw)->Apply(bench::measure);
BENCHMARK(PyramidCreateAnew)->Apply(bench::measure);
BENCHMARK(PyramidRaw)->Apply(bench::measure);

// Generated once, before main starts, so the two benchmarks below measure the visibility step
// alone and not the making of the numbers.
const auto pyramid30 = [] {
    auto figure = pyramid(ExerciseCreationMode::Manual, 30, 100000, 1);
    pyramidGenerator->generate(*figure);
    return figure;
}();

void Pyramid30Visibility(benchmark::State& state)
{
    for (auto _ : state) {
        // The same seed in each iteration gives each call the same random sequence; Pyramid30Raw
        // uses this seed as well, so it counts the draws of the same sequence.
        sharedEngine().seed(2);
        pyramidGenerator->computeVisibility(*pyramid30);
    }
}

void Pyramid30Raw(benchmark::State& state)
{
    // Seed, copy, run, compare: the copy has to be taken between seeding and computing. The count
    // is repeated on each call of this function, which is cheap beside rawDraws because it takes a
    // single computation.
    sharedEngine().seed(2);
    const std::minstd_rand before = sharedEngine();
    pyramidGenerator->computeVisibility(*pyramid30);
    const long outputs = outputsTaken(before, sharedEngine());
    std::minstd_rand engine(2);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (long i = 0; i < outputs; ++i)
            sum += engine();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["outputs"] = static_cast<double>(outputs);
}

BENCHMARK(Pyramid30Visibility)->Apply(bench::measure);
BENCHMARK(Pyramid30Raw)->Apply(bench::measure);

// Houses and pyramids as a worksheet holds them: each a little different.
const std::vector<std::shared_ptr<exercise::IExercise>>& storedExercises()
{
    // Built on the first call and kept. The benchmarks pass the result as an argument, so the
    // building is over before their timed loops begin.
    static const auto made = [] {
        std::vector<std::shared_ptr<exercise::IExercise>> exercises;
        sharedEngine().seed(3);
        // Even i gives a house, odd i a pyramid. For i = 14 that is a house with 1 + 2 = 3 levels,
        // number space 34 and scheme 2; for i = 15 a pyramid with 2 + 0 = 2 levels, number space
        // 35 and scheme 3. With i even, houses get the odd level counts from 1 to 11 and the
        // schemes 0, 2 and 4.
        for (int i = 0; i < kStoredExercises; ++i) {
            if (i % 2 == 0)
                exercises.push_back(automaticHouse(1 + i % 12, 20 + i, i % 6));
            else
                exercises.push_back(pyramid(ExerciseCreationMode::Automatic, 2 + i % 5, 20 + i, i % 4));
        }
        return exercises;
    }();
    return made;
}

const std::vector<std::string>& storedTexts()
{
    // Written from the stored exercises themselves, so the reading and the raw JSON benchmarks
    // work on the same content as the writing one.
    static const auto made = bench::writtenTexts(storedExercises());
    return made;
}

// A registry serving the generator manager, so that read exercises come back bound.
struct Services
{
    // The body runs after the member initialisers below, so registry and manager both exist here.
    // The registry must stay declared before the other two, which are constructed with it.
    Services() { registry->addRegisteredObject(drillforge::DrillforgeManager::ID, manager); }
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<drillforge::DrillforgeManager> manager = std::make_shared<drillforge::DrillforgeManager>(registry);
    std::shared_ptr<serialization::SerializationFactoryManager> factories =
        std::make_shared<serialization::SerializationFactoryManager>(registry);
};

// One set of services for all reading benchmarks, made on first use so that its setup isn't
// repeated for each text.
Services& services()
{
    static Services made;
    return made;
}

void ExercisesWrite(benchmark::State& state) { bench::writeObjects(state, storedExercises()); }
void RawDump(benchmark::State& state) { bench::rawDump(state, storedTexts()); }
void ExercisesRead(benchmark::State& state)
{
    bench::readExercises<exercise::IExercise>(state, storedTexts(), services().factories);
}
void RawParse(benchmark::State& state) { bench::rawParse(state, storedTexts()); }

BENCHMARK(ExercisesWrite)->Apply(bench::measure);
BENCHMARK(RawDump)->Apply(bench::measure);
BENCHMARK(ExercisesRead)->Apply(bench::measure);
BENCHMARK(RawParse)->Apply(bench::measure);

// Number rays, triangles and wheels: default generate calls, as a worksheet asks for them.
const auto rayGenerator = std::make_shared<generator::NumberRayDrillforge>();
const auto triangleGenerator = std::make_shared<generator::NumberTriangleDrillforge>();
const auto wheelGenerator = std::make_shared<generator::NumberWheelDrillforge>();

// Hides the three generator classes behind one call, so that the timing, counting and reporting
// code is written once. The name is only printed in the report of single calls.
struct PlainKind
{
    const char* name;
    std::function<std::shared_ptr<exercise::IExercise>()> generate;
};

const std::vector<PlainKind>& plainKinds()
{
    // The order is relied on elsewhere: RayGenerate to WheelRaw pick kinds by index, plainStore
    // takes them by i % 3, and the switch in PlainRead assumes the same order. A change here has
    // to be made there too.
    static const std::vector<PlainKind> kinds = {
        {"Ray", [] { return std::shared_ptr<exercise::IExercise>(rayGenerator->generate(exercise::NumberRayExerciseConfig())); }},
        {"Triangle",
         [] { return std::shared_ptr<exercise::IExercise>(triangleGenerator->generate(exercise::NumberTriangleExerciseConfig())); }},
        {"Wheel", [] { return std::shared_ptr<exercise::IExercise>(wheelGenerator->generate(exercise::NumberWheelExerciseConfig())); }},
    };
    return kinds;
}

void plainGenerateRuns(benchmark::State& state, const PlainKind& kind)
{
    for (auto _ : state) {
        // Each iteration generates the same kRuns exercises; releasing them is part of the time,
        // as each result is a temporary.
        sharedEngine().seed(4);
        for (int i = 0; i < kRuns; ++i)
            benchmark::DoNotOptimize(kind.generate());
    }
}

// The engine outputs of kRuns generate calls, drawn straight from the engine.
void plainRawDraws(benchmark::State& state, const PlainKind& kind)
{
    // The counting run takes place before the timed loop and is repeated on every call of this
    // function; its kRuns generate calls lengthen the program's run but not the measured time.
    sharedEngine().seed(4);
    const std::minstd_rand before = sharedEngine();
    for (int i = 0; i < kRuns; ++i)
        kind.generate();
    const long outputs = outputsTaken(before, sharedEngine());
    // Starts from the seed of the counting run, so the first iteration draws the very outputs the
    // generator took.
    std::minstd_rand engine(4);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (long i = 0; i < outputs; ++i)
            sum += engine();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["outputs/run"] = static_cast<double>(outputs) / kRuns;
}

void RayGenerate(benchmark::State& state) { plainGenerateRuns(state, plainKinds()[0]); }
void RayRaw(benchmark::State& state) { plainRawDraws(state, plainKinds()[0]); }
void TriangleGenerate(benchmark::State& state) { plainGenerateRuns(state, plainKinds()[1]); }
void TriangleRaw(benchmark::State& state) { plainRawDraws(state, plainKinds()[1]); }
void WheelGenerate(benchmark::State& state) { plainGenerateRuns(state, plainKinds()[2]); }
void WheelRaw(benchmark::State& state) { plainRawDraws(state, plainKinds()[2]); }

BENCHMARK(RayGenerate)->Apply(bench::measure);
BENCHMARK(RayRaw)->Apply(bench::measure);
BENCHMARK(TriangleGenerate)->Apply(bench::measure);
BENCHMARK(TriangleRaw)->Apply(bench::measure);
BENCHMARK(WheelGenerate)->Apply(bench::measure);
BENCHMARK(WheelRaw)->Apply(bench::measure);

// Each generate call timed alone: the median and the slowest of kRuns per kind.
void reportPlainCallTimes()
{
    std::printf("\nNumber rays, triangles and wheels per default generate (target: median at most 1.6 ms, "
                "none over 10 ms):\n");
    for (const PlainKind& kind : plainKinds()) {
        std::vector<double> times;
        // Room for all the times up front, so the vector doesn't reallocate between the timed
        // calls.
        times.reserve(kRuns);
        // Each kind starts from the same seed, so its figures don't depend on the kinds reported
        // before it.
        sharedEngine().seed(5);
        for (int i = 0; i < kRuns; ++i) {
            // The interval covers generating the exercise and releasing it, because the temporary
            // is gone before the second reading.
            const double start = bench::threadMilliseconds();
            benchmark::DoNotOptimize(kind.generate());
            times.push_back((bench::threadMilliseconds() - start));
        }
        // Sorting puts the slowest call last and the median in the middle; for 10,000 times that
        // is index 5,000, the upper of the two middle values.
        std::sort(times.begin(), times.end());
        std::printf("  %-9s median %.4f ms, slowest %.3f ms%s\n", kind.name, times[times.size() / 2], times.back(),
                    times.back() > 10.0 ? "  (over 10 ms)" : "");
    }
}

// 1,000 rays, triangles and wheels in turn, as a worksheet holds them; each kind is read through the
// factory of its class, as the item that holds it asks for it.
struct PlainStore
{
    // exercises and texts run in parallel: texts[i] is the written form of exercises[i], and i % 3
    // tells its kind.
    std::vector<std::shared_ptr<exercise::IExercise>> exercises;
    std::vector<std::string> texts;
};

const PlainStore& plainStore()
{
    static const PlainStore made = [] {
        PlainStore store;
        sharedEngine().seed(6);
        // Taking the kinds in turn gives 334 rays, 333 triangles and 333 wheels for 1,000
        // exercises.
        for (int i = 0; i < kStoredExercises; ++i)
            store.exercises.push_back(plainKinds()[static_cast<std::size_t>(i % 3)].generate());
        store.texts = bench::writtenTexts(store.exercises);
        return store;
    }();
    return made;
}

void PlainWrite(benchmark::State& state) { bench::writeObjects(state, plainStore().exercises); }
void PlainRawDump(benchmark::State& state) { bench::rawDump(state, plainStore().texts); }

template <class Exercise>
std::shared_ptr<serialization::ISerializationObject> readPlain(const std::string& text)
{
    // Parsing belongs to the measured read, so PlainRead does the work of PlainRawParse and then
    // builds the object. The default JsonPointer stands for the root of the document.
    serialization::DeSerializer deserializer(services().factories, serialization::Json::parse(text));
    return deserializer.deserializeObject<Exercise>(serialization::JsonPointer());
}

void PlainRead(benchmark::State& state)
{
    const auto& texts = plainStore().texts;
    for (auto _ : state)
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The class to read isn't looked up in the text but follows from the position, so the
            // cases must match the order in plainKinds: i = 4 gives 1, a triangle.
            switch (i % 3) {
            case 0:
                benchmark::DoNotOptimize(readPlain<exercise::NumberRayExercise>(texts[i]));
                break;
            case 1:
                benchmark::DoNotOptimize(readPlain<exercise::NumberTriangleExercise>(texts[i]));
                break;
            // The remainder 2, a wheel.
            default:
                benchmark::DoNotOptimize(readPlain<exercise::NumberWheelExercise>(texts[i]));
            }
        }
}

void PlainRawParse(benchmark::State& state) { bench::rawParse(state, plainStore().texts); }

BENCHMARK(PlainWrite)->Apply(bench::measure);
BENCHMARK(PlainRawDump)->Apply(bench::measure);
BENCHMARK(PlainRead)->Apply(bench::measure);
BENCHMARK(PlainRawParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    // The first callback announces the workload; the second gets the reporter and turns the
    // collected times into the figures beside their targets.
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("%d Automatic createAnew runs per iteration of a 12-level house and a 6-level pyramid; "
                        "the scheme-1 visibility of a 30-level pyramid; %d exercises written and read.\n",
                        kRuns, kStoredExercises);
            std::printf("%d default generate calls per iteration of a number ray, triangle and wheel; %d of "
                        "them written and read.\n",
                        kRuns, kStoredExercises);
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nMedian per exercise (target: at most 1.6 ms):\n");
            // These strings, like the pairs below, must match the names of the registered
            // functions, as the reporter finds the times by name.
            for (const char* name : {"HouseCreateAnew", "PyramidCreateAnew"})
                std::printf("  %-20s %.4f ms\n", name, reporter.median(name) / kRuns);
            reporter.printMedianRatios("createAnew over the raw engine outputs it takes (reported):",
                                       {{"HouseCreateAnew", "HouseRaw"}, {"PyramidCreateAnew", "PyramidRaw"}});
            // Not divided by kRuns: one iteration is a single computeVisibility call.
            std::printf("\nScheme-1 visibility of a 30-level pyramid: median %.3f ms (target: at most 50 ms), "
                        "raw draws %.5f ms\n",
                        reporter.median("Pyramid30Visibility"), reporter.median("Pyramid30Raw"));
            reporter.printRatios("Exercises over raw JSON (target: within 4x):",
                                 {{"ExercisesWrite", "RawDump"}, {"ExercisesRead", "RawParse"}});

            std::printf("\nMedian per number ray, triangle and wheel (target: at most 1.6 ms):\n");
            for (const char* name : {"RayGenerate", "TriangleGenerate", "WheelGenerate"})
                std::printf("  %-20s %.4f ms\n", name, reporter.median(name) / kRuns);
            reporter.printMedianRatios("generate over the raw engine outputs it takes (reported):",
                                       {{"RayGenerate", "RayRaw"},
                                        {"TriangleGenerate", "TriangleRaw"},
                                        {"WheelGenerate", "WheelRaw"}});
            reporter.printRatios("Rays, triangles and wheels over raw JSON (target: within 4x):",
                                 {{"PlainWrite", "PlainRawDump"}, {"PlainRead", "PlainRawParse"}});
            // Makes its own 3 x 10,000 calls instead of using the reporter, because an iteration's
            // time hides the slowest single call.
            reportPlainCallTimes();
        });
}
