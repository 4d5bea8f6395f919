#pragma once

// Plain cells on a shared grid and distinct frame formats, for the frame stack's tests.

#include "TableCellTestSupport.h"
#include "TableTestSupport.h"

#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/TableXCell.h>
#include <Tessel/table/TableXTextSerializationFactory.h>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::test {

// A grid of cells listed row by row, each on shared grid lines, with bare text contents.
struct CellGrid
{
    CellGrid(std::size_t columns, std::size_t rows) : columnCount(columns)
    {
        for (std::size_t i = 0; i <= columns; ++i)
            xs.push_back(std::make_shared<tableX::XAnchor>(4.0 * static_cast<double>(i)));
        for (std::size_t j = 0; j <= rows; ++j)
            ys.push_back(std::make_shared<tableX::YAnchor>(1.5 * static_cast<double>(j)));
        for (std::size_t j = 0; j < rows; ++j)
            for (std::size_t i = 0; i < columns; ++i)
                cells.push_back(tableX::TableXCell::create(factory, vertexAt(xs[i], ys[j]), vertexAt(xs[i + 1], ys[j]),
                                                           vertexAt(xs[i], ys[j + 1]), vertexAt(xs[i + 1], ys[j + 1])));
    }

    const std::shared_ptr<tableX::ITableXCell>& at(std::size_t column, std::size_t row) const
    {
        return cells.at(row * columnCount + column);
    }

    std::shared_ptr<const tableX::TableXTextSerializationFactory> factory =
        std::make_shared<tableX::TableXTextSerializationFactory>("TableXTextContent", nullptr);
    std::size_t columnCount;
    std::vector<std::shared_ptr<tableX::XAnchor>> xs;
    std::vector<std::shared_ptr<tableX::YAnchor>> ys;
    std::vector<std::shared_ptr<tableX::ITableXCell>> cells;
};

// One black line of the given width: formats of different widths are unequal.
inline std::shared_ptr<tableX::FrameFormat> lineFormat(double width)
{
    return std::make_shared<tableX::FrameFormat>(std::vector<tableX::FrameLineFormat>{tableX::FrameLineFormat(width, 0.0)});
}

} // namespace JXV::worksheet::model::test
