/*
 * Describes one frame edit: a selection of cells plus rules that say which line belongs at which
 * location of that selection. An edge query first works out whether the edge lies inside the
 * selection or on its outline, then takes the first rule holding that location. Cells are held by
 * weak reference, so the element doesn't keep them alive. Construction and cell insertion sort the
 * references by address, because merge recognises an equal selection only by comparing the two
 * lists position by position.
 */
#include <Tessel/table/TableXFrameStackElement.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <algorithm>
#include <functional>

namespace JXV::worksheet::model::tableX {

const std::string TableXFrameStackElement::s_objectTypeID = "TableXFrameStackElement";

static const serialization::SerializationFactoryRegistrator<TableXFrameStackElement>
    TableXFrameStackElementSerializationFactoryRegistrator;

namespace {

// A reference stands for its cell only while the cell lives; one that never resolved, or resolves no
// more, stands for a missing cell.
bool refersTo(const std::weak_ptr<ITableXCell>& reference, const ITableXCell* cell)
{
    // An expired reference and a null cell both yield a null pointer and so compare equal, which
    // is why selects turns a null cell away first.
    return reference.lock().get() == cell;
}

// Expects at least one of the two cells to be selected; formatOfEdge returns early when neither
// is.
FrameLocation locationOf(Side side, bool cellIn, bool otherIn)
{
    if (cellIn && otherIn) {
        switch (side) {
        case Side::Top:
        case Side::Bottom:
            return FrameLocation::InnerHorizontal;
        case Side::Right:
        case Side::Left:
            return FrameLocation::InnerVertical;
        }
        return FrameLocation::Undefined;
    }
    // Only one of the two is selected: the edge is on the selection's outline, seen from that cell.
    const bool fromCell = cellIn;
    // The side is given as seen from the first cell, so it flips when only the other cell is
    // selected. For example, the Right edge of an unselected cell is the left edge of its selected
    // neighbour, hence OuterLeft.
    switch (side) {
    case Side::Top:
        return fromCell ? FrameLocation::OuterTop : FrameLocation::OuterBottom;
    case Side::Right:
        return fromCell ? FrameLocation::OuterRight : FrameLocation::OuterLeft;
    case Side::Bottom:
        return fromCell ? FrameLocation::OuterBottom : FrameLocation::OuterTop;
    case Side::Left:
        return fromCell ? FrameLocation::OuterLeft : FrameLocation::OuterRight;
    }
    return FrameLocation::Undefined;
}

} // namespace

TableXFrameStackElement::TableXFrameStackElement() = default;

TableXFrameStackElement::TableXFrameStackElement(const std::vector<std::shared_ptr<ITableXCell>>& cells,
                                                 const std::vector<Rule>& rules)
    : m_cells(cells.begin(), cells.end()), m_rules(rules)
{
    // Elements built from the same cells in different order, such as {A, B} and {B, A}, end up
    // with identical lists and can be merged.
    sortCells();
}

// The copied references point to the same cells as the source's; the cells themselves are not
// duplicated.
TableXFrameStackElement::TableXFrameStackElement(const TableXFrameStackElement& other)
    : serialization::ISerializationObject(),
      ITableXFrameStackElement(),
      AbstractSerializationPropContainer(other),
      m_cells(other.m_cells),
      m_rules(other.m_rules)
{
}

TableXFrameStackElement& TableXFrameStackElement::operator=(const TableXFrameStackElement& other)
{
    m_cells = other.m_cells;
    m_rules = other.m_rules;
    return *this;
}

TableXFrameStackElement::~TableXFrameStackElement() = default;

const std::string& TableXFrameStackElement::objectTypeID() const
{
    return s_objectTypeID;
}

bool TableXFrameStackElement::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool TableXFrameStackElement::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

std::shared_ptr<ITableXFrameStackElement> TableXFrameStackElement::clone() const
{
    return std::make_shared<TableXFrameStackElement>(*this);
}

void TableXFrameStackElement::sortCells()
{
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const CellRef& a, const CellRef& b) {
        // std::less gives a consistent order even for pointers to unrelated objects, which the
        // plain operator doesn't promise.
        return std::less<const ITableXCell*>()(a.lock().get(), b.lock().get());
    });
}

bool TableXFrameStackElement::selects(const std::shared_ptr<const ITableXCell>& cell) const
{
    if (!cell)
        return false;
    return std::any_of(m_cells.begin(), m_cells.end(),
                       [&cell](const CellRef& reference) { return refersTo(reference, cell.get()); });
}

std::optional<EdgeFormat> TableXFrameStackElement::formatOfEdge(const std::shared_ptr<const ITableXCell>& cell,
                                                                Side side,
                                                                const std::shared_ptr<const ITableXCell>& otherCell) const
{
    const bool cellIn = selects(cell);
    const bool otherIn = selects(otherCell);
    // No value means this element has no say about the edge, and the stack goes on to the element
    // below.
    if (!cellIn && !otherIn)
        return std::nullopt;
    const FrameLocation location = locationOf(side, cellIn, otherIn);
    // The first matching rule decides, so the order of the rules matters when several hold the
    // same location.
    const auto rule = std::find_if(m_rules.begin(), m_rules.end(),
                                   [location](const Rule& candidate) { return candidate.holds(location); });
    if (rule == m_rules.end())
        return std::nullopt;
    // A rule without a format still answers, with an empty EdgeFormat. That ends the stack's
    // search and so blanks out lines from elements further down.
    if (!rule->format())
        return EdgeFormat{};
    // True only for the top and left outline, from whichever cell the edge was asked. The Bottom
    // edge of an unselected cell above a selected one becomes OuterTop and gives true as well;
    // inner edges give false. The trailing 0 is the stack index, which the stack overwrites.
    const bool after = location == FrameLocation::OuterTop || location == FrameLocation::OuterLeft;
    return EdgeFormat{rule->format(), after, 0};
}

// Position by position: a list read from a document keeps its stored order, so an equal selection in
// another order does not agree.
bool TableXFrameStackElement::sameSelection(const TableXFrameStackElement& other) const
{
    if (m_cells.size() != other.m_cells.size())
        return false;
    // Two references that both expired count as equal here, since both lock to null.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].lock() != other.m_cells[i].lock())
            return false;
    return true;
}

// Returns true as soon as the selections agree, whether the rules were absorbed or appended. False
// means nothing was changed and the caller has to keep the other element separately.
bool TableXFrameStackElement::merge(const std::shared_ptr<const ITableXFrameStackElement>& other)
{
    const auto* element = dynamic_cast<const TableXFrameStackElement*>(other.get());
    if (!element || !sameSelection(*element))
        return false;
    // Collected aside so that incoming rules are offered only to the rules held before the call,
    // and so that the list isn't extended while it is being walked.
    std::vector<Rule> queued;
    for (const Rule& otherRule : element->m_rules) {
        bool absorbed = false;
        // The call stands left of the "or", so every own rule is offered the incoming one even
        // after another has absorbed it. Swapping the operands would stop at the first success.
        for (Rule& own : m_rules)
            absorbed = own.merge(otherRule) || absorbed;
        // One copy at most: a copy per rule that did not absorb it would double the list at each edit.
        if (!absorbed)
            queued.push_back(otherRule);
    }
    m_rules.insert(m_rules.end(), queued.begin(), queued.end());
    return true;
}

void TableXFrameStackElement::addCellToSelection(const std::shared_ptr<ITableXCell>& newCell,
                                                 const std::shared_ptr<ITableXCell>& sourceCell)
{
    // The new cell joins only selections that already hold the source cell, and so takes on the
    // same frames.
    const bool holdsSource = std::any_of(m_cells.begin(), m_cells.end(), [&sourceCell](const CellRef& reference) {
        return refersTo(reference, sourceCell.get());
    });
    if (!holdsSource)
        return;
    m_cells.push_back(newCell);
    // The new reference was appended at the end; without sorting again, sameSelection could miss
    // an equal selection.
    sortCells();
}

void TableXFrameStackElement::removeCellFromSelection(const std::shared_ptr<ITableXCell>& cell)
{
    const auto found = std::find_if(m_cells.begin(), m_cells.end(),
                                    [&cell](const CellRef& reference) { return refersTo(reference, cell.get()); });
    // Takes out the first listing only: removing A from [A, B, A] leaves [B, A], where
    // removeEveryListing leaves [B]. Erasing keeps the remaining order, so no new sort is needed.
    if (found != m_cells.end())
        m_cells.erase(found);
}

void TableXFrameStackElement::removeEveryListing(const std::shared_ptr<ITableXCell>& cell)
{
    std::erase_if(m_cells, [&cell](const CellRef& reference) { return refersTo(reference, cell.get()); });
}

void TableXFrameStackElement::updateStandardLineWidth(const std::optional<double>& width)
{
    // The width is set on the format object the rule points to; a rule without a format draws no
    // line and is passed over.
    for (const Rule& rule : m_rules)
        if (rule.format())
            rule.format()->setStandardLineWidth(width);
}

void TableXFrameStackElement::updateMinRenderedLineWidth(const double& width)
{
    for (const Rule& rule : m_rules)
        if (rule.format())
            rule.format()->setMinRenderedLineWidth(width);
}

bool TableXFrameStackElement::isValid() const
{
    // Cells are counted, not resolved, so an expired reference still counts as one.
    if (m_cells.empty() || m_rules.empty())
        return false;
    // A single failing rule makes the whole element invalid. Each rule needs at least one defined
    // location, and a format, if present, needs at least one line offset; a missing format is
    // accepted because it stands for a blanked edge.
    return std::all_of(m_rules.begin(), m_rules.end(), [](const Rule& rule) {
        const auto& locations = rule.locations();
        const bool located = std::any_of(locations.begin(), locations.end(),
                                         [](FrameLocation location) { return location != FrameLocation::Undefined; });
        return located && (!rule.format() || !rule.format()->lineOffsets().empty());
    });
}

} // namespace JXV::worksheet::model::tableX
