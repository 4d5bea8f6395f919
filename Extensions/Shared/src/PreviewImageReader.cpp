/*
 * Picks a parser by document type, loads the file with it and decodes the preview bytes into a
 * picture. readPreviewImageAuto finds the type from the URL and calls readPreviewImage, which
 * decodes what readPreviewImageData returns. The first step that fails decides the error code.
 */
#include <Shared/PreviewImageReader.h>

#include <Shared/CZadozudevInfoHeader.h>
#include <Shared/JXVDocInfo.h>

#include <QBuffer>
#include <QImageReader>

#include <memory>

namespace JxvShared {

Result<QByteArray> PreviewImageReader::readPreviewImageData(DocumentType type, const QUrl& url) const
{
    std::unique_ptr<DocParser> parser;
    switch (type) {
    case DocumentType::jxvdoc:
        parser = JXVDocInfo::initWithUrl(url);
        break;
    case DocumentType::mvd:
        parser = CZadozudevInfoHeader::initWithUrl(url);
        break;
    case DocumentType::unknown:
        return DocumentErrorCode::unknowDocument;
    }
    // Both factories return null only for an empty URL, so that case shares the code of an unknown
    // type.
    if (!parser)
        return DocumentErrorCode::unknowDocument;
    if (!parser->load())
        return DocumentErrorCode::invalidHeader;
    std::optional<QByteArray> bytes = parser->imageData();
    if (!bytes)
        return DocumentErrorCode::noImage;
    return std::move(*bytes);
}

Result<QImage> PreviewImageReader::readPreviewImage(DocumentType type, const QUrl& url) const
{
    const Result<QByteArray> data = readPreviewImageData(type, url);
    if (!data.isSuccess())
        return data.error();
    QBuffer buffer;
    buffer.setData(data.value());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A buffer has no file name to go by, so the bytes themselves must tell the format.
    reader.setDecideFormatFromContent(true);
    // Only JPEG passes, whatever else could be decoded.
    if (reader.format() != "jpeg")
        return DocumentErrorCode::invalidImage;
    // Bytes that begin like a JPEG can still fail to decode, which leaves a null image.
    const QImage image = reader.read();
    if (image.isNull())
        return DocumentErrorCode::invalidImage;
    return image;
}

Result<QImage> PreviewImageReader::readPreviewImageAuto(const QUrl& url) const
{
    return readPreviewImage(documentTypeFrom(url), url);
}

} // namespace JxvShared
