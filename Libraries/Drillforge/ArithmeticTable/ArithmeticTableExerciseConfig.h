// ArithmeticTableExerciseConfig, the teacher's settings for one arithmetic table.
#pragma once

#include <Drillforge/AbstractExerciseConfig.h>
#include <Drillforge/DecadicOverrun.h>
#include <Drillforge/DrillforgeExport.h>

#include <Exercise/ArithmeticOperation.h>

#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace JXV::exercise {

// The teacher's settings for one arithmetic table: X values across, Y values down and one result per
// pair. Setters store what they are given; the generator's checks report what cannot work.
class JXV_DRILLFORGE_EXPORT ArithmeticTableExerciseConfig
    : public virtual IExerciseConfig,
      public serialization::PropertyCopy<ArithmeticTableExerciseConfig, AbstractExerciseConfig>
{
public:
    // Stored as its integer.
    enum class RowOrder : std::int32_t
    {
        // The numbers are what gets stored, so an existing entry has to keep its number and a new
        // one needs an unused number.
        Random = 0,
        ByRelationship = 1
    };

    // How the first factors of a multiplication table are chosen; stored as its integer.
    enum class MultiplicationFactor : std::int32_t
    {
        Random = 0,
        KingValues = 1,
        KingValuesAndSums = 2,
        KingValuesAndDifferences = 3
    };

    // A bit set; any combination is a valid value.
    enum Conflicts : std::int32_t
    {
        // The values are separate powers of two, so several conflicts fit into one number and can
        // still be told apart: OverrunTen | NumberSpace is 4 + 32 = 36. The fixed underlying type
        // makes such a sum a valid value although no enumerator names it. None carries no bit, so
        // it is compared with == instead of being tested with &.
        None = 0,
        ValuesX = 1,
        ValuesY = 2,
        OverrunTen = 4,
        OverrunHundred = 8,
        OverrunThousand = 16,
        NumberSpace = 32,
        NumValues = 64
    };

    static constexpr std::array<int, 4> KING_VALUES{1, 2, 5, 10};

    ArithmeticTableExerciseConfig();
    // The properties below are built from this and from fields of the same object, so a copy has
    // to take over the settings while its properties stay with its own fields. The generator
    // depends on that when it sets a copy aside and assigns it back later.
    ArithmeticTableExerciseConfig(const ArithmeticTableExerciseConfig& other);
    ArithmeticTableExerciseConfig& operator=(const ArithmeticTableExerciseConfig& other);
    ~ArithmeticTableExerciseConfig() override;

    std::uint64_t numValuesX() const { return m_numValuesX; }
    void setNumValuesX(std::uint64_t value) { m_numValuesX = value; }
    std::uint64_t numValuesY() const { return m_numValuesY; }
    void setNumValuesY(std::uint64_t value) { m_numValuesY = value; }
    ArithmeticOperation arithmeticOperation() const { return m_arithmeticOperation; }
    void setArithmeticOperation(ArithmeticOperation value) { m_arithmeticOperation = value; }
    int numberSpace() const { return m_numberSpace; }
    void setNumberSpace(int value) { m_numberSpace = value; }
    DecadicOverrunStatus overrunTen() const { return m_overrunTen; }
    void setOverrunTen(DecadicOverrunStatus value) { m_overrunTen = value; }
    DecadicOverrunStatus overrunHundred() const { return m_overrunHundred; }
    void setOverrunHundred(DecadicOverrunStatus value) { m_overrunHundred = value; }
    DecadicOverrunStatus overrunThousand() const { return m_overrunThousand; }
    void setOverrunThousand(DecadicOverrunStatus value) { m_overrunThousand = value; }
    std::string limitingFormulaX() const { return m_limitingFormulaX; }
    void setLimitingFormulaX(const std::string& value) { m_limitingFormulaX = value; }
    std::string limitingFormulaY() const { return m_limitingFormulaY; }
    void setLimitingFormulaY(const std::string& value) { m_limitingFormulaY = value; }
    // A bit set of selected times tables, which timesTableRows turns into a list. 0 selects none;
    // the generator refuses that for multiplication and division, which would have no values to
    // draw.
    int timesTableRowFlags() const { return m_timesTableRowFlags; }
    void setTimesTableRowFlags(int value) { m_timesTableRowFlags = value; }
    RowOrder timesTableRowOrder() const { return m_timesTableRowOrder; }
    void setTimesTableRowOrder(RowOrder value) { m_timesTableRowOrder = value; }
    MultiplicationFactor firstMultiplicationFactor() const { return m_firstMultiplicationFactor; }
    void setFirstMultiplicationFactor(MultiplicationFactor value) { m_firstMultiplicationFactor = value; }
    std::uint64_t numHiddenValuesX() const { return m_numHiddenValuesX; }
    void setNumHiddenValuesX(std::uint64_t value) { m_numHiddenValuesX = value; }
    std::uint64_t numHiddenValuesY() const { return m_numHiddenValuesY; }
    void setNumHiddenValuesY(std::uint64_t value) { m_numHiddenValuesY = value; }
    // Inner positions without a result, counted row by row: with 3 columns, row 1 and column 2
    // give 1 * 3 + 2 = 5. The generator overwrites this list after drawing values, so it describes
    // the present table and is not a wish of the teacher.
    std::vector<std::uint32_t> missingResultIndices() const { return m_missingResultIndices; }
    void setMissingResultIndices(const std::vector<std::uint32_t>& value) { m_missingResultIndices = value; }

    // The overrun status that governs a digit position: 0 ones (ten level), 1 tens, 2 hundreds.
    DecadicOverrunStatus overrunStatusForDigit(int position) const;
    // Uses the same positions as overrunStatusForDigit, which lets the generator walk the three
    // levels in a loop when it relaxes requirements that are out of reach.
    void setOverrunStatusForDigit(int position, DecadicOverrunStatus status);
    // The selected times tables, ascending.
    std::vector<int> timesTableRows() const;

private:
    template <class T>
    using Property = serialization::SerializationProperty<T, serialization::FieldAccess<T>>;
    // Deduces T from the member, so the initialisers below need not repeat the field's type. The
    // member comes in by reference because the access object is meant for the field itself, not
    // for a copy.
    template <class T>
    static serialization::FieldAccess<T> field(T& member)
    {
        return serialization::FieldAccess<T>(member);
    }

    // Members are initialised in the order of their declaration, so a field stands before its
    // property and already holds its default when the property is built. The quoted name is the
    // key in stored data; renaming it would cut off settings stored under the old one. The default
    // of 3 by 3 gives 3 + 3 + 9 = 15 cells.
    std::uint64_t m_numValuesX = 3;
    Property<std::uint64_t> m_propYnumValuesX{this, "numValuesX", field(m_numValuesX)};
    std::uint64_t m_numValuesY = 3;
    Property<std::uint64_t> m_propYnumValuesY{this, "numValuesY", field(m_numValuesY)};
    ArithmeticOperation m_arithmeticOperation = ArithmeticOperation::Addition;
    Property<ArithmeticOperation> m_propYarithmeticOperation{this, "arithmeticOperation", field(m_arithmeticOperation)};
    // With 20 a carry or borrow is within reach at level 10 but not at 100 or 1000, as
    // isOverrunPossible judges it.
    int m_numberSpace = 20;
    Property<int> m_propYnumberSpace{this, "numberSpace", field(m_numberSpace)};
    // Random is also the status an unreachable requirement falls back to, so the defaults demand
    // no carry or borrow at any level.
    DecadicOverrunStatus m_overrunTen = DecadicOverrunStatus::Random;
    Property<DecadicOverrunStatus> m_propYoverrunTen{this, "overrunTen", field(m_overrunTen)};
    DecadicOverrunStatus m_overrunHundred = DecadicOverrunStatus::Random;
    Property<DecadicOverrunStatus> m_propYoverrunHundred{this, "overrunHundred", field(m_overrunHundred)};
    DecadicOverrunStatus m_overrunThousand = DecadicOverrunStatus::Random;
    Property<DecadicOverrunStatus> m_propYoverrunThousand{this, "overrunThousand", field(m_overrunThousand)};
    // An empty formula sets no limit of its own; the number space then decides how far the values
    // reach.
    std::string m_limitingFormulaX;
    Property<std::string> m_propYlimitingFormulaX{this, "limitingFormulaX", field(m_limitingFormulaX)};
    std::string m_limitingFormulaY;
    Property<std::string> m_propYlimitingFormulaY{this, "limitingFormulaY", field(m_limitingFormulaY)};
    // Not 0 by default, so switching the operation to multiplication or division does not run into
    // the refusal of an empty selection.
    int m_timesTableRowFlags = 6;
    Property<int> m_propYtimesTableRowFlags{this, "timesTableRowFlags", field(m_timesTableRowFlags)};
    RowOrder m_timesTableRowOrder = RowOrder::Random;
    Property<RowOrder> m_propYtimesTableRowOrder{this, "timesTableRowOrder", field(m_timesTableRowOrder)};
    MultiplicationFactor m_firstMultiplicationFactor = MultiplicationFactor::Random;
    Property<MultiplicationFactor> m_propYfirstMultiplicationFactor{this, "firstMultiplicationFactor",
                                                                    field(m_firstMultiplicationFactor)};
    std::uint64_t m_numHiddenValuesX = 0;
    Property<std::uint64_t> m_propYnumHiddenValuesX{this, "numHiddenValuesX", field(m_numHiddenValuesX)};
    std::uint64_t m_numHiddenValuesY = 0;
    Property<std::uint64_t> m_propYnumHiddenValuesY{this, "numHiddenValuesY", field(m_numHiddenValuesY)};
    // Empty for tables other than division, so the property states explicitly how an empty list is
    // written.
    std::vector<std::uint32_t> m_missingResultIndices;
    Property<std::vector<std::uint32_t>> m_propYmissingResultIndices{
        this, "missingResultIndices", field(m_missingResultIndices), serialization::EmptyList::AsArray};
};

} // namespace JXV::exercise
