/*
 * Joins a graph, an optional legend and the rows they both show into one chart item. The item
 * passes on changes of the rows and the graph as its own, and its shape is the rectangle enclosing
 * graph and legend; setting that shape scales both parts. Graph settings and legend visibility are
 * also written to the application memory, from where applyDefaults() takes them for a chart filled
 * with sample rows. Serialization adds graph and legend as sub-objects beside the registered
 * properties, and reading ends by recomputing the shape and connecting the legend.
 */
#include <Tessel/diagram/impl/DiagramItem.h>

#include <Tessel/IViewFontMetricsProvider.h>
#include <Tessel/diagram/impl/DiagramArithmetic.h>
#include <Tessel/diagram/impl/DiagramLegend.h>

#include <Serialization/JsonSerializer.h>
#include <Serialization/JsonWriter.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace JXV::worksheet::model::diagram {

const std::string DiagramItem::s_objectTypeID = "DiagramItem";
// Both storeDefaults() and applyDefaults() use this key; changing it would abandon the settings
// users already have stored.
const QString DiagramItem::DEFAULTS_KEY = QStringLiteral("App.Fields.DiagramItem");
const QString DiagramItem::TRANSLATION_CONTEXT = QStringLiteral("DiagramItem");

// Named apart: unity builds put the chart files into one unit.
namespace chartItem {

using ChangedProperty = IDiagramItem::ChangedProperty;

// These keys are part of the stored format. Writing and reading share them, and kDataKey also
// names the registered property for the rows.
const char* const kGraphKey = "diagramGraphObject";
const char* const kLegendKey = "diagramLegendObject";
const char* const kDataKey = "diagramData";

UniString fromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return UniString(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// The rectangle at the same place relative to the chart after the chart went from from to to.
exercise::Rectangle transformed(const exercise::Rectangle& part, const exercise::Rectangle& from,
                                const exercise::Rectangle& to)
{
    // The old rectangle must have a non-zero width and height, which setShape() makes sure of
    // before it calls this.
    const double sx = static_cast<double>(to.width) / static_cast<double>(from.width);
    const double sy = static_cast<double>(to.height) / static_cast<double>(from.height);
    // The difference of two int coordinates may not fit into an int, hence 64 bits.
    const std::int64_t rx = std::int64_t(part.topLeft.x) - from.topLeft.x;
    const std::int64_t ry = std::int64_t(part.topLeft.y) - from.topLeft.y;
    // Edges are scaled and the size is taken from their difference, so parts that shared an edge
    // still share it after rounding. With a chart at the origin going from 100 by 100 to 200 by
    // 50, a part at (10, 20) of 30 by 40 gets the edges 20, 10, 80 and 30, that is (20, 10) with
    // 60 by 20.
    const int a = arithmetic::clampToInt(static_cast<double>(rx) * sx);
    const int b = arithmetic::clampToInt(static_cast<double>(ry) * sy);
    const int c = arithmetic::clampToInt(static_cast<double>(rx + part.width) * sx);
    const int d = arithmetic::clampToInt(static_cast<double>(ry + part.height) * sy);
    exercise::Rectangle result;
    result.topLeft.x = arithmetic::clampToInt(std::int64_t(to.topLeft.x) + a);
    result.topLeft.y = arithmetic::clampToInt(std::int64_t(to.topLeft.y) + b);
    result.width = arithmetic::clampToInt(std::int64_t(c) - a);
    result.height = arithmetic::clampToInt(std::int64_t(d) - b);
    return result;
}

bool sameRectangle(const exercise::Rectangle& a, const exercise::Rectangle& b)
{
    return a.topLeft.x == b.topLeft.x && a.topLeft.y == b.topLeft.y && a.width == b.width && a.height == b.height;
}

} // namespace chartItem

using namespace chartItem;

// Members are initialised in declaration order, so m_data has to stay declared ahead of the data
// property and the graph, which both receive it here. The property is given the raw pointer, so
// the rows are to be changed in place and not replaced by another object.
DiagramItem::DiagramItem(std::shared_ptr<IApplicationMemory> appMem, std::shared_ptr<ILocalization> localization,
                         std::shared_ptr<IViewFontMetricsProvider> fontMetrics,
                         std::shared_ptr<Hostwork::IAppStateParam<int>> penThickness)
    : BaseItem(NoGeneratorMode),
      m_changedPropertiesSignal(std::make_shared<Signals::CollectingSetSignal<ChangedProperty>>()),
      m_shapeChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_legendChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_data(std::make_shared<DiagramData>()),
      m_propYdiagramData(this, kDataKey, DataAccess(m_data.get())),
      m_graph(m_data, fontMetrics, std::move(penThickness)),
      m_appMem(appMem),
      m_localization(localization),
      m_fontMetrics(fontMetrics)
{
    // Changes of the rows are passed on without storing defaults, since the rows are not among the
    // stored settings.
    m_dataConnection = m_data->changedSignal().connect([this] { emitChanges({ChangedProperty::DiagramData}); });
    m_graphChangeConnection =
        m_graph.changedPropertiesSignal().connect([this](const DiagramGraph::ChangedProperties& changed) {
            // Runs before the change is passed on, so listeners find the new settings already
            // stored. Whatever was last set on a graph thus becomes the starting point for
            // applyDefaults().
            storeDefaults();
            ChangedProperties forwarded;
            // The cast relies on equal numeric values in both enumerations; a property added to
            // the graph's needs its counterpart with the same value in the item's.
            for (const IDiagramGraph::ChangedProperty property : changed)
                forwarded.insert(static_cast<ChangedProperty>(property));
            emitChanges(forwarded);
        });
    m_graphShapeConnection = m_graph.shapeChangedSignal().connect([this] { updateShape(); });
    // A new item starts with a legend. Its connection is made separately, because the legend can
    // be dropped and created again while the graph stays.
    m_legend = createLegend();
    initVolatileConnections();
}

DiagramItem::~DiagramItem() = default;

const QString& DiagramItem::type() const
{
    return IDiagramItem::NODE_TYPE_ID;
}

const std::string& DiagramItem::objectTypeID() const
{
    return s_objectTypeID;
}

std::shared_ptr<const IDiagramLegend> DiagramItem::legend() const
{
    return m_legend;
}

std::shared_ptr<IDiagramLegend> DiagramItem::legend()
{
    return m_legend;
}

std::shared_ptr<DiagramLegend> DiagramItem::createLegend() const
{
    // The legend gets the same rows as the graph. The provider is held weakly, so the pointer
    // passed is null once its owner has released it.
    return std::make_shared<DiagramLegend>(m_data, m_fontMetrics.lock());
}

void DiagramItem::initVolatileConnections()
{
    // Has to run after a legend is created, as the connection belongs to the signal of that
    // particular legend.
    if (m_legend)
        m_legendShapeConnection = m_legend->shapeChangedSignal().connect([this] { updateShape(); });
}

void DiagramItem::updateShape()
{
    // Without a legend the graph's rectangle is the item's. With a graph at (0, 0) of 400 by 300
    // and a legend at (0, 300) of 400 by 50 the result is 400 by 350.
    exercise::Rectangle result = m_graph.shape();
    if (m_legend) {
        const exercise::Rectangle& g = m_graph.shape();
        const exercise::Rectangle& l = m_legend->shape();
        const std::int64_t x = std::min(g.topLeft.x, l.topLeft.x);
        const std::int64_t y = std::min(g.topLeft.y, l.topLeft.y);
        // Right and bottom edges are summed in 64 bits, since position plus size may exceed an
        // int; the size is clamped afterwards.
        const std::int64_t right =
            std::max(std::int64_t(g.topLeft.x) + g.width, std::int64_t(l.topLeft.x) + l.width);
        const std::int64_t bottom =
            std::max(std::int64_t(g.topLeft.y) + g.height, std::int64_t(l.topLeft.y) + l.height);
        // The cast loses nothing, because the value is the smaller of two ints.
        result.topLeft.x = static_cast<int>(x);
        result.topLeft.y = static_cast<int>(y);
        result.width = arithmetic::clampToInt(right - x);
        result.height = arithmetic::clampToInt(bottom - y);
    }
    // Staying silent on an unchanged result lets part signals call this freely, including those
    // held back in setShape().
    if (sameRectangle(result, m_shape))
        return;
    m_shape = result;
    m_shapeChangedSignal->emit();
}

void DiagramItem::placeLegendBelowGraph()
{
    // Needs a legend; the callers test for one or have just created it. The rectangle passes on
    // the left edge, the width and the top, with no height: a graph at y 20 and 300 high puts the
    // legend at 320.
    const exercise::Rectangle& g = m_graph.shape();
    exercise::Rectangle below;
    below.topLeft.x = g.topLeft.x;
    below.topLeft.y = arithmetic::clampToInt(std::int64_t(g.topLeft.y) + g.height);
    below.width = g.width;
    below.height = 0;
    m_legend->setIdealShapeforWidth(below);
}

void DiagramItem::setShape(const exercise::Rectangle& shape)
{
    if (sameRectangle(shape, m_shape))
        return;
    // Copied because both parts must be scaled from the same old rectangle.
    const exercise::Rectangle old = m_shape;
    // Holds back the shape signals of the parts. Otherwise updateShape() would run after the graph
    // has moved and unite it with a legend still in its old place.
    const auto graphDelayer = Signals::SignalDelayer::create(m_graph.shapeChangedSignal());
    std::shared_ptr<Signals::SignalDelayer> legendDelayer;
    if (m_legend)
        legendDelayer = Signals::SignalDelayer::create(m_legend->shapeChangedSignal());
    if (old.width == 0 || old.height == 0) {
        // Nothing to scale from: the graph takes the rectangle and the legend goes below it.
        m_graph.setShape(shape);
        if (m_legend)
            placeLegendBelowGraph();
    } else {
        m_graph.setShape(transformed(m_graph.shape(), old, shape));
        if (m_legend)
            m_legend->setShape(transformed(m_legend->shape(), old, shape));
    }
    // Stored directly, ahead of the held-back signals. If the united parts then match it,
    // updateShape() finds no difference and no second signal follows; if rounding made them
    // differ, the shape is corrected.
    m_shape = shape;
    m_shapeChangedSignal->emit();
    // The legend's delayer ends first, then the graph's: each pending emission unites the two again.
    legendDelayer.reset();
}

void DiagramItem::setLegendEnabled(bool enabled)
{
    if (enabled == legendEnabled())
        return;
    if (enabled) {
        // Font and position are set before the connection is made, so the unfinished legend does
        // not trigger updateShape(); the call further down does that once.
        m_legend = createLegend();
        m_legend->setFont(m_graph.font());
        placeLegendBelowGraph();
        initVolatileConnections();
    } else {
        m_legend.reset();
        m_legendShapeConnection.disconnect();
    }
    // Needed here because legend visibility is no graph setting, so the graph's change signal does
    // not cover it.
    storeDefaults();
    emitChanges({ChangedProperty::LegendEnabled});
    updateShape();
    // Sent after the shape is up to date, and not when the legend is removed.
    if (enabled)
        m_legendChangedSignal->emit();
}

void DiagramItem::applyDefaults()
{
    const auto localization = m_localization.lock();
    // Without the localization the sample texts stay as written.
    const auto tr = [&localization](const char* source) {
        const QString text = QString::fromUtf8(source);
        return fromQString(localization ? localization->translate(TRANSLATION_CONTEXT, text) : text);
    };

    DiagramData& data = *m_data;
    // A chart without rows gets one first, so the samples have a row to go to.
    if (data.numDataPoints() == 0)
        data.appendDataElement();
    // Starting with no row or one, the chart ends up with three: 3 m, 9 m and 4.5 m.
    data.setValue(0, UniString("3 m"));
    data.setLabel(0, tr("fox"));
    data.appendDataElement();
    data.setValue(1, UniString("9 m"));
    data.setLabel(1, tr("red deer"));
    data.appendDataElement();
    // Contains a decimal point, which languages write differently, so this value is translated
    // while the whole numbers are not.
    data.setValue(2, tr("4.5 m"));
    data.setLabel(2, tr("wild boar"));

    // Declared in this order so that the item's delayer ends first.
    const auto graphDelayer = Signals::SignalDelayer::create(m_graph.changedPropertiesSignal());
    // While the delayers live, the setters below add to pending sets instead of reaching listeners
    // one by one. The graph's pending set is delivered last and then stores the defaults and is
    // passed on.
    const auto itemDelayer = Signals::SignalDelayer::create(*m_changedPropertiesSignal);

    if (const auto memory = m_appMem.lock(); memory && memory->hasValue(DEFAULTS_KEY)) {
        const QByteArray text = memory->readString(DEFAULTS_KEY, QString()).toUtf8();
        // The JSON parser raises an error on empty input, so an empty entry is treated like none.
        if (!text.isEmpty()) {
            // Parse and type errors reach the caller as the JSON library raises them.
            const serialization::Json stored =
                serialization::Json::parse(text.constData(), text.constData() + text.size());
            // Valid JSON of another type, such as an array, is ignored. Inside an object a missing
            // key leaves the current setting alone.
            if (stored.is_object()) {
                if (const auto it = stored.find("diagramType"); it != stored.end())
                    m_graph.setDiagramType(serialization::enumNameTable<DiagramType>().value(*it));
                if (const auto it = stored.find("axes"); it != stored.end())
                    m_graph.setAxes(serialization::enumNameTable<Axes>().value(*it));
                if (const auto it = stored.find("gridLines"); it != stored.end())
                    m_graph.setGridLines(serialization::enumNameTable<GridLines>().value(*it));
                if (const auto it = stored.find("valueLabelsPosition"); it != stored.end())
                    m_graph.setValueLabelsPosition(serialization::enumNameTable<ValueLabelsPosition>().value(*it));
                // Comes last because setLegendEnabled() writes the defaults at once; by now the
                // graph has its restored settings, so these are what is written.
                if (const auto it = stored.find("legendEnabled"); it != stored.end())
                    setLegendEnabled(it->get<bool>());
            }
        }
    }

    // Evaluated after the stored settings are applied, as both kind and axes may come from them.
    // The sample titles are set just when both axes are on.
    if (m_graph.diagramType() != DiagramType::PieChart && m_graph.axes() == Axes::XY) {
        m_graph.setValueAxisLabel(tr("jump width in m"));
        m_graph.setNameAxisLabel(tr("animals"));
    }
}

void DiagramItem::storeDefaults() const
{
    const auto memory = m_appMem.lock();
    if (!memory)
        return;
    // Builds a fresh object, so the entry is replaced as a whole. Keys and enumeration names must
    // match what applyDefaults() looks up.
    serialization::Json stored = serialization::Json::object();
    stored["axes"] = serialization::enumNameTable<Axes>().name(m_graph.axes());
    stored["gridLines"] = serialization::enumNameTable<GridLines>().name(m_graph.gridLines());
    stored["diagramType"] = serialization::enumNameTable<DiagramType>().name(m_graph.diagramType());
    stored["valueLabelsPosition"] =
        serialization::enumNameTable<ValueLabelsPosition>().name(m_graph.valueLabelsPosition());
    stored["legendEnabled"] = legendEnabled();
    memory->writeString(DEFAULTS_KEY, QString::fromStdString(stored.dump()));
}

serialization::Json DiagramItem::toJson(const serialization::JsonPointer& path,
                                        std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const
{
    serialization::Json object = BaseItem::toJson(path, objectManager);
    object[kGraphKey] = m_graph.toJson(serialization::childPointer(path, kGraphKey), objectManager);
    // Leaving the key out has a meaning: fromJson() takes its absence as a chart without a legend.
    if (m_legend)
        object[kLegendKey] =
            serialization::JsonSerializer::toJson(m_legend, serialization::childPointer(path, kLegendKey), objectManager);
    return object;
}

void DiagramItem::writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                            const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const
{
    // Streams the object directly instead of building it in memory as toJson() does. The two must
    // agree on their keys, since fromJson() reads either result.
    out.beginObject();
    out.key("$(type)");
    out.value(s_objectTypeID);
    for (const serialization::ISerializationProperty* property : serializationProperties())
        property->writeJson(out, path, objectManager);
    // The registered properties are handed the writer and produce their own entries, whereas the
    // keys of graph and legend are written here.
    out.key(kGraphKey);
    const serialization::JsonPath graphPath(path, kGraphKey);
    m_graph.writeJson(out, graphPath, objectManager);
    if (m_legend) {
        out.key(kLegendKey);
        const serialization::JsonPath legendPath(path, kLegendKey);
        serialization::detail::streamValue(out, m_legend, legendPath, objectManager);
    }
    out.endObject();
}

// A sub-object that is there must be an object; what goes wrong while reading it is reported
// under its key, as the container reports its properties.
void DiagramItem::readSubObject(const serialization::JsonPointer& path, const serialization::Json& json,
                                const char* key, serialization::DeSerializer* deserializer,
                                serialization::ISerializationObject& object)
{
    const auto fail = [&](const std::string& message) {
        throwAt(serialization::kSerializationObjectSource, "217", "fromJson",
                std::string("Failed to deserialize Framework B property '") + key + "' of '" + s_objectTypeID +
                    "' at " + path.to_string() + ": " + message);
    };
    // The key must be present, because the iterator is dereferenced without a test; both callers
    // check this first.
    const serialization::Json& value = json.find(key).value();
    if (!value.is_object())
        fail(std::string("expected an object, but found ") + value.type_name());
    // Wrapping adds the key and the path of this item to the inner message, so an error deep in
    // the graph or legend can be traced to its place in the document.
    try {
        object.fromJson(serialization::childPointer(path, key), value, deserializer);
    } catch (const std::exception& error) {
        fail(error.what());
    }
}

void DiagramItem::fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                           serialization::DeSerializer* deserializer)
{
    // Null leaves the item as it is, whereas other values that are not objects are an error.
    if (json.is_null())
        return;
    if (!json.is_object())
        throwAt(serialization::kSerializationObjectSource, "217", "fromJson",
                "Failed to deserialize '" + s_objectTypeID + "' at " + path.to_string() +
                    ": expected an object, but found " + json.type_name());
    // A missing key keeps what the item holds.
    if (json.contains(kGraphKey))
        readSubObject(path, json, kGraphKey, deserializer, m_graph);

    const auto legendJson = json.find(kLegendKey);
    // A null legend is no legend, as for any sub-object.
    if (legendJson != json.end() && !legendJson->is_null()) {
        // A legend created here is not connected yet, so its changes while reading do not reach
        // updateShape(); the connection follows at the end.
        if (!m_legend) {
            m_legend = createLegend();
            emitChanges({ChangedProperty::LegendEnabled});
        }
        readSubObject(path, json, kLegendKey, deserializer, *m_legend);
    } else if (m_legend) {
        // Unlike the graph, a missing legend removes the present one, which mirrors how it is
        // written.
        m_legend.reset();
        m_legendShapeConnection.disconnect();
        emitChanges({ChangedProperty::LegendEnabled});
    }

    // Checks just the type of the rows, so that the error names their key; a missing key passes.
    // The rows themselves are read by the base class through the registered property.
    if (const auto data = json.find(kDataKey); data != json.end() && !data->is_object())
        throwAt(serialization::kSerializationObjectSource, "217", "fromJson",
                std::string("Failed to deserialize Framework B property '") + kDataKey + "' of '" + s_objectTypeID +
                    "' at " + path.to_string() + ": expected an object, but found " + data->type_name());
    BaseItem::fromJson(path, json, deserializer);
    // The enclosing rectangle is derived again from the parts just read, before a new legend is
    // connected.
    updateShape();
    initVolatileConnections();
}

bool DiagramItem::equals(const IDiagramItem& other) const
{
    // Another implementation of the interface is never equal, as its parts cannot be compared.
    const auto* item = dynamic_cast<const DiagramItem*>(&other);
    if (!item)
        return false;
    if (!AbstractSerializationPropContainer::operator==(*item))
        return false;
    if (m_graph != item->m_graph)
        return false;
    if (!sameRectangle(m_shape, item->m_shape))
        return false;
    // If either legend is missing, the items are equal only when both are. Past this point both
    // pointers can be dereferenced.
    if (!m_legend || !item->m_legend)
        return !m_legend && !item->m_legend;
    return *m_legend == *item->m_legend;
}

} // namespace JXV::worksheet::model::diagram
