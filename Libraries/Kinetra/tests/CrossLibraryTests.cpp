/*
 * Loads the Kinetra library and a plugin at run time and checks that this binary and the plugin
 * share one set of types and one global state. Objects cross the border both ways: graphs and
 * nodes made in the plugin are used here, and kinds registered here are created from there. Each
 * test keeps the handler as its first local, so it is destroyed last, after the nodes and graphs
 * that came from the plugin.
 */
#include "KinetraTestSupport.h"
#include "plugins/TestGraphSource.h"

#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/impl/GenericNodeFactory.h>

#include <Core/FileSystem/PathFactory.h>

#include <Core/LibraryHandler.h>
#include <Core/impl/ObjectRegistry.h>

using namespace JXV;
using namespace JXV::Kinetra;
using namespace JXV::Kinetra::Testing;

namespace {

// Builds a fresh handler for each test. Kinetra is listed before the plugin, both in the requests
// and in the load call.
std::unique_ptr<LibraryHandler> loadKinetraAndPlugin()
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(KINETRA_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    configuration.requests = {{"Kinetra", "UNSERVED_ID"}, {"KinetraTestPlugin", TestGraphSource::ID}};
    auto handler = std::make_unique<LibraryHandler>(std::move(configuration));
    handler->loadConfiguration({"Kinetra", "KinetraTestPlugin"});
    return handler;
}

} // namespace

TEST(KinetraLibraryTests, TypedLookupsWorkOnSlotsMadeInAnotherLibrary)
{
    const auto handler = loadKinetraAndPlugin();
    // Exactly one loaded library may match; none or a second copy fails.
    EXPECT_TRUE(handler->loadedLibraries().filter(QStringLiteral("libKinetra.so")).size() == 1);
    const auto source = handler->getObjectRegistry()->getObject<TestGraphSource>(TestGraphSource::ID);
    const auto graph = source->makeGraph();
    ASSERT_EQ(graph->nodes().size(), 1u);
    const std::shared_ptr<INode> pluginNode = graph->nodes().front();
    EXPECT_EQ(pluginNode->graph(), graph);

    // The typed lookup has to recognise a slot type that was instantiated in the plugin. If the
    // two sides disagreed about the type, it could not hand out the slot.
    ASSERT_NE(pluginNode->inputSlot<int>("value"), nullptr);
    const auto flag = pluginNode->outputSlot<bool>({"flag"});
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(pluginNode->outputSlot<bool>({"flag", "not"}), nullptr);
    EXPECT_NE(pluginNode->outputSlot<int>({"flag", "int"}), nullptr);
    // Asking for the wrong value type throws; it does not return null.
    EXPECT_THROW(pluginNode->inputSlot<bool>("value"), KinetraException);

    // Slots of both libraries join and carry values.
    const auto sink = TestSinkNode::create();
    const auto local = TestSourceNode::create();
    graph->addNode(sink);
    graph->addNode(local);
    // One connection leads out of the plugin's node and the next one into it, so both directions
    // are covered.
    graph->addConnection(pluginNode, {"flag"}, sink, "flag", false);
    graph->addConnection(local, {"value"}, pluginNode, "value", false);
    // Set by hand because the plugin's node is never processed here; only the local source is.
    flag->setValue(true);
    local->setStart(6);
    local->process();
    EXPECT_EQ(sink->inputSlot<bool>("flag")->value(), true);
    EXPECT_EQ(pluginNode->inputSlot<int>("value")->value(), 6);
    // The plugin's node, the sink and the local source.
    EXPECT_EQ(graph->allAtomicNodes().size(), 3u);
}

TEST(KinetraLibraryTests, OneNodeFactoryRegistryServesEveryLibrary)
{
    const auto handler = loadKinetraAndPlugin();
    const auto source = handler->getObjectRegistry()->getObject<TestGraphSource>(TestGraphSource::ID);

    // The plugin's registrator reached the registry this binary uses...
    GenericNodeFactory local;
    // Neither a document nor a second argument is needed for the kinds created in this test.
    local.init(nullptr, nullptr);
    const auto pluginNode = local.createNode(Json::parse(R"({"type":"pluginNode","id":"p","I:value":4})"));
    EXPECT_EQ(pluginNode->type(), "pluginNode");
    EXPECT_EQ(pluginNode->id()->toUtf8StdString(), "p");
    EXPECT_EQ(pluginNode->inputSlot<int>("value")->defaultValueToJson(), 4);

    // ...and a generic factory made in the plugin finds this binary's kinds.
    const auto sink = source->createNode(Json::parse(R"({"type":"testSink","name":"s","I:value":2})"));
    EXPECT_NE(std::dynamic_pointer_cast<TestSinkNode>(sink), nullptr);
    EXPECT_EQ(sink->name(), "s");
    // The part after the colon is dropped before the lookup, so "pluginNode:int" finds the factory
    // of "pluginNode".
    EXPECT_EQ(source->createNode(Json{{"type", "pluginNode:int"}})->type(), "pluginNode");
    expectThrowWithWarning([&] { source->createNode(Json{{"type", "elsewhere"}}); },
                           "No factory found for type 'elsewhere' could not be created.");
}

TEST(KinetraLibraryTests, OneTemplateFolderServesEveryLibrary)
{
    const auto handler = loadKinetraAndPlugin();
    const auto source = handler->getObjectRegistry()->getObject<TestGraphSource>(TestGraphSource::ID);
    // The folder is global state, so it is remembered here and put back at the end for tests that
    // run later in the same process.
    std::shared_ptr<const FileSystem::IPath> previous;
    try {
        LogCapture quiet;
        // Throws if no folder was set yet. Then previous stays null, and restoring null at the end
        // brings back the unset state.
        previous = AbstractBehavior::behaviorTemplateFileFolder();
    } catch (const KinetraException&) {
    }

    // Set on this side and read through the plugin; below it is cleared through the plugin and
    // read on this side.
    AbstractBehavior::setBehaviorTemplateFileFolder(FileSystem::PathFactory(nullptr).createPath(":/behaviors"));
    const std::string local = AbstractBehavior::readBehaviorTemplate("GotoPage.jxvbg");
    EXPECT_EQ(source->readTemplate("GotoPage.jxvbg"), local);

    source->setTemplateFolder(nullptr);
    expectThrowWithWarning([] { AbstractBehavior::readBehaviorTemplate("GotoPage.jxvbg"); },
                           "Trying to access not initialized behavior folder");
    AbstractBehavior::setBehaviorTemplateFileFolder(previous);
}
