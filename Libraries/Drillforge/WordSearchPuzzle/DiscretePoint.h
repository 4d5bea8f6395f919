// DiscretePoint, a grid position: x the column, y the row, (0, 0) the top-left cell.
#pragma once

#include <cstdint>

namespace JXV::exercise {

// A grid position: x the column, y the row, (0, 0) the top-left cell; (-1, -1) is no cell.
struct DiscretePoint
{
    std::int32_t x = -1;
    std::int32_t y = -1;

    bool isValid() const { return x >= 0 && y >= 0; }
    bool operator==(const DiscretePoint&) const = default;
};

} // namespace JXV::exercise
