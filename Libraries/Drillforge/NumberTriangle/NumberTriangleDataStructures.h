// The cell indices of a number triangle and the relations between its cells.
#pragma once

#include <array>
#include <cstddef>

namespace JXV::generator::NumberTriangleDataStructures {

// The index of a cell of a number triangle: inner values 0 ... 2, outer values 3 ... 5.
using NumTriValueIndex = std::size_t;

// Two inner cells and the outer cell that joins them.
struct Relation
{
    NumTriValueIndex first;
    NumTriValueIndex second;
    NumTriValueIndex outer;
};

inline constexpr std::array<NumTriValueIndex, 3> kInner{0, 1, 2};
inline constexpr std::array<NumTriValueIndex, 3> kOuter{3, 4, 5};
inline constexpr std::array<Relation, 3> kRelations{{{0, 1, 3}, {0, 2, 4}, {1, 2, 5}}};

} // namespace JXV::generator::NumberTriangleDataStructures
