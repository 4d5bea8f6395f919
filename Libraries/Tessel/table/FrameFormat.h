// FrameFormat, how one edge is drawn: its defined lines and the drawn lines derived from them.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/FrameLineFormat.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/SerializationProperty.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::tableX {

// How one edge is drawn: the defined lines across the edge and, derived from them with one scale
// factor, the drawn lines and the (start, end) offset of each. The derived lists are caches, rebuilt
// on the first read after a change and never copied or stored.
class JXV_TESSEL_EXPORT FrameFormat : public serialization::AbstractSerializationPropContainer
{
public:
    using LineOffsets = std::vector<std::pair<double, double>>;

    FrameFormat();
    explicit FrameFormat(const std::vector<FrameLineFormat>& origFormats,
                         const std::optional<double>& scalingFactor = std::nullopt);
    // Lines (colours shared), scale factor and standard line width; the minimum rendered line width
    // starts at 0.
    FrameFormat(const FrameFormat& other);
    // The same, keeping this format's minimum rendered line width.
    FrameFormat& operator=(const FrameFormat& other);
    ~FrameFormat() override;

    const std::vector<FrameLineFormat>& origFormats() const { return m_origFormats; }
    std::optional<double> scalingFactor() const { return m_scalingFactor; }
    std::optional<double> standardLineWidth() const { return m_standardLineWidth; }
    double minRenderedLineWidth() const { return m_minRenderedLineWidth; }

    const std::vector<FrameLineFormat>& scaledLineFormats() const;
    const LineOffsets& lineOffsets() const;

    void setStandardLineWidth(const std::optional<double>& width);
    void setMinRenderedLineWidth(double width);
    // Gives the stored line at index (and the drawn one, while the lists match) the colour.
    void setLineColor(const std::shared_ptr<AbstractColor>& color, std::size_t index);

    void updateScaledLineFormats() const;
    void updateLineOffsets() const;

    void initAfterDeserialization() override;

private:
    void ensureLines() const;

    std::vector<FrameLineFormat> m_origFormats;
    serialization::SerializationProperty<std::vector<FrameLineFormat>,
                                         serialization::FieldAccess<std::vector<FrameLineFormat>>>
        m_origFormatsProperty{this, "origFormats", serialization::FieldAccess<std::vector<FrameLineFormat>>(m_origFormats)};
    mutable std::vector<FrameLineFormat> m_scaledLineFormats;
    mutable LineOffsets m_lineOffsets;
    mutable bool m_linesOutdated = true;
    std::optional<double> m_scalingFactor;
    serialization::SerializationProperty<std::optional<double>, serialization::FieldAccess<std::optional<double>>>
        m_scalingFactorProperty{this, "scalingFactor",
                                serialization::FieldAccess<std::optional<double>>(m_scalingFactor)};
    std::optional<double> m_standardLineWidth;
    double m_minRenderedLineWidth = 0.0;
};

} // namespace JXV::worksheet::model::tableX
