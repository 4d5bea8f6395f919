#include <Strata/QtMirrorFile.h>

#include <QFile>
#include <QSaveFile>

#include <memory>

CQtMirrorFile::CQtMirrorFile() = default;

CQtMirrorFile::CQtMirrorFile(const QString& targetPath) : m_strTargetPath(targetPath) {}

// Writes nothing: only close puts the bytes in place.
CQtMirrorFile::~CQtMirrorFile() = default;

bool CQtMirrorFile::open(QIODevice::OpenMode mode)
{
    if (mode.testFlag(QIODevice::ReadOnly)) {
        setErrorString(QStringLiteral("CQtMirrorFile: Read operations are not supported"));
        return false;
    }
    if (!QBuffer::open(mode)) {
        setErrorString(QStringLiteral("CQtMirrorFile: Failed to open memory buffer: ") + QBuffer::errorString());
        return false;
    }
    m_nOpenMode = mode;
    m_bPending = true;
    return true;
}

void CQtMirrorFile::close()
{
    QBuffer::close();
    if (!m_bPending)
        return;
    writeTarget();
    m_bPending = false;
}

void CQtMirrorFile::abort()
{
    QBuffer::close();
    setData(QByteArray());
    m_bPending = false;
}

void CQtMirrorFile::writeTarget()
{
    // Appending keeps what the file holds, so it goes to the file itself; every other mode replaces
    // the file atomically, so a failed write leaves the previous file whole.
    const bool append = m_nOpenMode.testFlag(QIODevice::Append);
    std::unique_ptr<QFileDevice> file;
    if (append)
        file = std::make_unique<QFile>(m_strTargetPath);
    else
        file = std::make_unique<QSaveFile>(m_strTargetPath);
    if (!file->open(m_nOpenMode))
        fail(QStringLiteral("CQtMirrorFile: Failed to open target file at ") + m_strTargetPath);

    const QByteArray& bytes = buffer();
    const qint64 written = file->write(bytes);
    if (written != bytes.size())
        fail(QStringLiteral("CQtMirrorFile: Tried to write %1 bytes but only managed to write %2 bytes")
                 .arg(bytes.size())
                 .arg(written));

    if (append) {
        file->close();
        return;
    }
    // The save file writes through a temporary file: data that did not reach the disk shows here.
    if (!static_cast<QSaveFile*>(file.get())->commit())
        fail(QStringLiteral("CQtMirrorFile: Failed to write target file at ") + m_strTargetPath);
}

void CQtMirrorFile::fail(const QString& message)
{
    setErrorString(message);
    throw 0;
}
