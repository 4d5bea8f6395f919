#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramLegend.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model {
class IViewFontMetricsProvider;
}

namespace JXV::worksheet::model::diagram {

// The legend of a chart item. Holds its rows and font metrics provider weakly: the chart item owns
// the rows and the host the provider. Once the rows are gone the legend lays out as empty; once
// the provider is gone every text measures as empty.
class JXV_TESSEL_EXPORT DiagramLegend : public virtual IDiagramLegend,
                                        public serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;

    DiagramLegend(const std::shared_ptr<DiagramData>& data, std::shared_ptr<IViewFontMetricsProvider> fontMetrics);
    DiagramLegend(const DiagramLegend&) = delete;
    DiagramLegend& operator=(const DiagramLegend&) = delete;
    ~DiagramLegend() override;

    const std::string& objectTypeID() const override;
    // Values read into a legend that was laid out already take effect at the next layout().
    void fromJson(const serialization::JsonPointer& pointer, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;
    void initAfterDeserialization() override;

    bool operator==(const IDiagramLegend& other) const override;
    bool operator!=(const IDiagramLegend& other) const override { return !(*this == other); }

    Signals::Signal<>& shapeChangedSignal() const override { return *m_shapeChangedSignal; }
    Signals::Signal<>& fontChangedSignal() const override { return *m_fontChangedSignal; }
    Signals::Signal<>& fontColorChangedSignal() const override { return *m_fontColorChangedSignal; }

    const exercise::Rectangle& shape() const override { return m_shape; }
    void setShape(const exercise::Rectangle& shape) override;
    void setIdealShapeforWidth(const exercise::Rectangle& shape) override;
    void setFont(const Font& font) override;
    const Font& font() const override { return m_font; }
    void setFontColor(const Color& color) override;
    const Color& fontColor() const override { return m_fontColor; }
    int bulletLineThickness() const override { return 20; }
    std::shared_ptr<DiagramData> diagramData() const override;
    std::shared_ptr<const DiagramLegendLayout> layout() const override;
    std::shared_ptr<DiagramLegendLayout> layout() override;

    void updateLayout(bool refreshCaches) const;
    void updateFontMetricCaches() const;
    // (rows, columns) of the arrangement that fits the width.
    std::pair<int, int> calculateNumOfRowsAndColumns(int width) const;
    void initConnections();

private:
    // The widths of the columns of a j-column arrangement and its total width, measured on request.
    struct ColumnArrangement
    {
        std::vector<int> columnWidths;
        std::int64_t totalWidth = 0;
    };

    std::shared_ptr<const IViewFontMetricsProvider> fontMetrics() const;
    std::size_t rowCount() const;
    const ColumnArrangement& arrangement(int columns) const;
    // The part of a j-column arrangement's width that does not depend on the labels.
    std::int64_t fixedWidth(int columns) const;
    // Measures again when the caches were made for another number of rows (rows changed while the
    // data's signal was blocked or delayed).
    void ensureCachesMatchRows() const;
    void discardLayout() { m_layout.reset(); }

    std::shared_ptr<Signals::Signal<>> m_shapeChangedSignal;
    std::shared_ptr<Signals::Signal<>> m_fontChangedSignal;
    std::shared_ptr<Signals::Signal<>> m_fontColorChangedSignal;
    nod::scoped_connection m_dataConnection;
    nod::scoped_connection m_fontConnection;

    exercise::Rectangle m_shape;
    FieldProperty<exercise::Rectangle> m_propYshape{this, "shape", m_shape};
    Font m_font;
    FieldProperty<Font> m_propYfont{this, "font", m_font};
    Color m_fontColor{0, 0, 0, 255};
    FieldProperty<Color> m_propYfontColor{this, "fontColor", m_fontColor};

    std::weak_ptr<DiagramData> m_data;
    std::weak_ptr<IViewFontMetricsProvider> m_fontMetrics;

    // Measured with the legend's font; they hold one text rectangle per row they were made for.
    mutable bool m_cachesMeasured = false;
    mutable int m_lineHeight = 0;
    mutable std::vector<exercise::Rectangle> m_textRects;
    // Index j - 1 for j columns; filled as the column search reaches j.
    mutable std::vector<std::optional<ColumnArrangement>> m_arrangements;
    mutable std::shared_ptr<DiagramLegendLayout> m_layout;
};

} // namespace JXV::worksheet::model::diagram
