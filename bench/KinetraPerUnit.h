#pragma once

// The cost per unit of work (a node, an item, a sensor in one step) at each size a benchmark ran, and
// the ratio of the largest size's cost to the smallest's beside the target: work that grows in
// proportion keeps the cost per unit within 1.5x.

#include "BenchSupport.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A size's name, its median milliseconds and the units of work they did.
struct UnitRun
{
    std::string name;
    double milliseconds;
    double units;
};

// runs: smallest first.
inline void printPerUnitCost(const char* title, const char* unit, const std::vector<UnitRun>& runs)
{
    if (runs.size() < 2)
        return;
    std::printf("\n%s, median CPU time per %s:\n", title, unit);
    std::vector<double> costs;
    for (const UnitRun& run : runs) {
        const double cost = run.milliseconds / run.units * 1000.0;
        costs.push_back(cost);
        std::printf("  %-28s %10.4f us per %s\n", run.name.c_str(), cost, unit);
    }
    if (costs.front() <= 0 || costs.back() <= 0)
        return;
    std::printf("  %s over %s, per %s: %.2fx (target: within 1.5x)\n", runs.back().name.c_str(),
                runs.front().name.c_str(), unit, costs.back() / costs.front());
}

// runs: each benchmark's name with its arguments and the units of work it did, smallest first.
inline void printPerUnitCost(const RatioReporter& reporter, const char* title, const char* unit,
                             const std::vector<std::pair<std::string, double>>& runs)
{
    std::vector<UnitRun> medians;
    for (const auto& [name, units] : runs)
        medians.push_back({name, reporter.median(name), units});
    printPerUnitCost(title, unit, medians);
}

} // namespace bench
