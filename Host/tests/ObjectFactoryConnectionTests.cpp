// The host hands the legacy archive's object factory the generic view factories, which answer for the
// view creators the host added.

#include <Host/HostViews.h>
#include <Tessel/testing/ModelLibraries.h>
#include <Host/ObjectFactoryConnection.h>

#include <Strata/ObjectFactory.h>

#include <gtest/gtest.h>

TEST(HostObjectFactory, AsksTheGenericViewFactoriesWhileTheRegistryHoldsThem)
{
    JXV::Host::addHostViewCreators();
    const auto handler = JXV::worksheet::model::loadModelLibraries(VELMORA_TEST_LIBRARY_DIR);
    handler->loadConfiguration({"Panora"});
    const auto registry = handler->getObjectRegistry();
    JXV::Host::connectObjectFactory(*registry);

    EXPECT_TRUE(CObjectFactory::isRegistered("DOCUMENT"));
    EXPECT_TRUE(CObjectFactory::isRegistered("HOST_NODE_COMPONENT"));
    // The host knows no legacy classes, and its view nodes are no Qt objects: shared creation makes a
    // view node, passes it by and finds nothing else.
    EXPECT_EQ(CObjectFactory::findMetaObject("DOCUMENT"), nullptr);
    EXPECT_EQ(CObjectFactory::CreateObject("DOCUMENT"), nullptr);

    registry->releaseRegisteredObjects();
    EXPECT_FALSE(CObjectFactory::isRegistered("DOCUMENT"));
    EXPECT_FALSE(CObjectFactory::isRegistered("HOST_NODE_COMPONENT"));
}
