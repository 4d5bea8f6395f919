// IDiagramItem, a chart on the page: its rows, its graph and its legend.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/diagram/IDiagramGraph.h>

#include <Serialization/ISerializationObject.h>

#include <Drillforge/GeometryTypes.h>

#include <Core/Signals/CollectingSetSignal.h>
#include <Core/Signals/Signal.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model::diagram {

class DiagramData;
class IDiagramLegend;

// A chart on the page: its rows, its graph and, while switched on, its legend, kept together in one
// rectangle of the chart's own coordinates. New charts start with sample rows and the user's last
// chart settings.
class JXV_TESSEL_EXPORT IDiagramItem : public virtual IItem, public virtual serialization::ISerializationObject
{
public:
    // Continues the graph's numbering: the graph's values are forwarded unchanged.
    enum class ChangedProperty
    {
        DiagramType = 0,
        ValueLabelsPosition = 1,
        Axes = 2,
        GridLines = 3,
        XAxisLabel = 4,
        YAxisLabel = 5,
        DiagramData = 6,
        // Switched on or off, or created or dropped by reading.
        LegendEnabled = 7,
    };

    static const QString NODE_TYPE_ID;

    ~IDiagramItem() override = default;

    // Sample rows in the user's language, the stored chart settings and sample axis titles.
    virtual void applyDefaults() = 0;
    virtual bool equals(const IDiagramItem& other) const = 0;
    virtual bool operator==(const IDiagramItem& other) const = 0;
    virtual bool operator!=(const IDiagramItem& other) const = 0;

    // One set per change of the item or its parts.
    virtual Signals::CollectingSetSignal<ChangedProperty>& changedPropertiesSignal() = 0;
    // The chart rectangle changed.
    virtual Signals::Signal<>& shapeChangedSignal() = 0;
    // The legend was switched on (a new legend object).
    virtual Signals::Signal<>& legendChangedSignal() = 0;

    virtual bool legendEnabled() const = 0;
    virtual void setLegendEnabled(bool enabled) = 0;

    // The union of the graph's and the legend's rectangles.
    virtual const exercise::Rectangle& shape() const = 0;
    // Moves and scales graph and legend with the chart.
    virtual void setShape(const exercise::Rectangle& shape) = 0;

    virtual const DiagramData& diagramData() const = 0;
    virtual DiagramData& diagramData() = 0;
    virtual const IDiagramGraph& graph() const = 0;
    virtual IDiagramGraph& graph() = 0;
    // Empty while the legend is off.
    virtual std::shared_ptr<const IDiagramLegend> legend() const = 0;
    virtual std::shared_ptr<IDiagramLegend> legend() = 0;
};

} // namespace JXV::worksheet::model::diagram
