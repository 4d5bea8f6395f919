// NumberOperationsExerciseConfig, the teacher's settings of a number-operations set.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/MulDivNumberSpaceType.h>

#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace JXV::exercise {

// The teacher's settings of a number-operations set: columns of blocks of task rows, the operations
// that occur, the kind of task series, the number each task asks for and how division remainders
// are treated. The term limits live in two embedded graph-based configurations, one for addition
// and subtraction and one for multiplication and division, whose operation lists and active flags
// follow the operation bits when they are set through setArithmeticOperations.
//
// Reading stores every value as written (a 0 column count stays 0, nothing is derived); only the
// rule-bearing setters apply the rules between the values. No setter compares or signals.
class JXV_DRILLFORGE_EXPORT NumberOperationsExerciseConfig : public AbstractExerciseConfig
{
public:
    // Bit set of the operations that occur; any combination is stored.
    enum ArithmeticOperationFlags : std::int32_t
    {
        NoOperation = 0,
        AdditionFlag = 1,
        SubtractionFlag = 2,
        MultiplicationFlag = 4,
        DivisionFlag = 8
    };

    // The kind of task series; every value is stored, values above 4 behave as NoAdvantage.
    enum class ComputationalAdvantage : std::int32_t
    {
        Analogies = 0,
        Reversion = 1,
        Swapped = 2,
        Neighbor = 3,
        NoAdvantage = 4
    };

    // Which number of each task the pupil has to find.
    enum class VisibilityScheme : std::int32_t
    {
        ResultMissing = 1,
        LeftOperandMissing = 2,
        RightOperandMissing = 3,
        RandomMissing = 4,
        RemainderMissing = 5
    };

    // No set may hold more tasks than this.
    static constexpr std::uint64_t kMaxExerciseCount = 1000;

    // The task rows of one block for an advantage 0 ... 4; nothing for any other value.
    static std::optional<std::uint64_t> rowsPerBlockFor(ComputationalAdvantage advantage);

    NumberOperationsExerciseConfig();
    // Copies every value; the embedded configurations are copied, never shared.
    NumberOperationsExerciseConfig(const NumberOperationsExerciseConfig& other);
    NumberOperationsExerciseConfig& operator=(const NumberOperationsExerciseConfig& other);
    ~NumberOperationsExerciseConfig() override;

    // No property differs; the embedded configurations compare by value.
    bool operator==(const NumberOperationsExerciseConfig& other) const;
    bool operator!=(const NumberOperationsExerciseConfig& other) const { return !(*this == other); }
    using AbstractSerializationPropContainer::operator==;
    using AbstractSerializationPropContainer::operator!=;

    std::uint64_t numColumns() const { return m_numColumns; }
    std::uint64_t numBlocksPerColumn() const { return m_numBlocksPerColumn; }
    std::uint64_t numRowsPerBlock() const { return m_numRowsPerBlock; }
    // Columns x blocks x rows, as a plain (wrapping) product.
    std::uint64_t exerciseCount() const { return m_numColumns * m_numBlocksPerColumn * m_numRowsPerBlock; }
    // The same product, nothing when it does not fit.
    std::optional<std::uint64_t> checkedExerciseCount() const;

    ArithmeticOperationFlags arithmeticOperationFlags() const { return m_arithmeticOperationFlags; }
    ComputationalAdvantage compAdvantage() const { return m_compAdvantage; }
    bool hasComputationalAdvantage() const { return m_compAdvantage != ComputationalAdvantage::NoAdvantage; }
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    bool showCompleteExercise() const { return m_showCompleteExercise; }
    void setShowCompleteExercise(bool show) { m_showCompleteExercise = show; }
    bool divWithRemainder() const { return m_divWithRemainder; }
    bool avoidRemainderZero() const { return m_avoidRemainderZero; }
    void setAvoidRemainderZero(bool avoid) { m_avoidRemainderZero = avoid; }
    bool remainderAlwaysVisible() const { return m_remainderAlwaysVisible; }
    void setRemainderAlwaysVisible(bool visible) { m_remainderAlwaysVisible = visible; }

    // The embedded term configurations; null only after reading a document that stored null.
    std::shared_ptr<const GraphBasedExerciseConfig> genCompAddSubConfig() const { return m_addSubConfig; }
    std::shared_ptr<GraphBasedExerciseConfig> genCompAddSubConfig() { return m_addSubConfig; }
    std::shared_ptr<const GraphBasedExerciseConfig> genCompMulDivConfig() const { return m_mulDivConfig; }
    std::shared_ptr<GraphBasedExerciseConfig> genCompMulDivConfig() { return m_mulDivConfig; }

    // Stores value, or 1 for 0; whether value was not 0.
    static bool setNaturalNumberProperty(std::uint64_t value, std::uint64_t& member);
    bool setNumColumns(std::uint64_t count) { return setNaturalNumberProperty(count, m_numColumns); }
    bool setNumBlocksPerColumn(std::uint64_t count) { return setNaturalNumberProperty(count, m_numBlocksPerColumn); }
    bool setNumRowsPerBlock(std::uint64_t count) { return setNaturalNumberProperty(count, m_numRowsPerBlock); }
    // Each 0 stored as 1; the rows then follow the advantage when it is 0 ... 4.
    void setLayoutConfiguration(std::uint64_t columns, std::uint64_t blocks, std::uint64_t rows);
    void ensureLayoutConfigurationValid();

    // The rule-bearing setters: each keeps the operation bits, the advantage, the remainder switch
    // and the scheme in step as far as the rules between them say.
    void setArithmeticOperations(ArithmeticOperationFlags flags);
    void setComputationalAdvantage(ComputationalAdvantage advantage);
    void setVisibilityScheme(VisibilityScheme scheme);
    void setDivWithRemainder(bool on);

    // Delegated to the embedded configurations that are active (add/sub first).
    DecadicOverrunStatus overrunStatus(DecadicOverrunLevel level) const;
    void setOverrunStatus(DecadicOverrunLevel level, DecadicOverrunStatus status);
    // -1 when neither is active.
    int numberSpace() const;
    void setNumberSpace(int numberSpace);
    std::string limitingFormula(int node) const;
    // Formulas of the nodes 0, 1, 2 for every operation whose bit is set.
    void setLimitingFormulasForAll(const std::string& first, const std::string& operand, const std::string& result);
    void setZeroValuesAllowed(bool allowed);
    int mulDivTimesTableRowFlags() const;
    // Read and set whether the mul/div configuration is active or not (NumberSpace without one).
    MulDivNumberSpaceType mulDivNumberSpaceType() const;
    void setMulDivNumberSpaceType(MulDivNumberSpaceType type);

private:
    template <class V>
    using Property = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;
    using TermConfig = std::shared_ptr<GraphBasedExerciseConfig>;

    const GraphBasedExerciseConfig* activeAddSub() const;
    const GraphBasedExerciseConfig* activeMulDiv() const;
    void copyValuesOf(const NumberOperationsExerciseConfig& other);
    void switchRemainderOff();

    std::uint64_t m_numColumns = 1;
    Property<std::uint64_t> m_numColumnsProperty{this, "numColumns", serialization::FieldAccess<std::uint64_t>(m_numColumns)};
    std::uint64_t m_numBlocksPerColumn = 4;
    Property<std::uint64_t> m_numBlocksPerColumnProperty{
        this, "numBlocksPerColumn", serialization::FieldAccess<std::uint64_t>(m_numBlocksPerColumn)};
    std::uint64_t m_numRowsPerBlock = 1;
    Property<std::uint64_t> m_numRowsPerBlockProperty{this, "numRowsPerBlock",
                                                      serialization::FieldAccess<std::uint64_t>(m_numRowsPerBlock)};
    ArithmeticOperationFlags m_arithmeticOperationFlags = AdditionFlag;
    Property<ArithmeticOperationFlags> m_arithmeticOperationFlagsProperty{
        this, "arithmeticOperationFlags", serialization::FieldAccess<ArithmeticOperationFlags>(m_arithmeticOperationFlags)};
    ComputationalAdvantage m_compAdvantage = ComputationalAdvantage::NoAdvantage;
    Property<ComputationalAdvantage> m_compAdvantageProperty{
        this, "compAdvantage", serialization::FieldAccess<ComputationalAdvantage>(m_compAdvantage)};
    VisibilityScheme m_visibilityScheme = VisibilityScheme::ResultMissing;
    Property<VisibilityScheme> m_visibilitySchemeProperty{this, "visibilityScheme",
                                                          serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    bool m_showCompleteExercise = true;
    Property<bool> m_showCompleteExerciseProperty{this, "showCompleteExercise",
                                                  serialization::FieldAccess<bool>(m_showCompleteExercise)};
    bool m_divWithRemainder = false;
    Property<bool> m_divWithRemainderProperty{this, "divWithRemainder", serialization::FieldAccess<bool>(m_divWithRemainder)};
    bool m_avoidRemainderZero = true;
    Property<bool> m_avoidRemainderZeroProperty{this, "avoidRemainderZero",
                                                serialization::FieldAccess<bool>(m_avoidRemainderZero)};
    bool m_remainderAlwaysVisible = false;
    Property<bool> m_remainderAlwaysVisibleProperty{this, "remainderAlwaysVisible",
                                                    serialization::FieldAccess<bool>(m_remainderAlwaysVisible)};
    TermConfig m_addSubConfig = std::make_shared<GraphBasedExerciseConfig>();
    Property<TermConfig> m_addSubConfigProperty{this, "genCompAddSubConfig", serialization::FieldAccess<TermConfig>(m_addSubConfig)};
    TermConfig m_mulDivConfig = std::make_shared<GraphBasedExerciseConfig>();
    Property<TermConfig> m_mulDivConfigProperty{this, "genCompMulDivConfig", serialization::FieldAccess<TermConfig>(m_mulDivConfig)};
};

} // namespace JXV::exercise
