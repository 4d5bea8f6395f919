/*
 * Reads the little-endian fields at the front of a binary document: version, signature, header
 * version, tags, page count and preview image. load() opens the file and takes the fields strictly
 * in order, since each read starts where the one before it stopped. Numbers go through readNumber
 * and length-prefixed blocks through readData; on failure both log a line, close the stream and
 * return false, which load() passes on. Fields stored before a failure keep their values, so they
 * describe a whole header only once load() has returned true.
 */
#include <Shared/CZadozudevInfoHeader.h>

#include <Shared/SystemLog.h>

#include <QFile>
#include <QTextCodec>
#include <QtEndian>

#include <cstring>

namespace JxvShared {

namespace {

// Negating in unsigned arithmetic keeps the lowest value defined: -2147483648 gives 2147483648,
// where negating the signed number would overflow.
quint32 magnitude(qint32 version)
{
    return version < 0 ? 0u - static_cast<quint32>(version) : static_cast<quint32>(version);
}

// Up to size bytes; -1 when the file is not open or reports an error.
qint64 readSome(QFile& stream, char* data, qint64 size)
{
    // Turns a stream that never opened, or that an earlier failure closed, into an ordinary error
    // result.
    if (!stream.isOpen())
        return -1;
    return stream.read(data, size);
}

// A read can fall short without the stream reporting an error, so that case gets a text of its
// own.
QString errorDescription(const QFile& stream)
{
    return stream.errorString().isEmpty() || stream.error() == QFileDevice::NoError
               ? QStringLiteral("the file ends early")
               : stream.errorString();
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // Bytes that stop inside a multi-byte sequence are not invalid yet, only left over, so both
    // counters are needed to refuse damaged text.
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return std::nullopt;
    return text;
}

// A little-endian field. One the file ends inside counts as read, its missing bytes 0; nothing at
// all is "EOF", an error "Read error", and the stream is closed.
template <class T>
bool readNumber(QFile& stream, T& destination)
{
    // Zeroed first because a short read fills only the front: the bytes 2D 00 alone give a qint32
    // of 45.
    uchar bytes[sizeof(T)] = {};
    const qint64 count = readSome(stream, reinterpret_cast<char*>(bytes), sizeof bytes);
    if (count > 0) {
        destination = qFromLittleEndian<T>(bytes);
        return true;
    }
    systemLog(count == 0 ? "EOF" : "Read error");
    stream.close();
    return false;
}

} // namespace

// Null for an empty URL, which lets the caller tell that case from a file that fails to load.
std::unique_ptr<CZadozudevInfoHeader> CZadozudevInfoHeader::initWithUrl(const QUrl& url)
{
    if (url.isEmpty())
        return nullptr;
    return std::unique_ptr<CZadozudevInfoHeader>(new CZadozudevInfoHeader(url));
}

CZadozudevInfoHeader::CZadozudevInfoHeader(const QUrl& url) : m_urlRef(url) {}

CZadozudevInfoHeader::~CZadozudevInfoHeader() = default;

// Signs are ignored in all three comparisons, so 45 and -45 rank the same and a bound may be
// passed with either sign.
bool CZadozudevInfoHeader::isNewerThan(qint32 version) const { return magnitude(m_documentVersion) > magnitude(version); }

bool CZadozudevInfoHeader::isOlderThan(qint32 version) const { return magnitude(m_documentVersion) < magnitude(version); }

bool CZadozudevInfoHeader::isAtLeast(qint32 version) const { return magnitude(m_documentVersion) >= magnitude(version); }

bool CZadozudevInfoHeader::readInt(QFile& stream, qint32& destination) { return readNumber(stream, destination); }

bool CZadozudevInfoHeader::readInt64(QFile& stream, quint64& destination) { return readNumber(stream, destination); }

// Expects a positive length, which load() checks before each call. The destination changes only on
// success.
bool CZadozudevInfoHeader::readData(QFile& stream, QByteArray& destination, qint32 expectedLength, qint64 limit)
{
    const qint64 left = stream.isOpen() ? stream.size() - stream.pos() : -1;
    if (left == 0) {
        systemLog("EOF");
        stream.close();
        return false;
    }
    // Checked before anything is allocated: a stored length never buys more memory than the file
    // holds, nor more than the limit.
    if (left < 0 || expectedLength > left || expectedLength > limit) {
        const QString description =
            left < 0 ? errorDescription(stream)
                     : QStringLiteral("%1 bytes announced, %2 left (at most %3 read)").arg(expectedLength).arg(left).arg(limit);
        systemLog("Read error: %s", description.toUtf8().constData());
        stream.close();
        return false;
    }
    QByteArray bytes(expectedLength, Qt::Uninitialized);
    const qint64 count = readSome(stream, bytes.data(), expectedLength);
    // The file can still shrink or fail after the size check. A short block is refused whole,
    // unlike a short number.
    if (count != expectedLength) {
        if (count <= 0 && !stream.error())
            systemLog("EOF");
        else
            systemLog("Read error: %s", errorDescription(stream).toUtf8().constData());
        stream.close();
        return false;
    }
    destination = bytes;
    return true;
}

bool CZadozudevInfoHeader::load()
{
    // A file that cannot be opened fails at its first read, as a stream reporting an error.
    QFile stream(m_urlRef.toLocalFile());
    stream.open(QIODevice::ReadOnly);

    if (!readInt(stream, m_documentVersion))
        return false;
    // By magnitude this lets 41 to 70 through with either sign; 40, 71 and -2147483648 are
    // refused.
    if (isOlderThan(-41) || isNewerThan(-70)) {
        systemLog("Zadozudev Document Version %i not supported", m_documentVersion);
        return false;
    }
    // Magnitudes 41 to 44 have no signature. Reading one there would swallow eight bytes of the
    // fields that follow.
    if (isAtLeast(-45)) {
        quint64 signature = 0;
        if (!readInt64(stream, signature))
            return false;
        if (signature != SIGNATURE) {
            systemLog("Wrong magical number");
            return false;
        }
    }
    if (!readInt(stream, m_headerVersion))
        return false;
    if (m_headerVersion != 1) {
        systemLog("Zadozudev Document Info Header Version %i not supported", m_headerVersion);
        return false;
    }
    // The tag count is kept as read and steers nothing; the length alone says how many bytes of
    // tags follow.
    qint32 tagsLength = 0;
    if (!readInt(stream, m_tagCount) || !readInt(stream, tagsLength))
        return false;
    // Zero or a negative length means no tag bytes follow, and reading goes on with the page
    // count.
    if (tagsLength > 0) {
        QByteArray tags;
        if (!readData(stream, tags, tagsLength, PREVIEW_LIMIT))
            return false;
        // Malformed text costs only the tags; the stream already stands behind them, so the
        // preview can still be read.
        m_tags = strictUtf8(tags);
    }
    qint32 previewLength = 0;
    if (!readInt(stream, m_pageCount) || !readInt(stream, previewLength))
        return false;
    // A document without a preview still loads; the caller finds no image data and reports that.
    if (previewLength > 0) {
        QByteArray preview;
        if (!readData(stream, preview, previewLength, PREVIEW_LIMIT))
            return false;
        m_pImageData = preview;
    }
    stream.close();
    return true;
}

} // namespace JxvShared
