// The one random engine of the process and the draws the generators make from it.
#pragma once

#include <Drillforge/DrillforgeExport.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace JXV::generator::MathUtils {

// The one random engine of the process: a minimal standard linear congruential engine (multiplier
// 48271, modulus 2^31 - 1) seeded once from the system's random source. Every generator draws from
// it on the GUI thread; creating it is safe from any thread.
class JXV_DRILLFORGE_EXPORT DefaultRandomEngineProvider
{
public:
    using Engine = std::minstd_rand;

    // Null until the first draw; the provider lives until the process ends.
    static DefaultRandomEngineProvider* s_instance;

    // Creates the provider on the first call. A random source that cannot be opened or read throws,
    // and the next call tries again.
    static DefaultRandomEngineProvider& instance();

    DefaultRandomEngineProvider(const DefaultRandomEngineProvider&) = delete;
    DefaultRandomEngineProvider& operator=(const DefaultRandomEngineProvider&) = delete;

    // Kept open so that a generator can reseed the engine from it.
    std::random_device& randomDevice() { return m_randomDevice; }
    Engine& engine() { return m_engine; }

private:
    DefaultRandomEngineProvider();

    std::random_device m_randomDevice;
    Engine m_engine;
};

// A uniformly distributed integer from min(a, b) to max(a, b), both ends included, drawn with the
// same steps on every platform (so a seeded engine replays the same values). a == b returns a
// without touching the engine; the shared engine is not even created then.
JXV_DRILLFORGE_EXPORT std::int32_t randomValue(std::int32_t a, std::int32_t b);
JXV_DRILLFORGE_EXPORT std::uint64_t randomValue(std::uint64_t a, std::uint64_t b);
// The same draws from an engine the caller owns, for generators that replay a seed of their own.
JXV_DRILLFORGE_EXPORT std::int32_t randomValue(std::int32_t a, std::int32_t b, std::minstd_rand& engine);
JXV_DRILLFORGE_EXPORT std::uint64_t randomValue(std::uint64_t a, std::uint64_t b, std::minstd_rand& engine);

// A draw from [min, max] that favours the middle: the candidate at the middle weighs peak, the two
// ends weigh 1, and the picked candidate's place relative to the middle is carried over to the same
// side of preferred. min == max gives min without a draw; max < min gives 0.
JXV_DRILLFORGE_EXPORT int randomWeightedValue(int min, int max, int preferred, int peak);

// A value of [min(a, b), max(a, b)] outside excluded: up to 100 draws, each also trying the drawn
// value's neighbour (one up when below b, else one down when above a). Nothing after 100 draws.
inline std::optional<int> randomValueExcluding(int a, int b, std::vector<int> excluded)
{
    const auto isExcluded = [&excluded](int value) {
        return std::find(excluded.begin(), excluded.end(), value) != excluded.end();
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int value = a == b ? a : randomValue(std::min(a, b), std::max(a, b));
        if (!isExcluded(value))
            return value;
        const int neighbour = value < b ? value + 1 : (value > a ? value - 1 : value);
        if (!isExcluded(neighbour))
            return neighbour;
    }
    return std::nullopt;
}

} // namespace JXV::generator::MathUtils
