// FormulaBasedNumber, a number source restricted by a digit pattern ("x5", "3xx"), with its statistics.
#pragma once

#include <Drillforge/DrillforgeExport.h>

#include <compare>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace JXV::generator {

// The statistics of a formula's admissible values: -1, -1 and 0 when there is none.
struct FormulaStats
{
    int smallest = -1;
    int largest = -1;
    int count = 0;

    bool operator==(const FormulaStats&) const = default;
};

// A number source restricted by a digit pattern: "x5" asks for two-digit numbers ending in 5,
// "3xx" for 300 ... 399. Digits are fixed, 'x' varies; positions count from the right (0 = ones).
// The number also keeps a value range, optional per-digit limits and an optional restriction
// against carries (overruns) or borrows (undercuts) with a partner value. It never throws: callers
// read the result flags.
class JXV_DRILLFORGE_EXPORT FormulaBasedNumber
{
public:
    // Allowed digit range [min digit, max digit] per digit position.
    class JXV_DRILLFORGE_EXPORT DigitLimitations
    {
    public:
        using Range = std::pair<int, int>;

        // Sets the range of the position, replacing an earlier one.
        void add(int position, int minDigit, int maxDigit) { m_ranges[position] = {minDigit, maxDigit}; }
        const Range* find(int position) const
        {
            const auto it = m_ranges.find(position);
            return it == m_ranges.end() ? nullptr : &it->second;
        }
        bool contains(int position) const { return m_ranges.count(position) != 0; }
        bool empty() const { return m_ranges.empty(); }
        const std::map<int, Range>& ranges() const { return m_ranges; }

        auto operator<=>(const DigitLimitations&) const = default;

    private:
        std::map<int, Range> m_ranges;
    };

    enum class DigitRestriction
    {
        None = 0,
        NoOverrun = 1,
        NoUndercut = 2
    };

    // The statistics cache: formula, minimum, maximum and the limitations in force.
    using StatsKey = std::tuple<std::string, int, int, DigitLimitations>;

    // The statistics of the keys asked for lately, at most kCapacity of them: a new key pushes out
    // the one used least recently, which is counted again when it is next asked for. A host that
    // generates over many ranges keeps no more. Safe from several threads.
    class JXV_DRILLFORGE_EXPORT StatsCache
    {
    public:
        static constexpr std::size_t kCapacity = 4096;

        // The statistics stored for the key, now the most recently used.
        std::optional<FormulaStats> find(const StatsKey& key);
        void insert(StatsKey key, FormulaStats stats);
        std::size_t size() const;
        void clear();

    private:
        using Entries = std::list<std::pair<StatsKey, FormulaStats>>;

        mutable std::mutex m_mutex;
        Entries m_entries; // the most recently used first
        std::map<std::reference_wrapper<const StatsKey>, Entries::iterator, std::less<StatsKey>> m_index;
    };
    static StatsCache g_cachedStatsMap;

    // How a number reads a formula within its range: lower case (a letter O read as 0), leading
    // zeros dropped, cut to the maximum's width when longer (cut), widened with leading wildcards
    // to the minimum's width when shorter (extended); zeros alone under a positive minimum are
    // dropped (cleared); a character other than a digit or x makes it invalid.
    struct FormulaReading
    {
        std::string formula;
        bool valid = true;
        bool cut = false;
        bool extended = false;
        bool cleared = false;
    };
    // The one reading of a formula, which every number of [minimum, maximum] makes. Draws nothing.
    static FormulaReading readFormula(std::string formula, int minimum, int maximum);
    // The formula a draw within [minimum, maximum] keeps, widened where the minimum asks for more
    // digits; nothing when no draw keeps it (not a formula, cut or cleared). The empty formula
    // reads as empty: every value.
    static std::optional<std::string> formulaAsDrawn(const std::string& formula, int minimum, int maximum);
    // Whether value keeps the formula as a draw within [minimum, maximum] reads it (matchesFormula
    // of that reading); every value keeps the empty formula.
    static bool keepsFormula(int value, const std::string& formula, int minimum, int maximum);

    // Normalises and validates the formula against the range and the limitations (limitations may
    // be null). Reversed bounds are exchanged.
    FormulaBasedNumber(std::string formula, int minimum, int maximum, const DigitLimitations* limitations = nullptr);

    // A value drawn digit by digit, -1 for an invalid formula. A value off the formula (which a
    // restriction or a fixed digit can force) sets m_formulaAdjusted, one outside the range
    // m_valueOutOfRange.
    int randomValue() const;

    void disallowOverruns(int partner, int reserve);
    void disallowUndercuts(int partner, int reserve);
    // The largest digit the restriction allows per position, as a number; -1 for no limit, 0
    // without a restriction.
    int maxDigitsToAvoidOverrunOrUndercut() const;

    int numPossibleValues() const;
    int smallestAvailableValue() const;
    int largestAvailableValue() const;
    FormulaStats formulaStats() const;
    // The statistics of every completion of suffix (the lowest digits) to a whole digit string.
    FormulaStats fetchFormulaValueStatsRecursively(const std::string& suffix) const;

    void applyDigitValueLimitation(int position, int& minDigit, int& maxDigit) const;
    bool hasDigitLimitationBeenAdjusted(int position) const;
    // The formula character at a digit position, NUL beyond the formula.
    char formulaChar(int position) const;
    void updateWildCardFormula() const;
    std::string initialZerosRemoved(const std::string& text) const;
    // Run by the constructor, in this order.
    void validateNumberSpace();
    void validateFormula();

    const std::string& formula() const { return m_formula; }
    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    bool isWildcardFormula() const { return m_wildcardFormula; }
    const DigitLimitations& digitLimitations() const { return m_digitLimitations; }

    // The decimal digit of value at a position, -1 where value has none (a value below 10 has only
    // position 0).
    static int digit(int position, int value);
    // The number of decimal digits; 1 for every value below 10.
    static int digitCount(int value);
    // 10^(L-1) for a formula of L >= 2 characters, 0 for a shorter one.
    static int minimumValueForFormula(const std::string& formula);
    // Whether value's decimal text has the formula's length and the formula's digit at every place
    // the formula fixes one. The formula is taken as given.
    static bool matchesFormula(int value, const std::string& formula);
    // matchesFormula for a formula as a teacher typed it: case and leading zeros do not count, and
    // the empty formula admits every value.
    static bool admits(int value, const std::string& formula);

    // Result flags, read by the callers.
    mutable bool m_formulaAdjusted = false;
    // Callers whose range is only a guide check the whole task themselves and may ignore this.
    mutable bool m_valueOutOfRange = false;
    bool m_formulaExtended = false;
    bool m_formulaValid = true;
    bool m_zeroFormulaDropped = false;
    bool m_weightedDigits = false;

private:
    // The digits of one draw, as the formula, the range and the restriction bound each place.
    int drawDigits() const;
    bool acceptsLimitation(const std::string& rawFormula, int position, int minDigit, int maxDigit) const;
    int drawDigit(int position, int lo, int hi) const;
    bool hasOnlyWildcards() const;

    mutable std::string m_formula;
    int m_minValue;
    int m_maxValue;
    bool m_wildcardFormula = false;
    DigitRestriction m_restriction = DigitRestriction::None;
    int m_reserve = 0;
    int m_overrunPartner = 0;
    int m_undercutPartner = 0;
    DigitLimitations m_digitLimitations;
    DigitLimitations m_requestedDigitLimitations;
};

} // namespace JXV::generator
