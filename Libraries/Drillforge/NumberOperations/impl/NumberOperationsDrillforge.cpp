#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/NumberOperations/impl/ComputationVisitors.h>
#include <Drillforge/NumberOperations/impl/SingleNumberOperationsExercise.h>

#include <Drillforge/DataStructures.h>
#include <Drillforge/GraphBased/GraphBasedDrillforge.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/FormulaTerms.h>
#include <Drillforge/impl/TrialSeeds.h>

#include <Exercise/VariantValueList.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace JXV::generator {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunLevel;
using exercise::DecadicOverrunStatus;
using exercise::GraphBasedExerciseConfig;
using exercise::ISingleNumberOperationsExercise;
using exercise::MulDivNumberSpaceType;
using exercise::OperandSign;
using exercise::SingleNumberOperationsExercise;
using NumberOperationsDataStructures::ExerciseIndex;
using NumberOperationsDataStructures::ExerciseIterator;
using Advantage = NumberOperationsDrillforge::Config::ComputationalAdvantage;
using Scheme = NumberOperationsDrillforge::Config::VisibilityScheme;
using Flags = NumberOperationsDrillforge::Config::ArithmeticOperationFlags;
using Task = NumberOperationsDrillforge::Task;

namespace {

bool hasBit(const NumberOperationsDrillforge::Config& config, Flags bit)
{
    return (static_cast<std::int32_t>(config.arithmeticOperationFlags()) & bit) != 0;
}

bool equalTermConfigs(const std::shared_ptr<const GraphBasedExerciseConfig>& a,
                      const std::shared_ptr<const GraphBasedExerciseConfig>& b)
{
    return a && b ? *a == *b : !a && !b;
}

const NumberOperationsDrillforge::Config& configOf(const NumberOperationsDrillforge::Exercise& exercise)
{
    const auto config = exercise.actualConfig();
    if (!config)
        JXV_THROW(BaseException, "NumberOperationsExercise has no configuration");
    return *config;
}

std::shared_ptr<ISingleNumberOperationsExercise> taskAt(NumberOperationsDrillforge::Exercise& exercise,
                                                        std::size_t index)
{
    auto task = exercise.getSingleExerciseElement(index);
    if (!task)
        JXV_THROW(BaseException, "NumberOperationsExercise: cell " + std::to_string(index) + " is not a task");
    return task;
}

std::shared_ptr<const ISingleNumberOperationsExercise> taskAt(const NumberOperationsDrillforge::Exercise& exercise,
                                                              std::size_t index)
{
    auto task = exercise.getSingleExerciseElement(index);
    if (!task)
        JXV_THROW(BaseException, "NumberOperationsExercise: cell " + std::to_string(index) + " is not a task");
    return task;
}

std::shared_ptr<exercise::IElement> newTask(const Task& result)
{
    auto task = std::make_shared<SingleNumberOperationsExercise>();
    task->setExerciseResult(result);
    return task;
}

// Which number of a task is to be found: 1 the result, 2 the left operand, 3 the right operand. A
// factor next to a 0, or a divisor beside a quotient of 0, could be any number: the result is found
// instead.
int answerableTarget(const Task& task, int target)
{
    const OperandSign sign = task.operand.value.sign;
    if (sign == OperandSign::Multiply) {
        if ((target == 2 && task.operand.value.absoluteValue == 0) || (target == 3 && task.firstValue.value == 0))
            return 1;
    } else if (sign == OperandSign::Divide) {
        if (target == 3 && task.result.value == 0)
            return 1;
    }
    return target;
}

// The smallest number space at which generation counts the hundreds carry rule.
constexpr int kHundredsRuleFrom = 111;

// a op b = c holds (a remainder only on a division, below the divisor).
bool isArithmeticRight(const Task& task)
{
    const std::int64_t a = task.firstValue.value;
    const std::int64_t b = task.operand.value.absoluteValue;
    const std::int64_t c = task.result.value;
    const OperandSign sign = task.operand.value.sign;
    if (task.remainder && sign != OperandSign::Divide)
        return false;
    switch (sign) {
    case OperandSign::Add:
        return a + b == c;
    case OperandSign::Subtract:
        return a - b == c;
    case OperandSign::Multiply:
        return a * b == c;
    case OperandSign::Divide: {
        const std::int64_t r = task.remainder ? task.remainder->value : 0;
        return b > 0 && r >= 0 && r < b && a == c * b + r;
    }
    default:
        return false;
    }
}

// The rules one task of a set must keep: it is no placeholder, its arithmetic is right, its values
// lie in their term configuration's range, and it keeps the carry rules of the series (the carry a
// series asks for is checked on the set's first task only, first says whether task is that one).
bool taskHolds(const Task& task, const NumberOperationsDrillforge::Config& config, bool first)
{
    if (task.markedAsInvalid)
        return false;
    const GraphBasedExerciseConfig& addSub = *config.genCompAddSubConfig();
    const GraphBasedExerciseConfig& mulDiv = *config.genCompMulDivConfig();
    const Advantage advantage = config.compAdvantage();
    const OperandSign sign = task.operand.value.sign;
    const bool isAddSub = sign == OperandSign::Add || sign == OperandSign::Subtract;
    if (!task.markedAsHidden) {
        if (!isArithmeticRight(task))
            return false;
        if (!isAddSub) {
            int minimum = 0;
            int maximum = 200;
            if (mulDiv.mulDivNumSpaceType() != MulDivNumberSpaceType::TimesTable) {
                maximum = mulDiv.numberSpace();
                minimum = !mulDiv.zeroValuesAllowed() && mulDiv.numberSpace() >= 8 ? 1 : 0;
            }
            if (!task.allValuesInRange(minimum, maximum))
                return false;
        } else {
            int minimum = addSub.zeroValuesAllowed() ? 0 : 1;
            if (sign == OperandSign::Subtract && advantage == Advantage::Neighbor && addSub.numberSpace() < 11)
                minimum = 0;
            if (!task.allValuesInRange(minimum, addSub.numberSpace()))
                return false;
        }
    }
    if (!isAddSub)
        return true;
    const ArithmeticOperation operation = DataStructures::arithmeticOperationForOperandSign(sign);
    if ((advantage == Advantage::Neighbor || advantage == Advantage::Analogies) && addSub.isOverrunStateSetForAnyLevel() &&
        addSub.numOverrunLimitationsSet() == 1) {
        for (const int position : GraphBasedGeneratorDataStructures::supportedDigitsForOverrunRestrictions()) {
            const DecadicOverrunLevel level = DataStructures::overrunLevelForDigitPos(position);
            const DecadicOverrunStatus status = addSub.overrunState(level);
            if (status == DecadicOverrunStatus::Random)
                continue;
            ArithmeticOperation termOperation = operation;
            const exercise::VariantValueList term =
                exercise::VariantValueList::fromValueResultSet(task.toValueSet(), termOperation);
            if (term.size() < 2)
                return false;
            const int a = term[0].toInt();
            const int b = term[1].toInt();
            if (!GraphBasedGeneratorDataStructures::hasDigitAtPos(a, position) ||
                !GraphBasedGeneratorDataStructures::hasDigitAtPos(b, position))
                continue;
            if (status == DecadicOverrunStatus::OnlyWithoutOverrun &&
                GraphBasedGeneratorDataStructures::hasOverrunAtDigitPos(term, position, termOperation, 0))
                return false;
            if (status == DecadicOverrunStatus::OnlyWithOverrun && first &&
                !DataStructures::validateExerciseValueAgainstOverrunStatus(a, b, termOperation, level,
                                                                          DecadicOverrunStatus::OnlyWithOverrun))
                return false;
        }
    }
    // Generation heeds the hundreds rule only where the number space reaches that level.
    if (advantage == Advantage::NoAdvantage && addSub.numberSpace() >= kHundredsRuleFrom &&
        addSub.isOverrunStateSetForAnyLevel() &&
        !DataStructures::validateExerciseValueAgainstOverrunStatus(
            task.firstValue.value, task.operand.value.absoluteValue, operation, DecadicOverrunLevel::Hundred,
            config.overrunStatus(DecadicOverrunLevel::Hundred)))
        return false;
    return true;
}

// The term a position's draws missed, and the tasks the visitor makes of it.
struct WalkedTerm
{
    GraphBasedGeneratorComponent::ExerciseResult term;
    std::vector<Task> tasks;
};

// A term of operation that limits admit and that serves turns into tasks keeping the set's rules,
// walked from a random pair on, within the walk's bound: one not yet accepted where there is one,
// else a repeat, as the draws give one when nothing else is left.
std::optional<WalkedTerm> walkedTerm(const GraphBasedDrillforge::LimitConfig& limits, ArithmeticOperation operation,
                                     const std::vector<GraphBasedGeneratorComponent::ExerciseResult>& accepted,
                                     const std::function<std::optional<std::vector<Task>>(const Task&)>& serves)
{
    const bool division = operation == ArithmeticOperation::Division;
    // A quotient times its divisor is the dividend: division walks the products.
    const auto node = [division](std::size_t i) { return division ? 2 - i : i; };
    std::array<std::string, 3> formulas;
    std::array<int, 3> lows{};
    for (std::size_t i = 0; i < 3; ++i) {
        formulas[i] = limits.limitingFormulas[node(i)];
        lows[i] = limits.minimumValueOfNode(int(node(i)));
    }
    std::optional<WalkedTerm> repeat;
    std::optional<WalkedTerm> found;
    const auto visit = [&](const std::array<std::int64_t, 3>& walked) {
        const std::array<std::int64_t, 3> values{walked[node(0)], walked[node(1)], walked[node(2)]};
        if ((values[0] == 0 && values[1] == 0 && values[2] == 0) ||
            !GraphBasedDrillforge::isValidTerm(values, operation, limits))
            return false;
        GraphBasedGeneratorComponent::ExerciseResult term(
            exercise::VariantValueList{exercise::VariantValue::fromInt(int(values[0])),
                                       exercise::VariantValue::fromInt(int(values[1])),
                                       exercise::VariantValue::fromInt(int(values[2]))},
            operation);
        const bool repeated = std::find(accepted.begin(), accepted.end(), term) != accepted.end();
        if (repeated && repeat)
            return false;
        std::optional<std::vector<Task>> tasks = serves(Task::fromValueSet(term.toValueResultSet()));
        if (!tasks)
            return false;
        (repeated ? repeat : found) = WalkedTerm{std::move(term), std::move(*tasks)};
        return !repeated;
    };
    const ArithmeticOperation walkedOperation = division ? ArithmeticOperation::Multiplication : operation;
    formulaTerms::walkTerms(walkedOperation, formulas, lows, limits.minMaxRange.max, visit,
                            &MathUtils::DefaultRandomEngineProvider::instance().engine());
    return found ? found : repeat;
}

// walkedTerm under the term configuration's limits of operation as a visitor prepared them, then as
// the draws repair them (a carry the number space cannot reach dropped, say). Times tables draw
// their factors from the table's rows, which the limits do not hold: there the draws alone decide.
std::optional<WalkedTerm> walkedTerm(const GraphBasedExerciseConfig& termConfig, ArithmeticOperation operation,
                                     const std::vector<GraphBasedGeneratorComponent::ExerciseResult>& accepted,
                                     const std::function<std::optional<std::vector<Task>>(const Task&)>& serves)
{
    const bool mulDiv = operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
    if (mulDiv && termConfig.mulDivNumSpaceType() == MulDivNumberSpaceType::TimesTable)
        return std::nullopt;
    const GraphBasedDrillforge::LimitConfig& prepared = termConfig.configForArOpConst(operation);
    if (std::optional<WalkedTerm> found = walkedTerm(prepared, operation, accepted, serves))
        return found;
    GraphBasedDrillforge graph(operation, prepared);
    graph.ensureConfigurationValid();
    if (graph.limitConfig() == prepared)
        return std::nullopt;
    return walkedTerm(graph.limitConfig(), operation, accepted, serves);
}

} // namespace

NumberOperationsDrillforge::ExerciseComputationVisitor::~ExerciseComputationVisitor() = default;

NumberOperationsDrillforge::GeneratorSetupScopeSaver::GeneratorSetupScopeSaver(
    const std::shared_ptr<GraphBasedExerciseConfig>& config)
    : m_config(config), m_saved(config ? *config : GraphBasedExerciseConfig())
{
}

NumberOperationsDrillforge::GeneratorSetupScopeSaver::~GeneratorSetupScopeSaver()
{
    if (const auto config = m_config.lock())
        *config = m_saved;
}

bool NumberOperationsDrillforge::isLayoutUsable(const Config& config)
{
    if (config.numColumns() == 0 || config.numBlocksPerColumn() == 0 || config.numRowsPerBlock() == 0)
        return false;
    const auto count = config.checkedExerciseCount();
    if (!count || *count > Config::kMaxExerciseCount)
        return false;
    // Values past the table fall back to the plain visitor, which makes one row per block.
    const std::uint64_t rows = Config::rowsPerBlockFor(config.compAdvantage()).value_or(1);
    return config.numRowsPerBlock() == rows && config.genCompAddSubConfig() && config.genCompMulDivConfig();
}

namespace {

// Whether a setting fills, and the limits its trial draws missed under: a generation after the check
// walks under those at once. (A set drawn from a seed is the same whether the verdict was kept or not:
// the trial seeds miss under the same limits.)
struct Judgement
{
    bool fills = false;
    NumberOperationsDrillforge::MissedDraws missed;
};

trialSeeds::Verdicts<exercise::NumberOperationsExerciseConfig, Judgement>& verdicts()
{
    static trialSeeds::Verdicts<exercise::NumberOperationsExerciseConfig, Judgement> kept;
    return kept;
}

} // namespace

std::optional<NumberOperationsDrillforge::MissedDraws> NumberOperationsDrillforge::judged(const Config& config) const
{
    try {
        const trialSeeds::EngineKept kept;
        if (!settingsHold(config))
            return std::nullopt;
        // Limits, carries and series can leave terms too rare for the draws, or none.
        const Judgement judgement = verdicts().judge(config, [this](const Config& judgedConfig) {
            Judgement made;
            made.fills = trialSeeds::fillsFromATrialSeed([&] {
                const auto exercise =
                    std::make_shared<exercise::NumberOperationsExercise>(std::make_shared<Config>(judgedConfig));
                return filled(*exercise, made.missed);
            });
            return made;
        });
        if (!judgement.fills)
            return std::nullopt;
        return judgement.missed;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool NumberOperationsDrillforge::validateConfiguration(const Config& config) const
{
    return judged(config).has_value();
}

bool NumberOperationsDrillforge::filled(Exercise& exercise, MissedDraws& missed) const
{
    const bool computed = computeValues(exercise, missed);
    exercise.setValueComputationValid(computed);
    if (!computed)
        return false;
    computeVisibility(exercise);
    // A set that breaks its own rules is a failed one, so that a new run draws again.
    return validateValues(exercise) && validateVisibility(exercise);
}

bool NumberOperationsDrillforge::settingsHold(const Config& config) const
{
    try {
        if (!isLayoutUsable(config))
            return false;
        const auto scheme = static_cast<std::int32_t>(config.visibilityScheme());
        if (scheme < 1 || scheme > 5)
            return false;
        // Only the remainder to find: there must be remainders, on every task. The series of
        // analogies, reverse and neighbour tasks never carry one, whatever the switch says.
        const Advantage advantage = config.compAdvantage();
        const bool remainders = config.divWithRemainder() && advantage != Advantage::Analogies &&
                                advantage != Advantage::Reversion && advantage != Advantage::Neighbor;
        if (config.visibilityScheme() == Scheme::RemainderMissing &&
            !(remainders && config.arithmeticOperationFlags() == Config::DivisionFlag))
            return false;
        const bool mulDiv = hasBit(config, Config::MultiplicationFlag) || hasBit(config, Config::DivisionFlag);
        if (config.compAdvantage() == Advantage::Analogies && mulDiv)
            return false;
        if (config.compAdvantage() == Advantage::Neighbor && hasBit(config, Config::DivisionFlag))
            return false;
        // Every operation asked for needs a term configuration the term generator draws from: an
        // active one whose number space is not below its smallest allowed one and whose formulas
        // fit that number space.
        const std::pair<Flags, ArithmeticOperation> operations[] = {
            {Config::AdditionFlag, ArithmeticOperation::Addition},
            {Config::SubtractionFlag, ArithmeticOperation::Subtraction},
            {Config::MultiplicationFlag, ArithmeticOperation::Multiplication},
            {Config::DivisionFlag, ArithmeticOperation::Division},
        };
        for (const auto& [flag, operation] : operations) {
            if (!hasBit(config, flag))
                continue;
            const auto terms = flag == Config::AdditionFlag || flag == Config::SubtractionFlag ? config.genCompAddSubConfig()
                                                                                            : config.genCompMulDivConfig();
            if (!terms || !terms->isActive() ||
                terms->configForArOpConst(operation).minMaxRange.max < terms->smallestAllowedNumberSpace() ||
                !m_component.areAllFormulasInNumberSpace(*terms, operation))
                return false;
            // Formulas no term meets, such as 12 - 1x = xx, would fail every draw. Neighbour tasks
            // draw in a smaller space (room for the neighbours); times tables draw their factors
            // from the table rows instead.
            const auto& limits = terms->configForArOpConst(operation);
            const bool addSub = flag == Config::AdditionFlag || flag == Config::SubtractionFlag;
            const bool timesTable = !addSub && terms->mulDivNumSpaceType() == MulDivNumberSpaceType::TimesTable;
            int space = limits.minMaxRange.max;
            if (advantage == Advantage::Neighbor)
                space = addSub ? space - 1 : space / 2;
            if (!timesTable && !formulaTerms::someTermMeets(operation, limits.limitingFormulas, {0, 0, 0}, space))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<NumberOperationsDrillforge::ExerciseComputationVisitor>
NumberOperationsDrillforge::createVisitor(const std::shared_ptr<Config>& config)
{
    switch (config->compAdvantage()) {
    case Advantage::Analogies:
        return std::make_unique<AnalogiesExerciseComputationVisitor>(config);
    case Advantage::Reversion:
        return std::make_unique<ReversionExerciseComputationVisitor>();
    case Advantage::Swapped:
        return std::make_unique<SwappedExerciseComputationVisitor>();
    case Advantage::Neighbor:
        return std::make_unique<NeighborExerciseComputationVisitor>();
    default:
        return std::make_unique<SimpleExerciseComputationVisitor>();
    }
}

bool NumberOperationsDrillforge::execute(const std::shared_ptr<Exercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    // A stored layout may ask for any number of tasks: nothing is allocated for an unusable one.
    // Settings the check refuses make no set, as the value check would refuse it.
    std::optional<MissedDraws> missed = config ? judged(*config) : std::nullopt;
    if (!missed) {
        exercise->setValueComputationValid(false);
        return false;
    }
    if (filled(*exercise, *missed))
        return true;
    // The draws missed: the seeds the check filled from fill again (a set is drawn anew whatever
    // the exercise held).
    return trialSeeds::fillsFromATrialSeed([&] { return filled(*exercise, *missed); });
}

bool NumberOperationsDrillforge::computeValues(Exercise& exercise) const
{
    MissedDraws missed;
    return computeValues(exercise, missed);
}

bool NumberOperationsDrillforge::computeValues(Exercise& exercise, MissedDraws& missed) const
{
    const auto config = exercise.actualConfig();
    if (!config || !isLayoutUsable(*config))
        JXV_THROW(BaseException, "NumberOperationsExercise: the layout cannot be filled");
    const std::uint64_t count = config->exerciseCount();
    const auto visitor = createVisitor(config);
    Tasks tasks;
    tasks.reserve(count);
    bool hadConflicts = false;
    bool computed = computeExerciseValues(*visitor, config, tasks, hadConflicts, missed);
    if (tasks.size() > count) {
        computed = false;
        tasks.resize(count);
    }
    if (computed && tasks.size() != count)
        computed = false;
    while (tasks.size() < count)
        tasks.push_back(newTask(Task::invalidResult()));
    exercise.setElements(tasks);
    exercise.setGraphBasedConfigHadConflicts(hadConflicts);
    return computed;
}

bool NumberOperationsDrillforge::computeExerciseValues(ExerciseComputationVisitor& visitor,
                                                       const std::shared_ptr<Config>& config, Tasks& tasks,
                                                       bool& hadConflicts) const
{
    MissedDraws missed;
    return computeExerciseValues(visitor, config, tasks, hadConflicts, missed);
}

bool NumberOperationsDrillforge::computeExerciseValues(ExerciseComputationVisitor& visitor,
                                                       const std::shared_ptr<Config>& config, Tasks& tasks,
                                                       bool& hadConflicts, MissedDraws& missed) const
{
    ExerciseIterator iterator(config, visitor.iterationMode());
    // The rules the set's tasks keep are those of the settings as given, not of the limits a
    // visitor prepares for a draw.
    const Config given(*config);
    std::vector<ArithmeticOperation> drawnOperations;
    std::vector<GraphBasedGeneratorComponent::ExerciseResult> accepted;
    bool drawConflict = false;
    while (iterator.hasNext()) {
        const ArithmeticOperation operation = DataStructures::getRandomArithmeticOperationFromFlags(
            static_cast<int>(config->arithmeticOperationFlags()), drawnOperations);
        const bool addSub = operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction;
        const std::shared_ptr<GraphBasedExerciseConfig> termConfig =
            addSub ? config->genCompAddSubConfig() : config->genCompMulDivConfig();
        if (!termConfig)
            return false;
        // Whatever this position changes in the term configuration, the drawn operation moved to the
        // front included, is undone before the next one, so the set's configuration stays as given.
        const GeneratorSetupScopeSaver saver(termConfig);

        std::vector<ArithmeticOperation> operations = termConfig->arithmeticOperations();
        if (operations.size() >= 2 && operations.back() == operation) {
            operations.pop_back();
            operations.insert(operations.begin(), operation);
        }
        termConfig->setArithmeticOperations(operations);

        // Where the draws miss a term the limits admit, a walk through the terms finds it; limits
        // the draws missed under are walked at once from then on, as each miss costs the draws'
        // whole time bound.
        const auto drawn = [&](bool* conflict) {
            std::pair<ArithmeticOperation, GraphBasedDrillforge::LimitConfig> limits{
                operation, termConfig->configForArOpConst(operation)};
            if (std::find(missed.begin(), missed.end(), limits) != missed.end())
                return GraphBasedGeneratorComponent::ExerciseResult::invalid();
            GraphBasedGeneratorComponent::ExerciseResult result = m_component.newResult(*termConfig, operation, accepted, conflict);
            if (!result.values.isValid())
                missed.push_back(std::move(limits));
            return result;
        };
        // The limits a visitor prepares are the given ones narrowed: where the probe's draw missed,
        // the term's would too.
        const bool probeMissed = config->hasComputationalAdvantage() && !drawn(nullptr).values.isValid();
        if (probeMissed && !walkedTerm(*termConfig, operation, {}, [](const Task&) { return std::vector<Task>(); }))
            return false;
        drawnOperations.push_back(operation);
        if (!visitor.prepareGraphConfig(operation, termConfig))
            return false;

        GraphBasedGeneratorComponent::ExerciseResult term =
            probeMissed ? GraphBasedGeneratorComponent::ExerciseResult::invalid() : drawn(&drawConflict);
        if (drawConflict)
            hadConflicts = true;
        Task task = Task::fromValueSet(term.toValueResultSet());
        // A draw that found nothing finds nothing again: the walk below looks instead.
        for (int redraws = 0; term.values.isValid() && visitor.requiresRedraw(task, *config) && redraws < kMaxRedraws;
             ++redraws) {
            term = drawn(nullptr);
            task = Task::fromValueSet(term.toValueResultSet());
        }
        const bool first = tasks.empty();
        // The tasks the visitor makes of a term, when they keep the set's rules.
        const auto serves = [&](const Task& candidate) -> std::optional<std::vector<Task>> {
            if (visitor.requiresRedraw(candidate, *config))
                return std::nullopt;
            std::vector<Task> made = visitor.computeTasks(candidate, *config);
            for (std::size_t i = 0; i < made.size(); ++i)
                if (!taskHolds(made[i], given, first && i == 0))
                    return std::nullopt;
            return made;
        };
        std::optional<std::vector<Task>> made;
        if (term.values.isValid())
            made = serves(task);
        if (!made) {
            if (std::optional<WalkedTerm> walked = walkedTerm(*termConfig, operation, accepted, serves)) {
                term = std::move(walked->term);
                made = std::move(walked->tasks);
            } else if (!term.values.isValid()) {
                return false;
            } else {
                // Nothing better: the set's check judges the drawn term's tasks.
                made = visitor.computeTasks(task, *config);
            }
        }

        for (const Task& one : *made)
            tasks.push_back(newTask(one));
        accepted.push_back(term);
        iterator.next();
    }
    return true;
}

void NumberOperationsDrillforge::computeVisibility(Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const Scheme scheme = config.visibilityScheme();
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto task = taskAt(exercise, i);
        task->markAllNumbersAsSolution(false);
        int target = static_cast<int>(scheme);
        if (scheme == Scheme::RandomMissing)
            target = MathUtils::randomValue(1, 3);
        if (target == 2 || target == 3)
            target = answerableTarget(task->exerciseResult(), target);
        if (target == 1)
            task->markResultAsSolution(true);
        else if (target == 2)
            task->markLeftOperandAsSolution(true);
        else if (target == 3)
            task->markRightOperandAsSolution(true);

        if (!task->isDivisionWithRemainder() || target == 2 || target == 3)
            continue; // a dividend or divisor to find needs its remainder shown
        if (scheme == Scheme::RandomMissing) {
            if (MathUtils::randomValue(0, 1) == 0)
                task->markRemainderAsSolution(true);
        } else if (!config.remainderAlwaysVisible()) {
            task->markRemainderAsSolution(true);
        }
    }

    if (config.showCompleteExercise())
        return;
    const auto configPtr = exercise.actualConfig();
    const auto at = [&](const ExerciseIndex& index) { return taskAt(exercise, index.toLinearIndex(configPtr)); };
    const Advantage advantage = config.compAdvantage();
    if (advantage == Advantage::Reversion || advantage == Advantage::Swapped || advantage == Advantage::Neighbor) {
        ExerciseIterator blocks(configPtr, IterationMode::Blocks);
        bool first = true;
        while (blocks.hasNext()) {
            ExerciseIndex index = blocks.next();
            if (first) {
                first = false;
                continue;
            }
            for (index.row = 1; index.row < config.numRowsPerBlock(); ++index.row)
                at(index)->markAllNumbersAsSolution(true);
        }
    } else if (advantage == Advantage::Analogies) {
        ExerciseIterator columns(configPtr, IterationMode::Columns);
        bool firstColumn = true;
        while (columns.hasNext()) {
            const ExerciseIndex reference = columns.next();
            ExerciseIndex comparison = reference;
            for (int step = 0; step < (firstColumn ? 2 : 1) && comparison.hasNextBlock(configPtr); ++step)
                ++comparison.block;
            firstColumn = false;
            const bool differs = at(comparison)->leftOperandDiffersFrom(at(reference));
            ExerciseIndex index = comparison;
            for (index.block = comparison.block + 1; index.block < config.numBlocksPerColumn(); ++index.block) {
                for (index.row = 0; index.row < config.numRowsPerBlock(); ++index.row) {
                    const auto task = at(index);
                    if (!differs) {
                        if (task->isRightOperandMarkedAsSolution())
                            task->markLeftOperandAsSolution(true);
                        else
                            task->markRightOperandAsSolution(true);
                    } else if (task->isLeftOperandMarkedAsSolution()) {
                        task->markResultAsSolution(true);
                    } else {
                        task->markLeftOperandAsSolution(true);
                    }
                }
            }
        }
    }
}

std::shared_ptr<NumberOperationsDrillforge::Exercise>
NumberOperationsDrillforge::generateAdjustedExercise(const Config& config, const Exercise& exercise) const
{
    try {
        const Config& old = configOf(exercise);
        const std::shared_ptr<Config> copy = cloneConfig(config);
        if (old == *copy)
            return exercise.clone();
        const bool sameValues = old.numColumns() == copy->numColumns() &&
                                old.numBlocksPerColumn() == copy->numBlocksPerColumn() &&
                                old.numRowsPerBlock() == copy->numRowsPerBlock() &&
                                old.compAdvantage() == copy->compAdvantage() &&
                                old.arithmeticOperationFlags() == copy->arithmeticOperationFlags() &&
                                old.divWithRemainder() == copy->divWithRemainder() &&
                                old.avoidRemainderZero() == copy->avoidRemainderZero() &&
                                equalTermConfigs(old.genCompAddSubConfig(), copy->genCompAddSubConfig()) &&
                                equalTermConfigs(old.genCompMulDivConfig(), copy->genCompMulDivConfig());
        // Settings the check refuses go the way of a new set, which fails.
        if (sameValues && validateConfiguration(*copy)) {
            const std::shared_ptr<Exercise> clone = exercise.clone();
            *clone->actualConfig() = *copy;
            computeVisibility(*clone);
            if (validateVisibility(*clone))
                return clone;
        }
        return regenerate(*copy, exercise);
    } catch (const std::exception& e) {
        JXV_WARN(std::string("A number-operations set could not be adjusted: ") + e.what());
        return nullptr;
    }
}

bool NumberOperationsDrillforge::validateValues(const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    // The settings' rules; whether seeds fill them is no question for a set that exists.
    if (!settingsHold(config) || !exercise.valueComputationValid())
        return false;
    const std::uint64_t count = config.exerciseCount();
    if (exercise.getElementCount() != count)
        return false;
    std::vector<Task> tasks;
    tasks.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        tasks.push_back(taskAt(exercise, i)->exerciseResult());

    const Advantage advantage = config.compAdvantage();
    for (const Task& task : tasks)
        if (!taskHolds(task, config, task == tasks.front()))
            return false;

    // The series relations.
    const std::uint64_t blocks = config.numBlocksPerColumn();
    const std::uint64_t rows = config.numRowsPerBlock();
    const auto at = [&](std::uint64_t column, std::uint64_t block, std::uint64_t row) -> const Task& {
        return tasks[(column * blocks + block) * rows + row];
    };
    for (std::uint64_t column = 0; column < config.numColumns(); ++column) {
        if (advantage == Advantage::Analogies) {
            if (blocks == 1)
                continue;
            const Task& first = at(column, 0, 0);
            const bool sameFirstValues = first.firstValue.value == at(column, 1, 0).firstValue.value;
            int step = 0;
            for (std::uint64_t block = 1; block < blocks; ++block) {
                const Task& task = at(column, block, 0);
                if (task.markedAsInvalid || task.markedAsHidden)
                    break;
                const int stepHere = at(column, block - 1, 0).stepSizeTo(task);
                if (block == 1) {
                    step = stepHere;
                    if (step != 1 && step != -1 && step % 5 != 0)
                        return false;
                    static constexpr std::array<int, 6> kFives{5, 50, 500, 5000, 50000, 500000};
                    if (std::find(kFives.begin(), kFives.end(), std::abs(step)) != kFives.end()) {
                        const int changing = sameFirstValues ? first.operand.value.absoluteValue : first.firstValue.value;
                        if (changing % step != 0)
                            return false;
                    }
                } else if (stepHere != step) {
                    return false;
                }
                const bool firstShown = task.firstValue.visibility == exercise::ItemVisibility::Always;
                const bool operandShown = task.operand.visibility == exercise::ItemVisibility::Always;
                const bool resultShown = task.result.visibility == exercise::ItemVisibility::Always;
                const int shown = int(firstShown) + int(operandShown) + int(resultShown);
                if (shown < 1 || shown > 2)
                    return false;
                if (shown == 1 && sameFirstValues && operandShown)
                    return false;
            }
            continue;
        }
        for (std::uint64_t block = 0; block < blocks; ++block) {
            if (advantage == Advantage::Reversion || advantage == Advantage::Swapped) {
                if (rows != 2)
                    return false;
                const Task& second = at(column, block, 1);
                if (!at(column, block, 0).equalsValues(advantage == Advantage::Reversion ? second.reversed()
                                                                                          : second.swapped()))
                    return false;
            } else if (advantage == Advantage::Neighbor) {
                if (rows != 5)
                    return false;
                for (std::uint64_t row = 1; row < 5; ++row)
                    if (!at(column, block, row).isNeighborTo(at(column, block, 0)))
                        return false;
            }
        }
    }
    return true;
}

bool NumberOperationsDrillforge::validateVisibility(const Exercise& exercise) const
{
    const Config& config = configOf(exercise);
    const bool complete = config.showCompleteExercise();
    std::size_t counted = 0;
    bool anyToFind = false;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i) {
        const auto task = taskAt(exercise, i);
        const bool left = task->isLeftOperandMarkedAsSolution();
        const bool right = task->isRightOperandMarkedAsSolution();
        const bool result = task->isResultMarkedAsSolution();
        anyToFind = anyToFind || task->isSolution();
        const int marked = int(left) + int(right) + int(result);
        if (marked == 1 && !result) {
            const Task values = task->exerciseResult();
            if (answerableTarget(values, left ? 2 : 3) == 1)
                return false; // the number to find could be any number
        }
        bool counts = marked < 2;
        if (task->isDivisionWithRemainder()) {
            const bool remainder = task->isRemainderMarkedAsSolution();
            if (marked == 1 && (left || right) && remainder)
                return false; // ? : d = q R ? and a : ? = q R ? have more than one answer
            counts = !((right && (left || result)) || (left && (result || remainder)));
            if (complete && config.visibilityScheme() != Scheme::RandomMissing &&
                remainder != (!config.remainderAlwaysVisible() && !left && !right))
                return false;
        }
        if (counts)
            ++counted;
    }
    if (!anyToFind)
        return false;
    return complete ? counted == exercise.getElementCount() : counted >= 1;
}

int NumberOperationsDrillforge::drawRemainder(const Task& task, const Config& config, bool bothDirections)
{
    const int dividend = task.firstValue.value;
    const int divisor = task.operand.value.absoluteValue;
    const int quotient = task.result.value;
    const auto mulDiv = config.genCompMulDivConfig();
    const bool timesTable = mulDiv && mulDiv->mulDivNumSpaceType() == MulDivNumberSpaceType::TimesTable;
    const int numberSpace = mulDiv ? mulDiv->numberSpace() : 0;

    int least = timesTable || dividend != numberSpace ? 1 : 0;
    if ((bothDirections && quotient == 1) || divisor == 1)
        least = 0;
    int lower = least;
    if (!config.avoidRemainderZero()) {
        if (timesTable || config.numberSpace() > 20 || least == 0)
            lower = 0;
        else
            lower = MathUtils::randomValue(0, least);
    }
    std::int64_t upper = static_cast<std::int64_t>(divisor) - 1;
    if (bothDirections)
        upper = std::min<std::int64_t>(upper, static_cast<std::int64_t>(quotient) - 1);
    if (!timesTable)
        upper = std::min<std::int64_t>(upper, static_cast<std::int64_t>(numberSpace) - dividend);
    const int top = static_cast<int>(std::clamp<std::int64_t>(upper, INT32_MIN, INT32_MAX));
    return lower == top ? lower : MathUtils::randomValue(lower, top);
}

bool NumberOperationsDrillforge::isRemainderImpossible(const Task& task, const Config& config, bool quotientTest)
{
    const auto mulDiv = config.genCompMulDivConfig();
    if (!config.divWithRemainder() || task.operand.value.sign != OperandSign::Divide || !mulDiv ||
        mulDiv->mulDivNumSpaceType() != MulDivNumberSpaceType::NumberSpace || !config.avoidRemainderZero())
        return false;
    return task.operand.value.absoluteValue == 1 || (quotientTest && task.result.value == 1) ||
           task.firstValue.value == mulDiv->numberSpace();
}

bool SimpleExerciseComputationVisitor::prepareGraphConfig(ArithmeticOperation,
                                                          std::shared_ptr<GraphBasedExerciseConfig>)
{
    return true;
}

std::vector<Task> SimpleExerciseComputationVisitor::computeTasks(const Task& task, const NumberOperationsDrillforge::Config& config)
{
    if (config.divWithRemainder() && task.operand.value.sign == OperandSign::Divide)
        return {task.exerciseWithRemainder(NumberOperationsDrillforge::drawRemainder(task, config, false))};
    return {task};
}

NumberOperationsDrillforge::IterationMode SimpleExerciseComputationVisitor::iterationMode() const
{
    return NumberOperationsDrillforge::IterationMode::Blocks;
}

bool SimpleExerciseComputationVisitor::requiresRedraw(const Task& task, const NumberOperationsDrillforge::Config& config)
{
    return NumberOperationsDrillforge::isRemainderImpossible(task, config, false);
}

} // namespace JXV::generator
