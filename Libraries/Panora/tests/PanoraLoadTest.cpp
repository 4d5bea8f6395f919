// libPanora.so as the host loads it: through the library handler, beside a library that adds view
// creators while it loads and the model's libraries. This binary links Core only.

#include <Panora/INodeComponentFactory.h>
#include <Panora/INodeFactory.h>

#include <Plinth/INode.h>

#include <Core/LibraryHandler.h>

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace JXV;
using namespace JXV::worksheet;

TEST(PanoraLoading, ViewCreatorsAddedByAnotherLibraryAreUsed)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(PANORA_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    configuration.requests = {{"Plinth", "GENERIC_MODEL_NODE_FACTORY"},
                              {"Panora", "GENERIC_VIEW_NODE_FACTORY"},
                              {"Panora", "GENERIC_VIEW_NODE_COMPONENT_FACTORY"}};
    LibraryHandler handler(configuration);
    handler.loadConfiguration({"Content", "Plinth", "PlinthTestNodes", "Panora", "PanoraTestViews"});
    const auto registry = handler.getObjectRegistry();

    const auto views = registry->getObject<view::INodeFactory>("GENERIC_VIEW_NODE_FACTORY");
    EXPECT_TRUE(views->supportsType(QStringLiteral("PLUGIN_TEST_NODE")));
    EXPECT_EQ(views->getMetaObject(QStringLiteral("PLUGIN_TEST_NODE")), &QObject::staticMetaObject);
    const std::unique_ptr<QObject> legacy(views->createLegacyNode(QStringLiteral("PLUGIN_TEST_NODE")));
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->objectName(), QStringLiteral("plugin view PLUGIN_TEST_NODE"));

    // The model node comes from a node factory that a third library registered with Plinth.
    auto view = views->createNode(QStringLiteral("PLUGIN_TEST_NODE"));
    ASSERT_NE(view, nullptr);
    const std::shared_ptr<model::INode> modelNode = view->modelNode();
    ASSERT_NE(modelNode, nullptr);
    EXPECT_EQ(modelNode->type(), QStringLiteral("PLUGIN_TEST_NODE"));
    EXPECT_EQ(modelNode->viewNode(), view.get());
    view.reset();
    EXPECT_EQ(modelNode->viewNode(), nullptr);

    const auto components = registry->getObject<view::INodeComponentFactory>("GENERIC_VIEW_NODE_COMPONENT_FACTORY");
    EXPECT_TRUE(components->supportsType("CPluginComponent"));
    const std::unique_ptr<QObject> component(components->createLegacyComponent("CPluginComponent"));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->objectName(), QStringLiteral("plugin component CPluginComponent"));
}
