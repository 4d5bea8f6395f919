/*
 * Serves the exported worksheet and three control routes over HTTP and turns the control calls
 * into signals. The HTTP server's event callback stores an answered control call in the shared
 * atomic m_routeState; checkState polls that value from a timer and emits the matching signal, so
 * listeners run from the timer and not from the callback. start sets up the control routes, the
 * listening and the polling.
 */
#include <Glimpso/GlimpsoServer.h>

#include "Timers.h"

#include <Wirely/IHttpServer.h>
#include <Wirely/ServerEventDescs.h>

#include <Core/BaseException.h>
#include <Core/EventHistory.h>

#include <QtGlobal>

#include <string_view>

namespace JXV::glimpso {

namespace {

// The throw sites the web app's support tooling knows this server's failures by.
const std::string kSourceFile = "Libraries/Glimpso/impl/GlimpsoServer";

constexpr std::string_view kPingRoute = "/ping";
constexpr std::string_view kFinishedRoute = "/download-finished";
constexpr std::string_view kAbortedRoute = "/download-aborted";

// The companion web app's origin unless the environment names another deployment.
std::string zaptHost()
{
    const QByteArray configured = qgetenv("VELMORA_ZAPT_HOST");
    return configured.isEmpty() ? std::string("https://zapt.invalid") : configured.toStdString();
}

// The request path of an answered GET: its event text is the local address, ":", the port and the path.
std::string_view requestPath(const std::string& eventText)
{
    const std::size_t slash = eventText.find('/');
    return slash == std::string::npos ? std::string_view() : std::string_view(eventText).substr(slash);
}

// Compares whole paths, so /x/ping gives NOTHING_YET.
int routeStateOf(std::string_view path)
{
    if (path == kPingRoute)
        return GlimpsoServer::PING_ANSWERED;
    if (path == kFinishedRoute)
        return GlimpsoServer::FINISHED_ANSWERED;
    if (path == kAbortedRoute)
        return GlimpsoServer::ABORTED_ANSWERED;
    return GlimpsoServer::NOTHING_YET;
}

} // namespace

const std::string GlimpsoServer::s_serverName = "GlimpsoServer";
const std::string GlimpsoServer::s_zaptHost = zaptHost();
// Relies on s_zaptHost being defined above, since statics of one file are initialized in order of
// definition. The environment is read once, at that moment.
const std::string GlimpsoServer::s_zaptBaseUrl = GlimpsoServer::s_zaptHost + "/";

GlimpsoServer::GlimpsoServer(std::shared_ptr<network::IHttpServer> httpServer,
                             std::shared_ptr<ITimerFactory> timerFactory)
    : m_pingSignal(std::make_shared<Signals::Signal<>>()),
      m_abortSignal(std::make_shared<Signals::Signal<>>()),
      m_finishSignal(std::make_shared<Signals::Signal<>>()),
      m_httpServer(std::move(httpServer)),
      m_timerFactory(timerFactory),
      m_routeState(std::make_shared<std::atomic<int>>(NOTHING_YET))
{
    if (!m_httpServer)
        JXV_THROW(BaseException, "The preview server needs an HTTP server.");
    // Only the answered GET of a control route itself counts: a consumed answer, a preflight or a data
    // route whose path merely ends like one does not.
    m_eventConnection = m_httpServer->eventHistory().eventAddedSignal().connect(
        [state = m_routeState](const EventHistory::EventPtr& event) {
            if (!event || event->type() != network::ResponseSuccessEventDesc::s_type)
                return;
            const auto* success = dynamic_cast<const network::ResponseSuccessEventDesc*>(event.get());
            if (!success)
                return;
            const int answered = routeStateOf(requestPath(success->address));
            if (answered != NOTHING_YET)
                state->exchange(answered, std::memory_order_seq_cst);
        });
}

// Clearing m_alive first tells a checkState further up the stack not to touch the object after its
// emission. The poll timer is stopped because its callback captures this.
GlimpsoServer::~GlimpsoServer()
{
    *m_alive = false;
    if (m_pollTimer)
        m_pollTimer->stop();
    m_eventConnection.disconnect();
    // The HTTP server stops and joins its threads when this was its last holder.
    m_httpServer.reset();
}

void GlimpsoServer::addDataEndpoints(const std::vector<DataEndpoint>& endpoints)
{
    m_endpointBytes.reserve(m_endpointBytes.size() + endpoints.size());
    for (const auto& [route, mimeType, bytes] : endpoints) {
        // Holding the pointers here keeps the bytes alive until after the destructor body has
        // released the HTTP server.
        m_endpointBytes.push_back(bytes);
        m_httpServer->configureAllowOriginInPreflightForRoute(route);
        m_httpServer->addGetContentRoute(route, bytes, mimeType);
    }
}

void GlimpsoServer::start()
{
    if (!m_httpServer->reserveFreePortOnLocalhostFromRange(FIRST_PORT, LAST_PORT))
        throwAt<BaseException>(kSourceFile, "98", "start", "Could not find free port.");

    network::RouteOptions options;
    // A control answer can be used once and then gives 404, so a repeated /ping does not count
    // again and overwrite a later state.
    options.consumable = true;
    options.consumeOnlyOnSuccess = true;
    options.consumedStatus = 404;
    for (const std::string_view route : {kPingRoute, kFinishedRoute, kAbortedRoute}) {
        const std::string path(route);
        m_httpServer->configureAllowOriginInPreflightForRoute(path);
        m_httpServer->addGetStaticContentRoute(path, "text/plain", "zapt-ok", options);
    }

    if (!m_httpServer->startServerOnLocalhost())
        throwAt<BaseException>(kSourceFile, "112", "start", "Could not start server.");

    // Checks once without delay; checkState then restarts the same timer.
    m_pollTimer = startSingleShotTimer(m_timerFactory, [this] { checkState(); }, 0);
}

std::optional<int> GlimpsoServer::getPort()
{
    if (!m_httpServer->isRunning())
        return std::nullopt;
    return m_httpServer->getPort();
}

void GlimpsoServer::checkState()
{
    // Only a change since the last poll is signalled. With /ping and then /download-finished
    // inside one interval the atomic holds FINISHED_ANSWERED, and pingReceived is not emitted.
    const int state = m_routeState->load(std::memory_order_seq_cst);
    if (state != m_lastHandledState) {
        m_lastHandledState = state;
        const std::shared_ptr<Signals::Signal<>> signal = state == PING_ANSWERED       ? m_pingSignal
                                                          : state == ABORTED_ANSWERED  ? m_abortSignal
                                                          : state == FINISHED_ANSWERED ? m_finishSignal
                                                                                       : nullptr;
        if (signal) {
            // A listener may destroy this object; the local copies of the flag and the signal
            // outlive it, so the test after the emission reads valid memory.
            const std::shared_ptr<bool> alive = m_alive;
            signal->emit();
            if (!*alive)
                return;
        }
    }
    // Finished and aborted are final, so polling ends there.
    if (state != FINISHED_ANSWERED && state != ABORTED_ANSWERED && m_pollTimer)
        m_pollTimer->start(POLL_INTERVAL_MILLISECONDS);
}

} // namespace JXV::glimpso
