/*
 * Pins down the geometry and the JSON form of Rectangle. Width is the length of a->d and height
 * that of a->b, so a turned rectangle keeps its own width and height. Corners and size are stored
 * side by side, and much here turns on which of the two an operation goes by: contains follows the
 * corners, nearest the stored size. Several tests walk a local table of cases and stream a label
 * or the point into the failure message, so a failing row can be told from the others.
 */
#include "KinetraTestSupport.h"

#include <Kinetra/types/Rectangle.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace JXV::Kinetra;
using JXV::Kinetra::Testing::nestedJson;

namespace {

// An absolute bound, used for coordinates up to about 10 and for one angle in radians. Doubles
// near 10 lie about 1.8e-15 apart, so it leaves room for some hundred rounding steps and still
// catches a real error.
constexpr double rectangleTolerance = 1e-12;

void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, rectangleTolerance);
    EXPECT_NEAR(actual.y, expected.y, rectangleTolerance);
}

// Rotated by a quarter turn: 4 wide along a->d, 2 high along a->b, centred on (-1, 2).
Rectangle quarterTurned()
{
    // a->b points along negative x and a->d along positive y, which makes the angle atan2(4, 0) =
    // pi / 2. The centre is the mean of a and c: ((0 - 2) / 2, (0 + 4) / 2) = (-1, 2).
    return Rectangle({0, 0}, {-2, 0}, {-2, 4}, {0, 4});
}

std::string readRectangleFile(const std::string& name)
{
    std::ifstream file(std::string(KINETRA_TEST_DATA_DIR) + "/" + name);
    std::stringstream text;
    // If the file cannot be opened, nothing is copied and the result is an empty string.
    // Json::parse refuses that with an exception, so a missing file fails the test.
    text << file.rdbuf();
    std::string content = text.str();
    // dump() ends without a line break, so trailing LF and CR characters are dropped to allow an
    // exact comparison of the text. The check for empty comes first because back() must not be
    // called on an empty string.
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
        content.pop_back();
    return content;
}

} // namespace

TEST(RectangleTest, SizeConstructorCentresTheCornersOnTheOrigin)
{
    const Rectangle rectangle(4, 2);
    EXPECT_EQ(rectangle.a(), Vec2(-2, -1));
    EXPECT_EQ(rectangle.b(), Vec2(-2, 1));
    EXPECT_EQ(rectangle.c(), Vec2(2, 1));
    EXPECT_EQ(rectangle.d(), Vec2(2, -1));
    EXPECT_EQ(rectangle.width(), 4);
    EXPECT_EQ(rectangle.height(), 2);
    EXPECT_EQ(rectangle.rotationAngle(), 0);
    EXPECT_EQ(rectangle.centerPoint(), Vec2(0, 0));
}

TEST(RectangleTest, CornerConstructorMeasuresTheSizeFromTheCorners)
{
    const Rectangle rectangle({0, 0}, {0, 3}, {4, 3}, {4, 0});
    EXPECT_EQ(rectangle.width(), 4);
    EXPECT_EQ(rectangle.height(), 3);

    const Rectangle turned = quarterTurned();
    EXPECT_EQ(turned.width(), 4);
    EXPECT_EQ(turned.height(), 2);
    EXPECT_NEAR(turned.rotationAngle(), std::numbers::pi / 2, rectangleTolerance);
    expectNear(turned.centerPoint(), {-1, 2});
}

TEST(RectangleTest, ContainsIsInclusiveOfEdgesAndCorners)
{
    const Rectangle rectangle({0, 0}, {0, 3}, {4, 3}, {4, 0});
    // Small enough to show that the inclusive edge carries no tolerance of this size: a point 1e-9
    // outside is already refused. A NaN coordinate on either axis counts as outside too.
    const double tiny = 1e-9;
    const struct
    {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{0, 0}, true},         {{0, 3}, true},           {{4, 3}, true},          {{4, 0}, true},
        {{0, 1.5}, true},       {{2, 3}, true},           {{4, 1.5}, true},        {{2, 0}, true},
        {{2, 1.5}, true},       {{-tiny, 1.5}, false},    {{2, 3 + tiny}, false},  {{4 + tiny, 1.5}, false},
        {{2, -tiny}, false},    {{std::nan(""), 1}, false}, {{1, std::nan("")}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(rectangle.contains(point), inside) << point.x << ", " << point.y;

    // Without the rotation, 4 by 2 around (-1, 2) would span x from -3 to 1 and y from 1 to 3,
    // leaving out (-2, 4) and taking (1, 2). Turned, it spans x from -2 to 0 and y from 0 to 4, so
    // both answers are reversed.
    EXPECT_TRUE(quarterTurned().contains({-1, 2}));
    EXPECT_TRUE(quarterTurned().contains({-2, 4}));
    EXPECT_FALSE(quarterTurned().contains({1, 2}));
}

// A zero-size item with a sensor must not take every click on its page.
TEST(RectangleTest, RectangleWithoutExtentContainsNoPoint)
{
    // On a side of length zero the projection of any point is 0, which an inclusive range from 0
    // to 0 would accept. Some points below even lie on the collapsed rectangle, such as (0, 1) for
    // the size (0, 2) and (1, 2) for the corners from (1, 1) to (1, 3), and must still be refused.
    const struct
    {
        const char* what;
        Rectangle rectangle;
    } cases[] = {
        {"default", Rectangle()},
        {"zero width", Rectangle(0, 2)},
        {"zero height", Rectangle(4, 0)},
        {"zero width from corners", Rectangle({1, 1}, {1, 3}, {1, 3}, {1, 1})},
    };
    for (const auto& [what, rectangle] : cases)
        for (const Vec2& point : {Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 2), Vec2(-5, 7)})
            EXPECT_FALSE(rectangle.contains(point)) << what << " at " << point.x << ", " << point.y;
}

TEST(RectangleTest, NearestMovesOutsidePointsOntoTheRectangle)
{
    const Rectangle turned = quarterTurned();
    const struct
    {
        Vec2 point;
        Vec2 expected;
    } cases[] = {
        {{5, 2}, {0, 2}},     // beside the edge a->d
        {{-1, 2}, {-1, 2}},   // the centre stays
        {{-1.5, 1}, {-1.5, 1}}, // inside stays
        {{3, 9}, {0, 4}},     // beyond the corner d
        {{-9, -9}, {-2, 0}},  // beyond the corner b
    };
    // Take (5, 2): seen from the centre (-1, 2) it is 0 along the width and 6 away across the
    // height, where only 1 is allowed on each side. Clamped, it ends at x = -1 + 1 = 0 with y
    // unchanged, giving (0, 2).
    for (const auto& [point, expected] : cases)
        expectNear(turned.nearest(point), expected);

    // A NaN coordinate clamps to the upper bounds (it spoils both local coordinates).
    const Vec2 clamped = Rectangle(4, 2).nearest({std::nan(""), 0});
    EXPECT_EQ(clamped, Vec2(2, 1));
}

TEST(RectangleTest, SetVerticesKeepsTheOldSizeForNearest)
{
    Rectangle rectangle(4, 2);
    // setVertices replaces the corners without measuring them. The corners now span 20 by 20 while
    // the size stays 4 by 2, so nearest pulls (8, 8) back to half the stored size, (2, 1).
    rectangle.setVertices({-10, -10}, {-10, 10}, {10, 10}, {10, -10});
    EXPECT_EQ(rectangle.width(), 4);
    EXPECT_EQ(rectangle.height(), 2);
    expectNear(rectangle.nearest({8, 8}), {2, 1});
    // contains reads the corners only.
    EXPECT_TRUE(rectangle.contains({8, 8}));

    // setSize brings corners and size into step again: half of 20 is 10 on each side of the
    // centre, so (8, 8) lies inside and nearest leaves it alone.
    rectangle.setSize(20, 20);
    EXPECT_EQ(rectangle.a(), Vec2(-10, -10));
    expectNear(rectangle.nearest({8, 8}), {8, 8});
}

TEST(RectangleTest, EqualityComparesAllTenNumbers)
{
    const Rectangle base({0, 0}, {0, 3}, {4, 3}, {4, 0});
    EXPECT_EQ(base, Rectangle({0, 0}, {0, 3}, {4, 3}, {4, 0}));

    Rectangle otherCorner = base;
    // Changes c.y alone. Since setVertices keeps width and height, the difference must be found in
    // a single corner coordinate, not in the size.
    otherCorner.setVertices({0, 0}, {0, 3}, {4, 3.5}, {4, 0});
    Rectangle otherSize = base;
    otherSize.setSize(4, 3.5);
    EXPECT_NE(base, otherCorner);
    EXPECT_NE(base, otherSize);
    // NaN is unequal to itself, so two rectangles built from the same NaN width are not equal
    // either.
    EXPECT_NE(Rectangle(std::nan(""), 1), Rectangle(std::nan(""), 1));
}

TEST(RectangleTest, GoldenFileReadsBackIdentical)
{
    const std::string golden = readRectangleFile("rectangle.json");
    const Rectangle rectangle = Json::parse(golden).get<Rectangle>();
    // The coordinate -0.30000000000000004 is a neighbour of -0.3 among the doubles, so any loss of
    // digits while reading or writing would show up here or in the text comparison below.
    EXPECT_EQ(rectangle.d(), Vec2(123456.789, -0.30000000000000004));
    EXPECT_EQ(rectangle.width(), 4);
    EXPECT_EQ(rectangle.height(), -3); // taken as stored, not measured

    const Json written = rectangle;
    EXPECT_EQ(written.dump(), golden);
    EXPECT_EQ(written.get<Rectangle>(), rectangle);
}

TEST(RectangleTest, WritesEveryNumberAsFloatingPoint)
{
    EXPECT_EQ(Json(Rectangle(4, 2)).dump(),
              R"({"a":[-2.0,-1.0],"b":[-2.0,1.0],"c":[2.0,1.0],"d":[2.0,-1.0],"width":4.0,"height":2.0})");
    // Integers are accepted when reading, although the writer puts out 4.0 for 4. Width stands
    // before height in the text above, so the keys keep the order of writing rather than being
    // sorted.
    const auto read = Json::parse(R"({"a":[0,0],"b":[0,3],"c":[4,3],"d":[4,0],"width":4,"height":3})").get<Rectangle>();
    EXPECT_EQ(read, Rectangle({0, 0}, {0, 3}, {4, 3}, {4, 0}));
}

TEST(RectangleTest, RefusedJsonKeepsThePreviousRectangle)
{
    // Starts from valid JSON and replaces one value, so the refusal can only come from that key.
    const auto withCorner = [](const char* key, Json corner) {
        Json json = Json(Rectangle(4, 2));
        json[key] = std::move(corner);
        return json;
    };
    const auto without = [](const char* key) {
        Json json = Json(Rectangle(4, 2));
        json.erase(key);
        return json;
    };
    const struct
    {
        const char* what;
        Json json;
        const char* message;
    } cases[] = {
        {"not an object", Json::array({1, 2}), "type must be object, but is array"},
        {"null", Json(nullptr), "type must be object, but is null"},
        {"missing a", without("a"), "key 'a' not found"},
        {"missing d", without("d"), "key 'd' not found"},
        {"missing width", without("width"), "key 'width' not found"},
        {"missing height", without("height"), "key 'height' not found"},
        {"short corner", withCorner("c", Json::array({1.0})), "array index 1 is out of range"},
        {"empty corner", withCorner("b", Json::array()), "array index 0 is out of range"},
        {"corner as object", withCorner("a", Json::object({{"x", 1}})), "cannot use operator[] with a numeric argument with object"},
        {"string coordinate", withCorner("a", Json::array({"1", 2})), "type must be number, but is string"},
        {"boolean coordinate", withCorner("d", Json::array({1, true})), "type must be number, but is boolean"},
        {"boolean width", withCorner("width", Json(true)), "type must be number, but is boolean"},
        {"null height", withCorner("height", Json(nullptr)), "type must be number, but is null"},
        {"deeply nested corner", withCorner("a", nestedJson(10000)), "type must be number, but is array"},
    };
    for (const auto& [what, json, message] : cases)
    {
        // Its four corners all differ from those of the 4 by 2 rectangle in the JSON, so a corner
        // assigned before the failure would break the comparison with the copy.
        Rectangle rectangle({0, 0}, {0, 3}, {4, 3}, {4, 0});
        const Rectangle before = rectangle;
        try
        {
            // Called directly because get<Rectangle>() would build a new object and could not show
            // what happens to an existing one.
            from_json(json, rectangle);
            ADD_FAILURE() << what << " was read";
        }
        catch (const nlohmann::json::exception& error)
        {
            // Only a part of the text is looked for, since the library puts its own error name and
            // number in front.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << what << ": " << error.what();
        }
        EXPECT_EQ(rectangle, before) << what;
    }
}

TEST(RectangleTest, OuterExtentHoldsEveryPointContainsTakes)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The coordinates strain the arithmetic in different ways. Near 1e9 doubles are about 1.2e-7
    // apart, and for the tiny one a squared side such as (3e-300)^2 underflows to zero.
    const std::vector<std::pair<const char*, Rectangle>> rectangles = {
        {"upright, b above a", Rectangle({0, 0}, {0, 10}, {20, 10}, {20, 0})},
        {"upright, b beside a", Rectangle({0, 0}, {20, 0}, {20, 10}, {0, 10})},
        {"corners in reverse", Rectangle({20, 10}, {20, 0}, {0, 0}, {0, 10})},
        {"far from the origin", Rectangle({1e9 + 0.1, -3e8}, {1e9 + 0.1, -3e8 + 0.3}, {1e9 + 0.7, -3e8 + 0.3}, {1e9 + 0.7, -3e8})},
        {"tiny", Rectangle({1e-300, 0}, {1e-300, 3e-300}, {4e-300, 3e-300}, {4e-300, 0})},
        {"without width", Rectangle({5, 5}, {5, 9}, {5, 9}, {5, 5})},
        {"turned", Rectangle({5, 0}, {0, 5}, {5, 10}, {10, 5})},
        {"nearly upright", Rectangle({0, 0}, {1e-12, 10}, {20, 10}, {20, -1e-12})},
        {"an infinite corner", Rectangle({0, 0}, {0, infinity}, {20, infinity}, {20, 0})},
    };
    for (const auto& [what, rectangle] : rectangles) {
        const Rectangle::Extent extent = rectangle.outerExtent();
        // Every corner, each nudged by one unit in the last place along both axes, and the centre.
        std::vector<Vec2> points = {rectangle.centerPoint()};
        for (const Vec2& corner : {rectangle.a(), rectangle.b(), rectangle.c(), rectangle.d()}) {
            // The infinities only give nextafter a direction, and 0.0 leaves the coordinate as it
            // is. That makes nine points per corner.
            for (const double dx : {-infinity, 0.0, infinity}) {
                for (const double dy : {-infinity, 0.0, infinity})
                    points.emplace_back(std::nextafter(corner.x, dx == 0.0 ? corner.x : dx),
                                        std::nextafter(corner.y, dy == 0.0 ? corner.y : dy));
            }
        }
        for (const Vec2& point : points) {
            // The rule runs one way: what contains takes, the extent must hold. The extent may
            // hold more, as the box around a turned rectangle does at its corners.
            if (rectangle.contains(point)) {
                EXPECT_TRUE(extent.holds(point)) << what << " at " << point.x << ", " << point.y;
            }
        }
    }
    // Upright rectangles are bounded closely, so a walk over many skips the ones far away.
    const Rectangle::Extent upright = rectangles[0].second.outerExtent();
    // Without an upper limit on its size, an extent that holds everything would pass the loop
    // above. Here x ends at 20 and y starts at 0, and a thousandth beyond is already out.
    EXPECT_FALSE(upright.holds({20.001, 5}));
    EXPECT_FALSE(upright.holds({5, -0.001}));
}
