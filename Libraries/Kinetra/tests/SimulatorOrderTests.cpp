// The simulator's process order: passes over the atomic nodes in graph order, breakers ignored,
// loops reported with the nodes left over.

#include "KinetraTestSupport.h"

#include <Kinetra/scene/Document.h>
#include <Kinetra/simulation/impl/CyclicGraphException.h>
#include <Kinetra/simulation/Simulator.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace JXV::Kinetra::Testing {
namespace {

struct Link
{
    std::string source;
    std::string target;
    bool breaker = false;
};

// Nodes in graph order, one per letter: capitals are forwarding nodes named by the letter, lower-case
// letters unnamed sinks. Links join "out" to "in" (a sink takes them on its all-input "all").
struct OrderFixture
{
    std::map<std::string, std::shared_ptr<INode>> nodes;
    std::shared_ptr<BehaviorGraph> graph = std::make_shared<BehaviorGraph>();

    OrderFixture(const std::string& order, const std::vector<Link>& links)
    {
        for (const char letter : order)
        {
            const std::string name(1, letter);
            std::shared_ptr<INode> node;
            if (letter >= 'a' && letter <= 'z')
                node = TestSinkNode::create(); // unnamed: reported by type id
            else
                node = TestForwardNode::create();
            if (letter < 'a' || letter > 'z')
                node->setName(name);
            nodes[name] = node;
            graph->addNode(node);
        }
        for (const auto& link : links)
        {
            const auto& target = nodes.at(link.target);
            const bool sink = target->type() == TestSinkNode::NODE_TYPE_ID;
            // A sink takes any number on "all"; a forward node takes its first link on "in".
            const std::string input = sink ? "all" : "in";
            const SlotPath output = sink ? SlotPath{"out", "hasValue"} : SlotPath{"out"};
            graph->addConnection(nodes.at(link.source), output, target, input, link.breaker);
        }
    }

    std::string orderText(const Simulator& simulator) const
    {
        std::string text;
        for (const auto& node : simulator.processOrder())
            text += node->name() ? *node->name() : std::string(node->type() == TestSinkNode::NODE_TYPE_ID ? "s" : "?");
        return text;
    }
};

TEST(SimulatorOrder, DependenciesRunFirstPassByPass)
{
    // (graph order, links, expected process order)
    const std::vector<std::tuple<std::string, std::vector<Link>, std::string>> cases = {
        {"ABC", {{"A", "B"}, {"B", "C"}}, "ABC"},
        {"CBA", {{"A", "B"}, {"B", "C"}}, "ABC"},
        {"BCA", {{"A", "B"}, {"B", "C"}}, "ABC"},
        // Freed by a node later in the order: waits for the next pass, after B.
        {"CAB", {{"A", "C"}}, "ABC"},
        // Freed by a node earlier in the order: taken in the same pass, before B.
        {"ACB", {{"A", "C"}}, "ACB"},
        // A breaker back from B to A counts for nothing: its source runs after its target.
        {"BA", {{"A", "B"}, {"B", "A", true}}, "AB"},
        {"AB", {{"A", "B"}, {"B", "A", true}}, "AB"},
        // Unconnected nodes all go in the first pass, in graph order.
        {"DBCA", {}, "DBCA"},
    };
    for (const auto& [order, links, expected] : cases)
    {
        OrderFixture fixture(order, links);
        Simulator simulator;
        simulator.initScene(std::make_shared<Document>(), fixture.graph);
        EXPECT_EQ(fixture.orderText(simulator), expected) << order;
    }
}

TEST(SimulatorOrder, UnbrokenLoopNamesTheNodesLeftInGraphOrder)
{
    // B and A feed each other; C and the unnamed sink hang below the loop; D is free.
    OrderFixture fixture("BDACz", {{"A", "B"}, {"B", "A"}, {"A", "C"}, {"C", "z"}});
    Simulator simulator;
    expectThrowWithWarning<CyclicGraphException>(
        [&] { simulator.initScene(std::make_shared<Document>(), fixture.graph); },
        "Unbroken cycle detected: 'B', 'A', 'C', testSink");
    // What was ordered before the failure stays.
    EXPECT_EQ(fixture.orderText(simulator), "D");
}

TEST(SimulatorOrder, OneBreakerMakesTheLoopValid)
{
    OrderFixture fixture("BA", {{"A", "B", true}, {"B", "A"}});
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), fixture.graph);
    EXPECT_EQ(fixture.orderText(simulator), "BA");
}

TEST(SimulatorOrder, TargetOutsideTheGraphIsABrokenDependencyMap)
{
    OrderFixture fixture("A", {});
    const auto outside = TestForwardNode::create();
    attach(fixture.nodes.at("A"), {"out"}, outside, "in");
    Simulator simulator;
    expectThrowWithWarning([&] { simulator.initScene(std::make_shared<Document>(), fixture.graph); },
                           "Invalid node dependency map");
}

TEST(SimulatorOrder, NodeTypeListTable)
{
    auto named = TestForwardNode::create();
    named->setName("N");
    auto blank = TestForwardNode::create();
    blank->setName("");
    const auto unnamed = TestSinkNode::create();
    const std::vector<std::pair<std::vector<std::shared_ptr<INode>>, std::string>> cases = {
        {{}, ""},
        {{named}, "'N'"},
        {{named, unnamed}, "'N', testSink"},
        {{unnamed, blank, named}, "testSink, '', 'N'"},
    };
    for (const auto& [nodes, expected] : cases)
        EXPECT_EQ(CyclicGraphException::asNodeTypeList(nodes), expected);
    EXPECT_STREQ(CyclicGraphException({named, unnamed}).what(), "Unbroken cycle detected: 'N', testSink");
}

TEST(SimulatorOrder, SecondInitSceneFailsOnceTheGraphHasNodes)
{
    OrderFixture fixture("AB", {{"A", "B"}});
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), fixture.graph);
    expectThrowWithWarning([&] { simulator.initScene(std::make_shared<Document>(), fixture.graph); },
                           "Unable to determine process order");

    Simulator empty;
    const auto graph = std::make_shared<BehaviorGraph>();
    empty.initScene(std::make_shared<Document>(), graph);
    EXPECT_NO_THROW(empty.initScene(std::make_shared<Document>(), graph));
}

TEST(SimulatorOrder, StepsNeedAnInputEventHandler)
{
    OrderFixture fixture("A", {});
    Simulator simulator;
    simulator.initScene(std::make_shared<Document>(), fixture.graph);
    simulator.process(0);
    EXPECT_FALSE(simulator.currentStepNo());
    // Refused also without any input events; the step number has already moved on.
    expectThrowWithWarning(
        [&] { simulator.process(2); },
        "Applying input events is only possible with Input Event Handler being part of the behavior graph");
    EXPECT_EQ(simulator.currentStepNo(), std::optional<std::size_t>(0));
    EXPECT_TRUE(simulator.sceneEvents().empty());
}

} // namespace
} // namespace JXV::Kinetra::Testing
