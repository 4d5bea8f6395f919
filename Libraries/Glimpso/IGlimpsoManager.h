// IGlimpsoManager ("ZAPT_PREVIEW_MANAGER"), which shows a worksheet in the companion web app.
#pragma once

#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::worksheet::model {
class IDocumentNode;
}

namespace JXV::glimpso {

// Shows a worksheet in the companion web app, one preview at a time ("ZAPT_PREVIEW_MANAGER").
// Called on the GUI thread.
class IGlimpsoManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ZAPT_PREVIEW_MANAGER";

    enum class ErrorType : int {
        BrowserNotAvailable = 0,
        NotPrimaryInstance = 1,
        PreviewAlreadyRunning = 2,
        PingTimeout = 3,
        DownloadAborted = 4,
        DownloadTimeout = 5,
        StartFailed = 6,
    };

    enum class UnavailabilityReason : int {
        None = 0,
        BrowserNotAvailable = 1,
        NotPrimaryInstance = 2,
        PreviewRunning = 3,
    };

    ~IGlimpsoManager() override = default;

    virtual void startPreview(std::shared_ptr<worksheet::model::IDocumentNode> document, unsigned long pid,
                              bool longPingWait) = 0;
    virtual void stopPreview() = 0;
    virtual bool isPreviewAvailable() const = 0;
    virtual UnavailabilityReason reasonForNotBeingAvailable() const = 0;
    // Emitted whenever isPreviewAvailable() may have changed.
    virtual Signals::Signal<>& availabilityChanged() = 0;
    virtual Signals::Signal<ErrorType>& errorOccurred() = 0;
};

} // namespace JXV::glimpso
