/*
 * Checks number texts, lists of three such texts that form a term, and the conversion between
 * terms and value sets. A term holds first value, operand and result as text; converting it reads
 * them as integers and derives the operand's sign from the operation. The way back derives the
 * operation from the stored sign, so combined operations do not survive the round trip. Unreadable
 * texts count as 0, while missing entries make the conversion throw or return the invalid term.
 */
#include <Exercise/VariantValueList.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace JXV::exercise;
using DataStructures::OperandValue;
using DataStructures::ValueResultSet;

namespace {

// Texts are stored unchecked, so "x" or " 06" can go in; they are interpreted when the list is
// converted or tested for validity.
VariantValueList term(std::initializer_list<const char*> texts)
{
    VariantValueList list;
    for (const char* text : texts)
        list.emplace_back(NumberType::Integer, text);
    return list;
}

std::vector<std::string> textsOf(const VariantValueList& list)
{
    std::vector<std::string> texts;
    for (const VariantValue& value : list)
        texts.push_back(value.text);
    return texts;
}

} // namespace

TEST(VariantValue, IntegerReadingAndEquality)
{
    // Reading skips leading white space, takes an optional sign and digits, and stops at the first
    // other character. Numbers outside the int range give 0 and are not clamped: 2147483648
    // becomes 0, not 2147483647. In the last row the explicit length 3 keeps the embedded null
    // character, and the split literal stops the 7 from joining the escape before it.
    const std::pair<std::string, int> readings[] = {
        {"", 0},
        {"abc", 0},
        {" 42", 42},
        {"\t\n42", 42},
        {"42abc", 42},
        {"+7", 7},
        {"-12", -12},
        {"07", 7},
        {"-2147483648", -2147483648},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
        {"- 5", 0},
        {std::string("5\0" "7", 3), 5},
    };
    for (const auto& [text, expected] : readings)
        EXPECT_EQ(VariantValue(NumberType::Integer, text).toInt(), expected) << text;

    EXPECT_EQ(VariantValue::fromInt(-12).text, "-12");
    EXPECT_EQ(VariantValue::fromInt(0).text, "0");
    EXPECT_EQ(VariantValue::fromInt(0).numberType, NumberType::Integer);
    EXPECT_EQ(VariantValue(NumberType::Integer, "7"), VariantValue::fromInt(7));
    // Equality compares number type and text, not the number read: "07" and "7" both read as 7 and
    // are still unequal.
    EXPECT_FALSE(VariantValue(NumberType::Integer, "07") == VariantValue::fromInt(7));
    EXPECT_FALSE(VariantValue(static_cast<NumberType>(2), "7") == VariantValue::fromInt(7));
}

TEST(VariantValueList, TermsToResultSets)
{
    // The middle text becomes the operand, the outer two the values: 9, 4, 5 gives values 9 and 5
    // with operand -4 in the sense of 9 - 4 = 5.
    const ValueResultSet difference = term({"9", "4", "5"}).toValueResultSet(ArithmeticOperation::Subtraction);
    EXPECT_EQ(difference.values, (std::vector{9, 5}));
    EXPECT_EQ(difference.operands, std::vector{OperandValue(4, OperandSign::Subtract)});
    EXPECT_EQ(difference.operandSigns, std::vector{OperandSign::Subtract});

    // Operations that do not name a single sign, and unknown numbers such as 42, fall back to Add.
    const std::pair<ArithmeticOperation, OperandSign> signs[] = {
        {ArithmeticOperation::Addition, OperandSign::Add},
        {ArithmeticOperation::Subtraction, OperandSign::Subtract},
        {ArithmeticOperation::AdditionAndSubtraction, OperandSign::Add},
        {ArithmeticOperation::Multiplication, OperandSign::Multiply},
        {ArithmeticOperation::Division, OperandSign::Divide},
        {ArithmeticOperation::MultiplicationAndDivision, OperandSign::Add},
        {ArithmeticOperation::AddSubMulDiv, OperandSign::Add},
        {ArithmeticOperation::Wildcard, OperandSign::Add},
        {static_cast<ArithmeticOperation>(42), OperandSign::Add},
    };
    for (const auto& [operation, sign] : signs) {
        // The minus of "-4" stays in the operand's number and does not affect the sign taken from
        // the operation; "x" becomes the result 0.
        const ValueResultSet set = term({"3", "-4", "x"}).toValueResultSet(operation);
        EXPECT_EQ(set.operands, std::vector{OperandValue(-4, sign)}) << static_cast<int>(operation);
        EXPECT_EQ(set.operandSigns, std::vector{sign});
        EXPECT_EQ(set.values, (std::vector{3, 0}));
    }

    EXPECT_THROW(term({"1", "2"}).toValueResultSet(ArithmeticOperation::Addition), std::out_of_range);
    EXPECT_THROW(VariantValueList().toValueResultSet(ArithmeticOperation::Addition), std::out_of_range);
    // Three texts are the minimum, and a fourth is ignored: the result is the third text, 3, not
    // the last.
    EXPECT_EQ(term({"1", "2", "3", "4"}).toValueResultSet(ArithmeticOperation::Addition).values, (std::vector{1, 3}));
}

TEST(VariantValueList, ResultSetsToTerms)
{
    struct Case
    {
        VariantValueList term;
        ArithmeticOperation operation;
        ArithmeticOperation back;
        std::vector<std::string> texts;
    };
    // A set keeps just the sign, so AdditionAndSubtraction returns as Addition. Texts pass through
    // integers on the way, which turns " 06" into "6".
    const Case cases[] = {
        {term({"3", "4", "7"}), ArithmeticOperation::AdditionAndSubtraction, ArithmeticOperation::Addition,
         {"3", "4", "7"}},
        {term({"6", "3", "2"}), ArithmeticOperation::Division, ArithmeticOperation::Division, {"6", "3", "2"}},
        {term({" 06", "3", "2"}), ArithmeticOperation::Multiplication, ArithmeticOperation::Multiplication,
         {"6", "3", "2"}},
        {term({"9", "4", "5"}), ArithmeticOperation::Subtraction, ArithmeticOperation::Subtraction, {"9", "4", "5"}},
        {term({"1", "1", "2"}), ArithmeticOperation::Wildcard, ArithmeticOperation::Addition, {"1", "1", "2"}},
        {term({"2", "2", "4"}), ArithmeticOperation::AddSubMulDiv, ArithmeticOperation::Addition, {"2", "2", "4"}},
        {term({"2", "2", "1"}), ArithmeticOperation::MultiplicationAndDivision, ArithmeticOperation::Addition,
         {"2", "2", "1"}},
    };
    for (const Case& c : cases) {
        // No row expects Wildcard, so an operation left unwritten would fail the check.
        ArithmeticOperation operation = ArithmeticOperation::Wildcard;
        const VariantValueList back =
            VariantValueList::fromValueResultSet(c.term.toValueResultSet(c.operation), operation);
        EXPECT_EQ(operation, c.back) << static_cast<int>(c.operation);
        EXPECT_EQ(textsOf(back), c.texts);
        for (const VariantValue& value : back)
            EXPECT_EQ(value.numberType, NumberType::Integer);
    }

    // A new set of two values has one Undefined sign, which is turned into Division; starting from
    // Addition makes that change visible.
    ValueResultSet undefinedSign(2);
    ArithmeticOperation operation = ArithmeticOperation::Addition;
    VariantValueList::fromValueResultSet(undefinedSign, operation);
    EXPECT_EQ(operation, ArithmeticOperation::Division);
}

TEST(VariantValueList, ShortRecordsGiveNoTermAndLeaveTheOperation)
{
    ValueResultSet withoutSigns(2);
    withoutSigns.operandSigns.clear();
    ValueResultSet oneValue(2);
    oneValue.values.resize(1);
    ValueResultSet noOperand(2);
    noOperand.operands.clear();
    // The records lack, in turn, everything, the sign list, the second value and the operand; any
    // one gap is enough to refuse the conversion.
    for (const ValueResultSet& record : {ValueResultSet(), withoutSigns, oneValue, noOperand}) {
        // Callers may rely on their operation staying as it was when no term results.
        ArithmeticOperation operation = ArithmeticOperation::Multiplication;
        const VariantValueList result = VariantValueList::fromValueResultSet(record, operation);
        EXPECT_EQ(operation, ArithmeticOperation::Multiplication);
        EXPECT_EQ(result, VariantValueList::invalidResult());
        EXPECT_FALSE(result.isValid());
    }
    EXPECT_EQ(textsOf(VariantValueList::invalidResult()), (std::vector<std::string>{"0", "0", "0"}));
}

TEST(VariantValueList, ValidityNeedsSomeNumberOtherThanZero)
{
    EXPECT_FALSE(VariantValueList().isValid());
    EXPECT_FALSE(term({"0", "0", "0"}).isValid());
    // Validity depends on the numbers read: "x", "y" and "-0" all give 0, whereas a single "-1" is
    // enough to make a list valid.
    EXPECT_FALSE(term({"x", "y", "-0"}).isValid());
    EXPECT_TRUE(term({"0", "x", "3"}).isValid());
    EXPECT_TRUE(term({"-1"}).isValid());
}
