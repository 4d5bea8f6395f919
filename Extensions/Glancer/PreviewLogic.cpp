/*
 * Turns a document URL into one image view that fills the sink's bounds, and calls the handler
 * last whether or not a picture was found.
 */
#include <Glancer/PreviewLogic.h>

#include <Shared/PreviewImageReader.h>

namespace Glancer {

const char* const PreviewLogic::NIB_NAME = "PreviewViewController";

void PreviewLogic::preparePreview(const QUrl& url, PreviewViewSink& view, const PreviewHandler& handler) const
{
    const JxvShared::DocumentType type = JxvShared::documentTypeFrom(url);
    const JxvShared::Result<QImage> image = JxvShared::PreviewImageReader().readPreviewImage(type, url);
    if (!image.isSuccess()) {
        handler(JxvShared::toPlatformError(image.error()));
        return;
    }
    ImageViewSettings imageView;
    imageView.image = image.value();
    imageView.frame = view.bounds();
    // Added before the handler reports success, because a handler may use the view at once.
    view.addSubview(imageView);
    handler(std::nullopt);
}

} // namespace Glancer
