// CASyncTaskExecutor, which waits for a background task while the calling thread keeps processing its events.
#pragma once

#include <Strata/StrataExport.h>

class CBackgroundTask;

// Starts a background task and waits for it while the calling thread keeps processing its events
// (user input included), so the user interface stays responsive. Neither owns nor deletes the task.
class STRATA_EXPORT CASyncTaskExecutor
{
public:
    // What QueryState and WaitUntilFinished answer.
    enum State { Running = 0, Finished = 1, NotStarted = 2 };

    explicit CASyncTaskExecutor(CBackgroundTask& task);

    // Starts the task, then processes events for 10 ms.
    bool Start();
    int QueryState() const;
    // Waits in slices of 100 ms of event processing; 0 when timeoutMs (zero or positive) has passed,
    // checked between slices; a negative time-out waits without limit.
    int WaitUntilFinished(int timeoutMs);

private:
    void processEventsFor(int milliseconds);

    CBackgroundTask& m_task;
};
