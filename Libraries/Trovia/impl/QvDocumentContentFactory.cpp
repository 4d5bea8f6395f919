/*
 * Creates document and template contents by reading the header near the start of a file: version,
 * categories, page count and preview picture. HeaderReader checks that the file is there, puts a
 * PathPrefixDevice under a data stream and reads the version; atHeader must then be called exactly
 * once before the fields are read, because it moves the stream past the magic number. Metadata and
 * preview each use a reader of their own, so neither depends on the other having run. Missing
 * files and inconsistent blocks throw a FileLoadException, while an unusable picture just leaves
 * the image empty.
 */
#include <Trovia/QvDocumentContentFactory.h>

#include <Trovia/QvDocumentContent.h>

#include <Content/PictureLimits.h>

#include <Core/JsonUtils.h>

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace JXV::trovia {

namespace {

constexpr const char* kHeaderSource = "Libraries/Trovia/impl/QvDocumentContentFactory";
// The first read of a file: every header without categories or picture fits.
constexpr std::int64_t kFirstHeaderReadBytes = 4096;

// Takes the caller's line and function, so that both the log entry and the exception point at the
// check that failed and not at this helper.
[[noreturn]] void throwLoadError(int line, const char* function, int reason, const std::string& fileName,
                                 const std::string& detail)
{
    FileLoadException error(FileLoadError{reason, detail, Version()}, fileName, FileLoadException::UNDEFINED_FILE_TYPE);
    Logger::warning() << throwSitePrefix(kHeaderSource, std::to_string(line), function) << "Exception thrown! " << error.what()
                      << (detail.empty() ? std::string() : " (" + detail + ")");
    error.setSourceLocation(kHeaderSource, std::to_string(line), function);
    throw error;
}

// The file's bytes from its start, fetched through the path as far as they are read: a header costs a
// few kilobytes however large the document is. Lengths are checked against the file's size, so a
// declared block larger than the file is refused before anything is allocated.
class PathPrefixDevice : public QIODevice
{
public:
    explicit PathPrefixDevice(std::shared_ptr<FileSystem::IPath> path)
        : m_path(std::move(path)), m_size(std::max<std::int64_t>(0, m_path->size()))
    {
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so no more is
        // requested from readData than the stream needs.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // For a random-access device QIODevice reckons bytesAvailable() as size() minus pos(), which
    // the length check in readBlock relies on.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 start = pos();
        qint64 count = std::min<qint64>(maxSize, m_size - start);
        if (count <= 0)
            return 0;
        if (start + count > m_bytes.size()) {
            // A prefix that is too short is fetched again from the start of the file, at least
            // doubled to keep the number of fetches low. With 4096 bytes held, a read ending at
            // 5000 fetches 8192, or the whole file if that is smaller.
            const qint64 wanted = std::min<qint64>(m_size, std::max<qint64>({start + count, kFirstHeaderReadBytes,
                                                                             qint64(m_bytes.size()) * 2}));
            auto bytes = m_path->readFirstBytes(wanted);
            if (!bytes)
                return -1;
            m_bytes = std::move(*bytes);
            // The path may deliver fewer bytes than its size announced; the read is then shortened
            // to what arrived, so the copy below stays inside m_bytes.
            count = std::min<qint64>(count, m_bytes.size() - start);
            if (count <= 0)
                return 0;
        }
        std::memcpy(data, m_bytes.constData() + start, static_cast<std::size_t>(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Has to stay declared before m_size, whose initializer asks this member for the size after
    // the constructor's argument has been moved from.
    std::shared_ptr<FileSystem::IPath> m_path;
    std::int64_t m_size;
    QByteArray m_bytes;
};

// The file's stream after the version field, or throws reason 7 when the file is gone.
class HeaderReader
{
public:
    HeaderReader(const std::shared_ptr<FileSystem::IPath>& path, int line, const char* function)
    {
        if (!path || (!path->isAvailable() && !path->exists()))
            throwLoadError(line, function, FileLoadReason::NotFound, path ? path->toString().toStdString() : std::string(),
                           FILE_DELETED_MESSAGE);
        m_device = std::make_unique<PathPrefixDevice>(path);
        m_stream.setDevice(m_device.get());
        m_stream.setByteOrder(QDataStream::LittleEndian);
        qint32 version = 0;
        m_stream >> version;
        // The sign is dropped. Widening comes before abs because the magnitude of the smallest
        // qint32, 2147483648, does not fit into 32 bits.
        m_version = std::abs(static_cast<std::int64_t>(version));
    }

    std::int64_t version() const { return m_version; }

    // Whether a header follows; the magic number before it is skipped.
    bool atHeader()
    {
        if (m_version < QvDocumentContentFactory::FIRST_HEADER_VERSION)
            return false;
        if (m_version >= QvDocumentContentFactory::FIRST_MAGIC_VERSION) {
            qint64 magic = 0;
            m_stream >> magic;
        }
        return true;
    }

    QDataStream& stream() { return m_stream; }

private:
    // Declared before m_stream, so the stream, which holds a bare pointer to the device, is
    // destroyed first.
    std::unique_ptr<PathPrefixDevice> m_device;
    QDataStream m_stream;
    std::int64_t m_version = 0;
};

qint32 readInt(QDataStream& stream)
{
    qint32 value = 0;
    stream >> value;
    // Past the end a field reads as 0.
    return stream.status() == QDataStream::Ok ? value : 0;
}

// A block of declared length; refused before it is allocated when the stream holds fewer bytes.
QByteArray readBlock(QDataStream& stream, qint32 length, int line)
{
    QIODevice* device = stream.device();
    // The length must be positive here; both callers test that before they call.
    if (!device || length > device->bytesAvailable())
        throwLoadError(line, "readFileInfoHeader", FileLoadReason::Corrupted, {},
                       "a block of " + std::to_string(length) + " bytes is declared, fewer are left");
    QByteArray bytes(length, Qt::Uninitialized);
    // The check above trusts the announced file size, so a path that delivers less is caught here,
    // before uninitialized bytes could be handed out.
    if (stream.readRawData(bytes.data(), length) != length)
        throwLoadError(line, "readFileInfoHeader", FileLoadReason::Corrupted, {},
                       "the block of " + std::to_string(length) + " bytes is cut short");
    return bytes;
}

} // namespace

QvDocumentContentFactory::QvDocumentContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration)
    : AbstractContentFactory(JXV_DOCUMENT_CONTENT_TYPE, configuration, {QStringLiteral("mvd"), QStringLiteral("qvt")},
                             true, BASE_PREVIEW_SIZE)
{
}

bool QvDocumentContentFactory::isTemplate(const std::shared_ptr<FileSystem::IPath>& path) const
{
    if (!path)
        return false;
    const QString suffix = path->suffix();
    return suffix == QLatin1String("jxvtemplate") || suffix == QLatin1String("qvt");
}

std::shared_ptr<content::IContent> QvDocumentContentFactory::createContentInternally(
    const QString& name, const std::shared_ptr<FileSystem::IPath>& path, const std::shared_ptr<FileSystem::IPath>&,
    const std::shared_ptr<content::VariableData<CMorvikDoc*>>& data,
    const std::shared_ptr<content::VariableData<QImage>>& preview, bool) const
{
    std::shared_ptr<QvDocumentContent> made;
    if (isTemplate(path))
        made = std::make_shared<QvTemplateContent>(name, data, preview);
    else
        made = std::make_shared<QvDocumentContent>(name, data, preview, JXV_DOCUMENT_CONTENT_TYPE);
    std::uint64_t pageCount = 0;
    QMap<QString, QVariant> metaData;
    std::vector<QString> categories;
    // Reads the file even though data and preview are already supplied. A missing or corrupted
    // file throws from here, and no content is returned.
    extractMetaData(path, pageCount, metaData, categories);
    made->setPageCount(pageCount);
    for (auto it = metaData.constBegin(); it != metaData.constEnd(); ++it)
        made->setMetaData(it.key(), it.value());
    made->setTags(QStringList(categories.begin(), categories.end()));
    return made;
}

void QvDocumentContentFactory::extractMetaData(const std::shared_ptr<FileSystem::IPath>& path, std::uint64_t& pageCount,
                                               QMap<QString, QVariant>& metaData, std::vector<QString>& categories) const
{
    HeaderReader reader(path, __LINE__, "extractMetaData");
    // Recorded even for files too old to have a header. The cap is needed because the reader's
    // version can be 2147483648, one more than an int holds.
    metaData.insert(QLatin1String(FILE_VERSION_KEY), static_cast<int>(std::min<std::int64_t>(reader.version(), INT32_MAX)));
    // Without a header, pageCount and categories keep what the caller put in, so callers must
    // initialize them.
    if (reader.atHeader())
        readFileInfoHeader(reader.stream(), pageCount, metaData, categories);
}

// The fields have no names or offsets, so each one must be consumed in this order, used or not.
// Afterwards the stream stands on the first byte of the preview picture, where the other overload
// goes on reading.
void QvDocumentContentFactory::readFileInfoHeader(QDataStream& stream, std::uint64_t& pageCount,
                                                  QMap<QString, QVariant>& metaData, std::vector<QString>& categories) const
{
    readInt(stream); // the header's own version, not used
    const qint32 count = readInt(stream);
    const qint32 length = readInt(stream);
    if (length > 0) {
        const QStringList parts = QString::fromUtf8(readBlock(stream, length, __LINE__)).split(QLatin1Char(','));
        // "Math,School" passes with a declared count of 2 and throws with 3. When the text length
        // is 0 or less, the count is not compared at all.
        if (parts.size() != count)
            throwLoadError(__LINE__, "readFileInfoHeader", FileLoadReason::Corrupted, {},
                           std::to_string(count) + " categories are declared, " + std::to_string(parts.size()) +
                               " are written");
        categories.insert(categories.end(), parts.begin(), parts.end());
    }
    // A negative count is no count of pages.
    const qint32 pages = readInt(stream);
    pageCount = pages < 0 ? 0 : static_cast<std::uint64_t>(pages);
    // This is the length of the picture block in bytes, not its size in pixels; the overload below
    // takes it from the map to know how much to read.
    metaData.insert(QLatin1String(PREVIEW_SIZE_KEY), static_cast<int>(readInt(stream)));
}

// Leaves image untouched when there is no picture, or when it is too large or cannot be decoded. A
// block that is declared longer than the rest of the file still throws.
void QvDocumentContentFactory::readFileInfoHeader(QDataStream& stream, QImage& image) const
{
    std::uint64_t pageCount = 0;
    QMap<QString, QVariant> metaData;
    std::vector<QString> categories;
    readFileInfoHeader(stream, pageCount, metaData, categories);
    const int length = metaData.value(QLatin1String(PREVIEW_SIZE_KEY)).toInt();
    if (length <= 0)
        return;
    QByteArray bytes = readBlock(stream, length, __LINE__);
    // The buffer works directly on bytes without a copy, so bytes must outlive both the buffer and
    // the image reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size is known from the picture's header before it is decoded; one too large is not decoded.
    if (!size.isValid() || content::exceedsPictureLimits(size)) {
        if (size.isValid())
            warnAt(kHeaderSource, std::to_string(__LINE__), "readFileInfoHeader",
                   "The preview picture of " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                       " pixels is too large to be shown");
        return;
    }
    const QImage picture = reader.read();
    const int edge = static_cast<int>(std::min<std::int64_t>(previewSize(), content::MAX_PICTURE_SIDE));
    if (picture.isNull() || edge <= 0)
        return;
    // The picture is fitted into a square of that edge, and smaller ones are enlarged: with an
    // edge of 200, both 800 x 400 and 100 x 50 become 200 x 100.
    image = picture.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void QvDocumentContentFactory::extractData(const std::shared_ptr<FileSystem::IPath>&, const DataCallback& callback) const
{
    // No document is loaded here; the callback still runs, with null, so the caller gets its
    // answer.
    callback(nullptr);
}

void QvDocumentContentFactory::extractPreview(const std::shared_ptr<FileSystem::IPath>& path,
                                              const PreviewCallback& callback) const
{
    HeaderReader reader(path, __LINE__, "extractPreview");
    QImage image;
    if (reader.atHeader())
        readFileInfoHeader(reader.stream(), image);
    // Also runs with a null image when the file has no header or no usable picture. If reading
    // throws, the callback is not called.
    callback(image);
}

} // namespace JXV::trovia
