/*
 * Imitates a server download for a file on disk: the request starts at once and, after a delay,
 * reports a scripted failure or the bytes read from the file. The outcome travels through the
 * request's state and the received callback. The answer comes from the event loop, so the caller
 * already holds the request by then.
 */
#include <Agora/impl/CatalogueDownloadPath.h>

#include <Core/FileSystem/AsyncRequest.h>

#include <QTimer>

#include <algorithm>

namespace JXV::marketplace {

CatalogueDownloadPath::CatalogueDownloadPath(const QString& file,
                                             std::weak_ptr<const LocalMarketplaceAL::TransferScript> script, int delayMs)
    : Path(file, file, {})
    , m_script(std::move(script))
    , m_delayMs(std::max(delayMs, 0))
{
}

std::shared_ptr<FileSystem::IAsyncRequest> CatalogueDownloadPath::readAllAsync(
    std::function<void(std::shared_ptr<QByteArray>)> received, std::optional<double> timeoutSeconds,
    const QString& mode) const
{
    using FileSystem::AsyncRequest;
    // The script is copied here, so a change made after this call does not alter this answer; once
    // its owner is gone, a default script applies.
    const auto script = m_script.lock();
    const LocalMarketplaceAL::TransferScript answer = script ? *script : LocalMarketplaceAL::TransferScript{};
    auto request = std::make_shared<AsyncRequest>(toString(), timeoutSeconds ? static_cast<float>(*timeoutSeconds) : 0.0f);
    const std::weak_ptr<AsyncRequest> weak = request;
    const QString file = toString();
    const int delay = m_delayMs;
    // The request holds this lambda, so the lambda refers back to it weakly; a shared pointer
    // would form a cycle.
    request->setStartMethod([weak, file, mode, received, answer, delay] {
        if (const auto running = weak.lock())
            running->setCancelMethod([] {});
        if (answer.neverReport)
            return;
        QTimer::singleShot(delay, [weak, file, mode, received, answer] {
            const auto running = weak.lock();
            // A request dropped or ended during the delay gets no answer.
            if (!running || !FileSystem::IAsyncRequest::isUnderWay(running->state()))
                return;
            if (answer.failDownloads) {
                running->setHttpStatus(transferError::unavailableStatus);
                running->setErrorCode(transferError::serviceUnavailable);
                return;
            }
            std::shared_ptr<QByteArray> bytes = Path(file, file, {}).readAll(0, mode);
            if (!bytes) {
                running->setHttpStatus(transferError::notFoundStatus);
                running->setErrorCode(transferError::contentNotFound);
                return;
            }
            running->setProgress(100.0);
            if (received)
                received(std::move(bytes));
            // The receiver has its bytes before the request counts as finished.
            running->finishSuccessfully();
        });
    });
    request->start();
    return request;
}

} // namespace JXV::marketplace
