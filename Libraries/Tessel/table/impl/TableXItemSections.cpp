// Inserting and deleting the columns and rows of a table item, and setting their number.
#include <Tessel/table/TableXItem.h>

#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXUtils.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <set>

namespace JXV::worksheet::model::tableX {

namespace {

// What differs between columns and rows: which cell sides run along the axis and which across it.
template <class AnchorT>
struct SectionAxis;

template <>
struct SectionAxis<XAnchor>
{
    using Cross = YAnchor;
    static XAxis& axis(TableXItem& item) { return item.xAnchors(); }
    static std::shared_ptr<XAnchor> first(const ITableXCell& cell) { return cell.left(); }
    static std::shared_ptr<XAnchor> second(const ITableXCell& cell) { return cell.right(); }
    static std::shared_ptr<YAnchor> crossFirst(const ITableXCell& cell) { return cell.top(); }
    static std::shared_ptr<YAnchor> crossSecond(const ITableXCell& cell) { return cell.bottom(); }
    static AnchorCoords at(const std::shared_ptr<XAnchor>& along, const std::shared_ptr<YAnchor>& across)
    {
        return AnchorCoords(along, across);
    }
    // The corners on the cell's first (left) side, then those on its second (right) side.
    static std::pair<TableXItem::VertexPtr, TableXItem::VertexPtr> firstCorners(const ITableXCell& cell)
    {
        return {cell.topLeft(), cell.bottomLeft()};
    }
    static std::pair<TableXItem::VertexPtr, TableXItem::VertexPtr> secondCorners(const ITableXCell& cell)
    {
        return {cell.topRight(), cell.bottomRight()};
    }
    static void setFirstCorners(ITableXCell& cell, const TableXItem::VertexPtr& a, const TableXItem::VertexPtr& b)
    {
        cell.setTopLeft(a);
        cell.setBottomLeft(b);
    }
    static void setSecondCorners(ITableXCell& cell, const TableXItem::VertexPtr& a, const TableXItem::VertexPtr& b)
    {
        cell.setTopRight(a);
        cell.setBottomRight(b);
    }
};

template <>
struct SectionAxis<YAnchor>
{
    using Cross = XAnchor;
    static YAxis& axis(TableXItem& item) { return item.yAnchors(); }
    static std::shared_ptr<YAnchor> first(const ITableXCell& cell) { return cell.top(); }
    static std::shared_ptr<YAnchor> second(const ITableXCell& cell) { return cell.bottom(); }
    static std::shared_ptr<XAnchor> crossFirst(const ITableXCell& cell) { return cell.left(); }
    static std::shared_ptr<XAnchor> crossSecond(const ITableXCell& cell) { return cell.right(); }
    static AnchorCoords at(const std::shared_ptr<YAnchor>& along, const std::shared_ptr<XAnchor>& across)
    {
        return AnchorCoords(across, along);
    }
    static std::pair<TableXItem::VertexPtr, TableXItem::VertexPtr> firstCorners(const ITableXCell& cell)
    {
        return {cell.topLeft(), cell.topRight()};
    }
    static std::pair<TableXItem::VertexPtr, TableXItem::VertexPtr> secondCorners(const ITableXCell& cell)
    {
        return {cell.bottomLeft(), cell.bottomRight()};
    }
    static void setFirstCorners(ITableXCell& cell, const TableXItem::VertexPtr& a, const TableXItem::VertexPtr& b)
    {
        cell.setTopLeft(a);
        cell.setTopRight(b);
    }
    static void setSecondCorners(ITableXCell& cell, const TableXItem::VertexPtr& a, const TableXItem::VertexPtr& b)
    {
        cell.setBottomLeft(a);
        cell.setBottomRight(b);
    }
};

template <class AnchorT>
bool onAxis(const std::vector<std::shared_ptr<AnchorT>>& axis, const std::shared_ptr<AnchorT>& anchor)
{
    return anchor && std::find(axis.begin(), axis.end(), anchor) != axis.end();
}

// The sections of an axis, first to last.
template <class SectionT, class AnchorT>
std::vector<std::shared_ptr<SectionT>> sectionsOf(const std::vector<std::shared_ptr<AnchorT>>& axis)
{
    std::vector<std::shared_ptr<SectionT>> sections;
    for (std::size_t i = 1; i < axis.size(); ++i)
        sections.push_back(std::make_shared<SectionT>(axis[i - 1], axis[i]));
    return sections;
}

} // namespace

template <class SectionT, class AnchorT>
std::vector<std::shared_ptr<SectionT>> TableXItem::insertSections(const std::vector<std::shared_ptr<SectionT>>& sections,
                                                                  RelativePosition position)
{
    // No reference section, nothing to copy from.
    if (sections.empty())
        return {};
    if (position == Before) {
        const auto& reference = sections.front();
        return insertSectionsInternal<SectionT, AnchorT>(nullptr, reference->firstAnchor(), sections.size(), reference);
    }
    const auto& reference = sections.back();
    return insertSectionsInternal<SectionT, AnchorT>(reference->secondAnchor(), nullptr, sections.size(), reference);
}

template <class SectionT, class AnchorT>
std::vector<std::shared_ptr<SectionT>> TableXItem::insertSectionsInternal(const std::shared_ptr<AnchorT>& after,
                                                                          const std::shared_ptr<AnchorT>& before,
                                                                          std::size_t count,
                                                                          const std::shared_ptr<SectionT>& reference)
{
    using Axis = SectionAxis<AnchorT>;
    auto& axis = Axis::axis(*this);
    // A section of another table, or one no longer on this axis, has nothing to insert beside.
    if (count == 0 || !reference || !onAxis(axis, reference->firstAnchor()) || !onAxis(axis, reference->secondAnchor()) ||
        (after && !onAxis(axis, after)) || (before && !onAxis(axis, before)) || (!after && !before))
        return {};
    const Cells templates = after ? cellsWithSecondAnchor(after) : cellsWithFirstAnchor(before);
    // Nothing beyond what a saved table may hold, so that every table written reads back.
    if (count >= maxAnchors || axis.size() + count > maxAnchors || templates.size() > maxCells / count ||
        m_cells.size() + templates.size() * count > maxCells)
        return {};
    const Cells opposite = after ? cellsWithFirstAnchor(after) : cellsWithSecondAnchor(before);

    const double width = reference->size();
    const double inserted = static_cast<double>(count) * width;
    double start = 0.0;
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
    std::stable_sort(axis.begin(), axis.end(), [](const auto& a, const auto& b) { return a->position() < b->position(); });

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
            const auto crossFirst = Axis::crossFirst(*source);
            const auto crossSecond = Axis::crossSecond(*source);
            auto cell = TableXCell::create(m_textSerializationFactory, getVertex(Axis::at(first, crossFirst)),
                                           getVertex(Axis::at(second, crossFirst)), getVertex(Axis::at(first, crossSecond)),
                                           getVertex(Axis::at(second, crossSecond)), *source);
            addCells(cell);
            m_frameStack.addCellToExistingSelections(cell, source);
        }
    }

    std::vector<VertexPtr> left;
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
    for (const VertexPtr& vertex : left)
        if (std::none_of(m_cells.begin(), m_cells.end(), [&vertex](const CellPtr& cell) { return cell->hasVertex(vertex); }))
            removeVertex(vertex);

    updateCellFormat();
    m_visibleEdgesStale = true;
    finishGeometryChange();
    return result;
}

template <class SectionT, class AnchorT>
void TableXItem::deleteSectionInternal(const std::shared_ptr<SectionT>& section)
{
    using Axis = SectionAxis<AnchorT>;
    auto& axis = Axis::axis(*this);
    const auto first = section ? section->firstAnchor() : nullptr;
    const auto second = section ? section->secondAnchor() : nullptr;
    // Only a section of this table, between two neighbouring anchors of its axis.
    const auto at = std::find(axis.begin(), axis.end(), second);
    if (!first || at == axis.end() || at == axis.begin() || *std::prev(at) != first)
        return;
    const auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    const double width = section->size();
    const auto copy = axis;
    for (const CellPtr& cell : cellsWithFirstAnchor(second))
        Axis::setFirstCorners(*cell, getVertex(Axis::at(first, Axis::crossFirst(*cell))),
                              getVertex(Axis::at(first, Axis::crossSecond(*cell))));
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
    for (std::size_t i = index + 1; i < copy.size(); ++i)
        copy[i]->setPosition(copy[i]->position() - width);
    std::erase(axis, second);
    // The anchor may still be held by a vertex no cell uses; it leaves with the anchor.
    std::vector<VertexPtr> stranded;
    for (const VertexPtr& vertex : m_vertices)
        if (vertex->coords().x().get() == static_cast<const Anchor*>(second.get()) ||
            vertex->coords().y().get() == static_cast<const Anchor*>(second.get()))
            stranded.push_back(vertex);
    for (const VertexPtr& vertex : stranded)
        removeVertex(vertex);
}

template <class SectionT, class AnchorT>
void TableXItem::deleteSections(const std::vector<std::shared_ptr<SectionT>>& sections)
{
    const auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        deleteSectionInternal<SectionT, AnchorT>(*it);
    removeObsoleteAnchors();
    updateCellHeightsByIdealHeights(m_cells, true, false);
    updateCellFormat();
    m_visibleEdgesStale = true;
    finishGeometryChange();
}

template <class SectionT, class AnchorT>
void TableXItem::adjustSections(std::size_t count)
{
    const auto sections = sectionsOf<SectionT>(SectionAxis<AnchorT>::axis(*this));
    // Without a section there is no reference to copy from.
    if (count == 0 || sections.empty() || count == sections.size())
        return;
    if (count > sections.size()) {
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

std::vector<std::shared_ptr<Column>> TableXItem::insertColumns(const Cells& cells, RelativePosition position)
{
    std::vector<std::shared_ptr<Column>> result;
    for (const auto& group : columnGroupsFromCells(cells)) {
        const auto made = insertColumns(group, position);
        result.insert(result.end(), made.begin(), made.end());
    }
    return result;
}

std::vector<std::shared_ptr<Row>> TableXItem::insertRows(const Cells& cells, RelativePosition position)
{
    std::vector<std::shared_ptr<Row>> result;
    for (const auto& group : rowGroupsFromCells(cells)) {
        const auto made = insertRows(group, position);
        result.insert(result.end(), made.begin(), made.end());
    }
    return result;
}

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
