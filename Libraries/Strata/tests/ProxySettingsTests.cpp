// Proxy set-ups are process-wide: these tests have a binary of their own. Each makes its managers
// on fresh threads, so that every manager reads the host's settings of that test.
#include "NetworkTestSupport.h"

#include <Strata/src/Network/AppNetworkManager.h>
#include <Strata/src/Network/NetworkClient.h>

#include <Core/LogCapture.h>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>

#include <gtest/gtest.h>

#include <cstdlib>

using StrataTesting::LoopbackServer;
using StrataTesting::QtMessageCapture;
using StrataTesting::ScopedApplication;
using StrataTesting::TestApplication;

namespace {

// Puts Qt's process-wide proxy configuration back after a test.
class ProxySettingsTest : public testing::Test
{
protected:
    // The proxy is held by Qt for the whole process, not by the fixture, so a test that installs
    // one would otherwise hand it to the next. The tests that expect NoProxy rely on this reset
    // when they run after ManualProxyIsInstalledForEveryManager.
    void TearDown() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(false);
    }
};

// The join makes the call synchronous: the manager has been made, and whatever it logged or
// installed is in place, before the caller reads the captured output or the application proxy.
void makeManagerOnNewThread()
{
    std::thread([] { EXPECT_NE(CAppNetworkManager::instance(), nullptr); }).join();
}

// Counts texts, not occurrences: a text that holds the part twice still adds one.
int countContaining(const std::vector<std::string>& texts, const std::string& part)
{
    int found = 0;
    for (const std::string& text : texts)
        found += text.find(part) != std::string::npos ? 1 : 0;
    return found;
}

} // namespace

TEST_F(ProxySettingsTest, ManualProxyIsInstalledForEveryManager)
{
    TestApplication application;
    application.mode = 0;
    application.proxyHost = "proxyhost";
    application.proxyPort = 8080;
    application.proxyUser = "alice";
    const ScopedApplication scoped(&application);
    QtMessageCapture qtOutput;
    makeManagerOnNewThread();
    makeManagerOnNewThread();
    // Read on the test's own thread although the managers were made on others; this works because
    // the application proxy belongs to the process.
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), "proxyhost");
    EXPECT_EQ(proxy.port(), 8080);
    EXPECT_EQ(proxy.user(), "alice");
    // In manual mode each of the two managers reports its own installation, unlike the system
    // configuration below, which gives one message for two managers.
    EXPECT_EQ(qtOutput.count("CHttpProxySettings: Installed proxy: proxyhost"), 2);
}

TEST_F(ProxySettingsTest, SystemConfigurationIsReportedOncePerProcess)
{
    // The system configuration would read a proxy of the machine from here.
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    TestApplication application;
    application.mode = 1;
    const ScopedApplication scoped(&application);
    QtMessageCapture qtOutput;
    makeManagerOnNewThread();
    makeManagerOnNewThread();
    // Two managers on two threads give one message, so the report is tied neither to the manager
    // nor to the thread. Another test with mode 1 added to this binary could use up that message
    // before this test runs.
    EXPECT_EQ(qtOutput.count("CHttpProxySettings: Installed system configuration proxy"), 1);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

TEST_F(ProxySettingsTest, OtherModesInstallNothing)
{
    // Host and port are filled in as for mode 0, so a mode wrongly taken for manual would show up
    // both as a message and as an installed proxy.
    for (int mode : {2, -1, 7}) {
        TestApplication application;
        application.mode = mode;
        application.proxyHost = "proxyhost";
        application.proxyPort = 8080;
        const ScopedApplication scoped(&application);
        QtMessageCapture qtOutput;
        makeManagerOnNewThread();
        EXPECT_EQ(countContaining(qtOutput.messages(), "CHttpProxySettings"), 0) << mode;
        EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy) << mode;
    }
}

// A proxy that refuses every request: the credentials are offered once, the rejection is reported
// once, and after that nothing is said.
TEST_F(ProxySettingsTest, CredentialsOfferedOnceThenRejectionReportedOnce)
{
    // The handler runs on a thread of the server while the test has its own, so the counter and
    // the list are touched only under this lock.
    std::mutex mutex;
    std::vector<std::string> authorizations;
    int requests = 0;
    const LoopbackServer proxy([&](httplib::Server& server) {
        // The pattern matches whatever target the client asks for, since a proxy receives requests
        // meant for other hosts.
        server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex);
            ++requests;
            if (request.has_header("Proxy-Authorization"))
                authorizations.push_back(request.get_header_value("Proxy-Authorization"));
            // Status 407 together with a Basic challenge is what makes Qt emit
            // proxyAuthenticationRequired. The handler answers this way even when credentials came
            // with the request, which turns them into rejected ones.
            response.status = 407;
            response.set_header("Proxy-Authenticate", "Basic realm=\"velmora\"");
        });
    });
    TestApplication application;
    application.mode = 0;
    application.proxyHost = "127.0.0.1";
    application.proxyPort = proxy.port();
    application.proxyUser = "alice";
    application.proxyPassword = "s3cret";
    application.credentialsPending = true;
    const ScopedApplication scoped(&application);

    JXV::LogCapture log;
    std::vector<QNetworkReply::NetworkError> errors;
    int asked = 0;
    // The manager and the clients share one fresh thread, and the variables captured by reference
    // are read only after the join. A failed ASSERT in here leaves the lambda, not the test.
    std::thread([&] {
        QNetworkAccessManager* manager = CAppNetworkManager::instance();
        ASSERT_NE(manager, nullptr);
        // This slot only counts and fills in no credentials, so those that reach the proxy come
        // from elsewhere.
        QObject::connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, [&asked] { ++asked; });
        for (int round = 0; round < 3; ++round) {
            CNetworkClient client(5, false);
            // Names under .invalid never resolve, so the request can get an answer only by going
            // through the proxy.
            EXPECT_FALSE(client.getBlocking(QUrl("http://proxied.invalid/"), nullptr, {}));
            errors.push_back(client.error());
        }
    }).join();

    // A lower bound, one challenge for each round: Qt may ask again within a round when
    // credentials were refused.
    EXPECT_GE(asked, 3);
    EXPECT_EQ(errors, std::vector<QNetworkReply::NetworkError>(3, QNetworkReply::ProxyAuthenticationRequiredError));
    EXPECT_EQ(countContaining(log.texts(JXV::LogStream::Level::Debug),
                              "[onProxyAuthenticationRequired] CHttpProxySettings: onProxyAuthenticationRequired "
                              "called. Passing credentials for user alice"),
              1);
    EXPECT_EQ(countContaining(log.warnings(), "[onProxyAuthenticationRequired] The proxy server rejected the provided "
                                              "credentials for user alice. Does admin.ini contain the correct and "
                                              "encoded username and password?"),
              1);
    // Together with the count above, this shows that the rejection is the sole warning: rounds two
    // and three add none of any other wording.
    EXPECT_EQ(log.warnings().size(), 1u);
    // The password must not reach the log at any level, so every captured entry is searched, not
    // just the warnings.
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.text.find("s3cret"), std::string::npos) << entry.text;
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_GE(requests, 3);
    ASSERT_FALSE(authorizations.empty());
    // Basic authentication sends user and password joined by a colon in Base64. Only the first
    // header is compared, as the number sent is left open.
    EXPECT_EQ(authorizations.front(), "Basic " + QByteArray("alice:s3cret").toBase64().toStdString());
}
