#pragma once

// Shared helpers of the table item tests: a calculator that measures cell texts from their
// characters and lines, the services a table fetches, and the grid invariants every operation keeps.

#include "TableTestSupport.h"

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXItemFactory.h>
#include <Tessel/table/TableXTextContent.h>

#include <Core/IRegisteredObject.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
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
    static constexpr double characterWidth = 0.2;
    static constexpr double lineHeight = 0.5;

    double calculateHeight(const Content& content, double width) const override
    {
        ++calls;
        const std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0.0, width) / characterWidth));
        std::size_t lines = 0;
        for (const std::size_t length : lineLengths(content))
            lines += std::max<std::size_t>(1, (length + perLine - 1) / perLine);
        return static_cast<double>(lines) * lineHeight;
    }
    double calculateIdealWidth(const Content& content, double) const override
    {
        ++calls;
        const auto lengths = lineLengths(content);
        return static_cast<double>(*std::max_element(lengths.begin(), lengths.end())) * characterWidth;
    }
    double calculateMinWidth(const Content& content) const override
    {
        ++calls;
        std::size_t longest = 0;
        std::size_t word = 0;
        for (const char c : content->formattedText()->text()) {
            word = c == ' ' || c == '\n' ? 0 : word + 1;
            longest = std::max(longest, word);
        }
        return static_cast<double>(longest) * characterWidth;
    }

    mutable std::size_t calls = 0;

private:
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
    Font defaultFont() const override { return Font("Table Font"); }
};

// The model's services with the calculator and font a table's cells fetch, and the table factory.
struct TableServices : ModelServices
{
    std::shared_ptr<TextLengthCalculator> calculator = std::make_shared<TextLengthCalculator>();
    std::shared_ptr<tableX::TableXItemFactory> factory;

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
        auto made = std::dynamic_pointer_cast<tableX::TableXItem>(factory->createNode(tableX::ITableXItem::NODE_TYPE_ID));
        made->setNodeFactory(factory);
        return made;
    }

    std::shared_ptr<tableX::TableXItem> table(std::size_t columns, std::size_t rows) const
    {
        auto made = table();
        made->setGrid(columns, rows);
        return made;
    }
};

template <class A>
std::vector<double> positionsOf(const std::vector<std::shared_ptr<A>>& axis)
{
    std::vector<double> positions;
    for (const auto& anchor : axis)
        positions.push_back(anchor->position());
    return positions;
}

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
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end(), [](auto& a, auto& b) { return a->position() < b->position(); }));
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end(), [](auto& a, auto& b) { return a->position() < b->position(); }));

    const std::set<const tableX::TableXVertex*> listed = [&] {
        std::set<const tableX::TableXVertex*> all;
        for (const auto& vertex : table.vertices())
            all.insert(vertex.get());
        return all;
    }();
    for (const auto& [x, column] : table.vertexLookup()) {
        EXPECT_FALSE(column.empty());
        for (const auto& [y, vertex] : column) {
            EXPECT_EQ(vertex->coords().x(), x);
            EXPECT_EQ(vertex->coords().y(), y);
            EXPECT_TRUE(listed.contains(vertex.get()));
        }
    }

    const std::size_t columns = xs.size() < 2 ? 0 : xs.size() - 1;
    const std::size_t rows = ys.size() < 2 ? 0 : ys.size() - 1;
    std::vector<int> covered(columns * rows, 0);
    for (const auto& cell : table.cells()) {
        ASSERT_TRUE(cell->topLeft() && cell->topRight() && cell->bottomLeft() && cell->bottomRight());
        EXPECT_EQ(cell->topLeft()->coords().y(), cell->topRight()->coords().y());
        EXPECT_EQ(cell->bottomLeft()->coords().y(), cell->bottomRight()->coords().y());
        EXPECT_EQ(cell->topLeft()->coords().x(), cell->bottomLeft()->coords().x());
        EXPECT_EQ(cell->topRight()->coords().x(), cell->bottomRight()->coords().x());
        const std::size_t left = indexOnAxis(xs, cell->left());
        const std::size_t right = indexOnAxis(xs, cell->right());
        const std::size_t top = indexOnAxis(ys, cell->top());
        const std::size_t bottom = indexOnAxis(ys, cell->bottom());
        ASSERT_TRUE(right < xs.size() && bottom < ys.size()) << "a cell's anchor is not on the table's axes";
        ASSERT_TRUE(left < right && top < bottom);
        for (std::size_t row = top; row < bottom; ++row)
            for (std::size_t column = left; column < right; ++column)
                ++covered[row * columns + column];
    }
    // A stored table may come without cells; one with cells has them all.
    if (!table.cells().empty()) {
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
    return std::dynamic_pointer_cast<tableX::TableXItem>(readItem(json, manager));
}

// The grid stays sound and the table reads back as it was saved; a table without axes reads back
// repaired, so only its soundness is compared.
inline void expectSoundRoundTrip(const tableX::TableXItem& table,
                                 const std::shared_ptr<serialization::ISerializationFactoryManager>& manager)
{
    expectGridInvariants(table);
    const Json json = saveTable(table);
    const auto read = readTable(json, manager);
    ASSERT_TRUE(read);
    expectGridInvariants(*read);
    if (!table.xAnchors().empty()) {
        EXPECT_EQ(saveTable(*read), json);
    }
}

inline std::string cellTextOf(const std::shared_ptr<tableX::ITableXCell>& cell)
{
    return std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->text();
}

inline void setCellText(const std::shared_ptr<tableX::ITableXCell>& cell, const std::string& text)
{
    std::dynamic_pointer_cast<tableX::TableXTextContent>(cell->content())->formattedText()->setText(text);
}

} // namespace JXV::worksheet::model::test
