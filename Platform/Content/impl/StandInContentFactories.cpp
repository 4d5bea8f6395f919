/*
 * Turns picture, font and text files into contents whose values are loaded on demand. The
 * constructors hand the base class a type name, the accepted suffixes and 128 as the unscaled
 * preview size. Creating a content merely wraps two value holders; file access happens in the
 * extract methods, which go through one size-capped read and answer through their callback. A file
 * that cannot be used is answered with an empty value instead of an exception from this code.
 */
#include <Content/impl/StandInContentFactories.h>

#include <Content/PictureLimits.h>

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace JXV::content {

namespace {

// Files read whole are capped; pictures are also checked for their size before they are decoded.
constexpr std::int64_t kMaxFileBytes = std::int64_t(64) * 1024 * 1024;

// A missing path and a file above the cap both give null, so callers test one pointer. A file of
// exactly 67108864 bytes still passes, because the comparison is strict.
std::shared_ptr<QByteArray> readCapped(const std::shared_ptr<FileSystem::IPath>& path)
{
    if (!path || path->size() > kMaxFileBytes)
        return nullptr;
    // The file may have grown since its size was checked, so the limit goes along with the read.
    return path->readAll(kMaxFileBytes);
}

// A null picture for bytes that hold none or one too large to decode.
QImage decodePicture(const std::shared_ptr<FileSystem::IPath>& path)
{
    auto bytes = readCapped(path);
    if (!bytes)
        return {};
    // QBuffer works on the array it points to without owning it, so bytes has to outlive both
    // buffer and reader.
    QBuffer buffer(bytes.get());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is reported without decoding the pixels, so an oversized picture is turned down
    // before memory is spent on it. A format that cannot report its size yields an invalid one and
    // is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || exceedsPictureLimits(size))
        return {};
    return reader.read();
}

} // namespace

ImageContentFactory::ImageContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration)
    : AbstractContentFactory(IMAGE_CONTENT_TYPE, configuration, FILE_EXTENSIONS, true, 128)
{
}

// The two paths stay unused here: the base class sets them on the finished content.
std::shared_ptr<IContent> ImageContentFactory::createContentInternally(
    const QString& name, const std::shared_ptr<FileSystem::IPath>&, const std::shared_ptr<FileSystem::IPath>&,
    const std::shared_ptr<VariableData<QImage>>& data, const std::shared_ptr<VariableData<QImage>>& preview, bool) const
{
    return std::make_shared<AbstractDataContent<QImage, QImage>>(IMAGE_CONTENT_TYPE, name, data, preview);
}

void ImageContentFactory::extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const
{
    callback(decodePicture(path));
}

void ImageContentFactory::extractPreview(const std::shared_ptr<FileSystem::IPath>& path,
                                         const PreviewCallback& callback) const
{
    const QImage picture = decodePicture(path);
    // The 64-bit preview size is clamped before it is narrowed to int. A preview size of 0 makes
    // edge 0, which the next check answers with a null picture.
    const int edge = static_cast<int>(std::min<std::int64_t>(previewSize(), MAX_PICTURE_SIDE));
    if (picture.isNull() || edge <= 0)
        callback(QImage());
    else
        callback(picture.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

FontContentFactory::FontContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration)
    : AbstractContentFactory(FONT_CONTENT_TYPE, configuration, {"ttf", "otf"}, true, 128)
{
}

std::shared_ptr<IContent> FontContentFactory::createContentInternally(
    const QString& name, const std::shared_ptr<FileSystem::IPath>&, const std::shared_ptr<FileSystem::IPath>&,
    const std::shared_ptr<VariableData<std::vector<unsigned char>>>& data,
    const std::shared_ptr<VariableData<QImage>>& preview, bool) const
{
    return std::make_shared<AbstractDataContent<std::vector<unsigned char>, QImage>>(FONT_CONTENT_TYPE, name, data,
                                                                                    preview);
}

// An empty file and an unusable one both deliver an empty vector, so the receiver cannot tell them
// apart.
void FontContentFactory::extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const
{
    const auto bytes = readCapped(path);
    if (bytes)
        callback(std::vector<unsigned char>(bytes->begin(), bytes->end()));
    else
        callback({});
}

TextContentFactory::TextContentFactory(const std::shared_ptr<IApplicationConfiguration>& configuration)
    : AbstractContentFactory(TEXT_CONTENT_TYPE, configuration, {"txt"}, true, 128)
{
}

std::shared_ptr<IContent> TextContentFactory::createContentInternally(
    const QString& name, const std::shared_ptr<FileSystem::IPath>&, const std::shared_ptr<FileSystem::IPath>&,
    const std::shared_ptr<VariableData<QString>>& data, const std::shared_ptr<VariableData<QString>>& preview,
    bool) const
{
    return std::make_shared<TextContent>(name, data, preview);
}

void TextContentFactory::extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const
{
    const auto bytes = readCapped(path);
    callback(bytes ? QString::fromUtf8(*bytes) : QString());
}

// The whole file is read and decoded before the cut, so a file above the cap has no preview
// either.
void TextContentFactory::extractPreview(const std::shared_ptr<FileSystem::IPath>& path,
                                        const PreviewCallback& callback) const
{
    const auto bytes = readCapped(path);
    callback(bytes ? QString::fromUtf8(*bytes).left(PREVIEW_LENGTH) : QString());
}

} // namespace JXV::content
