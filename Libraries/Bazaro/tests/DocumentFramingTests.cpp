/*
 * Checks the two steps that turn a downloaded frame into a document. readFrameHeader judges the
 * four-byte size field, and inflateDocument unpacks the bytes after it, returning a document only
 * if the stream yields exactly the declared size and an empty array otherwise. The frames are read
 * from fixture files, and results are compared both with stored documents and with Qt's own
 * qUncompress. The header has to be read first, because its declared size is an argument of the
 * second step.
 */
#include <Bazaro/DocumentFraming.h>

#include <Core/testing/CpuTime.h>

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace JXV::marketplace::ui {
namespace {

// Joins name and suffix to a path, so "text" and "frame" give text.frame in the fixture directory.
// A file that cannot be opened and an empty file both give an empty array; frameOf reports that
// for frames.
QByteArray fixture(const char* name, const char* suffix)
{
    QFile file(QStringLiteral(BAZARO_FRAMING_FIXTURES "/%1.%2").arg(QLatin1String(name), QLatin1String(suffix)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray frameOf(const char* name)
{
    const QByteArray frame = fixture(name, "frame");
    // ASSERT macros need a function returning void, so a missing frame is recorded as a failure
    // here and the function still returns.
    EXPECT_FALSE(frame.isEmpty()) << "missing fixture " << name;
    return frame;
}

// The stream after the size field, without a copy, as the download hands it over.
QByteArray streamOf(const QByteArray& frame)
{
    // The result points into the frame's own memory, so the frame must outlive it; callers keep
    // the frame in a named variable. The frame must also have at least its four size bytes.
    return QByteArray::fromRawData(frame.constData() + 4, frame.size() - 4);
}

// What Qt's own unpacking gives for the frame, kept only when it has the declared length.
QByteArray qtUnpacked(const QByteArray& frame, int size)
{
    // qUncompress expects the length as four big-endian bytes before the data, so the prefix is
    // built anew from the parsed size instead of reusing the frame's own field.
    QByteArray bigEndian(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(size), bigEndian.data());
    const QByteArray unpacked = qUncompress(bigEndian + streamOf(frame));
    // Qt takes the prefix only as an expected length and can return more or fewer bytes. Comparing
    // the sizes makes this as strict as inflateDocument.
    return unpacked.size() == size ? unpacked : QByteArray();
}

TEST(DocumentFraming, framesAreAcceptedByTheirUnsignedSizeField)
{
    const struct
    {
        const char* name;
        bool accepted;
        // The field keeps its bit pattern even when refused, so all bits set reads as -1. A signed
        // comparison with the limit would let such a value through; the rows with the top bit set
        // guard against that.
        qint32 declaredSize;
    } cases[] = {
        {"text", true, 14991},
        {"one_byte", true, 1},
        {"size_zero", true, 0},
        {"size_limit", true, 209715200},
        {"size_above_limit", false, 209715201},
        {"size_top_bit", false, static_cast<qint32>(0x80000010u)},
        {"size_all_bits", false, -1},
        {"two_bytes", false, 0},
        {"size_only", true, 5},
        {"bomb", true, 1},
    };
    for (const auto& [name, accepted, declaredSize] : cases) {
        const FrameHeader header = readFrameHeader(frameOf(name));
        EXPECT_EQ(header.accepted, accepted) << name;
        EXPECT_EQ(header.declaredSize, declaredSize) << name;
    }
    EXPECT_FALSE(readFrameHeader(QByteArray()).accepted);
    // The length is passed explicitly because the bytes are zeros, at which a plain C string would
    // end. Three zero bytes are too short for the field, while a full field of zero is accepted
    // with size 0.
    EXPECT_FALSE(readFrameHeader(QByteArray("\x00\x00\x00", 3)).accepted);
}

TEST(DocumentFraming, streamsUnpackExactlyAsQtWouldOrNotAtAll)
{
    const struct
    {
        const char* name;
        bool unpacks;
    } cases[] = {
        {"text", true},
        {"stored", true},
        {"noise", true},
        {"one_byte", true},
        {"many_blocks", true},
        {"trailing_bytes", true},
        // A document is never empty, even when the stream is.
        {"size_zero", false},
        {"size_zero_with_data", false},
        {"size_only", false},
        {"longer_by_one", false},
        {"longer_by_two", false},
        {"shorter", false},
        {"truncated_checksum", false},
        {"truncated_data", false},
        {"header_only", false},
        {"empty_stream", false},
        {"wrong_checksum", false},
        {"garbage", false},
        {"gzip_header", false},
        {"raw_deflate", false},
        {"preset_dictionary", false},
    };
    for (const auto& [name, unpacks] : cases) {
        const QByteArray frame = frameOf(name);
        const FrameHeader header = readFrameHeader(frame);
        // Each header in the table must be accepted, so a row that yields nothing was turned down
        // by inflateDocument and not by the size field.
        ASSERT_TRUE(header.accepted) << name;
        const QByteArray document = inflateDocument(streamOf(frame), header.declaredSize);
        // Applies to both kinds of row: where Qt gives nothing of the declared length, the result
        // must be empty too. Null and empty arrays compare equal.
        EXPECT_EQ(document, qtUnpacked(frame, header.declaredSize)) << name;
        if (unpacks) {
            EXPECT_EQ(document, fixture(name, "document")) << name;
        } else {
            EXPECT_TRUE(document.isEmpty()) << name;
        }
    }
}

TEST(DocumentFraming, sizesOutsideTheFramingAreRefusedWhateverTheStream)
{
    const QByteArray frame = frameOf("one_byte");
    // The stream is the same throughout and unpacks with size 1 below, so the size alone causes
    // each refusal.
    for (const int size : {0, -1, -209715200, static_cast<int>(maxFramedDocumentSize) + 1})
        EXPECT_TRUE(inflateDocument(streamOf(frame), size).isEmpty()) << size;
    EXPECT_EQ(inflateDocument(streamOf(frame), 1), QByteArray("x"));
}

TEST(DocumentFraming, aDocumentOfTheLimitUnpacksAndOneByteMoreDoesNot)
{
    {
        // The inner block releases the 200 MiB document (200 * 1024 * 1024 = 209715200 bytes)
        // before the next frame is unpacked.
        const QByteArray frame = frameOf("size_limit");
        const FrameHeader header = readFrameHeader(frame);
        ASSERT_TRUE(header.accepted);
        const QByteArray document = inflateDocument(streamOf(frame), header.declaredSize);
        ASSERT_EQ(document.size(), 209715200);
        // Counting zeros checks each byte without building a second array of the same size to
        // compare with.
        EXPECT_EQ(document.count('\0'), document.size());
    }
    // The limit declared, a mebibyte more in the stream.
    const QByteArray frame = frameOf("bomb_at_limit");
    EXPECT_TRUE(inflateDocument(streamOf(frame), readFrameHeader(frame).declaredSize).isEmpty());
}

TEST(DocumentFraming, aSmallDeclaredSizeStopsAGigabyteStreamAtOnce)
{
    const QByteArray frame = frameOf("bomb");
    const FrameHeader header = readFrameHeader(frame);
    ASSERT_TRUE(header.accepted);
    ASSERT_EQ(header.declaredSize, 1);
    // Inflating the whole gibibyte takes about a second; stopping after the declared byte takes well
    // under a millisecond, also instrumented.
    const ThreadCpuTimer timer;
    EXPECT_TRUE(inflateDocument(streamOf(frame), header.declaredSize).isEmpty());
    // The bound lies far above the time of an early stop and about ten times below that of
    // inflating everything, so it separates the two without being sensitive to the machine.
    EXPECT_LT(timer.milliseconds(), 100.0);
}

} // namespace
} // namespace JXV::marketplace::ui
