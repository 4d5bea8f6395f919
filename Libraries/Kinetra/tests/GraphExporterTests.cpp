#include "GraphExportTestSupport.h"
#include "KinetraStepHarness.h"

#include <gtest/gtest.h>

namespace JXV::Kinetra::Testing {
namespace {

using Format = IBehaviorGraphExporter::TargetFormat;

// A click source, an item (a virtual node with a second inner node) that hands its input and output
// on to its inner forward node, a shared camera, a forward node and a sink:
//   click "clicked:int" -> item "in" (-> inner "in"),  item "out" (from inner "out") -> sink "value",
//   click "clicked" -> sink "all" (ignored while ordering),  camera "activePageIdx" -> forward "in".
struct SmallGraph
{
    std::shared_ptr<TestClickNode> click = TestClickNode::create();
    std::shared_ptr<TestVirtualNode> item = TestVirtualNode::create(nullptr, UniString("0:0"));
    std::shared_ptr<TestForwardNode> extra = TestForwardNode::create();
    std::shared_ptr<CameraNode> camera = std::make_shared<CameraNode>(2);
    std::shared_ptr<TestForwardNode> forward = TestForwardNode::create();
    std::shared_ptr<TestSinkNode> sink = TestSinkNode::create(UniString("sink"));
    std::shared_ptr<BehaviorGraph> graph = graphOf({click, item, camera, forward, sink});

    SmallGraph()
    {
        click->setName("click");
        item->addNode(extra);
        graph->addConnection(click, {"clicked", "int"}, item, "in", false);
        graph->addConnection(click, {"clicked"}, sink, "all", true);
        graph->addConnection(item, {"out"}, sink, "value", false);
        graph->addConnection(camera, {"activePageIdx"}, forward, "in", false);
    }

    Json exported(Format format) const
    {
        numberNodes(graph, format);
        return BehaviorGraphExporter().exportGraph(graph, format);
    }
};

TEST(BehaviorGraphExporter, WritesBothFormatsOfASmallGraphAsTheGoldenFiles)
{
    const SmallGraph fixture;
    // The atomic format names the inner node of the item at both of its connections; the complex
    // format names the item itself and leaves its inner nodes to it.
    EXPECT_EQ(fixture.exported(Format::AtomicNodesOnly), readTestDataJson("GraphExportAtomic.json"));
    EXPECT_EQ(fixture.exported(Format::WithComplexNodes), readTestDataJson("GraphExportComplex.json"));
}

TEST(BehaviorGraphExporter, WritesSubSlotPathsSystemEndsAndTheFlagAsABoolean)
{
    const SmallGraph fixture;
    for (const Format format : {Format::AtomicNodesOnly, Format::WithComplexNodes}) {
        const Json result = fixture.exported(format);
        const Json& connections = result.at("connections");
        ASSERT_EQ(connections.size(), 4u);
        EXPECT_EQ(connections[0].at("source"), "N:0:clicked:int");
        EXPECT_EQ(connections[3].at("source"), "S:camera:activePageIdx");
        EXPECT_TRUE(connections[1].at("ignoreDuringNodeSequenceCalculation").is_boolean());
        EXPECT_EQ(connections[1].at("ignoreDuringNodeSequenceCalculation"), true);
        EXPECT_EQ(connections[0].at("ignoreDuringNodeSequenceCalculation"), false);
        for (const Json& entry : connections) {
            std::vector<std::string> keys;
            for (const auto& member : entry.items())
                keys.push_back(member.key());
            EXPECT_EQ(keys, (std::vector<std::string>{"source", "target", "ignoreDuringNodeSequenceCalculation"}));
        }
    }
}

TEST(BehaviorGraphExporter, AnEmptyGraphOrAnUnknownFormatWritesTwoEmptyLists)
{
    const Json empty = Json::parse(R"({"nodes": [], "connections": []})");
    const BehaviorGraphExporter exporter;
    for (const int value : {0, 1, 2, -1, 99}) {
        SCOPED_TRACE(value);
        const Json result = exporter.exportGraph(std::make_shared<BehaviorGraph>(), static_cast<Format>(value));
        EXPECT_EQ(result, empty);
        EXPECT_EQ(result.dump(), empty.dump());
    }
    const SmallGraph fixture;
    numberNodes(fixture.graph, Format::AtomicNodesOnly);
    for (const int value : {2, -1, 99})
        EXPECT_EQ(exporter.exportGraph(fixture.graph, static_cast<Format>(value)), empty) << value;
}

TEST(BehaviorGraphExporter, TheAtomicFormatWritesOnlyTheFirstOfTwoNodesWithOneId)
{
    auto first = TestSourceNode::create(UniString("7"));
    auto second = TestSourceNode::create(UniString("7"));
    auto sink = TestSinkNode::create();
    // The second node's id also hides a virtual node of the same id, with what is inside it.
    auto hidden = TestVirtualNode::create(nullptr, UniString("7"));
    const auto graph = graphOf({first, second, hidden, sink});
    graph->addConnection(first, {"value"}, sink, "value", false);
    graph->addConnection(second, {"flag"}, sink, "flag", false);
    graph->addConnection(hidden, {"out"}, sink, "value", false);
    first->setPersistentID(UniString("N:0"));
    sink->setPersistentID(UniString("N:1"));

    const Json result = BehaviorGraphExporter().exportGraph(graph, Format::AtomicNodesOnly);
    EXPECT_EQ(result.at("nodes"), Json::array({entryOf(*first), entryOf(*sink)}));
    EXPECT_EQ(result.at("connections"), Json::parse(R"([{"source": "N:0:value", "target": "N:1:value",
                                                        "ignoreDuringNodeSequenceCalculation": false}])"));
}

TEST(BehaviorGraphExporter, RefusesConnectionsWhoseChosenEndsCannotBeNamed)
{
    const BehaviorGraphExporter exporter;
    auto numbered = [](std::shared_ptr<INode> node, const char* id) {
        node->setPersistentID(UniString(id));
        return node;
    };
    struct Case
    {
        std::string name;
        std::function<std::shared_ptr<Connection>()> make;
        std::string message;
    };
    // Nodes that the connections refer to are kept here unless a case lets one go.
    std::vector<std::shared_ptr<INode>> kept;
    const std::vector<Case> cases = {
        {"no connection", [] { return std::shared_ptr<Connection>(); }, "Cannot export invalid connection"},
        {"empty chains", [] { return std::make_shared<Connection>(); },
         "Cannot export connection with invalid source"},
        {"unnumbered source",
         [&] {
             kept = {TestSourceNode::create(), numbered(TestSinkNode::create(), "N:1")};
             return attach(kept[0], {"value"}, kept[1], "value");
         },
         "Cannot export connection with invalid source"},
        {"unnumbered target",
         [&] {
             kept = {numbered(TestSourceNode::create(), "N:0"), TestSinkNode::create()};
             return attach(kept[0], {"value"}, kept[1], "value");
         },
         "Cannot export connection with invalid target"},
        {"source gone",
         [&] {
             auto source = numbered(TestSourceNode::create(), "N:0");
             kept = {numbered(TestSinkNode::create(), "N:1")};
             return attach(source, {"value"}, kept[0], "value");
         },
         "No valid source node set."},
        {"target gone",
         [&] {
             kept = {numbered(TestSourceNode::create(), "N:0")};
             auto target = numbered(TestSinkNode::create(), "N:1");
             return attach(kept[0], {"value"}, target, "value");
         },
         "No valid target node set."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::shared_ptr<Connection> connection = testCase.make();
        for (const bool atomic : {true, false}) {
            Json::array_t connections;
            expectThrowWithWarning(
                [&] {
                    if (atomic)
                        exporter.addConnection_AtomicNodesOnly(connection, connections);
                    else
                        exporter.addConnection_WithComplexNodes(connection, connections);
                },
                testCase.message);
            EXPECT_TRUE(connections.empty());
        }
    }
}

TEST(BehaviorGraphExporter, AGraphNumberedForTheOtherFormatFailsAndKeepsWhatWasWritten)
{
    const SmallGraph fixture;
    // Numbered for the complex format, the item's inner nodes have no persistent IDs.
    numberNodes(fixture.graph, Format::WithComplexNodes);
    Json::array_t nodes = {"before"};
    Json::array_t connections;
    expectThrowWithWarning(
        [&] { BehaviorGraphExporter().exportGraph(fixture.graph, Format::AtomicNodesOnly, nodes, connections); },
        "Cannot export connection with invalid target");
    EXPECT_EQ(nodes.size(), 7u);
    EXPECT_EQ(nodes.front(), "before");
    // The first connection (into the item's inner node) failed; nothing was appended.
    EXPECT_TRUE(connections.empty());
    // The graph is unchanged: numbered for its format again, it exports.
    EXPECT_EQ(fixture.exported(Format::AtomicNodesOnly), readTestDataJson("GraphExportAtomic.json"));
}

TEST(BehaviorGraphExporter, RefusesAMissingGraph)
{
    expectThrowWithWarning([] { BehaviorGraphExporter().exportGraph(nullptr, Format::AtomicNodesOnly); },
                           "Cannot export invalid graph");
}

} // namespace
} // namespace JXV::Kinetra::Testing

namespace JXV::Kinetra::Testing {
namespace {

// Atomic test kinds with values away from their defaults, a sub-slot source, a breaker into an
// all-inputs slot and a camera end.
std::shared_ptr<BehaviorGraph> roundTripGraph()
{
    auto source = TestSourceNode::create();
    source->setName("src");
    source->setStart(3);
    auto forward = TestForwardNode::create(UniString("0:1"));
    auto paged = TestForwardNode::create();
    auto sink = TestSinkNode::create(UniString("sink"));
    sink->inputSlot("flag")->setDefaultValue(true);
    auto camera = std::make_shared<CameraNode>(2);
    auto graph = graphOf({source, forward, camera, paged, sink});
    graph->addConnection(source, {"flag", "int"}, forward, "in", false);
    graph->addConnection(forward, {"out"}, sink, "value", false);
    graph->addConnection(source, {"flag"}, sink, "all", true);
    graph->addConnection(camera, {"activePageIdx"}, paged, "in", false);
    return graph;
}

TEST(BehaviorGraphExporter, AnAtomicExportReadBackExportsTheSameAndEqualsTheOriginal)
{
    const BehaviorGraphExporter exporter;
    const auto original = roundTripGraph();
    numberNodes(original, Format::AtomicNodesOnly);
    const Json first = exporter.exportGraph(original, Format::AtomicNodesOnly);
    ASSERT_EQ(first.at("connections").size(), 4u);

    BuilderFixture fixture;
    const auto readBack = fixture.builder->getGraph(first);
    numberNodes(readBack, Format::AtomicNodesOnly);
    const Json second = exporter.exportGraph(readBack, Format::AtomicNodesOnly);

    EXPECT_EQ(second.dump(), first.dump());
    EXPECT_TRUE(readBack->equals(*original));
    EXPECT_TRUE(original->equals(*readBack));
    // Equality sees the values: a default changed after reading breaks it.
    readBack->nodes().back()->inputSlot("flag")->setDefaultValue(false);
    EXPECT_FALSE(original->equals(*readBack));
}

} // namespace
} // namespace JXV::Kinetra::Testing
