/*
 * Keeps an ordered list of frame elements and finds the line format for the edge between two
 * cells. New elements enter through addElement, where the topmost one may absorb them; edge
 * lookups run from the end of the list, so the latest element with an answer wins. Cell changes
 * and line width updates are handed on to the elements. Apart from copying, the operations call
 * through the stored pointers without testing them, so the list must stay free of null entries.
 */
#include <Tessel/table/TableXFrameStack.h>
#include <Tessel/table/TableXFrameStackElement.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <algorithm>

namespace JXV::worksheet::model::tableX {

const std::string TableXFrameStack::s_objectTypeID = "TableXFrameStack";

static const serialization::SerializationFactoryRegistrator<TableXFrameStack> TableXFrameStackSerializationFactoryRegistrator;

namespace {

// Elements are changed in place by merging and by cell updates, so two stacks sharing them would
// see each other's edits; a copied stack therefore gets clones, in the same order.
std::vector<TableXFrameStack::ElementPtr> clonesOf(const std::vector<TableXFrameStack::ElementPtr>& elements)
{
    std::vector<TableXFrameStack::ElementPtr> clones;
    clones.reserve(elements.size());
    for (const auto& element : elements)
        clones.push_back(element ? element->clone() : nullptr);
    return clones;
}

} // namespace

TableXFrameStack::TableXFrameStack() = default;

TableXFrameStack::TableXFrameStack(const TableXFrameStack& other)
    : serialization::ISerializationObject(), AbstractSerializationPropContainer(other), m_elements(clonesOf(other.m_elements))
{
}

TableXFrameStack& TableXFrameStack::operator=(const TableXFrameStack& other)
{
    if (&other != this)
        m_elements = clonesOf(other.m_elements);
    return *this;
}

TableXFrameStack::~TableXFrameStack() = default;

const std::string& TableXFrameStack::objectTypeID() const
{
    return s_objectTypeID;
}

void TableXFrameStack::fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                                serialization::DeSerializer* deserializer)
{
    // An object without the key stands for an empty stack, so elements held from before the read
    // are dropped here.
    if (json.is_object() && !json.contains("elements"))
        m_elements.clear();
    AbstractSerializationPropContainer::fromJson(path, json, deserializer);
}

// The stack's operations call every element, so an entry that made none is left out.
void TableXFrameStack::setElements(const std::vector<ElementPtr>& elements)
{
    std::vector<ElementPtr> kept;
    kept.reserve(elements.size());
    // The logged index is the position in the incoming list, not in the shortened one.
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (elements[index])
            kept.push_back(elements[index]);
        else
            Logger::info() << throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__)
                           << "Dropped frame stack entry " << index << ": null or of an unknown type";
    }
    m_elements = std::move(kept);
}

void TableXFrameStack::addElement(const ElementPtr& element)
{
    if (!element || !element->isValid())
        return;
    // Only the topmost element may absorb the new one. With A below B, a new element on A's cells
    // goes on top as a third entry; merged into A, its rules would end up hidden beneath B.
    if (!m_elements.empty() && m_elements.back()->merge(element))
        return;
    m_elements.push_back(element);
}

void TableXFrameStack::addCellToExistingSelections(const std::shared_ptr<ITableXCell>& newCell,
                                                   const std::shared_ptr<ITableXCell>& sourceCell)
{
    for (const auto& element : m_elements)
        element->addCellToSelection(newCell, sourceCell);
}

void TableXFrameStack::removeCellFromExistingSelections(const std::shared_ptr<ITableXCell>& cell)
{
    // A selection may list a cell twice, as made or as read: a listing left behind would make the
    // next save meet a cell the table no longer writes.
    for (const auto& element : m_elements) {
        if (const auto known = std::dynamic_pointer_cast<TableXFrameStackElement>(element))
            known->removeEveryListing(cell);
        else
            element->removeCellFromSelection(cell);
    }
    // Losing its last cell makes an element invalid. Erasing it moves later elements down, so a
    // stackIndex obtained earlier no longer fits.
    removeInvalidElements();
}

void TableXFrameStack::removeInvalidElements()
{
    std::erase_if(m_elements, [](const ElementPtr& element) { return !element->isValid(); });
}

std::optional<EdgeFormat> TableXFrameStack::formatOfEdge(const std::shared_ptr<const ITableXCell>& cell, Side side,
                                                         const std::shared_ptr<const ITableXCell>& otherCell) const
{
    // The test runs before the decrement, so three elements are visited as 2, 1, 0 and an empty
    // stack is never entered.
    for (std::size_t index = m_elements.size(); index-- > 0;) {
        if (std::optional<EdgeFormat> format = m_elements[index]->formatOfEdge(cell, side, otherCell)) {
            // Elements fill in 0 because they don't know their own position.
            format->stackIndex = index;
            return format;
        }
    }
    return std::nullopt;
}

void TableXFrameStack::updateStandardLineWidth(const std::optional<double>& width)
{
    for (const auto& element : m_elements)
        element->updateStandardLineWidth(width);
}

void TableXFrameStack::updateMinRenderedLineWidth(const double& width)
{
    for (const auto& element : m_elements)
        element->updateMinRenderedLineWidth(width);
}

} // namespace JXV::worksheet::model::tableX
