#pragma once

#include <cstddef>

namespace JXV::worksheet::model::tableX {

// The sides of a cell, also the index of every per-side array of the table engine.
enum class Side : int
{
    Top = 0,
    Right = 1,
    Bottom = 2,
    Left = 3
};

inline constexpr std::size_t sideCount = 4;

inline constexpr std::size_t sideIndex(Side side)
{
    return static_cast<std::size_t>(side);
}

} // namespace JXV::worksheet::model::tableX
