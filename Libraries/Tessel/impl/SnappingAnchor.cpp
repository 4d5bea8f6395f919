/*
 * Implements an anchor point stored as percentages of a rectangle, with a tag and a role as drag
 * point, drop zone or both. Anchors are built from explicit values, from host data or as a copy,
 * and resolvePosition() turns the percentages into pixels for a given rectangle.
 * mirroredAndScaled() leaves the anchor as it is and returns a changed copy. The setters and the
 * assignment report through the anchor's own change signal.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/SnappingAnchor.h>
#include <Tessel/impl/UniStringText.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace JXV::worksheet::model {

const std::string SnappingAnchor::s_objectTypeID = "SnappingAnchor";

static const serialization::SerializationFactoryRegistrator<SnappingAnchor>
    SnappingAnchorSerializationFactoryRegistrator;

namespace {

constexpr double kCentrePercent = 50.0;
constexpr double kFullPercent = 100.0;

// A host value as a coordinate: what does not convert, or is no finite number, is 0.
double coordinate(const QVariant& value)
{
    bool converted = false;
    const double number = value.toDouble(&converted);
    // The finite check is separate because a conversion can succeed and still give infinity or
    // NaN.
    return converted && std::isfinite(number) ? number : 0.0;
}

ISnappingAnchor::ConnectionType connectionTypeOf(const QVariant& value)
{
    // The comparison is case-sensitive; any text but the two words below means combined.
    const QString text = value.toString();
    if (text == QLatin1String("dragonly"))
        return ISnappingAnchor::dragPointOnly;
    if (text == QLatin1String("dropzone"))
        return ISnappingAnchor::dropZoneOnly;
    return ISnappingAnchor::combined;
}

int clampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// first + trunc(extent × percent ÷ 100) for the inclusive edges first and last, computed in double;
// a non-finite offset counts as 0, and the results are clamped to the int range, never converted out
// of it.
int resolveCoordinate(int first, int last, double percent)
{
    // Widened to 64 bits first, as last - first + 1 can overflow an int. The + 1 is there because
    // both edges are inclusive: 10 to 109 is an extent of 100.
    const std::int64_t extent = std::int64_t(last) - first + 1;
    // For the edges 10 and 109, 25 percent gives an offset of 25 and the coordinate 35; 100
    // percent gives 110, one past the last edge.
    double offset = std::trunc(static_cast<double>(extent) * percent / kFullPercent);
    if (!std::isfinite(offset))
        offset = 0.0;
    // Clamped while still a double, because converting a double outside the target integer's range
    // is undefined behaviour.
    offset = std::clamp(offset, static_cast<double>(std::numeric_limits<int>::min()),
                        static_cast<double>(std::numeric_limits<int>::max()));
    // The sum of two int-sized values may itself leave the int range, so it is formed in 64 bits
    // and clamped again.
    return clampToInt(std::int64_t(first) + static_cast<std::int64_t>(offset));
}

} // namespace

SnappingAnchor::SnappingAnchor() = default;

SnappingAnchor::SnappingAnchor(const QPointF& position, const QString& tag, ConnectionType type)
    : m_isValid(true), m_posPercentage{position.x(), position.y()}, m_tag(toUniString(tag)), m_connectionType(type)
{
}

SnappingAnchor::SnappingAnchor(const QMap<QString, QVariant>& map)
{
    const auto x = map.constFind(QStringLiteral("x"));
    const auto y = map.constFind(QStringLiteral("y"));
    const auto tag = map.constFind(QStringLiteral("tag"));
    // All three keys are checked before any field is written, so incomplete data leaves every
    // default in place.
    if (x == map.constEnd() || y == map.constEnd() || tag == map.constEnd())
        return;
    m_posPercentage = {coordinate(*x), coordinate(*y)};
    m_tag = toUniString(tag->toString());
    m_isValid = true;
    // A missing "type" gives an invalid QVariant, whose text matches neither word, so the anchor
    // is combined.
    m_connectionType = connectionTypeOf(map.value(QStringLiteral("type")));
}

// Only the plain fields are listed. The property members fall back to their default initialisers
// and so are bound to this object's fields, not to the other's.
SnappingAnchor::SnappingAnchor(const SnappingAnchor& other)
    : PropertyValue(),
      m_isValid(other.m_isValid),
      m_posPercentage(other.m_posPercentage),
      m_tag(other.m_tag),
      m_connectionType(other.m_connectionType)
{
}

SnappingAnchor::~SnappingAnchor() = default;

const std::string& SnappingAnchor::objectTypeID() const
{
    return s_objectTypeID;
}

SnappingAnchor& SnappingAnchor::operator=(const ISnappingAnchor& other)
{
    // Lives until the function returns and so spans all four setters, which each report to this
    // signal.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setIsValid(other.isValid());
    setPosPercentage(other.posPercentage());
    setTag(other.tag());
    setConnectionType(other.connectionType());
    return *this;
}

bool SnappingAnchor::isValid() const
{
    return m_isValid;
}

void SnappingAnchor::setIsValid(bool isValid)
{
    setAndNotify(m_isValid, isValid, changedSignal());
}

QPointF SnappingAnchor::posPercentage() const
{
    return QPointF(m_posPercentage.x, m_posPercentage.y);
}

void SnappingAnchor::setPosPercentage(const QPointF& position)
{
    setAndNotify(m_posPercentage, exercise::PointF{position.x(), position.y()}, changedSignal());
}

QString SnappingAnchor::tag() const
{
    return toQString(m_tag);
}

void SnappingAnchor::setTag(const QString& tag)
{
    setAndNotify(m_tag, toUniString(tag), changedSignal());
}

ISnappingAnchor::ConnectionType SnappingAnchor::connectionType() const
{
    return m_connectionType;
}

void SnappingAnchor::setConnectionType(ConnectionType type)
{
    setAndNotify(m_connectionType, type, changedSignal());
}

QPoint SnappingAnchor::resolvePosition(QRect rect) const
{
    // Each axis is resolved on its own. The validity flag is not consulted, so a default anchor
    // resolves to the top left corner.
    return QPoint(resolveCoordinate(rect.left(), rect.right(), m_posPercentage.x),
                  resolveCoordinate(rect.top(), rect.bottom(), m_posPercentage.y));
}

bool SnappingAnchor::isDropZone() const
{
    return m_connectionType == dropZoneOnly || m_connectionType == combined;
}

bool SnappingAnchor::isDragPoint() const
{
    return m_connectionType == dragPointOnly || m_connectionType == combined;
}

std::shared_ptr<ISnappingAnchor> SnappingAnchor::mirroredAndScaled(bool mirrorHorizontally, bool mirrorVertically,
                                                                   double horizontalFactor,
                                                                   double verticalFactor) const
{
    auto anchor = std::make_shared<SnappingAnchor>(*this);
    // Written directly, without the setter: the copy is new and has no listeners to notify.
    exercise::PointF& position = anchor->m_posPercentage;
    if (mirrorHorizontally)
        position.x = kFullPercent - position.x;
    if (mirrorVertically)
        position.y = kFullPercent - position.y;
    // Scaling keeps the centre fixed: 20 mirrored is 80, and a factor of 0.5 brings that to 65.
    // Nothing is clamped, so a factor of 2 takes 80 to 110, outside the rectangle.
    position.x = horizontalFactor * (position.x - kCentrePercent) + kCentrePercent;
    position.y = verticalFactor * (position.y - kCentrePercent) + kCentrePercent;
    return anchor;
}

} // namespace JXV::worksheet::model
