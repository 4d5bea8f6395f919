/*
 * Counts the digit strings allowed by one digit set per place, and finds the smallest and largest
 * in a range, without listing them. DigitStrings precomputes how many ways the places from each
 * position on can be filled; countUpTo turns a bound into a rank with those counts, and valueAt
 * turns a rank back into a value. stats subtracts two ranks for the count and looks up the values
 * at both ends.
 */
#include <Drillforge/impl/FormulaCounting.h>

#include <Drillforge/impl/Decimal.h>

#include <cstdint>
#include <string>

namespace JXV::generator::formulaCounting {

namespace {

class DigitStrings
{
public:
    explicit DigitStrings(std::vector<DigitSet> digits) : m_digits(std::move(digits))
    {
        // Filled from the back, with 1 for the empty rest: sets of 2 and 3 digits give 6, 3, 1.
        m_completions.assign(m_digits.size() + 1, 1);
        for (std::size_t i = m_digits.size(); i-- > 0;)
            m_completions[i] = m_completions[i + 1] * static_cast<std::int64_t>(m_digits[i].count());
    }

    std::int64_t total() const { return m_completions.front(); }

    // How many of the strings have a value of at most bound.
    std::int64_t countUpTo(std::int64_t bound) const
    {
        if (bound < 0)
            return 0;
        // Below this limit the bound has no more digits than there are places, so the padding
        // length cannot go negative.
        if (bound >= decimal::pow10(static_cast<int>(m_digits.size())))
            return total();
        std::string text = std::to_string(bound);
        text.insert(0, m_digits.size() - text.size(), '0');
        std::int64_t count = 0;
        for (std::size_t i = 0; i < m_digits.size(); ++i) {
            const auto boundDigit = static_cast<std::size_t>(text[i] - '0');
            // A smaller digit here frees all later places: with sets {1,2} and {0,5}, bound 20
            // gains 2 from the leading 1, then 1 for 20 itself.
            for (std::size_t d = 0; d < boundDigit; ++d)
                if (m_digits[i].test(d))
                    count += m_completions[i + 1];
            if (!m_digits[i].test(boundDigit))
                return count;
        }
        return count + 1; // bound itself
    }

    // The value of the rank-th string in ascending order (rank counts from 1).
    std::int64_t valueAt(std::int64_t rank) const
    {
        std::int64_t value = 0;
        for (std::size_t i = 0; i < m_digits.size(); ++i) {
            for (std::size_t d = 0; d < 10; ++d) {
                if (!m_digits[i].test(d))
                    continue;
                if (rank <= m_completions[i + 1]) {
                    value = value * 10 + static_cast<std::int64_t>(d);
                    break;
                }
                // Skips the strings starting with this digit: in the same example rank 3 becomes
                // rank 1 under the leading 2, which is 20.
                rank -= m_completions[i + 1];
            }
        }
        return value;
    }

private:
    std::vector<DigitSet> m_digits;
    // m_completions[i]: the number of ways to fill the places from i on.
    std::vector<std::int64_t> m_completions;
};

} // namespace

FormulaStats stats(std::vector<DigitSet> digits, int minimum, int maximum)
{
    if (digits.empty() || digits.size() > kMaxDigits)
        return {};
    if (digits.size() > 1)
        digits.front().reset(0);
    const DigitStrings strings(std::move(digits));
    const std::int64_t below = strings.countUpTo(static_cast<std::int64_t>(minimum) - 1);
    const std::int64_t upTo = strings.countUpTo(maximum);
    if (upTo <= below)
        return {};
    // Both values lie within [minimum, maximum], so the casts to int lose nothing.
    return {static_cast<int>(strings.valueAt(below + 1)), static_cast<int>(strings.valueAt(upTo)),
            static_cast<int>(upTo - below)};
}

} // namespace JXV::generator::formulaCounting
