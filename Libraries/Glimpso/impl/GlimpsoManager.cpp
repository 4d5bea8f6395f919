/*
 * Runs one worksheet preview at a time. startPreview checks the preconditions, exports the
 * worksheet, connects the server's signals to the state machine and opens the web app; from then
 * on server signals and timers drive advanceState and onFinished. A preview ends in closePreview,
 * called directly after a failed start and otherwise through a zero-delay timer, which returns the
 * state to Idle and so allows the next one.
 */
#include "GlimpsoManager.h"

#include <Glimpso/GlimpsoServer.h>
#include "Timers.h"

#include <Glimpso/IGlimpsoExportController.h>

#include <Wirely/HttpServer.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>

#include <QUrl>

namespace JXV::glimpso {

// The services looked up here are kept only as weak pointers, so they can vanish later and are
// locked again at each use.
GlimpsoManager::GlimpsoManager(const std::shared_ptr<IObjectRegistry>& registry)
    : m_availabilitySignal(std::make_shared<Signals::Signal<>>()),
      m_errorSignal(std::make_shared<Signals::Signal<ErrorType>>())
{
    if (!registry)
        JXV_THROW(BaseException, "ObjectRegistry is required");
    m_timerFactory = registry->getObject<ITimerFactory>(ITimerFactory::ID);
    m_browserWrapper = registry->getObject<IWebBrowserWrapper>(IWebBrowserWrapper::ID);
    m_exportController = registry->getObject<conveya::IGlimpsoExportController>(
        conveya::IGlimpsoExportController::ID);
    const auto checker = registry->getObject<IPrimaryInstanceChecker>(IPrimaryInstanceChecker::ID);
    if (!checker->isPrimaryInstance()) {
        // A non-expired m_gate is what isGateClosed reads as closed; an instance that is primary
        // now leaves it empty and never subscribes.
        m_gate = checker;
        m_gateConnection = checker->connectStateChanged([this](IPrimaryInstanceChecker::State state) {
            // The first Primary opens the gate permanently, because nothing sets m_gate again; a
            // later Secondary only emits the signal.
            if (state == IPrimaryInstanceChecker::Primary && isGateClosed())
                m_gate.reset();
            m_availabilitySignal->emit();
        });
    }
}

// A nod::connection does not disconnect when destroyed, and these callbacks capture this, so each
// is cut by hand.
GlimpsoManager::~GlimpsoManager()
{
    m_pingConnection.disconnect();
    m_abortConnection.disconnect();
    m_finishConnection.disconnect();
    m_gateConnection.disconnect();
}

void GlimpsoManager::startPreview(std::shared_ptr<worksheet::model::IDocumentNode> document, unsigned long pid,
                                  bool longPingWait)
{
    if (m_state != PreviewState::Idle) {
        m_errorSignal->emit(ErrorType::PreviewAlreadyRunning);
        return;
    }
    if (isGateClosed()) {
        m_errorSignal->emit(ErrorType::NotPrimaryInstance);
        return;
    }
    if (!isBrowserAvailable()) {
        m_errorSignal->emit(ErrorType::BrowserNotAvailable);
        return;
    }
    // Leaving Idle before the export makes a nested startPreview, for instance from an
    // availability listener, fail with PreviewAlreadyRunning.
    m_state = PreviewState::Exporting;
    m_availabilitySignal->emit();

    try {
        const auto exportController = m_exportController.lock();
        if (!exportController)
            JXV_THROW(BaseException, "The export controller is gone.");
        // The provider hands out its endpoints and id by reference, so this local pointer must
        // live until startPreviewServer returns.
        const std::shared_ptr<conveya::IZaptDataEndpointProvider> provider =
            exportController->exportZadozudev(std::move(document));
        if (!provider)
            JXV_THROW(BaseException, "The export gave no worksheet.");

        auto httpServer = std::make_shared<network::HttpServer>(GlimpsoServer::s_serverName, GlimpsoServer::s_zaptHost);
        m_pingConnection.disconnect();
        m_abortConnection.disconnect();
        m_finishConnection.disconnect();
        m_previewServer = std::make_shared<GlimpsoServer>(std::move(httpServer), m_timerFactory.lock());
        m_pingConnection =
            m_previewServer->pingReceived().connect([this] { advanceState(PreviewState::Downloading, false); });
        m_abortConnection =
            m_previewServer->downloadAborted().connect([this] { advanceState(PreviewState::Aborted, false); });
        m_finishConnection = m_previewServer->downloadFinished().connect([this] { onFinished(); });

        const std::vector<DataEndpoint>& endpoints = provider->data();
        const std::string& zadozudevId = provider->zadozudevId();
        startPreviewServer(endpoints, zadozudevId, pid, longPingWait);
    } catch (...) {
        // Closes first, so error listeners already find the state Idle; this also stops the server
        // and a ping wait that had begun.
        closePreview();
        m_errorSignal->emit(ErrorType::StartFailed);
    }
}

// Routes are added before the server listens, and the ping wait starts before the browser opens,
// so a page that never calls back still ends the preview. Exceptions are left to startPreview,
// which closes.
void GlimpsoManager::startPreviewServer(const std::vector<DataEndpoint>& endpoints, const std::string& zadozudevId,
                                        unsigned long pid, bool longPingWait)
{
    m_previewServer->addDataEndpoints(endpoints);
    m_previewServer->start();
    const QString address = previewAddress(zadozudevId, pid);
    advanceState(PreviewState::WaitingForPing, longPingWait);
    const auto browserWrapper = m_browserWrapper.lock();
    if (!browserWrapper)
        JXV_THROW(BaseException, "The web-browser wrapper is gone.");
    // A browser that does not open shows as a ping time-out.
    browserWrapper->openUrl(address, {PREVIEW_BROWSER_KIND});
}

// Encoding keeps the id inside its own query value: a&pid=1 becomes a%26pid%3D1 instead of adding
// a second pid.
QString GlimpsoManager::previewAddress(const std::string& zadozudevId, unsigned long pid)
{
    return QString::fromStdString(GlimpsoServer::s_zaptBaseUrl) + QStringLiteral("?ocp=1&wid=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(zadozudevId))) +
           QStringLiteral("&pid=") + QString::number(pid);
}

// Does the work of entering newState and stores it last, so listeners called from here still see
// the previous state. A repeated state returns early, so no timer or error is duplicated.
void GlimpsoManager::advanceState(PreviewState newState, bool longPingWait)
{
    if (newState == m_state)
        return;
    switch (newState) {
    case PreviewState::WaitingForPing:
        m_pingWaitTimer = startTimer(
            [this] {
                // The state stays WaitingForPing until the delayed close; closing at once would
                // release this timer inside its own callback.
                m_errorSignal->emit(ErrorType::PingTimeout);
                closePreviewWithDelay();
            },
            longPingWait ? LONG_PING_WAIT_MILLISECONDS : SHORT_PING_WAIT_MILLISECONDS);
        break;
    case PreviewState::Downloading:
        if (m_pingWaitTimer)
            m_pingWaitTimer->stop();
        m_downloadTimer = startTimer(
            [this] {
                m_errorSignal->emit(ErrorType::DownloadTimeout);
                closePreviewWithDelay();
            },
            DOWNLOAD_WAIT_MILLISECONDS);
        break;
    case PreviewState::Aborted:
        if (m_pingWaitTimer)
            m_pingWaitTimer->stop();
        if (m_downloadTimer)
            m_downloadTimer->stop();
        m_errorSignal->emit(ErrorType::DownloadAborted);
        closePreviewWithDelay();
        break;
    case PreviewState::Finished:
        if (m_downloadTimer)
            m_downloadTimer->stop();
        closePreviewWithDelay();
        break;
    default:
        break;
    }
    m_state = newState;
}

// Finish can arrive while still WaitingForPing, when ping and finish fall between two polls. Then
// there is no download timer to stop, and the ping wait runs on until closePreview stops it.
void GlimpsoManager::onFinished()
{
    if (m_state == PreviewState::Finished)
        return;
    if (m_downloadTimer)
        m_downloadTimer->stop();
    closePreviewWithDelay();
    m_state = PreviewState::Finished;
}

// Moves the close to a later event-loop pass, because the caller may be running inside a server
// signal or a timer that closePreview releases. The timer is kept and restarted, so calls made
// before it fires lead to one close.
void GlimpsoManager::closePreviewWithDelay()
{
    if (m_closeTimer)
        m_closeTimer->start(0);
    else
        m_closeTimer = startTimer([this] { closePreview(); }, 0);
}

// Works in each state, also without a server or timers. The state is Idle before listeners are
// told, so they read the new availability. m_closeTimer is left alone, since its callback may be
// what is running.
void GlimpsoManager::closePreview()
{
    m_pingConnection.disconnect();
    m_abortConnection.disconnect();
    m_finishConnection.disconnect();
    m_previewServer.reset();
    if (m_pingWaitTimer)
        m_pingWaitTimer->stop();
    m_pingWaitTimer.reset();
    if (m_downloadTimer)
        m_downloadTimer->stop();
    m_downloadTimer.reset();
    m_state = PreviewState::Idle;
    m_availabilitySignal->emit();
}

void GlimpsoManager::onErrorOccured(ErrorType error)
{
    m_errorSignal->emit(error);
    closePreviewWithDelay();
}

void GlimpsoManager::configureServer(const std::vector<DataEndpoint>& endpoints)
{
    if (!m_previewServer) {
        JXV_WARN("No preview server to add endpoints to.");
        return;
    }
    m_previewServer->addDataEndpoints(endpoints);
}

void GlimpsoManager::stopPreview()
{
    // A preview ends through the web app's calls, its time-outs or a failure.
}

bool GlimpsoManager::isPreviewAvailable() const
{
    // The browser is asked last, only when state and gate already allow a preview.
    return m_state == PreviewState::Idle && !isGateClosed() && isBrowserAvailable();
}

IGlimpsoManager::UnavailabilityReason GlimpsoManager::reasonForNotBeingAvailable() const
{
    // Same order as the checks in startPreview, so the reason matches the error a start would
    // report.
    if (m_state != PreviewState::Idle)
        return UnavailabilityReason::PreviewRunning;
    if (isGateClosed())
        return UnavailabilityReason::NotPrimaryInstance;
    if (!isBrowserAvailable())
        return UnavailabilityReason::BrowserNotAvailable;
    return UnavailabilityReason::None;
}

bool GlimpsoManager::isGateClosed() const { return !m_gate.expired(); }

bool GlimpsoManager::isBrowserAvailable() const
{
    const auto browserWrapper = m_browserWrapper.lock();
    return browserWrapper && browserWrapper->isBrowserAvailable(PREVIEW_BROWSER_KIND);
}

std::shared_ptr<ITimer> GlimpsoManager::startTimer(std::function<void()> callback, int milliseconds)
{
    return startSingleShotTimer(m_timerFactory, std::move(callback), milliseconds);
}

} // namespace JXV::glimpso
