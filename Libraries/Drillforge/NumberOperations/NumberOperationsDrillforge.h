// NumberOperationsDrillforge, the number-operation sets' generator.
#pragma once

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/NumberOperations/INumberOperationsExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsDataStructures.h>
#include <Drillforge/NumberOperations/NumberOperationsExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>
#include <Drillforge/TypedDrillforge.h>

#include <Exercise/IElement.h>
#include <Exercise/SingleExerciseResult.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace JXV::generator {

// Fills a number-operations set: per block (or column) an operation and a term drawn from the
// embedded term configuration of that operation, turned into the block's tasks by the computation
// visitor of the configuration's advantage, then the numbers to find marked by the scheme.
// Stateless; one instance serves every set.
class JXV_DRILLFORGE_EXPORT NumberOperationsDrillforge
    : public TypedDrillforge<exercise::NumberOperationsExerciseConfig, exercise::NumberOperationsExercise,
                             exercise::INumberOperationsExercise>
{
public:
    using Config = exercise::NumberOperationsExerciseConfig;
    using Exercise = exercise::INumberOperationsExercise;
    using Task = exercise::DataStructures::SingleExerciseResult;
    using IterationMode = NumberOperationsDataStructures::ExerciseIterator::IterationMode;
    using Tasks = std::vector<std::shared_ptr<exercise::IElement>>;

    // Turns one drawn task into the tasks of one block (or one column).
    class JXV_DRILLFORGE_EXPORT ExerciseComputationVisitor
    {
    public:
        virtual ~ExerciseComputationVisitor();
        // Adjusts the term configuration before the term of a block or column is drawn; false stops
        // the generation.
        virtual bool prepareGraphConfig(exercise::ArithmeticOperation operation,
                                        std::shared_ptr<exercise::GraphBasedExerciseConfig> termConfig) = 0;
        // The block's (or column's) tasks, in row (or block) order.
        virtual std::vector<Task> computeTasks(const Task& task, const Config& config) = 0;
        // Blocks: one draw per block; Columns: one per column.
        virtual IterationMode iterationMode() const = 0;
        // The drawn task cannot serve; another term is to be drawn.
        virtual bool requiresRedraw(const Task& task, const Config& config) = 0;
    };

    // Keeps a copy of a term configuration and puts it back when it goes out of scope (if the
    // configuration still exists), undoing what was changed for one position.
    class JXV_DRILLFORGE_EXPORT GeneratorSetupScopeSaver
    {
    public:
        explicit GeneratorSetupScopeSaver(const std::shared_ptr<exercise::GraphBasedExerciseConfig>& config);
        GeneratorSetupScopeSaver(const GeneratorSetupScopeSaver&) = delete;
        GeneratorSetupScopeSaver& operator=(const GeneratorSetupScopeSaver&) = delete;
        ~GeneratorSetupScopeSaver();

    private:
        std::weak_ptr<exercise::GraphBasedExerciseConfig> m_config;
        exercise::GraphBasedExerciseConfig m_saved;
    };

    // A drawn term is redrawn at most this often while the visitor asks for it.
    static constexpr int kMaxRedraws = 10;

    std::shared_ptr<Exercise> generateAdjustedExercise(const Config& config, const Exercise& exercise) const override;
    // Also false for settings none of a few fixed seeds fills; execute replays those seeds when its
    // own draws miss.
    bool validateConfiguration(const Config& config) const override;
    // Fails before anything is allocated when the settings are refused (an unusable layout among
    // them), and fails a set that its own value or visibility check rejects.
    bool execute(const std::shared_ptr<Exercise>& exercise) const override;
    bool validateValues(const Exercise& exercise) const override;
    bool validateVisibility(const Exercise& exercise) const override;

    // Every layout number at least 1, the rows its visitor makes per block, at most 1,000 tasks and
    // both term configurations present.
    static bool isLayoutUsable(const Config& config);
    // The settings' own rules, before any draw (a usable layout, a scheme with something to find,
    // operations the advantage allows, terms the formulas admit): validateConfiguration and
    // validateValues refuse what breaks them, however it was filled.
    bool settingsHold(const Config& config) const;
    // The visitor for the configuration's advantage.
    static std::unique_ptr<ExerciseComputationVisitor> createVisitor(const std::shared_ptr<Config>& config);

    // What the draws of one setting showed, kept with the check's verdict so that the generation
    // after the check does not pay for it again: an operation's limits under which the term draws
    // found nothing (later positions under them walk to a term at once instead of paying the draws'
    // time bound again), and the operations no position can take (left out of the operation draws).
    struct DrawMemory
    {
        std::vector<std::pair<exercise::ArithmeticOperation, exercise::GraphBasedExerciseConfig::LimitConfig>> missed;
        std::vector<exercise::ArithmeticOperation> neverFilled;
    };

    bool computeValues(Exercise& exercise) const;
    bool computeExerciseValues(ExerciseComputationVisitor& visitor, const std::shared_ptr<Config>& config,
                               Tasks& tasks, bool& hadConflicts) const;
    void computeVisibility(Exercise& exercise) const;

    // The remainder of a division task (both directions: it must also fit the swapped task).
    static int drawRemainder(const Task& task, const Config& config, bool bothDirections);
    // No remainder but 0 fits the division task (with the quotient test: nor with a quotient of 1).
    static bool isRemainderImpossible(const Task& task, const Config& config, bool quotientTest);

private:
    // Nothing when the settings are refused; else what the check's draws showed.
    std::optional<DrawMemory> judged(const Config& config) const;
    // Values, marks and both checks of one run; memory gathers what its draws show, and says which
    // limits to walk at once.
    bool filled(Exercise& exercise, DrawMemory& memory) const;
    bool computeValues(Exercise& exercise, DrawMemory& memory) const;
    bool computeExerciseValues(ExerciseComputationVisitor& visitor, const std::shared_ptr<Config>& config,
                               Tasks& tasks, bool& hadConflicts, DrawMemory& memory) const;

    GraphBasedGeneratorComponent m_component;
};

// The visitor without an advantage: the drawn task alone, with a remainder when division with
// remainder is on.
class JXV_DRILLFORGE_EXPORT SimpleExerciseComputationVisitor : public NumberOperationsDrillforge::ExerciseComputationVisitor
{
public:
    bool prepareGraphConfig(exercise::ArithmeticOperation operation,
                            std::shared_ptr<exercise::GraphBasedExerciseConfig> termConfig) override;
    std::vector<NumberOperationsDrillforge::Task> computeTasks(const NumberOperationsDrillforge::Task& task,
                                                               const NumberOperationsDrillforge::Config& config) override;
    NumberOperationsDrillforge::IterationMode iterationMode() const override;
    bool requiresRedraw(const NumberOperationsDrillforge::Task& task,
                        const NumberOperationsDrillforge::Config& config) override;
};

} // namespace JXV::generator
