/*
 * Reports changes of one file by comparing fingerprints of its state, not by trusting the
 * watcher's signals. Each signal renews the watch on the file and restarts a short timer, and only
 * when that runs out is the state computed and compared. Path::watch() at the end creates the
 * watch for ordinary files.
 */
#include <Core/FileSystem/impl/FileWatch.h>
#include <Core/FileSystem/Path.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace JXV::FileSystem {

namespace {
// Files up to this size are told apart by their bytes; larger ones by size and time alone.
constexpr qint64 hashedSizeLimit = 16 * 1024 * 1024;
} // namespace

FileWatch::FileWatch(QString file, std::function<void()> onChange)
    : m_file(std::move(file)), m_onChange(std::move(onChange))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { settle(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this](const QString&) {
        rewatch();
        m_settle.start();
    });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this](const QString&) {
        rewatch();
        m_settle.start();
    });
    const QString folder = QFileInfo(m_file).absolutePath();
    // Both watches are in place before the first state is taken; the other way round, a change in
    // between would go unnoticed until the next signal.
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    rewatch();
    m_lastState = currentState();
}

QByteArray FileWatch::currentState() const
{
    const QFileInfo info(m_file);
    // A missing file has an empty state, so its removal and its return both count as changes.
    if (!info.isFile())
        return {};
    QByteArray state = QByteArray::number(info.size());
    if (info.size() > hashedSizeLimit) {
        state += ':' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':' + QByteArray::number(info.size());
        return state;
    }
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return state + ":unreadable";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    // A 5-byte file gives "5:" and its 20 raw hash bytes, so rewriting the same content causes no
    // notice.
    return state + ':' + hash.result();
}

void FileWatch::rewatch()
{
    // A renamed-over file is a new file: the watcher dropped the old one.
    if (QFileInfo(m_file).isFile() && !m_watcher.files().contains(m_file))
        m_watcher.addPath(m_file);
}

void FileWatch::settle()
{
    const QByteArray state = currentState();
    if (state == m_lastState)
        return;
    // Stored before the callback, which comes last and is told nothing about what changed.
    m_lastState = state;
    if (m_onChange)
        m_onChange();
}

std::shared_ptr<IPath::IWatch> Path::watch(std::function<void()> onChange) const
{
    // Paths beginning with a colon are Qt resources, which are built into the program and have no
    // file to follow.
    if (m_resolved.isEmpty() || m_resolved.startsWith(QLatin1Char(':')))
        return nullptr;
    return std::make_shared<FileWatch>(QFileInfo(m_resolved).absoluteFilePath(), std::move(onChange));
}

} // namespace JXV::FileSystem
