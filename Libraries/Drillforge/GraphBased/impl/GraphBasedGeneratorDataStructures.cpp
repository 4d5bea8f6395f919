/*
 * Reads single decimal digits of a value and builds the limitations that a randomly drawn value
 * has to pass. Positions count from 0 for the units up to 9, the highest an int can have. The
 * factory methods turn a digit rule into a list of allowed digits at one position, and
 * RandomValueLimitationList joins several limitations so that a value must pass them all. A value
 * too short for a restricted position passes that restriction.
 */
#include <Drillforge/GraphBased/GraphBasedGeneratorDataStructures.h>
#include <Drillforge/impl/Decimal.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace JXV::generator::GraphBasedGeneratorDataStructures {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunStatus;

namespace {

// Debug lines name this file and the line the message is known by.
constexpr const char* kSource = "Libraries/Drillforge/GraphBased/impl/GraphBasedGeneratorDataStructures.cpp";

// Every digit of an int lies in -9 ... 9: bounds beyond that only need clamping, which keeps the
// loops short whatever a caller passes.
constexpr int kDigitBound = 10;

int clampDigit(int digit)
{
    return std::clamp(digit, -kDigitBound, kDigitBound);
}

bool isDigitPosition(int pos)
{
    return pos >= 0 && pos <= 9;
}

using decimal::pow10;

// 10^pos at a digit position of an int (0 to 9), as an int.
int powerAt(int pos)
{
    static constexpr std::array<int, 10> powers{1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                                1000000000};
    return powers[static_cast<std::size_t>(pos)];
}

// The digit at pos (0 to 9) of value, negative for a negative value. The digit tests run at every
// draw: a division by a constant is a multiplication, where one by a variable costs more than the
// rest of the test.
int digitOf(int value, int pos)
{
    switch (pos) {
    case 0: return value % 10;
    case 1: return value / 10 % 10;
    case 2: return value / 100 % 10;
    case 3: return value / 1000 % 10;
    case 4: return value / 10000 % 10;
    case 5: return value / 100000 % 10;
    case 6: return value / 1000000 % 10;
    case 7: return value / 10000000 % 10;
    case 8: return value / 100000000 % 10;
    default: return value / 1000000000 % 10;
    }
}

std::vector<int> digitsFromTo(int first, int last)
{
    std::vector<int> digits;
    // The list is empty when first lies above last. Asking for 11 to 9 clamps to 10 to 9 and gives
    // no digits, which expresses a rule that no digit can meet.
    for (int digit = clampDigit(first); digit <= clampDigit(last); ++digit)
        digits.push_back(digit);
    return digits;
}

} // namespace

int digitValueAtPos(int value, int pos)
{
    if (!isDigitPosition(pos))
        return -1;
    // The digit is missing, not zero: 305 has 0 at position 1 but -1 at position 3. A negative
    // value has a digit only at position 0, and that digit is negative or zero.
    if (pos > 0 && value < powerAt(pos))
        return -1;
    return digitOf(value, pos);
}

bool hasDigitAtPos(int value, int pos)
{
    if (!isDigitPosition(pos))
        return false;
    // Every value has a digit at position 0, even 0 itself.
    return pos == 0 || value >= pow10(pos);
}

bool hasOverrunAtDigitPos(exercise::VariantValueList term, int pos, ArithmeticOperation op, int margin)
{
    if (term.size() < 2)
        return false;
    // Only the first two terms count; further ones are ignored.
    return hasOverrunAtDigitPos(term[0].toInt(), term[1].toInt(), pos, op, margin);
}

bool hasOverrunAtDigitPos(int first, int second, int pos, ArithmeticOperation op, int margin)
{
    if (!isDigitPosition(pos))
        return false;
    // A missing digit enters the calculation as -1. Carries from lower positions are not taken
    // into account.
    const std::int64_t d0 = digitValueAtPos(first, pos);
    const std::int64_t d1 = digitValueAtPos(second, pos);
    switch (op) {
    case ArithmeticOperation::Addition:
        // With margin 1, digits 7 and 3 overrun because 10 > 9, while 7 and 2 do not. With margin
        // 0 the digits must add up to at least 11.
        return d0 + d1 > 10 - std::int64_t(margin);
    case ArithmeticOperation::Subtraction:
        // A 0 in the first number counts as 10. With margin 1, 3 - 5 and 5 - 5 are overruns, but 0
        // - 4 is taken as 6 and is not.
        return (d0 == 0 ? 10 : d0) - d1 < margin;
    default:
        return false;
    }
}

std::vector<int> supportedDigitsForOverrunRestrictions()
{
    return {0, 1, 2};
}

std::vector<DecadicOverrunStatus> supportedOverrunStates()
{
    return {DecadicOverrunStatus::OnlyWithOverrun, DecadicOverrunStatus::OnlyWithoutOverrun, DecadicOverrunStatus::Random};
}

IRandomValueLimitation::~IRandomValueLimitation() = default;

RandomValueDigitValueLimitation::RandomValueDigitValueLimitation() = default;

RandomValueDigitValueLimitation::RandomValueDigitValueLimitation(int digitPosition, std::vector<int> allowedDigits)
    : m_digitPosition(digitPosition), m_allowedDigits(std::move(allowedDigits))
{
}

RandomValueDigitValueLimitation::~RandomValueDigitValueLimitation() = default;

bool RandomValueDigitValueLimitation::valuesPassesLimitation(int value) const
{
    // A position no int reaches has no digit to test.
    if (!isDigitPosition(m_digitPosition))
        return true;
    // Without this, a short number would be judged by a leading zero it does not show: 7 passes
    // any rule for position 1.
    if (m_digitPosition != 0 && value < powerAt(m_digitPosition))
        return true;
    const int digit = digitOf(value, m_digitPosition);
    // An empty list rejects every value that reaches the position.
    return std::find(m_allowedDigits.begin(), m_allowedDigits.end(), digit) != m_allowedDigits.end();
}

std::shared_ptr<RandomValueDigitValueLimitation> RandomValueDigitValueLimitation::allowSameOrLarger(int pos, int digit)
{
    // A digit above 9 leaves no allowed digit.
    return std::make_shared<RandomValueDigitValueLimitation>(pos, digitsFromTo(digit, 9));
}

std::shared_ptr<RandomValueDigitValueLimitation> RandomValueDigitValueLimitation::allowSameOrSmaller(int pos, int digit)
{
    // A negative digit leaves no allowed digit.
    return std::make_shared<RandomValueDigitValueLimitation>(pos, digitsFromTo(0, digit));
}

std::shared_ptr<RandomValueDigitValueLimitation> RandomValueDigitValueLimitation::allowSelection(int pos,
                                                                                                 std::vector<int> digits)
{
    return std::make_shared<RandomValueDigitValueLimitation>(pos, std::move(digits));
}

std::shared_ptr<RandomValueDigitValueLimitation> RandomValueDigitValueLimitation::allowRange(int pos, int min, int max)
{
    if (min > max) {
        Logger::debug() << throwSitePrefix(kSource, "135", "allowRange")
                        << "MinValue is larger than MaxValue, thus not solvable";
        // Position 0 is used on purpose instead of pos: every int has a digit there, so the empty
        // list rejects all values, whereas at pos shorter values would still pass.
        return std::make_shared<RandomValueDigitValueLimitation>(0, std::vector<int>{});
    }
    return std::make_shared<RandomValueDigitValueLimitation>(pos, digitsFromTo(min, max));
}

std::shared_ptr<RandomValueDigitValueLimitation> RandomValueDigitValueLimitation::allowAllExcluding(int pos,
                                                                                                    int excluded1,
                                                                                                    int excluded2)
{
    std::vector<int> digits;
    // An excluded value outside 0 to 9 has no effect, so a single digit can be excluded by passing
    // it twice or by giving -1 for the other.
    for (int digit = 0; digit <= 9; ++digit)
        if (digit != excluded1 && digit != excluded2)
            digits.push_back(digit);
    return std::make_shared<RandomValueDigitValueLimitation>(pos, std::move(digits));
}

RandomValuePrimeNumberLimitation::~RandomValuePrimeNumberLimitation() = default;

bool RandomValuePrimeNumberLimitation::valuesPassesLimitation(int value) const
{
    // Lets composite numbers through and rejects primes. Values below 4 have a root under 2, and
    // negative ones give NaN; the negated comparison rejects both.
    const double root = std::sqrt(static_cast<double>(value));
    if (!(root >= 2.0))
        return false;
    // A composite number has a divisor no larger than its root: 9 passes at divisor 3, while 7 is
    // only tried with 2 and rejected.
    for (std::int64_t divisor = 2; divisor <= root; ++divisor)
        if (value % divisor == 0)
            return true;
    return false;
}

RandomValueLimitationList::RandomValueLimitationList() = default;
RandomValueLimitationList::~RandomValueLimitationList() = default;

void RandomValueLimitationList::append(std::shared_ptr<IRandomValueLimitation> limitation)
{
    // Null entries are dropped here, which lets valuesPassesLimitations call each entry without a
    // test.
    if (limitation)
        m_limitations.push_back(std::move(limitation));
}

bool RandomValueLimitationList::valuesPassesLimitations(int value) const
{
    // An empty list accepts every value.
    return std::all_of(m_limitations.begin(), m_limitations.end(),
                       [value](const auto& limitation) { return limitation->valuesPassesLimitation(value); });
}

} // namespace JXV::generator::GraphBasedGeneratorDataStructures
