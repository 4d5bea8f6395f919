/*
 * Checks how the graph builder turns graph JSON into nodes and connections, above all how it reads
 * the two end point texts of a connection entry. Most tests build a graph from the shared node
 * list, pass entries through getGraph or straight to addConnection, and then look at the graph or
 * at the thrown error. An end point is a form prefix, a node designation and a slot part, so a
 * case can fail at the reading, at the node lookup or at the slot check. Each test makes its own
 * BuilderFixture, so no graph is carried from one test to another.
 */
#include "GraphTestSupport.h"

#include <Kinetra/ISlot.h>

#include <Lexica/InvalidStringException.h>

#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// Five nodes; two share the name "first", ids are item id texts (one with a leading zero).
const Json kNodes = Json::parse(R"([
    {"type": "testSource", "name": "first"},
    {"type": "testSource", "name": "first", "id": "0:3"},
    {"type": "testSink", "name": "MoveUC: new clamped rel trans"},
    {"type": "testSink", "id": "0:4:0"},
    {"type": "testVirtual", "id": "007"}
])");

// The connections go in unchanged, so a caller passes a JSON array; the fixed node list makes N:0
// to N:4 the declared indices.
Json graphWith(const Json& connections)
{
    return Json{{"nodes", kNodes}, {"connections", connections}};
}

// Compares pointers, since nodes 0 and 1 share type and name. A node that is not in the graph
// gives nodes.size(), which equals no valid index and so fails the comparison instead of reading
// out of range.
std::size_t positionOf(const BehaviorGraph& graph, const std::shared_ptr<const INode>& node)
{
    const auto nodes = graph.nodes();
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index] == node)
            return index;
    }
    return nodes.size();
}

} // namespace

TEST(GraphEndPointTests, EachFormDesignatesItsNodeAndSlotPath)
{
    struct Case
    {
        // Kept as std::string so that a case can carry an embedded NUL: the explicit length 15
        // covers the 9 characters of "N:0:value", the NUL and 5 more.
        std::string source;
        std::string target;
        std::size_t sourceNode;
        // A source may reach into the slot's value, so it has a path: "N:0:value:hasValue" gives
        // {"value", "hasValue"}. A target has a single slot name.
        SlotPath sourcePath;
        std::size_t targetNode;
        std::string targetSlot;
    };
    // For the Id form the leading all-digit segments make up the id and the rest is the slot part:
    // "Id:0:4:0:all" splits into id "0:4:0", which is node 3, and slot "all". Ids are compared as
    // text, so "007" finds node 4 with its zeros.
    const std::vector<Case> cases = {
        {"N:0:value", "N:2:value", 0, {"value"}, 2, "value"},
        // The index is read as std::stoi reads it.
        {"N: +1:flag", "N:2:flag", 1, {"flag"}, 2, "flag"},
        {"N:1x:value", "N:3:value", 1, {"value"}, 3, "value"},
        {"N:0:value:hasValue", "N:2:flag", 0, {"value", "hasValue"}, 2, "flag"},
        // The first node of the name; "MoveUC: new clamped rel trans" cannot be named.
        {"Name:first:flag", "Id:0:4:0:all", 0, {"flag"}, 3, "all"},
        {"Id:0:3:flag", "N:3:all", 1, {"flag"}, 3, "all"},
        {"Id:007:out", "N:2:value", 4, {"out"}, 2, "value"},
        // The string type reads the text up to its first NUL.
        {std::string("N:0:value\0:more", 15), std::string("N:2:value\0:x", 12), 0, {"value"}, 2, "value"},
    };
    for (const auto& [source, target, sourceNode, sourcePath, targetNode, targetSlot] : cases) {
        SCOPED_TRACE(source + " -> " + target);
        BuilderFixture fixture;
        // The entry goes in through the "connections" list here, while the failure cases below
        // call addConnection directly.
        const auto graph = fixture.builder->getGraph(graphWith(Json::array({connectionEntry(source, target)})));
        // Has to stop the test on a mismatch, because the next step indexes nodes() with values up
        // to 4.
        ASSERT_EQ(graph->nodes().size(), 5u);
        const auto& outgoing = std::as_const(*graph->nodes()[sourceNode]).outgoingConnections();
        ASSERT_EQ(outgoing.size(), 1u);
        const auto& connection = outgoing.front();
        EXPECT_EQ(connection->sourcePaths().back(), sourcePath);
        EXPECT_EQ(connection->targetSlotNames().back(), targetSlot);
        // Slot names alone would not show a mix-up of nodes 0 and 1, which are of the same kind;
        // the position does.
        EXPECT_EQ(positionOf(*graph, connection->sourceNodes().front()), sourceNode);
        EXPECT_EQ(positionOf(*graph, connection->targetNodes().front()), targetNode);
        // connectionEntry writes no flag, so this is the value used when the key is absent.
        EXPECT_FALSE(connection->ignoreDuringNodeSequenceCalculation());
    }
}

TEST(GraphEndPointTests, EachFailureHasItsMessage)
{
    // The shared text for entries whose shape, index or slot part cannot be used. A name or id
    // that finds no node, and an unknown prefix, get a message that quotes the text and says which
    // end it was.
    const std::string invalid = "invalid connection json";
    // A name ends at the next colon, so "Name:MoveUC: new clamped rel trans:value" looks for
    // 'MoveUC' and finds nothing. "N:5:value" is one past the last index, 4. "N:2:value:int" is
    // refused as a target because a target takes one slot name, although the same depth is fine
    // for a source.
    const std::vector<std::pair<Json, std::string>> cases = {
        {connectionEntry("N:0", "N:2:value"), invalid},
        {connectionEntry("N:0:value", "N:2"), invalid},
        {connectionEntry("N:0:value", "N:2:value:int"), invalid},
        {connectionEntry("Name:nobody:value", "N:2:value"), "Source node with name 'nobody' not found"},
        {connectionEntry("N:0:value", "Name:nobody:value"), "Target node with name 'nobody' not found"},
        {connectionEntry("Name:MoveUC: new clamped rel trans:value", "N:2:value"),
         "Source node with name 'MoveUC' not found"},
        // A letter in the first segment leaves the node id empty.
        {connectionEntry("Id:x1:value", "N:2:value"), "Source node with id '' not found"},
        // Leading zeros stay part of the node id.
        {connectionEntry("Id:0:03:flag", "N:2:flag"), "Source node with id '0:03' not found"},
        {connectionEntry("N:0:flag", "Id:00:4:0:flag"), "Target node with id '00:4:0' not found"},
        // An all-digit slot name joins the node id.
        {connectionEntry("Id:0:3:7", "N:2:value"), "Source node with id '0:3:7' not found"},
        // Found, but no slot path is left.
        {connectionEntry("Id:0:3", "N:2:value"), invalid},
        {connectionEntry("N:0:value", "Id:0:4:0"), invalid},
        {connectionEntry("n:0:value", "N:2:value"), "Source 'n:0:value' not found"},
        {connectionEntry("ID:0:3:flag", "N:2:value"), "Source 'ID:0:3:flag' not found"},
        {connectionEntry("N:0:value", "X:0:value"), "Target 'X:0:value' not found"},
        // The source fails first.
        {connectionEntry("Q:0:value", "X:0:value"), "Source 'Q:0:value' not found"},
        // "N:" indices that designate no node.
        {connectionEntry("N:-1:value", "N:2:value"), invalid},
        {connectionEntry("N:5:value", "N:2:value"), invalid},
        {connectionEntry("N:0:value", "N:99:value"), invalid},
        {connectionEntry("N:abc:value", "N:2:value"), invalid},
        {connectionEntry("N::value", "N:2:value"), invalid},
        {connectionEntry("N:+-1:value", "N:2:value"), invalid},
        {connectionEntry("N:123456789012345678901234567890:value", "N:2:value"), invalid},
        {connectionEntry("N:-123456789012345678901234567890:value", "N:2:value"), invalid},
        // Entries that are no connection.
        {Json{{"source", "N:0:value"}}, invalid},
        {Json{{"target", "N:2:value"}}, invalid},
        {Json::array({"N:0:value", "N:2:value"}), invalid},
        {Json("N:0:value"), invalid},
        {Json(), invalid},
    };
    for (const auto& [entry, message] : cases) {
        SCOPED_TRACE(entry.dump());
        BuilderFixture fixture;
        // Built without connections, so an outgoing connection found after the throw could come
        // only from the refused entry.
        const auto graph = fixture.builder->getGraph(Json{{"nodes", kNodes}});
        expectThrowWithWarning([&] { fixture.builder->addConnection(graph, entry); }, message, "addConnection");
        // Nothing is left half-connected.
        for (const auto& node : graph->nodes())
            EXPECT_TRUE(std::as_const(*node).outgoingConnections().empty());
    }
}

// The end points here read well or are of the wrong JSON type; the errors come from connecting the
// slots or from the JSON library, not from the end point messages above.
TEST(GraphEndPointTests, TheGraphsOwnChecksAndTheJsonLibrarysErrorsPassThrough)
{
    BuilderFixture fixture;
    const auto graph = fixture.builder->getGraph(Json{{"nodes", kNodes}});
    // "nothing" is a valid slot path as text, so node 0 is found first and the message can give
    // its name, 'first'.
    expectThrowWithWarning([&] { fixture.builder->addConnection(graph, connectionEntry("N:0:nothing", "N:2:value")); },
                           "Output slot 'nothing' not found in node 'first'");
    // The source resolves this time, which leaves the target slot as the one cause.
    expectThrowWithWarning([&] { fixture.builder->addConnection(graph, connectionEntry("N:0:value", "N:2:nothing")); },
                           "Input slot 'nothing' not found in node 'MoveUC: new clamped rel trans'");

    // A non-string end point and a flag written as a string are the JSON library's type errors.
    EXPECT_THROW(fixture.builder->addConnection(graph, Json{{"source", 5}, {"target", "N:2:value"}}),
                 Json::type_error);
    EXPECT_THROW(fixture.builder->addConnection(graph, Json{{"source", "N:0:value"}, {"target", Json::array()}}),
                 Json::type_error);
    // Both end points are valid, so the type error can only be about the flag: the text "true" is
    // not converted to a boolean.
    Json flagAsText = connectionEntry("N:0:value", "N:2:value");
    flagAsText["ignoreDuringNodeSequenceCalculation"] = "true";
    EXPECT_THROW(fixture.builder->addConnection(graph, flagAsText), Json::type_error);
}

// Two entries are equal when they resolve to the same nodes and slots, whatever their text or flag
// says; the later one returns the existing connection and changes nothing on it.
TEST(GraphEndPointTests, TheFlagIsReadWhenPresentAndAnEqualConnectionKeepsItsOwn)
{
    BuilderFixture fixture;
    const auto graph = fixture.builder->getGraph(Json{{"nodes", kNodes}});
    const auto plain = fixture.builder->addConnection(graph, connectionEntry("N:0:value", "N:2:value"));
    EXPECT_FALSE(plain->ignoreDuringNodeSequenceCalculation());

    // Other source node and other slots than the plain connection, so this makes a new one that
    // takes the flag from its entry.
    Json flagged = connectionEntry("N:1:flag", "N:2:flag");
    flagged["ignoreDuringNodeSequenceCalculation"] = true;
    const auto breaker = fixture.builder->addConnection(graph, flagged);
    EXPECT_TRUE(breaker->ignoreDuringNodeSequenceCalculation());

    // "Name:first" finds the first node of that name, node 0, so this is "N:0:value" to
    // "N:2:value" again under another spelling.
    Json again = connectionEntry("Name:first:value", "N:2:value");
    again["ignoreDuringNodeSequenceCalculation"] = true;
    EXPECT_EQ(fixture.builder->addConnection(graph, again), plain);
    // The true in the repeated entry is dropped; the first entry decided the flag.
    EXPECT_FALSE(plain->ignoreDuringNodeSequenceCalculation());
}

TEST(GraphEndPointTests, AnIndexCountsTheAssembledNodesNotTheEntries)
{
    // Entries 0 and 1 are one node, so index 1 is the node of entry 2.
    const Json graphJson = Json::parse(R"({
        "nodes": [{"type": "testSource", "id": "0:1"}, {"type": "testSource", "id": "0:1"},
                  {"type": "testSink"}],
        "connections": [{"source": "N:0:value", "target": "N:1:value"}]
    })");
    BuilderFixture fixture;
    const auto graph = fixture.builder->getGraph(graphJson);
    // Three entries give two nodes because the first two share type and id. If indices counted
    // entries, "N:1" would be the source itself instead of the sink.
    ASSERT_EQ(graph->nodes().size(), 2u);
    const auto connections = graph->connections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections.front()->targetNode(), graph->nodes()[1]);
    EXPECT_EQ(graph->nodes()[1]->type(), "testSink");
}

// "S:camera:activePageIdx" names a system node and its slot. The node list does not mention the
// camera; the connection brings it in.
TEST(GraphEndPointTests, ASystemEndPointAddsTheBuildersOneNodeToTheGraph)
{
    BuilderFixture fixture;
    const Json graphJson = Json::parse(R"({
        "nodes": [{"type": "testSource"}],
        "connections": [{"source": "N:0:value", "target": "S:camera:activePageIdx"},
                        {"source": "S:camera:totalPageCount", "target": "N:1:activePageIdx"}]
    })");
    const auto graph = fixture.builder->getGraph(graphJson);
    // One declared node plus the camera. Two connections name the camera and it is still added
    // once.
    ASSERT_EQ(graph->nodes().size(), 2u);
    const auto camera = graph->nodes()[1];
    // Pointer equality: the graph holds the very node that the builder hands out for that name,
    // not a second camera.
    EXPECT_EQ(camera, fixture.builder->getSystemNode(UniString("camera")));
    EXPECT_EQ(camera->persistentID(), UniString("S:camera"));
    // An index may name the system node once an earlier connection added it.
    EXPECT_EQ(std::as_const(*camera).outgoingConnections().size(), 1u);
    // The camera's activePageIdx input is fed, by node 0 and by its own totalPageCount, and that
    // makes it dependent.
    EXPECT_TRUE(camera->isDependent());
}

TEST(GraphJsonTests, ShapesWithoutListsGiveEmptyOrUnconnectedGraphs)
{
    BuilderFixture fixture;
    // A value that is no object counts as having no lists, even the string "nodes", and a list
    // that is null counts as absent. None of these is an error.
    for (const Json& empty : {Json::object(), Json(), Json::array({1, 2}), Json("nodes"),
                              Json{{"other", 1}}, Json{{"nodes", nullptr}, {"connections", nullptr}}}) {
        SCOPED_TRACE(empty.dump());
        EXPECT_TRUE(fixture.builder->getGraph(empty)->nodes().empty());
    }
    const auto unconnected = fixture.builder->getGraph(Json{{"nodes", kNodes}});
    EXPECT_EQ(unconnected->nodes().size(), 5u);
    EXPECT_TRUE(unconnected->connections().empty());
}

// Null is accepted as a missing list, but another type under "nodes" or "connections" ends the
// read.
TEST(GraphJsonTests, ListsOfTheWrongTypeAreRefused)
{
    // The second case holds a well-formed node entry, yet without the array around it the list is
    // refused. The last one shows that "connections" is checked even when "nodes" is absent.
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json{{"nodes", 5}}, "invalid graph json: \"nodes\" is not an array"},
        {Json{{"nodes", Json::object({{"type", "testSource"}})}}, "invalid graph json: \"nodes\" is not an array"},
        {Json{{"nodes", kNodes}, {"connections", "N:0:value"}}, "invalid graph json: \"connections\" is not an array"},
        {Json{{"connections", Json::object()}}, "invalid graph json: \"connections\" is not an array"},
    };
    for (const auto& [graphJson, message] : cases) {
        SCOPED_TRACE(graphJson.dump());
        BuilderFixture fixture;
        expectThrowWithWarning([&] { fixture.builder->getGraph(graphJson); }, message);
    }
    // A node entry that is no object is the node factory's error.
    BuilderFixture fixture;
    // The list itself is an array and passes; the refusal quotes the offending entry, here 5.
    expectThrowWithWarning([&] { fixture.builder->getGraph(Json{{"nodes", Json::array({5})}}); },
                           "Invalid node json: 5");
}

TEST(GraphJsonBadInputTests, HugeAndDeepEndPointsFailWithTheirMessages)
{
    BuilderFixture fixture;
    const auto graph = fixture.builder->getGraph(Json{{"nodes", kNodes}});
    // The same ten thousand digits are a legal but unknown id in the Id form, and a number far
    // beyond int in the N form, where the range error must surface as the ordinary message.
    const std::string digits(10'000, '1');
    expectThrowWithWarning([&] { fixture.builder->addConnection(graph, connectionEntry("Id:" + digits + ":value", "N:2:value")); },
                           "Source node with id '" + digits + "' not found", "addConnection");
    expectThrowWithWarning([&] { fixture.builder->addConnection(graph, connectionEntry("N:" + digits + ":value", "N:2:value")); },
                           "invalid connection json", "addConnection");

    std::string deepIds = "Id";
    std::string deepPath = "N:0";
    std::string deepTarget = "N:2";
    // Builds an id of 10,000 zeros, a source path of 10,000 steps and a target with as many slot
    // names, to show that length ends in an exception and not in exhausted resources.
    for (int level = 0; level < 10'000; ++level) {
        deepIds += ":0";
        deepPath += ":value";
        deepTarget += ":value";
    }
    {
        // Scoped to this block, so the capture is over before expectThrowWithWarning runs below.
        const LogCapture quiet;
        EXPECT_THROW(fixture.builder->addConnection(graph, connectionEntry(deepIds + ":value", "N:2:value")),
                     KinetraException);
        EXPECT_THROW(fixture.builder->addConnection(graph, connectionEntry(deepPath, "N:2:value")), KinetraException);
    }
    // Fails for the same reason as "N:2:value:int": more than one segment follows the target's
    // node.
    expectThrowWithWarning([&] { fixture.builder->addConnection(graph, connectionEntry("N:0:value", deepTarget)); },
                           "invalid connection json", "addConnection");
    // The graph was shared by all the refused entries, so one look at the end covers them
    // together.
    for (const auto& node : graph->nodes())
        EXPECT_TRUE(std::as_const(*node).outgoingConnections().empty());
}

TEST(GraphJsonBadInputTests, AHundredThousandConnectionEntriesMakeOnlyTheDistinctConnections)
{
    Json connections = Json::array();
    // Even entries repeat value to value, odd ones repeat flag to all, 50,000 times each. The two
    // spellings "N:0" and "Name:source" designate the same node.
    for (int entry = 0; entry < 100'000; ++entry) {
        connections.push_back(entry % 2 == 0 ? connectionEntry("N:0:value", "N:1:value")
                                             : connectionEntry("Name:source:flag", "N:1:all"));
    }
    const Json graphJson = {{"nodes", Json::array({{{"type", "testSource"}, {"name", "source"}}, {{"type", "testSink"}}})},
                            {"connections", std::move(connections)}};
    BuilderFixture fixture;
    const auto graph = fixture.builder->getGraph(graphJson);
    // Repeats resolve to the existing connection, so 100,000 entries leave two.
    EXPECT_EQ(graph->connections().size(), 2u);

    // One bad entry among them ends the read with its message.
    Json withBad = graphJson;
    // Replaces the last entry, so the 99,999 good ones come before it. Index 100000 is out of
    // range because the graph has two nodes.
    withBad["connections"][99'999] = connectionEntry("N:0:value", "N:100000:value");
    expectThrowWithWarning([&] { fixture.builder->getGraph(withBad); }, "invalid connection json", "addConnection");
}

// The cases have no trace with entry.dump(), which would itself throw on text that is not UTF-8.
TEST(GraphJsonBadInputTests, AnEndPointThatIsNoUtf8IsRefusedByTheStringReading)
{
    BuilderFixture fixture;
    const auto graph = fixture.builder->getGraph(Json{{"nodes", kNodes}});
    const LogCapture quiet;
    // The byte 0xff occurs nowhere in UTF-8. The exception is the string library's type, not a
    // KinetraException.
    EXPECT_THROW(fixture.builder->addConnection(graph, connectionEntry("N:0:val\xff", "N:2:value")),
                 InvalidStringException);
    // 0xc3 opens a two-byte sequence, and the colon after it is no continuation byte.
    EXPECT_THROW(fixture.builder->addConnection(graph, connectionEntry("N:0:value", "Name:\xc3:value")),
                 InvalidStringException);
    for (const auto& node : graph->nodes())
        EXPECT_TRUE(std::as_const(*node).outgoingConnections().empty());
}
