// NumberChainExerciseConfig, the teacher's settings of a number chain.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <cstdint>

namespace JXV::exercise {

// The teacher's settings of a number chain: how many rings (fixed or drawn), the number space, the
// step size and operation, which rings are given, and whether large number spaces take multiples of
// ten only; with the bounds the generator repairs and checks against.
//
// The setters clamp; reading a document stores every value as found. Every bound treats a stored
// step size below 1 as 1 and computes in 64 bits, so no stored value divides by 0 or overflows.
class JXV_DRILLFORGE_EXPORT NumberChainExerciseConfig
    : public serialization::PropertyCopy<NumberChainExerciseConfig, AbstractExerciseConfig>
{
public:
    // Which rings are given; stored by number, any other number gives none.
    enum class VisibilityScheme : std::int32_t
    {
        FirstThree = 0,
        FirstThreeAndLast = 1,
        LastThree = 2,
        LastThreeAndFirst = 3,
        ThreeInMiddle = 4,
        Random = 5
    };

    // Numbered apart from the arrow image's enumeration of the same name; any value other than 1
    // acts as AnyValues.
    enum class AllowedValueInNS1000 : std::int32_t
    {
        AnyValues = 0,
        AllDiv10Only = 1
    };

    static constexpr int kMinRingCount = 5;
    static constexpr int kMaxRingCount = 10;
    static constexpr int kMinNumberSpace = 5;

    NumberChainExerciseConfig();
    NumberChainExerciseConfig(const NumberChainExerciseConfig& other);
    NumberChainExerciseConfig& operator=(const NumberChainExerciseConfig& other);
    ~NumberChainExerciseConfig() override;

    bool randomRingCount() const { return m_randomRingCount; }
    void setRandomRingCount(bool random) { m_randomRingCount = random; }
    int ringCount() const { return m_ringCount; }
    // Clamped to [5, 10].
    void setRingCount(int count);
    int numberSpace() const { return m_numberSpace; }
    // At least 5.
    void setNumberSpace(int numberSpace);
    int stepSize() const { return m_stepSize; }
    // At least 1.
    void setStepSize(int stepSize);
    ArithmeticOperation arithmOperation() const { return m_arithmOperation; }
    // Multiplication is stored as such, every other operation as Addition.
    void setArithmOperation(ArithmeticOperation operation);
    VisibilityScheme visibilityScheme() const { return m_visibilityScheme; }
    void setVisibilityScheme(VisibilityScheme scheme) { m_visibilityScheme = scheme; }
    AllowedValueInNS1000 allowedValuesInNS1000() const { return m_allowedValuesInNS1000; }
    void setAllowedValuesInNS1000(AllowedValueInNS1000 allowed) { m_allowedValuesInNS1000 = allowed; }

    // Number space from 1000 on with AllDiv10Only: start values (and added steps) are multiples of 10.
    bool isTensCase() const;
    // Anything but Addition; only the multiplication check looks for Multiplication itself.
    bool isMultiplicative() const;

    int getMinStepSize() const;
    int getStepSizeBaseDivider() const;
    int getMaxStepSize() const;
    int getMaxRingCount() const;
    int getMinStartValue() const;
    // From the stored ring count; clamped to int.
    int getMaxStartValue() const;
    bool isMultiplicationAllowed() const;

private:
    template <class T>
    using Field = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;

    // The step size every bound uses: the stored one, at least 1.
    std::int64_t effectiveStepSize() const;
    // 10 in the tens case, else 1.
    std::int64_t base() const;

    bool m_randomRingCount = true;
    int m_ringCount = 8;
    int m_numberSpace = 20;
    int m_stepSize = 1;
    ArithmeticOperation m_arithmOperation = ArithmeticOperation::Addition;
    VisibilityScheme m_visibilityScheme = VisibilityScheme::Random;
    AllowedValueInNS1000 m_allowedValuesInNS1000 = AllowedValueInNS1000::AllDiv10Only;

    Field<bool> m_propYrandomRingCount{this, "randomRingCount", serialization::FieldAccess<bool>(m_randomRingCount)};
    Field<int> m_propYringCount{this, "ringCount", serialization::FieldAccess<int>(m_ringCount)};
    Field<int> m_propYnumberSpace{this, "numberSpace", serialization::FieldAccess<int>(m_numberSpace)};
    Field<int> m_propYstepSize{this, "stepSize", serialization::FieldAccess<int>(m_stepSize)};
    Field<ArithmeticOperation> m_propYarithmOperation{
        this, "arithmOperation", serialization::FieldAccess<ArithmeticOperation>(m_arithmOperation)};
    Field<VisibilityScheme> m_propYvisibilityScheme{
        this, "visibilityScheme", serialization::FieldAccess<VisibilityScheme>(m_visibilityScheme)};
    Field<AllowedValueInNS1000> m_propYallowedValuesInNS1000{
        this, "allowedValuesInNS1000", serialization::FieldAccess<AllowedValueInNS1000>(m_allowedValuesInNS1000)};
};

} // namespace JXV::exercise
