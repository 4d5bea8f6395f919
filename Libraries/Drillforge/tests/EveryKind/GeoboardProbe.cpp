#include "KindProbe.h"

#include "../../Geoboard/tests/GeoboardTestSupport.h"

#include <cstdint>

namespace JXV::generator::test::everykind {

using exercise::GeoboardExerciseConfig;
using exercise::test::Points;
namespace geoboard = exercise::geoboard;

namespace geoboardprobe {

// A band the teacher stretches on the board: up to six knots on its pegs, now and then one to find,
// one read without knots, or an empty entry.
std::shared_ptr<exercise::GeoboardRubberBand> drawBand(std::mt19937& settings, int width, int height)
{
    const int kind = drawBetween(settings, 0, 29);
    if (kind == 0)
        return nullptr;
    auto band = std::make_shared<exercise::GeoboardRubberBand>();
    if (kind == 1) {
        band->reset();
        return band;
    }
    Points knots(static_cast<std::size_t>(drawBetween(settings, 1, 6)));
    for (exercise::Point& knot : knots)
        knot = {drawBetween(settings, 0, std::max(width - 1, 0)), drawBetween(settings, 0, std::max(height - 1, 0))};
    band->setCoordsList(knots);
    if (kind == 2)
        band->markAsSolution();
    return band;
}

GeoboardExerciseConfig drawGeoboard(std::mt19937& settings)
{
    GeoboardExerciseConfig config;
    const int width = drawBetween(settings, 0, 19) == 0 ? 0 : drawBetween(settings, 1, 8);
    const int height = drawBetween(settings, 0, 1) ? width : drawBetween(settings, 1, 8);
    config.setBoardWidth(static_cast<std::uint64_t>(width));
    config.setBoardHeight(static_cast<std::uint64_t>(height));
    config.setExerciseType(static_cast<geoboard::ExerciseType>(drawBetween(settings, 0, 20) == 0 ? 9 : drawBetween(settings, 0, 7)));
    config.setNumRotationImages(static_cast<std::uint64_t>(drawBetween(settings, 0, 5)));
    config.setAreaPerimVisibility(static_cast<geoboard::VisibilityScheme>(drawBetween(settings, 0, 1)));
    config.setCoordinatesVisibility(static_cast<geoboard::VisibilityScheme>(drawBetween(settings, 0, 1)));
    config.setMirrorAxis(static_cast<geoboard::MirrorAxis>(drawBetween(settings, 0, 5)));
    config.setRotationDir(static_cast<geoboard::RotationDirection>(drawBetween(settings, 0, 1)));
    config.setAnglesToShow(static_cast<geoboard::RightAngleTypes>(drawBetween(settings, 0, 1)));
    GeoboardExerciseConfig::RubberBands bands;
    for (int count = drawBetween(settings, 0, 3); count > 0; --count)
        bands.push_back(drawBand(settings, width, height));
    config.setRubberBands(bands);
    return config;
}

// A teacher's change: the task, its option, or a band more.
void changeGeoboard(GeoboardExerciseConfig& config, std::mt19937& settings)
{
    switch (drawBetween(settings, 0, 3)) {
    case 0:
        config.setExerciseType(static_cast<geoboard::ExerciseType>(drawBetween(settings, 0, 7)));
        break;
    case 1:
        config.setMirrorAxis(static_cast<geoboard::MirrorAxis>(drawBetween(settings, 0, 3)));
        break;
    case 2:
        config.setNumRotationImages(static_cast<std::uint64_t>(drawBetween(settings, 1, 3)));
        config.setRotationDir(static_cast<geoboard::RotationDirection>(drawBetween(settings, 0, 1)));
        break;
    default: {
        auto bands = config.rubberBands();
        bands.push_back(drawBand(settings, static_cast<int>(config.boardWidth()), static_cast<int>(config.boardHeight())));
        config.setRubberBands(bands);
        break;
    }
    }
}

// The images a pupil draws: mirror images about the task's axis, or the quarter turns asked for.
std::vector<Points> imagesOf(const std::vector<Points>& shown, const GeoboardExerciseConfig& config)
{
    const int w = static_cast<int>(config.boardWidth()) - 1;
    const int h = static_cast<int>(config.boardHeight()) - 1;
    std::vector<Points> images;
    for (const Points& knots : shown) {
        if (config.exerciseType() == geoboard::ExerciseType::CompleteMirrorImage) {
            images.push_back(exercise::test::mapped(
                knots, [&](exercise::Point p) { return exercise::test::mirrored(p, config.mirrorAxis(), w, h); }));
            continue;
        }
        const bool clockwise = config.rotationDir() == geoboard::RotationDirection::Clockwise;
        for (std::uint64_t turn = 1; turn <= config.numRotationImages(); ++turn)
            images.push_back(exercise::test::mapped(knots, [&](exercise::Point p) {
                return exercise::test::turned(p, static_cast<int>(turn), clockwise, w);
            }));
    }
    return images;
}

// Each band to draw is the one image of a shown band the task asks for, on the board. A figure drawn
// to a given area or perimeter is open by the task, and given coordinates name their band.
std::string geoboardAmbiguity(const exercise::IGeoboardExercise& exercise)
{
    const GeoboardExerciseConfig& config = *exercise.actualConfig();
    std::vector<Points> shown;
    std::vector<Points> toDraw;
    for (const auto& band : exercise.rubberBands()) {
        if (!band)
            continue;
        (band->isSolution() ? toDraw : shown).push_back(band->coordsList());
        if (band->isSolution() && !band->isWithinBounds(config.boardWidth(), config.boardHeight()))
            return "a band to draw leaves the board";
    }
    using geoboard::ExerciseType;
    switch (config.exerciseType()) {
    case ExerciseType::CompleteMirrorImage:
    case ExerciseType::RotateShapes:
        return exercise::test::shapes(toDraw) == exercise::test::shapes(imagesOf(shown, config))
                   ? ""
                   : "the bands to draw are not the images of the shown bands";
    case ExerciseType::CalculateArea:
    case ExerciseType::CalculatePerimeter:
    case ExerciseType::CoordinateExercise:
        return "";
    default:
        return toDraw.empty() ? "" : "a band to draw in a task that draws none";
    }
}

// The configuration the kind's repair leads to in the given number of rounds: a new task type keeps
// its mirror axis until the next round.
GeoboardExerciseConfig repaired(const GeoboardDrillforge& generator, const GeoboardExerciseConfig& config, int rounds)
{
    GeoboardExerciseConfig copy(config);
    for (int round = 0; round < rounds; ++round)
        generator.ensureValidConfiguration(copy);
    return copy;
}

std::function<bool(const GeoboardExerciseConfig&)> acceptsOnceRepaired(std::shared_ptr<const GeoboardDrillforge> generator,
                                                                       int rounds)
{
    return [generator, rounds](const GeoboardExerciseConfig& config) {
        try {
            return generator->validateConfiguration(repaired(*generator, config, rounds));
        } catch (const std::exception&) {
            return false;
        }
    };
}

} // namespace geoboardprobe

KindProbe geoboardProbe()
{
    using namespace geoboardprobe;
    return kindProbe<GeoboardExerciseConfig, exercise::IGeoboardExercise>(
        "Geoboard",
        [](drillforge::DrillforgeManager& manager) {
            auto rules = plainRules<GeoboardDrillforge, GeoboardExerciseConfig>(manager);
            const auto generator = manager.generator<GeoboardDrillforge>();
            rules.draw = drawGeoboard;
            rules.change = changeGeoboard;
            // The geoboard's validateConfiguration asks whether the repair has anything to change,
            // and generation repairs once: a configuration is refused when its repaired form still
            // is. An adjustment that regenerates repairs again, so it may take two rounds.
            rules.accepts = acceptsOnceRepaired(generator, 1);
            rules.acceptsChange = [accepts = acceptsOnceRepaired(generator, 2)](const GeoboardExerciseConfig& config,
                                                                                 const exercise::IGeoboardExercise&) {
                return accepts(config);
            };
            rules.ambiguity = geoboardAmbiguity;
            rules.fillsWhatItAccepts = true;
            // Finding axes, right angles, parallels or a measure: the bands are all shown.
            rules.mayShowNoCellToFind = true;
            rules.readStored =
                readStoredExercise<exercise::GeoboardExercise, exercise::IGeoboardExercise, GeoboardExerciseConfig>;
            return rules;
        },
        {
            // A band read without knots, in the settings and in a stored exercise.
            {1021, "Geoboard/tests/data/geoboard-band-without-points.json", ""},
            {1022, "", "", "Geoboard/tests/data/exercise-band-without-knots.json"},
        });
}

} // namespace JXV::generator::test::everykind
