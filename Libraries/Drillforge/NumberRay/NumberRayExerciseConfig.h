// NumberRayExerciseConfig, the teacher's settings of a number ray.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// A number ray: the number space, the distance between marks, how many marks there are and where
// the ray starts, a stored last number, and how many boxes the exercise has. The setters store what
// they are given; the generator chooses the ray and corrects a step that does not suit the space.
class JXV_DRILLFORGE_EXPORT NumberRayExerciseConfig
    : public serialization::PropertyCopy<NumberRayExerciseConfig, AbstractExerciseConfig>
{
public:
    // The distance between two neighbouring marks, stored as that number; any stored number is kept.
    enum class StepSize : std::int32_t
    {
        One = 1,
        Ten = 10,
        Hundred = 100,
        Thousand = 1000
    };

    NumberRayExerciseConfig();
    // The copy has its own properties, bound to itself.
    NumberRayExerciseConfig(const NumberRayExerciseConfig& other);
    NumberRayExerciseConfig& operator=(const NumberRayExerciseConfig& other);
    ~NumberRayExerciseConfig() override;

    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int numberSpace) { m_numberSpace = numberSpace; }
    StepSize stepSize() const { return m_stepSize; }
    void setStepSize(StepSize stepSize) { m_stepSize = stepSize; }
    int numSteps() const { return m_numSteps; }
    void setNumSteps(int numSteps) { m_numSteps = numSteps; }
    int startValue() const { return m_startValue; }
    void setStartValue(int startValue) { m_startValue = startValue; }
    // Stored and compared only; nothing of the kind reads it.
    int endValue() const { return m_endValue; }
    void setEndValue(int endValue) { m_endValue = endValue; }
    int numberOfBoxes() const { return m_numberOfBoxes; }
    void setNumberOfBoxes(int numberOfBoxes) { m_numberOfBoxes = numberOfBoxes; }

private:
    template <class V>
    using Property = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;

    int m_numberSpace = 20;
    Property<int> m_numberSpaceProperty{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    StepSize m_stepSize = StepSize::One;
    Property<StepSize> m_stepSizeProperty{this, "stepSize", serialization::FieldAccess<StepSize>(m_stepSize)};
    int m_numSteps = 0;
    Property<int> m_numStepsProperty{this, "numSteps", serialization::FieldAccess<int>(m_numSteps)};
    int m_startValue = 0;
    Property<int> m_startValueProperty{this, "startValue", serialization::FieldAccess<int>(m_startValue)};
    int m_endValue = 0;
    Property<int> m_endValueProperty{this, "endValue", serialization::FieldAccess<int>(m_endValue)};
    int m_numberOfBoxes = 0;
    Property<int> m_numberOfBoxesProperty{this, "numberOfBoxes", serialization::FieldAccess<int>(m_numberOfBoxes)};
};

} // namespace JXV::exercise
