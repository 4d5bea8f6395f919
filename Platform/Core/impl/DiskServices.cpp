#include <Core/BaseException.h>
#include <Core/DiskServices.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStorageInfo>

namespace JXV {

namespace FileSystem {

std::uint64_t DiskSpace::freeBytes(const std::shared_ptr<IPath>& path) const
{
    if (!path || path->isEmpty() || path->isOnline())
        return 0;
    QFileInfo info(path->absolutePath());
    // The volume of a place not made yet is that of its nearest existing parent.
    while (!info.exists() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady()) {
        // Counted as no space at all, so whoever needs room stops rather than fills the volume.
        JXV_WARN("Unable to determine the free space at '" + path->absolutePath().toStdString() + "'");
        return 0;
    }
    return static_cast<std::uint64_t>(std::max<qint64>(storage.bytesAvailable(), 0));
}

} // namespace FileSystem

namespace {

class FileLocker : public ILocker
{
public:
    explicit FileLocker(const QString& file) : m_lock(file) { m_lock.setStaleLockTime(0); }
    bool tryLock() override { return m_lock.isLocked() || m_lock.tryLock(0); }
    void unlock() override { m_lock.unlock(); }
    bool isLocked() const override { return m_lock.isLocked(); }

private:
    QLockFile m_lock;
};

} // namespace

LockerFactory::LockerFactory(QString folder) : m_folder(std::move(folder)) {}

std::unique_ptr<ILocker> LockerFactory::createLocker(const QString& name) const
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_.-]+\\z"));
    if (!plain.match(name).hasMatch() || name.startsWith(QLatin1Char('.')))
        JXV_THROW(BaseException, "Invalid locker name '" + name.toStdString() + "'");
    QDir().mkpath(m_folder);
    return std::make_unique<FileLocker>(m_folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
}

} // namespace JXV
