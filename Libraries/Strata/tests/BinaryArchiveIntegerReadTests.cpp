// The archive's own integer reads against a plain QDataStream over the same device: every value,
// stream status and device position must be the same, for every device state and cut position.

#include <Strata/BinaryArchive.h>

#include <QBuffer>
#include <QDataStream>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Bytes 0x0D in most fields, so a text-mode device visibly reads something else.
QByteArray fieldBytes()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint8(-3) << quint8(0x0D) << qint16(0x0A0D) << quint16(0xFF0D) << qint32(-123456789)
        << quint32(0x0D0D0D0Du) << qint64(0x0102030D0506070Dll) << quint64(0xFFFFFFFF0D000000ull) << true
        << QStringLiteral("t\u00e5") << qint32(42) << qint8(0) << false;
    return bytes;
}

// Each field read on its own, so every integer goes through the archive's operators when the stream
// is the archive, and the text through the stream's own.
template <class Stream>
std::vector<std::string> readFields(Stream& stream)
{
    std::vector<std::string> trace;
    const auto note = [&](const std::string& value) {
        QIODevice* device = stream.device();
        trace.push_back(value + " status " + std::to_string(stream.status()) + " at " +
                        std::to_string(device ? device->pos() : -1));
    };
    const auto integer = [&](auto value) {
        stream >> value;
        note(std::to_string(value));
    };
    integer(qint8(7));
    integer(quint8(7));
    integer(qint16(7));
    integer(quint16(7));
    integer(qint32(7));
    integer(quint32(7));
    integer(qint64(7));
    integer(quint64(7));
    integer(true);
    QString text = QStringLiteral("unread");
    stream >> text;
    note(text.toStdString() + (text.isNull() ? " (null)" : ""));
    integer(qint32(7));
    integer(qint8(7));
    integer(true);
    return trace;
}

// Reads bytes inverted: an archive over it must see what the device gives.
class CInvertingBuffer : public QBuffer
{
protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 read = QBuffer::readData(data, size);
        for (qint64 i = 0; i < read; ++i)
            data[i] = static_cast<char>(~data[i]);
        return read;
    }
};

struct DeviceState
{
    const char* name;
    std::function<void(QBuffer&)> open;
    QDataStream::ByteOrder order = QDataStream::LittleEndian;
    QDataStream::Status statusBefore = QDataStream::Ok;
    bool derived = false;
};

const std::vector<DeviceState>& deviceStates()
{
    static const std::vector<DeviceState> states{
        {"read-only", [](QBuffer& device) { device.open(QIODevice::ReadOnly); }},
        {"big-endian", [](QBuffer& device) { device.open(QIODevice::ReadOnly); }, QDataStream::BigEndian},
        {"read-write, moved on",
         [](QBuffer& device) {
             device.open(QIODevice::ReadWrite);
             device.seek(1);
         }},
        {"text mode", [](QBuffer& device) { device.open(QIODevice::ReadOnly | QIODevice::Text); }},
        {"write-only", [](QBuffer& device) { device.open(QIODevice::WriteOnly); }},
        {"not open", [](QBuffer&) {}},
        {"in a transaction",
         [](QBuffer& device) {
             device.open(QIODevice::ReadOnly);
             device.startTransaction();
         }},
        {"in a transaction after a failed read",
         [](QBuffer& device) {
             device.open(QIODevice::ReadOnly);
             device.startTransaction();
         },
         QDataStream::LittleEndian, QDataStream::ReadPastEnd},
        {"after a failed read", [](QBuffer& device) { device.open(QIODevice::ReadOnly); }, QDataStream::LittleEndian,
         QDataStream::ReadPastEnd},
        // The device itself is then ahead of the position.
        {"after a peek",
         [](QBuffer& device) {
             device.open(QIODevice::ReadOnly);
             char peeked[3];
             device.peek(peeked, sizeof peeked);
         }},
        // The byte is then held in the device's own buffer.
        {"with a byte put back",
         [](QBuffer& device) {
             device.open(QIODevice::ReadOnly);
             char first = 0;
             if (device.getChar(&first))
                 device.ungetChar(first);
         }},
        {"derived buffer", [](QBuffer& device) { device.open(QIODevice::ReadOnly); }, QDataStream::LittleEndian,
         QDataStream::Ok, true},
    };
    return states;
}

template <class Stream>
std::vector<std::string> readThrough(const DeviceState& state, QByteArray bytes, bool archive)
{
    CInvertingBuffer derived;
    QBuffer plain;
    QBuffer& device = state.derived ? derived : plain;
    device.setBuffer(&bytes);
    state.open(device);
    std::vector<std::string> trace;
    if (archive) {
        CBinaryArchive stream(device, CBinaryArchive::Read, 0, 0, 0);
        stream.setByteOrder(state.order);
        stream.setStatus(state.statusBefore);
        trace = readFields(stream);
    } else {
        QDataStream stream(&device);
        stream.setByteOrder(state.order);
        stream.setStatus(state.statusBefore);
        trace = readFields(stream);
    }
    if (device.isTransactionStarted()) {
        device.rollbackTransaction();
        trace.push_back("rolled back to " + std::to_string(device.pos()));
    }
    return trace;
}

} // namespace

TEST(BinaryArchiveIntegerRead, ReadsAsThePlainStreamDoesForEveryDeviceStateAndCut)
{
    const QByteArray bytes = fieldBytes();
    for (const DeviceState& state : deviceStates()) {
        for (int length = 0; length <= bytes.size(); ++length) {
            SCOPED_TRACE(std::string(state.name) + ", cut at " + std::to_string(length));
            const QByteArray cut = bytes.left(length);
            EXPECT_EQ(readThrough<CBinaryArchive>(state, cut, true), readThrough<QDataStream>(state, cut, false));
        }
    }
}

// The stream's device may change under the archive, also to a buffer that reads its bytes otherwise,
// at the address of a plain one that is gone, and to none.
TEST(BinaryArchiveIntegerRead, FollowsTheDeviceTheStreamIsGiven)
{
    QByteArray first = QByteArray::fromHex("01000000 02000000");
    QByteArray second = QByteArray::fromHex("03000000 04000000");
    QBuffer outer(&first);
    outer.open(QIODevice::ReadOnly);
    CBinaryArchive archive(outer, CBinaryArchive::Read, 0, 0, 0);
    qint32 value = 0;
    archive >> value;
    EXPECT_EQ(value, 1);

    static_assert(sizeof(CInvertingBuffer) == sizeof(QBuffer));
    alignas(CInvertingBuffer) unsigned char place[sizeof(CInvertingBuffer)];
    auto* plain = new (place) QBuffer(&second);
    plain->open(QIODevice::ReadOnly);
    archive.setDevice(plain);
    archive >> value;
    EXPECT_EQ(value, 3);
    plain->~QBuffer();
    auto* inverting = new (place) CInvertingBuffer;
    inverting->setBuffer(&second);
    inverting->open(QIODevice::ReadOnly);
    inverting->seek(4);
    archive.setDevice(inverting);
    archive >> value;
    EXPECT_EQ(value, ~qint32(4));
    inverting->~CInvertingBuffer();

    archive.setDevice(nullptr);
    value = 5;
    archive >> value;
    EXPECT_EQ(value, 0);
    EXPECT_EQ(archive.status(), QDataStream::Ok);
    archive.setDevice(&outer);
    archive >> value;
    EXPECT_EQ(value, 2);
    EXPECT_EQ(outer.pos(), 8);
}
