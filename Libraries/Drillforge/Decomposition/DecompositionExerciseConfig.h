// DecompositionExerciseConfig, the teacher's settings of a decomposition.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <memory>

namespace JXV::generator::DecompositionExerciseDataStructures {

// The six cells of a decomposition, in list order: for 8 + 5 = 13 at the tens they hold 8, 13, 10,
// 5, 2, 3; for 13 - 5 = 8 they hold 13, 8, 10, 5, 3, 2.
enum class DecExValueIndex : std::int32_t
{
    Invalid = -1,
    FirstOperand = 0,
    Result = 1,
    IntermediateResult = 2,
    SecondOperand = 3,
    FirstPart = 4,
    SecondPart = 5
};

} // namespace JXV::generator::DecompositionExerciseDataStructures

namespace JXV::exercise {

// The teacher's settings of a decomposition: the operation, the level whose boundary the first step
// reaches, which cells are given, whether the whole term comes from the term generator, and one
// term-generator configuration per operation (owned; a copy never shares them). The setters store
// what they are given and check nothing; the generator repairs.
class JXV_DRILLFORGE_EXPORT DecompositionExerciseConfig : public AbstractExerciseConfig
{
public:
    // Which cells are given; stored by number, any other number gives no cell.
    enum class VisibilityScheme : std::int32_t
    {
        NoneGiven = 0,
        OperandResultIntermediate = 1,  // F, R, I
        OperandResult = 2,              // F, R
        BothOperands = 3,               // F, S
        ResultSecondOperand = 4,        // R, S
        OperandsIntermediate = 5,       // F, I, S
        ResultIntermediateSecond = 6,   // R, I, S
        OperandAndParts = 7,            // F, P, Q
        ResultAndParts = 8              // R, P, Q
    };

    DecompositionExerciseConfig();
    // Copies every value; the nested configurations are new objects assigned from the other's.
    DecompositionExerciseConfig(const DecompositionExerciseConfig& other);
    DecompositionExerciseConfig& operator=(const DecompositionExerciseConfig& other);
    ~DecompositionExerciseConfig() override;

    bool operator==(const DecompositionExerciseConfig& other) const;
    bool operator!=(const DecompositionExerciseConfig& other) const { return !(*this == other); }

    bool extendedMode() const { return m_extendedMode; }
    void setExtendedMode(bool extended) { m_extendedMode = extended; }
    // Stored alone: the nested configurations' active flags stay as they are.
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation operation) { m_arithmeticOperation = operation; }
    DecadicOverrunLevel overrunLevel() const { return m_overrunLevel; }
    void setOverrunLevel(DecadicOverrunLevel level) { m_overrunLevel = level; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    // The objects themselves, not copies; null only after a document held null.
    std::shared_ptr<GraphBasedExerciseConfig> genCompAdditionConfig() const { return m_genCompAdditionConfig; }
    void setGenCompAdditionConfig(std::shared_ptr<GraphBasedExerciseConfig> config)
    {
        m_genCompAdditionConfig = std::move(config);
    }
    std::shared_ptr<GraphBasedExerciseConfig> genCompSubtractionConfig() const { return m_genCompSubtractionConfig; }
    void setGenCompSubtractionConfig(std::shared_ptr<GraphBasedExerciseConfig> config)
    {
        m_genCompSubtractionConfig = std::move(config);
    }

    // The addition configuration for Addition, the subtraction configuration otherwise.
    std::shared_ptr<GraphBasedExerciseConfig> activeGenCompConfig() const;
    // The active configuration's state at level: OnlyWithOverrun at the configured level, Random at
    // the others. Nothing happens without an active configuration.
    void updateOverrunState(DecadicOverrunLevel level);

private:
    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;
    using Nested = std::shared_ptr<GraphBasedExerciseConfig>;

    // The operation, the active flags and the overrun states of the now active configuration.
    void applyArithmeticOperation(ArithmeticOperation operation);

    bool m_extendedMode = false;
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    DecadicOverrunLevel m_overrunLevel = DecadicOverrunLevel::Ten;
    VisibilityScheme m_visibilityScheme = VisibilityScheme::BothOperands;
    Nested m_genCompAdditionConfig = std::make_shared<GraphBasedExerciseConfig>();
    Nested m_genCompSubtractionConfig = std::make_shared<GraphBasedExerciseConfig>();

    Field<bool> m_propYextendedMode{this, "extendedMode", serialization::FieldAccess<bool>(m_extendedMode)};
    Field<ArithmeticOperation> m_propYarithmeticOperation{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    Field<DecadicOverrunLevel> m_propYoverrunLevel{this, "overrunLevel",
                                                    serialization::FieldAccess<DecadicOverrunLevel>(m_overrunLevel)};
    Field<VisibilityScheme> m_propYvisibilityScheme{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    Field<Nested> m_propYgenCompAdditionConfig{this, "genCompAdditionConfig",
                                                serialization::FieldAccess<Nested>(m_genCompAdditionConfig)};
    Field<Nested> m_propYgenCompSubtractionConfig{this, "genCompSubtractionConfig",
                                                   serialization::FieldAccess<Nested>(m_genCompSubtractionConfig)};
};

} // namespace JXV::exercise
