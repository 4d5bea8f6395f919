#pragma once

// The terms a op b = c that fit the digit formulas of their three values: the settings checks
// refuse formulas no term can meet, which the term generator would only find out after every draw
// it is allowed, and generation walks to a term its draws missed. A walk goes through two of the
// three values' candidates and works out the third; where that is more than a bounded number of
// pairs, it samples them or answers "maybe". A caller adds a test of its own that a term must pass
// (its carries, say).

#include <Drillforge/FormulaBasedNumber.h>

#include <Exercise/ArithmeticOperation.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace JXV::generator::formulaTerms {

// Pairs of candidates walked at most; beyond this the answer is "maybe".
inline constexpr std::int64_t kMaxPairs = 200000;

// The values in [low, high] the formula admits, or nothing when that range holds more than kMaxPairs.
inline std::optional<std::vector<int>> candidates(const std::string& formula, int low, int high)
{
    if (!formula.empty()) {
        // Few wildcards: the numbers the formula spells, in increasing order, rather than a scan of
        // the range ("xx25x" spells 900 numbers of the 90,000 of five digits).
        const std::size_t start = formula.find_first_not_of('0');
        std::string text = start == std::string::npos ? std::string("0") : formula.substr(start);
        const auto isWild = [&](std::size_t i) { return text[i] < '0' || text[i] > '9'; };
        const auto lowest = [&](std::size_t i) { return i == 0 && text.size() > 1 ? '1' : '0'; };
        std::vector<std::size_t> wild;
        std::int64_t spelled = 1;
        for (std::size_t i = 0; i < text.size() && text.size() <= 9; ++i) {
            if (!isWild(i))
                continue;
            wild.push_back(i);
            spelled *= '9' - lowest(i) + 1;
            text[i] = lowest(i);
        }
        if (text.size() <= 9 && spelled <= kMaxPairs) {
            // The value kept in step with the text: a digit's change moves it by its place.
            std::vector<int> place(text.size(), 1);
            for (std::size_t i = text.size() - 1; i-- > 0;)
                place[i] = place[i + 1] * 10;
            int value = 0;
            for (std::size_t i = 0; i < text.size(); ++i)
                value += (text[i] - '0') * place[i];
            std::vector<int> values;
            for (;;) {
                if (value >= low && value <= high)
                    values.push_back(value);
                // The next number: the last wildcard up by one, those after it back to their lowest.
                std::size_t k = wild.size();
                while (k > 0 && text[wild[k - 1]] == '9') {
                    value -= ('9' - lowest(wild[k - 1])) * place[wild[k - 1]];
                    text[wild[k - 1]] = lowest(wild[k - 1]);
                    --k;
                }
                if (k == 0)
                    return values;
                ++text[wild[k - 1]];
                value += place[wild[k - 1]];
            }
        }
        // A formula admits only numbers of its own length (leading zeros aside).
        const std::size_t first = formula.find_first_not_of('0');
        const std::size_t length = first == std::string::npos ? 1 : formula.size() - first;
        if (length > 9)
            return std::vector<int>();
        int smallest = 0;
        int largest = 9;
        for (std::size_t i = 1; i < length; ++i) {
            smallest = smallest == 0 ? 10 : smallest * 10;
            largest = largest * 10 + 9;
        }
        low = std::max(low, smallest);
        high = std::min(high, largest);
    }
    if (high < low)
        return std::vector<int>();
    if (std::int64_t{high} - low + 1 > kMaxPairs)
        return std::nullopt;
    std::vector<int> values;
    for (int v = low; v <= high; ++v)
        if (FormulaBasedNumber::admits(v, formula))
            values.push_back(v);
    return values;
}

// Pairs a walk samples where there are more than kMaxPairs.
inline constexpr long kSampledPairs = 50000;

// What a walk through the terms found: one that visit accepted; none at all (every pair walked);
// or none among those walked (too many pairs: sampled, or not walked without an engine).
enum class Walk { Found, None, Unknown };

using TermTest = std::function<bool(const std::array<std::int64_t, 3>&)>;

// The candidates of a walk's three values and the work on them: a term completed from two known
// values, checked against the third's range and formula.
class TermWalker
{
public:
    TermWalker(exercise::ArithmeticOperation op, const std::array<std::string, 3>& formulas,
               const std::array<int, 3>& lows, int high, const TermTest& visit)
        : m_op(op), m_formulas(formulas), m_lows(lows), m_high(high), m_visit(visit)
    {
        // A value without a formula is walked as its range, without a list of it.
        for (std::size_t i = 0; i < 3; ++i)
            if (!formulas[i].empty())
                m_lists[i] = candidates(formulas[i], low(i), high);
    }

    // Some value has no candidate at all.
    bool anyEmpty() const
    {
        return std::any_of(m_lists.begin(), m_lists.end(), [](const auto& list) { return list && list->empty(); });
    }

    // How many candidates value i has: its list, or its whole range.
    std::int64_t span(std::size_t i) const
    {
        return m_lists[i] ? std::int64_t(m_lists[i]->size()) : std::max<std::int64_t>(0, std::int64_t{m_high} - low(i) + 1);
    }

    // The two values with the fewest pairs, and how many pairs they have.
    std::pair<std::size_t, std::size_t> cheapestPair(std::int64_t& pairs) const
    {
        std::pair<std::size_t, std::size_t> best{0, 1};
        pairs = -1;
        for (const auto& [i, j] : {std::pair<std::size_t, std::size_t>{0, 1}, {0, 2}, {1, 2}}) {
            const std::int64_t count = span(i) * span(j);
            if (pairs < 0 || count < pairs) {
                pairs = count;
                best = {i, j};
            }
        }
        return best;
    }

    // Candidate index of value node.
    std::int64_t valueAt(std::size_t node, std::int64_t index) const
    {
        return m_lists[node] ? std::int64_t((*m_lists[node])[std::size_t(index)]) : low(node) + index;
    }

    // Visits the terms a op b = c of two known values (several when a factor 0 leaves the other free).
    bool visitTerms(std::size_t known1, std::int64_t v1, std::size_t known2, std::int64_t v2) const
    {
        std::array<std::int64_t, 3> t{-1, -1, -1};
        t[known1] = v1;
        t[known2] = v2;
        const std::size_t missing = 3 - known1 - known2;
        switch (m_op) {
        case exercise::ArithmeticOperation::Addition:
            t[missing] = missing == 2 ? t[0] + t[1] : t[2] - t[1 - missing];
            break;
        case exercise::ArithmeticOperation::Subtraction:
            t[missing] = missing == 0 ? t[1] + t[2] : missing == 1 ? t[0] - t[2] : t[0] - t[1];
            break;
        default: // Multiplication
            if (missing == 2) {
                t[2] = t[0] * t[1];
                break;
            }
            if (t[1 - missing] == 0)
                return visitBesideZero(t, missing);
            if (t[2] % t[1 - missing] != 0)
                return false;
            t[missing] = t[2] / t[1 - missing];
            break;
        }
        return fits(missing, t[missing]) && m_visit(t);
    }

private:
    std::int64_t low(std::size_t i) const { return std::max(m_lows[i], 0); }

    bool fits(std::size_t node, std::int64_t value) const
    {
        return value >= low(node) && value <= m_high && FormulaBasedNumber::admits(static_cast<int>(value), m_formulas[node]);
    }

    // 0 times anything is 0: every candidate of the other factor makes a term.
    bool visitBesideZero(std::array<std::int64_t, 3> t, std::size_t missing) const
    {
        if (t[2] != 0)
            return false;
        const std::int64_t count = m_lists[missing] ? std::int64_t(m_lists[missing]->size())
                                                    : std::min<std::int64_t>(std::int64_t{m_high} - low(missing) + 1, kMaxPairs);
        for (std::int64_t i = 0; i < count; ++i) {
            t[missing] = valueAt(missing, i);
            if (m_visit(t))
                return true;
        }
        return false;
    }

    exercise::ArithmeticOperation m_op;
    const std::array<std::string, 3>& m_formulas;
    const std::array<int, 3>& m_lows;
    int m_high;
    const TermTest& m_visit;
    std::array<std::optional<std::vector<int>>, 3> m_lists;
};

// Walks the terms a op b = c with values in [lows[i], high] that meet formulas[i] for every value i
// (0: first value, 1: operand, 2: result) until visit accepts one. Two values' candidates are
// walked and the third worked out, the two with the fewest pairs: through every pair when there are
// at most kMaxPairs, from a pair drawn with engine on (from the first without one); beyond that
// kSampledPairs drawn pairs, or none without an engine. Addition, Subtraction and Multiplication;
// other operations give Unknown.
template <class Engine = std::minstd_rand>
Walk walkTerms(exercise::ArithmeticOperation op, const std::array<std::string, 3>& formulas,
               const std::array<int, 3>& lows, int high, const TermTest& visit, Engine* engine = nullptr)
{
    using exercise::ArithmeticOperation;
    if (op != ArithmeticOperation::Addition && op != ArithmeticOperation::Subtraction &&
        op != ArithmeticOperation::Multiplication)
        return Walk::Unknown;
    const TermWalker walker(op, formulas, lows, high, visit);
    if (walker.anyEmpty())
        return Walk::None;
    std::int64_t fewest = 0;
    const auto [first, second] = walker.cheapestPair(fewest);
    if (fewest <= 0)
        return Walk::None;
    const std::int64_t span1 = walker.span(second);
    const auto tryPair = [&](std::int64_t pair) {
        return walker.visitTerms(first, walker.valueAt(first, pair / span1), second, walker.valueAt(second, pair % span1));
    };
    const auto draw = [&](std::int64_t count) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>((*engine)()) % static_cast<std::uint64_t>(count));
    };
    if (fewest <= kMaxPairs) {
        const std::int64_t from = engine ? draw(fewest) : 0;
        for (std::int64_t k = 0; k < fewest; ++k)
            if (tryPair((from + k) % fewest))
                return Walk::Found;
        return Walk::None;
    }
    if (!engine)
        return Walk::Unknown;
    const std::int64_t span0 = walker.span(first);
    for (long k = 0; k < kSampledPairs; ++k)
        if (tryPair(draw(span0) * span1 + draw(span1)))
            return Walk::Found;
    return Walk::Unknown;
}

// False only when no term of op with values in [lows[i], high] meets formulas[i] for every value i
// and passes keeps, when given. Addition, Subtraction and Multiplication; other operations get true.
inline bool someTermMeets(exercise::ArithmeticOperation op, const std::array<std::string, 3>& formulas,
                          const std::array<int, 3>& lows, int high, const TermTest& keeps = {})
{
    const auto visit = [&](const std::array<std::int64_t, 3>& term) { return !keeps || keeps(term); };
    return walkTerms(op, formulas, lows, high, visit) != Walk::None;
}

} // namespace JXV::generator::formulaTerms
