/*
 * Pins down a 2D vector and a placement made of a shift and an angle in degrees: their JSON form,
 * equality and arithmetic. The JSON tests compare written text with golden values and read it
 * back, and refused input must leave the target as it was. Numbers that are only stored or added
 * are compared exactly, while results that went through sine and cosine get a tolerance, except in
 * the one test about last digits. A closing random test checks the laws that tie compose, inverse
 * and apply together.
 */
#include "ValueTestSupport.h"

#include <Kinetra/types/Mat44.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::expectReadRefused;
using JXV::Kinetra::Testing::JsonRefusal;
using JXV::Kinetra::Testing::valueGolden;

namespace {

// Fits results of about 1 to 10 in size; the random test scales it up for its larger coordinates.
constexpr double tolerance = 1e-12;
const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Needed after a turn, since the cosine of 90 degrees comes out as roughly 6e-17 in doubles and
// not as 0.
void expectPlacedNear(const Vec2& actual, const Vec2& expected, double within = tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
}


} // namespace

TEST(VectorTest, WritesFloatsAndReadsBackEqual)
{
    const struct
    {
        const char* name;
        Vec2 vector;
    } cases[] = {{"vector", {1, 2}}, {"vectorNegative", {-1.5, 1e-300}}};
    for (const auto& [name, vector] : cases)
    {
        const Json json = vector;
        EXPECT_EQ(json.dump(), valueGolden(name));
        EXPECT_EQ(Json::parse(valueGolden(name)).get<Vec2>(), vector) << name;
    }
}

TEST(VectorTest, ReadsAnyNumberAndIgnoresFurtherElements)
{
    // The third case uses the largest unsigned and the smallest signed 64-bit integer. As a double
    // the first rounds up to 2^64, the second is exact. Elements after the second are not checked
    // for their type, so a string or a nested object there does no harm.
    const struct
    {
        const char* text;
        Vec2 expected;
    } cases[] = {
        {"[1, 2]", {1, 2}},
        {"[1.5, -2, 7, \"x\"]", {1.5, -2}},
        {"[18446744073709551615, -9223372036854775808]", {18446744073709551615.0, -9223372036854775808.0}},
        {"[0, 0, {\"deep\": [[[]]]}]", {0, 0}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Json::parse(text).get<Vec2>(), expected) << text;
}

TEST(VectorTest, RefusesWrongShapesAndKeepsItsValue)
{
    // In the case [0, [1]] the first element is valid and the second is not, so a reader that
    // stored x straight away would leave a half-changed vector. The starting value (7, 8) passed
    // below makes that visible.
    const struct
    {
        const char* text;
        JsonRefusal refusal;
    } cases[] = {
        {"[true, 0]", {302, "type must be number, but is boolean"}},
        {"[\"1\", 2]", {302, "type must be number, but is string"}},
        {"[null, 0]", {302, "type must be number, but is null"}},
        {"[0, [1]]", {302, "type must be number, but is array"}},
        {"{\"x\": 1, \"y\": 2}", {305, "cannot use operator[] with a numeric argument with object"}},
        {"5", {305, "cannot use operator[] with a numeric argument with number"}},
        {"null", {305, "cannot use operator[] with a numeric argument with null"}},
        {"\"1,2\"", {305, "cannot use operator[] with a numeric argument with string"}},
        {"[1]", {401, "array index 1 is out of range"}},
        {"[]", {401, "array index 0 is out of range"}},
    };
    for (const auto& [text, refusal] : cases)
        expectReadRefused(text, Json::parse(text), Vec2(7, 8), refusal);
}

TEST(VectorTest, EqualityIsExactWithoutTolerance)
{
    // Floating-point comparison treats 0 and -0.0 as equal, and the vector follows it.
    EXPECT_EQ(Vec2(0, 0), Vec2(-0.0, 0));
    EXPECT_NE(Vec2(1, 2), Vec2(2, 1));
    // nextafter gives the closest double above 2, the smallest difference there can be.
    EXPECT_NE(Vec2(1, 2), Vec2(1, std::nextafter(2.0, 3.0)));
    const Vec2 withNaN(notANumber, 0);
    // NaN is unequal to itself, so a vector holding one does not even equal itself. The == is
    // written out so that this operator is the one tested.
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_EQ(Vec2(infinity, 0), Vec2(infinity, 0));
}

TEST(VectorTest, SumAndDifferenceAreComponentWise)
{
    EXPECT_EQ(Vec2(1, 2) + Vec2(10, -20), Vec2(11, -18));
    EXPECT_EQ(Vec2(1, 2) - Vec2(10, -20), Vec2(-9, 22));
    // The expected value is the sum 0.1 + 0.2 and not 0.3, because in doubles the two differ in
    // the last digit.
    EXPECT_EQ(Vec2(0.1, 0) + Vec2(0.2, 0), Vec2(0.1 + 0.2, 0));
}

TEST(VectorTest, NonFiniteCoordinatesFailOnWritingInsteadOfBecomingNull)
{
    // JSON has no NaN or infinity, and the library would write them as null, which could not be
    // read back as a number.
    for (const Vec2& vector : {Vec2(notANumber, 0), Vec2(0, infinity), Vec2(-infinity, 1)})
    {
        // to_json() is called directly on a filled value, to show that the numbers are checked
        // before the target is touched.
        Json json = Json::array({"kept"});
        EXPECT_THROW(to_json(json, vector), KinetraException);
        EXPECT_EQ(json, Json::array({"kept"}));
    }
}

TEST(PlacementTest, WritesTransAndANonZeroAngleAndReadsBackEqual)
{
    // An angle of 0 and one of -0.0 share a golden text. Reading that text back still compares
    // equal to both, since 0 == -0.0.
    const struct
    {
        const char* name;
        Mat44 placement;
    } cases[] = {
        {"identity", Mat44()},
        {"shifted", Mat44({1, 2}, 0)},
        {"shifted", Mat44({1, 2}, -0.0)},
        {"turned", Mat44({10, 20}, 90)},
    };
    for (const auto& [name, placement] : cases)
    {
        const Json json = placement;
        EXPECT_EQ(json.dump(), valueGolden(name)) << name;
        EXPECT_EQ(Json::parse(valueGolden(name)).get<Mat44>(), placement) << name;
    }
}

TEST(PlacementTest, ReadsTransAndOptionalAngleIgnoringTheRest)
{
    // A missing rot reads as 0, and 450 stays 450 without being wrapped to 90. The unknown key inv
    // is skipped even though its content would not be a valid placement.
    const struct
    {
        const char* text;
        Mat44 expected;
    } cases[] = {
        {R"({"trans": [1, 2]})", {{1, 2}, 0}},
        {R"({"trans": [1, 2, 3], "rot": 45, "extra": true})", {{1, 2}, 45}},
        {R"({"rot": 450, "trans": [-1.5, 0]})", {{-1.5, 0}, 450}},
        {R"({"trans": [0, 0], "rot": -90.25, "inv": {"trans": "ignored"}})", {{0, 0}, -90.25}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Json::parse(text).get<Mat44>(), expected) << text;
}

TEST(PlacementTest, RefusesWrongShapesAndKeepsItsValue)
{
    // A rot of null is refused and not treated as missing. In the last three cases trans is
    // already valid when rot fails, so the starting placement below must survive even then.
    const struct
    {
        const char* text;
        JsonRefusal refusal;
    } cases[] = {
        {"5", {305, "cannot use operator[] with a string argument with number"}},
        {"[[1, 2], 0]", {305, "cannot use operator[] with a string argument with array"}},
        {"null", {305, "cannot use operator[] with a string argument with null"}},
        {"{}", {403, "key 'trans' not found"}},
        {R"({"rot": 90})", {403, "key 'trans' not found"}},
        {R"({"trans": 5})", {305, "cannot use operator[] with a numeric argument with number"}},
        {R"({"trans": {"x": 1, "y": 2}})", {305, "cannot use operator[] with a numeric argument with object"}},
        {R"({"trans": [1]})", {401, "array index 1 is out of range"}},
        {R"({"trans": [1, true]})", {302, "type must be number, but is boolean"}},
        {R"({"trans": [null, 2]})", {302, "type must be number, but is null"}},
        {R"({"trans": [1, 2], "rot": null})", {302, "type must be number, but is null"}},
        {R"({"trans": [1, 2], "rot": true})", {302, "type must be number, but is boolean"}},
        {R"({"trans": [1, 2], "rot": "90"})", {302, "type must be number, but is string"}},
    };
    for (const auto& [text, refusal] : cases)
        expectReadRefused(text, Json::parse(text), Mat44({3, 4}, 5), refusal);
}

TEST(PlacementTest, EqualityComparesTheThreeNumbersExactly)
{
    EXPECT_EQ(Mat44({0, 0}, 0), Mat44({-0.0, 0}, -0.0));
    // 90 and 450 degrees turn a point the same way, but the stored numbers differ, so the
    // placements are not equal.
    EXPECT_NE(Mat44({1, 2}, 90), Mat44({1, 2}, 450));
    EXPECT_NE(Mat44({1, 2}, 0), Mat44({2, 1}, 0));
    const Mat44 withNaN({0, 0}, notANumber);
    EXPECT_FALSE(withNaN == withNaN);
}

TEST(PlacementTest, NonFiniteNumbersFailOnWriting)
{
    // Puts the bad number in the angle and in each coordinate in turn, as all three have to be
    // checked.
    for (const Mat44& placement : {Mat44({0, 0}, notANumber), Mat44({infinity, 0}, 0), Mat44({0, -infinity}, 90)})
    {
        Json json;
        EXPECT_THROW(to_json(json, placement), KinetraException);
    }
}

TEST(PlacementTest, ArithmeticCases)
{
    // Inverse.
    const Mat44 inverted = Mat44({10, 0}, 90).inverse();
    EXPECT_EQ(inverted.rot, -90);
    expectPlacedNear(inverted.trans, {0, 10});
    const Mat44 identityInverse = Mat44().inverse();
    // Negating an angle of 0 gives -0.0. The comparison cannot tell the two apart, so signbit
    // checks the sign separately.
    EXPECT_EQ(identityInverse.rot, 0);
    EXPECT_TRUE(std::signbit(identityInverse.rot));

    // Compose: right first, then left; angles add without wrapping.
    const Mat44 composed = compose(Mat44({1, 0}, 90), Mat44({1, 0}, 0));
    EXPECT_EQ(composed.rot, 90);
    expectPlacedNear(composed.trans, {1, 1});
    EXPECT_EQ(compose(Mat44({0, 0}, 270), Mat44({0, 0}, 270)).rot, 540);
    EXPECT_EQ(compose(Mat44({0, 0}, -720), Mat44({0, 0}, 0.5)).rot, -719.5);

    // Apply to a point: turn about the origin, then shift; y grows downwards so +90 takes x to y.
    expectPlacedNear(Mat44({5, 5}, 90).apply(Vec2(1, 0)), {5, 6});
    expectPlacedNear(Mat44({0, 0}, 450).apply(Vec2(0, 1)), {-1, 0});
    // Exact comparison works here because at angle 0 the sine is exactly 0 and the cosine exactly
    // 1.
    EXPECT_EQ(Mat44({5, 5}, 0).apply(Vec2(1, 2)), Vec2(6, 7));
}

TEST(PlacementTest, ApplyingToARectangleMovesTheCornersAndKeepsTheStoredSize)
{
    // A rectangle made from a size alone is centred on the origin, so 2 by 4 has its corner a at
    // (-1, -2), which lands on (4, 3). The corners run a, b, c, d, with the height between a and b
    // and the width between a and d.
    const Rectangle moved = Mat44({5, 5}, 0).apply(Rectangle(2, 4));
    EXPECT_EQ(moved.a(), Vec2(4, 3));
    EXPECT_EQ(moved.b(), Vec2(4, 7));
    EXPECT_EQ(moved.c(), Vec2(6, 7));
    EXPECT_EQ(moved.d(), Vec2(6, 3));
    EXPECT_EQ(moved.width(), 2);
    EXPECT_EQ(moved.height(), 4);

    // Corner a at (-1, -2) turns to (2, -1) and then shifts to (7, 4). The turned rectangle spans
    // 4 in x and 2 in y, yet width() stays 2, because it names the side from a to d and not the
    // extent along x.
    const Rectangle turned = Mat44({5, 5}, 90).apply(Rectangle(2, 4));
    expectPlacedNear(turned.a(), {7, 4});
    expectPlacedNear(turned.b(), {3, 4});
    expectPlacedNear(turned.c(), {3, 6});
    expectPlacedNear(turned.d(), {7, 6});
    EXPECT_EQ(turned.width(), 2);
    EXPECT_EQ(turned.height(), 4);

    // The stored size travels as it is, even where it disagrees with the corners.
    Rectangle odd(2, 4);
    // setSize() changes the stored size but not the corners, so a size worked out again from the
    // corners would come out as 2 and 4 and fail below.
    odd.setSize(7, -9);
    const Rectangle oddMoved = Mat44({1, 1}, 33).apply(odd);
    EXPECT_EQ(oddMoved.width(), 7);
    EXPECT_EQ(oddMoved.height(), -9);
}

// Digits of the angle formula as written out (rot × π first, ÷ 180 second); at these angles
// rot × (π ÷ 180) gives other last digits, which other players of exported documents would not.
TEST(PlacementTest, AngleFormulaGivesTheSameDigitsEverywhere)
{
    const struct
    {
        double rot;
        Vec2 applied;
        Vec2 invertedTrans;
    } cases[] = {
        {377.683, {5.573256492013083, -0.3997554293893937}, {-15.602524221346053, -16.0175290829238}},
        {-96.815, {-2.8277296699923937, -0.00414773994417672}, {21.045328739921874, -7.556066319760461}},
    };
    // The comparison is exact on purpose: the usual tolerance would hide a difference in the last
    // digits.
    for (const auto& [rot, applied, invertedTrans] : cases)
    {
        EXPECT_EQ(Mat44({1.5, 2.5}, rot).apply(Vec2(3, -4)), applied) << rot;
        EXPECT_EQ(Mat44({10, 20}, rot).inverse().trans, invertedTrans) << rot;
    }
}

TEST(PlacementTest, RandomPlacementsComposeInvertAndKeepRectangleSizes)
{
    // A fixed seed repeats the same rounds on each run with the same standard library, so a
    // reported round number can be looked into again.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    // Covers three full turns in both directions, since angles are kept unwrapped.
    std::uniform_real_distribution<double> angle(-1080, 1080);
    const auto randomPlacement = [&] { return Mat44({coordinate(random), coordinate(random)}, angle(random)); };
    for (int round = 0; round < 2000; ++round)
    {
        const Mat44 left = randomPlacement();
        const Mat44 right = randomPlacement();
        const Vec2 point(coordinate(random), coordinate(random));
        // Values reach a few thousand, so the error allowed grows with them.
        const double within = tolerance * 1e4;
        // Composing first and then applying must match applying right and then left one after the
        // other.
        expectPlacedNear(compose(left, right).apply(point), left.apply(right.apply(point)), within);

        const Mat44 identity = compose(left.inverse(), left);
        EXPECT_NEAR(identity.rot, 0, tolerance * 1e3);
        expectPlacedNear(identity.trans, {0, 0}, within);
        expectPlacedNear(left.inverse().apply(left.apply(point)), point, within);

        // The draws can be negative, so abs turns them into usable sizes. The stored size is
        // compared exactly because it is carried over, while the side measured between the moved
        // corners a and d needs the tolerance.
        const Rectangle rectangle(std::abs(coordinate(random)), std::abs(coordinate(random)));
        const Rectangle moved = left.apply(rectangle);
        EXPECT_EQ(moved.width(), rectangle.width());
        EXPECT_EQ(moved.height(), rectangle.height());
        EXPECT_NEAR(std::hypot(moved.d().x - moved.a().x, moved.d().y - moved.a().y), rectangle.width(), within);
        // Stops at the first failing round and names it, where going on could repeat the same
        // failure up to 2000 times.
        if (HasFailure())
            FAIL() << "round " << round;
    }
}
