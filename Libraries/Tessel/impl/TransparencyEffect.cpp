#include <Tessel/impl/TransparencyEffect.h>

#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <QRgb>

#include <algorithm>
#include <array>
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

// What the painter's opacity does to an alpha: the opacity in 256 steps, then a byte factor, so a
// picture keeps the alphas a drawing at that opacity gives it.
std::array<uchar, 256> scaledAlphas(double opacity)
{
    const int factor = (static_cast<int>(opacity * 256) * 255) >> 8;
    std::array<uchar, 256> alphas{};
    for (int alpha = 0; alpha < 256; ++alpha) {
        const int product = alpha * factor;
        alphas[static_cast<std::size_t>(alpha)] = static_cast<uchar>((product + (product >> 8) + 0x80) >> 8);
    }
    return alphas;
}

} // namespace

QImage TransparencyEffect::process(const QImage& image) const
{
    if (image.isNull())
        return QImage();
    // Only the alpha changes: drawing through premultiplied pixels would lose the colour of faint ones.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    result.setDevicePixelRatio(image.devicePixelRatioF());
    const std::array<uchar, 256> alphas = scaledAlphas(opacity());
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = (line[x] & RGB_MASK) | (QRgb{alphas[qAlpha(line[x])]} << 24);
    }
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
