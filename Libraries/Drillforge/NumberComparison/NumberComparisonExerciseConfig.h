// NumberComparisonExerciseConfig, the teacher's settings of a number comparison.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>
#include <string>

namespace JXV::exercise {

// The teacher's settings of a number comparison: how many tasks, the largest number, whether 0 and
// equal pairs may appear, and a digit formula for each side ("x5": two digits ending in 5). The
// setters store what they are given; the generator decides what can be generated.
class JXV_DRILLFORGE_EXPORT NumberComparisonExerciseConfig
    : public serialization::PropertyCopy<NumberComparisonExerciseConfig, AbstractExerciseConfig>
{
public:
    NumberComparisonExerciseConfig();
    NumberComparisonExerciseConfig(const NumberComparisonExerciseConfig& other);
    NumberComparisonExerciseConfig& operator=(const NumberComparisonExerciseConfig& other);
    ~NumberComparisonExerciseConfig() override;

    std::uint64_t exerciseCount() const { return m_exerciseCount; }
    void setExerciseCount(std::uint64_t count) { m_exerciseCount = count; }
    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    bool allowZero() const { return m_allowZero; }
    void setAllowZero(bool allow) { m_allowZero = allow; }
    bool allowEquality() const { return m_allowEquality; }
    void setAllowEquality(bool allow) { m_allowEquality = allow; }
    const std::string& limitingFormulaLeft() const { return m_limitingFormulaLeft; }
    void setLimitingFormulaLeft(const std::string& formula) { m_limitingFormulaLeft = formula; }
    const std::string& limitingFormulaRight() const { return m_limitingFormulaRight; }
    void setLimitingFormulaRight(const std::string& formula) { m_limitingFormulaRight = formula; }

    // The most tasks an exercise is made with: a larger stored count is kept but never generated.
    static constexpr std::uint64_t kMaxExerciseCount = 1000;

    // The smallest number a task may hold: 0 when zero is allowed, else 1.
    int minimumValue() const { return m_allowZero ? 0 : 1; }

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    std::uint64_t m_exerciseCount = 1;
    int m_numberSpace = 10;
    bool m_allowZero = false;
    bool m_allowEquality = false;
    std::string m_limitingFormulaLeft;
    std::string m_limitingFormulaRight;

    Property<std::uint64_t> m_propYexerciseCount{this, "exerciseCount",
                                                 serialization::FieldAccess<std::uint64_t>(m_exerciseCount)};
    Property<int> m_propYnumberSpace{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    Property<bool> m_propYallowZero{this, "allowZero", serialization::FieldAccess<bool>(m_allowZero)};
    Property<bool> m_propYallowEquality{this, "allowEquality", serialization::FieldAccess<bool>(m_allowEquality)};
    Property<std::string> m_propYlimitingFormulaLeft{this, "limitingFormulaLeft",
                                                     serialization::FieldAccess<std::string>(m_limitingFormulaLeft)};
    Property<std::string> m_propYlimitingFormulaRight{
        this, "limitingFormulaRight", serialization::FieldAccess<std::string>(m_limitingFormulaRight)};
};

} // namespace JXV::exercise
