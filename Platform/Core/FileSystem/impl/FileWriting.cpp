#include <Core/FileSystem/FileWriting.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace JXV::FileSystem {

namespace {

enum class TargetKind { Replaceable, Folder, InPlace };

// A regular file (or none yet) is replaced by renaming; a folder cannot be written; anything else
// (a device, a pipe) is written in place. Links are followed.
TargetKind targetKind(const QString& fileName)
{
    std::error_code error;
    const auto status = std::filesystem::status(QFile::encodeName(fileName).toStdString(), error);
    if (error || status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular)
        return TargetKind::Replaceable;
    return status.type() == std::filesystem::file_type::directory ? TargetKind::Folder : TargetKind::InPlace;
}

QString systemCause(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The folders made for a file, removed again (while empty) when the file is not written.
class MadeFolders
{
public:
    // Makes the folder that holds fileName and its missing parents; cause() says why it could not.
    explicit MadeFolders(const QString& fileName)
    {
        std::filesystem::path folder(QFile::encodeName(QFileInfo(fileName).absolutePath()).toStdString());
        std::error_code error;
        for (auto missing = folder; !missing.empty() && !std::filesystem::exists(missing, error); missing = missing.parent_path()) {
            m_made.push_back(missing);
            if (missing == missing.parent_path())
                break;
        }
        if (m_made.empty() && !std::filesystem::is_directory(folder, error)) {
            fail(folder, ENOTDIR);
            return;
        }
        // Shallowest first; on a failure the folders made so far are removed again.
        for (auto made = m_made.rbegin(); made != m_made.rend(); ++made)
            if (!std::filesystem::create_directory(*made, error) && error) {
                const auto failed = *made;
                m_made.erase(m_made.begin(), made.base());
                fail(failed, error.value());
                return;
            }
    }

    const QString& cause() const { return m_cause; }

    void undo()
    {
        std::error_code error;
        for (const auto& made : m_made)
            std::filesystem::remove(made, error);
        m_made.clear();
    }

private:
    void fail(const std::filesystem::path& folder, int code)
    {
        m_cause = QStringLiteral("cannot make the folder '%1': %2").arg(QFile::decodeName(folder.c_str()), systemCause(code));
        undo();
    }

    // Deepest first.
    std::vector<std::filesystem::path> m_made;
    QString m_cause;
};

// What fill writes into: the open file's descriptor, written by hand so that every failure keeps
// its cause (Qt's own writing forgets it when a write is cut short, and its save file overlooks a
// failing last flush). Closing stays with writeFile: a writer such as an archive closes the device it
// was given.
class FillDevice : public QIODevice
{
public:
    explicit FillDevice(int handle) : m_handle(handle) { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return std::max(m_size, pos()); }
    bool seek(qint64 position) override
    {
        if (!flushPending() || ::lseek(m_handle, position, SEEK_SET) < 0)
            return fail(errno);
        return QIODevice::seek(position);
    }

    // The bytes still held reach the file; the first failure's cause, else empty.
    QString finish()
    {
        flushPending();
        return m_cause;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Small pieces are collected; a large one goes out at once, without a copy.
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!m_cause.isEmpty())
            return -1;
        if (m_pending.size() + length > pendingLimit && !flushPending())
            return -1;
        if (length >= pendingLimit) {
            if (!writeOut(data, length))
                return -1;
        } else {
            m_pending.append(data, static_cast<int>(length));
        }
        m_size = std::max(m_size, pos() + length);
        return length;
    }

private:
    static constexpr int pendingLimit = 1 << 16;

    bool flushPending()
    {
        const bool written = writeOut(m_pending.constData(), m_pending.size());
        m_pending.clear();
        return written;
    }
    bool writeOut(const char* data, qint64 left)
    {
        while (m_cause.isEmpty() && left > 0) {
            const ssize_t written = ::write(m_handle, data, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(written < 0 ? errno : EIO);
            data += written;
            left -= written;
        }
        return m_cause.isEmpty();
    }
    bool fail(int code)
    {
        if (m_cause.isEmpty())
            m_cause = systemCause(code);
        setErrorString(m_cause);
        return false;
    }

    int m_handle;
    bool m_sequential = ::lseek(m_handle, 0, SEEK_CUR) < 0;
    QByteArray m_pending;
    qint64 m_size = 0;
    QString m_cause;
};

// fill's content in the file: the device's first failure, else fill's own cause; empty when whole.
QString filled(int handle, const std::function<QString(QIODevice&)>& fill)
{
    if (handle < 0)
        return QStringLiteral("the file has no descriptor to write");
    FillDevice device(handle);
    const QString cause = fill(device);
    const QString written = device.finish();
    return written.isEmpty() ? cause : written;
}

// Sync failures that only say the file system keeps no such promise are no failure of the write.
QString syncProblem(int handle)
{
    if (::fsync(handle) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP)
        return {};
    return systemCause(errno);
}

WriteResult writeInPlace(const QString& fileName, const std::function<QString(QIODevice&)>& fill)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteResult::failed(fileName, file.errorString());
    QString cause = filled(file.handle(), fill);
    file.close();
    if (cause.isEmpty() && file.error() != QFileDevice::NoError)
        cause = file.errorString();
    return cause.isEmpty() ? WriteResult::written(fileName) : WriteResult::failed(fileName, cause);
}

WriteResult replaceByRename(const QString& fileName, const std::function<QString(QIODevice&)>& fill)
{
    MadeFolders folders(fileName);
    if (!folders.cause().isEmpty())
        return WriteResult::failed(fileName, folders.cause());
    const auto failed = [&folders, &fileName](const QString& cause) {
        folders.undo();
        return WriteResult::failed(fileName, cause);
    };
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    QString cause = filled(file.handle(), fill);
    if (cause.isEmpty())
        cause = syncProblem(file.handle());
    if (!cause.isEmpty()) {
        file.cancelWriting();
        file.commit(); // a cancelled save file removes its temporary file here
        return failed(cause);
    }
    if (!file.commit())
        return failed(file.errorString());
    return WriteResult::written(fileName);
}

} // namespace

WriteResult writeFile(const QString& fileName, const std::function<QString(QIODevice&)>& fill)
{
    if (fileName.isEmpty())
        return WriteResult::failed(fileName, QStringLiteral("no file is named"));
    switch (targetKind(fileName)) {
    case TargetKind::Folder:
        return WriteResult::failed(fileName, QStringLiteral("it is a folder"));
    case TargetKind::InPlace:
        return writeInPlace(fileName, fill);
    case TargetKind::Replaceable:
        break;
    }
    return replaceByRename(fileName, fill);
}

WriteResult writeFile(const QString& fileName, const QByteArray& bytes)
{
    return writeFile(fileName, [&bytes](QIODevice& device) {
        return device.write(bytes) == bytes.size() ? QString() : device.errorString();
    });
}

std::optional<QByteArray> encodeImage(const QImage& image, const char* format, int quality, QString* cause)
{
    const auto fail = [cause](const QString& why) {
        if (cause)
            *cause = why;
        return std::nullopt;
    };
    if (image.isNull())
        return fail(QStringLiteral("the picture is empty"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return fail(QStringLiteral("the picture cannot be encoded as %1: %2")
                        .arg(QString::fromLatin1(format), writer.errorString()));
    return bytes;
}

WriteResult writeImage(const QString& fileName, const QImage& image, const char* format, int quality)
{
    QString cause;
    const auto bytes = encodeImage(image, format, quality, &cause);
    if (!bytes)
        return WriteResult::failed(fileName, cause);
    return writeFile(fileName, *bytes);
}

WriteResult copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return WriteResult::failed(to, QStringLiteral("cannot read '%1': %2").arg(from, source.errorString()));
    return writeFile(to, [&source, &from](QIODevice& device) {
        constexpr qint64 chunk = 1 << 16;
        while (!source.atEnd()) {
            const QByteArray bytes = source.read(chunk);
            if (source.error() != QFileDevice::NoError)
                return QStringLiteral("cannot read '%1': %2").arg(from, source.errorString());
            if (device.write(bytes) != bytes.size())
                return device.errorString();
        }
        return QString();
    });
}

QString makeFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("no folder is named");
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    return error ? systemCause(error.value()) : QString();
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto equivalent = [](const QString& one, const QString& other) {
        std::error_code error;
        return std::filesystem::equivalent(QFile::encodeName(one).toStdString(), QFile::encodeName(other).toStdString(),
                                           error) &&
               !error;
    };
    // "missing/../file" names the file once the writer has made the missing folder.
    const auto cleaned = [](const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); };
    return equivalent(a, b) || equivalent(cleaned(a), cleaned(b));
}

} // namespace JXV::FileSystem
