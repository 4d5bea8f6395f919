#pragma once

// Field reads of the archive-form records. Qt's data stream goes on reading after a failed field;
// the records stop at the first one instead, so a damaged archive never feeds later fields with
// bytes that belong elsewhere.

#include <Strata/BinaryArchive.h>

#include <QString>
#include <QtEndian>

namespace JXV::drillforge::model::detail {

inline bool isWriting(const CBinaryArchive& archive) { return archive.operationMode() == 0; }

inline bool streamOk(const CBinaryArchive& archive) { return archive.status() == QDataStream::Ok; }

// One 32-bit integer into an integer or a 32-bit enumeration; false when the stream failed.
template <class T>
bool readInt(CBinaryArchive& archive, T& target)
{
    qint32 raw = 0;
    archive >> raw;
    target = static_cast<T>(raw);
    return streamOk(archive);
}

inline bool readFlag(CBinaryArchive& archive, bool& target)
{
    quint8 raw = 0;
    archive >> raw;
    if (!streamOk(archive))
        return false;
    target = raw != 0;
    return true;
}

// A data-stream text (length in bytes, then UTF-16 units). The length is checked against what the
// device still holds before anything is allocated, and read in steps on sequential devices.
inline bool readText(CBinaryArchive& archive, QString& target)
{
    quint32 length = 0;
    archive >> length;
    if (!streamOk(archive)) {
        target = QString();
        return false;
    }
    if (length == 0xFFFFFFFFu) {
        target = QString();
        return true;
    }
    QIODevice* device = archive.device();
    if ((length & 1u) != 0) {
        target = QString();
        archive.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    if (!device || (!device->isSequential() && length > static_cast<quint64>(device->bytesAvailable()))) {
        target = QString();
        archive.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    constexpr quint32 step = 1024 * 1024;
    QByteArray bytes;
    while (static_cast<quint32>(bytes.size()) < length) {
        const quint32 wanted = std::min(step, length - static_cast<quint32>(bytes.size()));
        const QByteArray chunk = device->read(wanted);
        if (static_cast<quint32>(chunk.size()) != wanted) {
            target = QString();
            archive.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        bytes += chunk;
    }
    QString text(static_cast<int>(length / 2), Qt::Uninitialized);
    const auto* units = reinterpret_cast<const uchar*>(bytes.constData());
    for (int i = 0; i < text.size(); ++i) {
        const quint16 unit = archive.byteOrder() == QDataStream::LittleEndian ? qFromLittleEndian<quint16>(units + 2 * i)
                                                                                 : qFromBigEndian<quint16>(units + 2 * i);
        text[i] = QChar(unit);
    }
    target = text;
    return true;
}

} // namespace JXV::drillforge::model::detail
