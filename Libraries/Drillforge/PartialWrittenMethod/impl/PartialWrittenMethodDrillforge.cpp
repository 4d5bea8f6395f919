#include <Drillforge/PartialWrittenMethod/PartialWrittenMethodDrillforge.h>

#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/impl/FormulaTerms.h>
#include <Drillforge/impl/TrialSeeds.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/PartialWrittenMethod/impl/PartialWrittenMethodExercise.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::GraphBasedExerciseConfig;

namespace {

GraphBasedExerciseConfig& termsOf(const exercise::PartialWrittenMethodExerciseConfig& config)
{
    const auto terms = config.graphBasedExerciseConfig();
    if (!terms)
        JXV_THROW(BaseException, "PartialWrittenMethodExerciseConfig has no graph-based configuration");
    return *terms;
}

// Whether some task passes every test a drawn one must: the term check of the graph (formulas, node
// minima, the carries or borrows its range can reach; a minuend digit of 0 borrows nothing, so
// 20 - 11 has no borrow at the ten) and the digit rule of the second term, within the number space.
// Without it the draws would find out only after all of them.
bool someTaskMeets(const GraphBasedDrillforge& graph, int high)
{
    const GraphBasedDrillforge::LimitConfig limits = graph.limitConfig();
    const ArithmeticOperation operation = graph.generatorOperation();
    const std::array<int, 3> lows = {limits.minimumValueOfNode(0),
                                     std::max(limits.minimumValueOfNode(1), PartialWrittenMethodDrillforge::kSmallestSecondTerm),
                                     limits.minimumValueOfNode(2)};
    const auto drawable = [&](const std::array<std::int64_t, 3>& term) {
        return PartialWrittenMethodDrillforge::isValidSecondTerm(static_cast<int>(term[1])) &&
               GraphBasedDrillforge::isValidTerm(term, operation, limits);
    };
    return formulaTerms::someTermMeets(operation, limits.limitingFormulas, lows, high, drawable);
}

// Distinct tasks (first and second term) the limits admit, as the draws must make them, until want
// of them are found, walked as formulaTerms::walkTerms walks (complete when every pair was walked and
// fewer were found). For limits whose terms the graph's draws seldom meet (a borrow the second
// term's formula keeps rare), and to count whether there are as many as the tasks asked for.
// The seed of the pairs a check samples: it draws nothing from the shared engine.
constexpr std::uint32_t kPoolSeed = 1;

struct TaskPool
{
    std::vector<std::pair<int, int>> tasks;
    bool complete = false;
};

TaskPool taskPool(const GraphBasedDrillforge& graph, int high, std::size_t want, std::minstd_rand& engine)
{
    TaskPool pool;
    const GraphBasedDrillforge::LimitConfig limits = graph.limitConfig();
    const ArithmeticOperation operation = graph.generatorOperation();
    if (operation != ArithmeticOperation::Addition && operation != ArithmeticOperation::Subtraction) {
        pool.complete = true;
        return pool;
    }
    const std::array<int, 3> lows = {limits.minimumValueOfNode(0),
                                     std::max(limits.minimumValueOfNode(1), PartialWrittenMethodDrillforge::kSmallestSecondTerm),
                                     0};
    std::set<std::pair<int, int>> found;
    const auto take = [&](const std::array<std::int64_t, 3>& term) {
        const std::pair<int, int> task{int(term[0]), int(term[1])};
        if (found.count(task) == 0 && PartialWrittenMethodDrillforge::isValidSecondTerm(task.second) &&
            GraphBasedDrillforge::isValidTerm(term, operation, limits)) {
            found.insert(task);
            pool.tasks.push_back(task);
        }
        return pool.tasks.size() >= want;
    };
    pool.complete =
        formulaTerms::walkTerms(operation, limits.limitingFormulas, lows, high, take, &engine) == formulaTerms::Walk::None;
    return pool;
}

trialSeeds::Verdicts<exercise::PartialWrittenMethodExerciseConfig>& verdicts()
{
    static trialSeeds::Verdicts<exercise::PartialWrittenMethodExerciseConfig> kept;
    return kept;
}

} // namespace

bool PartialWrittenMethodDrillforge::isValidSecondTerm(const std::string& text)
{
    return text.empty() || std::count_if(text.begin(), text.end(), [](char c) { return c != '0'; }) >= 2;
}

bool PartialWrittenMethodDrillforge::isValidSecondTerm(int number)
{
    return isValidSecondTerm(std::to_string(number));
}

bool PartialWrittenMethodDrillforge::ensureValidConfiguration(Config& config) const
{
    GraphBasedExerciseConfig& terms = termsOf(config);
    const bool overrunChanged = terms.ensureOverrunRequirement();
    if (terms.zeroValuesAllowed() || terms.minimumValueOfNode(kSecondTermNode) < kSmallestSecondTerm) {
        terms.setZeroValuesAllowed(false);
        terms.setMinimumValueOfNode(kSecondTermNode, kSmallestSecondTerm);
        return true;
    }
    return overrunChanged;
}

bool PartialWrittenMethodDrillforge::validateConfiguration(const Config& config) const
{
    try {
        const trialSeeds::EngineKept kept;
        if (!settingsHold(config))
            return false;
        // Limits and carries can leave tasks too rare for the draws, or fewer distinct ones than
        // the tasks asked for: the pool of tasks tells (generation takes from it when its draws
        // miss), and where it cannot, the draws of a few seeds do, all within one call's budget.
        const ArithmeticOperation operation = config.arithmeticOperation();
        const auto& terms = termsOf(config);
        GraphBasedDrillforge graph(operation, terms.configForArOpConst(operation));
        graph.ensureConfigurationValid();
        std::minstd_rand engine(kPoolSeed);
        const TaskPool pool = taskPool(graph, std::min(terms.numberSpace(), graph.limitConfig().minMaxRange.max),
                                       static_cast<std::size_t>(config.exerciseCount()), engine);
        if (pool.tasks.size() >= config.exerciseCount())
            return true;
        if (pool.complete)
            return false;
        return verdicts().judge(config, [this](const Config& judged) {
            const GraphDrawBudget budget(GraphBasedGeneratorComponent::kDrawBudget);
            return trialSeeds::fillsFromATrialSeed([&] {
                exercise::PartialWrittenMethodExercise exercise(std::make_shared<Config>(judged));
                exercise.ensureElements();
                return computeValues(exercise) && validateValues(exercise);
            });
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool PartialWrittenMethodDrillforge::settingsHold(const Config& config) const
{
    try {
        const auto terms = config.graphBasedExerciseConfig();
        if (!terms || config.exerciseCount() > exercise::PartialWrittenMethodExercise::kMaxExercises)
            return false;
        if (!terms->isOverrunRequirementFulfilled() || terms->zeroValuesAllowed() ||
            terms->minimumValueOfNode(kSecondTermNode) < kSmallestSecondTerm)
            return false;
        // No task to fill, or an operation the term generator has no terms for: nothing is made.
        // Tasks are judged as sums or differences only, so other operations are refused too.
        const ArithmeticOperation operation = config.arithmeticOperation();
        if (config.exerciseCount() == 0 ||
            (operation != ArithmeticOperation::Addition && operation != ArithmeticOperation::Subtraction) ||
            !std::ranges::count(terms->arithmeticOperations(), operation))
            return false;
        if (!isValidSecondTerm(terms->limitingFormula(kSecondTermNode)))
            return false;
        // Limits the term generator would have to repair are refused; the graph keeps the carries
        // its range can reach, as every draw does.
        GraphBasedDrillforge graph(operation, terms->configForArOpConst(operation));
        if (!graph.ensureConfigurationValid())
            return false;
        return someTaskMeets(graph, std::min(terms->numberSpace(), graph.limitConfig().minMaxRange.max));
    } catch (const std::exception&) {
        return false;
    }
}

bool PartialWrittenMethodDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        JXV_THROW(BaseException, "PartialWrittenMethodExercise has no configuration");
    // Settings that need repair are refused settings, and those make no exercise.
    if (!validateConfiguration(*config))
        return false;
    exercise->ensureElements();
    if (computeValues(*exercise) && validateValues(*exercise))
        return true;
    // The draws missed: the seeds the check filled from fill again (the tasks' earlier values play
    // no part in a draw).
    const GraphDrawBudget budget(GraphBasedGeneratorComponent::kDrawBudget);
    return trialSeeds::fillsFromATrialSeed([&] { return computeValues(*exercise) && validateValues(*exercise); });
}

bool PartialWrittenMethodDrillforge::computeValues(IKindExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "PartialWrittenMethodExercise has no configuration");
    if (!isValidSecondTerm(termsOf(*config).limitingFormula(kSecondTermNode)))
        return false;
    // Keyed: every draw of the call looks its term up among all earlier ones.
    std::set<GraphBasedGeneratorComponent::ExerciseResult> used;
    const GraphBasedGeneratorComponent component;
    // One budget for all tasks: fifty tasks must not take fifty times as long as one may. A caller
    // that tries several seeds opens one for all of them.
    std::optional<GraphDrawBudget> budget;
    if (!GraphDrawBudget::isOpen())
        budget.emplace(GraphBasedGeneratorComponent::kDrawBudget);
    const std::uint64_t count = config->exerciseCount();
    std::set<std::pair<int, int>> accepted;
    const auto setTask = [&](std::uint64_t i, int first, int second) {
        const auto task = exercise.getSingleExerciseElement(static_cast<std::size_t>(i));
        if (!task)
            JXV_THROW(BaseException, "PartialWrittenMethodExercise: cell " + std::to_string(i) +
                                         " is no partial written task");
        task->setLeftValue(first);
        task->setRightValue(second);
        accepted.insert({first, second});
    };
    // The draws missed: the rest of the tasks come from the tasks the limits admit, in random order.
    const auto fillRest = [&](std::uint64_t from) {
        const ArithmeticOperation operation = config->arithmeticOperation();
        GraphBasedDrillforge graph(operation, termsOf(*config).configForArOpConst(operation));
        if (!graph.ensureConfigurationValid())
            return false;
        std::minstd_rand engine(static_cast<std::uint32_t>(MathUtils::randomValue(1, 2147483646)));
        TaskPool pool = taskPool(graph, std::min(termsOf(*config).numberSpace(), graph.limitConfig().minMaxRange.max),
                                 static_cast<std::size_t>(count) + accepted.size(), engine);
        for (std::size_t k = pool.tasks.size(); k > 1; --k)
            std::swap(pool.tasks[k - 1], pool.tasks[static_cast<std::size_t>(engine() % k)]);
        for (const auto& [first, second] : pool.tasks) {
            if (from == count)
                break;
            if (accepted.count({first, second}) == 0)
                setTask(from++, first, second);
        }
        return from == count;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        for (int counter = 0;; ++counter) {
            const auto term = component.newResultExcluding(termsOf(*config), config->arithmeticOperation(), used, nullptr);
            // Terms this hard to meet are not worth more draws.
            if (GraphDrawBudget::spent())
                return fillRest(i);
            if (!term.values.isValid()) {
                if (counter < kInvalidTermDraws)
                    continue;
                return fillRest(i);
            }
            const int first = term.values.at(0).toInt();
            const int second = term.values.at(1).toInt();
            used.insert(term);
            if (!isValidSecondTerm(second)) {
                if (counter == kDrawsPerTask - 1)
                    return fillRest(i);
                continue;
            }
            // A search that gave up may hand back an earlier task.
            if (accepted.count({first, second}) != 0)
                return fillRest(i);
            setTask(i, first, second);
            break;
        }
    }
    return true;
}

bool PartialWrittenMethodDrillforge::validateValues(const IKindExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config || !config->graphBasedExerciseConfig())
        return false;
    const std::uint64_t count = config->exerciseCount();
    if (exercise.getElementCount() != count)
        return false;
    const std::int64_t numberSpace = config->graphBasedExerciseConfig()->numberSpace();
    const bool addition = config->arithmeticOperation() == ArithmeticOperation::Addition;
    std::vector<std::shared_ptr<const exercise::ISinglePartialWrittenMethodExercise>> tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task)
            return false;
        const std::int64_t left = task->getLeftValue();
        const std::int64_t right = task->getRightValue();
        const std::int64_t result = addition ? left + right : left - right;
        if (left < 0 || left > numberSpace || right < kSmallestSecondTerm || right > numberSpace || result < 0 ||
            result > numberSpace)
            return false;
        tasks.push_back(task);
    }
    for (std::size_t i = 0; i < tasks.size(); ++i)
        for (std::size_t j = i + 1; j < tasks.size(); ++j)
            if (tasks[i]->hasEqualValues(*tasks[j]))
                return false;
    return true;
}

std::shared_ptr<PartialWrittenMethodDrillforge::IKindExercise>
PartialWrittenMethodDrillforge::generateAdjustedExercise(const Config& config, const IKindExercise& exercise) const
{
    try {
        const auto current = exercise.actualConfig();
        auto copy = std::make_shared<Config>(config);
        if (current && *current == *copy)
            return exercise.clone();
        if (!validateConfiguration(*copy))
            return nullptr;
        return regenerate(*copy, exercise);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace JXV::generator
