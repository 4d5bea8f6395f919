/*
 * Feeds ten thousand random boards, band sets and settings to the generator and checks each
 * resulting exercise against separately written formulas. A round keeps its knots in plain point
 * lists, hands bands built from them to the config, generates, and regenerates once if the first
 * result is empty. The checks then read the axis, direction, image count and visibilities from the
 * config the exercise reports rather than the drawn one, because a repair may have changed the
 * task.
 */
#include "GeoboardTestSupport.h"

#include <algorithm>
#include <random>

namespace JXV::exercise::test {
namespace {

using generator::GeoboardDrillforge;
using namespace geoboard;

// An axis counts when the whole set of shapes maps onto itself, so bands may swap places: on a 5
// by 5 board {(0,0),(1,0)} and {(4,0),(3,0)} are symmetric under Horizontal, although neither is
// alone. The diagonals need a square board, because exchanging x and y would carry knots off any
// other.
std::vector<MirrorAxis> symmetryAxesOf(const std::vector<Points>& bands, int w, int h)
{
    std::vector<MirrorAxis> axes;
    std::vector<MirrorAxis> candidates{MirrorAxis::Horizontal, MirrorAxis::Vertical};
    if (w == h)
        candidates.insert(candidates.end(), {MirrorAxis::DiagonalNWSE, MirrorAxis::DiagonalNESW});
    for (const MirrorAxis axis : candidates) {
        std::vector<Points> images;
        for (const Points& band : bands)
            images.push_back(mapped(band, [&](Point p) { return mirrored(p, axis, w, h); }));
        if (shapes(images) == shapes(bands))
            axes.push_back(axis);
    }
    return axes;
}

TEST(GeoboardPropertyTests, GeneratedExercisesAreValidAndMatchTheFormulas)
{
    GeoboardDrillforge generator;
    std::mt19937 random(1925);
    const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int generatedFirstTime = 0;
    for (int round = 0; round < 10000; ++round) {
        const int width = draw(2, 12);
        const int height = draw(0, 1) ? width : draw(2, 12);
        const int w = width - 1;
        const int h = height - 1;
        std::vector<Points> sources(draw(1, 4));
        Bands bands;
        for (Points& knots : sources) {
            knots.resize(draw(1, 8));
            // Knots are drawn independently, so repeated knots and bands on a single peg occur
            // too. They all lie on the board, which the bounds check further down relies on.
            for (Point& knot : knots)
                knot = {draw(0, w), draw(0, h)};
            bands.push_back(band(knots));
        }
        const auto type = static_cast<ExerciseType>(draw(0, 7));
        auto config = configFor(width, height, type, bands);
        // Five values are drawn for four real axes, so some rounds start without a usable axis and
        // depend on the repair.
        config->setMirrorAxis(static_cast<MirrorAxis>(draw(0, 4)));
        config->setRotationDir(static_cast<RotationDirection>(draw(0, 1)));
        config->setNumRotationImages(draw(1, 3));
        config->setAreaPerimVisibility(static_cast<VisibilityScheme>(draw(0, 1)));
        config->setCoordinatesVisibility(static_cast<VisibilityScheme>(draw(0, 1)));
        SCOPED_TRACE(round);

        std::shared_ptr<IGeoboardExercise> exercise = generator.generate(*config);
        if (exercise->getElementCount() != 0)
            ++generatedFirstTime;
        else
            exercise = generator.regenerate(*config, GeoboardExercise(config));
        ASSERT_NE(exercise->getElementCount(), 0u);
        ASSERT_TRUE(generator.validate(*exercise));

        // What the repair makes of the task: a rotation needs a square board, a mirror a real axis.
        const GeoboardExerciseConfig& used = *exercise->actualConfig();
        const bool square = width == height;
        const ExerciseType effective = type == ExerciseType::RotateShapes && !square ? ExerciseType::CompleteMirrorImage : type;
        ASSERT_EQ(used.exerciseType(), effective);
        const std::size_t m = sources.size();
        const auto images = exercise->rubberBands();
        std::size_t expectedCount = m;
        if (effective == ExerciseType::CompleteMirrorImage)
            expectedCount = 2 * m;
        else if (effective == ExerciseType::RotateShapes)
            expectedCount = (used.numRotationImages() + 1) * m;
        // This has to be fatal, because the loops below index the images up to this count. Two
        // sources with three turns each give (3 + 1) * 2 = 8 bands.
        ASSERT_EQ(images.size(), expectedCount);

        for (std::size_t i = 0; i < m; ++i)
            EXPECT_EQ(knotsOf(images[i]), sources[i]);
        for (const auto& image : images)
            EXPECT_TRUE(image->isWithinBounds(width, height));
        if (effective == ExerciseType::CompleteMirrorImage) {
            for (std::size_t i = 0; i < m; ++i)
                EXPECT_EQ(knotsOf(images[m + i]),
                          mapped(sources[i], [&](Point p) { return mirrored(p, used.mirrorAxis(), w, h); }));
        }
        if (effective == ExerciseType::RotateShapes) {
            const bool clockwise = used.rotationDir() == RotationDirection::Clockwise;
            for (std::size_t i = 0; i < m; ++i) {
                for (std::uint64_t k = 1; k <= used.numRotationImages(); ++k) {
                    // The turns of one source lie together, behind all the sources: with m = 2 and
                    // three turns, the second turn of source 1 is at 2 + 1 * 3 + 2 - 1 = 6.
                    EXPECT_EQ(knotsOf(images[m + i * used.numRotationImages() + k - 1]),
                              mapped(sources[i], [&](Point p) { return turned(p, int(k), clockwise, w); }));
                }
            }
        }

        // Roles: computed values given means every band is drawn; otherwise sources are shown and
        // images are solutions.
        const bool valueGiven =
            ((effective == ExerciseType::CalculateArea || effective == ExerciseType::CalculatePerimeter) &&
             used.areaPerimVisibility() == VisibilityScheme::ComputedValueVisible) ||
            (effective == ExerciseType::CoordinateExercise &&
             used.coordinatesVisibility() == VisibilityScheme::ComputedValueVisible);
        for (std::size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(images[i]->isSolution(), valueGiven || i >= m) << i;

        if (effective == ExerciseType::FindMirrorAxis) {
            IGeoboardExercise::AxisVisibilities expected;
            // The lists are compared in order, so symmetryAxesOf must try its candidates in the
            // order in which the exercise lists its axes.
            for (const MirrorAxis axis : symmetryAxesOf(sources, w, h))
                expected.emplace_back(axis, ItemVisibility::ResultOnly);
            EXPECT_EQ(exercise->axisVisibilities(), expected);
        }
    }
    // Only the repair that needs a second attempt leaves the first one empty.
    EXPECT_GT(generatedFirstTime, 9000);
}

} // namespace
} // namespace JXV::exercise::test
