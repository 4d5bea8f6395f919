#pragma once

#include <Core/FileSystem/IPath.h>

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <functional>

namespace JXV::FileSystem {

// Follows one file through QFileSystemWatcher. The watcher's own reports come in bursts (a write in
// several pieces, a rename that first removes the old file), so they only arm a short timer; when it
// fires, the file's state is compared with the last one seen and a change gives one notice. The
// folder is watched too, so a file replaced by a rename is found and watched again.
class FileWatch : public IPath::IWatch
{
public:
    FileWatch(QString file, std::function<void()> onChange);

    // The time the watcher's reports are gathered for before the file is looked at.
    static constexpr int settleMilliseconds = 50;

private:
    QByteArray currentState() const;
    void rewatch();
    void settle();

    QString m_file;
    std::function<void()> m_onChange;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QByteArray m_lastState;
};

} // namespace JXV::FileSystem
