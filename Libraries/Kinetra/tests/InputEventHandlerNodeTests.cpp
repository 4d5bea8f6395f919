/*
 * Drives an InputEventHandlerNode through steps of pointer events and checks which outputs hold a
 * value afterwards. Sensors are described through inputs named "sensor_" plus a suffix, and a hit
 * shows on the output "clicked_" or "dragged_" plus the same suffix. describe() sets such an
 * input's default; step() hands over the events, runs process() and lists the outputs that hold
 * something. The handler keeps its slots and a drag in progress between steps, so the rows of the
 * drag and source tables build on one another and must stay in order.
 */
#include "KinetraStepHarness.h"
#include "KinetraTestSupport.h"

#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;
using JXV::UniString;

namespace {

using Events = std::vector<std::shared_ptr<const IInputEvent>>;

// Returns the common base type so that one list can mix clicks, drags and other events.
std::shared_ptr<const IInputEvent> click(double x, double y)
{
    return std::make_shared<ClickInputEvent>(Vec2{x, y});
}

// The two flags are independent: both set is a drag that begins and ends in one event, neither is
// a move in between.
std::shared_ptr<const IInputEvent> drag(Vec2 position, Vec2 trans, bool started, bool finished)
{
    return std::make_shared<DragInputEvent>(position, trans, started, finished);
}

// A pointer event the handler does not know.
class HoverInputEvent : public ISensorInputEvent
{
public:
    HoverInputEvent() : ISensorInputEvent(Vec2{0, 0}) {}
};

// An axis-aligned rectangle from (left, top), w wide and h high.
Rectangle box(double left, double top, double w, double h)
{
    // The corners go round the rectangle: box(20, 0, 5, 5) gives (20,0), (20,5), (25,5), (25,0).
    return Rectangle({left, top}, {left, top + h}, {left + w, top + h}, {left + w, top});
}

// One row of a sensor table. The suffix ties input to output: "1" is described at sensor_1 and
// reports at clicked_1 or dragged_1.
struct Sensor
{
    std::string suffix;
    SensorType type;
    Rectangle bounds;
    int z;
};

void describe(InputEventHandlerNode& handler, const Sensor& sensor)
{
    // inputSlot() makes the slot when it is missing, and a second call for the same suffix
    // replaces the default. On a connected input the default counts only while no source holds a
    // value.
    handler.inputSlot("sensor_" + sensor.suffix)->setDefaultValue(SensorDescription{sensor.type, sensor.bounds, sensor.z});
}

// The outputs holding a value after one step of the events, as "clicked_1" or "dragged_2 (3,4) started".
std::vector<std::string> step(InputEventHandlerNode& handler, const Events& events)
{
    // Replaces whatever was pending, so a step sees exactly the events given here.
    handler.pendingEvents = events;
    handler.process();
    // process() has to use up the list itself; the next assignment would otherwise hide leftovers.
    EXPECT_TRUE(handler.pendingEvents.empty());
    std::vector<std::string> set;
    // Results come in the order of outputSlots(), not in that of the events.
    for (const auto& [name, slot] : handler.outputSlots()) {
        // The slot's value type, not its name, tells a click output from a drag output.
        if (const auto clicked = std::dynamic_pointer_cast<OutputSlot<bool>>(slot)) {
            // A click output is expected to hold true or nothing, so a held false is spelled out
            // and makes the comparison fail.
            if (const auto value = clicked->value())
                set.push_back(name + (*value ? "" : " false"));
        } else if (const auto dragged = std::dynamic_pointer_cast<OutputSlot<DragData>>(slot)) {
            // Json prints a double with its fraction, so a translation of (40, 2) reads
            // "(40.0,2.0)" in the expected texts.
            if (const auto value = dragged->value())
                set.push_back(name + " (" + Json(value->trans.x).dump() + "," + Json(value->trans.y).dump() + ")" +
                              (value->started ? " started" : ""));
        }
    }
    return set;
}

using Outputs = std::vector<std::string>;

} // namespace

TEST(InputEventHandlerNodeTest, SlotsAreMadeOnDemandByTheirPrefixes)
{
    InputEventHandlerNode handler;
    EXPECT_TRUE(handler.inputSlots().empty());
    EXPECT_TRUE(handler.outputSlots().empty());

    // The suffix may be empty or no number at all, and asking twice must give the same slot.
    for (const char* name : {"sensor_", "sensor_0", "sensor_abc", "sensor_007"})
        EXPECT_EQ(handler.inputSlot(name), handler.inputSlot(name)) << name;
    // Eight calls with four names leave four slots, "sensor_007" being a name of its own.
    EXPECT_EQ(handler.inputSlots().size(), 4u);
    // The prefix needs its underscore and its exact case, and an output prefix is no input.
    for (const char* name : {"sensorX", "sensor", "", "Sensor_1", "clicked_1"})
        expectThrowWithWarning([&] { handler.inputSlot(name); }, "Invalid slot id format", "inputSlot");

    // The first path element makes the slot; the rest is then searched among its sub-slots.
    EXPECT_NE(handler.outputSlot({"clicked_4", "not", "int"}), nullptr);
    EXPECT_NE(handler.outputSlot({"dragged_1", "trans", "x"}), nullptr);
    EXPECT_NE(handler.outputSlot({"dragged_1", "started", "int"}), nullptr);
    EXPECT_NE(handler.outputSlot({"clicked_", "hasValue"}), nullptr);
    // The last two rows depend on the slots made above: clicked_4 rules out dragged_4, and
    // dragged_1 rules out clicked_1, since a suffix serves either clicks or drags.
    const struct
    {
        SlotPath path;
        std::string message;
    } refused[] = {
        {{}, "Invalid slot id format"},
        {{"clicked"}, "Invalid slot id format"},
        {{"dragged"}, "Invalid slot id format"},
        {{"pressed_1"}, "Invalid slot id format"},
        {{"dragged_4"}, "Slot with id: clicked_4 already exists and blocks this number."},
        {{"clicked_1", "int"}, "Slot with id: dragged_1 already exists and blocks this number."},
    };
    for (const auto& [path, message] : refused)
        expectThrowWithWarning([&] { handler.outputSlot(path); }, message, "outputSlot");

    // A missing sub-slot fails in the runtime's search; the slot itself is made first and stays.
    EXPECT_THROW(handler.outputSlot({"clicked_9", "trans"}), KinetraException);
    EXPECT_EQ(handler.outputSlots().count("clicked_9"), 1u);
    // The const lookups only find.
    EXPECT_THROW(std::as_const(handler).outputSlot({"clicked_8"}), KinetraException);
    EXPECT_THROW(std::as_const(handler).inputSlot("sensor_8"), KinetraException);
    // These are clicked_4, dragged_1, clicked_ and clicked_9; neither the refused paths nor the
    // const lookups added one.
    EXPECT_EQ(handler.outputSlots().size(), 4u);
}

TEST(InputEventHandlerNodeTest, IsTheOneSystemNodeItsEntryDescribes)
{
    const SensorDescription description{SensorType::DragSensor, Rectangle(10, 20), 3};
    // The text after the colon and the given id must have no effect: the node takes its fixed id,
    // and the entry written below shows the bare type.
    const auto node = nodeFromJson(
        {{"type", "inputEventHandler:anything"}, {"id", "ignored"}, {"name", "pointer"}, {"I:sensor_2", description}});
    ASSERT_NE(std::dynamic_pointer_cast<InputEventHandlerNode>(node), nullptr);
    EXPECT_EQ(node->id(), UniString("inputEventHandler"));
    EXPECT_EQ(node->persistentID(), UniString("S:inputEventHandler"));
    EXPECT_TRUE(node->isAtomic());
    EXPECT_TRUE(node->isSystemNode());
    // The persistent ID derives from the type, so it cannot be replaced by a numbered one.
    expectThrowWithWarning([&] { node->setPersistentID(UniString("N:1")); }, "Persistent ID of system nodes are const");
    EXPECT_EQ(nodeToJson(*node), (Json{{"type", "inputEventHandler"},
                                       {"id", "inputEventHandler"},
                                       {"name", "pointer"},
                                       {"I:sensor_2", description}}));

    // Equal by name and sensor defaults.
    const auto again = nodeFromJson(nodeToJson(*node));
    EXPECT_TRUE(node->equals(*again));
    // Only z changes, from 3 to 4, which is enough to make the nodes differ.
    again->inputSlot("sensor_2")->setDefaultValue(SensorDescription{SensorType::DragSensor, Rectangle(10, 20), 4});
    EXPECT_FALSE(node->equals(*again));
    EXPECT_FALSE(node->equals(*TestSystemNode::create()));

    // Called directly with a foreign type, the factory itself must refuse instead of building a
    // handler under the wrong name.
    expectThrowWithWarning([] { InputEventHandlerNodeFactory().internalCreateNode("camera", std::nullopt, Json::object()); },
                           "Node type 'camera' is not of expected type 'inputEventHandler'.", "internalCreateNode");
}

TEST(InputEventHandlerNodeTest, HostileEntriesFailClearly)
{
    // Valid bounds, so that the z of 1e12 is the one thing wrong in the case that uses them.
    const Json bounds = Rectangle(1, 1);
    // A bad entry has to fail while it is read, not at the first click. Unknown keys are refused
    // too, and nextSensorNo is among them although the node has a member of that name.
    const struct
    {
        Json entry;
        std::string message;
    } cases[] = {
        {{{"I:value", true}}, "Invalid slot id format"},
        {{{"I:sensor_x", 5}}, "[json.exception.type_error.305] cannot use operator[] with a string argument with number"},
        {{{"I:sensor_x", nullptr}}, "[json.exception.type_error.305] cannot use operator[] with a string argument with null"},
        {{{"I:sensor_x", {{"type", "clickSensor"}, {"z", 1}}}}, "[json.exception.out_of_range.403] key 'bounds' not found"},
        {{{"I:sensor_x", {{"type", "dragSensor"}, {"bounds", bounds}, {"z", 1e12}}}},
         "Number '1e+12' of 'z' is outside the int range"},
        {{{"I:sensor_x", {{"type", "dragSensor"}, {"bounds", "wide"}, {"z", 1}}}},
         "[json.exception.type_error.302] type must be object, but is string"},
        {{{"durationMs", 1e12}}, "Property 'durationMs' not found in anonymous node"},
        {{{"nextSensorNo", 3}}, "Property 'nextSensorNo' not found in anonymous node"},
    };
    for (const auto& [entry, message] : cases) {
        // Starts from the bare type and adds the faulty key, so nothing else can cause the
        // failure.
        Json full = {{"type", "inputEventHandler"}};
        full.update(entry);
        // Some refusals come from the JSON library and others from the node's reader, hence the
        // catch by std::exception and the comparison of the whole message.
        try {
            nodeFromJson(full);
            ADD_FAILURE() << full.dump() << " was read";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), message) << full.dump();
        }
    }
}

TEST(InputEventHandlerNodeTest, AClickHitsTheHighestZThenTheFirstNameInByteOrder)
{
    const Rectangle square = box(0, 0, 10, 10);
    // A square standing on its corner inside the 10 by 10 one, centred on (5,5). A point is inside
    // when its horizontal and vertical distances from the centre add up to at most 5: (5,1) gives
    // 0 + 4 and hits, (1,1) gives 4 + 4 and misses although it lies within the outer square.
    const Rectangle turned({5, 0}, {0, 5}, {5, 10}, {10, 5});
    // Rows with equal z describe the later name first, so the winner cannot come from the order of
    // creation. "10" precedes "2" because names compare byte by byte. The INT_MIN row catches a
    // search that starts at the lowest int and accepts only something greater.
    const struct
    {
        const char* what;
        std::vector<Sensor> sensors;
        Vec2 at;
        Outputs expected;
    } cases[] = {
        {"higher z wins",
         {{"1", SensorType::ClickSensor, square, 5}, {"2", SensorType::ClickSensor, square, 2}},
         {5, 5},
         {"clicked_1"}},
        {"higher z wins when named later",
         {{"1", SensorType::ClickSensor, square, 2}, {"2", SensorType::ClickSensor, square, 5}},
         {5, 5},
         {"clicked_2"}},
        {"equal z: first name", {{"2", SensorType::ClickSensor, square, 1}, {"1", SensorType::ClickSensor, square, 1}}, {5, 5}, {"clicked_1"}},
        {"equal z: byte order", {{"2", SensorType::ClickSensor, square, 1}, {"10", SensorType::ClickSensor, square, 1}}, {5, 5}, {"clicked_10"}},
        {"negative z compared signed",
         {{"1", SensorType::ClickSensor, square, -5}, {"2", SensorType::ClickSensor, square, -3}},
         {5, 5},
         {"clicked_2"}},
        {"lowest z alone is hit", {{"1", SensorType::ClickSensor, square, INT_MIN}}, {5, 5}, {"clicked_1"}},
        {"a higher z that misses does not block",
         {{"1", SensorType::ClickSensor, square, 1}, {"2", SensorType::ClickSensor, box(20, 20, 5, 5), 9}},
         {5, 5},
         {"clicked_1"}},
        {"edges and corners inside", {{"1", SensorType::ClickSensor, square, 0}}, {10, 10}, {"clicked_1"}},
        {"just outside", {{"1", SensorType::ClickSensor, square, 0}}, {10.000001, 5}, {}},
        {"turned rectangle", {{"1", SensorType::ClickSensor, turned, 0}}, {5, 1}, {"clicked_1"}},
        {"outside a turned rectangle's corner", {{"1", SensorType::ClickSensor, turned, 0}}, {1, 1}, {}},
        {"a drag sensor is no click target",
         {{"1", SensorType::DragSensor, square, 9}, {"2", SensorType::ClickSensor, box(20, 0, 5, 5), 0}},
         {5, 5},
         {}},
        {"empty suffix", {{"", SensorType::ClickSensor, square, 0}}, {5, 5}, {"clicked_"}},
    };
    for (const auto& [what, sensors, at, expected] : cases) {
        // A fresh handler for each row keeps slots and values of earlier rows out of the result.
        InputEventHandlerNode handler;
        for (const Sensor& sensor : sensors)
            describe(handler, sensor);
        EXPECT_EQ(step(handler, {click(at.x, at.y)}), expected) << what;
        EXPECT_EQ(step(handler, {}), Outputs{}) << what << ": a click lasts one step";
    }
}

TEST(InputEventHandlerNodeTest, ADragFeedsItsFirstHitUntilItFinishes)
{
    InputEventHandlerNode handler;
    describe(handler, {"3", SensorType::DragSensor, box(0, 0, 10, 10), 0});
    // Covers the same area with a higher z, yet must not take the drag away: drags look for drag
    // sensors only.
    describe(handler, {"4", SensorType::ClickSensor, box(0, 0, 10, 10), 7});
    const Vec2 inside{5, 5};
    const Vec2 outside{50, 50};
    // The steps run on one handler. The bounds matter only for an event that starts a drag; after
    // that the target stays fixed wherever the pointer goes. dragging is what dragTarget() must
    // report after the step, which is already false when the finishing event has delivered its
    // value. In the last row the click at (50,50) misses without undoing the earlier hit on
    // clicked_4.
    const struct
    {
        const char* what;
        Events events;
        Outputs expected;
        bool dragging;
    } steps[] = {
        {"start inside", {drag(inside, {0, 0}, true, false)}, {"dragged_3 (0.0,0.0) started"}, true},
        {"moves on outside the bounds", {drag(outside, {40, 2}, false, false)}, {"dragged_3 (40.0,2.0)"}, true},
        {"a later event of the step wins",
         {drag(outside, {41, 2}, false, false), drag(outside, {42, 2}, false, false)},
         {"dragged_3 (42.0,2.0)"},
         true},
        {"a step without events", {}, {}, true},
        {"the finishing event still arrives", {drag(outside, {60, 0}, false, true)}, {"dragged_3 (60.0,0.0)"}, false},
        {"after the finish", {drag(inside, {1, 1}, false, false)}, {}, false},
        {"started and finished at once", {drag(inside, {0, 0}, true, true)}, {"dragged_3 (0.0,0.0) started"}, false},
        {"nothing in progress after it", {drag(inside, {3, 3}, false, false)}, {}, false},
        {"start again", {drag(inside, {0, 0}, true, false)}, {"dragged_3 (0.0,0.0) started"}, true},
        {"a start that misses ends the drag", {drag(outside, {0, 0}, true, false)}, {}, false},
        {"what follows a missed start", {drag(inside, {5, 5}, false, false), drag(inside, {6, 6}, false, true)}, {}, false},
        {"clicks and drags in one step",
         {click(5, 5), drag(inside, {1, 0}, true, false), click(50, 50)},
         {"clicked_4", "dragged_3 (1.0,0.0) started"},
         true},
    };
    for (const auto& [what, events, expected, dragging] : steps) {
        EXPECT_EQ(step(handler, events), expected) << what;
        EXPECT_EQ(handler.dragTarget().has_value(), dragging) << what;
    }
}

TEST(InputEventHandlerNodeTest, OnlySensorsWithADescriptionCanBeHit)
{
    StepHarness harness;
    const auto source = harness.source<SensorDescription>("description");
    auto handler = std::make_shared<InputEventHandlerNode>();
    // sensor_0 gets no default, so it has a description only while the source holds one.
    attach(source, {"value"}, handler, "sensor_0");
    const Json description = SensorDescription{SensorType::ClickSensor, box(0, 0, 10, 10), 0};

    // Going back and forth shows that a description withdrawn by its source is forgotten and one
    // offered again is picked up.
    const struct
    {
        Json offered;
        Outputs expected;
    } steps[] = {{nullptr, {}}, {description, {"clicked_0"}}, {nullptr, {}}, {description, {"clicked_0"}}};
    for (const auto& [offered, expected] : steps) {
        source->offer(offered);
        // The source has to run before the handler's step, as offer() alone only prepares the
        // value.
        source->process();
        EXPECT_EQ(step(*handler, {click(5, 5)}), expected) << offered.dump();
    }
    // An output nobody connected was made on the spot.
    EXPECT_EQ(handler->outputSlots().size(), 1u);
}

TEST(InputEventHandlerNodeTest, KeptDescriptionsFollowEveryChangeOfWhatFeedsThem)
{
    StepHarness harness;
    const auto first = harness.source<SensorDescription>("first");
    const auto second = harness.source<SensorDescription>("second");
    const auto third = harness.source<SensorDescription>("third");
    auto handler = std::make_shared<InputEventHandlerNode>();
    // sensor_0 has one source and a default, sensor_1 only a default, sensor_2 two sources.
    auto toFirst = attach(first, {"value"}, handler, "sensor_0");
    // The default lies at 40 to 50, away from the source's boxes, so the place of a hit tells
    // which description is in force.
    describe(*handler, {"0", SensorType::ClickSensor, box(40, 0, 10, 10), 0});
    attach(second, {"value"}, handler, "sensor_2");
    attach(third, {"value"}, handler, "sensor_2");
    // The boxes are 10 by 10 with their top at 0, so a click at (left + 5, 5) meets the one meant.
    const auto described = [](SensorType type, double left, int z) {
        return Json(SensorDescription{type, box(left, 0, 10, 10), z});
    };
    const auto offer = [](const std::shared_ptr<StepSourceNode<SensorDescription>>& source, const Json& value) {
        source->offer(value);
        source->process();
    };

    // Each row changes something and then clicks, on top of what the rows before it left behind.
    // For example, sensor_0 at z 9 covers sensor_1 at z 3, and once sensor_0 becomes a drag sensor
    // the same click falls through to clicked_1. With two sources on sensor_2 the one attached
    // first wins: third's box at 80 is hit until second offers one at 100, and then (85,5) misses.
    const struct
    {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        Outputs expected;
    } steps[] = {
        {"the source's description", [&] { offer(first, described(SensorType::ClickSensor, 0, 0)); }, {5, 5}, {"clicked_0"}},
        {"nothing changed", [] {}, {5, 5}, {"clicked_0"}},
        {"moved away", [&] { offer(first, described(SensorType::ClickSensor, 20, 0)); }, {5, 5}, {}},
        {"found where it went", [] {}, {25, 5}, {"clicked_0"}},
        {"a default above it",
         [&] { describe(*handler, {"1", SensorType::ClickSensor, box(20, 0, 10, 10), 3}); },
         {25, 5},
         {"clicked_1"}},
        {"raised over the default", [&] { offer(first, described(SensorType::ClickSensor, 20, 9)); }, {25, 5}, {"clicked_0"}},
        {"the same value again", [&] { offer(first, described(SensorType::ClickSensor, 20, 9)); }, {25, 5}, {"clicked_0"}},
        {"turned into a drag sensor", [&] { offer(first, described(SensorType::DragSensor, 20, 9)); }, {25, 5}, {"clicked_1"}},
        {"an unset source shows the default", [&] { offer(first, nullptr); }, {45, 5}, {"clicked_0"}},
        {"and the default changes", [&] { describe(*handler, {"0", SensorType::ClickSensor, box(60, 0, 10, 10), 0}); }, {65, 5}, {"clicked_0"}},
        {"set again, the default steps back", [&] { offer(first, described(SensorType::ClickSensor, 0, 0)); }, {65, 5}, {}},
        {"the first of two sources holding one", [&] { offer(third, described(SensorType::ClickSensor, 80, 0)); }, {85, 5}, {"clicked_2"}},
        {"the earlier source takes over", [&] { offer(second, described(SensorType::ClickSensor, 100, 0)); }, {85, 5}, {}},
        {"disconnected, the default is back", [&] { toFirst->disconnect(); }, {65, 5}, {"clicked_0"}},
    };
    for (const auto& [what, change, at, expected] : steps) {
        change();
        EXPECT_EQ(step(*handler, {click(at.x, at.y)}), expected) << what;
    }

    // An output given a value between steps holds none after the next one.
    handler->INode::outputSlot<bool>({"clicked_2"})->setValue(true);
    // The value was set from outside and no event touches that output, so clearing must not be
    // limited to outputs the handler has just hit.
    EXPECT_EQ(step(*handler, {}), Outputs{});
}

// Many sensors, most fed by description outputs, some by defaults alone: crowded, overlapping, turned,
// reduced to a point, covering everything, moving between clicks. Each click hits what the rule gives
// when read over every sensor in name order.
TEST(InputEventHandlerNodeTest, ManySensorsHitWhatTheRuleOverAllOfThemGives)
{
    // The fixed seed makes a failure repeatable; the standard defines this generator's sequence
    // exactly.
    std::minstd_rand random(7);
    // Scales a draw linearly to the range from low to high. std::uniform_real_distribution could
    // give other numbers with another standard library.
    const auto uniform = [&random](double low, double high) {
        return low + (high - low) * (double(random()) / double(std::minstd_rand::max()));
    };
    // The number picks the special shapes through its remainders, and the draws supply place, size
    // and z. Later checks override earlier ones, so number 0 is not a point but covers everything,
    // and being divisible by 4 it is a drag sensor.
    const auto someSensor = [&](std::size_t number) {
        const double size = number % 17 == 0 ? 0.0 : uniform(1, 40);
        // Braces evaluate their elements from left to right, which keeps the order of the draws
        // fixed.
        const Vec2 corner{uniform(0, 200), uniform(0, 200)};
        Rectangle bounds = box(corner.x, corner.y, size, size * 0.7);
        // Size 10 at corner (50,50) gives (50,50), (40,60), (50,70) and (60,60).
        if (number % 5 == 0) // turned by a quarter of a right angle, or more
            bounds = Rectangle(corner, corner + Vec2{-size, size}, corner + Vec2{0, 2 * size}, corner + Vec2{size, size});
        if (number % 61 == 0)
            bounds = box(-1000, -1000, 3000, 3000);
        const SensorType type = number % 4 == 0 ? SensorType::DragSensor : SensorType::ClickSensor;
        // Five possible z values among 300 sensors make ties common, so the rule on names is
        // exercised as well.
        return SensorDescription{type, bounds, static_cast<int>(random() % 5)};
    };

    StepHarness harness;
    auto handler = std::make_shared<InputEventHandlerNode>();
    constexpr std::size_t count = 300;
    std::vector<std::shared_ptr<StepSourceNode<SensorDescription>>> sources;
    // The model that expectedHit reads. It has to be updated with each change to a source, or the
    // comparison loses its meaning.
    std::map<std::string, std::optional<SensorDescription>> described; // by input name, in byte order
    for (std::size_t number = 0; number < count; ++number) {
        const std::string suffix = std::to_string(number);
        const SensorDescription description = someSensor(number);
        // Multiples of 9 have a default and no source. Among the others, multiples of 13 start
        // with a source that holds nothing.
        if (number % 9 == 0) {
            describe(*handler, {suffix, description.type, description.bounds, description.z});
        } else {
            // The name keeps the suffix after one letter, from which the move loop below recovers
            // the input's name.
            sources.push_back(harness.source<SensorDescription>("s" + suffix));
            attach(sources.back(), {"value"}, handler, "sensor_" + suffix);
            sources.back()->offer(number % 13 == 0 ? std::nullopt : std::optional<SensorDescription>(description));
            sources.back()->process();
        }
        // Number 117 is divisible by both 9 and 13: it has a default and therefore a description.
        described["sensor_" + suffix] = number % 9 != 0 && number % 13 == 0 ? std::nullopt : std::optional(description);
    }
    // A plain scan in name order, independent of how the handler searches. A later sensor replaces
    // the best only with a greater z, so of two hits with z 3 the first name stays. Testing best
    // first keeps the initial bestZ of 0 from ruling anything out.
    const auto expectedHit = [&described](const Vec2& point) {
        std::optional<std::string> best;
        int bestZ = 0;
        for (const auto& [name, description] : described) {
            if (!description || description->type != SensorType::ClickSensor || (best && description->z <= bestZ))
                continue;
            if (description->bounds.contains(point)) {
                // Skips the seven characters of "sensor_".
                best = "clicked_" + name.substr(7);
                bestZ = description->z;
            }
        }
        return best ? Outputs{*best} : Outputs{};
    };

    std::size_t hits = 0;
    for (int round = 0; round < 4; ++round) {
        for (int clicks = 0; clicks < 150; ++clicks) {
            // Corners of sensors as well as points anywhere, a few outside them all.
            Vec2 point{uniform(-10, 250), uniform(-10, 250)};
            // Every third click aims at a sensor's first corner, where the edge itself has to
            // count as inside. If the chosen sensor has no description, the random point stays.
            if (clicks % 3 == 0) {
                const auto& description = std::next(described.begin(), random() % count)->second;
                if (description)
                    point = description->bounds.a();
            }
            const Outputs expected = expectedHit(point);
            // The expected list has one entry or none, so this counts the hits.
            hits += expected.size();
            EXPECT_EQ(step(*handler, {click(point.x, point.y)}), expected)
                << "round " << round << " at " << point.x << "," << point.y;
        }
        // Some sensors move, some lose their description, some get one back.
        for (std::size_t index = round; index < sources.size(); index += 7) {
            // Drops the leading "s" of the source's name. The position in sources cannot serve as
            // the number, because multiples of 9 have no source: sources[7] belongs to sensor_8.
            const std::string name = "sensor_" + sources[index]->name().value_or("").substr(1);
            // Built from the index and not from the sensor's own number, so the type can change as
            // well: sensor_8 starts as a drag sensor and becomes a click sensor through index 7.
            const auto moved = index % 3 == 0 ? std::nullopt : std::optional(someSensor(index));
            sources[index]->offer(moved);
            sources[index]->process();
            // The key exists already, so the map keeps its 300 entries and the random pick above
            // stays in range.
            described[name] = moved;
        }
    }
    // Guards against a run in which nearly every click misses and the comparison proves little;
    // 600 clicks are made.
    EXPECT_GT(hits, 100u) << "the clicks should mostly land on sensors";
}

TEST(InputEventHandlerNodeTest, FoldsOnlyWhileNoSensorHasTakenANumber)
{
    InputEventHandlerNode handler;
    EXPECT_TRUE(handler.resolve());
    // Nothing else changes between the two calls, so the counter alone turns the result.
    ++handler.nextSensorNo;
    EXPECT_FALSE(handler.resolve());
}

TEST(InputEventHandlerNodeTest, AFailingStepEmptiesItsPendingListSoTheNextStepRuns)
{
    InputEventHandlerNode handler;
    describe(handler, {"1", SensorType::ClickSensor, box(0, 0, 10, 10), 0});
    describe(handler, {"2", SensorType::ClickSensor, box(20, 0, 10, 10), 0});
    // Takes the suffix 2 for drags, so a click on sensor 2 cannot make its output later in this
    // test.
    handler.outputSlot({"dragged_2"});

    // Events of other kinds are skipped; an unknown pointer event fails after what came before it.
    const auto page = std::make_shared<PageControlEvent>(3);
    // The page event and the null entry are passed over, the first click counts, and the hover
    // event ends the step before the last click.
    handler.pendingEvents = {page, nullptr, click(5, 5), std::make_shared<HoverInputEvent>(), click(5, 5)};
    expectThrowWithWarning([&] { handler.process(); }, "Unknown sensor input event", "process");
    EXPECT_TRUE(handler.pendingEvents.empty());
    // The hit made before the failure stays visible; it is not rolled back.
    EXPECT_EQ(handler.outputSlot<bool>({"clicked_1"})->value(), true);
    EXPECT_EQ(step(handler, {click(5, 5)}), Outputs{"clicked_1"});

    // A hit whose click output is blocked by the drag output of its number.
    handler.pendingEvents = {click(5, 5), click(25, 5), click(5, 5)};
    // The second click hits sensor 2 and fails on its output, after the first has already set
    // clicked_1.
    expectThrowWithWarning([&] { handler.process(); }, "Slot with id: dragged_2 already exists and blocks this number.",
                           "outputSlot");
    EXPECT_TRUE(handler.pendingEvents.empty());
    // A step without a pointer event still clears the clicked_1 value that the failed step left
    // behind.
    EXPECT_EQ(step(handler, {page}), Outputs{});
    EXPECT_EQ(step(handler, {click(5, 5)}), Outputs{"clicked_1"});
}
