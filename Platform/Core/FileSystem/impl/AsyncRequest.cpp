/*
 * Runs one asynchronous request through its states: start() resets the results, arms the time-out,
 * announces Waiting and calls the start method; progress or a cancel method moves it to Running;
 * success, failure, an error code, a cancel or the time-out ends it. The endings meet in end(),
 * which lets only the first one through. Listeners may release or end the request from inside a
 * signal, so methods hold a reference to it and look at the state again. readAllAsync() wraps a
 * plain blocking read in such a request.
 */
#include <Core/FileSystem/AsyncRequest.h>

#include <Core/FileSystem/IAsyncReadablePath.h>
#include <Core/QtTimer.h>

#include <QTimer>

#include <cmath>
#include <limits>

namespace JXV::FileSystem {

namespace {

// The time-out as a timer interval; 0 when the request has none.
int timeoutMilliseconds(float seconds)
{
    // Rounding up keeps a tiny time-out from becoming 0, which would mean none: 0.0004 s is 0.4 ms
    // and gives 1. Infinite and NaN values count as no time-out, and large ones stop at the int
    // maximum.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    const double milliseconds = std::ceil(static_cast<double>(seconds) * 1000.0);
    constexpr double largest = std::numeric_limits<int>::max();
    return milliseconds >= largest ? std::numeric_limits<int>::max() : static_cast<int>(milliseconds);
}

} // namespace

AsyncRequest::AsyncRequest(QString name, float timeoutSeconds) : m_name(std::move(name)), m_timeoutSeconds(timeoutSeconds)
{
}

AsyncRequest::~AsyncRequest() = default;

void AsyncRequest::start()
{
    if (isUnderWay(m_state))
        return;
    // A listener or the start method may let go of the request.
    const auto keepAlive = weak_from_this().lock();
    // Everything left by an earlier run is cleared, since a request that has ended may be started
    // again.
    m_progress = 0.0;
    m_errorCode = 0;
    m_httpStatus = 0;
    m_abortedByTimeout = false;
    m_cancelledByOwner = false;
    armTimeout();
    setState(Waiting);
    // A listener told of Waiting may already have cancelled or ended the request; the work must
    // not begin then.
    if (m_state != Waiting || !m_startMethod)
        return;
    // The copy keeps the callable alive while it runs, even if the call replaces the member or the
    // request goes away.
    const std::function<void()> method = m_startMethod;
    method();
}

void AsyncRequest::cancel()
{
    if (hasEnded(m_state))
        return;
    const auto keepAlive = weak_from_this().lock();
    // Set before the cancel method runs, so that a notifyAborted() from inside it is not put down
    // to the time-out.
    m_cancelledByOwner = true;
    stopTimeout();
    if (const std::function<void()> method = m_cancelMethod)
        method();
    // Does nothing when the cancel method has already reported the abort.
    end(Aborted);
}

nod::connection AsyncRequest::connectStateChanged(std::function<void(RequestState)> slot) const
{
    return m_stateChanged->connect(std::move(slot));
}

nod::connection AsyncRequest::connectProgress(std::function<void(double)> slot) const
{
    return m_progressChanged->connect(std::move(slot));
}

nod::connection AsyncRequest::connectError(std::function<void(int)> slot) const
{
    return m_error->connect(std::move(slot));
}

void AsyncRequest::setCancelMethod(std::function<void()> method)
{
    m_cancelMethod = std::move(method);
    // Being handed a way to cancel counts as the sign that the work has begun.
    if (m_state == Waiting)
        setState(Running);
}

void AsyncRequest::setProgress(double percent)
{
    if (!isUnderWay(m_state))
        return;
    const auto keepAlive = weak_from_this().lock();
    m_progress = percent;
    if (m_state == Waiting)
        setState(Running);
    const auto signal = m_progressChanged;
    signal->emit(percent);
}

void AsyncRequest::setErrorCode(int code)
{
    // The code is kept even when the request has already ended; only the signal and the state
    // change are held back.
    m_errorCode = code;
    if (hasEnded(m_state))
        return;
    const auto keepAlive = weak_from_this().lock();
    stopTimeout();
    const auto signal = m_error;
    signal->emit(code);
    // Error listeners hear the code before the state changes; if one of them cancels the request,
    // Aborted stands and this call has no effect.
    end(FailedWithError);
}

void AsyncRequest::finishSuccessfully() { end(Finished); }

void AsyncRequest::fail() { end(Failed); }

void AsyncRequest::notifyAborted()
{
    if (hasEnded(m_state))
        return;
    m_abortedByTimeout = !m_cancelledByOwner;
    end(Aborted);
}

void AsyncRequest::onTimeout()
{
    if (!isUnderWay(m_state))
        return;
    const auto keepAlive = weak_from_this().lock();
    // Set first: the cancel method may report the abort at once.
    m_abortedByTimeout = true;
    if (const std::function<void()> method = m_cancelMethod)
        method();
    end(Aborted);
}

void AsyncRequest::armTimeout()
{
    stopTimeout();
    const int milliseconds = timeoutMilliseconds(m_timeoutSeconds);
    if (milliseconds == 0)
        return;
    if (!m_timeoutTimer) {
        m_timeoutTimer = std::make_unique<QtTimer>(true);
        m_timeoutTimer->setCallback([this] { onTimeout(); });
    }
    m_timeoutTimer->start(milliseconds);
}

void AsyncRequest::stopTimeout()
{
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
}

bool AsyncRequest::end(RequestState state)
{
    if (hasEnded(m_state))
        return false;
    stopTimeout();
    setState(state);
    return true;
}

void AsyncRequest::setState(RequestState state)
{
    m_state = state;
    // The pointer is copied first, because a slot may drop the last reference to the request; no
    // member is read after the emit.
    const auto signal = m_stateChanged;
    signal->emit(state);
}

std::shared_ptr<IAsyncRequest> readAllAsync(const IPath& path, std::function<void(std::shared_ptr<QByteArray>)> received,
                                            std::optional<double> timeoutSeconds, const QString& mode)
{
    if (const auto* own = dynamic_cast<const IAsyncReadablePath*>(&path))
        return own->readAllAsync(std::move(received), timeoutSeconds, mode);
    auto request =
        std::make_shared<AsyncRequest>(path.toString(), timeoutSeconds ? static_cast<float>(*timeoutSeconds) : 0.0f);
    // The bytes are read now, while the path surely lives, and handed over a turn later.
    std::shared_ptr<QByteArray> bytes = path.readAll(0, mode);
    // The request stores this start method, so a strong reference in it would keep the request
    // alive through itself.
    const std::weak_ptr<AsyncRequest> weak = request;
    request->setStartMethod([weak, bytes, received] {
        QTimer::singleShot(0, [weak, bytes, received] {
            const auto running = weak.lock();
            // Nothing is delivered if the request was released, cancelled or timed out before this
            // turn.
            if (!running || !IAsyncRequest::isUnderWay(running->state()))
                return;
            // The receiver is called before the request ends, and gets null when the read failed.
            if (received)
                received(bytes);
            if (bytes)
                running->finishSuccessfully();
            else
                running->fail();
        });
    });
    request->start();
    return request;
}

} // namespace JXV::FileSystem
