// The simulator's steps: step numbers, input events applied at their step only, and the scene
// events each step stores.

#include "KinetraTestSupport.h"

#include <Kinetra/nodes/AudioPlayerNodeFactory.h>
#include <Kinetra/nodes/BrowserNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/simulation/Simulator.h>
#include <Kinetra/types/Hyperlink.h>
#include <Kinetra/types/Rectangle.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace JXV::Kinetra::Testing {
namespace {

// A handler with one click sensor "sensor_0" over the square from (0,0) to (10,10).
std::shared_ptr<InputEventHandlerNode> handlerWithSensor()
{
    // The sensor is described in JSON and given as the slot's default, so it stays in place for
    // every step without a node having to feed it.
    auto handler = std::make_shared<InputEventHandlerNode>();
    Json bounds;
    // The corners run round the square in order, which puts (5,5), the point the tests click, well
    // inside it.
    to_json(bounds, Rectangle({0, 0}, {0, 10}, {10, 10}, {10, 0}));
    handler->inputSlot("sensor_0")->setDefaultValue(Json{{"type", "clickSensor"}, {"bounds", bounds}, {"z", 0}});
    return handler;
}

// Empty when the output holds no value. Callers read it with value_or(false), so a missing value
// and false both count as not clicked.
std::optional<bool> clicked(InputEventHandlerNode& handler)
{
    return handler.outputSlot<bool>({"clicked_0"})->value();
}

// Steps are numbered from 0 and currentStepNo() names the last one run: three steps end at 2, and
// two more in a separate call go on to 4 instead of starting over.
TEST(SimulatorSteps, StepNumbersCountAcrossProcessCalls)
{
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({std::make_shared<InputEventHandlerNode>()}));
    // Running zero steps must leave the step number empty; a 0 here would claim that the first
    // step had been run.
    simulator.process(0);
    EXPECT_FALSE(simulator.currentStepNo());
    simulator.process(3);
    EXPECT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(2));
    simulator.process(2);
    EXPECT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(4));
    // Nothing changed in any step: no entry at all.
    EXPECT_TRUE(simulator.sceneEvents().empty());
}

// Each row runs a single step, because the handler's output shows only the latest one: process(4)
// would hide that the click was seen in step 1 and gone again in step 2.
TEST(SimulatorSteps, InputEventsReachTheHandlerAtTheirStepOnly)
{
    const auto handler = handlerWithSensor();
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({handler}));
    const auto click = std::make_shared<ClickInputEvent>(Vec2{5, 5});
    // The keys are step numbers, counted from 0. One event object is listed under both steps.
    simulator.setInputEvents({{1, {click}}, {7, {click}}});

    // (step, clicked in that step): the events of step 1 apply in the second step only, and the
    // events stored for step 7 are never applied by a run of four steps.
    const std::vector<std::pair<std::size_t, bool>> steps = {{0, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& [step, expected] : steps)
    {
        simulator.process(1);
        // Stops the test when the numbering is off, since every later row would then be compared
        // with the wrong step.
        ASSERT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(step));
        EXPECT_EQ(clicked(*handler).value_or(false), expected) << "step " << step;
        // Checked in steps with and without events: what is left pending after a step could
        // otherwise be applied again in the next.
        EXPECT_TRUE(handler->pendingEvents.empty());
    }
}

// The replacement happens between step 0 and step 1, while the click for step 1 is still waiting.
// Merging the two maps instead of replacing the first would make step 1 report a click.
TEST(SimulatorSteps, SetInputEventsReplacesWhatWasStored)
{
    const auto handler = handlerWithSensor();
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({handler}));
    const auto click = std::make_shared<ClickInputEvent>(Vec2{5, 5});
    InputEventMap input{{1, {click}}};
    simulator.setInputEvents(input);
    // A copy is kept: changing the caller's map later changes nothing.
    input.clear();
    // Runs step 0, for which no event is stored.
    simulator.process(1);
    simulator.setInputEvents({{2, {click}}});
    // Runs step 1: its click went with the first map, and the new map has an entry for step 2
    // only.
    simulator.process(1);
    EXPECT_FALSE(clicked(*handler).value_or(false)) << "the events of step 1 were replaced";
    // Runs step 2. Storing new events has not restarted the numbering, so the entry under 2
    // applies now.
    simulator.process(1);
    EXPECT_TRUE(clicked(*handler).value_or(false));
}

// Outputs "link" (a hyperlink), set by hand.
class LinkSourceNode : public AtomicNode<LinkSourceNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "testLinkSource";

    // The constructor is private, so std::make_shared could not call it; the node is built with
    // new and handed to the shared pointer at once.
    static std::shared_ptr<LinkSourceNode> create() { return std::shared_ptr<LinkSourceNode>(new LinkSourceNode()); }

    std::string type() const override { return NODE_TYPE_ID; }
    // Does nothing, so a link set before the first step is still on the output in later steps. The
    // browser test relies on this when it expects the same links twice.
    void process() override {}
    // An empty optional leaves the output without a value, the same as a source that was never
    // set.
    void setLink(const std::optional<Hyperlink>& link) { outputSlot<Hyperlink>({"link"})->setValue(link); }

private:
    LinkSourceNode() { addOutputSlot(OutputSlot<Hyperlink>::create(true), "link"); }
};

// Keeps the order of the events, so comparing the result checks the sequence within a step as well
// as the kinds.
std::vector<std::string> typesOf(const SceneEventList& events)
{
    std::vector<std::string> types;
    for (const auto& event : events)
        types.push_back(event->eventType());
    return types;
}

TEST(SimulatorSteps, SoundPlayersReportStateBeforeProgressAndOnlyChanges)
{
    const auto player = std::make_shared<AudioPlayerNode>();
    // Long enough that the few steps run here never reach the end of the sound, which could change
    // the state by itself.
    player->property("durationMs")->fromJson(Json(5));
    player->inputSlot("play")->setDefaultValue(Json(true));
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({std::make_shared<InputEventHandlerNode>(), player}));
    simulator.process(2);
    // Step 0 starts it at 0 (state only), step 1 advances it (progress only).
    const auto& events = simulator.sceneEvents();
    // The size is asserted first because the lines below use at() and front() on these entries.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(typesOf(events.at(0)), std::vector<std::string>{"audioPlayerEvent_state"});
    EXPECT_EQ(typesOf(events.at(1)), std::vector<std::string>{"audioPlayerEvent_progress"});
    // A cast to a reference throws std::bad_cast for an event of another class, so the values are
    // never read from the wrong type.
    const auto& state = dynamic_cast<const StateAudioPlayerEvent&>(*events.at(0).front());
    EXPECT_EQ(state.oldValue(), AudioPlayerState::Stopped);
    EXPECT_EQ(state.newValue(), AudioPlayerState::Playing);

    // Stop pressed beside play: the position advances, then stop wins; one step changes both, state
    // first.
    player->inputSlot("stop")->setDefaultValue(Json(true));
    // Play is still true by default, so this step sees both inputs pressed.
    simulator.process(1);
    // The variable refers to the simulator's own collection, so the entry of step 2 appears in it
    // without fetching it again.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(typesOf(events.at(2)), (std::vector<std::string>{"audioPlayerEvent_state", "audioPlayerEvent_progress"}));
    const auto& progress = dynamic_cast<const ProgressAudioPlayerEvent&>(*events.at(2).back());
    // Progress compares the position before the step with the one after it. Step 1 ended at 1 and
    // the stop puts it back to 0; the advance made in between is not reported.
    EXPECT_EQ(progress.oldValue(), 1);
    EXPECT_EQ(progress.newValue(), 0);
}

// The camera starts on page 0, so asking for 0 in step 1 reports nothing. Step 2 goes from 0 to 2,
// step 3 asks for 2 again without an event, and step 4 goes from 2 to 7.
TEST(SimulatorSteps, CameraReportsOnlyPageChanges)
{
    const auto camera = std::make_shared<CameraNode>(3);
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({std::make_shared<InputEventHandlerNode>(), camera}));
    // (page asked for in the step, or none; the event expected)
    const std::vector<std::pair<std::optional<int>, std::optional<std::pair<int, int>>>> steps = {
        {std::nullopt, std::nullopt}, {0, std::nullopt}, {2, std::pair(0, 2)}, {2, std::nullopt}, {7, std::pair(2, 7)}};
    // Only steps that ask for a page get an entry; step 0 has none.
    InputEventMap input;
    for (std::size_t step = 0; step < steps.size(); ++step)
        if (steps[step].first)
            input[step] = {std::make_shared<PageControlEvent>(*steps[step].first)};
    simulator.setInputEvents(input);
    // All steps run in one call. The events are stored by step number, so each step can still be
    // checked afterwards.
    simulator.process(steps.size());
    for (std::size_t step = 0; step < steps.size(); ++step)
    {
        // Uses find because a step without changes has no entry, not an empty list.
        const auto found = simulator.sceneEvents().find(step);
        // Fails both for a missing event and for an unexpected one, and guards the use of the
        // iterator below.
        ASSERT_EQ(found != simulator.sceneEvents().end(), steps[step].second.has_value()) << "step " << step;
        if (!steps[step].second)
            continue;
        ASSERT_EQ(found->second.size(), 1u);
        const auto& event = dynamic_cast<const ActivePageCameraEvent&>(*found->second.front());
        EXPECT_EQ(std::pair(event.oldValue(), event.newValue()), *steps[step].second) << "step " << step;
    }
}

TEST(SimulatorSteps, BrowserLinksComeAfterSoundsAndBeforeTheCameraDefaultsFirst)
{
    const auto browser = std::make_shared<BrowserNode>();
    const Hyperlink a{"https://a.example", ContentType::Website, 0};
    const Hyperlink b{"https://b.example", ContentType::Video, 1};
    const Hyperlink c{"https://c.example", ContentType::Image, 2};
    // The default is an array because this slot takes several links, from its default and its
    // connections together.
    browser->inputSlot("link")->setDefaultValue(Json::array({c}));
    const auto sourceA = LinkSourceNode::create();
    const auto sourceB = LinkSourceNode::create();
    const auto silent = LinkSourceNode::create();
    const auto player = std::make_shared<AudioPlayerNode>();
    player->inputSlot("play")->setDefaultValue(Json(true));
    const auto camera = std::make_shared<CameraNode>(2);
    // Differs from the starting page 0, so the first step has a page change to report; in the
    // second step the page is already 1.
    camera->inputSlot("activePageIdx")->setDefaultValue(Json(1));
    // The camera is listed first and the player last, the reverse of the expected event order, so
    // that order cannot come from the order of this list.
    const auto graph = graphOf({std::make_shared<InputEventHandlerNode>(), camera, browser, sourceA, silent, sourceB, player});
    graph->addConnection(sourceA, {"link"}, browser, "link", false);
    // Connected between the two sources with links, so an empty entry made for it would show up
    // between a and b.
    graph->addConnection(silent, {"link"}, browser, "link", false);
    graph->addConnection(sourceB, {"link"}, browser, "link", false);
    sourceA->setLink(a);
    sourceB->setLink(b);

    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graph);
    simulator.process(1);
    const auto& events = simulator.sceneEvents().at(0);
    EXPECT_EQ(typesOf(events), (std::vector<std::string>{"audioPlayerEvent_state", "browserEvent_open",
                                                         "browserEvent_open", "browserEvent_open",
                                                         "cameraEvent_activePage"}));
    // The default, then the sources in connection order; a source without a value gives nothing.
    std::vector<Hyperlink> links;
    // The pointer cast gives null for the sound and camera events, which leaves just the links in
    // their stored order.
    for (const auto& event : events)
        if (const auto* open = dynamic_cast<const OpenBrowserEvent*>(event.get()))
            links.push_back(open->hyperlink());
    EXPECT_EQ(links, (std::vector<Hyperlink>{c, a, b}));

    // No deduplication and no memory: the same links again in the next step, in which neither the
    // sound (of no duration, so it restarts at 0) nor the camera changes.
    simulator.process(1);
    EXPECT_EQ(typesOf(simulator.sceneEvents().at(1)),
              (std::vector<std::string>{"browserEvent_open", "browserEvent_open", "browserEvent_open"}));
}

// With neither a default nor a connection on its link input, the browser must leave no entry for
// any of the three steps, not even an empty one.
TEST(SimulatorSteps, BrowserWithoutLinksReportsNothing)
{
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(),
                        graphOf({std::make_shared<InputEventHandlerNode>(), std::make_shared<BrowserNode>()}));
    simulator.process(3);
    EXPECT_TRUE(simulator.sceneEvents().empty());
}

} // namespace
} // namespace JXV::Kinetra::Testing
