// AsyncRequestProgressBarDialog, a progress dialog that follows an asynchronous request.
#pragma once

#include <Vistrel/ProgressBarDialog.h>
#include <Vistrel/VistrelExport.h>

#include <Core/FileSystem/IAsyncRequest.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::uibase {

// A progress dialog that follows an asynchronous request and closes one event-loop turn after the
// request reports a final state: 1 finished, 0 aborted (cancelled or timed out), -1 failed, or -2
// sent to the background. Cancel asks the request to cancel and waits for its state.
class JXV_VISTREL_EXPORT AsyncRequestProgressBarDialog : public ProgressBarDialog
{
    Q_OBJECT

public:
    AsyncRequestProgressBarDialog(std::shared_ptr<FileSystem::IAsyncRequest> request, QString description,
                                  QWidget* parent = nullptr, int backgroundButtonDelayMs = 0);

    void onStateChanged(FileSystem::IAsyncRequest::RequestState state);
    void exitIfFinished() override;
    std::optional<int> result() const override;

    // The dialog result of a request state, nothing while it runs.
    static std::optional<int> resultOfState(int state);

public Q_SLOTS:
    void cancelButtonClicked() override;

private:
    std::shared_ptr<FileSystem::IAsyncRequest> m_request;
    nod::scoped_connection m_progressConnection;
    nod::scoped_connection m_stateConnection;
};

} // namespace JXV::uibase
