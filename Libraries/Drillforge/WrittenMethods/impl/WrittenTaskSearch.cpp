#include <Drillforge/WrittenMethods/impl/WrittenTaskSearch.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/Decimal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace JXV::generator::writtenTasks {

using exercise::ArithmeticOperation;

namespace {

constexpr std::int64_t kNoMatch = -1;
// An int has at most ten digits.
constexpr int kPlaces = 10;

// A draw in [low, high] with engine; low without one.
std::int64_t drawIn(std::int64_t low, std::int64_t high, std::minstd_rand* engine)
{
    if (!engine || low >= high)
        return low;
    return low + static_cast<std::int64_t>(
                     MathUtils::randomValue(std::uint64_t(0), static_cast<std::uint64_t>(high - low), *engine));
}

std::int64_t integerRoot(std::int64_t value)
{
    std::int64_t root = 0;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// The smallest value from `from` on that the reading admits; kNoMatch when there is none.
std::int64_t nextMatch(const Reading& reading, std::int64_t from)
{
    if (!reading)
        return kNoMatch;
    from = std::max<std::int64_t>(from, 0);
    const std::string& formula = *reading;
    if (formula.empty())
        return from <= std::numeric_limits<int>::max() ? from : kNoMatch;
    const std::size_t length = formula.size();
    if (length > std::size_t(kPlaces))
        return kNoMatch;
    std::string lowest = formula;
    for (std::size_t i = 0; i < length; ++i)
        if (lowest[i] == 'x')
            lowest[i] = i == 0 && length > 1 ? '1' : '0';
    const std::int64_t smallest = std::stoll(lowest);
    if (from <= smallest)
        return smallest;
    const std::string text = std::to_string(from);
    if (text.size() > length)
        return kNoMatch;
    // Same width: keep the digits the formula agrees with, raise the last one it can, the least
    // digits after it.
    std::size_t agree = 0;
    while (agree < length && (formula[agree] == 'x' || formula[agree] == text[agree]))
        ++agree;
    if (agree == length)
        return from;
    for (std::size_t i = agree + 1; i-- > 0;) {
        char digit = 0;
        if (i == agree && formula[i] > text[i])
            digit = formula[i];
        else if (i < agree && formula[i] == 'x' && text[i] < '9')
            digit = static_cast<char>(text[i] + 1);
        if (digit == 0)
            continue;
        std::string next = text.substr(0, i) + digit;
        for (std::size_t k = i + 1; k < length; ++k)
            next += formula[k] == 'x' ? '0' : formula[k];
        return std::stoll(next);
    }
    return kNoMatch;
}

// A value of the reading in [low, high]: the first from a drawn start on, else the first of all.
std::int64_t pickIn(const Reading& reading, std::int64_t low, std::int64_t high, std::minstd_rand* engine)
{
    if (low > high)
        return kNoMatch;
    std::int64_t value = nextMatch(reading, drawIn(low, high, engine));
    if (value == kNoMatch || value > high)
        value = nextMatch(reading, low);
    return value != kNoMatch && value <= high ? value : kNoMatch;
}

// Visits the values of the reading in [low, high] from a drawn start on, then from low, until visit
// is true; each visit takes a step, and none is made once the steps are spent (below 0).
template <class Visit>
bool eachIn(const Reading& reading, std::int64_t low, std::int64_t high, std::minstd_rand* engine, long& steps,
            Visit&& visit)
{
    if (low > high)
        return false;
    const std::int64_t start = drawIn(low, high, engine);
    for (std::int64_t v = nextMatch(reading, start); v != kNoMatch && v <= high; v = nextMatch(reading, v + 1))
        if (--steps < 0 || visit(v))
            return steps >= 0;
    for (std::int64_t v = nextMatch(reading, low); v != kNoMatch && v < start; v = nextMatch(reading, v + 1))
        if (--steps < 0 || visit(v))
            return steps >= 0;
    return false;
}

// A multiple of divisor in [low, high] that the reading admits. Through the quotients, only those
// whose product ends in digits the reading's last four places allow are tried.
std::int64_t multipleIn(const Reading& reading, std::int64_t divisor, std::int64_t low, std::int64_t high,
                        std::minstd_rand* engine, long& steps)
{
    if (!reading)
        return kNoMatch;
    const std::string& formula = *reading;
    if (!formula.empty()) {
        const int length = static_cast<int>(formula.size());
        low = std::max(low, length > 1 ? decimal::pow10(length - 1) : 0);
        high = std::min(high, decimal::pow10(length) - 1);
    }
    const std::int64_t qLow = (low + divisor - 1) / divisor;
    const std::int64_t qHigh = high / divisor;
    if (qLow > qHigh)
        return kNoMatch;
    if (formula.empty())
        return drawIn(qLow, qHigh, engine) * divisor;
    const auto admits = [&](std::int64_t q) { return FormulaBasedNumber::matchesFormula(int(q * divisor), formula); };
    const int tail = std::min(static_cast<int>(formula.size()), 4);
    const std::int64_t modulus = decimal::pow10(tail);
    if (qHigh - qLow < modulus) {
        const std::int64_t start = drawIn(qLow, qHigh, engine);
        for (std::int64_t k = 0; k <= qHigh - qLow; ++k) {
            const std::int64_t q = qLow + (start - qLow + k) % (qHigh - qLow + 1);
            if (--steps < 0)
                return kNoMatch;
            if (admits(q))
                return q * divisor;
        }
        return kNoMatch;
    }
    // The quotient's residue decides the product's last digits.
    std::vector<std::int64_t> residues;
    for (std::int64_t r = 0; r < modulus; ++r) {
        std::int64_t ends = (r * divisor) % modulus;
        bool fits = true;
        for (int place = 0; place < tail && fits; ++place, ends /= 10) {
            const char c = formula[formula.size() - 1 - std::size_t(place)];
            fits = c == 'x' || ends % 10 == c - '0';
        }
        if (fits)
            residues.push_back(r);
    }
    steps -= modulus / 16;
    const std::int64_t firstBlock = qLow / modulus;
    const std::int64_t blocks = qHigh / modulus - firstBlock + 1;
    const std::int64_t startBlock = drawIn(0, blocks - 1, engine);
    for (std::int64_t k = 0; k < blocks && !residues.empty(); ++k) {
        const std::int64_t base = (firstBlock + (startBlock + k) % blocks) * modulus;
        for (const std::int64_t r : residues) {
            const std::int64_t q = base + r;
            if (q < qLow || q > qHigh)
                continue;
            if (--steps < 0)
                return kNoMatch;
            if (admits(q))
                return q * divisor;
        }
    }
    return kNoMatch;
}

// The digits a value may show at each place (bit d for digit d), as its reading allows; none at any
// place without a reading or for a formula wider than the places.
std::array<std::uint16_t, kPlaces> placeDigits(const Reading& reading, int places)
{
    std::array<std::uint16_t, kPlaces> allowed{};
    if (!reading || static_cast<int>(reading->size()) > places)
        return allowed;
    const std::string& formula = *reading;
    const int length = static_cast<int>(formula.size());
    for (int place = 0; place < places; ++place) {
        if (formula.empty()) {
            allowed[std::size_t(place)] = 0x3FF;
        } else if (place >= length) {
            allowed[std::size_t(place)] = 1;
        } else {
            const char c = formula[std::size_t(length - 1 - place)];
            if (c == 'x')
                allowed[std::size_t(place)] = place == length - 1 && length > 1 ? 0x3FE : 0x3FF;
            else
                allowed[std::size_t(place)] = static_cast<std::uint16_t>(1u << (c - '0'));
        }
    }
    return allowed;
}

} // namespace

// Sums worked out place by place from the ones: the addends' digits and the carry make the result's
// digit, which its reading must allow; the result's bounds are compared from the ones up (the
// highest place that differs decides). Without carries no place gathers ten. An addend that must be
// at least 1 needs some digit other than 0. A state that leads to no sum is remembered, so each is
// walked once however often the search runs.
class ColumnSearch
{
public:
    struct Addend
    {
        Reading reading;
        bool atLeastOne;
    };

    ColumnSearch(const std::vector<Addend>& addends, const Reading& result, std::int64_t low, std::int64_t high,
                 bool carryFree)
        : m_carryFree(carryFree)
    {
        m_possible = high >= 1 && low <= high;
        if (!m_possible)
            return;
        m_places = static_cast<int>(std::to_string(high).size());
        for (int place = 0; place < m_places; ++place) {
            m_highDigits[std::size_t(place)] = static_cast<int>(high / decimal::pow10(place) % 10);
            m_lowDigits[std::size_t(place)] = static_cast<int>(std::max<std::int64_t>(low, 0) / decimal::pow10(place) % 10);
        }
        m_result = placeDigits(result, m_places);
        for (const Addend& addend : addends) {
            m_addends.push_back(placeDigits(addend.reading, m_places));
            const auto& digits = m_addends.back();
            const bool mayStayZero = std::all_of(digits.begin(), digits.begin() + m_places,
                                                 [](std::uint16_t allowed) { return (allowed & 1) != 0; });
            m_zeroBit.push_back(addend.atLeastOne && mayStayZero ? 1u << m_zeroBits++ : 0u);
        }
        m_totals = 10 * static_cast<int>(m_addends.size()) + 1;
        m_digits.assign(m_addends.size(), {});
    }

    bool find(std::vector<std::int64_t>& addends, std::int64_t& result, std::minstd_rand* engine)
    {
        if (!m_possible)
            return false;
        if (m_dead.empty())
            m_dead.assign(stateCount() / 64 + 1, 0);
        m_engine = engine;
        if (!column(0, 0, 0, kEqual, kEqual, (1u << m_zeroBits) - 1))
            return false;
        addends.assign(m_addends.size(), 0);
        result = 0;
        for (int place = m_places; place-- > 0;) {
            for (std::size_t j = 0; j < m_addends.size(); ++j)
                addends[j] = addends[j] * 10 + m_digits[j][std::size_t(place)];
            result = result * 10 + m_resultDigits[std::size_t(place)];
        }
        return true;
    }

private:
    enum Compare { kBelow = 0, kEqual = 1, kAbove = 2 };

    std::size_t stateCount() const
    {
        return std::size_t(m_places) * (m_addends.size() + 1) * std::size_t(m_totals) * 9 * (std::size_t(1) << m_zeroBits);
    }

    std::size_t stateIndex(int place, std::size_t addend, int total, int high, int low, unsigned zeros) const
    {
        std::size_t index = std::size_t(place) * (m_addends.size() + 1) + addend;
        index = index * std::size_t(m_totals) + std::size_t(total);
        index = (index * 3 + std::size_t(high)) * 3 + std::size_t(low);
        return (index << m_zeroBits) + zeros;
    }

    // The digits of addend j on at this place, total the carry and the digits given so far, high and
    // low how the result's lower places compare with the bounds', zeros the addends still at 0.
    bool column(int place, std::size_t j, int total, int high, int low, unsigned zeros)
    {
        const std::size_t index = stateIndex(place, j, total, high, low, zeros);
        if ((m_dead[index / 64] >> (index % 64) & 1) != 0)
            return false;
        bool found = false;
        if (j == m_addends.size()) {
            found = closeColumn(place, total, high, low, zeros);
        } else {
            const std::uint16_t allowed = m_addends[j][std::size_t(place)];
            // An addend still at 0 tries other digits first.
            const bool wantsDigit = (zeros & m_zeroBit[j]) != 0;
            const int start = static_cast<int>(drawIn(0, 9, m_engine)) + (wantsDigit && !m_engine ? 1 : 0);
            for (int k = 0; k < 10 && !found; ++k) {
                const int digit = (start + k) % 10;
                if ((allowed >> digit & 1) == 0 || (m_carryFree && total + digit > 9))
                    continue;
                m_digits[j][std::size_t(place)] = digit;
                found = column(place, j + 1, total + digit, high, low, digit != 0 ? zeros & ~m_zeroBit[j] : zeros);
            }
        }
        if (!found)
            m_dead[index / 64] |= std::uint64_t(1) << (index % 64);
        return found;
    }

    bool closeColumn(int place, int total, int high, int low, unsigned zeros)
    {
        const int digit = total % 10;
        if ((m_result[std::size_t(place)] >> digit & 1) == 0)
            return false;
        m_resultDigits[std::size_t(place)] = digit;
        const int highDigit = m_highDigits[std::size_t(place)];
        const int lowDigit = m_lowDigits[std::size_t(place)];
        const int belowHigh = digit < highDigit ? kBelow : digit > highDigit ? kAbove : high;
        const int aboveLow = digit < lowDigit ? kBelow : digit > lowDigit ? kAbove : low;
        const int carry = total / 10;
        if (place + 1 == m_places)
            return carry == 0 && belowHigh != kAbove && aboveLow != kBelow && zeros == 0;
        return column(place + 1, 0, carry, belowHigh, aboveLow, zeros);
    }

    bool m_carryFree;
    bool m_possible = true;
    int m_places = 0;
    int m_totals = 0;
    int m_zeroBits = 0;
    std::array<int, kPlaces> m_highDigits{};
    std::array<int, kPlaces> m_lowDigits{};
    std::array<std::uint16_t, kPlaces> m_result{};
    std::vector<std::array<std::uint16_t, kPlaces>> m_addends;
    std::vector<unsigned> m_zeroBit;
    std::vector<std::array<int, kPlaces>> m_digits;
    std::array<int, kPlaces> m_resultDigits{};
    std::vector<std::uint64_t> m_dead;
    std::minstd_rand* m_engine = nullptr;
};

class TaskSearch::Method
{
public:
    virtual ~Method() = default;
    virtual Outcome find(std::vector<int>& values, std::minstd_rand* engine) = 0;
};

namespace {

using Outcome = TaskSearch::Outcome;

Reading readingOf(const Config& config, std::size_t index, bool kept)
{
    return kept ? valueReading(config, index) : Reading(std::string());
}

// Sums: the summands are the addends, the bound holds the sum. Differences: the subtrahends and the
// difference are the addends of the minuend, and without borrows no place of that sum carries.
class ColumnMethod : public TaskSearch::Method
{
public:
    ColumnMethod(const Config& config, const Demand& demand)
        : m_subtraction(config.arithmeticOperation() == ArithmeticOperation::Subtraction),
          m_columns(addendsOf(config, demand), m_subtraction ? readingOf(config, 0, demand.keepFirst) : std::string(),
                    std::max<std::int64_t>(leastResult(config), m_subtraction ? 1 : 0), config.maxValue(),
                    !config.allowOverruns())
    {
    }

    Outcome find(std::vector<int>& values, std::minstd_rand* engine) override
    {
        std::vector<std::int64_t> addends;
        std::int64_t result = 0;
        if (!m_columns.find(addends, result, engine))
            return Outcome::None;
        values.clear();
        if (m_subtraction) {
            values.push_back(static_cast<int>(result));
            addends.pop_back(); // the difference
        }
        for (const std::int64_t addend : addends)
            values.push_back(static_cast<int>(addend));
        return Outcome::Found;
    }

private:
    static std::vector<ColumnSearch::Addend> addendsOf(const Config& config, const Demand& demand)
    {
        const int count = std::clamp(inputCount(config), 2, 6);
        const bool subtraction = config.arithmeticOperation() == ArithmeticOperation::Subtraction;
        std::vector<ColumnSearch::Addend> addends;
        for (int i = subtraction ? 1 : 0; i < count; ++i)
            addends.push_back({readingOf(config, std::size_t(i), i == 0 ? demand.keepFirst : demand.keepFollowing), true});
        // The difference, at least 1 as every drawn subtrahend leaves.
        if (subtraction)
            addends.push_back({std::string(), true});
        return addends;
    }

    bool m_subtraction;
    ColumnSearch m_columns;
};

// Products: every one has a factor up to the bound's square root, walked with the other factor
// drawn from what the bound leaves.
class FactorMethod : public TaskSearch::Method
{
public:
    FactorMethod(const Config& config, const Demand& demand)
        : m_first(readingOf(config, 0, demand.keepFirst)), m_second(readingOf(config, 1, demand.keepFollowing)),
          m_least(leastResult(config)), m_high(config.maxValue())
    {
    }

    Outcome find(std::vector<int>& values, std::minstd_rand* engine) override
    {
        const std::int64_t root = integerRoot(m_high);
        const bool firstIsSmallFirst = drawIn(0, 1, engine) == 0;
        for (int round = 0; round < 2; ++round) {
            const bool smallIsFirst = (round == 0) == firstIsSmallFirst;
            const Reading& small = smallIsFirst ? m_first : m_second;
            const Reading& large = smallIsFirst ? m_second : m_first;
            std::int64_t a = 0;
            std::int64_t b = kNoMatch;
            long steps = std::numeric_limits<long>::max();
            const bool found = eachIn(small, 1, root, engine, steps, [&](std::int64_t v) {
                a = v;
                b = pickIn(large, std::max(v, (m_least + v - 1) / v), m_high / v, engine);
                return b != kNoMatch;
            });
            if (found) {
                values = smallIsFirst ? std::vector<int>{int(a), int(b)} : std::vector<int>{int(b), int(a)};
                return Outcome::Found;
            }
        }
        return Outcome::None;
    }

private:
    Reading m_first;
    Reading m_second;
    std::int64_t m_least;
    std::int64_t m_high;
};

// Quotients through their divisors: a multiple the dividend's formula admits, or with remainder a
// dividend above the divisor that it does not divide, read as wide as the divisor asks. A warning
// excuses order and remainder.
class DivisionMethod : public TaskSearch::Method
{
public:
    DivisionMethod(const Config& config, const Demand& demand) : m_config(config), m_demand(demand) {}

    Outcome find(std::vector<int>& values, std::minstd_rand* engine) override
    {
        const std::int64_t high = m_config.maxValue();
        const Reading divisors = readingOf(m_config, 1, m_demand.keepFollowing);
        long steps = TaskSearch::kQuotientSteps;
        std::int64_t dividend = kNoMatch;
        std::int64_t divisor = kNoMatch;
        const auto dividendFound = [&](std::int64_t d) {
            divisor = d;
            dividend = dividendFor(d, engine, steps);
            return dividend != kNoMatch;
        };
        const std::int64_t smallest = m_config.divisionWithRemainder() && !m_demand.warned ? 2 : 1;
        if (!eachIn(divisors, smallest, high, engine, steps, dividendFound))
            return steps < 0 ? Outcome::Unknown : Outcome::None;
        values = {int(dividend), int(divisor)};
        return Outcome::Found;
    }

private:
    Reading dividendReading(std::int64_t divisor, bool relaxed) const
    {
        if (!m_demand.keepFirst)
            return std::string();
        if (!m_config.divisionWithRemainder())
            return valueReading(m_config, 0);
        return writtenTasks::dividendReading(m_config, int(divisor), relaxed);
    }

    std::int64_t dividendFor(std::int64_t divisor, std::minstd_rand* engine, long& steps) const
    {
        const std::int64_t high = m_config.maxValue();
        for (const bool relaxed : {false, true}) {
            const Reading reading = dividendReading(divisor, relaxed);
            if (relaxed && reading == dividendReading(divisor, false))
                continue;
            std::int64_t dividend = kNoMatch;
            if (m_demand.warned)
                dividend = pickIn(reading, 1, high, engine);
            else if (!m_config.divisionWithRemainder())
                dividend = multipleIn(reading, divisor, divisor, high, engine, steps);
            else
                eachIn(reading, std::max(divisor + 1, leastResult(m_config)), high, engine, steps, [&](std::int64_t v) {
                    dividend = v;
                    return v % divisor != 0;
                });
            if (dividend != kNoMatch && (m_demand.warned || (dividend % divisor != 0) == m_config.divisionWithRemainder()))
                return dividend;
        }
        return kNoMatch;
    }

    const Config& m_config;
    Demand m_demand;
};

} // namespace

int brokenBy(const Demand& demand, const Config& config)
{
    int broken = 0;
    if (!demand.keepFirst && !config.firstValueFormula().empty())
        broken |= Config::kFirstValueFormula;
    if (!demand.keepFollowing && !config.followingValuesFormula().empty())
        broken |= Config::kFollowingValuesFormula;
    return broken;
}

TaskSearch::TaskSearch(const Config& config, Demand demand) : m_config(config), m_demand(demand)
{
    switch (config.arithmeticOperation()) {
    case ArithmeticOperation::Addition:
    case ArithmeticOperation::Subtraction:
        m_method = std::make_unique<ColumnMethod>(config, demand);
        break;
    case ArithmeticOperation::Multiplication:
        m_method = std::make_unique<FactorMethod>(config, demand);
        break;
    case ArithmeticOperation::Division:
        m_method = std::make_unique<DivisionMethod>(config, demand);
        break;
    default:
        break;
    }
}

TaskSearch::~TaskSearch() = default;

TaskSearch::Outcome TaskSearch::find(std::vector<int>& values, std::minstd_rand* engine)
{
    if (!m_method)
        return Outcome::None;
    const Outcome outcome = m_method->find(values, engine);
    if (outcome != Outcome::Found)
        return outcome;
    // What a search hands out keeps the rules as the value check and the formulas read them.
    const bool keeps = taskHolds(values, m_config, m_demand.warned) &&
                       (formulasBroken(values, m_config) & ~brokenBy(m_demand, m_config)) == 0;
    return keeps ? Outcome::Found : Outcome::Unknown;
}

TaskFinder::TaskFinder(const Config& config) : m_config(config) {}

TaskFinder::~TaskFinder() = default;

std::optional<std::vector<int>> TaskFinder::find(const Demand& demand,
                                                 const std::function<bool(const std::vector<int>&)>& isNew,
                                                 std::minstd_rand& engine)
{
    if (m_fruitless[demand])
        return std::nullopt;
    std::unique_ptr<TaskSearch>& search = m_searches[demand];
    if (!search)
        search = std::make_unique<TaskSearch>(m_config, demand);
    std::optional<std::vector<int>> taken;
    for (int i = 0; i < kSearchesForANewTask; ++i) {
        std::vector<int> values;
        if (search->find(values, &engine) != TaskSearch::Outcome::Found) {
            m_fruitless[demand] = !taken;
            break;
        }
        taken = std::move(values);
        if (isNew(*taken))
            break;
    }
    return taken;
}

bool someTaskIsMade(const Config& config)
{
    const Demand demand = config.isFormulaSet(Config::kFirstValueFormula | Config::kFollowingValuesFormula)
                              ? Demand{false, false, true}
                              : Demand{};
    std::vector<int> values;
    return TaskSearch(config, demand).find(values, nullptr) == TaskSearch::Outcome::Found;
}

} // namespace JXV::generator::writtenTasks
