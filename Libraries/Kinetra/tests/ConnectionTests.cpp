/*
 * Checks the records kept when nodes are connected: the connection's source and target chains, the
 * connection lists of the slots, and the incoming and outgoing lists of the nodes. Connecting
 * fills all three, disconnecting has to empty them together, and many tests look at one side after
 * acting on another. Values are not pushed: a source writes its output slot, and an input reads it
 * through the connection when asked. The later tests build on this for equality, dependency and
 * resolve, which turns a source's values into defaults of its targets and then drops the
 * connections.
 */
#include "KinetraTestSupport.h"

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// A source, a forwarding virtual node and a sink in one graph.
struct ChainFixture
{
    // The members below have their initialisers run before this body, so graph and nodes exist
    // here. The vector's element type is spelled out because the three pointers have different
    // types.
    ChainFixture()
    {
        for (const std::shared_ptr<INode>& node : std::vector<std::shared_ptr<INode>>{source, virtualNode, sink})
            graph->addNode(node);
    }

    std::shared_ptr<BehaviorGraph> graph = std::make_shared<BehaviorGraph>();
    std::shared_ptr<TestSourceNode> source = TestSourceNode::create();
    std::shared_ptr<TestVirtualNode> virtualNode = TestVirtualNode::create();
    std::shared_ptr<TestSinkNode> sink = TestSinkNode::create();
};

// A sink that lives outside any shared pointer.
class UnownedSink : public AtomicNode<UnownedSink>
{
public:
    // The slot is added here, so the node can be looked up and connected like others; all it lacks
    // is a shared pointer to itself.
    UnownedSink() { addInputSlot(std::make_shared<InputSlot<int>>(), "value"); }
    std::string type() const override { return "unownedSink"; }
    void process() override {}
};

// Compares pointers, not ends: two connections that are equal by operator== still count as
// different here.
bool holds(const ISlot& slot, const std::shared_ptr<Connection>& connection)
{
    const auto& connections = slot.connections();
    return std::find(connections.begin(), connections.end(), connection) != connections.end();
}

} // namespace

TEST(ConnectionChainTests, BetweenAtomicNodesEachChainHasOneNode)
{
    ChainFixture fixture;
    // No virtual node is involved, so outermost and innermost node are the same and each of the
    // four lists has a single entry.
    const auto connection = attach(fixture.source, {"value"}, fixture.sink, "value");
    EXPECT_EQ(connection->sourceNodes(), (std::vector<std::shared_ptr<INode>>{fixture.source}));
    EXPECT_EQ(connection->targetNodes(), (std::vector<std::shared_ptr<INode>>{fixture.sink}));
    EXPECT_EQ(connection->sourcePaths(), (std::vector<SlotPath>{{"value"}}));
    EXPECT_EQ(connection->targetSlotNames(), (std::vector<std::string>{"value"}));
    EXPECT_EQ(connection->sourceSlot(), fixture.source->outputSlot(SlotPath{"value"}));
    EXPECT_EQ(connection->targetSlot(), fixture.sink->inputSlot("value"));
    EXPECT_FALSE(connection->ignoreDuringNodeSequenceCalculation());
}

TEST(ConnectionChainTests, ChainsRunFromTheOutermostToTheInnermostNode)
{
    ChainFixture fixture;
    const auto inner = fixture.virtualNode->inner();
    // The virtual node passes the connection on to its inner node, so this one call records two
    // targets, with the slot name of each at the same position in the second list.
    const auto into = fixture.graph->addConnection(fixture.source, {"value"}, fixture.virtualNode, "in", false);
    const auto outOf = fixture.graph->addConnection(fixture.virtualNode, {"out"}, fixture.sink, "value", false);

    EXPECT_EQ(into->targetNodes(), (std::vector<std::shared_ptr<INode>>{fixture.virtualNode, inner}));
    EXPECT_EQ(into->targetSlotNames(), (std::vector<std::string>{"in", "in"}));
    EXPECT_EQ(into->targetSlot(), inner->inputSlot("in"));
    // The end of a chain is its last entry, the inner node, and not the virtual node that was
    // named in addConnection.
    EXPECT_EQ(into->targetNode(), inner);
    EXPECT_EQ(outOf->sourceNodes(), (std::vector<std::shared_ptr<INode>>{fixture.virtualNode, inner}));
    EXPECT_EQ(outOf->sourcePaths(), (std::vector<SlotPath>{{"out"}, {"out"}}));
    EXPECT_EQ(outOf->sourceSlot(), inner->outputSlot(SlotPath{"out"}));

    // The value travels between the innermost ends.
    fixture.source->setStart(4);
    // The order matters: the source must write 4 before the inner node reads it and forwards it.
    // The virtual node itself is not processed, since it has no process of its own.
    fixture.source->process();
    inner->process();
    EXPECT_EQ(fixture.sink->inputSlot<int>("value")->value(), 4);
}

TEST(ConnectionChainTests, ASubSlotPathReadsTheSubSlot)
{
    ChainFixture fixture;
    // The first part of the path names the output slot, the second a sub-slot of it.
    const auto connection = fixture.graph->addConnection(fixture.source, {"flag", "int"}, fixture.sink, "value", false);
    EXPECT_EQ(connection->sourceSlot(), fixture.source->outputSlot(SlotPath{"flag"})->subSlot("int"));
    // A start of 9 makes flag true, and its "int" sub-slot turns that into 1. Reading 9 would mean
    // that the wrong slot was reached.
    fixture.source->setStart(9);
    fixture.source->process();
    EXPECT_EQ(fixture.sink->inputSlot<int>("value")->value(), 1);
}

TEST(ConnectionChainTests, DisconnectEmptiesEveryListOfBothChains)
{
    ChainFixture fixture;
    const auto inner = fixture.virtualNode->inner();
    // Made as a breaker, while the other connection is not, so that both kinds are taken apart.
    const auto into = fixture.graph->addConnection(fixture.source, {"value"}, fixture.virtualNode, "in", true);
    const auto outOf = fixture.graph->addConnection(fixture.virtualNode, {"out"}, fixture.sink, "value", false);

    into->disconnect();
    outOf->disconnect();
    for (const auto& connection : {into, outOf}) {
        EXPECT_TRUE(connection->sourceNodes().empty());
        EXPECT_TRUE(connection->targetNodes().empty());
        EXPECT_TRUE(connection->sourcePaths().empty());
        EXPECT_TRUE(connection->targetSlotNames().empty());
    }
    // The calls qualified with AbstractNode:: bypass any override and give the virtual node's own
    // slots, so that the outer slots are checked besides those of the inner node.
    for (const auto& slot : std::vector<std::shared_ptr<ISlot>>{
             fixture.source->outputSlot(SlotPath{"value"}), fixture.virtualNode->AbstractNode::inputSlot("in"),
             inner->inputSlot("in"), fixture.virtualNode->AbstractNode::outputSlot(SlotPath{"out"}),
             inner->outputSlot(SlotPath{"out"}), fixture.sink->inputSlot("value")})
        EXPECT_TRUE(slot->connections().empty());
    // Dependency and outgoing lists must be cleared along the whole chain. A leftover on the
    // virtual node would keep it dependent although nothing feeds it any more.
    for (const std::shared_ptr<INode>& node :
         std::vector<std::shared_ptr<INode>>{fixture.source, fixture.virtualNode, inner, fixture.sink}) {
        EXPECT_FALSE(node->isDependent());
        EXPECT_TRUE(node->outgoingConnections().empty());
    }
}

TEST(ConnectionChainTests, AnEmptyChainHasNoEnds)
{
    auto connection = std::make_shared<Connection>();
    const std::shared_ptr<const Connection> readOnly = connection;
    // The const and non-const getters are separate overloads, so the node lookups are tried
    // through both pointers. An empty chain throws; it does not give null.
    const std::vector<std::tuple<std::function<void()>, std::string, std::string>> cases = {
        {[&] { connection->sourceNode(); }, "No valid source node set.", "sourceNode"},
        {[&] { readOnly->sourceNode(); }, "No valid source node set.", "sourceNode"},
        {[&] { connection->targetNode(); }, "No valid target node set.", "targetNode"},
        {[&] { readOnly->targetNode(); }, "No valid target node set.", "targetNode"},
        {[&] { connection->sourceSlot(); }, "No valid source slot set.", "sourceSlot"},
        {[&] { connection->targetSlot(); }, "No valid target slot set.", "targetSlot"},
    };
    for (const auto& [action, message, function] : cases)
        expectThrowWithWarning(action, message, function);
    // Unlike the getters, disconnect accepts a connection without ends and does nothing.
    EXPECT_NO_THROW(connection->disconnect());
}

// Reads remember the source slot; what they remember must follow the source's values, its end and
// a new connection.
TEST(ConnectionChainTests, ReadsFollowTheSourceSlotUntilItsNodeGoes)
{
    // Not const, because the test later lets this node go while the sink lives on.
    auto source = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    source->outputSlot<int>({"value"})->setValue(3);
    auto connection = attach(source, {"value"}, sink, "value");
    const auto input = sink->inputSlot<int>("value");
    // This first read gives the input a chance to remember the slot, so the next one shows that
    // the value is still fetched afresh, 4 instead of 3.
    EXPECT_EQ(input->value(), 3);
    source->outputSlot<int>({"value"})->setValue(4);
    EXPECT_EQ(input->value(), 4);

    connection->disconnect();
    // A remembered slot must be forgotten here. Otherwise the input would still return 4 from a
    // source it is no longer connected to.
    EXPECT_EQ(input->value(), std::nullopt);
    const auto other = TestSourceNode::create();
    other->outputSlot<int>({"value"})->setValue(9);
    connection = attach(other, {"value"}, sink, "value");
    EXPECT_EQ(input->value(), 9);

    // The first source was disconnected earlier, so its end must not disturb the input, which now
    // reads from the other one.
    source.reset();
    EXPECT_EQ(input->value(), 9);
    const auto third = TestSourceNode::create();
    third->outputSlot<int>({"value"})->setValue(5);
    // With two connections on a single-value input the older one decides: 9 stays until that
    // connection is taken apart, and only then does 5 come through.
    const auto later = attach(third, {"value"}, sink, "value");
    EXPECT_EQ(input->value(), 9);
    connection->disconnect();
    EXPECT_EQ(input->value(), 5);
}

// The same for a sub-slot source, asked on every read, and for a list of sources.
TEST(ConnectionChainTests, SubSlotAndListReadsFollowTheirSources)
{
    auto first = TestSourceNode::create();
    auto second = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    attach(first, {"flag", "int"}, sink, "value");
    attach(first, {"flag"}, sink, "all");
    // Reads the negation of the second source's flag, so the two entries of the list input can be
    // told apart.
    const auto later = attach(second, {"flag", "not"}, sink, "all");
    const auto input = sink->inputSlot<int>("value");
    const auto all = sink->allInputSlot<bool>("all");
    const auto flag = first->outputSlot<bool>({"flag"});

    flag->setValue(true);
    EXPECT_EQ(input->value(), 1);
    // The second flag has no value yet, so its negation has none either. A source without a value
    // is left out of the list; it does not appear as false.
    EXPECT_EQ(all->values(), std::vector<bool>({true}));
    flag->setValue(false);
    // Now the first flag gives false and the second, being true, gives false through "not", so the
    // list has two entries in the order of connecting.
    second->outputSlot<bool>({"flag"})->setValue(true);
    EXPECT_EQ(input->value(), 0);
    EXPECT_EQ(all->values(), std::vector<bool>({false, false}));
    // Takes the value away but leaves the connection. The single input then has no value, and the
    // list shrinks to the second source's false.
    flag->reset();
    EXPECT_EQ(input->value(), std::nullopt);
    EXPECT_EQ(all->values(), std::vector<bool>({false}));

    later->disconnect();
    flag->setValue(true);
    EXPECT_EQ(all->values(), std::vector<bool>({true}));
    // Connects the same node again, now by the flag itself and not its negation, so its true value
    // is added behind the first one.
    attach(second, {"flag"}, sink, "all");
    EXPECT_EQ(all->values(), std::vector<bool>({true, true}));
    // A source node that has gone is an error for the whole list, other than a source that merely
    // has no value, which is skipped.
    second.reset();
    expectThrowWithWarning([&] { all->values(); }, "No valid source slot set.");
    // The single input hangs on the first node alone and is not affected by the failure of the
    // list.
    EXPECT_EQ(input->value(), 1);
}

TEST(ConnectionChainTests, AGoneSourceNodeLeavesANullEntry)
{
    auto source = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    const auto connection = attach(source, {"value"}, sink, "value");
    // Read once, so the read after the node went meets a remembered slot.
    source->outputSlot<int>({"value"})->setValue(1);
    EXPECT_EQ(sink->inputSlot<int>("value")->value(), 1);
    source.reset();
    // Has to stop the test if it fails, since back() on an empty vector is undefined.
    ASSERT_EQ(connection->sourceNodes().size(), 1u);
    // The connection does not keep its source alive. The entry stays in the list as null, so code
    // that walks the chain must expect null nodes.
    EXPECT_EQ(connection->sourceNodes().back(), nullptr);
    expectThrowWithWarning([&] { connection->sourceSlot(); }, "No valid source slot set.", "sourceSlot");
    expectThrowWithWarning([&] { connection->sourceNode(); }, "No valid source node set.", "sourceNode");
    expectThrowWithWarning([&] { sink->inputSlot<int>("value")->value(); }, "No valid source slot set.");

    // Taking it apart passes over the node that is gone.
    connection->disconnect();
    EXPECT_TRUE(connection->sourceNodes().empty());
    EXPECT_TRUE(sink->inputSlot("value")->connections().empty());
    // The target side is still cleaned up in full, although half of the connection could not be
    // told.
    EXPECT_FALSE(sink->isDependent());
}

TEST(ConnectionChainTests, AnUnsharedConnectionIsNotTakenApart)
{
    const auto source = TestSourceNode::create();
    Connection connection;
    // Adding a node works without a shared pointer to the connection; only disconnect needs one.
    connection.addSourceNode(source, {"value"});
    EXPECT_THROW(connection.disconnect(), std::bad_weak_ptr);
    // The exception comes before anything is removed, so the chain is left as it was.
    EXPECT_EQ(connection.sourceNodes().size(), 1u);
}

TEST(ConnectionEqualityTests, ConnectionsCompareTheirEndsNotTheirFlag)
{
    // Returns the graph and not the connection, because the graph keeps the two nodes alive after
    // this lambda ends. With the connection alone, the chain would hold null entries.
    const auto make = [](const SlotPath& path, const std::string& name, bool breaker) {
        auto graph = std::make_shared<BehaviorGraph>();
        auto source = TestSourceNode::create();
        auto sink = TestSinkNode::create();
        graph->addNode(source);
        graph->addNode(sink);
        graph->addConnection(source, path, sink, name, breaker);
        return graph;
    };
    const auto reference = make({"flag", "not"}, "flag", false);
    const auto connection = reference->connections().front();
    // A change of one sub-slot or of the target slot makes two connections differ, while the
    // breaker flag does not count.
    const std::vector<std::tuple<const char*, std::shared_ptr<BehaviorGraph>, bool>> cases = {
        {"same ends", make({"flag", "not"}, "flag", false), true},
        {"a breaker", make({"flag", "not"}, "flag", true), true},
        {"other sub-slot", make({"flag", "hasValue"}, "flag", false), false},
        {"other target slot", make({"flag", "not"}, "all", false), false},
    };
    for (const auto& [what, graph, equal] : cases)
        EXPECT_EQ(*connection == *graph->connections().front(), equal) << what;

    // The innermost nodes are compared by node equality.
    const auto renamed = make({"flag", "not"}, "flag", false);
    // The front node is the source, as it was added first. Its name takes part in node equality,
    // so renaming it makes otherwise equal connections differ.
    renamed->nodes().front()->setName("renamed");
    EXPECT_FALSE(*connection == *renamed->connections().front());
}

TEST(NodeConnectTests, ConnectingTwiceToOneInputRecordsTwoEntries)
{
    const auto source = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    const auto connection = std::make_shared<Connection>();
    source->connect(connection, SlotPath{"value"});
    // The same call is made twice to show which records accept duplicates: the connection's target
    // list and the node's incoming list grow to two, while the slot keeps one entry.
    sink->connect(connection, std::string("value"));
    sink->connect(connection, std::string("value"));

    EXPECT_EQ(connection->targetNodes(), (std::vector<std::shared_ptr<INode>>{sink, sink}));
    EXPECT_EQ(sink->incomingNonBreakerConnectionsCount(), 2u);
    EXPECT_EQ(sink->inputSlot("value")->connections().size(), 1u);

    // One call removes both incoming entries, so there is no need to disconnect as often as was
    // connected.
    sink->disconnectIncoming(connection);
    EXPECT_FALSE(sink->isDependent());
    EXPECT_TRUE(sink->inputSlot("value")->connections().empty());
}

TEST(NodeConnectTests, ConnectingToAMissingSlotFailsWithTheLookupError)
{
    const auto source = TestSourceNode::create();
    const auto sink = TestSinkNode::create();
    sink->setName("s");
    const auto connection = std::make_shared<Connection>();
    // The slot is looked up before anything is recorded, which is why both nodes are still
    // unconnected after the two failures.
    expectThrowWithWarning([&] { sink->connect(connection, std::string("x")); }, "Input slot 'x' not found in node 's'");
    // An empty path names no slot at all and gets its own message, not the one for a slot that was
    // not found.
    expectThrowWithWarning([&] { source->connect(connection, SlotPath{}); }, "Invalid output slot id");
    EXPECT_FALSE(sink->isDependent());
    EXPECT_TRUE(source->outgoingConnections().empty());
}

TEST(NodeConnectTests, AnUnownedNodeIsRecordedButNotChained)
{
    UnownedSink sink;
    const auto connection = std::make_shared<Connection>();
    // The slot and the node's incoming list are filled first, and the chain entry, which needs a
    // shared pointer to the node, comes last. The exception therefore leaves the first two in
    // place.
    EXPECT_THROW(sink.connect(connection, std::string("value")), std::bad_weak_ptr);
    EXPECT_EQ(sink.inputSlot("value")->connections().size(), 1u);
    EXPECT_TRUE(sink.isDependent());
    EXPECT_TRUE(connection->targetNodes().empty());
}

TEST(NodeConnectTests, OnlyTheInnermostNodeDisconnects)
{
    ChainFixture fixture;
    const auto connection = fixture.graph->addConnection(fixture.virtualNode, {"out"}, fixture.sink, "value", false);
    const auto outerSlot = fixture.virtualNode->AbstractNode::outputSlot(SlotPath{"out"});

    // Two different reasons for the same refusal: the virtual node is in the source chain but is
    // not its last entry, and the source is not in the chain at all.
    for (const std::shared_ptr<INode>& node : std::vector<std::shared_ptr<INode>>{fixture.virtualNode, fixture.source})
        expectThrowWithWarning([&] { node->disconnectOutgoing(connection); },
                               "Trying to disconnect from not-connected node");
    expectThrowWithWarning([&] { fixture.source->disconnectIncoming(connection); },
                           "Trying to disconnect from not-connected node");
    // A refused call must not have changed anything, neither in the outer slot nor in the node's
    // outgoing list.
    EXPECT_TRUE(holds(*outerSlot, connection));
    EXPECT_EQ(fixture.virtualNode->outgoingConnections().size(), 1u);

    // The innermost node lets it go; chains and the target side stay until they are taken apart.
    const auto inner = fixture.virtualNode->inner();
    // Clears the inner node's own records only. To take the whole connection apart, disconnect on
    // the connection itself is needed.
    inner->disconnectOutgoing(connection);
    EXPECT_FALSE(holds(*inner->outputSlot(SlotPath{"out"}), connection));
    EXPECT_TRUE(inner->outgoingConnections().empty());
    EXPECT_EQ(connection->sourceNodes().size(), 2u);
    EXPECT_TRUE(fixture.sink->isDependent());
    EXPECT_TRUE(holds(*fixture.sink->inputSlot("value"), connection));
}

TEST(NodeConnectTests, DisconnectingAConnectionWithoutEndsNamesTheMissingEnd)
{
    const auto node = TestSinkNode::create();
    const auto connection = std::make_shared<Connection>();
    // The end of the chain is looked up before it is compared with the node, so the missing end is
    // reported and not a node that is not connected.
    expectThrowWithWarning([&] { node->disconnectOutgoing(connection); }, "No valid source node set.");
    expectThrowWithWarning([&] { node->disconnectIncoming(connection); }, "No valid target node set.");
}

TEST(NodeDependencyTests, BreakersMakeANodeDependentButAreNotCounted)
{
    ChainFixture fixture;
    fixture.graph->addConnection(fixture.source, {"value"}, fixture.sink, "value", true);
    EXPECT_TRUE(fixture.sink->isDependent());
    // Two questions with different answers: isDependent asks for any incoming connection, while
    // the count leaves breakers out. A node fed by a breaker alone is thus dependent with a count
    // of 0.
    EXPECT_EQ(fixture.sink->incomingNonBreakerConnectionsCount(), 0u);
    fixture.graph->addConnection(fixture.source, {"flag"}, fixture.sink, "flag", false);
    EXPECT_EQ(fixture.sink->incomingNonBreakerConnectionsCount(), 1u);
    expectThrowWithWarning([&] { fixture.sink->resolve(); }, "Dependent nodes cannot be resolved");
}

TEST(NodeDependencyTests, ExpiredIncomingEntriesAreNotCounted)
{
    const auto sink = TestSinkNode::create();
    auto gone = std::make_shared<Connection>();
    // Adds to the node's list directly, without any slot, so that the entry can expire when the
    // test drops the only owner.
    sink->addIncomingConnection(gone);
    gone.reset();
    // The expired entry still makes the node dependent, because it stays in the list until it is
    // removed; only the count passes over it.
    EXPECT_TRUE(sink->isDependent());
    EXPECT_EQ(sink->incomingNonBreakerConnectionsCount(), 0u);

    // A living connection that is not in the list matches nothing, and the expired entry does not
    // match it either.
    sink->removeIncomingConnection(std::make_shared<Connection>());
    EXPECT_TRUE(sink->isDependent());
    // An expired entry compares equal to null, so passing null is what clears it out.
    sink->removeIncomingConnection(nullptr);
    EXPECT_FALSE(sink->isDependent());
}

TEST(NodeDependencyTests, DependentNodesListATargetOncePerConnection)
{
    ChainFixture fixture;
    const auto connections = std::vector<std::shared_ptr<Connection>>{
        fixture.graph->addConnection(fixture.source, {"value"}, fixture.sink, "value", false),
        fixture.graph->addConnection(fixture.source, {"flag"}, fixture.sink, "flag", false)};
    // Callers that want each node once have to remove duplicates themselves: two connections to
    // one sink list it twice.
    EXPECT_EQ(fixture.source->dependentNodes(), (std::vector<std::shared_ptr<INode>>{fixture.sink, fixture.sink}));

    // The copy does not follow later changes.
    const auto copy = fixture.source->outgoingConnections();
    // Taken apart after the copy was made: the copy keeps both connections, while the node has one
    // left.
    connections.front()->disconnect();
    EXPECT_EQ(copy, connections);
    EXPECT_EQ(fixture.source->outgoingConnections().size(), 1u);
}

TEST(NodeResolveTests, ResolvingBakesValuesIntoTargetsAndReportsWhetherAllWent)
{
    // Without outgoing connections nothing is processed.
    const auto lonely = TestSourceNode::create();
    EXPECT_TRUE(lonely->resolve());
    // The early way out: with nothing to pass on, resolve reports success without running process.
    EXPECT_EQ(lonely->processCount, 0);

    ChainFixture fixture;
    fixture.source->setStart(5);
    fixture.graph->addConnection(fixture.source, {"value"}, fixture.sink, "value", false);
    // A list slot as the target, to show that its default becomes an array, [true] here, whereas
    // the single slot gets the plain 5.
    fixture.graph->addConnection(fixture.source, {"flag"}, fixture.sink, "all", false);
    EXPECT_TRUE(fixture.source->resolve());
    // Two connections but a single run: the node is processed once, and both targets are served
    // from its outputs.
    EXPECT_EQ(fixture.source->processCount, 1);
    EXPECT_EQ(fixture.sink->inputSlot("value")->defaultValueToJson(), Json(5));
    EXPECT_EQ(fixture.sink->inputSlot("all")->defaultValueToJson(), Json::array({true}));
    // With its last connection gone the sink is no longer dependent, so it could be resolved next;
    // a dependent node would throw.
    EXPECT_FALSE(fixture.sink->isDependent());
    EXPECT_TRUE(fixture.source->outgoingConnections().empty());
}

TEST(NodeResolveTests, ATargetWithTwoSourcesKeepsItsConnection)
{
    ChainFixture fixture;
    const auto other = TestSourceNode::create();
    fixture.graph->addNode(other);
    fixture.graph->addConnection(fixture.source, {"value"}, fixture.sink, "value", false);
    // A second source for the same single-value slot. The first source must not be baked into the
    // default then, so resolve returns false.
    fixture.graph->addConnection(other, {"value"}, fixture.sink, "value", false);
    EXPECT_FALSE(fixture.source->resolve());
    EXPECT_EQ(fixture.source->dependentNodes(), (std::vector<std::shared_ptr<INode>>{fixture.sink}));
    // Neither connection was removed, so the sink still depends on both sources.
    EXPECT_EQ(fixture.sink->inputSlot("value")->connections().size(), 2u);
}

TEST(NodeResolveTests, AVirtualSourceCannotBeProcessed)
{
    ChainFixture fixture;
    // Needed for the test: without an outgoing connection, resolve would return before it ever
    // reached process.
    fixture.graph->addConnection(fixture.virtualNode, {"out"}, fixture.sink, "value", false);
    // The expected text contains the full signature of the base method, so renaming the method or
    // its namespaces changes this message.
    expectThrowWithWarning<NotImplementedException>(
        [&] { fixture.virtualNode->resolve(); },
        "Not implemented: 'virtual void JXV::Kinetra::AbstractNode::process()'");
}
