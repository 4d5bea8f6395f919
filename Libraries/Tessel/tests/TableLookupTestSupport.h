#pragma once

// Tables built in place for the lookup and format tests: a plain grid and blocks of it merged by
// hand into one cell.

#include "TableCellTestSupport.h"

#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXItem.h>
#include <Tessel/table/TableXTextSerializationFactory.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::test {

// A table item with a grid of the given column widths and row heights and bare text contents.
inline std::shared_ptr<tableX::TableXItem> tableWithGrid(const std::vector<double>& widths,
                                                         const std::vector<double>& heights)
{
    auto table = std::make_shared<tableX::TableXItem>();
    table->setTextSerializationFactory(
        std::make_shared<tableX::TableXTextSerializationFactory>("TableXTextContent", nullptr));
    table->setGrid(widths, heights);
    return table;
}

inline std::shared_ptr<tableX::TableXItem> tableWithGrid(std::size_t columns, std::size_t rows)
{
    return tableWithGrid(std::vector<double>(columns, 4.0), std::vector<double>(rows, 1.5));
}

// Replaces the cells of columns c0 .. c1 and rows r0 .. r1 by one cell spanning them, appended last.
inline std::shared_ptr<tableX::ITableXCell> mergeBlock(tableX::TableXItem& table, std::size_t c0, std::size_t r0,
                                                       std::size_t c1, std::size_t r1)
{
    for (std::size_t row = r0; row <= r1; ++row)
        for (std::size_t column = c0; column <= c1; ++column)
            table.removeCell(table.cell(column, row));
    const auto& x = table.xAnchors();
    const auto& y = table.yAnchors();
    using tableX::AnchorCoords;
    auto merged = tableX::TableXCell::create(table.textSerializationFactory(),
                                             table.getVertex(AnchorCoords(x[c0], y[r0])),
                                             table.getVertex(AnchorCoords(x[c1 + 1], y[r0])),
                                             table.getVertex(AnchorCoords(x[c0], y[r1 + 1])),
                                             table.getVertex(AnchorCoords(x[c1 + 1], y[r1 + 1])));
    table.addCells(merged);
    table.updateCellFormat();
    return merged;
}

} // namespace JXV::worksheet::model::test
