#pragma once

// Whether any term a op b = c fits the digit formulas of its three values at all: the settings
// checks refuse formulas no term can meet, which the term generator would only find out after
// every draw it is allowed. The search walks two of the three values' candidates and works out the
// third; where that is more than a bounded number of pairs it answers "maybe" (true). A caller may
// add a test of its own that a term must pass (its carries, say).

#include <Drillforge/FormulaBasedNumber.h>

#include <Exercise/ArithmeticOperation.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace JXV::generator::formulaTerms {

// Pairs of candidates walked at most; beyond this the answer is "maybe".
inline constexpr std::int64_t kMaxPairs = 200000;

// The values in [low, high] the formula admits, or nothing when that range holds more than kMaxPairs.
inline std::optional<std::vector<int>> candidates(const std::string& formula, int low, int high)
{
    if (!formula.empty()) {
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

// False only when no term of op with values in [lows[i], high] meets formulas[i] for every value i
// (0: first value, 1: operand, 2: result) and passes keeps, when given (a product with a factor 0
// is not asked). Addition, Subtraction and Multiplication; other operations get true.
using TermTest = std::function<bool(const std::array<std::int64_t, 3>&)>;
inline bool someTermMeets(exercise::ArithmeticOperation op, const std::array<std::string, 3>& formulas,
                          const std::array<int, 3>& lows, int high, const TermTest& keeps = {})
{
    using exercise::ArithmeticOperation;
    if (op != ArithmeticOperation::Addition && op != ArithmeticOperation::Subtraction &&
        op != ArithmeticOperation::Multiplication)
        return true;
    std::array<std::optional<std::vector<int>>, 3> lists;
    for (std::size_t i = 0; i < 3; ++i)
        lists[i] = candidates(formulas[i], std::max(lows[i], 0), high);
    const auto fits = [&](std::size_t node, std::int64_t value) {
        return value >= std::max(lows[node], 0) && value <= high &&
               FormulaBasedNumber::admits(static_cast<int>(value), formulas[node]);
    };
    // The term a op b = c from two known values, or false when none follows.
    const auto termOf = [&](std::size_t known1, std::int64_t v1, std::size_t known2, std::int64_t v2) {
        std::array<std::int64_t, 3> t{-1, -1, -1};
        t[known1] = v1;
        t[known2] = v2;
        const std::size_t missing = 3 - known1 - known2;
        switch (op) {
        case ArithmeticOperation::Addition:
            t[missing] = missing == 2 ? t[0] + t[1] : t[2] - t[1 - missing];
            break;
        case ArithmeticOperation::Subtraction:
            t[missing] = missing == 0 ? t[1] + t[2] : missing == 1 ? t[0] - t[2] : t[0] - t[1];
            break;
        default: // Multiplication
            if (missing == 2) {
                t[2] = t[0] * t[1];
            } else {
                const std::int64_t factor = t[1 - missing];
                // 0 times anything is 0: such a term exists whenever the missing factor has a candidate.
                if (factor == 0)
                    return t[2] == 0;
                if (t[2] % factor != 0)
                    return false;
                t[missing] = t[2] / factor;
            }
            break;
        }
        return fits(missing, t[missing]) && (!keeps || keeps(t));
    };
    // The pair of known lists with the fewest pairs.
    std::optional<std::pair<std::size_t, std::size_t>> best;
    std::int64_t fewest = kMaxPairs + 1;
    for (const auto& [i, j] : {std::pair<std::size_t, std::size_t>{0, 1}, {0, 2}, {1, 2}}) {
        if (!lists[i] || !lists[j])
            continue;
        const std::int64_t pairs = static_cast<std::int64_t>(lists[i]->size()) * static_cast<std::int64_t>(lists[j]->size());
        if (pairs < fewest) {
            fewest = pairs;
            best = {i, j};
        }
    }
    for (const auto& list : lists)
        if (list && list->empty())
            return false;
    if (!best)
        return true;
    for (const int a : *lists[best->first])
        for (const int b : *lists[best->second])
            if (termOf(best->first, a, best->second, b))
                return true;
    return false;
}

} // namespace JXV::generator::formulaTerms
