/*
 * Stores an unrotated integer rectangle and an angle in degrees, and turns, moves, scales and
 * compares it. The angle refers to the rectangle's own integer centre, so turning about another
 * point changes the position as well as the angle. Moving, turning and scaling compute their whole
 * result first, with 64-bit edge sums, and write through the setters only if it can be
 * represented. Compound changes hold a delayer on the changed signal around those setters. Reading
 * from JSON instead writes the fields directly and compares them with the old values afterwards.
 */
#include <Tessel/impl/ItemShape.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace JXV::worksheet::model {

namespace {

constexpr float kAngleEpsilon = 0.00001f;
constexpr double kPi = 3.141592653589793;

using Int64 = std::int64_t;

// Edge sums of stored rectangles can exceed int; they are formed in 64 bits.
Int64 farEdge(int start, int extent)
{
    // The edge is inclusive, as in QRect: start 10 with extent 5 ends at 14.
    return Int64(start) + extent - 1;
}

Int64 centreOf(Int64 first, Int64 last)
{
    // Division truncates toward zero, so an even extent has no exact centre: edges 0 and 3 give 1,
    // and -3 and 0 give -1.
    return (first + last) / 2;
}

std::optional<int> toInt(Int64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// int(value), truncating toward zero; empty when the value has no int.
std::optional<int> truncateToInt(float value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Checked in double, as the largest int has no exact float and would become 2147483648.
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(truncated);
}

// qRound, within the range where it is defined.
std::optional<Int64> roundToInt(double value)
{
    constexpr double limit = 2147483646.0;
    // qRound returns an int, so the range is checked first; the negated form also refuses NaN, for
    // which both comparisons are false.
    if (!(value > -limit && value < limit))
        return std::nullopt;
    return qRound(value);
}

// Single-precision sine and cosine of an angle in degrees, widened to double.
struct Turn
{
    double s;
    double c;
};

Turn turnOf(float degrees)
{
    const float rad = static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
    return {static_cast<double>(std::sin(rad)), static_cast<double>(std::cos(rad))};
}

struct Point64
{
    Int64 x;
    Int64 y;
};

// (x, y) turned about (px, py); each turned offset is rounded to single precision before the
// point is added back.
std::optional<Point64> turnAbout(Int64 x, Int64 y, double px, double py, const Turn& turn)
{
    // Positive angles take (10, 0) about the origin to (0, 10) at 90 degrees, the same sense as
    // QTransform::rotate.
    const double dx = static_cast<double>(x) - px;
    const double dy = static_cast<double>(y) - py;
    const auto nx = roundToInt(static_cast<double>(static_cast<float>(dx * turn.c - dy * turn.s)) + px);
    const auto ny = roundToInt(static_cast<double>(static_cast<float>(dx * turn.s + dy * turn.c)) + py);
    if (!nx || !ny)
        return std::nullopt;
    return Point64{*nx, *ny};
}

struct Position
{
    int x;
    int y;
};

// Where a rectangle's top-left corner goes when the rectangle turns about a point, keeping its size.
std::optional<Position> turnedPosition(int x, int y, int width, int height, double px, double py, float degrees)
{
    // Only the centre is turned; the corner then follows by the same shift. An 11 x 11 rectangle
    // at (0, 0) has its centre at (5, 5); 90 degrees about the origin moves that to (-5, 5), a
    // shift of (-10, 0), so the corner goes to (-10, 0).
    const Int64 cx = centreOf(x, farEdge(x, width));
    const Int64 cy = centreOf(y, farEdge(y, height));
    const auto centre = turnAbout(cx, cy, px, py, turnOf(degrees));
    if (!centre)
        return std::nullopt;
    const auto nx = toInt(x + (centre->x - cx));
    const auto ny = toInt(y + (centre->y - cy));
    if (!nx || !ny)
        return std::nullopt;
    return Position{*nx, *ny};
}

struct Rect
{
    int x;
    int y;
    int width;
    int height;
};

const IItemShape& requireShape(const IItemShape* shape)
{
    if (!shape)
        JXV_THROW(BaseException, "ItemShape needs a shape to copy");
    return *shape;
}

} // namespace

const std::string ItemShape::s_objectTypeID = "ItemShape";

static const serialization::SerializationFactoryRegistrator<ItemShape> ItemShapeSerializationFactoryRegistrator;

ItemShape::ItemShape() = default;

ItemShape::ItemShape(const QRect& rect, const float& angle)
    : m_x(rect.left()),
      m_y(rect.top()),
      m_width(static_cast<int>(Int64(rect.right()) - rect.left() + 1)),
      m_height(static_cast<int>(Int64(rect.bottom()) - rect.top() + 1)),
      m_rotationAngle(std::isfinite(angle) ? angle : 0.0f)
{
    if (!std::isfinite(angle))
        JXV_WARN("A shape cannot hold the non-finite rotation angle " + std::to_string(angle) + "; it gets 0");
}

ItemShape::ItemShape(int a, int b, int c, int d)
{
    // Both corners are inside the rectangle: (0, 0, 9, 9) gives width and height 10.
    setRectangle(QRect(QPoint(a, b), QPoint(c, d)));
}

ItemShape::ItemShape(const IItemShape& other) : ItemShape(other.rectangle(), other.rotationAngle()) {}

ItemShape::ItemShape(const IItemShape* other) : ItemShape(requireShape(other)) {}

ItemShape::~ItemShape() = default;

const std::string& ItemShape::objectTypeID() const
{
    return s_objectTypeID;
}

ItemShape& ItemShape::operator=(const IItemShape& other)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setRectangle(other.rectangle());
    setRotationAngle(other.rotationAngle());
    return *this;
}

void ItemShape::readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                            serialization::DeSerializer* reader)
{
    const int x = m_x, y = m_y, width = m_width, height = m_height;
    const float angle = m_rotationAngle;
    // The defaults are in place before fromJson runs, so a key that is absent leaves them
    // standing; the old values live on in the locals for rollback and comparison.
    m_x = 0;
    m_y = 0;
    m_width = kDefaultWidth;
    m_height = kDefaultHeight;
    m_rotationAngle = 0.0f;
    try {
        fromJson(path, json, reader);
    } catch (...) {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
        m_rotationAngle = angle;
        throw;
    }
    // An equal angle keeps its stored form (0 against -0), as the setter would.
    if (m_rotationAngle == angle)
        m_rotationAngle = angle;
    if (m_x != x || m_y != y || m_width != width || m_height != height || m_rotationAngle != angle)
        emitChanged();
}

bool ItemShape::operator==(const IItemShape& other) const
{
    return rectangle() == other.rectangle() && std::fabs(m_rotationAngle - other.rotationAngle()) <= kAngleEpsilon;
}

bool ItemShape::equalsIgnoringPosition(const IItemShape& other) const
{
    if (!dynamic_cast<const ItemShape*>(&other))
        return false;
    // Compares through the properties rather than the rectangle, so width, height and the angle
    // have to match while x and y are struck from the list.
    std::vector<std::string> differing = differingProperties(other, false);
    std::erase_if(differing, [](const std::string& name) { return name == "x" || name == "y"; });
    return differing.empty();
}

bool ItemShape::equals(const IItemShape& other, const int& tolerance, const float& angleTolerance) const
{
    const QRect mine = rectangle();
    const QRect theirs = other.rectangle();
    // Edges are compared, not sizes: with tolerance 2, lefts 0 and 2 and rights 10 and 8 match
    // although the widths are 11 and 7. The 64-bit difference cannot overflow for edges that lie
    // far apart.
    const auto within = [tolerance](int a, int b) { return std::abs(Int64(a) - Int64(b)) <= tolerance; };
    if (!within(mine.left(), theirs.left()) || !within(mine.right(), theirs.right()) ||
        !within(mine.top(), theirs.top()) || !within(mine.bottom(), theirs.bottom()))
        return false;
    return !(std::fabs(m_rotationAngle - other.rotationAngle()) > angleTolerance);
}

void ItemShape::apply(const QRect& rect, float angle)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setRectangle(rect);
    setRotationAngle(angle);
}

int ItemShape::x() const
{
    return m_x;
}

void ItemShape::setX(int x)
{
    setAndNotify(m_x, x, changedSignal());
}

int ItemShape::y() const
{
    return m_y;
}

void ItemShape::setY(int y)
{
    setAndNotify(m_y, y, changedSignal());
}

int ItemShape::width() const
{
    return m_width;
}

void ItemShape::setWidth(int width)
{
    setAndNotify(m_width, width, changedSignal());
}

int ItemShape::height() const
{
    return m_height;
}

void ItemShape::setHeight(int height)
{
    setAndNotify(m_height, height, changedSignal());
}

QList<QPoint> ItemShape::vertices() const
{
    const QRect rect = rectangle();
    return {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
}

float ItemShape::rotationAngle() const
{
    return m_rotationAngle;
}

void ItemShape::setRotationAngle(float angle)
{
    if (!std::isfinite(angle)) {
        // Written as JSON null it would make the document unreadable.
        JXV_WARN("A shape cannot hold the non-finite rotation angle " + std::to_string(angle) + "; it keeps " +
                 std::to_string(m_rotationAngle));
        changedSignal().emit();
        return;
    }
    setAndNotify(m_rotationAngle, angle, changedSignal());
}

bool ItemShape::hasRotation() const
{
    return std::fabs(m_rotationAngle) > kAngleEpsilon;
}

QRect ItemShape::boundingRectangle() const
{
    return transformToRotatedSpace().mapRect(rectangle());
}

QRect ItemShape::rectangle() const
{
    // The far edges wrap for rectangles beyond the int range, as the stored values allow them.
    return QRect(QPoint(m_x, m_y),
                 QPoint(static_cast<int>(farEdge(m_x, m_width)), static_cast<int>(farEdge(m_y, m_height))));
}

void ItemShape::setRectangle(QRect rect)
{
    // Four setters share the signal, so the delayer keeps listeners from acting on a half-written
    // rectangle.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setX(rect.left());
    setY(rect.top());
    // Undoes the wrap of rectangle(): x = 2147483647 with width 10 gives a right edge of
    // -2147483640, and the difference plus 1, cut back to int, is 10 again.
    setWidth(static_cast<int>(Int64(rect.right()) - rect.left() + 1));
    setHeight(static_cast<int>(Int64(rect.bottom()) - rect.top() + 1));
}

void ItemShape::move(QSize offset)
{
    // Both coordinates are checked before either is written, so a refused move cannot shift the
    // shape along one axis. The QSize serves as an offset: width goes to x, height to y.
    const auto x = toInt(Int64(m_x) + offset.width());
    const auto y = toInt(Int64(m_y) + offset.height());
    if (!x || !y) {
        JXV_WARN("Moving the shape would leave the integer range; it stays");
        return;
    }
    moveTo(*x, *y);
}

void ItemShape::rotateAroundPoint(const QPoint& centre, const float& angle)
{
    const float total = m_rotationAngle + angle;
    if (!std::isfinite(total)) {
        JXV_WARN("Cannot rotate a shape by the angle " + std::to_string(angle) + "; it stays");
        return;
    }
    // fmod keeps the sign and gives a magnitude below 360, so the loop adds at most one turn: 350
    // + 20 becomes 10, and 0 - 30 becomes 330.
    float newAngle = std::fmod(total, 360.0f);
    while (newAngle < 0.0f)
        newAngle += 360.0f;
    // Turned by the increment, not by newAngle, because the stored position already includes the
    // earlier turns.
    const auto position = turnedPosition(m_x, m_y, m_width, m_height, centre.x(), centre.y(), angle);
    if (!position) {
        JXV_WARN("Rotating the shape would leave the integer range; it stays");
        return;
    }
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setRotationAngle(newAngle);
    moveTo(position->x, position->y);
}

void ItemShape::scaleInParentSpace(float xFactor, float yFactor, const IItemShape& parent)
{
    // A NaN factor fails these comparisons and goes on to truncateToInt, which refuses it.
    if (std::fabs(xFactor - 1.0f) < kAngleEpsilon && std::fabs(yFactor - 1.0f) < kAngleEpsilon)
        return;

    // Everything is computed before a field is written, so an empty result at any step leaves the
    // shape untouched. The parent is read as it stands and must still have its unscaled size,
    // since the factors are applied to it here.
    const auto scaled = [&]() -> std::optional<Rect> {
        const int parentLeft = parent.x();
        const int parentTop = parent.y();
        const float parentAngle = parent.rotationAngle();
        const double pcx = static_cast<double>(centreOf(parentLeft, farEdge(parentLeft, parent.width())));
        const double pcy = static_cast<double>(centreOf(parentTop, farEdge(parentTop, parent.height())));

        // This shape in the parent's unrotated frame.
        const auto unrotated = turnedPosition(m_x, m_y, m_width, m_height, pcx, pcy, -parentAngle);
        if (!unrotated)
            return std::nullopt;
        const Int64 tcx = centreOf(unrotated->x, farEdge(unrotated->x, m_width));
        const Int64 tcy = centreOf(unrotated->y, farEdge(unrotated->y, m_height));

        // Its centre scaled with the parent's top-left corner fixed.
        const auto offsetX = truncateToInt(static_cast<float>(tcx - parentLeft) * xFactor);
        const auto offsetY = truncateToInt(static_cast<float>(tcy - parentTop) * yFactor);
        const auto scaledParentWidth = truncateToInt(static_cast<float>(parent.width()) * xFactor);
        const auto scaledParentHeight = truncateToInt(static_cast<float>(parent.height()) * yFactor);
        const auto newWidth = truncateToInt(static_cast<float>(m_width) * xFactor);
        const auto newHeight = truncateToInt(static_cast<float>(m_height) * yFactor);
        if (!offsetX || !offsetY || !scaledParentWidth || !scaledParentHeight || !newWidth || !newHeight)
            return std::nullopt;
        const Int64 ucx = parentLeft + Int64(*offsetX);
        const Int64 ucy = parentTop + Int64(*offsetY);
        // The parent's centre moves when it grows from a fixed corner, so the turn back needs the
        // new centre; the old one served only to undo the rotation.
        const Int64 scx = centreOf(parentLeft, farEdge(parentLeft, *scaledParentWidth));
        const Int64 scy = centreOf(parentTop, farEdge(parentTop, *scaledParentHeight));

        // Back into the parent's rotation, about the scaled parent's centre.
        const auto centre =
            turnAbout(ucx, ucy, static_cast<double>(scx), static_cast<double>(scy), turnOf(parentAngle));
        if (!centre)
            return std::nullopt;
        // The inverse of centreOf: half of the width less one leads from the centre back to the
        // first pixel.
        const auto left = toInt(centre->x - (Int64(*newWidth) - 1) / 2);
        const auto top = toInt(centre->y - (Int64(*newHeight) - 1) / 2);
        if (!left || !top)
            return std::nullopt;
        return Rect{*left, *top, *newWidth, *newHeight};
    }();
    if (!scaled) {
        JXV_WARN("Cannot scale the shape by " + std::to_string(xFactor) + " x " + std::to_string(yFactor) +
                 "; it stays");
        return;
    }
    // Width and height directly: the far edges of a scaled rectangle may lie beyond the int range.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setX(scaled->x);
    setY(scaled->y);
    setWidth(scaled->width);
    setHeight(scaled->height);
}

QTransform ItemShape::transformToRotatedSpace() const
{
    return rotationAboutCentre(m_rotationAngle);
}

QTransform ItemShape::transformToNonRotatedSpace() const
{
    return rotationAboutCentre(-m_rotationAngle);
}

QTransform ItemShape::rotationAboutCentre(float angle) const
{
    const double cx = static_cast<double>(centreOf(m_x, farEdge(m_x, m_width)));
    const double cy = static_cast<double>(centreOf(m_y, farEdge(m_y, m_height)));
    QTransform transform;
    // Each QTransform call acts on a point before the earlier ones do, so the centre goes to the
    // origin, is turned there and is moved back. The integer centre is the one turnedPosition
    // uses, which keeps the mapped rectangle and the turned positions in step.
    transform.translate(cx, cy);
    transform.rotate(static_cast<double>(angle));
    transform.translate(-cx, -cy);
    return transform;
}

// As setRectangle with the rectangle translated: width and height stay.
void ItemShape::moveTo(int x, int y)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setX(x);
    setY(y);
}

} // namespace JXV::worksheet::model
