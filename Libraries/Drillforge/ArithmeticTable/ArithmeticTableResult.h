// ArithmeticTableResult, one whole table: the X values, the Y values and the inner cells row by row.
#pragma once

#include <vector>

namespace JXV::generator {

// One whole table: the X values (columns), the Y values (rows) and the inner cells row by row, the
// cell of row r and column c at r * valuesX.size() + c. The int form carries values, the bool form
// visibility flags.
template <class T, class Container>
struct ArithmeticTableResult
{
    Container valuesX;
    Container valuesY;
    Container valuesInner;

    bool operator==(const ArithmeticTableResult&) const = default;
};

using ArithmeticTableValues = ArithmeticTableResult<int, std::vector<int>>;
using ArithmeticTableFlags = ArithmeticTableResult<bool, std::vector<bool>>;

} // namespace JXV::generator
