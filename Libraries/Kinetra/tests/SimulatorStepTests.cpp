// The simulator's steps: step numbers, input events applied at their step only, and the scene
// events each step stores.

#include "KinetraTestSupport.h"

#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/impl/Document.h>
#include <Kinetra/simulation/impl/Simulator.h>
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
    auto handler = std::make_shared<InputEventHandlerNode>();
    Json bounds;
    to_json(bounds, Rectangle({0, 0}, {0, 10}, {10, 10}, {10, 0}));
    handler->inputSlot("sensor_0")->setDefaultValue(Json{{"type", "clickSensor"}, {"bounds", bounds}, {"z", 0}});
    return handler;
}

std::optional<bool> clicked(InputEventHandlerNode& handler)
{
    return handler.outputSlot<bool>({"clicked_0"})->value();
}

TEST(SimulatorSteps, StepNumbersCountAcrossProcessCalls)
{
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({std::make_shared<InputEventHandlerNode>()}));
    simulator.process(0);
    EXPECT_FALSE(simulator.currentStepNo());
    simulator.process(3);
    EXPECT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(2));
    simulator.process(2);
    EXPECT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(4));
    // Nothing changed in any step: no entry at all.
    EXPECT_TRUE(simulator.sceneEvents().empty());
}

TEST(SimulatorSteps, InputEventsReachTheHandlerAtTheirStepOnly)
{
    const auto handler = handlerWithSensor();
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), graphOf({handler}));
    const auto click = std::make_shared<ClickInputEvent>(Vec2{5, 5});
    simulator.setInputEvents({{1, {click}}, {7, {click}}});

    // (step, clicked in that step): the events of step 1 apply in the second step only, and the
    // events stored for step 7 are never applied by a run of four steps.
    const std::vector<std::pair<std::size_t, bool>> steps = {{0, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& [step, expected] : steps)
    {
        simulator.process(1);
        ASSERT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(step));
        EXPECT_EQ(clicked(*handler).value_or(false), expected) << "step " << step;
        EXPECT_TRUE(handler->pendingEvents.empty());
    }
}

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
    simulator.process(1);
    simulator.setInputEvents({{2, {click}}});
    simulator.process(1);
    EXPECT_FALSE(clicked(*handler).value_or(false)) << "the events of step 1 were replaced";
    simulator.process(1);
    EXPECT_TRUE(clicked(*handler).value_or(false));
}

} // namespace
} // namespace JXV::Kinetra::Testing
