/*
 * Checks a rectangle in whole units with a float rotation angle: construction, JSON form, change
 * signals, rotation and scaling, comparison, and refusal of values it can't hold. Most tests
 * describe a state as a Geometry, build the shape with makeShape, apply one operation and compare
 * every field through expectGeometry. Tables of cases run in a loop with a fresh shape per row.
 * Where signals matter, a counter is attached after construction, so it sees only the operation
 * under test.
 */
#include <Tessel/impl/ItemShape.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

namespace JXV::worksheet::model::test {
namespace {

using ::testing::HasSubstr;

// Position, size and angle in degrees. The size is a count of units, so the right edge is x +
// width - 1. It stays an aggregate because the tables fill it with braces.
struct Geometry
{
    int x;
    int y;
    int width;
    int height;
    float angle;
};

// The angle is compared exactly, without the tolerance of the shape's own comparison. Expected
// angles must therefore be values the float arithmetic reaches precisely.
void expectGeometry(const IItemShape& shape, const Geometry& expected)
{
    EXPECT_EQ(shape.x(), expected.x);
    EXPECT_EQ(shape.y(), expected.y);
    EXPECT_EQ(shape.width(), expected.width);
    EXPECT_EQ(shape.height(), expected.height);
    EXPECT_EQ(shape.rotationAngle(), expected.angle);
}

ItemShape makeShape(const Geometry& g)
{
    return ItemShape(QRect(g.x, g.y, g.width, g.height), g.angle);
}

TEST(ItemShapeTests, DefaultsAndCornerConstructor)
{
    const ItemShape shape;
    expectGeometry(shape, {0, 0, 6300, 2960, 0.0f});
    EXPECT_EQ(shape.rectangle(), QRect(QPoint(0, 0), QPoint(6299, 2959)));
    // Comparing the dumped text also fixes the key order and the form 0.0. The raw string needs
    // its j delimiter because the text contains a closing parenthesis followed by a quote, which
    // would end a plain one.
    EXPECT_EQ(writeJson(shape).dump(),
              R"j({"$(type)":"ItemShape","x":0,"y":0,"width":6300,"height":2960,"rotationAngle":0.0})j");

    // This constructor takes two inclusive corners, not a size: from 10 to 110 is 101 units wide,
    // and from 20 to 220 is 201 high.
    const ItemShape corners(10, 20, 110, 220);
    expectGeometry(corners, {10, 20, 101, 201, 0.0f});
    EXPECT_EQ(ItemShape(&corners), corners);
    LogCapture capture;
    // The cast gives the null a pointer type, so that the constructor taking another shape by
    // pointer is the one chosen.
    EXPECT_THROW(ItemShape(static_cast<const IItemShape*>(nullptr)), BaseException);

    EXPECT_THAT(corners.vertices(),
                ::testing::ElementsAre(QPoint(10, 20), QPoint(110, 20), QPoint(110, 220), QPoint(10, 220)));
}

TEST(ItemShapeTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    ItemShape expected;
    // Each value differs from the default that fresh starts with, so a key lost in reading can't
    // pass unnoticed.
    expected.apply(QRect(-5, 20, 101, 201), 12.5f);
    ItemShape fresh;
    expectGoldenFile<IItemShape>("ItemShape.json", expected, fresh);
}

TEST(ItemShapeTests, EmitsOncePerChangingOperation)
{
    ItemShape shape;
    // The rows share one shape and build on each other, so their order matters: "same rectangle"
    // expects no signal only because the row before it set that rectangle. The assignment rows
    // also need the listener on shape to survive being assigned to.
    expectEmissions(shape.changedSignal(), {
        {"same x", [&] { shape.setX(0); }, 0},
        {"new x", [&] { shape.setX(5); }, 1},
        {"all four edges", [&] { shape.setRectangle(QRect(1, 2, 3, 4)); }, 1},
        {"same rectangle", [&] { shape.setRectangle(QRect(1, 2, 3, 4)); }, 0},
        {"same angle", [&] { shape.setRotationAngle(0.0f); }, 0},
        {"rectangle and angle", [&] { shape.apply(QRect(0, 0, 10, 10), 30.0f); }, 1},
        {"move", [&] { shape.move(QSize(5, -5)); }, 1},
        {"move by nothing", [&] { shape.move(QSize(0, 0)); }, 0},
        {"assign another", [&] { shape = ItemShape(QRect(7, 7, 7, 7), 7.0f); }, 1},
        {"assign an equal", [&] { shape = ItemShape(QRect(7, 7, 7, 7), 7.0f); }, 0},
        {"rotate", [&] { shape.rotateAroundPoint(QPoint(0, 0), 90.0f); }, 1},
    });
    // The last rows leave a 7 by 7 square at (7, 7) turned by 7 degrees. Its centre (10, 10) goes
    // to (-10, 10) in the quarter turn about the origin, so the left edge moves from 7 to -13 and
    // the angle becomes 97.
    expectGeometry(shape, {-13, 7, 7, 7, 97.0f});
}

struct RotationCase
{
    const char* name;
    Geometry before;
    QPoint centre;
    float angle;
    Geometry after;
};

// The centre travels around the point while the size stays, and the angle is brought into the
// range from 0 up to 360. Centres are whole numbers rounded down: a 10 by 10 square at the origin
// has (4, 4). A quarter turn about the origin takes that to (-4, 4), hence x = -8.
TEST(ItemShapeTests, RotatesAroundAPoint)
{
    // In y-down coordinates a positive angle turns clockwise.
    const RotationCase cases[] = {
        {"back past zero", {0, 0, 10, 10, 45.0f}, {4, 4}, -90.0f, {0, 0, 10, 10, 315.0f}},
        {"full turn", {0, 0, 10, 10, 0.0f}, {4, 4}, 360.0f, {0, 0, 10, 10, 0.0f}},
        {"own centre", {0, 0, 100, 50, 0.0f}, {49, 24}, 90.0f, {0, 0, 100, 50, 90.0f}},
        {"quarter about the origin", {0, 0, 10, 10, 0.0f}, {0, 0}, 90.0f, {-8, 0, 10, 10, 90.0f}},
        {"quarter back about the origin", {0, 0, 10, 10, 0.0f}, {0, 0}, -90.0f, {0, -8, 10, 10, 270.0f}},
        {"half about a far point", {0, 0, 10, 10, 0.0f}, {100, 0}, 180.0f, {192, -8, 10, 10, 180.0f}},
        {"angle kept below 360", {0, 0, 10, 10, 350.0f}, {4, 4}, 730.0f, {0, 0, 10, 10, 0.0f}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ItemShape shape = makeShape(c.before);
        shape.rotateAroundPoint(c.centre, c.angle);
        expectGeometry(shape, c.after);
    }
}

struct ScaleCase
{
    const char* name;
    Geometry shape;
    Geometry parent;
    float xFactor;
    float yFactor;
    Geometry after;
    // Expected number of change signals; zero when the factors leave the shape as it was.
    int emissions;
};

// Scaling acts on the shape's centre, not its left edge. For "wider parent" the centre x of 199
// doubles to 398, and half of the new width, 199, is taken off, giving 199 rather than 200. For
// "rotated parent" the centre (19, 49) is turned back about (49, 49) to (49, 79), doubled to (98,
// 158), then turned about the grown parent's centre (99, 99) to (40, 98), giving (21, 79).
TEST(ItemShapeTests, ScalesInsideItsParent)
{
    const ScaleCase cases[] = {
        {"factor one",
         {100, 100, 200, 100, 30.0f},
         {0, 0, 1000, 500, 45.0f},
         1.0f,
         1.0f,
         {100, 100, 200, 100, 30.0f},
         0},
        {"wider parent",
         {100, 100, 200, 100, 0.0f},
         {0, 0, 1000, 500, 0.0f},
         2.0f,
         1.0f,
         {199, 100, 400, 100, 0.0f},
         1},
        {"rotated parent", {10, 40, 20, 20, 15.0f}, {0, 0, 100, 100, 90.0f}, 2.0f, 2.0f, {21, 79, 40, 40, 15.0f}, 1},
        {"halved", {100, 100, 200, 100, 0.0f}, {0, 0, 1000, 500, 0.0f}, 0.5f, 0.5f, {50, 50, 100, 50, 0.0f}, 1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ItemShape shape = makeShape(c.shape);
        const ItemShape parent = makeShape(c.parent);
        SignalCounter counter(shape.changedSignal());
        shape.scaleInParentSpace(c.xFactor, c.yFactor, parent);
        expectGeometry(shape, c.after);
        EXPECT_EQ(counter.count(), c.emissions);
    }
}

TEST(ItemShapeTests, ComparesWithTolerances)
{
    const ItemShape zero(QRect(0, 0, 10, 10), 0.0f);
    const ItemShape nearly(QRect(0, 0, 10, 10), 0.00001f);
    const ItemShape tenth(QRect(0, 0, 10, 10), 0.0001f);
    // Plain equality forgives an angle difference of 0.00001 but not 0.0001.
    EXPECT_EQ(zero, nearly);
    EXPECT_FALSE(zero == tenth);
    EXPECT_TRUE(zero.equals(tenth, 0, 0.001f));
    EXPECT_FALSE(zero.equals(tenth, 0, 0.00001f));

    const ItemShape shifted(QRect(2, -2, 10, 10), 0.0f);
    EXPECT_TRUE(zero.equals(shifted, 2, 0.0f));
    EXPECT_FALSE(zero.equals(shifted, 1, 0.0f));
    // A negative tolerance matches nothing, not even the shape itself.
    EXPECT_FALSE(zero.equals(zero, -1, 1.0f));

    EXPECT_TRUE(zero.equalsIgnoringPosition(shifted));
    // Ignoring the position doesn't loosen the angle: this comparison rejects a difference that
    // plain equality accepts.
    EXPECT_FALSE(zero.equalsIgnoringPosition(nearly));
    EXPECT_FALSE(zero.equalsIgnoringPosition(ItemShape(QRect(0, 0, 11, 10), 0.0f)));

    EXPECT_FALSE(ItemShape(QRect(0, 0, 10, 10), 0.00001f).hasRotation());
    // The size of the angle counts, not its sign.
    EXPECT_TRUE(ItemShape(QRect(0, 0, 10, 10), -0.00002f).hasRotation());
}

TEST(ItemShapeTests, TransformsAboutTheCentre)
{
    const ItemShape shape(QRect(0, 0, 100, 50), 90.0f);
    const QRect bounds = shape.boundingRectangle();
    // A quarter turn swaps width and height.
    EXPECT_EQ(bounds.size(), QSize(50, 100));
    EXPECT_EQ(shape.transformToRotatedSpace().map(QPointF(49, 24)), QPointF(49, 24));
    const QPointF corner = shape.transformToNonRotatedSpace().map(shape.transformToRotatedSpace().map(QPointF(0, 0)));
    // The round trip through sine and cosine may leave a tiny remainder, hence the tolerance.
    EXPECT_NEAR(corner.x(), 0.0, 1e-9);
    EXPECT_NEAR(corner.y(), 0.0, 1e-9);
    EXPECT_EQ(ItemShape(QRect(3, 4, 5, 6), 0.0f).boundingRectangle(), QRect(3, 4, 5, 6));
}

TEST(ItemShapeTests, KeepsAFiniteAngleSoTheShapeStaysWritable)
{
    LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    ItemShape shape(QRect(0, 0, 10, 10), 30.0f);
    SignalCounter counter(shape.changedSignal());
    shape.setRotationAngle(nan);
    EXPECT_EQ(shape.rotationAngle(), 30.0f);
    // A refused angle keeps the old 30 degrees, yet setRotationAngle still emits, so the count
    // rises with each call.
    EXPECT_EQ(counter.count(), 1);
    shape.setRotationAngle(-inf);
    EXPECT_EQ(shape.rotationAngle(), 30.0f);
    EXPECT_EQ(counter.count(), 2);

    counter.reset();
    shape.rotateAroundPoint(QPoint(100, 100), nan);
    shape.rotateAroundPoint(QPoint(100, 100), inf);
    shape.scaleInParentSpace(nan, 2.0f, ItemShape());
    shape.apply(QRect(0, 0, 10, 10), inf);
    // One signal for all four calls together, with the geometry unchanged.
    EXPECT_EQ(counter.count(), 1);
    expectGeometry(shape, {0, 0, 10, 10, 30.0f});

    // A new shape has no earlier angle to keep, so it falls back to zero.
    EXPECT_EQ(ItemShape(QRect(0, 0, 10, 10), nan).rotationAngle(), 0.0f);
    EXPECT_NO_THROW(writeJson(shape));
    EXPECT_FALSE(capture.warnings().empty());
}

TEST(ItemShapeTests, RefusesResultsBeyondTheIntegerRange)
{
    LogCapture capture;
    // The margin of 5 lets a rectangle of width 4 start at big and still have a right edge that
    // fits. The lambdas use big without capturing it, which works only while it is a const int
    // with a constant initialiser.
    const int big = std::numeric_limits<int>::max() - 5;
    const struct
    {
        const char* name;
        Geometry before;
        std::function<void(ItemShape&)> change;
    } cases[] = {
        {"move right", {10, 0, 10, 10, 0.0f}, [](ItemShape& s) { s.move(QSize(big, 0)); }},
        {"move up", {0, -10, 10, 10, 0.0f}, [](ItemShape& s) { s.move(QSize(0, std::numeric_limits<int>::min())); }},
        {"rotate about a far point",
         {big, 0, 4, 4, 0.0f},
         [](ItemShape& s) { s.rotateAroundPoint(QPoint(-big, 0), 180.0f); }},
        {"scale far out", {0, 0, 10, 10, 0.0f}, [](ItemShape& s) { s.scaleInParentSpace(1e30f, 1.0f, ItemShape()); }},
        {"scale a huge shape",
         {0, 0, big, 10, 0.0f},
         [](ItemShape& s) { s.scaleInParentSpace(4.0f, 1.0f, ItemShape()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemShape shape = makeShape(c.before);
        SignalCounter counter(shape.changedSignal());
        c.change(shape);
        // A refused operation changes nothing, not even the coordinate that would have fitted, and
        // stays silent.
        expectGeometry(shape, c.before);
        EXPECT_EQ(counter.count(), 0);
    }
}

TEST(ItemShapeTests, NamesTheKeyOfBadValues)
{
    LogCapture capture;
    const struct
    {
        const char* json;
        const char* key;
        const char* cause;
    } cases[] = {
        {R"({"rotationAngle": null})", "rotationAngle", "type must be number, but is null"},
        {R"({"rotationAngle": 1e300})", "rotationAngle", "is out of range for float"},
        {R"({"x": 1e10})", "x", "is out of range for int32"},
        {R"({"width": [1]})", "width", "type must be number, but is array"},
        {R"({"height": "10"})", "height", "type must be number, but is string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        ItemShape shape;
        const std::string message = thrownMessage<BaseException>([&] { readJson(shape, Json::parse(c.json)); });
        EXPECT_THAT(message, HasSubstr(std::string("Failed to deserialize Framework B property '") + c.key + "'"));
        EXPECT_THAT(message, HasSubstr(c.cause));
    }
    ItemShape shape;
    Json notANumber = Json::object();
    // JSON text has no way to write NaN, so the value is put into the object directly.
    notANumber["rotationAngle"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THAT(thrownMessage<BaseException>([&] { readJson(shape, notANumber); }),
                HasSubstr("Failed to deserialize Framework B property 'rotationAngle'"));
    // Fractions are cut off, so 1.9 reads as 1, and true reads as 1. Keys that are absent leave
    // the defaults in place, here the height of 2960.
    readJson(shape, Json::parse(R"({"x": 1.9, "width": true})"));
    expectGeometry(shape, {1, 0, 1, 2960, 0.0f});
}

} // namespace
} // namespace JXV::worksheet::model::test
