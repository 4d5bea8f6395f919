#pragma once

// Draws of a probe's settings, from the round's own generator (never the shared engine, which the
// round seeds for the exercise).

#include <array>
#include <cstddef>
#include <random>

namespace JXV::generator::test::everykind {

// From low to high, both included.
inline int drawBetween(std::mt19937& settings, int low, int high)
{
    return low + static_cast<int>(settings() % static_cast<unsigned>(high - low + 1));
}

// True in about percent of the draws.
inline bool drawChance(std::mt19937& settings, int percent)
{
    return drawBetween(settings, 1, 100) <= percent;
}

// One of a list.
template <class T, std::size_t N>
T drawOneOf(std::mt19937& settings, const std::array<T, N>& values)
{
    return values[static_cast<std::size_t>(drawBetween(settings, 0, static_cast<int>(N) - 1))];
}

} // namespace JXV::generator::test::everykind
