// The digit tests of graph-based terms and the tests a node's random draw must pass.
#pragma once

// Digit tests of graph-based terms and the tests a node's random draw must pass.

#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/VariantValueList.h>

#include <memory>
#include <vector>

namespace JXV::generator::GraphBasedGeneratorDataStructures {

// Digit positions count from the ones (0). A position outside 0 ... 9 has no digit in any int.

// The digit at pos, -1 where the value has none (pos > 0 and value < 10^pos, or pos outside 0 ... 9).
// Truncating division: a negative value at pos 0 gives a digit of 0 or less.
JXV_DRILLFORGE_EXPORT int digitValueAtPos(int value, int pos);
// Always for pos 0; otherwise value >= 10^pos. False outside 0 ... 9.
JXV_DRILLFORGE_EXPORT bool hasDigitAtPos(int value, int pos);
// Whether the first two values of the term overrun at pos or come closer to an overrun than margin:
// Addition when the digits add up to more than 10 - margin, Subtraction when (minuend digit, 0
// counting as 10) - subtrahend digit < margin. A missing digit counts as -1. False for other
// operations, for terms of fewer than two values and for positions outside 0 ... 9.
JXV_DRILLFORGE_EXPORT bool hasOverrunAtDigitPos(exercise::VariantValueList term, int pos,
                                                exercise::ArithmeticOperation op, int margin);
// The same for the first two values given as numbers.
JXV_DRILLFORGE_EXPORT bool hasOverrunAtDigitPos(int first, int second, int pos, exercise::ArithmeticOperation op,
                                                int margin);
// [0, 1, 2]: the positions with overrun rules (levels 10, 100, 1000).
JXV_DRILLFORGE_EXPORT std::vector<int> supportedDigitsForOverrunRestrictions();
// OnlyWithOverrun, OnlyWithoutOverrun, Random.
JXV_DRILLFORGE_EXPORT std::vector<exercise::DecadicOverrunStatus> supportedOverrunStates();

// A test a drawn value must pass.
class JXV_DRILLFORGE_EXPORT IRandomValueLimitation
{
public:
    virtual ~IRandomValueLimitation();
    virtual bool valuesPassesLimitation(int value) const = 0;
};

// The digit at one position must be one of the allowed digits; a value without a digit there passes.
class JXV_DRILLFORGE_EXPORT RandomValueDigitValueLimitation : public IRandomValueLimitation
{
public:
    RandomValueDigitValueLimitation();
    RandomValueDigitValueLimitation(int digitPosition, std::vector<int> allowedDigits);
    ~RandomValueDigitValueLimitation() override;

    bool valuesPassesLimitation(int value) const override;

    // digit ... 9; none when digit > 9.
    static std::shared_ptr<RandomValueDigitValueLimitation> allowSameOrLarger(int pos, int digit);
    // 0 ... digit; none when digit < 0.
    static std::shared_ptr<RandomValueDigitValueLimitation> allowSameOrSmaller(int pos, int digit);
    static std::shared_ptr<RandomValueDigitValueLimitation> allowSelection(int pos, std::vector<int> digits);
    // min ... max. min > max is logged and gives a limitation at position 0 that nothing passes.
    static std::shared_ptr<RandomValueDigitValueLimitation> allowRange(int pos, int min, int max);
    // 0 ... 9 without excluded1 and excluded2; -1 excludes nothing.
    static std::shared_ptr<RandomValueDigitValueLimitation> allowAllExcluding(int pos, int excluded1, int excluded2);

    int digitPosition() const { return m_digitPosition; }
    const std::vector<int>& allowedDigits() const { return m_allowedDigits; }

private:
    int m_digitPosition = 0;
    std::vector<int> m_allowedDigits;
};

// Passes exactly the composite numbers: primes, 0 ... 3 and negative values fail.
class JXV_DRILLFORGE_EXPORT RandomValuePrimeNumberLimitation : public IRandomValueLimitation
{
public:
    ~RandomValuePrimeNumberLimitation() override;
    bool valuesPassesLimitation(int value) const override;
};

// Limitations tested in the order they were appended; shared with whoever made them.
class JXV_DRILLFORGE_EXPORT RandomValueLimitationList
{
public:
    RandomValueLimitationList();
    ~RandomValueLimitationList();

    // A null pointer is ignored.
    void append(std::shared_ptr<IRandomValueLimitation> limitation);
    // True when every limitation passes the value (an empty list passes everything).
    bool valuesPassesLimitations(int value) const;

    bool empty() const { return m_limitations.empty(); }
    std::size_t size() const { return m_limitations.size(); }

private:
    std::vector<std::shared_ptr<IRandomValueLimitation>> m_limitations;
};

} // namespace JXV::generator::GraphBasedGeneratorDataStructures
