/*
 * Recognises a picture's kind from its leading bytes and re-encodes it for the largest size it is
 * shown at. The kind found first also fixes the format that the result is written in. The pixel
 * count is checked before any decoding, and each step that fails ends in an empty array instead of
 * an error.
 */
#include <Tessel/impl/ImageFitting.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace JXV::worksheet::model {

namespace {

struct Signature
{
    // Hex digits of the leading bytes, two per byte; "424d" stands for the two bytes 0x42 0x4d.
    const char* hex;
    const char* suffix;
    const char* writeFormat;
};

// In the order they are tried; the first that the data starts with decides.
constexpr Signature imageSignatures[] = {
    {"424d", "bmp", "BMP"},
    {"474946383761", "gif", "PNG"},
    {"474946383961", "gif", "PNG"},
    {"ffd8ffdb", "jpg", "JPG"},
    {"ffd8ffe000104a4649460001", "jpg", "JPG"},
    {"ffd8ffee", "jpg", "JPG"},
    {"ffd8ffe1", "jpg", "JPG"},
    {"89504e470d0a1a0a", "png", "PNG"},
    {"49492a00", "tiff", "TIFF"},
    {"4d4d002a", "tiff", "TIFF"},
};

// Width and height are maximised separately, so 100 x 400 and 300 x 200 give 300 x 400. An empty
// list leaves -1 x -1, which makes the resolution negative and so prevents scaling.
QSize largestSize(const QList<QVariant>& sizes)
{
    QSize largest(-1, -1);
    for (const QVariant& value : sizes) {
        const QSize size = value.toSize();
        largest = QSize(std::max(largest.width(), size.width()), std::max(largest.height(), size.height()));
    }
    return largest;
}

// Dots per inch at the size in 1/100 mm, the smaller of both directions; single precision, as the
// stored sizes were measured.
float resolutionAt(const QSize& image, const QSize& display)
{
    // A width of 2540 is 25.4 mm, or one inch, so 600 pixels across it give 600 ppi.
    const float horizontal = float(image.width()) / (float(display.width()) / 1000.0f / 2.54f);
    const float vertical = float(image.height()) / (float(display.height()) / 1000.0f / 2.54f);
    return std::min(horizontal, vertical);
}

QByteArray encodedImage(const QImage& image, const QByteArray& format)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

ImageType imageTypeOf(const QByteArray& data)
{
    for (const Signature& signature : imageSignatures)
        if (data.startsWith(QByteArray::fromHex(signature.hex)))
            return {QString::fromLatin1(signature.suffix), QByteArray(signature.writeFormat)};
    return {QStringLiteral("svg"), QByteArrayLiteral("SVG")};
}

QByteArray fittedImage(const QByteArray& data, const QList<QVariant>& sizes)
{
    const ImageType type = imageTypeOf(data);
    if (type.suffix == QLatin1String("svg"))
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the size without decoding the pixels. The 64-bit product keeps large sides from
    // overflowing int.
    const QSize announced = reader.size();
    if (!announced.isValid() || qint64(announced.width()) * announced.height() > MAX_FITTED_PIXELS)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const float resolution = resolutionAt(image.size(), largestSize(sizes));
    if (resolution > 350.0f) {
        // A picture 2000 pixels wide at 600 ppi becomes 1000 wide; scaledToWidth derives the
        // height from the aspect ratio.
        const double width = std::round(double(image.width()) * 300.0 / double(resolution));
        // A display size of 0 x 0 makes the resolution infinite and the width 0, which ends here.
        if (!(width >= 1.0))
            return {};
        image = image.scaledToWidth(int(width), Qt::SmoothTransformation);
    }
    return encodedImage(image, type.writeFormat);
}

} // namespace JXV::worksheet::model
