// AsyncRequest, the Core asynchronous request.
#pragma once

#include <Core/CoreExport.h>
#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/ITimer.h>

#include <functional>
#include <memory>

namespace JXV::FileSystem {

// The Core asynchronous request. The owner of the work gives it a start method, which the
// request runs when it is started, and a cancel method once the work runs; the work reports back
// through the operations below. The request's own time-out timer calls the cancel method. Made
// in shared ownership only (make_shared), on the GUI thread.
class JXV_CORE_EXPORT AsyncRequest : public IAsyncRequest, public std::enable_shared_from_this<AsyncRequest>
{
public:
    AsyncRequest(QString name, float timeoutSeconds);
    AsyncRequest(const AsyncRequest&) = delete;
    AsyncRequest& operator=(const AsyncRequest&) = delete;
    ~AsyncRequest() override;

    void start() override;
    void cancel() override;
    RequestState state() const override { return m_state; }
    nod::connection connectStateChanged(std::function<void(RequestState)> slot) const override;
    nod::connection connectProgress(std::function<void(double)> slot) const override;
    nod::connection connectError(std::function<void(int)> slot) const override;

    QString name() const override { return m_name; }
    float timeout() const override { return m_timeoutSeconds; }
    double progress() const override { return m_progress; }
    int errorCode() const override { return m_errorCode; }
    unsigned httpStatus() const override { return m_httpStatus; }
    bool abortedByTimeout() const override { return m_abortedByTimeout; }

    // For the owner of the work.
    void setStartMethod(std::function<void()> method) { m_startMethod = std::move(method); }
    // Setting it tells the request that its work runs: a waiting request becomes running.
    void setCancelMethod(std::function<void()> method);
    // Progress in percent; a waiting request becomes running.
    void setProgress(double percent);
    // Ends the request in state 5 with code; an ended request only keeps the code.
    void setErrorCode(int code);
    void setHttpStatus(unsigned status) { m_httpStatus = status; }
    void finishSuccessfully();
    // Ends the request in state 6.
    void fail();
    // The work was aborted: by the owner's cancel or, when the owner did not cancel, by a
    // time-out (the request's own or the work's). Ends the request in state 4.
    void notifyAborted();

private:
    void onTimeout();
    void armTimeout();
    void stopTimeout();
    // Ends the request, unless it has ended already; returns whether it did.
    bool end(RequestState state);
    void setState(RequestState state);

    const QString m_name;
    const float m_timeoutSeconds;
    RequestState m_state = Created;
    double m_progress = 0.0;
    int m_errorCode = 0;
    unsigned m_httpStatus = 0;
    bool m_abortedByTimeout = false;
    bool m_cancelledByOwner = false;
    std::function<void()> m_startMethod;
    std::function<void()> m_cancelMethod;
    std::unique_ptr<ITimer> m_timeoutTimer;
    std::shared_ptr<Signals::Signal<RequestState>> m_stateChanged = std::make_shared<Signals::Signal<RequestState>>();
    std::shared_ptr<Signals::Signal<double>> m_progressChanged = std::make_shared<Signals::Signal<double>>();
    std::shared_ptr<Signals::Signal<int>> m_error = std::make_shared<Signals::Signal<int>>();
};

} // namespace JXV::FileSystem
