/*
 * Helpers that run a record's own serialize against an in-memory archive, whose mode decides
 * whether bytes are produced or consumed. Input bytes can come from a data file or hex text.
 */
#pragma once

// Writing a record into bytes and reading it back through the legacy archive, as older documents
// hold them.

#include <Strata/BinaryArchive.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace JXV::drillforge::model::test {

template <class Record>
QByteArray written(Record record)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CBinaryArchive archive(buffer, CBinaryArchive::Write, 0, 0, 0);
    record.serialize(archive);
    return bytes;
}

struct ReadOutcome
{
    QDataStream::Status status = QDataStream::Ok;
    // Buffer position after the read; less than the input size means bytes were left over.
    qint64 consumed = 0;
};

template <class Record>
ReadOutcome readInto(Record& record, const QByteArray& bytes)
{
    // QBuffer takes a pointer to a mutable array, so the const input is copied.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CBinaryArchive archive(buffer, CBinaryArchive::Read, 0, 0, 0);
    record.serialize(archive);
    return {archive.status(), buffer.pos()};
}

inline QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA_DIR "/") + QLatin1String(name));
    // A failed open marks the test failed but does not stop it; the caller then gets an empty
    // array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// fromHex skips characters that are not hex digits, so "01 ff" gives two bytes.
inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

} // namespace JXV::drillforge::model::test
