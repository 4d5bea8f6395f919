/*
 * Turns a geoboard configuration into a finished exercise and checks whether an exercise keeps the
 * rules of its task. execute repairs the exercise's configuration, lets computeValues clone the
 * configured bands and add mirrored or turned images, and accepts the result only if validate
 * does. validateValues looks at the number and shapes of the bands, validateVisibility at what is
 * shown and what is to be found, and validateModelFitsExercise at whether there is anything to
 * find. They all read the configuration through the exercise, so it must be set first.
 */
#include <Drillforge/Geoboard/GeoboardDrillforge.h>

#include <algorithm>
#include <exception>

namespace JXV::generator {

using exercise::GeoboardExercise;
using exercise::IGeoboardRubberBand;
using exercise::ItemVisibility;
using exercise::geoboard::ExerciseType;
using exercise::geoboard::MirrorAxis;
using exercise::geoboard::RightAngleTypes;
using exercise::geoboard::RotationDirection;
using exercise::geoboard::VisibilityScheme;
using ConstBands = GeoboardExercise::ConstBands;
using exercise::GeoboardExerciseConfig;

namespace {

// One quarter turn in degrees, signed as rotate expects it: a positive angle turns clockwise. Any
// direction other than CounterClockwise counts as clockwise.
double rotationAngle(RotationDirection direction)
{
    return direction == RotationDirection::CounterClockwise ? -90.0 : 90.0;
}

bool isDiagonal(MirrorAxis axis)
{
    return axis == MirrorAxis::DiagonalNWSE || axis == MirrorAxis::DiagonalNESW;
}

// The configuration's set bands.
ConstBands sourceBands(const GeoboardExerciseConfig& config)
{
    const auto bands = config.rubberBands();
    return GeoboardExercise::setBands(ConstBands(bands.begin(), bands.end()));
}

// The returned reference owns nothing: the local pointer is gone on return, so the exercise must
// keep its configuration for as long as the reference is used.
const GeoboardExerciseConfig& configOf(const exercise::IGeoboardExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The geoboard exercise has no configuration");
    return *config;
}

// A board without pegs carries no band to show or to draw.
bool hasPegs(const GeoboardExerciseConfig& config)
{
    return config.boardWidth() != 0 && config.boardHeight() != 0;
}

// A band read without knots to show or to find can be neither shown nor drawn (its copy keeps
// it so; a band holding both shows its knots).
bool holdsKnots(const IGeoboardRubberBand& band)
{
    const auto copy = band.clone();
    return copy->isFixedValue() || copy->isSolution();
}

// An empty list passes, as it does in the three role checks below, so a caller that needs a band
// must test for one. Entries are dereferenced untested and must have gone through setBands.
bool allHoldKnots(const ConstBands& bands)
{
    return std::all_of(bands.begin(), bands.end(), [](const auto& band) { return holdsKnots(*band); });
}

bool allFixed(const ConstBands& bands)
{
    return std::all_of(bands.begin(), bands.end(), [](const auto& band) { return band->isFixedValue(); });
}

bool allSolutions(const ConstBands& bands)
{
    return std::all_of(bands.begin(), bands.end(), [](const auto& band) { return band->isSolution(); });
}

bool noSolution(const ConstBands& bands)
{
    return std::none_of(bands.begin(), bands.end(), [](const auto& band) { return band->isSolution(); });
}

// The bands of a computed-value task: all solutions when the value is given, none otherwise.
bool rolesFitScheme(const ConstBands& bands, VisibilityScheme scheme)
{
    return scheme == VisibilityScheme::ComputedValueVisible ? allSolutions(bands)
                                                             : noSolution(bands);
}

template <class T>
bool contains(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

GeoboardDrillforge::~GeoboardDrillforge() = default;

// Rotation needs a square board, since a quarter turn about the centre swaps width and height: on
// 5 by 3 pegs the corner (0, 0) would land outside, at (3, -1).
std::vector<ExerciseType> GeoboardDrillforge::allowedExerciseTypes(const Config& config) const
{
    std::vector<ExerciseType> types{ExerciseType::CompleteMirrorImage, ExerciseType::FindMirrorAxis};
    if (config.isSquareBoard())
        types.push_back(ExerciseType::RotateShapes);
    for (const ExerciseType type : {ExerciseType::FindRightAngles, ExerciseType::FindParallels,
                                    ExerciseType::CalculateArea, ExerciseType::CalculatePerimeter,
                                    ExerciseType::CoordinateExercise})
        types.push_back(type);
    return types;
}

// A diagonal swaps x and y, which only a square board survives: peg (4, 0) of a 5 by 3 board would
// land on (0, 4), below its last row at y = 2.
std::vector<MirrorAxis> GeoboardDrillforge::allowedMirrorAxes(const Config& config) const
{
    std::vector<MirrorAxis> axes{MirrorAxis::Horizontal, MirrorAxis::Vertical};
    if (config.isSquareBoard()) {
        axes.push_back(MirrorAxis::DiagonalNWSE);
        axes.push_back(MirrorAxis::DiagonalNESW);
    }
    return axes;
}

bool GeoboardDrillforge::ensureValidConfiguration(Config& config) const
{
    bool changed = false;
    // Keeps the count within 1 to 3: 0 becomes 1 and 7 becomes 3. Four quarter turns make a full
    // circle, so a fourth image would lie on its source.
    if (config.numRotationImages() == 0) {
        config.setNumRotationImages(1);
        changed = true;
    } else if (config.numRotationImages() > 3) {
        config.setNumRotationImages(3);
        changed = true;
    }
    if (config.exerciseType() == ExerciseType::CompleteMirrorImage &&
        !contains(allowedMirrorAxes(config), config.mirrorAxis())) {
        config.setMirrorAxis(MirrorAxis::Vertical);
        changed = true;
    }
    if (!contains(allowedExerciseTypes(config), config.exerciseType())) {
        config.setExerciseType(ExerciseType::CompleteMirrorImage);
        changed = true;
    }
    return changed;
}

bool GeoboardDrillforge::validateConfiguration(const Config& config) const
{
    try {
        // ensureValidConfiguration writes to what it is given, so the check runs on a copy; a
        // repair that changes anything means the configuration was not acceptable as it stood.
        Config copy(config);
        if (ensureValidConfiguration(copy) || !hasPegs(copy) || !allHoldKnots(sourceBands(copy)))
            return false;
        // Nothing is drawn, so whether the teacher's bands carry the task is known by making it.
        return generate(copy)->getElementCount() != 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Repairs the exercise's own configuration, so its values may have changed even when the result is
// false. The repair comes before computeValues, which takes the number of rotation images as it
// finds it.
bool GeoboardDrillforge::execute(const std::shared_ptr<IExercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        return false;
    ensureValidConfiguration(*config);
    // A task that breaks its own rules (a teacher's band to find, an axis on a board one peg across)
    // is no task.
    return computeValues(exercise) && validate(*exercise);
}

// Builds the whole band list first and hands it over in one call at the end, so a result of false
// leaves the exercise's bands as they were. The list opens with clones of the sources, so later
// changes to them do not reach the configuration.
bool GeoboardDrillforge::computeValues(const std::shared_ptr<IExercise>& exercise) const
{
    const GeoboardExerciseConfig& config = configOf(*exercise);
    const ConstBands sources = sourceBands(config);
    if (!hasPegs(config) || !allHoldKnots(sources))
        return false;
    IExercise::RubberBands bands;
    for (const auto& source : sources)
        bands.push_back(source->clone());

    const auto markAll = [&bands] {
        for (const auto& band : bands)
            band->markAsSolution();
    };
    switch (config.exerciseType()) {
    case ExerciseType::CompleteMirrorImage:
        // A diagonal on a board that is not square, or a value that names no axis, makes no image.
        if (!contains(allowedMirrorAxes(config), config.mirrorAxis()))
            return false;
        for (const auto& source : sources) {
            // Each source gets one image, so m sources make 2m bands, the count validateValues
            // asks for. A source that is symmetric about the axis gets one too, lying on top of
            // it.
            auto image = source->clone();
            image->mirror(config.mirrorAxis(), config.boardWidth(), config.boardHeight());
            image->markAsSolution();
            bands.push_back(std::move(image));
        }
        break;
    case ExerciseType::RotateShapes:
        if (!config.isSquareBoard())
            return false;
        for (const auto& source : sources)
            for (std::uint64_t i = 1; i <= config.numRotationImages(); ++i) {
                // Each image is turned from a fresh clone of the source, not from the image
                // before: three counterclockwise images stand at -90, -180 and -270 degrees, and
                // one source makes 1 + 3 = 4 bands.
                auto image = source->clone();
                image->rotate(static_cast<double>(i) * rotationAngle(config.rotationDir()), config.boardWidth(),
                              config.boardHeight());
                image->markAsSolution();
                bands.push_back(std::move(image));
            }
        break;
    case ExerciseType::CalculateArea:
    case ExerciseType::CalculatePerimeter:
        // When the value is given, the bands are what the pupil has to find, so every clone
        // becomes a solution; otherwise the clones keep the role they have in the configuration.
        if (config.areaPerimVisibility() == VisibilityScheme::ComputedValueVisible)
            markAll();
        break;
    case ExerciseType::CoordinateExercise:
        if (config.coordinatesVisibility() == VisibilityScheme::ComputedValueVisible)
            markAll();
        break;
    default:
        break;
    }
    exercise->setRubberBands(bands);
    return true;
}

// Compares a repaired copy of config, so 7 rotation images count as 3 here. A null pointer is
// returned when anything throws, so callers must test the result.
std::shared_ptr<exercise::IGeoboardExercise> GeoboardDrillforge::generateAdjustedExercise(
    const Config& config, const IExercise& oldExercise) const
{
    try {
        const auto repaired = std::make_shared<Config>(config);
        ensureValidConfiguration(*repaired);
        const auto oldConfig = oldExercise.actualConfig();
        // A copy that breaks the exercise's rules (a stored band without knots) is made anew.
        if (oldConfig && repaired->differingProperties(*oldConfig, true).empty()) {
            auto copy = oldExercise.clone();
            if (validate(*copy))
                return copy;
        }
        return regenerate(*repaired, oldExercise);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool GeoboardDrillforge::validateValues(const IExercise& exercise) const
{
    const GeoboardExerciseConfig& config = configOf(exercise);
    const std::size_t m = sourceBands(config).size();
    const ConstBands bands = GeoboardExercise::setBands(exercise.rubberBands());
    const std::uint64_t width = config.boardWidth();
    const std::uint64_t height = config.boardHeight();
    switch (config.exerciseType()) {
    case ExerciseType::CompleteMirrorImage:
        // Mirroring an image gives back its source, so sources and images together must be
        // symmetric about the axis. The count is needed as well: a figure symmetric in itself
        // would pass with its images missing.
        return bands.size() == 2 * m && contains(GeoboardExercise::symmetryAxes(bands, width, height), config.mirrorAxis());
    case ExerciseType::FindMirrorAxis:
        // The bands are symmetric about every axis symmetryAxes names, by its making; that the axes
        // shown are those is the visibility's check.
        return bands.size() == m;
    case ExerciseType::RotateShapes: {
        const std::uint64_t images = config.numRotationImages();
        // Compared by division first: a stored count may be any 64-bit number.
        if (m == 0)
            return bands.empty();
        // For m = 2 and 3 images, 8 bands are needed: 8 / 2 = 4 is above 3, and (3 + 1) * 2 = 8.
        // Without the first test the largest 64-bit count plus 1 would wrap to 0.
        if (images >= bands.size() / m || bands.size() != (images + 1) * m)
            return false;
        std::vector<std::shared_ptr<IGeoboardRubberBand>> copies;
        for (const auto& source : sourceBands(config))
            copies.push_back(source->clone());
        // Step 0 looks for the sources themselves. Each copy is turned on by a quarter after its
        // lookup, so for 2 clockwise images the steps 0, 1 and 2 look for the shapes at 0, 90 and
        // 180 degrees.
        for (std::uint64_t step = 0; step <= images; ++step)
            for (const auto& copy : copies) {
                const bool found = std::any_of(bands.begin(), bands.end(), [&](const auto& band) {
                    return GeoboardExercise::haveSameShape(*band, *copy);
                });
                if (!found)
                    return false;
                copy->rotate(rotationAngle(config.rotationDir()), width, height);
            }
        return true;
    }
    default:
        return true;
    }
}

bool GeoboardDrillforge::checkSourceBandsAreFixedValuesOthersSolutions(const IExercise& exercise) const
{
    const ConstBands sources = sourceBands(configOf(exercise));
    std::size_t fixedSources = 0;
    for (const auto& band : GeoboardExercise::setBands(exercise.rubberBands())) {
        // Stricter than haveSameShape: the knots must agree in order and starting knot too, which
        // the clones made by computeValues do.
        const bool isSource = band->isFixedValue() && std::any_of(sources.begin(), sources.end(), [&](const auto& source) {
                                  return source->coordsList() == band->coordsList();
                              });
        if (isSource)
            ++fixedSources;
        else if (!band->isSolution())
            return false;
    }
    // Catches a source that is missing or not shown. With two sources and their two mirror images,
    // 2 of the 4 bands must have been counted.
    return fixedSources == sources.size();
}

bool GeoboardDrillforge::validateVisibility(const IExercise& exercise) const
{
    const GeoboardExerciseConfig& config = configOf(exercise);
    const ConstBands bands = GeoboardExercise::setBands(exercise.rubberBands());
    switch (config.exerciseType()) {
    case ExerciseType::CompleteMirrorImage: {
        const auto axes = exercise.axisVisibilities();
        return checkSourceBandsAreFixedValuesOthersSolutions(exercise) && axes.size() == 1 &&
               axes.front() == std::make_pair(config.mirrorAxis(), ItemVisibility::Always);
    }
    case ExerciseType::FindMirrorAxis: {
        if (!allFixed(bands))
            return false;
        const auto symmetric = GeoboardExercise::symmetryAxes(bands, config.boardWidth(), config.boardHeight());
        const auto axes = exercise.axisVisibilities();
        // Without bands symmetryAxes names 2 axes, or 4 on a square board, while GeoboardExercise
        // names none, so an exercise without a figure is rejected here.
        if (axes.size() != symmetric.size())
            return false;
        return std::all_of(axes.begin(), axes.end(), [&](const auto& entry) {
            return entry.second == ItemVisibility::ResultOnly && contains(symmetric, entry.first) &&
                   (!isDiagonal(entry.first) || config.isSquareBoard());
        });
    }
    case ExerciseType::RotateShapes:
        return checkSourceBandsAreFixedValuesOthersSolutions(exercise);
    case ExerciseType::FindRightAngles:
        return allFixed(bands) &&
               exercise.rightAnglesAsResult() == std::optional<RightAngleTypes>(config.anglesToShow());
    case ExerciseType::FindParallels:
        return allFixed(bands) &&
               exercise.parallelsVisibility() == ItemVisibility::ResultOnly;
    case ExerciseType::CalculateArea:
    case ExerciseType::CalculatePerimeter:
        return rolesFitScheme(bands, config.areaPerimVisibility());
    case ExerciseType::CoordinateExercise:
        return rolesFitScheme(bands, config.coordinatesVisibility());
    default:
        return true;
    }
}

// Turns an exception, such as the one for a missing configuration, into a plain no; validateValues
// and validateVisibility let it through.
bool GeoboardDrillforge::validateModelFitsExercise(const IExercise& exercise) const
{
    try {
        return modelFitsExercise(exercise);
    } catch (const std::exception&) {
        return false;
    }
}

// One band with the wanted feature is enough, the others may lack it. Tasks that search for no
// such feature pass.
bool GeoboardDrillforge::modelFitsExercise(const IExercise& exercise) const
{
    const GeoboardExerciseConfig& config = configOf(exercise);
    const ConstBands bands = GeoboardExercise::setBands(exercise.rubberBands());
    switch (config.exerciseType()) {
    case ExerciseType::FindParallels:
        return std::any_of(bands.begin(), bands.end(),
                           [](const auto& band) { return !band->findParallelLineSegments().empty(); });
    case ExerciseType::FindRightAngles: {
        const bool innerOnly = config.anglesToShow() == RightAngleTypes::InnerRightAnglesOnly;
        return std::any_of(bands.begin(), bands.end(),
                           [innerOnly](const auto& band) { return band->hasRightAngles(innerOnly); });
    }
    case ExerciseType::FindMirrorAxis:
        // The test for an empty list is needed because symmetryAxes finds an empty list symmetric
        // about each axis it tries.
        return !bands.empty() &&
               !GeoboardExercise::symmetryAxes(bands, config.boardWidth(), config.boardHeight()).empty();
    default:
        return true;
    }
}

} // namespace JXV::generator
