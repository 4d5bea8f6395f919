// IDiagramGraph, the graph of a chart, bound to its rows, with its layout computed on request.
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/Font.h>
#include <Tessel/diagram/DiagramChartLayouts.h>
#include <Tessel/diagram/DiagramEnums.h>

#include <Serialization/ISerializationObject.h>

#include <Drillforge/GeometryTypes.h>

#include <Lexica/UniString.h>

#include <Core/Signals/CollectingSetSignal.h>
#include <Core/Signals/Signal.h>

#include <cstddef>
#include <memory>

namespace JXV::worksheet::model::diagram {

class DiagramData;

// The graph of a chart: its kind, axes, grid lines, value labels, axis titles, rectangle and font,
// bound to the chart's rows, with its layout computed on request.
class IDiagramGraph : public virtual serialization::ISerializationObject
{
public:
    // The chart item's own changed properties continue this numbering.
    enum class ChangedProperty
    {
        DiagramType = 0,
        ValueLabelsPosition = 1,
        Axes = 2,
        GridLines = 3,
        // The title shown at the x axis may have changed.
        XAxisLabel = 4,
        YAxisLabel = 5,
    };

    ~IDiagramGraph() override = default;

    virtual bool operator==(const IDiagramGraph& other) const = 0;
    virtual bool operator!=(const IDiagramGraph& other) const = 0;

    // One set of changes per setter.
    virtual Signals::CollectingSetSignal<ChangedProperty>& changedPropertiesSignal() const = 0;
    virtual Signals::Signal<>& shapeChangedSignal() const = 0;
    virtual Signals::Signal<>& fontChangedSignal() const = 0;
    virtual Signals::Signal<>& fontColorChangedSignal() const = 0;

    virtual DiagramType diagramType() const = 0;
    virtual void setDiagramType(DiagramType type) = 0;
    virtual ValueLabelsPosition valueLabelsPosition() const = 0;
    virtual void setValueLabelsPosition(ValueLabelsPosition position) = 0;
    virtual bool showValueLabels() const = 0;
    virtual Axes axes() const = 0;
    // Ignored, unless None, on a chart kind without axes.
    virtual void setAxes(Axes axes) = 0;
    virtual bool axesAllowed() const = 0;
    virtual GridLines gridLines() const = 0;
    // Ignored, unless None, while the axis that carries the values is hidden.
    virtual void setGridLines(GridLines gridLines) = 0;
    virtual bool gridLinesAllowed() const = 0;
    // The titles by screen axis: value or name axis depending on the chart kind, none on a pie.
    virtual UniString xAxisLabel() const = 0;
    virtual void setXAxisLabel(const UniString& label) = 0;
    virtual bool xAxisLabelVisible() const = 0;
    virtual UniString yAxisLabel() const = 0;
    virtual void setYAxisLabel(const UniString& label) = 0;
    virtual bool yAxisLabelVisible() const = 0;
    virtual bool hasAnyAxisLabelSet() const = 0;
    virtual const exercise::Rectangle& shape() const = 0;
    virtual void setShape(const exercise::Rectangle& shape) = 0;
    virtual void setFont(const Font& font) = 0;
    virtual const Font& font() const = 0;
    // The font less 2 points (from 3 points on): axis titles and tick labels.
    virtual Font axisFont() const = 0;
    virtual void setFontColor(const Color& color) = 0;
    // Unset (all components -1), without a signal.
    virtual void resetFontColor() = 0;
    virtual const Color& fontColor() const = 0;
    // The colour of a row's value label: readable on the row's colour when it stands inside.
    virtual Color valueTextColor(std::size_t rowIndex) const = 0;
    // The bound rows; a data object without rows once the chart's data is gone. Never null.
    virtual std::shared_ptr<DiagramData> diagramData() const = 0;
    // A BarColumnChartLayout for bar and column charts, a PieChartLayout for pie charts; computed
    // when something changed since the last request. Never null.
    virtual std::shared_ptr<const DiagramChartLayout> layout() const = 0;
    virtual std::shared_ptr<DiagramChartLayout> layout() = 0;
};

} // namespace JXV::worksheet::model::diagram
