/*
 * Keeps the fields and the archive layout of the older records here, and leaves sign texts,
 * operand arithmetic and task arithmetic to the current records. Such a call converts the record
 * to its current twin, runs the twin's method and, where a record comes back, copies the fields
 * into the older form. Reading and writing go field by field in one fixed order; a read stops at
 * the first failed field, so a record can end up partly filled.
 */
#include <Drillplan/DataStructures.h>

#include "ArchiveFields.h"

#include <string>

namespace JXV::drillforge::model::DataStructures {

namespace {

// The operand changed as its current twin changes (both keep the same sign numbers).
template <class Change>
void takeFromCurrent(OperandValue& operand, Change&& change)
{
    // The change runs on a converted copy, and nothing reaches the operand until both fields are
    // written back.
    exercise::DataStructures::OperandValue current = operand;
    change(current);
    operand.absoluteValue = current.absoluteValue;
    operand.sign = static_cast<OperandSign>(current.sign);
}

// Triggers the conversion operator by its return type, so that callers can use the current
// record's methods directly on the result.
exercise::DataStructures::SingleExerciseResult current(const SingleExerciseResult& task)
{
    return task;
}

// The number is cast without a range check, so a value outside the enumeration is kept and written
// back unchanged.
bool readVisibility(CBinaryArchive& archive, exercise::ItemVisibility& visibility)
{
    return detail::readInt(archive, visibility);
}

void writeVisibility(CBinaryArchive& archive, exercise::ItemVisibility visibility)
{
    archive << static_cast<qint32>(visibility);
}

} // namespace

const OperandValue OperandValue::NullValue{};
const NumberValueVisPair NumberValueVisPair::DefaultValue{};
const OpValueVisPair OpValueVisPair::DefaultValue{};

// --- OperandValue

OperandValue::OperandValue(int absoluteValue, OperandSign sign) : absoluteValue(absoluteValue), sign(sign) {}

// The number brings its own minus sign: Add with -5 gives "+-5".
QString OperandValue::toString() const { return operandAsString() + QString::number(absoluteValue); }

QString OperandValue::operandAsString() const
{
    return QString::fromStdString(exercise::DataStructures::OperandValue(*this).operandAsString());
}

bool OperandValue::operator==(const OperandValue& other) const
{
    return absoluteValue == other.absoluteValue && sign == other.sign;
}

int OperandValue::applyOnValue(int value, int* remainder) const
{
    // The remainder pointer is handed on as it is, including the default null.
    return exercise::DataStructures::OperandValue(*this).applyOnValue(value, remainder);
}

bool OperandValue::canApplyOnValue(int value) const
{
    return exercise::DataStructures::OperandValue(*this).canApplyOnValue(value);
}

void OperandValue::invertSign()
{
    takeFromCurrent(*this, [](exercise::DataStructures::OperandValue& current) { current.invertSign(); });
}

void OperandValue::setBySignedValue(int value)
{
    takeFromCurrent(*this, [value](exercise::DataStructures::OperandValue& current) { current.setBySignedValue(value); });
}

void OperandValue::serialize(CBinaryArchive& archive)
{
    if (detail::isWriting(archive)) {
        // Eight bytes, magnitude before sign; the read below relies on this order.
        archive << absoluteValue << static_cast<qint32>(sign);
        return;
    }
    // The stream is checked before the first read because readInt stores its number before it
    // looks at the status. Without the check, a stream that had failed earlier would still
    // overwrite absoluteValue.
    if (detail::streamOk(archive) && detail::readInt(archive, absoluteValue))
        detail::readInt(archive, sign);
}

OperandValue::operator exercise::DataStructures::OperandValue() const
{
    exercise::DataStructures::OperandValue current;
    current.absoluteValue = absoluteValue;
    current.sign = static_cast<exercise::OperandSign>(sign);
    return current;
}

// --- NumberValueVisPair, OpValueVisPair

void NumberValueVisPair::serialize(CBinaryArchive& archive)
{
    if (detail::isWriting(archive)) {
        archive << value;
        writeVisibility(archive, visibility);
        return;
    }
    if (detail::streamOk(archive) && detail::readInt(archive, value))
        readVisibility(archive, visibility);
}

NumberValueVisPair::operator exercise::DataStructures::NumberValueVisPair() const
{
    exercise::DataStructures::NumberValueVisPair current;
    current.value = value;
    current.visibility = visibility;
    return current;
}

void OpValueVisPair::serialize(CBinaryArchive& archive)
{
    // Twelve bytes: eight from the nested operand, four for the visibility.
    if (detail::isWriting(archive)) {
        value.serialize(archive);
        writeVisibility(archive, visibility);
        return;
    }
    value.serialize(archive);
    // The nested serialize returns nothing, so the stream status is the only sign that it failed.
    if (detail::streamOk(archive))
        readVisibility(archive, visibility);
}

OpValueVisPair::operator exercise::DataStructures::OpValueVisPair() const
{
    exercise::DataStructures::OpValueVisPair current;
    current.value = value;
    current.visibility = visibility;
    return current;
}

// --- ValueResultSet

ValueResultSet::ValueResultSet(int valueCount) { CommonInit(valueCount); }

// For 3 values this gives three zeros, two null operands and two zero signs; for 1 value both
// operand vectors stay empty.
void ValueResultSet::CommonInit(int valueCount)
{
    values.clear();
    operands.clear();
    operandSigns.clear();
    // For 0 or less the operand count would be negative, so the set is left empty.
    if (valueCount <= 0)
        return;
    values.fill(0, valueCount);
    operands.fill(OperandValue::NullValue, valueCount - 1);
    operandSigns.fill(0, valueCount - 1);
}

bool ValueResultSet::operator==(const ValueResultSet& other) const
{
    // The signs are compared on their own, so two sets with equal operands still differ when
    // autoFillOperandSigns ran on just one of them.
    return values == other.values && operands == other.operands && operandSigns == other.operandSigns;
}

void ValueResultSet::autoFillOperandSigns()
{
    // Neither vector is resized. With three operands and two sign entries the third operand is
    // skipped, and surplus sign entries keep their old numbers.
    const int count = std::min(operands.size(), operandSigns.size());
    for (int i = 0; i < count; ++i)
        operandSigns[i] = static_cast<qint32>(operands[i].sign);
}

// --- SingleExerciseResult

SingleExerciseResult SingleExerciseResult::invalidResult()
{
    SingleExerciseResult task;
    task.isInvalid = true;
    return task;
}

SingleExerciseResult SingleExerciseResult::hiddenResult()
{
    SingleExerciseResult task;
    task.isHidden = true;
    return task;
}

SingleExerciseResult::SingleExerciseResult(const exercise::DataStructures::SingleExerciseResult& current)
{
    firstValue.value = current.firstValue.value;
    firstValue.visibility = current.firstValue.visibility;
    operand.value.absoluteValue = current.operand.value.absoluteValue;
    operand.value.sign = static_cast<OperandSign>(current.operand.value.sign);
    operand.visibility = current.operand.visibility;
    result.value = current.result.value;
    result.visibility = current.result.visibility;
    isInvalid = current.markedAsInvalid;
    isHidden = current.markedAsHidden;
}

SingleExerciseResult::operator exercise::DataStructures::SingleExerciseResult() const
{
    exercise::DataStructures::SingleExerciseResult current;
    current.firstValue = firstValue;
    current.operand = operand;
    current.result = result;
    // The older record has no field for a remainder, so the current one is handed over without
    // any.
    current.remainder.reset();
    current.markedAsInvalid = isInvalid;
    current.markedAsHidden = isHidden;
    return current;
}

void SingleExerciseResult::serialize(CBinaryArchive& archive)
{
    if (detail::isWriting(archive)) {
        // The size adds up as 4 bytes for the version, 8 for the first value, 12 for the operand,
        // 8 for the result and 2 for the flags, 34 in all. A change to a nested record's layout
        // changes this one too.
        archive << qint32(2);
        firstValue.serialize(archive);
        operand.serialize(archive);
        result.serialize(archive);
        archive << quint8(isInvalid ? 1 : 0) << quint8(isHidden ? 1 : 0);
        return;
    }
    qint32 version = 0;
    if (!detail::streamOk(archive) || !detail::readInt(archive, version))
        return;
    // Each part is followed by a status check because the nested calls report nothing themselves.
    // After a failure the later parts keep the values they had before the call.
    firstValue.serialize(archive);
    if (!detail::streamOk(archive))
        return;
    operand.serialize(archive);
    if (!detail::streamOk(archive))
        return;
    result.serialize(archive);
    // A version 1 record ends here, and the flags keep their earlier values instead of being
    // reset. A version above 2 is read like version 2.
    if (!detail::streamOk(archive) || version < 2)
        return;
    // A flag that cannot be read stays as it was, unlike an integer field, which is stored before
    // the check. Any byte other than 0 means true.
    if (detail::readFlag(archive, isInvalid))
        detail::readFlag(archive, isHidden);
}

void SingleExerciseResult::resetVisibility(exercise::ItemVisibility visibility)
{
    firstValue.visibility = visibility;
    operand.visibility = visibility;
    result.visibility = visibility;
}

ValueResultSet SingleExerciseResult::toValueSet() const
{
    // The task 3 + 4 = 7 becomes values {3, 7}, operands {+4} and signs {1}. Visibilities and the
    // two flags are not part of a set, so a round trip through fromValueSet returns them to their
    // defaults.
    ValueResultSet set(2);
    set.values = {firstValue.value, result.value};
    set.operands = {operand.value};
    set.operandSigns = {static_cast<qint32>(operand.value.sign)};
    return set;
}

void SingleExerciseResult::fromValueSet(const ValueResultSet& set)
{
    *this = SingleExerciseResult();
    // The size checks allow shorter sets: one value fills the first value and leaves the result at
    // 0. The result is taken as given, not computed, and the sign comes from the operand, not from
    // operandSigns.
    if (!set.values.isEmpty())
        firstValue.value = set.values[0];
    if (!set.operands.isEmpty())
        operand.value = set.operands[0];
    if (set.values.size() >= 2)
        result.value = set.values[1];
}

// The task arithmetic is the current record's: a task converts to it and back without loss.

SingleExerciseResult SingleExerciseResult::reversed() const
{
    return SingleExerciseResult(current(*this).reversed());
}

SingleExerciseResult SingleExerciseResult::swapped() const
{
    return SingleExerciseResult(current(*this).swapped());
}

SingleExerciseResult SingleExerciseResult::neighbor(int deltaFirst, int deltaOperand) const
{
    // An invalid task coming back from the current record arrives here with isInvalid set, because
    // the constructor copies the flag.
    return SingleExerciseResult(current(*this).neighbor(deltaFirst, deltaOperand));
}

bool SingleExerciseResult::isNeighborTo(const SingleExerciseResult& other) const
{
    return current(*this).isNeighborTo(current(other));
}

bool SingleExerciseResult::equalsValues(const SingleExerciseResult& other) const
{
    return current(*this).equalsValues(current(other));
}

int SingleExerciseResult::stepSizeTo(const SingleExerciseResult& other) const
{
    return current(*this).stepSizeTo(current(other));
}

bool SingleExerciseResult::operator==(const SingleExerciseResult& other) const
{
    // Both sides are converted first, which clears the remainder on each, so a remainder cannot
    // make two tasks differ.
    return current(*this) == current(other);
}

bool SingleExerciseResult::allValuesInRange(int min, int max) const
{
    return current(*this).allValuesInRange(min, max);
}

bool SingleExerciseResult::allNumbersInRange(int min, int max) const
{
    return current(*this).allNumbersInRange(min, max);
}

QStringList SingleExerciseResult::resultValuesAsString() const
{
    QStringList texts;
    for (const std::string& text : current(*this).resultValuesAsString())
        texts.append(QString::fromStdString(text));
    return texts;
}

} // namespace JXV::drillforge::model::DataStructures
