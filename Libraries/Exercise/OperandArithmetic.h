// One operand applied to a value in 64 bits: no result for a division by 0 or outside 32 bits.
#pragma once

#include <Exercise/OperandSign.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace JXV::exercise::DataStructures::detail {

struct Applied
{
    int result;
    int remainder;
};

// value op operand, computed in 64 bits: a division by 0 or a result outside 32 bits has no
// result. Undefined and unknown signs give value itself.
inline std::optional<Applied> applyOperand(int value, OperandSign sign, int operand)
{
    const std::int64_t a = value;
    const std::int64_t b = operand;
    std::int64_t result = a;
    std::int64_t remainder = 0;
    switch (sign) {
    case OperandSign::Add:
        result = a + b;
        break;
    case OperandSign::Subtract:
        result = a - b;
        break;
    case OperandSign::Multiply:
        result = a * b;
        break;
    case OperandSign::Divide:
        if (b == 0)
            return std::nullopt;
        result = a / b;
        remainder = a % b;
        break;
    default:
        break;
    }
    if (!std::in_range<int>(result))
        return std::nullopt;
    return Applied{static_cast<int>(result), static_cast<int>(remainder)};
}

} // namespace JXV::exercise::DataStructures::detail
