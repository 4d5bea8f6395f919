// Test support: the sanitizer log of a program a test starts, kept out of its standard error.
#pragma once
// The sanitizer runtime of a program a test starts writes to files of the test's own, so the
// program's standard error holds only the program's words. A report in those files (an error, a
// leak, undefined behaviour) is a fault of the program; a notice of the runtime itself (a missing
// symbolizer, the suppressions it used) is not.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

namespace JXV {

class SanitizerLog
{
public:
    // Points the runtime's options in environment at this log's folder.
    void direct(QProcessEnvironment& environment) const
    {
        const QString path = m_folder.path() + QStringLiteral("/sanitizer");
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const QString options = environment.value(QLatin1String(name));
            environment.insert(QLatin1String(name), (options.isEmpty() ? QString() : options + QLatin1Char(':')) +
                                         QStringLiteral("log_path=") + path);
        }
    }

    // The logs that hold a report, whole; empty when none does.
    std::string reports() const
    {
        std::string found;
        for (const QFileInfo& entry : QDir(m_folder.path()).entryInfoList(QDir::Files, QDir::Name)) {
            QFile log(entry.filePath());
            if (!log.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = log.readAll();
            if (holdsReport(text))
                found += text.toStdString();
        }
        return found;
    }

    // Every report opens with "ERROR: <tool>" (address, leak) or names a "runtime error" (undefined
    // behaviour); the runtime's notices are "WARNING:" lines and the suppressions table.
    static bool holdsReport(const QByteArray& log)
    {
        return log.contains("ERROR: ") || log.contains(": runtime error: ");
    }

private:
    QTemporaryDir m_folder;
};

} // namespace JXV
