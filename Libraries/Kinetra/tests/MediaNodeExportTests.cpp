/*
 * Checks that media and scene nodes built from JSON entries write the expected JSON, fail on bad
 * entries with a fitting message, and are kept or folded correctly by the graph optimizer. The
 * first two tests take their entries from test data files, while the folding test spells out its
 * own. Each node is made through a DocumentNodes, whose document must stay alive as long as the
 * nodes are used, because some of them hold it only weakly.
 */
#include "MediaNodeTestSupport.h"

#include <Kinetra/graphCreation/impl/GraphOptimizer.h>
#include <Kinetra/nodes/AnimationNodeFactory.h>
#include <Kinetra/nodes/AudioPlayerNodeFactory.h>
#include <Kinetra/nodes/BrowserNodeFactory.h>
#include <Kinetra/nodes/CameraNodeFactory.h>
#include <Kinetra/nodes/ClockNodeFactory.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

// Atomic nodes are stepped twice before they are written (the media kinds drop the entry's id); item nodes are read back by a second
// builder over the same document, as the first one hands out the node it holds under the id.
TEST(MediaNodeExportTests, EachKindWritesItsEntryExactlyAndReadsBackEqual)
{
    for (const char* file : {"MediaNodeExports.json", "SceneNodeExports.json"}) {
        for (const Json& example : readTestDataJson(file)) {
            SCOPED_TRACE(example.at("entry").dump());
            // A new document for each example, so nothing an earlier node did to it can change
            // this result.
            const DocumentNodes nodes(2);
            const auto node = nodes.make(example.at("entry"));
            if (node->isAtomic()) {
                node->process();
                node->process();
            }
            const Json written = nodeToJson(*node);
            // Compares the dumped text because JSON equality treats 1 and 1.0 as the same number,
            // while the text tells them apart.
            EXPECT_EQ(written.dump(), example.at("export").dump());
            const auto builder = GraphBuilder::create(nodes.document);
            GenericNodeFactory again;
            again.init(nodes.document, builder);
            const auto reread = again.createNode(written);
            // Equality is asked from both sides, since each node runs its own comparison and one
            // side alone could miss a difference.
            EXPECT_TRUE(reread->equals(*node));
            EXPECT_TRUE(node->equals(*reread));
        }
    }
}

// Each entry must throw with a message that contains the example's "error" text. The same
// DocumentNodes then builds a node from the type alone, so a failed entry must leave its factory
// usable, and every type listed in the data must work without further properties.
TEST(MediaNodeExportTests, HostileEntriesFailClearlyAndTheNextEntryStillReads)
{
    const DocumentNodes nodes(2);
    for (const Json& example : readTestDataJson("HostileMediaNodes.json")) {
        const Json& entry = example.at("entry");
        SCOPED_TRACE(entry.dump());
        const std::string expected = example.at("error").get<std::string>();
        try {
            nodes.make(entry);
            // This does not throw by default, so the loop goes on to the check below even after a
            // wrongly accepted entry.
            ADD_FAILURE() << "created";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        const auto node = nodes.make(Json{{"type", entry.at("type")}});
        EXPECT_NO_THROW(node->process());
    }
}

TEST(MediaNodeExportTests, FoldingKeepsTheNodesThatChangeBetweenSteps)
{
    const DocumentNodes nodes(1);
    struct Case
    {
        Json entry;
        std::string output;
        std::string input;
    };
    const Case cases[] = {
        {{{"type", "audioPlayer"}, {"durationMs", 10}}, "isPlaying", "flag"},
        {{{"type", "animation"}, {"durationMs", 10}, {"I:currentTimeMs", 0}}, "isPlaying", "flag"},
        {{{"type", "clock"}}, "currentTime", "value"},
    };
    for (const auto& [entry, output, input] : cases) {
        SCOPED_TRACE(entry.dump());
        const auto node = nodes.make(entry);
        const auto sink = TestSinkNode::create();
        const auto graph = graphOf({node, sink});
        graph->addConnection(node, {output}, sink, input, false);
        // The optimizer changes the graph in place, so the checks below look at the same graph
        // object.
        GraphOptimizer().optimizeGraph(graph);
        // Whole vectors are compared, so the order of the nodes counts as well as their presence.
        EXPECT_EQ(graph->nodes(), (std::vector<std::shared_ptr<INode>>{node, sink}));
        EXPECT_TRUE(sink->isDependent());
    }

    // A browser whose only link comes from a constant keeps the link as a default and stays.
    const auto source = nodeFromJson({{"type", "mux:hyperlink"}, {"valueInputSlotCount", 2}, {"I:control", 1},
                                      {"I:value_1", {{"url", "https://example.org"}, {"contentType", "website"}, {"securityLevel", 0}}}});
    const auto browser = nodes.make({{"type", "browser"}, {"id", "browser"}});
    const auto graph = graphOf({source, browser});
    // The control default 1 picks value_1, so the source yields the same hyperlink at every step
    // and can be folded.
    graph->addConnection(source, {"result"}, browser, "link", false);
    GraphOptimizer().optimizeGraph(graph);
    EXPECT_EQ(graph->nodes(), (std::vector<std::shared_ptr<INode>>{browser}));
    // The links are written as a list, so a size of 1 means exactly one folded link, not the
    // number of its fields.
    EXPECT_EQ(nodeToJson(*browser).at("I:link").size(), 1u);
}
