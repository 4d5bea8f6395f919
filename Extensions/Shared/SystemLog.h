// A printf-style line for the system log (syslog on Linux), with a sink for tests.
#pragma once

#include <QString>

#include <functional>

namespace JxvShared {

// A printf-style line for the system log (syslog on Linux).
void systemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests watch the lines here; an empty sink restores the system log alone.
void setLogSinkForTesting(std::function<void(const QString&)> sink);

} // namespace JxvShared
