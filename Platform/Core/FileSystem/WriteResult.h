// WriteResult, what became of writing one file: written whole, or not at all with the cause in words.
#pragma once

#include <QString>

#include <utility>

namespace JXV::FileSystem {

// What became of writing one file: written whole, or not at all with the cause in words ("No
// space left on device", "Permission denied").
class [[nodiscard]] WriteResult
{
public:
    static WriteResult written(QString file) { return WriteResult(std::move(file), QString()); }
    // A failure always has a cause: an empty one becomes a general one.
    static WriteResult failed(QString file, QString cause)
    {
        return WriteResult(std::move(file), cause.isEmpty() ? QStringLiteral("the write failed") : std::move(cause));
    }

    bool ok() const { return m_cause.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& file() const { return m_file; }
    // Empty when the file was written.
    const QString& cause() const { return m_cause; }
    // The line a program prints for a failure: "Cannot write 'FILE': CAUSE"; empty when written.
    QString message() const
    {
        return ok() ? QString() : QStringLiteral("Cannot write '%1': %2").arg(m_file, m_cause);
    }

private:
    WriteResult(QString file, QString cause) : m_file(std::move(file)), m_cause(std::move(cause)) {}

    QString m_file;
    QString m_cause;
};

} // namespace JXV::FileSystem
