#pragma once

#include <Drillforge/AbstractTaskListExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WrittenMethods/IWrittenMethodsExercise.h>

#include <cstdint>

namespace JXV::exercise {

// The tasks of a written calculation as the exercise's cells, made on the exercise's own
// configuration, and the two formula warnings.
class JXV_DRILLFORGE_EXPORT WrittenMethodsExercise
    : public AbstractTaskListExercise<WrittenMethodsExercise, IWrittenMethodsExercise, WrittenMethodsExerciseConfig,
                                      ISingleWrittenMethodsExercise>
{
public:
    static constexpr const char* s_kindName = "WrittenMethodsExercise";
    // The most tasks an exercise is made with; a larger stored count is never allocated.
    static constexpr std::uint64_t kMaxExercises = 1000;

    // For the serialization factory: no configuration and no task until they are read.
    WrittenMethodsExercise();
    // No task until ensureElements().
    explicit WrittenMethodsExercise(std::shared_ptr<WrittenMethodsExerciseConfig> config);
    ~WrittenMethodsExercise() override;

    using AbstractTaskListExercise::actualConfig;

    std::shared_ptr<IWrittenMethodsExercise> clone() const override;
    bool formulaNotPossibleFirstValue() const override { return m_formulaNotPossibleFirstValue; }
    void setFormulaNotPossibleFirstValue(bool notPossible) override { m_formulaNotPossibleFirstValue = notPossible; }
    bool formulaNotPossibleFollowingValues() const override { return m_formulaNotPossibleFollowingValues; }
    void setFormulaNotPossibleFollowingValues(bool notPossible) override
    {
        m_formulaNotPossibleFollowingValues = notPossible;
    }
    // Throws a BaseException without a configuration or for more than kMaxExercises tasks, before
    // anything changes.
    void ensureElements() override;

private:
    bool m_formulaNotPossibleFirstValue = false;
    bool m_formulaNotPossibleFollowingValues = false;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_propFormulaNotPossibleFirstValue{
        this, "formulaNotPossibleFirstValue", serialization::FieldAccess<bool>(m_formulaNotPossibleFirstValue)};
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_propFormulaNotPossibleFollowingValues{
        this, "formulaNotPossibleFollowingValues",
        serialization::FieldAccess<bool>(m_formulaNotPossibleFollowingValues)};
};

} // namespace JXV::exercise
