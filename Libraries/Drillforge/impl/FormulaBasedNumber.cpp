/*
 * Draws whole numbers that fit a formula of fixed digits and x wildcards within a range, and finds
 * how many such numbers exist and which are the smallest and largest. Construction filters the
 * digit limitations, narrows the range to them and then normalises the formula; each step reads
 * what the one before left. A draw goes from the leading digit to the ones, and although it is
 * const it updates the formula and status flags. Counting results go into a mutex-guarded cache
 * shared by the instances. Digit positions count from the right, with the ones at 0.
 */
#include <Drillforge/FormulaBasedNumber.h>

#include <Drillforge/MathUtils.h>
#include <Drillforge/impl/Decimal.h>
#include <Drillforge/impl/FormulaCounting.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace JXV::generator {

FormulaBasedNumber::StatsCache FormulaBasedNumber::g_cachedStatsMap;

namespace {

using decimal::pow10;
using decimal::saturatingProduct;
using decimal::textValue;

bool isWildcard(char c)
{
    return c == 'x' || c == 'X';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int clampDigit(int digit)
{
    return std::clamp(digit, 0, 9);
}

} // namespace

FormulaBasedNumber::FormulaBasedNumber(std::string formula, int minimum, int maximum,
                                       const DigitLimitations* limitations)
    : m_formula(std::move(formula)), m_minValue(minimum), m_maxValue(maximum)
{
    if (limitations) {
        // The full request is kept beside the accepted limitations so that
        // hasDigitLimitationBeenAdjusted can tell which ones were dropped.
        m_requestedDigitLimitations = *limitations;
        for (const auto& [position, range] : limitations->ranges())
            if (acceptsLimitation(m_formula, position, range.first, range.second))
                m_digitLimitations.add(position, range.first, range.second);
    }
    validateNumberSpace();
    validateFormula();
}

// A limitation is kept when the range can still reach it and the raw formula leaves its position
// free (or fixes a digit inside it) within the maximum.
bool FormulaBasedNumber::acceptsLimitation(const std::string& rawFormula, int position, int minDigit,
                                           int maxDigit) const
{
    if (position < 0)
        return false;
    // With a maximum of 50, a smallest digit of 1 at position 2 would need 100, so that limitation
    // is dropped.
    if (m_maxValue < saturatingProduct(pow10(position), minDigit))
        return false;
    if (rawFormula.empty())
        return true;
    const auto length = static_cast<int>(rawFormula.size());
    if (position >= length)
        return false;
    const char c = rawFormula[static_cast<std::size_t>(length - 1 - position)];
    const int fixedDigit = isDigit(c) ? c - '0' : -1;
    if (!isWildcard(c) && (fixedDigit < minDigit || fixedDigit > maxDigit))
        return false;
    // The smallest number of the formula's length with that digit at the position.
    std::string test(static_cast<std::size_t>(length), '0');
    // The leading 1 is set first so that a digit wanted at the front replaces it. For xxx with at
    // least 5 in the tens the test number is 150, which a maximum of 140 rejects.
    test.front() = '1';
    test[static_cast<std::size_t>(length - 1 - position)] = std::to_string(minDigit).front();
    return textValue(test) <= m_maxValue;
}

void FormulaBasedNumber::validateNumberSpace()
{
    std::int64_t minimum = m_minValue;
    std::int64_t maximum = m_maxValue;
    // A tens digit of at least 4 lifts a minimum of 7 to 40.
    for (const auto& [position, range] : m_digitLimitations.ranges())
        minimum = std::max(minimum, saturatingProduct(pow10(position), range.first));
    for (const auto& [position, range] : m_digitLimitations.ranges()) {
        const int maxDigit = digit(position, static_cast<int>(maximum));
        // Steps down to the last number before the current block. With a maximum of 523 and a tens
        // digit of at least 4, 523 - 23 - 1 gives 499, since nothing from 500 to 523 qualifies.
        if (maxDigit >= 0 && maxDigit < range.first)
            maximum = maximum - maximum % pow10(position + 1) - 1;
    }
    // Accepted limitations keep the minimum within the maximum's reach.
    m_minValue = static_cast<int>(std::min<std::int64_t>(minimum, std::numeric_limits<int>::max()));
    m_maxValue = static_cast<int>(maximum);
}

namespace {

std::string withoutLeadingZeros(const std::string& text)
{
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string::npos)
        return text.empty() ? text : std::string("0");
    return text.substr(first);
}

} // namespace

// Normalises a typed formula against a range without touching any object, so the constructor and
// the static checks read it alike. The flags in the result tell whether it was cleared, cut,
// extended or found invalid.
FormulaBasedNumber::FormulaReading FormulaBasedNumber::readFormula(std::string formula, int minimum, int maximum)
{
    FormulaReading reading;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // A formula of zeros alone cannot be met from a minimum of 1 on, so it is reported as cleared
    // and left empty, which validateFormula then handles like no formula.
    if (!formula.empty() && formula.find_first_not_of('0') == std::string::npos && minimum >= 1) {
        reading.cleared = true;
        return reading;
    }
    if (formula.empty())
        return reading;
    for (char& c : formula) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == 'o')
            c = '0'; // a letter O typed for a zero
    }
    formula = withoutLeadingZeros(formula);
    if (!std::all_of(formula.begin(), formula.end(), [](char c) { return isDigit(c) || c == 'x'; })) {
        reading.valid = false;
        reading.formula = std::move(formula);
        return reading;
    }
    const std::size_t maxLength = std::to_string(maximum).size();
    if (formula.size() > maxLength) {
        // Cutting keeps the rightmost characters: 1234 under a maximum of 999 becomes 234.
        formula = withoutLeadingZeros(formula.substr(formula.size() - maxLength));
        reading.cut = true;
    }
    // A cut can leave a lone zero: 500 under a maximum of 99 shrinks to 00 and then to 0. A
    // positive minimum rules that value out, so the digit becomes free.
    if (formula == "0" && minimum > 0)
        formula = "x";
    const std::size_t minLength = std::to_string(minimum).size();
    if (minLength > formula.size()) {
        // Wildcards on the left bring the formula up to the minimum's length: 5 with a minimum of
        // 100 becomes xx5.
        formula.insert(0, minLength - formula.size(), 'x');
        reading.extended = true;
    }
    reading.formula = std::move(formula);
    return reading;
}

std::optional<std::string> FormulaBasedNumber::formulaAsDrawn(const std::string& formula, int minimum, int maximum)
{
    const FormulaReading reading = readFormula(formula, minimum, maximum);
    // Extending does not count as a failure here, because the longer formula still holds what was
    // typed. Cutting and clearing lose typed digits.
    if (!reading.valid || reading.cut || reading.cleared)
        return std::nullopt;
    return reading.formula;
}

bool FormulaBasedNumber::keepsFormula(int value, const std::string& formula, int minimum, int maximum)
{
    if (formula.empty())
        return true;
    // The value is compared with the normalised formula: for 5 with a minimum of 100 it must match
    // xx5, so 235 passes and 5 does not.
    const std::optional<std::string> drawn = formulaAsDrawn(formula, minimum, maximum);
    return drawn && matchesFormula(value, *drawn);
}

void FormulaBasedNumber::validateFormula()
{
    if (m_minValue > m_maxValue)
        std::swap(m_minValue, m_maxValue);
    const FormulaReading reading = readFormula(m_formula, m_minValue, m_maxValue);
    m_zeroFormulaDropped = reading.cleared;
    m_formulaValid = reading.valid;
    m_formulaAdjusted = reading.cut;
    m_formulaExtended = reading.extended;
    m_formula = reading.formula;
    if (m_formula.empty()) {
        // From here on the formula holds only a length, which is chosen anew before each draw.
        m_wildcardFormula = true;
        updateWildCardFormula();
        return;
    }
    if (!m_formulaValid)
        return;
    // A fixed zero at position p needs a minimum that is a multiple of 10^(p + 1).
    const auto length = static_cast<int>(m_formula.size());
    for (int position = 0; position < length; ++position) {
        if (formulaChar(position) != '0')
            continue;
        const std::int64_t step = pow10(position + 1);
        const std::int64_t minimum = m_minValue;
        if (minimum % step == 0)
            continue;
        const std::int64_t raised = (minimum / step + (minimum > 0 ? 1 : 0)) * step;
        m_minValue = static_cast<int>(std::min<std::int64_t>(raised, std::numeric_limits<int>::max()));
    }
}

void FormulaBasedNumber::updateWildCardFormula() const
{
    if (!m_wildcardFormula)
        return;
    // Taking the length from a random value in the range favours lengths that hold more numbers: 1
    // to 100 has 9 numbers with one digit, 90 with two and 1 with three.
    const int value = MathUtils::randomValue(m_minValue, m_maxValue);
    m_formula.assign(std::to_string(value).size(), 'x');
}

std::string FormulaBasedNumber::initialZerosRemoved(const std::string& text) const
{
    return withoutLeadingZeros(text);
}

char FormulaBasedNumber::formulaChar(int position) const
{
    const auto length = static_cast<int>(m_formula.size());
    // The null character equals neither a digit nor x, so callers can look past either end of the
    // formula without a check of their own.
    if (position < 0 || position >= length)
        return '\0';
    return m_formula[static_cast<std::size_t>(length - 1 - position)];
}

// Returns -1 for a formula that could not be read. Otherwise the drawn value is returned even when
// it misses the formula or the range, so callers need the status flags to tell.
int FormulaBasedNumber::randomValue() const
{
    if (!m_formulaValid)
        return -1;
    const int value = drawDigits();
    // A restriction or a fixed digit can push the draw off the formula or out of the range (a
    // leading zero, a value below the minimum): such a value is no clean draw.
    if (!matchesFormula(value, m_formula))
        m_formulaAdjusted = true;
    // Set afresh by each draw, whereas m_formulaAdjusted stays set once a draw has raised it.
    m_valueOutOfRange = value < m_minValue || value > m_maxValue;
    return value;
}

int FormulaBasedNumber::drawDigits() const
{
    updateWildCardFormula();
    const auto length = static_cast<int>(m_formula.size());
    if (length < 1)
        return 0;

    std::string result;
    // These two track whether the digits so far still run along a bound, because only then does
    // the bound's next digit limit the choice. With a maximum of 523, a leading 5 caps the tens at
    // 2, while a leading 4 leaves them free up to 9.
    bool atMaximum = true;
    bool atMinimum = true;
    for (int position = length - 1; position >= 0; --position) {
        const char c = formulaChar(position);
        if (c != 'x') {
            result += c;
            const int maxDigit = digit(position, m_maxValue);
            atMaximum = atMaximum && maxDigit >= 0 && maxDigit <= c - '0';
            continue;
        }
        const bool leading = position == length - 1;

        int hi = 9;
        // A number with fewer digits than the maximum cannot exceed it, so the cap applies only at
        // equal length.
        if (length == digitCount(m_maxValue) && (leading || atMaximum))
            hi = digit(position, m_maxValue);
        if (m_restriction != DigitRestriction::None) {
            // The limit packs the highest permitted digit for each position into one number. 0
            // permits only zeros, and -1 sets no upper bound.
            const int limit = maxDigitsToAvoidOverrunOrUndercut();
            if (limit == 0)
                hi = 0;
            else if (limit > 0 && digit(position, limit) >= 0)
                hi = std::min(hi, digit(position, limit));
        }
        int lo = 0;
        if (leading || atMinimum)
            lo = std::max(digit(position, m_minValue), 0);
        // A partner of 0 gives no upper bound; the reserve then acts from below as the smallest
        // digit.
        if (m_restriction == DigitRestriction::NoUndercut && m_undercutPartner == 0)
            lo = std::max(lo, m_reserve);
        applyDigitValueLimitation(position, lo, hi);
        // No leading zero.
        if (length > 1 && result.find_first_not_of('0') == std::string::npos && hi > 0 && lo == 0)
            lo = 1;
        // When the bounds contradict each other the upper one wins, and the draw is marked as
        // adjusted.
        if (hi < lo) {
            m_formulaAdjusted = true;
            lo = hi;
        }
        if (hi == -1)
            continue;

        const int drawn = drawDigit(position, lo, hi);
        result += std::to_string(drawn);
        atMaximum = atMaximum && drawn == hi;
        const int minDigit = digit(position, m_minValue);
        atMinimum = atMinimum && minDigit >= 0 && drawn == minDigit;
    }
    return textValue(result);
}

// Below a wildcard the digit is read from a draw over lo * 10^p ... hi * 10^p, so the top digit comes
// from one value only; after a fixed zero, and for the ones, the digit is drawn directly.
int FormulaBasedNumber::drawDigit(int position, int lo, int hi) const
{
    const auto draw = [this](std::int64_t a, std::int64_t b) -> std::int64_t {
        if (m_weightedDigits) {
            // Scaled bounds can leave int at the tenth digit, as 3 * 10^9 does, and the weighted
            // draw is given ints.
            const auto low = static_cast<int>(std::clamp<std::int64_t>(a, INT32_MIN, INT32_MAX));
            const auto high = static_cast<int>(std::clamp<std::int64_t>(b, INT32_MIN, INT32_MAX));
            return MathUtils::randomWeightedValue(low, high, (low + high) / 2, 10);
        }
        if (a == b)
            return a;
        // An offset draw takes the same steps as a draw over [a, b] and leaves no 64-bit product out.
        return a + static_cast<std::int64_t>(MathUtils::randomValue(std::uint64_t(0), static_cast<std::uint64_t>(b - a)));
    };
    if (position == 0 || formulaChar(position - 1) == '0')
        return static_cast<int>(draw(lo, hi));
    const std::int64_t scale = pow10(position);
    // For a tens digit from 2 to 5 the draw runs over 20 to 50: 2, 3 and 4 each come from ten
    // values, 5 only from 50.
    const std::int64_t value = draw(lo * scale, hi * scale);
    return static_cast<int>(value / scale % 10);
}

// Replaces an earlier restriction of either kind and takes effect with the next draw. Range and
// counts do not take it into account.
void FormulaBasedNumber::disallowOverruns(int partner, int reserve)
{
    m_restriction = DigitRestriction::NoOverrun;
    m_overrunPartner = partner;
    // The reserve is later used in character arithmetic, which yields digits only for 0 to 9.
    m_reserve = clampDigit(reserve);
}

void FormulaBasedNumber::disallowUndercuts(int partner, int reserve)
{
    m_restriction = DigitRestriction::NoUndercut;
    m_undercutPartner = partner;
    m_reserve = clampDigit(reserve);
}

int FormulaBasedNumber::maxDigitsToAvoidOverrunOrUndercut() const
{
    switch (m_restriction) {
    case DigitRestriction::None:
        return 0;
    case DigitRestriction::NoOverrun: {
        // Starts from 9 less the reserve at each place and subtracts the partner's digits. A
        // maximum of 999 with partner 243 and reserve 0 gives 756, and 756 + 243 is 999 without a
        // carry.
        std::string text(std::to_string(m_maxValue).size(), static_cast<char>('0' + (9 - m_reserve)));
        const auto length = static_cast<int>(text.size());
        for (int position = 0; digit(position, m_overrunPartner) >= 0 && length - 1 - position >= 0; ++position) {
            char& c = text[static_cast<std::size_t>(length - 1 - position)];
            c = static_cast<char>('0' + clampDigit(c - '0' - digit(position, m_overrunPartner)));
        }
        return textValue(text);
    }
    case DigitRestriction::NoUndercut: {
        if (m_undercutPartner == 0)
            return -1;
        // Each digit may reach the partner's digit less the reserve: partner 582 with reserve 1
        // gives 471.
        std::string text = std::to_string(m_undercutPartner);
        for (char& c : text)
            c = static_cast<char>('0' + clampDigit((isDigit(c) ? c - '0' : -1) - m_reserve));
        return textValue(text);
    }
    }
    return 0;
}

bool FormulaBasedNumber::hasOnlyWildcards() const
{
    return std::all_of(m_formula.begin(), m_formula.end(), [](char c) { return c == 'x'; });
}

int FormulaBasedNumber::numPossibleValues() const
{
    // The shortcuts ignore the limitations: the callers that ask for a count pass none.
    if (!m_formula.empty() && hasOnlyWildcards()) {
        const int wildcards = static_cast<int>(m_formula.size());
        // When the range holds every number of this length, the count is direct: xx within 1 to
        // 100 has 9 * 10 = 90 values.
        if (m_minValue == 1 && pow10(wildcards) <= m_maxValue)
            return static_cast<int>(9 * pow10(wildcards - 1));
        const int smallest = minimumValueForFormula(m_formula);
        // Covers a range that ends on the first number of this length, such as xxx within 1 to
        // 100, where only 100 fits.
        if (smallest >= m_minValue && m_maxValue == smallest)
            return 1;
    }
    return formulaStats().count;
}

int FormulaBasedNumber::smallestAvailableValue() const
{
    if (m_formulaValid && m_digitLimitations.empty()) {
        if (m_wildcardFormula)
            return m_minValue;
        // Wildcards at their smallest, the leading one at 1.
        std::string text = m_formula;
        // x5x becomes 050 and then 150. If the minimum is 200 that value is out of range, and the
        // full count has to find the answer.
        std::replace(text.begin(), text.end(), 'x', '0');
        if (text.size() >= 2) {
            for (std::size_t i = 0; i < text.size() && text[i] == '0'; ++i) {
                if (m_formula[i] == 'x') {
                    text[i] = '1';
                    break;
                }
            }
        }
        const int value = textValue(text);
        if (value >= m_minValue && value <= m_maxValue)
            return value;
    }
    return formulaStats().smallest;
}

int FormulaBasedNumber::largestAvailableValue() const
{
    if (m_formulaValid && m_digitLimitations.empty()) {
        if (m_wildcardFormula)
            return m_maxValue;
        const std::string maximum = std::to_string(m_maxValue);
        std::string text = m_formula;
        if (text.size() == maximum.size()) {
            // Wildcards take the maximum's digits, which is the largest fill only while no fixed
            // digit stands left of a wildcard.
            for (std::size_t i = text.size(); i-- > 0;) {
                if (text[i] != 'x')
                    continue;
                // For x5x and a maximum of 482, copying digits would give 452 although 459 fits as
                // well, so the full count decides.
                if (i > 0 && m_formula[i - 1] != 'x')
                    return formulaStats().largest;
                text[i] = maximum[i];
            }
        } else if (text.size() < maximum.size()) {
            std::replace(text.begin(), text.end(), 'x', '9');
        } else {
            return formulaStats().largest;
        }
        // Copied digits can still overshoot through a fixed one: xx5 with a maximum of 482 gives
        // 485, which is left to the full count.
        const int value = textValue(text);
        if (value >= m_minValue && value <= m_maxValue)
            return value;
    }
    return formulaStats().largest;
}

FormulaStats FormulaBasedNumber::formulaStats() const
{
    // The key must hold everything the count depends on; a new input to the count has to be added
    // here, or stale results would be returned.
    StatsKey key{m_formula, m_minValue, m_maxValue, m_digitLimitations};
    if (const std::optional<FormulaStats> cached = g_cachedStatsMap.find(key))
        return *cached;
    // Counting runs outside the cache's lock, so two threads may count the same key at once;
    // insert copes with that.
    const FormulaStats stats = fetchFormulaValueStatsRecursively("");
    g_cachedStatsMap.insert(std::move(key), stats);
    return stats;
}

std::optional<FormulaStats> FormulaBasedNumber::StatsCache::find(const StatsKey& key)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return std::nullopt;
    // Moves the entry to the front as the most recently used. Splicing keeps list iterators valid,
    // so the index needs no update.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->second;
}

void FormulaBasedNumber::StatsCache::insert(StatsKey key, FormulaStats stats)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Another thread may have counted the same key meanwhile.
    if (const auto found = m_index.find(key); found != m_index.end()) {
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        found->second->second = stats;
        return;
    }
    if (m_entries.size() >= kCapacity) {
        // The index entry goes first, because its key is read from the list entry that pop_back
        // destroys.
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
    m_entries.emplace_front(std::move(key), stats);
    // The key was moved into the list above, so it has to be read back from there.
    m_index.emplace(m_entries.front().first, m_entries.begin());
}

std::size_t FormulaBasedNumber::StatsCache::size() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

void FormulaBasedNumber::StatsCache::clear()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_index.clear();
    m_entries.clear();
}

// Counted digit by digit over per-position digit sets instead of enumerating the 10^k strings.
FormulaStats FormulaBasedNumber::fetchFormulaValueStatsRecursively(const std::string& suffix) const
{
    // A suffix fixes the rightmost digits in place of the formula's own; formulaStats passes an
    // empty one and so counts the whole formula. A suffix as long as the formula, or too many
    // digits, gives an empty result.
    const std::size_t length = m_formula.size();
    if (suffix.size() >= length || length > formulaCounting::kMaxDigits)
        return {};
    std::vector<formulaCounting::DigitSet> digits(length);
    for (std::size_t index = 0; index < length; ++index) {
        const int position = static_cast<int>(length - 1 - index);
        formulaCounting::DigitSet& allowed = digits[index];
        if (position < static_cast<int>(suffix.size())) {
            const char c = suffix[suffix.size() - 1 - static_cast<std::size_t>(position)];
            if (isDigit(c))
                allowed.set(static_cast<std::size_t>(c - '0'));
            continue;
        }
        const char c = m_formula[index];
        if (isDigit(c)) {
            allowed.set(static_cast<std::size_t>(c - '0'));
        } else if (c == 'x') {
            int lo = 0;
            int hi = 9;
            // Limitations narrow only wildcards; a fixed digit stays the single choice at its
            // position.
            if (const auto* range = m_digitLimitations.find(position)) {
                lo = std::max(range->first, 0);
                hi = std::min(range->second, 9);
            }
            for (int d = lo; d <= hi; ++d)
                allowed.set(static_cast<std::size_t>(d));
        }
    }
    return formulaCounting::stats(digits, m_minValue, m_maxValue);
}

void FormulaBasedNumber::applyDigitValueLimitation(int position, int& minDigit, int& maxDigit) const
{
    if (const auto* range = m_digitLimitations.find(position)) {
        // The limits may cross after this; drawDigits settles that.
        minDigit = std::max(minDigit, range->first);
        maxDigit = std::min(maxDigit, range->second);
    }
}

bool FormulaBasedNumber::hasDigitLimitationBeenAdjusted(int position) const
{
    return m_digitLimitations.contains(position) != m_requestedDigitLimitations.contains(position);
}

int FormulaBasedNumber::digit(int position, int value)
{
    // -1 marks a position the number does not have, as distinct from a digit 0: position 3 of 523
    // gives -1. Callers test for it before using the digit.
    if (position < 0 || position >= digitCount(value))
        return -1;
    return static_cast<int>(value / pow10(position) % 10);
}

int FormulaBasedNumber::digitCount(int value)
{
    int count = 1;
    for (std::int64_t rest = value; rest >= 10; rest /= 10)
        ++count;
    return count;
}

int FormulaBasedNumber::minimumValueForFormula(const std::string& formula)
{
    // Only the length counts: xxx gives 100, while a single character can stand for 0.
    if (formula.size() < 2)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(pow10(static_cast<int>(formula.size()) - 1),
                                                   std::numeric_limits<int>::max()));
}

bool FormulaBasedNumber::matchesFormula(int value, const std::string& formula)
{
    const std::string text = std::to_string(value);
    // Equal length is required, so a wildcard never stands for a leading zero: x7 matches 57 but
    // not 7.
    if (formula.empty() || text.size() != formula.size())
        return false;
    for (std::size_t i = 0; i < formula.size(); ++i)
        if (isDigit(formula[i]) && formula[i] != text[i])
            return false;
    return true;
}

bool FormulaBasedNumber::admits(int value, const std::string& formula)
{
    if (formula.empty())
        return true;
    std::string normalized;
    for (const char c : formula)
        normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Unlike keepsFormula, this knows no range and only drops leading zeros: 0X5 becomes x5, which
    // admits 15 but not 5.
    const std::size_t first = normalized.find_first_not_of('0');
    normalized = first == std::string::npos ? std::string("0") : normalized.substr(first);
    return matchesFormula(value, normalized);
}

} // namespace JXV::generator
