// ArithmeticOperation, the operation a word problem is chosen for.
#pragma once

#include <cstdint>

namespace JXV::worksheet::model {

// The operation a word problem is chosen for. Unlike the exercise library's operation it has no
// name table: it is stored as its number, and every 32-bit number is a value.
enum class ArithmeticOperation : std::int32_t
{
    Any = 999
};

} // namespace JXV::worksheet::model
