#pragma once

// Draws of a probe's settings, from the round's own generator (never the shared engine, which the
// round seeds for the exercise).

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

} // namespace JXV::generator::test::everykind
