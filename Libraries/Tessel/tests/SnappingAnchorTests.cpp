/*
 * Tests of SnappingAnchor, a small value object of a validity flag, a percentage position, a tag
 * and a connection type that can be stored as JSON. Values enter through constructors, setters,
 * assignment, a host-data map or readJson, and the tests follow them out again through getters,
 * writeJson and the changed signal. The geometry tests turn a percentage into a pixel inside a
 * rectangle, and mirror or scale it into a second anchor. Tables of emission steps run in order on
 * one anchor, so an expected count depends on the steps before it.
 */
#include <Tessel/impl/SnappingAnchor.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <climits>
#include <cmath>
#include <limits>

namespace JXV::worksheet::model::test {
namespace {

using Anchor = ISnappingAnchor;
using Map = QMap<QString, QVariant>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(SnappingAnchorTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    // A default anchor is invalid yet counts as both drag point and drop zone, because its
    // connection type is combined.
    const SnappingAnchor defaults;
    EXPECT_FALSE(defaults.isValid());
    EXPECT_TRUE(defaults.isDragPoint());
    EXPECT_TRUE(defaults.isDropZone());
    SnappingAnchor fresh(QPointF(12.5, -3), QStringLiteral("Nase"), Anchor::dropZoneOnly);
    EXPECT_TRUE(fresh.isValid());
    expectGoldenFile<ISnappingAnchor>("SnappingAnchor.json", defaults, fresh);
}

TEST(SnappingAnchorTests, WritesBackWhatItRead)
{
    // The y of 150 lies outside 0 to 100 on purpose: positions are kept as read, not clamped.
    const Json stored = Json::parse(
        R"J({"$(type)": "SnappingAnchor", "isValid": true, "posPercentage": [33.3, 150.0], "tag": "Öhr", )J"
        R"J("connectionType": "dragPointOnly"})J");
    SnappingAnchor anchor;
    readJson(anchor, stored);
    EXPECT_EQ(writeJson(anchor), stored);
    EXPECT_EQ(anchor.tag(), QString::fromUtf8("Öhr"));
    EXPECT_EQ(anchor.posPercentage(), QPointF(33.3, 150));

    // Integers are coordinates too.
    readJson(anchor, Json::parse(R"({"posPercentage": [1, 2]})"));
    EXPECT_EQ(anchor.posPercentage(), QPointF(1, 2));
}

TEST(SnappingAnchorTests, SettersEmitOnlyOnAChangeAndANaNPositionAlways)
{
    SnappingAnchor anchor;
    // QPointF's own == is fuzzy near zero and would take 1e-12 for 0, so the "new y" step shows
    // that the setter compares more strictly. NaN differs from itself, so setting it twice signals
    // twice. The last tag step replaces a single é by e plus a combining accent; the two are
    // canonically equal and give no signal.
    expectEmissions(anchor.changedSignal(), {
        {"same flag", [&] { anchor.setIsValid(false); }, 0},
        {"new flag", [&] { anchor.setIsValid(true); }, 1},
        {"same position", [&] { anchor.setPosPercentage(QPointF(0, 0)); }, 0},
        {"new y", [&] { anchor.setPosPercentage(QPointF(0, 1e-12)); }, 1},
        {"NaN", [&] { anchor.setPosPercentage(QPointF(kNaN, 0)); }, 1},
        {"NaN again", [&] { anchor.setPosPercentage(QPointF(kNaN, 0)); }, 1},
        {"same tag", [&] { anchor.setTag(QString()); }, 0},
        {"new tag", [&] { anchor.setTag(QStringLiteral("caf\u00e9")); }, 1},
        {"canonically equal tag", [&] { anchor.setTag(QStringLiteral("cafe\u0301")); }, 0},
        {"same type", [&] { anchor.setConnectionType(Anchor::combined); }, 0},
        {"new type", [&] { anchor.setConnectionType(Anchor::dragPointOnly); }, 1},
    });
    // The table left the flag true, so both calls here make a real change.
    expectEmissions(anchor.changedSignal(), holdSteps(anchor.changedSignal(), [&] { anchor.setIsValid(false); },
                                                      [&] { anchor.setIsValid(true); }));

    // A NaN position cannot be saved; finite again, it can.
    LogCapture capture;
    // The position is still NaN from the table above. JSON has no number for it, so writing throws
    // and names the key.
    EXPECT_NE(thrownMessage<BaseException>([&] { writeJson(anchor); }).find("/posPercentage"), std::string::npos);
    anchor.setPosPercentage(QPointF(5, 5));
    EXPECT_EQ(writeJson(anchor)["posPercentage"].dump(), "[5.0,5.0]");
}

TEST(SnappingAnchorTests, AssignmentEmitsAtMostOnce)
{
    SnappingAnchor anchor;
    const SnappingAnchor other(QPointF(20, 40), QStringLiteral("Ohr"), Anchor::dragPointOnly);
    // The default anchor differs from other in flag, position, tag and type. Assigning them one by
    // one through the setters would signal four times; the expected count is one.
    expectEmissions(anchor.changedSignal(), {
        {"all four differ", [&] { anchor = other; }, 1},
        {"equal", [&] { anchor = other; }, 0},
    });
    EXPECT_TRUE(anchor == static_cast<const ISnappingAnchor&>(other));

    // A copy has its own signal and no connection of the source.
    SignalCounter counter(anchor.changedSignal());
    SnappingAnchor copy(anchor);
    copy.setTag(QStringLiteral("Kopie"));
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(anchor.tag(), QStringLiteral("Ohr"));
}

TEST(SnappingAnchorTests, MapsOfHostDataGiveValidAnchorsOnlyWhenComplete)
{
    // A map is complete when x, y and tag are present under exactly these keys; their values need
    // not be usable. Text that is no number, a null variant and non-finite numbers become 0 and
    // the anchor is still valid. If a key is missing, the coordinates that were given are dropped
    // as well, so "no tag" yields (0, 0). An unknown type falls back to combined.
    const struct
    {
        const char* name;
        Map map;
        bool valid;
        QPointF position;
        Anchor::ConnectionType type;
    } cases[] = {
        {"complete", {{"x", 10.5}, {"y", "20"}, {"tag", "a"}, {"type", "dragonly"}}, true, {10.5, 20}, Anchor::dragPointOnly},
        {"drop zone", {{"x", 1}, {"y", 2}, {"tag", "a"}, {"type", "dropzone"}}, true, {1, 2}, Anchor::dropZoneOnly},
        {"no type", {{"x", 1}, {"y", 2}, {"tag", "a"}}, true, {1, 2}, Anchor::combined},
        {"type in other case", {{"x", 1}, {"y", 2}, {"tag", "a"}, {"type", "DragOnly"}}, true, {1, 2}, Anchor::combined},
        {"no tag", {{"x", 1}, {"y", 2}}, false, {0, 0}, Anchor::combined},
        {"key in other case", {{"X", 1}, {"y", 2}, {"tag", "a"}}, false, {0, 0}, Anchor::combined},
        {"no number", {{"x", "links"}, {"y", QVariant()}, {"tag", 7}}, true, {0, 0}, Anchor::combined},
        {"not finite", {{"x", kNaN}, {"y", -kInfinity}, {"tag", ""}}, true, {0, 0}, Anchor::combined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SnappingAnchor anchor(c.map);
        EXPECT_EQ(anchor.isValid(), c.valid);
        EXPECT_EQ(anchor.posPercentage(), c.position);
        EXPECT_EQ(anchor.connectionType(), c.type);
        // Writing refuses NaN, so this holds because the map constructor has already replaced
        // non-finite coordinates.
        EXPECT_NO_THROW(writeJson(anchor));
    }
    EXPECT_EQ(SnappingAnchor(Map{{"x", 1}, {"y", 2}, {"tag", 7}}).tag(), QStringLiteral("7"));
}

TEST(SnappingAnchorTests, ResolvesPositionsInsideARectangleWithoutOverflow)
{
    // QRect's corners are inclusive, so this box is 100 wide and 50 high. At 50 percent the
    // offsets are 50 and 25, which gives (60, 45). At 99.9 percent of the width the offset 99.9 is
    // cut to 99, giving x = 109.
    const QRect box(QPoint(10, 20), QPoint(109, 69));
    // The true width is 2^32, which does not fit in the int that QRect::width() returns. At 100
    // percent the offset is clamped to INT_MAX, and INT_MIN + INT_MAX gives the expected -1.
    const QRect huge(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX));
    const struct
    {
        const char* name;
        QRect rect;
        QPointF percent;
        QPoint expected;
    } cases[] = {
        {"centre", box, {50, 50}, {60, 45}},
        {"truncated", box, {99.9, 0}, {109, 20}},
        {"outside", box, {-10, 200}, {0, 120}},
        {"negative truncates toward zero", box, {-0.5, -1.9}, {10, 20}},
        {"NaN", box, {kNaN, kNaN}, {10, 20}},
        {"infinite", box, {kInfinity, -kInfinity}, {10, 20}},
        {"huge percentages", box, {1e300, -1e300}, {INT_MAX, INT_MIN + 20}},
        // The offset is clamped to the int range before the edge is added.
        {"huge rectangle", huge, {100, 0}, {-1, INT_MIN}},
        {"huge rectangle, centre", huge, {50, 50}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SnappingAnchor anchor(c.percent, QString(), Anchor::combined);
        EXPECT_EQ(anchor.resolvePosition(c.rect), c.expected);
    }
}

TEST(SnappingAnchorTests, MirrorsAndScalesIntoANewAnchor)
{
    const SnappingAnchor anchor(QPointF(20, 40), QStringLiteral("Hand"), Anchor::dropZoneOnly);
    // Both operations work about the centre at 50. In the first row x = 20 mirrors to 80, then 50
    // + 30 * 0.5 = 65; y = 40 is only scaled, 50 - 10 * 2 = 30. A factor of -1 undoes the
    // mirroring, and 0 collapses the coordinate to 50.
    const auto cases = std::vector<std::tuple<bool, bool, double, double, QPointF>>{
        {true, false, 0.5, 2, {65, 30}},
        {false, true, 1, 1, {20, 60}},
        {false, false, 1, 1, {20, 40}},
        {true, true, -1, 0, {20, 50}},
    };
    for (const auto& [horizontal, vertical, xFactor, yFactor, expected] : cases) {
        const auto result = anchor.mirroredAndScaled(horizontal, vertical, xFactor, yFactor);
        EXPECT_EQ(result->posPercentage(), expected);
        EXPECT_EQ(result->tag(), QStringLiteral("Hand"));
        EXPECT_EQ(result->connectionType(), Anchor::dropZoneOnly);
        EXPECT_TRUE(result->isValid());
    }
    EXPECT_EQ(anchor.posPercentage(), QPointF(20, 40));
}

TEST(SnappingAnchorTests, ConnectionTypesReadOnlyByTheirNames)
{
    // Names are matched exactly, and "dropzone", which the host-data map accepts, is unknown here.
    // An unknown value does not keep the default combined but becomes dragPointOnly.
    const std::vector<std::pair<Json, Anchor::ConnectionType>> cases = {
        {"combined", Anchor::combined},         {"dropZoneOnly", Anchor::dropZoneOnly},
        {"dropzone", Anchor::dragPointOnly},    {"Combined", Anchor::dragPointOnly},
        {2, Anchor::dragPointOnly},             {nullptr, Anchor::dragPointOnly},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.dump());
        SnappingAnchor anchor;
        readJson(anchor, Json{{"connectionType", value}});
        EXPECT_EQ(anchor.connectionType(), expected);
        EXPECT_EQ(anchor.isDragPoint(), expected != Anchor::dropZoneOnly);
        EXPECT_EQ(anchor.isDropZone(), expected != Anchor::dragPointOnly);
    }
    const SnappingAnchor anchor;
    EXPECT_EQ(anchor.findProperty("connectionType")->adjustJsonValue(1), "dropZoneOnly");
    EXPECT_EQ(anchor.findProperty("connectionType")->adjustJsonValue(7), "dragPointOnly");

    SnappingAnchor outside;
    // The setter accepts a number outside the enum; writing then falls back to the same name as
    // reading does.
    outside.setConnectionType(Anchor::ConnectionType(3));
    EXPECT_EQ(writeJson(outside)["connectionType"], "dragPointOnly");
}

TEST(SnappingAnchorTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    // Values that differ from the defaults are needed here, since a reset to defaults would
    // otherwise look like keeping them.
    SnappingAnchor anchor(QPointF(1, 2), QStringLiteral("Ohr"), ISnappingAnchor::dropZoneOnly);
    expectMissingKeysKeepValues(anchor);

    // Types are checked strictly: a boolean is not taken as a number, nor a number as a tag.
    expectBadValuesRefused<SnappingAnchor>({
        {"isValid", "yes", "type must be boolean, but is string"},
        {"posPercentage", Json::array({1}), "array index 1 is out of range"},
        {"posPercentage", Json::array({true, 0}), "type must be number, but is boolean"},
        {"posPercentage", "50,50", "cannot use operator[] with a numeric argument with string"},
        {"posPercentage", Json::array({kInfinity, 0}), "out of range"},
        {"posPercentage", Json::array({0, nullptr}), "type must be number, but is null"},
        {"tag", 1, "type must be string, but is number"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
