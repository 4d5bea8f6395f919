// PreviewLogic, which fills a preview view with one image view, or reports an error.
#pragma once

#include <Shared/DocumentTypes.h>

#include <QImage>
#include <QRectF>
#include <QUrl>

#include <functional>
#include <optional>

namespace Glancer {

// An image view as the preview controller adds it to its view.
struct ImageViewSettings
{
    // Proportionally up or down: the image keeps its aspect ratio and fits the view.
    static constexpr int SCALE_PROPORTIONALLY_UP_OR_DOWN = 3;
    // Width-sizable (2) plus height-sizable (16): the view follows its parent's size.
    static constexpr int WIDTH_AND_HEIGHT_SIZABLE = 18;

    QImage image;
    int imageScaling = SCALE_PROPORTIONALLY_UP_OR_DOWN;
    QRectF frame;
    int autoresizingMask = WIDTH_AND_HEIGHT_SIZABLE;
};

// The controller's view as the logic sees it.
class PreviewViewSink
{
public:
    virtual ~PreviewViewSink() = default;
    virtual QRectF bounds() const = 0;
    virtual void addSubview(const ImageViewSettings& imageView) = 0;
};

using PreviewHandler = std::function<void(std::optional<JxvShared::DocumentError>)>;

// The preview extension's work, apart from the platform: on success one image view covering the
// controller's view; on failure nothing is added. The handler is called exactly once.
class PreviewLogic
{
public:
    static const char* const NIB_NAME; // "PreviewViewController"

    void preparePreview(const QUrl& url, PreviewViewSink& view, const PreviewHandler& handler) const;
};

} // namespace Glancer
