#pragma once

// The layouts' rounding on top of the checked int conversion: a length or angle from a value is
// truncated, a position rounded half away from zero; not finite gives 0, outside int is clamped.

#include "DiagramArithmetic.h"

namespace JXV::worksheet::model::diagram::chart {

inline int clamped(std::int64_t value)
{
    return arithmetic::clampToInt(value);
}

inline int truncated(double value)
{
    return arithmetic::clampToInt(std::trunc(value));
}

inline int rounded(double value)
{
    return arithmetic::clampToInt(std::round(value));
}

} // namespace JXV::worksheet::model::diagram::chart
