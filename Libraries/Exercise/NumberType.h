// NumberType, the kind of number a variant value's text holds.
#pragma once

#include <cstdint>

namespace JXV::exercise {

// The kind of number a variant value's text holds. Integer (decimal digits, "-" for negative
// numbers) is the only kind the system produces.
enum class NumberType : std::int32_t
{
    Integer = 1
};

} // namespace JXV::exercise
