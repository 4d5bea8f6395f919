/*
 * Base for cell contents that keeps the box and rotation and caches the ideal height, ideal width
 * and minimum width until the shape changes. A size query fills an empty cache through its update
 * method, which is expected to store a value with the matching setter. Shape changes and requests
 * for room go first to the owner, if there is one, and then out through a signal.
 */
#include <Tessel/table/TableXAbstractContent.h>

namespace JXV::worksheet::model::tableX {

namespace {

// Fills an empty cache through update, then answers from it.
template <class Update>
double cached(std::optional<double>& cache, Update update)
{
    if (!cache)
        update();
    // Answers 0 if update stored nothing.
    return cache.value_or(0.0);
}

} // namespace

TableXAbstractContent::TableXAbstractContent() = default;

// Only the serialized-property base is copied. Box, rotation, cached sizes, owner and signals are
// not taken from the other content, so a copy is not tied to the original's cell.
TableXAbstractContent::TableXAbstractContent(const TableXAbstractContent& other)
    : serialization::ISerializationObject(),
      IChangedSignaler(),
      ITableXContent(),
      AbstractChangedSignaler(),
      AbstractSerializationPropContainer(other)
{
}

TableXAbstractContent::~TableXAbstractContent() = default;

bool TableXAbstractContent::operator!=(const ITableXContent& other) const
{
    return !(*this == other);
}

Shape TableXAbstractContent::shape() const
{
    return Shape{m_box, m_rotation};
}

void TableXAbstractContent::setShape(const Shape& shape, HAlignment, VAlignment)
{
    const Rectangle& rectangle = shape.rectangle;
    const bool sameOrigin = m_box.origin() == rectangle.origin();
    const bool sameSize = m_box.width() == rectangle.width() && m_box.height() == rectangle.height();
    const bool sameRotation = m_rotation == shape.rotation;
    // An unchanged shape keeps the caches and notifies nobody, which also stops a listener that
    // sets the same shape again from looping.
    if (sameOrigin && sameSize && sameRotation)
        return;
    if (!sameOrigin || !sameSize)
        m_box.set(rectangle);
    if (!sameRotation)
        m_rotation = shape.rotation;
    // Cleared before anyone is told, so an owner or listener asking for a size during the
    // notification gets one computed for the new shape.
    invalidateIdealHeight();
    invalidateIdealWidth();
    invalidateMinWidth();
    if (m_owner)
        m_owner->contentShapeChanged();
    m_shapeChangedSignal.emit();
}

void TableXAbstractContent::notifyIdealHeightExceeded()
{
    if (m_owner)
        m_owner->contentIdealHeightExceeded();
    m_idealHeightExceededSignal.emit();
}

void TableXAbstractContent::notifyMinWidthExceeded()
{
    if (m_owner)
        m_owner->contentMinWidthExceeded();
    m_minWidthExceededSignal.emit();
}

void TableXAbstractContent::notifyShapeUpdateRequested()
{
    if (m_owner)
        m_owner->contentShapeUpdateRequested();
    m_shapeUpdateRequestedSignal.emit();
}

double TableXAbstractContent::idealHeight()
{
    return cached(m_idealHeight, [this] { updateIdealHeight(); });
}

Signals::Signal<>& TableXAbstractContent::idealHeightExceededSignal()
{
    return m_idealHeightExceededSignal.get();
}

double TableXAbstractContent::idealWidth()
{
    return cached(m_idealWidth, [this] { updateIdealWidth(); });
}

Signals::Signal<>& TableXAbstractContent::idealWidthExceededSignal()
{
    return m_idealWidthExceededSignal.get();
}

double TableXAbstractContent::minWidth()
{
    return cached(m_minWidth, [this] { updateMinWidth(); });
}

Signals::Signal<>& TableXAbstractContent::minWidthExceededSignal()
{
    return m_minWidthExceededSignal.get();
}

Signals::Signal<>& TableXAbstractContent::shapeUpdateRequestedSignal()
{
    return m_shapeUpdateRequestedSignal.get();
}

Signals::Signal<>& TableXAbstractContent::shapeChangedSignal()
{
    return m_shapeChangedSignal.get();
}

void TableXAbstractContent::invalidateIdealHeight()
{
    m_idealHeight.reset();
}

void TableXAbstractContent::setIdealHeight(const double& value)
{
    m_idealHeight = value;
}

// By default the ideal height is simply that of the current box, so it follows each change made by
// setShape.
void TableXAbstractContent::updateIdealHeight()
{
    setIdealHeight(m_box.height());
}

void TableXAbstractContent::invalidateIdealWidth()
{
    m_idealWidth.reset();
}

void TableXAbstractContent::setIdealWidth(const double& value)
{
    m_idealWidth = value;
}

void TableXAbstractContent::updateIdealWidth()
{
    setIdealWidth(m_box.width());
}

void TableXAbstractContent::invalidateMinWidth()
{
    m_minWidth.reset();
}

void TableXAbstractContent::setMinWidth(const double& value)
{
    m_minWidth = value;
}

void TableXAbstractContent::updateMinWidth()
{
    // A fixed floor that does not depend on the box; a cell adds its left and right padding to it.
    setMinWidth(0.5);
}

} // namespace JXV::worksheet::model::tableX
