/*
 * Reads a file's preview picture, finds the largest size of the same proportions within the
 * request, and answers with a block that paints the picture at that size.
 */
#include <Iconette/ThumbnailLogic.h>

#include <Shared/PreviewImageReader.h>

namespace Iconette {

QSizeF ThumbnailLogic::contextSizeFor(const QSizeF& maximumSize, const QSizeF& imageSize)
{
    // A zero side would be a divisor below, so such an image gets an empty size.
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return QSizeF(0, 0);
    const double widthRatio = maximumSize.width() / imageSize.width();
    const double heightRatio = maximumSize.height() / imageSize.height();
    // The smaller ratio keeps both sides within the limit: 800x600 in 256x256 gives 0.32 and about
    // 0.427, so the result is 256x192.
    const double scale = heightRatio < widthRatio ? heightRatio : widthRatio;
    return {imageSize.width() * scale, imageSize.height() * scale};
}

void ThumbnailLogic::provideThumbnail(const ThumbnailRequest& request, const ThumbnailHandler& handler) const
{
    const JxvShared::DocumentType type = JxvShared::documentTypeFrom(request.fileURL);
    const JxvShared::Result<QImage> image = JxvShared::PreviewImageReader().readPreviewImage(type, request.fileURL);
    if (!image.isSuccess()) {
        handler(std::nullopt, JxvShared::toPlatformError(image.error()));
        return;
    }
    const QImage picture = image.value();
    const QSizeF contextSize = contextSizeFor(request.maximumSize, picture.size());
    // The block captures by value because it may run after these locals are gone.
    handler(ThumbnailReply{contextSize,
                           [picture, contextSize](QPainter& painter) {
                               painter.drawImage(QRectF(QPointF(0, 0), contextSize), picture);
                               return true;
                           }},
            std::nullopt);
}

} // namespace Iconette
