// CellAttribute, a cell's place in its table, as bit flags in an int.
#pragma once

namespace JXV::worksheet::model::tableX {

// A cell's place in its table, as bit flags in an int; a table format keys its cell formats by them.
// Columns and rows count from 0 among the distinct cells of a row or column, so the first is even.
enum CellAttribute : int
{
    FirstColumn = 0x01,
    EvenColumn = 0x02,
    OddColumn = 0x04,
    LastColumn = 0x08,
    FirstRow = 0x10,
    EvenRow = 0x20,
    OddRow = 0x40,
    LastRow = 0x80
};

} // namespace JXV::worksheet::model::tableX
