/*
 * Holds the cells of a geoboard task and works out its answers from the configuration and the
 * bands whenever they are asked for. Symmetry is decided by one chain: symmetryAxes mirrors clones
 * of the bands in each candidate axis, haveSameShapes pairs the images with the originals, and
 * sameRing compares two bands as closed polygons. axisVisibilities rests on that chain, and
 * GeoboardDrillforge checks its results with it. A cell may be empty or no band, so lists pass
 * through setBands before their bands are dereferenced.
 */
#include <Drillforge/Geoboard/GeoboardExercise.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>

#include <algorithm>

namespace JXV::exercise {

using geoboard::ExerciseType;
using geoboard::MirrorAxis;

namespace {
const serialization::SerializationFactoryRegistrator<GeoboardExercise> GeoboardExerciseSerializationFactoryRegistrator(
    "GeoboardExercise");

// Whether the n knots knot(0), ..., knot(n - 1) occur in the ring of n knots read from some knot on
// (Knuth-Morris-Pratt over the ring read twice), so that long bands are compared in linear time.
template <typename Knot>
bool occursInRing(const std::vector<Point>& ring, std::size_t n, const Knot& knot)
{
    // border[i] is the length of the longest proper beginning of the knots 0 to i that is also
    // their end. For A B A C it is 0, 0, 1, 0.
    std::vector<std::size_t> border(n, 0);
    for (std::size_t i = 1, k = 0; i < n; ++i) {
        while (k > 0 && knot(i) != knot(k))
            k = border[k - 1];
        if (knot(i) == knot(k))
            ++k;
        border[i] = k;
    }
    // Reads 2n - 1 knots, enough for a match starting at any of the n knots. With the ring A B C
    // and the knots C A B, it reads A B C A B and k reaches 3 on the fifth. Returning at k == n
    // keeps knot(k) in range.
    for (std::size_t i = 0, k = 0, at = 0; i + 1 < 2 * n; ++i) {
        const Point& next = ring[at];
        at = at + 1 == n ? 0 : at + 1;
        while (k > 0 && next != knot(k))
            k = border[k - 1];
        if (next == knot(k))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The same closed polygon: b is a's knots from some knot on, read forwards or backwards.
bool sameRing(const std::vector<Point>& a, const std::vector<Point>& b)
{
    // Two bands without knots do not count as the same. Knots are compared as stored, so a square
    // with an extra knot on one side differs from the plain one.
    if (a.size() != b.size() || a.empty())
        return false;
    const std::size_t n = b.size();
    // Both directions are needed because mirroring reverses the turning sense: the triangle A B C,
    // mirrored so that A and B change places, becomes B A C, which is found in the ring only
    // backwards, as C A B.
    return occursInRing(a, n, [&b](std::size_t i) -> const Point& { return b[i]; }) ||
           occursInRing(a, n, [&b, n](std::size_t i) -> const Point& { return b[n - 1 - i]; });
}
} // namespace

GeoboardExercise::GeoboardExercise() = default;

GeoboardExercise::GeoboardExercise(std::shared_ptr<GeoboardExerciseConfig> config) : Base(std::move(config)) {}

GeoboardExercise::~GeoboardExercise() = default;

const GeoboardExerciseConfig& GeoboardExercise::requireConfig() const
{
    const auto config = actualConfig();
    if (!config)
        JXV_THROW(BaseException, "The geoboard exercise has no configuration");
    return *config;
}

// Bands are copied with clone, as cloneElement would lose their colours. Other cells go through
// cloneElement and empty ones stay empty, so each cell keeps its index.
std::shared_ptr<IGeoboardExercise> GeoboardExercise::clone() const
{
    auto copy = std::make_shared<GeoboardExercise>(std::make_shared<GeoboardExerciseConfig>(requireConfig()));
    Elements cells;
    cells.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i) {
        const std::shared_ptr<const IElement> cell = element(i);
        if (const auto band = std::dynamic_pointer_cast<const IGeoboardRubberBand>(cell))
            cells.push_back(band->clone());
        else
            cells.push_back(cell ? cell->cloneElement() : nullptr);
    }
    copy->setElements(cells);
    return copy;
}

std::shared_ptr<const IGeoboardRubberBand> GeoboardExercise::actualElement(std::size_t index) const
{
    return std::dynamic_pointer_cast<const IGeoboardRubberBand>(element(index));
}

std::shared_ptr<IGeoboardRubberBand> GeoboardExercise::actualElement(std::size_t index)
{
    return std::dynamic_pointer_cast<IGeoboardRubberBand>(element(index));
}

// Counts cells, so it can exceed the number of bands that setBands leaves when some cells are
// empty or hold something else.
std::uint64_t GeoboardExercise::rubberBandCount() const
{
    return getElementCount();
}

GeoboardExercise::ConstBands GeoboardExercise::rubberBands() const
{
    ConstBands bands;
    bands.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        bands.push_back(actualElement(i));
    return bands;
}

IGeoboardExercise::RubberBands GeoboardExercise::rubberBands()
{
    RubberBands bands;
    bands.reserve(getElementCount());
    for (std::size_t i = 0; i < getElementCount(); ++i)
        bands.push_back(actualElement(i));
    return bands;
}

void GeoboardExercise::setRubberBands(const RubberBands& bands)
{
    setElements(Elements(bands.begin(), bands.end()));
}

IGeoboardExercise::AxisVisibilities GeoboardExercise::axisVisibilities() const
{
    const GeoboardExerciseConfig& config = requireConfig();
    AxisVisibilities result;
    if (config.exerciseType() == ExerciseType::CompleteMirrorImage) {
        result.emplace_back(config.mirrorAxis(), ItemVisibility::Always);
    } else if (config.exerciseType() == ExerciseType::FindMirrorAxis) {
        // Without a band there is no figure to look at.
        const ConstBands bands = setBands(rubberBands());
        // Needed because two empty lists have the same shapes: symmetryAxes would name every
        // candidate axis as an answer.
        if (bands.empty())
            return result;
        for (const MirrorAxis axis : symmetryAxes(bands, config.boardWidth(), config.boardHeight()))
            result.emplace_back(axis, ItemVisibility::ResultOnly);
    }
    return result;
}

std::optional<geoboard::RightAngleTypes> GeoboardExercise::rightAnglesAsResult() const
{
    const GeoboardExerciseConfig& config = requireConfig();
    if (config.exerciseType() == ExerciseType::FindRightAngles)
        return config.anglesToShow();
    return std::nullopt;
}

ItemVisibility GeoboardExercise::parallelsVisibility() const
{
    return requireConfig().exerciseType() == ExerciseType::FindParallels ? ItemVisibility::ResultOnly
                                                                          : ItemVisibility::Never;
}

bool GeoboardExercise::hasEqualVisibility(const IExercise& other) const
{
    if (!Base::hasEqualVisibility(other))
        return false;
    const auto* geoboard = dynamic_cast<const GeoboardExercise*>(&other);
    // Without a configuration there are no answers to compare.
    if (!geoboard || !actualConfig() || !geoboard->actualConfig())
        return false;
    return axisVisibilities() == geoboard->axisVisibilities() &&
           rightAnglesAsResult() == geoboard->rightAnglesAsResult() &&
           parallelsVisibility() == geoboard->parallelsVisibility();
}

bool GeoboardExercise::operator==(const serialization::ISerializationObject& other) const
{
    // The qualified name bypasses virtual dispatch; an unqualified comparison would call this
    // operator again without end.
    return AbstractSerializationPropContainer::operator==(other);
}

bool GeoboardExercise::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

bool GeoboardExercise::haveSameShape(const IGeoboardRubberBand& a, const IGeoboardRubberBand& b)
{
    return sameRing(a.coordsList(), b.coordsList());
}

// Pairs the bands one to one in any order. A partner is erased once used, so duplicates count: the
// shapes S, S against S, T fail because the second S finds none left. Two empty lists are equal.
bool GeoboardExercise::haveSameShapes(const ConstBands& a, const ConstBands& b)
{
    const ConstBands mine = setBands(a);
    ConstBands remaining = setBands(b);
    if (mine.size() != remaining.size())
        return false;
    for (const auto& band : mine) {
        const auto partner = std::find_if(remaining.begin(), remaining.end(),
                                          [&](const auto& other) { return haveSameShape(*other, *band); });
        if (partner == remaining.end())
            return false;
        remaining.erase(partner);
    }
    return true;
}

GeoboardExercise::ConstBands GeoboardExercise::mirroredBands(const ConstBands& bands, MirrorAxis axis,
                                                             std::uint64_t width, std::uint64_t height)
{
    ConstBands mirrored;
    for (const auto& band : setBands(bands)) {
        std::shared_ptr<IGeoboardRubberBand> copy = band->clone();
        copy->mirror(axis, width, height);
        mirrored.push_back(std::move(copy));
    }
    return mirrored;
}

// Tries the diagonals only when width and height agree. A square with corners (1, 1) and (3, 3) on
// 5 by 5 pegs has all four axes; on 5 by 4 pegs only the left-right mirroring maps it onto itself.
std::vector<MirrorAxis> GeoboardExercise::symmetryAxes(const ConstBands& bands, std::uint64_t width,
                                                       std::uint64_t height)
{
    std::vector<MirrorAxis> candidates{MirrorAxis::Horizontal, MirrorAxis::Vertical};
    if (width == height) {
        candidates.push_back(MirrorAxis::DiagonalNWSE);
        candidates.push_back(MirrorAxis::DiagonalNESW);
    }
    std::vector<MirrorAxis> axes;
    for (const MirrorAxis axis : candidates)
        if (haveSameShapes(mirroredBands(bands, axis, width, height), bands))
            axes.push_back(axis);
    return axes;
}

// Drops the empty entries and keeps the order, so positions in the result no longer match cell
// indexes. The bands themselves are shared, not cloned.
GeoboardExercise::ConstBands GeoboardExercise::setBands(const ConstBands& bands)
{
    ConstBands set;
    set.reserve(bands.size());
    std::copy_if(bands.begin(), bands.end(), std::back_inserter(set), [](const auto& band) { return band != nullptr; });
    return set;
}

} // namespace JXV::exercise
