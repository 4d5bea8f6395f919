/*
 * Checks that the graph optimizer folds away nodes whose results are constant and keeps those
 * whose results can still change. Folding writes a node's value into the default of each input it
 * feeds, drops the connection and takes the node out of the graph, which may let the fed node fold
 * in turn. The tests build small graphs, run the optimizer once and then compare the remaining
 * nodes, their connections and the slot defaults. Nodes are held by the test itself, so they can
 * be inspected after they have left the graph.
 */
#include "GraphExportTestSupport.h"
#include "KinetraStepHarness.h"

#include <Kinetra/nodes/ClockNodeFactory.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace JXV::Kinetra::Testing {
namespace {

using Nodes = std::vector<std::shared_ptr<INode>>;

// Calls through a const interface pointer and passes the graph on unchecked, so the null case in
// the last test reaches the optimizer itself.
void optimize(const std::shared_ptr<BehaviorGraph>& graph)
{
    const std::shared_ptr<const IGraphOptimizer> optimizer = std::make_shared<GraphOptimizer>();
    optimizer->optimizeGraph(graph);
}

// The iterators come from separate nodes() calls, so this relies on each call giving the same
// container.
bool holds(BehaviorGraph& graph, const std::shared_ptr<INode>& node)
{
    return std::find(graph.nodes().begin(), graph.nodes().end(), node) != graph.nodes().end();
}

TEST(GraphOptimizer, AConstantLatchFeedingACounterFoldsToAnEmptyGraph)
{
    // The connection reads the path {"value", "int"}, so true arrives at the counter as 1.
    const std::shared_ptr<INode> latch = nodeFromJson({{"type", "bool"}, {"value", true}});
    const std::shared_ptr<INode> counter = nodeFromJson({{"type", "int"}});
    const auto graph = graphOf({latch, counter});
    graph->addConnection(latch, {"value", "int"}, counter, "value", false);

    optimize(graph);

    EXPECT_TRUE(graph->nodes().empty());
    // The latch baked its value into the counter's input before both left the graph.
    EXPECT_EQ(counter->inputSlot("value")->defaultValueToJson(), 1);
    // With its one connection folded, no input of the counter is fed any more.
    EXPECT_FALSE(counter->isDependent());
    EXPECT_EQ(latch->graph(), nullptr);
    EXPECT_EQ(counter->graph(), nullptr);
}

// The chain is feeder, first, second, sink. If the feeder cannot be resolved, nothing behind it
// may fold, since the later nodes still wait for its values.
TEST(GraphOptimizer, KeepsEverythingFedByANodeThatDoesNotResolve)
{
    struct Case
    {
        std::string name;
        // A function and not a node, so each case makes its feeder when its turn comes.
        std::function<std::shared_ptr<INode>()> feeder;
        SlotPath output;
        bool folded;
        // The feeder's connection is left out of the node order; its target is still fed.
        bool breaker = false;
    };
    const std::vector<Case> cases = {
        {"camera, one page", [] { return std::make_shared<CameraNode>(1); }, {"activePageIdx"}, true},
        {"camera, two pages", [] { return std::make_shared<CameraNode>(2); }, {"activePageIdx"}, false},
        {"clock", [] { return std::make_shared<ClockNode>(1); }, {"currentTime"}, false},
        {"clock, through a breaker", [] { return std::make_shared<ClockNode>(1); }, {"currentTime"}, false, true},
        {"input event handler with a sensor",
         [] {
             auto handler = TestInputHandlerNode::create();
             handler->sensorNumbers = 1;
             return handler;
         },
         {"events"}, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::shared_ptr<INode> feeder = testCase.feeder();
        auto first = TestForwardNode::create();
        auto second = TestForwardNode::create();
        auto sink = TestSinkNode::create();
        const auto graph = graphOf({feeder, first, second, sink});
        // Only this first connection takes the breaker flag. The optimizer must treat first as fed
        // even then, or the chain would fold on a value that the clock still changes.
        graph->addConnection(feeder, testCase.output, first, "in", testCase.breaker);
        graph->addConnection(first, {"out"}, second, "in", false);
        graph->addConnection(second, {"out"}, sink, "value", false);

        optimize(graph);

        if (testCase.folded) {
            EXPECT_TRUE(graph->nodes().empty());
            // The camera's first page, handed down the chain.
            EXPECT_EQ(sink->inputSlot("value")->defaultValueToJson(), 0);
        } else {
            // Compares order as well as content: an unfolded graph keeps its nodes where they
            // were.
            EXPECT_EQ(graph->nodes(), (Nodes{feeder, first, second, sink}));
            EXPECT_EQ(feeder->outgoingConnections().size(), 1u);
            EXPECT_TRUE(first->isDependent());
            EXPECT_TRUE(second->isDependent());
            EXPECT_TRUE(sink->isDependent());
            // Null means that no value was written into the sink.
            EXPECT_EQ(sink->inputSlot("value")->defaultValueToJson(), nullptr);
        }
    }
}

// The sensor count decides: a handler that was given no sensors goes, one with sensorNumbers 2
// stays, although neither has a connection.
TEST(GraphOptimizer, RemovesAnInputEventHandlerThatNoSensorUses)
{
    auto handler = TestInputHandlerNode::create();
    auto used = TestInputHandlerNode::create();
    used->sensorNumbers = 2;
    const auto graph = graphOf({handler});
    optimize(graph);
    EXPECT_TRUE(graph->nodes().empty());

    const auto kept = graphOf({used});
    optimize(kept);
    EXPECT_EQ(kept->nodes(), (Nodes{used}));
}

// Click is constant and clock is not, and both feed the same slot of the sink. Folding click is
// right only if the slot can keep its value beside the clock's.
TEST(GraphOptimizer, FoldsIntoAnAllInputsSlotButNotIntoASharedSingleValueSlot)
{
    struct Case
    {
        std::string slot;
        bool clickFolded;
        Json defaults;
    };
    // "flag" holds one value, so click stays and both connections remain. "all" collects a value
    // per input, so click's true becomes the default [true] and the clock's connection is the one
    // left.
    const Case cases[] = {
        {"flag", false, nullptr},
        {"all", true, Json::array({true})},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.slot);
        auto click = TestClickNode::create();
        auto clock = TestClockNode::create();
        auto sink = TestSinkNode::create();
        const auto graph = graphOf({click, clock, sink});
        graph->addConnection(click, {"clicked"}, sink, testCase.slot, false);
        graph->addConnection(clock, {"tick"}, sink, testCase.slot, false);

        optimize(graph);

        EXPECT_EQ(holds(*graph, click), !testCase.clickFolded);
        EXPECT_EQ(click->outgoingConnections().size(), testCase.clickFolded ? 0u : 1u);
        EXPECT_TRUE(holds(*graph, clock));
        EXPECT_TRUE(holds(*graph, sink));
        EXPECT_EQ(sink->inputSlot(testCase.slot)->connections().size(), testCase.clickFolded ? 1u : 2u);
        EXPECT_EQ(sink->inputSlot(testCase.slot)->defaultValueToJson(), testCase.defaults);
    }
}

// The value passes through the item: click's true becomes 1 at "in", goes through the inner node
// to "out" and ends in the sink. The item remains as an empty shell.
TEST(GraphOptimizer, VirtualNodesStayWhenEverythingInsideThemIsFolded)
{
    auto click = TestClickNode::create();
    auto item = TestVirtualNode::create(nullptr, UniString("0:0"));
    auto sink = TestSinkNode::create();
    const auto graph = graphOf({click, item, sink});
    graph->addConnection(click, {"clicked", "int"}, item, "in", false);
    graph->addConnection(item, {"out"}, sink, "value", false);

    optimize(graph);

    EXPECT_EQ(graph->nodes(), (Nodes{item}));
    EXPECT_TRUE(item->nodes().empty());
    // The inner node was folded out of the item's own graph, just as click and sink left the outer
    // one.
    EXPECT_EQ(item->inner()->graph(), nullptr);
    // The click went through the item's inner node into the sink.
    EXPECT_EQ(item->inner()->inputSlot("in")->defaultValueToJson(), 1);
    EXPECT_EQ(sink->inputSlot("value")->defaultValueToJson(), 1);
}

TEST(GraphOptimizer, AnItemNodeMetTwiceIsSeededOnce)
{
    // The parent item sits at the top level and, as its parent, inside the child item's graph.
    auto parent = TestVirtualNode::create(nullptr, UniString("0"));
    auto child = TestVirtualNode::create(nullptr, UniString("0:0"));
    auto constant = TestClickNode::create();
    parent->addNode(constant);
    child->addNode(parent);
    const auto graph = graphOf({parent, child});

    optimize(graph);

    // The parent can be reached directly and through the child, but its constant is resolved a
    // single time.
    EXPECT_EQ(constant->resolveCount, 1);
    EXPECT_EQ(graph->nodes(), (Nodes{parent, child}));
    EXPECT_TRUE(parent->nodes().empty());
    // The child still lists the parent, since virtual nodes are not folded away even inside
    // another item.
    EXPECT_EQ(child->nodes(), (Nodes{parent}));
}

// There is no rollback: a node folded before the exception stays out of the graph.
TEST(GraphOptimizer, AFailureEndsTheRunAndKeepsWhatWasFolded)
{
    auto folded = TestClickNode::create();
    auto source = TestSourceNode::create();
    const auto graph = graphOf({folded, source});
    {
        // A connection whose target is gone.
        auto target = TestSinkNode::create();
        // Attached without adding the sink to the graph, so the graph does not keep it alive past
        // this block.
        attach(source, {"value"}, target, "value");
    }
    EXPECT_THROW(optimize(graph), KinetraException);
    EXPECT_EQ(graph->nodes(), (Nodes{source}));
    EXPECT_EQ(folded->graph(), nullptr);

    // A missing graph is refused with its own message.
    expectThrowWithWarning([] { optimize(nullptr); }, "Cannot optimize invalid graph");
}

} // namespace
} // namespace JXV::Kinetra::Testing
