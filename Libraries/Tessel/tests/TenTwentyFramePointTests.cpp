/*
 * Checks the value object behind a frame point: its colour, its crossed-out flag and a visibility
 * for each of the two. The tests cover reading and writing JSON, how many signals the setters,
 * reset and assignment emit, and when a point counts as a solution.
 */
#include <Tessel/impl/TenTwentyFramePoint.h>

#include <Serialization/testing/ValueTestSupport.h>

namespace JXV::worksheet::model::test {
namespace {

using Point = TenTwentyFramePoint;

TEST(TenTwentyFramePointTests, NewPointMatchesTheGoldenFileAndReadsBackSilently)
{
    const Point defaults;
    // Given values other than the defaults first, so that the default colour and flag found after
    // reading must come from the file.
    Point fresh;
    fresh.setColor(QColor(10, 20, 30, 40));
    fresh.setCrossedOut(true);
    fresh.setVisibility(ItemVisibility::ResultOnly, ItemVisibility::Never);
    expectGoldenFile<ITenTwentyFramePoint>("TenTwentyFramePoint.json", defaults, fresh);
    EXPECT_EQ(fresh.color(), QColor(255, 255, 255, 255));
    EXPECT_FALSE(fresh.crossedOut());

    // Names outside the table read as Always; a stored number is no name.
    Point odd;
    readJson(odd, Json::parse(R"({"colorVisibility": "resultOnly", "crossVisibility": 1})"));
    EXPECT_EQ(odd.colorVisibility(), ItemVisibility::Always);
    EXPECT_EQ(odd.crossVisibility(), ItemVisibility::Always);
}

TEST(TenTwentyFramePointTests, SettersEmitOnlyOnAChange)
{
    Point point;
    // The steps share one point and build on each other, so their order matters. Both visibilities
    // are Never before setVisibility, which therefore changes two values and emits twice. After
    // the reset both are Always, and the same call changes only the colour's and emits once.
    expectEmissions(point.changedSignal(), {
        {"same colour", [&] { point.setColor(QColor(255, 255, 255)); }, 0},
        {"alpha only", [&] { point.setColor(QColor(255, 255, 255, 254)); }, 1},
        {"same cross", [&] { point.setCrossedOut(false); }, 0},
        {"cross", [&] { point.setCrossedOut(true); }, 1},
        {"same colour visibility", [&] { point.setColorVisibility(ItemVisibility::Always); }, 0},
        {"colour visibility", [&] { point.setColorVisibility(ItemVisibility::Never); }, 1},
        {"cross visibility", [&] { point.setCrossVisibility(ItemVisibility::Never); }, 1},
        {"both visibilities", [&] { point.setVisibility(ItemVisibility::ResultOnly, ItemVisibility::Always); }, 2},
        {"reset of a changed point", [&] { point.reset(); }, 1},
        {"reset of a new point", [&] { point.reset(); }, 0},
        {"one visibility of two", [&] { point.setVisibility(ItemVisibility::ResultOnly, ItemVisibility::Always); }, 1},
    });
    EXPECT_TRUE(point.isSolution());

    Point red;
    red.setColor(QColor(255, 0, 0));
    red.setCrossedOut(true);
    red.setVisibility(ItemVisibility::ResultOnly, ItemVisibility::ResultOnly);
    SignalCounter counter(red.changedSignal());
    red.reset();
    // All four values differ from the defaults here, yet reset gathers them into one signal.
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(red, Point()));

    // Assignment takes all four values with one signal, none when nothing differs.
    Point target;
    Point source;
    source.setColor(QColor(1, 2, 3));
    source.setCrossedOut(true);
    source.setVisibility(ItemVisibility::Never, ItemVisibility::ResultOnly);
    expectEmissions(target.changedSignal(), {
        {"assign", [&] { target = static_cast<const ITenTwentyFramePoint&>(source); }, 1},
        {"assign again", [&] { target = static_cast<const ITenTwentyFramePoint&>(source); }, 0},
    });
    EXPECT_TRUE(sameValues(target, source));
    EXPECT_TRUE(target == static_cast<const ITenTwentyFramePoint&>(source));
}

// Each visibility is tried alone while the other stays at Always, so either one is enough to make
// a solution. ResultOnlyWithUnderscore does not count, despite its name.
TEST(TenTwentyFramePointTests, OnlyResultOnlyMakesASolution)
{
    const std::vector<std::pair<ItemVisibility, bool>> cases{
        {ItemVisibility::Always, false},     {ItemVisibility::ResultOnly, true},
        {ItemVisibility::OpSignAlways, false}, {ItemVisibility::Never, false},
        {ItemVisibility::ResultOnlyWithUnderscore, false}};
    for (const auto& [visibility, solution] : cases) {
        Point colour;
        colour.setColorVisibility(visibility);
        EXPECT_EQ(colour.isSolution(), solution) << static_cast<int>(visibility);
        Point cross;
        cross.setCrossVisibility(visibility);
        EXPECT_EQ(cross.isSolution(), solution) << static_cast<int>(visibility);
    }
}

TEST(TenTwentyFramePointTests, AStoredComponentOutOfRangeGivesAnInvalidColour)
{
    Point point;
    readJson(point, Json::parse(R"({"color": [300, 0, 0, 255]})"));
    EXPECT_FALSE(point.color().isValid());
    // The 300 is written back as it was read, so saving does not alter a stored colour that cannot
    // be shown.
    EXPECT_EQ(writeJson(point)["color"], Json::parse("[300, 0, 0, 255]"));
    readJson(point, Json::parse(R"({"color": [0, 128, 255, 0]})"));
    // An alpha of 0 is in range and gives a valid colour, and a good value replaces the invalid
    // one completely.
    EXPECT_EQ(point.color(), QColor(0, 128, 255, 0));
}

} // namespace
} // namespace JXV::worksheet::model::test
