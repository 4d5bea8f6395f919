#pragma once

// The visitors of the computational advantages; only the number-operations generator uses them.

#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberOperations/NumberOperationsDrillforge.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JXV::generator {

using ComputationVisitor = NumberOperationsDrillforge::ExerciseComputationVisitor;
using VisitorTask = NumberOperationsDrillforge::Task;
using VisitorConfig = NumberOperationsDrillforge::Config;

// The task and its reverse task (a + b = c, c - b = a).
class JXV_DRILLFORGE_EXPORT ReversionExerciseComputationVisitor : public ComputationVisitor
{
public:
    bool prepareGraphConfig(exercise::ArithmeticOperation operation,
                            std::shared_ptr<exercise::GraphBasedExerciseConfig> termConfig) override;
    std::vector<VisitorTask> computeTasks(const VisitorTask& task, const VisitorConfig& config) override;
    NumberOperationsDrillforge::IterationMode iterationMode() const override;
    bool requiresRedraw(const VisitorTask& task, const VisitorConfig& config) override;
};

// The task and the task with two values exchanged (b + a = c, a - c = b), sharing one remainder.
class JXV_DRILLFORGE_EXPORT SwappedExerciseComputationVisitor : public ComputationVisitor
{
public:
    bool prepareGraphConfig(exercise::ArithmeticOperation operation,
                            std::shared_ptr<exercise::GraphBasedExerciseConfig> termConfig) override;
    std::vector<VisitorTask> computeTasks(const VisitorTask& task, const VisitorConfig& config) override;
    NumberOperationsDrillforge::IterationMode iterationMode() const override;
    bool requiresRedraw(const VisitorTask& task, const VisitorConfig& config) override;
};

// The task and its four neighbours (first value or operand one less or one more).
class JXV_DRILLFORGE_EXPORT NeighborExerciseComputationVisitor : public ComputationVisitor
{
public:
    bool prepareGraphConfig(exercise::ArithmeticOperation operation,
                            std::shared_ptr<exercise::GraphBasedExerciseConfig> termConfig) override;
    std::vector<VisitorTask> computeTasks(const VisitorTask& task, const VisitorConfig& config) override;
    NumberOperationsDrillforge::IterationMode iterationMode() const override;
    bool requiresRedraw(const VisitorTask& task, const VisitorConfig& config) override;

private:
    bool m_subtractionWithoutZero = false;
    std::vector<int> m_guardedLevels;
    GraphBasedGeneratorComponent m_component;
};

// One series per column whose first value or operand changes by a fixed step from block to block;
// a series shorter than the column ends in hidden tasks.
class JXV_DRILLFORGE_EXPORT AnalogiesExerciseComputationVisitor : public ComputationVisitor
{
public:
    explicit AnalogiesExerciseComputationVisitor(const std::shared_ptr<const VisitorConfig>& config);

    bool prepareGraphConfig(exercise::ArithmeticOperation operation,
                            std::shared_ptr<exercise::GraphBasedExerciseConfig> termConfig) override;
    std::vector<VisitorTask> computeTasks(const VisitorTask& task, const VisitorConfig& config) override;
    NumberOperationsDrillforge::IterationMode iterationMode() const override;
    bool requiresRedraw(const VisitorTask& task, const VisitorConfig& config) override;

    std::uint64_t seriesLength() const { return m_seriesLength; }
    int stepSize() const { return m_stepSize; }
    bool varyFirstValue() const { return m_varyFirstValue; }

private:
    int chooseStepSize(const std::shared_ptr<exercise::GraphBasedExerciseConfig>& termConfig) const;
    bool chooseVariedValue(const exercise::GraphBasedExerciseConfig& termConfig, bool subtraction) const;
    std::string stepFormulaFor(const exercise::GraphBasedExerciseConfig& termConfig) const;
    void fitSeries(exercise::GraphBasedExerciseConfig& termConfig, exercise::ArithmeticOperation operation, bool noOverrun);
    void applyStepFormula(exercise::GraphBasedExerciseConfig& termConfig, std::string stepFormula) const;

    std::uint64_t m_tasksPerColumn = 0;
    std::uint64_t m_seriesLength = 0;
    int m_minimumNumberSpace = 0;
    int m_numberSpace = 0;
    exercise::ArithmeticOperation m_operation = exercise::ArithmeticOperation::Addition;
    bool m_zeroValuesAllowed = false;
    int m_stepSize = 0;
    bool m_varyFirstValue = false;
    float m_minimumShare = 0.2f;
    GraphBasedGeneratorComponent m_component;
};

} // namespace JXV::generator
