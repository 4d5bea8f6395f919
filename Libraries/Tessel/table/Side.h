// Side, the sides of a cell, also the index of every per-side array of the table engine.
#pragma once

#include <cstddef>

namespace JXV::worksheet::model::tableX {

// The sides of a cell, also the index of every per-side array of the table engine. Around a vertex
// the sides are the directions of its edges, taken clockwise from the top.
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

// No side: what opposite gives for a value outside the four sides.
inline constexpr Side noSide = static_cast<Side>(-1);

inline constexpr Side opposite(Side side)
{
    switch (side) {
    case Side::Top:
        return Side::Bottom;
    case Side::Right:
        return Side::Left;
    case Side::Bottom:
        return Side::Top;
    case Side::Left:
        return Side::Right;
    }
    return noSide;
}

// The side clockwise after the given one (top, right, bottom, left, top).
inline constexpr Side next(Side side)
{
    return static_cast<Side>((static_cast<int>(side) + 1) & 3);
}

// The side clockwise before the given one.
inline constexpr Side prev(Side side)
{
    return static_cast<Side>((static_cast<int>(side) + 3) & 3);
}

} // namespace JXV::worksheet::model::tableX
