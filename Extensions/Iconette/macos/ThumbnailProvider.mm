// Quick Look's thumbnail provider: hands the request to the shared logic and turns its answer into
// a reply or an error. Built on macOS only.
#import <AppKit/AppKit.h>
#import <QuickLookThumbnailing/QuickLookThumbnailing.h>

#include <Iconette/ThumbnailLogic.h>

#include <QPainter>

@interface ThumbnailProvider : QLThumbnailProvider
@end

namespace {

NSError* platformError(const JxvShared::DocumentError& error)
{
    return [NSError errorWithDomain:error.domain.toNSString() code:error.code userInfo:nil];
}

} // namespace

@implementation ThumbnailProvider

- (void)provideThumbnailForFileRequest:(QLFileThumbnailRequest*)request
                     completionHandler:(void (^)(QLThumbnailReply* _Nullable, NSError* _Nullable))handler
{
    const Iconette::ThumbnailRequest logicRequest{QUrl::fromNSURL(request.fileURL),
                                                  QSizeF(request.maximumSize.width, request.maximumSize.height)};
    Iconette::ThumbnailLogic().provideThumbnail(
        logicRequest, [handler](std::optional<Iconette::ThumbnailReply> reply, std::optional<JxvShared::DocumentError> error) {
            if (!reply) {
                handler(nil, platformError(*error));
                return;
            }
            const CGSize size = CGSizeMake(reply->contextSize.width(), reply->contextSize.height());
            auto draw = reply->drawingBlock;
            handler([QLThumbnailReply replyWithContextSize:size
                                currentContextDrawingBlock:^BOOL {
                                    // Draw through Qt into an image, then into the current context.
                                    QImage canvas(qRound(size.width), qRound(size.height), QImage::Format_ARGB32_Premultiplied);
                                    canvas.fill(Qt::transparent);
                                    QPainter painter(&canvas);
                                    const bool drawn = draw(painter);
                                    painter.end();
                                    CGImageRef cgImage = canvas.toCGImage();
                                    NSImage* image = [[NSImage alloc] initWithCGImage:cgImage size:size];
                                    CGImageRelease(cgImage);
                                    [image drawInRect:NSMakeRect(0, 0, size.width, size.height)];
                                    return drawn;
                                }],
                    nil);
        });
}

@end
