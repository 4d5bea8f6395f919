// The companion preview as the host runs it: the model, the export, the preview and the host's
// services loaded by the library handler, and a web app that follows the address the browser got.
#include <Host/PreviewServices.h>

#include <Glimpso/IGlimpsoManager.h>

#include <Tessel/IDocumentNode.h>

#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INodeFactory.h>

#include <Core/IObjectRegistry.h>
#include <Core/LibraryHandler.h>
#include <Core/ITimerFactory.h>

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace JXV;

namespace {

// Sent as the web app's origin with each request. Names under .invalid are reserved and never
// resolve, so no real site is meant.
const std::string kOrigin = "https://zapt.invalid";

// Handles this thread's events until the condition holds, for at most 5000 turns of at least 1 ms
// each, so about five seconds or more. The condition is asked once more at the end and must bear
// being called repeatedly.
bool pumpUntil(const std::function<bool()>& done)
{
    for (int step = 0; step < 5000 && !done(); ++step) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Blocks the calling thread until the answer is there, without handling Qt events. The result is
// empty when no connection comes about, so it has to be tested before it is dereferenced unless
// the server is known to run.
httplib::Result get(int port, const std::string& path)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client.Get(path, {{"Origin", kOrigin}});
}

TEST(HostPreviewRoad, ATabletWorksheetIsServedToTheWebAppTheBrowserWasSentTo)
{
    auto configuration = LibraryHandler::Configuration::builtIn();
    configuration.searchPaths << VELMORA_TEST_LIBRARY_DIR;
    configuration.applicationMemoryFile = QString();
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"Content", "HostServices", "Trovia", "Plinth", "Tessel", "Conveya", "Glimpso"});
    const auto registry = handler.getObjectRegistry();

    const auto manager = registry->getObject<glimpso::IGlimpsoManager>("ZAPT_PREVIEW_MANAGER");
    // The cast gives null if another browser wrapper is registered. The test depends on the
    // recording one to read the address afterwards.
    const auto browser = std::dynamic_pointer_cast<Host::RecordingWebBrowserWrapper>(
        registry->getObject<IWebBrowserWrapper>(IWebBrowserWrapper::ID));
    ASSERT_TRUE(browser);
    ASSERT_TRUE(manager->isPreviewAvailable());
    std::vector<glimpso::IGlimpsoManager::ErrorType> errors;
    // Declared after the list that its handler writes to, so it disconnects before the list is
    // destroyed.
    nod::scoped_connection errorConnection =
        manager->errorOccurred().connect([&](glimpso::IGlimpsoManager::ErrorType error) { errors.push_back(error); });

    const auto factory = registry->getObject<worksheet::model::IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    const auto document = worksheet::model::INodeFactory::create<worksheet::model::IDocumentNode>(factory, "DOCUMENT");
    ASSERT_TRUE(document);
    document->setOutputTarget(worksheet::model::OutputTarget::Tablet);
    // The 42 comes back as "pid" in the address that the browser is given.
    manager->startPreview(document, 42, false);
    ASSERT_TRUE(errors.empty());
    EXPECT_FALSE(manager->isPreviewAvailable());

    // The web app reads its worksheet id from the address and finds the server in the range.
    ASSERT_EQ(browser->openedAddresses().size(), 1u);
    const QUrl address(browser->openedAddresses()[0]);
    EXPECT_EQ(address.scheme(), "https");
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue("ocp"), "1");
    EXPECT_EQ(query.queryItemValue("pid"), "42");
    const std::string wid = query.queryItemValue("wid").toStdString();
    ASSERT_FALSE(wid.empty());
    int port = 0;
    // Tries the 21 ports from 60100 to 60120 and stops at the first one that answers 200 for this
    // worksheet id. Any other program on one of these ports would not know the id and is passed
    // over.
    for (int candidate = 60100; candidate <= 60120 && !port; ++candidate)
        if (const auto result = get(candidate, "/" + wid + "/zadozudev.json"); result && result->status == 200)
            port = candidate;
    ASSERT_NE(port, 0);
    EXPECT_NE(get(port, "/" + wid + "/zadozudev.json")->body.find(wid), std::string::npos);
    // The outline export has no background: an empty answer.
    const auto background = get(port, "/" + wid + "/background.pdf");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->status, 200);
    EXPECT_EQ(background->body, "");

    EXPECT_EQ(get(port, "/ping")->status, 200);
    // This request ends the preview: afterwards the manager becomes available again and the server
    // stops answering.
    EXPECT_EQ(get(port, "/download-finished")->status, 200);
    // The change reaches the manager only while events are handled, so the test keeps them going
    // instead of checking at once.
    EXPECT_TRUE(pumpUntil([&] { return manager->isPreviewAvailable(); }));
    EXPECT_TRUE(errors.empty());
    // No answer at all is expected here, not an error status, as the port is closed by now.
    EXPECT_FALSE(get(port, "/ping"));
    // Done while the handler still exists; it is destroyed at the end of this scope.
    registry->releaseRegisteredObjects();
}

} // namespace
