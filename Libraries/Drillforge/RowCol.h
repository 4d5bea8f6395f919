// RowCol, a cell of a figure laid out in rows and columns (a pyramid's levels, a board's squares).
#pragma once

#include <cstdint>

namespace JXV::generator {

// A cell of a figure laid out in rows and columns (a pyramid's levels, a board's squares).
struct RowCol
{
    std::int32_t row = 0;
    std::int32_t col = 0;

    // No cell.
    static const RowCol Null;

    friend bool operator==(const RowCol&, const RowCol&) = default;
};

inline constexpr RowCol RowCol::Null{-99, -99};

} // namespace JXV::generator
