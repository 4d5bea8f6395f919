// CBackgroundTask, a piece of work that runs on a thread of its own.
#pragma once

#include <Strata/StrataExport.h>

#include <QString>
#include <QThread>

class CBackgroundTaskEventListener;

// A piece of work that runs on a thread of its own: Execute() is the body, its return value the
// result. The overridable hooks after Execute() do nothing unless a task gives them a meaning.
class STRATA_EXPORT CBackgroundTask : public QThread
{
public:
    CBackgroundTask();
    // Waits for the thread: a thread object destroyed while running would end the process.
    ~CBackgroundTask() override;

    void run() override;
    virtual int Execute() = 0;

    virtual void SetEventListener(CBackgroundTaskEventListener* listener);
    virtual int GetProgress() const;
    virtual void Cancel();
    virtual int GetErrorCode() const;

    QString GetDescription() const { return m_strDescription; }
    void SetDescription(const QString& description) { m_strDescription = description; }
    // Valid once the task has finished.
    int GetResult() const { return m_nResult; }

protected:
    QString m_strDescription;
    int m_nResult = 0;
};
