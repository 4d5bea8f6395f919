// The view creators the host adds at start, served by Panora's generic factories once the host's
// libraries are loaded.

#include <Host/HostViews.h>
#include <Tessel/testing/ModelLibraries.h>

#include <Panora/INode.h>
#include <Panora/INodeComponentFactory.h>
#include <Panora/INodeFactory.h>

#include <Plinth/INode.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet;

TEST(HostViews, TheDocumentAndItsPagesGetViewNodesBoundToTheirModelNodes)
{
    // The creators are added first and the libraries loaded afterwards, the order in which the
    // host itself does it; the factories fetched below must then answer for types added before
    // they existed in the registry.
    Host::addHostViewCreators();
    const auto handler = worksheet::model::loadModelLibraries(VELMORA_TEST_LIBRARY_DIR);
    handler->loadConfiguration({"Panora"});
    const auto registry = handler->getObjectRegistry();

    const auto views = registry->getObject<view::INodeFactory>("GENERIC_VIEW_NODE_FACTORY");
    for (const QString& type : {QStringLiteral("DOCUMENT"), QStringLiteral("DOCUMENTPAGE")}) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_TRUE(views->supportsType(type));
        auto view = views->createNode(type);
        ASSERT_NE(view, nullptr);
        // This shared pointer keeps the model node alive after the view is reset below, so its
        // back pointer can still be read.
        const std::shared_ptr<model::INode> modelNode = view->modelNode();
        ASSERT_NE(modelNode, nullptr);
        EXPECT_EQ(modelNode->type(), type);
        EXPECT_EQ(modelNode->viewNode(), view.get());
        view.reset();
        // A model node can outlive its view, so destroying the view must clear the back pointer
        // rather than leave it dangling.
        EXPECT_EQ(modelNode->viewNode(), nullptr);
    }
    // A model type the host shows no view for.
    EXPECT_EQ(views->createNode(QStringLiteral("TEXTBOX_ITEM")), nullptr);

    const auto components = registry->getObject<view::INodeComponentFactory>("GENERIC_VIEW_NODE_COMPONENT_FACTORY");
    EXPECT_TRUE(components->supportsType("HOST_NODE_COMPONENT"));
    // Support for a type does not promise a legacy component: the same name is supported above and
    // still gives null here.
    EXPECT_EQ(components->createLegacyComponent("HOST_NODE_COMPONENT"), nullptr);
    registry->releaseRegisteredObjects();
}
