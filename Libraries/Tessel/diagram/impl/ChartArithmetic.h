#pragma once

// The chart layouts' arithmetic: values and texts are user input, so products and quotients are
// taken in double or 64 bits and brought back into the int coordinates checked.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace JXV::worksheet::model::diagram::chart {

// A length or angle from a value: truncated; not finite gives 0; outside int clamped.
inline int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), low, high));
}

// A position from a value: rounded half away from zero; not finite gives 0; outside int clamped.
inline int rounded(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::round(value), low, high));
}

inline int clamped(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace JXV::worksheet::model::diagram::chart
