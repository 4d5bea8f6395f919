#include <Tessel/impl/TransparencyEffect.h>

#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <QColorSpace>
#include <QRgb>

#include <algorithm>
#include <cmath>

namespace JXV::worksheet::model {

const std::string TransparencyEffect::s_objectTypeID = "TransparencyEffect";

static const serialization::SerializationFactoryRegistrator<TransparencyEffect>
    TransparencyEffectSerializationFactoryRegistrator;

TransparencyEffect::TransparencyEffect(double transparency) : m_transparency(transparency) {}

TransparencyEffect::~TransparencyEffect() = default;

const std::string& TransparencyEffect::objectTypeID() const
{
    return s_objectTypeID;
}

TransparencyEffect& TransparencyEffect::operator=(const ITransparencyEffect& other)
{
    setTransparency(other.transparency());
    return *this;
}

namespace {

// What the painter's opacity does to an alpha: the opacity in 256 steps, turned into a byte factor.
int alphaFactor(double opacity)
{
    return (static_cast<int>(opacity * 256) * 255) >> 8;
}

// alpha * factor / 255, rounded as the painter rounds it; plain arithmetic so the loops vectorise.
inline quint32 scaledAlpha(quint32 alpha, quint32 factor)
{
    const quint32 product = alpha * factor;
    return (product + (product >> 8) + 0x80) >> 8;
}

void scaleAlphas(const QRgb* from, QRgb* to, int width, quint32 factor)
{
    for (int x = 0; x < width; ++x)
        to[x] = (from[x] & RGB_MASK) | (scaledAlpha(from[x] >> 24, factor) << 24);
}

// An opaque line: every pixel gets the same alpha.
void setAlpha(const QRgb* from, QRgb* to, int width, quint32 alpha)
{
    const quint32 alphaBits = alpha << 24;
    for (int x = 0; x < width; ++x)
        to[x] = (from[x] & RGB_MASK) | alphaBits;
}

// What a conversion keeps besides the pixels.
void keepDescription(const QImage& from, QImage& to)
{
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setOffset(from.offset());
    to.setColorSpace(from.colorSpace());
    for (const QString& key : from.textKeys())
        to.setText(key, from.text(key));
}

} // namespace

QImage TransparencyEffect::process(const QImage& image) const
{
    if (image.isNull())
        return QImage();
    // Only the alpha changes: drawing through premultiplied pixels would lose the colour of faint ones.
    const quint32 factor = static_cast<quint32>(alphaFactor(opacity()));
    QImage result;
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        // One pass from the input straight into the result.
        result = QImage(image.size(), QImage::Format_ARGB32);
        if (result.isNull())
            return QImage();
        keepDescription(image, result);
        for (int y = 0; y < result.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
            if (format == QImage::Format_RGB32)
                setAlpha(from, to, result.width(), scaledAlpha(255, factor));
            else
                scaleAlphas(from, to, result.width(), factor);
        }
    } else {
        result = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < result.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            scaleAlphas(line, line, result.width(), factor);
        }
    }
    result.setDevicePixelRatio(image.devicePixelRatioF());
    return result;
}

double TransparencyEffect::transparency() const
{
    return m_transparency;
}

void TransparencyEffect::setTransparency(double transparency)
{
    setAndNotify(m_transparency, transparency, changedSignal());
}

double TransparencyEffect::opacity() const
{
    const double opacity = 1.0 - transparency();
    if (std::isnan(opacity))
        return 1.0;
    return opacity < 0.0 ? 0.0 : std::min(opacity, 1.0);
}

} // namespace JXV::worksheet::model
