/*
 * Runs a task's work on a thread, keeps its result and supplies do-nothing defaults for the
 * optional hooks.
 */
#include <Strata/BackgroundTask.h>

CBackgroundTask::CBackgroundTask() : m_strDescription(QStringLiteral("No description set for background task")) {}

// Blocks until the thread has ended, because a running QThread must not be destroyed.
CBackgroundTask::~CBackgroundTask() { wait(); }

void CBackgroundTask::run() { m_nResult = Execute(); }

void CBackgroundTask::SetEventListener(CBackgroundTaskEventListener*) {}

int CBackgroundTask::GetProgress() const { return 0; }

void CBackgroundTask::Cancel() {}

int CBackgroundTask::GetErrorCode() const { return 0; }
