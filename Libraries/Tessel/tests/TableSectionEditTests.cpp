/*
 * Exercises inserting and deleting table columns and rows and resizing the grid, checking anchors,
 * cells, merged cells, frame selections and change notifications. The tests take a table from the
 * fixture's services, wrap its anchors in Column or Row objects through two helpers, and hand
 * these back to the table's edit methods as references. Where positions are checked and no grid is
 * set explicitly, a column is 4 wide, so the expected numbers follow by counting.
 */
#include "TableFrameTestSupport.h"
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXFrameStackElement.h>
#include <Tessel/table/TableXUtils.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::Column;
using tableX::ITableXItem;
using tableX::Row;
using tableX::TableXItem;

// Two neighbouring anchors bound one column, so anchors at 0, 4, 8 give the columns 0–4 and 4–8.
// Counting from 1 makes zero or one anchor yield an empty list. The Column objects are new on each
// call, so the table cannot recognise a reference by the object itself.
std::vector<std::shared_ptr<Column>> columnsOf(const TableXItem& table)
{
    std::vector<std::shared_ptr<Column>> columns;
    const auto xs = table.xAnchors();
    for (std::size_t i = 1; i < xs.size(); ++i)
        columns.push_back(std::make_shared<Column>(xs[i - 1], xs[i]));
    return columns;
}

std::vector<std::shared_ptr<Row>> rowsOf(const TableXItem& table)
{
    std::vector<std::shared_ptr<Row>> rows;
    const auto ys = table.yAnchors();
    for (std::size_t i = 1; i < ys.size(); ++i)
        rows.push_back(std::make_shared<Row>(ys[i - 1], ys[i]));
    return rows;
}

struct SectionEditTest : ::testing::Test
{
    TableServices services;

    // Checks the grid before saving and again on the table read back, then compares the two JSON
    // forms. A failed read ends only this helper, because ASSERT_TRUE returns from the function it
    // stands in; the calling test runs on.
    void expectSoundRoundTrip(const TableXItem& table) const
    {
        expectGridInvariants(table);
        const Json json = saveTable(table);
        const auto read = readTable(json, services.factoryManager);
        ASSERT_TRUE(read);
        expectGridInvariants(*read);
        // A table without axes reads back repaired.
        if (!table.xAnchors().empty()) {
            EXPECT_EQ(saveTable(*read), json);
        }
    }
};

TEST_F(SectionEditTest, InsertAfterAndBeforeMoveTheRightAnchors)
{
    struct Case
    {
        ITableXItem::RelativePosition position;
        std::size_t reference;
        std::vector<double> xs;
        double newFirst, newSecond;
    };
    // Starting from anchors 0, 4, 8, inserting after column 1 adds 8–12 at the end, while
    // inserting before column 0 puts the new column at 0–4 and shifts the old ones right by 4.
    // Both end with the same anchors, so the returned column tells them apart.
    for (const Case& c : {Case{ITableXItem::After, 1, {0, 4, 8, 12}, 8, 12}, Case{ITableXItem::Before, 0, {0, 4, 8, 12}, 0, 4}}) {
        const auto table = services.table(2, 2);
        const auto reference = table->cell(c.reference, 0);
        reference->format().setPadding(tableX::Side::Left, 0.3);
        int changes = 0;
        // Connected after the padding is set, so only the insertion is counted. The connection is
        // declared after the counter and therefore ends before the counter it refers to.
        const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });

        const auto made = table->insertColumns({columnsOf(*table)[c.reference]}, c.position);

        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->firstAnchor()->position(), c.newFirst);
        EXPECT_EQ(made[0]->secondAnchor()->position(), c.newSecond);
        EXPECT_EQ(positionsOf(table->xAnchors()), c.xs);
        EXPECT_EQ(table->shape().width(), 12.0);
        EXPECT_EQ(table->cells().size(), 6u);
        const auto added = table->cell(c.position == ITableXItem::After ? 2 : 0, 0);
        // The new cell carries the padding of the reference column's cell, so formatting is taken
        // over with the width.
        EXPECT_EQ(added->format().padding(tableX::Side::Left), std::optional<double>(0.3));
        EXPECT_EQ(changes, 1);
        expectSoundRoundTrip(*table);
    }
}

TEST_F(SectionEditTest, NewColumnsTakeTheReferenceWidth)
{
    const auto table = services.table();
    table->setGrid({2, 6}, {1});
    auto made = table->insertColumns(columnsOf(*table), ITableXItem::After);
    ASSERT_EQ(made.size(), 2u);
    // The references are 2 and 6 wide, yet both new columns are 6 wide: the block goes behind the
    // last reference and takes that one's width, giving 8 + 6 = 14 and 14 + 6 = 20.
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 8, 14, 20}));
    made = table->insertColumns({columnsOf(*table)[0], columnsOf(*table)[1]}, ITableXItem::Before);
    // Inserting before uses the first reference instead: two columns of width 2 come first, and
    // the old widths 2, 6, 6, 6 follow from 4 on.
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 4, 6, 12, 18, 24}));
    expectSoundRoundTrip(*table);
}

TEST_F(SectionEditTest, MergedTemplatesAndCrossingCellsAndFrameSelections)
{
    const auto table = services.table(2, 3);
    // Row 0 merged over both columns; column 0 merged over rows 1 and 2.
    const auto wide = table->mergeCells({table->cell(0, 0), table->cell(1, 0)});
    const auto tall = table->mergeCells({table->cell(0, 1), table->cell(0, 2)});
    // The selection holds the tall cell alone, so a second cell found in it later can only come
    // from the insertion.
    table->addFrameFormat({tall}, {tableX::FrameLocation::OuterTop}, *lineFormat(0.1));
    ASSERT_EQ(table->cells().size(), 4u);

    const auto made = table->insertColumns({columnsOf(*table)[0]}, ITableXItem::After);

    ASSERT_EQ(made.size(), 1u);
    // The crossing cell widens; the tall template yields one tall cell.
    EXPECT_EQ(wide->right()->position(), 12.0);
    // One wide cell in row 0, the tall cell, its new tall neighbour and two single cells in the
    // last column make 5.
    EXPECT_EQ(table->cells().size(), 5u);
    const auto added = table->cell(1, 1);
    EXPECT_EQ(added, table->cell(1, 2));
    EXPECT_NE(added, tall);
    const auto element = std::dynamic_pointer_cast<tableX::TableXFrameStackElement>(table->frameStack().elements().front());
    ASSERT_TRUE(element);
    // The cell made from the tall template has joined the frame selection of its template.
    EXPECT_EQ(element->cells().size(), 2u);
    expectSoundRoundTrip(*table);

    // Rows twice after the merged tall cell.
    const auto rows = table->insertRows({rowsOf(*table)[1], rowsOf(*table)[2]}, ITableXItem::After);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(table->yAnchors().size(), 6u);
    expectSoundRoundTrip(*table);
}

TEST_F(SectionEditTest, DeleteMiddleFirstLastAndAllWithOneNotification)
{
    struct Case
    {
        std::vector<std::size_t> deleted;
        std::vector<double> xs;
    };
    // Deleting the first column moves the rest back to start at 0, so each single deletion from 0,
    // 4, 8, 12 leaves 0, 4, 8.
    for (const Case& c : {Case{{1}, {0, 4, 8}}, Case{{0}, {0, 4, 8}}, Case{{2}, {0, 4, 8}}, Case{{0, 1, 2}, {}}}) {
        const auto table = services.table(3, 2);
        const auto merged = table->mergeCells({table->cell(0, 1), table->cell(1, 1)});
        table->addFrameFormat(table->cells(), {tableX::FrameLocation::OuterTop}, *lineFormat(0.1));
        int changes = 0;
        const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });
        std::vector<std::shared_ptr<Column>> columns;
        for (const std::size_t i : c.deleted)
            columns.push_back(columnsOf(*table)[i]);

        table->deleteColumns(columns);

        EXPECT_EQ(positionsOf(table->xAnchors()), c.xs);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(table->shape().width(), c.xs.empty() ? 0.0 : c.xs.back());
        // The merged cell covered columns 0 and 1 and ended at 8; losing column 1 leaves it at 4
        // instead of removing it.
        if (c.deleted == std::vector<std::size_t>{1}) {
            EXPECT_EQ(merged->right()->position(), 4.0);
        }
        // Without columns the rows go too, so no half-empty grid with only y anchors remains.
        if (c.xs.empty()) {
            EXPECT_TRUE(table->cells().empty());
            EXPECT_TRUE(table->yAnchors().empty());
            EXPECT_TRUE(table->vertices().empty());
            EXPECT_EQ(table->shape().height(), 0.0);
        }
        expectSoundRoundTrip(*table);
    }
}

TEST_F(SectionEditTest, DeletingARowShortensTheCellsCrossingIt)
{
    const auto table = services.table(2, 3);
    const auto tall = table->mergeCells({table->cell(0, 0), table->cell(0, 1), table->cell(0, 2)});
    table->deleteRows({rowsOf(*table)[1]});
    EXPECT_EQ(tall->bottom()->position(), 3.0);
    // Merging leaves 4 of the 6 cells, and the deleted row takes only the single cell in column 1.
    EXPECT_EQ(table->cells().size(), 3u);
    expectSoundRoundTrip(*table);
}

TEST_F(SectionEditTest, AdjustGridAndGuards)
{
    const auto table = services.table(3, 2);
    int changes = 0;
    const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });
    table->adjustGridColumns(0);
    table->adjustGridColumns(3);
    table->insertColumns(std::vector<std::shared_ptr<Column>>{}, ITableXItem::After);
    // A column of another table is skipped.
    const auto other = services.table(2, 2);
    // The foreign column spans 0–4 just as this table's first column does, so equal positions are
    // not enough to make it a valid reference.
    EXPECT_TRUE(table->insertColumns({columnsOf(*other)[0]}, ITableXItem::After).empty());
    table->deleteColumns({columnsOf(*other)[0]});
    EXPECT_EQ(table->xAnchors().size(), 4u);
    // Counting restarts here, so the 3 expected below stands for the three adjustments that
    // follow, one notification each.
    changes = 0;
    table->adjustGridColumns(5);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 8, 12, 16, 20}));
    table->adjustGridColumns(2);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 8}));
    table->adjustGridRows(4);
    EXPECT_EQ(table->yAnchors().size(), 5u);
    EXPECT_EQ(changes, 3);
    expectSoundRoundTrip(*table);
    // A table without columns keeps having none.
    const auto empty = services.table();
    empty->adjustGridColumns(3);
    EXPECT_TRUE(empty->xAnchors().empty());
}

TEST_F(SectionEditTest, InsertsPastTheReadLimitsChangeNothing)
{
    const auto table = services.table(998, 1);
    // Two more columns would make 1000. The request is refused as a whole, not cut down to the
    // part that fits.
    EXPECT_TRUE(table->insertColumns({columnsOf(*table)[0], columnsOf(*table)[1]}, ITableXItem::After).empty());
    EXPECT_EQ(table->xAnchors().size(), 999u);
    const auto tall = services.table(200, 499);
    EXPECT_TRUE(tall->insertRows({rowsOf(*tall)[0], rowsOf(*tall)[1]}, ITableXItem::Before).empty());
    EXPECT_EQ(tall->yAnchors().size(), 500u);
    // One row more gives 500 rows and 200 × 500 = 100,000 cells and is accepted; the two refused
    // above would have made 100,200.
    EXPECT_EQ(tall->insertRows({rowsOf(*tall)[0]}, ITableXItem::Before).size(), 1u);
}

} // namespace
} // namespace JXV::worksheet::model::test
