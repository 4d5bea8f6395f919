#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSearch.h>

#include <Drillforge/ArithmeticTable/impl/ArithmeticTableSupport.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JXV::generator::arithmetictable {

using exercise::ArithmeticOperation;
using exercise::DecadicOverrunStatus;
using Config = ArithmeticTableExerciseConfig;

namespace {

// What a header may show at one position: bits 0 to 9 the digits, bit 10 no digit (a value below
// 10 has none at the tens).
using Symbols = std::uint16_t;
constexpr int kNoDigit = 10;
constexpr Symbols kDigits = 0x3FF;
constexpr int kPositions = 3;
constexpr int kMaxLength = 10;

bool has(Symbols symbols, int symbol)
{
    return (symbols >> symbol & 1) != 0;
}

// The symbols each side may use at one position so that every pair of them meets the level's rule.
struct DigitBox
{
    Symbols x;
    Symbols y;
};

// As one cell's overrun test judges the level: a missing digit makes no overrun and fails a
// required one.
bool meetsLevel(bool addition, DecadicOverrunStatus status, int dx, int dy)
{
    const bool required = status == DecadicOverrunStatus::OnlyWithOverrun;
    if (dx == kNoDigit || dy == kNoDigit)
        return !required;
    const bool overrun = addition ? dx + dy > 10 : dy > 0 && dy < dx;
    return overrun == required;
}

// The widest boxes at the position: every X set that is the common partners of some Y symbols, with
// all the Y symbols that suit each of its members. Any table's digits there lie in one of them.
std::vector<DigitBox> boxesAt(bool addition, DecadicOverrunStatus status, int position)
{
    const Symbols all = position == 0 ? kDigits : static_cast<Symbols>(kDigits | 1u << kNoDigit);
    if (status == DecadicOverrunStatus::Random)
        return {{all, all}};
    const auto partnersOfY = [&](int y) {
        Symbols xs = 0;
        for (int x = 0; x <= kNoDigit; ++x)
            if (has(all, x) && meetsLevel(addition, status, x, y))
                xs |= static_cast<Symbols>(1u << x);
        return xs;
    };
    std::vector<Symbols> closed{all};
    for (int y = 0; y <= kNoDigit; ++y) {
        if (!has(all, y))
            continue;
        const Symbols partners = partnersOfY(y);
        const std::size_t known = closed.size();
        for (std::size_t i = 0; i < known; ++i) {
            const Symbols both = closed[i] & partners;
            if (std::find(closed.begin(), closed.end(), both) == closed.end())
                closed.push_back(both);
        }
    }
    std::vector<DigitBox> boxes;
    for (const Symbols xs : closed) {
        Symbols ys = 0;
        for (int y = 0; y <= kNoDigit; ++y)
            if (has(all, y) && (partnersOfY(y) & xs) == xs)
                ys |= static_cast<Symbols>(1u << y);
        if (xs != 0 && ys != 0)
            boxes.push_back({xs, ys});
    }
    return boxes;
}

// The values whose decimal text matches a formula (as a table's check matches it: the formula's
// length, its digits where it has digits) and whose three lowest positions show allowed symbols,
// counted and indexed in ascending order digit by digit, never listed.
class ValuePattern
{
public:
    ValuePattern(const std::string& formula, const std::array<Symbols, kPositions>& symbols)
    {
        for (int length = 1; length <= kMaxLength; ++length) {
            Length& digits = m_lengths[static_cast<std::size_t>(length)];
            if (!formula.empty() && formula.size() != static_cast<std::size_t>(length))
                continue;
            bool possible = true;
            for (int position = length; position < kPositions; ++position)
                possible = possible && has(symbols[static_cast<std::size_t>(position)], kNoDigit);
            if (!possible)
                continue;
            std::int64_t count = 1;
            for (int i = 0; i < length; ++i) {
                Symbols allowed = kDigits;
                if (length >= 2 && i == length - 1)
                    allowed &= static_cast<Symbols>(~1u);
                if (!formula.empty()) {
                    const char c = formula[static_cast<std::size_t>(length - 1 - i)];
                    if (c >= '0' && c <= '9')
                        allowed &= static_cast<Symbols>(1u << (c - '0'));
                }
                if (i < kPositions)
                    allowed &= symbols[static_cast<std::size_t>(i)];
                digits.allowed[static_cast<std::size_t>(i)] = allowed;
                digits.below[static_cast<std::size_t>(i)] = count;
                count *= std::popcount(allowed);
            }
            digits.total = count;
        }
    }

    // Pattern values from 0 to value.
    std::int64_t countUpTo(std::int64_t value) const
    {
        if (value < 0)
            return 0;
        const std::string text = std::to_string(value);
        const int length = static_cast<int>(text.size());
        std::int64_t count = 0;
        for (int shorter = 1; shorter < length && shorter <= kMaxLength; ++shorter)
            count += m_lengths[static_cast<std::size_t>(shorter)].total;
        if (length > kMaxLength)
            return count;
        const Length& digits = m_lengths[static_cast<std::size_t>(length)];
        for (int i = length - 1; i >= 0; --i) {
            const int d = text[static_cast<std::size_t>(length - 1 - i)] - '0';
            const Symbols allowed = digits.allowed[static_cast<std::size_t>(i)];
            count += std::popcount(static_cast<Symbols>(allowed & ((1u << d) - 1))) *
                     digits.below[static_cast<std::size_t>(i)];
            if (!has(allowed, d))
                return count;
        }
        return count + 1;
    }

    // The k-th smallest pattern value (k from 1), -1 when there are fewer.
    std::int64_t kth(std::int64_t k) const
    {
        if (k < 1)
            return -1;
        for (int length = 1; length <= kMaxLength; ++length) {
            const Length& digits = m_lengths[static_cast<std::size_t>(length)];
            if (k > digits.total) {
                k -= digits.total;
                continue;
            }
            std::int64_t value = 0;
            for (int i = length - 1; i >= 0; --i) {
                const std::int64_t block = digits.below[static_cast<std::size_t>(i)];
                int d = 0;
                for (; d < 10; ++d) {
                    if (!has(digits.allowed[static_cast<std::size_t>(i)], d))
                        continue;
                    if (k <= block)
                        break;
                    k -= block;
                }
                value = value * 10 + d;
            }
            return value;
        }
        return -1;
    }

    std::int64_t countIn(std::int64_t low, std::int64_t high) const
    {
        return high < low ? 0 : countUpTo(high) - countUpTo(low - 1);
    }

    // The k-th smallest pattern value from low on, -1 when there are fewer.
    std::int64_t kthFrom(std::int64_t low, std::int64_t k) const { return kth(countUpTo(low - 1) + k); }

private:
    struct Length
    {
        std::array<Symbols, kMaxLength> allowed{};
        // How many completions the positions below each one have.
        std::array<std::int64_t, kMaxLength> below{};
        std::int64_t total = 0;
    };
    std::array<Length, kMaxLength + 1> m_lengths{};
};

// How many distinct values each side needs at least.
struct Demand
{
    std::int64_t x;
    std::int64_t y;

    bool operator==(const Demand&) const = default;
};

// count values of the pattern within [low, high]: distinct as far as there are enough (at least
// one there is), then repeats of them, shuffled.
std::vector<int> pick(const ValuePattern& pattern, std::int64_t low, std::int64_t high, std::int64_t count)
{
    const std::int64_t before = pattern.countUpTo(low - 1);
    const auto available = static_cast<int>(pattern.countUpTo(high) - before);
    const auto distinct = static_cast<int>(std::min<std::int64_t>(available, count));
    std::vector<int> ranks;
    if (available <= 4 * distinct) {
        for (int rank = 1; rank <= available; ++rank)
            ranks.push_back(rank);
        shuffle(ranks);
        ranks.resize(static_cast<std::size_t>(distinct));
    } else {
        std::set<int> taken;
        while (static_cast<int>(ranks.size()) < distinct) {
            const int rank = drawInt(1, available);
            if (taken.insert(rank).second)
                ranks.push_back(rank);
        }
    }
    std::vector<int> values;
    for (const int rank : ranks)
        values.push_back(static_cast<int>(pattern.kth(before + rank)));
    if (static_cast<std::int64_t>(values.size()) < count) {
        while (static_cast<std::int64_t>(values.size()) < count)
            values.push_back(values[drawIndex(static_cast<std::size_t>(distinct))]);
        shuffle(values);
    }
    return values;
}

int maximumOf(const std::vector<int>& values)
{
    return *std::max_element(values.begin(), values.end());
}

class Search
{
public:
    Search(const Config& config, bool build)
        : m_addition(config.arithmeticOperation() == ArithmeticOperation::Addition),
          m_n(config.numberSpace()),
          m_nx(static_cast<std::int64_t>(config.numValuesX())),
          m_ny(static_cast<std::int64_t>(config.numValuesY())),
          m_fx(config.limitingFormulaX()),
          m_fy(config.limitingFormulaY()),
          m_build(build)
    {
    }

    // Whether the demand can be met in the boxes; with build, the table into result.
    bool fits(const ValuePattern& xs, const ValuePattern& ys, Demand demand, ArithmeticTableValues& result) const
    {
        // Every header from 1 up (as the draws take them) and within the number space.
        if (m_addition) {
            // The smallest values of each side leave the most room for the other.
            const std::int64_t y = ys.kthFrom(1, demand.y);
            const std::int64_t x = xs.kthFrom(1, demand.x);
            if (y < 0 || x < 0 || x + y > m_n)
                return false;
            if (m_build) {
                const int largestY = drawInt(static_cast<int>(y), static_cast<int>(m_n - x));
                result.valuesY = pick(ys, 1, largestY, m_ny);
                result.valuesX = pick(xs, 1, m_n - maximumOf(result.valuesY), m_nx);
            }
        } else {
            // The smallest subtrahends leave the most minuends at or above them.
            const std::int64_t x = xs.kthFrom(1, demand.x);
            if (x < 0 || x > m_n || ys.countIn(x, m_n) < demand.y)
                return false;
            if (m_build) {
                const std::int64_t smallestY = ys.kth(ys.countUpTo(m_n) - demand.y + 1);
                result.valuesX = pick(xs, 1, drawInt(static_cast<int>(x), static_cast<int>(smallestY)), m_nx);
                result.valuesY = pick(ys, maximumOf(result.valuesX), m_n, m_ny);
            }
        }
        if (m_build)
            fillCells(result);
        return true;
    }

    ValuePattern xPattern(const std::array<Symbols, kPositions>& symbols) const { return {m_fx, symbols}; }
    ValuePattern yPattern(const std::array<Symbols, kPositions>& symbols) const { return {m_fy, symbols}; }

private:
    void fillCells(ArithmeticTableValues& result) const
    {
        const std::size_t nx = result.valuesX.size();
        result.valuesInner.assign(nx * result.valuesY.size(), 0);
        for (std::size_t r = 0; r < result.valuesY.size(); ++r)
            for (std::size_t c = 0; c < nx; ++c)
                result.valuesInner[r * nx + c] =
                    m_addition ? result.valuesY[r] + result.valuesX[c] : result.valuesY[r] - result.valuesX[c];
    }

    bool m_addition;
    std::int64_t m_n;
    std::int64_t m_nx;
    std::int64_t m_ny;
    std::string m_fx;
    std::string m_fy;
    bool m_build;
};

} // namespace

TableSearch searchTable(const Config& config, bool build)
{
    TableSearch search;
    const ArithmeticOperation operation = config.arithmeticOperation();
    const bool addition = operation == ArithmeticOperation::Addition;
    constexpr std::uint64_t limit = exercise::ArithmeticTableExercise::kMaxValuesPerAxis;
    if ((!addition && operation != ArithmeticOperation::Subtraction) || config.numberSpace() < 1 ||
        config.numValuesX() == 0 || config.numValuesY() == 0 || config.numValuesX() > limit ||
        config.numValuesY() > limit)
        return search;
    const auto nx = static_cast<std::int64_t>(config.numValuesX());
    const auto ny = static_cast<std::int64_t>(config.numValuesY());

    std::array<std::vector<DigitBox>, kPositions> boxes;
    bool allRandom = true;
    std::size_t combinations = 1;
    for (int position = 0; position < kPositions; ++position) {
        const DecadicOverrunStatus status = config.overrunStatusForDigit(position);
        allRandom = allRandom && status == DecadicOverrunStatus::Random;
        boxes[static_cast<std::size_t>(position)] = boxesAt(addition, status, position);
        combinations *= boxes[static_cast<std::size_t>(position)].size();
    }
    if (combinations == 0)
        return search;

    // Distinct headers first; else as few as the table's check asks for: without formulas two pairs
    // that differ, and all headers distinct while the table is small against the number space.
    const bool formulas = !config.limitingFormulaX().empty() || !config.limitingFormulaY().empty();
    std::vector<std::vector<Demand>> passes{std::vector<Demand>{Demand{nx, ny}}};
    if (formulas || !allRandom || nx + ny >= config.numberSpace() / 2) {
        std::vector<Demand> fewest;
        if (!formulas && nx * ny >= 2) {
            if (nx >= 2)
                fewest.push_back({2, 1});
            if (ny >= 2)
                fewest.push_back({1, 2});
        } else {
            fewest.push_back({1, 1});
        }
        if (fewest != passes.front())
            passes.push_back(fewest);
    }

    const Search searcher(config, build);
    const std::size_t start = build ? drawIndex(combinations) : 0;
    for (const std::vector<Demand>& demands : passes) {
        for (std::size_t i = 0; i < combinations; ++i) {
            if (++search.steps > TableSearch::kBudget) {
                search.outcome = TableSearch::Outcome::Unfinished;
                return search;
            }
            std::size_t at = (start + i) % combinations;
            std::array<Symbols, kPositions> xSymbols{};
            std::array<Symbols, kPositions> ySymbols{};
            for (std::size_t position = 0; position < kPositions; ++position) {
                const DigitBox& box = boxes[position][at % boxes[position].size()];
                at /= boxes[position].size();
                xSymbols[position] = box.x;
                ySymbols[position] = box.y;
            }
            const ValuePattern xs = searcher.xPattern(xSymbols);
            const ValuePattern ys = searcher.yPattern(ySymbols);
            for (const Demand demand : demands) {
                if (searcher.fits(xs, ys, demand, search.table)) {
                    search.outcome = TableSearch::Outcome::Found;
                    return search;
                }
            }
        }
    }
    search.outcome = TableSearch::Outcome::None;
    return search;
}

std::optional<ArithmeticTableValues> timesTableOnFewerRows(const ArithmeticTableGeneratorExerciseComponent& component,
                                                           exercise::IArithmeticTableExercise& exercise)
{
    const Config& config = configOf(exercise);
    const std::vector<int> rows = config.timesTableRows();
    if (config.arithmeticOperation() != ArithmeticOperation::Multiplication ||
        config.timesTableRowOrder() != Config::RowOrder::ByRelationship || rows.empty())
        return std::nullopt;
    const Shape shape = shapeOf(config);
    component.resetRuntimeConflicts(exercise);
    for (std::size_t distinct = std::min(shape.nx, rows.size()); distinct >= 1; --distinct) {
        for (int attempt = 0; attempt < kTimesTableTries; ++attempt) {
            ArithmeticTableValues table{relatedRowsInTurn(component, rows, distinct, shape.nx),
                                        component.buildFirstMultiplicationFactors(shape.ny, exercise),
                                        std::vector<int>(shape.inner(), 0)};
            if (table.valuesY.size() != shape.ny)
                continue;
            for (std::size_t y = 0; y < shape.ny; ++y)
                for (std::size_t x = 0; x < shape.nx; ++x)
                    table.valuesInner[y * shape.nx + x] = clampToInt(std::int64_t{table.valuesY[y]} * table.valuesX[x]);
            if (component.validateResult(table, exercise))
                return table;
        }
    }
    return std::nullopt;
}

} // namespace JXV::generator::arithmetictable
