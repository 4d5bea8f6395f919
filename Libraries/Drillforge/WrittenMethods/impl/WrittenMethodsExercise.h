#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/WrittenMethods/IWrittenMethodsExercise.h>

#include <cstdint>

namespace JXV::exercise {

// The tasks of a written calculation as the exercise's cells, made on the exercise's own
// configuration, and the two formula warnings.
class JXV_DRILLFORGE_EXPORT WrittenMethodsExercise
    : public AbstractExercise<IWrittenMethodsExercise, WrittenMethodsExerciseConfig, ConfigKey::Conf>
{
public:
    // The most tasks an exercise is made with; a larger stored count is never allocated.
    static constexpr std::uint64_t kMaxExercises = 1000;

    // For the serialization factory: no configuration and no task until they are read.
    WrittenMethodsExercise();
    // No task until ensureElements().
    explicit WrittenMethodsExercise(std::shared_ptr<WrittenMethodsExerciseConfig> config);
    ~WrittenMethodsExercise() override;

    using AbstractExercise::actualConfig;

    std::shared_ptr<IWrittenMethodsExercise> clone() const override;
    std::shared_ptr<const ISingleWrittenMethodsExercise> getSingleExerciseElement(std::size_t index) const override;
    std::shared_ptr<ISingleWrittenMethodsExercise> getSingleExerciseElement(std::size_t index) override;
    void setExerciseElements(const std::vector<std::shared_ptr<ISingleWrittenMethodsExercise>>& tasks) override;
    bool formulaNotPossibleFirstValue() const override { return m_formulaNotPossibleFirstValue; }
    void setFormulaNotPossibleFirstValue(bool notPossible) override { m_formulaNotPossibleFirstValue = notPossible; }
    bool formulaNotPossibleFollowingValues() const override { return m_formulaNotPossibleFollowingValues; }
    void setFormulaNotPossibleFollowingValues(bool notPossible) override
    {
        m_formulaNotPossibleFollowingValues = notPossible;
    }
    bool operator==(const IWrittenMethodsExercise& other) const override;
    bool operator!=(const IWrittenMethodsExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;
    // Throws a BaseException without a configuration or for more than kMaxExercises tasks, before
    // anything changes.
    void ensureElements() override;

    // The task at index; a BaseException when the cell there is no task of this kind.
    std::shared_ptr<const ISingleWrittenMethodsExercise> checkedTask(std::size_t index) const;
    std::shared_ptr<ISingleWrittenMethodsExercise> checkedTask(std::size_t index);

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
