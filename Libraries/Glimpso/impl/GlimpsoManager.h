/*
 * Declares the preview's state machine with its time limits and the services, timers and
 * connections it runs on. startPreview leads from Idle through Exporting to WaitingForPing; the
 * server's signals lead on to Downloading, Finished or Aborted, and closePreview returns to Idle.
 */
#pragma once

#include <Glimpso/GlimpsoExport.h>
#include <Glimpso/IGlimpsoManager.h>
#include <Glimpso/IGlimpsoServer.h>

#include <Core/IPrimaryInstanceChecker.h>
#include <Core/IRegisteredObject.h>
#include <Core/ITimer.h>
#include <Core/ITimerFactory.h>
#include <Core/IWebBrowserWrapper.h>

#include <nod/nod.hpp>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::conveya {
class IGlimpsoExportController;
}

namespace JXV::glimpso {

class JXV_GLIMPSO_EXPORT GlimpsoManager : public virtual IGlimpsoManager, public AbstractRegisteredObject
{
public:
    enum class PreviewState : int { Idle = 0, Exporting = 1, WaitingForPing = 2, Downloading = 3, Aborted = 4, Finished = 5 };

    // Limit for the first /ping once the server is up: 10 s, or 60 s with longPingWait. The 60 s
    // download limit is counted afresh from the ping.
    static constexpr int SHORT_PING_WAIT_MILLISECONDS = 10000;
    static constexpr int LONG_PING_WAIT_MILLISECONDS = 60000;
    static constexpr int DOWNLOAD_WAIT_MILLISECONDS = 60000;
    // Browser kind the web app is opened in.
    static constexpr int PREVIEW_BROWSER_KIND = 4;

    explicit GlimpsoManager(const std::shared_ptr<IObjectRegistry>& registry);
    GlimpsoManager(const GlimpsoManager&) = delete;
    GlimpsoManager& operator=(const GlimpsoManager&) = delete;
    ~GlimpsoManager() override;

    void startPreview(std::shared_ptr<worksheet::model::IDocumentNode> document, unsigned long pid,
                      bool longPingWait) override;
    void stopPreview() override;
    bool isPreviewAvailable() const override;
    UnavailabilityReason reasonForNotBeingAvailable() const override;
    Signals::Signal<>& availabilityChanged() override { return *m_availabilitySignal; }
    Signals::Signal<ErrorType>& errorOccurred() override { return *m_errorSignal; }

    bool isPreviewRunning() const { return m_state != PreviewState::Idle; }
    PreviewState state() const { return m_state; }
    // Ends the preview at once; code running inside a server signal or a preview timer has to use
    // closePreviewWithDelay instead.
    void closePreview();
    void closePreviewWithDelay();
    void onErrorOccured(ErrorType error);
    void configureServer(const std::vector<DataEndpoint>& endpoints);
    // Entering a state starts and stops the timers; longPingWait matters only for WaitingForPing.
    void advanceState(PreviewState newState, bool longPingWait);
    void startPreviewServer(const std::vector<DataEndpoint>& endpoints, const std::string& zadozudevId,
                            unsigned long pid, bool longPingWait);

    // The web app's address for a worksheet and process; the values percent-encoded.
    static QString previewAddress(const std::string& zadozudevId, unsigned long pid);

private:
    bool isGateClosed() const;
    bool isBrowserAvailable() const;
    void onFinished();
    std::shared_ptr<ITimer> startTimer(std::function<void()> callback, int milliseconds);

    std::shared_ptr<Signals::Signal<>> m_availabilitySignal;
    std::shared_ptr<Signals::Signal<ErrorType>> m_errorSignal;
    // Set only when the instance was not primary at construction; while it has not expired, the
    // gate is closed. The gate therefore also opens if the checker is destroyed.
    std::weak_ptr<IPrimaryInstanceChecker> m_gate;
    nod::connection m_gateConnection;
    std::weak_ptr<ITimerFactory> m_timerFactory;
    // Kept between previews and restarted, whereas closePreview drops the other two timers.
    std::shared_ptr<ITimer> m_closeTimer;
    std::shared_ptr<ITimer> m_pingWaitTimer;
    std::shared_ptr<ITimer> m_downloadTimer;
    std::weak_ptr<IWebBrowserWrapper> m_browserWrapper;
    std::weak_ptr<conveya::IGlimpsoExportController> m_exportController;
    // Created after a successful export and released by closePreview; null while Idle.
    std::shared_ptr<IGlimpsoServer> m_previewServer;
    nod::connection m_pingConnection;
    nod::connection m_abortConnection;
    nod::connection m_finishConnection;
    // Any value but Idle blocks a new preview.
    PreviewState m_state = PreviewState::Idle;
};

} // namespace JXV::glimpso
