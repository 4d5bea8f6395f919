// PreviewImageReader, which reads the preview picture of a worksheet file without the host.
#pragma once

#include <Shared/DocumentTypes.h>

#include <QByteArray>
#include <QImage>
#include <QUrl>

namespace JxvShared {

// Reads the preview picture of a worksheet file without the host. Stateless: make one per request.
class PreviewImageReader
{
public:
    // The decoded preview; only JPEG passes.
    Result<QImage> readPreviewImage(DocumentType type, const QUrl& url) const;
    Result<QByteArray> readPreviewImageData(DocumentType type, const QUrl& url) const;
    Result<QImage> readPreviewImageAuto(const QUrl& url) const;
};

} // namespace JxvShared
