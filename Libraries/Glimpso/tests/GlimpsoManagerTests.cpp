/*
 * Tests the manager with a real GlimpsoServer on loopback, while the browser, instance checker,
 * exporter and timers are fakes. Fixture registers the fakes, builds the manager and records its
 * signals; FakeWebApp plays the page by finding the port and calling the control routes. Tests do
 * not wait for the time limits: they make HTTP calls, run loopPass to fire the poll and zero-delay
 * timers, or fire a long timer by hand, and check the state after each step.
 */
#include "GlimpsoTestSupport.h"

#include <Glimpso/impl/GlimpsoManager.h>

#include <Glimpso/IGlimpsoExportController.h>

#include <Core/BaseException.h>
#include <Core/LibraryEntry.h>
#include <Core/impl/ObjectRegistry.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::glimpso;
using namespace JXV::glimpso::testing;
using State = GlimpsoManager::PreviewState;
using Error = IGlimpsoManager::ErrorType;
using Reason = IGlimpsoManager::UnavailabilityReason;

namespace {

const QByteArray kWorksheetJson = R"({"id":"w-1","pages":[]})";

// Records the kinds and addresses the manager asks for; the query counters are mutable because
// isBrowserAvailable is const. onOpen lets a test throw from inside openUrl, after the address is
// noted.
class FakeBrowser : public IWebBrowserWrapper, public AbstractRegisteredObject
{
public:
    bool isBrowserAvailable(int kind) const override
    {
        ++queries;
        askedKinds.push_back(kind);
        return available;
    }
    bool openUrl(const QString& url, const std::vector<int>& kinds) override
    {
        opened.push_back(url);
        openedKinds.push_back(kinds);
        if (onOpen)
            onOpen();
        return true;
    }

    bool available = true;
    mutable int queries = 0;
    mutable std::vector<int> askedKinds;
    std::vector<QString> opened;
    std::vector<std::vector<int>> openedKinds;
    std::function<void()> onOpen;
};

// notify calls the listeners and leaves primary as it is, so after construction the manager can
// only be following the reported state.
class FakeChecker : public IPrimaryInstanceChecker, public AbstractRegisteredObject
{
public:
    bool isPrimaryInstance() const override { return primary; }
    nod::connection connectStateChanged(std::function<void(State)> callback) override
    {
        return m_changed.connect(std::move(callback));
    }
    void notify(State state) { m_changed(state); }

    bool primary = true;

private:
    nod::signal<void(State)> m_changed;
};

// Returns references to its own members, so startPreview has to hold the provider while it uses
// them.
class FakeProvider : public conveya::IZaptDataEndpointProvider
{
public:
    FakeProvider(std::string id, conveya::ZaptDataEndpoints endpoints) : m_id(std::move(id)), m_endpoints(std::move(endpoints))
    {
    }
    const std::string& zadozudevId() const override { return m_id; }
    const conveya::ZaptDataEndpoints& data() override { return m_endpoints; }

private:
    std::string m_id;
    conveya::ZaptDataEndpoints m_endpoints;
};

// Ignores the document, so tests can pass nullptr. The call is counted before a failure is thrown,
// so exports includes failed attempts.
class FakeExportController : public conveya::IGlimpsoExportController, public AbstractRegisteredObject
{
public:
    std::shared_ptr<conveya::IZaptDataEndpointProvider>
    exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode>) const override
    {
        ++exports;
        if (failure)
            throw BaseException(*failure);
        return std::make_shared<FakeProvider>(
            worksheetId, conveya::ZaptDataEndpoints{{"/zadozudev.json", "application/json",
                                                     std::make_shared<QByteArray>(kWorksheetJson)}});
    }

    std::string worksheetId = "w-1";
    std::optional<std::string> failure;
    mutable int exports = 0;
};

// Wires a manager to fakes that the tests can steer. connections is declared after manager and so
// is destroyed before it, which disconnects the callbacks while the manager's signals still exist.
struct Fixture
{
    explicit Fixture(bool primary = true)
    {
        // Set before the manager is built, because its constructor asks the checker once and
        // decides there whether to close the gate.
        checker->primary = primary;
        registry->addRegisteredObject(ITimerFactory::ID, timers);
        registry->addRegisteredObject(IWebBrowserWrapper::ID, browser);
        registry->addRegisteredObject(conveya::IGlimpsoExportController::ID, exporter);
        registry->addRegisteredObject(IPrimaryInstanceChecker::ID, checker);
        manager = std::make_unique<GlimpsoManager>(registry);
        connections.push_back(manager->availabilityChanged().connect([this] { ++availabilityEmissions; }));
        connections.push_back(manager->errorOccurred().connect([this](Error error) { errors.push_back(error); }));
    }

    // One pass of the GUI event loop: the zero-delay timers and the preview server's poll run.
    void loopPass()
    {
        // Due timers are collected before the first one fires, so a timer created during this pass
        // waits for the next: a poll that reports the finish creates the close timer, and the
        // preview closes one pass later. The strong pointers keep a timer alive even if another
        // callback drops it. The 10 s and 60 s waits must stay longer than the poll interval to be
        // left alone.
        std::vector<std::shared_ptr<FakeTimer>> due;
        for (const auto& weak : timers->timers)
            if (auto timer = weak.lock(); timer && timer->running && timer->interval <= GlimpsoServer::POLL_INTERVAL_MILLISECONDS)
                due.push_back(timer);
        for (const auto& timer : due)
            timer->fire();
    }

    // Gives the timer only when exactly one runs with this interval; none and several both give
    // null.
    std::shared_ptr<FakeTimer> runningTimer(int milliseconds) const
    {
        const auto found = timers->running(milliseconds);
        return found.size() == 1 ? found.front() : nullptr;
    }

    void start(unsigned long pid = 7, bool longPingWait = false) { manager->startPreview(nullptr, pid, longPingWait); }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<FakeTimerFactory> timers = std::make_shared<FakeTimerFactory>();
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    std::shared_ptr<FakeExportController> exporter = std::make_shared<FakeExportController>();
    std::shared_ptr<FakeChecker> checker = std::make_shared<FakeChecker>();
    std::unique_ptr<GlimpsoManager> manager;
    std::vector<nod::scoped_connection> connections;
    int availabilityEmissions = 0;
    std::vector<Error> errors;
};

// The companion web app: finds the preview server by scanning the range for the worksheet, then calls
// the control routes it is given.
class FakeWebApp
{
public:
    bool findServer()
    {
        for (int candidate = GlimpsoServer::FIRST_PORT; candidate <= GlimpsoServer::LAST_PORT; ++candidate) {
            const auto result = get("127.0.0.1", candidate, "/zadozudev.json");
            // The body is compared as well as the status, so another program listening in the
            // range is not taken for the preview.
            if (result && result->status == 200 && result->body == kWorksheetJson.toStdString()) {
                port = candidate;
                return true;
            }
        }
        return false;
    }
    // Needs the port from findServer. 0 means no HTTP answer at all, which is how a stopped server
    // shows.
    int call(const std::string& route) const
    {
        const auto result = get("127.0.0.1", port, route);
        return result ? result->status : 0;
    }

    int port = 0;
};

// Follows a preview that succeeds. availabilityChanged is emitted once on leaving Idle and once on
// returning, so the count stays 1 from the start until the close and is 2 afterwards; the state
// changes in between are silent.
TEST(GlimpsoManagerTest, APreviewRunsFromStartToFinish)
{
    Fixture fixture;
    EXPECT_TRUE(fixture.manager->isPreviewAvailable());
    fixture.start(7, false);
    EXPECT_EQ(fixture.manager->state(), State::WaitingForPing);
    EXPECT_EQ(fixture.availabilityEmissions, 1);
    EXPECT_EQ(fixture.manager->reasonForNotBeingAvailable(), Reason::PreviewRunning);
    ASSERT_EQ(fixture.browser->opened.size(), 1u);
    EXPECT_EQ(fixture.browser->opened[0],
              QString::fromStdString(GlimpsoServer::s_zaptBaseUrl) + "?ocp=1&wid=w-1&pid=7");
    EXPECT_EQ(fixture.browser->openedKinds[0], std::vector<int>{4});
    ASSERT_TRUE(fixture.runningTimer(10000));

    FakeWebApp webApp;
    ASSERT_TRUE(webApp.findServer());
    EXPECT_EQ(webApp.call("/ping"), 200);
    // The call has only set the server's atomic; this pass runs the poll that emits pingReceived.
    // Entering Downloading then stops the 10 s wait and starts the 60 s one.
    fixture.loopPass();
    EXPECT_EQ(fixture.manager->state(), State::Downloading);
    EXPECT_FALSE(fixture.runningTimer(10000));
    ASSERT_TRUE(fixture.runningTimer(60000));

    EXPECT_EQ(webApp.call("/download-finished"), 200);
    fixture.loopPass();
    EXPECT_EQ(fixture.manager->state(), State::Finished);
    EXPECT_FALSE(fixture.runningTimer(60000));
    EXPECT_EQ(fixture.availabilityEmissions, 1);
    // The close runs one pass later.
    fixture.loopPass();
    EXPECT_EQ(fixture.manager->state(), State::Idle);
    EXPECT_EQ(fixture.availabilityEmissions, 2);
    EXPECT_TRUE(fixture.errors.empty());
    EXPECT_TRUE(fixture.manager->isPreviewAvailable());
    // The server went with the preview.
    EXPECT_EQ(webApp.call("/zadozudev.json"), 0);
}

// Each case ends a fresh preview through act and expects one error at once, Idle after one more
// pass, and two availability emissions, for start and close. stateBeforeClose shows that a
// time-out leaves the state where it was, whereas an abort moves it to Aborted.
TEST(GlimpsoManagerTest, TimeOutsAndAbortsEndThePreviewOnePassLater)
{
    struct Case
    {
        const char* name;
        bool longPingWait;
        std::function<void(Fixture&, FakeWebApp&)> act;
        Error error;
        State stateBeforeClose;
    };
    const std::vector<Case> cases = {
        {"no ping within 10 s", false, [](Fixture& f, FakeWebApp&) { f.runningTimer(10000)->fire(); },
         Error::PingTimeout, State::WaitingForPing},
        {"no ping within 60 s", true,
         [](Fixture& f, FakeWebApp&) {
             // longPingWait replaces the 10 s wait with the 60 s one, so only the latter may
             // exist.
             ASSERT_FALSE(f.runningTimer(10000));
             f.runningTimer(60000)->fire();
         },
         Error::PingTimeout, State::WaitingForPing},
        {"no finish within 60 s of the ping", false,
         [](Fixture& f, FakeWebApp& webApp) {
             ASSERT_EQ(webApp.call("/ping"), 200);
             f.loopPass();
             ASSERT_EQ(f.manager->state(), State::Downloading);
             // The ping wait was stopped on entering Downloading, so the 60 s timer here is the
             // download limit.
             f.runningTimer(60000)->fire();
         },
         Error::DownloadTimeout, State::Downloading},
        {"abort after the ping", false,
         [](Fixture& f, FakeWebApp& webApp) {
             ASSERT_EQ(webApp.call("/ping"), 200);
             f.loopPass();
             ASSERT_EQ(webApp.call("/download-aborted"), 200);
             f.loopPass();
             // Entering Aborted stops the download wait itself, before the close drops it.
             EXPECT_FALSE(f.runningTimer(60000));
         },
         Error::DownloadAborted, State::Aborted},
    };
    for (const auto& [name, longPingWait, act, error, stateBeforeClose] : cases) {
        SCOPED_TRACE(name);
        Fixture fixture;
        fixture.start(3, longPingWait);
        FakeWebApp webApp;
        ASSERT_TRUE(webApp.findServer());
        act(fixture, webApp);
        EXPECT_EQ(fixture.errors, std::vector<Error>{error});
        EXPECT_EQ(fixture.manager->state(), stateBeforeClose);
        fixture.loopPass();
        EXPECT_EQ(fixture.manager->state(), State::Idle);
        EXPECT_EQ(fixture.availabilityEmissions, 2);
        EXPECT_EQ(fixture.errors, std::vector<Error>{error});
    }
}

// Both calls arrive before a poll, so the second overwrites the first in the atomic and only
// downloadFinished is emitted. The state goes from WaitingForPing straight to Finished.
TEST(GlimpsoManagerTest, PingAndFinishTogetherFinishWithoutDownloading)
{
    Fixture fixture;
    fixture.start();
    FakeWebApp webApp;
    ASSERT_TRUE(webApp.findServer());
    ASSERT_EQ(webApp.call("/ping"), 200);
    ASSERT_EQ(webApp.call("/download-finished"), 200);
    fixture.loopPass();
    EXPECT_EQ(fixture.manager->state(), State::Finished);
    // No download timer was ever made; the ping wait still runs until the close.
    EXPECT_TRUE(fixture.timers->running(60000).empty());
    EXPECT_TRUE(fixture.runningTimer(10000));
    fixture.loopPass();
    EXPECT_EQ(fixture.manager->state(), State::Idle);
    EXPECT_TRUE(fixture.timers->running(10000).empty());
    EXPECT_TRUE(fixture.errors.empty());
}

// Entering Finished twice must not restart the close. advanceState returns when the state is
// unchanged; otherwise closePreviewWithDelay would call start again and the count would grow by
// one.
TEST(GlimpsoManagerTest, ARepeatedStateChangesNothing)
{
    Fixture fixture;
    fixture.start();
    fixture.manager->advanceState(State::Finished, false);
    // The close timer is the newest.
    const auto closeTimer = fixture.timers->timers.back().lock();
    ASSERT_TRUE(closeTimer && closeTimer->running && closeTimer->interval == 0);
    const int starts = closeTimer->starts;
    fixture.manager->advanceState(State::Finished, false);
    EXPECT_EQ(closeTimer->starts, starts);
    // stopPreview leaves a running preview running.
    fixture.manager->stopPreview();
    EXPECT_EQ(fixture.manager->state(), State::Finished);
    fixture.loopPass();
    EXPECT_EQ(fixture.manager->state(), State::Idle);
}

// A refused start returns before the export and before a state change. The second start on a
// running preview therefore leaves exports and availabilityEmissions at 1, and the one without a
// browser leaves the emissions at 0.
TEST(GlimpsoManagerTest, RefusalsAreReportedAndChangeNothing)
{
    Fixture running;
    running.start();
    running.start();
    EXPECT_EQ(running.errors, std::vector<Error>{Error::PreviewAlreadyRunning});
    EXPECT_EQ(running.exporter->exports, 1);
    EXPECT_EQ(running.availabilityEmissions, 1);
    // A running preview is the reason, before any other.
    running.browser->available = false;
    EXPECT_EQ(running.manager->reasonForNotBeingAvailable(), Reason::PreviewRunning);

    Fixture noBrowser;
    noBrowser.browser->available = false;
    noBrowser.start();
    EXPECT_EQ(noBrowser.errors, std::vector<Error>{Error::BrowserNotAvailable});
    EXPECT_EQ(noBrowser.manager->state(), State::Idle);
    EXPECT_EQ(noBrowser.availabilityEmissions, 0);
    EXPECT_EQ(noBrowser.manager->reasonForNotBeingAvailable(), Reason::BrowserNotAvailable);
    EXPECT_EQ(noBrowser.browser->askedKinds.back(), 4);
}

// Begins as a non-primary instance, so m_gate is set and the start is refused. Secondary emits the
// signal but keeps the gate closed; Primary resets m_gate, and a later Secondary has nothing to
// close it with.
TEST(GlimpsoManagerTest, TheGateOpensOnlyWhenTheCheckerSaysPrimary)
{
    Fixture fixture(false);
    fixture.start();
    EXPECT_EQ(fixture.errors, std::vector<Error>{Error::NotPrimaryInstance});
    EXPECT_EQ(fixture.manager->reasonForNotBeingAvailable(), Reason::NotPrimaryInstance);
    // The browser is asked only once the state and the gate allow a preview.
    const int queries = fixture.browser->queries;
    EXPECT_FALSE(fixture.manager->isPreviewAvailable());
    EXPECT_EQ(fixture.browser->queries, queries);

    fixture.checker->notify(IPrimaryInstanceChecker::Secondary);
    EXPECT_EQ(fixture.availabilityEmissions, 1);
    EXPECT_FALSE(fixture.manager->isPreviewAvailable());
    fixture.checker->notify(IPrimaryInstanceChecker::Primary);
    EXPECT_EQ(fixture.availabilityEmissions, 2);
    EXPECT_TRUE(fixture.manager->isPreviewAvailable());
    EXPECT_EQ(fixture.manager->reasonForNotBeingAvailable(), Reason::None);
    // Open for good.
    fixture.checker->notify(IPrimaryInstanceChecker::Secondary);
    EXPECT_TRUE(fixture.manager->isPreviewAvailable());

    // A primary instance at construction is never held.
    Fixture primary;
    // The two owners are the fixture and the registry; the constructor's own pointer is gone, and
    // the manager keeps no strong one.
    EXPECT_EQ(primary.checker.use_count(), 2);
}

// Makes a different step after the checks throw in each case and expects the same result:
// closePreview brings back Idle, and StartFailed is the only error.
TEST(GlimpsoManagerTest, FailuresAfterTheChecksEndAsStartFailed)
{
    struct Case
    {
        const char* name;
        std::function<void(Fixture&)> arrange;
    };
    // Declared outside the loop because the ports must stay taken after arrange returns; clearing
    // it after each case frees them for the next.
    std::vector<std::unique_ptr<HeldPort>> held;
    const std::vector<Case> cases = {
        {"unsupported output target", [](Fixture& f) { f.exporter->failure = "Unsupported output target"; }},
        {"export controller gone",
         [](Fixture& f) {
             // The manager holds the controller weakly, so it is gone once both registry and
             // fixture release it. The fixture still owns the other fakes, which leaves this as
             // the one missing service.
             f.registry->releaseRegisteredObjects();
             f.exporter.reset();
         }},
        {"browser wrapper throws", [](Fixture& f) { f.browser->onOpen = [] { throw BaseException("no browser"); }; }},
        {"no free port",
         [&held](Fixture&) { held = holdThePreviewRange(); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        Fixture fixture;
        arrange(fixture);
        fixture.start();
        EXPECT_EQ(fixture.manager->state(), State::Idle);
        EXPECT_EQ(fixture.errors, std::vector<Error>{Error::StartFailed});
        // Idle to Exporting and back.
        EXPECT_EQ(fixture.availabilityEmissions, 2);
        // Matters for the throwing browser, because the ping wait has already started when openUrl
        // runs.
        EXPECT_TRUE(fixture.timers->running(10000).empty());
        held.clear();
    }
}

// Reserved characters in the id must not alter the query: unencoded, a&pid=1#x y would add its own
// pid and push the real one behind the # into the fragment. The largest 32-bit pid must appear as
// a plain decimal.
TEST(GlimpsoManagerTest, TheAddressCarriesTheIdPercentEncoded)
{
    const std::vector<std::tuple<std::string, unsigned long, QString>> cases = {
        {"abc", 7, "?ocp=1&wid=abc&pid=7"},
        {"01ARZ3NDEKTSV4RRFFQ69G5FAV", 4294967295ul, "?ocp=1&wid=01ARZ3NDEKTSV4RRFFQ69G5FAV&pid=4294967295"},
        {"a&pid=1#x y", 0, "?ocp=1&wid=a%26pid%3D1%23x%20y&pid=0"},
        {"", 12, "?ocp=1&wid=&pid=12"},
    };
    for (const auto& [id, pid, query] : cases)
        EXPECT_EQ(GlimpsoManager::previewAddress(id, pid), QString::fromStdString(GlimpsoServer::s_zaptBaseUrl) + query)
            << id;
    EXPECT_EQ(GlimpsoServer::s_zaptBaseUrl, GlimpsoServer::s_zaptHost + "/");
    EXPECT_TRUE(QString::fromStdString(GlimpsoServer::s_zaptHost).startsWith("https://"));
}

// configureServer returns with a warning when there is no server, so the null bytes are never
// used.
TEST(GlimpsoManagerTest, ConfigureServerWithoutAPreviewDoesNothing)
{
    Fixture fixture;
    fixture.manager->configureServer({{"/late.json", "application/json", nullptr}});
    EXPECT_EQ(fixture.manager->state(), State::Idle);
}

// Calls the library's registration entry directly. An unknown id registers nothing and the
// manager's id registers a manager; with only the timer factory present the constructor throws at
// the browser wrapper, before a manager reaches the registry.
TEST(GlimpsoManagerTest, TheLibraryServesTheManagerAndNeedsItsServices)
{
    const auto entry = libraryEntryContaining(reinterpret_cast<const void*>(&GlimpsoManager::previewAddress));
    ASSERT_NE(entry, nullptr);
    Fixture fixture;
    entry("SOMETHING_ELSE", fixture.registry);
    EXPECT_FALSE(fixture.registry->findRegisteredObject(IGlimpsoManager::ID));
    entry(IGlimpsoManager::ID, fixture.registry);
    EXPECT_TRUE(fixture.registry->getObject<IGlimpsoManager>(IGlimpsoManager::ID));

    auto incomplete = std::make_shared<ObjectRegistry>();
    incomplete->addRegisteredObject(ITimerFactory::ID, std::make_shared<FakeTimerFactory>());
    EXPECT_THROW(entry(IGlimpsoManager::ID, incomplete), BaseException);
    EXPECT_FALSE(incomplete->findRegisteredObject(IGlimpsoManager::ID));
    fixture.registry->releaseRegisteredObjects();
}

} // namespace
