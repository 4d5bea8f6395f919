/*
 * Drives animation nodes through a StepHarness and compares their outputs with a table after each
 * step. A step pairs the inputs built by at(), a clock time and the controls pressed, with the
 * outputs built by shows(), or with frozen where no output has a value. fedAnimation() creates the
 * sources those inputs name, so it has to run before the first step. Position, direction and the
 * last clock time live in the node and carry over from row to row, which is why the tables are run
 * in order on a node made for that case.
 */
#include "MediaNodeTestSupport.h"

#include <Kinetra/nodes/AnimationNodeFactory.h>

#include <gtest/gtest.h>

#include <climits>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// Each name serves both as the name of a source and as the name of the animation's input slot.
// fedAnimation() connects them and at() writes them, so a control missing here would be neither
// fed nor reset.
const char* const CONTROLS[] = {"playForward", "playBackwards", "pause", "stop"};

// An animation made from entry, its clock fed by the source "t" and its controls by sources of their
// own names.
std::shared_ptr<INode> fedAnimation(StepHarness& harness, const Json& entry)
{
    const auto animation = harness.add(nodeFromJson(entry));
    harness.source<int>("t");
    harness.connect("t", animation, "currentTimeMs");
    for (const char* control : CONTROLS) {
        harness.source<bool>(control);
        harness.connect(control, animation, control);
    }
    return animation;
}

// The clock at time (null for none) with the controls given pressed.
Json at(Json time, std::initializer_list<const char*> pressed = {})
{
    // The time is a Json and not an int so that a step can offer no time at all, which the node
    // treats differently from time 0.
    Json in = {{"t", std::move(time)}};
    // Null offers no value, which releases the control. Writing all four in each step keeps a
    // press from depending on what an earlier step left in its source.
    for (const char* control : CONTROLS)
        in[control] = nullptr;
    for (const char* control : pressed)
        in[control] = true;
    return in;
}

// The four states exclude each other. shows() derives all the boolean outputs from the one value,
// so a row can't ask for a contradictory mix such as paused and playing.
enum class Is { Stopped, Forward, Backwards, Paused };

// The expected outputs of a step. percent is a share of the length with 1.0 for the whole, so
// position 400 of 1000 is 0.4. It isn't limited to the range 0 to 1, because a position may lie
// outside the timeline for a step.
Json shows(Is state, int position, double percent)
{
    return {{"isStopped", state == Is::Stopped},
            {"isPlayingForward", state == Is::Forward},
            {"isPlayingBackwards", state == Is::Backwards},
            {"isPlaying", state == Is::Forward || state == Is::Backwards},
            {"isPlaying:not", !(state == Is::Forward || state == Is::Backwards)},
            {"isPaused", state == Is::Paused},
            {"progressMs", position},
            {"progressPercent", percent}};
}

// Every output without a value.
const Json frozen = {{"isStopped", nullptr}, {"isPlayingForward", nullptr}, {"isPlayingBackwards", nullptr},
                     {"isPlaying", nullptr}, {"isPaused", nullptr},          {"progressMs", nullptr},
                     {"progressPercent", nullptr}, {"progressMs:hasValue", false}, {"isPaused:hasValue", false}};

// The entry of an animation that stops at its ends unless bounce or loop is set. A duration of 0
// or less is passed on as it is, which the rows without a usable length rely on.
Json animation(int duration, bool bounce = false, bool loop = false)
{
    return {{"type", "animation"}, {"durationMs", duration}, {"bounce", bounce}, {"loop", loop}};
}

} // namespace

// A step first moves the position by the clock's change in the current direction, then corrects it
// at an end, then applies the controls. With length 1000 and the clock going from 0 to 1100, the
// position 1100 becomes 1000 when stopping, 1100 - 1000 = 100 when looping and 2000 - 1100 = 900
// when bouncing. Stopping at 300 thus shows 300, and turning forward at 1150 after 200 at 1100
// shows 150, as the last 50 ms still ran backwards.
TEST(AnimationNodeTests, TheTimelineFollowsTheClockAndStopsWrapsOrTurnsAtItsEnds)
{
    using Steps = std::vector<StepHarness::Step>;
    // An end is passed only beyond it: position 1000 of 1000 still plays forward, and the turn
    // comes with the next 100 ms. One step corrects once, so a jump to 2500 gives 1500 and the
    // next step, with no time gone by, gives 500. Starting from stopped goes to the end that suits
    // the direction, while starting from paused keeps the position.
    const struct
    {
        const char* label;
        Json entry;
        Steps steps;
    } cases[] = {
        {"plays out",
         animation(1000),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(400), shows(Is::Forward, 400, 0.4)},
          {at(1100), shows(Is::Stopped, 1000, 1.0)},
          {at(1500), shows(Is::Stopped, 1000, 1.0)}}},
        {"loop wraps",
         animation(1000, false, true),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)}, {at(1100), shows(Is::Forward, 100, 0.1)}}},
        {"bounce turns once, then stops",
         animation(1000, true),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(1100), shows(Is::Backwards, 900, 0.9)},
          {at(2100), shows(Is::Stopped, 0, 0.0)}}},
        {"bounce and loop turn for ever",
         animation(1000, true, true),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(1100), shows(Is::Backwards, 900, 0.9)},
          {at(2100), shows(Is::Forward, 100, 0.1)},
          {at(3000), shows(Is::Forward, 1000, 1.0)},
          {at(3100), shows(Is::Backwards, 900, 0.9)}}},
        {"backwards from stopped starts at the end",
         animation(1000),
         {{at(0, {"playBackwards"}), shows(Is::Backwards, 1000, 1.0)},
          {at(300), shows(Is::Backwards, 700, 0.7)},
          {at(1200), shows(Is::Stopped, 0, 0.0)}}},
        {"backwards with loop wraps to the end",
         animation(1000, false, true),
         {{at(0, {"playBackwards"}), shows(Is::Backwards, 1000, 1.0)}, {at(1300), shows(Is::Backwards, 700, 0.7)}}},
        {"stop keeps the position; play restarts from an end",
         animation(1000),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(300, {"stop"}), shows(Is::Stopped, 300, 0.3)},
          {at(500), shows(Is::Stopped, 300, 0.3)},
          {at(600, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(700, {"stop"}), shows(Is::Stopped, 100, 0.1)},
          {at(800, {"playBackwards"}), shows(Is::Backwards, 1000, 1.0)}}},
        {"control priority",
         animation(1000),
         {{at(0, {"stop", "pause", "playForward"}), shows(Is::Stopped, 0, 0.0)},
          {at(10, {"pause", "playBackwards"}), shows(Is::Paused, 0, 0.0)},
          {at(20, {"playForward", "playBackwards"}), shows(Is::Forward, 0, 0.0)}}},
        {"pause forgets the direction",
         animation(1000),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(300, {"pause"}), shows(Is::Paused, 300, 0.3)},
          {at(900), shows(Is::Paused, 300, 0.3)},
          {at(1000, {"playBackwards"}), shows(Is::Backwards, 300, 0.3)},
          {at(1100), shows(Is::Backwards, 200, 0.2)},
          {at(1150, {"playForward"}), shows(Is::Forward, 150, 0.15)}}},
        {"one correction per step",
         animation(1000, false, true),
         {{at(0, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(2500), shows(Is::Forward, 1500, 1.5)},
          {at(2500), shows(Is::Forward, 500, 0.5)}}},
        // Forwards only the upper end is checked, so a clock running back goes below 0 unchecked.
        {"the clock runs back",
         animation(1000),
         {{at(1000, {"playForward"}), shows(Is::Forward, 0, 0.0)}, {at(500), shows(Is::Forward, -500, -0.5)}}},
        // A step without a time changes nothing, not even the time the next step measures from.
        {"no time freezes everything",
         animation(1000),
         {{at(nullptr, {"playForward"}), frozen},
          {at(100), shows(Is::Stopped, 0, 0.0)},
          {at(200, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(nullptr), frozen},
          {at(700), shows(Is::Forward, 500, 0.5)}}},
        {"no length", animation(0), {{at(0, {"playForward"}), frozen}, {at(100), frozen}}},
        {"negative length", animation(-10), {{at(0, {"playForward"}), frozen}}},
    };
    for (const auto& [label, entry, steps] : cases) {
        StepHarness harness;
        const auto node = fedAnimation(harness, entry);
        harness.runTable(node, steps, label);
    }
}

// Times far apart give deltas beyond the int range; positions stay in it.
TEST(AnimationNodeTests, ExtremeClockJumpsKeepThePositionInRange)
{
    using Steps = std::vector<StepHarness::Step>;
    // With a length of 1000 the share of a position held at INT_MAX is far above 1. It is computed
    // in double just as the position outputs are compared, without rounding to the timeline.
    const double maxPercent = static_cast<double>(INT_MAX) / 1000;
    // From INT_MIN to INT_MAX the clock moves by 4294967295. Wrapping gives 4294966295, which is
    // held at INT_MAX; had the limit come before the wrap, the result would be 1000 less. Going
    // back by the same amount from INT_MAX lands exactly on INT_MIN. Turning back gives 2000 -
    // 4294967295, held at INT_MIN, and the next step finds that below 0 and stops at 0.
    const struct
    {
        const char* label;
        Json entry;
        Steps steps;
    } cases[] = {
        {"forwards, wrapped",
         animation(1000, false, true),
         {{at(INT_MIN, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(INT_MAX), shows(Is::Forward, INT_MAX, maxPercent)},
          {at(INT_MIN), shows(Is::Forward, INT_MIN, static_cast<double>(INT_MIN) / 1000)}}},
        {"forwards, turned back",
         animation(1000, true),
         {{at(INT_MIN, {"playForward"}), shows(Is::Forward, 0, 0.0)},
          {at(INT_MAX), shows(Is::Backwards, INT_MIN, static_cast<double>(INT_MIN) / 1000)},
          {at(INT_MAX), shows(Is::Stopped, 0, 0.0)}}},
        {"backwards, turned forward",
         animation(1000, true, true),
         {{at(INT_MIN, {"playBackwards"}), shows(Is::Backwards, 1000, 1.0)},
          {at(INT_MAX), shows(Is::Forward, INT_MAX, maxPercent)}}},
        {"forwards, stopped at the end",
         animation(INT_MAX),
         {{at(INT_MIN, {"playForward"}), shows(Is::Forward, 0, 0.0)}, {at(INT_MAX), shows(Is::Stopped, INT_MAX, 1.0)}}},
    };
    for (const auto& [label, entry, steps] : cases) {
        StepHarness harness;
        const auto node = fedAnimation(harness, entry);
        harness.runTable(node, steps, label);
    }
}

TEST(AnimationNodeTests, AnInputSettingReplacesThePropertyAndStaysWhenTheInputGoes)
{
    StepHarness harness;
    // Both properties differ from what the inputs will feed, so the results show which one was
    // used.
    const auto node = fedAnimation(harness, {{"type", "animation"}, {"durationMs", 500}, {"bounce", true}});
    harness.source<int>("length");
    harness.connect("length", node, "durationMs");
    harness.source<bool>("bounce");
    harness.connect("bounce", node, "bounce");

    // The new length and bounce arrive in the same step as the press and take effect without an
    // extra step.
    Json first = at(0, {"playForward"});
    first["length"] = 800;
    first["bounce"] = false;
    harness.runStep(node, {first, shows(Is::Forward, 0, 0.0)});
    // The inputs now offer nothing. 400 gives 0.5 of the fed length 800; falling back to the
    // entry's 500 would give 0.8.
    Json second = at(400);
    second["length"] = nullptr;
    second["bounce"] = nullptr;
    harness.runStep(node, {second, shows(Is::Forward, 400, 0.5)});
    // 900 is past 800, and without bounce it stops there.
    harness.runStep(node, {at(1300), shows(Is::Stopped, 800, 1.0)});
    // The fed values have replaced the properties themselves, so they are also what the node
    // writes out: 800 and false, not the 500 and true it was made from.
    EXPECT_EQ(nodeToJson(*node), Json::parse(R"({"type":"animation","bounce":false,"durationMs":800,"loop":false})"));
}
