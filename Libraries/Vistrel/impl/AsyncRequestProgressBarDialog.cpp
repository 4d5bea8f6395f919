/*
 * A progress dialog driven by an asynchronous request. Progress goes straight to the bar, a state
 * change schedules the base class's finish check, and result() turns the request's current state
 * into a dialog code. Cancelling only asks the request to stop and closes nothing itself.
 */
#include <Vistrel/AsyncRequestProgressBarDialog.h>

#include <QTimer>

namespace JXV::uibase {

AsyncRequestProgressBarDialog::AsyncRequestProgressBarDialog(std::shared_ptr<FileSystem::IAsyncRequest> request,
                                                             QString description, QWidget* parent,
                                                             int backgroundButtonDelayMs)
    : ProgressBarDialog(std::move(description), 0, parent, backgroundButtonDelayMs)
    , m_request(std::move(request))
{
    m_progressConnection = m_request->connectProgress([this](double progress) { updateProgress(progress); });
    m_stateConnection = m_request->connectStateChanged(
        [this](FileSystem::IAsyncRequest::RequestState state) { onStateChanged(state); });
}

void AsyncRequestProgressBarDialog::onStateChanged(FileSystem::IAsyncRequest::RequestState)
{
    // Waiting for the event loop lets the request's notification return first, and the context
    // object drops the call if the dialog is destroyed meanwhile. The base class is named because
    // the override below does nothing.
    QTimer::singleShot(0, this, [this] { ProgressBarDialog::exitIfFinished(); });
}

void AsyncRequestProgressBarDialog::exitIfFinished() {}

// 1 means finished, 0 aborted and -1 failed or merely created; any other state gives an empty
// result.
std::optional<int> AsyncRequestProgressBarDialog::resultOfState(int state)
{
    switch (state) {
    case FileSystem::IAsyncRequest::Created:
        return -1;
    case FileSystem::IAsyncRequest::Finished:
        return 1;
    // Cancelled by its owner or timed out: both end the request in this one state.
    case FileSystem::IAsyncRequest::Aborted:
        return 0;
    case FileSystem::IAsyncRequest::FailedWithError:
    case FileSystem::IAsyncRequest::Failed:
        return -1;
    default:
        return std::nullopt;
    }
}

std::optional<int> AsyncRequestProgressBarDialog::result() const
{
    return resultOfState(m_request->state());
}

void AsyncRequestProgressBarDialog::cancelButtonClicked()
{
    m_request->cancel();
}

} // namespace JXV::uibase
