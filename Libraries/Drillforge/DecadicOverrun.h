// DecadicOverrunLevel and DecadicOverrunStatus, where a carry or borrow is judged and what is demanded.
#pragma once

// The decimal levels at which a carry (addition) or a borrow (subtraction) is judged, and what a
// configuration demands of one level.

#include <Serialization/EnumNameTable.h>

#include <cstdint>

namespace JXV::exercise {

// The power of ten itself, used directly as the divisor; stored as the plain integer.
enum class DecadicOverrunLevel : std::int32_t
{
    Ten = 10,
    Hundred = 100,
    Thousand = 1000
};

// Stored by name; any other stored value reads as Random.
enum class DecadicOverrunStatus : std::int32_t
{
    Random = 0,
    OnlyWithOverrun = 1,
    OnlyWithoutOverrun = 2
};

JXV_SERIALIZATION_ENUM(DecadicOverrunStatus, {{DecadicOverrunStatus::Random, "Random"},
                                              {DecadicOverrunStatus::OnlyWithOverrun, "OnlyWithOverrun"},
                                              {DecadicOverrunStatus::OnlyWithoutOverrun, "OnlyWithoutOverrun"}})

} // namespace JXV::exercise
