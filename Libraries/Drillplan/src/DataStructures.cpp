#include <Drillplan/DataStructures.h>

#include "ArchiveFields.h"

#include <Exercise/OperandArithmetic.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace JXV::drillforge::model::DataStructures {

namespace {

std::optional<int> fitting(std::int64_t value)
{
    if (!std::in_range<int>(value))
        return std::nullopt;
    return static_cast<int>(value);
}

bool readVisibility(CBinaryArchive& archive, exercise::ItemVisibility& visibility)
{
    return detail::readInt(archive, visibility);
}

void writeVisibility(CBinaryArchive& archive, exercise::ItemVisibility visibility)
{
    archive << static_cast<qint32>(visibility);
}

bool inRange(int value, int min, int max) { return value >= min && value <= max; }

} // namespace

const OperandValue OperandValue::NullValue{};
const NumberValueVisPair NumberValueVisPair::DefaultValue{};
const OpValueVisPair OpValueVisPair::DefaultValue{};

// --- OperandValue

OperandValue::OperandValue(int absoluteValue, OperandSign sign) : absoluteValue(absoluteValue), sign(sign) {}

QString OperandValue::toString() const { return operandAsString() + QString::number(absoluteValue); }

QString OperandValue::operandAsString() const
{
    switch (sign) {
    case OperandSign::Add:
        return QStringLiteral("+");
    case OperandSign::Subtract:
        return QStringLiteral("-");
    case OperandSign::Multiply:
        return QStringLiteral("*");
    case OperandSign::Divide:
        return QStringLiteral(":");
    case OperandSign::None:
        break;
    }
    return QString();
}

bool OperandValue::operator==(const OperandValue& other) const
{
    return absoluteValue == other.absoluteValue && sign == other.sign;
}

int OperandValue::applyOnValue(int value, int* remainder) const
{
    if (remainder)
        *remainder = 0;
    const auto applied = exercise::DataStructures::detail::applyOperand(
        value, static_cast<exercise::OperandSign>(sign), absoluteValue);
    if (!applied)
        return value;
    if (remainder)
        *remainder = applied->remainder;
    return applied->result;
}

bool OperandValue::canApplyOnValue(int value) const
{
    const auto applied = exercise::DataStructures::detail::applyOperand(
        value, static_cast<exercise::OperandSign>(sign), absoluteValue);
    return applied && applied->remainder == 0;
}

void OperandValue::invertSign()
{
    switch (sign) {
    case OperandSign::Add:
    case OperandSign::Subtract:
    case OperandSign::Multiply:
    case OperandSign::Divide:
        sign = static_cast<OperandSign>(-static_cast<qint32>(sign));
        break;
    case OperandSign::None:
        break;
    }
}

void OperandValue::setBySignedValue(int value)
{
    if (value == std::numeric_limits<int>::min())
        return;
    absoluteValue = value < 0 ? -value : value;
    sign = value < 0 ? OperandSign::Subtract : OperandSign::Add;
}

void OperandValue::serialize(CBinaryArchive& archive)
{
    if (detail::isWriting(archive)) {
        archive << absoluteValue << static_cast<qint32>(sign);
        return;
    }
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
    if (detail::isWriting(archive)) {
        value.serialize(archive);
        writeVisibility(archive, visibility);
        return;
    }
    value.serialize(archive);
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

void ValueResultSet::CommonInit(int valueCount)
{
    values.clear();
    operands.clear();
    operandSigns.clear();
    if (valueCount <= 0)
        return;
    values.fill(0, valueCount);
    operands.fill(OperandValue::NullValue, valueCount - 1);
    operandSigns.fill(0, valueCount - 1);
}

bool ValueResultSet::operator==(const ValueResultSet& other) const
{
    return values == other.values && operands == other.operands && operandSigns == other.operandSigns;
}

void ValueResultSet::autoFillOperandSigns()
{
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
    current.remainder.reset();
    current.markedAsInvalid = isInvalid;
    current.markedAsHidden = isHidden;
    return current;
}

void SingleExerciseResult::serialize(CBinaryArchive& archive)
{
    if (detail::isWriting(archive)) {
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
    firstValue.serialize(archive);
    if (!detail::streamOk(archive))
        return;
    operand.serialize(archive);
    if (!detail::streamOk(archive))
        return;
    result.serialize(archive);
    if (!detail::streamOk(archive) || version < 2)
        return;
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
    ValueResultSet set(2);
    set.values = {firstValue.value, result.value};
    set.operands = {operand.value};
    set.operandSigns = {static_cast<qint32>(operand.value.sign)};
    return set;
}

void SingleExerciseResult::fromValueSet(const ValueResultSet& set)
{
    *this = SingleExerciseResult();
    if (!set.values.isEmpty())
        firstValue.value = set.values[0];
    if (!set.operands.isEmpty())
        operand.value = set.operands[0];
    if (set.values.size() >= 2)
        result.value = set.values[1];
}

SingleExerciseResult SingleExerciseResult::reversed() const
{
    SingleExerciseResult task = *this;
    task.firstValue.value = result.value;
    task.result.value = firstValue.value;
    task.operand.value.invertSign();
    return task;
}

SingleExerciseResult SingleExerciseResult::swapped() const
{
    SingleExerciseResult task = *this;
    const OperandSign sign = operand.value.sign;
    if (sign == OperandSign::Add || sign == OperandSign::Multiply)
        std::swap(task.firstValue.value, task.operand.value.absoluteValue);
    else
        std::swap(task.result.value, task.operand.value.absoluteValue);
    return task;
}

namespace {

// The task shifted by the two deltas with its result computed anew; none when it cannot be formed.
std::optional<SingleExerciseResult> shiftedTask(const SingleExerciseResult& task, int deltaFirst, int deltaOperand)
{
    const auto first = fitting(std::int64_t{task.firstValue.value} + deltaFirst);
    const auto operand = fitting(std::int64_t{task.operand.value.absoluteValue} + deltaOperand);
    if (!first || !operand)
        return std::nullopt;
    const auto applied = exercise::DataStructures::detail::applyOperand(
        *first, static_cast<exercise::OperandSign>(task.operand.value.sign), *operand);
    if (!applied)
        return std::nullopt;
    SingleExerciseResult shifted = task;
    shifted.firstValue.value = *first;
    shifted.operand.value.absoluteValue = *operand;
    shifted.result.value = applied->result;
    return shifted;
}

} // namespace

SingleExerciseResult SingleExerciseResult::neighbor(int deltaFirst, int deltaOperand) const
{
    if (auto shifted = shiftedTask(*this, deltaFirst, deltaOperand))
        return *shifted;
    return invalidResult();
}

bool SingleExerciseResult::isNeighborTo(const SingleExerciseResult& other) const
{
    static constexpr std::pair<int, int> deltas[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& [deltaFirst, deltaOperand] : deltas) {
        const auto neighbour = shiftedTask(other, deltaFirst, deltaOperand);
        if (neighbour && equalsValues(*neighbour))
            return true;
    }
    return false;
}

bool SingleExerciseResult::equalsValues(const SingleExerciseResult& other) const
{
    return firstValue.value == other.firstValue.value && result.value == other.result.value &&
           operand.value.absoluteValue == other.operand.value.absoluteValue;
}

int SingleExerciseResult::stepSizeTo(const SingleExerciseResult& other) const
{
    const std::int64_t firstStep = std::int64_t{other.firstValue.value} - firstValue.value;
    const std::int64_t operandStep = std::int64_t{other.operand.value.absoluteValue} - operand.value.absoluteValue;
    if ((firstStep != 0) == (operandStep != 0))
        return 0;
    return fitting(firstStep != 0 ? firstStep : operandStep).value_or(0);
}

bool SingleExerciseResult::operator==(const SingleExerciseResult& other) const
{
    return firstValue == other.firstValue && result == other.result &&
           operand.value.absoluteValue == other.operand.value.absoluteValue &&
           operand.value.sign == other.operand.value.sign && operand.visibility == other.operand.visibility &&
           isInvalid == other.isInvalid && isHidden == other.isHidden;
}

bool SingleExerciseResult::allValuesInRange(int min, int max) const
{
    return allNumbersInRange(min, max) && inRange(operand.value.absoluteValue, min, max);
}

bool SingleExerciseResult::allNumbersInRange(int min, int max) const
{
    return inRange(firstValue.value, min, max) && inRange(result.value, min, max);
}

QStringList SingleExerciseResult::resultValuesAsString() const
{
    return {QString::number(firstValue.value), operand.value.operandAsString(),
            QString::number(operand.value.absoluteValue), QStringLiteral("="), QString::number(result.value)};
}

} // namespace JXV::drillforge::model::DataStructures
