/*
 * Checks that the preview server can be reached from this machine, once for each form of the local
 * address. Each scenario builds a fresh pair of servers, starts them, pings them over HTTP and
 * then waits in a local event loop for the server's own signal. The client's view and the server's
 * view are reported separately, so one can succeed while the other fails. A server that does not
 * start or has no port ends the whole check, while a failed ping only adds an error line.
 */
#include <Strata/GlimpsoServerSystemCheckTask.h>

#include <Glimpso/GlimpsoServer.h>

#include <Wirely/HttpServer.h>

#include <Core/BaseException.h>

#include <QEventLoop>
#include <QTimer>

#include <httplib.h>

namespace JXV {

namespace {

using glimpso::GlimpsoServer;

// Starts the server; a failure is one error line naming the scenario, and false.
bool startServer(GlimpsoServer& server, const QString& scenario, QStringList& errors)
{
    // Nothing thrown by the start leaves this function, so the caller has only the result to test.
    try {
        server.start();
        return true;
    } catch (const BaseException& error) {
        errors.append(QStringLiteral("NOT STARTED: Server threw base-exception during start in scenario '%1': %2")
                          .arg(scenario, QString::fromLatin1(error.what())));
    } catch (const std::exception& error) {
        errors.append(
            QStringLiteral("NOT STARTED: Server threw unexpected standard-exception during start in scenario '%1': %2")
                .arg(scenario, QString::fromLatin1(error.what())));
    } catch (...) {
        errors.append(QStringLiteral("NOT STARTED: Server threw unexpected exception during start in scenario '%1'")
                          .arg(scenario));
    }
    return false;
}

// The client's side: the app's ping with its cross-origin headers, and the status it got back.
void pingAsTheApp(const QByteArray& host, int port, const QString& scenario, QStringList& report, QStringList& errors)
{
    httplib::Client client(host.toStdString(), port);
    const httplib::Headers headers = {{"Origin", GlimpsoServer::s_zaptHost}, {"Access-Control-Request-Method", "GET"}};
    // The call blocks, so this thread handles no events until the answer or the failure is there.
    const httplib::Result result = client.Get("/ping", headers);
    // An empty result means that no HTTP answer came at all; an answer outside 200 to 299, such as
    // 404, is reported as a different error with its status.
    if (!result)
        errors.append(QStringLiteral("NO RESPONSE: Client (%1) couldn't find server!").arg(scenario));
    else if (result->status < 200 || result->status > 299)
        errors.append(QStringLiteral("NOT CONNECTED: Client (%1) failed to connect to server (Status == '%2')")
                          .arg(scenario)
                          .arg(result->status));
    else
        report.append(QStringLiteral("CONNECTED: Client connected to server with status: '%1'").arg(result->status));
}

} // namespace

// The scenarios differ in the host the client dials. The label only goes into the HTTP server's
// name, and the scenario name into the report lines.
GlimpsoServerSystemCheckTask::GlimpsoServerSystemCheckTask(const std::shared_ptr<ITimerFactory>& timerFactory)
    : m_scenarios{{{QStringLiteral("generic"), QStringLiteral("localhost"), QByteArrayLiteral("localhost")},
                   {QStringLiteral("old"), QStringLiteral("IPv4"), QByteArrayLiteral("127.0.0.1")},
                   {QStringLiteral("new"), QStringLiteral("IPv6"), QByteArrayLiteral("::1")}}},
      m_timerFactory(timerFactory)
{
}

QString GlimpsoServerSystemCheckTask::name() const { return QStringLiteral("Interactive Zadozudev Preview"); }

void GlimpsoServerSystemCheckTask::run(QStringList& report, QStringList& errors)
{
    // The factory is held weakly between runs; this strong reference keeps it, if it still exists,
    // alive through all scenarios.
    const std::shared_ptr<ITimerFactory> timerFactory = m_timerFactory.lock();
    for (const Scenario& scenario : m_scenarios) {
        report.append(QStringLiteral("=== Scenario: %1 ===").arg(scenario.name));

        auto httpServer = std::make_shared<network::HttpServer>("SystemCheckHttpServer_" + scenario.label.toStdString(),
                                                                GlimpsoServer::s_zaptHost);
        auto previewServer = std::make_shared<GlimpsoServer>(httpServer, timerFactory);
        if (!previewServer) {
            errors.append(QStringLiteral("NOT CREATED: Server could not be created for scenario '%1'!").arg(scenario.name));
            return;
        }

        // The error line is already written by then; the remaining scenarios are not tried.
        if (!startServer(*previewServer, scenario.name, errors))
            return;
        report.append(QStringLiteral("STARTED: Server successfully started!"));

        // The port is asked for only after the start, and the client needs it to dial.
        const std::optional<int> port = previewServer->getPort();
        if (!port) {
            errors.append(QStringLiteral("NOT STARTED: Server did not reserve a port in scenario '%1'!").arg(scenario.name));
            return;
        }

        QEventLoop loop;
        bool pingSeen = false;
        bool downloadAborted = false;
        // Both handlers write to locals of this pass, so they must be disconnected before those
        // locals go. The flags keep the outcome even when a signal comes before the loop runs,
        // since a quit before exec has no lasting effect; the timer then ends the wait.
        nod::scoped_connection pingConnection = previewServer->pingReceived().connect([&] {
            pingSeen = true;
            loop.quit();
        });
        nod::scoped_connection abortConnection = previewServer->downloadAborted().connect([&] {
            downloadAborted = true;
            loop.quit();
        });
        QTimer waitTimer;
        waitTimer.setSingleShot(true);
        waitTimer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&waitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        waitTimer.start(SERVER_WAIT_MILLISECONDS);

        pingAsTheApp(scenario.host, *port, scenario.name, report, errors);

        // The wait counts from before the call: a timer that ran out meanwhile quits the loop at once.
        loop.exec();

        // A ping counts as success even if an abort was seen as well. With neither flag set, the
        // timer has ended the wait.
        if (pingSeen)
            report.append(QStringLiteral("CONNECTED: Server connected to client!"));
        else if (downloadAborted)
            errors.append(QStringLiteral("ABORTED: Server aborted while client (%1) tried to connect!").arg(scenario.name));
        else
            errors.append(QStringLiteral("NOT CONNECTED: Server failed to connect to client (%1)!").arg(scenario.name));

        // The handlers go first, so that nothing the servers signal while they are torn down
        // reaches them. The preview server is released before the HTTP server it was built on.
        pingConnection.disconnect();
        abortConnection.disconnect();
        previewServer.reset();
        httpServer.reset();
    }
}

} // namespace JXV
