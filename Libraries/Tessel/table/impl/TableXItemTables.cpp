// Joining another table to a table item, and cutting a table item in two.
#include <Tessel/table/TableXItem.h>

#include "TableAxisTraits.h"

#include <Core/BaseException.h>
#include <Core/Signals/SignalDelayer.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <type_traits>

namespace JXV::worksheet::model::tableX {

using axes::AxisTraits;
using axes::sortByPosition;

namespace {

constexpr double kSeamTolerance = 1e-8;
const char* const kThrowFile = "Libraries/Tessel/table/impl/TableXItem";

[[noreturn]] void refuse(const char* function, const std::string& message)
{
    throwAt(kThrowFile, "0", function, message);
}

bool hasGrid(TableXItem& table)
{
    return table.xAnchors().size() >= 2 && table.yAnchors().size() >= 2 && !table.cells().empty();
}

// Anchors of axis A that no vertex of the table stands on leave the axis.
template <class A>
void dropAnchorsWithoutVertices(TableXItem& table)
{
    std::set<const Anchor*> used;
    for (const auto& vertex : table.vertices())
        used.insert(AxisTraits<A>::of(vertex->coords()).get());
    std::erase_if(AxisTraits<A>::axis(table), [&used](const auto& anchor) { return !used.contains(anchor.get()); });
}

} // namespace

std::shared_ptr<TableXItem> TableXItem::mergeableTable(const std::shared_ptr<ITableXItem>& other)
{
    // Each refusal comes before any change to either table.
    if (!other)
        refuse("mergeTable", "mergeTable needs a table to merge");
    auto table = std::dynamic_pointer_cast<TableXItem>(other);
    if (!table)
        refuse("mergeTable", "mergeTable only merges table items");
    if (table.get() == this)
        refuse("mergeTable", "A table cannot be merged with itself");
    const std::set<const ITableXCell*> mine = [this] {
        std::set<const ITableXCell*> cells;
        for (const CellPtr& cell : m_cells)
            cells.insert(cell.get());
        return cells;
    }();
    const auto& theirs = table->m_cells;
    if (std::any_of(theirs.begin(), theirs.end(), [&mine](const CellPtr& cell) { return mine.contains(cell.get()); }))
        refuse("mergeTable", "The table's cells already belong to this table");
    if (!hasGrid(*this) || !hasGrid(*table))
        refuse("mergeTable", "mergeTable needs two tables with rows, columns and cells");
    return table;
}

void TableXItem::mergeTable(std::shared_ptr<ITableXItem> other, Side side, bool adaptOther)
{
    if (side != Side::Right && side != Side::Bottom)
        refuse("mergeTable", "mergeTable only supports right and bottom sides.");
    const auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    if (side == Side::Right)
        mergeTableAtRight(other, adaptOther);
    else
        mergeTableAtBottom(other, adaptOther);
    updateCellFormat();
    finishGeometryChange();
}

void TableXItem::mergeTableAtBottom(std::shared_ptr<ITableXItem> other, bool adaptOther)
{
    mergeTableAlong<YAnchor>(mergeableTable(other), adaptOther);
}

void TableXItem::mergeTableAtRight(std::shared_ptr<ITableXItem> other, bool adaptOther)
{
    mergeTableAlong<XAnchor>(mergeableTable(other), adaptOther);
}

// A is the axis that crosses the seam: the other table's lines of A continue this table's axis
// beyond its last line, the lines of the cross axis are matched.
template <class A>
void TableXItem::mergeTableAlong(const std::shared_ptr<TableXItem>& other, bool adaptOther)
{
    using Traits = AxisTraits<A>;
    using Cross = typename Traits::Cross;

    // Fitting: the table that adapts takes the other's extent along the seam, and the grid follows.
    if (adaptOther) {
        const Coords size = Traits::point(Traits::shapeSize(other->shape()), Traits::crossShapeSize(shape()));
        other->setSize(size.x, size.y);
    } else {
        const Coords size = Traits::point(Traits::shapeSize(shape()), Traits::crossShapeSize(other->shape()));
        setSize(size.x, size.y);
        setOrigin(Traits::point(Traits::along(other->origin()) - Traits::shapeSize(shape()), Traits::across(other->origin())));
    }
    const Transformation transformation(*this);

    // A grid that its cells' limits kept from reaching the other's extent along the seam, or one whose
    // first line was moved, would leave a band without cells: the other's lines move to start at this
    // table's first line, and the shorter table's last line moves out to the longer one's.
    {
        const auto& mine = Traits::crossAxis(*this);
        const auto& others = Traits::crossAxis(*other);
        const double offset = mine.front()->position() - others.front()->position();
        if (std::abs(offset) >= kSeamTolerance) {
            auto lines = others;
            if (offset > 0)
                std::reverse(lines.begin(), lines.end());
            for (const auto& line : lines)
                other->moveAnchorInternal(line, line->position() + offset);
        }
        const double myEnd = mine.back()->position();
        const double otherEnd = others.back()->position();
        if (myEnd < otherEnd - kSeamTolerance)
            moveAnchorInternal(mine.back(), otherEnd);
        else if (otherEnd < myEnd - kSeamTolerance)
            other->moveAnchorInternal(others.back(), myEnd);
    }

    // The seam: the other's lines move beyond this table's last line, whose object both then share.
    // The whole axis moves by one offset, so no cell limit can hold a line back.
    auto& axis = Traits::axis(*this);
    const std::shared_ptr<A> seam = axis.back();
    const auto theirs = Traits::axis(*other);
    for (auto it = theirs.rbegin(); it != theirs.rend(); ++it)
        other->moveAnchorInternal(*it, (*it)->position() + seam->position());
    other->replaceAnchor(Traits::axis(*other).front(), seam);
    for (const auto& anchor : Traits::axis(*other))
        if (anchor != seam)
            axis.push_back(anchor);
    sortByPosition(axis);

    // Lines across the seam within the tolerance become one.
    auto& cross = Traits::crossAxis(*this);
    for (const std::shared_ptr<Cross>& anchor : std::vector<std::shared_ptr<Cross>>(Traits::crossAxis(*other))) {
        const auto same = std::find_if(cross.begin(), cross.end(), [&anchor](const auto& mine) {
            return std::abs(mine->position() - anchor->position()) < kSeamTolerance;
        });
        if (same != cross.end()) {
            if (*same != anchor)
                other->replaceAnchor(anchor, *same);
        } else {
            cross.push_back(anchor);
            sortByPosition(cross);
        }
    }

    // The other's cells stand on this table's vertices and join its list.
    const Cells adopted = other->m_cells;
    for (const CellPtr& cell : adopted)
        cell->setVertices(getVertex(cell->topLeft()->coords()), getVertex(cell->topRight()->coords()),
                          getVertex(cell->bottomLeft()->coords()), getVertex(cell->bottomRight()->coords()));
    addCells(adopted);
    m_visibleEdgesStale = true;
}

std::shared_ptr<ITableXItem> TableXItem::splitTable(const double& position, Direction direction)
{
    if (direction == Horizontal)
        return splitTableAlong<YAnchor>(position);
    return splitTableAlong<XAnchor>(position);
}

// A is the axis the dividing line belongs to: what lies beyond the line on it goes to the new table.
template <class A>
std::shared_ptr<TableXItem> TableXItem::splitTableAlong(double p)
{
    using Traits = AxisTraits<A>;
    using Cross = typename Traits::Cross;

    // The new table is made first, so that a table that cannot make one stays as it was.
    const auto factory = m_nodeFactory.lock();
    if (!factory)
        refuse("splitTable", "splitTable needs the node factory to make the new table");
    if (!std::isfinite(p))
        refuse("splitTable", "splitTable needs a finite position");
    const auto made = INodeFactory::create<TableXItem>(factory, ITableXItem::NODE_TYPE_ID);

    const Transformation transformation(*this);
    const auto delayer = Signals::SignalDelayer::create(m_tableChangedSignal);
    auto& axis = Traits::axis(*this);

    // The dividing line, and the cells it crosses cut along it.
    const std::shared_ptr<A> line = anchorAt(axis, p);
    for (const CellPtr& cell : cellsCoveringAnchor(line)) {
        if constexpr (std::is_same_v<A, YAnchor>)
            splitCell(cell, XAxis{cell->left(), cell->right()}, YAxis{cell->top(), line, cell->bottom()});
        else
            splitCell(cell, XAxis{cell->left(), line, cell->right()}, YAxis{cell->top(), cell->bottom()});
    }

    made->setFormat(format());
    made->setOrigin(Traits::point(Traits::along(origin()) + p, Traits::across(origin())));

    // The cross axis is copied; each line maps to its copy by identity.
    std::map<const Cross*, std::shared_ptr<Cross>> copies;
    auto& madeCross = Traits::crossAxis(*made);
    for (const auto& anchor : Traits::crossAxis(*this)) {
        auto copy = std::make_shared<Cross>(anchor->position());
        copies.emplace(anchor.get(), copy);
        madeCross.push_back(copy);
    }
    sortByPosition(madeCross);
    const auto copyOf = [&copies](const std::shared_ptr<Cross>& anchor) { return copies.at(anchor.get()); };

    // The lines beyond the dividing line move; the new table starts at a twin of it.
    const auto newLine = std::make_shared<A>(p);
    const auto beyond = [&line, p](const std::shared_ptr<A>& anchor) { return anchor != line && anchor->position() > p; };
    std::vector<std::shared_ptr<A>> moved{newLine};
    std::copy_if(axis.begin(), axis.end(), std::back_inserter(moved), beyond);
    auto& madeAxis = Traits::axis(*made);
    madeAxis.insert(madeAxis.end(), moved.begin(), moved.end());
    sortByPosition(madeAxis);
    std::erase_if(axis, beyond);

    // The vertices beyond the line leave in one pass over the list, then move over in list order.
    const std::vector<VertexPtr> listed(m_vertices);
    std::vector<VertexPtr> leavingVertices;
    for (const VertexPtr& vertex : listed)
        if (beyond(Traits::of(vertex->coords())))
            leavingVertices.push_back(vertex);
    removeVertices(leavingVertices);
    for (const VertexPtr& vertex : listed) {
        const auto along = Traits::of(vertex->coords());
        const auto across = Traits::crossOf(vertex->coords());
        if (along == line) {
            made->addVertex(std::make_shared<TableXVertex>(Traits::at(newLine, copyOf(across))));
        } else if (beyond(along)) {
            vertex->setCoords(Traits::at(along, copyOf(across)));
            made->addVertex(vertex);
        }
    }

    Cells leaving;
    for (const CellPtr& cell : Cells(m_cells)) {
        const AnchorCoords topLeft = cell->topLeft()->coords();
        if (Traits::of(topLeft) == line) {
            const AnchorCoords bottomRight = cell->bottomRight()->coords();
            const auto first = copyOf(Traits::crossOf(topLeft));
            cell->setVerticesUnordered(made->getVertex(Traits::at(newLine, first)),
                                       made->getVertex(Traits::at(Traits::of(bottomRight), first)),
                                       made->getVertex(Traits::at(newLine, Traits::crossOf(bottomRight))),
                                       made->getVertex(bottomRight));
        }
        if (Traits::of(cell->topLeft()->coords()) == newLine || Traits::first(*cell)->position() > p)
            leaving.push_back(cell);
    }
    removeCells(leaving);
    made->addCells(leaving);
    for (const auto& anchor : moved)
        anchor->setPosition(anchor->position() - p);

    for (TableXItem* table : {this, made.get()}) {
        table->removeObsoleteVertices();
        dropAnchorsWithoutVertices<Cross>(*table);
        table->m_visibleEdgesStale = true;
        table->updateCellFormat();
        table->finishGeometryChange();
    }
    return made;
}

} // namespace JXV::worksheet::model::tableX
