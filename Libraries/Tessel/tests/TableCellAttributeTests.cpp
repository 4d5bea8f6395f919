// A table's look: cell attributes by place, the table format's fallbacks and frame applications.

#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"
#include "TableLookupTestSupport.h"

#include <Tessel/table/CellAttribute.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/IDocumentPage.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using namespace tableX;

using CellPtr = std::shared_ptr<ITableXCell>;

// The column and row walks as written out: the distinct cells met just inside the cell's top (left)
// side, before its own first anchor, through the table's point lookup.
int walkedAttributes(const TableXItem& table, const CellPtr& cell)
{
    // Counts the distinct cells met between the table's edge and the cell's own anchor. For cell
    // (2, 0) of a plain 3 by 2 grid the anchors 0 and 1 give two cells. With those two merged,
    // both lookups find the same cell and the count is 1.
    const auto count = [&](const auto& axis, const auto& own, auto pointAt) {
        int counter = 0;
        CellPtr previous;
        for (const auto& anchor : axis) {
            if (anchor == own)
                break;
            const CellPtr found = table.cell(pointAt(anchor->position()));
            // A place without a cell adds nothing and leaves previous as it was.
            if (found && found != previous) {
                ++counter;
                previous = found;
            }
        }
        return counter;
    };
    const auto x = table.xAnchors();
    const auto y = table.yAnchors();
    // The offset moves the point off the grid line into the cell to the right and below. A section
    // narrower than 1e-8 is stepped over: from a line at 1 the point lies at 1 + 1e-8, already
    // past a line at 1 + 5e-9.
    const int column = count(x, cell->left(), [&](double p) { return Coords{p + 1e-8, cell->top()->position() + 1e-8}; });
    const int row = count(y, cell->top(), [&](double p) { return Coords{cell->left()->position() + 1e-8, p + 1e-8}; });
    // Counting starts at zero, so the first column and the first row are even.
    int flags = (column % 2 == 0 ? EvenColumn : OddColumn) | (row % 2 == 0 ? EvenRow : OddRow);
    // The edge flags do not depend on the counts. A cell that spans the table is both first and
    // last in that direction.
    flags |= cell->left() == x.front() ? FirstColumn : 0;
    flags |= cell->right() == x.back() ? LastColumn : 0;
    flags |= cell->top() == y.front() ? FirstRow : 0;
    flags |= cell->bottom() == y.back() ? LastRow : 0;
    return flags;
}

TEST(TableCellAttributes, FlagTheCellsPlace)
{
    const auto single = tableWithGrid(1, 1);
    // The only cell is first, last and even in both directions, which makes six flags. The literal
    // also fixes their numeric values, which the symbolic expectations below leave open.
    EXPECT_EQ(single->cellAttributes(single->cells().front()), 0xBB);

    const auto plain = tableWithGrid(3, 2);
    // One cell lies to the left and one above, so both counts are odd; the second of two rows is
    // also the last.
    EXPECT_EQ(plain->cellAttributes(plain->cell(1, 1)), OddColumn | OddRow | LastRow);
    EXPECT_EQ(plain->cellAttributes(plain->cell(0, 0)), FirstColumn | EvenColumn | FirstRow | EvenRow);
    EXPECT_EQ(plain->cellAttributes(plain->cell(2, 0)), EvenColumn | LastColumn | FirstRow | EvenRow);

    // A merged cell counts once; a place no cell covers does not count.
    const auto merged = tableWithGrid(3, 2);
    // Cell (2, 0) now has one distinct cell to its left where it had two, which turns its column
    // from even to odd.
    mergeBlock(*merged, 0, 0, 1, 0);
    EXPECT_EQ(merged->cellAttributes(merged->cell(2, 0)) & (EvenColumn | OddColumn), OddColumn);
    const auto holed = tableWithGrid(3, 1);
    holed->removeCell(holed->cell(0, 0));
    EXPECT_EQ(holed->cellAttributes(holed->cell(2, 0)) & (EvenColumn | OddColumn), OddColumn);

    LogCapture capture;
    // Membership counts, not shape or place: a cell of another table makes the call throw.
    EXPECT_EQ(thrownMessage<BaseException>([&] { plain->cellAttributes(single->cells().front()); }),
              "The cell is not a cell of this table");
}

TEST(TableCellAttributes, TheIndexAnswersAsTheWalksDo)
{
    // The blocks put merged cells on all four borders: one spans two columns and two rows at the
    // top, one two rows at the lower left, one two columns at the lower right.
    const auto merged = tableWithGrid(5, 4);
    mergeBlock(*merged, 1, 0, 2, 1);
    mergeBlock(*merged, 0, 2, 0, 3);
    mergeBlock(*merged, 3, 3, 4, 3);
    const auto holed = tableWithGrid(4, 3);
    holed->removeCell(holed->cell(1, 1));
    holed->removeCell(holed->cell(0, 2));
    // Zero-wide sections and lines closer than the walks' 1e-8.
    const auto thin = tableWithGrid({1.0, 0.0, 5e-9, 2.0, 2e-8}, {1.0, 0.0, 3e-9, 1.0});
    // Long rows listed out of order: the cells' places along a line are not met left to right.
    const auto shuffled = tableWithGrid(40, 3);
    auto cells = shuffled->cells();
    // The fixed seed gives the same order on each run with a given standard library.
    std::mt19937 random(7);
    std::shuffle(cells.begin(), cells.end(), random);
    // The local vector keeps the cells alive while they are out of the table, and the same objects
    // go back in their new order.
    shuffled->removeCells(cells);
    shuffled->addCells(cells);
    // Columns 5 to 30 of the upper two rows become one cell. For column 31 this leaves five cells
    // plus the merged one, six in all and even, while in the untouched third row the count is 31
    // and odd.
    mergeBlock(*shuffled, 5, 0, 30, 1);
    const struct
    {
        const char* name;
        std::shared_ptr<TableXItem> table;
    } tables[] = {{"merged", merged},
                  {"holed", holed},
                  {"thin", thin},
                  {"wide", tableWithGrid(12, 3)},
                  {"shuffled", shuffled}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        // Two independent ways to the same flags: the table's own answer against the plain walk
        // over its anchors.
        for (const auto& cell : t.table->cells())
            EXPECT_EQ(t.table->cellAttributes(cell), walkedAttributes(*t.table, cell));
        // A holed grid is not tiled, and cells on zero-wide sections get their corners by position.
        if (t.table != holed && t.table != thin)
            expectGridInvariants(*t.table);
    }
}

TEST(TableCellAttributes, TheFormatFillsEachCellsFallbackByItsPlace)
{
    const auto table = tableWithGrid(2, 2);
    const auto everyCell = std::make_shared<CellFormat>();
    const auto firstRow = std::make_shared<CellFormat>();
    // An entry applies when the cell has all the flags of its key, and key 0 therefore fits every
    // cell. The formats reach the fallback in the order of the entries.
    const auto format = std::make_shared<TableXFormat>(
        "Test", TableXFormat::Entries{{0, everyCell}, {FirstRow, firstRow}, {OddColumn | OddRow, firstRow}}, 1.0, 1.0);
    table->setFormat(format);
    EXPECT_EQ(table->format(), format);
    using Formats = CellFormatStack::Formats;
    EXPECT_EQ(table->cell(0, 0)->format().fallback().formats(), (Formats{everyCell, firstRow}));
    // Column 1 is odd but row 0 is even, so the third entry does not fit and firstRow appears
    // once, by way of FirstRow.
    EXPECT_EQ(table->cell(1, 0)->format().fallback().formats(), (Formats{everyCell, firstRow}));
    // An odd row in an even column has just one of the two flags of the third entry, which is not
    // enough.
    EXPECT_EQ(table->cell(0, 1)->format().fallback().formats(), (Formats{everyCell}));
    EXPECT_EQ(table->cell(1, 1)->format().fallback().formats(), (Formats{everyCell, firstRow}));

    // The same object again rebuilds nothing; no format leaves every fallback empty.
    table->cell(0, 1)->format().setFallback(CellFormatStack());
    table->setFormat(format);
    // The fallback cleared by hand is still empty, which shows that setFormat did no work for the
    // format already in place.
    EXPECT_TRUE(table->cell(0, 1)->format().fallback().formats().empty());
    table->setFormat(nullptr);
    EXPECT_FALSE(table->format());
    for (const auto& cell : table->cells())
        EXPECT_TRUE(cell->format().fallback().formats().empty());
}

TEST(TableCellAttributes, RenewingFallbacksGrowsWithTheCells)
{
    // With 10,000 cells the limit leaves 0.1 ms for each. Walking to every cell as
    // walkedAttributes does would take up to 99 + 99 lookups for a single one.
    const auto table = tableWithGrid(100, 100);
    table->setFormat(std::make_shared<TableXFormat>("Test", TableXFormat::Entries{{0, std::make_shared<CellFormat>()}},
                                                    1.0, 1.0));
    // Started after setFormat, so that the time covers updateCellFormat alone.
    const ThreadCpuTimer cpu;
    table->updateCellFormat();
    EXPECT_LT(cpu.milliseconds(), 1000.0);
}

// The format of a frame the table applied, as the stack answers for the cell's side.
std::shared_ptr<FrameFormat> appliedFormat(const TableXItem& table, const CellPtr& cell, Side side)
{
    // Null here has two meanings: no application covers the side, or one covers it and hides the
    // line. Where the difference matters, ask the stack itself.
    const auto answer = table.frameStack().formatOfEdge(cell, side, nullptr);
    return answer ? answer->format : nullptr;
}

TEST(TableFrameApplication, EachApplicationBecomesOneElementOfTheStack)
{
    const auto table = tableWithGrid(2, 2);
    const auto cell = table->cell(0, 0);
    EXPECT_TRUE(table->hasNoFrameFormat());

    // A copy, because the setters below must not touch the shared format that lineFormat returns.
    FrameFormat given = *lineFormat(0.1);
    given.setStandardLineWidth(0.3);
    given.setMinRenderedLineWidth(0.7);
    table->addFrameFormat({cell}, {FrameLocation::OuterTop, FrameLocation::OuterLeft}, given);
    EXPECT_FALSE(table->hasNoFrameFormat());
    const auto top = appliedFormat(*table, cell, Side::Top);
    ASSERT_TRUE(top);
    EXPECT_TRUE(sameValues(*top, given));
    // The standard width of 0.3 travels with the applied copy. The minimum of 0.7 does not and is
    // back at 0.0.
    EXPECT_EQ(top->standardLineWidth(), std::optional<double>(0.3));
    EXPECT_EQ(top->minRenderedLineWidth(), 0.0);

    // Without format the rule hides the lines; applications that mean nothing change nothing.
    table->addFrameFormat({table->cell(1, 1)}, {FrameLocation::OuterTop}, std::nullopt);
    // Two elements for two calls: the first call named two locations and still became one element.
    ASSERT_EQ(table->frameStack().elements().size(), 2u);
    const auto hidden = table->frameStack().formatOfEdge(table->cell(1, 1), Side::Top, nullptr);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->format);
    // A frame without lines is not the same as std::nullopt: it adds no element, while
    // std::nullopt adds one that hides. An undefined location and an empty list of cells add none
    // either.
    table->addFrameFormat({cell}, {FrameLocation::OuterTop}, FrameFormat());
    table->addFrameFormat({cell}, {FrameLocation::Undefined}, given);
    table->addFrameFormat({}, {FrameLocation::OuterTop}, given);
    EXPECT_EQ(table->frameStack().elements().size(), 2u);
}

TEST(TableFrameApplication, AppliedFormatsTakeThePagesLineWidths)
{
    const TableServices services;
    const auto table = services.table(2, 1);
    const auto page = services.create<IDocumentPage>(IDocumentPage::NODE_TYPE_ID);
    page->setLineThickness(3);
    page->setIsHandDrawnRendering(true);
    // The table joins the page before the format is applied, so the page's widths can reach the
    // format.
    page->hierarchy()->appendChild(table);

    table->addFrameFormat(table->cells(), {FrameLocation::OuterBottom}, *lineFormat(0.1));
    const auto bottom = appliedFormat(*table, table->cells().front(), Side::Bottom);
    ASSERT_TRUE(bottom);
    // The page's thickness of 3 arrives as a standard width of 0.03, and hand-drawn rendering
    // brings the minimum of 0.04. Neither was set on the format passed in.
    EXPECT_EQ(bottom->standardLineWidth(), std::optional<double>(0.03));
    EXPECT_EQ(bottom->minRenderedLineWidth(), 0.04);
    expectGridInvariants(*table);
}

} // namespace
} // namespace JXV::worksheet::model::test
