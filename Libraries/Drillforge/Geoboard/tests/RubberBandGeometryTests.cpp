/*
 * Pins down the geometry of a rubber band, the closed polygon of knots on integer pegs: turning,
 * mirroring, clamping, moving, scaling, simplifying and measuring it. Most tests run a table of
 * knots and expected results through a fresh band, and many also count its change signals, so that
 * both the result and the number of notifications are fixed. Simplifying is also compared with a
 * slow reference on random lists. The area is cached in static members shared by all bands, so the
 * test of that cache depends on the order of its calls.
 */
#include "GeoboardTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

namespace JXV::exercise::test {
namespace {

using geoboard::MirrorAxis;

// A turn of 90 takes (x, y) to (w - y, x), where w is the last peg: (2,1) on a 5 by 5 board
// becomes (3,2). On a 4 by 4 board the centre lies between pegs at 1.5, and the knots still land
// on pegs.
TEST(RubberBandGeometryTests, RotatesAboutTheBoardCentre)
{
    // In the 5 by 3 row the centre is (2,1), so the exact turn gives (3,-1) and (3,3). Clamping y
    // to 0..2 makes them (3,0) and (3,2).
    const struct
    {
        Points knots;
        double angle;
        std::uint64_t width, height;
        Points expected;
    } cases[] = {
        {{{0, 0}, {2, 0}, {2, 1}}, 90, 5, 5, {{4, 0}, {4, 2}, {3, 2}}},
        {{{0, 0}, {2, 0}, {2, 1}}, -90, 5, 5, {{0, 4}, {0, 2}, {1, 2}}},
        {{{0, 0}, {2, 0}, {2, 1}}, 180, 5, 5, {{4, 4}, {2, 4}, {2, 3}}},
        {{{0, 0}, {2, 0}, {2, 1}}, 270, 5, 5, {{0, 4}, {0, 2}, {1, 2}}},
        {{{0, 0}, {1, 0}}, 90, 4, 4, {{3, 0}, {3, 1}}},
        // Off a board that is not square, the clamp pins the knots to its edge.
        {{{0, 0}, {4, 0}}, 90, 5, 3, {{3, 0}, {3, 2}}},
    };
    for (const auto& [knots, angle, width, height, expected] : cases) {
        SCOPED_TRACE(angle);
        const auto subject = band(knots);
        EmissionCounter changes(subject->changedSignal());
        subject->rotate(angle, width, height);
        EXPECT_EQ(subject->coordsList(), expected);
        // One signal covers the whole turn, however many knots it moves.
        EXPECT_EQ(changes.count, 1);
    }
    Point knot{0, 0};
    // The static form changes a single knot in place and involves no band or signal.
    GeoboardRubberBand::rotateKnot(knot, 90, 5, 5);
    EXPECT_EQ(knot, (Point{4, 0}));
}

// Horizontal flips x and Vertical flips y, each about its own side length: on a 6 by 3 board (1,1)
// goes to (4,1) or (1,1). DiagonalNWSE exchanges x and y, and DiagonalNESW takes (x, y) to (w - y,
// h - x), so (1,0) on 5 by 5 becomes (4,3).
TEST(RubberBandGeometryTests, MirrorsAboutTheBoardsAxes)
{
    // On the 1 by 1 board this source itself reaches off the board, so the flip yields -1 for x =
    // 1 and the clamp brings each knot to (0,0).
    const Points source{{0, 0}, {1, 0}, {1, 1}};
    const struct
    {
        MirrorAxis axis;
        std::uint64_t width, height;
        Points expected;
    } cases[] = {
        {MirrorAxis::Horizontal, 5, 5, {{4, 0}, {3, 0}, {3, 1}}},
        {MirrorAxis::Vertical, 5, 5, {{0, 4}, {1, 4}, {1, 3}}},
        {MirrorAxis::DiagonalNWSE, 5, 5, {{0, 0}, {0, 1}, {1, 1}}},
        {MirrorAxis::DiagonalNESW, 5, 5, {{4, 4}, {4, 3}, {3, 3}}},
        {MirrorAxis::Horizontal, 6, 3, {{5, 0}, {4, 0}, {4, 1}}},
        {MirrorAxis::Vertical, 6, 3, {{0, 2}, {1, 2}, {1, 1}}},
        {MirrorAxis::Horizontal, 1, 1, {{0, 0}, {0, 0}, {0, 0}}},
        {MirrorAxis::DiagonalNESW, 1, 1, {{0, 0}, {0, 0}, {0, 0}}},
        // No axis: the knots stay (and are clamped).
        {MirrorAxis::EndOfEnumeration, 5, 5, {{0, 0}, {1, 0}, {1, 1}}},
        {static_cast<MirrorAxis>(17), 5, 5, {{0, 0}, {1, 0}, {1, 1}}},
    };
    for (const auto& [axis, width, height, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(axis));
        const auto subject = band(source);
        EmissionCounter changes(subject->changedSignal());
        subject->mirror(axis, width, height);
        EXPECT_EQ(subject->coordsList(), expected);
        // An unknown axis still notifies once, although the knots come out unchanged.
        EXPECT_EQ(changes.count, 1);
    }
}

// A side must lie between 1 and 2^31 - 1. Clamping, turning and mirroring throw for other sizes
// before they touch a knot or notify, while moving and testing for scaling just answer false.
TEST(RubberBandGeometryTests, SizesNoBoardCanHaveAreRefused)
{
    // One more than the largest 32-bit signed integer, so tooLarge - 1 further down is the largest
    // side that is accepted.
    const std::uint64_t tooLarge = std::uint64_t(1) << 31;
    for (const auto& [width, height] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{
             {0, 5}, {5, 0}, {tooLarge, 5}, {5, std::uint64_t(1) << 40}}) {
        const auto subject = band({{1, 1}, {2, 2}});
        EmissionCounter changes(subject->changedSignal());
        EXPECT_EQ(thrownMessage<BaseException>([&] { subject->clampToSize(width, height); }), "Invalid board size.");
        EXPECT_EQ(thrownMessage<BaseException>([&] { subject->rotate(90, width, height); }), "Invalid board size.");
        EXPECT_EQ(thrownMessage<BaseException>([&] { subject->mirror(MirrorAxis::Vertical, width, height); }),
                  "Invalid board size.");
        EXPECT_EQ(subject->coordsList(), (Points{{1, 1}, {2, 2}}));
        EXPECT_EQ(changes.count, 0);
        // These never check the size: nothing fits.
        EXPECT_FALSE(subject->move({0, 0}, width, height));
        EXPECT_FALSE(subject->canScale(width, height, true));
    }
    const auto largest = band({{-3, 9}});
    // Each coordinate is clamped by itself to 0..size - 1: x = -3 rises to 0 and y = 9 falls to 4.
    largest->clampToSize(tooLarge - 1, 5);
    EXPECT_EQ(largest->coordsList(), (Points{{0, 4}}));
    const auto clamped = band({{-1, 7}});
    clamped->clampToSize(5, 5);
    EXPECT_EQ(clamped->coordsList(), (Points{{0, 4}}));
}

// The list is treated as closed. A closing knot equal to the first therefore goes, and a single
// knot counts as its own repeated neighbour, which leaves an empty list. Two different knots stay,
// because straight-through knots are sought only in lists of three or more.
TEST(RubberBandGeometryTests, OptimizeRemovesRepeatedAndStraightThroughKnots)
{
    const struct
    {
        Points knots;
        Points expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
        {{{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {2, 0}}},
        {{{3, 3}}, {}},
        {{{3, 3}, {3, 3}}, {}},
        {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {}},
        {{{0, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {{{0, 0}, {2, 0}, {2, 2}, {0, 0}}, {{0, 0}, {2, 0}, {2, 2}}},
        // A spike whose neighbours' segment does not reach it stays.
        {{{0, 0}, {2, 0}, {1, 3}, {1, 1}}, {{0, 0}, {2, 0}, {1, 3}, {1, 1}}},
        {{}, {}},
    };
    for (const auto& [knots, expected] : cases) {
        const auto subject = band(knots);
        subject->optimize();
        EXPECT_EQ(subject->coordsList(), expected);
    }
}

// The removals as the plain description makes them: remove one knot, start again.
Points optimizedByRestarting(Points list)
{
    // Tells whether b lies on the segment from a to c, not merely on the line through them. With a
    // = (0,0), b = (2,0), c = (1,0), t is 2, so the nearest point is c at distance 1 and b stays.
    const auto on = [](const Point& a, const Point& b, const Point& c) {
        const double lx = c.x - a.x, ly = c.y - a.y, length = lx * lx + ly * ly;
        double ex = a.x, ey = a.y;
        // The length is squared here. When a and c coincide the division would be by zero, so the
        // distance is measured to a instead.
        if (std::fabs(length) > 1e-5) {
            const double t = ((b.x - a.x) * lx + (b.y - a.y) * ly) / length;
            if (t >= 1)
                ex = c.x, ey = c.y;
            else if (t > 0)
                ex = a.x + t * lx, ey = a.y + t * ly;
        }
        return std::hypot(b.x - ex, b.y - ey) <= 1e-5;
    };
    for (bool removed = true; removed && !list.empty();) {
        removed = false;
        // Repeated knots go before straight ones are looked for, and of two equal neighbours the
        // earlier is erased. This choice decides where the resulting list starts, which the
        // comparison with optimizedList can see.
        for (std::size_t i = 0; i < list.size() && !removed; ++i)
            if (list[i] == list[(i + 1) % list.size()]) {
                list.erase(list.begin() + static_cast<long>(i));
                removed = true;
            }
        // After a removal the outer loop starts again from the first knot. With at most two knots
        // left and nothing removed, the same statement ends it.
        if (removed || list.size() <= 2)
            continue;
        for (std::size_t j = 0; j < list.size() && !removed; ++j) {
            const std::size_t n = list.size();
            // The indices wrap, so the knots at both ends of the list are tested as middle knots
            // too: for j = n - 1 the candidate is knot 0.
            if (on(list[j], list[(j + 1) % n], list[(j + 2) % n])) {
                list.erase(list.begin() + static_cast<long>((j + 1) % n));
                removed = true;
            }
        }
    }
    return list;
}

TEST(RubberBandGeometryTests, OptimizeMakesTheSameRemovalsAsStartingOver)
{
    std::mt19937 random(25);
    for (int round = 0; round < 4000; ++round) {
        // In every third round the knots share only four pegs, so five or more must include a
        // repeat. The count may be 0, which covers the empty list.
        std::uniform_int_distribution<int> count(0, 9), coordinate(0, round % 3 == 0 ? 1 : 3);
        Points knots(count(random));
        for (Point& knot : knots)
            knot = {coordinate(random), coordinate(random)};
        // The lists must agree knot for knot, including their order and first knot, not just as
        // shapes.
        ASSERT_EQ(GeoboardRubberBand::optimizedList(knots), optimizedByRestarting(knots)) << ::testing::PrintToString(knots);
    }
}

// A call per removed knot would nest about 100,000 deep here and could exhaust the stack.
// Rescanning from the start after each of the 99,998 removals from the straight line would take
// billions of steps.
TEST(RubberBandGeometryTests, OptimizeHandlesLongListsWithoutRecursion)
{
    const auto equal = band(Points(100000, Point{2, 2}));
    EmissionCounter optimizations(equal->optimizedSignal());
    equal->optimize();
    EXPECT_TRUE(equal->coordsList().empty());
    // All the removals of one call are announced together.
    EXPECT_EQ(optimizations.count, 1);

    Points line;
    for (int x = 0; x < 100000; ++x)
        line.push_back({x, 0});
    line.push_back({0, 5});
    const auto straight = band(line);
    straight->optimize();
    EXPECT_EQ(straight->coordsList(), (Points{{0, 0}, {99999, 0}, {0, 5}}));
}

// A move is all or nothing: if one knot would leave the board, no knot moves and no signal is
// sent. A missing width or height lifts the limit in that direction only.
TEST(RubberBandGeometryTests, MovesOnlyWhenEveryKnotStaysOnTheBoard)
{
    const auto edge = band({{2, 1}, {4, 1}, {4, 3}});
    EmissionCounter changes(edge->changedSignal());
    EXPECT_FALSE(edge->move({1, 0}, 5, 5));
    EXPECT_EQ(edge->coordsList(), (Points{{2, 1}, {4, 1}, {4, 3}}));
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(edge->move({1, 0}, std::nullopt, std::nullopt));
    EXPECT_EQ(edge->coordsList(), (Points{{3, 1}, {5, 1}, {5, 3}}));
    // Only the target position counts. The band stands at x = 5, off a board of width 5, yet the
    // move by -3 puts its knots on x = 0 and 2.
    EXPECT_TRUE(edge->move({-3, 0}, 5, std::nullopt));
    EXPECT_FALSE(edge->move({0, -2}, std::nullopt, 5));
    EXPECT_EQ(changes.count, 2);
    // A band without knots has nothing that could leave the board, so the move succeeds.
    EXPECT_TRUE(GeoboardRubberBand().move({1, 1}, 5, 5));
}

// A band that is partly off the board but fits goes to the corner (0,0) rather than by the
// shortest way: {(-5,1),(-1,1)} also loses its y of 1. A band already inside stays put. Knots from
// 0 to 5 span six pegs and do not fit on five.
TEST(RubberBandGeometryTests, MovesBackOntoTheBoardWhenTheBandFits)
{
    const struct
    {
        Points knots;
        bool fits;
        Points expected;
    } cases[] = {
        {{{3, 3}, {6, 3}, {6, 5}}, true, {{0, 0}, {3, 0}, {3, 2}}},
        {{{0, 0}, {5, 1}}, false, {{0, 0}, {5, 1}}},
        {{{1, 1}, {2, 2}}, true, {{1, 1}, {2, 2}}},
        // Wholly at negative coordinates: measured from its own extremes, so it fits and comes back.
        {{{-4, -4}, {-2, -4}, {-2, -1}}, true, {{0, 0}, {2, 0}, {2, 3}}},
        {{{-5, 1}, {-1, 1}}, true, {{0, 0}, {4, 0}}},
        {{{-5, 1}, {0, 1}}, false, {{-5, 1}, {0, 1}}},
        {{}, true, {}},
    };
    for (const auto& [knots, fits, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(knots));
        const auto subject = band(knots);
        EmissionCounter changes(subject->changedSignal());
        EXPECT_EQ(subject->moveIntoBounds(5, 5), fits);
        EXPECT_EQ(subject->coordsList(), expected);
        // The signal is sent once even when the band does not fit or has not moved.
        EXPECT_EQ(changes.count, 1);
    }
    Points list{{7, 7}, {8, 8}};
    // The static form answers false for a width of 0 and leaves the list alone, where clampToSize
    // would throw.
    EXPECT_FALSE(GeoboardRubberBand::moveIntoBounds(list, 0, 5));
    EXPECT_EQ(list, (Points{{7, 7}, {8, 8}}));
}

// Scaling goes to the next size at which all knots fall on pegs, so a right triangle with legs of
// 3 shrinks to legs of 2. A side of 1 cannot shrink, and a band on a single peg cannot grow. The
// band at (2,2) is enlarged to side 3 and ends up at (0,0), since from peg 2 it would reach peg 5,
// beyond the last peg 4.
TEST(RubberBandGeometryTests, ScalesToTheNearestCopyOnPegs)
{
    const struct
    {
        Points knots;
        std::uint64_t size;
        bool enlarge;
        bool scales;
        Points expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 5, true, true, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, true, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {{{0, 0}, {3, 0}, {0, 3}}, 5, false, true, {{0, 0}, {2, 0}, {0, 2}}},
        {{{2, 2}, {4, 2}, {4, 4}}, 5, true, true, {{0, 0}, {3, 0}, {3, 3}}},
        {{{2, 2}, {2, 2}}, 5, true, false, {{2, 2}, {2, 2}}},
        {{{0, 0}, {1, 0}, {1, 1}}, 5, false, false, {{0, 0}, {1, 0}, {1, 1}}},
    };
    for (const auto& [knots, size, enlarge, scales, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(knots));
        const auto subject = band(knots);
        EXPECT_EQ(subject->canScale(size, size, enlarge), scales);
        // Asking whether the band can scale must leave it untouched, and scale must then give the
        // same answer.
        EXPECT_EQ(subject->coordsList(), knots);
        EXPECT_EQ(subject->scale(size, size, enlarge, false), scales);
        EXPECT_EQ(subject->coordsList(), expected);
    }
    // Wider than the measured limit: refused without trying.
    const auto wide = band({{0, 0}, {1001, 0}, {0, 1}});
    EXPECT_FALSE(wide->canScale(5000, 5000, true));
}

// Bands made of whole cells come out exact, but cells cut by a diagonal are approximate: the two
// unit triangles give 0.5024 and 0.4932 instead of 0.5. The tight tolerance pins these sampled
// figures, so a change to the sampling shows up here.
TEST(RubberBandGeometryTests, AreasAreSampledPerPegCell)
{
    const struct
    {
        Points knots;
        double area;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0},
        {{{0, 0}, {2, 0}, {2, 3}, {0, 3}}, 6.0},
        {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0},
        {{{0, 0}, {1, 0}, {0, 1}}, 0.5024},
        {{{0, 0}, {1, 0}, {1, 1}}, 0.4932},
        {{{0, 0}, {2, 0}, {0, 2}}, 2.018},
        {{{1, 0}, {2, 1}, {1, 2}, {0, 1}}, 2.022},
        {{{0, 0}, {3, 0}}, 0.0},
        {{}, 0.0},
        // More than 1,000 pegs across is not measured.
        {{{0, 0}, {1001, 0}, {1001, 1}, {0, 1}}, 0.0},
    };
    for (const auto& [knots, area] : cases) {
        SCOPED_TRACE(::testing::PrintToString(knots));
        EXPECT_NEAR(band(knots)->computeArea(), area, 0.00005);
    }
}

// The cache has one entry, keyed by the knot list and shared by all bands. The planted 42 reveals
// whether an answer was read from it or computed.
TEST(RubberBandGeometryTests, TheAreaCacheHoldsTheLastList)
{
    const auto square = band({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const auto triangle = band({{0, 0}, {2, 0}, {0, 2}});
    EXPECT_NEAR(square->computeArea(), 4.0, 1e-9);
    EXPECT_EQ(GeoboardRubberBand::s_lastComputedAreaPath, square->coordsList());
    // A hit answers from the cache without computing.
    GeoboardRubberBand::s_lastComputedArea = 42;
    EXPECT_EQ(square->computeArea(), 42);
    // A different band object with equal knots hits the same entry.
    EXPECT_EQ(band(square->coordsList())->computeArea(), 42);
    // Another list replaces the entry; the first is computed again.
    EXPECT_NEAR(triangle->computeArea(), 2.018, 0.00005);
    // Computing the square anew also overwrites the planted number, so no later test can read it.
    EXPECT_NEAR(square->computeArea(), 4.0, 1e-9);
}

// The side back to the first knot counts, so two knots 5 apart measure 10.
TEST(RubberBandGeometryTests, PerimetersAddTheSides)
{
    EXPECT_DOUBLE_EQ(band({{0, 0}, {3, 4}})->computePerimeter(), 10.0);
    EXPECT_DOUBLE_EQ(band({{0, 0}, {2, 0}, {0, 2}})->computePerimeter(), 4 + std::sqrt(8.0));
    EXPECT_DOUBLE_EQ(band({{3, 3}})->computePerimeter(), 0.0);
    EXPECT_DOUBLE_EQ(GeoboardRubberBand().computePerimeter(), 0.0);
}

// The flag restricts the test to inner right angles: knot 3 of the L is its inward corner, which
// counts only without the flag. Parallel sides are returned as segment indices, where segment i
// starts at knot i, and sides running in opposite directions count as parallel.
TEST(RubberBandGeometryTests, FindsRightAnglesAndParallels)
{
    const auto square = band({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    for (std::uint64_t i = 0; i < 4; ++i)
        EXPECT_TRUE(square->isKnotRightAngle(i, true));
    EXPECT_THAT(square->findParallelLineSegments(), ::testing::ElementsAre(0, 1, 2, 3));
    EXPECT_THROW(square->isKnotRightAngle(4, false), std::out_of_range);

    const auto l = band({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(l->isKnotRightAngle(3, false));
    EXPECT_FALSE(l->isKnotRightAngle(3, true));
    EXPECT_TRUE(l->isKnotRightAngle(2, true));

    const auto triangle = band({{0, 0}, {2, 0}, {0, 2}});
    EXPECT_TRUE(triangle->isKnotRightAngle(0, true));
    EXPECT_FALSE(triangle->isKnotRightAngle(1, false));
    EXPECT_FALSE(triangle->isKnotRightAngle(2, false));
    EXPECT_TRUE(triangle->findParallelLineSegments().empty());
    EXPECT_TRUE(triangle->hasDiagonalLines());
    EXPECT_FALSE(square->hasDiagonalLines());

    EXPECT_THAT(band({{0, 0}, {3, 3}, {6, 3}, {3, 0}})->findParallelLineSegments(), ::testing::ElementsAre(0, 1, 2, 3));

    // A knot on its predecessor: a right angle of all kinds, never an inner one.
    const auto repeated = band({{0, 0}, {0, 0}, {2, 0}, {2, 2}});
    EXPECT_TRUE(repeated->isKnotRightAngle(1, false));
    EXPECT_FALSE(repeated->isKnotRightAngle(1, true));

    EXPECT_FALSE(GeoboardRubberBand().hasRightAngles(false));
    EXPECT_FALSE(band({{0, 0}, {1, 1}})->hasRightAngles(false));
    EXPECT_TRUE(l->hasRightAngles(true));
}

// The clockwise order keeps the first knot and reverses the rest where needed, taking y as growing
// downwards.
TEST(RubberBandGeometryTests, MeasuresExtentCentreAndOrder)
{
    const auto a = band({{0, 2}, {2, 2}, {2, 0}, {0, 0}});
    EXPECT_EQ(a->coordsListClockwise(), (Points{{0, 2}, {0, 0}, {2, 0}, {2, 2}}));
    const auto b = band({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(b->coordsListClockwise(), (Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_EQ(band({{1, 1}, {0, 0}})->coordsListClockwise(), (Points{{1, 1}, {0, 0}}));

    const auto triangle = band({{0, 0}, {1, 0}, {1, 1}});
    // The whole-number centre drops the fraction: the mean (2/3, 1/3) gives (0,0), not (1,0).
    EXPECT_EQ(triangle->centerCoords(), (Point{0, 0}));
    EXPECT_NEAR(triangle->centerCoordsF().x, 2.0 / 3, 1e-12);
    EXPECT_NEAR(triangle->centerCoordsF().y, 1.0 / 3, 1e-12);
    EXPECT_EQ(GeoboardRubberBand().centerCoords(), (Point{-1, -1}));
    EXPECT_EQ(GeoboardRubberBand().centerCoordsF(), (PointF{-1.0, -1.0}));

    const auto negative = band({{-2, -1}, {-1, -3}});
    // rect and geoSize count pegs while boundsRect measures distances: x from -2 to -1 is 2 pegs
    // but 1 unit wide.
    EXPECT_EQ(negative->rect(), (Rectangle{{-2, -3}, 2, 3}));
    EXPECT_EQ(negative->boundsRect(), (Rectangle{{-2, -3}, 1, 2}));
    EXPECT_EQ(negative->geoSize(), (Size{2, 3}));
    EXPECT_EQ(band({{1, 1}, {2, 1}, {2, 2}})->boundsRect(), (Rectangle{{1, 1}, 1, 1}));
    EXPECT_EQ(GeoboardRubberBand().boundsRect(), Rectangle{});
    EXPECT_EQ(GeoboardRubberBand::rect({}), Rectangle{});
    EXPECT_EQ(GeoboardRubberBand::geoSize({}), Size{});

    EXPECT_TRUE(b->isWithinBounds(3, 3));
    EXPECT_FALSE(b->isWithinBounds(2, 3));
    EXPECT_FALSE(negative->isWithinBounds(5, 5));
    EXPECT_TRUE(GeoboardRubberBand().isWithinBounds(0, 0));
}

} // namespace
} // namespace JXV::exercise::test
