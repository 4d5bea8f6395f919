// Seeded random sequences of every grid-changing table edit: after each step the grid is sound and
// every frame application refers to live cells of its table; at the end the table reads back as saved.
#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXFrameStackElement.h>
#include <Tessel/table/TableXSelectionException.h>

#include <Core/BaseException.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::ITableXCell;
using tableX::ITableXItem;
using tableX::Side;
using tableX::TableXItem;

// Each shard runs kSeeds / kShards = 100 seeds. The division is an integer one, so kSeeds has to
// stay a multiple of kShards or the last seeds would not run.
constexpr std::size_t kSeeds = 1000;
constexpr std::size_t kShards = 10;
constexpr std::size_t kSteps = 200;
// Bounds the columns and rows that inserting and splitting cells may reach, so a sequence does not
// grow the grid step after step.
constexpr std::size_t kMaxSections = 8;

// A run of n lines bounds n - 1 sections: 4 lines give 3. Axes with no line or one line give 0, as
// the unsigned subtraction would otherwise wrap for an empty axis.
std::size_t sectionCount(std::size_t anchors)
{
    return anchors < 2 ? 0 : anchors - 1;
}

// Collects the addresses of the table's present cells, then locks each cell reference in the frame
// stack. A reference that no longer locks means the cell was destroyed. One that locks but is not
// in the set means something else keeps a removed cell alive.
void expectFrameReferencesLive(const TableXItem& table)
{
    std::set<const ITableXCell*> cells;
    for (const auto& cell : table.cells())
        cells.insert(cell.get());
    for (const auto& stacked : table.frameStack().elements()) {
        const auto element = std::dynamic_pointer_cast<const tableX::TableXFrameStackElement>(stacked);
        ASSERT_TRUE(element);
        for (const auto& reference : element->cells()) {
            const auto cell = reference.lock();
            ASSERT_TRUE(cell) << "a frame application refers to a cell that is gone";
            EXPECT_TRUE(cells.contains(cell.get())) << "a frame application refers to a cell of no table";
        }
    }
}

// Lines of one axis closer than the reader's anchor tolerance would read back as one.
template <class A>
void expectLinesApart(const std::vector<std::shared_ptr<A>>& axis, const char* name)
{
    // The difference is signed, so lines out of order fail here as well as lines that coincide:
    // positions 2 and 1 give -1. An axis with fewer than two lines passes with nothing compared.
    for (std::size_t i = 1; i < axis.size(); ++i)
        EXPECT_GT(axis[i]->position() - axis[i - 1]->position(), 1e-8) << name << " lines " << i - 1 << " and " << i;
}

void expectSoundGrid(const TableXItem& table)
{
    expectGridInvariants(table);
    expectLinesApart(table.xAnchors(), "x");
    expectLinesApart(table.yAnchors(), "y");
    expectFrameReferencesLive(table);
}

// One random sequence on one table; the draws come from the seed alone.
class EditSequence
{
public:
    // Only a reference to the services is kept, so they must outlive the sequence.
    EditSequence(const TableServices& services, std::uint32_t seed) : m_services(services), m_random(seed) {}

    void run()
    {
        // Starts with 1 to 4 sections on each axis, so single-row and single-column tables are
        // among the starting points.
        m_table = m_services.table(1 + pick(4), 1 + pick(4));
        for (std::size_t step = 0; step < kSteps; ++step) {
            const std::size_t operation = pick(m_operations.size());
            // Has to stay in scope for both the edit and the check after it, so that a failure in
            // either names the step and the operation.
            SCOPED_TRACE(testing::Message() << "step " << step << ": " << m_operations[operation].first);
            m_operations[operation].second();
            expectSoundGrid(*m_table);
            // Ends at the first broken step, since later edits on an unsound grid would only bury
            // the cause. The read-back after the loop is skipped then too.
            if (testing::Test::HasFailure())
                return;
        }
        expectSoundRoundTrip(*m_table, m_services.factoryManager);
    }

private:
    // Gives 0 to count - 1. A count of 0 gives 0 without a draw, which avoids a modulo by zero,
    // but the caller must not use that result to index an empty list.
    std::size_t pick(std::size_t count) { return count == 0 ? 0 : static_cast<std::size_t>(m_random() % count); }
    double between(double low, double high)
    {
        // The draw has 1001 values, so both ends can occur. For between(0.5, 5) a draw of 0 gives
        // 0.5, 500 gives 2.75 and 1000 gives 5.
        return low + (high - low) * static_cast<double>(m_random() % 1001) / 1000.0;
    }
    bool coin() { return m_random() % 2 == 0; }

    // Counted afresh from the anchors on each call, so the value follows the edits made so far.
    std::size_t columns() const { return sectionCount(m_table->xAnchors().size()); }
    std::size_t rows() const { return sectionCount(m_table->yAnchors().size()); }

    std::shared_ptr<ITableXCell> anyCell()
    {
        const auto cells = m_table->cells();
        return cells[pick(cells.size())];
    }

    // A block of grid positions, at most span wide and high.
    std::pair<ITableXItem::GridPosition, ITableXItem::GridPosition> block(std::size_t span)
    {
        // Both corners are inclusive. With 4 columns, left 2 and an extent draw of 2, right is
        // min(3, 4) = 3, so the block is cut at the table's edge. The table needs at least one
        // column and row, or the subtraction of 1 would wrap.
        const std::size_t left = pick(columns());
        const std::size_t top = pick(rows());
        const std::size_t right = std::min(columns() - 1, left + pick(span));
        const std::size_t bottom = std::min(rows() - 1, top + pick(span));
        return {{left, top}, {right, bottom}};
    }

    std::vector<std::shared_ptr<ITableXCell>> someCells()
    {
        const auto [from, to] = block(3);
        return m_table->cells(from, to);
    }

    void resizeSection()
    {
        if (coin()) {
            const auto all = m_table->columns();
            m_table->setColumnWidth(all[pick(all.size())], between(0.5, 5));
        } else {
            const auto all = m_table->rows();
            m_table->setRowHeight(all[pick(all.size())], between(0.5, 5));
        }
    }

    void moveLine()
    {
        if (coin()) {
            // A copy of the list, so the reference to the chosen line stays valid while the table
            // changes its own axis.
            const auto xs = m_table->xAnchors();
            const auto& line = xs[pick(xs.size())];
            // The shift of up to 2 either way can aim past a neighbouring line, as sections may be
            // as narrow as 0.5. The sound-grid check after the step then shows whether the lines
            // stayed ordered and apart.
            m_table->moveAnchor(line, line->position() + between(-2, 2), coin() ? 0.25 : 0.0);
        } else {
            const auto ys = m_table->yAnchors();
            const auto& line = ys[pick(ys.size())];
            m_table->moveAnchor(line, line->position() + between(-2, 2));
        }
    }

    void divideEvenly()
    {
        if (coin())
            m_table->evenlyDivideColumns(someCells());
        else
            m_table->evenlyDivideRows(someCells());
    }

    void type()
    {
        // Covers empty text, text with spaces, several lines and one long word without a break.
        static const std::vector<std::string> texts{"", "a", "ab cd", "a longer line of text", "one\ntwo\nthree", "xxxxxxxxxxxx"};
        setCellText(anyCell(), texts[pick(texts.size())]);
    }

    void resizeShape()
    {
        // Both sizes are scaled by 0.5 to 1.6. In the corner case the right and bottom edges stay
        // put: with origin x 1 and width 10 shrunk to 6, the new origin is 1 + 10 - 6 = 5 and the
        // right edge is still 11.
        const auto& shape = m_table->shape();
        const double width = shape.width() * between(0.5, 1.6);
        const double height = shape.height() * between(0.5, 1.6);
        if (coin()) {
            m_table->setSize(width, height);
        } else {
            // Dragging the top-left corner: the origin moves with the size.
            m_table->setShape(tableX::Rectangle({shape.origin().x + shape.width() - width, shape.origin().y + shape.height() - height},
                                                width, height));
        }
    }

    void insertSections()
    {
        const auto where = coin() ? ITableXItem::After : ITableXItem::Before;
        const auto cells = someCells();
        if (coin()) {
            // The guard counts one new column for each column the cells span. A draw that would
            // pass the limit leaves the table as it is and still uses up a step.
            if (columns() + m_table->columnCount(cells) <= kMaxSections)
                m_table->insertColumns(cells, where);
        } else if (rows() + m_table->rowCount(cells) <= kMaxSections) {
            m_table->insertRows(cells, where);
        }
    }

    void deleteSections()
    {
        // The table keeps at least one column and row, so the sequence goes on.
        const auto cells = someCells();
        if (coin()) {
            if (m_table->columnCount(cells) < columns())
                m_table->deleteColumns(cells);
        } else if (m_table->rowCount(cells) < rows()) {
            m_table->deleteRows(cells);
        }
    }

    void mergeCells()
    {
        const auto [from, to] = block(3);
        // Only the selection exception is expected; any other one fails the test. The grid is
        // checked after a refused merge too, so the refusal must leave it sound.
        try {
            m_table->mergeCells(from, to);
        } catch (const tableX::TableXSelectionException&) {
            // Cells across the block's border: no rectangle, nothing merged.
        }
    }

    void unmergeCells() { m_table->unmergeCells(someCells()); }

    void splitCells()
    {
        const auto cell = anyCell();
        const std::size_t across = 1 + pick(3);
        const std::size_t down = 1 + pick(3);
        // Splitting one cell into n columns adds at most n - 1, hence the + 1. With 8 columns,
        // across 1 passes (9 <= 9) and across 2 does not (10 > 9). Both axes must fit.
        if (columns() + across <= kMaxSections + 1 && rows() + down <= kMaxSections + 1)
            m_table->splitCells({cell}, across, down);
    }

    // Puts entries on the frame stack, whose cell references the later edits then have to keep
    // valid.
    void frameCells() { m_table->addFrameFormat(someCells(), {tableX::FrameLocation::OuterTop}, *lineFormat(0.1)); }

    void mergeTable()
    {
        // Only a table of at most 4 by 4 takes in another, of at most 3 by 3, which limits the
        // growth by this operation.
        if (columns() > 4 || rows() > 4)
            return;
        const auto other = m_services.table(1 + pick(3), 1 + pick(3));
        // Gives the joined table some content, so the final read-back covers cells that came from
        // another table.
        setCellText(other->cells()[0], "joined");
        m_table->mergeTable(other, coin() ? Side::Bottom : Side::Right, coin());
    }

    void splitTable()
    {
        const bool horizontal = coin();
        const auto& axis = horizontal ? positionsOf(m_table->yAnchors()) : positionsOf(m_table->xAnchors());
        // An inner line exists only from three lines on. With exactly three, pick(1) is 0 and the
        // line is the middle one.
        if (axis.size() < 3)
            return;
        // On a line or between two, never at the table's outer lines.
        const std::size_t line = 1 + pick(axis.size() - 2);
        // With lines at 0, 2 and 5, the line is number 1 and the split falls on 2 or, between two
        // lines, on 1.
        const double position = coin() ? axis[line] : (axis[line - 1] + axis[line]) / 2;
        const auto made = std::dynamic_pointer_cast<TableXItem>(
            m_table->splitTable(position, horizontal ? ITableXItem::Horizontal : ITableXItem::Vertical));
        ASSERT_TRUE(made);
        // The split-off table is checked here because run() looks only at m_table.
        expectSoundGrid(*made);
        if (made->cells().empty() || m_table->cells().empty())
            return;
        // Half of the time the part is joined again on the side it was cut from. Otherwise it is
        // dropped and the sequence goes on with the part that stayed in m_table.
        if (coin())
            m_table->mergeTable(made, horizontal ? Side::Bottom : Side::Right, coin());
    }

    const TableServices& m_services;
    std::mt19937 m_random;
    std::shared_ptr<TableXItem> m_table;
    // A draw picks an operation by its position, so adding, removing or reordering entries changes
    // what every seed does. The functions capture this and therefore belong to this one object; a
    // copy's functions would still edit the original.
    const std::vector<std::pair<const char*, std::function<void()>>> m_operations{
        {"resize a section", [this] { resizeSection(); }}, {"move a line", [this] { moveLine(); }},
        {"divide evenly", [this] { divideEvenly(); }},     {"type", [this] { type(); }},
        {"resize the shape", [this] { resizeShape(); }},   {"insert", [this] { insertSections(); }},
        {"delete", [this] { deleteSections(); }},          {"merge cells", [this] { mergeCells(); }},
        {"unmerge cells", [this] { unmergeCells(); }},     {"split cells", [this] { splitCells(); }},
        {"frame cells", [this] { frameCells(); }},         {"merge a table", [this] { mergeTable(); }},
        {"split the table", [this] { splitTable(); }}};
};

// The parameter is the number of the shard, not a seed.
class TableEditPropertyTest : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(TableEditPropertyTest, RandomEditsKeepTheGridSoundAndReadBack)
{
    const TableServices services;
    const std::size_t perShard = kSeeds / kShards;
    // Shard 3 runs the seeds 300 to 399. Every seed starts from a new table, so a failing one can
    // be repeated alone, and the first failure ends the shard.
    for (std::size_t seed = GetParam() * perShard; seed < (GetParam() + 1) * perShard; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        EditSequence(services, static_cast<std::uint32_t>(seed)).run();
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableEditPropertyTest, ::testing::Range<std::size_t>(0, kShards));

} // namespace
} // namespace JXV::worksheet::model::test
