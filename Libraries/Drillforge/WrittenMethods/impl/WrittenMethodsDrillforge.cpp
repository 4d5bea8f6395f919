#include <Drillforge/WrittenMethods/WrittenMethodsDrillforge.h>

#include <Drillforge/FormulaBasedNumber.h>
#include <Drillforge/MathUtils.h>
#include <Drillforge/WrittenMethods/impl/SingleWrittenMethodsExercise.h>
#include <Drillforge/WrittenMethods/impl/WrittenMethodsExercise.h>
#include <Drillforge/impl/TrialSeeds.h>

#include <Core/BaseException.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>

namespace JXV::generator {

using exercise::ArithmeticOperation;

namespace {

constexpr int kFirstBit = exercise::WrittenMethodsExerciseConfig::kFirstValueFormula;
constexpr int kFollowingBit = exercise::WrittenMethodsExerciseConfig::kFollowingValuesFormula;

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// lo + trunc((hi - lo) * ratio), in single precision.
int shareOf(int lo, int hi, float ratio)
{
    return clampToInt(static_cast<std::int64_t>(lo) +
                      static_cast<std::int64_t>(static_cast<float>(static_cast<std::int64_t>(hi) - lo) * ratio));
}

struct Draw
{
    int value;
    bool failed;
};

// One value of the formula within [lo, hi], after the optional digit restriction. A digit
// restriction can leave the formula's leading places at zero without the number noticing, so a
// value that misses the formula the bounds hold (widened with leading wildcards where the bounds
// ask for more digits) counts as failed too.
Draw drawValue(const std::string& formula, int lo, int hi,
               const std::function<void(FormulaBasedNumber&)>& restrict = {})
{
    FormulaBasedNumber number(formula, lo, hi);
    if (restrict)
        restrict(number);
    const int value = number.randomValue();
    const bool missed = !formula.empty() && !FormulaBasedNumber::matchesFormula(value, number.formula());
    return {value, !number.m_formulaValid || number.m_formulaAdjusted || number.m_zeroFormulaDropped || missed};
}

// The formula is shorter than the lower bound, so the number would add leading wildcards.
bool widensFormula(const std::string& formula, int lo, int hi)
{
    return !formula.empty() && FormulaBasedNumber(formula, lo, hi).m_formulaExtended;
}

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal digit of value at place (0 = ones), -1 where the value has none.
int digitAt(std::int64_t value, int place)
{
    for (int i = 0; i < place; ++i) {
        value /= 10;
        if (value == 0)
            return -1;
    }
    return static_cast<int>(value % 10);
}

int digitCount(std::int64_t value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// value has exactly the formula's length and the formula's digits where it fixes one.
bool productMatches(std::int64_t value, const std::string& formula)
{
    for (auto it = formula.rbegin(); it != formula.rend(); ++it) {
        if (isDigitChar(*it) && value % 10 != *it - '0')
            return false;
        value /= 10;
    }
    return value == 0;
}

std::int64_t pow10Saturated(std::size_t exponent)
{
    std::int64_t value = 1;
    for (std::size_t i = 0; i < exponent; ++i) {
        if (value > std::numeric_limits<std::int64_t>::max() / 10)
            return std::numeric_limits<std::int64_t>::max();
        value *= 10;
    }
    return value;
}

// The input values of one attempt; an unrepaired stored count never sizes a list beyond a task's.
int inputCount(const exercise::WrittenMethodsExerciseConfig& config)
{
    return static_cast<int>(std::min<std::size_t>(config.numInputValues(),
                                                   exercise::SingleWrittenMethodsExercise::kMaxInputValues));
}

bool isComputedOperation(ArithmeticOperation operation)
{
    return operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction ||
           operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
}

bool hasOnlyFormulaChars(const std::string& formula)
{
    return std::all_of(formula.begin(), formula.end(), [](char c) { return isDigitChar(c) || c == 'x' || c == 'X'; });
}

bool sameSettings(const exercise::WrittenMethodsExerciseConfig& a, const exercise::WrittenMethodsExerciseConfig& b)
{
    return a.arithmeticOperation() == b.arithmeticOperation() && a.maxValue() == b.maxValue() &&
           a.numInputValues() == b.numInputValues() && a.numExercises() == b.numExercises() &&
           a.divisionWithRemainder() == b.divisionWithRemainder() && a.allowOverruns() == b.allowOverruns() &&
           a.firstValueFormula() == b.firstValueFormula() && a.followingValuesFormula() == b.followingValuesFormula();
}

// One task's values against the configuration and the exercise's warnings.
bool isTaskValid(const std::vector<int>& v, const exercise::WrittenMethodsExerciseConfig& config, bool warning)
{
    const ArithmeticOperation operation = config.arithmeticOperation();
    const bool pair = operation == ArithmeticOperation::Multiplication || operation == ArithmeticOperation::Division;
    if (v.empty() || (pair && v.size() < 2))
        return false;
    // A value below 0 (a failed draw) is never a task.
    if (std::any_of(v.begin(), v.end(), [](int value) { return value < 0; }))
        return false;
    std::int64_t result = 0;
    switch (operation) {
    case ArithmeticOperation::Addition:
        result = std::accumulate(v.begin(), v.end(), std::int64_t(0));
        break;
    case ArithmeticOperation::Subtraction:
    case ArithmeticOperation::Division:
        result = v[0];
        break;
    case ArithmeticOperation::Multiplication:
        result = static_cast<std::int64_t>(v[0]) * v[1];
        break;
    default:
        break;
    }
    if (result > config.maxValue())
        return false;
    const bool withoutFormulas = config.firstValueFormula().empty() && config.followingValuesFormula().empty();
    const bool exactDivision = operation == ArithmeticOperation::Division && !config.divisionWithRemainder();
    if (withoutFormulas && result < config.minimumValue() && !exactDivision)
        return false;
    const std::int64_t subtrahends = std::accumulate(v.begin() + 1, v.end(), std::int64_t(0));
    if (operation == ArithmeticOperation::Subtraction && subtrahends > v[0])
        return false;
    if (pair && (v[0] <= 0 || v[1] <= 0))
        return false;
    if (operation == ArithmeticOperation::Division && !warning) {
        if (v[0] < v[1])
            return false;
        if ((v[0] % v[1] == 0) == config.divisionWithRemainder())
            return false;
    }
    if (config.allowOverruns())
        return true;
    if (operation == ArithmeticOperation::Addition) {
        for (int place = 0; place < digitCount(result); ++place) {
            int sum = 0;
            for (const int value : v)
                sum += std::max(digitAt(value, place), 0);
            if (sum >= 10)
                return false;
        }
    }
    if (operation == ArithmeticOperation::Subtraction) {
        for (int place = 0; place < digitCount(v[0]); ++place) {
            int rest = digitAt(v[0], place);
            for (std::size_t i = 1; i < v.size(); ++i)
                rest -= std::max(digitAt(v[i], place), 0);
            if (rest < 0)
                return false;
        }
    }
    return true;
}


// What a digit formula allows at the least and at the most, read digit by digit (a free digit from
// 0 to 9, a free leading digit of a longer formula from 1); an empty formula allows every value
// from 1. Places count from the ones.
struct FormulaReach
{
    std::int64_t smallest = 1;
    std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::vector<int> smallestDigits; // per place
    std::vector<int> largestDigits;  // per place; empty: any digit
};

FormulaReach reachOf(const std::string& formula)
{
    FormulaReach reach;
    if (formula.empty())
        return reach;
    reach.smallest = 0;
    reach.largest = 0;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        const bool free = c == 'x' || c == 'X';
        const int low = free ? (i == 0 && formula.size() >= 2 ? 1 : 0) : c - '0';
        const int high = free ? 9 : c - '0';
        reach.smallest = reach.smallest * 10 + low;
        reach.largest = reach.largest * 10 + high;
    }
    for (std::size_t i = formula.size(); i-- > 0;) {
        const char c = formula[i];
        const bool free = c == 'x' || c == 'X';
        reach.smallestDigits.push_back(free ? (i == 0 && formula.size() >= 2 ? 1 : 0) : c - '0');
        reach.largestDigits.push_back(free ? 9 : c - '0');
    }
    return reach;
}

int digitAt(const std::vector<int>& digits, std::size_t place, int beyond)
{
    return place < digits.size() ? digits[place] : beyond;
}

// Whether the formulas leave a task within the bound that the value check passes: the smallest
// values must fit, a minuend must hold its subtrahends and a dividend exceed its divisor, and
// without carries or borrows no place may be forced past 9 or below 0. Each test is one that every
// such task meets, so nothing a task could fill is refused.
bool formulasCanFill(const exercise::WrittenMethodsExerciseConfig& config)
{
    const std::int64_t bound = config.maxValue();
    const auto others = static_cast<std::int64_t>(config.numInputValues()) - 1;
    const FormulaReach first = reachOf(config.firstValueFormula());
    const FormulaReach following = reachOf(config.followingValuesFormula());
    const std::int64_t followingSmallest = std::max<std::int64_t>(following.smallest, 1);
    constexpr std::size_t kPlaces = 12;
    switch (config.arithmeticOperation()) {
    case ArithmeticOperation::Addition: {
        if (first.smallest + others * following.smallest > bound)
            return false;
        if (!config.allowOverruns()) {
            for (std::size_t place = 0; place < kPlaces; ++place)
                if (digitAt(first.smallestDigits, place, 0) + others * digitAt(following.smallestDigits, place, 0) >= 10)
                    return false;
        }
        return true;
    }
    case ArithmeticOperation::Subtraction: {
        if (first.smallest > bound)
            return false;
        const std::int64_t minuend = std::min(first.largest, bound);
        if (minuend < others * followingSmallest)
            return false;
        if (!config.allowOverruns()) {
            // Each subtrahend, being at least 1, takes at least one unit of some place's digit.
            const int boundDigits = static_cast<int>(std::to_string(bound).size());
            std::int64_t minuendDigits = 0;
            std::int64_t subtrahendDigits = 0;
            for (std::size_t place = 0; place < kPlaces; ++place) {
                const int beyond = config.firstValueFormula().empty() && static_cast<int>(place) < boundDigits ? 9 : 0;
                const int top = digitAt(first.largestDigits, place, beyond);
                const int taken = digitAt(following.smallestDigits, place, 0);
                if (others * taken > top)
                    return false;
                minuendDigits += top;
                subtrahendDigits += taken;
            }
            if (minuendDigits < others * std::max<std::int64_t>(subtrahendDigits, 1))
                return false;
        }
        return true;
    }
    case ArithmeticOperation::Multiplication:
        return std::max<std::int64_t>(first.smallest, 1) * followingSmallest <= bound;
    case ArithmeticOperation::Division: {
        if (first.smallest > bound)
            return false;
        const std::int64_t dividend = std::min(first.largest, bound);
        return config.divisionWithRemainder() ? dividend > followingSmallest : dividend >= followingSmallest;
    }
    default:
        return false;
    }
}

// A walk through the tasks the value check passes and the formulas admit, for bounds, carries and
// formulas whose tasks the draws seldom or never reach (3 : 2 up to 3; 105 x 1 with "x05"; 10 + 89
// without carries). Values are walked upwards, the first from a given start and round again, each
// one checked against what is left of the bound and, without carries or borrows, of every place.
// The walk looks at kSearchSteps values at most; run out, it cannot tell.
class TaskSearch
{
public:
    static constexpr long kSearchSteps = 400000;
    enum class Outcome { Found, None, Unknown };

    explicit TaskSearch(const exercise::WrittenMethodsExerciseConfig& config)
        : m_config(config), m_first(normalized(config.firstValueFormula())),
          m_following(normalized(config.followingValuesFormula())), m_max(config.maxValue()),
          m_count(std::clamp(inputCount(config), 2, 6)),
          m_withoutFormulas(config.firstValueFormula().empty() && config.followingValuesFormula().empty())
    {
    }

    // From the first value start on (clamped into its range).
    Outcome run(std::int64_t start)
    {
        m_start = start;
        m_steps = 0;
        m_values.assign(static_cast<std::size_t>(m_count), 0);
        bool found = false;
        switch (m_config.arithmeticOperation()) {
        case ArithmeticOperation::Addition:
            found = addend(0, 0, {});
            break;
        case ArithmeticOperation::Subtraction:
            found = minuend();
            break;
        case ArithmeticOperation::Multiplication:
            found = factors();
            break;
        case ArithmeticOperation::Division:
            found = quotients();
            break;
        default:
            return Outcome::None;
        }
        if (found)
            return Outcome::Found;
        return m_steps > kSearchSteps ? Outcome::Unknown : Outcome::None;
    }

    const std::vector<int>& values() const { return m_values; }

private:
    using Places = std::array<int, 10>;

    // Lower case, and leading zeros fix nothing; a formula of zeros alone asks for 0, which no
    // drawn value is (the draws fail on it).
    static std::string normalized(std::string formula)
    {
        for (char& c : formula)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t first = formula.find_first_not_of('0');
        if (first == std::string::npos)
            return formula.empty() ? formula : std::string("0");
        return formula.substr(first);
    }

    // The value's digits end in the formula's (more leading digits may come first).
    static bool fits(std::int64_t value, const std::string& formula)
    {
        if (formula.empty())
            return true;
        if (formula == "0")
            return value == 0;
        for (auto it = formula.rbegin(); it != formula.rend(); ++it) {
            if (value == 0 && it != formula.rbegin())
                return false;
            if (isDigitChar(*it) && value % 10 != *it - '0')
                return false;
            value /= 10;
        }
        return true;
    }

    // The smallest value the formula admits.
    static std::int64_t smallestFitting(const std::string& formula)
    {
        if (formula.empty())
            return 1;
        std::int64_t value = 0;
        for (std::size_t i = 0; i < formula.size(); ++i)
            value = value * 10 + (isDigitChar(formula[i]) ? formula[i] - '0' : (i == 0 ? 1 : 0));
        return std::max<std::int64_t>(value, 1);
    }

    bool step() { return ++m_steps <= kSearchSteps; }

    // Adds value's digits to places; false when a place passes limit (9 for carries, the minuend's
    // digit for borrows).
    static bool addDigits(Places& places, std::int64_t value, const Places& limits)
    {
        for (std::size_t place = 0; value > 0 && place < places.size(); ++place, value /= 10) {
            places[place] += static_cast<int>(value % 10);
            if (places[place] > limits[place])
                return false;
        }
        return true;
    }

    static Places nines()
    {
        Places limits;
        limits.fill(9);
        return limits;
    }

    bool accept()
    {
        return isTaskValid(m_values, m_config, false);
    }

    // Values from low to high, beginning at from (round again below it); stops when visit is true.
    template <class Visit>
    bool walk(std::int64_t low, std::int64_t high, std::int64_t from, const std::string& formula, Visit&& visit)
    {
        if (low > high)
            return false;
        from = std::clamp(from, low, high);
        for (std::int64_t k = 0; k <= high - low; ++k) {
            if (!step())
                return false;
            const std::int64_t value = from + k <= high ? from + k : low + (from + k - high - 1);
            if (fits(value, formula) && visit(value))
                return true;
        }
        return false;
    }

    bool addend(int i, std::int64_t sum, Places places)
    {
        const std::string& formula = i == 0 ? m_first : m_following;
        const std::int64_t others = m_count - 1 - i;
        const std::int64_t high = m_max - sum - others * smallestFitting(m_following);
        std::int64_t low = 1;
        if (i == m_count - 1 && m_withoutFormulas)
            low = std::max<std::int64_t>(1, m_config.minimumValue() - sum);
        return walk(low, high, i == 0 ? m_start : low, formula, [&](std::int64_t value) {
            Places next = places;
            if (!m_config.allowOverruns() && !addDigits(next, value, nines()))
                return false;
            m_values[static_cast<std::size_t>(i)] = static_cast<int>(value);
            return i == m_count - 1 ? accept() : addend(i + 1, sum + value, next);
        });
    }

    bool minuend()
    {
        const std::int64_t low = m_withoutFormulas ? std::max(1, m_config.minimumValue()) : 1;
        const std::int64_t least = (m_count - 1) * smallestFitting(m_following);
        return walk(std::max(low, least), m_max, m_start, m_first, [&](std::int64_t value) {
            m_values[0] = static_cast<int>(value);
            Places limits{};
            std::int64_t rest = value;
            for (std::size_t place = 0; place < limits.size(); ++place, rest /= 10)
                limits[place] = static_cast<int>(rest % 10);
            return subtrahend(1, value, Places{}, limits);
        });
    }

    bool subtrahend(int i, std::int64_t rest, Places places, const Places& limits)
    {
        const std::int64_t others = m_count - 1 - i;
        const std::int64_t high = rest - others * smallestFitting(m_following);
        return walk(1, high, 1, m_following, [&](std::int64_t value) {
            Places next = places;
            if (!m_config.allowOverruns() && !addDigits(next, value, limits))
                return false;
            m_values[static_cast<std::size_t>(i)] = static_cast<int>(value);
            return i == m_count - 1 ? accept() : subtrahend(i + 1, rest - value, next, limits);
        });
    }

    bool factors()
    {
        return walk(1, m_max, m_start, m_first, [&](std::int64_t first) {
            const std::int64_t low =
                m_withoutFormulas ? std::max<std::int64_t>(1, (m_config.minimumValue() + first - 1) / first) : 1;
            m_values[0] = static_cast<int>(first);
            return walk(low, m_max / first, low, m_following, [&](std::int64_t second) {
                m_values[1] = static_cast<int>(second);
                return accept();
            });
        });
    }

    bool quotients()
    {
        const bool remainder = m_config.divisionWithRemainder();
        return walk(remainder ? 2 : 1, m_max, m_start, m_following, [&](std::int64_t divisor) {
            m_values[1] = static_cast<int>(divisor);
            std::int64_t low = divisor;
            if (remainder && m_withoutFormulas)
                low = std::max<std::int64_t>(low, m_config.minimumValue());
            return walk(low, m_max, low, m_first, [&](std::int64_t dividend) {
                m_values[0] = static_cast<int>(dividend);
                return accept();
            });
        });
    }

    const exercise::WrittenMethodsExerciseConfig& m_config;
    const std::string m_first;
    const std::string m_following;
    const std::int64_t m_max;
    const int m_count;
    const bool m_withoutFormulas;
    std::int64_t m_start = 1;
    long m_steps = 0;
    std::vector<int> m_values;
};

} // namespace

float WrittenMethodsDrillforge::newValueRange(const Config& config) const
{
    if (m_relaxed)
        return 0.8f;
    switch (config.numInputValues()) {
    case 1:
    case 2:
        return 0.9f;
    case 3:
        return 0.66f;
    case 4:
        return 0.5f;
    case 5:
        return 0.4f;
    default:
        return 0.3f;
    }
}

bool WrittenMethodsDrillforge::ensureValidConfiguration(Config& config) const
{
    bool changed = false;
    if (config.maxValue() < 2) {
        config.setMaxValue(2);
        changed = true;
    }
    if (config.numExercises() == 0) {
        config.setNumExercises(1);
        changed = true;
    }
    const std::size_t count = config.numInputValues();
    const ArithmeticOperation operation = config.arithmeticOperation();
    if (operation == ArithmeticOperation::Addition || operation == ArithmeticOperation::Subtraction) {
        if (count < 2 || count > 6) {
            config.setNumInputValues(count < 2 ? 2 : 6);
            changed = true;
        }
    } else if (count != 2) {
        config.setNumInputValues(2);
        changed = true;
    }
    return changed;
}

namespace {

// The settings' own rules, before any draw: repaired settings, the four operations, formulas of
// digits and wildcards that some task can meet.
bool settingsHold(const WrittenMethodsDrillforge& generator, const exercise::WrittenMethodsExerciseConfig& config)
{
    exercise::WrittenMethodsExerciseConfig copy(config);
    if (generator.ensureValidConfiguration(copy))
        return false;
    if (!isComputedOperation(config.arithmeticOperation()) ||
        config.numExercises() > exercise::WrittenMethodsExercise::kMaxExercises)
        return false;
    for (const std::string& formula : {config.firstValueFormula(), config.followingValuesFormula()})
        if (formula.size() > WrittenMethodsDrillforge::kMaxFormulaLength || !hasOnlyFormulaChars(formula))
            return false;
    return formulasCanFill(config);
}

trialSeeds::Verdicts<exercise::WrittenMethodsExerciseConfig>& verdicts()
{
    static trialSeeds::Verdicts<exercise::WrittenMethodsExerciseConfig> kept;
    return kept;
}

} // namespace

bool WrittenMethodsDrillforge::validateConfiguration(const Config& config) const
{
    try {
        const trialSeeds::EngineKept kept;
        if (!settingsHold(*this, config))
            return false;
        // Bounds, carries and formulas can leave tasks too rare for the draws, or none: a walk
        // through the tasks tells, and where it cannot, the draws of a few seeds do.
        switch (TaskSearch(config).run(1)) {
        case TaskSearch::Outcome::Found:
            return true;
        case TaskSearch::Outcome::None:
            return false;
        case TaskSearch::Outcome::Unknown:
            break;
        }
        return verdicts().judge(config, [this](const Config& judged) {
            return trialSeeds::fillsFromATrialSeed([&] { return filledAfresh(judged) != nullptr; });
        });
    } catch (const std::exception&) {
        return false;
    }
}

std::shared_ptr<exercise::WrittenMethodsExercise> WrittenMethodsDrillforge::filledAfresh(const Config& config) const
{
    const auto exercise = std::make_shared<exercise::WrittenMethodsExercise>(std::make_shared<Config>(config));
    return computeValues(*exercise) && validateValues(*exercise) ? exercise : nullptr;
}

bool WrittenMethodsDrillforge::execute(const std::shared_ptr<IKindExercise>& exercise) const
{
    const auto config = exercise->actualConfig();
    if (!config)
        JXV_THROW(BaseException, "WrittenMethodsExercise has no configuration");
    // Settings that need repair are refused settings, and those make no exercise.
    if (!validateConfiguration(*config))
        return false;
    if (computeValues(*exercise) && validateValues(*exercise))
        return true;
    // The draws missed: the seeds the check filled from fill again. They draw on fresh tasks, as
    // the check did, whose values are then taken over.
    std::shared_ptr<exercise::WrittenMethodsExercise> filled;
    trialSeeds::fillsFromATrialSeed([&] { return (filled = filledAfresh(*config)) != nullptr; });
    if (!filled)
        return false;
    exercise->ensureElements();
    for (std::size_t i = 0; i < config->numExercises(); ++i) {
        const auto task = exercise->getSingleExerciseElement(i);
        const auto source = filled->getSingleExerciseElement(i);
        if (!task || !source)
            return false;
        task->setInputValues(source->inputValues());
    }
    clearFormulaFlags(*exercise);
    setFormulaFlags((filled->formulaNotPossibleFirstValue() ? kFirstBit : 0) |
                        (filled->formulaNotPossibleFollowingValues() ? kFollowingBit : 0),
                    *exercise);
    return validateValues(*exercise);
}

bool WrittenMethodsDrillforge::computeValues(IKindExercise& exercise) const
{
    exercise.ensureElements();
    clearFormulaFlags(exercise);
    const std::size_t count = exercise.actualConfig()->numExercises();
    for (std::size_t i = 0; i < count; ++i) {
        bool refused = false;
        const std::vector<int> values = drawTask(exercise, refused);
        if (refused)
            return false;
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task)
            JXV_THROW(BaseException, "WrittenMethodsExercise: cell " + std::to_string(i) + " is no written task");
        task->setInputValues(values);
    }
    return true;
}

std::vector<int> WrittenMethodsDrillforge::computeExerciseResults(IKindExercise& exercise) const
{
    bool refused = false;
    return drawTask(exercise, refused);
}

std::vector<int> WrittenMethodsDrillforge::drawTask(IKindExercise& exercise, bool& refused) const
{
    const Config& config = *exercise.actualConfig();
    m_relaxed = false;
    const auto isDuplicate = [&](const std::vector<int>& values) {
        for (std::size_t i = 0; i < config.numExercises(); ++i) {
            const auto task = exercise.getSingleExerciseElement(i);
            if (task && !task->isExerciseEmpty() && task->inputValues() == values)
                return true;
        }
        return false;
    };
    std::vector<int> values;
    int flags = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt >= kRelaxedAttempt)
            m_relaxed = true;
        flags = 0;
        switch (config.arithmeticOperation()) {
        case ArithmeticOperation::Addition:
            values = computeAdditionExerciseResults(flags, config);
            break;
        case ArithmeticOperation::Subtraction:
            values = computeSubtractionExerciseResults(flags, config);
            break;
        case ArithmeticOperation::Multiplication:
            values = computeMultiplicationExerciseResults(flags, config);
            break;
        case ArithmeticOperation::Division:
            values = computeDivisionExerciseResults(flags, config, 0);
            break;
        default:
            values.clear();
            break;
        }
        if (flags != 0)
            continue;
        // A task the value check would refuse (a carry from a fixed digit, a result below the
        // minimum) is drawn again like a failed one, without a warning.
        if (!isTaskValid(values, config, false))
            continue;
        if (attempt < kAnyDuplicateAttempt && isDuplicate(values))
            continue;
        return values;
    }
    // The draws missed: the walk through the tasks, from a first value of its own, finds one where
    // the check found one; a few such walks look for one the exercise does not hold yet.
    TaskSearch search(config);
    std::optional<std::vector<int>> walked;
    for (int walk = 0; walk < kWalks; ++walk) {
        if (search.run(MathUtils::randomValue(1, std::max(1, config.maxValue()))) != TaskSearch::Outcome::Found)
            break;
        walked = search.values();
        if (!isDuplicate(*walked))
            break;
    }
    if (walked)
        return *walked;
    // Only a formula excuses a task that breaks the rules, and then the exercise says so. Without
    // one to blame (every draw kept its formula, yet the value check refused each attempt) the
    // task cannot be made.
    if (config.isFormulaSet(flags))
        setFormulaFlags(flags, exercise);
    else
        refused = true;
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeAdditionExerciseResults(int& flags, const Config& config) const
{
    const int count = inputCount(config);
    const float ratio = newValueRange(config);
    const int minimum = config.minimumValue();
    std::vector<int> values;
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        int hi = clampToInt(config.maxValue() - sum);
        int lo = hi <= 0 ? hi : 1;
        if (i < count - 1)
            hi = shareOf(lo, hi, ratio);
        if (i == count - 1 && sum < minimum)
            lo = clampToInt(minimum - sum);
        const std::string formula = i == 0 ? config.firstValueFormula() : config.followingValuesFormula();
        if (widensFormula(formula, lo, hi))
            lo = 1;
        const Draw draw = drawValue(formula, lo, hi, [&](FormulaBasedNumber& number) {
            if (!config.allowOverruns())
                number.disallowOverruns(clampToInt(sum), count - 1 - i);
        });
        if (draw.failed)
            flags |= i == 0 ? kFirstBit : kFollowingBit;
        values.push_back(draw.value);
        sum += draw.value;
    }
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeSubtractionExerciseResults(int& flags, const Config& config) const
{
    const int count = inputCount(config);
    const float first = m_relaxed ? 0.2f : newValueRange(config);
    const float following = m_relaxed ? 0.3f : newValueRange(config);
    const int maximum = config.maxValue();
    const std::int64_t span = static_cast<std::int64_t>(maximum) - config.minimumValue();
    int lo = clampToInt(maximum - static_cast<std::int64_t>(first * static_cast<float>(span)));
    if (widensFormula(config.firstValueFormula(), lo, maximum))
        lo = 1;
    const Draw minuend = drawValue(config.firstValueFormula(), lo, maximum, [&](FormulaBasedNumber& number) {
        if (!config.allowOverruns() && !m_relaxed)
            number.disallowUndercuts(0, count - 1);
    });
    // A minuend without a formula draws again only through the value check.
    if (minuend.failed && !config.firstValueFormula().empty())
        flags |= kFirstBit;
    std::vector<int> values{minuend.value};
    std::int64_t rest = minuend.value;
    for (int i = 1; i < count; ++i) {
        int hi = clampToInt(rest - 1);
        int low = hi <= 0 ? hi : 1;
        if (i < count - 1)
            hi = shareOf(low, hi, following);
        const Draw draw = drawValue(config.followingValuesFormula(), low, hi, [&](FormulaBasedNumber& number) {
            if (!config.allowOverruns())
                number.disallowUndercuts(clampToInt(rest), count - 1 - i);
        });
        if (draw.failed)
            flags |= kFollowingBit;
        rest -= draw.value;
        values.push_back(draw.value);
    }
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeMultiplicationExerciseResults(int& flags, const Config& config) const
{
    const int maximum = config.maxValue();
    const int low = m_relaxed ? 1 : 2;
    const std::string firstFormula = config.firstValueFormula();
    const std::string secondFormula = config.followingValuesFormula();
    int hi1 = static_cast<int>(std::sqrt(static_cast<double>(maximum)));
    if (!firstFormula.empty() || m_relaxed)
        hi1 = maximum / 2;
    const Draw first = drawValue(firstFormula, low, hi1);
    if (first.failed)
        flags |= kFirstBit;
    // Nothing divides by a factor below 1: the attempt fails instead.
    if (first.value < 1) {
        flags |= kFirstBit;
        return {first.value, 0};
    }
    int hi2 = maximum / first.value;
    int lo2 = std::max(static_cast<int>(std::ceil(static_cast<float>(config.minimumValue()) /
                                                  static_cast<float>(first.value))),
                       low);
    hi2 = std::max(hi2, lo2);
    if (widensFormula(secondFormula, lo2, hi2))
        lo2 = low;
    const Draw second = drawValue(secondFormula, lo2, hi2);
    if (second.failed)
        flags |= kFollowingBit;
    std::vector<int> values{first.value, second.value};
    if (firstFormula.empty() && secondFormula.empty() && MathUtils::randomValue(0, 1) == 0)
        std::swap(values[0], values[1]);
    return values;
}

std::vector<int> WrittenMethodsDrillforge::computeDivisionExerciseResults(int& flags, const Config& config,
                                                                          int depth) const
{
    const std::string dividendFormula = config.firstValueFormula();
    const std::string divisorFormula = config.followingValuesFormula();
    const int low = m_relaxed ? 1 : 2;
    for (;; ++depth) {
        flags = 0;
        int bound = config.maxValue();
        if (!dividendFormula.empty())
            bound = static_cast<int>(std::min<std::int64_t>(bound, pow10Saturated(dividendFormula.size()) - 1));
        int hiDivisor = static_cast<int>(std::sqrt(static_cast<double>(bound)));
        if (!divisorFormula.empty() || m_relaxed)
            hiDivisor = bound / 2;
        const Draw divisor = drawValue(divisorFormula, low, hiDivisor);
        if (divisor.failed)
            flags |= kFollowingBit;
        // Nothing divides by a divisor below 1: the attempt fails instead.
        if (divisor.value < 1) {
            flags |= kFollowingBit;
            return {0, divisor.value};
        }
        std::int64_t dividend = 0;
        if (config.divisionWithRemainder()) {
            const int factor = m_relaxed ? 1 : 2;
            std::int64_t lo = std::max(config.minimumValue(), divisor.value) * std::int64_t(factor);
            if (dividendFormula.size() < std::to_string(lo).size())
                lo = std::int64_t(divisor.value) * factor;
            const int from = clampToInt(lo);
            const Draw drawn = drawValue(dividendFormula, from, std::max(bound, from));
            if (drawn.failed)
                flags |= kFirstBit;
            dividend = drawn.value;
        } else {
            const int qMax = bound / divisor.value;
            int quotient = 0;
            if (dividendFormula.empty()) {
                const Draw drawn = drawValue(dividendFormula, low, qMax);
                if (drawn.failed)
                    flags |= kFirstBit;
                quotient = drawn.value;
            } else {
                const std::vector<int> candidates =
                    low <= qMax ? matchingQuotients(low, qMax, divisor.value, dividendFormula) : std::vector<int>{};
                if (candidates.size() == 1) {
                    quotient = candidates.front();
                } else if (!candidates.empty()) {
                    const auto last = static_cast<std::int32_t>(candidates.size() - 1);
                    quotient = candidates[static_cast<std::size_t>(MathUtils::randomValue(0, last))];
                } else {
                    quotient = low == qMax ? low : MathUtils::randomValue(low, qMax);
                    flags |= kFirstBit;
                }
            }
            dividend = static_cast<std::int64_t>(quotient) * divisor.value;
        }
        const int writtenDivisor = divisor.value < 2 ? 1 : divisor.value;
        if (config.divisionWithRemainder() && depth < kRemainderRedraws && dividend % writtenDivisor == 0)
            continue;
        return {clampToInt(dividend), writtenDivisor};
    }
}

std::vector<int> WrittenMethodsDrillforge::matchingQuotients(int low, int qMax, int divisor, const std::string& formula)
{
    std::vector<int> quotients;
    if (formula.empty() || divisor < 1 || low > qMax || formula.size() > 10)
        return quotients;
    // Only products of the formula's length can match.
    const std::int64_t smallest = formula.size() == 1 ? 0 : pow10Saturated(formula.size() - 1);
    const std::int64_t largest = pow10Saturated(formula.size()) - 1;
    const std::int64_t from = std::max<std::int64_t>(low, (smallest + divisor - 1) / divisor);
    const std::int64_t to = std::min<std::int64_t>(qMax, largest / divisor);
    if (from > to)
        return quotients;
    // The ones digit of q decides the product's ones digit.
    std::vector<int> ones;
    for (int r = 0; r < 10; ++r)
        if (!isDigitChar(formula.back()) || (static_cast<std::int64_t>(r) * divisor) % 10 == formula.back() - '0')
            ones.push_back(r);
    for (std::int64_t base = from - from % 10; base <= to; base += 10) {
        for (const int r : ones) {
            const std::int64_t q = base + r;
            if (q >= from && q <= to && productMatches(q * divisor, formula))
                quotients.push_back(static_cast<int>(q));
        }
    }
    return quotients;
}

bool WrittenMethodsDrillforge::validateValues(const IKindExercise& exercise) const
{
    const auto config = exercise.actualConfig();
    if (!config)
        return false;
    const bool warning = isWarningState(exercise);
    for (std::size_t i = 0; i < config->numExercises(); ++i) {
        const auto task = exercise.getSingleExerciseElement(i);
        if (!task || !isTaskValid(task->inputValues(), *config, warning))
            return false;
    }
    return true;
}

std::shared_ptr<WrittenMethodsDrillforge::IKindExercise>
WrittenMethodsDrillforge::generateAdjustedExercise(const Config& config, const IKindExercise& exercise) const
{
    try {
        if (!validateConfiguration(config))
            return nullptr;
        auto repaired = std::make_shared<Config>(config);
        ensureValidConfiguration(*repaired);
        const auto current = exercise.actualConfig();
        if (!current)
            return nullptr;
        auto clone = exercise.clone();
        if (sameSettings(*repaired, *current)) {
            // The values stay; the teacher's variant count is taken all the same.
            if (repaired->hasVariantCountForZapt())
                clone->actualConfig()->setVariantCountForZapt(repaired->effectiveVariantCountForZapt());
            else
                clone->actualConfig()->resetVariantCountForZapt();
            return clone;
        }
        *clone->actualConfig() = *repaired;
        if (!computeValues(*clone))
            return nullptr;
        return validateValues(*clone) ? clone : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void WrittenMethodsDrillforge::setFormulaFlags(int flags, IKindExercise& exercise) const
{
    if ((flags & kFirstBit) != 0)
        exercise.setFormulaNotPossibleFirstValue(true);
    if ((flags & kFollowingBit) != 0)
        exercise.setFormulaNotPossibleFollowingValues(true);
}

void WrittenMethodsDrillforge::clearFormulaFlags(IKindExercise& exercise) const
{
    exercise.setFormulaNotPossibleFirstValue(false);
    exercise.setFormulaNotPossibleFollowingValues(false);
}

bool WrittenMethodsDrillforge::isWarningState(const IKindExercise& exercise) const
{
    return exercise.formulaNotPossibleFirstValue() || exercise.formulaNotPossibleFollowingValues();
}

} // namespace JXV::generator
