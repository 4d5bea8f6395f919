#pragma once

// Whether a kind's draws can fill a setting at all. Some settings admit tasks so rare, or none,
// that no rule short of the draws themselves tells them apart; a kind then generates on a few
// fixed seeds of the shared engine, which it puts back afterwards, and refuses the setting when
// none fills. When a generation's own draws miss, it replays those seeds, so that a setting the
// check accepted is always filled. The verdicts of the last settings are kept, so that asking
// again (each generation asks) costs a comparison.

#include <Drillforge/MathUtils.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace JXV::generator::trialSeeds {

inline constexpr std::array<std::uint32_t, 3> kSeeds = {1, 2, 3};

// The shared engine's state, put back when the scope ends: a check draws nothing a caller sees (a
// digit formula of zeros or none draws its wildcard length).
class EngineKept
{
public:
    EngineKept() : m_engine(MathUtils::DefaultRandomEngineProvider::instance().engine()), m_saved(m_engine) {}
    EngineKept(const EngineKept&) = delete;
    EngineKept& operator=(const EngineKept&) = delete;
    ~EngineKept() { m_engine = m_saved; }

private:
    std::minstd_rand& m_engine;
    const std::minstd_rand m_saved;
};

// Runs fill with the shared engine seeded from each trial seed in turn until one returns true; the
// engine is put back after each run, whatever it does.
template <class Fill>
bool fillsFromATrialSeed(Fill&& fill)
{
    for (const std::uint32_t seed : kSeeds) {
        const EngineKept kept;
        MathUtils::DefaultRandomEngineProvider::instance().engine().seed(seed);
        if (fill())
            return true;
    }
    return false;
}

// The verdicts on the last settings judged, newest first (whether they fill, or what a kind keeps
// of the judgement); safe to share between threads.
template <class Config, class Verdict = bool>
class Verdicts
{
public:
    static constexpr std::size_t kKept = 16;

    std::optional<Verdict> find(const Config& config) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [judged, verdict] : m_verdicts)
            if (judged == config)
                return verdict;
        return std::nullopt;
    }

    void add(const Config& config, Verdict verdict) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_verdicts.emplace_front(config, std::move(verdict));
        if (m_verdicts.size() > kKept)
            m_verdicts.pop_back();
    }

    // The verdict on config, judged by judge(config) when it is not kept.
    template <class Judge>
    Verdict judge(const Config& config, Judge&& judge) const
    {
        if (std::optional<Verdict> kept = find(config))
            return std::move(*kept);
        Verdict verdict = judge(config);
        add(config, verdict);
        return verdict;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::deque<std::pair<Config, Verdict>> m_verdicts;
};

} // namespace JXV::generator::trialSeeds
