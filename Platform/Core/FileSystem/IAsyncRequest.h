// IAsyncRequest, work in the background of the GUI thread's event loop that reports progress and outcome.
#pragma once

#include <Core/Signals/Signal.h>

#include <QString>

#include <functional>

namespace JXV::FileSystem {

// Work that runs in the background of the GUI thread's event loop (a download, a copy) and
// reports its progress and outcome. Every operation is called on the GUI thread.
class IAsyncRequest
{
public:
    enum RequestState
    {
        Created = 0,
        // Started, waiting for its work to run (a request queued for a network client).
        Waiting = 1,
        Running = 2,
        Finished = 3,
        // Ended early by its own time-out or by its owner's cancel: abortedByTimeout() tells which.
        Aborted = 4,
        // Failed with an error code (errorCode()).
        FailedWithError = 5,
        Failed = 6,
    };

    virtual ~IAsyncRequest() = default;

    // Starts the request, or starts an ended one again; a request under way (1 or 2) is left alone.
    virtual void start() = 0;
    // Ends a request that has not ended yet in state 4 and stops its work.
    virtual void cancel() = 0;
    virtual RequestState state() const = 0;
    virtual nod::connection connectStateChanged(std::function<void(RequestState)> slot) const = 0;
    // Progress in percent.
    virtual nod::connection connectProgress(std::function<void(double)> slot) const = 0;
    virtual nod::connection connectError(std::function<void(int)> slot) const = 0;

    // The text the request was made with (for a download, its address).
    virtual QString name() const = 0;
    // The time-out in seconds; 0 or less means none.
    virtual float timeout() const = 0;
    virtual double progress() const = 0;
    // The last error code given, 0 when none.
    virtual int errorCode() const = 0;
    // The HTTP status of the reply, 0 when none.
    virtual unsigned httpStatus() const = 0;
    // Whether the request was aborted by its time-out rather than by its owner.
    virtual bool abortedByTimeout() const = 0;

    static bool isUnderWay(RequestState state) { return state == Waiting || state == Running; }
    static bool hasEnded(RequestState state) { return state >= Finished; }
};

} // namespace JXV::FileSystem
