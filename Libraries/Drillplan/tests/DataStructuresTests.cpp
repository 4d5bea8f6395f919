/*
 * Pins down the legacy task records: their archive bytes, arithmetic, transformations and
 * conversion to the current records. task() builds a record and text() turns it into a line such
 * as "12 : 3 = 4", so expectations read as sums. The byte tests compare what written() yields with
 * stored fixtures and feed the fixtures back through readInto(), whose outcome gives the stream
 * status and the bytes consumed.
 */
#include "RecordArchive.h"

#include <Drillplan/DataStructures.h>

#include <gtest/gtest.h>

#include <climits>

namespace JXV::drillforge::model::test {
namespace {

using namespace DataStructures;
using exercise::ItemVisibility;

// Visibilities and flags keep their defaults. The result is taken as given and not computed, so a
// test can set up sums that don't add up, such as 1 + 5 = 3.
SingleExerciseResult task(int first, OperandSign sign, int operand, int result)
{
    SingleExerciseResult t;
    t.firstValue.value = first;
    t.operand.value = OperandValue(operand, sign);
    t.result.value = result;
    return t;
}

// A sign without a symbol contributes an empty piece between two joining spaces, hence the double
// space in "8  3 = 8".
std::string text(const SingleExerciseResult& t)
{
    return QStringList(t.resultValuesAsString()).join(' ').toStdString();
}

// Writing and reading are both held against the fixtures, because a plain round trip would miss a
// field order that writer and reader got wrong together.
TEST(LegacyRecords, ArchiveFormsMatchTheGoldenBytes)
{
    EXPECT_EQ(written(OperandValue(5, OperandSign::Divide)), fixture("operand.bin"));
    NumberValueVisPair number;
    number.value = -7;
    number.visibility = static_cast<ItemVisibility>(4);
    EXPECT_EQ(written(number), fixture("number-pair.bin"));
    OpValueVisPair operand;
    operand.value = OperandValue(3, OperandSign::Multiply);
    operand.visibility = ItemVisibility::ResultOnly;
    EXPECT_EQ(written(operand), fixture("operand-pair.bin"));

    SingleExerciseResult t = task(12, OperandSign::Divide, 3, 4);
    t.operand.visibility = ItemVisibility::ResultOnlyWithUnderscore;
    t.result.visibility = ItemVisibility::ResultOnly;
    t.isInvalid = true;
    EXPECT_EQ(written(t), fixture("task-v2.bin"));

    const QByteArray defaults = written(SingleExerciseResult());
    // Version 2 in little-endian order, 28 bytes for the three pairs and one byte for each flag.
    // The 28 are 8 for the first value, 12 for the operand with its sign and 8 for the result,
    // with a 4-byte visibility in each pair.
    EXPECT_EQ(defaults, hex("02000000") + QByteArray(28, '\0') + QByteArray(2, '\0'));

    OperandValue readOperand;
    readInto(readOperand, fixture("operand.bin"));
    EXPECT_EQ(readOperand, OperandValue(5, OperandSign::Divide));
    NumberValueVisPair readNumber;
    readInto(readNumber, fixture("number-pair.bin"));
    EXPECT_EQ(readNumber, number);
    OpValueVisPair readPair;
    readInto(readPair, fixture("operand-pair.bin"));
    EXPECT_EQ(readPair, operand);
    SingleExerciseResult readTask;
    const ReadOutcome outcome = readInto(readTask, fixture("task-v2.bin"));
    EXPECT_EQ(outcome.consumed, 34);
    EXPECT_EQ(readTask, t);
}

// Version 1 ends after the result: the flags keep what they held. Any non-zero flag byte is true.
TEST(LegacyRecords, TaskVersionsAndFlagBytes)
{
    SingleExerciseResult t;
    // The default is false, so a true afterwards shows that the reader left the flag alone.
    t.isHidden = true;
    const ReadOutcome outcome = readInto(t, fixture("task-v1.bin"));
    EXPECT_EQ(outcome.status, QDataStream::Ok);
    EXPECT_EQ(outcome.consumed, 32);
    EXPECT_EQ(text(t), "12 : 3 = 4");
    EXPECT_FALSE(t.isInvalid);
    EXPECT_TRUE(t.isHidden);

    QByteArray bytes = fixture("task-v2.bin");
    // The flags follow 4 bytes of version and 28 of pairs, so they sit at 32 and 33.
    bytes[32] = char(0x7f);
    bytes[33] = char(0x02);
    SingleExerciseResult flagged;
    readInto(flagged, bytes);
    EXPECT_TRUE(flagged.isInvalid);
    EXPECT_TRUE(flagged.isHidden);
}

TEST(LegacyRecords, TruncatedTasksStopAtTheFailedField)
{
    const QByteArray full = fixture("task-v2.bin");
    // Cuts at 0 to 33 bytes; at 33 isInvalid is still there and just isHidden is missing.
    for (int length = 0; length < full.size(); ++length) {
        SingleExerciseResult t;
        // The fixture stores false here, so a flag assigned after a failed read would be noticed.
        t.isHidden = true;
        const ReadOutcome outcome = readInto(t, full.left(length));
        EXPECT_NE(outcome.status, QDataStream::Ok) << length;
        EXPECT_LE(outcome.consumed, length);
        // Nothing past the cut is invented: the second flag stays as it was.
        EXPECT_TRUE(t.isHidden) << length;
        // Version and first number take 4 bytes each, so from 8 bytes on the 12 has arrived even
        // if its visibility is cut. The operand begins at byte 12.
        if (length >= 8) {
            EXPECT_EQ(t.firstValue.value, 12) << length;
        }
        if (length < 12) {
            EXPECT_EQ(t.operand.value, OperandValue::NullValue) << length;
        }
    }
}

TEST(LegacyRecords, OperandArithmetic)
{
    struct Case
    {
        OperandSign sign;
        int operand;
        int value;
        int applied;
        int remainder;
        bool canApply;
    };
    // In the first case -7 : 2 gives -3 with remainder -1, because integer division truncates
    // towards zero. The quotient is delivered although canApplyOnValue() says no, so a caller who
    // needs exact division has to ask first. Among the refused cases, INT_MIN : -1 would be 2^31
    // and 65536 * 65536 would be 2^32, both too large for an int.
    const Case cases[] = {
        {OperandSign::Divide, 2, -7, -3, -1, false},
        {OperandSign::Add, 2, -7, -5, 0, true},
        {OperandSign::Subtract, 2, 7, 5, 0, true},
        {OperandSign::Multiply, 4, 6, 24, 0, true},
        {OperandSign::Divide, 3, 12, 4, 0, true},
        {OperandSign::None, 9, 5, 5, 0, true},
        {static_cast<OperandSign>(7), 9, 5, 5, 0, true},
        // What cannot be applied leaves the value, remainder 0.
        {OperandSign::Divide, 0, 7, 7, 0, false},
        {OperandSign::Divide, -1, INT_MIN, INT_MIN, 0, false},
        {OperandSign::Add, 1, INT_MAX, INT_MAX, 0, false},
        {OperandSign::Subtract, 1, INT_MIN, INT_MIN, 0, false},
        {OperandSign::Multiply, 65536, 65536, 65536, 0, false},
    };
    for (const Case& c : cases) {
        const OperandValue operand(c.operand, c.sign);
        // No case expects 99, so a call that left the remainder unwritten would fail even where 0
        // is expected.
        int remainder = 99;
        EXPECT_EQ(operand.applyOnValue(c.value, &remainder), c.applied) << operand.toString().toStdString() << " on " << c.value;
        EXPECT_EQ(remainder, c.remainder) << operand.toString().toStdString() << " on " << c.value;
        EXPECT_EQ(operand.canApplyOnValue(c.value), c.canApply) << operand.toString().toStdString() << " on " << c.value;
    }

    const std::pair<OperandValue, const char*> texts[] = {{OperandValue(3, OperandSign::Add), "+3"},
                                                          {OperandValue(3, OperandSign::None), "3"},
                                                          {OperandValue(3, OperandSign::Subtract), "-3"},
                                                          {OperandValue(4, OperandSign::Multiply), "*4"},
                                                          {OperandValue(2, OperandSign::Divide), ":2"},
                                                          {OperandValue(2, static_cast<OperandSign>(5)), "2"}};
    for (const auto& [operand, expected] : texts)
        EXPECT_EQ(operand.toString().toStdString(), expected);
    EXPECT_EQ(OperandValue(3, OperandSign::Divide).operandAsString(), QStringLiteral(":"));

    // The setter replaces the sign as well as the number: 0 becomes +0, and -4 becomes 4 with
    // Subtract. INT_MIN has no positive counterpart in an int, so that call leaves the preceding
    // value in place.
    OperandValue signedValue(9, OperandSign::Divide);
    signedValue.setBySignedValue(0);
    EXPECT_EQ(signedValue, OperandValue(0, OperandSign::Add));
    signedValue.setBySignedValue(-4);
    EXPECT_EQ(signedValue, OperandValue(4, OperandSign::Subtract));
    signedValue.setBySignedValue(INT_MIN);
    EXPECT_EQ(signedValue, OperandValue(4, OperandSign::Subtract));

    const std::pair<OperandSign, OperandSign> inversions[] = {{OperandSign::None, OperandSign::None},
                                                              {OperandSign::Divide, OperandSign::Multiply},
                                                              {OperandSign::Multiply, OperandSign::Divide},
                                                              {OperandSign::Add, OperandSign::Subtract},
                                                              {static_cast<OperandSign>(9), static_cast<OperandSign>(9)}};
    for (const auto& [sign, inverse] : inversions) {
        OperandValue operand(1, sign);
        operand.invertSign();
        EXPECT_EQ(operand.sign, inverse);
    }
}

TEST(LegacyRecords, TaskTransformations)
{
    // For subtraction and division, swapping exchanges operand and result: 8 - 5 = 3 becomes 8 - 3
    // = 5. For addition and multiplication it exchanges first value and operand: 2 * 6 = 12
    // becomes 6 * 2 = 12.
    const std::pair<SingleExerciseResult, const char*> swaps[] = {
        {task(8, OperandSign::Subtract, 5, 3), "8 - 3 = 5"},
        {task(2, OperandSign::Multiply, 6, 12), "6 * 2 = 12"},
        {task(3, OperandSign::Add, 5, 8), "5 + 3 = 8"},
        {task(12, OperandSign::Divide, 3, 4), "12 : 4 = 3"},
    };
    for (const auto& [t, expected] : swaps)
        EXPECT_EQ(text(t.swapped()), expected);
    // Reversing starts from the result and applies the inverse sign with the same operand to get
    // back to the first value.
    EXPECT_EQ(text(task(8, OperandSign::Subtract, 5, 3).reversed()), "3 + 5 = 8");
    EXPECT_EQ(text(task(12, OperandSign::Divide, 3, 4).reversed()), "4 * 3 = 12");

    // Visibilities and flags stay in their fields; only the numbers move.
    SingleExerciseResult marked = task(8, OperandSign::Subtract, 5, 3);
    marked.firstValue.visibility = ItemVisibility::Never;
    marked.isHidden = true;
    const SingleExerciseResult reversed = marked.reversed();
    EXPECT_EQ(reversed.firstValue.visibility, ItemVisibility::Never);
    EXPECT_TRUE(reversed.isHidden);
    // A product by 0 has no inverse task (it would divide by 0); a sign outside the table is kept.
    EXPECT_TRUE(task(3, OperandSign::Multiply, 0, 0).reversed().isInvalid);
    // Swapping treats the sign number 7 as it does subtraction: 8, 5, 3 turns into 8, 3, 5.
    const SingleExerciseResult unknownSign = task(8, static_cast<OperandSign>(7), 5, 3);
    EXPECT_EQ(unknownSign.reversed().operand.value.sign, static_cast<OperandSign>(7));
    EXPECT_EQ(text(unknownSign.swapped()), text(task(8, static_cast<OperandSign>(7), 3, 5)));

    // The arguments are added to first value and operand, then the result is worked out anew: 7 +
    // 2 = 9, 2 + 1 = 3 and 9 : 3 = 3. Without a sign the result is the first value. A step to
    // divisor 0 or past INT_MAX marks the record invalid.
    EXPECT_EQ(text(task(7, OperandSign::Divide, 2, 3).neighbor(2, 1)), "9 : 3 = 3");
    EXPECT_EQ(text(task(7, OperandSign::None, 2, 3).neighbor(1, 1)), "8  3 = 8");
    EXPECT_TRUE(task(5, OperandSign::Divide, 1, 5).neighbor(0, -1).isInvalid);
    EXPECT_TRUE(task(INT_MAX, OperandSign::Add, 0, INT_MAX).neighbor(1, 0).isInvalid);

    // Neighbours differ by 1 in either the first value or the operand; 4 + 4 = 8 changes both and
    // is refused.
    const SingleExerciseResult eight = task(5, OperandSign::Add, 3, 8);
    EXPECT_TRUE(eight.isNeighborTo(task(4, OperandSign::Add, 3, 7)));
    EXPECT_TRUE(eight.isNeighborTo(task(5, OperandSign::Add, 2, 7)));
    EXPECT_FALSE(eight.isNeighborTo(task(4, OperandSign::Add, 4, 8)));
    // A divisor of 1 reaches 0 in the fourth try: that neighbour is skipped, not divided by.
    EXPECT_FALSE(task(0, OperandSign::Divide, 0, 0).isNeighborTo(task(5, OperandSign::Divide, 1, 5)));
    EXPECT_TRUE(task(6, OperandSign::Divide, 1, 6).isNeighborTo(task(5, OperandSign::Divide, 1, 5)));

    // The step is the signed difference if just one input changes: the operand going from 3 to 1
    // gives -2. A 0 can mean no change, a change in both, or a difference that overflows, so it
    // does not prove the tasks equal.
    const SingleExerciseResult from = task(4, OperandSign::Add, 3, 7);
    EXPECT_EQ(from.stepSizeTo(task(6, OperandSign::Add, 3, 9)), 2);
    EXPECT_EQ(from.stepSizeTo(task(6, OperandSign::Add, 4, 10)), 0);
    EXPECT_EQ(from.stepSizeTo(task(4, OperandSign::Add, 1, 5)), -2);
    EXPECT_EQ(from.stepSizeTo(from), 0);
    EXPECT_EQ(task(INT_MIN, OperandSign::Add, 3, 0).stepSizeTo(task(INT_MAX, OperandSign::Add, 3, 0)), 0);

    // Both bounds count as inside. The operand 5 fails the check on values, while the check on
    // numbers looks at first value and result alone.
    EXPECT_TRUE(task(1, OperandSign::Add, 2, 3).allValuesInRange(1, 3));
    EXPECT_FALSE(task(1, OperandSign::Add, 5, 3).allValuesInRange(1, 3));
    EXPECT_TRUE(task(1, OperandSign::Add, 5, 3).allNumbersInRange(1, 3));

    EXPECT_TRUE(SingleExerciseResult::invalidResult().isInvalid);
    EXPECT_FALSE(SingleExerciseResult::invalidResult().isHidden);
    EXPECT_TRUE(SingleExerciseResult::hiddenResult().isHidden);
    EXPECT_EQ(text(SingleExerciseResult::hiddenResult()), "0  0 = 0");
}

TEST(LegacyRecords, ValueSets)
{
    // A count of n gives n values with n - 1 operands and signs between them; 0 and negative
    // counts give empty lists.
    const ValueResultSet empty(0);
    EXPECT_TRUE(empty.values.isEmpty() && empty.operands.isEmpty() && empty.operandSigns.isEmpty());
    EXPECT_TRUE(ValueResultSet(-3) == empty);
    const ValueResultSet three(3);
    EXPECT_EQ(three.values, (QVector<qint32>{0, 0, 0}));
    EXPECT_EQ(three.operands, (QVector<OperandValue>{OperandValue::NullValue, OperandValue::NullValue}));
    EXPECT_EQ(three.operandSigns, (QVector<qint32>{0, 0}));

    const ValueResultSet set = task(12, OperandSign::Divide, 3, 4).toValueSet();
    EXPECT_EQ(set.values, (QVector<qint32>{12, 4}));
    EXPECT_EQ(set.operandSigns, (QVector<qint32>{-2}));
    // Starting hidden and with a Never visibility shows that fromValueSet() resets the whole
    // record, not just the numbers.
    SingleExerciseResult back = SingleExerciseResult::hiddenResult();
    back.firstValue.visibility = ItemVisibility::Never;
    back.fromValueSet(set);
    EXPECT_EQ(back, task(12, OperandSign::Divide, 3, 4));

    // Short sets are read as far as they reach.
    ValueResultSet shortSet;
    shortSet.values = {5};
    back.fromValueSet(shortSet);
    EXPECT_EQ(back, task(5, OperandSign::None, 0, 0));
    back.fromValueSet(ValueResultSet());
    EXPECT_EQ(back, SingleExerciseResult());

    // Three values leave room for two signs, so the third operand gets none.
    ValueResultSet signs(3);
    signs.operands = {OperandValue(1, OperandSign::Add), OperandValue(1, OperandSign::Divide), OperandValue(1, OperandSign::Multiply)};
    signs.autoFillOperandSigns();
    EXPECT_EQ(signs.operandSigns, (QVector<qint32>{1, -2}));
}

TEST(LegacyRecords, ConversionsBothWays)
{
    SingleExerciseResult legacy = task(12, OperandSign::Divide, 3, 4);
    // 77 and the sign -9 below are cast in to show that the conversion carries the raw number
    // across instead of mapping it to a named value.
    legacy.firstValue.visibility = static_cast<ItemVisibility>(77);
    legacy.operand.visibility = ItemVisibility::Never;
    legacy.result.visibility = ItemVisibility::ResultOnly;
    legacy.operand.value.sign = static_cast<OperandSign>(-9);
    legacy.isInvalid = true;

    exercise::DataStructures::SingleExerciseResult current = legacy;
    EXPECT_EQ(current.firstValue.value, 12);
    EXPECT_EQ(static_cast<int>(current.firstValue.visibility), 77);
    EXPECT_EQ(current.operand.value.absoluteValue, 3);
    EXPECT_EQ(static_cast<int>(current.operand.value.sign), -9);
    EXPECT_EQ(current.operand.visibility, ItemVisibility::Never);
    EXPECT_EQ(current.result.value, 4);
    EXPECT_FALSE(current.remainder.has_value());
    EXPECT_TRUE(current.markedAsInvalid);
    EXPECT_FALSE(current.markedAsHidden);

    EXPECT_EQ(SingleExerciseResult(current), legacy);
    // The legacy record has no place for a remainder, so a trip through it drops the 2.
    current.remainder = exercise::DataStructures::NumberValueVisPair{2, ItemVisibility::Always};
    const exercise::DataStructures::SingleExerciseResult again = SingleExerciseResult(current);
    EXPECT_FALSE(again.remainder.has_value());

    const exercise::DataStructures::OperandValue operand = OperandValue(5, OperandSign::Subtract);
    EXPECT_EQ(operand.absoluteValue, 5);
    EXPECT_EQ(operand.sign, exercise::OperandSign::Subtract);
    const exercise::DataStructures::NumberValueVisPair number = legacy.result;
    EXPECT_EQ(number.value, 4);
    EXPECT_EQ(number.visibility, ItemVisibility::ResultOnly);
}

} // namespace
} // namespace JXV::drillforge::model::test
