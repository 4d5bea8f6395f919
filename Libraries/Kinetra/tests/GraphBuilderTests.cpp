/*
 * Checks how a GraphBuilder turns JSON entries, ids and page items into nodes and graphs. Node
 * requests go through one table per builder, keyed by id, so the first tests compare shared
 * pointers to see whether a request found a recorded node or made a new one. The later tests run
 * buildGraph on documents with pages and items, then look at the graph's node order and at the
 * reset list written to each page. State builds up in a builder: recorded nodes outlast a build
 * and even a failed one, so the order of calls within a test matters.
 */
#include "GraphTestSupport.h"

#include <Kinetra/impl/GenericNodeFactory.h>
#include <Kinetra/scene/Item.h>
#include <Kinetra/scene/Page.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

using NodeList = std::vector<std::shared_ptr<INode>>;

} // namespace

TEST(GraphBuilderNodeTests, NodesWithAnIdAreMadeOnceAndNodesWithoutOneEveryTime)
{
    BuilderFixture fixture;
    const GraphBuilder& builder = *fixture.builder;
    const auto source = builder.getNode(Json{{"type", "testSource"}, {"id", "0:1"}});
    EXPECT_EQ(builder.getNode(Json{{"type", "testSource"}, {"id", "0:1"}}), source);
    // The lookup keys on the id alone.
    EXPECT_EQ(builder.getNode("testSink", UniString("0:1")), source);
    EXPECT_EQ(builder.getNode(Json{{"type", "testSink"}, {"id", "0:1"}}), source);

    // Keeping this pointer alive matters: a released node's address could be handed out again, and
    // the inequality checks below would then compare unrelated nodes.
    const auto anonymous = builder.getNode(Json{{"type", "testSource"}});
    EXPECT_NE(builder.getNode(Json{{"type", "testSource"}}), anonymous);
    EXPECT_NE(builder.getNode("testSource", std::nullopt), anonymous);

    // The created node's own id is recorded: an entry naming another id still reaches it.
    const auto system = builder.getNode(Json{{"type", "testSystem"}, {"id", "other"}});
    // The requested id "other" does not rename the node; it reports the id its own kind gives it.
    EXPECT_EQ(system->id(), UniString("testSystem"));
    EXPECT_EQ(builder.getNode(Json{{"type", "testSystem"}, {"id", "another"}}), system);
    EXPECT_EQ(builder.getNode(Json{{"type", "testSystem"}}), system);
    EXPECT_EQ(builder.getSystemNode(UniString("testSystem")), system);

    // A number as id is neither converted to text nor treated as a missing id; the JSON library's
    // own exception reaches the caller.
    EXPECT_THROW(builder.getNode(Json{{"type", "testSource"}, {"id", 5}}), Json::type_error);
}

TEST(GraphBuilderNodeTests, IdsTheStringTypeTakesAsEqualReachOneNode)
{
    // UTF-8 bytes, each escape closed off so that no letter after it is read as a hex digit.
    const struct
    {
        const char* what;
        const char* first;
        const char* second;
        // Serves as the expected answer twice: for comparing the two strings and for whether the
        // lookup under the second reaches the node made under the first.
        bool same;
    } cases[] = {
        {"composed and decomposed accent", "0:\xc3\xa9", "0:e\xcc\x81", true},
        {"an ignorable control character", "ab", "a\x01" "b", true},
        {"a zero-width space", "ab", "a\xe2\x80\x8b" "b", true},
        {"a soft hyphen", "Ab", "A\xc2\xad" "b", true},
        {"other case", "node", "Node", false},
        {"other accent", "e", "\xc3\xa9", false},
        {"a leading zero", "0:1", "0:01", false},
        {"a trailing space", "1:2", "1:2 ", false},
    };
    for (const auto& [what, first, second, same] : cases) {
        SCOPED_TRACE(what);
        const UniString firstId = UniString::fromUtf8(first);
        const UniString secondId = UniString::fromUtf8(second);
        // Checked before the builder is involved, so a change in string equality stops the test
        // here and is not mistaken for a change in the table.
        ASSERT_EQ(firstId == secondId, same) << "the string type's own equality";
        // A new builder for each pair, so that ids recorded for earlier pairs cannot answer the
        // lookups.
        BuilderFixture fixture;
        const auto node = fixture.builder->getNode("testSource", firstId);
        // For an unequal pair this call records a sink under the second id, and the JSON lookup
        // after it finds that sink, which still differs from the first node. For an equal pair
        // neither call makes anything.
        EXPECT_EQ(fixture.builder->getNode("testSink", secondId) == node, same);
        EXPECT_EQ(fixture.builder->getNode(Json{{"type", "testSource"}, {"id", second}}) == node, same);
        if (same) {
            // getSystemNode reads the same table as getNode, so a node that was recorded as an
            // ordinary one comes back here too.
            EXPECT_EQ(fixture.builder->getSystemNode(secondId), node);
        }
    }

    // Many ids: each keeps its own node, found again under an equal id.
    BuilderFixture fixture;
    // Position equals the number in the id: nodes[17] was made under "0:17". The second loop
    // relies on this.
    std::vector<std::shared_ptr<INode>> nodes;
    for (int index = 0; index < 2000; ++index)
        nodes.push_back(fixture.builder->getNode("testSource", UniString::fromUtf8("0:" + std::to_string(index))));
    for (int index = 0; index < 2000; ++index) {
        ASSERT_EQ(fixture.builder->getNode("testSink", UniString::fromUtf8("0:" + std::to_string(index))),
                  nodes[static_cast<std::size_t>(index)]);
    }
    // The trailing soft hyphen is ignored in comparison, so this id equals "0:1" and must give
    // entry 1 of the 2000, not a new node.
    EXPECT_EQ(fixture.builder->getNode("testSource", UniString::fromUtf8("0:1\xc2\xad")), nodes[1]);
}

TEST(GraphBuilderNodeTests, ASystemNodeIsMadeOnceForAnyType)
{
    BuilderFixture fixture;
    // The id doubles as the type to create, so this works even for a kind that is not a system
    // node.
    const auto forward = fixture.builder->getSystemNode(UniString("testForward"));
    EXPECT_EQ(forward->type(), "testForward");
    EXPECT_EQ(fixture.builder->getSystemNode(UniString("testForward")), forward);
    // Recorded under its type only: an entry of that type still makes a new anonymous node.
    EXPECT_NE(fixture.builder->getNode(Json{{"type", "testForward"}}), forward);
}

TEST(GraphBuilderNodeTests, EveryRouteToTheCameraReachesOneNode)
{
    using Route = std::function<std::shared_ptr<INode>(GraphBuilder&)>;
    // Each route takes its turn as the first call on a new builder, and then all six run on that
    // builder, which tests every ordered pair. The route asking for "cameraNode" is the odd one:
    // the camera may be made on that request, yet must be found afterwards under "camera".
    const std::vector<std::pair<std::string, Route>> routes = {
        {"buildGraph", [](GraphBuilder& builder) { return builder.buildGraph()->nodes().front(); }},
        {"node entry",
         [](GraphBuilder& builder) {
             return builder.getGraph(nodesJson(Json::array({{{"type", "camera"}, {"id", "camera"}}})))->nodes().front();
         }},
        {"getSystemNode", [](GraphBuilder& builder) { return builder.getSystemNode(UniString("camera")); }},
        {"getNode", [](GraphBuilder& builder) { return builder.getNode("camera", UniString("camera")); }},
        {"cameraNode", [](GraphBuilder& builder) { return builder.getNode("camera", UniString("cameraNode")); }},
        {"end point",
         [](GraphBuilder& builder) {
             // "N:0" is the position in this entry's node list and "S:camera" names a system node
             // by id. The camera is not listed, so the connection has to bring it in, behind the
             // listed source; hence back().
             const Json graphJson = {{"nodes", Json::array({{{"type", "testSource"}}})},
                                     {"connections", Json::array({connectionEntry("N:0:value", "S:camera:activePageIdx")})}};
             return builder.getGraph(graphJson)->nodes().back();
         }},
    };
    for (const auto& [firstName, first] : routes) {
        SCOPED_TRACE("first: " + firstName);
        BuilderFixture fixture;
        const auto camera = first(*fixture.builder);
        ASSERT_NE(std::dynamic_pointer_cast<CameraNode>(camera), nullptr);
        for (const auto& [name, route] : routes)
            EXPECT_EQ(route(*fixture.builder), camera) << name;
    }
}

TEST(GraphBuilderNodeTests, TheTypedLookupChecksWhatTheTableGives)
{
    BuilderFixture fixture;
    const auto camera = fixture.builder->getSystemNode(UniString("camera"));
    // The table does not compare types: an item asked for under the camera's id is the camera.
    EXPECT_EQ(fixture.builder->getNode("item", UniString("camera")), camera);
    // The type argument is held against the node found, not against the type name "item", so this
    // request succeeds.
    EXPECT_EQ(fixture.builder->getNode<CameraNode>("item", UniString("camera")), camera);

    // Must exist before the failing call, as the warning logged there is counted at the end.
    LogCapture log;
    try {
        fixture.builder->getNode<TestVirtualNode>("item", UniString("camera"));
        ADD_FAILURE() << "nothing thrown";
    } catch (const KinetraException& exception) {
        // Only the text up to the opening quote is compared. It names the type asked for, 'item',
        // although the node found is a camera.
        const std::string expected = "Factory for node type 'item' is registered but did not return a node of the "
                                     "requested type. Expected: '";
        EXPECT_EQ(std::string(exception.what()).substr(0, expected.size()), expected);
        EXPECT_EQ(exception.functionName(), "getNode");
    }
    EXPECT_EQ(log.warnings().size(), 1u);

    // A kind that is registered but yields no node raises its own error instead of handing back a
    // null pointer.
    expectThrowWithWarning([&] { fixture.builder->getNode<INode>("testNothing", std::nullopt); },
                           "Factory for node type 'testNothing' is registered but did not create a node", "getNode");
}

TEST(GraphBuilderGraphTests, AddingAGraphNeedsAGraphBeingBuiltAndMergesOnlyWhatReadWhole)
{
    BuilderFixture fixture;
    expectThrowWithWarning([&] { fixture.builder->addGraph(Json::object()); }, "No graph is being built", "addGraph");

    // addGraph has no target parameter: it merges into the graph of the last buildGraph call, even
    // after that call has returned.
    const auto graph = fixture.builder->buildGraph();
    ASSERT_EQ(graph->nodes().size(), 1u);
    fixture.builder->addGraph(Json::object());
    EXPECT_EQ(graph->nodes().size(), 1u);

    // A failing entry leaves the graph as it was; the nodes made for it stay recorded.
    const Json failing = {{"nodes", Json::array({{{"type", "testSource"}, {"id", "kept"}}})},
                          {"connections", Json::array({connectionEntry("N:0:value", "N:7:value")})}};
    // The entry has one node, so "N:0" resolves and "N:7" does not. The error comes after the node
    // list was read, yet that node must not appear in the graph.
    expectThrowWithWarning([&] { fixture.builder->addGraph(failing); }, "invalid connection json", "addConnection");
    EXPECT_EQ(graph->nodes().size(), 1u);
    const auto kept = fixture.builder->getNode("testSource", UniString("kept"));

    fixture.builder->addGraph(nodesJson(Json::array({{{"type", "testSource"}, {"id", "kept"}}, {{"type", "testSink"}}})));
    // The camera from buildGraph, then the two new nodes in the order of the entry.
    ASSERT_EQ(graph->nodes().size(), 3u);
    EXPECT_EQ(graph->nodes()[1], kept);
}

TEST(GraphBuilderBuildTests, ADocumentWithoutBehavioursGivesTheCameraAlone)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    document->setActivePageIdx(2);
    auto graph = builder->buildGraph();
    ASSERT_EQ(graph->nodes().size(), 1u);
    auto camera = std::dynamic_pointer_cast<CameraNode>(graph->nodes().front());
    ASSERT_NE(camera, nullptr);
    // The index is copied as it stands; the document has no pages at this point, and 2 is still
    // accepted.
    EXPECT_EQ(camera->activePageIdx(), 2);

    // Pages whose items bring nothing get empty reset lists.
    const auto page0 = Page::create(document);
    const auto page1 = Page::create(document);
    const auto item = Item::create(page0);
    Item::create(item);
    Item::create(page1);
    // Filled beforehand so that the empty lists checked below prove that buildGraph overwrote
    // them.
    for (const auto& page : {page0, page1})
        page->setNodesForReset({camera});
    document->setActivePageIdx(1);
    const auto second = builder->buildGraph();
    EXPECT_NE(second, graph);
    EXPECT_EQ(second->nodes(), (NodeList{camera}));
    // The camera node is reused, but its page index is set anew by each build: 2 before, 1 now.
    EXPECT_EQ(camera->activePageIdx(), 1);
    EXPECT_TRUE(page0->nodesForReset().empty());
    EXPECT_TRUE(page1->nodesForReset().empty());
}

TEST(GraphBuilderBuildTests, TheDocumentMustLiveAndItsActivePageFitAnInt)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto graph = builder->buildGraph();

    // The cast comes before the addition, since INT_MAX + 1 would overflow as an int.
    document->setActivePageIdx(static_cast<std::size_t>(INT_MAX) + 1);
    expectThrowWithWarning([&] { builder->buildGraph(); }, "Active page index 2147483648 is out of range",
                           "buildGraph");
    // The limit is inclusive: 2147483647 still passes.
    document->setActivePageIdx(static_cast<std::size_t>(INT_MAX));
    EXPECT_EQ(std::dynamic_pointer_cast<CameraNode>(builder->buildGraph()->nodes().front())->activePageIdx(),
              INT_MAX);

    // The builder does not keep the document alive, so dropping this pointer is enough to make the
    // next build fail.
    document.reset();
    expectThrowWithWarning([&] { builder->buildGraph(); }, "invalid document", "buildGraph");
    const GraphBuilder withoutDocument(std::make_shared<GenericNodeFactory>(), nullptr);
    expectThrowWithWarning([&] { const_cast<GraphBuilder&>(withoutDocument).buildGraph(); }, "invalid document",
                           "buildGraph");
}

TEST(GraphBuilderBuildTests, APagesResetListHoldsOnlyAtomicNodesNoEarlierPageBroughtIn)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const Json shared = {{"type", "testSource"}, {"id", "shared"}};
    const auto page0 = Page::create(document);
    itemWith(Item::create(page0), nodesJson(Json::array({shared, {{"type", "testSink"}, {"id", "sink"}}})));
    const auto page1 = Page::create(document);
    // The virtual node's inner node is atomic; the virtual node is not.
    itemWith(Item::create(page1), nodesJson(Json::array({shared, {{"type", "testVirtual"}, {"id", "v"}}})));
    const auto page2 = Page::create(document);
    itemWith(Item::create(page2), nodesJson(Json::array({shared})));

    const auto graph = builder->buildGraph();
    // Page 0 brings in both of its nodes. Page 1 repeats "shared" and so keeps only the virtual
    // node's inner forward node, and page 2 has nothing new left.
    EXPECT_EQ(idsOf(page0->nodesForReset()), (std::vector<std::string>{"testSource/shared", "testSink/sink"}));
    EXPECT_EQ(idsOf(page1->nodesForReset()), (std::vector<std::string>{"testForward/(none)"}));
    EXPECT_TRUE(page2->nodesForReset().empty());

    // A second build reuses every recorded node.
    const auto second = builder->buildGraph();
    EXPECT_NE(second, graph);
    EXPECT_EQ(second->nodes(), graph->nodes());
    // Whether a node is new to a page is judged within one build, not by the table; otherwise this
    // list would be empty the second time.
    EXPECT_EQ(idsOf(page1->nodesForReset()), (std::vector<std::string>{"testForward/(none)"}));
}

TEST(GraphBuilderBuildTests, NodesALaterPageAddsInsideAnEarlierPagesItemNodeAreThatLaterPagesToReset)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto page0 = Page::create(document);
    const Json earlierItem = {{"type", "item"}, {"id", "0:0"}};
    itemWith(Item::create(page0), nodesJson(Json::array({earlierItem})))->setVisibilityFlag(true);
    const auto page1 = Page::create(document);
    // The connection makes the earlier item node's inner visibility node, long after that node was walked.
    itemWith(Item::create(page1),
             Json{{"nodes", Json::array({{{"type", "bool"}}, earlierItem})},
                  {"connections", Json::array({connectionEntry("N:0:value", "N:1:visibilityFlag")})}});
    const auto page2 = Page::create(document);
    itemWith(Item::create(page2), nodesJson(Json::array({earlierItem, {{"type", "testSink"}}})));

    const auto graph = builder->buildGraph();
    const auto itemNode = std::dynamic_pointer_cast<BehaviorGraph>(builder->getNode("item", UniString("0:0")));
    ASSERT_NE(itemNode, nullptr);
    // Guards the front() calls below; the one inner node is the one made for "visibilityFlag".
    ASSERT_EQ(itemNode->nodes().size(), 1u);
    // Item node, bool and sink: the item entry named on all three pages counts once, and no camera
    // is added here.
    ASSERT_EQ(graph->nodes().size(), 3u);
    // When page 0 was handled its item node had no inner node, and the item node itself is not
    // atomic.
    EXPECT_TRUE(page0->nodesForReset().empty());
    // In the order of the whole graph's walk: the item node stands first.
    EXPECT_EQ(page1->nodesForReset(), (NodeList{itemNode->nodes().front(), graph->nodes()[1]}));
    EXPECT_EQ(page2->nodesForReset(), (NodeList{graph->nodes()[2]}));
    EXPECT_EQ(graph->allAtomicNodes(), (NodeList{itemNode->nodes().front(), graph->nodes()[1], graph->nodes()[2]}));
}

TEST(GraphBuilderBuildTests, ABehavioursErrorPassesThroughAndKeepsWhatCameBefore)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto page = Page::create(document);
    itemWith(Item::create(page), nodesJson(Json::array({{{"type", "testSource"}, {"id", "before"}}})));
    itemWith(Item::create(page), nodesJson(Json::array({{{"type", "noSuchKind"}}})));
    expectThrowWithWarning([&] { builder->buildGraph(); }, "No factory found for type 'noSuchKind' could not be created.");
    EXPECT_NE(builder->getNode("testSink", UniString("before")), nullptr);
    // The request names testSink but a testSource comes back, which shows that the node from the
    // first item was recorded before the second item failed.
    EXPECT_EQ(builder->getNode("testSink", UniString("before"))->type(), "testSource");
}

TEST(GraphBuilderBuildTests, ABuilderThatNoSharedPointerOwnsCannotApplyBehaviours)
{
    auto document = std::make_shared<Document>();
    const auto page = Page::create(document);
    const auto plain = Item::create(page);
    const auto withBehaviour = itemWith(Item::create(page), Json::object());
    auto factory = std::make_shared<GenericNodeFactory>();
    // Lives on the stack, so shared_from_this has no owner to share and throws std::bad_weak_ptr.
    // Applying a behaviour needs that pointer, even for an empty behaviour object; an item without
    // one never gets that far.
    GraphBuilder builder(factory, document);
    factory->init(document, nullptr);
    EXPECT_TRUE(builder.itemGraph(plain)->nodes().empty());
    EXPECT_THROW(builder.itemGraph(withBehaviour), std::bad_weak_ptr);
}

TEST(GraphBuilderBuildTests, ASystemEndPointOfABehaviourBringsTheCameraIntoTheGraphAndThePagesResetList)
{
    auto document = std::make_shared<Document>();
    const auto builder = GraphBuilder::create(document);
    const auto page = Page::create(document);
    itemWith(Item::create(page),
             Json{{"nodes", Json::array({{{"type", "testSource"}}})},
                  {"connections", Json::array({connectionEntry("N:0:value", "S:camera:activePageIdx")})}});
    const auto graph = builder->buildGraph();
    const auto camera = builder->getSystemNode(UniString("camera"));
    EXPECT_EQ(idsOf(graph->nodes()), (std::vector<std::string>{"testSource/(none)", "camera/camera"}));
    EXPECT_EQ(graph->nodes().back(), camera);
    // The camera is on the reset list because this page's item brought it in; a camera that
    // buildGraph supplies by itself is on no page's list.
    EXPECT_EQ(page->nodesForReset(), graph->nodes());
    EXPECT_TRUE(camera->isDependent());
}
