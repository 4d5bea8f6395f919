// PartialWrittenMethodExerciseConfig, the teacher's settings of a partial written method.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <memory>

namespace JXV::exercise {

// The teacher's settings of a partial written method: how many tasks, their operation (a sum for
// Addition, a difference for every other value) and the limits of the graph-based term generator
// that draws the two terms of each task (node 0 the first term, node 1 the second, node 2 the
// result). The setters store what they are given; the generator repairs and judges.
class JXV_DRILLFORGE_EXPORT PartialWrittenMethodExerciseConfig : public virtual IExerciseConfig,
                                                                  public AbstractExerciseConfig
{
public:
    // One Addition task; terms up to 100, no zero values, a second term of at least 11.
    PartialWrittenMethodExerciseConfig();
    // Never shares the nested configuration with other.
    PartialWrittenMethodExerciseConfig(const PartialWrittenMethodExerciseConfig& other);
    PartialWrittenMethodExerciseConfig& operator=(const PartialWrittenMethodExerciseConfig& other);
    ~PartialWrittenMethodExerciseConfig() override;

    std::uint64_t exerciseCount() const { return m_exerciseCount; }
    void setExerciseCount(std::uint64_t count) { m_exerciseCount = count; }
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    // Null only when a document stored null for it.
    std::shared_ptr<GraphBasedExerciseConfig> graphBasedExerciseConfig() const { return m_graphBasedExerciseConfig; }
    void setGraphBasedExerciseConfig(std::shared_ptr<GraphBasedExerciseConfig> config)
    {
        m_graphBasedExerciseConfig = std::move(config);
    }

    // No property differs, the nested configurations compared by value.
    bool operator==(const PartialWrittenMethodExerciseConfig& other) const;
    bool operator!=(const PartialWrittenMethodExerciseConfig& other) const { return !(*this == other); }
    using AbstractSerializationPropContainer::operator==;
    using AbstractSerializationPropContainer::operator!=;

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    std::uint64_t m_exerciseCount = 1;
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    std::shared_ptr<GraphBasedExerciseConfig> m_graphBasedExerciseConfig;

    Property<std::uint64_t> m_propExerciseCount{this, "exerciseCount",
                                                serialization::FieldAccess<std::uint64_t>(m_exerciseCount)};
    Property<ArithmeticOperation> m_propArithmeticOperation{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    Property<std::shared_ptr<GraphBasedExerciseConfig>> m_propGraphBasedExerciseConfig{
        this, "graphBasedExerciseConfig",
        serialization::FieldAccess<std::shared_ptr<GraphBasedExerciseConfig>>(m_graphBasedExerciseConfig)};
};

} // namespace JXV::exercise
