// A table's look: cell attributes by place, the table format's fallbacks and frame applications.

#include "TableFrameTestSupport.h"
#include "TableLookupTestSupport.h"

#include <Tessel/table/CellAttribute.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/TableXFormat.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <memory>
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
    const auto count = [&](const auto& axis, const auto& own, auto pointAt) {
        int counter = 0;
        CellPtr previous;
        for (const auto& anchor : axis) {
            if (anchor == own)
                break;
            const CellPtr found = table.cell(pointAt(anchor->position()));
            if (found && found != previous) {
                ++counter;
                previous = found;
            }
        }
        return counter;
    };
    const auto x = table.xAnchors();
    const auto y = table.yAnchors();
    const int column = count(x, cell->left(), [&](double p) { return Coords{p + 1e-8, cell->top()->position() + 1e-8}; });
    const int row = count(y, cell->top(), [&](double p) { return Coords{cell->left()->position() + 1e-8, p + 1e-8}; });
    int flags = (column % 2 == 0 ? EvenColumn : OddColumn) | (row % 2 == 0 ? EvenRow : OddRow);
    flags |= cell->left() == x.front() ? FirstColumn : 0;
    flags |= cell->right() == x.back() ? LastColumn : 0;
    flags |= cell->top() == y.front() ? FirstRow : 0;
    flags |= cell->bottom() == y.back() ? LastRow : 0;
    return flags;
}

TEST(TableCellAttributes, FlagTheCellsPlace)
{
    const auto single = tableWithGrid(1, 1);
    EXPECT_EQ(single->cellAttributes(single->cells().front()), 0xBB);

    const auto plain = tableWithGrid(3, 2);
    EXPECT_EQ(plain->cellAttributes(plain->cell(1, 1)), OddColumn | OddRow | LastRow);
    EXPECT_EQ(plain->cellAttributes(plain->cell(0, 0)), FirstColumn | EvenColumn | FirstRow | EvenRow);
    EXPECT_EQ(plain->cellAttributes(plain->cell(2, 0)), EvenColumn | LastColumn | FirstRow | EvenRow);

    // A merged cell counts once; a place no cell covers does not count.
    const auto merged = tableWithGrid(3, 2);
    mergeBlock(*merged, 0, 0, 1, 0);
    EXPECT_EQ(merged->cellAttributes(merged->cell(2, 0)) & (EvenColumn | OddColumn), OddColumn);
    const auto holed = tableWithGrid(3, 1);
    holed->removeCell(holed->cell(0, 0));
    EXPECT_EQ(holed->cellAttributes(holed->cell(2, 0)) & (EvenColumn | OddColumn), OddColumn);

    LogCapture capture;
    EXPECT_EQ(thrownMessage<BaseException>([&] { plain->cellAttributes(single->cells().front()); }),
              "The cell is not a cell of this table");
}

TEST(TableCellAttributes, TheIndexAnswersAsTheWalksDo)
{
    const auto merged = tableWithGrid(5, 4);
    mergeBlock(*merged, 1, 0, 2, 1);
    mergeBlock(*merged, 0, 2, 0, 3);
    mergeBlock(*merged, 3, 3, 4, 3);
    const auto holed = tableWithGrid(4, 3);
    holed->removeCell(holed->cell(1, 1));
    holed->removeCell(holed->cell(0, 2));
    // Zero-wide sections and lines closer than the walks' 1e-8.
    const auto thin = tableWithGrid({1.0, 0.0, 5e-9, 2.0, 2e-8}, {1.0, 0.0, 3e-9, 1.0});
    const struct
    {
        const char* name;
        std::shared_ptr<TableXItem> table;
    } tables[] = {{"merged", merged}, {"holed", holed}, {"thin", thin}, {"wide", tableWithGrid(12, 3)}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        for (const auto& cell : t.table->cells())
            EXPECT_EQ(t.table->cellAttributes(cell), walkedAttributes(*t.table, cell));
    }
}

TEST(TableCellAttributes, TheFormatFillsEachCellsFallbackByItsPlace)
{
    const auto table = tableWithGrid(2, 2);
    const auto everyCell = std::make_shared<CellFormat>();
    const auto firstRow = std::make_shared<CellFormat>();
    const auto format = std::make_shared<TableXFormat>(
        "Test", TableXFormat::Entries{{0, everyCell}, {FirstRow, firstRow}, {OddColumn | OddRow, firstRow}}, 1.0, 1.0);
    table->setFormat(format);
    EXPECT_EQ(table->format(), format);
    using Formats = CellFormatStack::Formats;
    EXPECT_EQ(table->cell(0, 0)->format().fallback().formats(), (Formats{everyCell, firstRow}));
    EXPECT_EQ(table->cell(1, 0)->format().fallback().formats(), (Formats{everyCell, firstRow}));
    EXPECT_EQ(table->cell(0, 1)->format().fallback().formats(), (Formats{everyCell}));
    EXPECT_EQ(table->cell(1, 1)->format().fallback().formats(), (Formats{everyCell, firstRow}));

    // The same object again rebuilds nothing; no format leaves every fallback empty.
    table->cell(0, 1)->format().setFallback(CellFormatStack());
    table->setFormat(format);
    EXPECT_TRUE(table->cell(0, 1)->format().fallback().formats().empty());
    table->setFormat(nullptr);
    EXPECT_FALSE(table->format());
    for (const auto& cell : table->cells())
        EXPECT_TRUE(cell->format().fallback().formats().empty());
}

TEST(TableCellAttributes, RenewingFallbacksGrowsWithTheCells)
{
    const auto table = tableWithGrid(100, 100);
    table->setFormat(std::make_shared<TableXFormat>("Test", TableXFormat::Entries{{0, std::make_shared<CellFormat>()}},
                                                    1.0, 1.0));
    const ThreadCpuTimer cpu;
    table->updateCellFormat();
    EXPECT_LT(cpu.milliseconds(), 1000.0);
}

} // namespace
} // namespace JXV::worksheet::model::test
