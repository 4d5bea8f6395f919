#include <Strata/QtMirrorFile.h>

#include <Core/FileSystem/FileWriting.h>

#include <QFile>
#include <QFileInfo>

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
    const QByteArray& bytes = buffer();
    // Appending keeps what the file holds, so it goes to the file itself.
    if (m_nOpenMode.testFlag(QIODevice::Append)) {
        QFile file(m_strTargetPath);
        if (!file.open(m_nOpenMode))
            fail(QStringLiteral("CQtMirrorFile: Failed to open target file at ") + m_strTargetPath);
        checkWritten(bytes.size(), file.write(bytes));
        if (!file.flush())
            fail(QStringLiteral("CQtMirrorFile: Failed to write target file at %1: %2").arg(m_strTargetPath, file.errorString()));
        return;
    }
    // Every other mode replaces the file atomically, so a failed write leaves the previous file whole.
    // The target's folder is not made: a target that cannot be opened keeps the bytes for a retry.
    if (!QFileInfo(QFileInfo(m_strTargetPath).absolutePath()).isDir())
        fail(QStringLiteral("CQtMirrorFile: Failed to open target file at ") + m_strTargetPath);
    bool opened = false;
    qint64 written = -1;
    const auto result = JXV::FileSystem::writeFile(m_strTargetPath, [&](QIODevice& file) {
        opened = true;
        written = file.write(bytes);
        return QString();
    });
    if (!opened)
        fail(QStringLiteral("CQtMirrorFile: Failed to open target file at ") + m_strTargetPath);
    checkWritten(bytes.size(), written);
    if (!result)
        fail(QStringLiteral("CQtMirrorFile: Failed to write target file at %1: %2").arg(m_strTargetPath, result.cause()));
}

void CQtMirrorFile::checkWritten(qint64 size, qint64 written)
{
    if (written != size)
        fail(QStringLiteral("CQtMirrorFile: Tried to write %1 bytes but only managed to write %2 bytes").arg(size).arg(written));
}

void CQtMirrorFile::fail(const QString& message)
{
    setErrorString(message);
    throw 0;
}
