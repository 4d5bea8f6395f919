#include <Tessel/impl/PictureAlpha.h>

#include <QRgba64>

#include <algorithm>

namespace JXV::worksheet::model {

namespace {

// Whether any pixel of image, read as Pixel, is not opaque.
template <class Pixel, class IsOpaque>
bool anyTranslucentPixel(const QImage& image, IsOpaque isOpaque)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const Pixel*>(image.constScanLine(y));
        if (!std::all_of(line, line + image.width(), isOpaque))
            return true;
    }
    return false;
}

} // namespace

bool keepsAlphaChannel(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const auto opaque = [](QRgb pixel) { return qAlpha(pixel) == 255; };
    // Premultiplying keeps each alpha as it is: those formats are read in place, not copied.
    switch (image.format()) {
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return anyTranslucentPixel<QRgba64>(image, [](QRgba64 pixel) { return pixel.isOpaque(); });
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return anyTranslucentPixel<QRgb>(image, opaque);
    case QImage::Format_ARGB6666_Premultiplied:
    case QImage::Format_ARGB4444_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_A2RGB30_Premultiplied:
        return anyTranslucentPixel<QRgb>(image.convertToFormat(QImage::Format_ARGB32), opaque);
    default:
        return true;
    }
}

} // namespace JXV::worksheet::model
