/*
 * Tests the BehaviorGraph class on small graphs of test nodes, from holding nodes to releasing
 * them. Membership comes first, then flattening into atomic nodes, then joining slots by
 * connections, comparing graphs and ownership. The connection tests look at both ends, since a
 * connection is listed on the output slot and on its source node and also marks its target as
 * dependent. Some tests use many nodes and a generous limit on CPU time to catch work that grows
 * with the square of the count.
 */
#include "KinetraTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <algorithm>
#include <functional>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

using NodeList = std::vector<std::shared_ptr<INode>>;

// The name appears in error messages, and graph comparison tells two sinks apart by it.
std::shared_ptr<TestSinkNode> namedSink(const std::string& name)
{
    auto sink = TestSinkNode::create();
    sink->setName(name);
    return sink;
}

} // namespace

TEST(BehaviorGraphNodeTests, ANodeIsHeldOnceAtItsFirstPosition)
{
    const auto a = TestSourceNode::create();
    const auto b = TestSinkNode::create();
    const auto graph = graphOf({a, b, a});
    EXPECT_EQ(graph->nodes(), (NodeList{a, b}));
    // Null is refused with an exception and a logged warning, and the size checked next shows that
    // the list still has its two nodes.
    expectThrowWithWarning([&] { graph->addNode(nullptr); }, "Invalid node", "addNode");
    EXPECT_EQ(std::as_const(*graph).nodes().size(), 2u);
}

// A node can be in several graphs but links back to just one. The link doesn't keep that graph
// alive and doesn't pass on to another holder when it dies: with a gone, graph() is null although
// b still has the node. The next graph the node is added to, here c, takes the free link.
TEST(BehaviorGraphNodeTests, ANodeKeepsTheFirstLivingGraphAsItsGraph)
{
    const auto node = TestSourceNode::create();
    auto a = graphOf({node});
    const auto b = graphOf({node});
    EXPECT_EQ(node->graph(), a);
    a.reset();
    EXPECT_EQ(node->graph(), nullptr);
    EXPECT_EQ(b->nodes().size(), 1u);
    const auto c = graphOf({node});
    EXPECT_EQ(node->graph(), c);

    // Removing clears the link, also when it names another graph.
    b->removeNode(node);
    // b gives up the node and clears its link even though the link named c. c keeps the node in
    // its list, so being listed and being linked are separate facts.
    EXPECT_TRUE(b->nodes().empty());
    EXPECT_EQ(node->graph(), nullptr);
    EXPECT_EQ(c->nodes().size(), 1u);
}

TEST(BehaviorGraphNodeTests, RemovingAForeignNodeChangesNothing)
{
    const auto held = TestSourceNode::create();
    const auto foreign = TestSinkNode::create();
    const auto graph = graphOf({held});
    const auto other = graphOf({foreign});
    // Since the graph doesn't hold this node, the call must leave the node's link to its own graph
    // alone.
    graph->removeNode(foreign);
    EXPECT_EQ(graph->nodes(), (NodeList{held}));
    EXPECT_EQ(foreign->graph(), other);
}

TEST(BehaviorGraphNodeTests, AnUnownedGraphSetsNoLinkAndCannotBeFlattened)
{
    const auto node = TestSourceNode::create();
    // This graph lives on the stack with no shared_ptr owning it, so there is no owner a node
    // could link back to. Adding still works and just leaves the link unset.
    BehaviorGraph graph;
    graph.addNode(node);
    EXPECT_EQ(graph.nodes(), (NodeList{node}));
    EXPECT_EQ(node->graph(), nullptr);
    LogCapture log;
    // Flattening needs a shared_ptr to the graph itself. The standard exception comes through as
    // it is, without the logged warning that other refused calls in these tests leave.
    EXPECT_THROW(graph.allAtomicNodes(), std::bad_weak_ptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST(BehaviorGraphNodeTests, AddingAGraphSharesItsNodes)
{
    const auto a = TestSourceNode::create();
    const auto b = TestSinkNode::create();
    const auto c = TestForwardNode::create();
    const auto first = graphOf({a, b});
    const auto second = graphOf({b, c});
    // b is in both graphs and is taken once. c joins the first graph too but keeps its link to the
    // second, which held it earlier.
    first->addGraph(*second);
    EXPECT_EQ(first->nodes(), (NodeList{a, b, c}));
    EXPECT_EQ(second->nodes(), (NodeList{b, c}));
    EXPECT_EQ(c->graph(), second);
    // Adding a graph to itself walks the same list it would append to. All its nodes are already
    // members, so nothing is added.
    first->addGraph(*first);
    EXPECT_EQ(first->nodes().size(), 3u);
}

// The graph keeps its nodes' positions for membership; a list edited through nodes() still decides.
TEST(BehaviorGraphNodeTests, MembershipFollowsTheListEditedFromOutside)
{
    using Edit = std::function<void(NodeList&, const NodeList& made)>;
    // Each edit changes the list behind the graph's back and so puts its table of positions out of
    // date in another way. Erasing from 3 up to 20 takes out 17 nodes and shifts the 20 behind
    // them, clearing leaves positions for nodes no longer there, and the repeated node is a
    // duplicate that addNode() itself would not have made.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"untouched", [](NodeList&, const NodeList&) {}},
        {"appended", [](NodeList& list, const NodeList& made) { list.push_back(made[40]); }},
        {"erased", [](NodeList& list, const NodeList&) { list.erase(list.begin() + 3, list.begin() + 20); }},
        {"last taken", [](NodeList& list, const NodeList&) { list.pop_back(); }},
        {"cleared", [](NodeList& list, const NodeList&) { list.clear(); }},
        {"reversed", [](NodeList& list, const NodeList&) { std::reverse(list.begin(), list.end()); }},
        {"repeated", [](NodeList& list, const NodeList& made) { list.push_back(made[0]); }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        // Forty nodes in the graph (its table of positions grows on the way), two more outside it.
        NodeList made;
        for (int i = 0; i < 42; ++i)
            made.push_back(TestForwardNode::create());
        const auto graph = graphOf(NodeList(made.begin(), made.begin() + 40));
        edit(graph->nodes(), made);
        const NodeList edited = graph->nodes();
        // The expected list is worked out by plain search. The edited order stays as it is, a
        // duplicate included, and the missing nodes follow in the order they were made; after
        // clearing, that is all 42.
        NodeList expected = edited;
        for (const auto& node : made) {
            if (std::find(expected.begin(), expected.end(), node) == expected.end())
                expected.push_back(node);
            graph->addNode(node);
        }
        EXPECT_EQ(graph->nodes(), expected);
        // A node of the edited list is a connection end, one outside it is not.
        const std::shared_ptr<INode> held = edited.empty() ? made[0] : edited.back();
        // By now the loop has added every made node, so made[0] is a valid end even where the
        // edited list was empty.
        EXPECT_NE(graph->addConnection(held, {"out"}, made[1], "in", false), nullptr);
        const std::shared_ptr<INode> outsider = TestForwardNode::create();
        expectThrowWithWarning([&] { graph->addConnection(made[1], {"out"}, outsider, "in", false); },
                               "Target node is not part of this graph.", "addConnection");
    }
}

TEST(BehaviorGraphAtomicTests, VirtualNodesAreExpandedDepthFirst)
{
    const auto virtualNode = TestVirtualNode::create();
    const auto second = TestSourceNode::create();
    const auto third = TestSinkNode::create();
    virtualNode->addNode(second);
    virtualNode->addNode(third);
    const auto fourth = TestForwardNode::create();
    const auto graph = graphOf({virtualNode, fourth});
    // The virtual node itself doesn't appear. Its place is taken by its inner node, followed by
    // the nodes added to it, before the walk goes on to the node after it.
    EXPECT_EQ(graph->allAtomicNodes(), (NodeList{virtualNode->inner(), second, third, fourth}));
}

TEST(BehaviorGraphAtomicTests, ANodeIdCountsOnce)
{
    // Both share the id "x" though they are of different types. The id alone decides, so the sink
    // is left out.
    const auto first = TestSourceNode::create(UniString("x"));
    const auto again = TestSinkNode::create(UniString("x"));
    // Nodes made without an id are not taken for one another, so both anonymous sinks stay in the
    // result.
    const auto anonymous = TestSinkNode::create();
    const auto alsoAnonymous = TestSinkNode::create();
    // A virtual node whose id was met is skipped with everything inside it.
    const auto skipped = TestVirtualNode::create(nullptr, UniString("x"));
    // Inner nodes share the set of ids with the outer walk.
    const auto expanded = TestVirtualNode::create(nullptr, UniString("v"), UniString("x"));
    const auto system = TestSystemNode::create();
    const auto graph = graphOf({first, anonymous, again, skipped, expanded, alsoAnonymous, system});
    // Of the virtual nodes nothing is left: one is skipped for its own id, and the other is
    // entered as "v" but its inner node has the id "x" that the first source already used.
    EXPECT_EQ(graph->allAtomicNodes(), (NodeList{first, anonymous, alsoAnonymous, system}));
}

// Nesting far deeper than the thread's stack allows one call per level; a virtual node that holds
// itself is walked once.
TEST(BehaviorGraphAtomicTests, DeepAndSelfHoldingVirtualNodesAreWalkedWithoutRecursion)
{
    constexpr std::size_t depth = 100000;
    // Held here outermost first, so that releasing them never nests either.
    std::vector<std::shared_ptr<TestVirtualNode>> chain;
    chain.reserve(depth);
    for (std::size_t level = 0; level < depth; ++level) {
        chain.push_back(TestVirtualNode::create());
        if (level > 0)
            chain[level - 1]->addNode(chain[level]);
    }
    const auto last = TestSinkNode::create();
    const auto graph = graphOf({chain.front(), last});
    const NodeList atomic = graph->allAtomicNodes();
    // Each level contributes its inner node and nothing else, so the inner node of chain[i] is at
    // index i and the sink after the chain comes last.
    ASSERT_EQ(atomic.size(), depth + 1);
    EXPECT_EQ(atomic[1], chain[1]->inner());
    EXPECT_EQ(atomic[depth - 1], chain.back()->inner());
    EXPECT_EQ(atomic.back(), last);

    const auto selfHolding = TestVirtualNode::create();
    // The node now owns itself through its own list. The walk has to notice that it was here
    // before, or it would never end.
    selfHolding->addNode(selfHolding);
    EXPECT_EQ(graphOf({selfHolding})->allAtomicNodes(), (NodeList{selfHolding->inner()}));
    // Breaks the ownership cycle; without this the node would outlive the test.
    selfHolding->removeNode(selfHolding);
}

TEST(BehaviorGraphConnectionTests, BothEndsMustBeNodesOfTheGraph)
{
    const auto source = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    const auto outsider = TestSinkNode::create();
    const auto graph = graphOf({source, sink});
    // The source is checked first, so with two foreign ends the message names the source. A null
    // source gets the same message as a foreign one.
    const std::vector<std::tuple<std::shared_ptr<INode>, std::shared_ptr<INode>, std::string>> cases = {
        {outsider, sink, "Source node is not part of this graph."},
        {outsider, outsider, "Source node is not part of this graph."},
        {source, outsider, "Target node is not part of this graph."},
        {nullptr, sink, "Source node is not part of this graph."},
    };
    for (const auto& [from, to, message] : cases)
        expectThrowWithWarning([&] { graph->addConnection(from, {"value"}, to, "value", false); }, message,
                               "addConnection");
    EXPECT_TRUE(source->outgoingConnections().empty());
}

TEST(BehaviorGraphConnectionTests, SlotsMustExistAndCarryTheSameType)
{
    const auto source = TestSourceNode::create();
    const auto sink = namedSink("s");
    const auto graph = graphOf({source, sink});
    // The slot "flag" is bool and "value" is int, and the type compared is that of the innermost
    // sub-slot: "flag:not" is still bool and doesn't fit "value". A missing slot is reported with
    // the whole path and the node's name, or as anonymous where the node has none, as with the
    // source here.
    const std::vector<std::tuple<SlotPath, std::string, std::string>> cases = {
        {{"flag"}, "value", "Source and target slot are not compatible (different value-type): 'flag' => 'value'"},
        {{"value"}, "flag", "Source and target slot are not compatible (different value-type): 'value' => 'flag'"},
        {{"flag", "not"}, "value",
         "Source and target slot are not compatible (different value-type): 'flag:not' => 'value'"},
        {{"value"}, "x", "Input slot 'x' not found in node 's'"},
        {{"x", "y"}, "value", "Output slot 'x:y' not found in anonymous node"},
        {{"flag", "y"}, "value", "No sub slot found for 'y'"},
    };
    for (const auto& [path, name, message] : cases)
        expectThrowWithWarning([&] { graph->addConnection(source, path, sink, name, false); }, message);
    // None of the refused requests may leave a half-made connection: the source lists none, and
    // the sink isn't dependent on anything.
    EXPECT_TRUE(source->outgoingConnections().empty());
    EXPECT_FALSE(sink->isDependent());

    // Every top-level bool output has its "int" sub-slot.
    EXPECT_NO_THROW(graph->addConnection(source, {"flag", "int"}, sink, "value", false));
    // Sub-slots nest, so a path can have more than two parts; what counts is the type at its end,
    // here bool again.
    EXPECT_NO_THROW(graph->addConnection(source, {"flag", "hasValue", "not"}, sink, "all", false));
}

TEST(BehaviorGraphConnectionTests, AConnectionToTheSameInnermostSlotIsReused)
{
    const auto source = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    const auto virtualNode = TestVirtualNode::create();
    const auto graph = graphOf({source, sink, virtualNode});

    const auto first = graph->addConnection(source, {"value"}, sink, "value", false);
    // The second request asks for a breaker but gets the existing connection unchanged: the flag
    // of the first request stands, and the sink's count stays at 1.
    EXPECT_EQ(graph->addConnection(source, {"value"}, sink, "value", true), first);
    EXPECT_FALSE(first->ignoreDuringNodeSequenceCalculation());
    EXPECT_EQ(sink->incomingNonBreakerConnectionsCount(), 1u);
    // An input accepts several connections. This one ends at the same input but starts from
    // another slot, so it is not a repeat.
    EXPECT_NE(graph->addConnection(source, {"flag", "int"}, sink, "value", false), first);

    // A virtual target forwards to an inner node, so its request never finds a match.
    const auto intoVirtual = graph->addConnection(source, {"value"}, virtualNode, "in", true);
    EXPECT_TRUE(intoVirtual->ignoreDuringNodeSequenceCalculation());
    EXPECT_NE(graph->addConnection(source, {"value"}, virtualNode, "in", false), intoVirtual);
    // Two connections go to the sink, one from "value" and one from "flag:int", and two to the
    // virtual node.
    EXPECT_EQ(source->outgoingConnections().size(), 4u);
}

// A page's outputs feed every item on it: joining and re-joining many targets to one output neither
// searches the graph's node list nor the output's connection list per call.
TEST(BehaviorGraphConnectionTests, OneOutputFeedingManyNodesIsJoinedInLinearTime)
{
    constexpr std::size_t count = 10000;
    const auto source = TestSourceNode::create();
    const auto graph = graphOf({source});
    std::vector<std::shared_ptr<TestSinkNode>> sinks;
    std::vector<std::shared_ptr<Connection>> made;
    // The timer covers both the joining and the repeated requests below. The limit is wide, so it
    // catches a change in how the work grows rather than small differences in speed.
    const ThreadCpuTimer timer;
    for (std::size_t index = 0; index < count; ++index) {
        sinks.push_back(TestSinkNode::create());
        graph->addNode(sinks.back());
        made.push_back(graph->addConnection(source, {"value"}, sinks.back(), "value", false));
    }
    // All connections exist by now, so each request has to find the one for its own sink among
    // 10000 that leave the same output.
    for (std::size_t index = 0; index < count; ++index)
        ASSERT_EQ(graph->addConnection(source, {"value"}, sinks[index], "value", true), made[index]);
    EXPECT_LT(timer.milliseconds(), 30000.0) << "CPU ms for " << count << " targets";
    EXPECT_EQ(source->outputSlot({"value"})->connections(), made);
    EXPECT_EQ(graph->nodes().size(), count + 1);
}

// A graph file may repeat one connection many times: to a virtual target each repeat makes a new
// connection, and the check for one to reuse looks its end up instead of searching all made before.
TEST(BehaviorGraphConnectionTests, ARepeatedConnectionIsLookedUpByItsEnd)
{
    constexpr std::size_t count = 20000;
    const auto source = TestSourceNode::create();
    const auto virtualNode = TestVirtualNode::create();
    const auto graph = graphOf({source, virtualNode});
    const ThreadCpuTimer timer;
    // None of these repeats can be reused, so the slot collects 20000 connections that share one
    // end. That is the worst case for a lookup which would have to pass over all of them.
    for (std::size_t index = 0; index < count; ++index)
        graph->addConnection(source, {"value"}, virtualNode, "in", false);
    EXPECT_LT(timer.milliseconds(), 10000.0) << "CPU ms for " << count << " repeats";
    EXPECT_EQ(source->outputSlot({"value"})->connections().size(), count);

    // Among them, the earliest connection to a target is found, also once some were detached.
    std::vector<std::shared_ptr<TestSinkNode>> sinks;
    std::vector<std::shared_ptr<Connection>> made;
    for (int index = 0; index < 3; ++index) {
        sinks.push_back(TestSinkNode::create());
        graph->addNode(sinks.back());
        made.push_back(graph->addConnection(source, {"value"}, sinks.back(), "value", false));
        // Puts further virtual connections between the sinks' own, so those to be found are
        // neither next to each other nor at the end of the list.
        graph->addConnection(source, {"value"}, virtualNode, "in", false);
    }
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(graph->addConnection(source, {"value"}, sinks[index], "value", true), made[index]);
    // Once detached, a connection must not be handed out again. The request makes a new one, later
    // requests find that one, and the connection to the third sink is still found behind the gap.
    made[1]->disconnect();
    const auto rejoined = graph->addConnection(source, {"value"}, sinks[1], "value", false);
    EXPECT_NE(rejoined, made[1]);
    EXPECT_EQ(graph->addConnection(source, {"value"}, sinks[1], "value", false), rejoined);
    EXPECT_EQ(graph->addConnection(source, {"value"}, sinks[2], "value", false), made[2]);
    EXPECT_EQ(source->outputSlot({"value"})->connections().back(), rejoined);
}

// Folding a node that feeds every item of a page detaches its connections one after the other: each
// target keeps the value, the source ends without connections, and the work stays linear.
TEST(BehaviorGraphConnectionTests, OneOutputFeedingManyNodesIsFoldedInLinearTime)
{
    constexpr std::size_t count = 20000;
    const auto source = TestSourceNode::create();
    // This is the value the source resolves to, and a value other than 0 shows that it really
    // reached the targets.
    source->setStart(7);
    const auto graph = graphOf({source});
    std::vector<std::shared_ptr<TestSinkNode>> sinks;
    for (std::size_t index = 0; index < count; ++index) {
        sinks.push_back(TestSinkNode::create());
        graph->addNode(sinks.back());
        graph->addConnection(source, {"value"}, sinks.back(), "value", false);
    }
    const ThreadCpuTimer timer;
    // Resolving hands the value to each target input and detaches the connection. The targets then
    // hold 7 by themselves, which is why they no longer count as dependent.
    EXPECT_TRUE(source->resolve());
    EXPECT_LT(timer.milliseconds(), 30000.0) << "CPU ms for " << count << " targets";
    EXPECT_TRUE(source->outgoingConnections().empty());
    EXPECT_TRUE(source->outputSlot({"value"})->connections().empty());
    // The first, a middle and the last target stand for all, since the way connections leave the
    // list could go wrong at its ends.
    for (const auto& sink : {sinks.front(), sinks[count / 2], sinks.back()}) {
        EXPECT_EQ(sink->inputSlot<int>("value")->value(), 7);
        EXPECT_FALSE(sink->isDependent());
    }
}

// Connections detached from the middle, the ends or all of a list leave the others in the order they
// were made, on the output slot and in the node's outgoing list alike; one joined again goes last.
TEST(BehaviorGraphConnectionTests, DetachingKeepsTheOrderOfTheRest)
{
    struct Case
    {
        const char* name;
        // Positions in the order of making, not in the list as it shrinks. With 3, 1, 4 the second
        // step still means the connection made second.
        std::vector<std::size_t> detached;
    };
    const Case cases[] = {
        {"none", {}},
        {"first", {0}},
        {"last", {5}},
        {"middle, out of order", {3, 1, 4}},
        {"all but one", {0, 1, 2, 4, 5}},
        {"all", {5, 0, 1, 2, 3, 4}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto source = TestSourceNode::create();
        const auto graph = graphOf({source});
        std::vector<std::shared_ptr<TestSinkNode>> sinks;
        std::vector<std::shared_ptr<Connection>> made;
        for (std::size_t index = 0; index < 6; ++index) {
            sinks.push_back(TestSinkNode::create());
            graph->addNode(sinks.back());
            made.push_back(graph->addConnection(source, {"value"}, sinks.back(), "value", false));
        }
        // What has to remain once all of a case's detachments are done: with 3, 1 and 4 gone,
        // connections 0, 2 and 5 in that order.
        std::vector<std::shared_ptr<Connection>> expected;
        for (std::size_t index = 0; index < made.size(); ++index)
            if (std::find(testCase.detached.begin(), testCase.detached.end(), index) == testCase.detached.end())
                expected.push_back(made[index]);
        for (const std::size_t index : testCase.detached) {
            made[index]->disconnect();
            // Read between detachments too: no list shows a gap.
            const auto outgoing = source->outgoingConnections();
            // Both lists are fetched anew after each detachment, since reading them in between
            // must already show a closed list, however the removal is done inside.
            const auto& onSlot = source->outputSlot({"value"})->connections();
            EXPECT_EQ(std::count(outgoing.begin(), outgoing.end(), nullptr), 0);
            EXPECT_EQ(std::count(onSlot.begin(), onSlot.end(), nullptr), 0);
            EXPECT_EQ(outgoing.size(), onSlot.size());
        }
        EXPECT_EQ(source->outputSlot({"value"})->connections(), expected);
        EXPECT_EQ(source->outgoingConnections(), expected);

        // The first case detaches nothing, so there is no connection to join again.
        if (testCase.detached.empty())
            continue;
        const std::size_t again = testCase.detached.front();
        const auto rejoined = graph->addConnection(source, {"value"}, sinks[again], "value", false);
        // The vector made still owns the detached connection, so its address can't be used for the
        // new one and comparing the pointers is sound.
        EXPECT_NE(rejoined, made[again]);
        // For 3, 1, 4 the sink at 3 is joined again and the order becomes 0, 2, 5 and then the new
        // connection, not its old place between 2 and 5.
        expected.push_back(rejoined);
        EXPECT_EQ(source->outputSlot({"value"})->connections(), expected);
        EXPECT_EQ(source->outgoingConnections(), expected);
        // The reuse check still finds the earliest connection to a target.
        EXPECT_EQ(graph->addConnection(source, {"value"}, sinks[again], "value", false), rejoined);
    }
}

TEST(BehaviorGraphConnectionTests, AFailedTargetSideLeavesNothingBehind)
{
    const auto source = TestSourceNode::create();
    const auto virtualNode = TestVirtualNode::create();
    const auto sink = TestSinkNode::create();
    const auto graph = graphOf({source, virtualNode, sink});
    // The virtual node attaches "other" to itself, then its inner node lacks the slot.
    expectThrowWithWarning([&] { graph->addConnection(source, {"value"}, virtualNode, "other", false); },
                           "Input slot 'other' not found in node 'inner'");
    // The exception comes when part of the work is already done, so every place that could have
    // recorded the connection is checked: the source node, its output slot, the virtual node's own
    // input, its dependence and the graph's list.
    EXPECT_TRUE(source->outgoingConnections().empty());
    EXPECT_TRUE(source->outputSlot(SlotPath{"value"})->connections().empty());
    // Naming AbstractNode asks for that class's inputSlot(), which gives the virtual node's own
    // slot and not the one of its inner node.
    EXPECT_TRUE(virtualNode->AbstractNode::inputSlot("other")->connections().empty());
    EXPECT_FALSE(virtualNode->isDependent());
    EXPECT_TRUE(graph->connections().empty());

    // A valid request after the failure works as usual, and the source lists just this connection.
    const auto connection = graph->addConnection(source, {"value"}, sink, "value", false);
    EXPECT_EQ(source->outgoingConnections(), (std::vector<std::shared_ptr<Connection>>{connection}));
}

TEST(BehaviorGraphConnectionTests, ConnectionsAreListedWhereTheyWereMade)
{
    const auto source = TestSourceNode::create();
    const auto virtualNode = TestVirtualNode::create();
    const auto sink = TestSinkNode::create();
    const auto outsideSink = TestSinkNode::create();
    const auto graph = graphOf({source, virtualNode, sink, outsideSink});
    const auto intoVirtual = graph->addConnection(source, {"value"}, virtualNode, "in", false);
    const auto outOfVirtual = graph->addConnection(virtualNode, {"out"}, sink, "value", false);
    const auto toOutside = graph->addConnection(source, {"flag"}, outsideSink, "flag", false);

    // The list goes by source node in the order of the graph and only then by order of making.
    // toOutside was made last but comes before outOfVirtual, because it leaves the first node.
    EXPECT_EQ(graph->connections(), (std::vector<std::shared_ptr<const Connection>>{intoVirtual, toOutside, outOfVirtual}));
    // The inner node's end of a forwarded connection is not counted again inside the virtual node.
    EXPECT_TRUE(virtualNode->connections().empty());
    // A graph without the outermost target leaves the connection out.
    const auto part = graphOf({source, virtualNode});
    EXPECT_EQ(part->connections(), (std::vector<std::shared_ptr<const Connection>>{intoVirtual}));

    // This overload appends to what the caller passes in. The entry already there stays and one is
    // added, and the set of ids keeps the single one it came with.
    std::vector<std::shared_ptr<const Connection>> appended{toOutside};
    std::set<UniString> ids{UniString("untouched")};
    part->connections(appended, ids);
    EXPECT_EQ(appended.size(), 2u);
    EXPECT_EQ(ids.size(), 1u);
}

TEST(BehaviorGraphEqualityTests, GraphsCompareNodesAndConnectionsInAnyOrder)
{
    // Builds the same small graph from new nodes each time, so a match can't come from shared
    // pointers and has to come from comparing contents.
    const auto build = [](bool reversed, bool breaker, const std::string& sinkName) {
        const auto source = TestSourceNode::create();
        const auto sink = namedSink(sinkName);
        const auto graph = reversed ? graphOf({sink, source}) : graphOf({source, sink});
        graph->addConnection(source, {"flag"}, sink, "flag", breaker);
        return graph;
    };
    const auto reference = build(false, false, "s");
    // The order of the nodes and the breaker flag make no difference. The name of a sink, a
    // missing connection and a missing node do.
    const std::vector<std::tuple<const char*, std::shared_ptr<BehaviorGraph>, bool>> cases = {
        {"same", build(false, false, "s"), true},
        {"other order", build(true, false, "s"), true},
        {"a breaker", build(false, true, "s"), true},
        {"other sink", build(false, false, "t"), false},
        {"no connection", graphOf({TestSourceNode::create(), namedSink("s")}), false},
        {"one node less", graphOf({TestSourceNode::create()}), false},
    };
    for (const auto& [what, graph, equal] : cases)
        EXPECT_EQ(reference->equals(*graph), equal) << what;

    // Same nodes, connection on another slot.
    const auto source = TestSourceNode::create();
    const auto sink = namedSink("s");
    const auto otherSlot = graphOf({source, sink});
    // The nodes and the target slot are the same as in the reference. Only the sub-slot "not" on
    // the source side differs, and that is enough.
    otherSlot->addConnection(source, {"flag", "not"}, sink, "flag", false);
    EXPECT_FALSE(reference->equals(*otherSlot));
    EXPECT_TRUE(graphOf({})->equals(*graphOf({})));
}

// Both graphs have two nodes. Each sink "a" of x finds an equal one in y, and nothing notices that
// it is the same one twice. In the other direction "b" finds no partner, so the result depends on
// which graph is asked.
TEST(BehaviorGraphEqualityTests, TheComparisonRunsOneWay)
{
    const auto x = graphOf({namedSink("a"), namedSink("a")});
    const auto y = graphOf({namedSink("a"), namedSink("b")});
    EXPECT_TRUE(x->equals(*y));
    EXPECT_FALSE(y->equals(*x));
}

// The conversions compile, since the adapter exists for this type, but both directions throw when
// run. Code that handles a graph as plain Json therefore fails at run time with a logged warning.
TEST(BehaviorGraphJsonTests, ThePlainJsonAdapterRefuses)
{
    BehaviorGraph graph;
    expectThrowWithWarning<NotImplementedException>(
        [&] { Json json = graph; },
        "Not implemented: 'static void nlohmann::adl_serializer<JXV::Kinetra::BehaviorGraph>::to_json(ordered_json "
        "&, const JXV::Kinetra::BehaviorGraph &)'");
    expectThrowWithWarning<NotImplementedException>(
        [&] { Json::array().get_to(graph); },
        "Not implemented: 'static void nlohmann::adl_serializer<JXV::Kinetra::BehaviorGraph>::from_json(const "
        "ordered_json &, JXV::Kinetra::BehaviorGraph &)'");
}

TEST(BehaviorGraphOwnershipTests, AReleasedGraphFreesEverything)
{
    // A weak_ptr to void can watch graphs and nodes alike and doesn't keep them alive, so it can
    // tell after the block whether they are gone.
    std::vector<std::weak_ptr<void>> watched;
    std::weak_ptr<Connection> connection;
    {
        const auto source = TestSourceNode::create();
        const auto virtualNode = TestVirtualNode::create();
        const auto nested = TestVirtualNode::create();
        virtualNode->addNode(nested);
        const auto sink = TestSinkNode::create();
        const auto graph = graphOf({source, virtualNode, sink});
        graph->addConnection(source, {"value"}, virtualNode, "in", false);
        connection = graph->addConnection(virtualNode, {"out"}, sink, "value", true);
        // Connects a nested virtual node to the inner node of the one that holds it, so there are
        // connections on two levels and across them.
        virtualNode->addConnection(nested, {"out"}, virtualNode->inner(), "in", false);
        // The list of shared pointers is a temporary that ends with the loop, so it doesn't hold
        // the objects past the block.
        for (const std::shared_ptr<void>& object : std::vector<std::shared_ptr<void>>{
                 graph, source, virtualNode, nested, nested->inner(), virtualNode->inner(), sink})
            watched.push_back(object);
    }
    // All local owners are gone here. Whatever is still alive is held by a cycle of shared
    // pointers between graphs, nodes and connections, so a new owning pointer back from a node or
    // a connection would show up here.
    for (const auto& object : watched)
        EXPECT_TRUE(object.expired());
    EXPECT_TRUE(connection.expired());
}
