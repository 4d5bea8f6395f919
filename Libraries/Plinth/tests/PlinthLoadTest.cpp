// libPlinth.so as the host loads it: through the library handler, with the libraries whose services it
// fetches. This binary links Core only.

#include <Plinth/IFeatureVersionExtractor.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INodeCheckerFactory.h>

#include <Core/LibraryHandler.h>
#include <Core/LogCapture.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;

namespace {

// HostServices and PlinthTestNodes appear in no request below; they only have to be loaded.
const QStringList kLibraries = {"Content", "HostServices", "Trovia", "Plinth", "PlinthTestNodes"};

// Puts the service requests first and then the Plinth ids in the caller's order. That order
// matters, because an entry can only fetch objects registered before it; the second test relies on
// this to make the extractor fail.
LibraryHandler::Configuration configuration(const std::vector<std::string>& plinthRequests)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(PLINTH_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    configuration.requests = {{"Content", "AUDIO_CONTENT_FACTORY_ID"},
                              {"Trovia", "CONTENT_SERVER_WRAPPER_ID"},
                              {"Trovia", "ASSET_PACKAGE_MANAGER_ID"}};
    for (const std::string& id : plinthRequests)
        configuration.requests.push_back({"Plinth", id});
    // One feature that asks for 2020.3 as soon as a node of type "PLUGIN_TEST_NODE" is present.
    // The first test uses it to see the version change.
    configuration.features = QJsonDocument::fromJson(R"([
        {"id": "PLUGIN_FEATURE", "requiredVersion": "2020.3",
         "nodeCheckers": [{"Type": "NodeTypeChecker", "WhiteList": ["PLUGIN_TEST_NODE"]}]}
    ])").array();
    return configuration;
}

} // namespace

TEST(PlinthLoading, ServesItsThreeIdsAndSharesTheNodeFactoryRegistry)
{
    // The checker factory comes before the extractor, which fetches it while being registered.
    LibraryHandler handler(configuration({"NODE_CHECKER_FACTORY", "FEATURE_VERSION_EXTRACTOR", "GENERIC_MODEL_NODE_FACTORY"}));
    handler.loadConfiguration(kLibraries);
    const auto registry = handler.getObjectRegistry();

    const auto checkers = registry->getObject<INodeCheckerFactory>("NODE_CHECKER_FACTORY");
    EXPECT_NE(checkers->create(QJsonObject{{"Type", "NodeTypeChecker"}}), nullptr);
    const auto extractor = registry->getObject<IFeatureVersionExtractor>("FEATURE_VERSION_EXTRACTOR");
    const auto factory = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");

    // The node type was registered by another library than the one whose generic factory made it.
    const auto node = factory->createNode(QStringLiteral("PLUGIN_TEST_NODE"));
    // GenericNodeFactory reads the shared node registry when it is constructed, so the plugin's
    // type must have been registered by then. A registry of its own in each library would give an
    // undefined node here.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type(), QStringLiteral("PLUGIN_TEST_NODE"));
    EXPECT_NE(node->hierarchy(), nullptr);

    const auto undefined = factory->createNode(QStringLiteral("UNKNOWN_TEST_NODE"));
    EXPECT_EQ(undefined->type(), QStringLiteral("UNDEFINED"));
    // The white list does not match this node, so the result is the base version.
    EXPECT_EQ(extractor->getRequiredVersion(undefined).text(), QStringLiteral("2013.1"));
    undefined->hierarchy()->appendChild(node);
    // The question is still put to the undefined parent. Its new child matches the feature and
    // raises the answer from 2013.1 to 2020.3, so descendants count too.
    EXPECT_EQ(extractor->getRequiredVersion(undefined).text(), QStringLiteral("2020.3"));
}

TEST(PlinthLoading, ExtractorRequestedBeforeCheckerFactoryFailsAndRegistersNothing)
{
    // The same ids in the wrong order: the extractor is requested while no checker factory exists.
    LibraryHandler handler(configuration({"FEATURE_VERSION_EXTRACTOR", "NODE_CHECKER_FACTORY"}));
    LogCapture capture;
    try {
        handler.loadConfiguration(kLibraries);
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        // The handler names the library and the id whose entry failed.
        EXPECT_EQ(std::string(e.what()), "Library 'Plinth' failed to register 'FEATURE_VERSION_EXTRACTOR': Object "
                                         "'NODE_CHECKER_FACTORY' is registered but empty");
    }
    // The entry's own throw site is logged first, then the handler's.
    ASSERT_EQ(capture.warnings().size(), 2u);
    // The position belongs to the throw in Core's header, so moving that throw changes the
    // expected text.
    EXPECT_EQ(capture.warnings().front(), "Core/IObjectRegistry.h(81): [getObject] Exception thrown! Object "
                                          "'NODE_CHECKER_FACTORY' is registered but empty");
    // Only the message is searched for, which leaves the handler's own source position open.
    EXPECT_NE(capture.warnings().back().find("Exception thrown! Library 'Plinth' failed to register"),
              std::string::npos);
    // The handler can still be used after the failed load, so what it had registered by then can
    // be examined.
    const auto registry = handler.getObjectRegistry();
    EXPECT_EQ(registry->findRegisteredObject("FEATURE_VERSION_EXTRACTOR"), nullptr);
    // The requests before the failing one were served.
    EXPECT_NE(registry->findRegisteredObject("ASSET_PACKAGE_MANAGER_ID"), nullptr);
}
