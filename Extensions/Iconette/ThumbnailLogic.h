// ThumbnailLogic, which answers a thumbnail request once with a scaled reply or an error.
#pragma once

#include <Shared/DocumentTypes.h>

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QUrl>

#include <functional>
#include <optional>

namespace Iconette {

struct ThumbnailRequest
{
    QUrl fileURL;
    // Largest allowed size, in points.
    QSizeF maximumSize;
};

// A reply of contextSize whose content is drawn later, when the platform calls drawingBlock with
// a painter on the current context; the block holds the image until then.
struct ThumbnailReply
{
    QSizeF contextSize;
    std::function<bool(QPainter&)> drawingBlock;
};

using ThumbnailHandler = std::function<void(std::optional<ThumbnailReply>, std::optional<JxvShared::DocumentError>)>;

// The thumbnail extension's work, apart from the platform: reads the file's preview and answers the
// handler exactly once, before returning.
class ThumbnailLogic
{
public:
    // The image scaled by the smaller of the two ratios, not capped at 1: a small preview grows
    // until it touches the limit.
    static QSizeF contextSizeFor(const QSizeF& maximumSize, const QSizeF& imageSize);

    void provideThumbnail(const ThumbnailRequest& request, const ThumbnailHandler& handler) const;
};

} // namespace Iconette
