/*
 * Turns a frame's original lines into scaled lines and their start and end offsets. Both are
 * cached: the width setters and assignment only raise m_linesOutdated, and the two getters go
 * through ensureLines, which recalculates before they return a reference. Scaling has to run
 * before the offsets, which are summed from the scaled lines.
 */
#include <Tessel/table/FrameFormat.h>

namespace JXV::worksheet::model::tableX {

FrameFormat::FrameFormat() = default;

FrameFormat::FrameFormat(const std::vector<FrameLineFormat>& origFormats, const std::optional<double>& scalingFactor)
    : m_origFormats(origFormats), m_scalingFactor(scalingFactor)
{
}

// The minimum rendered width and the cached lines are not taken over from other.
FrameFormat::FrameFormat(const FrameFormat& other)
    : AbstractSerializationPropContainer(other),
      m_origFormats(other.m_origFormats),
      m_scalingFactor(other.m_scalingFactor),
      m_standardLineWidth(other.m_standardLineWidth)
{
}

FrameFormat& FrameFormat::operator=(const FrameFormat& other)
{
    if (&other.m_origFormats != &m_origFormats)
        m_origFormats = other.m_origFormats;
    m_scalingFactor = other.m_scalingFactor;
    m_standardLineWidth = other.m_standardLineWidth;
    // The cached lines still belong to the old values; this object's own minimum rendered width is
    // kept and enters the next calculation.
    m_linesOutdated = true;
    return *this;
}

FrameFormat::~FrameFormat() = default;

const std::vector<FrameLineFormat>& FrameFormat::scaledLineFormats() const
{
    ensureLines();
    return m_scaledLineFormats;
}

const FrameFormat::LineOffsets& FrameFormat::lineOffsets() const
{
    ensureLines();
    return m_lineOffsets;
}

void FrameFormat::setStandardLineWidth(const std::optional<double>& width)
{
    m_standardLineWidth = width;
    m_linesOutdated = true;
}

void FrameFormat::setMinRenderedLineWidth(double width)
{
    m_minRenderedLineWidth = width;
    m_linesOutdated = true;
}

void FrameFormat::setLineColor(const std::shared_ptr<AbstractColor>& color, std::size_t index)
{
    if (index >= m_origFormats.size())
        return;
    m_origFormats.at(index).setColor(color);
    // Colour affects no width or offset, so it is patched in without marking the lines outdated.
    // If the sizes differ, a later recalculation takes it from the original formats.
    if (m_scaledLineFormats.size() == m_origFormats.size())
        m_scaledLineFormats.at(index).setColor(color);
}

void FrameFormat::updateScaledLineFormats() const
{
    m_scaledLineFormats.clear();
    const double scale = m_scalingFactor.value_or(m_standardLineWidth.value_or(1.0));
    if (m_origFormats.empty())
        return;
    // A NaN on either side gives the scale.
    const double factor = m_minRenderedLineWidth > scale ? m_minRenderedLineWidth : scale;
    // The minimum is a floor for the factor, not for a line's width: scale 1 and minimum 2.5 turn
    // a width of 0.02 into 0.05.
    m_scaledLineFormats.reserve(m_origFormats.size());
    for (const FrameLineFormat& line : m_origFormats)
        m_scaledLineFormats.emplace_back(line.color(), line.width() * factor, line.dist() * factor);
}

void FrameFormat::updateLineOffsets() const
{
    m_lineOffsets.clear();
    m_lineOffsets.reserve(m_scaledLineFormats.size());
    // Widths 0.08 and 0.04 with distances 0 and 0.02 give the offsets (0, 0.08) and (0.10, 0.14).
    double previousEnd = 0.0;
    for (const FrameLineFormat& line : m_scaledLineFormats) {
        const double start = previousEnd + line.dist();
        const double end = start + line.width();
        m_lineOffsets.emplace_back(start, end);
        previousEnd = end;
    }
}

void FrameFormat::ensureLines() const
{
    if (!m_linesOutdated)
        return;
    updateScaledLineFormats();
    updateLineOffsets();
    m_linesOutdated = false;
}

void FrameFormat::initAfterDeserialization()
{
    // Runs whatever the flag says, since reading may fill the fields without raising it.
    updateScaledLineFormats();
    updateLineOffsets();
    m_linesOutdated = false;
}

} // namespace JXV::worksheet::model::tableX
