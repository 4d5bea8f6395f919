#pragma once

// The host program run as a process, with the user's folders in a temporary place.

#include <Core/testing/FileSizeLimit.h>
#include <Core/testing/SanitizerLog.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace JXV::Host::test {

struct HostRun
{
    // -1 when the host did not start or did not end normally.
    int status = -1;
    std::string out;
    std::string err;
};

// What the host's process meets besides its folders: a disk that fills up after so many bytes of a
// file (see FileSizeLimit.h), a standard output that is a file (/dev/full), closed, or a pipe whose
// reader has gone.
struct HostSurroundings
{
    enum class Output { Read, Closed, ReaderGone };
    std::optional<rlim_t> fileSizeLimit;
    QString outputFile;
    Output output = Output::Read;
};

class SurroundedProcess : public QProcess
{
public:
    explicit SurroundedProcess(const HostSurroundings& surroundings) : m_surroundings(surroundings)
    {
        if (!surroundings.outputFile.isEmpty())
            setStandardOutputFile(surroundings.outputFile);
    }

protected:
    // Between fork and exec, in the child.
    void setupChildProcess() override
    {
        if (m_surroundings.fileSizeLimit)
            limitFileSize(*m_surroundings.fileSizeLimit);
        if (m_surroundings.output == HostSurroundings::Output::Closed)
            ::close(STDOUT_FILENO);
        // A pipe whose reading end is closed before the host writes.
        int ends[2];
        if (m_surroundings.output == HostSurroundings::Output::ReaderGone && ::pipe(ends) == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[1]);
        }
    }

private:
    HostSurroundings m_surroundings;
};

// The host with its user's folders in home and further environment variables; the variables named
// in unset are removed (XDG_RUNTIME_DIR: a session without a runtime folder, as a plain root shell).
inline HostRun runHostIn(const QString& home, const QStringList& arguments,
                         const std::vector<std::pair<QString, QString>>& variables = {},
                         const QStringList& unset = {}, const HostSurroundings& surroundings = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    // A session's own runtime folder (private to the user, as the home folder a temporary folder
    // makes), so that Qt has nothing to say about it.
    environment.insert("XDG_RUNTIME_DIR", home);
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    for (const QString& name : unset)
        environment.remove(name);
    // Standard error holds only what the host says; a sanitizer report fails the test all the same.
    const SanitizerLog sanitizerLog;
    sanitizerLog.direct(environment);
    SurroundedProcess process(surroundings);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELMORA_HOST_PROGRAM), arguments);
    const bool ended = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
    HostRun run{ended ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    if (const std::string reports = sanitizerLog.reports(); !reports.empty())
        ADD_FAILURE() << "velmora-host " << arguments.join(' ').toStdString() << ":\n" << reports;
    return run;
}

inline HostRun runHost(const QStringList& arguments)
{
    QTemporaryDir home;
    return runHostIn(home.path(), arguments);
}

} // namespace JXV::Host::test
