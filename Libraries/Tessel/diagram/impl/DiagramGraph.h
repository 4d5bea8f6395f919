/*
 * Holds the settings of one chart graph (kind, axes, grid lines, axis titles, value labels, shape,
 * font and colour) together with a layout record derived from them and the bound rows. Changes are
 * announced through a signal that carries a set of changed properties, with separate signals for
 * shape, font and font colour. Layout work sits in const methods that write to mutable members
 * behind a dirty flag, so readers can obtain a layout from a const graph. Persistent settings have
 * a property object beside them that links the value to its key in the serialized form.
 */
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramGraph.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <Drillforge/Size.h>

#include <Core/IAppStateParam.h>

#include <nod/nod.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JXV::worksheet::model {
// A forward declaration is enough, because this header just passes and stores smart pointers to
// the class; code that calls the provider needs its full definition.
class IViewFontMetricsProvider;
}

namespace JXV::worksheet::model::diagram {

// The graph of a chart item. Holds its rows, font metrics provider and pen parameter weakly: the
// chart item owns the rows and the host the two services.
class JXV_TESSEL_EXPORT DiagramGraph : public virtual IDiagramGraph, public serialization::AbstractSerializationPropContainer
{
public:
    using ChangedProperties = std::set<ChangedProperty>;

    static const std::string s_objectTypeID;

    // The services arrive as shared pointers but are kept weakly, so the caller must keep its own
    // references for as long as the graph is to measure text or read the pen thickness.
    DiagramGraph(const std::shared_ptr<DiagramData>& data, std::shared_ptr<IViewFontMetricsProvider> fontMetrics,
                 std::shared_ptr<Hostwork::IAppStateParam<int>> penThickness);
    // The source's values, bound to the same rows and services, with signals and connections of its
    // own and no layout yet.
    DiagramGraph(const DiagramGraph& other);
    // Takes the source's settings through the setters (one set of changes) and assigns its rows to
    // the bound rows.
    DiagramGraph& operator=(const DiagramGraph& other);
    ~DiagramGraph() override;

    const std::string& objectTypeID() const override;
    void initAfterDeserialization() override;

    bool operator==(const IDiagramGraph& other) const override;
    bool operator!=(const IDiagramGraph& other) const override { return !(*this == other); }

    // Const and yet returns a modifiable signal: the signal lives behind a shared pointer, so
    // observers can connect to a graph they may not change.
    Signals::CollectingSetSignal<ChangedProperty>& changedPropertiesSignal() const override
    {
        return *m_changedPropertiesSignal;
    }
    Signals::Signal<>& shapeChangedSignal() const override { return *m_shapeChangedSignal; }
    Signals::Signal<>& fontChangedSignal() const override { return *m_fontChangedSignal; }
    Signals::Signal<>& fontColorChangedSignal() const override { return *m_fontColorChangedSignal; }

    DiagramType diagramType() const override { return m_diagramType; }
    void setDiagramType(DiagramType type) override;
    ValueLabelsPosition valueLabelsPosition() const override { return m_valueLabelsPosition; }
    void setValueLabelsPosition(ValueLabelsPosition position) override;
    // There is no separate flag for visibility. Hiding the labels means storing
    // ValueLabelsPosition::None, which replaces the earlier position.
    bool showValueLabels() const override { return m_valueLabelsPosition != ValueLabelsPosition::None; }
    Axes axes() const override { return m_axes; }
    void setAxes(Axes axes) override;
    // Depends on the chart kind alone and ignores m_axes; a caller that wants to know whether an
    // axis is switched on has to ask for axes() as well.
    bool axesAllowed() const override { return m_diagramType != DiagramType::PieChart; }
    GridLines gridLines() const override { return m_gridLines; }
    void setGridLines(GridLines gridLines) override;
    bool gridLinesAllowed() const override;
    UniString xAxisLabel() const override;
    void setXAxisLabel(const UniString& label) override;
    // Tests the axes setting and not the text: with Axes::XY and an empty title this still returns
    // true.
    bool xAxisLabelVisible() const override { return m_axes == Axes::X || m_axes == Axes::XY; }
    UniString yAxisLabel() const override;
    void setYAxisLabel(const UniString& label) override;
    bool yAxisLabelVisible() const override { return m_axes == Axes::Y || m_axes == Axes::XY; }
    // Looks at the stored texts whatever the axes setting is, so a title that is currently hidden
    // still counts as set.
    bool hasAnyAxisLabelSet() const override { return !m_nameAxisLabel.isEmpty() || !m_valueAxisLabel.isEmpty(); }
    const exercise::Rectangle& shape() const override { return m_shape; }
    void setShape(const exercise::Rectangle& shape) override;
    void setFont(const Font& font) override;
    const Font& font() const override { return m_font; }
    Font axisFont() const override;
    void setFontColor(const Color& color) override;
    void resetFontColor() override;
    const Color& fontColor() const override { return m_fontColor; }
    Color valueTextColor(std::size_t rowIndex) const override;
    // The graph has just a weak reference to the rows, so callers must be prepared for null, as
    // the renderer's brush lookup is.
    std::shared_ptr<DiagramData> diagramData() const override;
    // The concrete record type follows the chart kind. Callers cast it dynamically and have to
    // cope with a null result.
    std::shared_ptr<const DiagramChartLayout> layout() const override;
    std::shared_ptr<DiagramChartLayout> layout() override;

    // The titles are stored by meaning, value or name, rather than by x and y, and it is in this
    // form that they are serialized.
    UniString valueAxisLabel() const { return m_valueAxisLabel; }
    UniString nameAxisLabel() const { return m_nameAxisLabel; }
    void setValueAxisLabel(const UniString& label);
    void setNameAxisLabel(const UniString& label);
    // An axis and its title share one setting, so asking for the axis is the same as asking
    // whether its label is visible.
    bool hasXAxis() const { return xAxisLabelVisible(); }
    bool hasYAxis() const { return yAxisLabelVisible(); }
    // The measured axis titles (the y title turned, reading upwards); none when hidden or empty.
    std::optional<DiagramAxisLabel> xAxisLabelLayout() const;
    std::optional<DiagramAxisLabel> yAxisLabelLayout() const;
    // The largest width and the largest height of one text per row.
    exercise::Size maxTextSize(const std::function<UniString(const DiagramData&, std::size_t)>& textOf,
                               const Font& font) const;
    // Merely marks the layout as outdated, which makes it cheap to call several times in a row;
    // nothing is computed here.
    void setLayoutDirty() { m_layoutDirty = true; }
    void updateLayout() const;
    void initConnections();

    // The provider while it lives, else one that measures every text as empty. Never null.
    std::shared_ptr<const IViewFontMetricsProvider> fontMetrics() const;
    // The application's pen thickness; 0 without the parameter.
    int penThickness() const;

private:
    // The set is passed by reference so that one setter can gather the consequences of several
    // steps and report them together through emitChanges().
    void internalSetAxes(Axes axes, ChangedProperties& changed);
    void internalSetGridLines(GridLines gridLines, ChangedProperties& changed);
    void addXYSwapChangedProperies(ChangedProperties& changed);
    void emitChanges(const ChangedProperties& changed);
    bool layoutMatchesRows() const;

    // The layout record of the current kind; only while computing it.
    BarColumnChartLayout& barColumnLayout() const { return static_cast<BarColumnChartLayout&>(*m_layout); }
    PieChartLayout& pieLayout() const { return static_cast<PieChartLayout&>(*m_layout); }

    // Bar and column charts.
    void updateBarChartLayout() const;
    void updateColumnChartLayout() const;
    std::vector<DiagramAxisLabel> calculateBarAxisMetricsAndAdjustChartArea() const;
    std::vector<DiagramAxisLabel> calculateColumnAxisMetricsAndAdjustChartArea() const;
    int calculateMaxBarLength(const std::vector<DiagramAxisLabel>& ticks) const;
    int calculateMaxColumnLength(const std::vector<DiagramAxisLabel>& ticks) const;
    void calculateBars(int maxLength) const;
    void calculateColumns(int maxLength) const;
    std::vector<int> calculateBarColumnLengths(int maxLength) const;
    int calculateBarColumnGap(int extent) const;
    int calculateBarColumnWidth(int gap) const;
    int calculateBarColumnChartExtraSpaceForOutsideLabels(int maxLength, int available) const;
    int calculateBarChartExtraSpaceForOutsideLabels(const std::vector<DiagramAxisLabel>& ticks) const;
    int calculateColumnChartExtraSpaceForOutsideLabels(const std::vector<DiagramAxisLabel>& ticks) const;
    std::vector<DiagramAxisLabel> createLabelAxisTickLabels(int offset) const;
    // Takes the ticks by rvalue reference and may empty them, so the steps that read them by const
    // reference, such as calculateMaxBarLength(), have to run before it.
    void updateBarAxesLayout(std::vector<DiagramAxisLabel>&& ticks) const;
    void updateColumnAxesLayout(std::vector<DiagramAxisLabel>&& ticks) const;
    void updateBarChartValueLabelLayout() const;
    void updateColumnChartValueLabelLayout() const;
    double maxDataValue() const;
    exercise::Size maxLabelTextSize(const Font& font) const;
    exercise::Size maxValueTextSize(const Font& font) const;
    int maxTextWidthBarChart() const;
    int maxTextHeightColumnChart() const;
    bool hasGridLines() const { return m_gridLines != GridLines::None; }

    // Pie charts.
    void updatePieChartLayout() const;
    void updatePieChartValueLabelLayout() const;

    // Reading stores the shape, font and colour without signals.
    void assignShape(const exercise::Rectangle& shape) { m_shape = shape; }

    // The accessors dereference these four pointers without a test, so they must be set from
    // construction onwards.
    std::shared_ptr<Signals::CollectingSetSignal<ChangedProperty>> m_changedPropertiesSignal;
    std::shared_ptr<Signals::Signal<>> m_shapeChangedSignal;
    std::shared_ptr<Signals::Signal<>> m_fontChangedSignal;
    std::shared_ptr<Signals::Signal<>> m_fontColorChangedSignal;
    // A nod scoped_connection disconnects when it is destroyed or given a new connection, which
    // keeps slots from outliving this object.
    nod::scoped_connection m_dataConnection;
    nod::scoped_connection m_fontConnection;
    nod::scoped_connection m_penThicknessConnection;

    DiagramType m_diagramType = DiagramType::BarChart;
    // The string is the key in stored documents, so renaming it would leave existing values
    // unread. The property is built with this, so it belongs to one graph and must not be taken
    // over from another.
    serialization::MemberProperty<&DiagramGraph::m_diagramType, &DiagramGraph::setDiagramType> m_propYdiagramType{
        this, "diagramType"};
    ValueLabelsPosition m_valueLabelsPosition = ValueLabelsPosition::Inside;
    serialization::MemberProperty<&DiagramGraph::m_valueLabelsPosition, &DiagramGraph::setValueLabelsPosition>
        m_propYvalueLabelsPosition{this, "valueLabelsPosition"};
    Axes m_axes = Axes::XY;
    serialization::MemberProperty<&DiagramGraph::m_axes, &DiagramGraph::setAxes> m_propYaxes{this, "axes"};
    GridLines m_gridLines = GridLines::WithoutIntermediateStep;
    serialization::MemberProperty<&DiagramGraph::m_gridLines, &DiagramGraph::setGridLines> m_propYgridLines{
        this, "gridLines"};
    UniString m_valueAxisLabel;
    serialization::MemberProperty<&DiagramGraph::m_valueAxisLabel, &DiagramGraph::setValueAxisLabel>
        m_propYvalueAxisLabel{this, "valueAxisLabel"};
    UniString m_nameAxisLabel;
    serialization::MemberProperty<&DiagramGraph::m_nameAxisLabel, &DiagramGraph::setNameAxisLabel>
        m_propYnameAxisLabel{this, "nameAxisLabel"};
    exercise::Rectangle m_shape;
    // Is handed m_shape itself, so the value has to stay declared ahead of its property; members
    // are initialised in declaration order. The same holds for the font and the colour below.
    FieldProperty<exercise::Rectangle> m_propYshape{this, "shape", m_shape};
    Font m_font;
    FieldProperty<Font> m_propYfont{this, "font", m_font};
    // Until a colour is stored this is colors::invalid, and fontColor() returns it as it is.
    Color m_fontColor = colors::invalid;
    FieldProperty<Color> m_propYfontColor{this, "fontColor", m_fontColor};

    std::weak_ptr<DiagramData> m_data;
    mutable std::shared_ptr<DiagramChartLayout> m_layout;
    // Starts as true so that no layout counts as current before the first computation.
    mutable bool m_layoutDirty = true;
    std::weak_ptr<IViewFontMetricsProvider> m_fontMetrics;
    std::weak_ptr<Hostwork::IAppStateParam<int>> m_penThickness;
};

} // namespace JXV::worksheet::model::diagram
