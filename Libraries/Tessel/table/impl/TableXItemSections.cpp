// Inserting and deleting the columns and rows of a table item, and setting their number.
#include <Tessel/table/TableXItem.h>

#include "TableAxisTraits.h"

#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXUtils.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <set>
#include <type_traits>
#include <unordered_set>

namespace JXV::worksheet::model::tableX {

using axes::AxisTraits;
using axes::onAxis;
using axes::sectionsOf;

// Adds and removes table sections and sets their number, with one set of templates for both
// directions: columns run on XAnchor, rows on YAnchor, and AxisTraits supplies what differs.
// Inserting shifts the later anchors, adds new ones, fills the gap with copies of the cells on one
// side and moves the cells on the other side to the new edge. Deleting folds a section's second
// anchor into its first and pulls the later anchors back. The overloads that take cells turn them
// into sections first. The axis and the corners of the cells must agree again when a change ends.
template <class SectionT, class AnchorT>
std::vector<std::shared_ptr<SectionT>> TableXItem::insertSections(const std::vector<std::shared_ptr<SectionT>>& sections,
                                                                  RelativePosition position)
{
    // No reference section, nothing to copy from.
    if (sections.empty())
        return {};
    // As many sections are made as were passed in, all with the size of the one nearest the
    // insertion point. Columns of 30 and 50 give two new ones of 30 before them, or two of 50
    // after them.
    if (position == Before) {
        const auto& reference = sections.front();
        return insertSectionsInternal<SectionT, AnchorT>(nullptr, reference->firstAnchor(), sections.size(), reference);
    }
    const auto& reference = sections.back();
    return insertSectionsInternal<SectionT, AnchorT>(reference->secondAnchor(), nullptr, sections.size(), reference);
}

// Callers pass one of after and before and null for the other. The reference gives only the size
// of the new sections; their cells are modelled on those touching the insertion anchor. A rejected
// request returns an empty list before any anchor or cell is touched.
template <class SectionT, class AnchorT>
std::vector<std::shared_ptr<SectionT>> TableXItem::insertSectionsInternal(const std::shared_ptr<AnchorT>& after,
                                                                          const std::shared_ptr<AnchorT>& before,
                                                                          std::size_t count,
                                                                          const std::shared_ptr<SectionT>& reference)
{
    using Axis = AxisTraits<AnchorT>;
    auto& axis = Axis::axis(*this);
    // A section of another table, or one no longer on this axis, has nothing to insert beside.
    if (count == 0 || !reference || !onAxis(axis, reference->firstAnchor()) || !onAxis(axis, reference->secondAnchor()) ||
        (after && !onAxis(axis, after)) || (before && !onAxis(axis, before)) || (!after && !before))
        return {};
    // Each template is copied once per new section. The limit below divides by count, already
    // known not to be 0, so that the later product cannot overflow.
    const Cells templates = after ? cellsWithSecondAnchor(after) : cellsWithFirstAnchor(before);
    // Nothing beyond what a saved table may hold, so that every table written reads back.
    if (count >= maxAnchors || axis.size() + count > maxAnchors || templates.size() > maxCells / count ||
        m_cells.size() + templates.size() * count > maxCells)
        return {};
    // Looked up before any copy exists: a copy next to the insertion anchor would otherwise be
    // found here too and be moved to the new edge.
    const Cells opposite = after ? cellsWithFirstAnchor(after) : cellsWithSecondAnchor(before);

    const double width = reference->size();
    const double inserted = static_cast<double>(count) * width;
    double start = 0.0;
    // Walks back from the far end and stops at the insertion anchor, which stays put as after but
    // moves as before. With two sections of 20 and after at 100, an anchor at 150 goes to 190 and
    // the new ones stand at 120 and 140. With before at 100, the new ones stand at 100 and 120 and
    // before goes to 140. A cell spanning the insertion point needs no other change, as its far
    // anchor moves.
    for (auto it = axis.rbegin(); it != axis.rend(); ++it) {
        if (*it == after) {
            start = (*it)->position() + width;
            break;
        }
        const double old = (*it)->position();
        (*it)->setPosition(old + inserted);
        if (*it == before) {
            start = old;
            break;
        }
    }
    std::vector<std::shared_ptr<AnchorT>> made;
    for (std::size_t i = 0; i < count; ++i)
        made.push_back(std::make_shared<AnchorT>(start + static_cast<double>(i) * width));
    axis.insert(axis.end(), made.begin(), made.end());
    axes::sortByPosition(axis);

    // The insertion anchor closes the row of new anchors on one side, giving count + 1 bounds, so
    // bounds[i + 1] below is always valid.
    std::vector<std::shared_ptr<AnchorT>> bounds;
    if (after)
        bounds.push_back(after);
    bounds.insert(bounds.end(), made.begin(), made.end());
    if (before)
        bounds.push_back(before);

    std::vector<std::shared_ptr<SectionT>> result;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& first = bounds[i];
        const auto& second = bounds[i + 1];
        result.push_back(std::make_shared<SectionT>(first, second));
        for (const CellPtr& source : templates) {
            // A copy fills just the one new section, even if its source spans several, but keeps
            // the source's extent across the axis. For columns alongFirst is the top right corner
            // and acrossFirst the bottom left; for rows it is the other way round, hence the two
            // argument orders below.
            const auto crossFirst = Axis::crossFirst(*source);
            const auto crossSecond = Axis::crossSecond(*source);
            const auto alongFirst = getVertex(Axis::at(second, crossFirst));
            const auto acrossFirst = getVertex(Axis::at(first, crossSecond));
            const auto topLeft = getVertex(Axis::at(first, crossFirst));
            const auto bottomRight = getVertex(Axis::at(second, crossSecond));
            auto cell = TableXCell::create(m_textSerializationFactory, topLeft, alongFirst, acrossFirst, bottomRight, *source);
            // Sorting by position cannot tell the corners of a section of size 0.
            if constexpr (std::is_same_v<AnchorT, XAnchor>)
                cell->setVertices(topLeft, alongFirst, acrossFirst, bottomRight);
            else
                cell->setVertices(topLeft, acrossFirst, alongFirst, bottomRight);
            addCells(cell);
            m_frameStack.addCellToExistingSelections(cell, source);
        }
    }

    std::vector<VertexPtr> left;
    // The cells opposite the templates now start at the last new anchor, or end at the first one
    // when inserting before.
    const auto& edge = after ? made.back() : made.front();
    for (const CellPtr& cell : opposite) {
        const auto a = getVertex(Axis::at(edge, Axis::crossFirst(*cell)));
        const auto b = getVertex(Axis::at(edge, Axis::crossSecond(*cell)));
        if (after) {
            const auto [oldA, oldB] = Axis::firstCorners(*cell);
            left.insert(left.end(), {oldA, oldB});
            Axis::setFirstCorners(*cell, a, b);
        } else {
            const auto [oldA, oldB] = Axis::secondCorners(*cell);
            left.insert(left.end(), {oldA, oldB});
            Axis::setSecondCorners(*cell, a, b);
        }
    }
    // The corners the cells gave up leave unless a cell still has them, found in one walk.
    std::unordered_set<const TableXVertex*> used;
    for (const CellPtr& cell : m_cells)
        for (const VertexPtr& corner : {cell->topLeft(), cell->topRight(), cell->bottomLeft(), cell->bottomRight()})
            used.insert(corner.get());
    std::erase_if(left, [&used](const VertexPtr& vertex) { return used.contains(vertex.get()); });
    removeVertices(left);

    updateCellFormat();
    m_visibleEdgesStale = true;
    finishGeometryChange();
    return result;
}

// The first anchor survives and the second one goes. A null section, or one whose anchors are no
// longer neighbours on the axis, is ignored.
template <class SectionT, class AnchorT>
void TableXItem::deleteSectionInternal(const std::shared_ptr<SectionT>& section)
{
    using Axis = AxisTraits<AnchorT>;
    auto& axis = Axis::axis(*this);
    const auto first = section ? section->firstAnchor() : nullptr;
    const auto second = section ? section->secondAnchor() : nullptr;
    // Only a section of this table, between two neighbouring anchors of its axis.
    const auto at = std::find(axis.begin(), axis.end(), second);
    if (!first || at == axis.end() || at == axis.begin() || *std::prev(at) != first)
        return;
    const auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    const double width = section->size();
    // The shift further down works on this snapshot, so it does not depend on what the calls in
    // between do to the axis.
    const auto copy = axis;
    // Cells starting at the vanishing anchor now start at the surviving one.
    for (const CellPtr& cell : cellsWithFirstAnchor(second))
        Axis::setFirstCorners(*cell, getVertex(Axis::at(first, Axis::crossFirst(*cell))),
                              getVertex(Axis::at(first, Axis::crossSecond(*cell))));
    // Of the cells ending at the vanishing anchor, those lying wholly in the section are removed,
    // while wider ones are cut back to the surviving anchor.
    for (const CellPtr& cell : cellsWithSecondAnchor(second)) {
        if (Axis::first(*cell) == first) {
            m_frameStack.removeCellFromExistingSelections(cell);
            removeCell(cell);
        } else {
            Axis::setSecondCorners(*cell, getVertex(Axis::at(first, Axis::crossFirst(*cell))),
                                   getVertex(Axis::at(first, Axis::crossSecond(*cell))));
        }
    }
    removeObsoleteVertices();
    const auto index = static_cast<std::size_t>(std::find(copy.begin(), copy.end(), second) - copy.begin());
    // With anchors at 0, 50, 80 and 120, deleting 50 to 80 moves 120 to 90 and leaves 0, 50 and
    // 90, so the last section keeps its 40.
    for (std::size_t i = index + 1; i < copy.size(); ++i)
        copy[i]->setPosition(copy[i]->position() - width);
    std::erase(axis, second);
    // The anchor may still be held by a vertex no cell uses; it leaves with the anchor.
    std::vector<VertexPtr> stranded;
    for (const VertexPtr& vertex : m_vertices)
        if (vertex->coords().x().get() == static_cast<const Anchor*>(second.get()) ||
            vertex->coords().y().get() == static_cast<const Anchor*>(second.get()))
            stranded.push_back(vertex);
    // Removal waits until the walk over m_vertices has ended.
    for (const VertexPtr& vertex : stranded)
        removeVertex(vertex);
}

template <class SectionT, class AnchorT>
void TableXItem::deleteSections(const std::vector<std::shared_ptr<SectionT>>& sections)
{
    const auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    // Back to front, so the list must follow the axis order. Going forward, deleting 0 to 50 would
    // drop the anchor at 50, and a listed section from 50 to 80 would then fail the neighbour test
    // and stay. A section listed twice is skipped the second time.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        deleteSectionInternal<SectionT, AnchorT>(*it);
    removeObsoleteAnchors();
    updateCellHeightsByIdealHeights(m_cells, true, false);
    updateCellFormat();
    m_visibleEdgesStale = true;
    finishGeometryChange();
}

// Works at the end of the axis only: with three sections, a count of 5 appends two sized like the
// last, and a count of 2 deletes the third. A count of 0 changes nothing.
template <class SectionT, class AnchorT>
void TableXItem::adjustSections(std::size_t count)
{
    const auto sections = sectionsOf(AxisTraits<AnchorT>::axis(*this));
    // Without a section there is no reference to copy from.
    if (count == 0 || sections.empty() || count == sections.size())
        return;
    if (count > sections.size()) {
        // The result is dropped, so a count beyond the table limits leaves the number of sections
        // as it was.
        insertSectionsInternal<SectionT, AnchorT>(sections.back()->secondAnchor(), nullptr, count - sections.size(),
                                                  sections.back());
        return;
    }
    deleteSections<SectionT, AnchorT>({sections.begin() + static_cast<std::ptrdiff_t>(count), sections.end()});
}

std::vector<std::shared_ptr<Column>> TableXItem::insertColumns(const std::vector<std::shared_ptr<Column>>& columns,
                                                               RelativePosition position)
{
    return insertSections<Column, XAnchor>(columns, position);
}

std::vector<std::shared_ptr<Row>> TableXItem::insertRows(const std::vector<std::shared_ptr<Row>>& rows,
                                                         RelativePosition position)
{
    return insertSections<Row, YAnchor>(rows, position);
}

void TableXItem::deleteColumns(const std::vector<std::shared_ptr<Column>>& columns)
{
    deleteSections<Column, XAnchor>(columns);
}

void TableXItem::deleteRows(const std::vector<std::shared_ptr<Row>>& rows)
{
    deleteSections<Row, YAnchor>(rows);
}

namespace {

// One insertion beside each group of sections a cell selection covers, the new sections together.
template <class S, class Insert>
std::vector<std::shared_ptr<S>> insertPerGroup(const std::vector<std::vector<std::shared_ptr<S>>>& groups, Insert&& insert)
{
    std::vector<std::shared_ptr<S>> result;
    // The groups were all worked out before the first insertion. Later ones still fit, because
    // sections refer to anchor objects, which keep their identity when shifted. A group that is
    // refused adds nothing, and the others still go in.
    for (const auto& group : groups) {
        const auto made = insert(group);
        result.insert(result.end(), made.begin(), made.end());
    }
    return result;
}

} // namespace

std::vector<std::shared_ptr<Column>> TableXItem::insertColumns(const Cells& cells, RelativePosition position)
{
    return insertPerGroup(columnGroupsFromCells(cells), [&](const auto& group) { return insertColumns(group, position); });
}

std::vector<std::shared_ptr<Row>> TableXItem::insertRows(const Cells& cells, RelativePosition position)
{
    return insertPerGroup(rowGroupsFromCells(cells), [&](const auto& group) { return insertRows(group, position); });
}

// Relies on columnsFromCells listing the columns in axis order, as the deletion runs from the
// back.
void TableXItem::deleteColumns(const Cells& cells)
{
    deleteColumns(columnsFromCells(cells));
}

void TableXItem::deleteRows(const Cells& cells)
{
    deleteRows(rowsFromCells(cells));
}

void TableXItem::adjustGridColumns(std::size_t columns)
{
    adjustSections<Column, XAnchor>(columns);
}

void TableXItem::adjustGridRows(std::size_t rows)
{
    adjustSections<Row, YAnchor>(rows);
}

} // namespace JXV::worksheet::model::tableX
