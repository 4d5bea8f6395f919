// The media nodes' int milliseconds, added in 64 bits and stopped at the ends of the int range.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace JXV::Kinetra {

// Times and positions of the media nodes are int milliseconds whose arithmetic runs in 64 bits; a
// result beyond the int range stops at its end instead of wrapping round.
inline int saturatedInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace JXV::Kinetra
