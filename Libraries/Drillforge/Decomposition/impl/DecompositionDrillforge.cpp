#include <Drillforge/Decomposition/DecompositionDrillforge.h>

#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/GraphBased/IGraphGeneratorNode.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/Resolver/DecompositionExerciseResolver.h>
#include <Drillforge/impl/FormulaTerms.h>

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
using Cells = std::array<Int64, 6>;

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

// The number space and the three relations; true for cells that keep them.
bool keepsArithmetic(ArithmeticOperation op, Int64 space, const Cells& v)
{
    if (std::any_of(v.begin(), v.end(), [space](Int64 value) { return (value < 0 ? -value : value) > space; }))
        return false;
    const auto [F, R, I, S, P, Q] = v;
    if (op == ArithmeticOperation::Addition)
        return F <= I && I <= R && S + F == R && P + F == I && Q + I == R;
    if (op == ArithmeticOperation::Subtraction)
        return F >= I && I >= R && F - S == R && F - P == I && I - Q == R;
    return false;
}

// The number space, the three relations and the boundary the level gives; true for cells that
// keep them all.
bool keepsRelations(ArithmeticOperation op, DecadicOverrunLevel level, Int64 space, const Cells& v)
{
    if (!keepsArithmetic(op, space, v) || !isModelLevel(level))
        return false;
    resolver::DecompositionExerciseResolver boundary(op);
    boundary.setOverrunLevel(static_cast<int>(level));
    return boundary.validate({std::to_string(v[0]), std::to_string(v[1]), std::to_string(v[2])});
}

// Single-digit first operands must not pass the twenty by more than nine.
bool keepsTwentyRule(ArithmeticOperation op, const Cells& v)
{
    const Int64 F = v[0];
    const Int64 R = v[1];
    return !(op == ArithmeticOperation::Addition && F <= 9 && F + 9 < R && R <= 20);
}

bool formulasInNumberSpace(const GraphBasedExerciseConfig& active, ArithmeticOperation op)
{
    // Without a formula there is nothing to test.
    return !active.hasSpecificArOpAnyFormulaSet(op) ||
           GraphBasedGeneratorComponent().areAllFormulasInNumberSpace(active, op);
}

// The range the result is drawn from when only the first operand comes from the term.
std::pair<Int64, Int64> resultRange(ArithmeticOperation op, Int64 level, Int64 space, Int64 a)
{
    const Int64 start = op == ArithmeticOperation::Addition ? a + level : a - level;
    const Int64 lower = start - start % level;
    Int64 upper = std::min<Int64>(lower + level, space);
    if (op == ArithmeticOperation::Addition && a < 10)
        upper = std::min(upper, a + level - 1);
    return {std::min(lower, upper), std::max(lower, upper)};
}

// The operand a partial step x op ? = y needs, as the plain resolver finds it: 0 when it leaves int
// (and for operations other than the two, whose cells never pass).
Int64 stepOperand(ArithmeticOperation op, Int64 x, Int64 y)
{
    const Int64 operand = op == ArithmeticOperation::Addition ? y - x : op == ArithmeticOperation::Subtraction ? x - y : 0;
    return operand < std::numeric_limits<int>::min() || operand > std::numeric_limits<int>::max() ? 0 : operand;
}

// The cells of a first operand a and a result r: the boundary passed between them, found by the
// boundary resolver, and the two parts of the second operand, one per partial step; nothing when
// the resolver finds no boundary or the cells break the task's own rules (a subtraction whose
// result was drawn past its first operand, say).
std::optional<Cells> decomposition(ArithmeticOperation op, Int64 level, Int64 space, Int64 a, Int64 b, Int64 r)
{
    std::string first = std::to_string(a);
    std::string result = std::to_string(r);
    resolver::DecompositionExerciseResolver boundary(op);
    boundary.setOverrunLevel(static_cast<int>(level));
    if (!boundary.execute({first, result, std::string()}))
        return std::nullopt;
    const Int64 I = boundary.solutionValueAsInt();
    const Cells cells{a, r, I, b, stepOperand(op, a, I), stepOperand(op, I, r)};
    if (!keepsArithmetic(op, space, cells) ||
        !boundary.validate({std::move(first), std::move(result), boundary.solutionValue()}))
        return std::nullopt;
    return cells;
}

// One attempt on a drawn term: unless extended, the result is drawn anew past the next boundary.
std::optional<Cells> decomposedTerm(ArithmeticOperation op, bool extended, Int64 level, Int64 space,
                                    const exercise::VariantValueList& values)
{
    const Int64 a = values[0].toInt();
    if (extended)
        return decomposition(op, level, space, a, values[1].toInt(), values[2].toInt());
    // The term's second operand and result give way to a result drawn past the boundary.
    const auto [low, high] = resultRange(op, level, space, a);
    // Only an unrepaired number space near the int limits takes the ends out of int.
    if (low < std::numeric_limits<std::int32_t>::min() || high > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const Int64 r =
        low == high ? low : MathUtils::randomValue(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high));
    return decomposition(op, level, space, a, a > r ? a - r : r - a, r);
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

// The exercise's cells keep the relations, the number space and the twenty rule, and its term
// settings need no repair and keep their formulas in the number space.
bool valuesKeepRules(const exercise::IDecompositionExercise& exercise)
{
    const exercise::DecompositionExerciseConfig& config = configOf(exercise);
    const GraphBasedExerciseConfig& active = activeOf(config);
    const ArithmeticOperation op = config.arithmeticOperation();
    Cells v{};
    for (unsigned i = 0; i < v.size(); ++i)
        v[i] = exercise.numberValue(i);
    return keepsRelations(op, config.overrunLevel(), active.numberSpace(), v) && keepsTwentyRule(op, v) &&
           GraphBasedGeneratorComponent().isConfigurationValid(active, op) && formulasInNumberSpace(active, op);
}

// The limits the further attempts draw from: the term is asked for what the decomposition needs of
// it, a first operand above the level for a subtraction (below it the boundary lies at 0), a
// result at or above the level for an extended addition. Any other case keeps its limits.
GraphBasedExerciseConfig targetedLimits(const exercise::DecompositionExerciseConfig& config, Int64 level)
{
    GraphBasedExerciseConfig limits = activeOf(config);
    const Int64 space = limits.numberSpace();
    const auto raise = [&limits](int node, Int64 least) {
        if (limits.minimumValueOfNode(node) < least)
            limits.setMinimumValueOfNode(node, static_cast<int>(least));
    };
    if (config.arithmeticOperation() == ArithmeticOperation::Subtraction && level + 1 <= space)
        raise(0, level + 1);
    else if (config.arithmeticOperation() == ArithmeticOperation::Addition && config.extendedMode() && level <= space)
        raise(2, level);
    return limits;
}

// The six cells of one generation: the five attempts on terms of the active limits, then, when the
// term generator drew terms that none of them could use, further attempts on targeted terms within
// a bounded number of draws. Nothing when no attempt succeeds.
std::optional<Cells> drawnCells(const exercise::DecompositionExerciseConfig& config)
{
    const GraphBasedExerciseConfig& active = activeOf(config);
    const ArithmeticOperation op = config.arithmeticOperation();
    const Int64 level = static_cast<Int64>(config.overrunLevel());
    if (!isModelLevel(config.overrunLevel()))
        JXV_THROW(BaseException, "Overrun level " + std::to_string(level) + " is none of 10, 100 and 1000");
    const Int64 space = active.numberSpace();
    const bool extended = config.extendedMode();
    const GraphBasedGeneratorComponent component;

    bool drewNothing = false;
    for (int attempt = 0; attempt < DecompositionDrillforge::kAttempts; ++attempt) {
        bool refused = false;
        const auto term = component.newResultIfConfigurationValid(active, op, {}, refused);
        // Limits that need repair make no term on any attempt.
        if (refused)
            return std::nullopt;
        if (!term.values.isValid() || term.values.size() < 3) {
            drewNothing = true;
            continue;
        }
        if (auto cells = decomposedTerm(op, extended, level, space, term.values))
            return cells;
    }
    // A term search that found nothing spent its draws; narrower limits would find less.
    if (drewNothing)
        return std::nullopt;

    const GraphBasedExerciseConfig targeted = targetedLimits(config, level);
    std::optional<GraphDrawBudget> budget;
    if (!GraphDrawBudget::isOpen())
        budget.emplace(DecompositionDrillforge::kFurtherDraws);
    for (int attempt = 0; attempt < DecompositionDrillforge::kFurtherAttempts && !GraphDrawBudget::spent(); ++attempt) {
        const auto term = component.newResult(targeted, op, {}, nullptr);
        if (!term.values.isValid() || term.values.size() < 3)
            return std::nullopt;
        // Unlike the five, these attempts go on past cells that the twenty rule turns down.
        const auto cells = decomposedTerm(op, extended, level, space, term.values);
        if (cells && keepsTwentyRule(op, *cells))
            return cells;
    }
    return std::nullopt;
}

// Whether the decomposition can use a term at all: in extended mode the term itself, otherwise its
// first operand with a result from either end of the range the result is drawn from (where some
// result of the range serves, an end does: the boundary below or above the first operand).
bool usableTerm(ArithmeticOperation op, bool extended, Int64 level, Int64 space, Int64 a, Int64 b, Int64 r)
{
    if (extended) {
        const auto cells = decomposition(op, level, space, a, b, r);
        return cells && keepsTwentyRule(op, *cells);
    }
    const auto [low, high] = resultRange(op, level, space, a);
    for (const Int64 result : {low, high}) {
        const auto cells = decomposition(op, level, space, a, a > result ? a - result : result - a, result);
        if (cells && keepsTwentyRule(op, *cells))
            return true;
    }
    return false;
}

// Terms the search tests against the limits at most before it answers "maybe".
constexpr int kMaxTermTests = 20000;

// The values each of the three nodes may take: its range, and the values its formula admits
// where it has one (none listed when too many).
struct NodeRanges
{
    std::array<Int64, 3> lows{};
    std::array<Int64, 3> highs{};
    std::array<std::optional<std::vector<int>>, 3> lists;
};

// False when a node's formula admits no value of its range.
bool readNodeRanges(const exercise::GraphBasedExerciseConfig::LimitConfig& limits, NodeRanges& ranges)
{
    auto& [lows, highs, lists] = ranges;
    for (std::size_t node = 0; node < 3; ++node) {
        lows[node] = std::max(limits.minimumValueOfNode(static_cast<int>(node)), 0);
        highs[node] = limits.minMaxRange.max;
        if (limits.limitingFormulas[node].empty() || lows[node] > highs[node])
            continue;
        lists[node] = formulaTerms::candidates(limits.limitingFormulas[node], static_cast<int>(lows[node]),
                                               static_cast<int>(highs[node]));
        if (lists[node] && !lists[node]->empty()) {
            lows[node] = lists[node]->front();
            highs[node] = lists[node]->back();
        } else if (lists[node]) {
            return false;
        }
    }
    return true;
}

// a + b = c, or a = b + c for a subtraction: each range bounds the others.
void narrowByOperation(NodeRanges& ranges, ArithmeticOperation op)
{
    auto& lows = ranges.lows;
    auto& highs = ranges.highs;
    const std::size_t sum = op == ArithmeticOperation::Addition ? 2 : 0;
    const std::size_t part1 = op == ArithmeticOperation::Addition ? 0 : 1;
    const std::size_t part2 = op == ArithmeticOperation::Addition ? 1 : 2;
    for (int pass = 0; pass < 3; ++pass) {
        lows[sum] = std::max(lows[sum], lows[part1] + lows[part2]);
        highs[sum] = std::min(highs[sum], highs[part1] + highs[part2]);
        lows[part1] = std::max(lows[part1], lows[sum] - highs[part2]);
        highs[part1] = std::min(highs[part1], highs[sum] - lows[part2]);
        lows[part2] = std::max(lows[part2], lows[sum] - highs[part1]);
        highs[part2] = std::min(highs[part2], highs[sum] - lows[part1]);
    }
}

// False only when no term of the limits serves a decomposition: the limits' digit formulas, node
// minima and overrun states leave none, or none crosses the boundary the way the task needs. The
// ranges of the three numbers narrow each other through the operation first; the search then walks
// the values of two of them and works out the third. Where that is more than a bounded number of
// pairs or of term tests it answers "maybe" (true).
bool someTermServes(const exercise::DecompositionExerciseConfig& config)
{
    const GraphBasedExerciseConfig& active = activeOf(config);
    const ArithmeticOperation op = config.arithmeticOperation();
    if (op != ArithmeticOperation::Addition && op != ArithmeticOperation::Subtraction)
        return true;
    const auto& limits = active.configForArOpConst(op);
    const Int64 level = static_cast<Int64>(config.overrunLevel());
    NodeRanges ranges;
    if (!readNodeRanges(limits, ranges))
        return false;
    narrowByOperation(ranges, op);
    auto& [lows, highs, lists] = ranges;
    std::array<Int64, 3> counts{};
    for (std::size_t node = 0; node < 3; ++node) {
        if (lows[node] > highs[node])
            return false;
        counts[node] = highs[node] - lows[node] + 1;
        if (lists[node]) {
            auto& list = *lists[node];
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](int value) { return value < lows[node] || value > highs[node]; }),
                       list.end());
            if (list.empty())
                return false;
            counts[node] = static_cast<Int64>(list.size());
        } else if (!limits.limitingFormulas[node].empty()) {
            counts[node] = formulaTerms::kMaxPairs + 1;
        }
    }
    std::optional<std::pair<std::size_t, std::size_t>> best;
    Int64 fewest = formulaTerms::kMaxPairs + 1;
    for (const auto& [i, j] : {std::pair<std::size_t, std::size_t>{0, 1}, {0, 2}, {1, 2}}) {
        if (counts[i] * counts[j] < fewest) {
            fewest = counts[i] * counts[j];
            best = {i, j};
        }
    }
    if (!best)
        return true;
    for (const std::size_t node : {best->first, best->second}) {
        if (lists[node])
            continue;
        lists[node].emplace();
        for (Int64 value = lows[node]; value <= highs[node]; ++value)
            lists[node]->push_back(static_cast<int>(value));
    }
    // A subtraction serves from a large first operand on: its terms are met first from the top.
    if (op == ArithmeticOperation::Subtraction)
        for (const std::size_t node : {best->first, best->second})
            std::reverse(lists[node]->begin(), lists[node]->end());
    const auto integer = [](Int64 value) {
        return exercise::VariantValue(exercise::NumberType::Integer, std::to_string(value));
    };
    const std::size_t missing = 3 - best->first - best->second;
    int tests = 0;
    for (const int first : *lists[best->first]) {
        for (const int second : *lists[best->second]) {
            std::array<Int64, 3> t{};
            t[best->first] = first;
            t[best->second] = second;
            if (op == ArithmeticOperation::Addition)
                t[missing] = missing == 2 ? t[0] + t[1] : t[2] - t[1 - missing];
            else
                t[missing] = missing == 0 ? t[1] + t[2] : missing == 1 ? t[0] - t[2] : t[0] - t[1];
            if (t[missing] < lows[missing] || t[missing] > highs[missing] ||
                !FormulaBasedNumber::admits(static_cast<int>(t[missing]), limits.limitingFormulas[missing]))
                continue;
            if (++tests > kMaxTermTests)
                return true;
            const exercise::VariantValueList term{integer(t[0]), integer(t[1]), integer(t[2])};
            if (GraphBasedDrillforge::isValidResult(term, op, limits) &&
                usableTerm(op, config.extendedMode(), level, active.numberSpace(), t[0], t[1], t[2]))
                return true;
        }
    }
    return false;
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
    // checked by the first draw, which refuses them before drawing (one graph built, not two). Digit
    // formulas that leave no term the task can use are refused before any draw too.
    const Config* config = nullptr;
    bool formulas = false;
    try {
        config = &configOf(*exercise);
        if (needsRepair(*config))
            return false;
        formulas = activeOf(*config).hasSpecificArOpAnyFormulaSet(config->arithmeticOperation());
        if (formulas && !someTermServes(*config))
            return false;
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A decomposition configuration could not be checked: ") + e.what());
        return false;
    }
    exercise->ensureElements();
    const std::optional<Cells> cells = drawnCells(*config);
    if (!cells)
        return false;
    writeCells(*exercise, *cells);
    computeVisibility(*exercise);
    // An exercise that breaks its own rules is a failed one, so that a new run draws again. The cells
    // just passed the relations and the term limits the draw's check; the marks just set are those of
    // the scheme, which validate when it gives cells at all. Without formulas there are none to test.
    const ArithmeticOperation op = config->arithmeticOperation();
    const auto scheme = static_cast<int>(config->visibilityScheme());
    return keepsTwentyRule(op, *cells) && (!formulas || formulasInNumberSpace(activeOf(*config), op)) &&
           scheme >= 1 && scheme <= 8;
}

bool DecompositionDrillforge::computeValues(IKindExercise& exercise) const
{
    const std::optional<Cells> cells = drawnCells(configOf(exercise));
    if (!cells)
        return false;
    writeCells(exercise, *cells);
    return true;
}

void DecompositionDrillforge::writeCells(IKindExercise& exercise, const std::array<std::int64_t, 6>& cells)
{
    for (unsigned i = 0; i < cells.size(); ++i)
        exercise.setNumberValue(i, static_cast<int>(cells[i]));
}

bool DecompositionDrillforge::computeVisibility(IKindExercise& exercise) const
{
    // Each cell becomes a solution and a given one is given back; the cells do not depend on each
    // other, so one pass does both.
    const std::array<bool, 6> given = givenCells(configOf(exercise).visibilityScheme());
    for (unsigned i = 0; i < exercise::DecompositionExercise::kCellCount; ++i) {
        exercise.markNumberAsSolution(i, true);
        if (given[i])
            exercise.markNumberAsSolution(i, false);
    }
    return true;
}

bool DecompositionDrillforge::validateValues(const IKindExercise& exercise) const
{
    return valuesKeepRules(exercise);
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
               GraphBasedGeneratorComponent().isConfigurationValid(activeOf(config), config.arithmeticOperation()) &&
               someTermServes(config);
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
