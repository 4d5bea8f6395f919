// Rectangles, grid lines and their crossings: emissions, tolerance and copies.

#include "TableCellTestSupport.h"

#include <Tessel/table/Rectangle.h>
#include <Tessel/table/TableXCell.h>

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::AnchorCoords;
using tableX::Coords;
using tableX::Rectangle;
using tableX::TableXVertex;
using tableX::XAnchor;
using tableX::YAnchor;

// NaN compares unequal even to itself, so a setter that looks for a change finds one each time it
// is handed NaN. The NaN steps in these tests count on that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The steps share one rectangle and build on each other, so their order matters. Setting NaN twice
// counts as two changes, and the return to 5 by 6 makes the sizes of the next step equal, which
// leaves only the origin to decide.
TEST(TableRectangle, SettersEmitOncePerCallAndOnlyOnAChange)
{
    Rectangle rectangle({1.0, 2.0}, 3.0, 4.0);
    expectEmissions(rectangle.changedSignal(),
                    {
                        {"same size", [&] { rectangle.setSize(3.0, 4.0); }, 0},
                        {"new width and height", [&] { rectangle.setSize(5.0, 6.0); }, 1},
                        {"NaN width", [&] { rectangle.setSize(kNaN, 6.0); }, 1},
                        {"NaN width again", [&] { rectangle.setSize(kNaN, 6.0); }, 1},
                        {"back from NaN", [&] { rectangle.setSize(5.0, 6.0); }, 1},
                        {"origin 5e-9 off, sizes equal", [&] { rectangle.set(Rectangle({1.0 + 5e-9, 2.0}, 5.0, 6.0)); },
                         0},
                        {"origin 2e-8 off and new size", [&] { rectangle.set(Rectangle({1.0 + 2e-8, 2.5}, 7.0, 8.0)); },
                         1},
                    });
    // Past the tolerance the new origin is taken over exactly, not rounded or blended. An offset
    // of 5e-9 was ignored above while 2e-8 gets through, so the limit lies between the two.
    EXPECT_EQ(rectangle.origin().x, 1.0 + 2e-8);
    EXPECT_EQ(rectangle.origin().y, 2.5);
    EXPECT_EQ(rectangle.width(), 7.0);
    EXPECT_EQ(rectangle.height(), 8.0);

    // The edits differ from the stored 7 by 8 and from each other, so neither can be dropped as no
    // change while the signal is held.
    expectEmissions(rectangle.changedSignal(), holdSteps(
                                                   rectangle.changedSignal(), [&] { rectangle.setSize(1.0, 1.0); },
                                                   [&] { rectangle.setSize(2.0, 2.0); }));
}

TEST(TableRectangle, AFailingListenerNeitherStopsTheOthersNorTheEdit)
{
    // The throwing listener is connected before the counting one, so the count only comes right if
    // the exception is caught for each listener and not around the whole emission.
    Rectangle rectangle({0.0, 0.0}, 1.0, 1.0);
    int heard = 0;
    auto failing = rectangle.changedSignal().connect([] { throw std::runtime_error("listener failed"); });
    auto counting = rectangle.changedSignal().connect([&] { ++heard; });
    EXPECT_NO_THROW(rectangle.setSize(2.0, 3.0));
    EXPECT_NO_THROW(rectangle.set(Rectangle({4.0, 5.0}, 6.0, 7.0)));
    // One emission per edit: the second call changes origin and size together and still tells its
    // listeners once.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(rectangle.origin().x, 4.0);
    EXPECT_EQ(rectangle.height(), 7.0);
}

TEST(TableRectangle, SmallOriginDifferencesKeepTheStoredOrigin)
{
    Rectangle rectangle({1.0, 2.0}, 3.0, 4.0);
    // Both coordinates are off by 5e-9, one up and one down. The stored 1.0 and 2.0 must survive
    // unchanged, otherwise many tiny edits could make the origin drift without a signal.
    rectangle.set(Rectangle({1.0 + 5e-9, 2.0 - 5e-9}, 3.0, 4.0));
    EXPECT_EQ(rectangle.origin().x, 1.0);
    EXPECT_EQ(rectangle.origin().y, 2.0);
    EXPECT_TRUE(sameValues(rectangle, Rectangle({1.0 + 5e-9, 2.0}, 3.0, 4.0)));
    // Sizes have no such tolerance: a width that differs by 1e-12 already makes two rectangles
    // unequal.
    EXPECT_FALSE(sameValues(rectangle, Rectangle({1.0, 2.0}, 3.0 + 1e-12, 4.0)));
}

TEST(TableRectangle, GoldenFileReadsBackWithoutEmissions)
{
    const Rectangle expected({1.0, 2.0}, 3.0, 4.0);
    const Json golden = readGolden("TableRectangle.json");
    // Comparing the dumped text also pins the key order and the way numbers are written, which a
    // comparison of parsed values would let pass.
    EXPECT_EQ(writeJsonShared(expected).dump(), golden.dump());

    Rectangle read;
    // The counter listens before the read, so a count of zero means that reading fills the
    // rectangle silently. Code that needs to react to loaded values cannot wait for this signal.
    SignalCounter counter(read.changedSignal());
    readJsonShared(read, golden);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(sameValues(read, expected));
}

TEST(TableRectangle, ACopyHasItsOwnSignalAndLeavesTheSourceAlone)
{
    Rectangle source({1.0, 2.0}, 3.0, 4.0);
    SignalCounter sourceCounter(source.changedSignal());
    Rectangle copy(source);
    SignalCounter copyCounter(copy.changedSignal());
    // The copy has its own listeners: its edit reaches the counter on the copy and not the one
    // connected to the source before copying.
    copy.setSize(9.0, 9.0);
    EXPECT_EQ(copyCounter.count(), 1);
    EXPECT_EQ(sourceCounter.count(), 0);
    EXPECT_EQ(writeJson(source).dump(), R"({"origin":[1.0,2.0],"width":3.0,"height":4.0})");

    // Assignment takes the copy from 9 by 9 back to 3 by 4 without an emission, and the count
    // stays at 1. A change that listeners must hear has to go through set or setSize.
    copy = source;
    EXPECT_TRUE(sameValues(copy, source));
    EXPECT_EQ(copyCounter.count(), 1);
}

TEST(TableRectangle, BadValuesNameTheirKey)
{
    // Each row holds a key, a bad value for it and a piece of the expected message. A default Json
    // is null, and infinity can be put into a Json number in memory although JSON text has no way
    // to write it.
    expectBadValuesRefused<Rectangle>({
        {"origin", Json::array({1.0}), "out of range"},
        {"origin", Json("1,2"), "305"},
        {"origin", Json::array({1.0, "2"}), "type must be number"},
        {"width", Json("3"), "type must be number"},
        {"width", Json(), "type must be number"},
        {"height", Json(true), "type must be number"},
        {"height", Json(std::numeric_limits<double>::infinity()), "out of range"},
    });
    // A number beyond double is refused where the text is parsed.
    LogCapture capture;
    // The largest double is about 1.8e308, so 1e400 has no finite value. The message has to quote
    // the number as it was written.
    EXPECT_NE(thrownMessage<BaseException>([] { serialization::parseJson(R"({"width": 1e400})"); }).find("1e400"),
              std::string::npos);
}

TEST(TableAnchor, PositionChangesEmitTheNewPositionOnce)
{
    const auto anchor = std::make_shared<XAnchor>(2.0);
    std::vector<double> emitted;
    const nod::scoped_connection connection =
        anchor->positionChangedSignal().connect([&emitted](double position) { emitted.push_back(position); });

    anchor->setPosition(2.0);
    EXPECT_TRUE(emitted.empty());
    anchor->setPosition(3.5);
    EXPECT_EQ(emitted, std::vector<double>{3.5});

    emitted.clear();
    // Going from 3.5 to NaN is a change, and so is NaN to NaN, hence two emissions. They are
    // counted by size because comparing the NaN values themselves would fail.
    anchor->setPosition(kNaN);
    anchor->setPosition(kNaN);
    EXPECT_EQ(emitted.size(), 2u);

    emitted.clear();
    {
        // The inner scope ends the delay: when the delayer is destroyed, the held emission goes
        // out once with the latest position, so 4.0 is never heard and 5.0 is.
        const auto delayer = Signals::SignalDelayer::create(anchor->positionChangedSignal());
        anchor->setPosition(4.0);
        anchor->setPosition(5.0);
        EXPECT_TRUE(emitted.empty());
    }
    EXPECT_EQ(emitted, std::vector<double>{5.0});
}

TEST(TableAnchor, DifferenceIsANewAnchorAndLinesAreTheirObjects)
{
    const auto five = std::make_shared<XAnchor>(5.0);
    const auto two = std::make_shared<XAnchor>(2.0);
    int emissions = 0;
    const nod::scoped_connection connection =
        five->positionChangedSignal().connect([&emissions](double) { ++emissions; });
    // Subtraction builds a separate anchor from the two positions, 5 - 2 = 3. Neither operand
    // moves, so a listener on the first one hears nothing.
    const XAnchor difference = *five - *two;
    EXPECT_EQ(difference.position(), 3.0);
    EXPECT_EQ(five->position(), 5.0);
    EXPECT_EQ(two->position(), 2.0);
    EXPECT_EQ(emissions, 0);

    const YAnchor height = YAnchor(7.0) - YAnchor(1.5);
    EXPECT_EQ(height.position(), 5.5);

    const auto twin = std::make_shared<XAnchor>(5.0);
    const tableX::Anchor* line = twin.get();
    // Both lines lie at 5.0 but are different objects. A grid line is identified by its address
    // and not by its position.
    EXPECT_NE(line, five.get());
}

TEST(TableVertex, FollowsItsAnchorsAndOnlyThem)
{
    const auto x = std::make_shared<XAnchor>(1.0);
    const auto y = std::make_shared<YAnchor>(2.0);
    // The y line is passed first here: the constructor sorts the two by type, so callers may give
    // them in either order.
    const auto vertex = std::make_shared<TableXVertex>(AnchorCoords(y, x));
    EXPECT_EQ(vertex->coords().x(), x);
    EXPECT_EQ(vertex->coords().y(), y);
    EXPECT_EQ(vertex->x(), 1.0);
    EXPECT_EQ(vertex->y(), 2.0);

    const auto otherX = std::make_shared<XAnchor>(8.0);
    // Changing to another line emits nothing, although x jumps from 1.5 to 8.0; only the move of a
    // line is reported. After the change the old line must be disconnected, or its move to 3.0
    // would be counted.
    expectEmissions(vertex->changedSignal(),
                    {
                        {"x moves", [&] { x->setPosition(1.5); }, 1},
                        {"y moves", [&] { y->setPosition(2.5); }, 1},
                        {"put on another x line", [&] { vertex->setCoords(AnchorCoords(otherX, y)); }, 0},
                        {"the old x line moves", [&] { x->setPosition(3.0); }, 0},
                        {"the new x line moves", [&] { otherX->setPosition(9.0); }, 1},
                    });
    EXPECT_EQ(vertex->x(), 9.0);
}

// A line tells each vertex on it once per move, however vertices came, went or changed lines before,
// and a block or a delay of its signal holds the vertices back too.
TEST(TableVertex, ALineTellsEachVertexOnItOnce)
{
    const auto x = std::make_shared<XAnchor>(1.0);
    const auto otherX = std::make_shared<XAnchor>(2.0);
    std::vector<std::shared_ptr<TableXVertex>> vertices;
    std::vector<int> heard;
    std::vector<nod::scoped_connection> listening;
    const auto add = [&] {
        // Each vertex gets a y line of its own, so the shared x line is the one thing that can
        // reach several of them.
        vertices.push_back(std::make_shared<TableXVertex>(AnchorCoords(x, std::make_shared<YAnchor>(0.0))));
        heard.push_back(0);
        const std::size_t index = heard.size() - 1;
        // The listener keeps an index and a reference to the vector, not a pointer to its counter,
        // because later push_back calls may move the counters.
        listening.push_back(vertices.back()->changedSignal().connect([&heard, index] { ++heard[index]; }));
    };
    for (int i = 0; i < 10; ++i)
        add();
    // Seven leave, so the line closes up its list; then others come and one moves off and back.
    for (const std::size_t gone : {0u, 2u, 3u, 5u, 6u, 7u, 9u}) {
        // The entry becomes null but stays in place, so the indices of the vertices, counters and
        // connections go on matching.
        listening[gone].disconnect();
        vertices[gone].reset();
    }
    add();
    add();
    // Vertices 1, 4 and 8 are left, joined by 10 and 11. Vertex 4 goes off and comes back, which
    // must not register it twice, and vertex 8 stays on the other line.
    vertices[4]->setCoords(AnchorCoords(otherX, vertices[4]->coords().y()));
    vertices[4]->setCoords(AnchorCoords(x, vertices[4]->coords().y()));
    vertices[8]->setCoords(AnchorCoords(otherX, vertices[8]->coords().y()));

    x->setPosition(1.5);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1}));
    otherX->setPosition(2.5);
    EXPECT_EQ(heard[8], 1);
    {
        // A blocked move is lost for good: 3.0 adds nothing to the counters, neither now nor after
        // the block ends.
        const auto blocker = Signals::SignalBlocker::create(x->positionChangedSignal());
        x->setPosition(3.0);
    }
    {
        const auto delayer = Signals::SignalDelayer::create(x->positionChangedSignal());
        x->setPosition(4.0);
        x->setPosition(5.0);
        EXPECT_EQ(heard[1], 1);
    }
    // The delayed moves to 4.0 and 5.0 count as one, taking the vertices on the line from 1 to 2.
    // Vertex 8 has its 1 from the other line.
    EXPECT_EQ(heard, (std::vector<int>{0, 2, 0, 0, 2, 0, 0, 0, 1, 0, 2, 2}));

    // A vertex that goes while the line tells the others is not told any more.
    const nod::scoped_connection dropping = vertices[1]->changedSignal().connect([&] { vertices[4].reset(); });
    // Vertex 1 is told first and its listener destroys vertex 4, whose count therefore stays at 2.
    // Vertices 10 and 11 still reach 3, so the line must cope with its list changing while it
    // walks it.
    x->setPosition(6.0);
    EXPECT_EQ(heard, (std::vector<int>{0, 3, 0, 0, 2, 0, 0, 0, 1, 0, 3, 3}));
}

TEST(TableVertex, CopiedCoordinatesSignalOnTheirOwn)
{
    const auto x = std::make_shared<XAnchor>(1.0);
    const auto y = std::make_shared<YAnchor>(2.0);
    AnchorCoords source(x, y);
    const AnchorCoords copy(source);
    SignalCounter sourceCounter(source.changedSignal());
    SignalCounter copyCounter(copy.changedSignal());
    x->setPosition(4.0);
    EXPECT_EQ(sourceCounter.count(), 1);
    EXPECT_EQ(copyCounter.count(), 1);

    // Setting a null line lets go of x without an emission. The copy holds the line by itself and
    // still hears the move to 5.0.
    source.setX(nullptr);
    x->setPosition(5.0);
    EXPECT_EQ(sourceCounter.count(), 1);
    EXPECT_EQ(copyCounter.count(), 2);
}

// A crossing whose line changed before anyone listened follows its present lines only.
TEST(TableVertex, CoordinatesFollowTheLinesTheyHoldWhenFirstAsked)
{
    const auto x = std::make_shared<XAnchor>(1.0);
    const auto otherX = std::make_shared<XAnchor>(3.0);
    const auto y = std::make_shared<YAnchor>(2.0);
    AnchorCoords coords(x, y);
    // The line is exchanged before the signal is asked for the first time, so connecting must use
    // the lines held at that moment and not those from construction.
    coords.setX(otherX);
    SignalCounter counter(coords.changedSignal());
    x->setPosition(4.0);
    EXPECT_EQ(counter.count(), 0);
    otherX->setPosition(5.0);
    y->setPosition(6.0);
    EXPECT_EQ(counter.count(), 2);
    // Assignment emits nothing and keeps the counter connected, but the lines followed are
    // exchanged: the move of the old line is ignored and the one of x raises the count from 2 to
    // 3.
    coords = AnchorCoords(x, y);
    otherX->setPosition(7.0);
    x->setPosition(8.0);
    EXPECT_EQ(counter.count(), 3);
}


// Records what a vertex tells it, into a log shared with the vertex signal's listener.
class LoggingCorner : public TableXVertex::Corner
{
public:
    // The log is held by reference, so it has to outlive the corner. Sharing it with the signal's
    // listener is what makes the order of the two visible.
    explicit LoggingCorner(std::vector<std::string>& log) : m_log(log) {}
    void vertexMoved() override { m_log.push_back("corner"); }

private:
    std::vector<std::string>& m_log;
};

TEST(TableVertex, TellsItsCornersFirstAndHoldsTheirReportsWithTheSignals)
{
    const auto x = std::make_shared<XAnchor>(1.0);
    const auto y = std::make_shared<YAnchor>(2.0);
    TableXVertex vertex(AnchorCoords(x, y));
    std::vector<std::string> log;
    LoggingCorner corner(log);
    vertex.addCorner(&corner);
    x->setPosition(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"corner"})) << "heard before anyone asked for the signal";

    log.clear();
    const nod::scoped_connection listening = vertex.changedSignal().connect([&] { log.push_back("signal"); });
    y->setPosition(2.5);
    EXPECT_EQ(log, (std::vector<std::string>{"corner", "signal"}));

    log.clear();
    {
        const auto blocker = Signals::SignalBlocker::create(vertex.changedSignal());
        x->setPosition(3.0);
    }
    EXPECT_TRUE(log.empty()) << "a blocked vertex tells nobody";
    {
        // Moves of two different lines fall into one delay, yet the corner and the signal are each
        // told once when it ends, still in that order.
        const auto delayer = Signals::SignalDelayer::create(vertex.changedSignal());
        x->setPosition(4.0);
        y->setPosition(5.0);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"corner", "signal"})) << "a delay lets both go once";

    log.clear();
    // Holds are counted. After two of them the first release sends nothing, and the second sends
    // one report for both moves.
    vertex.holdReports();
    vertex.holdReports();
    x->setPosition(6.0);
    y->setPosition(7.0);
    vertex.releaseReports();
    EXPECT_TRUE(log.empty()) << "held while any hold lasts";
    vertex.releaseReports();
    EXPECT_EQ(log, (std::vector<std::string>{"corner", "signal"}));
    log.clear();
    vertex.holdReports();
    vertex.releaseReports();
    vertex.releaseReports();
    EXPECT_TRUE(log.empty()) << "a hold without a move reports nothing, an unmatched release does nothing";

    log.clear();
    LoggingCorner second(log);
    LoggingCorner third(log);
    vertex.addCorner(&second);
    vertex.addCorner(&third);
    // Registering a corner twice is not filtered out: it is then told twice, so one report from
    // second and two from third come before the signal.
    vertex.addCorner(&third);
    vertex.removeCorner(&corner);
    x->setPosition(8.0);
    EXPECT_EQ(log, (std::vector<std::string>{"corner", "corner", "corner", "signal"})) << "one corner gone, one twice";
    log.clear();
    // Each removal takes away one registration, so third has to be removed twice.
    vertex.removeCorner(&third);
    vertex.removeCorner(&third);
    vertex.removeCorner(&second);
    x->setPosition(9.0);
    EXPECT_EQ(log, (std::vector<std::string>{"signal"}));
}

// A cell follows its top-left and bottom-right vertex, and a cell that is gone or has let a vertex go
// hears nothing of it any more.
TEST(TableVertex, CellsFollowTheirTwoCornersWhileTheyHoldThem)
{
    const auto x0 = std::make_shared<XAnchor>(0.0);
    const auto x1 = std::make_shared<XAnchor>(4.0);
    const auto y0 = std::make_shared<YAnchor>(0.0);
    const auto y1 = std::make_shared<YAnchor>(2.0);
    const auto y2 = std::make_shared<YAnchor>(3.0);
    const auto vertex = [](const auto& x, const auto& y) { return std::make_shared<TableXVertex>(AnchorCoords(x, y)); };
    const auto topLeft = vertex(x0, y0);
    const auto topRight = vertex(x1, y0);
    const auto bottomLeft = vertex(x0, y1);
    const auto bottomRight = vertex(x1, y1);
    // The corners are passed in mixed order, and the cell finds out itself which is which. The
    // next cell shares the two bottom vertices as its top corners.
    auto cell = tableX::TableXCell::create(nullptr, bottomRight, topLeft, bottomLeft, topRight);
    auto below = tableX::TableXCell::create(nullptr, bottomLeft, bottomRight, vertex(x0, y2), vertex(x1, y2));
    EXPECT_EQ(cell->shape().height(), 2.0);

    // One line moves both cells: the upper one grows to 2.5 - 0, and the lower one starts at 2.5
    // and keeps 3 - 2.5 = 0.5.
    y1->setPosition(2.5);
    EXPECT_EQ(cell->shape().height(), 2.5) << "through the bottom-right vertex";
    EXPECT_EQ(below->shape().origin().y, 2.5) << "through the top-left vertex";
    EXPECT_EQ(below->shape().height(), 0.5);
    x0->setPosition(-1.0);
    EXPECT_EQ(cell->shape().width(), 5.0);

    const auto x2 = std::make_shared<XAnchor>(10.0);
    // Only this cell gets the new corner, and its width becomes 10 - (-1) = 11. The neighbour
    // stays on the line at 4, which gives it 4 - (-2) = 6 at the end.
    cell->setBottomRight(vertex(x2, y1));
    EXPECT_EQ(cell->shape().width(), 11.0);
    cell.reset();
    // Moving the lines of a gone cell's corners must not reach it.
    x0->setPosition(-2.0);
    y1->setPosition(2.75);
    EXPECT_EQ(below->shape().origin().y, 2.75);
    EXPECT_EQ(below->shape().width(), 6.0);
}

} // namespace
} // namespace JXV::worksheet::model::test
