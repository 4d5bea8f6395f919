/*
 * Applies a fixed chain of effects to a picture: crop, mirror, near-white removal, colorizing,
 * transparency and finally a resolution limit for the display size. Optional effects are held by
 * shared pointer, and a subscription to each one's change signal passes its changes on as changes
 * of the pipeline. Setting, copying and resetting effects all go through setEffect and
 * removeEffect, which keep pointer, subscription and notification in step. The signature key
 * describes the current settings as text.
 */
#include <Tessel/impl/ImageEffectsPipeline.h>

#include <Tessel/CropEffect.h>
#include <Tessel/impl/GrayLevel.h>
#include <Tessel/impl/PictureAlpha.h>
#include <Tessel/HueColorizeEffect.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TransparencyEffect.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace JXV::worksheet::model {

namespace {

// Pictures finer than this at their display size are reduced to kTargetPpi.
constexpr float kMaxPpi = 350.0f;
// The gap between the two values leaves a picture at 340 ppi untouched, while one at 360 ppi is
// reduced to 300.
constexpr std::int64_t kTargetPpi = 300;
// A pixel whose red + green + blue reaches this counts as near-white.
constexpr int kNearWhiteSum = 720;

// Near-white pixels of an opaque picture get alpha 0 and keep their colour channels; in place where
// the picture's pixels are not shared.
void clearNearWhite(QImage& opaque)
{
    // In this format the channels are not premultiplied, so a pixel can have alpha 0 and still
    // keep its colour.
    opaque.convertTo(QImage::Format_ARGB32);
    const int width = opaque.width();
    const int height = opaque.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            // The sum decides, not the single channels: (255, 255, 210) reaches 720 and is
            // cleared, while (239, 240, 240) gives 719 and stays.
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) >= kNearWhiteSum)
                line[x] = pixel & RGB_MASK;
        }
    }
}

// The alpha-weighted mean gray level of the pixels whose gray sum is 32 or more; NaN when none
// counts. Summed exactly in integers: weight alpha / 255 cancels out of the quotient.
double weightedMeanGrayLevel(const QImage& image)
{
    const QImage::Format format = image.format();
    // The three 32-bit formats are read directly and share the pixels; others are converted so
    // that a line can be read as QRgb.
    const QImage copy = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                                format == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool weighted = copy.hasAlphaChannel();
    const bool premultiplied = copy.format() == QImage::Format_ARGB32_Premultiplied;
    std::uint64_t levels = 0;
    std::uint64_t weights = 0;
    const int width = copy.width();
    const int height = copy.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel = line[x];
            const int alpha = weighted ? qAlpha(pixel) : 255;
            // A fully transparent pixel would add no weight, and its colour cannot be recovered
            // from premultiplied data.
            if (alpha == 0)
                continue;
            if (premultiplied && alpha != 255)
                pixel = qUnpremultiply(pixel);
            const int sum = graySum(pixel);
            // Such a sum would give level 0; leaving it out keeps black areas from pulling the
            // mean down.
            if (sum < 32)
                continue;
            // Level 100 at alpha 255 and level 200 at alpha 51 give (25500 + 10200) / 306, about
            // 116.7.
            levels += static_cast<std::uint64_t>(sum / 32) * static_cast<std::uint64_t>(alpha);
            weights += static_cast<std::uint64_t>(alpha);
        }
    }
    // With no counted pixel this is 0.0 / 0.0, so NaN; the colorize effect's test for a mean above
    // 0 then fails and its gain stays 1.
    return static_cast<double>(levels) / static_cast<double>(weights);
}

// The smaller of the two resolutions in pixels per inch, in single precision; display sizes are in
// 1/1000 cm. Nothing when a display side is 0 or less or the resolution is not finite.
std::optional<float> displayResolution(const QSize& pixels, const QSize& displaySize)
{
    if (displaySize.width() <= 0 || displaySize.height() <= 0)
        return std::nullopt;
    // A width of 3000 pixels shown at 10160 units is 10.16 cm or 4 inches, so 750 ppi.
    const float horizontal =
        static_cast<float>(pixels.width()) / (static_cast<float>(displaySize.width()) / 1000.0f / 2.54f);
    const float vertical =
        static_cast<float>(pixels.height()) / (static_cast<float>(displaySize.height()) / 1000.0f / 2.54f);
    // Taking the smaller value keeps the reduction from pushing the coarser direction below the
    // target.
    const float resolution = std::min(horizontal, vertical);
    if (!std::isfinite(resolution))
        return std::nullopt;
    return resolution;
}

QImage limitResolution(const QImage& image, const QSize& displaySize)
{
    const std::optional<float> resolution = displayResolution(image.size(), displaySize);
    if (!resolution || *resolution <= kMaxPpi)
        return image;
    // At 500 ppi a width of 3000 becomes 3000 * 300 / 500 = 1800. The product is formed in 64
    // bits, as a large width times 300 could overflow an int.
    const float product = static_cast<float>(static_cast<std::int64_t>(image.width()) * kTargetPpi);
    // At least one pixel: a tiny display size must not give a null picture.
    const long width = std::max(1L, std::lround(product / *resolution));
    // The height follows in proportion, so the picture keeps its shape.
    return image.scaledToWidth(static_cast<int>(width), Qt::SmoothTransformation);
}

std::string edgeText(std::int64_t start, std::int64_t length)
{
    // The last coordinate inside the range: start 10 with length 5 gives 14. The 64-bit parameters
    // keep extreme rectangles from overflowing.
    return std::to_string(start + length - 1);
}

} // namespace

const std::string ImageEffectsPipeline::s_objectTypeID = "ImageEffectsPipeline";

static const serialization::SerializationFactoryRegistrator<ImageEffectsPipeline>
    ImageEffectsPipelineSerializationFactoryRegistrator;

ImageEffectsPipeline::ImageEffectsPipeline() = default;

ImageEffectsPipeline::~ImageEffectsPipeline() = default;

const std::string& ImageEffectsPipeline::objectTypeID() const
{
    return s_objectTypeID;
}

void ImageEffectsPipeline::assignFrom(const serialization::ISerializationObject* other)
{
    // Copies the effects, where the property-wise form would share them.
    if (const auto* pipeline = dynamic_cast<const IImageEffectsPipeline*>(other))
        *this = *pipeline;
    else
        AbstractSerializationPropContainer::assignFrom(other);
}

QImage ImageEffectsPipeline::process(const QImage& image, const QSize& displaySize)
{
    if (image.isNull())
        return image;
    QImage result = image;
    // Cropping comes before mirroring, so the crop rectangle refers to the unmirrored picture.
    if (m_cropEffect)
        result = m_cropEffect->process(result);
    if (m_mirrorHorizontally || m_mirrorVertically)
        result = std::move(result).mirrored(m_mirrorHorizontally, m_mirrorVertically); // in place when unshared
    // Must run before colorizing, which would tint white areas so that they might no longer count
    // as near-white. The colorize step keeps the alpha 0 set here.
    if (m_showAsTransparent && !keepsAlphaChannel(result))
        clearNearWhite(result);
    // The mean comes from the original image rather than from result, so changing the crop or
    // clearing white areas does not shift the tint's brightness.
    if (m_showColorizeEffect && m_hueColorizeEffect)
        result = m_hueColorizeEffect->process(result, meanGrayLevel(image));
    if (m_transparencyEffect)
        result = m_transparencyEffect->process(result);
    // Measured on the cropped picture, since that is what fills the display size.
    return limitResolution(result, displaySize);
}

double ImageEffectsPipeline::meanGrayLevel(const QImage& image)
{
    // Computed from the first picture passed and then reused without looking at later arguments,
    // so process expects the same source picture each time. A NaN result is kept as well and not
    // computed again.
    if (!m_meanGrayLevel)
        m_meanGrayLevel = weightedMeanGrayLevel(image);
    return *m_meanGrayLevel;
}

ImageEffectsPipeline& ImageEffectsPipeline::operator=(const IImageEffectsPipeline& other)
{
    if (&other == this)
        return *this;
    // Only the general change signal is delayed here; the separate crop signal is not covered by
    // this delayer.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setMirrorHorizontally(other.mirrorHorizontally());
    setMirrorVertically(other.mirrorVertically());
    setShowAsTransparent(other.showAsTransparent());
    setShowColorizeEffect(other.showColorizeEffect());

    // If a crop effect is already held, setCropEffect copies the values into it. Otherwise a new
    // object is built, because passing the other pipeline's pointer would make both share one
    // effect. The two blocks below follow the same pattern.
    if (const auto crop = other.cropEffect())
        setCropEffect(m_cropEffect ? crop : std::make_shared<CropEffect>(crop->cropRect(), crop->referenceImageSize()));
    else
        resetCropEffect();
    if (const auto hue = other.hueColorizeEffect())
        setHueColorizeEffect(m_hueColorizeEffect ? hue
                                                 : std::make_shared<HueColorizeEffect>(
                                                       hue->hueValue(), hue->saturationValue(), hue->brightnessValue()));
    else
        resetHueColorizeEffect();
    if (const auto transparency = other.transparencyEffect())
        setTransparencyEffect(m_transparencyEffect ? transparency
                                                   : std::make_shared<TransparencyEffect>(transparency->transparency()));
    else
        resetTransparencyEffect();
    return *this;
}

void ImageEffectsPipeline::reset()
{
    // Groups the notifications of all the steps below, so the general signal is held back until
    // the pipeline is fully cleared.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setMirrorHorizontally(false);
    setMirrorVertically(false);
    setShowAsTransparent(false);
    setShowColorizeEffect(false);
    resetCropEffect();
    resetHueColorizeEffect();
    resetTransparencyEffect();
}

bool ImageEffectsPipeline::hasSomethingToReset(bool countShowAsTransparent) const
{
    // A held effect counts by its presence, even if it alters nothing: a crop of the full image
    // can be reset although isCropped is false for it. The argument lets callers leave the
    // transparency flag out.
    return m_mirrorHorizontally || m_mirrorVertically || m_showColorizeEffect ||
           (m_showAsTransparent && countShowAsTransparent) || m_cropEffect || m_hueColorizeEffect ||
           m_transparencyEffect;
}

bool ImageEffectsPipeline::mirrorHorizontally() const
{
    return m_mirrorHorizontally;
}

void ImageEffectsPipeline::setMirrorHorizontally(bool mirror)
{
    setAndNotify(m_mirrorHorizontally, mirror, changedSignal());
}

bool ImageEffectsPipeline::mirrorVertically() const
{
    return m_mirrorVertically;
}

void ImageEffectsPipeline::setMirrorVertically(bool mirror)
{
    setAndNotify(m_mirrorVertically, mirror, changedSignal());
}

bool ImageEffectsPipeline::showAsTransparent() const
{
    return m_showAsTransparent;
}

void ImageEffectsPipeline::setShowAsTransparent(bool transparent)
{
    setAndNotify(m_showAsTransparent, transparent, changedSignal());
}

bool ImageEffectsPipeline::showColorizeEffect() const
{
    return m_showColorizeEffect;
}

void ImageEffectsPipeline::setShowColorizeEffect(bool colorize)
{
    setAndNotify(m_showColorizeEffect, colorize, changedSignal());
}

std::shared_ptr<ICropEffect> ImageEffectsPipeline::cropEffect() const
{
    return m_cropEffect;
}

void ImageEffectsPipeline::setCropEffect(std::shared_ptr<ICropEffect> effect)
{
    setEffect(m_cropEffect, std::move(effect), m_cropSubscription, &ImageEffectsPipeline::emitCropChanged);
}

void ImageEffectsPipeline::resetCropEffect()
{
    removeEffect(m_cropEffect, m_cropSubscription, &ImageEffectsPipeline::emitCropChanged);
}

std::shared_ptr<IHueColorizeEffect> ImageEffectsPipeline::hueColorizeEffect() const
{
    return m_hueColorizeEffect;
}

void ImageEffectsPipeline::setHueColorizeEffect(std::shared_ptr<IHueColorizeEffect> effect)
{
    setEffect(m_hueColorizeEffect, std::move(effect), m_hueSubscription, &ImageEffectsPipeline::emitChanged);
}

void ImageEffectsPipeline::resetHueColorizeEffect()
{
    removeEffect(m_hueColorizeEffect, m_hueSubscription, &ImageEffectsPipeline::emitChanged);
}

std::shared_ptr<ITransparencyEffect> ImageEffectsPipeline::transparencyEffect() const
{
    return m_transparencyEffect;
}

void ImageEffectsPipeline::setTransparencyEffect(std::shared_ptr<ITransparencyEffect> effect)
{
    setEffect(m_transparencyEffect, std::move(effect), m_transparencySubscription, &ImageEffectsPipeline::emitChanged);
}

void ImageEffectsPipeline::resetTransparencyEffect()
{
    removeEffect(m_transparencyEffect, m_transparencySubscription, &ImageEffectsPipeline::emitChanged);
}

// Puts an effect in place in one of three ways: a null pointer removes the held one, a first
// effect is adopted and shared with the caller, and a later one only has its values copied. After
// a copy the getter still returns the earlier object, so pointers handed out before stay valid and
// connected.
template <class Effect>
void ImageEffectsPipeline::setEffect(std::shared_ptr<Effect>& held, std::shared_ptr<Effect> effect,
                                     nod::scoped_connection& subscription, Notify notify)
{
    // Also covers the case where both are empty, so nothing is reported.
    if (effect == held)
        return;
    if (!effect)
        return removeEffect(held, subscription, notify);
    if (held) {
        // The held effect's own change signal drives the pipeline's signals.
        *held = *effect;
        // Returns without calling notify, which would report the same change a second time.
        return;
    }
    held = std::move(effect);
    // The connection is held by a member of the pipeline because the lambda captures this; an
    // effect shared with others may outlive the pipeline. The member pointer notify selects the
    // plain or the crop-specific signal.
    subscription = held->changedSignal().connect([this, notify] { (this->*notify)(); });
    (this->*notify)();
}

template <class Effect>
void ImageEffectsPipeline::removeEffect(std::shared_ptr<Effect>& held, nod::scoped_connection& subscription,
                                        Notify notify)
{
    if (!held)
        return;
    // Others may still hold the effect, so it is disconnected first; its later changes must not
    // reach this pipeline.
    subscription.disconnect();
    // Cleared before notify runs, so listeners that ask for the effect already get an empty
    // pointer.
    held.reset();
    (this->*notify)();
}

bool ImageEffectsPipeline::isCropped() const
{
    // A crop effect that covers the full image does not count as cropping.
    return m_cropEffect && !m_cropEffect->matchesFullImage();
}

Signals::Signal<>& ImageEffectsPipeline::cropEffectChangedSignal() const
{
    return m_cropEffectChangedSignal.get();
}

std::string ImageEffectsPipeline::getSignatureKey() const
{
    // Stays empty when no setting applies. It covers neither the picture nor the display size, so
    // a caller that uses it to look up results must add both.
    std::string key;
    if (m_mirrorHorizontally)
        key += "Mh";
    if (m_mirrorVertically)
        key += "Mv";
    if (m_showAsTransparent)
        key += "Tr";
    if (m_cropEffect) {
        // Written as left, top, right and bottom with inclusive edges: position (10, 20) and size
        // 100 by 50 give "Cr:10/20/109/69".
        const QRect rect = m_cropEffect->cropRect();
        key += "Cr:" + std::to_string(rect.x()) + "/" + std::to_string(rect.y()) + "/" +
               edgeText(rect.x(), rect.width()) + "/" + edgeText(rect.y(), rect.height());
    }
    // Same condition as in process, so a stored but switched off tint does not alter the key.
    if (m_showColorizeEffect && m_hueColorizeEffect)
        key += "Hc:" + std::to_string(m_hueColorizeEffect->hueValue()) + "/" +
               std::to_string(m_hueColorizeEffect->saturationValue()) + "/" +
               std::to_string(m_hueColorizeEffect->brightnessValue());
    if (m_transparencyEffect)
        key += "Tra:" + std::to_string(m_transparencyEffect->transparency());
    return key;
}

void ImageEffectsPipeline::emitCropChanged()
{
    // The crop signal goes first, so its listeners have run before those of the general signal.
    m_cropEffectChangedSignal.emit();
    changedSignal().emit();
}

void ImageEffectsPipeline::emitChanged()
{
    changedSignal().emit();
}

} // namespace JXV::worksheet::model
