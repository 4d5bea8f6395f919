/*
 * Plays audio player nodes step by step without a clock: the step count itself is the time.
 * fedPlayer() connects the three controls, press() and none supply their values, and heard() gives
 * the outputs expected afterwards. The first test compares output slots over whole tables of
 * steps, while the second reads state() and progress() from the node object. As the player keeps
 * its position between steps, the rows of a table build on each other.
 */
#include "MediaNodeTestSupport.h"

#include <Kinetra/nodes/AudioPlayerNodeFactory.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// A player made from entry with its three controls fed by sources of the same names.
std::shared_ptr<AudioPlayerNode> fedPlayer(StepHarness& harness, const Json& entry)
{
    // The cast gives access to state() and progress(), which the second test calls. It yields null
    // if the factory made a node of another type.
    const auto player = harness.add(std::dynamic_pointer_cast<AudioPlayerNode>(nodeFromJson(entry)));
    for (const char* control : {"play", "pause", "stop"}) {
        harness.source<bool>(control);
        harness.connect(control, player, control);
    }
    return player;
}

// The expected outputs of a step: playing or not, position, share played (null for none).
Json heard(bool playing, int position, Json percent)
{
    // The int sub-slot is checked along with the flag and must agree with it, 1 while playing and
    // 0 otherwise. A paused and a stopped player look alike here; state() tells them apart.
    return {{"isPlaying", playing}, {"isPlaying:int", playing ? 1 : 0}, {"progressMs", position},
            {"progressPercent", percent}};
}

// Controls pressed at one step; every other control offers no value.
Json press(std::initializer_list<const char*> controls)
{
    // Null leaves the input without a value, so a default set in the entry stays in force. The
    // case with "I:play" depends on this: its player starts although the source for play offers
    // nothing.
    Json in = {{"play", nullptr}, {"pause", nullptr}, {"stop", nullptr}};
    for (const char* control : controls)
        in[control] = true;
    return in;
}

// With this input a playing player just advances by one and any other player stays as it is,
// unless its entry sets defaults for the controls.
const Json none = press({});

} // namespace

// Advancing first means a press acts on the new position: pausing a player that showed 2 leaves it
// at 3. The step that presses play still shows the old position, since the player wasn't running
// yet when the advance was due. Among controls pressed together stop wins over pause, and pause
// over play.
TEST(AudioPlayerNodeTests, EachStepIsOneMillisecondAndTheControlsComeAfterTheAdvance)
{
    using Steps = std::vector<StepHarness::Step>;
    // The full length is shown for one step of its own: 0, 1, 2, 3, and the step after that ends
    // the sound and goes back to 0.
    const Json three = {{"type", "audioPlayer"}, {"durationMs", 3}};
    // A looped sound goes from 3 to 1, not to 0, because the return to the start and the advance
    // happen in the same step.
    const Json threeLooped = {{"type", "audioPlayer"}, {"durationMs", 3}, {"loop", true}};
    // Ten milliseconds leave room to press controls before the end is reached, and each step adds
    // a plain 0.1 to the share.
    const Json ten = {{"type", "audioPlayer"}, {"durationMs", 10}, {"audioContentIndex", 2}};
    // With length 0 the end is reached at once. Unlooped, the step after play stops at 0; looped,
    // each further step returns to the start and advances, so the position stays at 1. A negative
    // length behaves like 0, and neither has a share played.
    const struct
    {
        const char* label;
        Json entry;
        Steps steps;
    } cases[] = {
        {"nothing pressed", three, {{none, heard(false, 0, 0.0)}, {none, heard(false, 0, 0.0)}}},
        {"plays out and stops",
         three,
         {{press({"play"}), heard(true, 0, 0.0)},
          {none, heard(true, 1, 1.0 / 3)},
          {none, heard(true, 2, 2.0 / 3)},
          {none, heard(true, 3, 1.0)},
          {none, heard(false, 0, 0.0)},
          {none, heard(false, 0, 0.0)}}},
        {"loops back to 1",
         threeLooped,
         {{press({"play"}), heard(true, 0, 0.0)},
          {none, heard(true, 1, 1.0 / 3)},
          {none, heard(true, 2, 2.0 / 3)},
          {none, heard(true, 3, 1.0)},
          {none, heard(true, 1, 1.0 / 3)},
          {none, heard(true, 2, 2.0 / 3)},
          {none, heard(true, 3, 1.0)},
          {none, heard(true, 1, 1.0 / 3)}}},
        {"pause after the advance, then resume",
         ten,
         {{press({"play"}), heard(true, 0, 0.0)},
          {none, heard(true, 1, 0.1)},
          {none, heard(true, 2, 0.2)},
          {press({"pause"}), heard(false, 3, 0.3)},
          {none, heard(false, 3, 0.3)},
          {press({"play"}), heard(true, 3, 0.3)},
          {none, heard(true, 4, 0.4)}}},
        {"stop, then start again from 0",
         ten,
         {{press({"play"}), heard(true, 0, 0.0)},
          {none, heard(true, 1, 0.1)},
          {press({"stop"}), heard(false, 0, 0.0)},
          {press({"play"}), heard(true, 0, 0.0)},
          {none, heard(true, 1, 0.1)}}},
        {"stop beats play, pause beats play",
         ten,
         {{press({"play", "stop"}), heard(false, 0, 0.0)},
          {press({"play", "pause", "stop"}), heard(false, 0, 0.0)},
          {press({"play"}), heard(true, 0, 0.0)},
          {none, heard(true, 1, 0.1)},
          {press({"play", "pause"}), heard(false, 2, 0.2)}}},
        {"a stopped player can be paused and then starts at 0",
         ten,
         {{press({"pause"}), heard(false, 0, 0.0)}, {press({"play"}), heard(true, 0, 0.0)}, {none, heard(true, 1, 0.1)}}},
        {"false presses nothing",
         ten,
         {{press({"play"}), heard(true, 0, 0.0)},
          {{{"play", false}, {"pause", false}, {"stop", false}}, heard(true, 1, 0.1)}}},
        // Without a length there is no share played; the sound ends on the first step after play.
        {"zero length",
         {{"type", "audioPlayer"}},
         {{press({"play"}), heard(true, 0, nullptr)}, {none, heard(false, 0, nullptr)}}},
        {"zero length, looped",
         {{"type", "audioPlayer"}, {"loop", true}},
         {{press({"play"}), heard(true, 0, nullptr)}, {none, heard(true, 1, nullptr)}, {none, heard(true, 1, nullptr)}}},
        {"negative length",
         {{"type", "audioPlayer"}, {"durationMs", -5}},
         {{press({"play"}), heard(true, 0, nullptr)}, {none, heard(false, 0, nullptr)}}},
        {"defaults as controls",
         {{"type", "audioPlayer"}, {"durationMs", 4}, {"I:play", true}},
         {{none, heard(true, 0, 0.0)}, {none, heard(true, 1, 0.25)}}},
    };
    for (const auto& [label, entry, steps] : cases) {
        StepHarness harness;
        const auto player = fedPlayer(harness, entry);
        harness.runTable(player, steps, label);
    }
}

TEST(AudioPlayerNodeTests, StateAndProgressAreWhatTheSceneReads)
{
    StepHarness harness;
    const auto player = fedPlayer(harness, {{"type", "audioPlayer"}, {"durationMs", 5}});
    // The rows run on one player of length 5. Play leaves it at 0, the free step takes it to 1,
    // and the pause comes after another advance, so it holds at 2.
    const struct
    {
        Json in;
        AudioPlayerState state;
        int progress;
    } steps[] = {
        {none, AudioPlayerState::Stopped, 0},
        {press({"play"}), AudioPlayerState::Playing, 0},
        {none, AudioPlayerState::Playing, 1},
        {press({"pause"}), AudioPlayerState::Paused, 2},
    };
    for (const auto& [in, state, progress] : steps) {
        // These steps are run by hand, not through runTable(), because the checks go to the node's
        // methods. The inputs have to be set before step() for the player to see them in that
        // step.
        for (const auto& [control, value] : in.items())
            harness.set(control, value);
        harness.step();
        EXPECT_EQ(player->state(), state);
        EXPECT_EQ(player->progress(), progress);
    }
}
