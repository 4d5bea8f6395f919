/*
 * Implements a rubber band as a serializable polygon element whose knots form a closed ring. The
 * knot list lives in the value held by PolygonElement and is reached through elementAccess and
 * setValue, while colour and fill are members here. Editing methods change the data first and then
 * call notify, so listeners of the changed signal see the finished state. An index that is refused
 * throws before anything is changed or emitted.
 */
#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/JsonWriter.h>

#include <optional>
#include <stdexcept>

namespace JXV::exercise {

const std::string GeoboardRubberBand::s_objectTypeID = "GeoboardRubberBand";

namespace {
const serialization::SerializationFactoryRegistrator<GeoboardRubberBand> GeoboardRubberBandSerializationFactoryRegistrator(
    "GeoboardRubberBand");
}

GeoboardRubberBand::GeoboardRubberBand()
{
    initialize();
}

GeoboardRubberBand::GeoboardRubberBand(const GeoboardRubberBand& other)
    : serialization::ISerializationObject(), IElement(), IGeoboardRubberBand(), PolygonElement()
{
    // Puts an empty list in place before the assignment, which may replace it with whatever the
    // other band holds.
    initialize();
    *this = other;
}

GeoboardRubberBand& GeoboardRubberBand::operator=(const GeoboardRubberBand& other)
{
    if (this == &other)
        return *this;
    // The knots as they are: a band read without any keeps none, instead of failing the copy.
    PolygonElement::operator=(static_cast<const PolygonElement&>(other));
    // These follow the base assignment because it could otherwise overwrite what they set. Only a
    // source that is not a solution makes this band a fixed value.
    resetIncorrectValues();
    if (!other.isSolution())
        markAsFixedValue();
    // The three setters notify on their own, so one assignment calls notify four times, the last
    // time with all fields copied.
    setColor(other.m_color);
    setFilled(other.m_filled);
    setFillColor(other.m_fillColor);
    notify();
    return *this;
}

GeoboardRubberBand::~GeoboardRubberBand() = default;

const std::string& GeoboardRubberBand::objectTypeID() const
{
    return s_objectTypeID;
}

// The cell writes an empty point list as null; a band shows it as [].
serialization::Json GeoboardRubberBand::toJson(
    const serialization::JsonPointer& path, std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const
{
    serialization::Json json = PolygonElement::toJson(path, std::move(objectManager));
    for (const char* key : {"defaultValue", "correctValue"}) {
        // Only a member that is present and null is replaced; a missing key stays missing.
        const auto member = json.find(key);
        if (member != json.end() && member->is_null())
            *member = serialization::Json::array();
    }
    return json;
}

// The text of the JSON above, written property by property.
void GeoboardRubberBand::writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                                   const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const
{
    using ListProperty = serialization::BasicSerializationProperty<std::optional<PointList>>;
    out.beginObject();
    if (const std::string& typeID = objectTypeID(); !typeID.empty()) {
        out.key("$(type)");
        out.value(typeID);
    }
    for (const serialization::ISerializationProperty* property : serializationProperties()) {
        const std::string& name = property->name();
        // Must stay in step with toJson: an empty list is written here as [], while a list without
        // a value or a property of another type falls through to its own writer.
        if (name == "defaultValue" || name == "correctValue") {
            const auto* list = dynamic_cast<const ListProperty*>(property);
            if (const auto points = list ? list->value() : std::nullopt; points && points->empty()) {
                out.key(name);
                out.beginArray();
                out.endArray();
                // Skips the property's own writer, which would otherwise write the same property a
                // second time.
                continue;
            }
        }
        property->writeJson(out, path, objectManager);
    }
    out.endObject();
}

void GeoboardRubberBand::initialize()
{
    writeList({});
}

std::shared_ptr<IGeoboardRubberBand> GeoboardRubberBand::clone() const
{
    return std::make_shared<GeoboardRubberBand>(*this);
}

Signals::Signal<>& GeoboardRubberBand::changedSignal() const
{
    return *m_changedSignal;
}

Signals::Signal<>& GeoboardRubberBand::optimizedSignal() const
{
    return *m_optimizedSignal;
}

std::uint64_t GeoboardRubberBand::coordsCount() const
{
    return coordsList().size();
}

Point GeoboardRubberBand::coords(std::uint64_t index) const
{
    return coordsList().at(index);
}

const GeoboardRubberBand::PointList& GeoboardRubberBand::coordsList() const
{
    return elementAccess();
}

// Hands out the stored list itself. Writing through this reference does not call notify, so a
// caller has to do that once it is done, as appendCoords does.
GeoboardRubberBand::PointList& GeoboardRubberBand::coordsList()
{
    return elementAccess();
}

void GeoboardRubberBand::setCoordsList(const PointList& list)
{
    writeList(list);
    notify();
}

void GeoboardRubberBand::appendCoords(const Point& point)
{
    coordsList().push_back(point);
    notify();
}

void GeoboardRubberBand::insertCoords(std::uint64_t index, const Point& point)
{
    // An index equal to the size is allowed and appends: with 3 knots, index 3 adds a fourth and
    // index 4 throws. The check is needed because an iterator past the end is undefined behaviour
    // for a vector.
    PointList& list = coordsList();
    if (index > list.size())
        throw std::out_of_range("vector::insert");
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), point);
    notify();
}

void GeoboardRubberBand::removeCoords(std::uint64_t index)
{
    PointList& list = coordsList();
    // Stricter than insertCoords, since there is no knot to erase at the end position: with 3
    // knots, index 3 throws here.
    if (index >= list.size())
        throw std::out_of_range("vector::erase");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    notify();
}

void GeoboardRubberBand::setCoords(std::uint64_t index, const Point& point)
{
    coordsList().at(index) = point;
    notify();
}

worksheet::model::Color GeoboardRubberBand::color() const
{
    return m_color;
}

void GeoboardRubberBand::setColor(const worksheet::model::Color& color)
{
    // There is no comparison with the old colour, so setting the same one again still notifies.
    m_color = color;
    notify();
}

bool GeoboardRubberBand::filled() const
{
    return m_filled;
}

void GeoboardRubberBand::setFilled(bool filled)
{
    m_filled = filled;
    notify();
}

worksheet::model::Color GeoboardRubberBand::fillColor() const
{
    return m_fillColor;
}

void GeoboardRubberBand::setFillColor(const worksheet::model::Color& color)
{
    m_fillColor = color;
    notify();
}

std::uint64_t GeoboardRubberBand::nextIndex(std::uint64_t index) const
{
    // The knots form a ring: with 4 knots, 3 is followed by 0. An empty band gives 0, which also
    // avoids a division by zero.
    const std::uint64_t count = coordsCount();
    return count == 0 ? 0 : (index + 1) % count;
}

std::uint64_t GeoboardRubberBand::prevIndex(std::uint64_t index) const
{
    const std::uint64_t count = coordsCount();
    if (count == 0)
        return 0;
    // The case of 0 is split off because the index is unsigned and 0 - 1 would wrap to a huge
    // number. With 4 knots, 0 is preceded by 3.
    return index == 0 ? count - 1 : index - 1;
}

LineSegment GeoboardRubberBand::lineSegmentInCoords(std::uint64_t index) const
{
    const PointList& list = coordsList();
    if (index > list.size())
        return {};
    const Point start = list.at(index);
    // The side after the last knot closes the ring, so it ends on knot 0; with a single knot the
    // side starts and ends on that knot.
    return {start, list.at(nextIndex(index))};
}

bool GeoboardRubberBand::isSolution() const
{
    return PolygonElement::isSolution();
}

void GeoboardRubberBand::markAsSolution()
{
    PolygonElement::markAsSolution();
}

void GeoboardRubberBand::markAsFixedValue()
{
    PolygonElement::markAsFixedValue();
}

bool GeoboardRubberBand::isFixedValue() const
{
    return PolygonElement::isFixedValue();
}

bool GeoboardRubberBand::operator==(const IElement& other) const
{
    // The cast only tests the type: an element that is not a band compares unequal before any
    // property is looked at.
    return dynamic_cast<const IGeoboardRubberBand*>(&other) &&
           AbstractSerializationPropContainer::operator==(static_cast<const serialization::ISerializationObject&>(other));
}

bool GeoboardRubberBand::operator!=(const IElement& other) const
{
    return !(*this == other);
}

bool GeoboardRubberBand::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool GeoboardRubberBand::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

void GeoboardRubberBand::writeList(const PointList& list)
{
    // Leaves notify to the caller: setCoordsList calls it afterwards, initialize does not.
    setValue(list);
}

void GeoboardRubberBand::notify()
{
    // The signal the editing methods report through. The optimize, rotate and mirror methods hold
    // a SignalDelayer on it while they run.
    m_changedSignal->emit();
}

} // namespace JXV::exercise
