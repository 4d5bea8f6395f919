/*
 * Places one table cell on the grid and lays its content out inside it. The top-left and
 * bottom-right vertices and the table origin give the cell's rectangle in updateShape, and
 * updateContentShape hands the padded inside of it to the content. In the other direction, content
 * and format changes come back as callbacks or signals; when room is short the cell moves no
 * anchor itself but asks its room listener and its signals for more. Content is watched either
 * through ownership or through signal connections, not both, so every swap has to pass through
 * takeContent and then initContentConnections.
 */
#include <Tessel/table/TableXCell.h>

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/JsonSerializer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace JXV::worksheet::model::tableX {

const std::string TableXCell::s_objectTypeID = "TableXCell";

namespace {

const serialization::SerializationFactoryRegistrator<TableXCell> TableXCellSerializationFactoryRegistrator;

// Where a cell uses padding its format leaves unset.
constexpr double kDefaultPadding = 0.2;
// The minimum height of a cell whose content is no text, or that has no content.
constexpr double kNonTextMinHeight = 0.5;

// Top-left first: smaller y, then smaller x; missing vertices last.
bool comesBefore(const TableXCell::VertexPtr& a, const TableXCell::VertexPtr& b)
{
    // Two missing vertices compare as equal, which keeps this a valid ordering for std::sort.
    if (!a || !b)
        return a && !b;
    return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
}

// Expects an angle already within [0, 360): -90 or 450 would not count as sideways.
bool isQuarterTurnSideways(double rotation)
{
    return std::abs(rotation - 90.0) < 1e-8 || std::abs(rotation - 270.0) < 1e-8;
}

// An angle in degrees within [0, 360), snapped to the nearest quarter turn unless it already lies
// within 1e-7 above one.
double snappedRotation(double angle)
{
    // fmod keeps the sign of its dividend, so -90 stays -90 here and becomes 270 below.
    double turned = std::fmod(angle, 360.0);
    if (turned < 0.0)
        turned += 360.0;
    if (std::fmod(turned, 90.0) <= 1e-7)
        return turned;
    // Each quarter turn takes the angles up to 45 degrees around it: 100 gives 90, 45 itself gives
    // 90, and 320 falls through to 0.
    if (turned < 45.0)
        return 0.0;
    if (turned < 135.0)
        return 90.0;
    if (turned < 225.0)
        return 180.0;
    if (turned < 315.0)
        return 270.0;
    return 0.0;
}

} // namespace

std::shared_ptr<ITableXCell> TableXCell::create(const TextFactory& factory, const VertexPtr& a, const VertexPtr& b,
                                                const VertexPtr& c, const VertexPtr& d)
{
    auto cell = std::make_shared<TableXCell>();
    // The order matters: resetContentObject lays the new content out in the shape the vertices
    // give, and it needs the factory in place or it falls back to a bare text content.
    cell->setVerticesUnordered(a, b, c, d);
    cell->m_textSerializationFactory = factory;
    cell->resetContentObject();
    return cell;
}

std::shared_ptr<ITableXCell> TableXCell::create(const TextFactory& factory, const VertexPtr& a, const VertexPtr& b,
                                                const VertexPtr& c, const VertexPtr& d, const ITableXCell& templateCell)
{
    auto cell = create(factory, a, b, c, d);
    // Only the format comes from the template; the content stays the fresh one made above.
    cell->format() = templateCell.format();
    return cell;
}

TableXCell::TableXCell()
{
    m_format.setListener(this);
}

// Only these two corners hold a pointer back to the cell, see follow, so only they are told to
// drop it. The content is shared and may outlive the cell, so takeContent clears its owner too.
TableXCell::~TableXCell()
{
    if (m_topLeft)
        m_topLeft->removeCorner(this);
    if (m_bottomRight)
        m_bottomRight->removeCorner(this);
    takeContent(nullptr);
}

const std::string& TableXCell::objectTypeID() const
{
    return s_objectTypeID;
}

bool TableXCell::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool TableXCell::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

void TableXCell::initAfterDeserialization()
{
    initContentConnections();
}

// Unlike create, this leaves the content as it is, so a cell that already has one keeps it.
void TableXCell::init(const TextFactory& factory, const VertexPtr& a, const VertexPtr& b, const VertexPtr& c,
                      const VertexPtr& d)
{
    setVerticesUnordered(a, b, c, d);
    m_textSerializationFactory = factory;
}

void TableXCell::setTextSerializationFactory(const TextFactory& factory)
{
    m_textSerializationFactory = factory;
}

// Geometry ------------------------------------------------------------------------------------

const Rectangle& TableXCell::shape() const
{
    return m_shape;
}

Rectangle& TableXCell::shape()
{
    return m_shape;
}

void TableXCell::setTableOrigin(const Coords& origin)
{
    if (m_tableOrigin == origin)
        return;
    m_tableOrigin = origin;
    if (m_roomListener)
        m_roomListener->cellTableOriginChanged();
    // Moves the rectangle from the remembered grid origin, so a cell still lacking a corner
    // follows the table too; updateShape returns early for such a cell.
    m_shape.set({origin.x + m_gridOrigin.x, origin.y + m_gridOrigin.y}, m_shape.width(), m_shape.height());
    updateShape();
}

// Two opposite corners are enough for the rectangle. Corners at (2, 1) and (5, 3) with the table
// origin at (10, 10) give a 3 by 2 shape at (12, 11).
void TableXCell::updateShape()
{
    if (!m_topLeft || !m_bottomRight)
        return;
    const double width = m_bottomRight->x() - m_topLeft->x();
    const double height = m_bottomRight->y() - m_topLeft->y();
    // As a rectangle takes values: an origin within 1e-8 stays, an equal size too (0 against -0).
    if (!(m_gridWidth == width))
        m_gridWidth = width;
    if (!(m_gridHeight == height))
        m_gridHeight = height;
    const Coords gridOrigin{m_topLeft->x(), m_topLeft->y()};
    if (!(m_gridOrigin == gridOrigin))
        m_gridOrigin = gridOrigin;
    m_shape.set({m_gridOrigin.x + m_tableOrigin.x, m_gridOrigin.y + m_tableOrigin.y}, m_gridWidth, m_gridHeight);
    updateContentShape();
}

double TableXCell::padding(Side side) const
{
    return m_format.padding(side).value_or(kDefaultPadding);
}

// Measured between the anchors of the top-left and top-right corners, not read from m_shape, and 0
// while either is missing.
double TableXCell::width() const
{
    const auto l = left();
    const auto r = right();
    return l && r ? r->position() - l->position() : 0.0;
}

double TableXCell::height() const
{
    const auto t = top();
    const auto b = bottom();
    return t && b ? b->position() - t->position() : 0.0;
}

// With a content minimum of 0.5 and both paddings unset, this is 0.5 + 0.2 + 0.2 = 0.9.
double TableXCell::minWidth()
{
    if (!m_content)
        return 0.0;
    return m_content->minWidth() + padding(Side::Left) + padding(Side::Right);
}

double TableXCell::idealWidth()
{
    if (!m_content)
        return 0.0;
    return m_content->idealWidth() + padding(Side::Left) + padding(Side::Right);
}

double TableXCell::idealHeight()
{
    if (!m_content)
        return 0.0;
    double inner = m_content->idealHeight();
    // Text is measured for the width the cell has now, less its side padding, so the result
    // changes with the column width; other contents answer with their own ideal height.
    if (const auto text = std::dynamic_pointer_cast<TableXTextContent>(m_content))
        inner = text->heightForWidth(width() - padding(Side::Left) - padding(Side::Right));
    return padding(Side::Top) + inner + padding(Side::Bottom);
}

// Text needs its full ideal height, padding included, while other contents get the fixed minimum
// with no padding added.
double TableXCell::minHeight()
{
    if (m_content && m_content->contentType() == "TEXT")
        return idealHeight();
    return kNonTextMinHeight;
}

std::shared_ptr<YAnchor> TableXCell::top() const
{
    return m_topLeft ? m_topLeft->coords().y() : nullptr;
}

std::shared_ptr<XAnchor> TableXCell::right() const
{
    return m_topRight ? m_topRight->coords().x() : nullptr;
}

std::shared_ptr<YAnchor> TableXCell::bottom() const
{
    return m_bottomRight ? m_bottomRight->coords().y() : nullptr;
}

std::shared_ptr<XAnchor> TableXCell::left() const
{
    return m_topLeft ? m_topLeft->coords().x() : nullptr;
}

bool TableXCell::hasAnchor(const std::shared_ptr<const Anchor>& anchor) const
{
    if (!anchor)
        return false;
    // Compares identity, not position: another anchor at the same coordinate is not one of the
    // cell's own.
    const Anchor* line = anchor.get();
    return line == top().get() || line == right().get() || line == bottom().get() || line == left().get();
}

// Tells whether a foreign anchor runs through the cell. Both ends are inclusive, so a foreign
// anchor lying exactly on a side counts, while the cell's own four are ruled out first.
bool TableXCell::coversAnchor(const std::shared_ptr<const Anchor>& anchor) const
{
    if (!anchor || hasAnchor(anchor))
        return false;
    const double position = anchor->position();
    if (dynamic_cast<const XAnchor*>(anchor.get())) {
        const auto l = left();
        const auto r = right();
        return l && r && l->position() <= position && position <= r->position();
    }
    if (dynamic_cast<const YAnchor*>(anchor.get())) {
        const auto t = top();
        const auto b = bottom();
        return t && b && t->position() <= position && position <= b->position();
    }
    return false;
}

// Narrows how far one of the cell's own anchors may move. Only the bound facing the opposite side
// is written, replacing what the caller passed; for other anchors both stay untouched. With left
// at 0, right at 5 and a minimum width of 0.9, the left anchor gets the upper bound 4.1 and the
// right one the lower bound 0.9.
void TableXCell::validAnchorInterval(const std::shared_ptr<const Anchor>& anchor, std::optional<double>& lower,
                                     std::optional<double>& upper)
{
    if (!anchor)
        return;
    const Anchor* line = anchor.get();
    if (dynamic_cast<const XAnchor*>(line)) {
        const auto l = left();
        const auto r = right();
        if (!l || !r)
            return;
        if (line == l.get())
            upper = r->position() - minWidth();
        else if (line == r.get())
            lower = l->position() + minWidth();
    } else if (dynamic_cast<const YAnchor*>(line)) {
        const auto t = top();
        const auto b = bottom();
        if (!t || !b)
            return;
        // A cell already lower than its minimum may keep its top and bottom where they are.
        if (line == t.get())
            upper = std::max(b->position() - minHeight(), t->position());
        else if (line == b.get())
            lower = std::min(t->position() + minHeight(), b->position());
    }
}

void TableXCell::ensureContentFits()
{
    if (!m_content)
        return;
    // Width is asked for first because the height of text depends on it: if the request widens the
    // cell at once, the height test below already uses the new width. The false marks a request
    // that did not come from the content itself.
    if (minWidth() > width())
        requestWidth(false);
    if (minHeight() > height())
        requestHeight(false);
}

// Corners -------------------------------------------------------------------------------------

TableXCell::VertexPtr TableXCell::topLeft() const
{
    return m_topLeft;
}

TableXCell::VertexPtr TableXCell::topRight() const
{
    return m_topRight;
}

TableXCell::VertexPtr TableXCell::bottomLeft() const
{
    return m_bottomLeft;
}

TableXCell::VertexPtr TableXCell::bottomRight() const
{
    return m_bottomRight;
}

bool TableXCell::hasVertex(const VertexPtr& vertex) const
{
    return vertex && (vertex == m_topLeft || vertex == m_topRight || vertex == m_bottomLeft || vertex == m_bottomRight);
}

void TableXCell::setVertices(const VertexPtr& topLeft, const VertexPtr& topRight, const VertexPtr& bottomLeft,
                             const VertexPtr& bottomRight)
{
    bool moved = false;
    const auto take = [&moved](const VertexPtr& given, const VertexPtr& held, auto setter) {
        if (!given || given == held)
            return;
        // held refers to the member that the setter overwrites, so the positions must be compared
        // before the setter runs. A corner replaced by another vertex at the same place does not
        // count as moved.
        if (!moved)
            moved = !held || given->x() != held->x() || given->y() != held->y();
        setter(given);
    };
    take(topLeft, m_topLeft, [this](const VertexPtr& v) { setTopLeft(v); });
    take(topRight, m_topRight, [this](const VertexPtr& v) { setTopRight(v); });
    take(bottomLeft, m_bottomLeft, [this](const VertexPtr& v) { setBottomLeft(v); });
    take(bottomRight, m_bottomRight, [this](const VertexPtr& v) { setBottomRight(v); });
    // The setters for top-left and bottom-right each update the shape while other corners may
    // still be old; this last pass runs with all of them in place.
    if (moved)
        updateShape();
}

// Sorting (3, 2), (0, 0), (0, 2), (3, 0) gives (0, 0), (3, 0), (0, 2), (3, 2), which is the order
// setVertices takes. The y values are compared exactly, so both corners of a horizontal side must
// share the same y. Missing vertices end up last, and setVertices skips them.
void TableXCell::setVerticesUnordered(const VertexPtr& a, const VertexPtr& b, const VertexPtr& c, const VertexPtr& d)
{
    std::array<VertexPtr, 4> corners{a, b, c, d};
    std::sort(corners.begin(), corners.end(), comesBefore);
    setVertices(corners[0], corners[1], corners[2], corners[3]);
}

// Moves the cell's registration from the old vertex to the new one. The vertex must not be null;
// both callers check that.
void TableXCell::follow(VertexPtr& held, const VertexPtr& vertex)
{
    if (held)
        held->removeCorner(this);
    held = vertex;
    held->addCorner(this);
}

void TableXCell::vertexMoved()
{
    updateShape();
}

void TableXCell::setTopLeft(const VertexPtr& vertex)
{
    if (!vertex)
        return;
    follow(m_topLeft, vertex);
    updateShape();
}

// Neither followed nor followed by a shape update, since the rectangle is derived from the other
// diagonal.
void TableXCell::setTopRight(const VertexPtr& vertex)
{
    if (vertex)
        m_topRight = vertex;
}

void TableXCell::setBottomLeft(const VertexPtr& vertex)
{
    if (vertex)
        m_bottomLeft = vertex;
}

void TableXCell::setBottomRight(const VertexPtr& vertex)
{
    if (!vertex)
        return;
    follow(m_bottomRight, vertex);
    updateShape();
}

void TableXCell::replaceVertex(const VertexPtr& oldVertex, const VertexPtr& newVertex)
{
    if (!oldVertex || !newVertex)
        return;
    // One call replaces one corner, the first that matches, so a vertex held in two corners needs
    // a second call.
    if (m_topLeft == oldVertex)
        setTopLeft(newVertex);
    else if (m_topRight == oldVertex)
        setTopRight(newVertex);
    else if (m_bottomLeft == oldVertex)
        setBottomLeft(newVertex);
    else if (m_bottomRight == oldVertex)
        setBottomRight(newVertex);
}

// Content and format -------------------------------------------------------------------------

void TableXCell::updateContentShape()
{
    if (!m_content)
        return;
    const double top = padding(Side::Top);
    const double right = padding(Side::Right);
    const double bottom = padding(Side::Bottom);
    const double left = padding(Side::Left);
    const HAlignment hAlignment = m_format.hAlignment().value_or(HAlignment::Center);
    const VAlignment vAlignment = m_format.vAlignment().value_or(VAlignment::Center);

    // Negative sizes of an over-padded cell are passed on as they are.
    const Coords& origin = m_shape.origin();
    double x = origin.x + left;
    double y = origin.y + top;
    double w = m_shape.width() - left - right;
    double h = m_shape.height() - top - bottom;
    // The rotation is read back from the content, so a new angle has to be stored there before
    // this method runs.
    const double rotation = m_textContent ? m_textContent->rotation() : m_content->shape().rotation;
    if (isQuarterTurnSideways(rotation)) {
        // Turned about its centre.
        x = x + w / 2 - h / 2;
        y = y + h / 2 - w / 2;
        std::swap(w, h);
    }
    // An owned content is reached through its own class, whose interface lies at its start, beside
    // the box: a large table's edits touch few cache lines per content.
    const Shape shape{Rectangle({x, y}, w, h), rotation};
    if (m_ownedContent)
        m_ownedContent->setShape(shape, hAlignment, vAlignment);
    else
        m_content->setShape(shape, hAlignment, vAlignment);
}

void TableXCell::rotateContent(double angle)
{
    if (!m_content)
        return;
    // The angle is added to the current rotation, not set: 90 on top of 270 gives 0.
    const double rotation = snappedRotation(angle + m_content->shape().rotation);
    Shape turned = m_content->shape();
    turned.rotation = rotation;
    // Stores the rotation with the old box first; updateContentShape then reads it and swaps the
    // sides if the content now lies sideways.
    m_content->setShape(turned, HAlignment::Center, VAlignment::Center);
    updateContentShape();
    m_changedSignal.emit();
}

void TableXCell::resetContentRotation()
{
    if (m_content)
        rotateContent(-m_content->shape().rotation);
}

void TableXCell::setContent(const std::shared_ptr<ITableXContent>& content)
{
    if (content == m_content)
        return;
    // The old content is released before the new one is connected, because initContentConnections
    // looks for an owned content only while none is recorded. A null content is accepted and
    // leaves the cell empty.
    takeContent(content);
    initContentConnections();
    if (m_content)
        updateContentShape();
    m_changedSignal.emit();
}

void TableXCell::resetContentObject()
{
    // Without a factory (a cell read before init) or its registry, a bare text content.
    setContent(m_textSerializationFactory ? m_textSerializationFactory->createTextContent()
                                          : std::make_shared<TableXTextContent>());
}

void TableXCell::resetContent()
{
    resetContentObject();
    ensureContentFits();
}

std::shared_ptr<ITableXContent> TableXCell::content() const
{
    return m_content;
}

// Swaps the content without connecting the new one, which is left to initContentConnections. The
// owner is cleared only if it is still this cell.
void TableXCell::takeContent(const std::shared_ptr<ITableXContent>& content)
{
    if (m_ownedContent && m_ownedContent->owner() == this)
        m_ownedContent->setOwner(nullptr);
    // A plain pointer into the old content, which the next assignment may destroy, so it is
    // dropped first.
    m_ownedContent = nullptr;
    m_content = content;
    m_textContent = dynamic_cast<const TableXTextContent*>(m_content.get());
}

void TableXCell::initContentConnections()
{
    m_contentConnections.reset();
    if (!m_content)
        return;
    if (!m_ownedContent) {
        auto* own = dynamic_cast<TableXAbstractContent*>(m_content.get());
        // A content that already belongs to another cell is not taken over; this cell then listens
        // to its signals instead.
        if (own && !own->owner()) {
            own->setOwner(this);
            m_ownedContent = own;
        }
    }
    // An owned content calls the cell directly and also emits its signals, so connecting as well
    // would handle each event twice.
    if (m_ownedContent)
        return;
    auto connections = std::make_unique<ContentConnections>();
    connections->shape = m_content->shapeChangedSignal().connect([this] { m_changedSignal.emit(); });
    connections->idealHeight = m_content->idealHeightExceededSignal().connect([this] { requestHeight(true); });
    connections->minWidth = m_content->minWidthExceededSignal().connect([this] { requestWidth(true); });
    connections->shapeUpdate = m_content->shapeUpdateRequestedSignal().connect([this] {
        updateContentShape();
        m_changedSignal.emit();
    });
    m_contentConnections = std::move(connections);
}

void TableXCell::formatAlignmentChanged()
{
    updateContentShape();
    // Emitted even when the content kept its shape, a case the content itself may not report.
    m_changedSignal.emit();
}

void TableXCell::formatPaddingChanged()
{
    // Padding counts towards the minimum size, so room is requested before the content is placed;
    // an alignment change needs no such request.
    ensureContentFits();
    updateContentShape();
    m_changedSignal.emit();
}

void TableXCell::contentShapeChanged()
{
    // Only passes the change on. setShape calls this from within updateContentShape, so laying the
    // content out again here would re-enter that method.
    m_changedSignal.emit();
}

void TableXCell::contentIdealHeightExceeded()
{
    requestHeight(true);
}

void TableXCell::contentMinWidthExceeded()
{
    requestWidth(true);
}

void TableXCell::contentShapeUpdateRequested()
{
    updateContentShape();
    m_changedSignal.emit();
}

const CellFormat& TableXCell::format() const
{
    return m_format;
}

CellFormat& TableXCell::format()
{
    return m_format;
}

void TableXCell::resetFormat()
{
    m_format = CellFormat();
}

void TableXCell::resetCellData()
{
    resetContent();
    resetFormat();
}

void TableXCell::accept(const std::shared_ptr<ITableXCell>& other, int flags)
{
    if (!other)
        return;
    const bool takeContent = (flags & AcceptContent) != 0;
    const bool takeFormat = (flags & AcceptFormat) != 0;
    if (takeContent)
        if (const auto content = other->content())
            setContent(content->clone());
    if (takeFormat) {
        m_format.set(other->format());
        ensureContentFits();
        updateContentShape();
    } else if (takeContent) {
        // setContent has already placed the clone, so only the check for room remains.
        ensureContentFits();
    }
}

bool TableXCell::isContentLocked() const
{
    return m_contentLocked;
}

void TableXCell::setContentLocked(bool locked)
{
    m_contentLocked = locked;
}

Signals::Signal<>& TableXCell::changedSignal()
{
    return m_changedSignal.get();
}

Signals::Signal<bool>& TableXCell::heightUpdateRequestedSignal()
{
    return m_heightUpdateRequestedSignal.get();
}

Signals::Signal<bool>& TableXCell::widthUpdateRequestedSignal()
{
    return m_widthUpdateRequestedSignal.get();
}

// Passes the wish for more height to the room listener first and then to the signal. grown is true
// when the content reported outgrowing its space and false when ensureContentFits found it. A cell
// not held by a shared pointer cannot be handed to the listener, so only the signal goes out.
void TableXCell::requestHeight(bool grown)
{
    if (m_roomListener)
        if (const auto self = weak_from_this().lock())
            m_roomListener->cellHeightRequested(self, grown);
    m_heightUpdateRequestedSignal.emit(grown);
}

// Works as requestHeight does, for the width.
void TableXCell::requestWidth(bool grown)
{
    if (m_roomListener)
        if (const auto self = weak_from_this().lock())
            m_roomListener->cellWidthRequested(self, grown);
    m_widthUpdateRequestedSignal.emit(grown);
}

} // namespace JXV::worksheet::model::tableX
