/*
 * Writes a table item as JSON, either as a value tree (toJson) or straight to a stream
 * (writeJson), and reads it back with fromJson. Both writers take their properties from the same
 * visit and give each cell entry a "position" with the places of its top, right, bottom and left
 * lines. Reading goes the other way: the cell objects are made first, then the properties with the
 * axes are read, and last the cells are tied to the anchors found at their stored positions.
 * Before that, fromJson repairs missing axes and a negative first row line.
 */
#include <Tessel/table/TableXItem.h>

#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/TableXCell.h>

#include <Serialization/JsonSerializer.h>
#include <Serialization/JsonWriter.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>
#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

namespace JXV::worksheet::model::tableX {

namespace {

constexpr const char* kTableSource = "Libraries/Tessel/table/impl/TableXItem";
// A stored position finds an anchor closer than this.
constexpr double kAnchorTolerance = 1e-8;
// The colour a repaired table's one cell gets, so the teacher sees that it was repaired.
const Color kRepairedCellColor(174, 173, 172, 255);

void logRepair(int line, const std::string& text)
{
    Logger::info() << throwSitePrefix(kTableSource, std::to_string(line), "fromJson") << text;
}

[[noreturn]] void throwInvalidTableItem(int line)
{
    throwAt(kTableSource, std::to_string(line), "fromJson", "Invalid Table Item");
}

[[noreturn]] void throwBadKey(int line, const std::string& key, const std::string& problem)
{
    throwAt(kTableSource, std::to_string(line), "fromJson", "TableXItem key '" + key + "': " + problem);
}

// The member or null, for a missing key too (the item's JSON is an object by then).
const serialization::Json& memberOrNull(const serialization::Json& json, const char* key)
{
    // Static, because the function returns a reference: a local null would be gone when the caller
    // looks at it. A found member is a reference into json and lives as long as that does.
    static const serialization::Json null;
    const auto found = json.find(key);
    return found == json.end() ? null : *found;
}

// The first anchor of an ascending axis within the tolerance of position, the same the walk in
// axis order would find.
template <class A>
std::shared_ptr<A> anchorNear(const std::vector<std::shared_ptr<A>>& axis, double position)
{
    const auto candidate = std::partition_point(axis.begin(), axis.end(), [position](const auto& anchor) {
        return anchor->position() - position <= -kAnchorTolerance;
    });
    // Written as a negated "less than", so that a difference that is not a number counts as no
    // match.
    if (candidate == axis.end() || !(std::abs((*candidate)->position() - position) < kAnchorTolerance))
        return nullptr;
    return *candidate;
}

// A cell's stored place: four finite numbers, top above bottom and left before right; else empty.
std::optional<std::array<double, 4>> storedPosition(const serialization::Json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    const auto found = entry.find("position");
    if (found == entry.end() || !found->is_array() || found->size() != 4)
        return std::nullopt;
    std::array<double, 4> position{};
    for (std::size_t i = 0; i < 4; ++i) {
        const serialization::Json& value = (*found)[i];
        if (!value.is_number())
            return std::nullopt;
        position[i] = value.get<double>();
        if (!std::isfinite(position[i]))
            return std::nullopt;
    }
    // The order is top, right, bottom, left. So [0, 2, 1, 0] passes, with 0 < 1 for the rows and 0
    // < 2 for the columns, while a cell of no height or width fails.
    if (!(position[0] < position[2]) || !(position[3] < position[1]))
        return std::nullopt;
    return position;
}

// The number at index of an axis being repaired; anything else is a fault of the stored table.
double repairEntry(const serialization::Json& axis, std::size_t index, int line)
{
    const serialization::Json& value = axis[index];
    if (!value.is_number())
        throwBadKey(line, "yAxis", "entry " + std::to_string(index) + " is no number");
    return value.get<double>();
}

} // namespace

// Writing -------------------------------------------------------------------------------------------

template <class Visit>
void TableXItem::forEachWrittenProperty(Visit&& visit) const
{
    // The base item's "shape" comes first; the table's rectangle takes its place.
    const serialization::ISerializationProperty* baseShape = findProperty("shape");
    for (const serialization::ISerializationProperty* property : serializationProperties()) {
        // The table's rectangle is left out at its own place in the list because it is visited
        // where the base shape stands; otherwise it would be written twice.
        if (property == &m_propYshape)
            continue;
        visit(property == baseShape ? &m_propYshape : property);
    }
}

serialization::Json TableXItem::cellPosition(const ITableXCell& cell)
{
    return serialization::Json::array(
        {cell.top()->position(), cell.right()->position(), cell.bottom()->position(), cell.left()->position()});
}

serialization::Json
TableXItem::cellJson(const CellPtr& cell, const serialization::JsonPointer& path,
                     const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const
{
    serialization::Json json = serialization::JsonSerializer::toJson(cell, path, objectManager);
    // Added after the cell's own keys, since the place belongs to the table's entry and not to the
    // cell. storedPosition looks for it in this entry.
    json["position"] = cellPosition(*cell);
    return json;
}

serialization::Json TableXItem::toJson(const serialization::JsonPointer& path,
                                       std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const
{
    serialization::Json object = serialization::Json::object();
    // Appended directly to the key list, which makes the type the first key. No search for an
    // equal key is needed, as the object is still empty.
    object.get_ref<serialization::Json::object_t&>().emplace_back("$(type)", s_objectTypeID);
    forEachWrittenProperty([&](const serialization::ISerializationProperty* property) {
        property->toJson(object, path, objectManager);
    });
    // A table without cells gets no "cells" key; the reader treats the missing key as an empty
    // list.
    if (m_cells.empty())
        return object;
    // This reference points into object, so no further key may be added to object while it is in
    // use.
    serialization::Json& cells = object["cells"];
    cells = serialization::Json::array();
    cells.get_ref<serialization::Json::array_t&>().reserve(m_cells.size());
    const serialization::JsonPointer cellsPath = serialization::childPointer(path, "cells");
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        cells.push_back(cellJson(m_cells[i], serialization::childPointer(cellsPath, i), objectManager));
    return object;
}

namespace {

// A cell as its own writing gives it, with its "position" after its keys.
void writeCell(const TableXCell& cell, serialization::JsonWriter& out, const serialization::JsonPath& path,
               const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager)
{
    out.beginObject();
    out.key("$(type)");
    out.value(cell.objectTypeID());
    for (const serialization::ISerializationProperty* property : cell.serializationProperties())
        property->writeJson(out, path, objectManager);
    out.key("position");
    out.beginArray();
    for (const double position :
         {cell.top()->position(), cell.right()->position(), cell.bottom()->position(), cell.left()->position()})
        out.value(position);
    out.endArray();
    out.endObject();
}

} // namespace

// Gives the keys in the order toJson does: the type, the properties, then the cells if there are
// some. The cells go to the stream one by one, without a value tree for the whole table.
void TableXItem::writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                           const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const
{
    out.beginObject();
    out.key("$(type)");
    out.value(s_objectTypeID);
    forEachWrittenProperty([&](const serialization::ISerializationProperty* property) {
        property->writeJson(out, path, objectManager);
    });
    if (!m_cells.empty()) {
        out.key("cells");
        out.beginArray();
        const serialization::JsonPath cellsPath(path, "cells");
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            const serialization::JsonPath at(cellsPath, i);
            if (!objectManager)
                serialization::JsonSerializer::toJson(m_cells[i], at.pointer(), objectManager);
            // A returned place means that this cell is written as a reference to it instead of a
            // second time in full. The position still has to be in this entry, because placeCells
            // reads it from here and not from the referenced object.
            if (const auto written = objectManager->placeForWriting(serialization::ObjectKey(m_cells[i]), at)) {
                out.beginObject();
                out.key("$(ref)");
                out.value(*written);
                out.key("position");
                out.value(cellPosition(*m_cells[i]));
                out.endObject();
                continue;
            }
            // A cell of this model streams its keys; only another kind of cell is built as a value first.
            if (typeid(*m_cells[i]) == typeid(TableXCell)) {
                writeCell(dynamic_cast<const TableXCell&>(*m_cells[i]), out, at, objectManager);
                continue;
            }
            // The typeid test above asks for the exact class, so a class derived from TableXCell
            // comes here too and is written by its own toJson.
            serialization::Json json = m_cells[i]->toJson(at.pointer(), objectManager);
            json["position"] = cellPosition(*m_cells[i]);
            out.value(json);
        }
        out.endArray();
    }
    out.endObject();
}

// Reading -------------------------------------------------------------------------------------------

void TableXItem::fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                          serialization::DeSerializer* deserializer)
{
    // Null leaves the table exactly as it is.
    if (json.is_null())
        return;
    if (!json.is_object())
        throwAt(kTableSource, std::to_string(__LINE__), "fromJson",
                std::string("TableXItem at '") + path.to_string() + "' is no object but " + json.type_name());
    // The stored shape arrives before the grid it belongs to: no fitting while reading.
    const Transformation transformation(*this);
    const serialization::Json& xAxis = memberOrNull(json, "xAxis");
    const serialization::Json& yAxis = memberOrNull(json, "yAxis");
    // One missing axis is enough to give up the stored table: a new grid is set, and neither the
    // properties nor the stored cells are read.
    if (xAxis.is_null() || yAxis.is_null()) {
        repairEmptyAxes(xAxis.is_null(), yAxis.is_null());
        updateCellFormat();
        return;
    }

    // A table whose first row starts above 0: the first row ends halfway down to the third line.
    std::optional<serialization::Json> repaired;
    if (yAxis.is_array() && yAxis.size() >= 3 && repairEntry(yAxis, 0, __LINE__) < 0.0) {
        // Example: yAxis [-2, 0, 6] with rows stored from 0 to -2 and from -2 to 6. Here y0 is -2
        // and half is 3, so the axis becomes [0, 3, 6] and the rows run from 0 to 3 and from 3 to
        // 6.
        const double y0 = repairEntry(yAxis, 0, __LINE__);
        const double half = repairEntry(yAxis, 2, __LINE__) * 0.5;
        // The JSON is copied only for a repair, as the caller's is const. The yAxis reference
        // still points to the original, which is why the log below shows the old values.
        repaired = json;
        serialization::Json& axis = (*repaired)["yAxis"];
        axis[0] = 0.0;
        axis[1] = half;
        auto cells = repaired->find("cells");
        if (cells != repaired->end() && cells->is_array()) {
            for (serialization::Json& entry : *cells) {
                const auto position = entry.is_object() ? entry.find("position") : entry.end();
                if (!entry.is_object() || position == entry.end() || !position->is_array())
                    continue;
                // Indices 0 and 2 are the top and the bottom; right and left lie on the other axis
                // and stay. The comparison is exact, so just the sides stored at the old first
                // line move to the new second one.
                for (const std::size_t index : {std::size_t(0), std::size_t(2)})
                    if (index < position->size() && (*position)[index].is_number() &&
                        (*position)[index].get<double>() == y0)
                        (*position)[index] = half;
            }
        }
        logRepair(__LINE__, "Fixed defect TableXItem");
        logRepair(__LINE__, "Original Y-axis: " + yAxis.dump());
    }
    // From here on the code must read source and not json, or the repaired axis and the cell
    // positions would no longer match.
    const serialization::Json& source = repaired ? *repaired : json;

    const serialization::Json& storedCells = memberOrNull(source, "cells");
    if (!storedCells.is_null() && !storedCells.is_array())
        throwBadKey(__LINE__, "cells", std::string("type must be array, but is ") + storedCells.type_name());
    // Checked before a cell is made, so an oversized list costs no objects. A null value has size
    // 0 and passes.
    if (storedCells.size() > maxCells)
        throwBadKey(__LINE__, "cells", "more than " + std::to_string(maxCells) + " cells");
    // The cells are made first and held, so that the frame stack's references to them (read with the
    // properties) and the cell list meet the same objects.
    const std::vector<CellPtr> readCells = readCellObjects(path, storedCells, deserializer);
    {
        // Holds back the shape's change signal while the properties come in one after another. The
        // block ends the delay before the cells are placed, but the transformation above lasts
        // until the function returns.
        const auto delayer = Signals::SignalDelayer::create(m_shape.changedSignal());
        readProperties(path, source, deserializer);
    }
    // The order matters: the old cells leave before the read ones are added, and placing needs the
    // axes that readProperties has just filled. Fitting cells to the grid and updating the format
    // come last, when the list is complete.
    dropCells();
    placeCells(storedCells, readCells);
    matchCellsToGrid();
    updateCellFormat();
}

void TableXItem::repairEmptyAxes(bool xAxisNull, bool yAxisNull)
{
    logRepair(__LINE__, "Fixed defect TableXItem");
    if (xAxisNull)
        logRepair(__LINE__, "Original X-axis: null");
    if (yAxisNull)
        logRepair(__LINE__, "Original Y-axis: null");
    // Both axes are replaced, even when just one of them was null, so a stored axis that could be
    // read is not kept.
    setGrid(std::vector<double>{1.0}, std::vector<double>{1.0});
    if (!m_cells.empty())
        m_cells.front()->format().setBackgroundColor(std::make_shared<ReferenceColor>(kRepairedCellColor));
}

void TableXItem::readProperties(const serialization::JsonPointer& path, const serialization::Json& json,
                                serialization::DeSerializer* deserializer)
{
    // As the container reads, except that the base item's "shape" is the table's rectangle here.
    struct Cursor
    {
        serialization::DeSerializer* reader;
        serialization::DeSerializer::KeyCursor saved;
        // Restoring in the destructor puts the deserializer's cursor back when a property throws
        // as well, so the reading of the enclosing object goes on from its own place.
        ~Cursor()
        {
            if (reader)
                reader->keyCursor() = saved;
        }
    } cursor{deserializer, deserializer ? deserializer->keyCursor() : serialization::DeSerializer::KeyCursor()};
    if (deserializer)
        deserializer->keyCursor() = {&json, 0};
    const serialization::ISerializationProperty* baseShape = findProperty("shape");
    for (serialization::ISerializationProperty* property : serializationProperties()) {
        // The base property has the same key, "shape", as the table's rectangle. Reading it too
        // would give one stored value to two properties.
        if (property == baseShape)
            continue;
        try {
            // A failure is thrown again with the property's name and the path, so that the message
            // tells which part of the stored table is at fault.
            property->fromJson(path, json, deserializer);
        } catch (const std::exception& error) {
            throwAt(serialization::kSerializationObjectSource, "217", "fromJson",
                    "Failed to deserialize Framework B property '" + property->name() + "' of '" + s_objectTypeID +
                        "' at " + path.to_string() + ": " + error.what());
        }
    }
    initAfterDeserialization();
}

std::vector<TableXItem::CellPtr> TableXItem::readCellObjects(const serialization::JsonPointer& path,
                                                             const serialization::Json& cells,
                                                             serialization::DeSerializer* deserializer)
{
    std::vector<CellPtr> read;
    if (cells.empty())
        return read;
    // A missing deserializer matters only here: an empty or null list has already returned above.
    if (!deserializer)
        throwBadKey(__LINE__, "cells", "reading cells needs a deserializer");
    read.reserve(cells.size());
    const serialization::JsonPointer cellsPath = serialization::childPointer(path, "cells");
    // An entry that is no object gives null and is not skipped, which keeps read[i] and cells[i]
    // on the same index. placeCells then rejects the null.
    for (std::size_t i = 0; i < cells.size(); ++i)
        read.push_back(cells[i].is_object() ? deserializer->deserializeObject<ITableXCell>(
                                                  serialization::childPointer(cellsPath, i), cells[i])
                                            : nullptr);
    return read;
}

void TableXItem::placeCells(const serialization::Json& cells, const std::vector<CellPtr>& read)
{
    // Two entries may lead to the same cell object through a reference. A cell can have just one
    // place, so the second entry is an error.
    std::set<const ITableXCell*> placed;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto cell = std::dynamic_pointer_cast<TableXCell>(read[i]);
        const auto position = storedPosition(cells[i]);
        if (!cell || !position || !placed.insert(cell.get()).second)
            throwInvalidTableItem(__LINE__);
        const auto top = anchorNear(m_yAxis, (*position)[0]);
        const auto right = anchorNear(m_xAxis, (*position)[1]);
        const auto bottom = anchorNear(m_yAxis, (*position)[2]);
        const auto left = anchorNear(m_xAxis, (*position)[3]);
        // Top and bottom can meet the same anchor although the stored numbers differ: 1.0 and
        // 1.000000005 are both within 1e-8 of a line at 1.0. Such a cell would have no height and
        // is refused.
        if (!top || !right || !bottom || !left || top == bottom || left == right)
            throwInvalidTableItem(__LINE__);
        // The vertices come from the table by their two anchors, in the order top left, top right,
        // bottom left, bottom right. The cell gets its corners before it joins the cell list.
        cell->init(m_textSerializationFactory, getVertex(left, top), getVertex(right, top), getVertex(left, bottom),
                   getVertex(right, bottom));
        addCells(CellPtr(cell));
    }
}

} // namespace JXV::worksheet::model::tableX
