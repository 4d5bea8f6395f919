/*
 * Tests the geoboard item and the ten-twenty frame item. One table describes both kinds by type,
 * JSON keys, setter rows and an edit function, and shared helpers run their checks over it; the
 * other tests cover what such a table cannot express. The two kinds treat their contents
 * differently: a geoboard is compared by value but its changes are not reported by the item,
 * whereas a frame connects to its points and emits once for each place a point is listed. Many
 * tests save an item, alter the JSON and load it again, which also shows how repeated objects
 * become references.
 */
#include "ItemKindTestSupport.h"

#include <Tessel/IGeoboardItem.h>
#include <Tessel/ITenTwentyFrameItem.h>
#include <Tessel/Geoboard.h>
#include <Tessel/impl/GeoboardItemFactory.h>
#include <Tessel/impl/TenTwentyFrameItemFactory.h>
#include <Tessel/impl/TenTwentyFramePoint.h>

#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QSize>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using FrameItem = ITenTwentyFrameItem;
using FramePoints = ITenTwentyFrameItem::Points;
using exercise::GeoboardRubberBand;
using exercise::geoboard::MirrorAxis;
using exercise::geoboard::RightAngleTypes;

// Makes a new band on each call, so two places on a board share a band only where a test lists the
// same pointer twice.
std::shared_ptr<GeoboardRubberBand> drawnBand(const std::vector<exercise::Point>& knots)
{
    auto result = std::make_shared<GeoboardRubberBand>();
    result->setCoordsList(knots);
    return result;
}

std::shared_ptr<ITenTwentyFramePoint> framePoint(const QColor& color, bool crossedOut = false)
{
    auto result = std::make_shared<TenTwentyFramePoint>();
    result->setColor(color);
    result->setCrossedOut(crossedOut);
    return result;
}

// A board with one band drawn twice, a selection and every display setting away from its default.
void editWholeGeoboard(Geoboard& geoboard)
{
    // Held in a variable because the same pointer goes in at index 0 and index 2; when the board
    // is written, the second place becomes a reference to the first.
    const auto triangle = drawnBand({{0, 0}, {2, 0}, {2, 2}});
    triangle->setFilled(true);
    geoboard.setRubberBands({triangle, drawnBand({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), triangle});
    geoboard.setSelectedRubberBandIndex(1);
    geoboard.setAxisVisibilities({{MirrorAxis::DiagonalNESW, exercise::ItemVisibility::ResultOnly}});
    geoboard.setRightAnglesAsResults(RightAngleTypes::InnerRightAnglesOnly);
    geoboard.setParallelsVisibility(exercise::ItemVisibility::ResultOnly);
}

// Three points, the first listed again, and an empty entry.
void editWholeFrame(INode& node)
{
    // The parameter is an INode because the table stores one edit signature for both kinds.
    // Casting to a reference throws std::bad_cast if the wrong kind is passed.
    auto& frame = dynamic_cast<FrameItem&>(node);
    frame.setNumRows(1);
    frame.setNumColumns(3);
    frame.setShowExerciseRowInManualMode(false);
    frame.setShowDividingLines(true);
    frame.fontProperties()->setFaceName(QStringLiteral("Verdana"));
    // Must follow the row and column settings: 1 row of 3 columns gives the three points indexed
    // below. With the default 2 by 10 there would be twenty.
    frame.fillDefaultPoints();
    // This is a copy of the list but not of the points. The edits below reach the frame's own
    // points at once, while the two added entries count only after setPoints.
    FramePoints points = frame.points();
    points[0]->setColor(QColor(255, 0, 0));
    points[1]->setCrossedOut(true);
    points[1]->setVisibility(ItemVisibility::ResultOnly, ItemVisibility::Never);
    points[2]->setColorVisibility(ItemVisibility::ResultOnlyWithUnderscore);
    points.push_back(points[0]);
    points.push_back(nullptr);
    frame.setPoints(points);
}

// Built on the first call and then shared by all tests. The order of the entries is fixed, as
// geoboardItemKind() and frameItemKind() pick them by index.
const std::vector<ItemKindCase>& boardAndFrameKinds()
{
    using Geo = IGeoboardItem;
    static const std::vector<ItemKindCase> table = [] {
        // Neighbouring values in a row differ, so stepping through them is a change each time. For
        // boardSize this also separates the two dimensions: 5x5 to 5x7 changes only the height,
        // and 5x7 to 3x7 only the width.
        std::vector<SettingRow> geoRows = {
            settingRow("showUnitSubLabel", &Geo::showUnitSubLabel, &Geo::setShowUnitSubLabel,
                       std::array{false, true, false, true}),
            settingRow("showValueSubLabel", &Geo::showValueSubLabel, &Geo::setShowValueSubLabel,
                       std::array{false, true, false, true}),
            // The height alone, then the width alone, then both.
            settingRow("boardSize", &Geo::boardSize, &Geo::setBoardSize,
                       std::array{QSize(5, 5), QSize(5, 7), QSize(3, 7), QSize(-1, 0)}),
        };
        // The counts include negative and extreme values because a setter takes them as they are;
        // the size limit applies later, when fillDefaultPoints makes the points.
        std::vector<SettingRow> frameRows = {
            settingRow("showExerciseRowInManualMode", &FrameItem::showExerciseRowInManualMode,
                       &FrameItem::setShowExerciseRowInManualMode, std::array{true, false, true, false}),
            settingRow("showDividingLines", &FrameItem::showDividingLines, &FrameItem::setShowDividingLines,
                       std::array{false, true, false, true}),
            settingRow("numRows", &FrameItem::numRows, &FrameItem::setNumRows, std::array{2, 1, -1, INT_MAX}),
            settingRow("numColumns", &FrameItem::numColumns, &FrameItem::setNumColumns, std::array{10, 5, 0, INT_MIN}),
        };
        for (SettingRow& row : ownFontRows<Geo>())
            geoRows.push_back(std::move(row));
        for (SettingRow& row : ownFontRows<FrameItem>())
            frameRows.push_back(std::move(row));
        return std::vector<ItemKindCase>{
            {"GEOBOARD_ITEM", "GeoboardItem", factoryOf<GeoboardItemFactory>(), IItem::ManualModeAndResultGenerator,
             {"geoboard", "fontProperties", "showUnitSubLabel", "showValueSubLabel", "boardSize"}, geoRows,
             [](INode& node) {
                 auto& item = dynamic_cast<Geo&>(node);
                 item.setShowValueSubLabel(true);
                 item.setBoardSize(QSize(6, 4));
                 item.fontProperties()->setHeight(22);
                 editWholeGeoboard(*item.geoboard());
             }},
            {"TENTWENTYFRAME_ITEM", "TenTwentyFrameItem", factoryOf<TenTwentyFrameItemFactory>(),
             IItem::ManualModeAndResultGenerator,
             {"fontProperties", "showExerciseRowInManualMode", "showDividingLines", "numRows", "numColumns", "points"},
             frameRows, editWholeFrame},
        };
    }();
    return table;
}

// Depends on the table order, as frameItemKind() does. If another kind were put in front, the
// casts in the fixture would return null pointers.
const ItemKindCase& geoboardItemKind()
{
    return boardAndFrameKinds()[0];
}

const ItemKindCase& frameItemKind()
{
    return boardAndFrameKinds()[1];
}

class GeoboardAndFrameItemsTest : public ItemKindTest
{
protected:
    std::shared_ptr<IGeoboardItem> geoboardItem() const
    {
        return std::dynamic_pointer_cast<IGeoboardItem>(create(geoboardItemKind()));
    }
    std::shared_ptr<FrameItem> frame() const { return std::dynamic_pointer_cast<FrameItem>(create(frameItemKind())); }

    // A frame that read json, with its emissions while reading.
    std::pair<std::shared_ptr<FrameItem>, int> frameReading(const Json& json) const
    {
        const auto read = frame();
        // Connected before load so that emissions during the read are counted. The count is copied
        // into the returned pair because the counter ends with this function.
        SignalCounter counter(read->changedSignal());
        load(*read, json, services);
        return {read, counter.count()};
    }
};

} // namespace

TEST_F(GeoboardAndFrameItemsTest, NewAndEditedItemsMatchTheirGoldenFilesThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(boardAndFrameKinds());

    // The points carry their type; the point listed again is a reference to its first place.
    const Json edited = readGolden("TenTwentyFrameItemEdited.json");
    const Json& points = edited.at("points");
    // Three filled points, the repeated first one and the empty entry make five.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].at("$(type)"), "TenTwentyFramePoint");
    EXPECT_EQ(points[3], (Json{{"$(ref)", "/points/0"}}));
    EXPECT_TRUE(points[4].is_null());
}

TEST_F(GeoboardAndFrameItemsTest, FactoriesMakeTheirKindWithTheUsersFont)
{
    // A second set of services whose memory already holds a font size of 20. Items made through
    // its registry must start with that height, while the fixture's own services stay as they were
    // for the other checks.
    ModelServices remembering;
    remembering.memory->writeValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 20);
    for (const ItemKindCase& kind : boardAndFrameKinds()) {
        const auto factory = kind.factory.make(services.registry);
        expectFactoryMakesItsKind(kind, *factory, otherKindTypes(boardAndFrameKinds(), kind, {"NUMBERRAY_ITEM"}),
                                  *services.nodeFactory);
        const auto item = kind.factory.make(remembering.registry)->createNode(kind.type);
        // The item's own font is reached through the interface of its kind, so the type decides
        // which cast to use.
        const auto own = kind.type == "GEOBOARD_ITEM" ? dynamic_cast<IGeoboardItem&>(*item).fontProperties()
                                                      : dynamic_cast<FrameItem&>(*item).fontProperties();
        EXPECT_EQ(own->height(), 20) << kind.golden;
        EXPECT_NE(own, dynamic_cast<BaseItem&>(*item).baseFontProperties());
        expectLaterRegistryEntryServes(kind, services.registry);
    }
    // Each new geoboard item has its own board; a new frame has no points.
    EXPECT_NE(geoboardItem()->geoboard(), geoboardItem()->geoboard());
    EXPECT_TRUE(frame()->points().empty());
}

TEST_F(GeoboardAndFrameItemsTest, SettersEmitOnceForANewValueAndEqualityFollowsEveryProperty)
{
    expectEverySetterEmissions(boardAndFrameKinds());
    expectEqualityOfEveryKind(boardAndFrameKinds());
}

TEST_F(GeoboardAndFrameItemsTest, TheGeoboardIsComparedByValueAndItsChangesAreNotTheItems)
{
    const auto a = geoboardItem();
    const auto b = geoboardItem();
    // Reading through a pointer to const must give the same board object, not a copy.
    const std::shared_ptr<const IGeoboardItem> constant = a;
    EXPECT_EQ(constant->geoboard(), a->geoboard());

    SignalCounter counter(a->changedSignal());
    editWholeGeoboard(*a->geoboard());
    // The edit changed bands, selection and display settings, yet the item stays silent. Code that
    // needs those changes has to listen to the geoboard itself.
    EXPECT_EQ(counter.count(), 0);
    EXPECT_FALSE(*a == *b);
    // The second board gets its own new band objects from the same edit, so equality here rests on
    // values and not on shared pointers.
    editWholeGeoboard(*b->geoboard());
    EXPECT_TRUE(*a == *b);

    // A band changed through the geoboard: unequal, and still no change of the item.
    a->geoboard()->rubberBand(1)->setColor(Color(1, 2, 3, 255));
    EXPECT_EQ(counter.count(), 0);
    EXPECT_FALSE(*a == *b);
    b->geoboard()->rubberBand(1)->setColor(Color(1, 2, 3, 255));
    EXPECT_TRUE(*a == *b);
    b->geoboard()->appendRubberBand(drawnBand({{4, 4}}));
    EXPECT_FALSE(*a == *b);

    // The geoboard's own size and the item's board size are separate values.
    a->setBoardSize(QSize(3, 3));
    // The board keeps its width of 5 after the item's board size became 3x3.
    EXPECT_EQ(a->geoboard()->boardWidth(), 5u);
}

TEST_F(GeoboardAndFrameItemsTest, ReadingAdoptsTheGeoboardOfThePlaceAndABandListedTwiceComesBackOnce)
{
    const auto edited = geoboardItem();
    editWholeGeoboard(*edited->geoboard());
    const Json json = save(*edited);
    const Json& bands = json.at("geoboard").at("rubberBands");
    // The reference path starts at the root of the saved item, so it includes the geoboard key and
    // not just the position in the band list.
    EXPECT_EQ(bands[2], (Json{{"$(ref)", "/geoboard/rubberBands/0"}}));
    EXPECT_FALSE(json.at("geoboard").contains("$(type)"));

    const auto read = geoboardItem();
    const auto before = read->geoboard();
    SignalCounter counter(read->changedSignal());
    load(*read, json, services);
    // The JSON differs from a fresh item only in its geoboard, so the zero means that exchanging
    // the whole board emits nothing. A pointer taken from geoboard() before a load refers to the
    // old board afterwards.
    EXPECT_EQ(counter.count(), 0);
    EXPECT_NE(read->geoboard(), before);
    // The reference resolves to the band already read, so indices 0 and 2 hold one object again
    // and not two equal ones.
    EXPECT_EQ(read->geoboard()->rubberBand(0), read->geoboard()->rubberBand(2));
    EXPECT_TRUE(*read == *edited);

    // Without the key the geoboard stays; null gives a new default one.
    const auto kept = read->geoboard();
    Json withoutGeoboard = json;
    withoutGeoboard.erase("geoboard");
    load(*read, withoutGeoboard, services);
    EXPECT_EQ(read->geoboard(), kept);
    Json nullGeoboard = json;
    nullGeoboard["geoboard"] = nullptr;
    load(*read, nullGeoboard, services);
    ASSERT_NE(read->geoboard(), nullptr);
    EXPECT_NE(read->geoboard(), kept);
    EXPECT_TRUE(*read->geoboard() == Geoboard());
}

TEST_F(GeoboardAndFrameItemsTest, TwoItemsStoringOneGeoboardComeBackSharingIt)
{
    // Two items written in one pass, the second storing the first one's geoboard.
    const auto first = geoboardItem();
    editWholeGeoboard(*first->geoboard());
    // Both items are written with the same manager so that their paths belong to one document.
    const auto objects = std::make_shared<serialization::SerializationObjectManager>();
    const auto asObject = [](const IGeoboardItem& item) -> const serialization::ISerializationObject& {
        return dynamic_cast<const serialization::ISerializationObject&>(item);
    };
    // The pointers /0 and /1 must match the positions in this array, since references are written
    // as paths from the document root. A braced list is evaluated left to right, so the first item
    // is written first.
    Json document = Json::array({asObject(*first).toJson(JsonPointer("/0"), objects),
                                 asObject(*geoboardItem()).toJson(JsonPointer("/1"), objects)});
    objects->fillInReferences(document);
    // The sharing is put in by hand, because each newly made item has a board of its own.
    document[1]["geoboard"] = Json{{"$(ref)", "/0/geoboard"}};

    // One reader serves both items, and the first is read before the second, so the board at
    // /0/geoboard has been made by the time the second item's reference asks for it.
    serialization::DeSerializer reader(services.factoryManager, document);
    const auto a = geoboardItem();
    const auto b = geoboardItem();
    dynamic_cast<serialization::ISerializationObject&>(*a).fromJson(JsonPointer("/0"), reader.root()[0], &reader);
    dynamic_cast<serialization::ISerializationObject&>(*b).fromJson(JsonPointer("/1"), reader.root()[1], &reader);
    ASSERT_EQ(a->geoboard(), b->geoboard());
    EXPECT_TRUE(*a->geoboard() == *first->geoboard());
}

TEST_F(GeoboardAndFrameItemsTest, AssigningAGeoboardItemCopiesTheGeoboardIntoItsOwn)
{
    const auto source = geoboardItem();
    editWholeGeoboard(*source->geoboard());
    source->setShowUnitSubLabel(true);
    const auto target = geoboardItem();
    const auto own = target->geoboard();

    dynamic_cast<serialization::ISerializationObject&>(*target).assignFrom(
        &dynamic_cast<const serialization::ISerializationObject&>(*source));
    // Assignment fills the board the target already has, so pointers to it stay valid. Loading
    // works the other way and puts a new board in its place.
    EXPECT_EQ(target->geoboard(), own);
    EXPECT_NE(target->geoboard(), source->geoboard());
    EXPECT_TRUE(*target == *source);
    // The bands are copied too, which is why clearing the source below leaves the target with its
    // three entries.
    EXPECT_NE(own->rubberBand(0), source->geoboard()->rubberBand(0));

    // Later edits of one stay with it.
    source->geoboard()->removeAllRubberBands();
    EXPECT_EQ(own->rubberBandCount(), 3u);
    const Json json = save(*target);
    // The first band is written in full with its type, as the first place of a repeated band has
    // to be for a reference to point to it.
    EXPECT_TRUE(json.at("geoboard").at("rubberBands")[0].contains("$(type)"));
}

TEST_F(GeoboardAndFrameItemsTest, FillDefaultPointsMakesColumnsTimesRowsNewPointsInOneEmission)
{
    const auto item = frame();
    EXPECT_EQ(item->numRows(), 2);
    EXPECT_EQ(item->numColumns(), 10);
    EXPECT_TRUE(item->isInteractivelySolvable());

    FramePoints first;
    expectEmissions(item->changedSignal(), {{"fill", [&] { item->fillDefaultPoints(); }, 1}});
    ASSERT_EQ(item->points().size(), 20u);
    for (const auto& point : item->points()) {
        // A filled point equals what createPoint() returns, so both start from the same defaults.
        EXPECT_TRUE(*point == *item->createPoint());
        EXPECT_EQ(point->color(), QColor(255, 255, 255, 255));
    }
    // Keeping the old pointers also keeps the old points alive. A new point therefore cannot be
    // given the address of an old one, which makes the search by pointer below reliable.
    first = item->points();

    // Rows and columns leave the points; the next fill makes new ones.
    item->setNumRows(1);
    // A new row count alone makes or drops no points; until the next fill, the list can disagree
    // with rows times columns.
    EXPECT_EQ(item->points().size(), 20u);
    item->fillDefaultPoints();
    ASSERT_EQ(item->points().size(), 10u);
    for (const auto& point : item->points())
        EXPECT_EQ(std::find(first.begin(), first.end(), point), first.end());

    // The old points are no longer connected.
    SignalCounter counter(item->changedSignal());
    first[0]->setCrossedOut(true);
    EXPECT_EQ(counter.count(), 0);

    // Zero is an allowed count: the fill empties the list and still emits once, unlike a negative
    // count, which throws.
    item->setNumRows(0);
    expectEmissions(item->changedSignal(), {{"empty fill", [&] { item->fillDefaultPoints(); }, 1}});
    EXPECT_TRUE(item->points().empty());

    // The largest frame fills at once.
    item->setNumRows(100);
    // 100 rows of 10 columns give 1000 points, the most a fill accepts. The timer counts the
    // thread's processor time, so waiting while other processes run does not add to it.
    const ThreadCpuTimer cpu;
    expectEmissions(item->changedSignal(), {{"1000 points", [&] { item->fillDefaultPoints(); }, 1}});
    // Ten times what the sanitizer build takes (about 3 ms).
    EXPECT_LT(cpu.milliseconds(), 150.0);
    EXPECT_EQ(item->points().size(), 1000u);
}

TEST_F(GeoboardAndFrameItemsTest, FillDefaultPointsRefusesNegativeOrHugeCountsBeforeAnythingChanges)
{
    LogCapture capture;
    // 1 by 1001 is one point over the limit. 100000 by 100000 is 10,000,000,000 and overflows an
    // int. INT_MIN by -1 has a positive product, so each count needs its own check for being
    // negative; looking at the product alone would not show it.
    const std::vector<std::pair<Json, Json>> stored = {
        {-1, 10}, {2, -1}, {100000, 10}, {10, 100000}, {100000, 100000}, {INT_MIN, -1}, {INT_MAX, INT_MAX},
        {1, 1001}, {-100000, 1},
    };
    for (const auto& [rows, columns] : stored) {
        SCOPED_TRACE(rows.dump() + " x " + columns.dump());
        const auto item = frame();
        item->fillDefaultPoints();
        Json json = save(*item);
        json["numRows"] = rows;
        json["numColumns"] = columns;
        load(*item, json, services);
        // Taken after load, because reading the JSON makes new point objects and the earlier ones
        // would not compare equal by pointer.
        const FramePoints before = item->points();
        ASSERT_EQ(before.size(), 20u);

        SignalCounter counter(item->changedSignal());
        EXPECT_THROW(item->fillDefaultPoints(), std::length_error);
        EXPECT_EQ(counter.count(), 0);
        // Comparing the vectors compares pointers, so the very same points must still be there,
        // not equal replacements.
        EXPECT_TRUE(item->points() == before);
        // The kept points stay connected.
        before[3]->setCrossedOut(true);
        EXPECT_EQ(counter.count(), 1);
    }
}

TEST_F(GeoboardAndFrameItemsTest, PointOperationsEmitOnceAndSetPointsAlways)
{
    const auto item = frame();
    item->fillDefaultPoints();
    const auto& points = item->points();
    // Belongs to no list; it only serves as the source for the assignment steps, with a colour
    // unlike the default.
    const auto some = item->createPoint();
    some->setColor(QColor(10, 20, 30));
    const auto& signal = item->changedSignal();
    // Operations on the whole list emit once, not once for each of the twenty points. setPoints
    // emits even for an equal list, whereas visibility calls, resets and assignments that change
    // nothing stay silent. Setting both visibilities of one point gives 2, one for the colour and
    // one for the cross.
    expectEmissions(signal, {
                                {"reset to ResultOnly", [&] { item->resetPoints(ItemVisibility::ResultOnly); }, 1},
                                {"visibility", [&] { item->setPointsVisibility(ItemVisibility::Never); }, 1},
                                {"same visibility", [&] { item->setPointsVisibility(ItemVisibility::Never); }, 0},
                                {"reset", [&] { item->resetPoints(ItemVisibility::Always); }, 1},
                                {"own list", [&] { item->setPoints(item->points()); }, 1},
                                {"equal list", [&] { item->setPoints(FramePoints(points)); }, 1},
                                {"one colour", [&] { points[4]->setColor(QColor(0, 0, 255)); }, 1},
                                {"one point reset", [&] { points[4]->reset(); }, 1},
                                {"point reset unchanged", [&] { points[4]->reset(); }, 0},
                                {"point assigned", [&] { *points[5] = *some; }, 1},
                                {"point assigned equal", [&] { *points[5] = *some; }, 0},
                                {"point visibilities", [&] { points[6]->setVisibility(ItemVisibility::ResultOnly,
                                                                                       ItemVisibility::Never); },
                                 2},
                            });
    EXPECT_EQ(item->points().size(), 20u);
    // A point taken away no longer reaches the item.
    const auto removed = points[0];
    // The new list leaves out the first entry. The point itself lives on through removed, so it
    // can still be changed to show that its connection is gone.
    item->setPoints(FramePoints(points.begin() + 1, points.end()));
    SignalCounter counter(signal);
    removed->setCrossedOut(true);
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(GeoboardAndFrameItemsTest, APointIsASolutionOnlyWhenShownAsResultOnly)
{
    // The columns are the colour visibility, the cross visibility and whether the item remains
    // interactively solvable. ResultOnly in either of the first two is enough to make it false,
    // but ResultOnlyWithUnderscore does not count as ResultOnly.
    const std::vector<std::tuple<ItemVisibility, ItemVisibility, bool>> cases = {
        {ItemVisibility::Always, ItemVisibility::Always, true},
        {ItemVisibility::Never, ItemVisibility::OpSignAlways, true},
        {ItemVisibility::ResultOnlyWithUnderscore, ItemVisibility::ResultOnlyWithUnderscore, true},
        {ItemVisibility::ResultOnly, ItemVisibility::Always, false},
        {ItemVisibility::Always, ItemVisibility::ResultOnly, false},
    };
    for (const auto& [color, cross, solvable] : cases) {
        const auto item = frame();
        item->fillDefaultPoints();
        // One such point among twenty decides the answer for the whole frame, and resetting that
        // point restores it.
        item->points()[7]->setVisibility(color, cross);
        EXPECT_EQ(item->isInteractivelySolvable(), solvable) << int(color) << " " << int(cross);
        item->points()[7]->reset();
        EXPECT_TRUE(item->isInteractivelySolvable());
    }
}

TEST_F(GeoboardAndFrameItemsTest, APointListedTwiceIsConnectedTwiceWrittenOnceAndReadAsOneObject)
{
    const auto item = frame();
    const auto shared = item->createPoint();
    // Connections are made per entry and not per object: the point at indices 0 and 2 is connected
    // twice, so a single change of it emits twice.
    item->setPoints({shared, item->createPoint(), shared});
    SignalCounter counter(item->changedSignal());
    shared->setCrossedOut(true);
    EXPECT_EQ(counter.count(), 2);

    // A point shared by two items reports to both.
    const auto other = frame();
    other->setPoints({shared});
    SignalCounter otherCounter(other->changedSignal());
    counter.reset();
    shared->setCrossedOut(false);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(otherCounter.count(), 1);

    const Json json = save(*item);
    EXPECT_EQ(json.at("points")[2], (Json{{"$(ref)", "/points/0"}}));
    const auto [read, emissions] = frameReading(json);
    // Three entries are read, but the frame reports the new list with a single emission.
    EXPECT_EQ(emissions, 1);
    ASSERT_EQ(read->points().size(), 3u);
    // Reading keeps the sharing, but with a new object instead of the original point. It is
    // connected once per place again, hence the two emissions at the end.
    EXPECT_EQ(read->points()[0], read->points()[2]);
    EXPECT_NE(read->points()[0], shared);
    EXPECT_TRUE(*read == *item);
    SignalCounter readCounter(read->changedSignal());
    read->points()[0]->setColor(QColor(1, 2, 3));
    EXPECT_EQ(readCounter.count(), 2);
}

TEST_F(GeoboardAndFrameItemsTest, EmptyPointEntriesAreKeptWrittenAsNullAndSkipped)
{
    const auto solution = framePoint(QColor(0, 128, 0));
    // Starts from a saved empty frame and replaces only its points, so the other keys are valid
    // and the result depends on the entries alone.
    Json json = save(*frame());
    json["points"] = Json::array({nullptr, Json{{"color", {1, 2, 3, 255}}}, Json{{"$(type)", "NoSuchPoint"}},
                                  writeJsonShared(*solution), Json::object()});
    const auto [read, emissions] = frameReading(json);
    EXPECT_EQ(emissions, 1);
    const FramePoints& points = read->points();
    ASSERT_EQ(points.size(), 5u);
    // Besides the literal null, an object without a type, one of an unknown type and an empty
    // object all become empty entries. They keep their places, so the one readable point stays at
    // index 3.
    EXPECT_EQ(std::count(points.begin(), points.end(), nullptr), 4);
    ASSERT_NE(points[3], nullptr);
    EXPECT_EQ(points[3]->color(), QColor(0, 128, 0));
    // Writing turns each empty entry into null, so whatever such an entry contained in the
    // document that was read does not come back.
    EXPECT_EQ(save(*read).at("points"),
              Json::array({nullptr, nullptr, nullptr, save(*solution), nullptr}));

    // The operations pass over the empty entries; the one point is connected once.
    const auto& signal = read->changedSignal();
    // The count of 1 after setting the list again shows that the old connection was dropped; had
    // it stayed, later changes of this point would emit twice.
    expectEmissions(signal, {
                                {"visibility", [&] { read->setPointsVisibility(ItemVisibility::ResultOnly); }, 1},
                                {"reset", [&] { read->resetPoints(ItemVisibility::Never); }, 1},
                                {"point", [&] { points[3]->setCrossedOut(true); }, 1},
                                {"set again", [&] { read->setPoints(FramePoints(points)); }, 1},
                            });
    EXPECT_TRUE(read->isInteractivelySolvable());
    points[3]->setColorVisibility(ItemVisibility::ResultOnly);
    EXPECT_FALSE(read->isInteractivelySolvable());

    // Equality: entry by entry, an empty entry only equal to an empty one.
    const auto copy = frame();
    copy->setPoints(points);
    EXPECT_TRUE(*copy == *read);
    FramePoints swapped = points;
    // The swapped list has the same contents in another order, and that alone makes the frames
    // unequal.
    std::swap(swapped[0], swapped[3]);
    copy->setPoints(swapped);
    EXPECT_FALSE(*copy == *read);
}

TEST_F(GeoboardAndFrameItemsTest, ThePointsAreNoScalarPropertyValue)
{
    LogCapture capture;
    const auto item = frame();
    const auto& base = dynamic_cast<const BaseItem&>(*item);
    // A list with no points, or with only empty entries, yields no value. As soon as a real point
    // is listed the lookup throws, because writing a sub-object needs an object manager and this
    // path has none. The error names /points/1, the place of the first real point.
    EXPECT_FALSE(base.findPropertyValue("points").has_value());
    item->setPoints({nullptr, nullptr});
    EXPECT_FALSE(base.findPropertyValue("points").has_value());
    item->setPoints({nullptr, item->createPoint()});
    EXPECT_NE(thrownMessage<BaseException>([&] { (void)base.findPropertyValue("points"); })
                  .find("toJson requires an object manager to serialize the sub-object at '/points/1'"),
              std::string::npos);
    // A plain number is found in the same way and comes back as a QVariant.
    EXPECT_EQ(base.findPropertyValue("numRows"), QVariant(2));
}

TEST_F(GeoboardAndFrameItemsTest, AssigningAFrameCopiesItsPoints)
{
    const auto source = frame();
    editWholeFrame(*source);
    const auto target = frame();
    SignalCounter counter(target->changedSignal());
    dynamic_cast<serialization::ISerializationObject&>(*target).assignFrom(
        &dynamic_cast<const serialization::ISerializationObject&>(*source));
    EXPECT_TRUE(*target == *source);
    const FramePoints& points = target->points();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NE(points[0], source->points()[0]);
    // Points are copied one per object and not one per entry: the point at index 0 and index 3 is
    // again one shared copy, and the empty entry stays empty.
    EXPECT_EQ(points[0], points[3]);
    EXPECT_EQ(points[4], nullptr);
    EXPECT_EQ(save(*target), save(*source));

    // The copies belong to the target alone.
    counter.reset();
    SignalCounter sourceCounter(source->changedSignal());
    // editWholeFrame changed the cross and both visibilities of this point, so the reset restores
    // several values and still emits once.
    points[1]->reset();
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(sourceCounter.count(), 0);
}

TEST_F(GeoboardAndFrameItemsTest, MissingKeysKeepValuesAndHostileValuesFailNamingTheKey)
{
    // JSON text has no notation for NaN or infinity, but a Json value in memory can hold them, so
    // the readers have to cope with both.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    Json deep = 1;
    // Each pass wraps the previous value in another array, which leaves the number 1 inside 300
    // nested arrays.
    for (int level = 0; level < 300; ++level)
        deep = Json::array({std::move(deep)});
    // Each case gives the kind, the key, the value and text expected in the error. Among the
    // points, null is a valid entry, so in the list of null and a string the error names entry 1.
    // A string or an array as an entry fails the read, unlike an object of unknown type, which
    // becomes an empty entry.
    const std::vector<HostileValue> cases = {
        {"GEOBOARD_ITEM", {"boardSize", "5x5", "305"}},
        {"GEOBOARD_ITEM", {"boardSize", Json::array({5}), "401"}},
        {"GEOBOARD_ITEM", {"boardSize", Json::array({"5", 5}), "boardSize"}},
        {"GEOBOARD_ITEM", {"boardSize", Json::array({nan, 5}), "boardSize"}},
        {"GEOBOARD_ITEM", {"boardSize", Json::array({5, 1e300}), "boardSize"}},
        {"GEOBOARD_ITEM", {"boardSize", nullptr, "boardSize"}},
        {"GEOBOARD_ITEM", {"boardSize", deep, "boardSize"}},
        {"GEOBOARD_ITEM", {"showUnitSubLabel", 1, "boolean"}},
        {"GEOBOARD_ITEM", {"showValueSubLabel", deep, "boolean"}},
        {"GEOBOARD_ITEM", {"geoboard", "board", "geoboard"}},
        {"GEOBOARD_ITEM", {"geoboard", deep, "geoboard"}},
        {"GEOBOARD_ITEM", {"geoboard", Json{{"boardWidth", infinity}}, "geoboard"}},
        {"GEOBOARD_ITEM", {"geoboard", Json{{"boardWidth", -1}}, "geoboard"}},
        {"GEOBOARD_ITEM", {"fontProperties", deep, "fontProperties"}},
        {"TENTWENTYFRAME_ITEM", {"numRows", "2", "number"}},
        {"TENTWENTYFRAME_ITEM", {"numRows", nan, "numRows"}},
        {"TENTWENTYFRAME_ITEM", {"numColumns", 1e300, "out of range"}},
        {"TENTWENTYFRAME_ITEM", {"numColumns", infinity, "numColumns"}},
        {"TENTWENTYFRAME_ITEM", {"showDividingLines", nullptr, "boolean"}},
        {"TENTWENTYFRAME_ITEM", {"showExerciseRowInManualMode", deep, "boolean"}},
        {"TENTWENTYFRAME_ITEM", {"points", Json::array({Json{{"$(type)", "TenTwentyFramePoint"}, {"color", "red"}}}),
                                 "points"}},
        {"TENTWENTYFRAME_ITEM",
         {"points", Json::array({Json{{"$(type)", "TenTwentyFramePoint"}, {"crossedOut", deep}}}), "points"}},
        {"TENTWENTYFRAME_ITEM", {"points", Json::array({Json{{"$(ref)", "/nowhere"}}}), "points"}},
        {"TENTWENTYFRAME_ITEM", {"points", "points", "must be an array"}},
        {"TENTWENTYFRAME_ITEM", {"points", 20, "must be an array"}},
        {"TENTWENTYFRAME_ITEM", {"points", Json{{"0", nullptr}}, "must be an array"}},
        {"TENTWENTYFRAME_ITEM", {"points", Json::array({nullptr, "point"}), "entry 1"}},
        {"TENTWENTYFRAME_ITEM", {"points", Json::array({deep}), "entry 0"}},
    };
    expectHostileDocumentsHandled(boardAndFrameKinds(), cases);
}

