// The indicator and the log over the real HTTP access, against a loopback stand-in for the maker's
// services.
#include "OnlineTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/Network/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineEventModel.h>
#include <Vistrel/Network/impl/OnlineStatusIndicator.h>
#include <Vistrel/MainWindow.h>

#include <Wirely/impl/HttpAccess.h>

#include <Strata/NetworkClientFactory.h>
#include <Strata/tests/NetworkTestSupport.h>

#include <Core/AsyncRequestFactory.h>
#include <Core/impl/ObjectRegistry.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace JXV::uibase {
namespace {

using test::Globe;
using test::globeOf;

// The members are built in the order they are declared: the application before the window, the
// registry before the access and the window that take it. They are destroyed in reverse, so the
// window goes while the access, the server and the application still exist. Keep that order when
// adding a member.
class OnlineEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The access is registered before the status bar is initialised, and the indicator is
        // looked up only after that step.
        registry->addRegisteredObject("HTTP_ACCESS_ID", access);
        window.initializeStatusBar();
        indicator = window.findChild<OnlineStatusIndicator*>();
        ASSERT_NE(indicator, nullptr);
    }

    network::HttpResponse get(const QString& url)
    {
        return access->request(network::RequestData(url, 5.0f));
    }

    // After the turn that hands the new events over.
    Globe globe()
    {
        test::runOneTurn();
        return globeOf(indicator->pixmap(Qt::ReturnByValue));
    }

    StrataTesting::TestApplication host;
    StrataTesting::ScopedApplication scoped{&host};
    // Only two paths have handlers: /ok answers with a body and so with status 200, /broken
    // answers with status 500.
    StrataTesting::LoopbackServer service{[](httplib::Server& server) {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& reply) { reply.set_content("fine", "text/plain"); });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& reply) { reply.status = 500; });
    }};
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    // The service holds its factories weakly.
    std::shared_ptr<network::NetworkClientFactory> clients = std::make_shared<network::NetworkClientFactory>();
    std::shared_ptr<AsyncRequestFactory> requests = std::make_shared<AsyncRequestFactory>();
    std::shared_ptr<network::HttpAccess> access =
        std::make_shared<network::HttpAccess>(clients, requests, registry, std::vector<network::AuthenticatorConfig>{});
    MainWindow window{registry};
    OnlineStatusIndicator* indicator = nullptr;
};

TEST_F(OnlineEndToEnd, RequestOutcomesColourTheIndicatorAndTheLogHidesPathsAndQueries)
{
    // Nothing has been requested yet, and that already counts as red.
    EXPECT_EQ(globe(), Globe::Red);
    const QString secretQuery = QStringLiteral("?access_token=s3cr3t-t0ken&user=ada");
    for (int i = 0; i < 8; ++i)
        get(service.url(QStringLiteral("/ok") + secretQuery));
    EXPECT_EQ(globe(), Globe::Green);
    EXPECT_TRUE(indicator->toolTip().contains(QLatin1String(": online<br/>")));

    get(service.url(QStringLiteral("/broken") + secretQuery));
    // One failure after eight successes gives yellow, not red: a single bad answer does not
    // outweigh the good ones before it.
    EXPECT_EQ(globe(), Globe::Yellow);

    std::optional<QString> refused;
    {
        // The server leaves scope at once, so nothing listens on its port afterwards and
        // connections to it are refused. The address has to be taken while the server still lives,
        // hence the optional outside the block.
        StrataTesting::LoopbackServer closed{[](httplib::Server&) {}};
        refused = closed.url(QStringLiteral("/gone?token=abc"));
    }
    for (int i = 0; i < 8; ++i)
        get(*refused);
    EXPECT_EQ(globe(), Globe::Red);
    EXPECT_TRUE(indicator->toolTip().contains(QLatin1String(": offline<br/>")));

    // The log, copied as the teacher would.
    QTest::mouseClick(indicator, Qt::LeftButton);
    indicator->eventLog()->copyLogToClipboard();
    indicator->eventLog()->hide();
    const QString copied = QGuiApplication::clipboard()->mimeData()->text();
    const QStringList lines = copied.split(QLatin1Char('\n'));
    // 8 refused, 1 broken and 8 successful requests make 17 lines. A line break after the last one
    // would make 18 parts.
    ASSERT_EQ(lines.size(), 17);
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(service.port());
    // The newest event comes first: indices 0 to 7 are the refused requests, 8 is the answer with
    // status 500, and 9 to 16 are the successes, so 16 is the very first request.
    EXPECT_TRUE(lines[0].contains(QLatin1String("(ConnectionRefusedError)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[8].contains(QStringLiteral("Fail: %1 (HTTP status: 500 - InternalServerError)").arg(origin)))
        << lines[8].toStdString();
    EXPECT_TRUE(lines[16].contains(QStringLiteral("Success: %1 (HTTP status: 200 - OK)").arg(origin)))
        << lines[16].toStdString();
    // The question mark catches a query in whatever form it might get through; no fixed text of
    // these lines contains one.
    for (const char* hidden : {"/ok", "/broken", "/gone", "access_token", "s3cr3t", "token=abc", "?"})
        EXPECT_FALSE(copied.contains(QLatin1String(hidden))) << hidden;
}

} // namespace
} // namespace JXV::uibase
