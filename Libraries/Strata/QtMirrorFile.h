// CQtMirrorFile, a write-only file device that writes its target in one piece on close.
#pragma once

#include <Strata/StrataExport.h>

#include <QBuffer>
#include <QString>

// A write-only file device that collects everything in memory and writes the target file in one
// piece on close; abort drops the bytes and leaves the target alone. A failed close throws the
// integer 0, keeps the bytes and may be retried; the reason is in errorString().
class STRATA_EXPORT CQtMirrorFile : public QBuffer
{
public:
    CQtMirrorFile();
    explicit CQtMirrorFile(const QString& targetPath);
    ~CQtMirrorFile() override;

    bool open(QIODevice::OpenMode mode) override;
    void close() override;
    void abort();

private:
    void writeTarget();
    // Fails as fail does unless written is size.
    void checkWritten(qint64 size, qint64 written);
    [[noreturn]] void fail(const QString& message);

    QString m_strTargetPath;
    QIODevice::OpenMode m_nOpenMode;
    bool m_bPending = false;
};
