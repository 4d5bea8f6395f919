// Steps pass by the nodes that would give the same result again: after every step each node must
// still hold what processing every node in order would give, whatever changed, where and when.

#include "KinetraStepHarness.h"

#include <Kinetra/nodes/InputEventHandlerNodeFactory.h>
#include <Kinetra/scene/Document.h>
#include <Kinetra/simulation/Simulator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace JXV::Kinetra::Testing {
namespace {

// Nodes added in the order they are to run, with the handler every simulated graph needs.
struct SimulatedNodes
{
    std::shared_ptr<BehaviorGraph> graph = std::make_shared<BehaviorGraph>();
    Simulator simulator;

    SimulatedNodes() { graph->addNode(std::make_shared<InputEventHandlerNode>()); }

    template <class N>
    std::shared_ptr<N> add(std::shared_ptr<N> node)
    {
        graph->addNode(node);
        return node;
    }
    template <class T>
    std::shared_ptr<StepSourceNode<T>> source()
    {
        return add(StepSourceNode<T>::create());
    }
    void connect(const std::shared_ptr<INode>& source, const std::string& path, const std::shared_ptr<INode>& target,
                 const std::string& input, bool breaker = false)
    {
        graph->addConnection(source, slotPath(path), target, input, breaker);
    }
    void start() { simulator.initScene(std::make_shared<Document>(), graph); }
};

template <class T>
std::optional<T> output(const std::shared_ptr<INode>& node, const std::string& path)
{
    return node->outputSlot<T>(slotPath(path))->value();
}

// Forwards "in" to "out" and then fails while told to, as a node failing mid-step would.
class FailingForwardNode : public AtomicNode<FailingForwardNode>
{
public:
    static std::shared_ptr<FailingForwardNode> create()
    {
        return std::shared_ptr<FailingForwardNode>(new FailingForwardNode());
    }
    std::string type() const override { return "failingForward"; }
    void process() override
    {
        outputSlot<int>({"out"})->setValue(inputSlot<int>("in")->value());
        if (fail)
            throw std::runtime_error("failing on purpose");
    }

    bool fail = false;

private:
    FailingForwardNode()
    {
        addInputSlot(std::make_shared<InputSlot<int>>(), "in");
        addOutputSlot(OutputSlot<int>::create(true), "out");
    }
};

TEST(SimulatorSkips, ChainsFollowTheirSourceThroughSubSlotsAndKeepLatchedValues)
{
    SimulatedNodes nodes;
    const auto control = nodes.source<int>();
    const auto mux = nodes.add(nodeFromJson(
        {{"type", "mux:int"}, {"valueInputSlotCount", 3}, {"I:value_0", 100}, {"I:value_1", 200}, {"I:value_2", 300}}));
    const auto equals = nodes.add(nodeFromJson({{"type", "equals:int"}, {"I:right", 200}}));
    const auto latch = nodes.add(nodeFromJson({{"type", "bool"}}));
    nodes.connect(control, "value", mux, "control");
    nodes.connect(mux, "result", equals, "left");
    nodes.connect(equals, "result:not", latch, "value");
    nodes.start();

    struct Row
    {
        std::optional<int> control;
        std::optional<int> selected;
        std::optional<bool> equal;
        bool latched;
    };
    // Repeated controls leave every node after the source to be passed by; a missing value empties
    // the chain but the latch keeps what it held.
    const std::vector<Row> rows = {{0, 100, false, true},         {0, 100, false, true},
                                   {1, 200, true, false},         {1, 200, true, false},
                                   {2, 300, false, true},         {std::nullopt, std::nullopt, std::nullopt, true},
                                   {std::nullopt, std::nullopt, std::nullopt, true}, {1, 200, true, false}};
    for (std::size_t step = 0; step < rows.size(); ++step) {
        control->offer(rows[step].control);
        nodes.simulator.process(1);
        EXPECT_EQ(output<int>(mux, "result"), rows[step].selected) << "step " << step;
        EXPECT_EQ(output<bool>(equals, "result"), rows[step].equal) << "step " << step;
        EXPECT_EQ(output<bool>(latch, "value"), std::optional<bool>(rows[step].latched)) << "step " << step;
    }
}

TEST(SimulatorSkips, CountersCountWhileWhatMakesThemCountStays)
{
    SimulatedNodes nodes;
    const auto increment = nodes.source<bool>();
    const auto fed = nodes.add(nodeFromJson({{"type", "int"}}));
    const auto byDefault = nodes.add(nodeFromJson({{"type", "int"}, {"I:inc", true}}));
    const auto still = nodes.add(nodeFromJson({{"type", "int"}, {"value", 7}}));
    nodes.connect(increment, "value", fed, "inc");
    increment->offer(std::optional<bool>(true));
    nodes.start();

    for (int step = 0; step < 3; ++step) {
        nodes.simulator.process(1);
        EXPECT_EQ(output<int>(fed, "value"), std::optional<int>(step + 1));
        EXPECT_EQ(output<int>(byDefault, "value"), std::optional<int>(step + 1));
        EXPECT_EQ(output<int>(still, "value"), std::optional<int>(7));
    }
    // A default changed between steps stops one counter; the source's false stops the other.
    byDefault->inputSlot("inc")->setDefaultValue(false);
    increment->offer(std::optional<bool>(false));
    nodes.simulator.process(2);
    EXPECT_EQ(output<int>(fed, "value"), std::optional<int>(3));
    EXPECT_EQ(output<int>(byDefault, "value"), std::optional<int>(3));
    // And a changed default starts a counter that had nothing to count with.
    still->inputSlot("inc")->setDefaultValue(true);
    nodes.simulator.process(2);
    EXPECT_EQ(output<int>(still, "value"), std::optional<int>(9));
}

// The multiplexer runs early: its control comes back through a breaker from a later node. Nodes that
// nothing changes run before it (idleBefore) and between the two (idleBetween).
void expectABreakerToDeliverInTheNextStep(std::size_t idleBefore, std::size_t idleBetween)
{
    SimulatedNodes nodes;
    const auto addIdle = [&nodes](std::size_t count) {
        for (std::size_t idle = 0; idle < count; ++idle)
            nodes.add(nodeFromJson({{"type", "equals:int"}}));
    };
    addIdle(idleBefore);
    const auto mux = nodes.add(
        nodeFromJson({{"type", "mux:int"}, {"valueInputSlotCount", 2}, {"I:value_0", 10}, {"I:value_1", 20}}));
    addIdle(idleBetween);
    const auto source = nodes.source<int>();
    const auto equals = nodes.add(nodeFromJson({{"type", "equals:int"}, {"I:right", 7}}));
    nodes.connect(source, "value", equals, "left");
    nodes.connect(equals, "result:int", mux, "control", true);
    nodes.start();
    ASSERT_EQ(nodes.simulator.processOrder().at(idleBefore + 1), mux);

    // (source value, selected after the step): the selection lags the source by one step.
    const std::vector<std::pair<int, std::optional<int>>> rows = {
        {5, std::nullopt}, {5, 10}, {7, 10}, {7, 20}, {7, 20}, {5, 20}, {5, 10}};
    for (std::size_t step = 0; step < rows.size(); ++step) {
        source->offer(std::optional<int>(rows[step].first));
        nodes.simulator.process(1);
        EXPECT_EQ(output<int>(mux, "result"), rows[step].second) << "step " << step;
    }
}

TEST(SimulatorSkips, ABreakerDeliversAChangeInTheNextStep)
{
    expectABreakerToDeliverInTheNextStep(0, 0);
}

// A step finds the nodes due a word of 64 at a time and passes by words, and blocks of 64 words,
// without any: the change must still reach a node alone in its word, far before the one that made it.
TEST(SimulatorSkips, ABreakerDeliversAChangeFromFarLaterInTheOrder)
{
    const std::vector<std::pair<std::size_t, std::size_t>> idle = {{70, 70}, {70, 4200}, {4200, 4200}};
    for (const auto& [before, between] : idle) {
        SCOPED_TRACE(std::to_string(before) + " before, " + std::to_string(between) + " between");
        expectABreakerToDeliverInTheNextStep(before, between);
    }
}

TEST(SimulatorSkips, ValuesCountAsChangedBitForBit)
{
    SimulatedNodes nodes;
    const auto source = nodes.source<double>();
    const auto sum = nodes.add(nodeFromJson({{"type", "sum:double"}}));
    nodes.connect(source, "value", sum, "input");
    nodes.start();

    // 0.0 and -0.0 compare equal, yet what follows from them may differ.
    for (const double value : {0.0, -0.0, -0.0, 0.0}) {
        source->offer(std::optional<double>(value));
        nodes.simulator.process(1);
        const std::optional<double> total = output<double>(sum, "result");
        ASSERT_TRUE(total);
        EXPECT_EQ(std::signbit(*total), std::signbit(value));
    }
}

TEST(SimulatorSkips, ChangesBetweenStepsReachNodesThatWouldBePassedBy)
{
    SimulatedNodes nodes;
    const auto mux = nodes.add(nodeFromJson(
        {{"type", "mux:int"}, {"valueInputSlotCount", 2}, {"I:control", 0}, {"I:value_0", 1}, {"I:value_1", 2}}));
    const auto latch = nodes.add(nodeFromJson({{"type", "bool"}, {"value", false}}));
    const auto source = nodes.source<int>();
    source->offer(std::optional<int>(0));
    nodes.start();
    nodes.simulator.process(2);
    EXPECT_EQ(output<int>(mux, "result"), std::optional<int>(1));
    EXPECT_EQ(output<bool>(latch, "value"), std::optional<bool>(false));

    mux->inputSlot("control")->setDefaultValue(1);
    latch->property("value")->fromJson(true);
    nodes.simulator.process(1);
    EXPECT_EQ(output<int>(mux, "result"), std::optional<int>(2));
    EXPECT_EQ(output<bool>(latch, "value"), std::optional<bool>(true));

    // A connection made between steps is read in the next one.
    nodes.connect(source, "value", mux, "control");
    nodes.simulator.process(1);
    EXPECT_EQ(output<int>(mux, "result"), std::optional<int>(1));
}

TEST(SimulatorSkips, AFailedStepLeavesNoNodeBehind)
{
    SimulatedNodes nodes;
    const auto source = nodes.source<int>();
    const auto forward = nodes.add(FailingForwardNode::create());
    const auto mux = nodes.add(
        nodeFromJson({{"type", "mux:int"}, {"valueInputSlotCount", 2}, {"I:value_0", 10}, {"I:value_1", 20}}));
    nodes.connect(source, "value", forward, "in");
    nodes.connect(forward, "out", mux, "control");
    source->offer(std::optional<int>(0));
    nodes.start();
    nodes.simulator.process(1);
    EXPECT_EQ(output<int>(mux, "result"), std::optional<int>(10));

    // The forward sets the new control and fails before the multiplexer runs; in the next step it
    // sets the same control again, which changes nothing, yet the multiplexer must follow it.
    source->offer(std::optional<int>(1));
    forward->fail = true;
    EXPECT_THROW(nodes.simulator.process(1), std::runtime_error);
    EXPECT_EQ(output<int>(mux, "result"), std::optional<int>(10));
    forward->fail = false;
    nodes.simulator.process(1);
    EXPECT_EQ(output<int>(mux, "result"), std::optional<int>(20));
}

} // namespace
} // namespace JXV::Kinetra::Testing
