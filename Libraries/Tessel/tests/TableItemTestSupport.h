/*
 * Gives table tests predictable text measurements, ready-made tables and one check to run after an
 * operation. TableServices puts the calculator and the font provider into the registry it
 * inherits, builds the table factory on that registry, and hands out tables through its table
 * methods. On the checking side, expectSoundRoundTrip drives the other helpers: it checks a table,
 * saves it, reads it back, checks the copy and compares the two JSON forms. The helpers report
 * through gtest expectations, so they belong inside a running test, and a fatal failure in one
 * ends only that helper, not its caller. The calculator's call counter is state shared by whatever
 * uses the same TableServices object.
 */
#pragma once

// Shared helpers of the table item tests: a calculator that measures cell texts from their
// characters and lines, the services a table fetches, the grid invariants every operation keeps,
// and a table of another implementation.

#include "TableTestSupport.h"

#include <Tessel/BaseItem.h>
#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTextContent.h>

#include <Plinth/Comparable.h>

#include <Core/IRegisteredObject.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {

// Sizes from the text alone: 0.2 per character, 0.5 per line, lines wrapped at the width; the
// minimum width is the longest word's. Counts its calls.
class TextLengthCalculator : public tableX::ITableXTextSizeCalculator, public AbstractRegisteredObject
{
public:
    using Content = std::shared_ptr<const tableX::TableXTextContent>;
    // Both constants are in the same unit as the widths passed in, so expected sizes can be worked
    // out by hand: five characters on one line are 1.0 wide and 0.5 high.
    static constexpr double characterWidth = 0.2;
    static constexpr double lineHeight = 0.5;

    // Wraps by character count and ignores word boundaries, so a word may be cut in the middle.
    // With width 1.0, five characters fit on a line; a text line of 11 characters then takes (11 +
    // 4) / 5 = 3 lines, which gives a height of 1.5.
    double calculateHeight(const Content& content, double width) const override
    {
        ++calls;
        // The cast drops a partly fitting character: width 1.1 gives 5.5 and so 5 per line. A
        // negative width is raised to zero before the cast to an unsigned type, and at least one
        // character per line keeps the division below from dividing by zero.
        const std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0.0, width) / characterWidth));
        std::size_t lines = 0;
        // The division rounds up. An empty line would come out as zero, so it is raised to one: an
        // empty text is 0.5 high, and a trailing line break adds another 0.5.
        for (const std::size_t length : lineLengths(content))
            lines += std::max<std::size_t>(1, (length + perLine - 1) / perLine);
        return static_cast<double>(lines) * lineHeight;
    }
    // The width of the longest line without any wrapping; the second argument has no influence.
    // For "ab" and "abcd" on two lines the result is 4 * 0.2 = 0.8.
    double calculateIdealWidth(const Content& content, double) const override
    {
        ++calls;
        const auto lengths = lineLengths(content);
        // The iterator can be dereferenced without a check because lineLengths returns at least
        // one entry, even for an empty text.
        return static_cast<double>(*std::max_element(lengths.begin(), lengths.end())) * characterWidth;
    }
    // Finds the longest run of characters between separators in one pass. "ab abcd" gives 4 * 0.2
    // = 0.8, and a text that is empty or has only separators gives 0.
    double calculateMinWidth(const Content& content) const override
    {
        ++calls;
        std::size_t longest = 0;
        std::size_t word = 0;
        for (const char c : content->formattedText()->text()) {
            // Only a space or a line break ends a word; another character, a tab included,
            // lengthens it.
            word = c == ' ' || c == '\n' ? 0 : word + 1;
            longest = std::max(longest, word);
        }
        return static_cast<double>(longest) * characterWidth;
    }

    // One total for the three measuring methods, raised once per call whatever the text. It is
    // mutable because those methods are const, and nothing here resets it, so a test compares it
    // with a value taken earlier.
    mutable std::size_t calls = 0;

private:
    // Splits at line breaks and keeps only the lengths, without the breaks themselves. It starts
    // with one line of length 0, so "ab\n" gives 2 and 0, and an empty text gives a single 0.
    static std::vector<std::size_t> lineLengths(const Content& content)
    {
        std::vector<std::size_t> lengths{0};
        for (const char c : content->formattedText()->text()) {
            if (c == '\n')
                lengths.push_back(0);
            else
                ++lengths.back();
        }
        return lengths;
    }
};

class TableFontProvider : public IFontManagerProvider, public AbstractRegisteredObject
{
public:
    // The same font on every call, independent of the fonts installed on the machine.
    Font defaultFont() const override { return Font("Table Font"); }
};

// The model's services with the calculator and font a table's cells fetch, and the table factory.
struct TableServices : ModelServices
{
    // Kept as a member besides being registered, so that a test can read the call count of the
    // very object the registry holds.
    std::shared_ptr<TextLengthCalculator> calculator = std::make_shared<TextLengthCalculator>();
    std::shared_ptr<tableX::TableXItemFactory> factory;

    // Both services are registered before the factory receives the registry, so they are present
    // for any lookup from the factory's construction onwards.
    TableServices()
    {
        registry->addRegisteredObject(tableX::ITableXTextSizeCalculator::ID, calculator);
        registry->addRegisteredObject(IFontManagerProvider::ID, std::make_shared<TableFontProvider>());
        factory = std::make_shared<tableX::TableXItemFactory>(registry);
    }

    // A table linked to the table factory as its node factory, so that it can make the table a
    // split needs.
    std::shared_ptr<tableX::TableXItem> table() const
    {
        // The factory works with node type ids and returns a more general type, hence the cast.
        // The result is used without a check, so the factory must create a TableXItem for this id.
        auto made = std::dynamic_pointer_cast<tableX::TableXItem>(factory->createNode(tableX::ITableXItem::NODE_TYPE_ID));
        made->setNodeFactory(factory);
        return made;
    }

    // Columns come first, then rows. The grid is set only after the node factory is linked, since
    // the table comes from the overload without arguments.
    std::shared_ptr<tableX::TableXItem> table(std::size_t columns, std::size_t rows) const
    {
        auto made = table();
        made->setGrid(columns, rows);
        return made;
    }
};

// A table item of another implementation than the model's own: as a StrictMock, every call of the
// table interface that no test expects fails the test.
class MockTableItem : public virtual tableX::ITableXItem, public BaseItem, public Comparable<MockTableItem, INode>
{
public:
    using Anchor = tableX::Anchor;
    using Column = tableX::Column;
    using Coords = tableX::Coords;
    using Direction = tableX::ITableXItem::Direction;
    using FrameFormat = tableX::FrameFormat;
    using FrameLocation = tableX::FrameLocation;
    using ITableXCell = tableX::ITableXCell;
    using ITableXItem = tableX::ITableXItem;
    using Rectangle = tableX::Rectangle;
    using RelativePosition = tableX::ITableXItem::RelativePosition;
    using Row = tableX::Row;
    using Side = tableX::Side;
    using SingleHighPrioEdgeHandling = tableX::SingleHighPrioEdgeHandling;
    using TableXFormat = tableX::TableXFormat;
    using TextSizeCalculator = tableX::ITableXTextSizeCalculator;
    using VertexRenderMode = tableX::VertexRenderMode;
    using XAnchor = tableX::XAnchor;
    using YAnchor = tableX::YAnchor;
    using XAnchors = std::vector<std::shared_ptr<XAnchor>>;
    using YAnchors = std::vector<std::shared_ptr<YAnchor>>;
    using Columns = std::vector<std::shared_ptr<Column>>;
    using Rows = std::vector<std::shared_ptr<Row>>;
    using OptionalFrame = std::optional<FrameFormat>;

    MockTableItem() : BaseItem(NoGeneratorMode) {}

    // Reports the type id that the factory uses for the model's own tables, so code that goes by
    // the id takes this for a table, while a cast to TableXItem yields null.
    const QString& type() const override { return ITableXItem::NODE_TYPE_ID; }
    // Compares only the BaseItem part; answers set up for the mocked table methods are not
    // compared.
    bool equals(const MockTableItem& other) const { return BaseItem::equals(other); }

    MOCK_METHOD(bool, transformationInProgress, (), (const, override));
    // gMock has no built-in default for a returned reference. For this method and the others that
    // return one, a test has to supply an object, for instance with ReturnRef, and keep it alive
    // as long as the mock uses it.
    MOCK_METHOD(Signals::Signal<>&, transformationStartedSignal, (), (override));
    MOCK_METHOD(Signals::Signal<>&, transformationFinishedSignal, (), (override));
    MOCK_METHOD(const Rectangle&, shape, (), (const, override));
    MOCK_METHOD(void, setShape, (const Rectangle&), (override));
    MOCK_METHOD(const Rectangle&, outerFrame, (), (const, override));
    MOCK_METHOD(Coords, outerFrameMarginTopLeft, (), (const, override));
    MOCK_METHOD(Coords, outerFrameMarginBottomRight, (), (const, override));
    MOCK_METHOD(Coords, origin, (), (const, override));
    MOCK_METHOD(void, setOrigin, (const Coords&), (override));
    MOCK_METHOD(void, setSize, (const double&, const double&), (override));
    // Several names here are overloaded. An expectation whose arguments are bare wildcards is
    // ambiguous for overloads with the same number of parameters, so typed matchers are needed
    // there.
    MOCK_METHOD(void, setGrid, (std::size_t, std::size_t), (override));
    MOCK_METHOD(void, setGrid, (const std::vector<double>&, const std::vector<double>&), (override));
    MOCK_METHOD(void, adjustGridColumns, (std::size_t), (override));
    MOCK_METHOD(void, adjustGridRows, (std::size_t), (override));
    MOCK_METHOD(GridPosition, absCoordsToGridCoords, (const Coords&), (const, override));
    MOCK_METHOD(GridPosition, relCoordsToGridCoords, (const Coords&), (const, override));
    MOCK_METHOD(void, moveAnchor, (std::shared_ptr<Anchor>, double, double), (override));
    MOCK_METHOD(void, moveAnchor, (std::shared_ptr<Anchor>, double), (override));
    MOCK_METHOD(bool, optimizeAnchorPos, (std::shared_ptr<Anchor>), (override));
    MOCK_METHOD(Signals::Signal<Cells>&, limitingCellsSignal, (), (override));
    MOCK_METHOD(Signals::Signal<Cells>&, fittedCellsSignal, (), (override));
    MOCK_METHOD(void, consolidateAnchors, (), (override));
    MOCK_METHOD(XAnchors, xAnchors, (), (const, override));
    MOCK_METHOD(void, replaceAnchor, (std::shared_ptr<XAnchor>, std::shared_ptr<XAnchor>), (override));
    MOCK_METHOD(std::shared_ptr<XAnchor>, replaceByNewAnchor, (std::shared_ptr<XAnchor>, const Edges&), (override));
    MOCK_METHOD(YAnchors, yAnchors, (), (const, override));
    MOCK_METHOD(void, replaceAnchor, (std::shared_ptr<YAnchor>, std::shared_ptr<YAnchor>), (override));
    MOCK_METHOD(std::shared_ptr<YAnchor>, replaceByNewAnchor, (std::shared_ptr<YAnchor>, const Edges&), (override));
    MOCK_METHOD(const Edges&, visibleEdges, (), (const, override));
    MOCK_METHOD(void, updateVisibleEdges, (), (const, override));
    MOCK_METHOD(Edges, visibleEdges, (std::shared_ptr<const XAnchor>), (const, override));
    MOCK_METHOD(Edges, visibleEdges, (std::shared_ptr<const YAnchor>), (const, override));
    MOCK_METHOD(Edges, movableEdges, (std::shared_ptr<const XAnchor>), (const, override));
    MOCK_METHOD(Edges, movableEdges, (std::shared_ptr<const YAnchor>), (const, override));
    MOCK_METHOD(Columns, columns, (), (const, override));
    MOCK_METHOD(std::vector<double>, columnWidths, (), (const, override));
    MOCK_METHOD(void, setColumnWidth, (std::shared_ptr<Column>, const double&), (override));
    MOCK_METHOD(std::size_t, columnCount, (const Cells&), (const, override));
    MOCK_METHOD(Columns, insertColumns, (const Cells&, RelativePosition), (override));
    MOCK_METHOD(Columns, insertColumns, (const Columns&, RelativePosition), (override));
    MOCK_METHOD(void, deleteColumns, (const Cells&), (override));
    MOCK_METHOD(void, deleteColumns, (const Columns&), (override));
    MOCK_METHOD(void, evenlyDivideColumns, (const Cells&), (override));
    MOCK_METHOD(Rows, rows, (), (const, override));
    MOCK_METHOD(std::vector<double>, rowHeights, (), (const, override));
    MOCK_METHOD(void, setRowHeight, (std::shared_ptr<Row>, const double&), (override));
    MOCK_METHOD(std::size_t, rowCount, (const Cells&), (const, override));
    MOCK_METHOD(Rows, insertRows, (const Cells&, RelativePosition), (override));
    MOCK_METHOD(Rows, insertRows, (const Rows&, RelativePosition), (override));
    MOCK_METHOD(void, deleteRows, (const Cells&), (override));
    MOCK_METHOD(void, deleteRows, (const Rows&), (override));
    MOCK_METHOD(void, evenlyDivideRows, (const Cells&), (override));
    MOCK_METHOD(Cells, cells, (), (const, override));
    MOCK_METHOD(Cells, cells, (const GridPosition&, const GridPosition&), (const, override));
    MOCK_METHOD(std::shared_ptr<ITableXCell>, cell, (const std::size_t&, const std::size_t&), (const, override));
    MOCK_METHOD(std::shared_ptr<ITableXCell>, cell, (const GridPosition&), (const, override));
    MOCK_METHOD(std::shared_ptr<ITableXCell>, cell, (const Coords&), (const, override));
    MOCK_METHOD(std::shared_ptr<ITableXCell>, mergeCells, (const Cells&), (override));
    MOCK_METHOD(std::shared_ptr<ITableXCell>, mergeCells, (GridPosition, GridPosition), (override));
    MOCK_METHOD(Cells, unmergeCells, (const Cells&), (override));
    MOCK_METHOD(Cells, splitCells, (const Cells&, std::size_t, std::size_t), (override));
    MOCK_METHOD(Cells, getMinimalRectCells, (const Cells&), (const, override));
    MOCK_METHOD(Cells, getNeighborCells, (Cells&, Side, bool), (const, override));
    MOCK_METHOD(Signals::Signal<>&, tableChangedSignal, (), (override));
    MOCK_METHOD(std::shared_ptr<TableXFormat>, format, (), (const, override));
    MOCK_METHOD(void, setFormat, (std::shared_ptr<TableXFormat>), (override));
    MOCK_METHOD(void, addFrameFormat, (const Cells&, std::vector<FrameLocation>, const OptionalFrame&), (override));
    MOCK_METHOD(bool, hasNoFrameFormat, (), (const, override));
    MOCK_METHOD(SingleHighPrioEdgeHandling, singleHighPrioEdgeHandling, (), (const, override));
    MOCK_METHOD(void, setSingleHighPrioEdgeHandling, (SingleHighPrioEdgeHandling), (override));
    MOCK_METHOD(VertexRenderMode, vertexRenderMode, (), (const, override));
    MOCK_METHOD(void, setVertexRenderMode, (VertexRenderMode), (override));
    MOCK_METHOD(void, mergeTable, (std::shared_ptr<ITableXItem>, Side, bool), (override));
    MOCK_METHOD(std::shared_ptr<ITableXItem>, splitTable, (const double&, Direction), (override));
    MOCK_METHOD(void, setTextSizeCalculator, (std::shared_ptr<const TextSizeCalculator>), (override));
    MOCK_METHOD(std::shared_ptr<SpellChecker>, spellChecker, (), (override));
    MOCK_METHOD(std::shared_ptr<SpellChecker>, spellChecker, (), (const, override));
    // Differs from the const xAnchors in returning a reference to the list instead of a copy.
    // Which of the two is called depends on the constness of the object, so an expectation for the
    // const one goes through gMock's Const().
    MOCK_METHOD(XAnchors&, xAnchors, (), (override));
    MOCK_METHOD(YAnchors&, yAnchors, (), (override));
};

// Works for both axes and keeps their order, so a test can compare an axis with a plain list of
// numbers. An empty axis gives an empty list.
template <class A>
std::vector<double> positionsOf(const std::vector<std::shared_ptr<A>>& axis)
{
    std::vector<double> positions;
    for (const auto& anchor : axis)
        positions.push_back(anchor->position());
    return positions;
}

// Finds the anchor by identity, not by position: another anchor at the same place does not match.
// An anchor that is not on the axis yields axis.size(), which callers have to test for before
// using the index.
template <class A>
std::size_t indexOnAxis(const std::vector<std::shared_ptr<A>>& axis, const std::shared_ptr<A>& anchor)
{
    return static_cast<std::size_t>(std::find(axis.begin(), axis.end(), anchor) - axis.begin());
}

// The invariants of a table's grid: ascending axes; one vertex per crossing in the lookup, each
// under its own anchors and listed; every cell on four consistent corners of the axes; the cells
// tile the grid, each box covered exactly once (when there are cells at all).
inline void expectGridInvariants(const tableX::TableXItem& table)
{
    const auto xs = table.xAnchors();
    const auto ys = table.yAnchors();
    // Sorting is tested with "less than", so two neighbouring anchors at the same position pass;
    // only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end(), [](auto& a, auto& b) { return a->position() < b->position(); }));
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end(), [](auto& a, auto& b) { return a->position() < b->position(); }));

    // Collects raw pointers so that membership is decided by identity: a lookup vertex must be the
    // listed object itself, not an equal one.
    const std::set<const tableX::TableXVertex*> listed = [&] {
        std::set<const tableX::TableXVertex*> all;
        for (const auto& vertex : table.vertices())
            all.insert(vertex.get());
        return all;
    }();
    for (const auto& [x, column] : table.vertexLookup()) {
        // An x anchor may not stay in the lookup once its last vertex is gone.
        EXPECT_FALSE(column.empty());
        for (const auto& [y, vertex] : column) {
            EXPECT_EQ(vertex->coords().x(), x);
            EXPECT_EQ(vertex->coords().y(), y);
            EXPECT_TRUE(listed.contains(vertex.get()));
        }
    }

    // N anchors bound N - 1 columns. Fewer than two anchors bound none, and testing for that first
    // keeps the unsigned subtraction from wrapping around at 0.
    const std::size_t columns = xs.size() < 2 ? 0 : xs.size() - 1;
    const std::size_t rows = ys.size() < 2 ? 0 : ys.size() - 1;
    // One counter per grid box, stored row by row: with three columns, row 1 and column 2 is at
    // index 1 * 3 + 2 = 5.
    std::vector<int> covered(columns * rows, 0);
    for (const auto& cell : table.cells()) {
        // Fatal, because the corners are dereferenced right below.
        ASSERT_TRUE(cell->topLeft() && cell->topRight() && cell->bottomLeft() && cell->bottomRight());
        EXPECT_EQ(cell->topLeft()->coords().y(), cell->topRight()->coords().y());
        EXPECT_EQ(cell->bottomLeft()->coords().y(), cell->bottomRight()->coords().y());
        EXPECT_EQ(cell->topLeft()->coords().x(), cell->bottomLeft()->coords().x());
        EXPECT_EQ(cell->topRight()->coords().x(), cell->bottomRight()->coords().x());
        // The corners agree with each other at this point or have been reported; these indices now
        // tie the cell to the table's own axes.
        const std::size_t left = indexOnAxis(xs, cell->left());
        const std::size_t right = indexOnAxis(xs, cell->right());
        const std::size_t top = indexOnAxis(ys, cell->top());
        const std::size_t bottom = indexOnAxis(ys, cell->bottom());
        // Fatal, because the indices address the counters below. A missing left or top anchor is
        // caught one line later: its index equals the axis size and so cannot be less than a right
        // or bottom index that passed here.
        ASSERT_TRUE(right < xs.size() && bottom < ys.size()) << "a cell's anchor is not on the table's axes";
        ASSERT_TRUE(left < right && top < bottom);
        // A merged cell counts in each box it spans. With three columns, a cell from column 0 to 2
        // (exclusive) in row 1 raises counters 3 and 4.
        for (std::size_t row = top; row < bottom; ++row)
            for (std::size_t column = left; column < right; ++column)
                ++covered[row * columns + column];
    }
    // A stored table may come without cells; one with cells has them all.
    if (!table.cells().empty()) {
        // A count of 0 is a gap between cells, a count of 2 or more an overlap.
        EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int count) { return count == 1; }))
            << "the cells do not tile the grid";
    }
}

// The JSON of a table as the host saves it (tree and stream give the same bytes).
inline Json saveTable(const tableX::TableXItem& table)
{
    return writeJsonShared(table);
}

// A table read as a document reader meets it, through the factories of a registry.
inline std::shared_ptr<tableX::TableXItem> readTable(const Json& json,
                                                      const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    // Null when the JSON yields an item that is not a TableXItem; expectSoundRoundTrip asserts on
    // that.
    return std::dynamic_pointer_cast<tableX::TableXItem>(readItem(json, manager));
}

// The grid stays sound and the table reads back as it was saved; a table without axes reads back
// repaired, so only its soundness is compared.
inline void expectSoundRoundTrip(const tableX::TableXItem& table,
                                 const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    expectGridInvariants(table);
    // Saved once and used twice, as the input for reading and as the expected result of saving the
    // copy.
    const Json json = saveTable(table);
    const auto read = readTable(json, manager);
    ASSERT_TRUE(read);
    expectGridInvariants(*read);
    // Only the x axis decides whether the saved forms are compared.
    if (!table.xAnchors().empty()) {
        // Equality is judged on the JSON, so a difference that is not saved goes unnoticed here.
        EXPECT_EQ(saveTable(*read), json);
    }
}

// For cells whose content is a TableXTextContent; the cast is not checked, so the cell must hold
// that kind of content.
inline std::string cellTextOf(const std::shared_ptr<tableX::ITableXCell>& cell)
{
    return std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->text();
}

// Needs the same kind of content as cellTextOf. It changes the text inside the cell's present
// content object instead of giving the cell a new one, so pointers to that content see the new
// text.
inline void setCellText(const std::shared_ptr<tableX::ITableXCell>& cell, const std::string& text)
{
    std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->setText(text);
}

} // namespace JXV::worksheet::model::test
