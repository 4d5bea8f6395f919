// OperandValue, one operand of a term: its sign and its number.
#pragma once

#include <Exercise/ExerciseExport.h>
#include <Exercise/OperandSign.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <string>

namespace JXV::exercise::DataStructures {

// One operand of a term: how a number is applied (its sign) and the number. Written as
// {"absoluteValue", "sign"} without a type, as the value of another object's property.
//
// Operands are copied constantly (inside result sets), so their properties reach the fields in
// place.
class JXV_EXERCISE_EXPORT OperandValue : public serialization::AbstractSerializationPropContainer
{
public:
    // 0 and undefined.
    static const OperandValue NullValue;

    OperandValue();
    // Both stored as given: a negative absolute value stays negative.
    OperandValue(int absoluteValue, OperandSign sign);
    // Copies the two fields; each operand keeps properties bound to itself.
    OperandValue(const OperandValue& other);
    OperandValue& operator=(const OperandValue& other);
    ~OperandValue() override;

    // The sign text followed by the absolute value: "+5", ":4", "--5"; undefined shows the number alone.
    std::string toString() const;
    // "+", "-", "*", ":", or empty for undefined and any value outside the five.
    std::string operandAsString() const;
    bool operator==(const OperandValue& other) const;

    // value op absoluteValue. A division stores its remainder in *remainder (any other case 0).
    // Undefined signs, a division by 0 and a result outside 32 bits give value unchanged.
    int applyOnValue(int value, int* remainder) const;
    // False for a division that leaves a remainder or divides by 0, and for a result outside 32 bits.
    bool canApplyOnValue(int value) const;
    // Add and subtract swap, as do multiply and divide; undefined stays.
    void invertSign();
    // |value| with add for value >= 0, subtract below; the smallest int has no magnitude and
    // changes nothing.
    void setBySignedValue(int value);

    int absoluteValue = 0;
    OperandSign sign = OperandSign::Undefined;

private:
    serialization::SerializationProperty<int, serialization::FieldAccess<int>> m_absoluteValueProperty{
        this, "absoluteValue", serialization::FieldAccess<int>(absoluteValue)};
    serialization::SerializationProperty<OperandSign, serialization::FieldAccess<OperandSign>> m_signProperty{
        this, "sign", serialization::FieldAccess<OperandSign>(sign)};
};

} // namespace JXV::exercise::DataStructures
