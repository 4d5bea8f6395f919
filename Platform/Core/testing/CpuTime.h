// Test support: the calling thread's CPU time, for tests that bound work and benchmarks' per-call figures.
#pragma once
// CPU time, for the tests that bound the work a call may take and for the benchmarks' per-call
// figures. Unlike the wall clock, a thread's CPU time does not grow while other work keeps the machine
// busy. The libraries start no threads of their own: the calling thread's time is all their work.

#include <ctime>

namespace JXV {

// The calling thread's CPU time in milliseconds.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The calling thread's CPU time since the timer was made. A test's bound on it is at least ten times
// what the sanitizer build measures, so that it fails on work that grows too fast, not on a slow machine.
class ThreadCpuTimer
{
public:
    double milliseconds() const { return threadCpuMilliseconds() - m_start; }

private:
    double m_start = threadCpuMilliseconds();
};

} // namespace JXV
