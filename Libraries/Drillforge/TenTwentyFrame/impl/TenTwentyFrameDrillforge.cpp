/*
 * Generates ten-and-twenty frames, checks them and adapts them to changed settings. A run lays out
 * the cells, draws a task through GenericDrillforge, colours and crosses out points to match, sets
 * the visibilities and validates what it built. The exercise carries the state between these
 * steps: the later ones read the task back from its cells, so it must be written before the points
 * are painted. With a as the first number and c as the result, the points below the larger of the
 * two are in use and the rest stay blank.
 */
#include <Drillforge/TenTwentyFrame/TenTwentyFrameDrillforge.h>

#include <Drillforge/GenericDrillforge.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::ItemVisibility;
using exercise::OperandSign;
using exercise::PointDataElement;
using exercise::DataStructures::SingleExerciseResult;
using TenTwentyFrameDataStructures::PointData;
using Scheme = exercise::TenTwentyFrameExerciseConfig::VisibilityScheme;
using Style = exercise::TenTwentyFrameExerciseConfig::PointColorStyle;

namespace {

// The local pointer ends with the call, so the returned reference is good only as long as the
// exercise keeps holding this configuration.
const exercise::TenTwentyFrameExerciseConfig& configOf(const exercise::ITenTwentyFrameExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "TenTwentyFrameExercise has no configuration");
    return *config;
}

// The point at index, in place; a cell of another kind throws naming its index.
PointData& pointAt(exercise::ITenTwentyFrameExercise& exercise, std::int64_t index)
{
    PointDataElement* cell = exercise.pointDataElement(static_cast<std::size_t>(index));
    // Null means a cell of another kind; an index past the last point throws std::out_of_range in
    // the call before. The message counts the four task cells too, so point 3 is reported as cell
    // 7.
    if (!cell)
        JXV_THROW(BaseException, "TenTwentyFrameExercise: cell " + std::to_string(index + 4) + " is no point cell");
    return cell->elementAccess();
}

const PointData& pointAt(const exercise::ITenTwentyFrameExercise& exercise, std::int64_t index)
{
    const PointDataElement* cell = exercise.pointDataElement(static_cast<std::size_t>(index));
    if (!cell)
        JXV_THROW(BaseException, "TenTwentyFrameExercise: cell " + std::to_string(index + 4) + " is no point cell");
    return cell->elementAccess();
}

// Sets colour and cross together; where a scheme treats the cross differently, ComputeVisibility
// overrides it afterwards.
void setPointVisibility(PointData& point, ItemVisibility visibility)
{
    point.colorVisibility = visibility;
    point.crossVisibility = visibility;
}

} // namespace

bool TenTwentyFrameDrillforge::validateConfiguration(const Config& config) const
{
    if (!supportsOperation(config))
        return false;
    // A task of two numbers up to the smaller of the number space and the points needs a range of
    // three, and a frame the exercise can lay out.
    const int largest = std::min(config.numberSpace(), config.numberOfPoints());
    // A number space of 20 with 10 points gives a largest number of 10 and passes; with 2 points
    // it gives 2 and is refused, whatever the number space.
    if (largest < kSmallestLargestNumber || config.numberOfPoints() > exercise::TenTwentyFrameExercise::kMaxPoints)
        return false;
    // The points show the task only in colours other than the blank one, an addition's two apart.
    const std::string second = secondColorOf(config);
    // Makes the same swap as ApplyResultToPointData, which paints a subtraction in grays with the
    // second colour, so the colour tested is the one that gets painted. Change both together.
    const std::string first = config.arithmeticOperation() == ArithmeticOperation::Subtraction &&
                                      config.pointColorStyle() == Style::Grays
                                  ? second
                                  : firstColorOf(config);
    if (first == PointData::kBlankColorName)
        return false;
    // A subtraction shows its operand by crosses, so the second colour counts for an addition
    // only.
    return config.arithmeticOperation() != ArithmeticOperation::Addition ||
           (second != PointData::kBlankColorName && second != first);
}

bool TenTwentyFrameDrillforge::supportsOperation(const Config& config)
{
    // The unsigned cast turns a negative stored number into a very large one, so a single
    // comparison refuses numbers on both sides of the two supported operations.
    return static_cast<std::uint32_t>(config.arithmeticOperation()) < 2;
}

bool TenTwentyFrameDrillforge::ensureValidArithmeticOperation(Config& config) const
{
    if (supportsOperation(config))
        return false;
    config.setArithmeticOperation(ArithmeticOperation::Addition);
    return true;
}

bool TenTwentyFrameDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        JXV_THROW(BaseException, "TenTwentyFrameExercise has no configuration");
    // Comes first because the drawing and the checks all read the operation from this same
    // configuration. The correction stays in the exercise.
    ensureValidArithmeticOperation(*config);
    if (!ComputeValues(*exercise))
        return false;
    // Needs the drawn task, since the used points are worked out from its first number and result.
    ComputeVisibility(*exercise);
    // Colours that hide the task (two equal ones for an addition, the blank one) make no frame.
    return validate(*exercise);
}

bool TenTwentyFrameDrillforge::ComputeValues(IKindExercise& exercise) const
{
    // Removes what an earlier run left behind: ApplyResultToPointData adds colours and crosses but
    // blanks no point and takes no cross away.
    exercise.initialize();
    const Config& config = configOf(exercise);
    GenericDrillforge chain;
    chain.m_numValues = 2;
    chain.m_minValue = 0;
    // Both numbers must be shown by points, so the frame bounds the task as the number space does.
    chain.m_maxValue = std::min(config.numberSpace(), config.numberOfPoints());
    chain.m_operation = config.arithmeticOperation();
    chain.m_startSpread = kFirstValueShare;
    chain.m_tenOverrunAllowed = config.decadidOverrunAllowed();
    // After a failed draw the exercise is left as initialize made it, with the task 0 + 0 = 0 and
    // blank points.
    if (!chain.Execute())
        return false;
    // Must precede the painting, which takes the task from the cells and not from the chain.
    exercise.setExerciseResult(SingleExerciseResult::fromValueSet(chain.m_result));
    ApplyResultToPointData(exercise);
    return true;
}

std::string TenTwentyFrameDrillforge::firstColorName(const IKindExercise& exercise) const
{
    return firstColorOf(configOf(exercise));
}

std::string TenTwentyFrameDrillforge::secondColorName(const IKindExercise& exercise) const
{
    return secondColorOf(configOf(exercise));
}

// Custom and every unknown stored number end in the default branch, so an unknown style paints
// with the custom names.
std::string TenTwentyFrameDrillforge::firstColorOf(const Config& config)
{
    switch (config.pointColorStyle()) {
    case Style::BlueRed:
        return Config::kBlueName;
    case Style::Grays:
        return Config::kDarkGrayName;
    default:
        return config.firstCustomColorName();
    }
}

std::string TenTwentyFrameDrillforge::secondColorOf(const Config& config)
{
    switch (config.pointColorStyle()) {
    case Style::BlueRed:
        return Config::kRedName;
    case Style::Grays:
        return Config::kLightGrayName;
    default:
        return config.secondCustomColorName();
    }
}

// Derives the point ranges from a and c alone. For 3 + 4 = 7, points 0 to 2 get the first colour
// and points 3 to 6 the second. For 8 - 3 = 5, points 0 to 7 get the first colour and points 5 to
// 7 a cross. Other points are left as they are, so it expects either freshly laid out cells or
// cells already showing the same task.
void TenTwentyFrameDrillforge::ApplyResultToPointData(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    const SingleExerciseResult task = exercise.exerciseResult();
    const std::int64_t a = task.firstValue.value;
    const std::int64_t c = task.result.value;
    std::string first = firstColorName(exercise);
    const std::string second = secondColorName(exercise);
    if (config.arithmeticOperation() == ArithmeticOperation::Subtraction && config.pointColorStyle() == Style::Grays)
        first = second;

    for (std::int64_t i = 0; i < a; ++i)
        pointAt(exercise, i).colorName = first;
    if (task.operand.value.sign == OperandSign::Add) {
        for (std::int64_t i = a; i < c; ++i)
            pointAt(exercise, i).colorName = second;
    } else {
        for (std::int64_t i = c; i < a; ++i)
            pointAt(exercise, i).crossedOut = true;
    }
}

// The result is the larger number in an addition, the first number in a subtraction: 3 + 4 = 7
// uses 7 points, 8 - 3 = 5 uses 8.
int TenTwentyFrameDrillforge::GetNumUsedPoints(const IKindExercise& exercise) const
{
    const SingleExerciseResult task = exercise.exerciseResult();
    return std::max(task.firstValue.value, task.result.value);
}

// Starts with the whole task to be found and then opens what the scheme gives, so a case below
// names only its exceptions.
void TenTwentyFrameDrillforge::ComputeVisibility(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    SingleExerciseResult task = exercise.exerciseResult();
    const std::int64_t a = task.firstValue.value;
    const std::int64_t c = task.result.value;
    const std::int64_t n = std::max(a, c);

    task.firstValue.visibility = ItemVisibility::ResultOnlyWithUnderscore;
    task.operand.visibility = ItemVisibility::ResultOnlyWithUnderscore;
    task.result.visibility = ItemVisibility::ResultOnlyWithUnderscore;
    // Hides all points before reopening the used ones, which leaves the unused ones at Never, as
    // validateVisibility demands.
    exercise.setPointDataVisibility(ItemVisibility::Never);
    for (std::int64_t i = 0; i < n; ++i)
        setPointVisibility(pointAt(exercise, i), ItemVisibility::ResultOnly);

    switch (config.visibilityScheme()) {
    // For 8 - 3 = 5 all eight points are shown, while the crosses of points 5 to 7 wait for the
    // result. For 3 + 4 = 7 only points 0 to 2 are shown, points 3 to 6 keep ResultOnly, and the
    // cross loop is empty because c is not below a.
    case Scheme::FindOperandAndItsPoints:
        task.firstValue.visibility = ItemVisibility::Always;
        for (std::int64_t i = 0; i < a; ++i)
            setPointVisibility(pointAt(exercise, i), ItemVisibility::Always);
        for (std::int64_t i = c; i < a; ++i)
            pointAt(exercise, i).crossVisibility = ItemVisibility::ResultOnly;
        task.result.visibility = ItemVisibility::Always;
        break;
    // The used points keep the ResultOnly set above, since they are to be found along with the
    // result.
    case Scheme::FindResultAndPoints:
        task.firstValue.visibility = ItemVisibility::Always;
        task.operand.visibility = ItemVisibility::Always;
        break;
    case Scheme::FindNumbers:
        for (std::int64_t i = 0; i < n; ++i)
            setPointVisibility(pointAt(exercise, i), ItemVisibility::Always);
        break;
    default:
        break;
    }
    // The marks were set on a local copy of the task and reach the cells only here; the points
    // were changed in place.
    exercise.setExerciseResult(task);
}

bool TenTwentyFrameDrillforge::validateValues(const IKindExercise& exercise) const
{
    const std::int64_t points = configOf(exercise).numberOfPoints();
    // Ten points need 14 cells. A negative count is taken as 0, in line with initialize, which
    // then lays out the task cells only.
    return static_cast<std::int64_t>(exercise.getElementCount()) ==
           static_cast<std::int64_t>(exercise::TenTwentyFrameExercise::kTaskCells) + std::max<std::int64_t>(points, 0);
}

namespace {

// The first value's points in one colour; an addition's operand points in a second colour and
// nothing crossed out, a subtraction's operand points crossed out among the first value's.
bool pointsShowTheTask(const exercise::ITenTwentyFrameExercise& exercise, const SingleExerciseResult& task,
                       std::int64_t points)
{
    const std::int64_t a = task.firstValue.value;
    const std::int64_t c = task.result.value;
    const std::int64_t n = std::max(a, c);
    // The explicit return type keeps this a reference; without it each call would copy a whole
    // point with its properties.
    const auto point = [&exercise](std::int64_t i) -> const PointData& { return pointAt(exercise, i); };
    // The sign stored in the task decides here, not the configured operation.
    if (task.operand.value.sign == OperandSign::Add) {
        const std::string& firstColor = point(0).colorName;
        const std::string& secondColor = point(a).colorName;
        if (firstColor == secondColor)
            return false;
        for (std::int64_t i = 0; i < a; ++i)
            if (point(i).colorName != firstColor)
                return false;
        for (std::int64_t i = a; i < c; ++i)
            if (point(i).colorName != secondColor)
                return false;
        // Searches the unused points as well, because an addition has no crosses anywhere.
        for (std::int64_t i = 0; i < points; ++i)
            if (point(i).crossedOut)
                return false;
    } else {
        // For 8 - 3 = 5, points 0 to 7 must share one colour, points 0 to 4 be free of crosses and
        // points 5 to 7 be crossed out.
        const std::string& firstColor = point(0).colorName;
        for (std::int64_t i = 0; i < n; ++i)
            if (point(i).colorName != firstColor)
                return false;
        for (std::int64_t i = 0; i < c; ++i)
            if (point(i).crossedOut)
                return false;
        for (std::int64_t i = c; i < a; ++i)
            if (!point(i).crossedOut)
                return false;
    }
    return true;
}

} // namespace

// Goes from the points' content to their visibility and stops at the first failure: unused points
// blank, used ones coloured, the pattern matching the task, and last the marks of the scheme. The
// expectations mirror what ComputeVisibility sets, so a change to a scheme has to be made in both.
bool TenTwentyFrameDrillforge::validateVisibility(const IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    if (!supportsOperation(config))
        return false;
    const SingleExerciseResult task = exercise.exerciseResult();
    const std::int64_t a = task.firstValue.value;
    const std::int64_t c = task.result.value;
    const std::int64_t n = std::max(a, c);
    const std::int64_t points = config.numberOfPoints();
    const auto point = [&exercise](std::int64_t i) -> const PointData& { return pointAt(exercise, i); };

    for (std::int64_t i = n; i < points; ++i)
        if (point(i).colorName != PointData::kBlankColorName || point(i).crossedOut)
            return false;
    // A used point in the blank colour cannot be told from an unused one.
    for (std::int64_t i = 0; i < std::min(n, points); ++i)
        if (point(i).colorName == PointData::kBlankColorName)
            return false;

    if (!pointsShowTheTask(exercise, task, points))
        return false;

    for (std::int64_t i = n; i < points; ++i)
        if (point(i).colorVisibility != ItemVisibility::Never || point(i).crossVisibility != ItemVisibility::Never)
            return false;

    // Tests the points from the first index up to, but not including, the second. An empty cross
    // leaves the cross visibility untested, and an empty range passes.
    const auto pointsHave = [&point](std::int64_t from, std::int64_t to, ItemVisibility colour,
                                     std::optional<ItemVisibility> cross) {
        for (std::int64_t i = from; i < to; ++i)
            if (point(i).colorVisibility != colour || (cross && point(i).crossVisibility != *cross))
                return false;
        return true;
    };
    const ItemVisibility toFind = ItemVisibility::ResultOnlyWithUnderscore;
    const ItemVisibility shown = ItemVisibility::Always;
    switch (config.visibilityScheme()) {
    case Scheme::FindNumbers:
        return task.firstValue.visibility == toFind && task.operand.visibility == toFind &&
               task.result.visibility == toFind && pointsHave(0, n, shown, shown);
    case Scheme::FindResultAndPoints:
        return task.firstValue.visibility == shown && task.operand.visibility == shown &&
               task.result.visibility == toFind &&
               pointsHave(0, n, ItemVisibility::ResultOnly, ItemVisibility::ResultOnly);
    case Scheme::FindOperandAndItsPoints: {
        if (task.firstValue.visibility != shown || task.operand.visibility != toFind || task.result.visibility != shown)
            return false;
        // Crosses are left out because they differ within the first range of a subtraction; the
        // loop below tests those that matter.
        if (!pointsHave(0, a, shown, std::nullopt) || !pointsHave(a, n, ItemVisibility::ResultOnly, std::nullopt))
            return false;
        // For 8 - 3 = 5 this covers points 5 to 7; in an addition c equals n and nothing is left
        // to test.
        for (std::int64_t i = c; i < n; ++i)
            if (point(i).crossVisibility != ItemVisibility::ResultOnly)
                return false;
        return true;
    }
    default:
        return true;
    }
}

// Works on a clone and a copied configuration, leaving the caller's objects as they are. Any
// standard exception on the way, such as the one for a missing configuration, becomes a warning
// and a null result.
std::shared_ptr<TenTwentyFrameDrillforge::IKindExercise>
TenTwentyFrameDrillforge::generateAdjustedExercise(const Config& config, const IKindExercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        const std::shared_ptr<Config> copy = cloneConfig(config);
        // Done before the comparison, so an unsupported operation counts as Addition and does not
        // by itself force a new task on an exercise that already adds.
        ensureValidArithmeticOperation(*copy);
        // A new frame size changes the cells, so it counts as a change of values: a kept task would
        // disagree with the configuration's points.
        const bool valuesChanged = copy->arithmeticOperation() != old.arithmeticOperation() ||
                                   copy->numberSpace() != old.numberSpace() ||
                                   copy->decadidOverrunAllowed() != old.decadidOverrunAllowed() ||
                                   copy->numberOfPoints() != old.numberOfPoints();
        const bool coloursChanged = copy->pointColorStyle() != old.pointColorStyle() ||
                                    copy->firstCustomColorName() != old.firstCustomColorName() ||
                                    copy->secondCustomColorName() != old.secondCustomColorName();
        const bool visibilityChanged = copy->visibilityScheme() != old.visibilityScheme();
        if (valuesChanged)
            return regenerate(*copy, exercise);
        std::shared_ptr<IKindExercise> clone = exercise.clone();
        // The clone takes over the settings first, because both steps below read them from its own
        // configuration. Repainting works without a new layout since the task, and with it the set
        // of used points, is unchanged.
        if (coloursChanged || visibilityChanged) {
            *clone->actualConfig() = *copy;
            if (coloursChanged)
                ApplyResultToPointData(*clone);
            ComputeVisibility(*clone);
        }
        // A copy whose colours hide its task is no frame: made anew (and failing for such colours).
        return validate(*clone) ? clone : regenerate(*copy, exercise);
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A ten-and-twenty frame could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator
