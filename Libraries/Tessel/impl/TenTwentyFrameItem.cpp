/*
 * Keeps a frame's row and column counts, two display flags and a list of shared points, and passes
 * each point's changes on through its own signal. A new list, whether from a caller, from filling,
 * from reading or from assignment, goes through setPoints, which rebuilds those connections. The
 * counts and the list are independent: changing rows or columns leaves the points alone until
 * fillDefaultPoints or setPoints is called.
 */
#include <Tessel/impl/TenTwentyFrameItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/TenTwentyFramePoint.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace JXV::worksheet::model {

namespace {

// The list reader would take any other value as a list of one entry.
void requirePointEntries(const serialization::Json& points)
{
    using TypeError = nlohmann::detail::type_error;
    if (points.is_null())
        return;
    if (!points.is_array())
        throw TypeError::create(302, std::string("points must be an array, but is ") + points.type_name(), &points);
    // In [{}, null, 5] entries 0 and 1 pass and entry 2 throws, its index and JSON type going into
    // the message.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const serialization::Json& entry = points[i];
        if (!entry.is_object() && !entry.is_null())
            throw TypeError::create(302,
                                    "point entry " + std::to_string(i) + " must be an object or null, but is " +
                                        entry.type_name(),
                                    &entry);
    }
}

} // namespace

TenTwentyFrameItem::PointsProperty::PointsProperty(TenTwentyFrameItem* item)
    : PointsBase(
          item, "points", [item] { return item->m_points; }, [item](const Points& points) { item->setPoints(points); },
          0, serialization::EmptyList::AsArray),
      m_item(item)
{
}

void TenTwentyFrameItem::PointsProperty::fromJson(const serialization::JsonPointer& path,
                                                  const serialization::Json& json,
                                                  serialization::DeSerializer* deserializer)
{
    // The check runs before the base reader, so a malformed list throws while the item still has
    // its old points. A missing key is left to the base reader.
    if (json.is_object()) {
        const auto member = json.find(name());
        if (member != json.end())
            requirePointEntries(*member);
    }
    PointsBase::fromJson(path, json, deserializer);
}

void TenTwentyFrameItem::PointsProperty::assignFrom(const serialization::ISerializationProperty* other)
{
    if (const auto* same = sameKind(other))
        m_item->setPoints(m_item->copiesOf(same->value()));
}

TenTwentyFrameItem::TenTwentyFrameItem()
    : BaseItem(ManualModeAndResultGenerator),
      OwnedFontItem(this)
{
}

TenTwentyFrameItem::~TenTwentyFrameItem() = default;

const QString& TenTwentyFrameItem::type() const
{
    return ITenTwentyFrameItem::NODE_TYPE_ID;
}

bool TenTwentyFrameItem::showExerciseRowInManualMode() const
{
    return m_showExerciseRowInManualMode;
}

void TenTwentyFrameItem::setShowExerciseRowInManualMode(bool value)
{
    setAndNotify(m_showExerciseRowInManualMode, value, changedSignal());
}

bool TenTwentyFrameItem::showDividingLines() const
{
    return m_showDividingLines;
}

void TenTwentyFrameItem::setShowDividingLines(bool value)
{
    setAndNotify(m_showDividingLines, value, changedSignal());
}

int TenTwentyFrameItem::numColumns() const
{
    return m_numColumns;
}

void TenTwentyFrameItem::setNumColumns(int value)
{
    setAndNotify(m_numColumns, value, changedSignal());
}

int TenTwentyFrameItem::numRows() const
{
    return m_numRows;
}

void TenTwentyFrameItem::setNumRows(int value)
{
    setAndNotify(m_numRows, value, changedSignal());
}

const ITenTwentyFrameItem::Points& TenTwentyFrameItem::points() const
{
    return m_points;
}

void TenTwentyFrameItem::setPoints(const Points& points)
{
    // The old connections go first, so points that leave the list no longer reach this item.
    m_pointConnections.clear();
    // points() hands out m_points itself, so a caller may pass the item's own list back; then only
    // the connections are rebuilt.
    if (&points != &m_points)
        m_points = points;
    // A point listed twice is connected twice: each of its changes reaches the item twice.
    for (const auto& point : m_points)
        if (point)
            m_pointConnections.emplace_back(forwardChanges(point->changedSignal(), *this));
    // Sent last, so listeners find the new list already connected; it is sent even if the list is
    // the same as before.
    changedSignal().emit();
}

void TenTwentyFrameItem::fillDefaultPoints()
{
    // Rows and columns may come from a document: the count is taken once, in 64 bits, and bounded
    // before anything changes.
    const std::int64_t count = std::int64_t{m_numColumns} * std::int64_t{m_numRows};
    // 10 columns by 2 rows give 20 points; 65536 by 65536 give 4294967296, which a 32-bit int
    // could not hold. A count of 0 passes and empties the list.
    if (count < 0 || count > MAX_DEFAULT_POINTS)
        throw std::length_error("fillDefaultPoints: " + std::to_string(m_numColumns) + " columns by " +
                                std::to_string(m_numRows) + " rows is not a point count from 0 to " +
                                std::to_string(MAX_DEFAULT_POINTS));
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    // The new list is built apart, so if making a point throws, the old points remain.
    Points points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        points.push_back(createPoint());
    setPoints(points);
}

std::shared_ptr<ITenTwentyFramePoint> TenTwentyFrameItem::createPoint() const
{
    return std::make_shared<TenTwentyFramePoint>();
}

template <class Change>
void TenTwentyFrameItem::changeEveryPoint(Change change)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    // A listener may replace the list while the points change.
    const Points points = m_points;
    // The copied list also keeps its points alive if a listener drops them from the item. A point
    // listed twice is changed twice.
    for (const auto& point : points)
        if (point)
            change(*point);
}

void TenTwentyFrameItem::resetPoints(ItemVisibility visibility)
{
    changeEveryPoint([visibility](ITenTwentyFramePoint& point) {
        // reset puts both visibilities back to Always, so it has to run before the requested
        // visibility is set.
        point.reset();
        point.setVisibility(visibility, visibility);
    });
}

void TenTwentyFrameItem::setPointsVisibility(ItemVisibility visibility)
{
    changeEveryPoint([visibility](ITenTwentyFramePoint& point) { point.setVisibility(visibility, visibility); });
}

bool TenTwentyFrameItem::isInteractivelySolvable() const
{
    // An empty list counts as solvable, and null entries are ignored.
    return std::none_of(m_points.begin(), m_points.end(),
                        [](const auto& point) { return point && point->isSolution(); });
}

// New points with the same values; a point listed twice gives one copy listed twice.
ITenTwentyFrameItem::Points TenTwentyFrameItem::copiesOf(const Points& points) const
{
    std::unordered_map<const ITenTwentyFramePoint*, std::shared_ptr<ITenTwentyFramePoint>> copied;
    Points copies;
    copies.reserve(points.size());
    for (const auto& point : points) {
        if (!point) {
            copies.push_back(nullptr);
            continue;
        }
        // The lookup inserts an empty pointer for a point not met before, so an empty one means
        // that the copy is still to be made. {A, null, A} becomes {B, null, B}.
        auto& copy = copied[point.get()];
        if (!copy) {
            copy = createPoint();
            *copy = *point;
        }
        copies.push_back(copy);
    }
    return copies;
}

bool TenTwentyFrameItem::equals(const AbstractNode& other) const
{
    return AbstractNode::equals(other) && AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::worksheet::model
