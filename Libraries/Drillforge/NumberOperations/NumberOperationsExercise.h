// NumberOperationsExercise, the set's tasks, its configuration and the generator's two flags.
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberOperations/INumberOperationsExercise.h>
#include <Drillforge/NumberOperations/NumberOperationsExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// The set's tasks ("elements"), its configuration ("conf") and the generator's two flags. Writes no
// "$(type)"; every task writes its own.
class JXV_DRILLFORGE_EXPORT NumberOperationsExercise
    : public AbstractExercise<INumberOperationsExercise, NumberOperationsExerciseConfig, ConfigKey::Conf>
{
public:
    using Base = AbstractExercise<INumberOperationsExercise, NumberOperationsExerciseConfig, ConfigKey::Conf>;

    // For the serialization factory: no configuration and no tasks until read.
    NumberOperationsExercise();
    // Keeps the configuration itself, shared; no tasks.
    explicit NumberOperationsExercise(std::shared_ptr<NumberOperationsExerciseConfig> config);
    ~NumberOperationsExercise() override;

    // Throws BaseException without a configuration or when a cell is no task.
    std::shared_ptr<INumberOperationsExercise> clone() const override;
    using Base::actualConfig;

    std::shared_ptr<const ISingleNumberOperationsExercise> getSingleExerciseElement(std::size_t index) const override;
    std::shared_ptr<ISingleNumberOperationsExercise> getSingleExerciseElement(std::size_t index) override;

    bool valueComputationValid() const override { return m_valueComputationValid; }
    void setValueComputationValid(bool valid) override { m_valueComputationValid = valid; }
    bool graphBasedConfigHadConflicts() const override { return m_graphBasedConfigHadConflicts; }
    void setGraphBasedConfigHadConflicts(bool hadConflicts) override { m_graphBasedConfigHadConflicts = hadConflicts; }

private:
    bool m_valueComputationValid = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_valueComputationValidProperty{
        this, "valueComputationValid", serialization::FieldAccess<bool>(m_valueComputationValid)};
    bool m_graphBasedConfigHadConflicts = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_graphBasedConfigHadConflictsProperty{
        this, "graphBasedConfigHadConflicts", serialization::FieldAccess<bool>(m_graphBasedConfigHadConflicts)};
};

} // namespace JXV::exercise
