#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace JXV::worksheet::model::diagram::arithmetic {

// Chart coordinates are ints; sums and products are made in 64 bits or double and brought back
// here, so a huge value or size gives the nearest int instead of wrapping.
inline int clampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A non-finite value gives 0.
inline int clampToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(
        std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace JXV::worksheet::model::diagram::arithmetic
