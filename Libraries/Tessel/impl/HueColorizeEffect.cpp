/*
 * Tints a picture by turning each pixel into a gray level and looking that level up in a table of
 * 256 precomputed colours. The table depends on hue, saturation and a gain derived from the
 * brightness and the mean gray level the caller passes in, so it is built once per call. Alpha
 * stays out of the table and is put back per pixel. The three values live in plain members whose
 * setters report through the shared change signal.
 */
#include <Tessel/HueColorizeEffect.h>

#include <Tessel/impl/GrayLevel.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace JXV::worksheet::model {

namespace {

// The largest level a pixel can get that still means anything: 255 times a gain of 255.
constexpr double kMaxLevel = 65025.0;

// The tinted colour of each gray level (0 to 255), alpha left 0.
using ToneTable = std::array<QRgb, 256>;

// The table moves the floating point work out of the pixel loop, which then needs one lookup per
// pixel.
ToneTable makeToneTable(QRgb tint, bool hueOnly, double gain)
{
    const int tintRed = qRed(tint);
    const int tintGreen = qGreen(tint);
    const int tintBlue = qBlue(tint);
    ToneTable table{};
    for (int gray = 0; gray < 256; ++gray) {
        // The old hue-only form ignores the gain and uses a fixed factor, in single precision:
        // gray 100 gives 150 and gray 200 gives 300, which the channel step later limits.
        const double level = hueOnly ? static_cast<double>(static_cast<float>(gray) * 1.5f) : gray * gain;
        // The clamp keeps the cast to int defined and the product below in range: at most 65025 *
        // 255 = 16581375, which fits an int.
        const int t = static_cast<int>(std::clamp(level, 0.0, kMaxLevel));
        // Integer division truncates: a level of 200 with a tint channel of 128 gives 25600 / 255
        // = 100. Levels over 255 are cut off per channel, so strong gains brighten the weaker
        // channels further.
        const auto channel = [t](int tintChannel) { return std::min(t * tintChannel / 255, 255); };
        table[static_cast<std::size_t>(gray)] = qRgba(channel(tintRed), channel(tintGreen), channel(tintBlue), 0);
    }
    return table;
}

} // namespace

const std::string HueColorizeEffect::s_objectTypeID = "HueColorizeEffect";

static const serialization::SerializationFactoryRegistrator<HueColorizeEffect>
    HueColorizeEffectSerializationFactoryRegistrator;

HueColorizeEffect::HueColorizeEffect(double hue, double saturation, double brightness)
    : m_hueValue(hue), m_saturationValue(saturation), m_brightnessValue(brightness)
{
}

HueColorizeEffect::HueColorizeEffect(const QColor& color)
    : HueColorizeEffect(color.hueF(), color.saturationF(), color.valueF())
{
}

HueColorizeEffect::~HueColorizeEffect() = default;

const std::string& HueColorizeEffect::objectTypeID() const
{
    return s_objectTypeID;
}

HueColorizeEffect& HueColorizeEffect::operator=(const IHueColorizeEffect& other)
{
    // Lives until the function returns, so the setters' notifications are held back while the
    // values are only partly copied.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setHueValue(other.hueValue());
    setSaturationValue(other.saturationValue());
    setBrightnessValue(other.brightnessValue());
    return *this;
}

QImage HueColorizeEffect::process(const QImage& image, double meanGrayLevel) const
{
    if (image.isNull())
        return image;
    // A deep copy: the loop below writes into the pixels, and the caller's picture must stay as it
    // is.
    QImage result = image.copy();
    const QImage::Format format = result.format();
    // The loop reads each pixel as a 32-bit QRgb, so any other format is converted first.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        result.convertTo(QImage::Format_ARGB32_Premultiplied);

    const bool hueOnly = useOldHueOnlyFormat();
    const QRgb tint = QColor::fromHsvF(m_hueValue, hueOnly ? 1.0 : m_saturationValue, 1.0, 1.0).rgba();
    double gain = 1.0;
    // With brightness 0.5 and a mean of 100 the gain is 1.275, so gray 100 becomes level 127. A
    // mean of 0 or NaN fails the test and leaves the gain at 1.
    if (meanGrayLevel > 0.0)
        gain = m_brightnessValue * 255.0 / meanGrayLevel;
    // A very small mean can push the quotient to infinity, and a non-finite brightness carries
    // through as well.
    if (!std::isfinite(gain))
        gain = 1.0;
    const ToneTable tones = makeToneTable(tint, hueOnly, gain);

    const bool premultiplied = result.format() == QImage::Format_ARGB32_Premultiplied;
    const bool keepAlpha = result.hasAlphaChannel();
    // QImage's size getters are calls into Qt: read once, not per pixel.
    const int width = result.width();
    const int height = result.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel = line[x];
            const int alpha = keepAlpha ? qAlpha(pixel) : 255;
            // Premultiplied channels are dimmed by their alpha, so the gray level must be taken
            // from the restored colour. At alpha 255 both forms are equal and the conversion is
            // skipped.
            if (premultiplied && alpha != 255)
                pixel = qUnpremultiply(pixel);
            // Table entries have alpha 0, so a plain OR sets the pixel's own alpha.
            const QRgb toned = tones[static_cast<std::size_t>(grayLevel(pixel))] | (static_cast<QRgb>(alpha) << 24);
            line[x] = premultiplied && alpha != 255 ? qPremultiply(toned) : toned;
        }
    }
    return result;
}

double HueColorizeEffect::hueValue() const
{
    return m_hueValue;
}

void HueColorizeEffect::setHueValue(double hue)
{
    setAndNotify(m_hueValue, hue, changedSignal());
}

double HueColorizeEffect::saturationValue() const
{
    return m_saturationValue;
}

void HueColorizeEffect::setSaturationValue(double saturation)
{
    setAndNotify(m_saturationValue, saturation, changedSignal());
}

double HueColorizeEffect::brightnessValue() const
{
    return m_brightnessValue;
}

void HueColorizeEffect::setBrightnessValue(double brightness)
{
    setAndNotify(m_brightnessValue, brightness, changedSignal());
}

bool HueColorizeEffect::useOldHueOnlyFormat() const
{
    // A negative saturation or brightness serves as a marker for the old form; process then uses
    // full saturation and the fixed factor.
    return m_saturationValue < 0.0 || m_brightnessValue < 0.0;
}

} // namespace JXV::worksheet::model
