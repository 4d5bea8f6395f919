#pragma once

// Searches through the written calculations a setting admits, for the tasks its draws seldom or never
// reach (3 : 2 up to 3; 1 x 105 for "x05"; 105 + 200 + 200 + 200 + 200 without carries): sums and
// differences place by place, products and quotients through their smaller factor. A search is
// exhaustive where it ends; only one through quotients with formulas on both values can run past its
// bound and not tell.

#include <Drillforge/WrittenMethods/impl/WrittenTaskRules.h>

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace JXV::generator::writtenTasks {

// What a task keeps beyond the value check: the formulas named (a set formula not named is broken,
// and warned of) and whether the exercise's warning excuses the rules of a division.
struct Demand
{
    bool keepFirst = true;
    bool keepFollowing = true;
    bool warned = false;

    auto operator<=>(const Demand&) const = default;
};

// The formula bits of the set formulas a demand breaks.
int brokenBy(const Demand& demand, const Config& config);

class TaskSearch
{
public:
    enum class Outcome { Found, None, Unknown };
    // Candidate values a search through quotients tries at most.
    static constexpr long kQuotientSteps = 300000;

    TaskSearch(const Config& config, Demand demand);
    ~TaskSearch();
    TaskSearch(const TaskSearch&) = delete;
    TaskSearch& operator=(const TaskSearch&) = delete;

    // A task keeping taskHolds and the demand's formulas: the first the search meets from a start
    // drawn with engine, or from the first in order without one (then it draws nothing).
    Outcome find(std::vector<int>& values, std::minstd_rand* engine);

    class Method;

private:
    const Config& m_config;
    Demand m_demand;
    std::unique_ptr<Method> m_method;
};

// The searches of one generation, each made once: what one found out (the dead ends of a search
// through places, that there is no task) serves every later task.
class TaskFinder
{
public:
    // Searches for a task that the exercise does not hold yet, before one it holds is taken.
    static constexpr int kSearchesForANewTask = 8;

    explicit TaskFinder(const Config& config);
    ~TaskFinder();

    // A task meeting demand that isNew accepts where the searches find one, else one it refuses;
    // nothing when there is none or the search cannot tell.
    std::optional<std::vector<int>> find(const Demand& demand,
                                         const std::function<bool(const std::vector<int>&)>& isNew,
                                         std::minstd_rand& engine);

    // The draws missed a task that a search found: later tasks are searched for at once.
    bool searchesAtOnce() const { return m_atOnce; }
    void searchAtOnce() { m_atOnce = true; }

private:
    const Config& m_config;
    std::map<Demand, std::unique_ptr<TaskSearch>> m_searches;
    std::map<Demand, bool> m_fruitless;
    bool m_atOnce = false;
};

// Whether a generation makes some task of the setting: without a formula, one that keeps the value
// check; with one, one that keeps it while every formula is broken and warned of (the last thing
// a generation tries). Draws nothing.
bool someTaskIsMade(const Config& config);

} // namespace JXV::generator::writtenTasks
