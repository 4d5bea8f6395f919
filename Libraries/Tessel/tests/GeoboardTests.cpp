/*
 * Exercises a board model that holds shared rubber bands, a selected index and display settings,
 * and saves them as JSON. A test builds bands, hands them to a board, attaches counters to its
 * signals, then acts on the board or on a band and compares state and emission counts. Boards
 * share the band objects passed to setRubberBands(), so a test sees the board's edits through its
 * own pointer, and the board hears the test's edits.
 */
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/Geoboard.h>

#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <gmock/gmock.h>

#include <stdexcept>

namespace JXV::worksheet::model::test {
namespace {

using exercise::GeoboardRubberBand;
using exercise::ItemVisibility;
using exercise::Point;
using exercise::geoboard::MirrorAxis;
using exercise::geoboard::RightAngleTypes;
using Points = std::vector<Point>;

std::shared_ptr<GeoboardRubberBand> band(const Points& knots)
{
    auto result = std::make_shared<GeoboardRubberBand>();
    result->setCoordsList(knots);
    return result;
}

// Counts the emissions of a signal while it lives.
struct Counter
{
    // The slot captures this, so a Counter must stay where it was built; a moved one would leave
    // the slot counting into the old object. count is declared before connection and is thus zero
    // before the slot can run.
    explicit Counter(const Signals::Signal<>& signal) : connection(signal.connect([this] { ++count; })) {}
    int count = 0;
    nod::scoped_connection connection;
};

// A geoboard with the bands A, B and C.
struct ThreeBands
{
    // The member initialisers run before this body, so a, b and c exist here although they are
    // declared below. They get the indexes 0, 1 and 2.
    ThreeBands() { geoboard->setRubberBands({a, b, c}); }

    std::shared_ptr<Geoboard> geoboard = std::make_shared<Geoboard>();
    std::shared_ptr<GeoboardRubberBand> a = band({{0, 0}, {1, 0}, {1, 1}});
    std::shared_ptr<GeoboardRubberBand> b = band({{2, 2}, {3, 2}, {3, 3}});
    std::shared_ptr<GeoboardRubberBand> c = band({{0, 4}, {4, 4}, {4, 0}});
};

TEST(GeoboardTests, NewGeoboardWritesTheGoldenDocument)
{
    const Geoboard geoboard;
    const Json golden = readGolden("Geoboard.json");
    EXPECT_EQ(writeJsonShared(geoboard), golden);
    const auto read = readThroughFactory<Geoboard>(golden);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == geoboard);

    // Every value round-trips, the bands with their "$(type)".
    Geoboard full;
    full.setRubberBands({band({{1, 1}, {2, 1}}), band({{0, 0}})});
    full.setSelectedRubberBandIndex(1);
    full.setAxisVisibilities({{MirrorAxis::DiagonalNESW, ItemVisibility::ResultOnly}, {MirrorAxis::Vertical, ItemVisibility::Always}});
    full.setRightAnglesAsResults(RightAngleTypes::InnerRightAnglesOnly);
    full.setParallelsVisibility(ItemVisibility::ResultOnly);
    const Json json = writeJsonShared(full);
    EXPECT_EQ(json["axisVisibilities"], Json::parse(R"([["DiagonalNESW", "ResultOnly"], ["Vertical", "Always"]])"));
    EXPECT_EQ(json["rubberBands"][0]["$(type)"], "GeoboardRubberBand");
    EXPECT_EQ(json["rightAnglesAsResults"], "InnerRightAnglesOnly");
    const auto back = readThroughFactory<Geoboard>(json);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == full);
    EXPECT_EQ(back->selectedRubberBandIndex(), 1u);
}

// Appending moves knots onto the board, while setting the whole list stores them as they are. On
// the default board, five pegs wide, the highest x is 4: (7, 2) becomes (4, 2) when appended and
// stays (7, 2) when set.
TEST(GeoboardTests, AppendedBandsAreClampedOntoTheBoard)
{
    Geoboard geoboard;
    Counter changes(geoboard.changedSignal());
    geoboard.appendRubberBand(band({{7, 2}}));
    EXPECT_EQ(geoboard.rubberBand(0)->coordsList(), (Points{{4, 2}}));
    EXPECT_EQ(changes.count, 1);
    geoboard.setRubberBands({band({{7, 2}})});
    EXPECT_EQ(geoboard.rubberBand(0)->coordsList(), (Points{{7, 2}}));
    EXPECT_EQ(changes.count, 2);
}

TEST(GeoboardTests, ResizingClampsTheBandsWithOneChange)
{
    ThreeBands board;
    Counter changes(board.geoboard->changedSignal());
    // A width of 3 leaves x from 0 to 2. That moves knots of both b and c, yet the board tells its
    // listeners once.
    board.geoboard->setBoardWidth(3);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(board.c->coordsList(), (Points{{0, 4}, {2, 4}, {2, 0}}));

    Geoboard empty;
    Counter none(empty.changedSignal());
    // Without bands there is nothing to clamp, so the size is stored silently and even 0 is
    // accepted.
    empty.setBoardHeight(9);
    empty.setBoardWidth(0);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(empty.boardWidth(), 0u);

    // With bands, a size no board can have is refused before anything is stored.
    LogCapture log;
    // Zero leaves no peg to clamp a knot to, and 2^40 does not fit into 32 bits.
    for (const std::uint64_t side : {std::uint64_t(0), std::uint64_t(1) << 40}) {
        EXPECT_EQ(thrownMessage<BaseException>([&] { board.geoboard->setBoardWidth(side); }), "Invalid board size.");
        EXPECT_EQ(thrownMessage<BaseException>([&] { board.geoboard->setBoardHeight(side); }), "Invalid board size.");
    }
    EXPECT_EQ(board.geoboard->boardWidth(), 3u);
    EXPECT_EQ(board.geoboard->boardHeight(), 5u);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(board.geoboard->isSquareSize() == false);
}

// The result starts with the selected band, followed by all bands from last to first, so the
// selected one appears twice: b, c, b, a. Without a selection the first entry is a null pointer,
// which callers must expect; a board without bands gives an empty list.
TEST(GeoboardTests, SortsTheSelectedBandFirst)
{
    ThreeBands board;
    board.geoboard->setSelectedRubberBand(board.b);
    using ::testing::ElementsAre;
    EXPECT_THAT(board.geoboard->sortedRubberBands(), ElementsAre(board.b, board.c, board.b, board.a));
    board.geoboard->setSelectedRubberBandIndex(std::nullopt);
    EXPECT_THAT(board.geoboard->sortedRubberBands(), ElementsAre(nullptr, board.c, board.b, board.a));
    EXPECT_TRUE(Geoboard().sortedRubberBands().empty());
}

// The selection is kept as an index, so removing a band before the selected one has to lower it: c
// moves from 2 to 1. The selection signal fires although the selected band is still c.
TEST(GeoboardTests, RemovingKeepsTheSelectionOnItsBand)
{
    ThreeBands board;
    board.geoboard->setSelectedRubberBandIndex(2);
    Counter changes(board.geoboard->changedSignal());
    Counter selections(board.geoboard->selectedRubberBandChangedSignal());
    board.geoboard->removeRubberBand(board.a);
    EXPECT_THAT(board.geoboard->rubberBands(), ::testing::ElementsAre(board.b, board.c));
    EXPECT_EQ(board.geoboard->selectedRubberBandIndex(), 1u);
    EXPECT_EQ(board.geoboard->selectedRubberBand(), board.c);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(selections.count, 1);

    ThreeBands other;
    other.geoboard->setSelectedRubberBandIndex(2);
    Counter otherChanges(other.geoboard->changedSignal());
    Counter otherSelections(other.geoboard->selectedRubberBandChangedSignal());
    // Removing the selected band clears the selection instead of passing it to a neighbour.
    other.geoboard->removeRubberBand(other.c);
    EXPECT_EQ(other.geoboard->selectedRubberBandIndex(), std::nullopt);
    EXPECT_EQ(otherChanges.count, 1);
    EXPECT_EQ(otherSelections.count, 1);

    // A band that is not there changes nothing and tells nobody.
    other.geoboard->removeRubberBand(band({{9, 9}}));
    other.geoboard->removeRubberBand(nullptr);
    EXPECT_EQ(other.geoboard->rubberBandCount(), 2u);
    EXPECT_EQ(otherChanges.count, 1);
}

// The same object wins over an equal one, and among equal ones the first. A search by value alone
// would give 0 for twin, and removing twin would then take first away.
TEST(GeoboardTests, SameObjectIsFoundBeforeAnEqualOne)
{
    Geoboard geoboard;
    const auto first = band({{1, 1}, {2, 2}});
    const auto twin = band({{1, 1}, {2, 2}});
    geoboard.setRubberBands({first, twin});
    EXPECT_EQ(geoboard.index(twin), 1u);
    EXPECT_EQ(geoboard.index(band({{1, 1}, {2, 2}})), 0u);
    EXPECT_EQ(geoboard.index(nullptr), std::nullopt);
    geoboard.removeRubberBand(twin);
    ASSERT_EQ(geoboard.rubberBandCount(), 1u);
    EXPECT_EQ(geoboard.rubberBand(0), first);
}

TEST(GeoboardTests, RemovingAllTellsOnceAndClearsTheSelection)
{
    Geoboard empty;
    Counter changes(empty.changedSignal());
    Counter selections(empty.selectedRubberBandChangedSignal());
    empty.removeAllRubberBands();
    // Emitted even though there was nothing to remove; the selection signal needs a selection to
    // clear.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(selections.count, 0);

    ThreeBands board;
    board.geoboard->setSelectedRubberBandIndex(0);
    Counter boardChanges(board.geoboard->changedSignal());
    Counter boardSelections(board.geoboard->selectedRubberBandChangedSignal());
    board.geoboard->removeAllRubberBands();
    EXPECT_EQ(board.geoboard->rubberBandCount(), 0u);
    EXPECT_EQ(board.geoboard->selectedRubberBandIndex(), std::nullopt);
    EXPECT_EQ(boardChanges.count, 1);
    EXPECT_EQ(boardSelections.count, 1);
    // The removed bands are no longer heard.
    board.a->setFilled(true);
    EXPECT_EQ(boardChanges.count, 1);
}

// An index is stored unchecked and fails only when it is used to fetch a band: 7 is kept and
// announced on both signals, and the getters that need the band throw afterwards.
TEST(GeoboardTests, IndexesAreCheckedWhereTheyAreUsed)
{
    ThreeBands board;
    Counter changes(board.geoboard->changedSignal());
    Counter selections(board.geoboard->selectedRubberBandChangedSignal());
    board.geoboard->setSelectedRubberBandIndex(7);
    EXPECT_EQ(board.geoboard->selectedRubberBandIndex(), 7u);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(selections.count, 1);
    EXPECT_THROW(board.geoboard->selectedRubberBand(), std::out_of_range);
    EXPECT_THROW(board.geoboard->sortedRubberBands(), std::out_of_range);
    EXPECT_THROW(board.geoboard->rubberBand(3), std::out_of_range);
    EXPECT_THROW(board.geoboard->markRubberBandAsSolution(3), std::out_of_range);
    EXPECT_THROW(board.geoboard->setRubberBand(3, band({{0, 0}})), std::out_of_range);
    EXPECT_EQ(board.geoboard->rubberBandCount(), 3u);

    // A read selection past the bands is dropped.
    Json json = writeJsonShared(*board.geoboard);
    const auto read = readThroughFactory<Geoboard>(json);
    EXPECT_EQ(read->selectedRubberBandIndex(), std::nullopt);
    json["selectedRubberBandIndex"] = 2;
    EXPECT_EQ(readThroughFactory<Geoboard>(json)->selectedRubberBandIndex(), 2u);
}

TEST(GeoboardTests, ForwardsBandChangesAndDropsBandsThatLoseEveryKnot)
{
    ThreeBands board;
    Counter changes(board.geoboard->changedSignal());
    board.b->setColor(Color(1, 2, 3, 255));
    EXPECT_EQ(changes.count, 1);
    board.geoboard->markRubberBandAsSolution(1);
    EXPECT_TRUE(board.b->isSolution());

    // Both knots lie on the same peg. After optimize() the board has dropped the band by itself
    // and is back from four bands to three.
    const auto dot = band({{2, 2}, {2, 2}});
    board.geoboard->appendRubberBand(dot);
    const int before = changes.count;
    dot->optimize();
    EXPECT_EQ(board.geoboard->rubberBandCount(), 3u);
    EXPECT_EQ(board.geoboard->index(dot), std::nullopt);
    EXPECT_GT(changes.count, before);

    // A replaced band is no longer heard.
    const auto replaced = board.a;
    board.geoboard->setRubberBand(0, band({{1, 1}}));
    const int afterReplace = changes.count;
    replaced->setFilled(true);
    EXPECT_EQ(changes.count, afterReplace);
}

// These settings are stored without a signal, so a listener of changedSignal() does not learn of
// them.
TEST(GeoboardTests, DisplaySettingsNeverEmit)
{
    Geoboard geoboard;
    Counter changes(geoboard.changedSignal());
    geoboard.setAxisVisibilities({{MirrorAxis::Horizontal, ItemVisibility::Always}});
    geoboard.setRightAnglesAsResults(RightAngleTypes::AllRightAngles);
    geoboard.setParallelsVisibility(ItemVisibility::ResultOnly);
    EXPECT_EQ(changes.count, 0);
}

// A clone gets bands of its own and listens to those, so a change in the copy must not reach the
// source.
TEST(GeoboardTests, CopiesAndReadGeoboardsHearOnlyTheirOwnBands)
{
    ThreeBands board;
    board.geoboard->setSelectedRubberBandIndex(1);
    const auto copy = board.geoboard->clone();
    EXPECT_TRUE(*copy == *board.geoboard);
    EXPECT_NE(copy->rubberBand(0), board.a);
    EXPECT_EQ(copy->selectedRubberBandIndex(), 1u);
    Counter sourceChanges(board.geoboard->changedSignal());
    Counter copyChanges(copy->changedSignal());
    copy->rubberBand(0)->setFilled(true);
    EXPECT_EQ(copyChanges.count, 1);
    EXPECT_EQ(sourceChanges.count, 0);

    Geoboard assigned;
    Counter assignedChanges(assigned.changedSignal());
    // Assignment replaces the bands without emitting, keeps the target's listeners and connects
    // the target to its new bands.
    assigned = *board.geoboard;
    EXPECT_EQ(assignedChanges.count, 0);
    assigned.rubberBand(2)->setFilled(true);
    EXPECT_EQ(assignedChanges.count, 1);

    const auto read = readThroughFactory<Geoboard>(writeJsonShared(*board.geoboard));
    // Reading has to connect the bands as well; without that the board would hold the right values
    // yet stay silent.
    Counter readChanges(read->changedSignal());
    read->rubberBand(1)->appendCoords({4, 4});
    EXPECT_EQ(readChanges.count, 1);
}

} // namespace
} // namespace JXV::worksheet::model::test
