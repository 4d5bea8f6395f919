// WrittenMethodsExerciseConfig, the teacher's settings of a written calculation.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace JXV::exercise {

// The teacher's settings of a written calculation: the operation of every task, the bound of a
// task's result (sum, minuend, product or dividend), how many tasks and input values per task,
// remainders, carries and borrows, and a digit formula for the first and for every further input
// value ("x5": two digits ending in 5). The setters store what they are given, but the input-value
// count follows the operation; reading stores values as found and the generator repairs them.
class JXV_DRILLFORGE_EXPORT WrittenMethodsExerciseConfig
    : public virtual IExerciseConfig,
      public serialization::PropertyCopy<WrittenMethodsExerciseConfig, AbstractExerciseConfig>
{
public:
    // Bits of isFormulaSet and of the generator's formula failures.
    static constexpr int kFirstValueFormula = 1;
    static constexpr int kFollowingValuesFormula = 2;

    WrittenMethodsExerciseConfig();
    WrittenMethodsExerciseConfig(const WrittenMethodsExerciseConfig& other);
    WrittenMethodsExerciseConfig& operator=(const WrittenMethodsExerciseConfig& other);
    ~WrittenMethodsExerciseConfig() override;

    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    // Also fits the input-value count to the new operation.
    void setArithmeticOperation(ArithmeticOperation operation);
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }
    std::size_t numExercises() const { return m_numExercises; }
    void setNumExercises(std::size_t count) { m_numExercises = count; }
    std::size_t numInputValues() const { return m_numInputValues; }
    // 2 ... 6 for addition and subtraction, 2 for every other operation.
    void setNumInputValues(std::size_t count);
    bool divisionWithRemainder() const { return m_divisionWithRemainder; }
    void setDivisionWithRemainder(bool withRemainder) { m_divisionWithRemainder = withRemainder; }
    bool allowOverruns() const { return m_allowOverruns; }
    void setAllowOverruns(bool allow) { m_allowOverruns = allow; }
    std::string firstValueFormula() const { return m_firstValueFormula; }
    void setFirstValueFormula(std::string formula) { m_firstValueFormula = std::move(formula); }
    std::string followingValuesFormula() const { return m_followingValuesFormula; }
    void setFollowingValuesFormula(std::string formula) { m_followingValuesFormula = std::move(formula); }

    // The smallest result a task should reach when no formula is set.
    int minimumValue() const;
    // A formula is set for one of the flagged values (kFirstValueFormula, kFollowingValuesFormula).
    bool isFormulaSet(int flags) const;

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    int m_maxValue = 100;
    std::uint64_t m_numExercises = 1;
    std::uint64_t m_numInputValues = 2;
    bool m_divisionWithRemainder = false;
    bool m_allowOverruns = true;
    std::string m_firstValueFormula;
    std::string m_followingValuesFormula;

    Property<ArithmeticOperation> m_propArithmeticOperation{
        this, "arithmeticOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmeticOperation)};
    Property<int> m_propMaxValue{this, "maxValue", serialization::FieldAccess<int>(m_maxValue)};
    Property<std::uint64_t> m_propNumExercises{this, "numExercises",
                                               serialization::FieldAccess<std::uint64_t>(m_numExercises)};
    Property<std::uint64_t> m_propNumInputValues{this, "numInputValues",
                                                 serialization::FieldAccess<std::uint64_t>(m_numInputValues)};
    Property<bool> m_propDivisionWithRemainder{this, "divisionWithRemainder",
                                               serialization::FieldAccess<bool>(m_divisionWithRemainder)};
    Property<bool> m_propAllowOverruns{this, "allowOverruns", serialization::FieldAccess<bool>(m_allowOverruns)};
    Property<std::string> m_propFirstValueFormula{this, "firstValueFormula",
                                                  serialization::FieldAccess<std::string>(m_firstValueFormula)};
    Property<std::string> m_propFollowingValuesFormula{
        this, "followingValuesFormula", serialization::FieldAccess<std::string>(m_followingValuesFormula)};
};

} // namespace JXV::exercise
