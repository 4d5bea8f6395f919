#include <Bazaro/DocumentFraming.h>

#include <zlib.h>

namespace JXV::marketplace::ui {

FrameHeader readFrameHeader(const QByteArray& frame)
{
    if (frame.size() < 4)
        return {false, 0};
    const auto byte = [&frame](int index) { return static_cast<quint32>(static_cast<uchar>(frame[index])); };
    const quint32 size = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
    return {size <= maxFramedDocumentSize, static_cast<qint32>(size)};
}

namespace {

// Ends the inflate stream on every way out.
class InflateStream
{
public:
    InflateStream() { m_ready = inflateInit(&m_stream) == Z_OK; }
    ~InflateStream()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool ready() const { return m_ready; }
    z_stream& operator*() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

QByteArray inflateDocument(const QByteArray& zlibStream, int expectedSize)
{
    if (expectedSize <= 0 || static_cast<quint32>(expectedSize) > maxFramedDocumentSize)
        return {};
    InflateStream inflater;
    if (!inflater.ready())
        return {};
    z_stream& stream = *inflater;
    QByteArray document(expectedSize, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlibStream.constData()));
    stream.avail_in = static_cast<uInt>(zlibStream.size());
    stream.next_out = reinterpret_cast<Bytef*>(document.data());
    stream.avail_out = static_cast<uInt>(expectedSize);

    // Once the document is full, one spare byte shows whether the stream ends there or goes on:
    // any byte written into it means the stream is longer than declared.
    Bytef spare = 0;
    bool full = false;
    for (;;) {
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            return stream.total_out == static_cast<uLong>(expectedSize) ? document : QByteArray();
        // Z_BUF_ERROR here means the input ran out before the stream ended; everything else but Z_OK
        // is a damaged stream or one that asks for a preset dictionary.
        if (status != Z_OK)
            return {};
        if (stream.avail_out == 0) {
            if (full)
                return {};
            full = true;
            stream.next_out = &spare;
            stream.avail_out = 1;
        }
    }
}

} // namespace JXV::marketplace::ui
