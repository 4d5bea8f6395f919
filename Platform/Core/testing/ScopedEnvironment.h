// Test support: an environment variable set for one test and restored afterwards.
#pragma once
// An environment variable set for one test and restored afterwards.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace JXV {

class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_previous = qgetenv(name);
        qputenv(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        if (m_previous)
            qputenv(m_name, *m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

} // namespace JXV
