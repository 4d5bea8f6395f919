/*
 * Checks the grid of a table: how lines, vertices and cells are built from counts or sizes, how
 * points and new shapes are classified, and how parts join, leave and are cleaned up. Lines hold
 * positions relative to the table, vertices sit on crossings of line objects, and cells are placed
 * by adding the table's origin to their lines. Several tests count emissions, so they connect only
 * after the setup steps whose signals should not count. After removing a cell, clean-up runs on
 * the vertices first and then on the lines.
 */
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXCell.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::AnchorCoords;
using tableX::Coords;
using tableX::ITableXItem;
using tableX::Rectangle;
using tableX::TableXItem;
using tableX::TableXVertex;
using tableX::XAnchor;
using tableX::YAnchor;

struct Corners
{
    double left, top, right, bottom;
    // Exact comparison of doubles is fine here because the expected positions, such as 1.5, have
    // exact binary values.
    bool operator==(const Corners&) const = default;
};

// Read from the lines and not from the shape, so the result is relative to the table and does not
// depend on its origin.
Corners cornersOf(const tableX::ITableXCell& cell)
{
    return {cell.left()->position(), cell.top()->position(), cell.right()->position(), cell.bottom()->position()};
}

TEST(TableGridTest, UniformGridBuildsAnchorsVerticesAndCellsOnce)
{
    const TableServices services;
    const auto table = services.table();
    table->setOrigin({2.0, 3.0});
    int changes = 0;
    const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });

    table->setGrid(3, 2);

    // The default column is 4 wide and the default row 1.5 high, so three columns end at 12 and
    // two rows at 3. Four by three lines give the 12 vertices.
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 8, 12}));
    EXPECT_EQ(positionsOf(table->yAnchors()), (std::vector<double>{0, 1.5, 3}));
    ASSERT_EQ(table->vertices().size(), 12u);
    // Column by column, each top to bottom.
    EXPECT_EQ(table->vertices()[0]->x(), 0.0);
    // With three vertices per column the index is column * 3 + row: 2 is the bottom of the first
    // column and 3 the top of the second.
    EXPECT_EQ(table->vertices()[2]->y(), 3.0);
    EXPECT_EQ(table->vertices()[3]->x(), 4.0);
    EXPECT_EQ(table->vertices()[3]->y(), 0.0);
    const auto cells = table->cells();
    ASSERT_EQ(cells.size(), 6u);
    // Row by row, left to right.
    EXPECT_EQ(cornersOf(*cells[0]), (Corners{0, 0, 4, 1.5}));
    // Cells count the other way, row * 3 + column, so index 2 ends the first row and index 3
    // starts the second.
    EXPECT_EQ(cornersOf(*cells[2]), (Corners{8, 0, 12, 1.5}));
    EXPECT_EQ(cornersOf(*cells[3]), (Corners{0, 1.5, 4, 3}));
    // Each cell places itself at the table's origin.
    EXPECT_EQ(cells[4]->shape().origin().x, 6.0);
    EXPECT_EQ(cells[4]->shape().origin().y, 4.5);
    EXPECT_EQ(table->shape().width(), 12.0);
    EXPECT_EQ(table->shape().height(), 3.0);
    EXPECT_EQ(table->origin().x, 2.0);
    EXPECT_EQ(table->origin().y, 3.0);
    // Building the whole grid tells listeners once, not once per line or cell. The earlier
    // setOrigin does not count, as nobody was connected yet.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(table->transformationInProgress());
    expectGridInvariants(*table);

    // The same counts again: the same anchors and cells, and no signal.
    const auto firstAnchor = table->xAnchors().front();
    table->setGrid(3, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(table->xAnchors().front(), firstAnchor);
    EXPECT_EQ(table->cells(), cells);
}

TEST(TableGridTest, GridFromSizesBuildsWhatItsAxesAllow)
{
    struct Case
    {
        std::vector<double> widths, heights;
        std::vector<double> xs, ys;
        std::size_t vertices, cells;
        double width, height;
    };
    // An axis without sizes gets no lines, and then there are neither vertices nor cells. In the
    // negative case the running sums are 0, 2 and 1, which are sorted to 0, 1 and 2, so the width
    // is 2.
    const std::vector<Case> cases = {
        {{2, 3}, {}, {0, 2, 5}, {}, 0, 0, 5, 0},
        {{}, {1}, {}, {0, 1}, 0, 0, 0, 1},
        {{1}, {0.5, 0.25}, {0, 1}, {0, 0.5, 0.75}, 6, 2, 1, 0.75},
        // Negative sizes are applied as given: the axis is sorted.
        {{2, -1}, {1}, {0, 1, 2}, {0, 1}, 6, 2, 2, 1},
    };
    const TableServices services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xs.size());
        // Starts from a filled 2 by 2 grid, so that an empty axis also has to clear away what was
        // there before.
        const auto table = services.table(2, 2);
        table->setGrid(c.widths, c.heights);
        EXPECT_EQ(positionsOf(table->xAnchors()), c.xs);
        EXPECT_EQ(positionsOf(table->yAnchors()), c.ys);
        EXPECT_EQ(table->vertices().size(), c.vertices);
        EXPECT_EQ(table->cells().size(), c.cells);
        EXPECT_EQ(table->shape().width(), c.width);
        EXPECT_EQ(table->shape().height(), c.height);
        expectGridInvariants(*table);
    }
}

// A grid a saved table could not hold is not built: the table stays as it was.
TEST(TableGridTest, GridsBeyondTheReadLimitsChangeNothing)
{
    const TableServices services;
    const auto table = services.table(2, 1);
    const auto cells = table->cells();
    const ThreadCpuTimer cpu;
    // One column more than the 999 that are still allowed at the end of this test.
    table->setGrid(1000, 1);
    // Adding one to the largest size_t wraps round to 0, so a limit checked on the number of lines
    // after that addition would let this through.
    table->setGrid(1, std::numeric_limits<std::size_t>::max());
    // Each count is below the 999 accepted for columns, but together they make 120000 cells, so
    // the product has to be limited too.
    table->setGrid(400, 300);
    table->setGrid(std::vector<double>(1000, 1.0), {1.0});
    EXPECT_EQ(table->cells(), cells);
    EXPECT_EQ(table->xAnchors().size(), 3u);
    // The time limit makes sure that a refusal comes before the building, not after a huge grid
    // has been made and thrown away.
    EXPECT_LT(cpu.milliseconds(), 1000.0);

    // The largest grid still allowed is built.
    table->setGrid(999, 1);
    EXPECT_EQ(table->cells().size(), 999u);
    expectGridInvariants(*table);
}

TEST(TableGridTest, VertexLookupFindsOneVertexPerCrossingOfAnchorObjects)
{
    const TableServices services;
    const auto table = services.table();
    const auto x = std::make_shared<XAnchor>(1.0);
    const auto twin = std::make_shared<XAnchor>(1.0);
    const auto y = std::make_shared<YAnchor>(2.0);

    // The lookup makes the vertex when the crossing has none yet, which is why the list holds one
    // afterwards. Asking again with the lines swapped finds the same vertex.
    const auto vertex = table->getVertex(AnchorCoords(x, y));
    EXPECT_EQ(table->getVertex(AnchorCoords(y, x)), vertex);
    EXPECT_EQ(table->vertices().size(), 1u);
    // Equal positions, another grid line.
    EXPECT_NE(table->getVertex(AnchorCoords(twin, y)), vertex);
    EXPECT_EQ(table->vertices().size(), 2u);

    // A second vertex of a crossing is listed, but the lookup keeps the first.
    table->addVertex(std::make_shared<TableXVertex>(AnchorCoords(x, y)));
    EXPECT_EQ(table->vertices().size(), 3u);
    EXPECT_EQ(table->getVertex(AnchorCoords(x, y)), vertex);

    // List and lookup must be emptied together, or the lookup would go on handing out vertices the
    // table no longer lists.
    table->clearVertices();
    EXPECT_TRUE(table->vertices().empty());
    EXPECT_TRUE(table->vertexLookup().empty());
}

TEST(TableGridTest, MovingAnAnchorReachesTheVerticesOnItOnly)
{
    const TableServices services;
    const auto table = services.table(2, 2);
    // Sized before connecting and not resized later; each listener takes its own index by value.
    std::vector<int> emitted(table->vertices().size(), 0);
    std::vector<nod::scoped_connection> connections;
    for (std::size_t i = 0; i < emitted.size(); ++i)
        connections.push_back(table->vertices()[i]->changedSignal().connect([&emitted, i] { ++emitted[i]; }));

    const auto moved = table->xAnchors()[1];
    // The middle of three x lines moves from 4 to 5. It carries three of the nine vertices, and
    // only those may emit.
    moved->setPosition(5.0);
    for (std::size_t i = 0; i < emitted.size(); ++i)
        EXPECT_EQ(emitted[i], table->vertices()[i]->coords().x() == moved ? 1 : 0) << i;
}

TEST(TableGridTest, ANewShapeIsClassifiedByHowItMoved)
{
    struct Case
    {
        const char* name;
        Rectangle shape;
        tableX::ShapeResizeKind kind;
    };
    // The start covers 10 to 18 across and 10 to 13 down. Where the left or top side moves, the
    // opposite side stays: an origin of 9 with a width of 9 still ends at 18. An origin 5e-5 off
    // counts as unmoved, and a NaN coordinate is never near the old one, so it counts as moved.
    const Rectangle start({10, 10}, 8, 3);
    const std::vector<Case> cases = {
        {"other origin, same size", Rectangle({12, 14}, 8, 3), tableX::SizeUnchanged},
        {"wider", Rectangle({10, 10}, 9, 3), tableX::OriginKept},
        {"top moved up", Rectangle({10, 8}, 8, 5), tableX::TopMoved},
        {"top left moved", Rectangle({9, 9}, 9, 4), tableX::TopLeftMoved},
        {"left moved", Rectangle({9, 10}, 9, 3), tableX::LeftMoved},
        {"origin within tolerance", Rectangle({10.00005, 10}, 9, 3), tableX::OriginKept},
        {"size within tolerance", Rectangle({5, 5}, 8 + 1e-9, 3), tableX::SizeUnchanged},
        {"not a number", Rectangle({std::nan(""), 10}, 9, 3), tableX::LeftMoved},
    };
    const TableServices services;
    // A grid the size of the start, so that the grid's fitting leaves each new shape as it was set.
    const auto fitted = [&services] {
        const auto table = services.table();
        // The vector type is spelt out because a bare {8} could also be taken for a column count
        // by the other overload.
        table->setGrid(std::vector<double>{8}, std::vector<double>{3});
        return table;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = fitted();
        // Set before the listener is connected, so the count of 1 belongs to the second shape
        // alone, also where only the origin changes.
        table->setShape(start);
        int changes = 0;
        const nod::scoped_connection watch = table->shape().changedSignal().connect([&] { ++changes; });
        table->setShape(c.shape);
        EXPECT_EQ(table->resizeKind(), c.kind);
        EXPECT_EQ(changes, 1);
    }

    // The origin and size setters go through the same classification.
    const auto table = fitted();
    table->setShape(start);
    // From 8 by 3 to 8 by 4 at the same origin, so the kind is OriginKept. The origin setter then
    // leaves the size alone and gives SizeUnchanged.
    table->setSize(8, 4);
    EXPECT_EQ(table->resizeKind(), tableX::OriginKept);
    table->setOrigin({11, 10});
    EXPECT_EQ(table->resizeKind(), tableX::SizeUnchanged);
    EXPECT_EQ(table->shape().origin().x, 11.0);
}

TEST(TableGridTest, PointsFindTheirColumnAndRow)
{
    struct Case
    {
        Coords point;
        ITableXItem::GridPosition position;
    };
    const double nan = std::nan("");
    // The lines are at 0, 4, 8, 12 and at 0, 1.5, 3. A point on an inner line belongs to the cell
    // after it, so 4 is in column 1 and 3.999 in column 0. Points beyond the grid or on its far
    // edge go to the last cell, and NaN goes to the first.
    const std::vector<Case> cases = {
        {{-1, -1}, {0, 0}},    {{4, 1.5}, {1, 1}},   {{3.999, 0}, {0, 0}}, {{12, 3}, {2, 1}},
        {{100, 100}, {2, 1}}, {{nan, nan}, {0, 0}}, {{8.5, 0.1}, {2, 0}},
    };
    const TableServices services;
    const auto table = services.table(3, 2);
    table->setOrigin({10, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(table->relCoordsToGridCoords(c.point), c.position);
        // The absolute lookup must take off the origin 10, 20 and then agree with the relative
        // one.
        EXPECT_EQ(table->absCoordsToGridCoords({c.point.x + 10, c.point.y + 20}), c.position);
    }

    // Without columns or rows, and on a grid narrower than its shape.
    const auto empty = services.table();
    EXPECT_EQ(empty->relCoordsToGridCoords({3, 3}), (ITableXItem::GridPosition{0, 0}));
    const auto wide = services.table(2, 1);
    wide->setSize(20, 1.5);
    // The two default columns end at 8, well short of 15. Such a point still gets the last column
    // and not an index past the end.
    EXPECT_EQ(wide->relCoordsToGridCoords({15, 0.5}), (ITableXItem::GridPosition{1, 0}));
}

TEST(TableGridTest, CleanUpDropsWhatNoCellAndNoVertexUses)
{
    const TableServices services;
    const auto table = services.table(2, 1);
    // A copy of the list: it keeps the line objects alive, so the removed ones can still be
    // compared by address below.
    const auto anchorsBefore = table->xAnchors();

    // Every anchor in use: nothing goes.
    table->removeObsoleteVertices();
    table->removeObsoleteAnchors();
    EXPECT_EQ(table->vertices().size(), 6u);
    EXPECT_EQ(table->xAnchors(), anchorsBefore);

    const auto right = table->cells()[1];
    table->removeCell(right);
    // Vertices go first because a line that a vertex still uses would be kept by the next step.
    table->removeObsoleteVertices();
    // Two of the six vertices belonged to the right cell alone. The two on the middle line are
    // still corners of the left cell and stay.
    EXPECT_EQ(table->vertices().size(), 4u);
    for (const auto& vertex : table->vertices())
        EXPECT_NE(vertex->coords().x(), anchorsBefore[2]);
    // The lookup must lose its entry for the right line as well, or it would still find vertices
    // that are gone.
    EXPECT_EQ(table->vertexLookup().count(anchorsBefore[2]), 0u);
    table->removeObsoleteAnchors();
    EXPECT_EQ(table->xAnchors(), (std::vector<std::shared_ptr<XAnchor>>{anchorsBefore[0], anchorsBefore[1]}));
    EXPECT_EQ(table->yAnchors().size(), 2u);
    expectGridInvariants(*table);
}

TEST(TableGridTest, AnchorsLikeCopiesTheAxisOfTheAnchor)
{
    const TableServices services;
    const auto table = services.table(2, 1);
    // Two columns have three x lines, while one row has two y lines. The sizes therefore tell
    // which axis was returned, and a null anchor gets the answer with two.
    const auto xs = table->anchorsLike(table->xAnchors()[1]);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[2], table->xAnchors()[2]);
    EXPECT_EQ(table->anchorsLike(table->yAnchors()[0]).size(), 2u);
    EXPECT_EQ(table->anchorsLike(nullptr).size(), 2u);
}

TEST(TableGridTest, CellsJoinAndLeaveWithTheirConnections)
{
    const TableServices services;
    const auto table = services.table(2, 1);
    int changes = 0;
    const nod::scoped_connection watch = table->tableChangedSignal().connect([&] { ++changes; });

    // A weak pointer sees the cell go without keeping it alive. If one of the table's connections
    // still held the cell, it would not expire.
    std::weak_ptr<tableX::ITableXCell> removed = table->cells()[0];
    table->removeCell(table->cells()[0]);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(table->cells().size(), 1u);
    // Nothing holds the cell any more: its connections went with it.
    EXPECT_TRUE(removed.expired());

    // A cell that is not the table's: nothing happens.
    const auto stranger = services.table(1, 1)->cells()[0];
    table->removeCell(stranger);
    EXPECT_EQ(changes, 1);

    // Adding emits nothing and connects: the table keeps the cell alive through its list and slots.
    table->addCells(stranger);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(table->cells().back(), stranger);
    // Cutting the connections does not take the cell off the list, so both steps are separate: the
    // list still has two.
    table->removeCellSignals(stranger);
    EXPECT_EQ(table->cells().size(), 2u);

    table->clearCells();
    EXPECT_TRUE(table->cells().empty());
    // Clearing the cells leaves the vertices in place and emits nothing. There are still six, so
    // the added cell did not bring its own corners into the table's list.
    EXPECT_EQ(table->vertices().size(), 6u);
    EXPECT_EQ(changes, 1);
}

// Every cell of the table lies at the table's origin plus its grid place, once the table gives its
// cells the origin again: also a cell that another origin reached since the table last did.
TEST(TableGridTest, CellsTakeTheTableOriginAgainAfterAnotherReachedOne)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and get what they
        // need as arguments. They return void, which ASSERT_EQ requires, and a failing one leaves
        // only the lambda.
        void (*disturb)(const TableServices&, TableXItem& table);
    };
    const Case cases[] = {
        {"a cell given another origin directly",
         [](const TableServices&, TableXItem& table) { table.cells()[1]->setTableOrigin({-7.0, 9.0}); }},
        {"a cell of another table joining",
         [](const TableServices& services, TableXItem& table) { table.addCells(services.table(1, 1)->cells()[0]); }},
        {"a cell that a second table also lists and places",
         [](const TableServices& services, TableXItem& table) {
             const auto other = services.table(1, 1);
             other->setOrigin({5.0, 5.0});
             // Cell 2 is now listed by both tables. Its left line is at 8, so the other table's
             // origin 5, 5 puts it at 13, 5.
             other->addCells(table.cells()[2]);
             other->matchCellsToGrid();
             ASSERT_EQ(table.cells()[2]->shape().origin(), (Coords{5.0 + 8.0, 5.0}));
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const TableServices services;
        const auto table = services.table(3, 2);
        table->setOrigin({2.0, 3.0});
        table->matchCellsToGrid();
        each.disturb(services, *table);
        // The table's own origin has not changed since the first call, so skipping the work on
        // that ground would leave the disturbed cells where they are.
        table->matchCellsToGrid();
        // The expected place comes from each cell's own lines, so it also holds for a joined cell
        // whose lines are not in this table's grid.
        for (const auto& cell : table->cells())
            EXPECT_EQ(cell->shape().origin(),
                      (Coords{2.0 + cell->left()->position(), 3.0 + cell->top()->position()}));
    }
}

TEST(TableGridTest, ASplitWithoutTheNodeFactoryLinkNamesWhatItNeeds)
{
    const TableServices services;
    // Made by the table factory directly, so the table has no link to a node factory, which a
    // split needs for its second table.
    const auto table = std::dynamic_pointer_cast<TableXItem>(services.factory->createNode(ITableXItem::NODE_TYPE_ID));
    table->setGrid(2, 1);
    LogCapture capture;
    // The split at 1.0 lies inside the first column, which ends at 4, so the position is valid and
    // only the link is lacking. The check has to come before the grid is touched, as both cells
    // must still be there.
    EXPECT_EQ(thrownMessage<BaseException>([&] { table->splitTable(1.0, ITableXItem::Vertical); }),
              "splitTable needs the node factory to make the new table");
    expectGridInvariants(*table);
    EXPECT_EQ(table->cells().size(), 2u);
}

} // namespace
} // namespace JXV::worksheet::model::test
