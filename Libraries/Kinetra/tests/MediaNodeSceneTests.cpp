// The camera, browser and audio player as the simulator's scene sees them: the events each step
// reports.

#include "MediaNodeTestSupport.h"

#include <Kinetra/nodes/AudioPlayerNodeFactory.h>
#include <Kinetra/nodes/BrowserNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/simulation/Simulator.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// The step's events as text, "type old>new" for value events and "type url" for links.
std::vector<std::string> eventTexts(const Simulator& simulator, std::size_t step)
{
    std::vector<std::string> texts;
    const auto found = simulator.sceneEvents().find(step);
    // A step that reported nothing may have no entry at all, which reads as an empty list.
    if (found == simulator.sceneEvents().end())
        return texts;
    for (const auto& event : found->second) {
        // An event that matches none of the casts below is shown by its type alone.
        std::string text = event->eventType();
        // Matches every event with int values, so the audio player's progress comes through here
        // as well as the camera's page.
        if (const auto* page = dynamic_cast<const ItemEvent<int>*>(event.get()))
            text += " " + std::to_string(page->oldValue()) + ">" + std::to_string(page->newValue());
        else if (const auto* state = dynamic_cast<const ItemEvent<AudioPlayerState>*>(event.get()))
            text += " " + std::to_string(static_cast<int>(state->oldValue())) + ">" +
                    std::to_string(static_cast<int>(state->newValue()));
        else if (const auto* open = dynamic_cast<const OpenBrowserEvent*>(event.get()))
            text += " " + open->hyperlink().url;
        texts.push_back(text);
    }
    return texts;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(MediaNodeSceneTests, TheCameraReportsAPageOnlyWhenItChanges)
{
    const auto requested = StepSourceNode<int>::create();
    const auto camera = std::make_shared<CameraNode>(3);
    const auto graph = graphOf({requested, camera, std::make_shared<InputEventHandlerNode>()});
    graph->addConnection(requested, {"value"}, camera, "activePageIdx", false);

    Simulator simulator;
    // The document has no pages, so the page numbers in this test come from the input and the
    // control events alone.
    simulator.initScene(std::make_shared<Document>(), graph);
    const auto pageControl = [](int page) { return std::make_shared<PageControlEvent>(page); };
    // The keys are step numbers counted from 0, the same as the indexes into the table below. In
    // step 5 the click comes before the page control and must not keep it from being handled.
    simulator.setInputEvents({{3, {pageControl(2)}},
                              {4, {pageControl(7)}},
                              {5, {std::make_shared<ClickInputEvent>(Vec2{1, 1}), pageControl(-1)}}});
    const struct
    {
        // An empty input offers the camera no page for that step. The page shown carries over from
        // row to row: 2 is set in step 1, still stands in step 3 where the event asks for 2 again,
        // and is the old value when step 4 goes to 7.
        std::optional<int> input;
        Texts events;
    } steps[] = {
        {std::nullopt, {}},
        {2, {"cameraEvent_activePage 0>2"}},
        {2, {}},
        // A page-control event asking for the page shown changes nothing.
        {std::nullopt, {}},
        // The event wins over the input, and a page the document lacks is passed on.
        {1, {"cameraEvent_activePage 2>7"}},
        {std::nullopt, {"cameraEvent_activePage 7>-1"}},
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        // The value has to be offered before the step is processed, or the camera would not see it
        // in the step whose events are checked.
        requested->offer(steps[step].input);
        simulator.process(1);
        EXPECT_EQ(eventTexts(simulator, step), steps[step].events) << "step " << step;
    }
}

TEST(MediaNodeSceneTests, BrowserLinksAndSoundsComeInTheirPlaceAmongAStepsEvents)
{
    // The second test also fixes the order of events within one step: audio player first, then
    // browser, then camera, although the browser stands before the player in the graph.
    const DocumentNodes nodes(2);
    const auto link = [](const std::string& url) { return Hyperlink{url, ContentType::Website, 0}; };
    const auto a = StepSourceNode<Hyperlink>::create();
    const auto b = StepSourceNode<Hyperlink>::create();
    const auto play = StepSourceNode<bool>::create();
    const auto browser = nodes.make(
        {{"type", "browser"}, {"I:link", {{{"url", "C"}, {"contentType", "website"}, {"securityLevel", 0}}}}});
    // With a duration of 2 the sound starts in step 1 without progress, reaches 1 and 2 in the
    // next two steps, and in step 4 goes back to state 0 and progress 0.
    const auto player = nodes.make({{"type", "audioPlayer"}, {"durationMs", 2}});
    const auto camera = std::make_shared<CameraNode>(2);
    const auto graph = graphOf({a, b, play, browser, player, camera, std::make_shared<InputEventHandlerNode>()});
    graph->addConnection(a, {"value"}, browser, "link", false);
    // Both sources feed the same slot and neither hides the other. The default link C opens first,
    // then the linked values in the order of these connections, so step 1 gives C, A, B.
    graph->addConnection(b, {"value"}, browser, "link", false);
    graph->addConnection(play, {"value"}, player, "play", false);

    Simulator simulator;
    simulator.initScene(nodes.document, graph);
    // The page control falls in the step where the sound starts and all three links open, so one
    // list shows the order of all three kinds.
    simulator.setInputEvents({{1, {std::make_shared<PageControlEvent>(1)}}});
    const struct
    {
        std::optional<Hyperlink> a, b;
        // False in step 2 does not stop the sound: progress still goes from 0 to 1 there and ends
        // only with the duration.
        std::optional<bool> play;
        // The default link C is reported in every row, even when neither source offers anything,
        // because a browser opens its links anew at each step.
        Texts events;
    } steps[] = {
        {std::nullopt, std::nullopt, std::nullopt, {"browserEvent_open C"}},
        {link("A"), link("B"), true,
         {"audioPlayerEvent_state 0>1", "browserEvent_open C", "browserEvent_open A", "browserEvent_open B",
          "cameraEvent_activePage 0>1"}},
        {link("A"), std::nullopt, false,
         {"audioPlayerEvent_progress 0>1", "browserEvent_open C", "browserEvent_open A"}},
        {std::nullopt, std::nullopt, std::nullopt, {"audioPlayerEvent_progress 1>2", "browserEvent_open C"}},
        {std::nullopt, std::nullopt, std::nullopt,
         {"audioPlayerEvent_state 1>0", "audioPlayerEvent_progress 2>0", "browserEvent_open C"}},
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        a->offer(steps[step].a);
        b->offer(steps[step].b);
        play->offer(steps[step].play);
        simulator.process(1);
        EXPECT_EQ(eventTexts(simulator, step), steps[step].events) << "step " << step;
    }
}
