// Quick Look's preview controller: the shared logic decides, this file only turns its image view
// and error into AppKit's. Built on macOS only.
#import <AppKit/AppKit.h>
#import <Quartz/Quartz.h>

#include <Glancer/PreviewLogic.h>

@interface PreviewViewController : NSViewController <QLPreviewingController>
@end

namespace {

class ControllerView : public Glancer::PreviewViewSink
{
public:
    explicit ControllerView(NSView* view) : m_view(view) {}

    QRectF bounds() const override
    {
        const NSRect rect = m_view.bounds;
        return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }

    void addSubview(const Glancer::ImageViewSettings& settings) override
    {
        CGImageRef cgImage = settings.image.toCGImage();
        NSImage* image = [[NSImage alloc] initWithCGImage:cgImage size:NSZeroSize];
        CGImageRelease(cgImage);
        NSImageView* imageView = [NSImageView imageViewWithImage:image];
        [imageView setImageScaling:static_cast<NSImageScaling>(settings.imageScaling)];
        [imageView setFrame:NSMakeRect(settings.frame.x(), settings.frame.y(), settings.frame.width(), settings.frame.height())];
        [imageView setAutoresizingMask:static_cast<NSAutoresizingMaskOptions>(settings.autoresizingMask)];
        [m_view addSubview:imageView];
    }

private:
    NSView* m_view;
};

} // namespace

@implementation PreviewViewController

- (NSString*)nibName
{
    return @(Glancer::PreviewLogic::NIB_NAME);
}

- (void)preparePreviewOfFileAtURL:(NSURL*)url completionHandler:(void (^)(NSError* _Nullable))handler
{
    ControllerView view(self.view);
    Glancer::PreviewLogic().preparePreview(QUrl::fromNSURL(url), view,
                                           [handler](std::optional<JxvShared::DocumentError> error) {
                                               handler(error ? [NSError errorWithDomain:error->domain.toNSString()
                                                                                   code:error->code
                                                                               userInfo:nil]
                                                             : nil);
                                           });
}

@end
