/*
 * Checks how a record of three boolean flags is written to JSON, signals its changes, and behaves
 * when copied, assigned or held in an optional. The log connects to one record's signals and
 * gathers names in firing order; a test changes flags, then takes the names, which empties the log
 * for the next step. Written records are compared as dumped text, so key order counts as well as
 * the values.
 */
#include <Tessel/ZaptBehavior.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <Serialization/SerializationProperty.h>

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

// Records which flag signals fired, in order.
class FlagLog
{
public:
    // The slots capture this, so a log must stay where it was built for as long as it is
    // connected.
    explicit FlagLog(const ZaptBehavior& behavior)
        : m_invisible(behavior.invisibleAtStartChangedSignal().connect([this] { m_names.push_back("invisible"); })),
          m_toggle(behavior.visibilityToggleChangedSignal().connect([this] { m_names.push_back("toggle"); })),
          m_draggable(behavior.draggableChangedSignal().connect([this] { m_names.push_back("draggable"); }))
    {
    }
    std::vector<std::string> take() { return std::exchange(m_names, {}); }

private:
    // Declared before the connections, so it is destroyed after them and no slot can append to a
    // dead vector.
    std::vector<std::string> m_names;
    nod::scoped_connection m_invisible;
    nod::scoped_connection m_toggle;
    nod::scoped_connection m_draggable;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// How an item keeps the record: an optional value under "behavior".
class Holder : public serialization::AbstractSerializationPropContainer
{
public:
    std::optional<ZaptBehavior> behavior;

private:
    // An empty optional is passed through in both directions, so the setter can also clear the
    // record.
    serialization::SerializationProperty<std::optional<ZaptBehavior>> m_propYbehavior{
        this, "behavior", [this] { return behavior; },
        [this](const std::optional<ZaptBehavior>& value) { behavior = value; }};
};

TEST(ZaptBehaviorTests, WritesThreeFlagsWithoutAType)
{
    EXPECT_EQ(writeJson(ZaptBehavior()).dump(),
              R"({"invisibleAtStart":false,"visibilityToggle":false,"draggable":false})");

    ZaptBehavior expected;
    expected.setInvisibleAtStart(true);
    expected.setDraggable(true);
    const Json golden = readGolden("ZaptBehavior.json");
    EXPECT_EQ(writeJson(expected).dump(), golden.dump());

    ZaptBehavior read;
    FlagLog log(read);
    readJson(read, golden);
    // Reading turned two flags on while the log was connected, yet no signal may fire.
    EXPECT_THAT(log.take(), IsEmpty());
    EXPECT_TRUE(read.invisibleAtStart());
    EXPECT_FALSE(read.visibilityToggle());
    EXPECT_TRUE(read.draggable());
}

TEST(ZaptBehaviorTests, EachFlagEmitsItsOwnSignal)
{
    ZaptBehavior behavior;
    FlagLog log(behavior);
    behavior.setDraggable(false);
    // The flag is false from the start, so setting false changes nothing and stays silent.
    EXPECT_THAT(log.take(), IsEmpty());
    behavior.setVisibilityToggle(true);
    behavior.setVisibilityToggle(true);
    EXPECT_THAT(log.take(), ElementsAre("toggle"));

    ZaptBehavior other;
    other.setInvisibleAtStart(true);
    other.setDraggable(true);
    other.setVisibilityToggle(true);
    behavior = other;
    // Assignment compares flag by flag: visibilityToggle was already true on both sides, so its
    // signal is missing here.
    EXPECT_THAT(log.take(), ElementsAre("invisible", "draggable"));
    behavior = other;
    EXPECT_THAT(log.take(), IsEmpty());
}

TEST(ZaptBehaviorTests, CopiesGetSignalsOfTheirOwn)
{
    ZaptBehavior source;
    source.setDraggable(true);
    FlagLog sourceLog(source);
    ZaptBehavior copy(source);
    EXPECT_TRUE(copy.draggable());
    copy.setDraggable(false);
    copy.setInvisibleAtStart(true);
    // The copy was made while the log was connected to the source; its changes must not reach that
    // log.
    EXPECT_THAT(sourceLog.take(), IsEmpty());
    EXPECT_TRUE(source.draggable());
    EXPECT_EQ(writeJson(copy).dump(), R"({"invisibleAtStart":true,"visibilityToggle":false,"draggable":false})");
}

TEST(ZaptBehaviorTests, BlockedAndDelayedSignals)
{
    ZaptBehavior behavior;
    FlagLog log(behavior);
    {
        const auto blocker = Signals::SignalBlocker::create(behavior.draggableChangedSignal());
        behavior.setDraggable(true);
    }
    EXPECT_TRUE(behavior.draggable());
    // A change made under the blocker is kept but its signal is dropped, not sent later when the
    // blocker goes.
    EXPECT_THAT(log.take(), IsEmpty());
    {
        const auto delayer = Signals::SignalDelayer::create(behavior.invisibleAtStartChangedSignal());
        behavior.setInvisibleAtStart(true);
        behavior.setInvisibleAtStart(false);
        behavior.setInvisibleAtStart(true);
        EXPECT_THAT(log.take(), IsEmpty());
    }
    // Three changes under the delayer come out as one signal once it is destroyed.
    EXPECT_THAT(log.take(), ElementsAre("invisible"));
}

TEST(ZaptBehaviorTests, IsKeptAsAnOptionalValue)
{
    Holder holder;
    // An empty optional leaves out the key instead of writing null.
    EXPECT_EQ(writeJson(holder).dump(), "{}");
    holder.behavior.emplace();
    holder.behavior->setVisibilityToggle(true);
    const Json json = writeJson(holder);
    EXPECT_EQ(json.dump(), R"({"behavior":{"invisibleAtStart":false,"visibilityToggle":true,"draggable":false}})");

    Holder read;
    readJson(read, json);
    ASSERT_TRUE(read.behavior);
    EXPECT_TRUE(read.behavior->visibilityToggle());
    EXPECT_TRUE(read.differingProperties(holder, false).empty());
    read.behavior->setDraggable(true);
    EXPECT_EQ(read.differingProperties(holder, false), std::vector<std::string>{"behavior"});

    // A missing key resets the value that was there before.
    readJson(read, Json::object());
    EXPECT_FALSE(read.behavior);
}

} // namespace
} // namespace JXV::worksheet::model::test
