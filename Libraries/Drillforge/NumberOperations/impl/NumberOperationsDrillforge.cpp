#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>
#include <Drillforge/NumberOperations/impl/ComputationVisitors.h>
#include <Drillforge/NumberOperations/impl/NumberOperationsTaskRules.h>
#include <Drillforge/NumberOperations/impl/NumberOperationsTermSearch.h>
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
using Term = GraphBasedGeneratorComponent::ExerciseResult;
using numberOperations::answerableTarget;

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

// Whether a setting fills, and what its trial draws showed: a generation after the check walks at
// once where they missed. (A set drawn from a seed is the same whether the verdict was kept or not:
// the trial seeds miss under the same limits.)
struct Judgement
{
    bool fills = false;
    NumberOperationsDrillforge::DrawMemory memory;
};

trialSeeds::Verdicts<exercise::NumberOperationsExerciseConfig, Judgement>& verdicts()
{
    static trialSeeds::Verdicts<exercise::NumberOperationsExerciseConfig, Judgement> kept;
    return kept;
}

// The operations of the flags, in the order of their bits; addition when none is flagged.
std::vector<ArithmeticOperation> flaggedOperations(const NumberOperationsDrillforge::Config& config)
{
    static constexpr std::pair<Flags, ArithmeticOperation> kBits[] = {
        {NumberOperationsDrillforge::Config::AdditionFlag, ArithmeticOperation::Addition},
        {NumberOperationsDrillforge::Config::SubtractionFlag, ArithmeticOperation::Subtraction},
        {NumberOperationsDrillforge::Config::MultiplicationFlag, ArithmeticOperation::Multiplication},
        {NumberOperationsDrillforge::Config::DivisionFlag, ArithmeticOperation::Division},
    };
    std::vector<ArithmeticOperation> operations;
    for (const auto& [bit, operation] : kBits)
        if (hasBit(config, bit))
            operations.push_back(operation);
    if (operations.empty())
        operations.push_back(ArithmeticOperation::Addition);
    return operations;
}

// Each flagged operation comes once per round of the operation draws, so a set whose first round
// needs an operation no position can take cannot be filled: every operation when there are as many
// positions as operations, else as many as there are positions.
bool roundsCanBeDrawn(const NumberOperationsDrillforge::Config& config, std::size_t neverFilled)
{
    const std::size_t operations = flaggedOperations(config).size();
    const std::uint64_t positions = config.compAdvantage() == Advantage::Analogies
                                        ? config.numColumns()
                                        : config.numColumns() * config.numBlocksPerColumn();
    const std::size_t usable = operations - neverFilled;
    return positions >= operations ? usable == operations : usable >= positions;
}

// The Part's operation draw, leaving out the operations no position can take: the draws a set of
// this round could have had, as a set that draws one of those could not be filled.
ArithmeticOperation drawOperation(const NumberOperationsDrillforge::Config& config,
                                  std::vector<ArithmeticOperation>& drawn, const std::vector<ArithmeticOperation>& never)
{
    if (never.empty())
        return DataStructures::getRandomArithmeticOperationFromFlags(static_cast<int>(config.arithmeticOperationFlags()),
                                                                     drawn);
    std::vector<ArithmeticOperation> candidates = flaggedOperations(config);
    if (drawn.size() >= candidates.size())
        drawn.clear();
    std::erase_if(candidates, [&](ArithmeticOperation operation) {
        return std::find(drawn.begin(), drawn.end(), operation) != drawn.end() ||
               std::find(never.begin(), never.end(), operation) != never.end();
    });
    if (candidates.empty())
        return ArithmeticOperation::Wildcard;
    return candidates[MathUtils::randomValue(std::uint64_t(0), static_cast<std::uint64_t>(candidates.size() - 1))];
}

} // namespace

std::optional<NumberOperationsDrillforge::DrawMemory> NumberOperationsDrillforge::judged(const Config& config) const
{
    try {
        const trialSeeds::EngineKept kept;
        if (!settingsHold(config))
            return std::nullopt;
        // Limits, carries and series can leave terms too rare for the draws, or none: what no
        // position of an operation can take, complete walks tell; the rest the draws of a few seeds.
        const Judgement judgement = verdicts().judge(config, [this](const Config& judgedConfig) {
            Judgement made;
            for (const ArithmeticOperation operation : flaggedOperations(judgedConfig))
                if (numberOperations::neverFills(judgedConfig, operation))
                    made.memory.neverFilled.push_back(operation);
            if (!roundsCanBeDrawn(judgedConfig, made.memory.neverFilled.size()))
                return made;
            made.fills = trialSeeds::fillsFromATrialSeed([&] {
                const auto exercise =
                    std::make_shared<exercise::NumberOperationsExercise>(std::make_shared<Config>(judgedConfig));
                return filled(*exercise, made.memory);
            });
            return made;
        });
        if (!judgement.fills)
            return std::nullopt;
        return judgement.memory;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool NumberOperationsDrillforge::validateConfiguration(const Config& config) const
{
    return judged(config).has_value();
}

bool NumberOperationsDrillforge::filled(Exercise& exercise, DrawMemory& memory) const
{
    const bool computed = computeValues(exercise, memory);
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
    std::optional<DrawMemory> memory = config ? judged(*config) : std::nullopt;
    if (!memory) {
        exercise->setValueComputationValid(false);
        return false;
    }
    if (filled(*exercise, *memory))
        return true;
    // The draws missed: the seeds the check filled from fill again (a set is drawn anew whatever
    // the exercise held).
    return trialSeeds::fillsFromATrialSeed([&] { return filled(*exercise, *memory); });
}

bool NumberOperationsDrillforge::computeValues(Exercise& exercise) const
{
    DrawMemory memory;
    return computeValues(exercise, memory);
}

bool NumberOperationsDrillforge::computeValues(Exercise& exercise, DrawMemory& memory) const
{
    const auto config = exercise.actualConfig();
    if (!config || !isLayoutUsable(*config))
        JXV_THROW(BaseException, "NumberOperationsExercise: the layout cannot be filled");
    const std::uint64_t count = config->exerciseCount();
    const auto visitor = createVisitor(config);
    Tasks tasks;
    tasks.reserve(count);
    bool hadConflicts = false;
    bool computed = computeExerciseValues(*visitor, config, tasks, hadConflicts, memory);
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
    DrawMemory memory;
    return computeExerciseValues(visitor, config, tasks, hadConflicts, memory);
}

namespace {

using Limits = std::pair<ArithmeticOperation, GraphBasedDrillforge::LimitConfig>;

bool holds(const std::vector<Limits>& list, const Limits& limits)
{
    return std::find(list.begin(), list.end(), limits) != list.end();
}

// One position of a set: its term drawn (or walked to where the draws miss) under the term
// configuration of its operation, and the tasks the visitor makes of it.
class PositionFiller
{
public:
    PositionFiller(const GraphBasedGeneratorComponent& component, NumberOperationsDrillforge::ExerciseComputationVisitor& visitor,
                   const std::shared_ptr<NumberOperationsDrillforge::Config>& config,
                   NumberOperationsDrillforge::DrawMemory& memory)
        : m_component(component), m_visitor(visitor), m_config(config), m_given(*config), m_memory(memory)
    {
    }

    // The tasks of the next position, nothing when it cannot be filled; first: the set's first.
    std::optional<std::vector<Task>> fill(bool first, bool& hadConflicts)
    {
        const ArithmeticOperation operation = drawOperation(*m_config, m_drawnOperations, m_memory.neverFilled);
        if (operation == ArithmeticOperation::Wildcard)
            return std::nullopt;
        const bool addSub = operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction;
        m_termConfig = addSub ? m_config->genCompAddSubConfig() : m_config->genCompMulDivConfig();
        m_operation = operation;
        if (!m_termConfig)
            return std::nullopt;
        // Whatever this position changes in the term configuration, the drawn operation moved to the
        // front included, is undone before the next one, so the set's configuration stays as given.
        const NumberOperationsDrillforge::GeneratorSetupScopeSaver saver(m_termConfig);
        std::vector<ArithmeticOperation> operations = m_termConfig->arithmeticOperations();
        if (operations.size() >= 2 && operations.back() == operation)
            std::rotate(operations.begin(), operations.end() - 1, operations.end());
        m_termConfig->setArithmeticOperations(operations);

        // The limits a visitor prepares are the given ones narrowed: where the probe's draw missed,
        // the term's would too.
        const bool probeMissed = m_config->hasComputationalAdvantage() && !drawn(nullptr).values.isValid();
        if (probeMissed && !walked({}, anyTasks()).found)
            return std::nullopt;
        m_drawnOperations.push_back(operation);
        if (!m_visitor.prepareGraphConfig(operation, m_termConfig))
            return std::nullopt;

        bool drawConflict = false;
        Term term = probeMissed ? Term::invalid() : drawn(&drawConflict);
        hadConflicts = hadConflicts || drawConflict;
        Task task = Task::fromValueSet(term.toValueResultSet());
        // A draw that found nothing finds nothing again: the walk below looks instead.
        for (int redraws = 0; term.values.isValid() && m_visitor.requiresRedraw(task, *m_config) &&
                              redraws < NumberOperationsDrillforge::kMaxRedraws;
             ++redraws) {
            term = drawn(nullptr);
            task = Task::fromValueSet(term.toValueResultSet());
        }
        std::optional<std::vector<Task>> made = madeOf(term, task, first);
        if (!made)
            return std::nullopt;
        m_accepted.push_back(term);
        return made;
    }

private:
    // A term drawn under the prepared limits; none without a draw where they missed before, and a
    // draw that need not avoid repeats where every term is taken.
    Term drawn(bool* conflict)
    {
        Limits limits{m_operation, m_termConfig->configForArOpConst(m_operation)};
        if (holds(m_memory.missed, limits))
            return Term::invalid();
        const bool exhausted = holds(m_exhausted, limits);
        Term result = m_component.newResult(*m_termConfig, m_operation, exhausted ? std::vector<Term>() : m_accepted,
                                            conflict);
        if (!result.values.isValid())
            m_memory.missed.push_back(std::move(limits));
        return result;
    }

    numberOperations::TermWalk walked(const std::vector<Term>& accepted, const numberOperations::Serves& serves)
    {
        return numberOperations::walkedTerm(*m_termConfig, m_operation, accepted, serves,
                                            &MathUtils::DefaultRandomEngineProvider::instance().engine(),
                                            numberOperations::kServedTermsTried);
    }

    static numberOperations::Serves anyTasks()
    {
        return [](const Task&) { return std::optional<std::vector<Task>>(std::vector<Task>()); };
    }

    // The tasks of the kept term when they keep the set's rules and it is new where a new one
    // exists; else those of a walked term; else the drawn term's for the set's check to judge.
    std::optional<std::vector<Task>> madeOf(Term& term, const Task& task, bool first)
    {
        const numberOperations::Serves serves = [&](const Task& candidate) -> std::optional<std::vector<Task>> {
            if (m_visitor.requiresRedraw(candidate, *m_config))
                return std::nullopt;
            std::vector<Task> made = m_visitor.computeTasks(candidate, *m_config);
            for (std::size_t i = 0; i < made.size(); ++i)
                if (!numberOperations::taskHolds(made[i], m_given, first && i == 0))
                    return std::nullopt;
            return made;
        };
        std::optional<std::vector<Task>> made;
        if (term.values.isValid())
            made = serves(task);
        const Limits limits{m_operation, m_termConfig->configForArOpConst(m_operation)};
        const bool repeat = std::find(m_accepted.begin(), m_accepted.end(), term) != m_accepted.end();
        if (made && (!repeat || holds(m_exhausted, limits) || holds(m_repeatsWalked, limits)))
            return made;
        // The draws missed, or could only repeat a term: a walk finds a new one where there is one.
        numberOperations::TermWalk walk = walked(m_accepted, serves);
        const bool walkedRepeat =
            walk.found && std::find(m_accepted.begin(), m_accepted.end(), walk.found->term) != m_accepted.end();
        if (made && (!walk.found || walkedRepeat))
            (walk.complete ? m_exhausted : m_repeatsWalked).push_back(limits);
        if (walk.found && (!made || !walkedRepeat)) {
            term = std::move(walk.found->term);
            return std::move(walk.found->tasks);
        }
        if (made)
            return made;
        if (!term.values.isValid())
            return std::nullopt;
        // Nothing better: the set's check judges the drawn term's tasks.
        return m_visitor.computeTasks(task, *m_config);
    }

    const GraphBasedGeneratorComponent& m_component;
    NumberOperationsDrillforge::ExerciseComputationVisitor& m_visitor;
    const std::shared_ptr<NumberOperationsDrillforge::Config>& m_config;
    // The rules the set's tasks keep are those of the settings as given, not of the limits a
    // visitor prepares for a draw.
    const NumberOperationsDrillforge::Config m_given;
    NumberOperationsDrillforge::DrawMemory& m_memory;
    std::vector<ArithmeticOperation> m_drawnOperations;
    std::vector<Term> m_accepted;
    // Limits under which every term is taken (the draws need not avoid repeats), and those a walk
    // for a new term went through in vain.
    std::vector<Limits> m_exhausted;
    std::vector<Limits> m_repeatsWalked;
    std::shared_ptr<GraphBasedExerciseConfig> m_termConfig;
    ArithmeticOperation m_operation = ArithmeticOperation::Addition;
};

} // namespace

bool NumberOperationsDrillforge::computeExerciseValues(ExerciseComputationVisitor& visitor,
                                                       const std::shared_ptr<Config>& config, Tasks& tasks,
                                                       bool& hadConflicts, DrawMemory& memory) const
{
    ExerciseIterator iterator(config, visitor.iterationMode());
    PositionFiller position(m_component, visitor, config, memory);
    while (iterator.hasNext()) {
        const std::optional<std::vector<Task>> made = position.fill(tasks.empty(), hadConflicts);
        if (!made)
            return false;
        for (const Task& one : *made)
            tasks.push_back(newTask(one));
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

    for (const Task& task : tasks)
        if (!numberOperations::taskHolds(task, config, task == tasks.front()))
            return false;
    return numberOperations::seriesHold(tasks, config);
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

} // namespace JXV::generator
