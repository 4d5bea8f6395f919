#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberComparison/INumberComparisonExercise.h>

namespace JXV::exercise {

// The comparison tasks as the exercise's cells, plus the flag "hasIdealDistribution".
class JXV_DRILLFORGE_EXPORT NumberComparisonExercise
    : public AbstractExercise<INumberComparisonExercise, NumberComparisonExerciseConfig, ConfigKey::Conf>
{
public:
    // For the serialization factory: no configuration and no task until they are read.
    NumberComparisonExercise();
    // As many default tasks (0 against 0) as the configuration counts.
    explicit NumberComparisonExercise(std::shared_ptr<NumberComparisonExerciseConfig> config);
    ~NumberComparisonExercise() override;

    using AbstractExercise::actualConfig;

    std::shared_ptr<INumberComparisonExercise> clone() const override;
    std::vector<std::shared_ptr<const ISingleNumberComparisonExercise>> constComparisonElements() const override;
    std::vector<std::shared_ptr<ISingleNumberComparisonExercise>> comparisonElements() override;
    std::shared_ptr<const ISingleNumberComparisonExercise> getComparisonElement(std::size_t index) const override;
    std::shared_ptr<ISingleNumberComparisonExercise> getComparisonElement(std::size_t index) override;
    void setComparisonElements(const std::vector<std::shared_ptr<ISingleNumberComparisonExercise>>& tasks) override;
    bool hasDuplicates() const override;
    bool hasIdealDistribution() const override { return m_hasIdealDistribution; }
    void setHasIdealDistribution(bool ideal) override { m_hasIdealDistribution = ideal; }
    bool operator==(const INumberComparisonExercise& other) const override;
    bool operator!=(const INumberComparisonExercise& other) const override { return !(*this == other); }
    using AbstractExercise::operator==;
    using AbstractExercise::operator!=;
    // A count above the most tasks an exercise is made with leaves the tasks as they are.
    void ensureElements() override;

    // The task at index; throws BaseException when the cell there is no task.
    std::shared_ptr<const ISingleNumberComparisonExercise> checkedTask(std::size_t index) const;

private:
    struct WithoutTasks
    {
    };
    NumberComparisonExercise(std::shared_ptr<NumberComparisonExerciseConfig> config, WithoutTasks);

    bool m_hasIdealDistribution = true;
    serialization::SerializationProperty<bool, serialization::FieldAccess<bool>> m_propYhasIdealDistribution{
        this, "hasIdealDistribution", serialization::FieldAccess<bool>(m_hasIdealDistribution)};
};

} // namespace JXV::exercise
