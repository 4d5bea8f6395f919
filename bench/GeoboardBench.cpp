// Geoboard bands and the model's geoboard: the area of a 30-knot band on a 20 x 20 board computed
// cold (target at most 50 ms, and within 1.5x a bare even-odd loop over the same probes) and from
// the cache (target at most 1 us); scale and canScale over a span of 20 (target at most 10 ms);
// the axis answers of 20 bands of 10 knots (target at most 5 ms); writing and reading a geoboard of
// 200 bands against the JSON library's own dump and parse of the same JSON (target within 4x).

#include "BenchSupport.h"
#include "ExerciseJsonBench.h"

#include <Tessel/Geoboard.h>

#include <Drillforge/Geoboard/GeoboardExercise.h>
#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/Json.h>
#include <Serialization/JsonWriter.h>
#include <Serialization/SerializationFactoryManager.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace JXV;
using exercise::GeoboardRubberBand;
using exercise::Point;
using Points = std::vector<Point>;

std::shared_ptr<GeoboardRubberBand> band(const Points& knots)
{
    auto result = std::make_shared<GeoboardRubberBand>();
    result->setCoordsList(knots);
    return result;
}

// A star of 30 knots about the middle of a 20 x 20 board, alternating between two radii.
const Points& starKnots()
{
    static const Points knots = [] {
        Points result;
        for (int i = 0; i < 30; ++i) {
            const double angle = i * 2 * 3.141592653589793 / 30;
            const double radius = i % 2 == 0 ? 9.4 : 5.2;
            result.push_back({static_cast<int>(std::lround(9.5 + radius * std::cos(angle))),
                              static_cast<int>(std::lround(9.5 + radius * std::sin(angle)))});
        }
        return result;
    }();
    return knots;
}

void AreaCold(benchmark::State& state)
{
    const auto star = band(starKnots());
    for (auto _ : state) {
        GeoboardRubberBand::s_lastComputedAreaPath.clear();
        benchmark::DoNotOptimize(star->computeArea());
    }
}

// The same probes as the area estimate, each tested against the sides that reach into its row (the
// same filter the band applies), in a bare even-odd loop.
void BareEvenOdd(benchmark::State& state)
{
    struct Side
    {
        double ax, ay, cx, cy;
    };
    const Points& knots = starKnots();
    std::vector<Side> allSides;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        const Point& a = knots[i];
        const Point& c = knots[(i + 1) % knots.size()];
        allSides.push_back({double(a.x), double(a.y), double(c.x), double(c.y)});
    }
    std::vector<Side> sides;
    const auto inside = [&sides](double x, double y) {
        bool in = false;
        for (const Side& s : sides)
            if ((s.ay <= y && y < s.cy) || (s.cy <= y && y < s.ay))
                if (x > (y - s.ay) * (s.cx - s.ax) / (s.cy - s.ay) + s.ax)
                    in = !in;
        return in;
    };
    const auto r = band(knots)->boundsRect();
    for (auto _ : state) {
        constexpr double k = 1.0 / 51;
        double area = 0;
        for (int row = r.topLeft.y; row < r.topLeft.y + r.height; ++row) {
            sides.clear();
            for (const Side& s : allSides)
                if (std::min(s.ay, s.cy) < double(row + 1) && std::max(s.ay, s.cy) > double(row))
                    sides.push_back(s);
            for (int column = r.topLeft.x; column < r.topLeft.x + r.width; ++column) {
                const double fx = column + k, fy = row + k, gx = column + 1 - k, gy = row + 1 - k;
                int border = 0;
                for (int j = 0; j < 50; ++j)
                    border += inside(fx, fy + j * k) + inside(gx, fy + j * k) + inside(j * k + fx, fy) +
                              inside(j * k + fx, gy);
                if (border == 0 || border == 200) {
                    area += border / 200;
                    continue;
                }
                int count = 0;
                for (int i = 0; i < 50; ++i)
                    for (int j = 0; j < 50; ++j)
                        count += inside(i * k + fx, j * k + fy);
                area += count / 2500.0;
            }
        }
        benchmark::DoNotOptimize(area);
    }
}

void AreaCached(benchmark::State& state)
{
    const auto star = band(starKnots());
    star->computeArea();
    for (auto _ : state)
        benchmark::DoNotOptimize(star->computeArea());
}

// A triangle spanning 20 pegs that no factor brings onto pegs: the whole search runs.
const Points kUnscalable{{0, 0}, {20, 0}, {7, 13}};

void Scale(benchmark::State& state)
{
    for (auto _ : state) {
        const auto triangle = band(kUnscalable);
        benchmark::DoNotOptimize(triangle->scale(30, 30, true, false));
    }
}

void CanScale(benchmark::State& state)
{
    const auto triangle = band(kUnscalable);
    for (auto _ : state) {
        benchmark::DoNotOptimize(triangle->canScale(30, 30, true));
        benchmark::DoNotOptimize(triangle->canScale(30, 30, false));
    }
}

std::vector<std::shared_ptr<exercise::IGeoboardRubberBand>> randomBands(int count, int knots, int side)
{
    std::mt19937 random(19);
    std::uniform_int_distribution<int> coordinate(0, side - 1);
    std::vector<std::shared_ptr<exercise::IGeoboardRubberBand>> bands;
    for (int i = 0; i < count; ++i) {
        Points list(static_cast<std::size_t>(knots));
        for (Point& knot : list)
            knot = {coordinate(random), coordinate(random)};
        bands.push_back(band(list));
    }
    return bands;
}

void AxisVisibilities(benchmark::State& state)
{
    auto config = std::make_shared<exercise::GeoboardExerciseConfig>();
    config->setBoardWidth(20);
    config->setBoardHeight(20);
    config->setExerciseType(exercise::geoboard::ExerciseType::FindMirrorAxis);
    exercise::GeoboardExercise exercise(config);
    // Half the bands mirror the other half, so the search pairs bands rather than failing at once.
    auto bands = randomBands(10, 10, 20);
    for (int i = 0; i < 10; ++i) {
        auto image = bands[static_cast<std::size_t>(i)]->clone();
        image->mirror(exercise::geoboard::MirrorAxis::DiagonalNWSE, 20, 20);
        bands.push_back(image);
    }
    exercise.setRubberBands(bands);
    for (auto _ : state)
        benchmark::DoNotOptimize(exercise.axisVisibilities());
}

// One geoboard of 200 bands, as a worksheet's item holds it.
const std::vector<std::shared_ptr<worksheet::model::Geoboard>>& largeGeoboard()
{
    static const std::vector<std::shared_ptr<worksheet::model::Geoboard>> geoboard = [] {
        auto made = std::make_shared<worksheet::model::Geoboard>();
        made->setBoardWidth(30);
        made->setBoardHeight(30);
        made->setRubberBands(randomBands(200, 8, 30));
        made->setSelectedRubberBandIndex(3);
        return std::vector{made};
    }();
    return geoboard;
}

const std::vector<std::string>& largeGeoboardText()
{
    static const std::vector<std::string> text = bench::writtenTexts(largeGeoboard());
    return text;
}

void GeoboardWrite(benchmark::State& state) { bench::writeObjects(state, largeGeoboard()); }
void RawDump(benchmark::State& state) { bench::rawDump(state, largeGeoboardText()); }
void RawParse(benchmark::State& state) { bench::rawParse(state, largeGeoboardText()); }

// Into the geoboard of an item, as the item reads its property.
void GeoboardRead(benchmark::State& state)
{
    for (auto _ : state) {
        serialization::DeSerializer deserializer(bench::processFactories(),
                                                 serialization::Json::parse(largeGeoboardText().front()));
        worksheet::model::Geoboard geoboard;
        geoboard.fromJson(serialization::JsonPointer(), deserializer.root(), &deserializer);
        benchmark::DoNotOptimize(geoboard.rubberBandCount());
    }
}

BENCHMARK(AreaCold)->Apply(bench::measure);
BENCHMARK(BareEvenOdd)->Apply(bench::measure);
BENCHMARK(AreaCached)->Apply(bench::measure)->Unit(benchmark::kNanosecond);
BENCHMARK(Scale)->Apply(bench::measure);
BENCHMARK(CanScale)->Apply(bench::measure);
BENCHMARK(AxisVisibilities)->Apply(bench::measure);
BENCHMARK(GeoboardWrite)->Apply(bench::measure);
BENCHMARK(RawDump)->Apply(bench::measure);
BENCHMARK(GeoboardRead)->Apply(bench::measure);
BENCHMARK(RawParse)->Apply(bench::measure);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Area of a 30-knot band on 20 x 20: %.4f\n", band(starKnots())->computeArea());
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nMedian CPU times against the targets:\n");
            std::printf("  computeArea cold        %10.3f ms  (target <= 50 ms)\n", reporter.median("AreaCold"));
            std::printf("  computeArea cached      %10.1f ns  (target <= 1000 ns)\n", reporter.median("AreaCached"));
            std::printf("  scale (whole search)    %10.3f ms  (target <= 10 ms)\n", reporter.median("Scale"));
            std::printf("  canScale both ways      %10.3f ms  (target <= 10 ms each)\n", reporter.median("CanScale"));
            std::printf("  axisVisibilities 20x10  %10.3f ms  (target <= 5 ms)\n", reporter.median("AxisVisibilities"));
            reporter.printRatios("Cold area over a bare even-odd loop over the same probes (target: within 1.5x):",
                                 {{"AreaCold", "BareEvenOdd"}});
            reporter.printRatios("A geoboard of 200 bands over raw JSON (target: within 4x):",
                                 {{"GeoboardWrite", "RawDump"}, {"GeoboardRead", "RawParse"}});
        });
}
