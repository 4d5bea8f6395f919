// Reshaping a table's grid: its columns and rows, moving grid lines within the cells' limits,
// growing rows and columns for their texts, following the shape, and merging or replacing grid lines.
#include <Tessel/table/ITableXContent.h>
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXItem.h>

#include "CellsByLine.h"
#include "TableAxisTraits.h"

#include <Core/Signals/ListenerSteps.h>
#include <Core/Signals/SignalBlocker.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace JXV::worksheet::model::tableX {

using axes::AxisTraits;
using axes::axisExtent;
using axes::sectionsOf;
using axes::sortByPosition;

namespace {

constexpr double kFitTolerance = 1e-8;

// Lines at 0, 2 and 5 give the sizes 2 and 3. The section that ends at line k has index k - 1,
// which shrinkSections relies on; fewer than two lines give an empty list.
template <class A>
std::vector<double> sectionSizes(const std::vector<std::shared_ptr<A>>& axis)
{
    std::vector<double> sizes;
    for (std::size_t i = 1; i < axis.size(); ++i)
        sizes.push_back(axis[i]->position() - axis[i - 1]->position());
    return sizes;
}

// The covered sections of one axis, one group per run of touching or overlapping cell spans.
template <class A>
std::vector<std::vector<std::shared_ptr<typename AxisTraits<A>::SectionT>>>
sectionGroups(const std::vector<std::shared_ptr<A>>& axis, const ITableXItem::Cells& cells)
{
    using SectionT = typename AxisTraits<A>::SectionT;
    using Traits = AxisTraits<A>;
    std::vector<std::vector<std::shared_ptr<SectionT>>> groups;
    if (cells.empty())
        return groups;
    // The joining below looks just at the last run, so it depends on this set giving the spans in
    // order along the axis.
    std::set<std::shared_ptr<SectionT>, SectionLess> spans;
    for (const auto& cell : cells) {
        if (!cell || !Traits::first(*cell) || !Traits::second(*cell))
            continue;
        spans.insert(std::make_shared<SectionT>(Traits::first(*cell), Traits::second(*cell)));
    }
    if (spans.empty())
        return groups;

    std::vector<std::pair<std::shared_ptr<A>, std::shared_ptr<A>>> runs;
    for (const auto& span : spans) {
        if (!runs.empty() && (runs.back().second == span->firstAnchor() ||
                              span->firstAnchor()->position() <= runs.back().second->position())) {
            // A span that ends inside the run must not shorten it, so the end moves only outwards.
            if (span->secondAnchor()->position() > runs.back().second->position())
                runs.back().second = span->secondAnchor();
            continue;
        }
        runs.emplace_back(span->firstAnchor(), span->secondAnchor());
    }

    std::size_t run = 0;
    std::vector<std::shared_ptr<SectionT>> group;
    std::shared_ptr<A> previous;
    for (const auto& anchor : axis) {
        // The comparison is strict, since the line where a run starts closes no section of it. For
        // a run from 3 to 4 nothing is added at 3, and the section 3-4 is added at 4.
        if (previous && anchor->position() > runs[run].first->position())
            group.push_back(std::make_shared<SectionT>(previous, anchor));
        if (anchor == runs[run].second) {
            groups.push_back(std::move(group));
            group.clear();
            // Leaving the loop after the last run keeps runs[run] within its bounds for the
            // remaining lines of the axis.
            if (++run == runs.size())
                break;
        }
        previous = anchor;
    }
    return groups;
}

template <class S>
std::vector<std::shared_ptr<S>> flatten(const std::vector<std::vector<std::shared_ptr<S>>>& groups)
{
    std::vector<std::shared_ptr<S>> all;
    for (const auto& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

bool isTextCell(const ITableXCell& cell)
{
    const auto content = cell.content();
    return content && content->contentType() == "TEXT";
}

// The vertex lies on the anchor: one of its two anchors is that object.
bool liesOn(const std::shared_ptr<TableXVertex>& vertex, const std::shared_ptr<const Anchor>& anchor)
{
    return vertex && (vertex->coords().x() == anchor || vertex->coords().y() == anchor);
}

// How far a line may move between its neighbours on the axis, keeping a minimal section to each; a
// section already smaller than that is never made smaller still.
template <class A>
std::pair<double, double> neighbourLimits(const std::vector<std::shared_ptr<A>>& axis, const Anchor& anchor)
{
    const double current = anchor.position();
    std::pair<double, double> limits{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    const auto it = std::find_if(axis.begin(), axis.end(), [&anchor](const auto& line) { return line.get() == &anchor; });
    // A line that is not on this axis has no neighbours here and keeps infinite limits.
    if (it == axis.end())
        return limits;
    // With a minimal size of 0.1, say, lines at 1 and 1.05 give min(1.1, 1.05) = 1.05: the line
    // may stay where it is but come no closer.
    if (it != axis.begin())
        limits.first = std::min((*std::prev(it))->position() + axes::kMinSectionSize, current);
    if (std::next(it) != axis.end())
        limits.second = std::max((*std::next(it))->position() - axes::kMinSectionSize, current);
    return limits;
}

} // namespace

// Finishing ---------------------------------------------------------------------------------------

void TableXItem::finishGeometryChange()
{
    // The shape takes the grid's size first and the cells follow, so listeners of the signal find
    // all three in step.
    matchShapeToGrid();
    matchCellsToGrid();
    m_tableChangedSignal->emit();
}

// Columns and rows --------------------------------------------------------------------------------

std::vector<std::shared_ptr<Column>> TableXItem::columns() const
{
    return sectionsOf(m_xAxis);
}

std::vector<double> TableXItem::columnWidths() const
{
    return sectionSizes(m_xAxis);
}

void TableXItem::setColumnWidth(std::shared_ptr<Column> column, const double& width)
{
    // The copied list holds the same anchor objects, so resizing through it moves the table's own
    // lines.
    axes::resizeSection(XAxis(m_xAxis), column, width);
    finishGeometryChange();
}

std::size_t TableXItem::columnCount(const Cells& cells) const
{
    return columnsFromCells(cells).size();
}

std::vector<std::shared_ptr<Column>> TableXItem::columnsFromCells(const Cells& cells) const
{
    return flatten(columnGroupsFromCells(cells));
}

std::vector<std::vector<std::shared_ptr<Column>>> TableXItem::columnGroupsFromCells(const Cells& cells) const
{
    return sectionGroups(XAxis(m_xAxis), cells);
}

std::vector<std::shared_ptr<Row>> TableXItem::rows() const
{
    return sectionsOf(m_yAxis);
}

std::vector<double> TableXItem::rowHeights() const
{
    return sectionSizes(m_yAxis);
}

void TableXItem::setRowHeight(std::shared_ptr<Row> row, const double& height)
{
    axes::resizeSection(YAxis(m_yAxis), row, height);
    finishGeometryChange();
}

std::size_t TableXItem::rowCount(const Cells& cells) const
{
    return rowsFromCells(cells).size();
}

std::vector<std::shared_ptr<Row>> TableXItem::rowsFromCells(const Cells& cells) const
{
    return flatten(rowGroupsFromCells(cells));
}

std::vector<std::vector<std::shared_ptr<Row>>> TableXItem::rowGroupsFromCells(const Cells& cells) const
{
    return sectionGroups(YAxis(m_yAxis), cells);
}

namespace {

// One common size for the covered sections, at least the largest minimum of the cells starting at
// one of them.
template <class A, class Sections>
void divideEvenly(TableXItem& item, const Sections& sections)
{
    using Traits = AxisTraits<A>;
    // Widths 1, 2 and 3 have the average 2. If the largest minimum is 1.5, the columns get 2 each;
    // if it is 2.5, they get 2.5 each and the table grows from 6 to 7.5.
    double total = 0.0;
    for (const auto& section : sections)
        total += section->size();
    double largest = 0.0;
    ITableXItem::Cells limiting;
    for (const auto& section : sections) {
        for (const auto& cell : item.cellsWithFirstAnchor(section->firstAnchor())) {
            const double minimum = Traits::minSize(*cell);
            if (minimum > largest) {
                // A new largest minimum starts the list again, while an equal one joins it, so the
                // signal names the cells that together hold the size up.
                largest = minimum;
                limiting = {cell};
            } else if (minimum == largest) {
                limiting.push_back(cell);
            }
        }
    }
    // Without sections there would be a division by zero below.
    if (sections.empty())
        return;
    double average = total / static_cast<double>(sections.size());
    // Listeners hear of the limiting cells before the sizes change, and only when the plain
    // average would have been too small.
    if (average < largest) {
        item.limitingCellsSignal().emit(limiting);
        average = largest;
    }
    const auto axis = Traits::axis(item);
    for (const auto& section : sections)
        axes::resizeSection(axis, section, average);
}

} // namespace

void TableXItem::evenlyDivideColumns(const Cells& cells)
{
    divideEvenly<XAnchor>(*this, columnsFromCells(cells));
    finishGeometryChange();
    // Other widths wrap the texts differently.
    updateCellHeightsByIdealHeights(cells, true, false);
}

void TableXItem::evenlyDivideRows(const Cells& cells)
{
    divideEvenly<YAnchor>(*this, rowsFromCells(cells));
    finishGeometryChange();
}

// Moving anchors ----------------------------------------------------------------------------------

void TableXItem::moveAnchor(std::shared_ptr<Anchor> anchor, double position, double snapDistance)
{
    if (!anchor)
        return;
    // Finds the line of the same axis closest to the wanted position, leaving out the moved one;
    // of two equally close lines the first wins.
    std::shared_ptr<Anchor> nearest;
    double distance = 0.0;
    for (const auto& other : anchorsLike(anchor)) {
        if (other == anchor)
            continue;
        const double d = std::abs(other->position() - position);
        if (!nearest || d < distance) {
            nearest = other;
            distance = d;
        }
    }
    // With another line at 3, a wish for 2.9 and a snap distance of 0.2 becomes 3. The limits in
    // moveAnchorAmongCells still apply afterwards and can hold the line short of it.
    if (nearest && distance <= snapDistance)
        position = nearest->position();
    moveAnchor(anchor, position);
}

void TableXItem::moveAnchor(std::shared_ptr<Anchor> anchor, double position)
{
    moveAnchorWithinConstraintsInternal(std::move(anchor), position, true);
}

void TableXItem::moveAnchorWithinConstraintsInternal(std::shared_ptr<Anchor> anchor, double position, bool refit)
{
    // A position that is not a number or infinite never reaches the grid.
    if (!anchor || !std::isfinite(position))
        return;
    // The cells are looked up once before the move and serve both for the limits and for fitting
    // the rows afterwards.
    const Cells cells = cellsWithAnchor(anchor);
    moveAnchorAmongCells(std::move(anchor), position, refit, cells);
}

void TableXItem::moveAnchorAmongCells(std::shared_ptr<Anchor> anchor, double position, bool refit, const Cells& cells)
{
    // The original wish is kept, because the limits below must tell whether the caller or a cell's
    // minimum drove the line towards its neighbour.
    const double asked = position;
    std::optional<double> largestLower;
    std::optional<double> smallestUpper;
    Cells lowerLimiting;
    Cells upperLimiting;
    // Intersects the intervals of the cells. From 1 to 5 and from 2 to 4 become 2 to 4; a wish for
    // 6 then ends at 4 and reports the second cell as limiting. A cell may leave either end open.
    for (const CellPtr& cell : cells) {
        std::optional<double> lower;
        std::optional<double> upper;
        cell->validAnchorInterval(anchor, lower, upper);
        if (lower) {
            if (!largestLower || *lower > *largestLower) {
                largestLower = lower;
                lowerLimiting = {cell};
            } else if (*lower == *largestLower) {
                lowerLimiting.push_back(cell);
            }
        }
        if (upper) {
            if (!smallestUpper || *upper < *smallestUpper) {
                smallestUpper = upper;
                upperLimiting = {cell};
            } else if (*upper == *smallestUpper) {
                upperLimiting.push_back(cell);
            }
        }
    }
    if (largestLower && *largestLower > position) {
        m_limitingCellsSignal->emit(lowerLimiting);
        position = *largestLower;
    }
    // The upper limit is applied after the lower one, so it wins where the two contradict each
    // other.
    if (smallestUpper && position > *smallestUpper) {
        m_limitingCellsSignal->emit(upperLimiting);
        position = *smallestUpper;
    }
    // The line stops short of its neighbours: reaching one would leave a section of size 0, passing
    // one a reversed cell. Where only a cell below its minimum would take it that far, it stays.
    const auto [lowest, highest] = std::dynamic_pointer_cast<XAnchor>(anchor) ? neighbourLimits(m_xAxis, *anchor)
                                                                                : neighbourLimits(m_yAxis, *anchor);
    // Suppose the highest place is 5. A wish for 7 ends at 5, but a wish for 4 that a cell's
    // minimum raised to 6 leaves the line at its present position.
    if (position < lowest)
        position = asked < lowest ? lowest : anchor->position();
    else if (position > highest)
        position = asked > highest ? highest : anchor->position();
    const bool isX = static_cast<bool>(std::dynamic_pointer_cast<XAnchor>(anchor));
    const auto firstLine = [&] {
        return isX ? (m_xAxis.empty() ? 0.0 : m_xAxis.front()->position()) : (m_yAxis.empty() ? 0.0 : m_yAxis.front()->position());
    };
    // Measured before the move, since moving can sort the axis and put another line in front.
    const double firstBefore = firstLine();
    moveAnchorInternal(anchor, position);
    // Without refit the line just moves. shrinkSections uses that for its many small steps, after
    // which matchGridToShape sets the shape itself.
    if (refit) {
        // A move of the first line keeps the lines starting where they did: the origin moves instead,
        // so the cells stay in place and the shape covers them (a first row above 0 does not read back).
        const double moved = firstLine() - firstBefore;
        if (moved != 0.0 && std::isfinite(moved)) {
            // While this object lives, onShapeChanged returns at once, so the new origin does not
            // fit the grid to a shape that is still being changed.
            const Transformation transformation(*this);
            Coords origin = m_shape.origin();
            if (isX) {
                axes::shiftFrom(m_xAxis, m_xAxis.front(), -moved);
                origin.x = origin.x + moved;
            } else {
                axes::shiftFrom(m_yAxis, m_yAxis.front(), -moved);
                origin.y = origin.y + moved;
            }
            setOrigin(origin);
        }
        updateCellHeightsByIdealHeights(cells, true, false);
        m_shape.setSize(axisExtent(m_xAxis), axisExtent(m_yAxis));
    }
}

namespace {

// Sorts the anchor's axis and tells whether the move from old passed or touched another anchor.
template <class A>
bool sortAndCheckPassed(std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<Anchor>& moved, double old)
{
    // The loop below needs the new order: lines passed on the way up now stand before the moved
    // one, those passed on the way down right after it.
    sortByPosition(axis);
    const double now = moved->position();
    bool pastMoved = false;
    for (const auto& other : axis) {
        if (other == moved) {
            pastMoved = true;
            continue;
        }
        const double p = other->position();
        // Covers both directions and counts a touch as passing. A move from 1 to 4 with another
        // line at 2 gives true; with others at 0 and 6 it gives false.
        if ((old <= p && p <= now) || (now <= p && p <= old))
            return true;
        // One line behind the moved one is enough to look at: if that one was not reached, those
        // further on were not either.
        if (pastMoved)
            break;
    }
    return false;
}

} // namespace

void TableXItem::moveAnchorInternal(std::shared_ptr<Anchor> anchor, double position)
{
    // An unchanged position returns early, so no sorting is done; a position that is not finite
    // would spoil the order of the axis.
    if (!anchor || position == anchor->position() || !std::isfinite(position))
        return;
    const double old = anchor->position();
    anchor->setPosition(position);
    const bool passed = std::dynamic_pointer_cast<XAnchor>(anchor) ? sortAndCheckPassed(m_xAxis, anchor, old)
                                                                   : sortAndCheckPassed(m_yAxis, anchor, old);
    // A move that keeps the order of the lines leaves the cached edges usable, since just
    // positions change. A passed or touched line does not.
    if (passed)
        m_visibleEdgesStale = true;
}

ITableXItem::Cells TableXItem::cellsWithAnchor(const std::shared_ptr<const Anchor>& anchor) const
{
    Cells found;
    for (const CellPtr& cell : m_cells)
        if (cell->hasAnchor(anchor))
            found.push_back(cell);
    return found;
}

// Fitting cells to their texts ----------------------------------------------------------------------

void TableXItem::updateCellHeightsByIdealHeights(const Cells& cells, bool finish, bool bracket)
{
    bool started = false;
    // The loop runs over a copy, because callers also pass the table's own cell list.
    for (const CellPtr& cell : Cells(cells)) {
        if (!cell || !isTextCell(*cell))
            continue;
        const double ideal = cell->idealHeight();
        // A measurement that is not a number or infinite grows nothing.
        if (!std::isfinite(ideal) || !(ideal > cell->height()))
            continue;
        // The start is announced only when a cell really grows, and started then makes sure that
        // the finish signal follows exactly in that case.
        if (bracket && !started) {
            started = true;
            m_transformationStartedSignal->emit();
        }
        const auto spanned = rowsFromCells({cell});
        if (spanned.empty())
            continue;
        // The last spanned row takes up the whole growth. For an ideal height of 5 over rows of 1
        // and 2, the target is 5 - 1 = 4, so the last row grows from 2 to 4.
        double target = ideal;
        for (std::size_t i = 0; i + 1 < spanned.size(); ++i)
            target -= spanned[i]->size();
        axes::resizeSection(YAxis(m_yAxis), spanned.back(), target);
    }
    // matchColumnsToTableWidth passes false here: it runs in the middle of matchGridToShape, which
    // sets the shape after the rows are fitted too.
    if (finish) {
        m_shape.setSize(axisExtent(m_xAxis), axisExtent(m_yAxis));
        matchCellsToGrid();
        m_tableChangedSignal->emit();
    }
    if (started)
        m_transformationFinishedSignal->emit();
}

void TableXItem::updateCellWidthsByMinWidths(const Cells& cells, bool bracket)
{
    bool started = false;
    for (const CellPtr& cell : Cells(cells)) {
        if (!cell || !isTextCell(*cell))
            continue;
        const double minimum = cell->minWidth();
        if (!std::isfinite(minimum) || !(minimum > cell->width()))
            continue;
        if (bracket && !started) {
            started = true;
            m_transformationStartedSignal->emit();
        }
        const auto spanned = columnsFromCells({cell});
        if (spanned.empty())
            continue;
        double target = minimum;
        for (std::size_t i = 0; i + 1 < spanned.size(); ++i)
            target -= spanned[i]->size();
        // Unlike the height version this needs no finish flag, because setColumnWidth brings the
        // shape and the cells into line after each change.
        setColumnWidth(spanned.back(), target);
    }
    if (started)
        m_transformationFinishedSignal->emit();
}

// Following the shape -------------------------------------------------------------------------------

void TableXItem::onShapeChanged()
{
    // During a transformation the shape is being changed by the table's own code or by reading,
    // and fitting the grid would work against that.
    if (transformationInProgress())
        return;
    // Guards against coming back here: matchGridToShape itself sets the size and perhaps the
    // origin of the shape.
    const Transformation transformation(*this);
    matchGridToShape();
    matchCellsToGrid();
    updateOuterFrame();
}

namespace {

template <class A>
bool scalable(const std::vector<std::shared_ptr<A>>& axis, double wanted);

// Whether fitting the axis to the wanted extent moves any of its lines.
template <class A>
bool needsFitting(const std::vector<std::shared_ptr<A>>& axis, double wanted)
{
    // The scalable test stands first and rules out a zero extent before the division.
    return scalable(axis, wanted) && wanted / axisExtent(axis) != 1.0;
}

// Holds back the moves of many vertices for its scope; each held vertex then reports once, in the
// order given. A listener that fails is logged, and the others still hear.
class HeldReports
{
public:
    explicit HeldReports(std::vector<std::shared_ptr<TableXVertex>> vertices) : m_vertices(std::move(vertices))
    {
        for (const auto& vertex : m_vertices)
            vertex->holdReports();
    }
    // Copying is forbidden, since two objects would release the same vertices twice.
    HeldReports(const HeldReports&) = delete;
    HeldReports& operator=(const HeldReports&) = delete;
    ~HeldReports()
    {
        for (const auto& vertex : m_vertices) {
            // An exception must not leave the destructor, as that would end the program. Catching
            // it per vertex lets the remaining vertices be released.
            try {
                vertex->releaseReports();
            } catch (...) {
                JXV_WARN("A listener of a vertex failed after fitting the grid: " +
                         Signals::describeFailure(std::current_exception()));
            }
        }
    }

private:
    std::vector<std::shared_ptr<TableXVertex>> m_vertices;
};

} // namespace

void TableXItem::matchGridToShape()
{
    {
        // Each vertex reports its move once, after the fitting, in the order of the list. A grid that
        // already has the shape's size moves no line, so there is nothing to hold back.
        const bool fitting = needsFitting(m_xAxis, m_shape.width()) || needsFitting(m_yAxis, m_shape.height());
        // With an empty list the object holds and releases nothing.
        const HeldReports held(fitting ? m_vertices : std::vector<VertexPtr>());
        // Columns come before rows, because narrower columns can make rows taller, and the row
        // fitting has to start from those heights.
        matchColumnsToTableWidth();
        matchRowsToTableHeight();
        const double gridWidth = axisExtent(m_xAxis);
        const double gridHeight = axisExtent(m_yAxis);
        // The wanted size is saved before setSize overwrites it with what the grid could reach;
        // the origin correction below needs the difference.
        const double askedWidth = m_shape.width();
        const double askedHeight = m_shape.height();
        m_shape.setSize(gridWidth, gridHeight);
        const bool left = m_resizeKind == LeftMoved || m_resizeKind == TopLeftMoved;
        const bool top = m_resizeKind == TopMoved || m_resizeKind == TopLeftMoved;
        // When the left or top side is dragged, the opposite side should stay. If a width of 2 is
        // asked and the grid stops at 3, the origin moves by 2 - 3 = -1, and the right side
        // remains in place.
        if ((gridHeight > askedHeight || gridWidth > askedWidth) && (left || top)) {
            Coords moved = m_shape.origin();
            if (left)
                moved.x = moved.x + askedWidth - gridWidth;
            if (top)
                moved.y = moved.y + askedHeight - gridHeight;
            setOrigin(moved);
        }
    }
}

template <class A>
void TableXItem::shrinkSections(double wanted)
{
    // The limits are hit on purpose here, so the signal about limiting cells is kept silent for
    // the whole fitting.
    const auto blocker = Signals::SignalBlocker::create(m_limitingCellsSignal);
    const auto axis = AxisTraits<A>::axis(*this);
    const std::size_t n = axis.size();
    double current = axisExtent(axis);
    // Holds the lines whose preceding section could not shrink as far as asked. Such sections keep
    // their size in later passes, and the others share the rest.
    std::set<const Anchor*> fixed;
    // Moving lines without refitting changes no cell's sides: the cells of each line are found once.
    const auto byLine = cellsByLine(m_cells, [](const ITableXCell& cell) {
        return std::array<const Anchor*, 4>{cell.top().get(), cell.right().get(), cell.bottom().get(),
                                            cell.left().get()};
    });
    // Each pass fixes at least one more line or ends the fitting, so n + 1 passes are enough.
    for (std::size_t pass = 0; pass <= n && fixed.size() < n - 1 && current > wanted + kFitTolerance; ++pass) {
        const std::vector<double> sizes = sectionSizes(axis);
        double fixedSize = 0.0;
        for (std::size_t k = 1; k < n; ++k)
            if (fixed.contains(axis[k].get()))
                fixedSize += sizes[k - 1];
        double ratio = 0.0;
        // Sizes 2, 2 and 4 for a wanted 4 give the ratio 0.5. If the first section stops at 1.5,
        // the extent is 4.5; the next pass uses (4 - 1.5) / (4.5 - 1.5) = 0.833 for the others and
        // reaches 4. If the fixed sections alone exceed the wanted size, the ratio stays 0.
        if (wanted - fixedSize >= 0.0) {
            // The sections that are still free have practically no size left, so there is nothing
            // to share out and the divisor would be near zero.
            if (current - fixedSize < kFitTolerance)
                break;
            ratio = (wanted - fixedSize) / (current - fixedSize);
        }
        bool newlyFixed = false;
        for (std::size_t k = 1; k < n; ++k) {
            const bool isFixed = fixed.contains(axis[k].get());
            // Counted from the new place of the previous line, so a section that could not shrink
            // pushes the following ones along.
            const double target = axis[k - 1]->position() + (isFixed ? sizes[k - 1] : sizes[k - 1] * ratio);
            if (axis[k] && std::isfinite(target))
                moveAnchorAmongCells(axis[k], target, false, cellsOnLine(byLine, axis[k].get()));
            // The line ended above its target, so a limit held it. Only a line entered for the
            // first time calls for another pass.
            if (axis[k]->position() > target && fixed.insert(axis[k].get()).second)
                newlyFixed = true;
        }
        current = axisExtent(axis);
        // No new limit was met, so the free sections got the sizes this ratio asked for, and a
        // further pass would gain nothing.
        if (!newlyFixed)
            break;
    }
}

namespace {

// The extent of an axis of two or more anchors that can be scaled: finite and not zero.
template <class A>
bool scalable(const std::vector<std::shared_ptr<A>>& axis, double wanted)
{
    const double extent = axisExtent(axis);
    return axis.size() >= 2 && std::isfinite(extent) && extent != 0.0 && std::isfinite(wanted);
}

template <class A>
void stretch(const std::vector<std::shared_ptr<A>>& axis, double ratio)
{
    // The same as first + (p - first) * ratio, so the first line stays. With first = 1 and ratio
    // 2, a line at 3 goes to 3 * 2 - 1 * 1 = 5.
    const double first = axis.front()->position();
    for (std::size_t i = 1; i < axis.size(); ++i)
        axis[i]->setPosition(axis[i]->position() * ratio - (ratio - 1.0) * first);
}

} // namespace

void TableXItem::matchColumnsToTableWidth()
{
    const XAxis axis = m_xAxis;
    const double wanted = m_shape.width();
    if (!scalable(axis, wanted))
        return;
    const double ratio = wanted / axisExtent(axis);
    if (ratio == 1.0)
        return;
    // Growing breaks no minimum, so the lines are simply scaled. Shrinking has to go through the
    // cells' limits.
    if (ratio > 1.0) {
        stretch(axis, ratio);
        return;
    }
    shrinkSections<XAnchor>(wanted);
    // Narrower columns may need taller rows.
    updateCellHeightsByIdealHeights(m_cells, false, false);
}

void TableXItem::matchRowsToTableHeight()
{
    const YAxis axis = m_yAxis;
    const double wanted = m_shape.height();
    if (!scalable(axis, wanted))
        return;
    const double ratio = wanted / axisExtent(axis);
    if (ratio == 1.0)
        return;
    if (ratio > 1.0) {
        stretch(axis, ratio);
        return;
    }
    shrinkSections<YAnchor>(wanted);
}

// Consolidation and replacement ---------------------------------------------------------------------

void TableXItem::replaceVertexInCells(const VertexPtr& oldVertex, const VertexPtr& newVertex)
{
    for (const CellPtr& cell : m_cells)
        cell->replaceVertex(oldVertex, newVertex);
}

std::vector<std::shared_ptr<Anchor>> TableXItem::consolidateAnchors(const std::vector<std::shared_ptr<Anchor>>& anchors)
{
    // Collects the anchors that gave way to an equal one. They are returned and not erased here,
    // because the caller owns the axis and takes them off.
    std::vector<std::shared_ptr<Anchor>> merged;
    if (anchors.size() < 2)
        return merged;
    std::vector<std::pair<std::shared_ptr<Anchor>, std::vector<std::shared_ptr<Anchor>>>> runs;
    // Equal positions must stand side by side, so the input has to be sorted. Three equal lines A,
    // B, C give the runs A with B and C, then B with C; C is thus returned twice, which the
    // caller's search on the axis tolerates.
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        std::vector<std::shared_ptr<Anchor>> run;
        for (std::size_t j = i + 1; j < anchors.size() && anchors[j]->position() == anchors[i]->position(); ++j)
            run.push_back(anchors[j]);
        if (!run.empty())
            runs.emplace_back(anchors[i], std::move(run));
    }
    std::vector<VertexPtr> moved;
    for (const auto& [keep, run] : runs) {
        for (const auto& gone : run) {
            for (const VertexPtr& vertex : std::vector<VertexPtr>(m_vertices)) {
                if (!liesOn(vertex, gone))
                    continue;
                moveVertexToAnchor(vertex, keep);
                moved.push_back(vertex);
            }
            merged.push_back(gone);
        }
    }
    for (const VertexPtr& vertex : moved) {
        if (std::find(m_vertices.begin(), m_vertices.end(), vertex) == m_vertices.end())
            continue;
        const auto& coords = vertex->coords();
        // After the move two vertices can name the same pair of anchors. One crossing should have
        // one vertex, so the cells are switched to the twin before the moved one is removed.
        const auto twin = std::find_if(m_vertices.begin(), m_vertices.end(), [&](const VertexPtr& other) {
            return other != vertex && other->coords().x() == coords.x() && other->coords().y() == coords.y();
        });
        if (twin == m_vertices.end())
            continue;
        const VertexPtr kept = *twin;
        replaceVertexInCells(vertex, kept);
        removeVertex(vertex);
        // The crossing stays in the lookup through the vertex that remains.
        m_vertexLookup[kept->coords().x()].emplace(kept->coords().y(), kept);
    }
    return merged;
}

void TableXItem::consolidateAnchors()
{
    const auto mergedX = consolidateAnchors(std::vector<std::shared_ptr<Anchor>>(m_xAxis.begin(), m_xAxis.end()));
    // Each anchor is searched again before erasing, since one that occurs twice in the list has
    // already left the axis at its second turn.
    for (const auto& anchor : mergedX)
        if (const auto it = std::find(m_xAxis.begin(), m_xAxis.end(), anchor); it != m_xAxis.end())
            m_xAxis.erase(it);
    const auto mergedY = consolidateAnchors(std::vector<std::shared_ptr<Anchor>>(m_yAxis.begin(), m_yAxis.end()));
    for (const auto& anchor : mergedY)
        if (const auto it = std::find(m_yAxis.begin(), m_yAxis.end(), anchor); it != m_yAxis.end())
            m_yAxis.erase(it);
    // Cells may now hold other vertices: the cached edges would name the ones that left.
    if (!mergedX.empty() || !mergedY.empty())
        m_visibleEdgesStale = true;
}

namespace {

template <class A>
void replaceOnAxis(TableXItem& item, std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& oldAnchor,
                   const std::shared_ptr<A>& newAnchor)
{
    // The cells need no change of their own: they hold the vertices, and those are moved to the
    // new anchor. The loop uses a copy of the vertex list.
    for (const auto& vertex : std::vector<std::shared_ptr<TableXVertex>>(item.vertices())) {
        const bool onOld = std::is_same_v<A, XAnchor> ? vertex->coords().x() == std::static_pointer_cast<Anchor>(oldAnchor)
                                                      : vertex->coords().y() == std::static_pointer_cast<Anchor>(oldAnchor);
        if (onOld)
            item.moveVertexToAnchor(vertex, newAnchor);
    }
    if (const auto it = std::find(axis.begin(), axis.end(), oldAnchor); it != axis.end())
        axis.erase(it);
    // Appended without a search, so the new anchor is expected not to be on the axis yet.
    axis.push_back(newAnchor);
    sortByPosition(axis);
}

} // namespace

void TableXItem::replaceAnchor(std::shared_ptr<XAnchor> oldAnchor, std::shared_ptr<XAnchor> newAnchor)
{
    if (!oldAnchor || !newAnchor)
        return;
    replaceOnAxis(*this, m_xAxis, oldAnchor, newAnchor);
    m_visibleEdgesStale = true;
}

void TableXItem::replaceAnchor(std::shared_ptr<YAnchor> oldAnchor, std::shared_ptr<YAnchor> newAnchor)
{
    if (!oldAnchor || !newAnchor)
        return;
    replaceOnAxis(*this, m_yAxis, oldAnchor, newAnchor);
    m_visibleEdgesStale = true;
}

namespace {

// The part of a grid line that the edges name moves to a new anchor at the same position; where a
// cell's side only touches that part at one end, the vertex there is doubled.
template <class A>
std::shared_ptr<A> splitOffLine(TableXItem& item, std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor,
                                const ITableXItem::Edges& edges)
{
    using VertexPtr = std::shared_ptr<TableXVertex>;
    // A line of the x axis runs from top to bottom, so a cell's side on it ends at a top and a
    // bottom corner; on the y axis it ends at a left and a right one.
    constexpr bool vertical = std::is_same_v<A, XAnchor>;
    std::vector<VertexPtr> named;
    // The set answers whether a vertex belongs to the edges and filters repeats, while the list
    // keeps the order in which the edges name them.
    std::set<const TableXVertex*> inEdges;
    for (const auto& edge : edges)
        if (edge)
            for (const VertexPtr& vertex : edge->vertices)
                if (vertex && inEdges.insert(vertex.get()).second)
                    named.push_back(vertex);

    ITableXItem::Cells whole;
    std::vector<VertexPtr> split;
    std::set<const TableXVertex*> splitSet;
    for (const auto& cell : item.cellsWithAnchor(anchor)) {
        VertexPtr a;
        VertexPtr b;
        // Finds which side of the cell lies on the line: the top left corner means the left or top
        // side, the bottom right corner the right or bottom side.
        if (liesOn(cell->topLeft(), anchor)) {
            a = cell->topLeft();
            b = vertical ? cell->bottomLeft() : cell->topRight();
        } else if (liesOn(cell->bottomRight(), anchor)) {
            a = vertical ? cell->topRight() : cell->bottomLeft();
            b = cell->bottomRight();
        } else {
            continue;
        }
        const bool keepA = inEdges.contains(a.get());
        const bool keepB = inEdges.contains(b.get());
        // Take a vertical line with vertices a, b and c from top to bottom, and edges naming a and
        // b. A cell with the side a-b moves whole; a cell with the side b-c has just b in the
        // edges, so b must be doubled.
        if (keepA && keepB) {
            whole.push_back(cell);
        } else if (keepA || keepB) {
            const VertexPtr& end = keepA ? a : b;
            if (splitSet.insert(end.get()).second)
                split.push_back(end);
        }
    }

    auto fresh = std::make_shared<A>(anchor->position());
    axis.push_back(fresh);
    sortByPosition(axis);

    std::map<const TableXVertex*, VertexPtr> copies;
    for (const VertexPtr& vertex : split) {
        auto copy = std::make_shared<TableXVertex>(vertex->coords());
        if constexpr (vertical)
            copy->setCoords(AnchorCoords(fresh, vertex->coords().y()));
        else
            copy->setCoords(AnchorCoords(vertex->coords().x(), fresh));
        copies.emplace(vertex.get(), copy);
        item.addVertex(copy);
    }
    // In that example a moves to the new line, whereas b stays on the old one for the lower cell
    // and its copy stands on the new line.
    for (const VertexPtr& vertex : named)
        if (!splitSet.contains(vertex.get()))
            item.moveVertexToAnchor(vertex, fresh);
    // The cells that move whole still hold the old end vertices. They are given the copies here,
    // or their side would run from the new line back to the old one.
    if (!split.empty()) {
        for (const auto& cell : whole) {
            // Null means that the corner is not on the line or was not doubled, and the cell then
            // keeps it.
            const auto copyOf = [&](const VertexPtr& corner) -> VertexPtr {
                if (!liesOn(corner, anchor))
                    return nullptr;
                const auto found = copies.find(corner.get());
                return found == copies.end() ? nullptr : found->second;
            };
            if (const auto copy = copyOf(cell->topLeft()))
                cell->setTopLeft(copy);
            if (const auto copy = copyOf(cell->topRight()))
                cell->setTopRight(copy);
            if (const auto copy = copyOf(cell->bottomLeft()))
                cell->setBottomLeft(copy);
            if (const auto copy = copyOf(cell->bottomRight()))
                cell->setBottomRight(copy);
        }
    }
    return fresh;
}

} // namespace

std::shared_ptr<XAnchor> TableXItem::replaceByNewAnchor(std::shared_ptr<XAnchor> anchor, const Edges& edges)
{
    if (!anchor)
        return nullptr;
    auto fresh = splitOffLine(*this, m_xAxis, anchor, edges);
    m_visibleEdgesStale = true;
    return fresh;
}

std::shared_ptr<YAnchor> TableXItem::replaceByNewAnchor(std::shared_ptr<YAnchor> anchor, const Edges& edges)
{
    if (!anchor)
        return nullptr;
    auto fresh = splitOffLine(*this, m_yAxis, anchor, edges);
    m_visibleEdgesStale = true;
    return fresh;
}

namespace {

struct Slack
{
    // Actual size minus ideal size, so it is negative when a cell lacks room.
    double smallest = 0.0;
    ITableXItem::Cells limiting;
};

template <class Size>
std::optional<Slack> smallestSlack(const ITableXItem::Cells& cells, Size&& slackOf)
{
    std::optional<Slack> found;
    for (const auto& cell : cells) {
        const double d = slackOf(*cell);
        if (!found) {
            // The first cell starts the search. After that a value must be smaller by more than
            // the tolerance to replace the result, while one about equal adds its cell to the
            // limiting ones.
            found = Slack{d, {cell}};
        } else if (d + kFitTolerance < found->smallest) {
            found = Slack{d, {cell}};
        } else if (found->smallest - kFitTolerance < d && d < found->smallest + kFitTolerance) {
            found->limiting.push_back(cell);
        }
    }
    return found;
}

} // namespace

bool TableXItem::optimizeAnchorPos(std::shared_ptr<Anchor> anchor)
{
    const auto x = std::dynamic_pointer_cast<XAnchor>(anchor);
    const auto y = std::dynamic_pointer_cast<YAnchor>(anchor);
    if (!x && !y)
        return false;
    // Both the cells that end at the line and those that run across it gain or lose size when it
    // moves, so the tightest of them decides.
    Cells cells = x ? cellsWithSecondAnchor(x) : cellsWithSecondAnchor(y);
    const Cells covering = cellsCoveringAnchor(anchor);
    cells.insert(cells.end(), covering.begin(), covering.end());
    const auto slack = x ? smallestSlack(cells, [](ITableXCell& c) { return c.width() - c.idealWidth(); })
                         : smallestSlack(cells, [](ITableXCell& c) { return c.height() - c.idealHeight(); });
    // A measurement that is not a number moves nothing either.
    if (!slack || !std::isfinite(slack->smallest) || std::abs(slack->smallest) < kFitTolerance)
        return false;
    const double s = slack->smallest;
    // The moves sort the table's axis again, so the loops below go over a copy of the list and not
    // over the axis itself.
    const std::vector<std::shared_ptr<Anchor>> snapshot =
        x ? std::vector<std::shared_ptr<Anchor>>(m_xAxis.begin(), m_xAxis.end())
          : std::vector<std::shared_ptr<Anchor>>(m_yAxis.begin(), m_yAxis.end());
    const auto from = std::find(snapshot.begin(), snapshot.end(), anchor);
    if (s < 0.0) {
        // A width of 5 with an ideal of 6.5 gives s = -1.5, and the line and those behind it move
        // by +1.5. Starting from the far end keeps a line from running into its neighbour. An
        // anchor that is not on the axis moves nothing.
        for (auto it = snapshot.end(); from != snapshot.end() && it != from;) {
            --it;
            moveAnchorInternal(*it, (*it)->position() - s);
        }
    } else {
        // A width of 5 with an ideal of 4 gives s = 1, and the lines move back by 1. Now the
        // nearest goes first, and moveAnchor keeps the cells' limits, which the growing branch
        // does not need to ask for.
        for (auto it = from; it != snapshot.end(); ++it)
            moveAnchor(*it, (*it)->position() - s);
    }
    m_fittedCellsSignal->emit(slack->limiting);
    matchShapeToGrid();
    matchCellsToGrid();
    m_tableChangedSignal->emit();
    return true;
}

} // namespace JXV::worksheet::model::tableX
