#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/IDiagramItem.h>
#include <Tessel/diagram/impl/DiagramGraph.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Core/IAppStateParam.h>
#include <Core/IApplicationMemory.h>
#include <Core/ILocalization.h>

#include <nod/nod.hpp>

#include <QString>

#include <memory>
#include <string>

namespace JXV::worksheet::model {
class IViewFontMetricsProvider;
}

namespace JXV::worksheet::model::diagram {

class DiagramLegend;

// A chart item: owns its rows (shared with graph and legend, which hold them weakly), its graph and,
// while the legend is on, its legend. Written as the base item's keys, "diagramData",
// "diagramGraphObject" and, with a legend, "diagramLegendObject"; the chart rectangle is derived.
class JXV_TESSEL_EXPORT DiagramItem : public virtual IDiagramItem,
                                      public BaseItem,
                                      public Comparable<DiagramItem, INode>
{
public:
    using NodeInterface = IDiagramItem;
    using ChangedProperties = std::set<ChangedProperty>;

    static const std::string s_objectTypeID;
    // The application-memory entry of the user's last chart settings.
    static const QString DEFAULTS_KEY;
    static const QString TRANSLATION_CONTEXT;

    DiagramItem(std::shared_ptr<IApplicationMemory> appMem, std::shared_ptr<ILocalization> localization,
                std::shared_ptr<IViewFontMetricsProvider> fontMetrics,
                std::shared_ptr<Hostwork::IAppStateParam<int>> penThickness);
    ~DiagramItem() override;

    const QString& type() const override;
    const std::string& objectTypeID() const override;

    serialization::Json toJson(const serialization::JsonPointer& path,
                               std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const override;
    void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                   const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const override;
    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;

    void applyDefaults() override;
    bool equals(const IDiagramItem& other) const override;
    bool operator==(const IDiagramItem& other) const override { return equals(other); }
    bool operator!=(const IDiagramItem& other) const override { return !equals(other); }
    using Comparable<DiagramItem, INode>::operator==;
    using Comparable<DiagramItem, INode>::operator!=;

    Signals::CollectingSetSignal<ChangedProperty>& changedPropertiesSignal() override
    {
        return *m_changedPropertiesSignal;
    }
    Signals::Signal<>& shapeChangedSignal() override { return *m_shapeChangedSignal; }
    Signals::Signal<>& legendChangedSignal() override { return *m_legendChangedSignal; }

    bool legendEnabled() const override { return m_legend != nullptr; }
    void setLegendEnabled(bool enabled) override;

    const exercise::Rectangle& shape() const override { return m_shape; }
    void setShape(const exercise::Rectangle& shape) override;

    const DiagramData& diagramData() const override { return *m_data; }
    DiagramData& diagramData() override { return *m_data; }
    const IDiagramGraph& graph() const override { return m_graph; }
    IDiagramGraph& graph() override { return m_graph; }
    std::shared_ptr<const IDiagramLegend> legend() const override;
    std::shared_ptr<IDiagramLegend> legend() override;

    // The union of the graph's and the legend's rectangles; the shape signal when it changed.
    void updateShape();
    void initVolatileConnections();
    // Writes the chart kind, axes, grid lines, value labels and legend switch as the user's defaults.
    void storeDefaults() const;

private:
    // Reading access to the rows held in shared ownership; assigning emits only when rows differ.
    class DataAccess
    {
    public:
        explicit DataAccess(DiagramData* data) : m_data(data) {}
        const DiagramData& get() const { return *m_data; }
        void set(const DiagramData& value) const { *m_data = value; }

    private:
        DiagramData* m_data;
    };

    std::shared_ptr<DiagramLegend> createLegend() const;
    // The legend placed below the graph at its width, as switching it on does.
    void placeLegendBelowGraph();
    void emitChanges(const ChangedProperties& changed) { m_changedPropertiesSignal->emit(changed); }
    void readSubObject(const serialization::JsonPointer& path, const serialization::Json& json, const char* key,
                       serialization::DeSerializer* deserializer, serialization::ISerializationObject& object);

    std::shared_ptr<Signals::CollectingSetSignal<ChangedProperty>> m_changedPropertiesSignal;
    std::shared_ptr<Signals::Signal<>> m_shapeChangedSignal;
    std::shared_ptr<Signals::Signal<>> m_legendChangedSignal;
    nod::scoped_connection m_dataConnection;
    nod::scoped_connection m_graphChangeConnection;
    nod::scoped_connection m_graphShapeConnection;
    nod::scoped_connection m_legendShapeConnection;
    std::shared_ptr<DiagramData> m_data;
    serialization::SerializationProperty<DiagramData, DataAccess> m_propYdiagramData;
    DiagramGraph m_graph;
    std::shared_ptr<DiagramLegend> m_legend;
    exercise::Rectangle m_shape;
    std::weak_ptr<IApplicationMemory> m_appMem;
    std::weak_ptr<ILocalization> m_localization;
    std::weak_ptr<IViewFontMetricsProvider> m_fontMetrics;
};

} // namespace JXV::worksheet::model::diagram
