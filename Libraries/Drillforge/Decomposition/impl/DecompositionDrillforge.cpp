#include <Drillforge/Decomposition/DecompositionDrillforge.h>

#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/Resolver/DecompositionExerciseResolver.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <vector>
#include <string>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::GraphBasedExerciseConfig;
using Index = DecompositionExerciseDataStructures::DecExValueIndex;
using Scheme = exercise::DecompositionExerciseConfig::VisibilityScheme;
using Int64 = std::int64_t;

namespace {

constexpr std::array<DecadicOverrunLevel, 3> kLevels{DecadicOverrunLevel::Ten, DecadicOverrunLevel::Hundred,
                                                     DecadicOverrunLevel::Thousand};

bool isModelLevel(DecadicOverrunLevel level)
{
    return std::find(kLevels.begin(), kLevels.end(), level) != kLevels.end();
}

exercise::DecompositionExerciseConfig& configOf(exercise::IDecompositionExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "DecompositionExercise has no configuration");
    return *config;
}

const exercise::DecompositionExerciseConfig& configOf(const exercise::IDecompositionExercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "DecompositionExercise has no configuration");
    return *config;
}

GraphBasedExerciseConfig& activeOf(const exercise::DecompositionExerciseConfig& config)
{
    const auto active = config.activeGenCompConfig();
    if (!active)
        JXV_THROW(BaseException, "DecompositionExerciseConfig has no term configuration for its operation");
    return *active;
}

void setLevel(exercise::DecompositionExerciseConfig& config, DecadicOverrunLevel level)
{
    config.setOverrunLevel(level);
    for (const DecadicOverrunLevel each : kLevels)
        config.updateOverrunState(each);
}

// The number space, the three relations and the boundary the level gives; true for cells that
// keep them all.
bool keepsRelations(ArithmeticOperation op, DecadicOverrunLevel level, Int64 space, const std::array<Int64, 6>& v)
{
    if (std::any_of(v.begin(), v.end(), [space](Int64 value) { return (value < 0 ? -value : value) > space; }))
        return false;
    const auto [F, R, I, S, P, Q] = v;
    if (op == ArithmeticOperation::Addition) {
        if (!(F <= I && I <= R && S + F == R && P + F == I && Q + I == R))
            return false;
    } else if (op == ArithmeticOperation::Subtraction) {
        if (!(F >= I && I >= R && F - S == R && F - P == I && I - Q == R))
            return false;
    } else {
        return false;
    }
    if (!isModelLevel(level))
        return false;
    resolver::DecompositionExerciseResolver boundary(op);
    boundary.setOverrunLevel(static_cast<int>(level));
    return boundary.validate({std::to_string(F), std::to_string(R), std::to_string(I)});
}

unsigned position(Index index)
{
    return static_cast<unsigned>(static_cast<int>(index));
}

// What ensureValidConfiguration would repair, read without copying the configuration.
bool needsRepair(const exercise::DecompositionExerciseConfig& config)
{
    const Int64 space = activeOf(config).numberSpace();
    const DecadicOverrunLevel level = config.overrunLevel();
    return space < DecompositionDrillforge::kSmallestNumberSpace || space > DecompositionDrillforge::kLargestNumberSpace ||
           !isModelLevel(level) || (level != DecadicOverrunLevel::Ten && space <= 100) ||
           (level == DecadicOverrunLevel::Thousand && space <= 1000);
}

// What every exercise of the configuration needs: an operation whose cells validate, a nested
// configuration the term generator draws from (an inactive one gives no term) and a scheme that
// gives some cells.
bool makesDecompositions(const exercise::DecompositionExerciseConfig& config)
{
    const ArithmeticOperation op = config.arithmeticOperation();
    const auto scheme = static_cast<int>(config.visibilityScheme());
    return (op == ArithmeticOperation::Addition || op == ArithmeticOperation::Subtraction) &&
           activeOf(config).isActive() && scheme >= static_cast<int>(Scheme::OperandResultIntermediate) &&
           scheme <= static_cast<int>(Scheme::ResultAndParts);
}

// The exercise's cells keep the relations, the number space and the twenty rule; its term settings
// are checked too. Just computed cells passed the relations and the term settings passed the draw's
// check, so neither is read again then.
bool valuesKeepRules(const exercise::IDecompositionExercise& exercise, bool justComputed)
{
    const exercise::DecompositionExerciseConfig& config = configOf(exercise);
    const GraphBasedExerciseConfig& active = activeOf(config);
    const ArithmeticOperation op = config.arithmeticOperation();
    std::array<Int64, 6> v{};
    for (unsigned i = 0; i < v.size(); ++i)
        v[i] = exercise.numberValue(i);
    if (!justComputed && !keepsRelations(op, config.overrunLevel(), active.numberSpace(), v))
        return false;
    // Single-digit first operands must not pass the twenty by more than nine.
    const Int64 F = v[position(Index::FirstOperand)];
    const Int64 R = v[position(Index::Result)];
    if (op == ArithmeticOperation::Addition && F <= 9 && F + 9 < R && R <= 20)
        return false;
    const GraphBasedGeneratorComponent component;
    return (justComputed || component.isConfigurationValid(active, op)) &&
           component.areAllFormulasInNumberSpace(active, op);
}

} // namespace

std::array<DecExRelation, 4> DecompositionDrillforge::relations()
{
    return {DecExRelation{Index::FirstOperand, Index::SecondOperand, Index::Result, false},
            DecExRelation{Index::FirstOperand, Index::FirstPart, Index::IntermediateResult, false},
            DecExRelation{Index::IntermediateResult, Index::SecondPart, Index::Result, false},
            DecExRelation{Index::FirstOperand, Index::Result, Index::IntermediateResult, true}};
}

std::array<bool, 6> DecompositionDrillforge::givenCells(Scheme scheme)
{
    // F, R, I, S, P, Q
    switch (scheme) {
    case Scheme::OperandResultIntermediate:
        return {true, true, true, false, false, false};
    case Scheme::OperandResult:
        return {true, true, false, false, false, false};
    case Scheme::BothOperands:
        return {true, false, false, true, false, false};
    case Scheme::ResultSecondOperand:
        return {false, true, false, true, false, false};
    case Scheme::OperandsIntermediate:
        return {true, false, true, true, false, false};
    case Scheme::ResultIntermediateSecond:
        return {false, true, true, true, false, false};
    case Scheme::OperandAndParts:
        return {true, false, false, false, true, true};
    case Scheme::ResultAndParts:
        return {false, true, false, false, true, true};
    default:
        return {};
    }
}

bool DecompositionDrillforge::ensureValidConfiguration(Config& config) const
{
    GraphBasedExerciseConfig& active = activeOf(config);
    bool changed = false;
    if (active.numberSpace() < kSmallestNumberSpace) {
        active.setNumberSpace(kSmallestNumberSpace);
        changed = true;
    }
    if (active.numberSpace() > kLargestNumberSpace) {
        active.setNumberSpace(kLargestNumberSpace);
        changed = true;
    }
    // A level outside the three is no divisor anything may use.
    if (!isModelLevel(config.overrunLevel())) {
        setLevel(config, DecadicOverrunLevel::Ten);
        changed = true;
    }
    if (config.overrunLevel() != DecadicOverrunLevel::Ten) {
        if (active.numberSpace() <= 100) {
            setLevel(config, DecadicOverrunLevel::Ten);
            changed = true;
        }
        if (config.overrunLevel() == DecadicOverrunLevel::Thousand && active.numberSpace() <= 1000) {
            setLevel(config, DecadicOverrunLevel::Hundred);
            changed = true;
        }
    }
    return changed;
}

bool DecompositionDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    // Settings that need repair are refused settings, and those make no exercise. The term limits are
    // checked by the first draw, which refuses them before drawing (one graph built, not two).
    try {
        if (needsRepair(configOf(*exercise)))
            return false;
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A decomposition configuration could not be checked: ") + e.what());
        return false;
    }
    exercise->ensureElements();
    if (!computeValues(*exercise))
        return false;
    computeVisibility(*exercise);
    // An exercise that breaks its own rules is a failed one, so that a new run draws again. The cells
    // and the term limits passed their checks in computeValues and nothing since changed them.
    return valuesKeepRules(*exercise, true) && validateVisibility(*exercise);
}

bool DecompositionDrillforge::computeValues(IKindExercise& exercise) const
{
    const Config& config = configOf(exercise);
    const std::array<DecExRelation, 4> table = relations();
    const GraphBasedExerciseConfig& active = activeOf(config);
    const ArithmeticOperation op = config.arithmeticOperation();
    const Int64 level = static_cast<Int64>(config.overrunLevel());
    if (!isModelLevel(config.overrunLevel()))
        JXV_THROW(BaseException, "Overrun level " + std::to_string(level) + " is none of 10, 100 and 1000");
    const GraphBasedGeneratorComponent component;

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool refused = false;
        const auto term = component.newResultIfConfigurationValid(active, op, {}, refused);
        // Limits that need repair make no term on any attempt.
        if (refused)
            return false;
        if (!term.values.isValid() || term.values.size() < 3)
            continue;
        const Int64 a = term.values[0].toInt();
        Int64 b = term.values[1].toInt();
        Int64 r = term.values[2].toInt();

        if (!config.extendedMode()) {
            const Int64 start = op == ArithmeticOperation::Addition ? a + level : a - level;
            const Int64 lower = start - start % level;
            Int64 upper = std::min<Int64>(lower + level, active.numberSpace());
            if (op == ArithmeticOperation::Addition && a < 10)
                upper = std::min(upper, a + level - 1);
            // Only an unrepaired number space near the int limits takes the ends out of int.
            const Int64 low = std::min(lower, upper);
            const Int64 high = std::max(lower, upper);
            if (low < std::numeric_limits<std::int32_t>::min() || high > std::numeric_limits<std::int32_t>::max())
                continue;
            r = low == high ? low
                            : MathUtils::randomValue(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high));
            b = a > r ? a - r : r - a;
        }

        // Rows 3, 1 and 2 in turn each find their missing cell from the two known ones; a partial
        // step that finds nothing leaves its cell at 0. Texts and values are kept by cell position.
        std::array<std::optional<std::string>, 6> texts;
        texts[position(Index::FirstOperand)] = std::to_string(a);
        texts[position(Index::Result)] = std::to_string(r);
        std::array<int, 6> found{};
        bool decomposed = true;
        for (const std::size_t row : {std::size_t(3), std::size_t(1), std::size_t(2)}) {
            const DecExRelation& relation = table[row];
            const std::array<Index, 3> cells{relation.first, relation.second, relation.third};
            std::vector<std::string> task;
            task.reserve(cells.size());
            std::optional<Index> missing;
            for (const Index cell : cells) {
                const std::optional<std::string>& text = texts[position(cell)];
                task.push_back(text ? *text : std::string());
                if (!text && !missing)
                    missing = cell;
            }
            std::unique_ptr<resolver::SimplePlaceholderExerciseResolver> solver;
            if (relation.isDecomposition) {
                auto decomposition = std::make_unique<resolver::DecompositionExerciseResolver>(op);
                decomposition->setOverrunLevel(static_cast<int>(level));
                solver = std::move(decomposition);
            } else {
                solver = std::make_unique<resolver::SimplePlaceholderExerciseResolver>(op);
            }
            if (!solver->execute(task) && relation.isDecomposition) {
                decomposed = false;
                break;
            }
            if (missing) {
                texts[position(*missing)] = solver->solutionValue();
                found[position(*missing)] = solver->solutionValueAsInt();
            }
        }
        if (!decomposed)
            continue;

        const std::array<Int64, 6> cells{a, r, found[position(Index::IntermediateResult)], b,
                                         found[position(Index::FirstPart)], found[position(Index::SecondPart)]};
        // The draw can pass the first operand (a subtraction starting below the level): such cells
        // break the task's own rules, so the attempt fails.
        if (!keepsRelations(op, config.overrunLevel(), active.numberSpace(), cells))
            continue;
        for (unsigned i = 0; i < cells.size(); ++i)
            exercise.setNumberValue(i, static_cast<int>(cells[i]));
        return true;
    }
    return false;
}

bool DecompositionDrillforge::computeVisibility(IKindExercise& exercise) const
{
    const std::array<bool, 6> given = givenCells(configOf(exercise).visibilityScheme());
    for (unsigned i = 0; i < exercise::DecompositionExercise::kCellCount; ++i)
        exercise.markNumberAsSolution(i, true);
    for (unsigned i = 0; i < exercise::DecompositionExercise::kCellCount; ++i)
        if (given[i])
            exercise.markNumberAsSolution(i, false);
    return true;
}

bool DecompositionDrillforge::validateValues(const IKindExercise& exercise) const
{
    return valuesKeepRules(exercise, false);
}

bool DecompositionDrillforge::validateVisibility(const IKindExercise& exercise) const
{
    const Scheme scheme = configOf(exercise).visibilityScheme();
    const int number = static_cast<int>(scheme);
    if (number < 1 || number > 8)
        return false;
    const std::array<bool, 6> given = givenCells(scheme);
    for (unsigned i = 0; i < exercise::DecompositionExercise::kCellCount; ++i)
        if (exercise.isNumberSolution(i) == given[i])
            return false;
    return true;
}

bool DecompositionDrillforge::validateConfiguration(const Config& config) const
{
    try {
        return !needsRepair(config) && makesDecompositions(config) &&
               GraphBasedGeneratorComponent().isConfigurationValid(activeOf(config), config.arithmeticOperation());
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A decomposition configuration could not be checked: ") + e.what());
        return false;
    }
}

std::shared_ptr<exercise::IDecompositionExercise> DecompositionDrillforge::generateAdjustedExercise(
    const Config& config, const IKindExercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        const std::shared_ptr<Config> wanted = cloneConfig(config);
        if (old == *wanted)
            return exercise.clone();
        if (!validateConfiguration(*wanted))
            return nullptr;
        if (exercise.getElementCount() == exercise::DecompositionExercise::kCellCount) {
            if (wanted->visibilityScheme() == old.visibilityScheme()) {
                std::shared_ptr<IKindExercise> result = exercise.clone();
                result->ensureElements();
                *result->actualConfig() = *wanted;
                if (!computeValues(*result) || !validate(*result))
                    result->clearAndReserveElements(0);
                return result;
            }
            Config onlySchemeChanged(*wanted);
            onlySchemeChanged.setVisibilityScheme(old.visibilityScheme());
            if (old == onlySchemeChanged) {
                std::shared_ptr<IKindExercise> result = exercise.clone();
                result->ensureElements();
                *result->actualConfig() = *wanted;
                computeVisibility(*result);
                if (!validate(*result))
                    result->clearAndReserveElements(0);
                return result;
            }
        }
        return regenerate(*wanted, exercise);
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A decomposition could not be adjusted: ") + e.what());
        return nullptr;
    }
}

} // namespace JXV::generator
