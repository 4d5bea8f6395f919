// Reshaping a table's grid: columns and rows, limited and unlimited anchor moves, growing rows and
// columns for their texts, following the shape, and merging and splitting grid lines.
#include "TableItemTestSupport.h"

#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXTextContent.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::Anchor;
using tableX::Column;
using tableX::ITableXCell;
using tableX::ITableXItem;
using tableX::Rectangle;
using tableX::Row;
using tableX::TableXEdge;
using tableX::TableXItem;
using tableX::XAnchor;
using tableX::YAnchor;
using Cells = ITableXItem::Cells;

// Sizes written into the text: "minimum ideal height" (ideal width defaults to the minimum, height
// to 0), so a test sets each cell's needs exactly.
class ScriptedCalculator : public tableX::ITableXTextSizeCalculator, public AbstractRegisteredObject
{
public:
    using Content = std::shared_ptr<const tableX::TableXTextContent>;
    // One cell's needs as read from its text. The defaults are what an empty cell needs, so a cell
    // without text sets no limit on the lines around it.
    struct Needs
    {
        double minimum = 0.0;
        double ideal = 0.0;
        double height = 0.0;
    };
    // The numbers are read in the order minimum width, ideal width, height. "1 7" gives a minimum
    // of 1, an ideal of 7 and no height, while "0 0 5" needs no width but a height of 5.
    static Needs needsOf(const Content& content)
    {
        std::istringstream in(content->formattedText()->text());
        Needs needs;
        // Empty text, or text that does not start with a number, ends here with all needs at 0.
        // Many tests rely on this for the cells they leave empty.
        if (!(in >> needs.minimum))
            return {};
        // The ideal starts out equal to the minimum, so "3" means minimum 3 and ideal 3 until a
        // second number replaces it.
        needs.ideal = needs.minimum;
        double value = 0.0;
        if (in >> value)
            needs.ideal = value;
        // A failed read leaves the stream in its failed state, so a height is found only when an
        // ideal width came before it. To set a height, a test has to write all three numbers.
        if (in >> value)
            needs.height = value;
        return needs;
    }
    // The width passed in is ignored, so a height need stays the same however wide the column
    // gets. Moving a column line therefore cannot change what the rows have to hold.
    double calculateHeight(const Content& content, double) const override { return needsOf(content).height; }
    double calculateIdealWidth(const Content& content, double) const override { return needsOf(content).ideal; }
    double calculateMinWidth(const Content& content) const override { return needsOf(content).minimum; }
};

struct FitServices : ModelServices
{
    std::shared_ptr<tableX::TableXItemFactory> factory;

    // Both objects are in the registry before the factory is built from it, so the factory finds
    // them whether it looks them up at once or when it makes a table.
    FitServices()
    {
        registry->addRegisteredObject(tableX::ITableXTextSizeCalculator::ID, std::make_shared<ScriptedCalculator>());
        registry->addRegisteredObject(IFontManagerProvider::ID, std::make_shared<TableFontProvider>());
        factory = std::make_shared<tableX::TableXItemFactory>(registry);
    }

    // A table whose cells have no padding, so that their needs are exactly their texts'.
    std::shared_ptr<TableXItem> table(const std::vector<double>& widths, const std::vector<double>& heights) const
    {
        auto made = std::dynamic_pointer_cast<TableXItem>(factory->createNode(ITableXItem::NODE_TYPE_ID));
        made->setGrid(widths, heights);
        // Padding is set per cell and the cells come from the grid, so this has to follow setGrid.
        // With padding left in, a text of "3" would need more than 3 and the exact positions
        // expected below would no longer hold.
        for (const auto& cell : made->cells())
            cell->format().setPadding(0.0, 0.0, 0.0, 0.0);
        return made;
    }

    // Checks the grid, saves it, reads it back and saves the result again. Comparing the two saved
    // forms shows that the edited grid can be rebuilt from its stored state. The ASSERT leaves
    // only this helper, so the calling test carries on after a failed read.
    void expectSavesAndReadsBack(const TableXItem& table) const
    {
        expectGridInvariants(table);
        const Json saved = saveTable(table);
        const auto read = readTable(saved, factoryManager);
        ASSERT_TRUE(read);
        expectGridInvariants(*read);
        EXPECT_EQ(saveTable(*read), saved);
    }
};

// Writes through the content's formatted text, which also triggers the table's own reaction while
// the cell's signals are connected: a text of "9" in a column 4 wide makes it 9 wide at once.
// Tests that need a cell below its minimum remove the cell signals first or move the lines back
// afterwards.
void setText(const std::shared_ptr<ITableXCell>& cell, const std::string& text)
{
    std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->setText(text);
}

// The indices count lines along each axis, not positions. Where several lines share a position, x
// picks one of them by its order in the axis, and the lookup succeeds only if that very line has a
// vertex at the given row line.
std::shared_ptr<tableX::TableXVertex> vertexOf(const TableXItem& table, std::size_t x, std::size_t y)
{
    return table.vertexLookup().at(table.xAnchors()[x]).at(table.yAnchors()[y]);
}

// Collects what a signal sent. For change signals only the count is filled; for cell signals lists
// also keeps the cells of every emission in order, so lists[0] belongs to the first one.
struct Counter
{
    int count = 0;
    std::vector<Cells> lists;
};

// The returned connection disconnects when it is destroyed, so the caller has to keep it in a
// variable. The slot holds a reference to the counter, which therefore has to be declared before
// the connection in order to outlive it.
nod::scoped_connection countChanges(TableXItem& table, Counter& counter)
{
    return table.tableChangedSignal().connect([&counter] { ++counter.count; });
}

nod::scoped_connection countCells(JXV::Signals::Signal<Cells>& signal, Counter& counter)
{
    // The cells are copied into the counter, so a test can look at them after the emission is
    // over. The same lifetime rule holds as for countChanges.
    return signal.connect([&counter](const Cells& cells) {
        ++counter.count;
        counter.lists.push_back(cells);
    });
}

// Columns and rows ----------------------------------------------------------------------------------

TEST(TableSectionsTest, ListsColumnsAndRowsWithTheirSizes)
{
    const FitServices services;
    const auto table = services.table({4, 4, 4}, {1, 2});
    const auto columns = table->columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1]->firstAnchor(), table->xAnchors()[1]);
    EXPECT_EQ(columns[1]->secondAnchor(), table->xAnchors()[2]);
    EXPECT_EQ(table->columnWidths(), (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(table->rowHeights(), (std::vector<double>{1, 2}));
    // A section reads its anchors live.
    table->xAnchors()[2]->setPosition(9.0);
    EXPECT_EQ(columns[1]->size(), 5.0);

    // One line alone encloses nothing: n lines make n - 1 columns, and a single line must give an
    // empty list rather than a column with a missing side.
    const auto single = services.table({}, {});
    single->xAnchors().push_back(std::make_shared<XAnchor>(0.0));
    EXPECT_TRUE(single->columns().empty());
    EXPECT_TRUE(single->columnWidths().empty());
}

TEST(TableSectionsTest, SetColumnWidthShiftsTheRestAndAlwaysFinishes)
{
    const FitServices services;
    const auto table = services.table({4, 4, 4}, {1});
    Counter changes;
    const auto watch = countChanges(*table, changes);

    // The second column runs from 4 to 8. At width 6 its right line goes to 10, and the line after
    // it shifts by the same 2, from 12 to 14, so the third column keeps its width of 4.
    table->setColumnWidth(table->columns()[1], 6.0);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 10, 14}));
    EXPECT_EQ(table->shape().width(), 14.0);
    EXPECT_EQ(changes.count, 1);
    // Setting the width the column already has moves nothing but still sends the change signal, so
    // a caller can count on one signal per call.
    table->setColumnWidth(table->columns()[1], 6.0);
    EXPECT_EQ(changes.count, 2);

    // A column of another table, and a width that is not a number, move nothing but still finish.
    const auto other = services.table({4, 4}, {1});
    table->setColumnWidth(other->columns()[0], 1.0);
    table->setColumnWidth(table->columns()[0], std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 10, 14}));
    EXPECT_EQ(changes.count, 4);
    table->setRowHeight(table->rows()[0], 2.5);
    EXPECT_EQ(positionsOf(table->yAnchors()), (std::vector<double>{0, 2.5}));
    EXPECT_EQ(table->shape().height(), 2.5);
    services.expectSavesAndReadsBack(*table);
}

TEST(TableSectionsTest, NegativeWidthFromTheCallerIsAppliedWithoutNaN)
{
    const FitServices services;
    const auto table = services.table({4, 4}, {1});
    // The right line goes to 4 - 2 = 2 and ends up before its left line. The axis is not re-sorted
    // here, which is why the next call can still address the same two lines by their indices.
    table->setColumnWidth(table->columns()[1], -2.0);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 2}));
    // This column object is built by the test and is not one the table handed out. The call works
    // because a column is recognised by its two anchors, not by the identity of the object. Width
    // 4 from the line at 4 puts the right line at 8 and the lines back in order.
    table->setColumnWidth(std::make_shared<Column>(table->xAnchors()[1], table->xAnchors()[2]), 4.0);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 4, 8}));
    services.expectSavesAndReadsBack(*table);
}

TEST(TableSectionsTest, SelectionsGiveTheirColumnsInGroups)
{
    const FitServices services;
    const auto table = services.table({1, 1, 1, 1}, {1, 1});
    // Cells are listed row by row, so with four columns cells 0 to 3 are the upper row and 4 to 7
    // the lower one. Cells 3 and 7 thus share the last column.
    const auto cells = table->cells();
    struct Case
    {
        const char* name;
        Cells selection;
        std::vector<std::size_t> groupSizes;
        std::vector<std::size_t> firstAnchors;
    };
    const std::vector<Case> cases{
        {"columns 0 and 2 leave a gap", {cells[0], cells[2]}, {1, 1}, {0, 2}},
        {"touching spans form one group", {cells[1], cells[2]}, {2}, {1, 2}},
        {"the same column in two rows counts once", {cells[3], cells[7]}, {1}, {3}},
        {"unordered selection", {cells[7], cells[0], cells[1]}, {2, 1}, {0, 1, 3}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups are runs of neighbouring columns. Cells 7, 0 and 1 stand in columns 3, 0 and 1,
        // which gives the group {0, 1} and the group {3} whatever the order of the selection.
        const auto groups = table->columnGroupsFromCells(c.selection);
        std::vector<std::size_t> sizes;
        for (const auto& group : groups)
            sizes.push_back(group.size());
        EXPECT_EQ(sizes, c.groupSizes);
        std::vector<std::size_t> firsts;
        // columnsFromCells gives the same columns as one flat list, ascending and without repeats,
        // so its length must agree with columnCount.
        for (const auto& column : table->columnsFromCells(c.selection))
            firsts.push_back(indexOnAxis(table->xAnchors(), column->firstAnchor()));
        EXPECT_EQ(firsts, c.firstAnchors);
        EXPECT_EQ(table->columnCount(c.selection), c.firstAnchors.size());
    }
    // Cells 0 and 5 are in different columns but in adjoining rows, so they count as two rows in a
    // single group.
    EXPECT_EQ(table->rowCount({cells[0], cells[5]}), 2u);
    EXPECT_EQ(table->rowGroupsFromCells({cells[0], cells[5]}).size(), 1u);
}

TEST(TableSectionsTest, EvenlyDividingGivesOneWidthOrTheLargestMinimum)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        std::vector<std::string> texts;
        std::vector<double> anchors;
        int limitingSignals;
        std::size_t limitingCells;
    };
    // The three selected columns take 2 + 4 + 6 = 12, an average of 4, which fits minimums up to
    // 3. A minimum of 5 exceeds it, so all three become 5 wide and the table grows from 15 to 18.
    // The fourth column is not selected: it keeps its width of 3 and just shifts.
    const std::vector<Case> cases{
        {"below the average", {"1", "3", "2"}, {0, 4, 8, 12, 15}, 0, 0},
        {"one minimum of 5", {"1", "5", "2"}, {0, 5, 10, 15, 18}, 1, 1},
        {"two minimums of 5", {"5", "5", "2"}, {0, 5, 10, 15, 18}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table({2, 4, 6, 3}, {1});
        const auto cells = table->cells();
        // Set quietly: a minimum above the width would otherwise widen its column at once.
        for (const auto& cell : cells)
            table->removeCellSignals(cell);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            setText(cells[i], c.texts[i]);
        Counter limiting;
        Counter changes;
        // Watching starts after the texts are set, so the counters hold only what the dividing
        // itself sends.
        const auto watchLimits = countCells(table->limitingCellsSignal(), limiting);
        const auto watchChanges = countChanges(*table, changes);
        table->evenlyDivideColumns({cells[0], cells[1], cells[2]});
        EXPECT_EQ(positionsOf(table->xAnchors()), c.anchors);
        EXPECT_EQ(limiting.count, c.limitingSignals);
        // A list exists only if a signal came. It names the cells whose minimum set the width: one
        // cell of 5 in the second case, both in the third.
        if (!limiting.lists.empty()) {
            EXPECT_EQ(limiting.lists[0].size(), c.limitingCells);
        }
        EXPECT_GE(changes.count, 1);
        services.expectSavesAndReadsBack(*table);
    }

    const auto table = services.table({2, 4}, {1, 3});
    Counter changes;
    const auto watch = countChanges(*table, changes);
    table->evenlyDivideColumns({});
    table->evenlyDivideRows({});
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 6}));
    // The two calls with nothing selected send three change signals between them although no line
    // moves, so an empty selection does not skip the signal.
    EXPECT_EQ(changes.count, 3);
    // The rows of 1 and 3 share their sum of 4, which puts the inner line at 2 and leaves the last
    // one at 4.
    table->evenlyDivideRows(table->cells());
    EXPECT_EQ(positionsOf(table->yAnchors()), (std::vector<double>{0, 2, 4}));
}

// Moving anchors ------------------------------------------------------------------------------------

// Records where the snapping move sends the anchor instead of moving it.
class SnapRecorder : public TableXItem
{
public:
    using TableXItem::moveAnchor;
    // The overload with a snap distance works out the target and then calls this virtual one, so
    // the recorded value is the position after snapping and before any limit from cells or
    // neighbouring lines. The anchor keeps its place.
    void moveAnchor(std::shared_ptr<Anchor>, double position) override { targets.push_back(position); }
    std::vector<double> targets;
};

TEST(TableAnchorMoveTest, SnapsToTheNearestOtherAnchorFirstOnTies)
{
    struct Case
    {
        const char* name;
        std::size_t moved;
        double position;
        double snap;
        double expected;
    };
    // The lines stand at 0, 4, 8 and 12. A request for 7.95 is 0.05 from the line at 8, which is
    // within 0.1 but not within 0.01. In the tie, the line at 8 is asked to go to 8 with a snap of
    // 4: the lines at 4 and 12 are both exactly 4 away, so a distance equal to the snap still
    // counts, and the earlier line wins.
    const std::vector<Case> cases{
        {"near the next anchor", 1, 7.95, 0.1, 8},
        {"beyond the snap distance", 1, 7.95, 0.01, 7.95},
        {"tie between 4 and 12 takes the earlier", 2, 8, 4, 4},
        {"snap 0 only on an exact position", 1, 8, 0, 8},
        {"snap 0 elsewhere", 1, 7.5, 0, 7.5},
        {"a negative snap never snaps", 1, 8, -1, 8},
        {"its own position is left out", 1, 4.01, 0.1, 4.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapRecorder table;
        table.setGrid({4, 4, 4}, {1});
        table.moveAnchor(table.xAnchors()[c.moved], c.position, c.snap);
        ASSERT_EQ(table.targets.size(), 1u);
        EXPECT_EQ(table.targets[0], c.expected);
    }
    // With a single line there is nothing to snap to. Its own position, 1, lies within the snap
    // distance of 100 but is left out, so the request of 5 goes through unchanged.
    SnapRecorder alone;
    alone.xAnchors().push_back(std::make_shared<XAnchor>(1.0));
    alone.moveAnchor(alone.xAnchors()[0], 5.0, 100.0);
    EXPECT_EQ(alone.targets, (std::vector<double>{5.0}));
}

TEST(TableAnchorMoveTest, CellMinimumsLimitTheMoveAndAreReported)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        std::vector<std::string> leftTexts;
        double requested;
        double reached;
        int limitingSignals;
        std::size_t limitingCells;
    };
    // The inner line stands at 4 between 0 and 8. A left cell needing 3 keeps it at 3 or beyond,
    // and the right cell needing 1 keeps it at 8 - 1 = 7 or before. With needs of 3 and 2.5 a
    // request for 2 breaks both, yet only the cell that sets the final position, the one needing
    // 3, is reported.
    const std::vector<Case> cases{
        {"stopped at 3", {"3", ""}, 2, 3, 1, 1},
        {"3.5 is allowed", {"3", ""}, 3.5, 3.5, 0, 0},
        {"two cells of 3 both limit", {"3", "3"}, 2, 3, 1, 2},
        {"3 and 2.5: only the first", {"3", "2.5"}, 2, 3, 1, 1},
        {"the right cell's minimum stops a move right", {"", ""}, 7.5, 7, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table({4, 4}, {1, 1});
        const auto cells = table->cells();
        // All the texts need less than the 4 their columns have, so setting them moves nothing and
        // the line still starts at 4.
        setText(cells[0], c.leftTexts[0]);
        setText(cells[2], c.leftTexts[1]);
        setText(cells[1], "1");
        Counter limiting;
        Counter changes;
        const auto watchLimits = countCells(table->limitingCellsSignal(), limiting);
        const auto watchChanges = countChanges(*table, changes);
        table->moveAnchor(table->xAnchors()[1], c.requested);
        EXPECT_EQ(table->xAnchors()[1]->position(), c.reached);
        EXPECT_EQ(limiting.count, c.limitingSignals);
        if (!limiting.lists.empty()) {
            EXPECT_EQ(limiting.lists[0].size(), c.limitingCells);
        }
        // One change signal is sent whether or not the move was cut short.
        EXPECT_EQ(changes.count, 1);
        services.expectSavesAndReadsBack(*table);
    }
}

TEST(TableAnchorMoveTest, UnlimitedMoveSortsAndEmitsOnlyOnAChange)
{
    const FitServices services;
    const auto table = services.table({4, 4}, {1});
    const auto middle = table->xAnchors()[1];
    int emitted = 0;
    const nod::scoped_connection watch = middle->positionChangedSignal().connect([&](double) { ++emitted; });
    // The line is already at 4, so its position signal stays silent.
    table->moveAnchorInternal(middle, 4.0);
    EXPECT_EQ(emitted, 0);
    // Passing the last anchor re-sorts the axis.
    table->moveAnchorInternal(middle, 9.0);
    EXPECT_EQ(emitted, 1);
    // The line at 9 has passed the one at 8. Code holding an index into the axis has to look the
    // line up again after such a move, while the anchor pointer itself stays valid.
    EXPECT_EQ(table->xAnchors().back(), middle);
    table->moveAnchorInternal(middle, 4.0);
    // Not a number, infinite: nothing moves.
    table->moveAnchorInternal(middle, std::numeric_limits<double>::quiet_NaN());
    table->moveAnchor(middle, std::numeric_limits<double>::infinity());
    EXPECT_EQ(middle->position(), 4.0);
    EXPECT_EQ(table->xAnchors()[1], middle);
    // Far but finite positions are kept as they are.
    table->moveAnchor(table->xAnchors()[2], 1e9);
    EXPECT_EQ(table->shape().width(), 1e9);
    services.expectSavesAndReadsBack(*table);
    // With one row, the middle line borders two cells: it is the right side of one and the left
    // side of the other.
    EXPECT_EQ(table->cellsWithAnchor(middle).size(), 2u);
}

TEST(TableAnchorMoveTest, MovingTheFirstLineMovesTheOriginAndKeepsTheLinesFromZero)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        bool x;
        std::size_t moved;
        double position;
        std::vector<double> anchors;
        Coords origin;
    };
    // The table stands at (10, 20) with columns 4, 4 and rows 1, 1; the cells stay where they were.
    const std::vector<Case> cases{
        {"first row line up", false, 0, -1, {0, 2, 3}, {10, 19}},
        {"first row line down", false, 0, 0.5, {0, 0.5, 1.5}, {10, 20.5}},
        {"first column line left", true, 0, -1.5, {0, 5.5, 9.5}, {8.5, 20}},
        {"first column line right", true, 0, 1, {0, 3, 7}, {11, 20}},
        {"an inner line keeps the origin", false, 1, 1.5, {0, 1.5, 2}, {10, 20}},
        {"the last line keeps the origin", true, 2, 9, {0, 4, 9}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table({4, 4}, {1, 1});
        table->setOrigin({10, 20});
        const auto last = table->cells().back();
        // The far corner in absolute coordinates, taken before the move. It shows whether the
        // shift of the lines and the shift of the origin cancel out.
        const Coords lastCorner{last->shape().origin().x + last->shape().width(), last->shape().origin().y + last->shape().height()};
        if (c.x)
            table->moveAnchor(table->xAnchors()[c.moved], c.position);
        else
            table->moveAnchor(table->yAnchors()[c.moved], c.position);
        EXPECT_EQ(c.x ? positionsOf(table->xAnchors()) : positionsOf(table->yAnchors()), c.anchors);
        EXPECT_EQ(table->origin().x, c.origin.x);
        EXPECT_EQ(table->origin().y, c.origin.y);
        EXPECT_EQ(table->shape().width(), positionsOf(table->xAnchors()).back());
        EXPECT_EQ(table->shape().height(), positionsOf(table->yAnchors()).back());
        const auto first = table->cells().front();
        EXPECT_EQ(first->shape().origin().x, c.origin.x);
        EXPECT_EQ(first->shape().origin().y, c.origin.y);
        // When the first line moves, the opposite corner must stay exactly where it was: 20 + 2
        // before and 19 + 3 after. Moving the last line is meant to move that corner, so those
        // cases are not compared.
        if (c.moved == 0) {
            EXPECT_EQ(last->shape().origin().x + last->shape().width(), lastCorner.x);
            EXPECT_EQ(last->shape().origin().y + last->shape().height(), lastCorner.y);
        }
        expectGridInvariants(*table);
        services.expectSavesAndReadsBack(*table);
    }
}

// The smallest column or row that edits leave.
constexpr double gap = 1e-3;

// Compares with a tolerance because positions built from 1e-3 are not exact in binary. The size
// check comes first and leaves the helper on a mismatch, which keeps the loop from reading past
// the shorter list.
void expectPositionsNear(const std::vector<double>& positions, const std::vector<double>& expected)
{
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(positions[i], expected[i], 1e-12) << i;
}

// A limited move never leaves a column or row of size 0 nor passes a line: a table whose lines meet
// is ambiguous when read back, one whose lines crossed has reversed cells.
TEST(TableAnchorMoveTest, ALimitedMoveStopsShortOfTheNeighbouringLines)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        bool x;
        std::size_t moved;
        double position;
        double snap;
        std::vector<double> anchors;
    };
    // Columns 4, 4, 4 and rows 1, 1 of empty cells, which need no room at all.
    const std::vector<Case> cases{
        {"onto the next column line", true, 1, 8, -1, {0, 8 - gap, 8, 12}},
        {"onto the previous column line", true, 2, 4, -1, {0, 4, 4 + gap, 12}},
        {"snapped onto the next column line", true, 1, 7.95, 0.1, {0, 8 - gap, 8, 12}},
        {"the last column line onto the one before", true, 3, 7, -1, {0, 4, 8, 8 + gap}},
        {"the first column line onto the next", true, 0, 5, -1, {0, gap, 4 + gap, 8 + gap}},
        {"onto the next row line", false, 1, 2, -1, {0, 2 - gap, 2}},
        {"the last row line onto the first", false, 2, -3, -1, {0, 1, 1 + gap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table({4, 4, 4}, {1, 1});
        // The axes hold different anchor types, so both branches are cast to the common base to
        // give the conditional one type. The line is fetched before the move and stays the same
        // object afterwards.
        const auto line = c.x ? std::static_pointer_cast<Anchor>(table->xAnchors()[c.moved])
                              : std::static_pointer_cast<Anchor>(table->yAnchors()[c.moved]);
        table->moveAnchor(line, c.position, c.snap);
        expectPositionsNear(c.x ? positionsOf(table->xAnchors()) : positionsOf(table->yAnchors()), c.anchors);
        services.expectSavesAndReadsBack(*table);
    }
}

// A cell narrower than its minimum would pull the line on its left side past the line before it;
// the line stays where it is unless the move itself asks to go that far.
TEST(TableAnchorMoveTest, ACellBelowItsMinimumNeverPullsALinePastItsNeighbour)
{
    const FitServices services;
    // The middle cell needs 9 but ends at 8, so its left line would have to stand at -1, before
    // the line at 0. A request for 3 leaves it at its 4. A request for -2 goes past the first line
    // by itself and is stopped 1e-3 after it.
    const std::vector<std::pair<double, double>> moves{{3, 4}, {-2, 1e-3}};
    for (const auto& [requested, reached] : moves) {
        SCOPED_TRACE(requested);
        const auto table = services.table({4, 4, 4}, {1});
        setText(table->cells()[1], "9");
        // The middle column grew to 9 for its text; made 4 again it is far below that.
        table->moveAnchorInternal(table->xAnchors()[2], 8);
        // This line goes back second because the order matters: the text left the lines at 0, 4,
        // 13 and 17. Moving the last one to 12 first would carry it past the line at 13, re-sort
        // the axis and make index 2 mean another line. The unlimited move is used because a
        // limited one would respect the minimum of 9.
        table->moveAnchorInternal(table->xAnchors()[3], 12);
        table->moveAnchor(table->xAnchors()[1], requested);
        EXPECT_NEAR(table->xAnchors()[1]->position(), reached, 1e-12);
        EXPECT_EQ(table->xAnchors()[0]->position(), 0.0);
        expectGridInvariants(*table);
        services.expectSavesAndReadsBack(*table);
    }
}

// Fitting to the texts ------------------------------------------------------------------------------

TEST(TableTextFitTest, IdealHeightOfATwoRowCellGrowsTheLastRow)
{
    const FitServices services;
    // One cell spanning two rows of height 1.
    auto source = services.table({4}, {1, 1});
    Json json = saveTable(*source);
    // Two cells are cut down to one, and its stored position is then widened to cover both rows.
    // The line between the rows stays in the axis without a cell side on it.
    json["cells"] = Json::array({json["cells"][0]});
    json["cells"][0]["position"] = Json::parse("[0.0, 4.0, 2.0, 0.0]");
    const auto table = readTable(json, services.factoryManager);
    ASSERT_EQ(table->cells().size(), 1u);
    const auto cell = table->cells()[0];
    cell->format().setPadding(0.0, 0.0, 0.0, 0.0);
    Counter changes;
    int started = 0;
    int finished = 0;
    const auto watch = countChanges(*table, changes);
    const nod::scoped_connection s = table->transformationStartedSignal().connect([&] { ++started; });
    const nod::scoped_connection f = table->transformationFinishedSignal().connect([&] { ++finished; });

    // Typing: the cell asks for room itself, bracketed.
    setText(cell, "1 1 2.5");
    // The text needs a height of 2.5 and the two rows give 2. The missing 0.5 goes to the last row
    // the cell covers, so the inner line stays at 1 and only the bottom one moves.
    EXPECT_EQ(positionsOf(table->yAnchors()), (std::vector<double>{0, 1, 2.5}));
    EXPECT_EQ(table->shape().height(), 2.5);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_GE(changes.count, 1);

    // Nothing to grow: no bracket, the change signal still once.
    changes.count = 0;
    table->updateCellHeightsByIdealHeights({cell}, true, true);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(changes.count, 1);
    // The first flag decides about the change signal: with true the call above sent one although
    // nothing grew, with false this one sends none. The count therefore stays at 1.
    table->updateCellHeightsByIdealHeights({cell}, false, true);
    EXPECT_EQ(changes.count, 1);
    services.expectSavesAndReadsBack(*table);
}

TEST(TableTextFitTest, MinimumWidthsGrowColumnsOncePerCell)
{
    const FitServices services;
    const auto table = services.table({1, 1, 1}, {1});
    const auto cells = table->cells();
    // Set quietly: the measurement already exceeds the cells, but the slots are not asked yet.
    for (const auto& cell : cells)
        table->removeCellSignals(cell);
    setText(cells[0], "2");
    setText(cells[2], "3");
    Counter changes;
    int started = 0;
    int finished = 0;
    const auto watch = countChanges(*table, changes);
    const nod::scoped_connection s = table->transformationStartedSignal().connect([&] { ++started; });
    const nod::scoped_connection f = table->transformationFinishedSignal().connect([&] { ++finished; });
    table->updateCellWidthsByMinWidths(cells, true);
    // The first column grows from 1 to 2 and the third from 1 to 3, while the empty cell keeps the
    // second at 1. Growing a column shifts the later lines, so the widths 2, 1 and 3 give 0, 2, 3
    // and 6.
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 3, 6}));
    // Two cells needed room and each sent a change signal, but one started and finished pair
    // encloses the whole call.
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    services.expectSavesAndReadsBack(*table);
}

// Following the shape -------------------------------------------------------------------------------

TEST(TableShapeFitTest, StretchAndShrinkColumnsToTheShape)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        std::vector<std::string> texts;
        Rectangle shape;
        std::vector<double> anchors;
        double width;
        double originX;
    };
    // The columns start at 4 each. To reach 6 with a first cell needing 3, an even 2 per column is
    // too little for it; it stays at 3 and the others share the remaining 3 as 1.5 each. Where
    // even the minimums, 3 in total, exceed the 2 asked for, the edge that did not move is kept:
    // the shape from 10 to 12 keeps its right edge, so the origin becomes 12 - 3 = 9.
    const std::vector<Case> cases{
        {"stretch to 18", {"1", "1", "1"}, Rectangle({0, 0}, 18, 1.5), {0, 6, 12, 18}, 18, 0},
        {"shrink to 6 in one pass", {"1", "1", "1"}, Rectangle({0, 0}, 6, 1.5), {0, 2, 4, 6}, 6, 0},
        {"shrink to 6 in two passes", {"3", "1", "1"}, Rectangle({0, 0}, 6, 1.5), {0, 3, 4.5, 6}, 6, 0},
        {"too small at the left", {"1", "1", "1"}, Rectangle({10, 0}, 2, 1.5), {0, 1, 2, 3}, 3, 9},
        {"too small at the right", {"1", "1", "1"}, Rectangle({0, 0}, 2, 1.5), {0, 1, 2, 3}, 3, 0},
        {"origin only", {"1", "1", "1"}, Rectangle({5, 7}, 12, 1.5), {0, 4, 8, 12}, 12, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table({4, 4, 4}, {1.5});
        const auto cells = table->cells();
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            setText(cells[i], c.texts[i]);
        Counter limiting;
        const auto watchLimits = countCells(table->limitingCellsSignal(), limiting);
        table->setShape(c.shape);
        EXPECT_EQ(positionsOf(table->xAnchors()), c.anchors);
        EXPECT_EQ(table->shape().width(), c.width);
        EXPECT_EQ(table->origin().x, c.originX);
        // The cells' own shapes must follow both the new origin and the moved lines, not just the
        // axis positions.
        EXPECT_EQ(cells[1]->shape().origin().x, c.originX + c.anchors[1]);
        // Limits met while shrinking are not reported.
        EXPECT_EQ(limiting.count, 0);
        EXPECT_FALSE(table->transformationInProgress());
        services.expectSavesAndReadsBack(*table);
    }
}

TEST(TableShapeFitTest, ShrinkingKeepsALineBehindACellBelowItsMinimumInPlace)
{
    const FitServices services;
    const auto table = services.table({4, 0.5, 3}, {1.5});
    setText(table->cells()[0], "1");
    setText(table->cells()[2], "3");
    // The last column is now narrower than its text needs, so its left line's limit lies before
    // the line to its left.
    table->moveAnchorInternal(table->xAnchors()[3], 5.0);
    // The lines stand at 0, 4, 4.5 and 5 when 4 is asked for. The last column is 0.5 wide but
    // needs 3, which would put its left line at 5 - 3 = 2, before the one at 4. Scaled by 4/5 the
    // first column becomes 3.2, and with the next line held at 4.5 the second column is 1.3 wide.
    // The result of 1, 1.3 and 3 adds up to 5.3, more than was asked for.
    table->setSize(4, 1.5);
    const auto positions = positionsOf(table->xAnchors());
    // Held in place at 4.5 in the first pass, the line follows its column of 1.3 in the second.
    const std::vector<double> expected{0, 1, 2.3, 5.3};
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(positions[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(table->shape().width(), 5.3, 1e-9);
    expectGridInvariants(*table);
    services.expectSavesAndReadsBack(*table);
}

// When the sections that reached their minimum already take more than the size asked for, the
// others are shrunk to nothing but keep a minimal size, so no two lines meet.
TEST(TableShapeFitTest, ShrinkingFarBelowTheMinimumsKeepsEverySectionOpen)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        bool x;
        std::vector<double> widths;
        std::vector<double> heights;
        // Grows the first column to 5 wide, or the first row to 5 high.
        const char* firstText;
        double width;
        double height;
    };
    // The first section needs 5 while the whole table is asked to be 3, so nothing is left for the
    // other two. They have empty cells and no minimum of their own, and each ends at gap, which
    // makes the total 5 + 2 * gap. The row case runs the same numbers down the other axis.
    const std::vector<Case> cases{
        {"columns", true, {4, 4, 4}, {1}, "5", 3, 1},
        {"rows", false, {4}, {2, 2, 2}, "0 0 5", 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table(c.widths, c.heights);
        setText(table->cells()[0], c.firstText);
        table->setSize(c.width, c.height);
        expectPositionsNear(c.x ? positionsOf(table->xAnchors()) : positionsOf(table->yAnchors()), {0, 5, 5 + gap, 5 + 2 * gap});
        EXPECT_NEAR(c.x ? table->shape().width() : table->shape().height(), 5 + 2 * gap, 1e-12);
        services.expectSavesAndReadsBack(*table);
    }
}

TEST(TableShapeFitTest, RowsShrinkAndVerticesReportOnceInsideTheTransformation)
{
    const FitServices services;
    const auto table = services.table({4}, {2, 2});
    const auto vertex = vertexOf(*table, 0, 1);
    // Takes one entry per report, so its length shows how often the vertex reported and its value
    // whether the transformation was still running. The vertex lies on the inner row line, which
    // moves from 2 to 1.
    std::vector<bool> inTransformation;
    const nod::scoped_connection watch =
        vertex->changedSignal().connect([&] { inTransformation.push_back(table->transformationInProgress()); });
    table->setSize(4, 2);
    EXPECT_EQ(positionsOf(table->yAnchors()), (std::vector<double>{0, 1, 2}));
    // The delayed report arrives once, before the counter drops.
    EXPECT_EQ(inTransformation, (std::vector<bool>{true}));
    services.expectSavesAndReadsBack(*table);
}

TEST(TableShapeFitTest, NoFittingWhileBuildingOrReading)
{
    const FitServices services;
    const auto table = services.table({4, 4, 4}, {1.5});
    table->setShape(Rectangle({0, 0}, 12, 1.5));
    // A new grid sets the shape without fitting.
    table->setGrid({2, 2}, {1});
    // Had the new grid been fitted to the earlier shape, 12 wide, its lines would stand at 0, 6
    // and 12.
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 4}));
    // A stored shape that differs from its axes stretches nothing while it is read.
    Json json = saveTable(*table);
    json["shape"]["width"] = 18.0;
    const auto read = readTable(json, services.factoryManager);
    EXPECT_EQ(positionsOf(read->xAnchors()), (std::vector<double>{0, 2, 4}));
    EXPECT_FALSE(read->transformationInProgress());
}

TEST(TableShapeFitTest, DegenerateGridsNeitherHangNorMakeNaN)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        std::vector<double> widths;
        double width;
        std::vector<double> anchors;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A grid 0 wide has no proportions to scale by, so its lines stay put even though the texts
    // need 1 each. Sizes that are not finite leave the lines at 0, 4 and 8. Sizes that are finite
    // but too small, negative ones included, end at the minimums of 1 per column.
    const std::vector<Case> cases{
        {"a grid 0 wide", {0, 0}, 5, {0, 0, 0}},
        {"a width that is not a number", {4, 4}, nan, {0, 4, 8}},
        {"an infinite width", {4, 4}, std::numeric_limits<double>::infinity(), {0, 4, 8}},
        {"a huge width", {4, 4}, 1e9, {0, 5e8, 1e9}},
        {"far smaller than the minimums", {4, 4}, 1e-9, {0, 1, 2}},
        {"a negative width", {4, 4}, -3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table(c.widths, {1});
        // The signals go before the text is set. With them connected, the text would widen the
        // columns of the 0 wide grid at once, and the fit would no longer start from a width of 0.
        for (const auto& cell : table->cells()) {
            table->removeCellSignals(cell);
            setText(cell, "1");
        }
        table->setSize(c.width, 1);
        EXPECT_EQ(positionsOf(table->xAnchors()), c.anchors);
        for (const double p : positionsOf(table->xAnchors()))
            EXPECT_TRUE(std::isfinite(p));
    }
}

// Consolidation and replacement ---------------------------------------------------------------------

// The right x line of the grid's upper rows, as edges between the vertices there.
TableXItem::Edges upperEdges(const TableXItem& table, std::size_t x, std::size_t rows)
{
    TableXItem::Edges edges;
    for (std::size_t y = 0; y < rows; ++y)
        edges.push_back(std::make_shared<TableXEdge>(vertexOf(table, x, y), vertexOf(table, x, y + 1)));
    return edges;
}

TEST(TableAnchorReplaceTest, ANewAnchorForTwoOfThreeRowsDoublesTheVertexBetween)
{
    const FitServices services;
    const auto table = services.table({4, 4}, {1, 1, 1});
    const auto old = table->xAnchors()[1];
    // Taken before the split: this vertex ends the second row and begins the third, so it belongs
    // to both the part that moves and the part that stays.
    const auto between = vertexOf(*table, 1, 2);
    const auto fresh = table->replaceByNewAnchor(old, upperEdges(*table, 1, 2));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->position(), 4.0);
    EXPECT_EQ(table->xAnchors().size(), 4u);
    // The grid had 3 * 4 = 12 vertices. The two upper ones on the line move over to the new
    // anchor. The one between the second and third rows is needed on both lines and is copied,
    // which makes 13.
    EXPECT_EQ(table->vertices().size(), 13u);
    const auto cells = table->cells();
    for (const std::size_t upper : {0, 1, 2, 3})
        EXPECT_TRUE(cells[upper]->hasAnchor(fresh)) << upper;
    EXPECT_EQ(cells[4]->right(), old);
    EXPECT_EQ(cells[5]->left(), old);
    // The lower cells keep the vertex; the upper ones have its copy on the new anchor.
    EXPECT_EQ(cells[4]->topRight(), between);
    EXPECT_NE(cells[2]->bottomRight(), between);
    EXPECT_EQ(cells[2]->bottomRight()->coords().x(), fresh);
    EXPECT_EQ(table->vertexLookup().at(fresh).size(), 3u);
    services.expectSavesAndReadsBack(*table);

    // Moving the new line moves only the upper rows.
    table->moveAnchor(fresh, 5.0);
    // The new line and the old one started at the same position, 4. Moving one without the other
    // leaves the upper cells 5 wide and the lower ones 4, which proves that they no longer share a
    // vertex.
    EXPECT_EQ(cells[0]->width(), 5.0);
    EXPECT_EQ(cells[4]->width(), 4.0);
    expectGridInvariants(*table);
}

TEST(TableAnchorReplaceTest, AllEdgesOfALineLeaveTheOldAnchorEmpty)
{
    const FitServices services;
    const auto table = services.table({4, 4}, {1, 1});
    const auto old = table->yAnchors()[1];
    TableXItem::Edges edges;
    for (std::size_t x = 0; x < 2; ++x)
        edges.push_back(std::make_shared<TableXEdge>(vertexOf(*table, x, 1), vertexOf(*table, x + 1, 1)));
    const auto fresh = table->replaceByNewAnchor(old, edges);
    // The edges cover the whole line, so no cell needs the old anchor and no vertex is copied: the
    // count stays at 3 * 3 = 9. The old anchor is still listed in the axis, hence four row lines,
    // until removeObsoleteAnchors drops it.
    EXPECT_EQ(table->vertexLookup().at(table->xAnchors()[0]).count(old), 0u);
    EXPECT_EQ(table->vertices().size(), 9u);
    EXPECT_TRUE(table->cellsWithAnchor(old).empty());
    EXPECT_EQ(table->cellsWithAnchor(fresh).size(), 4u);
    EXPECT_EQ(table->yAnchors().size(), 4u);
    table->removeObsoleteAnchors();
    EXPECT_EQ(table->yAnchors().size(), 3u);
    services.expectSavesAndReadsBack(*table);
}

TEST(TableAnchorReplaceTest, ConsolidationMergesRunsOfEqualPositionsAndReKeysTheLookup)
{
    const FitServices services;
    // Anchors at 0, 2, 2, 2, 5: the line at 2 split off twice, for one row each time.
    const auto table = services.table({2, 3}, {1, 1, 1});
    const auto first = table->xAnchors()[1];
    // Splits the top row's piece off the line at 2. The lookup of index 1 in the next step must
    // still find the first anchor, since the new one has no vertex at the lower row lines.
    const auto second = table->replaceByNewAnchor(first, upperEdges(*table, 1, 1));
    TableXItem::Edges middle{std::make_shared<TableXEdge>(table->vertexLookup().at(first).at(table->yAnchors()[1]),
                                                          vertexOf(*table, 1, 2))};
    const auto third = table->replaceByNewAnchor(first, middle);
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 2, 2, 5}));
    EXPECT_GT(table->vertices().size(), 12u);
    expectGridInvariants(*table);

    // The axis holds x anchors, so it is copied into a list of the base type that this overload
    // takes.
    const std::vector<std::shared_ptr<Anchor>> axis(table->xAnchors().begin(), table->xAnchors().end());
    const auto merged = table->consolidateAnchors(axis);
    // An anchor can appear more than once in the returned list, as the third one does here, so it
    // must not be treated as a set.
    EXPECT_EQ(merged, (std::vector<std::shared_ptr<Anchor>>{second, third, third}));
    table->consolidateAnchors();
    EXPECT_EQ(positionsOf(table->xAnchors()), (std::vector<double>{0, 2, 5}));
    // Of the three lines at 2 the original anchor survives. Pointers to it stay good, while the
    // second and third are gone from the lookup.
    EXPECT_EQ(table->xAnchors()[1], first);
    EXPECT_EQ(table->vertices().size(), 12u);
    EXPECT_EQ(table->vertexLookup().count(second), 0u);
    EXPECT_EQ(table->vertexLookup().at(first).size(), 4u);
    // The lookup is keyed by anchor pointers, so a vertex moved to another anchor has to be
    // entered again under it. Finding every corner through its own two anchors shows that no entry
    // still sits under a merged one.
    for (const auto& cell : table->cells())
        for (const auto& corner : {cell->topLeft(), cell->topRight(), cell->bottomLeft(), cell->bottomRight()})
            EXPECT_EQ(table->vertexLookup().at(corner->coords().x()).at(corner->coords().y()), corner);
    services.expectSavesAndReadsBack(*table);
}

TEST(TableAnchorReplaceTest, ConsolidationLeavesNearAndLoneAnchorsAlone)
{
    const FitServices services;
    const auto near = services.table({1e-12, 4}, {1});
    near->consolidateAnchors();
    EXPECT_EQ(near->xAnchors().size(), 3u);
    const auto table = services.table({}, {});
    EXPECT_TRUE(table->consolidateAnchors({table->xAnchors().begin(), table->xAnchors().end()}).empty());
    // The two anchors at 2 are equal but not next to each other, and they are not merged. Only
    // runs of neighbours in the list count, so a caller has to pass the anchors sorted by
    // position.
    const std::vector<std::shared_ptr<Anchor>> apart{std::make_shared<XAnchor>(2.0), std::make_shared<XAnchor>(3.0),
                                                     std::make_shared<XAnchor>(2.0)};
    EXPECT_TRUE(table->consolidateAnchors(apart).empty());
}

TEST(TableAnchorReplaceTest, ReplaceAnchorMovesVerticesAndMayListTwice)
{
    const FitServices services;
    const auto table = services.table({4, 4}, {1});
    const auto right = table->xAnchors()[2];
    const auto replacement = std::make_shared<XAnchor>(8.0);
    // The replacement takes the old anchor's slot in the axis as well as its vertices, so the
    // cell's right side is the new anchor without any change to the cell itself.
    table->replaceAnchor(right, replacement);
    EXPECT_EQ(table->xAnchors()[2], replacement);
    EXPECT_EQ(table->cells()[1]->right(), replacement);
    EXPECT_EQ(table->vertexLookup().count(right), 0u);
    services.expectSavesAndReadsBack(*table);

    const auto twice = services.table({4, 4}, {1});
    const auto kept = twice->xAnchors()[1];
    // The replacement is already in the axis at index 1 and now also fills index 2. The call does
    // not look for duplicates, so the axis lists the same anchor twice.
    twice->replaceAnchor(twice->xAnchors()[2], kept);
    EXPECT_EQ(std::count(twice->xAnchors().begin(), twice->xAnchors().end(), kept), 2);
}

TEST(TableAnchorReplaceTest, OptimizingAnAnchorFitsTheTightestCell)
{
    const FitServices services;
    struct Case
    {
        const char* name;
        std::vector<std::string> texts;
        bool moved;
        std::vector<double> anchors;
        std::size_t fitted;
    };
    // The inner line stands at 4. Ideals of 7 and 5 lack 3 and 1, and the larger lack decides: the
    // line goes to 7 and only that cell is fitted. Ideals of 2 leave both cells 2 too wide, so the
    // line goes back to 2 and both are fitted. The right column keeps its width of 4 in either
    // case, which moves the last line to 11 or 6.
    const std::vector<Case> cases{
        {"3 narrower than ideal", {"1 7", "1 5", "1"}, true, {0, 7, 11}, 1},
        {"2 wider, as far as the minimums allow", {"1 2", "1 2", "1"}, true, {0, 2, 6}, 2},
        {"within 1e-8 of ideal", {"1 4", "1 4.000000000001", "1"}, false, {0, 4, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = services.table({4, 4}, {1, 1});
        const auto cells = table->cells();
        // The minimums of 1 are below the column width, so setting these texts moves nothing; an
        // ideal width above the current one does not widen a column by itself.
        setText(cells[0], c.texts[0]);
        setText(cells[2], c.texts[1]);
        setText(cells[1], c.texts[2]);
        setText(cells[3], c.texts[2]);
        Counter fitted;
        Counter changes;
        const auto watchFitted = countCells(table->fittedCellsSignal(), fitted);
        const auto watchChanges = countChanges(*table, changes);
        EXPECT_EQ(table->optimizeAnchorPos(table->xAnchors()[1]), c.moved);
        EXPECT_EQ(positionsOf(table->xAnchors()), c.anchors);
        EXPECT_EQ(fitted.count, c.moved ? 1 : 0);
        if (c.moved) {
            EXPECT_EQ(fitted.lists[0].size(), c.fitted);
            EXPECT_GE(changes.count, 1);
            EXPECT_EQ(table->shape().width(), c.anchors.back());
        } else {
            // When the line is already close enough, the call sends no change signal at all,
            // unlike setColumnWidth, which sends one even if nothing moves.
            EXPECT_EQ(changes.count, 0);
        }
        services.expectSavesAndReadsBack(*table);
    }
    const auto table = services.table({4}, {1});
    // A null anchor is accepted and answered with false, so callers need no check of their own.
    EXPECT_FALSE(table->optimizeAnchorPos(nullptr));
}

} // namespace
} // namespace JXV::worksheet::model::test
