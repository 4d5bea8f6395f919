// WaveformRenderer, which draws a sound's waveform as a row of bars from its first channel's amplitudes.
#pragma once

#include <Strata/StrataExport.h>

#include <Content/WaveformSamples.h>

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <cstddef>
#include <vector>

namespace JXV::content {

// Draws a sound's waveform as a row of 3-pixel bars, 5 pixels apart, centred on the middle row,
// from the amplitudes of its first channel (in key order). Painting needs a QGuiApplication.
class STRATA_EXPORT WaveformRenderer
{
public:
    explicit WaveformRenderer(const Media::WaveformSamples& samples);

    // The whole sound stretched over the width.
    QPixmap renderPixmap(QSize size, QColor color) const;
    // The sound at a fixed horizontal scale: as wide as the part shown; a sound longer than the
    // width leaves 20 pixels free at the right and fades out over its last 100 pixels. A negative
    // size, or a duration or scale of 0 or less, gives a null pixmap.
    QPixmap renderPixmap(QSize size, float pixelsPerSecond, QColor color) const;
    QPixmap renderPixmapInternal(QSize size, float samplesPerPixel, int fadeWidth, QColor color) const;

    // The mean absolute amplitude of at most count samples from first; 0 for an empty range.
    double averageAmplitudeAtSampleRange(std::size_t first, std::size_t count) const;

private:
    const std::vector<double>& series() const;
    int barHalfHeight(std::size_t firstSample, std::size_t sampleCount, double scale, int height) const;

    Media::WaveformSamples m_samples;
};

} // namespace JXV::content
