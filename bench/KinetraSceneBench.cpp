// The behaviour engine's scene and input nodes: a click over 200 sensors, each fed through a
// connection as the sensor nodes feed the input event handler, to the click output it sets, beside
// the same hit test over the same 200 rectangles in a plain loop.

#include "BenchSupport.h"

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/impl/AtomicNode.h>
#include <Kinetra/impl/TypedSlotLookups.h>
#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace JXV::Kinetra;

constexpr int kSensors = 200;

// The sensor description one sensor publishes: a 40 x 30 box on a 20-column grid, overlapping its
// neighbours, z rising with the number, every fifth a drag sensor.
SensorDescription sensorDescription(int sensor)
{
    const double left = 30.0 * (sensor % 20);
    const double top = 25.0 * (sensor / 20);
    const Rectangle bounds({left, top}, {left, top + 30}, {left + 40, top + 30}, {left + 40, top});
    return {sensor % 5 == 4 ? SensorType::DragSensor : SensorType::ClickSensor, bounds, sensor % 13};
}

// Where the click lands: inside several overlapping sensors in the middle of the grid.
const Vec2 kClick{305, 130};

// Offers one sensor description on its output "value", as a sensor description node does.
class DescriptionSource : public AtomicNode<DescriptionSource>
{
public:
    explicit DescriptionSource(const SensorDescription& description)
    {
        addOutputSlot(m_output, "value");
        m_output->setValue(description);
    }
    std::string type() const override { return "benchDescription"; }
    void process() override {}

private:
    std::shared_ptr<OutputSlot<SensorDescription>> m_output = OutputSlot<SensorDescription>::create(true);
};

struct SensorGraph
{
    std::shared_ptr<BehaviorGraph> graph = std::make_shared<BehaviorGraph>();
    std::shared_ptr<InputEventHandlerNode> handler = std::make_shared<InputEventHandlerNode>();
};

SensorGraph makeSensorGraph()
{
    SensorGraph sensors;
    sensors.graph->addNode(sensors.handler);
    for (int sensor = 0; sensor < kSensors; ++sensor) {
        auto source = std::make_shared<DescriptionSource>(sensorDescription(sensor));
        sensors.graph->addNode(source);
        sensors.graph->addConnection(source, {"value"}, sensors.handler, "sensor_" + std::to_string(sensor), false);
        sensors.handler->outputSlot({(sensor % 5 == 4 ? "dragged_" : "clicked_") + std::to_string(sensor)});
    }
    return sensors;
}

// The hit test in a plain loop over the same descriptions, in the handler's order of names.
std::optional<int> plainHit(const std::vector<std::pair<int, SensorDescription>>& sensors, const Vec2& at)
{
    std::optional<int> best;
    int bestZ = INT_MIN;
    for (const auto& [number, description] : sensors) {
        if (description.type != SensorType::ClickSensor || (best && description.z <= bestZ))
            continue;
        if (description.bounds.contains(at)) {
            best = number;
            bestZ = description.z;
        }
    }
    return best;
}

std::vector<std::pair<int, SensorDescription>> sensorsInNameOrder()
{
    std::vector<std::pair<std::string, int>> names;
    for (int sensor = 0; sensor < kSensors; ++sensor)
        names.emplace_back("sensor_" + std::to_string(sensor), sensor);
    std::sort(names.begin(), names.end());
    std::vector<std::pair<int, SensorDescription>> sensors;
    for (const auto& [name, sensor] : names)
        sensors.emplace_back(sensor, sensorDescription(sensor));
    return sensors;
}

void ClickOverSensors(benchmark::State& state)
{
    const SensorGraph sensors = makeSensorGraph();
    const std::shared_ptr<const IInputEvent> click = std::make_shared<ClickInputEvent>(kClick);
    // Both sides must find the same sensor, or the ratio means nothing.
    const std::optional<int> expected = plainHit(sensorsInNameOrder(), kClick);
    sensors.handler->pendingEvents = {click};
    sensors.handler->process();
    if (!expected || sensors.handler->outputSlot<bool>({"clicked_" + std::to_string(*expected)})->value() != true)
        state.SkipWithError("the handler and the plain loop disagree");
    for (auto _ : state) {
        sensors.handler->pendingEvents.push_back(click);
        sensors.handler->process();
        benchmark::DoNotOptimize(sensors.handler->dragTarget());
    }
}
BENCHMARK(ClickOverSensors)->Apply(measure);

void PlainHitTest(benchmark::State& state)
{
    const auto sensors = sensorsInNameOrder();
    for (auto _ : state) {
        std::vector<std::optional<bool>> clicked(kSensors);
        if (const std::optional<int> hit = plainHit(sensors, kClick))
            clicked[*hit] = true;
        benchmark::DoNotOptimize(clicked.data());
    }
}
BENCHMARK(PlainHitTest)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("A click over 200 sensors, each fed through a connection, to the click output it sets; "
                        "beside the same hit test over the same rectangles in a plain loop\n");
        },
        [](const bench::RatioReporter& reporter) {
            std::printf("\nA click over 200 sensors: %.4f ms median CPU time (target: under 1 ms)\n",
                        reporter.median("ClickOverSensors"));
            reporter.printMedianRatios("Handler click over plain hit test (median CPU time):",
                                       {{"ClickOverSensors", "PlainHitTest"}});
        });
}
