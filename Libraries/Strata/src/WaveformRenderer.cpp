/*
 * Draws a sound as a row of vertical bars on a transparent pixmap. The public overloads work out
 * how many samples one pixel covers, either by fitting the whole series into the width or from a
 * time scale. The internal renderer then walks the width bar by bar, and each bar's height comes
 * from the mean absolute amplitude of its samples. Only the first channel is drawn.
 */
#include <Strata/WaveformRenderer.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JXV::content {

namespace {

// Each bar starts one pixel into its 5-pixel slot and is 3 wide, which leaves 2 free pixels
// between neighbours.
constexpr int kBarPitch = 5;
constexpr int kBarWidth = 3;
constexpr int kMinimumHalfHeight = 3;
// The average amplitude that fills the height, as drawn so far.
constexpr float kFullScaleAmplitude = 0.6f;
constexpr int kFreeRightMargin = 20;
constexpr int kFadeWidth = 100;

QColor defaultWaveformColor() { return QColor(76, 120, 164); }

// A non-negative sample position or count from a computed value; NaN counts as 0 and values past
// the index range as its end, where a plain conversion would be undefined.
std::size_t toSampleIndex(double value)
{
    if (!(value > 0))
        return 0;
    // As a double, the largest 64-bit index rounds up to 2^64, which no longer fits; hence >= in
    // the test below.
    constexpr auto largest = static_cast<double>(std::numeric_limits<std::size_t>::max());
    return value >= largest ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

// series() returns a reference, so the empty case needs a vector that outlives the call.
const std::vector<double> s_noSamples;

} // namespace

WaveformRenderer::WaveformRenderer(const Media::WaveformSamples& samples) : m_samples(samples) {}

const std::vector<double>& WaveformRenderer::series() const
{
    return m_samples.channelSamples.empty() ? s_noSamples : m_samples.channelSamples.begin()->second;
}

QPixmap WaveformRenderer::renderPixmap(QSize size, QColor color) const
{
    // A width of 0 makes this infinite or NaN, but the pixmap is then null and drawing ends before
    // the value is used.
    const auto samplesPerPixel = static_cast<float>(series().size()) / static_cast<float>(size.width());
    return renderPixmapInternal(size, samplesPerPixel, 0, color);
}

QPixmap WaveformRenderer::renderPixmap(QSize size, float pixelsPerSecond, QColor color) const
{
    if (size.width() < 0 || size.height() < 0 || m_samples.durationMs <= 0 || !(pixelsPerSecond > 0))
        return QPixmap();

    const std::size_t count = series().size();
    // For example, 1000 samples over 10000 ms at 20 pixels per second are 100 samples per second,
    // or 5 per pixel.
    const float samplesPerPixel =
        static_cast<float>(count) / static_cast<float>(m_samples.durationMs) * 1000.0f / pixelsPerSecond;
    if (!std::isfinite(samplesPerPixel))
        return QPixmap();
    // With 5 samples per pixel and 1000 samples, a width of 300 is cut to the 200 pixels the sound
    // fills. A width of 100 needs only 500 samples, so the sound goes on past the edge: 20 pixels
    // stay free and the end fades.
    const std::size_t needed = std::min(toSampleIndex(size.width() * samplesPerPixel), count);
    // No samples: nothing of the sound to show.
    int usedWidth = samplesPerPixel > 0
                        ? static_cast<int>(std::min<double>(static_cast<double>(needed) / samplesPerPixel, size.width()))
                        : 0;
    int fadeWidth = 0;
    if (count > needed) {
        // Taking the maximum first keeps the width from going below 0 when it is under the margin.
        usedWidth = std::max(usedWidth, kFreeRightMargin) - kFreeRightMargin;
        fadeWidth = kFadeWidth;
    }
    return renderPixmapInternal(QSize(usedWidth, size.height()), samplesPerPixel, fadeWidth, color);
}

QPixmap WaveformRenderer::renderPixmapInternal(QSize size, float samplesPerPixel, int fadeWidth, QColor color) const
{
    if (!color.isValid())
        color = defaultWaveformColor();
    QPixmap pixmap(size);
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setPen(color);
    const int width = size.width();
    const int height = size.height();
    const double scale = (height - 3) / static_cast<double>(kFullScaleAmplitude);
    const std::size_t step = toSampleIndex(static_cast<double>(samplesPerPixel * kBarPitch));
    for (int x = 0; x < width; x += kBarPitch) {
        const int halfHeight = barHalfHeight(toSampleIndex(x * samplesPerPixel), step, scale, height);
        // With a width of 80 and a fade of 100, the first bar already has opacity 0.8 and the
        // last, at x = 75, has 0.05.
        if (fadeWidth > 0 && width - x < fadeWidth)
            painter.setOpacity(static_cast<double>(width - x) / fadeWidth);
        painter.fillRect(QRect(x + 1, height / 2 - halfHeight, kBarWidth, 2 * halfHeight), color);
    }
    return pixmap;
}

int WaveformRenderer::barHalfHeight(std::size_t firstSample, std::size_t sampleCount, double scale, int height) const
{
    // At height 103 an average of 0.15 gives about 25 + 3 = 28, a bar 56 pixels tall; silence
    // still gives 6 pixels.
    const double halfHeight = std::abs(averageAmplitudeAtSampleRange(firstSample, sampleCount)) * scale + kMinimumHalfHeight;
    // A bar taller than the pixmap is cut off by it anyway; bounding it keeps huge or non-finite
    // amplitudes out of the integer conversion.
    if (!(halfHeight < height))
        return height;
    // Below a height of 3 the scale is negative, so a loud range could otherwise give a negative
    // size.
    return std::max(0, static_cast<int>(std::lround(halfHeight)));
}

double WaveformRenderer::averageAmplitudeAtSampleRange(std::size_t first, std::size_t count) const
{
    const std::vector<double>& samples = series();
    if (first >= samples.size())
        return 0;
    // Compared with what is left rather than by adding first and count, which could overflow for a
    // very large count.
    const std::size_t used = std::min(count, samples.size() - first);
    if (used == 0)
        return 0;
    double sum = 0;
    for (std::size_t index = first; index < first + used; ++index)
        sum += std::abs(samples[index]);
    return sum / static_cast<double>(used);
}

} // namespace JXV::content
