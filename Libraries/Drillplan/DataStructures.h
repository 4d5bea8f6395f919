// The older, archive-form value records of the arithmetic tasks.
#pragma once

#include <Drillplan/DrillplanExport.h>
#include <Drillplan/LegacyEnums.h>

#include <Exercise/ItemVisibility.h>
#include <Exercise/NumberValueVisPair.h>
#include <Exercise/OpValueVisPair.h>
#include <Exercise/OperandValue.h>
#include <Exercise/SingleExerciseResult.h>

#include <QString>
#include <QStringList>
#include <QVector>

class CBinaryArchive;

// The older, archive-form value records of the arithmetic tasks. Each stored record reads or writes
// itself in place inside an archive's data stream and converts to its current twin.
//
// Arithmetic runs in 64 bits: a division by 0 or a result outside 32 bits cannot be applied.
namespace JXV::drillforge::model::DataStructures {

class JXV_DRILLPLAN_EXPORT OperandValue
{
public:
    // 0 with sign None.
    static const OperandValue NullValue;

    OperandValue() = default;
    OperandValue(int absoluteValue, OperandSign sign);

    // The sign text followed by the number: "+5", ":2", "7" for None.
    QString toString() const;
    // "+", "-", "*", ":", or empty for None and unknown signs.
    QString operandAsString() const;
    bool operator==(const OperandValue& other) const;

    // value op absoluteValue, a division truncated toward zero with its remainder in *remainder
    // (0 otherwise). What cannot be applied gives value with remainder 0.
    int applyOnValue(int value, int* remainder = nullptr) const;
    // False for a division that leaves a remainder and for what cannot be applied.
    bool canApplyOnValue(int value) const;
    void invertSign();
    // |value| with Subtract below 0, Add otherwise; the smallest int has no magnitude and changes
    // nothing.
    void setBySignedValue(int value);

    void serialize(CBinaryArchive& archive);
    operator exercise::DataStructures::OperandValue() const;

    qint32 absoluteValue = 0;
    OperandSign sign = OperandSign::None;
};

class JXV_DRILLPLAN_EXPORT NumberValueVisPair
{
public:
    static const NumberValueVisPair DefaultValue;

    void serialize(CBinaryArchive& archive);
    operator exercise::DataStructures::NumberValueVisPair() const;
    bool operator==(const NumberValueVisPair& other) const = default;

    qint32 value = 0;
    // Stored as its number and never interpreted here.
    exercise::ItemVisibility visibility = exercise::ItemVisibility::Always;
};

class JXV_DRILLPLAN_EXPORT OpValueVisPair
{
public:
    static const OpValueVisPair DefaultValue;

    void serialize(CBinaryArchive& archive);
    operator exercise::DataStructures::OpValueVisPair() const;
    bool operator==(const OpValueVisPair& other) const = default;

    OperandValue value;
    exercise::ItemVisibility visibility = exercise::ItemVisibility::Always;
};

// A term of n values joined by n - 1 operands; operandSigns repeats the operands' signs.
class JXV_DRILLPLAN_EXPORT ValueResultSet
{
public:
    explicit ValueResultSet(int valueCount = 0);

    // Empties the vectors; for n > 0 puts n zero values, n - 1 null operands and n - 1 zero signs.
    void CommonInit(int valueCount);
    bool operator==(const ValueResultSet& other) const;
    // Entry i of operandSigns takes the sign of operand i, as far as both vectors reach.
    void autoFillOperandSigns();

    QVector<qint32> values;
    QVector<OperandValue> operands;
    QVector<qint32> operandSigns;
};

// One task firstValue op operand = result.
class JXV_DRILLPLAN_EXPORT SingleExerciseResult
{
public:
    static SingleExerciseResult invalidResult();
    static SingleExerciseResult hiddenResult();

    SingleExerciseResult() = default;
    // The current record's fields; its remainder is dropped.
    explicit SingleExerciseResult(const exercise::DataStructures::SingleExerciseResult& current);

    // Written as version 2 (34 bytes); flags are read only from version 2 on.
    void serialize(CBinaryArchive& archive);

    void resetVisibility(exercise::ItemVisibility visibility);
    ValueResultSet toValueSet() const;
    // Resets the record and takes values[0], operands[0] and values[1], those the set holds.
    void fromValueSet(const ValueResultSet& set);

    SingleExerciseResult reversed() const;
    SingleExerciseResult swapped() const;
    // The shifted task with its result computed anew; a task that cannot be formed (values beyond
    // 32 bits, a division by 0) gives invalidResult().
    SingleExerciseResult neighbor(int deltaFirst, int deltaOperand) const;
    bool isNeighborTo(const SingleExerciseResult& other) const;
    bool equalsValues(const SingleExerciseResult& other) const;
    // other minus this of the one of first value and operand that differs; 0 when both or neither
    // differ, or when the difference does not fit 32 bits.
    int stepSizeTo(const SingleExerciseResult& other) const;
    bool operator==(const SingleExerciseResult& other) const;

    bool allValuesInRange(int min, int max) const;
    bool allNumbersInRange(int min, int max) const;
    // First value, sign text, operand, "=", result.
    QStringList resultValuesAsString() const;

    operator exercise::DataStructures::SingleExerciseResult() const;

    NumberValueVisPair firstValue;
    OpValueVisPair operand;
    NumberValueVisPair result;
    bool isInvalid = false;
    bool isHidden = false;
};

} // namespace JXV::drillforge::model::DataStructures
