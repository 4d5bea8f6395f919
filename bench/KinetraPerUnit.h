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

// runs: each benchmark's name with its arguments and the units of work it did, smallest first.
inline void printPerUnitCost(const RatioReporter& reporter, const char* title, const char* unit,
                             const std::vector<std::pair<std::string, double>>& runs)
{
    if (runs.size() < 2)
        return;
    std::printf("\n%s, median CPU time per %s:\n", title, unit);
    std::vector<double> costs;
    for (const auto& [name, units] : runs) {
        const double cost = reporter.median(name) / units * 1000.0;
        costs.push_back(cost);
        std::printf("  %-28s %10.4f us per %s\n", name.c_str(), cost, unit);
    }
    if (costs.front() <= 0 || costs.back() <= 0)
        return;
    std::printf("  %s over %s, per %s: %.2fx (target: within 1.5x)\n", runs.back().first.c_str(),
                runs.front().first.c_str(), unit, costs.back() / costs.front());
}

} // namespace bench
